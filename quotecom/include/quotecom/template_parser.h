// Reads the packet template file into a store of templates keyed by template id.
//
// One store per process (`GetTemplateParser`), filled once when the component starts and only
// read afterwards, by any thread without a lock. The file is never read again: re-initialising
// the parsers hands the stored templates out anew.
#pragma once

#include "quotecom/packet_template.h"
#include "sdk/json/value.h"
#include "sdk/xml/common_parser.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Veko::QuoteCom {

class TemplateParser : public Veko::Utility::CommonParser {
public:
    // Parses the whole file; templates read before an XML error stay in the store.
    bool Load(const std::wstring& path);
    // Loads the installation's template file once per object; later calls keep the store.
    bool LoadOnce(const std::wstring& path);

    const PacketTemplate* Find(int templateId) const;
    // The template in its JSON form; null when the store holds none.
    Json::Value FindJson(int templateId) const;
    std::size_t Size() const { return m_store.size(); }

    void OnStartElement(const std::wstring& name, const Veko::Utility::XmlAttributes& attributes, int line,
                        int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;

private:
    std::unordered_map<int, PacketTemplate> m_store;
    std::optional<int> m_currentId;
    PacketTemplate m_current;
    TemplateItem m_array;
    std::once_flag m_loaded;
    bool m_loadResult { false };
};

// The process's store, created empty on first use: the quote decoder (decoder/veko_decoder.h).
TemplateParser& GetTemplateParser();

// The installation's template file: the configuration folder's "vktransclnt.xml".
std::wstring DefaultTemplateFilePath();

// Type code of a field element name ("int32" -> 5); `charset` "unicode" makes a string UTF-16.
int TemplateTypeCode(const std::wstring& elementName, const std::wstring& charset);

}  // namespace Veko::QuoteCom
