// A component's descriptor "Component.xml": the attributes of /Root/VekoComponent become the
// configuration's text members (null when it has none); its Name and FileName children set
// the member of their name, overriding an attribute.
#pragma once

#include <string>

#include "sdk/json/value.h"
#include "sdk/xml/common_parser.h"

namespace Veko::Kernel {

class ComponentXMLParser : public Utility::CommonParser {
public:
    const Json::Value& GetConfiguration() const { return m_configuration; }

    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

private:
    Json::Value m_configuration;
    std::wstring m_text;
};

}  // namespace Veko::Kernel
