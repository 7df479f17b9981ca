// The instrument list of a hot-rankings page and its orderings. The engine builds the list of
// a ranking scope (a block, or one main contract per variety of the foreign futures), asks the
// quote subscription service for just the fields a ranking needs, and orders the list by a
// ranking category, the instruments of markets in state 2 and those with a price first. It
// tells its display by posting 11025 {code, data, 0} to the display's window:
//
//   2045  the list came from the scope cache, or the foreign main contracts were chosen
//   2046  a ranking request's data arrived and the list was refreshed and ordered
//   2047  a block scope's list (data: the scope) was built and is not empty
//
// Threads: the user-interface thread only; the display hands every arrived request key there
// before calling OnRankingData, so the engine takes no lock. RankingScopeCache has its own.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "rankings/HotRankEntry.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrfunc {

// The window message of the engine's notices and their codes.
inline constexpr UINT HotRankingNoticeMsg = 11025;
inline constexpr std::int32_t RankingListFromCache = 2045;
inline constexpr std::int32_t RankingDataArrived = 2046;
inline constexpr std::int32_t RankingBlockListBuilt = 2047;

// The ranking scopes of "热点排名.排名种类".
inline constexpr int StockRankingScope = 81;
inline constexpr int DomesticFuturesScope = 810;
inline constexpr int ForeignFuturesScope = 820;

class HotRankingEngine {
public:
    // Reads the market collections of the shared data tree, once.
    HotRankingEngine();

    // Where the notices go: the display's window, posted while its content window is alive.
    void SetNotifyTarget(HWND window, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& contentWindow);

    // Rebuilds the list of the scope; answers the keys of the requests the display must pass
    // to OnRankingData when their data arrive.
    std::set<std::wstring> BuildScopeList(int scope);
    // Asks for the fields of the ranking kind, for the named block or, when the name is
    // empty, for the listed instruments; the request's key, empty without the service.
    std::wstring RequestRanking(int kind, const std::wstring& blockName);
    // The data of a request arrived. A key that was never requested, or came before, does
    // nothing.
    void OnRankingData(const std::wstring& key);
    // Computes every entry's value of the category and orders the list.
    void SortByCategory(int category, bool ascending);

    const std::vector<HotRankEntry>& Entries() const { return m_entries; }
    std::vector<HotRankEntry>& Entries() { return m_entries; }

    // The market identifiers of the three collections, members that are not identifiers
    // left out; the all-futures and foreign ones are null when the tree lacks them.
    const Json::Value& DomesticMarkets() const { return m_domestic; }
    std::set<int> ForeignMarkets() const;

private:
    void BuildBlockList(const std::wstring& blockId, int scope);
    std::set<std::wstring> RequestForeignFields();
    void ChooseMainContracts(const std::vector<int>& markets);
    void Notify(std::int32_t code, std::int32_t data) const;

    std::vector<HotRankEntry> m_entries;
    HWND m_window { nullptr };
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_contentWindow;
    Json::Value m_domestic;
    Json::Value m_allFutures;
    Json::Value m_foreign;
    std::map<std::wstring, std::vector<int>> m_pendingMarkets;
    std::map<std::wstring, int> m_pendingScopes;
    std::map<std::wstring, int> m_pendingRankings;
};

}  // namespace zrfunc
