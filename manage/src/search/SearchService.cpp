/*
 * Runs searches over the item lists held by m_data and keeps the open requests, the listeners and
 * the recent picks. Load reads the category lines first, because their order and labels decide
 * which matchers RunQuery calls and which lines m_data receives. A search opens a request, lets
 * the matchers fill two result maps, copies them out in order and closes the request.
 * m_requestLock guards the pending requests and m_listenerLock the listeners; CancelSearch takes
 * them one after the other, not nested.
 */
#include "manage/search/SearchService.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "manage/search/SearchCategoryFile.h"
#include "manage/search/SearchMatching.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/MapText.h"
#include "sdk/util/TextSplit.h"

namespace zrmanage {

namespace {

using Veko::Interface::SearchResultItem;

constexpr const wchar_t* PyIniPath = L"..\\CFG\\py.ini";
constexpr const wchar_t* PyIniSection = L"PYLEVEL2";
constexpr DWORD PyIniReadUnits = 1024;
constexpr DWORD SupplementReadUnits = 512;

// The supplement's lists before the ini file adds to them.
constexpr struct {
    wchar_t letter;
    const wchar_t* characters;
} BuiltInSupplement[] = {
    { L'C', L"重宸" }, { L'F', L"孚" }, { L'G', L"轧辊" }, { L'H', L"隍寰桦晖行" }, { L'J', L"骥窖" },
    { L'K', L"坤" },   { L'L', L"漯泸浏榈锂" }, { L'M', L"岷茉" }, { L'Q', L"琦琪" }, { L'R', L"榕" },
    { L'S', L"汕" },   { L'T', L"沱钛钽" }, { L'X', L"鑫" }, { L'Y', L"甬兖" }, { L'Z', L"藏圳酯" },
};

// A path that starts with a slash is taken as it is; any other, an empty one included, is joined
// to the program folder.
std::wstring ProgramRelative(const std::wstring& path)
{
    return !path.empty() && (path[0] == L'/') ? path : platform::JoinPath(platform::GetProgramFolder(), path);
}

// The value of the letter's key, empty when there is none.
std::wstring ReadLetter(const std::wstring& path, const std::wstring& section, wchar_t letter, DWORD units)
{
    std::vector<wchar_t> buffer(units, L'\0');
    const wchar_t key[] = { letter, L'\0' };
    // The size counts characters and includes the terminating NUL, so a longer value is cut to
    // units - 1 characters and the buffer can be read as a plain string.
    GetPrivateProfileStringW(section.c_str(), key, L"", buffer.data(), units, path.c_str());
    return buffer.data();
}

}  // namespace

SearchService::SearchService(std::shared_ptr<IndicatorCatalogue> catalogue)
    : ServiceInterface(SearchServiceName, 1), m_data(std::move(catalogue))
{
    LoadPyLevel2();
}

SearchService::~SearchService() = default;

void SearchService::Load()
{
    // The lines must be read before they are shared out, since DistributeCategories works on
    // m_categories.
    LoadCategoryFile();
    m_data.DistributeCategories(m_categories);
    m_data.RegisterSearchMessages();
}

void SearchService::OnStart() { Load(); }

void SearchService::LoadCategoryFile()
{
    // The qualified name is needed: inside the class the plain one would find this method instead
    // of the free function.
    m_categories = zrmanage::LoadCategoryFile(CategoryFilePath());
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        // If several labels begin this way, the last one holds the recent picks.
        if (BeginsWith(m_categories[i].Label, L"最近选中")) m_recentIndex = i;
    }
    // The lists only grow, so picks already stored under an index survive a reload that finds
    // fewer lines.
    if (m_categoryLists.size() < m_categories.size()) m_categoryLists.resize(m_categories.size());
}

void SearchService::LoadPyLevel2()
{
    const std::wstring path = ProgramRelative(PyIniPath);
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring value = ReadLetter(path, PyIniSection, letter, PyIniReadUnits);
        // A letter without a value keeps the row it had.
        if (!value.empty()) m_pyLevel2[letter - L'A'] = SearchText(value);
    }
}

// Reads the lines again for RunQuery, but neither shares them out to m_data nor registers messages
// as Load does.
void SearchService::ReloadSearchData() { LoadCategoryFile(); }

void SearchService::AddSearchUser(SearchUserHandle user)
{
    if (!user) return;
    Guard guard(m_listenerLock);
    // Duplicates are not filtered: a listener added twice is called twice by CancelSearch and has
    // to be removed twice.
    m_listeners.push_back(std::move(user));
}

void SearchService::RemoveSearchUser(SearchUserHandle user)
{
    // Declared before the guard so that it is destroyed after it: this reference to the listener
    // is dropped once m_listenerLock is free.
    SearchUserHandle removed;
    Guard guard(m_listenerLock);
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [&](const SearchUserHandle& listener) { return listener.get() == user.get(); });
    if (found == m_listeners.end()) return;
    removed = std::move(*found);
    m_listeners.erase(found);
}

bool SearchService::OpenRequest(const SearchUserHandle& user, const std::wstring& query, std::int32_t& requestId)
{
    Guard guard(m_requestLock);
    requestId = m_nextRequestId;
    // The sum is made in unsigned arithmetic because signed overflow is undefined; after the
    // largest id the count goes on from the smallest negative one.
    m_nextRequestId = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nextRequestId) + 1u);
    const std::wstring trimmed = TrimText(query, L" \t\r\n");
    // A blank query has used up an id by now, but leaves no pending entry, so the callers must not
    // close it.
    if (trimmed.empty()) return false;
    m_pending.push_back({ requestId, user, platform::WideToAnsi(trimmed), {} });
    return true;
}

void SearchService::CloseRequest(std::int32_t requestId)
{
    Guard guard(m_requestLock);
    const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&](const PendingSearch& pending) { return pending.RequestId == requestId; });
    if (found == m_pending.end()) return;
    // An entry that still waits for types is kept with its list emptied; the next completion
    // message that names a type, or CancelSearch, then removes it.
    if (found->PendingTypes.empty())
        m_pending.erase(found);
    else
        found->PendingTypes.clear();
}

// Runs to the end before it returns, so the results are ready for the caller. The request lock is
// free between the steps, which lets the matchers take it for each item.
void SearchService::Search(SearchUserHandle user, const std::wstring& query, std::int32_t& requestId,
                           SearchResults& results, const SearchTextMap&)
{
    if (!OpenRequest(user, query, requestId)) return;
    RunQuery(query, requestId, results);
    CloseRequest(requestId);
}

// A null return tells the caller that the query was blank; requestId is set in either case.
std::shared_ptr<SearchService::SearchResults> SearchService::BeginSearch(SearchUserHandle user, const std::wstring& query,
                                                                         std::int32_t& requestId)
{
    if (!OpenRequest(user, query, requestId)) return nullptr;
    CloseRequest(requestId);
    return std::make_shared<SearchResults>();
}

void SearchService::RunQuery(const std::wstring& query, std::int32_t requestId, SearchResults& results)
{
    const int classes = GetCharClassMask(query);
    SearchResultMap exact, ranked;
    std::set<std::wstring> seen;
    for (std::size_t j = 0; j < m_categories.size(); ++j) {
        const std::wstring& label = m_categories[j].Label;
        // A label that occurs twice is searched once, under the index of its first line; a second
        // run would repeat its results.
        if (!seen.insert(label).second) continue;
        const MatchRequest request { *this, requestId, query, classes, static_cast<std::int32_t>(j), exact, ranked };
        // The labels are told apart by how they begin, so "交易合约" does not fall into the "合约"
        // branch. A label that fits no branch, such as that of the recent picks, is passed over.
        if (BeginsWith(label, L"快捷键"))
            MatchShortcutKeys(request, *m_data.FunctionKeyItems());
        else if (BeginsWith(label, L"指标"))
            MatchIndicators(request, *m_data.IndicatorItems());
        else if (BeginsWith(label, L"板块"))
            MatchBlocks(request, *m_data.BlockItems());
        else if (BeginsWith(label, L"页面"))
            MatchPages(request, *m_data.PageItems());
        else if (BeginsWith(label, L"合约"))
            MatchContracts(request, *m_data.ContractSlotMap());
        else if (BeginsWith(label, L"交易合约"))
            MatchTradeContracts(request, *m_data.TradeContractItems());
    }
    std::size_t appended = 0;
    // All of exact goes out before any of ranked, each in the order of its keys, so the limit cuts
    // the tail of ranked first. It counts what is appended here, not what results already held.
    for (SearchResultMap* map : { &exact, &ranked }) {
        for (auto& [position, list] : *map) {
            for (SearchResultItem& item : list) {
                if (appended == SearchResultLimit) return;
                results.push_back(std::move(item));
                ++appended;
            }
        }
    }
}

// The matchers call it between HoldForItem and ReleaseItem, which hold the request lock.
int SearchService::MatchText(std::wstring_view candidate, std::int32_t, int flags, int& score, const std::wstring& query)
{
    return zrmanage::MatchText(candidate, flags, score, query);
}

// Must be paired with ReleaseItem on the same thread. Holding the lock for one item at a time lets
// other threads open or cancel requests while a long list is scanned.
void SearchService::HoldForItem() { m_requestLock.lock(); }

void SearchService::ReleaseItem() { m_requestLock.unlock(); }

// Keeps the picks from oldest to newest, with no two alike in code, name and market.
void SearchService::AddRecentPick(const SearchResultItem& item)
{
    if (m_recentIndex >= m_categoryLists.size()) return;
    SearchItems& picks = m_categoryLists[m_recentIndex];
    const auto same = std::find_if(picks.begin(), picks.end(), [&](const SearchItem& pick) {
        return pick.Code == item.Code && pick.Name == item.Name && pick.MarketID == item.MarketID;
    });
    // The old copy goes before the size is tested, so picking an item again from a full list moves
    // it to the end and pushes no other pick out.
    if (same != picks.end()) picks.erase(same);
    if (picks.size() >= RecentPickLimit) picks.erase(picks.begin());
    SearchItem pick;
    pick.Key = SearchText(item.Key);
    pick.Code = SearchText(item.Code);
    pick.Name = SearchText(item.Name);
    pick.Target = SearchText(item.Target);
    pick.Category = SearchText(item.Category);
    pick.MarketID = item.MarketID;
    pick.Kind = item.Kind;
    picks.push_back(std::move(pick));
}

const SearchItems& SearchService::RecentPicks() const
{
    static const SearchItems none;
    // The reference points into m_categoryLists, so a later pick or a reload can change what it
    // shows or end its validity. The empty list is static so that it outlives the call.
    return m_recentIndex < m_categoryLists.size() ? m_categoryLists[m_recentIndex] : none;
}

std::shared_ptr<std::map<std::wstring, SearchService::SearchResults>> SearchService::FindItems(
    const std::wstring&, std::int32_t, const std::vector<std::wstring>& options, std::int32_t* count, const SearchTextMap&)
{
    // The options are read; nothing is searched with them.
    (void)ParseMatchOptions(options);
    // The caller may pass no count; the returned map is empty but not null.
    if (count) *count = 0;
    return std::make_shared<std::map<std::wstring, SearchResults>>();
}

void SearchService::CancelSearch(std::int32_t requestId, const SearchTextMap&)
{
    {
        // The inner block frees the request lock before the listeners are called. An unknown or
        // finished id returns here and nobody is told.
        Guard guard(m_requestLock);
        const auto found = std::find_if(m_pending.begin(), m_pending.end(),
                                        [&](const PendingSearch& pending) { return pending.RequestId == requestId; });
        if (found == m_pending.end()) return;
        m_pending.erase(found);
    }
    Guard guard(m_listenerLock);
    // The callbacks run with m_listenerLock held, and m_listeners must not change during the loop.
    for (const SearchUserHandle& listener : m_listeners) {
        if (!listener) continue;
        SearchTextMap reply;
        listener->OnSearchResult(requestId, { SearchTextMap() }, reply);
    }
}

void SearchService::NotifySearchProgress(std::int32_t requestId, const SearchTextMap& info, const SearchTextMap&)
{
    Guard guard(m_requestLock);
    const auto find = [&] {
        return std::find_if(m_pending.begin(), m_pending.end(),
                            [&](const PendingSearch& pending) { return pending.RequestId == requestId; });
    };
    auto found = find();
    if (found == m_pending.end()) return;
    // The handle is copied, so the listener stays alive even if its callback removes the entry.
    // The callback runs under m_requestLock, so cancelling from inside it needs a lock that one
    // thread can take twice.
    if (const SearchUserHandle listener = found->Listener) {
        SearchTextMap reply;
        listener->OnSearchResult(requestId, { info }, reply);
    }
    if (info.empty()) return;
    const std::wstring& type = GetMapText(info, L"Type");
    if (GetMapText(info, L"Complete") != L"True" || type.empty()) return;
    // The listener may have ended the request meanwhile.
    found = find();
    if (found == m_pending.end()) return;
    auto& types = found->PendingTypes;
    // With "A" and "B" waiting, completing "A" leaves the request open and completing "B" removes
    // it. A request that waits for nothing is removed by the first completion that names a type.
    if (const auto at = std::find(types.begin(), types.end(), type); at != types.end()) types.erase(at);
    if (types.empty()) m_pending.erase(found);
}

void SearchService::LoadPinyinSupplement(const std::wstring& iniPath, const std::wstring& section, const SearchTextMap&)
{
    // Starting from the built-in lists each time keeps repeated loads from appending the same
    // characters twice.
    m_pinyinSupplement.clear();
    for (const auto& entry : BuiltInSupplement) m_pinyinSupplement[entry.letter] = entry.characters;
    const std::wstring path = ProgramRelative(iniPath);
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        const std::wstring value = ReadLetter(path, section, letter, SupplementReadUnits);
        // Adds to the built-in characters, or creates the entry for a letter that has none, such
        // as A.
        if (!value.empty()) m_pinyinSupplement[letter] += value;
    }
}

std::wstring SearchService::PyLevel2Row(wchar_t letter) const
{
    // The range test guards the array index; a lowercase letter gives an empty row.
    return letter >= L'A' && letter <= L'Z' ? m_pyLevel2[letter - L'A'] : std::wstring();
}

std::map<wchar_t, std::wstring> SearchService::PinyinSupplement() const { return m_pinyinSupplement; }

std::size_t SearchService::PendingCount() const
{
    Guard guard(m_requestLock);
    return m_pending.size();
}

}  // namespace zrmanage
