/*
 * Builds a store of packet templates, keyed by id, from an XML file, through start and end
 * callbacks made in document order. The path of open elements decides what a start tag means: a
 * packet resets the current template, its children become items, and the children of an array
 * become fields. Arrays and packets are stored only at their end tags, when their contents are
 * complete. Lookups read the store, so a load has to come first.
 */
#include "quotecom/template_parser.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "quotecom/template_json.h"

#include <cwctype>
#include <limits>

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::XmlAttributes;

std::wstring Text(const XmlAttributes& attributes, const wchar_t* key)
{
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::wstring() : it->second;
}

// Leading blanks, a sign, then digits up to the first other character; no digits gives 0.
// Nothing when the value does not fit 32 bits.
std::optional<int> Id(const XmlAttributes& attributes)
{
    const auto it = attributes.find(L"id");
    if (it == attributes.end())
        return 0;
    const std::wstring& s = it->second;
    std::size_t i = 0;
    while (i < s.size() && std::iswspace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i) {
        value = value * 10 + (s[i] - L'0');
        // Testing at each digit keeps the value far from overflowing 64 bits, however long the
        // text. 2147483648 passes here because -2147483648 is a valid int; the check after the
        // sign is applied refuses it when positive.
        if (value > 0x80000000LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

bool Mask(const XmlAttributes& attributes)
{
    const auto it = attributes.find(L"mask");
    return it == attributes.end() || it->second != L"0";
}

bool IsArrayElement(const std::wstring& name)
{
    return name == L"array" || name == L"bigarray";
}

}  // namespace

int TemplateTypeCode(const std::wstring& elementName, const std::wstring& charset)
{
    static const std::pair<const wchar_t*, int> kTypes[] = {
        { L"int8", kTypeInt8 },   { L"int16", kTypeInt16 },   { L"int32", kTypeInt32 },
        { L"float", kTypeFloat }, { L"double", kTypeDouble }, { L"array", kTypeArray },
        { L"bigarray", kTypeBigArray },
    };
    // A string has two codes, chosen by charset: only the exact text unicode gives UTF-16, and a
    // missing charset gives ANSI.
    if (elementName == L"string")
        return charset == L"unicode" ? kTypeUtf16Text : kTypeAnsiText;
    for (const auto& [name, code] : kTypes)
        if (elementName == name)
            return code;
    return kTypeNone;
}

bool TemplateParser::Load(const std::wstring& path)
{
    return ParseFile(path);
}

bool TemplateParser::LoadOnce(const std::wstring& path)
{
    // The first call that completes decides the result for good: later calls ignore their path and
    // get the stored result, even a failure. Concurrent callers wait for it.
    std::call_once(m_loaded, [&] { m_loadResult = Load(path); });
    return m_loadResult;
}

const PacketTemplate* TemplateParser::Find(int templateId) const
{
    const auto it = m_store.find(templateId);
    // The pointer leads into the store, so a later packet with the same id overwrites what it
    // points to.
    return it == m_store.end() ? nullptr : &it->second;
}

Json::Value TemplateParser::FindJson(int templateId) const
{
    const PacketTemplate* found = Find(templateId);
    return found ? TemplateToJson(*found) : Json::Value();
}

void TemplateParser::OnStartElement(const std::wstring& name, const XmlAttributes& attributes, int, int)
{
    if (m_path == L"/vkpackets" && name == L"vkpacket") {
        m_current = PacketTemplate {};
        m_currentId = Id(attributes);
        m_current.name = Text(attributes, L"name");
        m_current.id = m_currentId.value_or(-1);
        m_current.version = Text(attributes, L"version");
        m_current.mask = Mask(attributes);
        m_current.comment = Text(attributes, L"comment");
    } else if (m_path == L"/vkpackets/vkpacket" && IsArrayElement(name)) {
        m_array = TemplateItem {};
        m_array.name = Text(attributes, L"name");
        m_array.type = TemplateTypeCode(name, {});
        m_array.mask = Mask(attributes);
    } else if (m_path == L"/vkpackets/vkpacket") {
        TemplateItem item;
        item.name = Text(attributes, L"name");
        item.type = TemplateTypeCode(name, Text(attributes, L"charset"));
        item.id = Id(attributes).value_or(0);
        item.comment = Text(attributes, L"comment");
        m_current.items.push_back(std::move(item));
    } else if (m_path == L"/vkpackets/vkpacket/array" || m_path == L"/vkpackets/vkpacket/bigarray") {
        TemplateField field;
        field.type = TemplateTypeCode(name, Text(attributes, L"charset"));
        field.id = Id(attributes).value_or(0);
        field.comment = Text(attributes, L"comment");
        m_array.fields.push_back(std::move(field));
    }
    // Pushed last, so the tests above see the path of the parent, without this element.
    PushElementPath(name);
}

void TemplateParser::OnEndElement(const std::wstring& name, int, int)
{
    // Popped first, so the path is the parent's again and compares like the one in OnStartElement.
    PopElementPath();
    if (m_path == L"/vkpackets/vkpacket" && IsArrayElement(name)) {
        m_current.items.push_back(m_array);
    } else if (m_path == L"/vkpackets" && name == L"vkpacket") {
        // An id that is negative or too large for int drops the packet, while a missing id counts
        // as 0 and is stored. A repeated id replaces the earlier template.
        if (m_currentId && *m_currentId >= 0)
            m_store[*m_currentId] = m_current;
    }
}

std::wstring DefaultTemplateFilePath()
{
    return platform::GetCfgFolder() + L"/vktransclnt.xml";
}

}  // namespace Veko::QuoteCom
