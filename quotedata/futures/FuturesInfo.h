// Futures variety descriptions from the configuration folder.
//
// "DataIndex.json" lists, in "GroupInfo2List", the variety files to read; "CNFuturesInfo.json"
// (domestic) and "CMEFuturesInfo.json" (foreign) are read as well when present, and kept by
// variety code. Every description read is published as one array at DataAddress, and found by
// market and variety through its "12" (exchange code, a market's Code) and "2004" (variety).
// File names from the index never leave the configuration folder.
//
// Threads: Load runs on the component's timer steps, the look-ups on any thread. m_infoLock
// guards the three maps; BuildGroupInfo takes the market table's lock and a market's record
// lock inside it (info lock, table lock, record lock).
#pragma once

#include <string>
#include <unordered_map>

#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko {

class MarketTable;

class FuturesInfo {
public:
    static constexpr const wchar_t* DataAddress = L"jpath://KRLT/Veko/System/Quote/GroupInfo2/Data";
    static constexpr const wchar_t* InitFlagAddress = L"jpath://KRLT/Veko/System/Quote/GroupInfo2/InitFlag";
    static constexpr const wchar_t* IndexFileName = L"DataIndex.json";
    static constexpr const wchar_t* CNFileName = L"CNFuturesInfo.json";
    static constexpr const wchar_t* CMEFileName = L"CMEFuturesInfo.json";

    explicit FuturesInfo(MarketTable& table);
    FuturesInfo(const FuturesInfo&) = delete;
    FuturesInfo& operator=(const FuturesInfo&) = delete;

    // Made on first use over the process's market table; the component's uninitialisation
    // destroys it.
    static FuturesInfo& Instance();
    static void DestroyInstance();

    // Reads the files of the configuration folder and rebuilds everything.
    void Load();
    // Replaces the map of a named file ("CNFuturesInfo.json" or "CMEFuturesInfo.json") with the
    // document's descriptions by "2004"; other names change nothing.
    void StoreFuturesFile(const Json::Value& document, const std::wstring& name);
    // Rebuilds the market-and-variety map, then sets the published flag.
    void BuildGroupInfo(const Json::Value& descriptions);

    // The variety's letters compare without case (ASCII only); null when unknown.
    Json::Value GetGroupInfo(int marketId, const std::wstring& variety) const;
    // The entry of a named file by exact variety code; null for other names or unknown codes.
    Json::Value GetFuturesInfo(const std::wstring& fileName, const std::wstring& variety) const;

private:
    using DescriptionMap = std::unordered_map<std::wstring, Json::Value>;

    DescriptionMap* NamedMap(const std::wstring& name);
    const DescriptionMap* NamedMap(const std::wstring& name) const;

    MarketTable& m_table;
    DescriptionMap m_groupsByMarketVariety;
    DescriptionMap m_cnFuturesInfo;
    DescriptionMap m_cmeFuturesInfo;
    mutable Utility::RecMutex m_infoLock;
};

}  // namespace Veko
