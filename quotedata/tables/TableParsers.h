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

// "NameTable.xml" into one market; existing items stay. It reads Expat's UTF-8 texts directly,
// converting only the texts an item keeps.
class ItemDataXMLParser : public Utility::CommonParser {
public:
    explicit ItemDataXMLParser(MarketRecord& market) : m_market(market) {}

    // Parses the file and adds what it read; items are added in batches while the parse goes on,
    // so that the parse and the record store each keep their own working set in the cache.
    bool ReadFile(const std::wstring& path);

protected:
    void OnStartElementUtf8(const char* name, const char** attributes) override;
    void OnEndElementUtf8(const char* name) override;
    void OnCharacterDataUtf8(const char* text, int length) override;

private:
    // Where the reader stands among "/Root", "/Root/Stocks", "/Root/Stocks/Stock" and
    // "/Root/Stocks/Stock/AliasName": followed along the open elements, so that no handler
    // compares a path.
    enum Place { Top, InRoot, InStocks, InStock, InAliases, Elsewhere };
    Place CurrentPlace() const { return m_beyond == 0 ? static_cast<Place>(m_matched) : Elsewhere; }
    void EnterElement(const char* name);
    void LeaveElement();

    void ReadParameter(const char** attributes);
    void ResetItem();
    void CommitItem();
    void AddPendingItems();
    void AddAlias(const char* name);

    MarketRecord& m_market;
    // The open elements that follow the chain Root, Stocks, Stock, AliasName from the top, and
    // how many more are open below them.
    int m_matched { 0 };
    int m_beyond { 0 };
    BaseItemData m_item;
    // The text of the item's element being read, as Expat gave it.
    std::string m_text;
    bool m_keepText { false };
    std::wstring m_aliasName;
    // Items read and not yet added.
    std::vector<BaseItemData> m_pending;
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
