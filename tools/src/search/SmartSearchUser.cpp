#include "tools/search/SmartSearchUser.h"

#include <string>
#include <utility>

#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/util/TextSplit.h"

namespace zrtools {

using Veko::Interface::SearchResultItem;
using Veko::Interface::SearchResults;
using Veko::Interface::SearchTextMap;

namespace {

const std::wstring& TextOf(const SearchTextMap& map, const wchar_t* key)
{
    static const std::wstring none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

SearchResultItem MakeItem(std::int32_t kind, std::int32_t market, const std::wstring& key, const std::wstring& name)
{
    SearchResultItem item;
    item.Kind = kind;
    item.MarketID = market;
    item.Code = key;
    item.Target = key;
    item.Key = key;
    item.Name = name;
    return item;
}

}  // namespace

void SmartSearchUser::Bind(HWND popup)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_popup = popup;
    if (!popup) m_queue.clear();
}

void SmartSearchUser::SetCurrentRequest(std::int32_t requestId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requestId = requestId;
    m_queue.clear();
}

std::vector<SmartSearchUser::LateItems> SmartSearchUser::TakeLateItems()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::exchange(m_queue, {});
}

SearchResults SmartSearchUser::ItemsOf(const std::vector<SearchTextMap>& results)
{
    SearchResults items;
    if (results.empty()) return items;
    const std::wstring& type = TextOf(results[0], L"Type");
    if (type == L"Code") {
        std::vector<std::wstring> markets;
        SplitText(TextOf(results[0], L"Market ID"), L",", markets);
        for (std::size_t i = 1; i < results.size() && i - 1 < markets.size(); ++i) {
            const std::int32_t market = platform::WcsToLong(markets[i - 1].c_str(), nullptr, 10);
            for (const auto& [key, name] : results[i])
                items.push_back(MakeItem(Veko::Interface::SearchKindContract, market, key, name));
        }
        return items;
    }
    const std::int32_t kind = type == L"Index"      ? Veko::Interface::SearchKindIndicator
                              : type == L"Function" ? Veko::Interface::SearchKindFunction
                                                    : 0;
    if (kind == 0 || results.size() < 2) return items;
    for (const auto& [key, name] : results[1]) items.push_back(MakeItem(kind, 0, key, name));
    return items;
}

void SmartSearchUser::OnSearchResult(std::int32_t requestId, const std::vector<SearchTextMap>& results, SearchTextMap&)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_popup || requestId != m_requestId) return;
    }
    SearchResults items = ItemsOf(results);
    if (items.empty()) return;
    HWND popup;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_popup || requestId != m_requestId) return;
        m_queue.push_back({ requestId, std::move(items) });
        popup = m_popup;
    }
    ::PostMessageW(popup, LateSearchItemsMsg, 0, 0);
}

}  // namespace zrtools
