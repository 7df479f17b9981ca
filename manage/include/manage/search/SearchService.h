// SearchService: the search service, "Veko.Platform.Service.Search" (version 1), behind the
// keyboard search box. A query walks the lines of the category file in order, each kind of
// line with its matcher over the live index (SearchData), and answers at most 500 results:
// every category's exact hits, in line order, before any inexact one. The service also keeps
// the recent picks (51 at most, newest last) and the request ids and listeners that let a
// caller cancel a request and be told of its progress.
//
// The management component makes it, calls OnStart (Load: the category file, the index's
// category copies and messages) and LoadPinyinSupplement, then registers it.
//
// Threads: Search, BeginSearch, AddRecentPick and ReloadSearchData on the search box's
// user-interface thread (the only writers of the categories and the recent picks, so those
// take no lock); Load on the component's start-up before registration. The request lock
// (recursive) guards the next request id and the pending requests and is held by every single
// match test (taken for the tests of 64 items at a time), never across a whole query; the listener
// lock (recursive) guards the listeners.
// The two are never held together: CancelSearch leaves the request lock before it takes the
// listener lock. Listeners are called on the thread of CancelSearch or NotifySearchProgress.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manage/search/SearchData.h"
#include "manage/search/SearchItem.h"
#include "manage/search/SearchMatchers.h"
#include "sdk/component/SearchServiceI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace zrmanage {

inline constexpr const wchar_t* SearchServiceName = L"Veko.Platform.Service.Search";
inline constexpr std::size_t SearchResultLimit = 500;
inline constexpr std::size_t RecentPickLimit = 51;

class SearchService final : public Veko::Kernel::ServiceInterface,
                            public Veko::Interface::SearchServiceI,
                            private MatchTester {
public:
    using SearchUserHandle = Veko::Utility::Handle<Veko::Interface::SearchUserI>;
    using SearchResults = Veko::Interface::SearchResults;
    using SearchTextMap = Veko::Interface::SearchTextMap;

    // The indicators come from the process's formula engine unless a test gives a catalogue.
    explicit SearchService(std::shared_ptr<IndicatorCatalogue> catalogue = MakeQRCalcCatalogue());
    ~SearchService() override;

    // The category file, the index's category copies, the index's messages.
    void Load();
    // The hook the component calls after making the service: Load.
    void OnStart() override;

    void AddSearchUser(SearchUserHandle user) override;
    void RemoveSearchUser(SearchUserHandle user) override;
    void Search(SearchUserHandle user, const std::wstring& query, std::int32_t& requestId, SearchResults& results,
                const SearchTextMap& extra) override;
    std::shared_ptr<SearchResults> BeginSearch(SearchUserHandle user, const std::wstring& query,
                                               std::int32_t& requestId) override;
    void AddRecentPick(const Veko::Interface::SearchResultItem& item) override;
    std::shared_ptr<std::map<std::wstring, SearchResults>> FindItems(const std::wstring& query, std::int32_t kinds,
                                                                      const std::vector<std::wstring>& options,
                                                                      std::int32_t* count,
                                                                      const SearchTextMap& extra) override;
    void CancelSearch(std::int32_t requestId, const SearchTextMap& extra) override;
    void NotifySearchProgress(std::int32_t requestId, const SearchTextMap& info, const SearchTextMap& extra) override;
    // A relative path is read against the program folder.
    void LoadPinyinSupplement(const std::wstring& iniPath, const std::wstring& section,
                              const SearchTextMap& extra) override;
    // Reads the category file again: which kinds the next queries consult, and in which order.
    // The index, its category copies and the recent picks stay.
    void ReloadSearchData() override;

    // What the service holds, for its owner's checks.
    const SearchCategories& Categories() const { return m_categories; }
    std::size_t RecentIndex() const { return m_recentIndex; }
    // The list at RecentIndex, empty when there is none.
    const SearchItems& RecentPicks() const;
    SearchData& Data() { return m_data; }
    // Letter A to Z.
    std::wstring PyLevel2Row(wchar_t letter) const;
    std::map<wchar_t, std::wstring> PinyinSupplement() const;
    // Requests between their search and its end.
    std::size_t PendingCount() const;

private:
    struct PendingSearch {
        std::int32_t RequestId { 0 };
        SearchUserHandle Listener;
        std::string Query;
        std::vector<std::wstring> PendingTypes;
    };
    using Guard = std::lock_guard<Veko::Utility::RecMutex>;

    // MatchTester: MatchText, the request lock held by the matchers around runs of tests.
    int MatchText(std::wstring_view candidate, std::int32_t requestId, int flags, int& score,
                  const std::wstring& query) override;
    void HoldForItem() override;
    void ReleaseItem() override;

    void LoadCategoryFile();
    void LoadPyLevel2();
    // Search's first steps: a new id, and the record of a request whose trimmed query is not
    // blank; false for a blank one.
    bool OpenRequest(const SearchUserHandle& user, const std::wstring& query, std::int32_t& requestId);
    // Search's last step: the record goes when no result type is outstanding.
    void CloseRequest(std::int32_t requestId);
    void RunQuery(const std::wstring& query, std::int32_t requestId, SearchResults& results);

    SearchData m_data;
    SearchCategories m_categories;
    std::vector<SearchItems> m_categoryLists;
    std::size_t m_recentIndex { 0 };

    mutable Veko::Utility::RecMutex m_listenerLock;
    std::vector<SearchUserHandle> m_listeners;
    mutable Veko::Utility::RecMutex m_requestLock;
    std::vector<PendingSearch> m_pending;
    std::int32_t m_nextRequestId { 0 };

    std::map<wchar_t, std::wstring> m_pinyinSupplement;
    std::array<std::wstring, 26> m_pyLevel2;
};

}  // namespace zrmanage
