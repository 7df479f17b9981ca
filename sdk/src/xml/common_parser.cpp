#include "sdk/xml/common_parser.h"

#include "../files/Envelope.h"
#include "platform/codec.h"

#include <expat.h>

#include <cstdio>
#include <memory>

namespace Veko::Utility {

struct BaseParser::Callbacks {
    static BaseParser* Self(void* userData) { return static_cast<BaseParser*>(userData); }
    static int Line(BaseParser* self) { return static_cast<int>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(self->m_parser))); }
    static int Column(BaseParser* self) { return static_cast<int>(XML_GetCurrentColumnNumber(static_cast<XML_Parser>(self->m_parser))); }

    static void Start(void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        BaseParser* self = Self(userData);
        XmlAttributes map;
        for (const XML_Char** a = attributes; a && a[0]; a += 2)
            map[platform::Utf8ToWide(a[0])] = platform::Utf8ToWide(a[1]);
        self->OnStartElement(platform::Utf8ToWide(name), map, Line(self), Column(self));
    }

    static void End(void* userData, const XML_Char* name)
    {
        BaseParser* self = Self(userData);
        self->OnEndElement(platform::Utf8ToWide(name), Line(self), Column(self));
    }

    static void Text(void* userData, const XML_Char* text, int length)
    {
        BaseParser* self = Self(userData);
        self->OnCharacterData(platform::Utf8ToWide(std::string_view(text, static_cast<std::size_t>(length))),
                              Line(self), Column(self));
    }

    static XML_Parser Create(BaseParser* self)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser)
            return nullptr;
        XML_SetUserData(parser, self);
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
