// The component list: /Root with an optional "version", then /Root/VekoComponents holding
// VekoComponent elements, each with attributes and a Name child. Every Name adds one entry
// with the attributes of its VekoComponent; entries keep document order. A malformed file
// leaves the entries read before the error.
#pragma once

#include <string>
#include <vector>

#include "sdk/xml/common_parser.h"

namespace Veko::Kernel {

struct ComponentListEntry {
    // The Name element's text, untrimmed.
    std::wstring name;
    Utility::XmlAttributes attributes;
};

class ComponentListXMLParser : public Utility::CommonParser {
public:
    // From version 2 on, entries describe their library by attributes and have no descriptor.
    static constexpr int AttributeListVersion = 2;

    int GetVersion() const { return m_version; }
    const std::vector<ComponentListEntry>& GetEntries() const { return m_entries; }

    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

private:
    int m_version { 0 };
    std::vector<ComponentListEntry> m_entries;
    Utility::XmlAttributes m_componentAttributes;
    std::wstring m_text;
};

}  // namespace Veko::Kernel
