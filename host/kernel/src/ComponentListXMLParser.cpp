#include "kernel/ComponentListXMLParser.h"

#include "platform/crt.h"
#include "sdk/util/MapText.h"

namespace Veko::Kernel {

namespace {

const std::wstring ListPath = L"/Root/VekoComponents";
const std::wstring ComponentPath = L"/Root/VekoComponents/VekoComponent";
const std::wstring NamePath = L"/Root/VekoComponents/VekoComponent/Name";

}  // namespace

void ComponentListXMLParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int,
                                            int)
{
    if (m_path.empty() && name == L"Root") {
        m_version = _wtoi(GetMapText(attributes, L"version").c_str());
    } else if (m_path == L"/Root" && name == L"VekoComponents") {
        m_entries.clear();
    } else if (m_path == ListPath && name == L"VekoComponent") {
        m_componentAttributes = attributes;
    } else if (m_path == ComponentPath && name == L"Name") {
        m_text.clear();
    }
    PushElementPath(name);
}

void ComponentListXMLParser::OnEndElement(const std::wstring& name, int, int)
{
    PopElementPath();
    if (m_path == ComponentPath && name == L"Name") m_entries.push_back({ m_text, m_componentAttributes });
}

void ComponentListXMLParser::OnCharacterData(const std::wstring& text, int, int)
{
    if (m_path == NamePath) m_text += text;
}

}  // namespace Veko::Kernel
