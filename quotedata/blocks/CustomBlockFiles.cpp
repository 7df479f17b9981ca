// The custom-block and recent-view files of the block store.
#include <algorithm>
#include <mutex>
#include <set>

#include "blocks/BlockMgr.h"
#include "blocks/ViewDates.h"
#include "platform/codec.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr const wchar_t* CustomFieldsKey = L"__CustomFields";
constexpr const wchar_t* ViewDateKey = L"ViewDate";

// A member read as text: a string as it stands, an integer in decimal, anything else empty.
std::wstring TextMember(const Json::Value& object, const wchar_t* key)
{
    if (!object.isObject()) return {};
    const Json::Value& member = object[key];
    if (member.isString()) return member.asString();
    if (member.isInt64()) return std::to_wstring(member.asInt64());
    return {};
}

// The further property keys named in a "__CustomFields" text.
std::vector<std::wstring> CustomFieldNames(const std::wstring& text)
{
    std::vector<std::wstring> names;
    // A failed split leaves no names, whatever it had already put into the list.
    if (!SplitText(text, L",", names)) names.clear();
    return names;
}

// Blocks go into the file in the order of their ids' UTF-16 code units.
bool Utf16Less(const std::wstring& a, const std::wstring& b)
{
    // Comparing wide strings directly can differ where wchar_t has 32 bits: U+1F600 is the larger
    // code point than U+FF21, but its first UTF-16 unit, D83D, sorts before FF21.
    return platform::WideToUtf16(a) < platform::WideToUtf16(b);
}

STKPTR StockOf(const Json::Value& entry)
{
    STKPTR key;
    key.FromJson(entry);
    return key;
}

}  // namespace

// Builds the file form of one block from its properties and its instruments, then adds the entries
// that ResolveStocks set aside at load time. Without them, a save made while a market is absent
// from the table would drop those instruments from the file.
Json::Value BlockMgr::SavedBlockObject(const std::wstring& id, const Block& block, bool withNumber) const
{
    Json::Value object(Json::objectValue);
    object[L"ID"] = block.GetIdentity();
    object[L"Name"] = block.GetName();
    object[L"Title"] = block.GetTitle();
    if (withNumber) object[L"BlockNo"] = block.GetProperty(L"BlockNo");
    object[L"CreatedTime"] = block.GetProperty(L"CreatedTime");
    const std::wstring fields = block.GetProperty(CustomFieldsKey);
    // Each name in the text is a property saved as a member of its own; "Color,Note" adds the
    // members Color and Note. The text itself is saved too, since the load functions learn the
    // names from it.
    for (const std::wstring& name : CustomFieldNames(fields)) object[name] = block.GetProperty(name);
    object[CustomFieldsKey] = fields;

    Json::Value stocks(Json::arrayValue);
    const std::vector<STKPTR> listed = block.GetStocks();
    for (const STKPTR& stock : listed) stocks.append(stock.ToJson());
    const auto aside = m_unresolved.find(id);
    if (aside != m_unresolved.end()) {
        // An instrument that has joined the block since the load is already in the list, so its
        // set-aside entry is left out and the file does not name it twice.
        const std::set<STKPTR> present(listed.begin(), listed.end());
        for (const Json::Value& entry : aside->second) {
            if (!present.contains(StockOf(entry))) stocks.append(entry);
        }
    }
    object[L"Stocks"] = std::move(stocks);
    return object;
}

// Sorts saved entries into three groups: those the market table knows are returned as keys in file
// order, those it does not know but that carry a code go to unresolved as raw JSON, and entries
// without a code are dropped.
std::vector<STKPTR> BlockMgr::ResolveStocks(const Json::Value& stocks, std::vector<Json::Value>& unresolved) const
{
    std::vector<STKPTR> kept;
    // The table lock is held over the whole loop and each market's items lock is taken inside it.
    // Code that needs both has to keep this order.
    Guard table(m_table.TableLock);
    for (const Json::Value& entry : stocks) {
        STKPTR key;
        key.FromJson(entry);
        if (const MarketRecord* market = m_table.FindMarket(key.MarketID)) {
            Guard items(market->ItemsLock);
            if (m_table.ResolveStockKey(key)) {
                kept.push_back(std::move(key));
                continue;
            }
        }
        if (entry.isObject() && !key.VKCode.empty()) unresolved.push_back(entry);
    }
    return kept;
}

bool BlockMgr::SaveCustomBlocks(const std::wstring& path)
{
    Guard guard(m_lock);
    std::vector<std::wstring> ids = FindBlocks({ { CategoryKey, CustomCategory } });
    std::sort(ids.begin(), ids.end(), Utf16Less);
    Json::Value file(Json::arrayValue);
    for (const std::wstring& id : ids) {
        // SaveRecentViewBlock writes this block to a file of its own.
        if (id == RecentViewBlockId) continue;
        if (const auto block = FindStored(id)) file.append(SavedBlockObject(id, *block, true));
    }
    return Utility::WriteJsonFile(path, file, {});
}

void BlockMgr::LoadCustomBlocks(const std::wstring& path)
{
    Guard guard(m_lock);
    const Json::Value file = Utility::ReadJsonFile(path, {});
    // Anything but an array leads to a single default custom block. An empty array does not come
    // here; it just loads no elements.
    if (!file.isArray()) {
        const auto block = GetOrCreateBlock(DefaultCustomBlockId);
        block->SetCustomTitle();
        block->SetProperty(CategoryKey, CustomCategory);
        block->SetDefaultName();
        block->SetCreatedTime(L"0000-00-00 00:00:00");
        RefreshDefaultCustomBlock();
        return;
    }
    // The first pass finds the highest number in use, so that the second can number the remaining
    // blocks above it. With the numbers 3, none, 7, none, the two blocks without one get 8 and 9.
    int highest = 0;
    for (const Json::Value& element : file) {
        const std::wstring number = TextMember(element, L"BlockNo");
        if (!number.empty()) highest = std::max(highest, WStringToInt(number));
    }
    for (const Json::Value& element : file) {
        const std::wstring id = TextMember(element, L"ID");
        // Erasing comes before GetOrCreateBlock so that the file's values do not mix with
        // properties left from an earlier load. If two elements share an id, the later one counts.
        Erase(id);
        const auto block = GetOrCreateBlock(id);
        block->SetName(TextMember(element, L"Name"));
        block->SetTitle(TextMember(element, L"Title"));
        const std::wstring number = TextMember(element, L"BlockNo");
        block->SetProperty(L"BlockNo", number.empty() ? IntToWString(++highest) : number);
        block->SetCreatedTime(TextMember(element, L"CreatedTime"));
        block->SetProperty(CategoryKey, CustomCategory);
        const std::wstring fields = TextMember(element, CustomFieldsKey);
        for (const std::wstring& name : CustomFieldNames(fields)) block->SetProperty(name, TextMember(element, name.c_str()));
        block->SetProperty(CustomFieldsKey, fields);

        std::vector<Json::Value> unresolved;
        // The member lookup needs an object, so the type test has to come first.
        if (element.isObject() && element[L"Stocks"].isArray())
            block->SetStocks(ResolveStocks(element[L"Stocks"], unresolved));
        // Entries set aside by an earlier load must go when this load has none, or the next save
        // would write them back.
        if (unresolved.empty()) {
            m_unresolved.erase(id);
        } else {
            m_unresolved[id] = std::move(unresolved);
        }
    }
    RefreshDefaultCustomBlock();
}

void BlockMgr::SaveRecentViewBlock(const std::wstring& path)
{
    Guard guard(m_lock);
    const auto block = FindStored(RecentViewBlockId);
    if (!block) return;
    Json::Value object = SavedBlockObject(RecentViewBlockId, *block, false);
    const std::wstring today = ViewDates::Format(ViewDates::Today());
    for (Json::Value& entry : object[L"Stocks"]) {
        // Set-aside entries are appended in their raw form and keep the date they came with. Other
        // entries get the date remembered for them, or today's when there is none.
        if (entry.isMember(ViewDateKey)) continue;
        const auto dated = m_viewDates.find(StockOf(entry));
        entry[ViewDateKey] = dated == m_viewDates.end() ? today : dated->second;
    }
    Json::Value file(Json::arrayValue);
    file.append(std::move(object));
    Utility::WriteJsonFile(path, file, {});
}

void BlockMgr::LoadRecentViewBlock(const std::wstring& path, int days)
{
    Guard guard(m_lock);
    const Json::Value file = Utility::ReadJsonFile(path, {});
    // A file without a usable first element leaves the block and the remembered dates as they
    // were.
    if (!file.isArray() || file.empty() || !file[0].isObject()) return;
    const Json::Value& element = file[0];
    const auto today = ViewDates::Today();

    Json::Value recent(Json::arrayValue);
    if (element[L"Stocks"].isArray()) {
        for (const Json::Value& entry : element[L"Stocks"]) {
            // The limit is inclusive: with days at 3, an entry viewed three days ago stays and one
            // viewed four days ago goes. A negative days counts as 0.
            if (ViewDates::AgeInDays(TextMember(entry, ViewDateKey), today) <= std::max(days, 0)) recent.append(entry);
        }
    }
    std::vector<Json::Value> unresolved;
    const std::vector<STKPTR> kept = ResolveStocks(recent, unresolved);
    m_viewDates.clear();
    // Dates are keyed by what StockOf reads from the entry, the same way SaveRecentViewBlock looks
    // up set-aside entries. Unresolved entries are included, and a repeated instrument keeps its
    // first date.
    for (const Json::Value& entry : recent) {
        const std::wstring date = TextMember(entry, ViewDateKey);
        if (!date.empty()) m_viewDates.emplace(StockOf(entry), date);
    }

    const auto block = GetOrCreateBlock(RecentViewBlockId);
    block->SetName(TextMember(element, L"Name"));
    block->SetTitle(TextMember(element, L"Title"));
    block->SetCreatedTime(TextMember(element, L"CreatedTime"));
    const std::wstring fields = TextMember(element, CustomFieldsKey);
    for (const std::wstring& name : CustomFieldNames(fields)) block->SetProperty(name, TextMember(element, name.c_str()));
    block->SetProperty(CustomFieldsKey, fields);
    block->SetStocks(kept);
    if (unresolved.empty()) {
        m_unresolved.erase(RecentViewBlockId);
    } else {
        m_unresolved[RecentViewBlockId] = std::move(unresolved);
    }
}

// Works on the file alone and touches neither blocks nor remembered dates, so it does not take the
// store lock.
void BlockMgr::PruneRecentViewFile(const std::wstring& path, int days)
{
    // Values below 1 mean three days here, unlike in LoadRecentViewBlock, where they mean 0.
    const int keep = days < 1 ? 3 : days;
    Json::Value file = Utility::ReadJsonFile(path, {});
    if (!file.isArray()) return;
    const auto today = ViewDates::Today();
    for (Json::Value& element : file) {
        // Elements without an instrument list are written back unchanged.
        if (!element.isObject() || !element[L"Stocks"].isArray()) continue;
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& entry : element[L"Stocks"]) {
            if (ViewDates::AgeInDays(TextMember(entry, ViewDateKey), today) <= keep) kept.append(entry);
        }
        element[L"Stocks"] = std::move(kept);
    }
    Utility::WriteJsonFile(path, file, {});
}

}  // namespace Veko
