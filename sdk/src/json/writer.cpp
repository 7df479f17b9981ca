#include "sdk/json/writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json_text.h"
#include "stack_room.h"
#include "texts.h"
#include "value_access.h"
#include "sanitized.h"

namespace Json {
namespace {

// ---- rooms: texts written through a pointer into room taken ahead. reserve(w, n) makes room
// for n more units at w, which it returns (the text may have moved).

// Member names of the compact UTF-8 text as written, quoted and with their colon, by the
// address and length of the name's text. A parsed tree's names met again share one text, so
// most members find theirs here. Valid for one write: a tree does not change while it is
// written, but between writes a freed name's address may come back with another name.
struct WrittenNames {
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kTextRoom = 47;
    struct Slot {
        const wchar_t* name { nullptr };
        std::uint32_t length { 0 };
        std::uint32_t write { 0 };
        unsigned char size { 0 };
        char text[kTextRoom];
    };

    void beginWrite()
    {
        if (++write == 0) {
            for (Slot& slot : slots) slot = Slot();
            write = 1;
        }
    }
    Slot& slotOf(const wchar_t* name)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(name);
        return slots[((at >> 3) ^ (at >> 9)) % kSlots];
    }

    std::uint32_t write { 0 };
    Slot slots[kSlots];
};

// Room for `length` units in a text. A text above the size from which the heap maps fresh
// pages for each block has them made in large pages rather than one fault per small page.
template <typename Unit>
void reserveText(std::basic_string<Unit>& text, std::size_t length)
{
    if (length <= text.capacity()) return;
    text.reserve(length);
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kMappedBytes = std::size_t(32) << 20;
    if (length * sizeof(Unit) >= kMappedBytes) {
        constexpr std::uintptr_t kPage = 4096;
        const auto from = (reinterpret_cast<std::uintptr_t>(text.data()) + kPage - 1) & ~(kPage - 1);
        const auto to = (reinterpret_cast<std::uintptr_t>(text.data() + length)) & ~(kPage - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
#endif
}

// The compact writer's room: kept by its thread from one text to the next and grown without
// filling, so that each character costs a store rather than a call. The text is handed over
// in pieces of the room's first part, which stays in the processor's cache, into a string
// made as long as the thread's last text: a text the size of the last one is written once,
// not into the room and then copied.
// The forms of text a thread's room is used for, each remembering its last text's length.
enum TextForm { kCompactText, kStyledText, kTextForms };

template <typename Unit>
class KeptRoom {
public:
    using value_type = Unit;

    KeptRoom(std::basic_string<Unit>& text, TextForm form) : m_text(text), m_form(form)
    {
        Kept* kept = threadKept();
        if (kept != nullptr && !kept->busy) {
            kept->busy = true;
            m_kept = kept;
            m_data = kept->data;
            m_end = kept->data + kept->capacity;
            reserveText(m_text, likelyLength(kept->lastLength[form]));
        }
        if (m_data == nullptr) grow(m_data, 0);
        m_limit = pieceLimit(m_data, 0);
    }
    ~KeptRoom()
    {
        if (m_kept) {
            // Very large room goes back: texts that size are rare. Room above the size from
            // which the heap maps fresh pages for each block is kept up to this limit, so that
            // a large wide text (four bytes a character) is not faulted in anew on every write.
            const auto capacity = static_cast<std::size_t>(m_end - m_data);
            if (capacity * sizeof(Unit) > kKeptBytes) {
                std::free(m_data);
                m_data = nullptr;
                m_kept->capacity = 0;
            } else {
                m_kept->capacity = capacity;
            }
            m_kept->data = m_data;
            m_kept->busy = false;
        } else {
            std::free(m_data);
        }
    }
    KeptRoom(const KeptRoom&) = delete;
    KeptRoom& operator=(const KeptRoom&) = delete;

    Unit* start() const { return m_data; }
    [[gnu::always_inline]] Unit* reserve(Unit* w, std::size_t n)
    {
        if (static_cast<std::size_t>(m_limit - w) < n) [[unlikely]]
            return makeRoom(w, n);
        return w;
    }
    // Counts the pieces handed over: what was written before a piece went lies elsewhere.
    std::size_t pieces() const { return m_pieces; }
    // Whether nothing was written before w; else the unit written last.
    bool nothingBefore(const Unit* w) const { return w == m_data && m_text.empty(); }
    Unit lastBefore(const Unit* w) const { return w != m_data ? w[-1] : m_text.back(); }
    // Hands over the rest of the text, written up to w.
    void finish(Unit* w)
    {
        handOverPiece(w);
        // A text far shorter than the last one does not keep the last one's room.
        if (m_text.capacity() - m_text.size() > m_text.size() / 8 + 4096) m_text.shrink_to_fit();
        if (m_kept) m_kept->lastLength[m_form] = m_text.size();
    }
    // The names of this write, while the room is the thread's.
    WrittenNames* names()
    {
        if (m_kept == nullptr) return nullptr;
        if (!m_kept->names) m_kept->names = std::make_unique<WrittenNames>();
        m_kept->names->beginWrite();
        return m_kept->names.get();
    }

private:
    struct Kept {
        Unit* data { nullptr };
        std::size_t capacity { 0 };
        std::size_t lastLength[kTextForms] {};
        bool busy { false };
        std::unique_ptr<WrittenNames> names;
        ~Kept()
        {
            std::free(data);
            t_keptGone = true;
        }
    };
    // Set once the thread's room is gone: a thread-local made before it may still write from
    // its destructor, and then writes in a room of its own.
    static constinit inline thread_local bool t_keptGone = false;
    static Kept* threadKept()
    {
        if (t_keptGone) return nullptr;
        thread_local Kept kept;
        return &kept;
    }

    Unit* makeRoom(Unit* w, std::size_t n)
    {
        handOverPiece(w);
        w = m_data;
        if (static_cast<std::size_t>(m_end - w) < n) w = grow(w, n);
        m_limit = pieceLimit(w, n);
        return w;
    }
    void handOverPiece(Unit* w)
    {
        const auto length = static_cast<std::size_t>(w - m_data);
        if (length == 0) return;
        const std::size_t size = m_text.size();
        if (m_text.capacity() - size < length) reserveText(m_text, std::max(2 * m_text.capacity(), size + length));
        m_text.append(m_data, length);
        ++m_pieces;
    }
    // The end of the piece being written from w, which needs n units.
    Unit* pieceLimit(Unit* w, std::size_t n) const
    {
        const auto room = static_cast<std::size_t>(m_end - w);
        return w + std::min(room, std::max(n, kPiece));
    }

    Unit* grow(Unit* w, std::size_t n)
    {
        const auto size = static_cast<std::size_t>(w - m_data);
        const auto capacity = static_cast<std::size_t>(m_end - m_data);
        std::size_t want = capacity * 2;
        if (want < size + n) want = size + n;
        if (want < kFirstRoom) want = kFirstRoom;
        auto* grown = static_cast<Unit*>(std::realloc(m_data, want * sizeof(Unit)));
        if (grown == nullptr) throw std::bad_alloc();
        m_data = grown;
        m_end = grown + want;
        return grown + size;
    }

    // Room for a text the size of the last one and a little more: a document that grows
    // between writes (a store unit that gains a member each time) is then written once, not
    // copied to twice the room and back. The slack stays below what finish() gives back.
    static std::size_t likelyLength(std::size_t last) { return last + last / 16; }

    // A message body mostly fits at once.
    static constexpr std::size_t kFirstRoom = 2048 / sizeof(Unit);
    // Wide texts, four times as large, are handed over at once: in pieces they come out slower.
    static constexpr std::size_t kPiece = sizeof(Unit) == 1 ? std::size_t(64) << 10 : ~std::size_t(0) / 2;
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    std::basic_string<Unit>& m_text;
    const TextForm m_form;
    Kept* m_kept { nullptr };
    Unit* m_data { nullptr };
    Unit* m_end { nullptr };
    Unit* m_limit { nullptr };
    std::size_t m_pieces { 0 };
};

// Room at the end of a string, for texts put together aside; close() sets the string's size to
// what was written.
template <typename Unit>
class StringRoom {
public:
    using value_type = Unit;

    explicit StringRoom(std::basic_string<Unit>& text) : m_text(text), m_size(text.size()) {}
    Unit* start() { return m_text.data() + m_size; }
    Unit* reserve(Unit* w, std::size_t n)
    {
        const auto at = static_cast<std::size_t>(w - m_text.data());
        if (m_text.size() - at < n) m_text.resize(at + n > 2 * m_text.size() ? at + n : 2 * m_text.size());
        return m_text.data() + at;
    }
    void close(Unit* w) { m_text.resize(static_cast<std::size_t>(w - m_text.data())); }

private:
    std::basic_string<Unit>& m_text;
    std::size_t m_size;
};

// ---- pieces of text; each needs the room it writes into reserved, unless it reserves it.

// Wide output keeps every character; byte output is UTF-8 as the text codec writes it (a
// surrogate or a value beyond U+10FFFF as U+FFFD).
wchar_t* putCharacter(wchar_t* w, wchar_t c)
{
    *w++ = c;
    return w;
}

char* putCharacter(char* w, wchar_t c)
{
    return detail::putUtf8(w, detail::encodable(c) ? static_cast<std::uint32_t>(c) : 0xFFFD);
}

// The character of a text at p, from U+0080 up, into the output; steps past it. UTF-8 texts
// are well-formed, so byte output takes their bytes as they are.
template <typename Unit>
Unit* putOther(Unit* w, const wchar_t*& p)
{
    return putCharacter(w, *p++);
}

template <typename Unit>
Unit* putOther(Unit* w, const char*& p)
{
    if constexpr (sizeof(Unit) == 1) {
        *w++ = *p++;
        return w;
    } else {
        return putCharacter(w, detail::takeUtf8(p));
    }
}

// ASCII that quoted text takes as it is.
template <typename Unit>
bool plainAscii(Unit c)
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

template <typename Unit>
Unit* putAscii(Unit* w, const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) *w++ = static_cast<Unit>(text[i]);
    return w;
}

// An ASCII character that quoted text escapes, in six units at most.
template <typename Unit>
Unit* putEscaped(Unit* w, unsigned c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    *w++ = Unit('\\');
    switch (c) {
    case '"': *w++ = Unit('"'); break;
    case '\\': *w++ = Unit('\\'); break;
    case '\b': *w++ = Unit('b'); break;
    case '\f': *w++ = Unit('f'); break;
    case '\n': *w++ = Unit('n'); break;
    case '\r': *w++ = Unit('r'); break;
    case '\t': *w++ = Unit('t'); break;
    default:
        // The other characters below U+0020.
        *w++ = Unit('u');
        *w++ = Unit('0');
        *w++ = Unit('0');
        *w++ = Unit(kHex[(c >> 4) & 0xF]);
        *w++ = Unit(kHex[c & 0xF]);
        break;
    }
    return w;
}

// The characters of a quoted text from p to end, escaped where needed; U+007F and everything
// from U+0080 up stay as they are. Written in chunks into room reserved for the worst case
// (six units per character), so a long text never asks for six times its size at once.
template <typename Room, typename In>
typename Room::value_type* putQuotedCharacters(Room& room, typename Room::value_type* w, const In* p, const In* end)
{
    using Unit = typename Room::value_type;
    constexpr std::ptrdiff_t kChunk = 256;
    while (p != end) {
        // A character of several bytes may end past the chunk's end.
        const In* const chunkEnd = end - p > kChunk ? p + kChunk : end;
        w = room.reserve(w, 6 * static_cast<std::size_t>(chunkEnd - p));
        while (p < chunkEnd) {
            const auto c = static_cast<wchar_t>(*p);
            if (plainAscii(*p)) {
                *w++ = static_cast<Unit>(c);
                ++p;
            } else if (c < 0 || c >= 0x80) {
                w = putOther(w, p);
            } else {
                ++p;
                w = putEscaped(w, static_cast<unsigned>(c));
            }
        }
    }
    return w;
}

#if defined(__SSE2__)
// The bytes of a block that quoted text escapes: the quotation mark, the backslash and those
// below 0x20 (UTF-8 bytes from 0x80 up are taken as they are).
unsigned escapedBytes(__m128i block)
{
    const __m128i quote = _mm_cmpeq_epi8(block, _mm_set1_epi8('"'));
    const __m128i backslash = _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(0x1F)), block);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)));
}
#endif

// UTF-8 into UTF-8: runs with nothing to escape, nearly every text, are copied sixteen bytes
// at a time.
template <typename Room>
char* putQuotedSlice(Room& room, char* w, const char* p, const char* end)
{
#if defined(__SSE2__)
    // Whole blocks are stored, so sixteen bytes of room past the text are asked for.
    constexpr std::size_t kBlock = 16;
    for (;;) {
        w = room.reserve(w, static_cast<std::size_t>(end - p) + kBlock + 6);
        unsigned escaped = 0;
        while (end - p >= static_cast<std::ptrdiff_t>(kBlock)) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w), block);
            escaped = escapedBytes(block);
            if (escaped != 0) break;
            p += kBlock;
            w += kBlock;
        }
        if (escaped == 0) {
            const auto left = static_cast<std::size_t>(end - p);
            if (left == 0) return w;
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
            // The last bytes, read as a block when it does not cross into the next page (the
            // bytes past the text are not used), else one by one.
            constexpr std::uintptr_t kPage = 4096;
            if ((reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) <= kPage - kBlock) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), block);
                escaped = escapedBytes(block) & ((1u << left) - 1);
                if (escaped == 0) return w + left;
            }
#endif
            if (escaped == 0) return putQuotedCharacters(room, w, p, end);
        }
        const int plain = std::countr_zero(escaped);
        p += plain;
        w += plain;
        w = putEscaped(w, static_cast<unsigned char>(*p++));
    }
#else
    return putQuotedCharacters(room, w, p, end);
#endif
}

// The same in slices cut between characters: the room asked for at once follows the slice, not
// the text, as a thread keeps its writer's room (a text of megabytes would keep as much).
template <typename Room>
char* putQuotedBytes(Room& room, char* w, const char* p, const char* end)
{
    constexpr std::ptrdiff_t kSlice = std::ptrdiff_t(1) << 16;
    while (end - p > kSlice) {
        const char* cut = p + kSlice;
        while (cut != end && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80) ++cut;
        w = putQuotedSlice(room, w, p, cut);
        p = cut;
    }
    return putQuotedSlice(room, w, p, end);
}

// A quoted text.
template <typename Room, typename In>
typename Room::value_type* putQuoted(Room& room, typename Room::value_type* w, const In* text, std::size_t length)
{
    using Unit = typename Room::value_type;
    w = room.reserve(w, 1);
    *w++ = Unit('"');
    if constexpr (sizeof(Unit) == 1 && sizeof(In) == 1)
        w = putQuotedBytes(room, w, text, text + length);
    else
        w = putQuotedCharacters(room, w, text, text + length);
    w = room.reserve(w, 1);
    *w++ = Unit('"');
    return w;
}

template <typename Room>
typename Room::value_type* putText(Room& room, typename Room::value_type* w, const char* text)
{
    const detail::TextView view = detail::viewText(text);
    if (view.bytes) return putQuoted(room, w, view.bytes, view.length);
    return putQuoted(room, w, view.wide, view.length);
}

template <typename Room>
typename Room::value_type* putLiteral(Room& room, typename Room::value_type* w, const char* text, std::size_t length)
{
    return putAscii(room.reserve(w, length), text, length);
}

// A number as formatted by one of the number texts: straight into byte output.
template <typename Room, typename Format, typename Number>
typename Room::value_type* putNumber(Room& room, typename Room::value_type* w, Format format, Number value)
{
    w = room.reserve(w, detail::kNumberRoom);
    if constexpr (sizeof(typename Room::value_type) == 1) {
        return format(w, value);
    } else {
        char buffer[detail::kNumberRoom];
        const char* end = format(buffer, value);
        return putAscii(w, buffer, static_cast<std::size_t>(end - buffer));
    }
}

// "%.17g" without a locale, so no comma can appear. A real that is not finite has no JSON
// text; "null" at least reads back.
template <typename Room>
typename Room::value_type* putReal(Room& room, typename Room::value_type* w, double value)
{
    if (!std::isfinite(value)) return putLiteral(room, w, "null", 4);
    return putNumber(room, w, detail::formatReal, value);
}

// Scalars as both writers write them.
template <typename Room>
typename Room::value_type* putScalar(Room& room, typename Room::value_type* w, const Value& value)
{
    switch (value.type()) {
    case nullValue: return putLiteral(room, w, "null", 4);
    case intValue: return putNumber(room, w, detail::formatInteger, value.asInt64());
    case uintValue: return putNumber(room, w, detail::formatUnsigned, value.asUInt64());
    case realValue: return putReal(room, w, value.asDouble());
    case stringValue: return putText(room, w, detail::ValueAccess::text(value));
    case booleanValue: return value.asBool() ? putLiteral(room, w, "true", 4) : putLiteral(room, w, "false", 5);
    default: return w;
    }
}

// How a writer writes member names: the compact one each name whole with a colon, the styled
// one each up to its first U+0000 with a spaced colon.
struct CompactName {
    static constexpr bool kCutAtZero = false;
    static constexpr char kSeparator[] = ":";
};
struct StyledName {
    static constexpr bool kCutAtZero = true;
    static constexpr char kSeparator[] = " : ";
};

// A quoted member name and its separator. A name met before in this write is copied as it was
// written then, from `names` when there are any.
template <typename Form, typename Room>
typename Room::value_type* putName(Room& room, WrittenNames* names, typename Room::value_type* w,
                                   const Value::CZString& key)
{
    const wchar_t* text = key.data();
    const unsigned whole = key.length();
    auto write = [&](typename Room::value_type* at) {
        unsigned length = whole;
        if constexpr (Form::kCutAtZero) {
            if (const wchar_t* zero = length ? std::wmemchr(text, L'\0', length) : nullptr)
                length = static_cast<unsigned>(zero - text);
        }
        return putLiteral(room, putQuoted(room, at, text, length), Form::kSeparator, sizeof(Form::kSeparator) - 1);
    };
    // A name kept inside its key belongs to that member alone.
    const bool shared = reinterpret_cast<std::uintptr_t>(text) - reinterpret_cast<std::uintptr_t>(&key) >= sizeof(key);
    if (names == nullptr || !shared) return write(w);
    WrittenNames::Slot& slot = names->slotOf(text);
    if (slot.name == text && slot.length == whole && slot.write == names->write) {
        w = room.reserve(w, WrittenNames::kTextRoom);
        std::memcpy(w, slot.text, WrittenNames::kTextRoom);
        return w + slot.size;
    }
    // The room may move, or hand over a piece, while the name is written.
    const std::ptrdiff_t at = w - room.start();
    const std::size_t pieces = room.pieces();
    w = write(w);
    const auto size = static_cast<std::size_t>(w - (room.start() + at));
    if (size <= WrittenNames::kTextRoom && room.pieces() == pieces) {
        slot.name = text;
        slot.length = whole;
        slot.write = names->write;
        slot.size = static_cast<unsigned char>(size);
        std::memcpy(slot.text, room.start() + at, size);
    }
    return w;
}

bool isNonEmptyContainer(const Value& value) { return (value.isArray() || value.isObject()) && !value.empty(); }

bool hasCommentForValue(const Value& value)
{
    return value.hasComment(commentBefore) || value.hasComment(commentAfterOnSameLine) ||
        value.hasComment(commentAfter);
}

}  // namespace

Writer::~Writer() = default;

// ---- FastWriter

FastWriter::~FastWriter() = default;

template <typename Room>
class FastWriter::Output {
public:
    using Unit = typename Room::value_type;

    // The compact text of a root value, ending with its line feed.
    static std::basic_string<Unit> text(const Value& root)
    {
        std::basic_string<Unit> text;
        Room room(text, kCompactText);
        Unit* w = Output(room).value(root, room.start());
        w = room.reserve(w, 1);
        *w++ = Unit('\n');
        room.finish(w);
        return text;
    }

    explicit Output(Room& room) : m_room(room)
    {
        if constexpr (sizeof(Unit) == 1) m_names = room.names();
    }

    Unit* value(const Value& value, Unit* w)
    {
        switch (value.type()) {
        case intValue: return putNumber(m_room, w, detail::formatInteger, value.m_value.m_int);
        case uintValue: return putNumber(m_room, w, detail::formatUnsigned, value.m_value.m_uint);
        case realValue: return putReal(m_room, w, value.m_value.m_real);
        case stringValue: return putText(m_room, w, value.m_value.m_string);
        case arrayValue:
        case objectValue: return detail::nested([&] { return container(value, w); });
        default: return putScalar(m_room, w, value);
        }
    }

private:
    Unit* container(const Value& value, Unit* w)
    {
        const Value::ObjectValues& map = *value.m_value.m_map;
        const bool isArray = value.type() == arrayValue;
        w = m_room.reserve(w, 1);
        *w++ = Unit(isArray ? '[' : '{');
        if (map.inPlace()) {
            // One block, walked in order: arrays made whole hold every index.
            const char* at = map.slots();
            for (std::size_t i = 0, size = map.size(); i < size; ++i, at += map.stride()) {
                if (i != 0) {
                    w = m_room.reserve(w, 1);
                    *w++ = Unit(',');
                }
                w = member(*reinterpret_cast<const Value::Member*>(at), isArray, w);
            }
        } else {
            // Missing indexes of a sparse array are written as null.
            ArrayIndex next = 0;
            for (auto it = map.begin(), end = map.end(); it != end; ++it) {
                // Members in blocks of their own lie far apart in memory: ask for the next ones early.
                if (end.position() - it.position() > 2 * static_cast<std::ptrdiff_t>(sizeof(void*)))
                    __builtin_prefetch(*reinterpret_cast<Value::Member* const*>(it.position() + 2 * sizeof(void*)));
                if (isArray) {
                    for (; next < it->first.index(); ++next)
                        w = next ? putLiteral(m_room, w, ",null", 5) : putLiteral(m_room, w, "null", 4);
                    if (next != 0) w = putLiteral(m_room, w, ",", 1);
                } else if (it != map.begin()) {
                    w = putLiteral(m_room, w, ",", 1);
                }
                w = member(*it, isArray, w);
                ++next;
            }
        }
        w = m_room.reserve(w, 1);
        *w++ = Unit(isArray ? ']' : '}');
        return w;
    }

    Unit* member(const Value::Member& member, bool isArray, Unit* w)
    {
        if (!isArray) w = putName<CompactName>(m_room, m_names, w, member.first);
        return value(member.second, w);
    }

    Room& m_room;
    WrittenNames* m_names { nullptr };
};

std::wstring FastWriter::write(const Value& root) { return Output<KeptRoom<wchar_t>>::text(root); }

std::string FastWriter::writeUtf8(const Value& root) { return Output<KeptRoom<char>>::text(root); }

// ---- StyledWriter

StyledWriter::~StyledWriter() = default;

template <typename Room>
class StyledWriter::Output {
public:
    using Unit = typename Room::value_type;

    // The indented text of a root value with its comments, ending with a line feed.
    static std::basic_string<Unit> text(const Value& root, unsigned rightMargin, unsigned indentSize)
    {
        std::basic_string<Unit> text;
        Room room(text, kStyledText);
        Output output(room, rightMargin, indentSize);
        Unit* w = output.putCommentBefore(root, room.start());
        w = output.value(root, w);
        w = output.putCommentsAfter(root, w);
        w = room.reserve(w, 1);
        *w++ = Unit('\n');
        room.finish(w);
        return text;
    }

private:
    Output(Room& room, unsigned rightMargin, unsigned indentSize)
        : m_room(room), m_rightMargin(rightMargin), m_indentSize(indentSize)
    {
        if constexpr (sizeof(Unit) == 1) m_names = room.names();
    }

    Unit* value(const Value& value, Unit* w)
    {
        switch (value.type()) {
        case arrayValue: return detail::nested([&] { return array(value, w); });
        case objectValue: return detail::nested([&] { return object(value, w); });
        default: return putScalar(m_room, w, value);
        }
    }

    Unit* object(const Value& value, Unit* w)
    {
        const Value::ObjectValues& members = *value.m_value.m_map;
        if (members.empty()) return putLiteral(m_room, w, "{}", 2);
        w = putLiteral(m_room, newLine(w), "{", 1);
        m_indent += m_indentSize;
        for (auto it = members.begin(), end = members.end(); it != end;) {
            const Value& child = it->second;
            w = putCommentBefore(child, w);
            // Names are written up to their first U+0000 here.
            w = putName<StyledName>(m_room, m_names, newLine(w), it->first);
            w = this->value(child, w);
            w = endEntry(child, ++it == end, w);
        }
        m_indent -= m_indentSize;
        return putLiteral(m_room, newLine(w), "}", 1);
    }

    enum class Layout { oneLine, renderedLines, lines };

    Unit* array(const Value& value, Unit* w)
    {
        const ArrayIndex size = value.size();
        if (size == 0) return putLiteral(m_room, w, "[]", 2);
        const Layout layout = arrayLayout(value, size);
        if (layout == Layout::oneLine) {
            w = m_room.reserve(w, m_rendered.size() + 2 * static_cast<std::size_t>(size) + 4);
            *w++ = Unit('[');
            *w++ = Unit(' ');
            std::size_t from = 0;
            for (ArrayIndex index = 0; index < size; ++index) {
                if (index > 0) {
                    *w++ = Unit(',');
                    *w++ = Unit(' ');
                }
                const std::size_t to = m_renderedEnds[index];
                std::memcpy(w, m_rendered.data() + from, (to - from) * sizeof(Unit));
                w += to - from;
                from = to;
            }
            *w++ = Unit(' ');
            *w++ = Unit(']');
            return w;
        }
        w = putLiteral(m_room, newLine(w), "[", 1);
        m_indent += m_indentSize;
        const Value::ObjectValues& elements = *value.m_value.m_map;
        auto it = elements.begin();
        for (ArrayIndex index = 0; index < size;) {
            const bool stored = it != elements.end() && it->first.index() == index;
            const Value& child = stored ? it->second : Value::null;
            if (stored) ++it;
            w = putCommentBefore(child, w);
            if (layout == Layout::renderedLines) {
                // The texts rendered for the one line are used again.
                const std::size_t from = index ? m_renderedEnds[index - 1] : 0;
                const std::size_t length = m_renderedEnds[index] - from;
                w = m_room.reserve(newLine(w), length);
                std::memcpy(w, m_rendered.data() + from, length * sizeof(Unit));
                w += length;
            } else {
                w = this->value(child, newLine(w));
            }
            w = endEntry(child, ++index == size, w);
        }
        m_indent -= m_indentSize;
        return putLiteral(m_room, newLine(w), "]", 1);
    }

    // Whether an array goes on one line: many elements, or a non-empty container among them,
    // take several lines at once; otherwise its elements are rendered for one line (kept in
    // m_rendered for either layout), which is too long when it reaches the right margin.
    Layout arrayLayout(const Value& value, ArrayIndex size)
    {
        if (static_cast<unsigned long long>(size) * 3 >= m_rightMargin) return Layout::lines;
        for (const auto& entry : *value.m_value.m_map) {
            if (isNonEmptyContainer(entry.second)) return Layout::lines;
        }
        m_rendered.clear();
        m_renderedEnds.clear();
        StringRoom<Unit> room(m_rendered);
        Unit* r = room.start();
        bool commented = false;
        for (ArrayIndex index = 0; index < size; ++index) {
            const Value& child = value[index];
            if (hasCommentForValue(child)) commented = true;
            if (child.isArray())
                r = putLiteral(room, r, "[]", 2);
            else if (child.isObject())
                r = putLiteral(room, r, "{}", 2);
            else
                r = putScalar(room, r, child);
            m_renderedEnds.push_back(static_cast<std::size_t>(r - m_rendered.data()));
        }
        room.close(r);
        const unsigned long long lineLength = 4 + (size - 1) * 2ull + characters(m_rendered);
        return commented || lineLength >= m_rightMargin ? Layout::renderedLines : Layout::oneLine;
    }

    // The characters of a rendered text, as the line rule counts them: wide characters, each
    // of which UTF-8 output writes as one lead byte and its continuation bytes.
    static std::size_t characters(const std::basic_string<Unit>& text)
    {
        if constexpr (sizeof(Unit) != 1) {
            return text.size();
        } else {
            std::size_t count = 0;
            for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            return count;
        }
    }

    // A new line at the current indentation, unless the line is already indented (it ends
    // with a tab).
    Unit* newLine(Unit* w)
    {
        const bool first = m_room.nothingBefore(w);
        const Unit last = first ? Unit(0) : m_room.lastBefore(w);
        if (!first && last == Unit('\t')) return w;
        w = m_room.reserve(w, m_indent + 1);
        if (!first && last != Unit('\n')) *w++ = Unit('\n');
        for (unsigned i = 0; i < m_indent; ++i) *w++ = Unit('\t');
        return w;
    }

    Unit* putCommentCharacter(Unit* w, const std::wstring& comment, std::size_t at)
    {
        w = m_room.reserve(w, 4);
        return putCharacter(w, comment[at]);
    }

    // After a member or an element: its separator unless it is the last, then its comments.
    Unit* endEntry(const Value& entry, bool last, Unit* w)
    {
        if (!last) w = putLiteral(m_room, w, ",", 1);
        return putCommentsAfter(entry, w);
    }

    // Comments are held beside a value, with offsets that do not fit in it.
    static bool mayHaveComments(const Value& value) { return value.findExtras() != nullptr; }

    Unit* putCommentBefore(const Value& value, Unit* w)
    {
        if (!mayHaveComments(value) || !value.hasComment(commentBefore)) return w;
        w = newLine(putLiteral(m_room, w, "\n", 1));
        const std::wstring comment = value.getComment(commentBefore);
        for (std::size_t i = 0; i < comment.size(); ++i) {
            w = putCommentCharacter(w, comment, i);
            if (comment[i] == L'\n' && i + 1 < comment.size() && comment[i + 1] == L'/') w = newLine(w);
        }
        return putLiteral(m_room, w, "\n", 1);
    }

    Unit* putCommentsAfter(const Value& value, Unit* w)
    {
        if (!mayHaveComments(value)) return w;
        if (value.hasComment(commentAfterOnSameLine)) {
            w = putLiteral(m_room, w, " ", 1);
            const std::wstring comment = value.getComment(commentAfterOnSameLine);
            for (std::size_t i = 0; i < comment.size(); ++i) w = putCommentCharacter(w, comment, i);
        }
        if (value.hasComment(commentAfter)) {
            w = putLiteral(m_room, w, "\n", 1);
            const std::wstring comment = value.getComment(commentAfter);
            for (std::size_t i = 0; i < comment.size(); ++i) w = putCommentCharacter(w, comment, i);
            w = putLiteral(m_room, w, "\n", 1);
        }
        return w;
    }

    Room& m_room;
    WrittenNames* m_names { nullptr };
    const unsigned m_rightMargin;
    const unsigned m_indentSize;
    // Tabs at the start of a new line.
    unsigned m_indent { 0 };
    // The elements of the array last measured, rendered for one line, and where each ends.
    std::basic_string<Unit> m_rendered;
    std::vector<std::size_t> m_renderedEnds;
};

std::wstring StyledWriter::write(const Value& root)
{
    return Output<KeptRoom<wchar_t>>::text(root, m_rightMargin, m_indentSize);
}

std::string StyledWriter::writeUtf8(const Value& root)
{
    return Output<KeptRoom<char>>::text(root, m_rightMargin, m_indentSize);
}

// ---- text forms of a value

std::wstring Value::toFastString() const
{
    FastWriter writer;
    return writer.write(*this);
}

std::wstring Value::toStyledString() const
{
    StyledWriter writer;
    return writer.write(*this);
}

}  // namespace Json
