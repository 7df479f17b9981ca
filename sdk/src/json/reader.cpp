#include "sdk/json/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "blocks.h"
#include "json_text.h"
#include "texts.h"
#include "sanitized.h"

namespace Json {
namespace {

enum TokenType {
    tokenEndOfStream = 0,
    tokenObjectBegin,
    tokenObjectEnd,
    tokenArrayBegin,
    tokenArrayEnd,
    tokenString,
    tokenNumber,
    tokenTrue,
    tokenFalse,
    tokenNull,
    tokenArraySeparator,
    tokenMemberSeparator,
    tokenComment,
    tokenError,
};

constexpr wchar_t kReplacement = 0xFFFD;

bool isAscii(wchar_t c) { return c >= 0 && c < 0x80; }
bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// One character from UTF-8 at p (a byte from 0x80 up); a malformed sequence is U+FFFD and
// takes its longest valid beginning, at least one byte, as the text codec does.
wchar_t decodeUtf8Slowly(const char*& p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(*p);
    int length = 0;
    std::uint32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        ++p;
        return kReplacement;
    }
    const char* q = p + 1;
    for (int k = 1; k < length; ++k, ++q) {
        if (q == end) {
            p = q;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(*q);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
            p = q;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    p = q;
    return static_cast<wchar_t>(c);
}

inline bool isContinuation(const char* p) { return (static_cast<unsigned char>(*p) & 0xC0) == 0x80; }

// Two- and three-byte characters away from the edges of the valid ranges (Chinese text
// above all) are taken at once.
[[gnu::always_inline]] inline wchar_t decodeUtf8(const char*& p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && end - p >= 3 && isContinuation(p + 1) && isContinuation(p + 2)) {
        const auto c = static_cast<wchar_t>(((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(p[1]) & 0x3F) << 6) |
                                            (static_cast<unsigned char>(p[2]) & 0x3F));
        p += 3;
        return c;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && end - p >= 2 && isContinuation(p + 1)) {
        const auto c = static_cast<wchar_t>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(p[1]) & 0x3F));
        p += 2;
        return c;
    }
    return decodeUtf8Slowly(p, end);
}

// Appends the wide characters of a range of units.
void appendWide(std::wstring& out, const wchar_t* begin, const wchar_t* end) { out.append(begin, end); }

void appendWide(std::wstring& out, const char* begin, const char* end)
{
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(end - begin));
    wchar_t* w = out.data() + at;
    while (begin != end) {
        if (isAscii(*begin))
            *w++ = static_cast<wchar_t>(*begin++);
        else
            *w++ = decodeUtf8(begin, end);
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

template <typename Unit>
bool containsNewLine(const Unit* begin, const Unit* end)
{
    for (; begin < end; ++begin) {
        if (*begin == '\n' || *begin == '\r') return true;
    }
    return false;
}

// Line ends of a comment become "\n": CR LF pairs and lone CRs alike.
std::wstring normalizeEol(const wchar_t* begin, const wchar_t* end)
{
    std::wstring text;
    text.reserve(static_cast<std::size_t>(end - begin));
    for (const wchar_t* p = begin; p != end; ++p) {
        if (*p == L'\r') {
            if (p + 1 != end && p[1] == L'\n') ++p;
            text += L'\n';
        } else {
            text += *p;
        }
    }
    return text;
}

// Reals of at most 15 digits and a decimal exponent within 22, such as most prices: the
// digits and the power of ten are both exact doubles, so one multiplication or division
// rounds once and gives the same value as a full conversion. False for every other text.
constexpr double kPowers[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

bool shortDecimal(const char* p, const char* end, double& value)
{
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int count = 0;
    int scale = 0;
    const char* start = p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p, ++count) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p == start) return false;
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9'; ++p, ++count, --scale)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    if (count > 15) return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        int exponent = 0;
        const char* exponentStart = p;
        for (; p != end && *p >= '0' && *p <= '9' && p - exponentStart < 4; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (p == exponentStart) return false;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (p != end || scale < -22 || scale > 22) return false;
    double result = static_cast<double>(digits);
    result = scale < 0 ? result / kPowers[-scale] : result * kPowers[scale];
    value = negative ? -result : result;
    return true;
}

// Bytes that a string takes as they are: ASCII other than U+0000, the quotation mark and the
// backslash.
constexpr auto kPlainInString = [] {
    std::array<bool, 256> plain {};
    for (int c = 1; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// The first byte from `p` on that a string does not take as it is, or `end`. Sixteen bytes
// are tested at once while that many are left: most strings end within the first sixteen.
inline const char* skipPlainBytes(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                             _mm_cmpeq_epi8(bytes, zero));
        // The top bit marks the bytes from 0x80 up.
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(special, bytes)));
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p != end && kPlainInString[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The bytes of U+FFFD itself, which the decoder also gives for a malformed sequence.
bool isReplacementCharacter(const char* begin, const char* end)
{
    return end - begin == 3 && begin[0] == '\xEF' && begin[1] == '\xBF' && begin[2] == '\xBD';
}

int hexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// A member or element being read, made as in a map made whole: its key is an index or a
// name held by pointer.
struct alignas(Value::Member) Slot {
    unsigned char bytes[sizeof(Value) + 16];
};

// The members and elements of the objects and arrays being read, the innermost last. Slots
// never move, so a value being read stays where it is while its container gathers more.
class SlotStack {
public:
    std::size_t size() const { return m_size; }
    Value::Member& at(std::size_t index) const
    {
        return *reinterpret_cast<Value::Member*>(&m_segments[index >> kShift][index & kMask]);
    }
    // A null element or member under its key; a name's holder goes with the key.
    // Members are made part by part: a key's unused room lies beyond its slot.
    Value& pushIndex(ArrayIndex index)
    {
        unsigned char* slot = take();
        auto* value = new (slot) Value();
        new (slot + offsetof(Value::Member, first)) Value::CZString(index);
        return *value;
    }
    Value& pushName(const wchar_t* text, unsigned length)
    {
        unsigned char* slot = take();
        auto* value = new (slot) Value();
        new (slot + offsetof(Value::Member, first)) Value::CZString(text, length, Value::CZString::duplicate);
        return *value;
    }
    // Whether the `count` slots from `index` on, at least one, lie side by side.
    bool contiguous(std::size_t index, std::size_t count) const { return (index >> kShift) == ((index + count - 1) >> kShift); }
    // Forgets the members from `size` on, which have moved into a map.
    void forget(std::size_t size)
    {
        m_size = size;
        reposition();
    }
    void destroy(std::size_t size)
    {
        while (m_size > size) std::destroy_at(&at(--m_size));
        reposition();
    }
    // Keeps one segment for the next parse.
    void trim()
    {
        if (m_segments.size() > 1) m_segments.resize(1);
        reposition();
    }

private:
    static constexpr unsigned kShift = 10;
    static constexpr std::size_t kSegment = std::size_t(1) << kShift;
    static constexpr std::size_t kMask = kSegment - 1;

    [[gnu::always_inline]] unsigned char* take()
    {
        if (m_next == m_limit) [[unlikely]]
            nextSegment();
        unsigned char* slot = m_next->bytes;
        ++m_next;
        ++m_size;
        return slot;
    }
    [[gnu::noinline]] void nextSegment()
    {
        if ((m_size >> kShift) == m_segments.size()) m_segments.push_back(std::make_unique<Slot[]>(kSegment));
        reposition();
    }
    // The next slot and the end of its segment, from the size; both null past the last segment.
    void reposition()
    {
        const std::size_t segment = m_size >> kShift;
        if (segment < m_segments.size()) {
            m_next = &m_segments[segment][m_size & kMask];
            m_limit = m_segments[segment].get() + kSegment;
        } else {
            m_next = m_limit = nullptr;
        }
    }

    std::vector<std::unique_ptr<Slot[]>> m_segments;
    std::size_t m_size { 0 };
    Slot* m_next { nullptr };
    Slot* m_limit { nullptr };
};

// Member names met in one parse, by their units in the text: a name met again shares the text
// made the first time. Only names whose units are their text go in (no escapes, well-formed).
class NameTable {
public:
    struct Entry {
        const void* units;
        std::uint32_t bytes;
        std::uint32_t generation;
        const wchar_t* text;
        std::uint32_t length;
    };

    void start()
    {
        if (m_entries.size() > kKeptEntries) std::vector<Entry>(kFirstEntries).swap(m_entries);
        if (m_entries.empty()) m_entries.resize(kFirstEntries);
        m_used = 0;
        if (++m_generation == 0) {
            for (Entry& entry : m_entries) entry.generation = 0;
            m_generation = 1;
        }
    }
    // The text of a name of these units, or null when it is new.
    const Entry* find(const void* units, std::uint32_t bytes, std::uint64_t hash) const
    {
        const std::size_t mask = m_entries.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Entry& entry = m_entries[i];
            if (entry.generation != m_generation) return nullptr;
            if (entry.bytes == bytes && detail::sameBytes(entry.units, units, bytes)) return &entry;
        }
    }
    // Notes a new name; a full table takes no more.
    void add(const Entry& added, std::uint64_t hash)
    {
        if (m_used >= kMostEntries) return;
        if (2 * (m_used + 1) > m_entries.size()) grow();
        place(added, hash);
        ++m_used;
    }
    static std::uint64_t hash(const void* units, std::size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(units);
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes;
        for (; bytes >= 8; bytes -= 8, p += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        // The last bytes by two loads that may overlap, not byte by byte.
        std::uint64_t tail = 0;
        if (bytes >= 4) {
            std::uint32_t first = 0, last = 0;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + bytes - 4, 4);
            tail = (static_cast<std::uint64_t>(first) << 32) | last;
        } else if (bytes != 0) {
            tail = p[0] | (static_cast<std::uint64_t>(p[bytes / 2]) << 8) | (static_cast<std::uint64_t>(p[bytes - 1]) << 16);
        }
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }

private:
    static constexpr std::size_t kFirstEntries = 64;
    static constexpr std::size_t kKeptEntries = 1024;
    static constexpr std::size_t kMostEntries = std::size_t(1) << 16;

    void place(const Entry& added, std::uint64_t hash)
    {
        const std::size_t mask = m_entries.size() - 1;
        std::size_t i = hash & mask;
        while (m_entries[i].generation == m_generation) i = (i + 1) & mask;
        m_entries[i] = added;
        m_entries[i].generation = m_generation;
    }
    void grow()
    {
        std::vector<Entry> old(m_entries.size() * 2);
        old.swap(m_entries);
        for (const Entry& entry : old) {
            if (entry.generation == m_generation) place(entry, hash(entry.units, entry.bytes));
        }
    }

    std::vector<Entry> m_entries;
    std::size_t m_used { 0 };
    std::uint32_t m_generation { 0 };
};

// The names of the last object read at one depth, in the order they came, and the order of
// their keys: records and rows repeat them object after object, which then costs a comparison
// of each name's units and no search and no sorting.
struct Shape {
    static constexpr std::uint32_t kNone = ~0u;
    static constexpr std::uint32_t kMostNames = 16;
    struct Name {
        const void* units;
        std::uint32_t bytes;
        const wchar_t* text;
        std::uint32_t length;
    };

    std::uint32_t count { kNone };
    Name names[kMostNames];
    std::uint8_t order[kMostNames];
};

// What a parse needs beyond the text, kept by each thread from one parse to the next.
struct ParseRoom {
    static constexpr int kShapeDepths = 16;

    SlotStack slots;
    NameTable names;
    // At each depth, the shape to follow and the one being noted.
    Shape shapes[kShapeDepths][2];
    std::uint8_t followed[kShapeDepths] {};
    // At each depth, names looked up in the name table and names found there: where names
    // are rarely met again (the keys of a large map), they are no longer looked up.
    std::uint32_t looked[kShapeDepths] {};
    std::uint32_t found[kShapeDepths] {};
    bool busy { false };

    void start()
    {
        names.start();
        for (auto& pair : shapes) pair[0].count = pair[1].count = Shape::kNone;
        for (int depth = 0; depth < kShapeDepths; ++depth) looked[depth] = found[depth] = 0;
    }
    bool looksUp(int depth) const
    {
        constexpr std::uint32_t kTrial = 256;
        return depth >= kShapeDepths || looked[depth] < kTrial || 8 * found[depth] >= looked[depth];
    }
    void noteLookUp(int depth, bool hit)
    {
        if (depth >= kShapeDepths) return;
        ++looked[depth];
        found[depth] += hit;
    }
    void finish()
    {
        slots.trim();
        busy = false;
    }
};

thread_local std::unique_ptr<ParseRoom> t_room;

// The thread's room when it is free, else one for this parse alone.
ParseRoom& takeRoom(std::unique_ptr<ParseRoom>& own)
{
    std::unique_ptr<ParseRoom>& kept = t_room;
    if (!kept) kept = std::make_unique<ParseRoom>();
    ParseRoom* room = kept.get();
    if (room->busy) {
        own = std::make_unique<ParseRoom>();
        room = own.get();
    }
    room->busy = true;
    room->start();
    return *room;
}

}  // namespace

// One parse over wide characters or UTF-8 bytes. Byte input differs only where characters
// from U+0080 up are read: inside strings, comments and stray characters, each of which is
// decoded to wide characters; the positions of values count wide characters.
template <typename Unit>
class Reader::Parser {
public:
    Parser(Reader& reader, const Unit* begin, const Unit* end, Value& root)
        : m_reader(reader), m_begin(begin), m_end(end), m_current(begin), m_root(root), m_node(&root),
          m_room(takeRoom(m_ownRoom)), m_sharing(detail::beginSharing())
    {
    }
    ~Parser()
    {
        m_shared.flush();
        if (m_sharing) detail::endSharing();
        m_room.finish();
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The payload of a value read again (a name met twice) goes only once the parse is done: the
    // shapes and the name table may still point at the member names it holds.
    void dropLater(Value& target)
    {
        m_replaced.emplace_back();
        target.swapPayload(m_replaced.back());
    }
    // A member of a name met twice, moved out of its slot (slots are relocated by copying).
    void dropLater(Value::Member& member)
    {
        m_droppedMembers.slots.emplace_back();
        std::memcpy(static_cast<void*>(&m_droppedMembers.slots.back()), static_cast<const void*>(&member), sizeof(Slot));
    }

    bool parse()
    {
        const bool successful = readValue();
        Token token;
        skipCommentTokens(token);
        if (!m_commentsBefore.empty()) {
            m_root.setComment(m_commentsBefore, commentAfter);
            m_commentsBefore.clear();
        }
        return successful;
    }

private:
    using Location = const Unit*;

    struct Token {
        TokenType type { tokenEndOfStream };
        Location start { nullptr };
        Location end { nullptr };
        std::ptrdiff_t startOffset { 0 };
        std::ptrdiff_t endOffset { 0 };
    };

    // The offset of the current position in wide characters.
    std::ptrdiff_t offset() const { return (m_current - m_begin) - m_extraUnits; }
    Value& currentValue() { return *m_node; }

    // Reads the value of a member or element; the container is current again afterwards.
    [[gnu::always_inline]] bool readChild(Value& child)
    {
        Value* const container = m_node;
        m_node = &child;
        bool ok = true;
        if (!readScalarValue(ok)) ok = readValue();
        m_node = container;
        return ok;
    }

    // A number, a plain string, an object or an array with no comment before it, the usual
    // members of records and settings, read as readValue reads them but without the dispatch
    // on the token; `ok` tells whether the value was good. False, having read nothing, for
    // any other value.
    [[gnu::always_inline]] bool readScalarValue(bool& ok)
    {
        // Compact text has the value right here.
        if (m_current == m_end || static_cast<std::make_unsigned_t<Unit>>(*m_current) <= ' ') skipSpaces();
        if (m_current == m_end || !m_commentsBefore.empty() || m_depth >= stackLimit) return false;
        const Unit c = *m_current;
        Token token;
        token.start = m_current;
        token.startOffset = offset();
        if (c == '"') {
            const std::ptrdiff_t extraBefore = m_extraUnits;
            ++m_current;
            if (!readShortString() || m_stringHasEscape || m_stringUnits > kMaxDirectLength) {
                m_current = token.start;
                m_extraUnits = extraBefore;
                return false;
            }
            token.type = tokenString;
            token.end = m_current;
            token.endOffset = offset();
            storeUnescaped(token);
            setOffsets(currentValue(), token);
            ok = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            token.type = tokenNumber;
            m_current = readNumber(m_current);
            token.end = m_current;
            token.endOffset = offset();
            ok = decodeNumber(token);
        } else if (c == '{' || c == '[') {
            // Nested records and lists, as readValue reads them, without the token's dispatch.
            ++m_depth;
            token.type = c == '{' ? tokenObjectBegin : tokenArrayBegin;
            ++m_current;
            token.end = m_current;
            token.endOffset = token.startOffset + 1;
            ok = c == '{' ? readObject(token) : readArray(token);
            setLimit(currentValue());
            --m_depth;
        } else {
            return false;
        }
        m_lastValueEnd = m_current;
        m_lastValue = &currentValue();
        return true;
    }

    // Gives the value being read its decoded payload; comments and offsets stay. Fresh
    // members and elements are null, so only a name met twice has a payload to let go.
    template <typename Payload>
    [[gnu::always_inline]] void store(ValueType type, Payload payload)
    {
        Value& target = currentValue();
        if (target.type() != nullValue) dropLater(target);
        if constexpr (std::is_same_v<Payload, char*>)
            target.m_value.m_string = payload;
        else if constexpr (std::is_same_v<Payload, Value::ObjectValues*>)
            target.m_value.m_map = payload;
        else if constexpr (std::is_same_v<Payload, bool>)
            target.m_value.m_bool = payload;
        else if constexpr (std::is_same_v<Payload, double>)
            target.m_value.m_real = payload;
        else if constexpr (std::is_same_v<Payload, LargestUInt>)
            target.m_value.m_uint = payload;
        else
            target.m_value.m_int = payload;
        target.setType(type);
    }

    [[gnu::always_inline]] void setOffsets(Value& value, const Token& token)
    {
        // In a document shorter than the longest span a value holds, every value's offsets fit
        // in it; only a value that holds extras (a member met twice, with comments) keeps them there.
        if (m_offsetsFit && !value.offsetsAside()) {
            value.m_start = static_cast<std::int32_t>(token.startOffset);
            value.m_word = (value.m_word & ~Value::kSpanAside) | static_cast<std::uint32_t>(token.endOffset - token.startOffset);
            return;
        }
        value.setOffsets(token.startOffset, token.endOffset);
    }
    void setLimit(Value& value)
    {
        if (m_offsetsFit && !value.offsetsAside()) {
            value.m_word = (value.m_word & ~Value::kSpanAside) | static_cast<std::uint32_t>(offset() - value.m_start);
            return;
        }
        value.setOffsets(value.getOffsetStart(), offset());
    }

    // Passes over one character whose first unit is not ASCII.
    void skipWideCharacter()
    {
        if constexpr (sizeof(Unit) == 1) {
            const Unit* start = m_current;
            decodeUtf8(m_current, m_end);
            m_extraUnits += (m_current - start) - 1;
        } else {
            ++m_current;
        }
    }

    bool readValue()
    {
        if (m_depth >= stackLimit) throwRuntimeError(L"Exceeded stackLimit in readValue().");
        ++m_depth;

        Token token;
        skipCommentTokens(token);
        if (!m_commentsBefore.empty()) {
            currentValue().setComment(m_commentsBefore, commentBefore);
            m_commentsBefore.clear();
        }

        bool successful = true;
        switch (token.type) {
        case tokenObjectBegin:
            successful = readObject(token);
            setLimit(currentValue());
            break;
        case tokenArrayBegin:
            successful = readArray(token);
            setLimit(currentValue());
            break;
        case tokenNumber:
            successful = decodeNumber(token);
            break;
        case tokenString: {
            if (!m_stringHasEscape && m_stringUnits <= kMaxDirectLength) {
                storeUnescaped(token);
                setOffsets(currentValue(), token);
                break;
            }
            const wchar_t* begin = nullptr;
            const wchar_t* end = nullptr;
            if (!decodeString(token, begin, end)) {
                successful = false;
                break;
            }
            Value decoded(begin, end);
            decoded.setType(nullValue);
            store(stringValue, decoded.m_value.m_string);
            setOffsets(currentValue(), token);
            break;
        }
        case tokenTrue:
        case tokenFalse:
        case tokenNull: {
            if (token.type == tokenNull)
                store(nullValue, LargestInt(0));
            else
                store(booleanValue, token.type == tokenTrue);
            setOffsets(currentValue(), token);
            break;
        }
        default:
            setOffsets(currentValue(), token);
            --m_depth;
            return addError(L"Syntax error: value, object or array expected.", token);
        }

        m_lastValueEnd = m_current;
        m_lastValue = &currentValue();
        --m_depth;
        return successful;
    }

    void skipCommentTokens(Token& token)
    {
        do {
            readToken(token);
        } while (token.type == tokenComment);
    }

    bool readToken(Token& token)
    {
        skipSpaces();
        token.start = m_current;
        token.startOffset = offset();
        bool ok = true;
        if (m_current == m_end) {
            token.type = tokenEndOfStream;
            token.end = m_current;
            token.endOffset = token.startOffset;
            return true;
        }
        const Unit c = *m_current++;
        switch (c) {
        case '{': token.type = tokenObjectBegin; break;
        case '}': token.type = tokenObjectEnd; break;
        case '[': token.type = tokenArrayBegin; break;
        case ']': token.type = tokenArrayEnd; break;
        case '"':
            token.type = tokenString;
            ok = readString();
            break;
        case '/':
            token.type = tokenComment;
            ok = readComment();
            break;
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
        case '-':
            token.type = tokenNumber;
            m_current = readNumber(m_current - 1);
            break;
        case 't':
            token.type = tokenTrue;
            ok = match("rue", 3);
            break;
        case 'f':
            token.type = tokenFalse;
            ok = match("alse", 4);
            break;
        case 'n':
            token.type = tokenNull;
            ok = match("ull", 3);
            break;
        case ',': token.type = tokenArraySeparator; break;
        case ':': token.type = tokenMemberSeparator; break;
        default:
            if (!isAscii(c)) {
                --m_current;
                skipWideCharacter();
            }
            ok = false;
            break;
        }
        if (!ok) token.type = tokenError;
        token.end = m_current;
        token.endOffset = offset();
        return ok;
    }

    // Reads a token, taking the usual string quickly.
    bool readNameToken(Token& token)
    {
        skipSpaces();
        if (m_current == m_end || *m_current != '"') return readToken(token);
        token.start = m_current;
        token.startOffset = offset();
        ++m_current;
        const bool ok = readShortString();
        token.type = ok ? tokenString : tokenError;
        token.end = m_current;
        token.endOffset = offset();
        return ok;
    }

    // Takes the member name of these units when it comes next, after white space, as the
    // string token readString would read (the units hold no escape and no quotation mark).
    [[gnu::always_inline]] bool takeKnownName(const Shape::Name& name)
    {
        // A quotation mark here needs no look for white space.
        if (m_current == m_end || *m_current != '"') skipSpaces();
        const std::size_t units = name.bytes / sizeof(Unit);
        if (static_cast<std::size_t>(m_end - m_current) < units + 2 || *m_current != '"' || m_current[units + 1] != '"' ||
            !detail::sameBytes(m_current + 1, name.units, name.bytes))
            return false;
        m_stringBegin = m_current + 1;
        m_stringUnits = units;
        m_stringHasEscape = false;
        m_stringWellFormed = true;
        m_extraUnits += static_cast<std::ptrdiff_t>(units) - static_cast<std::ptrdiff_t>(name.length);
        m_current += units + 2;
        return true;
    }

    // Takes the one-character token `c` when it comes next, after white space.
    bool takeCharacter(char c)
    {
        // Compact text has it right here.
        if (m_current != m_end && *m_current == static_cast<Unit>(c)) {
            ++m_current;
            return true;
        }
        skipSpaces();
        if (m_current == m_end || *m_current != static_cast<Unit>(c)) return false;
        ++m_current;
        return true;
    }

    void skipSpaces()
    {
        // Compact text has no white space at all: one test for the usual case.
        if (m_current != m_end && static_cast<std::make_unsigned_t<Unit>>(*m_current) > ' ') return;
        while (m_current != m_end) {
            const Unit c = *m_current;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
            ++m_current;
        }
    }

    bool match(const char* pattern, int length)
    {
        if (m_end - m_current < length) return false;
        for (int i = 0; i < length; ++i) {
            if (m_current[i] != static_cast<Unit>(pattern[i])) return false;
        }
        m_current += length;
        return true;
    }

    bool readComment()
    {
        const Location commentBegin = m_current - 1;
        if (m_current == m_end) return false;
        const Unit c = *m_current++;
        bool ok = true;
        if (c == '*') {
            ok = readCStyleComment();
        } else if (c == '/') {
            readCppStyleComment();
        } else {
            if (!isAscii(c)) {
                --m_current;
                skipWideCharacter();
            }
            return false;
        }
        m_scratchWide.clear();
        appendWide(m_scratchWide, commentBegin, m_current);
        m_extraUnits += (m_current - commentBegin) - static_cast<std::ptrdiff_t>(m_scratchWide.size());
        if (!ok) return false;
        CommentPlacement placement = commentBefore;
        if (m_lastValueEnd != nullptr && !containsNewLine(m_lastValueEnd, commentBegin)) {
            if (c != '*' || !containsNewLine(commentBegin, m_current)) placement = commentAfterOnSameLine;
        }
        const std::wstring normalized =
            normalizeEol(m_scratchWide.data(), m_scratchWide.data() + m_scratchWide.size());
        if (placement == commentAfterOnSameLine)
            m_lastValue->setComment(normalized, commentAfterOnSameLine);
        else
            m_commentsBefore += normalized;
        return true;
    }

    bool readCStyleComment()
    {
        while (m_end - m_current >= 2) {
            if (m_current[0] == '*' && m_current[1] == '/') {
                m_current += 2;
                return true;
            }
            ++m_current;
        }
        m_current = m_end;
        return false;
    }

    void readCppStyleComment()
    {
        while (m_current != m_end) {
            const Unit c = *m_current++;
            if (c == '\n') return;
            if (c == '\r') {
                if (m_current != m_end && *m_current == '\n') ++m_current;
                return;
            }
        }
    }

    // readString for a string of plain ASCII that closes within sixteen bytes, as most names
    // and short texts do, without the call.
    [[gnu::always_inline]] bool readShortString()
    {
#if defined(__SSE2__)
        if constexpr (sizeof(Unit) == 1) {
            if (m_end - m_current >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_current));
                const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
                const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                                                   _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
                // The top bit marks the bytes from 0x80 up.
                const auto special = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, other), bytes)));
                const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(quote));
                if (special != 0 && (special & -special) == (quotes & -quotes)) {
                    const unsigned units = static_cast<unsigned>(__builtin_ctz(special));
                    m_stringBegin = m_current;
                    m_stringUnits = units;
                    m_stringHasEscape = false;
                    m_stringWellFormed = true;
                    m_stringPlain = true;
                    m_current += units + 1;
                    return true;
                }
            }
        }
#endif
        return readString();
    }

    // Up to the closing quotation mark; notes whether the string holds an escape and, from
    // bytes, whether its bytes are the text a value keeps (well-formed UTF-8 without U+0000).
    // Escapes are left in place; characters are decoded only to count them.
    bool readString()
    {
        m_stringHasEscape = false;
        m_stringBegin = m_current;
        if constexpr (sizeof(Unit) == 1) {
            bool wellFormed = true;
            bool hasZero = false;
            const char* p = m_current;
            std::ptrdiff_t extra = 0;
            for (;;) {
                p = skipPlainBytes(p, m_end);
                if (p == m_end) break;
                const char c = *p;
                if (c == '"') {
                    m_stringUnits = static_cast<std::size_t>(p - m_stringBegin);
                    m_stringWellFormed = wellFormed;
                    m_stringPlain = wellFormed && !hasZero && !m_stringHasEscape;
                    m_extraUnits += extra;
                    m_current = p + 1;
                    return true;
                }
                if (c == '\\') {
                    m_stringHasEscape = true;
                    if (++p == m_end) break;
                    if (isAscii(*p)) {
                        ++p;
                        continue;
                    }
                } else if (c == '\0') {
                    hasZero = true;
                    ++p;
                    continue;
                }
                // Characters of two and three bytes, Chinese text above all, are only checked.
                const auto b0 = static_cast<unsigned char>(c);
                if (m_end - p >= 3 && isContinuation(p + 1)) {
                    if (b0 >= 0xC2 && b0 <= 0xDF) {
                        p += 2;
                        extra += 1;
                        continue;
                    }
                    if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && isContinuation(p + 2)) {
                        p += 3;
                        extra += 2;
                        // Chinese text runs on: its next characters are taken here.
                        while (m_end - p >= 3) {
                            const auto lead = static_cast<unsigned char>(*p);
                            if (lead < 0xE1 || lead > 0xEF || lead == 0xED || !isContinuation(p + 1) || !isContinuation(p + 2))
                                break;
                            p += 3;
                            extra += 2;
                        }
                        continue;
                    }
                }
                const char* start = p;
                if (decodeUtf8(p, m_end) == kReplacement && !isReplacementCharacter(start, p)) wellFormed = false;
                extra += (p - start) - 1;
            }
            m_extraUnits += extra;
            m_current = p;
            return false;
        } else {
            while (m_current != m_end) {
                const Unit c = *m_current;
                if (c == '"') {
                    m_stringUnits = static_cast<std::size_t>(m_current - m_stringBegin);
                    m_stringWellFormed = true;
                    ++m_current;
                    return true;
                }
                if (c == '\\') {
                    m_stringHasEscape = true;
                    if (++m_current == m_end) return false;
                }
                ++m_current;
            }
            return false;
        }
    }

    // The last string read from bytes, decoded as wide characters with its escapes in place.
    const wchar_t* decodeScanned()
    {
        if (m_stringUnits > static_cast<std::size_t>(m_scannedLimit - m_scanned)) {
            m_scannedHeap = std::make_unique<wchar_t[]>(m_stringUnits);
            m_scanned = m_scannedHeap.get();
            m_scannedLimit = m_scanned + m_stringUnits;
        }
        const char* p = m_stringBegin;
        const char* const end = p + m_stringUnits;
        wchar_t* w = m_scanned;
        while (p != end) {
            if (isAscii(*p))
                *w++ = static_cast<wchar_t>(*p++);
            else
                *w++ = decodeUtf8(p, end);
        }
        m_stringLength = static_cast<std::size_t>(w - m_scanned);
        return m_scanned;
    }

    // Also gathers the value, so that a plain integer or a short decimal is not read twice.
    // `start` is the number's first unit, a digit or "-"; the end of the number comes back, so
    // that the position stays out of memory on the usual path.
    Location readNumber(Location start)
    {
        Location p = start;
        if (*p == '-') ++p;
        const Location end = m_end;
        // Past 19 digits the sum wraps; such a number is read again in full.
        std::uint64_t digits = 0;
        auto gather = [&] {
            const Location from = p;
            // Far from the end of the text a run is read without looking for the end.
            constexpr std::ptrdiff_t kUnchecked = 24;
            if (end - p > kUnchecked) {
                for (const Location stop = p + kUnchecked; p != stop; ++p) {
                    const auto digit = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(*p)) - '0';
                    if (digit > 9) return static_cast<int>(p - from);
                    digits = digits * 10 + digit;
                }
            }
            for (; p != end && static_cast<unsigned>(*p - '0') <= 9; ++p)
                digits = digits * 10 + static_cast<unsigned>(*p - '0');
            return static_cast<int>(std::min<std::ptrdiff_t>(p - from, 1 << 20));
        };
        const int whole = gather();
        const bool fraction = p != end && *p == '.';
        int scale = 0;
        if (fraction) {
            ++p;
            scale = -gather();
        }
        const bool exponent = p != end && (*p == 'e' || *p == 'E');
        if (exponent) {
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        m_number = { digits, whole - scale, whole, scale, fraction, exponent };
        return p;
    }

    // The members or elements of the object or array being read gather in the slot stack and
    // move into its map once it is complete, in key order, also when the container fails or
    // the parse throws: what was read stays in the tree.
    class Gathering {
    public:
        Gathering(Parser& parser, ValueType type)
            : m_parser(parser), m_container(parser.currentValue()), m_base(parser.m_room.slots.size()), m_type(type)
        {
            // The value being read becomes the container (its comments and offsets stay).
            if (m_container.type() != nullValue) parser.dropLater(m_container);
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
            const detail::BlockCursor& cursor = detail::t_blockCursor;
            m_limit = cursor.limit;
            m_cut = cursor.cut;
            m_uncounted = cursor.uncounted;
            m_names = parser.m_shared.state();
#endif
        }
        ~Gathering()
        {
            if (m_done) return;
            m_abandoned = true;
            try {
                finish();
            } catch (...) {
                m_parser.m_room.slots.destroy(m_base);
            }
        }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

        std::size_t base() const { return m_base; }
        std::size_t count() const { return m_parser.m_room.slots.size() - m_base; }
        // Moves the members into the container's map; an object's in the order given (slot
        // numbers from the base, in key order), or sorted here.
        [[gnu::always_inline]] void finish(const std::uint8_t* order = nullptr)
        {
            if (m_type == arrayValue)
                finishArray();
            else
                finishObject(order);
        }

    private:
        void finishArray()
        {
            SlotStack& slots = m_parser.m_room.slots;
            const auto count = static_cast<std::uint32_t>(this->count());
            constexpr std::uint32_t kStride = sizeof(Value) + 8;
            Value::ObjectValues* map = Value::ObjectValues::make(count, count ? kStride : 0);
            char* to = map->slots();
            for (std::size_t i = 0; i < count; ++i, to += kStride) std::memcpy(to, &slots.at(m_base + i), kStride);
            map->placed(count);
            place(map);
        }
        void finishObject(const std::uint8_t* given)
        {
            if (given != nullptr) {
                finishObjectInOrder(given);
                return;
            }
            finishObjectSorted();
        }
        // Members whose key order is known already, as when the object follows a shape.
        void finishObjectInOrder(const std::uint8_t* given)
        {
            SlotStack& slots = m_parser.m_room.slots;
            const auto count = static_cast<std::uint32_t>(this->count());
            constexpr std::uint32_t kStride = sizeof(Slot);
            Value::ObjectValues* map = Value::ObjectValues::make(count, count ? kStride : 0);
            char* to = map->slots();
            if (count != 0 && slots.contiguous(m_base, count)) {
                const Value::Member* from = &slots.at(m_base);
                for (std::uint32_t i = 0; i < count; ++i, to += kStride)
                    std::memcpy(to, reinterpret_cast<const Slot*>(from) + given[i], kStride);
            } else {
                for (std::uint32_t i = 0; i < count; ++i, to += kStride) std::memcpy(to, &slots.at(m_base + given[i]), kStride);
            }
            map->placed(count);
            place(map);
        }
        [[gnu::noinline]] void finishObjectSorted()
        {
            SlotStack& slots = m_parser.m_room.slots;
            const std::size_t count = this->count();
            if (count <= Shape::kMostNames) {
                std::uint8_t order[Shape::kMostNames];
                sortNames(slots, m_base, count, order);
                finishObjectInOrder(order);
                return;
            }
            std::vector<std::uint32_t> dropped;
            const std::vector<std::uint32_t> kept = sortedNames(slots, m_base, count, dropped);
            constexpr std::uint32_t kStride = sizeof(Slot);
            Value::ObjectValues* map =
                Value::ObjectValues::make(static_cast<std::uint32_t>(kept.size()), kept.empty() ? 0 : kStride);
            // Nothing fails from here on.
            for (const std::uint32_t slot : dropped) m_parser.dropLater(slots.at(m_base + slot));
            char* to = map->slots();
            for (const std::uint32_t from : kept) {
                std::memcpy(to, &slots.at(m_base + from), kStride);
                to += kStride;
            }
            map->placed(static_cast<std::uint32_t>(kept.size()));
            place(map);
        }
        void place(Value::ObjectValues* map)
        {
            if (!m_abandoned) seal(map);
            m_parser.m_room.slots.forget(m_base);
            m_container.m_value.m_map = map;
            m_container.setType(m_type);
            m_done = true;
        }

        // Seals the map when its whole tree lies in blocks cut from one chunk since the
        // container began, but for names held in one other chunk, and none went back.
        void seal(Value::ObjectValues* map) const
        {
#if !defined(VEKO_JSON_ADDRESS_SANITIZED)
            const detail::BlockCursor& cursor = detail::t_blockCursor;
            if (cursor.uncounted != m_uncounted || cursor.limit != m_limit || m_limit == nullptr) return;
            const detail::SharedBlocks::State names = m_parser.m_shared.state();
            if (names.switches != m_names.switches || names.chunk != m_names.chunk) return;
            const std::int64_t blocks = cursor.cut - m_cut;
            const std::int64_t held = names.count - m_names.count;
            constexpr std::int64_t kMost = 0xFFFF;
            if (blocks <= 0 || blocks > kMost || held < 0 || held > kMost) return;
            if (detail::chunkNumber(map) != detail::chunkNumber(m_limit - 1)) return;
            map->seal(static_cast<std::uint32_t>(blocks), held != 0 ? detail::chunkNumber(names.chunk) : 0,
                      static_cast<std::uint32_t>(held));
#else
            (void)map;
#endif
        }

        Parser& m_parser;
        Value& m_container;
        const std::size_t m_base;
        const ValueType m_type;
        bool m_done { false };
        bool m_abandoned { false };
        // The thread's blocks and shared names when the container began.
        char* m_limit { nullptr };
        std::int64_t m_cut { 0 };
        std::uint64_t m_uncounted { 0 };
        detail::SharedBlocks::State m_names {};
    };

    // The order by key of many names: the order of their slots from `base`. Texts written by
    // the writers, and many others, already have their names in that order. Many members are
    // not checked for a name met twice while they are read: a name met again here keeps the
    // last value read under it, with the comments each slot last had, as reading every value
    // into the member made first would have left it; the other slots go into `dropped`, to be
    // destroyed by the caller. Until then no slot is changed but for the comments of those kept.
    static std::vector<std::uint32_t> sortedNames(SlotStack& slots, std::size_t base, std::size_t count,
                                                  std::vector<std::uint32_t>& dropped)
    {
        struct Named {
            const wchar_t* text;
            std::uint32_t length;
            std::uint32_t slot;
        };
        std::vector<Named> names(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Value::CZString& key = slots.at(base + i).first;
            names[i] = { key.data(), key.length(), static_cast<std::uint32_t>(i) };
        }
        auto order = [](const Named& a, const Named& b) {
            return detail::compareUtf16Bytes(a.text, a.length, b.text, b.length);
        };
        bool ascending = true;
        for (std::size_t i = 1; i < count && ascending; ++i) ascending = order(names[i - 1], names[i]) < 0;
        std::vector<std::uint32_t> sorted;
        sorted.reserve(count);
        if (ascending) {
            for (std::size_t i = 0; i < count; ++i) sorted.push_back(static_cast<std::uint32_t>(i));
            return sorted;
        }
        // Equal names stay in the order they were read.
        std::stable_sort(names.begin(), names.end(), [&](const Named& a, const Named& b) { return order(a, b) < 0; });
        for (std::size_t first = 0; first < count;) {
            std::size_t last = first;
            while (last + 1 < count && order(names[first], names[last + 1]) == 0) ++last;
            Value& survivor = slots.at(base + names[last].slot).second;
            for (std::size_t earlier = last; earlier-- > first;) {
                const Value& before = slots.at(base + names[earlier].slot).second;
                for (int slot = 0; slot < numberOfCommentPlacement; ++slot) {
                    const auto placement = static_cast<CommentPlacement>(slot);
                    if (!survivor.hasComment(placement) && before.hasComment(placement))
                        survivor.setComment(before.getComment(placement), placement);
                }
            }
            for (std::size_t earlier = first; earlier < last; ++earlier) dropped.push_back(names[earlier].slot);
            sorted.push_back(names[last].slot);
            first = last + 1;
        }
        return sorted;
    }

    // Insertion sort of a few names by key: the order of their slots from `base`.
    static void sortNames(const SlotStack& slots, std::size_t base, std::size_t count, std::uint8_t* order)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const Value::CZString& key = slots.at(base + i).first;
            std::size_t j = i;
            for (; j > 0 && key < slots.at(base + order[j - 1]).first; --j) order[j] = order[j - 1];
            order[j] = static_cast<std::uint8_t>(i);
        }
    }

    // A member name for a key, with a holder of its text taken.
    struct Name {
        const wchar_t* text;
        unsigned length;
        bool shared;  // a text of the name table, which other keys may hold too
    };

    // The name of the string token just read. Names of the object before at this depth are
    // taken by their units; other names whose units are their text are looked up by them and
    // decoded only when new; the rest are decoded into a text of their own.
    bool takeName(const Token& token, int depth, Shape* followed, std::uint32_t position, bool& following, Name& name)
    {
        const void* units = m_stringBegin;
        const auto bytes = static_cast<std::uint32_t>(m_stringUnits * sizeof(Unit));
        const bool internable = m_sharing && !m_stringHasEscape && m_stringWellFormed && m_stringUnits <= kMostSharedUnits;
        if (following) {
            if (position < followed->count && internable) {
                const Shape::Name& known = followed->names[position];
                if (known.bytes == bytes && detail::sameBytes(known.units, units, bytes)) {
                    m_shared.share(const_cast<wchar_t*>(known.text));
                    name = { known.text, known.length, true };
                    return true;
                }
            }
            following = false;
        }
        std::uint64_t hash = 0;
        // The root is the one object at its depth: its names are met again only deeper, if at
        // all, and looking them up and noting them costs every small document more than that.
        const bool lookUp = internable && depth > 0 && m_room.looksUp(depth);
        if (lookUp) {
            hash = NameTable::hash(units, bytes);
            const NameTable::Entry* entry = m_room.names.find(units, bytes, hash);
            m_room.noteLookUp(depth, entry != nullptr);
            if (entry != nullptr) {
                m_shared.share(const_cast<wchar_t*>(entry->text));
                name = { entry->text, entry->length, true };
                return true;
            }
        }
        const wchar_t* begin = nullptr;
        const wchar_t* end = nullptr;
        if (!decodeString(token, begin, end)) return false;
        const auto length = static_cast<unsigned>(end - begin) & 0x3FFFFFFFu;
        auto* text = static_cast<wchar_t*>(detail::takeBlockQuickly((length + 1) * sizeof(wchar_t)));
        if (text == nullptr)
            throwRuntimeError(L"in Json::Value::duplicateStringValue(): Failed to allocate string value buffer");
        detail::copyWide(text, begin, length);
        text[length] = L'\0';
        name = { text, length, internable };
        if (lookUp) m_room.names.add({ units, bytes, 0, text, length }, hash);
        return true;
    }

    static bool sameName(const Value::CZString& key, const Name& name)
    {
        return key.length() == name.length &&
            (key.data() == name.text || std::wmemcmp(key.data(), name.text, name.length) == 0);
    }

    // The member of the object being read under `name`: the one made for the name before, or a
    // new null one that takes the name's holder. Beyond the first few members a name is not
    // looked for: the object's completion finds names met twice (sortedNames).
    Value& memberNamed(const Gathering& object, const Name& name, bool distinct)
    {
        constexpr std::size_t kWalked = Shape::kMostNames;
        SlotStack& slots = m_room.slots;
        const std::size_t count = object.count();
        const std::size_t base = object.base();
        if (count < kWalked && !distinct) {
            for (std::size_t i = 0; i < count; ++i) {
                if (!sameName(slots.at(base + i).first, name)) continue;
                detail::giveBlock(const_cast<wchar_t*>(name.text));
                return slots.at(base + i).second;
            }
        }
        return slots.pushName(name.text, name.length);
    }

    bool readObject(const Token& token)
    {
        Gathering object(*this, objectValue);
        // The limit follows once the closing token is read.
        currentValue().setOffsets(token.startOffset, token.startOffset);

        // The shape to follow and the one to note, while the object is not nested too deep.
        Shape* followed = nullptr;
        Shape* noted = nullptr;
        const int depth = m_depth - 1;
        if (depth < ParseRoom::kShapeDepths) {
            followed = &m_room.shapes[depth][m_room.followed[depth]];
            noted = &m_room.shapes[depth][1 - m_room.followed[depth]];
        }
        bool following = followed != nullptr && followed->count != Shape::kNone;
        // Names read, with those met twice; whether all of them are shared and none met twice.
        std::uint32_t names = 0;
        bool sharedAndDistinct = true;
        // While the object follows the shape its names are those of the shape, noted only once
        // it stops following.
        auto notedFromFollowed = [&]() {
            if (noted != nullptr) std::copy(followed->names, followed->names + names, noted->names);
        };
        auto complete = [&]() __attribute__((always_inline)) {
            const std::size_t count = object.count();
            if (following && names == followed->count) {
                object.finish(followed->order);
                return true;
            }
            if (noted == nullptr || !sharedAndDistinct || count > Shape::kMostNames) {
                object.finish();
                return true;
            }
            if (following) notedFromFollowed();
            sortNames(m_room.slots, object.base(), count, noted->order);
            noted->count = static_cast<std::uint32_t>(count);
            object.finish(noted->order);
            m_room.followed[depth] ^= 1;
            return true;
        };

        Token tokenName;
        // The last member name read: a "}" is welcome only while it is empty.
        bool lastNameEmpty = true;
        bool tokenOk = true;
        // Whether the next name is the one the shape has at its place, taken without a token.
        bool known = false;
        auto readName = [&]() __attribute__((always_inline)) {
            known = following && names < followed->count && takeKnownName(followed->names[names]);
            if (!known) tokenOk = readNameToken(tokenName);
        };
        readName();
        while (known || tokenOk) {
            Name name;
            const bool wasFollowing = following;
            if (known) {
                const Shape::Name& shaped = followed->names[names];
                m_shared.share(const_cast<wchar_t*>(shaped.text));
                name = { shaped.text, shaped.length, true };
            } else {
                bool initialTokenOk = true;
                while (tokenName.type == tokenComment && initialTokenOk) initialTokenOk = readToken(tokenName);
                if (!initialTokenOk) break;
                if (tokenName.type == tokenObjectEnd && lastNameEmpty) return complete();
                if (tokenName.type != tokenString) break;
                if (!takeName(tokenName, depth, followed, names, following, name)) return recoverFromError(tokenObjectEnd);
                if (wasFollowing && !following) notedFromFollowed();
            }
            lastNameEmpty = name.length == 0;

            // Compact text has the colon right after a known name.
            if (known && m_current != m_end && *m_current == ':') {
                ++m_current;
            } else if (!takeCharacter(':')) {
                Token colon;
                if (!readToken(colon) || colon.type != tokenMemberSeparator) {
                    detail::giveBlock(const_cast<wchar_t*>(name.text));
                    return addErrorAndRecover(L"Missing ':' after object member name", colon, tokenObjectEnd);
                }
            }

            Value* member = nullptr;
            if (known) {
                // A shared name of the shape at its place: a new member, noted with the shape.
                member = &m_room.slots.pushName(name.text, name.length);
            } else {
                const std::size_t before = object.count();
                // Names that follow the shape are those of an object without a name met twice.
                member = &memberNamed(object, name, wasFollowing && following);
                if (!name.shared || object.count() == before || names >= Shape::kMostNames) {
                    sharedAndDistinct = false;
                } else if (noted != nullptr && !following) {
                    noted->names[names] = { m_stringBegin, static_cast<std::uint32_t>(m_stringUnits * sizeof(Unit)), name.text, name.length };
                }
            }
            ++names;
            const bool ok = readChild(*member);
            if (!ok) return recoverFromError(tokenObjectEnd);

            // The usual separators without a full token.
            if (takeCharacter(',')) {
                readName();
                continue;
            }
            if (takeCharacter('}')) return complete();
            Token comma;
            if (!readToken(comma) ||
                (comma.type != tokenObjectEnd && comma.type != tokenArraySeparator && comma.type != tokenComment)) {
                return addErrorAndRecover(L"Missing ',' or '}' in object declaration", comma, tokenObjectEnd);
            }
            bool finalizeTokenOk = true;
            while (comma.type == tokenComment && finalizeTokenOk) finalizeTokenOk = readToken(comma);
            if (comma.type == tokenObjectEnd) return complete();
            readName();
        }
        return addErrorAndRecover(L"Missing '}' or object member name", tokenName, tokenObjectEnd);
    }

    bool readArray(const Token& token)
    {
        Gathering array(*this, arrayValue);
        // The limit follows once the closing token is read.
        currentValue().setOffsets(token.startOffset, token.startOffset);

        skipSpaces();
        if (m_current != m_end && *m_current == ']') {
            Token endArray;
            readToken(endArray);
            array.finish();
            return true;
        }
        for (ArrayIndex index = 0;; ++index) {
            bool ok = readChild(m_room.slots.pushIndex(index));
            if (!ok) return recoverFromError(tokenArrayEnd);

            if (takeCharacter(',')) continue;
            if (takeCharacter(']')) {
                array.finish();
                return true;
            }
            Token currentToken;
            ok = readToken(currentToken);
            while (currentToken.type == tokenComment && ok) ok = readToken(currentToken);
            const bool badTokenType =
                currentToken.type != tokenArraySeparator && currentToken.type != tokenArrayEnd;
            if (!ok || badTokenType)
                return addErrorAndRecover(L"Missing ',' or ']' in array declaration", currentToken, tokenArrayEnd);
            if (currentToken.type == tokenArrayEnd) {
                array.finish();
                return true;
            }
        }
    }

    // Inlined where values are read: most numbers take the first two ways.
    [[gnu::always_inline]] bool decodeNumber(const Token& token)
    {
        // The value readNumber gathered, when it is exact: an integer of at most 18 digits, or
        // digits and a power of ten that are both exact doubles, as shortDecimal takes them.
        if (m_number.whole > 0 && !m_number.exponent) {
            const bool negative = *token.start == '-';
            if (!m_number.fraction && m_number.count <= 18) {
                storeInteger(negative, m_number.digits, token);
                return true;
            }
            if (m_number.fraction && m_number.count <= 15 && m_number.scale >= -22) {
                const double result = static_cast<double>(m_number.digits) / kPowers[-m_number.scale];
                store(realValue, negative ? -result : result);
                setOffsets(currentValue(), token);
                return true;
            }
        }
        return decodeNumberInFull(token);
    }

    [[gnu::noinline]] bool decodeNumberInFull(const Token& token)
    {
        Location current = token.start;
        const bool isNegative = *current == '-';
        if (isNegative) ++current;
        const LargestUInt maxValue = isNegative ? LargestUInt(9223372036854775807LL) + 1 : ~LargestUInt(0);
        LargestUInt value = 0;
        for (; current < token.end; ++current) {
            const Unit c = *current;
            if (c < '0' || c > '9') return decodeDouble(token);
            const auto digit = static_cast<unsigned>(c - '0');
            if (value > (maxValue - digit) / 10) return decodeDouble(token);
            value = value * 10 + digit;
        }
        storeInteger(isNegative, value, token);
        return true;
    }

    // An integer read as sign and magnitude; a negative magnitude is at most 2^63.
    [[gnu::always_inline]] void storeInteger(bool negative, LargestUInt magnitude, const Token& token)
    {
        if (negative)
            store(intValue, magnitude == LargestUInt(9223372036854775807LL) + 1 ? LargestInt(-9223372036854775807LL - 1)
                                                                                 : -static_cast<LargestInt>(magnitude));
        else if (magnitude <= 2147483647u)
            store(intValue, static_cast<LargestInt>(magnitude));
        else
            store(uintValue, magnitude);
        setOffsets(currentValue(), token);
    }

    bool decodeDouble(const Token& token)
    {
        // The token holds only ASCII: digits, "-", "+", ".", "e" and "E".
        const auto length = static_cast<std::size_t>(token.end - token.start);
        const char* narrow = nullptr;
        char small[64];
        std::string large;
        if constexpr (sizeof(Unit) == 1) {
            narrow = token.start;
        } else {
            char* copy = small;
            if (length > sizeof(small)) {
                large.resize(length);
                copy = large.data();
            }
            for (std::size_t i = 0; i < length; ++i) copy[i] = static_cast<char>(token.start[i]);
            narrow = copy;
        }
        double value = 0.0;
        const char* last = narrow + length;
        if (!shortDecimal(narrow, last, value)) {
            const auto result = std::from_chars(narrow, last, value);
            if (result.ec != std::errc() || result.ptr != last)
                return addError(L"'" + std::wstring(token.start, token.end) + L"' is not a number.", token);
        }
        store(realValue, value);
        setOffsets(currentValue(), token);
        return true;
    }

    // A string without escapes: from bytes that are already its text, a copy of them.
    void storeUnescaped(const Token& token)
    {
        if constexpr (sizeof(Unit) == 1) {
            if (m_stringPlain) {
                store(stringValue, detail::makeUtf8TextQuickly(m_stringBegin, m_stringUnits));
            } else {
                decodeScanned();
                store(stringValue, detail::makeText(m_scanned, m_stringLength));
            }
        } else {
            store(stringValue, detail::makeText(token.start + 1, m_stringUnits));
        }
    }

    // The text between the quotation marks as wide characters, escapes resolved; the range
    // stays valid until the next string is decoded.
    bool decodeString(const Token& token, const wchar_t*& begin, const wchar_t*& end)
    {
        // From bytes, the text readString decoded: the string is the last one it read.
        const wchar_t* text = nullptr;
        const wchar_t* textEnd = nullptr;
        if constexpr (sizeof(Unit) == 1) {
            text = decodeScanned();
            textEnd = m_scanned + m_stringLength;
        } else {
            text = token.start + 1;
            textEnd = token.end - 1;
        }
        if (!m_stringHasEscape) {
            begin = text;
            end = textEnd;
            return true;
        }
        if (!unescape(token, text, textEnd)) return false;
        begin = m_reader.m_scratch.data();
        end = begin + m_reader.m_scratch.size();
        return true;
    }

    bool unescape(const Token& token, const wchar_t* text, const wchar_t* end)
    {
        std::wstring& decoded = m_reader.m_scratch;
        decoded.clear();
        decoded.reserve(static_cast<std::size_t>(end - text));
        m_escapeBase = text;
        m_escapeBaseOffset = token.startOffset + 1;
        const wchar_t* current = text;
        while (current != end) {
            const wchar_t c = *current++;
            if (c != L'\\') {
                decoded += c;
                continue;
            }
            if (current == end) return addError(L"Empty escape sequence in string", token, current);
            const wchar_t escape = *current++;
            switch (escape) {
            case L'"': decoded += L'"'; break;
            case L'/': decoded += L'/'; break;
            case L'\\': decoded += L'\\'; break;
            case L'b': decoded += L'\b'; break;
            case L'f': decoded += L'\f'; break;
            case L'n': decoded += L'\n'; break;
            case L'r': decoded += L'\r'; break;
            case L't': decoded += L'\t'; break;
            case L'u': {
                unsigned unicode = 0;
                if (!decodeUnicodeCodePoint(token, current, end, unicode)) return false;
                decoded += static_cast<wchar_t>(unicode);
                break;
            }
            default: return addError(L"Bad escape sequence in string", token, current);
            }
        }
        return true;
    }

    // A surrogate pair becomes its one character; a lone low surrogate is kept as it is.
    bool decodeUnicodeCodePoint(const Token& token, const wchar_t*& current, const wchar_t* end, unsigned& unicode)
    {
        if (!decodeUnicodeEscapeSequence(token, current, end, unicode)) return false;
        if (unicode < 0xD800 || unicode > 0xDBFF) return true;
        if (end - current < 6)
            return addError(L"additional six characters expected to parse unicode surrogate pair.", token, current);
        if (*current++ != L'\\' || *current++ != L'u') {
            return addError(L"expecting another \\u token to begin the second half of a unicode surrogate pair",
                            token, current);
        }
        unsigned second = 0;
        if (!decodeUnicodeEscapeSequence(token, current, end, second)) return false;
        unicode = 0x10000 + ((unicode & 0x3FF) << 10) + (second & 0x3FF);
        return true;
    }

    bool decodeUnicodeEscapeSequence(const Token& token, const wchar_t*& current, const wchar_t* end,
                                     unsigned& unicode)
    {
        if (end - current < 4)
            return addError(L"Bad unicode escape sequence in string: four digits expected.", token, current);
        unicode = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(*current++);
            if (digit < 0) {
                return addError(L"Bad unicode escape sequence in string: hexadecimal digit expected.", token,
                                current);
            }
            unicode = unicode * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }

    bool addError(const wchar_t* message, const Token& token) { return addError(std::wstring(message), token); }

    bool addError(std::wstring message, const Token& token, std::ptrdiff_t extra = -1)
    {
        m_reader.m_errors.push_back(
            ErrorInfo { token.type, token.startOffset, token.endOffset, std::move(message), extra });
        return false;
    }

    // A fault inside a string being unescaped.
    bool addError(const wchar_t* message, const Token& token, const wchar_t* at)
    {
        return addError(std::wstring(message), token, m_escapeBaseOffset + (at - m_escapeBase));
    }

    // Skips to the container's own closing token; errors met on the way are dropped.
    bool recoverFromError(TokenType skipUntilToken)
    {
        const std::size_t errorCount = m_reader.m_errors.size();
        Token skip;
        for (;;) {
            readToken(skip);
            if (skip.type == skipUntilToken || skip.type == tokenEndOfStream) break;
        }
        m_reader.m_errors.resize(errorCount);
        return false;
    }

    bool addErrorAndRecover(const wchar_t* message, const Token& token, TokenType skipUntilToken)
    {
        addError(message, token);
        return recoverFromError(skipUntilToken);
    }

    Reader& m_reader;
    const Location m_begin;
    const Location m_end;
    // Whether every offset in the document fits in a value (setOffsets).
    const bool m_offsetsFit { m_end - m_begin < static_cast<std::ptrdiff_t>(Value::kSpanAside) };
    Location m_current;
    // Units beyond the first of every character before the current position.
    std::ptrdiff_t m_extraUnits { 0 };
    Value& m_root;
    // The value being read.
    Value* m_node;
    Location m_lastValueEnd { nullptr };
    Value* m_lastValue { nullptr };
    std::wstring m_commentsBefore;
    int m_depth { 0 };
    std::unique_ptr<ParseRoom> m_ownRoom;
    ParseRoom& m_room;
    // Whether member names are shared: blocks can be shared on this thread now.
    const bool m_sharing;
    // Holders of shared names, added up by chunk.
    detail::SharedBlocks m_shared;
    // Payloads replaced while the parse runs, let go of after it (members go after ~Parser's
    // body, which has counted the shared names).
    // Vectors, not deques: most parses replace nothing, and an empty vector takes no block.
    std::vector<Value> m_replaced;
    struct DroppedMembers {
        std::vector<Slot> slots;
        ~DroppedMembers()
        {
            for (Slot& slot : slots) std::destroy_at(reinterpret_cast<Value::Member*>(&slot));
        }
    } m_droppedMembers;
    // Longer names are not looked up.
    static constexpr std::size_t kMostSharedUnits = 64;
    // The last string read: its first unit after the quotation mark and its units up to the
    // closing one; whether it holds an escape, and whether its bytes are its text as they are.
    Location m_stringBegin { nullptr };
    std::size_t m_stringUnits { 0 };
    bool m_stringHasEscape { false };
    bool m_stringWellFormed { false };
    bool m_stringPlain { false };
    // Wide characters of the last string decoded from bytes.
    std::size_t m_stringLength { 0 };
    // The last number read: its digits as one integer (exact up to 19 digits), how many there
    // are and how many of those are in the integer part, and the power of ten of the fraction.
    struct NumberText {
        std::uint64_t digits { 0 };
        int count { 0 };
        int whole { 0 };
        int scale { 0 };
        bool fraction { false };
        bool exponent { false };
    } m_number;
    // Longer texts take the value's own checks.
    static constexpr std::size_t kMaxDirectLength = 2147483642u;
    // Wide text of the last string or comment read from bytes.
    std::wstring m_scratchWide;
    // The last string decoded from bytes: in the room below, or on the heap when longer.
    static constexpr std::size_t kScannedRoom = 256;
    wchar_t m_scannedRoom[kScannedRoom];
    std::unique_ptr<wchar_t[]> m_scannedHeap;
    wchar_t* m_scanned { m_scannedRoom };
    wchar_t* m_scannedLimit { m_scannedRoom + kScannedRoom };
    const wchar_t* m_escapeBase { nullptr };
    std::ptrdiff_t m_escapeBaseOffset { 0 };
};

Reader::Reader() = default;

Reader::~Reader() = default;

template <typename Unit>
bool Reader::run(const Unit* begin, const Unit* end, Value& root)
{
    m_errors.clear();
    Parser<Unit> parser(*this, begin, end, root);
    return parser.parse();
}

bool Reader::parse(const std::wstring& document, Value& root, bool /*collectComments*/)
{
    m_document = document;
    return run(m_document.data(), m_document.data() + m_document.size(), root);
}

bool Reader::parse(std::wistream& stream, Value& root, bool /*collectComments*/)
{
    // U+FFFF is the end-of-file character of the wide streams the format was made with.
    std::wstring document;
    std::getline(stream, document, static_cast<wchar_t>(0xFFFF));
    m_document = std::move(document);
    return run(m_document.data(), m_document.data() + m_document.size(), root);
}

bool Reader::parse(const wchar_t* begin, const wchar_t* end, Value& root, bool /*collectComments*/)
{
    return run(begin, end, root);
}

bool Reader::parseUtf8(const char* begin, const char* end, Value& root)
{
    m_document.clear();
    return run(begin, end, root);
}

bool Reader::parseUtf8(const std::string& document, Value& root)
{
    return parseUtf8(document.data(), document.data() + document.size(), root);
}

}  // namespace Json
