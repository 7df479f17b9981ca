#include "sdk/json/writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "json_text.h"
#include "stack_room.h"
#include "texts.h"
#include "value_access.h"

namespace Json {
namespace {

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

template <typename Text>
void appendAscii(Text& out, const char* begin, const char* end)
{
    out.append(begin, end);
}

template <typename Text>
void appendAscii(Text& out, const char* text)
{
    appendAscii(out, text, text + std::char_traits<char>::length(text));
}

// The quoted text, escaped where needed. Written in chunks into room reserved for the worst
// case (six units per character), so a long text never asks for six times its size at once.
template <typename Text, typename In>
void appendQuoted(Text& out, const In* text, std::size_t length)
{
    using Unit = typename Text::value_type;
    static constexpr char kHex[] = "0123456789ABCDEF";
    constexpr std::size_t kChunk = 256;
    const In* p = text;
    const In* const end = text + length;
    if constexpr (requires { Text::kRoomIsFree; }) {
        // Room costs nothing to take here: the quotation marks go with the first chunk.
        const std::size_t at = out.size();
        out.resize(at + 1);
        out.data()[at] = Unit('"');
    } else {
        out.push_back(Unit('"'));
        // Most names and many texts are plain ASCII: copied unit by unit, no room reserved.
        while (p != end && plainAscii(*p)) out.push_back(static_cast<Unit>(*p++));
    }
    while (p != end) {
        // A character of several bytes may end past the chunk's end.
        const In* const chunkEnd = end - p > static_cast<std::ptrdiff_t>(kChunk) ? p + kChunk : end;
        const std::size_t at = out.size();
        out.resize(at + 6 * static_cast<std::size_t>(chunkEnd - p) + 1);
        Unit* w = out.data() + at;
        while (p < chunkEnd) {
            const auto c = static_cast<wchar_t>(*p);
            if (plainAscii(*p)) {
                *w++ = static_cast<Unit>(c);
                ++p;
                continue;
            }
            if (c < 0 || c >= 0x80) {
                w = putOther(w, p);
                continue;
            }
            ++p;
            switch (c) {
            case L'"': *w++ = Unit('\\'); *w++ = Unit('"'); break;
            case L'\\': *w++ = Unit('\\'); *w++ = Unit('\\'); break;
            case L'\b': *w++ = Unit('\\'); *w++ = Unit('b'); break;
            case L'\f': *w++ = Unit('\\'); *w++ = Unit('f'); break;
            case L'\n': *w++ = Unit('\\'); *w++ = Unit('n'); break;
            case L'\r': *w++ = Unit('\\'); *w++ = Unit('r'); break;
            case L'\t': *w++ = Unit('\\'); *w++ = Unit('t'); break;
            default:
                // The other characters below U+0020; U+007F stays as it is.
                if (c < 0x20) {
                    const Unit escaped[] = { Unit('\\'), Unit('u'), Unit('0'), Unit('0'), Unit(kHex[(c >> 4) & 0xF]),
                                             Unit(kHex[c & 0xF]) };
                    for (Unit e : escaped) *w++ = e;
                } else {
                    *w++ = static_cast<Unit>(c);
                }
                break;
            }
        }
        out.resize(static_cast<std::size_t>(w - out.data()));
    }
    out.push_back(Unit('"'));
}

template <typename Text>
void appendText(Text& out, const char* text)
{
    const detail::TextView view = detail::viewText(text);
    if (view.bytes)
        appendQuoted(out, view.bytes, view.length);
    else
        appendQuoted(out, view.wide, view.length);
}

template <typename Text, typename Number>
void appendNumber(Text& out, Number value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    appendAscii(out, buffer, result.ptr);
}

// "%.17g" without a locale, so no comma can appear. A real that is not finite has no JSON
// text; "null" at least reads back.
template <typename Text>
void appendWrittenReal(Text& out, double value)
{
    if (!std::isfinite(value)) {
        appendAscii(out, "null");
        return;
    }
    char buffer[32];
    appendAscii(out, buffer, detail::formatReal(buffer, value));
}

// Scalars as both writers write them.
template <typename Text>
void appendScalar(Text& out, const Value& value)
{
    switch (value.type()) {
    case nullValue: appendAscii(out, "null"); break;
    case intValue: appendNumber(out, value.asInt64()); break;
    case uintValue: appendNumber(out, value.asUInt64()); break;
    case realValue: appendWrittenReal(out, value.asDouble()); break;
    case stringValue: appendText(out, detail::ValueAccess::text(value)); break;
    case booleanValue: appendAscii(out, value.asBool() ? "true" : "false"); break;
    default: break;
    }
}

// The compact writer's output: written through a pointer into room that the thread keeps from
// one text to the next, grown without filling, so that each character costs a store rather than
// a call and a text costs one allocation of its exact size. It offers the few text operations
// the helpers above use; finish() hands the text over.
template <typename Text>
class Sink {
public:
    using value_type = typename Text::value_type;
    // resize takes room without filling it.
    static constexpr bool kRoomIsFree = true;

    explicit Sink(Text& text) : m_text(text)
    {
        Room& room = threadRoom();
        if (!room.busy) {
            room.busy = true;
            m_room = &room;
            m_data = room.data;
            m_capacity = room.capacity;
        }
        append(text.data(), text.data() + text.size());
        if (m_capacity == 0) grow(0);
    }
    ~Sink()
    {
        if (m_room) {
            // Very large room goes back: texts that size are rare. Room above the size from
            // which the heap maps fresh pages for each block is kept up to this limit, so that
            // a large wide text (four bytes a character) is not faulted in anew on every write.
            if (m_capacity * sizeof(value_type) > kKeptBytes) {
                std::free(m_data);
                m_data = nullptr;
                m_capacity = 0;
            }
            m_room->data = m_data;
            m_room->capacity = m_capacity;
            m_room->busy = false;
        } else {
            std::free(m_data);
        }
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void push_back(value_type c)
    {
        if (m_size == m_capacity) [[unlikely]]
            grow(1);
        m_data[m_size++] = c;
    }
    template <typename From>
    void append(const From* begin, const From* end)
    {
        const auto n = static_cast<std::size_t>(end - begin);
        if (m_capacity - m_size < n) grow(n);
        value_type* w = m_data + m_size;
        for (; begin != end; ++begin) *w++ = static_cast<value_type>(*begin);
        m_size += n;
    }
    std::size_t size() const { return m_size; }
    // Characters between the old and the new size are left for the caller to write.
    void resize(std::size_t size)
    {
        if (size > m_capacity) grow(size - m_size);
        m_size = size;
    }
    value_type* data() { return m_data; }
    void finish() { m_text.assign(m_data, m_size); }

private:
    struct Room {
        value_type* data { nullptr };
        std::size_t capacity { 0 };
        bool busy { false };
        ~Room() { std::free(data); }
    };
    static Room& threadRoom()
    {
        thread_local Room room;
        return room;
    }

    void grow(std::size_t extra)
    {
        std::size_t want = m_capacity * 2;
        if (want < m_size + extra) want = m_size + extra;
        if (want < kFirstRoom) want = kFirstRoom;
        auto* grown = static_cast<value_type*>(std::realloc(m_data, want * sizeof(value_type)));
        if (grown == nullptr) throw std::bad_alloc();
        m_data = grown;
        m_capacity = want;
    }

    // A message body mostly fits at once.
    static constexpr std::size_t kFirstRoom = 2048 / sizeof(value_type);
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    Text& m_text;
    Room* m_room { nullptr };
    value_type* m_data { nullptr };
    std::size_t m_size { 0 };
    std::size_t m_capacity { 0 };
};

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

template <typename Text>
class FastWriter::Output {
public:
    explicit Output(Text& out) : m_out(out) {}

    void value(const Value& value)
    {
        switch (value.type()) {
        case intValue: appendNumber(m_out, value.m_value.m_int); break;
        case uintValue: appendNumber(m_out, value.m_value.m_uint); break;
        case realValue: appendWrittenReal(m_out, value.m_value.m_real); break;
        case arrayValue:
        case objectValue: detail::nested([&] { container(value); }); break;
        default: appendScalar(m_out, value); break;
        }
    }

private:
    void container(const Value& value)
    {
        const Value::ObjectValues& map = *value.m_value.m_map;
        const bool isArray = value.type() == arrayValue;
        m_out.push_back(isArray ? '[' : '{');
        if (map.inPlace()) {
            // One block, walked in order: arrays made whole hold every index.
            const char* at = map.slots();
            for (std::size_t i = 0, size = map.size(); i < size; ++i, at += map.stride()) {
                if (i != 0) m_out.push_back(',');
                member(*reinterpret_cast<const Value::Member*>(at), isArray);
            }
        } else {
            // Missing indexes of a sparse array are written as null.
            ArrayIndex next = 0;
            for (auto it = map.begin(), end = map.end(); it != end; ++it) {
                // Members in blocks of their own lie far apart in memory: ask for the next ones early.
                if (end.position() - it.position() > 2 * static_cast<std::ptrdiff_t>(sizeof(void*)))
                    __builtin_prefetch(*reinterpret_cast<Value::Member* const*>(it.position() + 2 * sizeof(void*)));
                if (isArray) {
                    for (; next < it->first.index(); ++next) appendAscii(m_out, next ? ",null" : "null");
                    if (next != 0) m_out.push_back(',');
                } else if (it != map.begin()) {
                    m_out.push_back(',');
                }
                member(*it, isArray);
                ++next;
            }
        }
        m_out.push_back(isArray ? ']' : '}');
    }

    void member(const Value::Member& member, bool isArray)
    {
        if (!isArray) {
            appendQuoted(m_out, member.first.data(), member.first.length());
            m_out.push_back(':');
        }
        value(member.second);
    }

    Text& m_out;
};

std::wstring FastWriter::write(const Value& root)
{
    m_document.clear();
    Sink<std::wstring> sink(m_document);
    Output<Sink<std::wstring>>(sink).value(root);
    sink.push_back(L'\n');
    sink.finish();
    return std::move(m_document);
}

std::string FastWriter::writeUtf8(const Value& root)
{
    std::string bytes;
    Sink<std::string> sink(bytes);
    Output<Sink<std::string>>(sink).value(root);
    sink.push_back('\n');
    sink.finish();
    return bytes;
}

// ---- StyledWriter

StyledWriter::~StyledWriter() = default;

std::wstring StyledWriter::write(const Value& root)
{
    m_document.clear();
    m_indentString.clear();
    m_addChildValues = false;
    writeCommentBeforeValue(root);
    writeValue(root);
    writeCommentAfterValueOnSameLine(root);
    m_document += L'\n';
    return std::move(m_document);
}

void StyledWriter::writeValue(const Value& value)
{
    switch (value.type()) {
    case arrayValue:
        detail::nested([&] { writeArrayValue(value); });
        break;
    case objectValue:
        detail::nested([&] { writeObjectValue(value); });
        break;
    default: {
        std::wstring text;
        appendScalar(text, value);
        pushValue(text);
        break;
    }
    }
}

void StyledWriter::writeObjectValue(const Value& value)
{
    const Value::ObjectValues& members = *value.m_value.m_map;
    if (members.empty()) {
        pushValue(L"{}");
        return;
    }
    writeWithIndent(L"{");
    indent();
    std::wstring name;
    for (auto it = members.begin();;) {
        const Value& child = it->second;
        writeCommentBeforeValue(child);
        // Names are written up to their first U+0000 here.
        const wchar_t* text = it->first.data();
        std::size_t length = it->first.length();
        if (const wchar_t* zero = length ? std::wmemchr(text, L'\0', length) : nullptr)
            length = static_cast<std::size_t>(zero - text);
        name.clear();
        appendQuoted(name, text, length);
        writeWithIndent(name);
        m_document += L" : ";
        writeValue(child);
        if (++it == members.end()) {
            writeCommentAfterValueOnSameLine(child);
            break;
        }
        m_document += L',';
        writeCommentAfterValueOnSameLine(child);
    }
    unindent();
    writeWithIndent(L"}");
}

void StyledWriter::writeArrayValue(const Value& value)
{
    const ArrayIndex size = value.size();
    if (size == 0) {
        pushValue(L"[]");
        return;
    }
    if (!isMultilineArray(value)) {
        m_document += L"[ ";
        for (ArrayIndex index = 0; index < size; ++index) {
            if (index > 0) m_document += L", ";
            m_document += m_childValues[index];
        }
        m_document += L" ]";
        return;
    }
    writeWithIndent(L"[");
    indent();
    // The measuring pass may already have rendered every element.
    const std::vector<std::wstring> rendered = std::move(m_childValues);
    m_childValues.clear();
    const Value::ObjectValues& elements = *value.m_value.m_map;
    auto it = elements.begin();
    for (ArrayIndex index = 0;;) {
        const bool stored = it != elements.end() && it->first.index() == index;
        const Value& child = stored ? it->second : Value::null;
        if (stored) ++it;
        writeCommentBeforeValue(child);
        if (!rendered.empty()) {
            writeWithIndent(rendered[index]);
        } else {
            writeIndent();
            writeValue(child);
        }
        if (++index == size) {
            writeCommentAfterValueOnSameLine(child);
            break;
        }
        m_document += L',';
        writeCommentAfterValueOnSameLine(child);
    }
    unindent();
    writeWithIndent(L"]");
}

bool StyledWriter::isMultilineArray(const Value& value)
{
    const ArrayIndex size = value.size();
    m_childValues.clear();
    if (static_cast<unsigned long long>(size) * 3 >= m_rightMargin) return true;
    for (const auto& entry : *value.m_value.m_map) {
        if (isNonEmptyContainer(entry.second)) return true;
    }
    bool isMultiLine = false;
    m_childValues.reserve(size);
    m_addChildValues = true;
    unsigned long long lineLength = 4 + (size - 1) * 2ull;
    for (ArrayIndex index = 0; index < size; ++index) {
        const Value& child = value[index];
        if (hasCommentForValue(child)) isMultiLine = true;
        writeValue(child);
        lineLength += m_childValues[index].length();
    }
    m_addChildValues = false;
    return isMultiLine || lineLength >= m_rightMargin;
}

void StyledWriter::pushValue(const std::wstring& text)
{
    if (m_addChildValues)
        m_childValues.push_back(text);
    else
        m_document += text;
}

// A tab at the end means the line is already indented.
void StyledWriter::writeIndent()
{
    if (!m_document.empty()) {
        const wchar_t last = m_document.back();
        if (last == L'\t') return;
        if (last != L'\n') m_document += L'\n';
    }
    m_document += m_indentString;
}

void StyledWriter::writeWithIndent(const std::wstring& text)
{
    writeIndent();
    m_document += text;
}

void StyledWriter::indent() { m_indentString.append(m_indentSize, L'\t'); }

void StyledWriter::unindent() { m_indentString.resize(m_indentString.size() - m_indentSize); }

void StyledWriter::writeCommentBeforeValue(const Value& value)
{
    if (!value.hasComment(commentBefore)) return;
    m_document += L'\n';
    writeIndent();
    const std::wstring comment = value.getComment(commentBefore);
    for (std::size_t i = 0; i < comment.size(); ++i) {
        m_document += comment[i];
        if (comment[i] == L'\n' && i + 1 < comment.size() && comment[i + 1] == L'/') writeIndent();
    }
    m_document += L'\n';
}

void StyledWriter::writeCommentAfterValueOnSameLine(const Value& value)
{
    if (value.hasComment(commentAfterOnSameLine)) {
        m_document += L' ';
        m_document += value.getComment(commentAfterOnSameLine);
    }
    if (value.hasComment(commentAfter)) {
        m_document += L'\n';
        m_document += value.getComment(commentAfter);
        m_document += L'\n';
    }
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
