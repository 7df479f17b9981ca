#include "sdk/xml/common_parser.h"

#include "../files/Envelope.h"
#include "platform/codec.h"

#include <expat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace Veko::Utility {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Expat hands its handlers well-formed UTF-8, so this decodes in place into a buffer that keeps
// its capacity; anything else goes to the platform decoder, which has the last word on
// malformed input.
void AssignUtf8(std::wstring& out, const char* text, std::size_t size)
{
    out.resize(size);
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    wchar_t* to = out.data();
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char b0 = in[i];
        if (b0 < 0x80) {
            to[n++] = static_cast<wchar_t>(b0);
            ++i;
            continue;
        }
        char32_t c = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < size && IsContinuation(in[i + 1])) {
            c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (in[i + 1] & 0x3F);
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < size && IsContinuation(in[i + 1]) && IsContinuation(in[i + 2])) {
            c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (static_cast<char32_t>(in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) break;
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && i + 3 < size && IsContinuation(in[i + 1]) && IsContinuation(in[i + 2]) &&
                   IsContinuation(in[i + 3])) {
            c = (static_cast<char32_t>(b0 & 0x07) << 18) | (static_cast<char32_t>(in[i + 1] & 0x3F) << 12) |
                (static_cast<char32_t>(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            if (c < 0x10000 || c > 0x10FFFF) break;
            i += 4;
        } else {
            break;
        }
        to[n++] = static_cast<wchar_t>(c);
    }
    if (i < size) {
        out = platform::Utf8ToWide(std::string_view(text, size));
        return;
    }
    out.resize(n);
}

// The same for a NUL-terminated text, which Expat's names and attribute values are. Plain ASCII,
// by far the usual case, is widened in place; the buffer only grows, so reuse fills nothing.
void AssignUtf8(std::wstring& out, const char* text)
{
    const std::size_t size = std::strlen(text);
    out.resize(size);
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    wchar_t* to = out.data();
    unsigned char high = 0;
    for (std::size_t i = 0; i < size; ++i) {
        high |= in[i];
        to[i] = static_cast<wchar_t>(in[i]);
    }
    if (high >= 0x80) AssignUtf8(out, text, size);
}

}  // namespace

struct BaseParser::Callbacks {
    static BaseParser* Self(void* userData) { return static_cast<BaseParser*>(userData); }
    static int Line(BaseParser* self) { return static_cast<int>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(self->m_parser))); }
    static int Column(BaseParser* self) { return static_cast<int>(XML_GetCurrentColumnNumber(static_cast<XML_Parser>(self->m_parser))); }

    static bool SameNames(const AttributeShape& shape, const XML_Char** attributes)
    {
        std::size_t i = 0;
        for (const XML_Char** a = attributes; a[0]; a += 2, ++i) {
            if (i == shape.names.size() || std::strcmp(shape.names[i].c_str(), a[0]) != 0) return false;
        }
        return i == shape.names.size();
    }

    static AttributeShape& ShapeOf(BaseParser* self, const XML_Char* element)
    {
        // A handful of element names carry attributes in any one file; a reader of many reuses slots.
        constexpr std::size_t MaxShapes = 16;
        std::vector<AttributeShape>& shapes = self->m_attributeShapes;
        for (AttributeShape& shape : shapes) {
            if (std::strcmp(shape.element.c_str(), element) == 0) return shape;
        }
        if (shapes.size() < MaxShapes) {
            shapes.emplace_back();
            shapes.back().element = element;
            return shapes.back();
        }
        AttributeShape& reused = shapes[self->m_nextShape++ % MaxShapes];
        reused.element = element;
        reused.names.clear();
        return reused;
    }

    static const XmlAttributes& Attributes(BaseParser* self, const XML_Char* element, const XML_Char** attributes)
    {
        if (!attributes || !attributes[0]) return self->m_noAttributes;
        AttributeShape& shape = ShapeOf(self, element);
        if (!SameNames(shape, attributes)) {
            shape.map.clear();
            shape.names.clear();
            shape.values.clear();
            std::wstring key;
            for (const XML_Char** a = attributes; a[0]; a += 2) {
                AssignUtf8(key, a[0], std::strlen(a[0]));
                // A later duplicate name overwrites the earlier value.
                shape.names.emplace_back(a[0]);
                shape.values.push_back(&shape.map[key]);
            }
        }
        for (std::size_t i = 0; i < shape.values.size(); ++i) {
            AssignUtf8(*shape.values[i], attributes[2 * i + 1]);
        }
        return shape.map;
    }

    static void Start(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        BaseParser* self = Self(userData);
        if (++self->m_nesting > kMaxElementDepth) {
            self->m_tooDeep = true;
            XML_StopParser(static_cast<XML_Parser>(self->m_parser), XML_FALSE);
            return;
        }
        self->OnStartElementUtf8(name, attributes);
    }

    static void End(void* userData, const XML_Char* name)
    {
        BaseParser* self = Self(userData);
        --self->m_nesting;
        self->OnEndElementUtf8(name);
    }

    static void Text(void* userData, const XML_Char* text, int length)
    {
        Self(userData)->OnCharacterDataUtf8(text, length);
    }

    static void RefusedDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        BaseParser* self = Self(userData);
        self->m_stoppedAtDoctype = true;
        XML_StopParser(static_cast<XML_Parser>(self->m_parser), XML_FALSE);
    }

    static XML_Parser Create(BaseParser* self)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser)
            return nullptr;
        XML_SetUserData(parser, self);
        self->m_depth = 0;
        self->m_nesting = 0;
        self->m_tooDeep = false;
        self->m_stoppedAtDoctype = false;
        if (self->m_refuseDoctype) XML_SetStartDoctypeDeclHandler(parser, RefusedDoctype);
        XML_SetElementHandler(parser, Start, End);
        XML_SetCharacterDataHandler(parser, Text);
        self->m_parser = parser;
        return parser;
    }

    static void Free(BaseParser* self)
    {
        XML_ParserFree(static_cast<XML_Parser>(self->m_parser));
        self->m_parser = nullptr;
    }

    static void Fail(BaseParser* self)
    {
        self->OnError(Line(self), Column(self));
    }
};

bool BaseParser::ParseFile(const std::wstring& path)
{
    XML_Parser parser = Callbacks::Create(this);
    if (!parser)
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(platform::WideToUtf8(path).c_str(), "rb"), std::fclose);
    if (!file) {
        Callbacks::Free(this);
        return false;
    }
    // Expat gets the file in blocks of 1024 bytes; the disk is read in larger pieces.
    std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);
    char buffer[1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof(buffer), file.get());
        // An unreadable file (a folder opens, then fails to read) is no XML error.
        if (std::ferror(file.get())) {
            Callbacks::Free(this);
            return false;
        }
        const bool last = got < sizeof(buffer);
        if (XML_Parse(parser, buffer, static_cast<int>(got), last) == XML_STATUS_ERROR) {
            Callbacks::Fail(this);
            Callbacks::Free(this);
            return false;
        }
        if (last) {
            Callbacks::Free(this);
            return true;
        }
    }
}

bool BaseParser::ParseEncryptedFile(const std::wstring& path, const std::wstring& keyText)
{
    std::wstring wide;
    if (!OpenEnvelopeFile(path, keyText, wide))
        return false;
    const std::string text = platform::WideToUtf8(wide);
    std::wstring().swap(wide);

    XML_Parser parser = Callbacks::Create(this);
    if (!parser)
        return false;
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR;
    if (!ok)
        Callbacks::Fail(this);
    Callbacks::Free(this);
    return ok;
}

void AssignUtf8(std::wstring& out, std::string_view text) { AssignUtf8(out, text.data(), text.size()); }

void BaseParser::OnStartElementUtf8(const char* name, const char** attributes)
{
    const XmlAttributes& map = Callbacks::Attributes(this, name, attributes);
    // An element's end repeats the name of its start, so each open element's name is converted
    // once and kept by depth.
    if (m_depth == m_openNames.size()) m_openNames.emplace_back();
    std::wstring& wide = m_openNames[m_depth++];
    AssignUtf8(wide, name);
    OnStartElement(wide, map, Callbacks::Line(this), Callbacks::Column(this));
}

void BaseParser::OnEndElementUtf8(const char*)
{
    // Expat reports no end without its start.
    const std::wstring& wide = m_openNames[--m_depth];
    OnEndElement(wide, Callbacks::Line(this), Callbacks::Column(this));
}

void BaseParser::OnCharacterDataUtf8(const char* text, int length)
{
    AssignUtf8(m_textBuffer, text, static_cast<std::size_t>(length));
    OnCharacterData(m_textBuffer, Callbacks::Line(this), Callbacks::Column(this));
}

void BaseParser::OnStartElement(const std::wstring&, const XmlAttributes&, int, int) {}
void BaseParser::OnEndElement(const std::wstring&, int, int) {}
void BaseParser::OnCharacterData(const std::wstring&, int, int) {}
void BaseParser::OnError(int, int) {}

void CommonParser::OnStartElement(const std::wstring& name, const XmlAttributes&, int, int)
{
    PushElementPath(name);
}

void CommonParser::OnEndElement(const std::wstring&, int, int)
{
    PopElementPath();
}

void CommonParser::OnCharacterData(const std::wstring&, int, int) {}

void CommonParser::OnError(int, int)
{
    m_error = true;
}

void CommonParser::PushElementPath(const std::wstring& name)
{
    m_path += L'/';
    m_path += name;
}

void CommonParser::PopElementPath()
{
    const std::size_t slash = m_path.rfind(L'/');
    if (slash != std::wstring::npos)
        m_path.erase(slash);
}

std::wstring CommonParser::GetCurrentElementName() const
{
    const std::size_t slash = m_path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : m_path.substr(slash + 1);
}

}  // namespace Veko::Utility
