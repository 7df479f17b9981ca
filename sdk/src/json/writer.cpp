#include "sdk/json/writer.h"

#include <cmath>
#include <cwchar>

#include "json_text.h"
#include "stack_room.h"

namespace Json {
namespace {

bool needsEscape(wchar_t c) { return c == L'"' || c == L'\\' || (c >= 0 && c < 0x20); }

void appendQuoted(std::wstring& out, const wchar_t* text, std::size_t length)
{
    const wchar_t* end = text + length;
    const wchar_t* p = text;
    while (p != end && !needsEscape(*p)) ++p;
    out += L'"';
    if (p == end) {
        out.append(text, length);
        out += L'"';
        return;
    }
    out.append(text, p);
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    for (; p != end; ++p) {
        const wchar_t c = *p;
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\b': out += L"\\b"; break;
        case L'\f': out += L"\\f"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (c >= 0 && c < 0x20) {
                const wchar_t escaped[] = { L'\\', L'u', L'0', L'0', kHex[(c >> 4) & 0xF], kHex[c & 0xF] };
                out.append(escaped, 6);
            } else {
                out += c;
            }
            break;
        }
    }
    out += L'"';
}

void appendStringValue(std::wstring& out, const Value& value)
{
    const wchar_t* begin = nullptr;
    const wchar_t* end = nullptr;
    value.getString(&begin, &end);
    appendQuoted(out, begin, static_cast<std::size_t>(end - begin));
}

// A real that is not finite has no JSON text; "null" at least reads back.
void appendWrittenReal(std::wstring& out, double value)
{
    if (!std::isfinite(value)) {
        out += L"null";
        return;
    }
    detail::appendReal(out, value);
}

// Scalars as both writers write them.
void appendScalar(std::wstring& out, const Value& value)
{
    switch (value.type()) {
    case nullValue: out += L"null"; break;
    case intValue: detail::appendInteger(out, value.asInt64()); break;
    case uintValue: detail::appendUnsigned(out, value.asUInt64()); break;
    case realValue: appendWrittenReal(out, value.asDouble()); break;
    case stringValue: appendStringValue(out, value); break;
    case booleanValue: out += value.asBool() ? L"true" : L"false"; break;
    default: break;
    }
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

std::wstring FastWriter::write(const Value& root)
{
    m_document.clear();
    writeValue(root);
    m_document += L'\n';
    return std::move(m_document);
}

void FastWriter::writeValue(const Value& value)
{
    if (value.isArray() || value.isObject())
        detail::nested([&] { writeContainer(value); });
    else
        appendScalar(m_document, value);
}

void FastWriter::writeContainer(const Value& value)
{
    switch (value.type()) {
    case arrayValue: {
        m_document += L'[';
        // Missing indexes of a sparse array are written as null.
        ArrayIndex next = 0;
        for (const auto& [key, element] : *value.m_value.m_map) {
            for (; next < key.index(); ++next) m_document += next ? L",null" : L"null";
            if (next != 0) m_document += L',';
            writeValue(element);
            ++next;
        }
        m_document += L']';
        break;
    }
    case objectValue: {
        m_document += L'{';
        bool first = true;
        for (const auto& [key, member] : *value.m_value.m_map) {
            if (!first) m_document += L',';
            first = false;
            appendQuoted(m_document, key.data(), key.length());
            m_document += L':';
            writeValue(member);
        }
        m_document += L'}';
        break;
    }
    default:
        appendScalar(m_document, value);
        break;
    }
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
