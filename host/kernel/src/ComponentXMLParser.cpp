#include "kernel/ComponentXMLParser.h"

#include "sdk/util/MapText.h"

namespace Veko::Kernel {

namespace {

const std::wstring ComponentXMLParserComponentPath = L"/Root/VekoComponent";

bool IsTextChild(const std::wstring& name) { return name == L"Name" || name == L"FileName"; }

}  // namespace

void ComponentXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int, int)
{
    if (m_path == L"/Root" && name == L"VekoComponent") {
        m_configuration = attributes.empty() ? Json::Value() : MapToJson(attributes);
    } else if (m_path == ComponentXMLParserComponentPath && IsTextChild(name)) {
        m_text.clear();
    }
    PushElementPath(name);
}

void ComponentXMLParser::OnEndElement(const std::wstring& name, int, int)
{
    PopElementPath();
    if (m_path == ComponentXMLParserComponentPath && IsTextChild(name)) m_configuration[name] = m_text;
}

void ComponentXMLParser::OnCharacterData(const std::wstring& text, int, int)
{
    if (m_path == ComponentXMLParserComponentPath + L"/Name" || m_path == ComponentXMLParserComponentPath + L"/FileName") m_text += text;
}

}  // namespace Veko::Kernel
