// Readers of the table files. Each keeps what it read before a parse error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/util/ItemData.h"
#include "sdk/xml/common_parser.h"
#include "tables/MarketData.h"

namespace Veko {

class MarketTable;
class MarketRecord;

// "Market.xml" into the table; the caller holds the table lock and the info lock.
class MarketDataXMLParser : public Utility::CommonParser {
public:
    explicit MarketDataXMLParser(MarketTable& table) : m_table(table) {}

    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

private:
    MarketTable& m_table;
    bool m_versionOk { false };
    MarketRecord* m_market { nullptr };
    bool m_inGroup { false };
    int m_groupId { 0 };
    MarketGroup m_group;
    std::wstring m_text;
};

// "NameTable.xml" into one market; existing items stay.
class ItemDataXMLParser : public Utility::CommonParser {
public:
    // The handlers read no positions.
    explicit ItemDataXMLParser(MarketRecord& market) : m_market(market) { SkipHandlerPositions(); }

    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

private:
    // Where the path stands among "/Root", "/Root/Stocks", "/Root/Stocks/Stock" and
    // "/Root/Stocks/Stock/AliasName": followed along with the path, so that no handler compares it.
    enum Place { Top, InRoot, InStocks, InStock, InAliases, Elsewhere };
    Place CurrentPlace() const { return m_beyond == 0 ? static_cast<Place>(m_matched) : Elsewhere; }
    void EnterElement(const std::wstring& name);
    void LeaveElement();

    void ReadParameter(const Utility::XmlAttributes& attributes);
    void ResetItem();
    void CommitItem();
    void ClearAliases();
    void AddAlias(const std::wstring& name);

    MarketRecord& m_market;
    // The open elements that follow the chain Root, Stocks, Stock, AliasName from the top, and
    // how many more are open below them.
    int m_matched { 0 };
    int m_beyond { 0 };
    BaseItemData m_item;
    std::wstring m_text;
    // Alias entries of earlier items, given new names and texts for the next ones.
    std::vector<std::map<std::wstring, std::wstring>::node_type> m_spareAliases;
};

// The "Info" section of a market file or a resume file into a JSON object.
class ResumeXMLParser : public Utility::CommonParser {
public:
    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line, int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

    const Json::Value& Result() const { return m_result; }

private:
    bool m_versionOk { false };
    Json::Value m_result { Json::objectValue };
    std::wstring m_text;
};

// Name-table reading yields the processor for 1 ms after every 200th instrument; benchmarks
// replace the pause to measure it apart. Null restores the sleep.
void SetNameTableYield(void (*yield)());

// The most items a "Count" attribute reserves room for; larger counts still load item by item.
inline constexpr int MaxReservedItems = 1 << 18;

}  // namespace Veko
