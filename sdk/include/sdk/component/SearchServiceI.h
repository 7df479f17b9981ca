// The search service, "Veko.Platform.Service.Search": what the keyboard search box lists while
// the user types (instruments, trade contracts, function keys, indicators, blocks, pages),
// matched by code, name or pinyin initials, and the list of recent picks. The management
// component provides it.
//
// Some callers know the operations under other names; they are the same slots:
//   PrepareCatalogue  -> ReloadSearchData
//   AddRecentItem     -> AddRecentPick
// and read the result's columns as: first column `Code`, code text `Target`, third column
// `Category`, identity `Key`, main-contract mark `ItemMark`.
//
// Calls come from the search box's user-interface thread; answers to a listener may come on
// another thread. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {

using SearchTextMap = std::map<std::wstring, std::wstring>;

// Kind bits of a result.
inline constexpr std::int32_t SearchKindContract = 1;
inline constexpr std::int32_t SearchKindContractSecond = 2;
inline constexpr std::int32_t SearchKindIndicator = 4;
inline constexpr std::int32_t SearchKindFunction = 8;
inline constexpr std::int32_t SearchKindShortcut = 16;
inline constexpr std::int32_t SearchKindBlock = 32;
inline constexpr std::int32_t SearchKindInstruction = 64;

// Most characters of a result's texts: longer ones are cut.
inline constexpr std::size_t SearchTextLimit = 63;

// One entry of a search answer, a value.
struct SearchResultItem {
    std::int32_t Kind { 0 };
    // The parameters of an instruction kind, or null. Shared with the service's index, so a
    // reload of the index never frees a map that a caller still holds.
    std::shared_ptr<const SearchTextMap> Params;
    // The first column: a contract's code, a function key's typed code, a block's name.
    std::wstring Code;
    std::wstring Name;
    // The code text: a contract's quote code, an instruction name, a block id.
    std::wstring Target;
    // The third column.
    std::wstring Category;
    // The identity: what the item is filed under.
    std::wstring Key;
    std::int32_t MarketID { 0 };
    // 1 the main contract, 2 the second main contract.
    std::int32_t ItemMark { 0 };
    // 0 an exact hit; larger is a weaker one.
    std::int32_t Score { 0 };
};

using SearchResults = std::vector<SearchResultItem>;

// A caller of the search service that is told about its requests.
class SearchUserI : public virtual Utility::Shared {
public:
    // results[0] is the information map ("Type", "Complete", and for "Code" "Market ID"), the
    // further maps the items it announces; a cancelled request gets one empty map. `reply`
    // starts empty and is dropped after the call.
    virtual void OnSearchResult(std::int32_t requestId, const std::vector<SearchTextMap>& results,
                                SearchTextMap& reply) = 0;
};

class SearchServiceI : public virtual ServiceInterfaceI {
public:
    // A user added twice stays twice.
    virtual void AddSearchUser(Utility::Handle<SearchUserI> user) = 0;
    // Removes the first handle of the same object.
    virtual void RemoveSearchUser(Utility::Handle<SearchUserI> user) = 0;
    // Gives the request a new id (also for a blank query, which searches nothing) and appends
    // at most 500 results to `results`, exact hits first. `extra` is not read.
    virtual void Search(Utility::Handle<SearchUserI> user, const std::wstring& query, std::int32_t& requestId,
                        SearchResults& results, const SearchTextMap& extra) = 0;
    // Opens a request without searching: an empty list, or null for a blank query.
    virtual std::shared_ptr<SearchResults> BeginSearch(Utility::Handle<SearchUserI> user, const std::wstring& query,
                                                       std::int32_t& requestId) = 0;
    // Moves the pick to the end of the recent picks, which keep 51 at most.
    virtual void AddRecentPick(const SearchResultItem& item) = 0;
    // Reads the match options and answers an empty map; `query`, `kinds` and `extra` are not
    // read. `count`, when given, is set to 0.
    virtual std::shared_ptr<std::map<std::wstring, SearchResults>> FindItems(const std::wstring& query, std::int32_t kinds,
                                                                             const std::vector<std::wstring>& options,
                                                                             std::int32_t* count,
                                                                             const SearchTextMap& extra) = 0;
    // Drops the pending request and tells every added user; `extra` is not read.
    virtual void CancelSearch(std::int32_t requestId, const SearchTextMap& extra) = 0;
    // Hands the information map to the request's user; `extra` is not read.
    virtual void NotifySearchProgress(std::int32_t requestId, const SearchTextMap& info, const SearchTextMap& extra) = 0;
    // The supplement of pinyin initials in the INI file's section; `extra` is not read.
    virtual void LoadPinyinSupplement(const std::wstring& iniPath, const std::wstring& section,
                                      const SearchTextMap& extra) = 0;
    // Reloads the search data, as the search box does before a session.
    virtual void ReloadSearchData() = 0;
};

}  // namespace Veko::Interface
