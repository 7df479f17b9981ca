/*
 * Builds the item lists that searches scan, from the calculation engine, the kernel's services,
 * the shortcut store and the user's page file. Each Build function returns a fresh list by value,
 * and a service that is not there leaves its items out instead of raising an error. Texts from
 * outside are cut with SearchText as they enter an item, and Key, Category and Kind are set with
 * them. Contracts are the involved case: the category lines give the order of markets, and one
 * ContractRun carries the spreads found so far from market to market.
 */
#include "manage/search/SearchSources.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

#include "manage/search/SearchMatching.h"
#include "manage/shortcut/ShortcutFile.h"
#include "manage/shortcut/ShortcutStore.h"
#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/paths.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/writer.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/JsonGetters.h"

namespace zrmanage {

namespace {

using Veko::Interface::SearchTextMap;
namespace Kind = Veko::Interface;

// Passed to the catalogue as the kind of group whose indicators are listed.
constexpr short IndicatorGroupKind = 1;
constexpr std::uint16_t UnlistedIndicatorFlags = 0x04 | 0x10;
constexpr const wchar_t* HiddenIndicatorName = L"套利分析";

// Forwards to the static CalcInterface, so that AppendCatalogueIndicators depends on the
// IndicatorCatalogue interface alone.
class QRCalcCatalogue final : public IndicatorCatalogue {
public:
    int GetGroupNum(short kind) override { return CalcInterface::GetGroupNum(kind); }
    int GetGroupID(short kind, int position) override { return CalcInterface::GetGroupID(kind, position); }
    int GetIndexCount() override { return CalcInterface::GetIndexCount(); }
    const tag_INDEXINFO* GetIndexInfo(int number) override { return CalcInterface::GetIndexInfo(number); }
};

// The initials of a name, empty when they are the name itself.
std::wstring SpellOf(const std::wstring& name)
{
    const std::wstring initials = GetSearchItemInitials(name);
    return initials == name ? std::wstring() : SearchText(initials);
}

// A text field of the engine's record, read within its bytes (the engine may fill it to the end).
template <std::size_t Size>
std::string_view FieldBytes(const char (&field)[Size])
{
    // Size is deduced from the array, so the bound follows the field's declaration. The view
    // points into the record and must not outlive it.
    return std::string_view(field, ::strnlen(field, Size));
}

// An array's elements, or an object's members in name order; nothing for anything else.
void ForEachEntry(const Json::Value& entries, const std::function<void(const Json::Value&)>& visit)
{
    if (!entries.isArray() && !entries.isObject()) return;
    for (const Json::Value& entry : entries) visit(entry);
}

// A page file's member as text, whatever its kind.
std::wstring AnyText(const Json::Value& value)
{
    // asString converts plain values only, so arrays and objects are written out as JSON text.
    if (value.isArray() || value.isObject()) return Json::FastWriter().write(value);
    return value.asString();
}

// A page file's member as an integer, whatever its kind.
std::int32_t AnyInt(const Json::Value& value)
{
    // _wtoi reads leading digits and gives 0 where there are none: "42abc" becomes 42.
    if (value.isString()) return _wtoi(value.asString().c_str());
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (!value.isIntegral() && !value.isDouble()) return 0;
    const double number = value.asDouble();
    // The limits come before the casts, because casting a double outside the range of int is
    // undefined. 3000000000 becomes INT_MAX, and 7.9 becomes 7.
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return value.isInt64() ? static_cast<std::int32_t>(value.asInt64()) : static_cast<std::int32_t>(number);
}

// Walks the catalogue group by group and takes the indicators that belong to the current group.
void AppendCatalogueIndicators(IndicatorCatalogue& catalogue, SearchItems& items)
{
    const int groups = catalogue.GetGroupNum(IndicatorGroupKind);
    const int count = catalogue.GetIndexCount();
    for (int position = 0; position < groups; ++position) {
        const int group = catalogue.GetGroupID(IndicatorGroupKind, position);
        // Indicator numbers run from 1 to count inclusive, while group positions run from 0.
        for (int number = 1; number <= count; ++number) {
            const tag_INDEXINFO* info = catalogue.GetIndexInfo(number);
            // Either bit of UnlistedIndicatorFlags is enough to leave the indicator out, as is any
            // listed value other than 1.
            if (!info || info->group != group || info->listed != 1 || (info->flags & UnlistedIndicatorFlags)) continue;
            const std::wstring name = platform::AnsiToWide(FieldBytes(info->name));
            if (name == HiddenIndicatorName) continue;
            const std::wstring code = platform::AnsiToWide(FieldBytes(info->code));
            // An indicator without a code of its own, empty or equal to its name, gets no item.
            if (code.empty() || code == name) continue;
            SearchItem item;
            item.Code = SearchText(code);
            // The description is decoded as GBK, whereas name and code go through AnsiToWide.
            item.Name = SearchText(platform::GbkToWide(FieldBytes(info->desc)));
            item.Category = L"指标";
            // The key is the engine's name, not the code that the user sees.
            item.Key = SearchText(name);
            item.Kind = Kind::SearchKindIndicator;
            items.push_back(std::move(item));
        }
    }
}

// Takes the records whose "Instruct" entry equals the word and turns their other entries into
// indicators. A record with that word and "AB" mapped to "Text" gives one item with code "AB" and
// name "Text".
void AppendQueryIndexEntries(const std::wstring& word, SearchItems& items)
{
    if (word.empty()) return;
    const auto instructions = Veko::Kernel::GetNamedService<Kind::InstructSvcI, L"InstructSvc">();
    const auto records = instructions ? instructions->GetInstructList() : nullptr;
    if (!records) return;
    for (const auto& record : *records) {
        const auto instruct = record.find(L"Instruct");
        if (instruct == record.end() || instruct->second != word) continue;
        for (const auto& [key, value] : record) {
            if (key == L"Instruct") continue;
            SearchItem item;
            item.Code = SearchText(key);
            item.Name = SearchText(value);
            item.Key = item.Code;
            item.Category = L"指标";
            item.Kind = Kind::SearchKindIndicator;
            items.push_back(std::move(item));
        }
    }
}

void AppendSubWindows(SearchItems& items)
{
    // Stays null when the options cannot be had, and ForEachEntry then visits nothing.
    Json::Value windows;
    if (const auto options = Veko::Kernel::GetNamedService<Kind::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        // The reference holds the options' lock while it lives: the list is copied and it goes.
        if (const auto reference = options->GetOptionDataRef(Json::Value()))
            windows = JsonGetMember(JsonGetMember(*reference->GetValue(), L"子窗口"), L"子窗口列表");
    }
    int counter = 50;
    ForEachEntry(windows, [&](const Json::Value& entry) {
        // Counted up before use, so the first window gets ".51". The code follows the position in
        // the list and changes when the list is reordered.
        ++counter;
        const std::wstring name = JsonGetWString(entry, L"Name", L"");
        const std::wstring spell = JsonGetWString(entry, L"Spell", L"");
        SearchTextMap params { { L"NaviPageID", JsonGetWString(entry, L"PageID", L"") }, { L"Name", name } };
        const Json::Value& ext = JsonGetMember(entry, L"Ext");
        // "Ext" is passed on only if the entry has it, as JSON text, since the parameters are
        // strings.
        if (!ext.isNull()) params[L"Ext"] = Json::FastWriter().write(ext);
        SearchItem item;
        item.Code = L"." + std::to_wstring(counter);
        item.Key = item.Code;
        item.Name = SearchText(name);
        // A spelling equal to the name would add nothing to search by, so it is left empty.
        item.Spell = spell != name ? SearchText(spell) : std::wstring();
        item.Target = L"ShowChildFrame";
        item.Category = L"窗口";
        item.Params = std::make_shared<const SearchTextMap>(std::move(params));
        item.Kind = Kind::SearchKindInstruction;
        items.push_back(std::move(item));
    });
}

void AppendUserPages(SearchItems& items)
{
    const std::wstring folder = UserDataFolder();
    // Without a user folder there is no page file to read.
    if (folder.empty()) return;
    const Json::Value file = Veko::Utility::ReadJsonFile(platform::JoinPath(folder, L"UICfg/MySubPages.json"), {});
    int counter = 31;
    ForEachEntry(JsonGetMember(file, L"PageCfg"), [&](const Json::Value& page) {
        const std::wstring name = AnyText(JsonGetMember(page, L"Name"));
        const std::wstring spell = AnyText(JsonGetMember(page, L"Spell"));
        SearchItem item;
        // Counted up after use, so the first page gets ".31"; twenty pages fill ".31" to ".50",
        // just below the first window's ".51".
        item.Code = L"." + std::to_wstring(counter++);
        item.Key = item.Code;
        item.Name = SearchText(name);
        item.Spell = spell != name ? SearchText(spell) : std::wstring();
        item.Target = L"ShowMyPages";
        item.Category = L"页面";
        item.Params = std::make_shared<const SearchTextMap>(
            SearchTextMap { { L"ID", std::to_wstring(AnyInt(JsonGetMember(page, L"ID"))) } });
        item.Kind = Kind::SearchKindInstruction;
        items.push_back(std::move(item));
    });
}

// The market numbers of a "合约" line in order, each "other" standing for the reported
// markets that no earlier line names.
std::vector<std::int32_t> LineMarkets(const SearchCategory& line, const std::vector<std::int32_t>& reported,
                                      const std::set<std::int32_t>& named)
{
    std::vector<std::int32_t> markets;
    const std::vector<std::int32_t> none;
    // A line without numbers counts as an empty list, so an "other" at position 0 is still
    // expanded by the last call below.
    const std::vector<std::int32_t>& numbers = line.Numbers ? *line.Numbers : none;
    const auto expandOthersAt = [&](std::size_t position) {
        // A position names the number before which the others go. Numbers 3 and 5 with an "other"
        // at 1, reported markets 7, 8 and 9, and 9 named earlier give 3, 7, 8, 5.
        for (const std::size_t at : line.OtherMarkets) {
            if (at != position) continue;
            for (const std::int32_t market : reported) {
                if (!named.count(market)) markets.push_back(market);
            }
        }
    };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        expandOthersAt(i);
        markets.push_back(numbers[i]);
    }
    // An "other" at the end of the line has the count of numbers as its position, which the loop
    // does not reach.
    expandOthersAt(numbers.size());
    return markets;
}

// One run of the instrument builder: the spread contracts collected so far and the groups asked.
class ContractRun {
public:
    // Keeps a reference to `out`, which must outlive the run.
    ContractRun(Veko::Utility::Handle<Kind::BaseQuoteDataSvcI> quotes, ContractLists& out)
        : m_quotes(std::move(quotes)), m_out(out)
    {
    }

    // Puts one market's contracts into its slot, but holds spreads back until a spread marker asks
    // for them.
    void File(std::int32_t slot, std::int32_t market)
    {
        if (market == SpreadMarker) {
            // The marker lists the spreads met so far, so it must follow the markets they come
            // from. They are copied, not moved, and a later marker finds them again.
            for (const SearchItem& spread : m_spreads) m_out.Slots[slot].push_back({ SpreadMarker, spread });
            return;
        }
        // GroupFlag uses m_quotes without a test of its own and relies on this one.
        if (!m_quotes) return;
        const std::wstring exchange = SearchText(m_quotes->GetExchangeName(market));
        const auto keys = m_quotes->GetMarketStocks(market);
        if (!keys) return;
        for (const Veko::STKPTR& key : *keys) {
            Veko::BaseItemData data;
            if (!m_quotes->GetItemDataTo(key, data)) continue;
            SearchItem item;
            item.MarketID = key.MarketID;
            item.Kind = Kind::SearchKindContract;
            item.Name = SearchText(data.Name);
            item.Spell = SpellOf(item.Name);
            if (GroupFlag(data.MarketID, data.GroupID) == SpreadGroupFlag) {
                // Spreads show VKCode and keep BRCode as target; the other contracts below do the
                // reverse.
                item.Code = SearchText(data.VKCode);
                item.Target = SearchText(data.BRCode);
                item.Category = L"套利";
                item.Key = item.Code;
                m_spreads.push_back(std::move(item));
                continue;
            }
            // BRCode may be empty, and VKCode then serves as both code and target.
            item.Code = SearchText(data.BRCode.empty() ? data.VKCode : data.BRCode);
            item.Target = SearchText(data.VKCode);
            item.Category = exchange;
            item.Key = item.Code;
            item.ItemMark = data.MainContractMark;
            // The slot comes into being with its first entry, so a market that yields nothing
            // leaves a gap in the slot numbers.
            m_out.Slots[slot].push_back({ market, std::move(item) });
        }
    }

private:
    // Remembers the flag of each market and group pair, so the service is asked once for a group
    // and not once for each of its contracts.
    std::int32_t GroupFlag(std::int32_t market, std::int32_t group)
    {
        const auto key = std::make_pair(market, group);
        const auto found = m_groupFlags.find(key);
        if (found != m_groupFlags.end()) return found->second;
        return m_groupFlags[key] = m_quotes->GetGroup(market, group).Flag;
    }

    const Veko::Utility::Handle<Kind::BaseQuoteDataSvcI> m_quotes;
    ContractLists& m_out;
    SearchItems m_spreads;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> m_groupFlags;
};

bool ListsMarket(const SearchCategory& line, std::int32_t market)
{
    return line.Numbers && std::find(line.Numbers->begin(), line.Numbers->end(), market) != line.Numbers->end();
}

}  // namespace

std::shared_ptr<IndicatorCatalogue> MakeQRCalcCatalogue() { return std::make_shared<QRCalcCatalogue>(); }

SearchItems BuildFunctionKeyItems()
{
    // The service is only tested for presence; the shortcuts themselves come from ShortcutStore.
    if (!Veko::Kernel::GetNamedService<Kind::ShortcutSvcI, L"ShortcutSvc">()) return {};
    SearchItems items;
    for (const Kind::ShortcutItem& shortcut : ShortcutStore::Instance().CopySearchList()) {
        SearchItem item;
        item.Code = SearchText(shortcut.Text);
        item.Key = item.Code;
        item.Name = SearchText(shortcut.NameShow);
        item.Target = SearchText(shortcut.Instruct);
        item.Category = L"功能键";
        item.Params = std::make_shared<const SearchTextMap>(shortcut.InstructParam);
        item.Kind = Kind::SearchKindShortcut;
        items.push_back(std::move(item));
    }
    // Sorting puts the shortest codes first, whatever order the store has.
    SortByCodeLengthThenText(items);
    return items;
}

SearchItems BuildIndicatorItems(IndicatorCatalogue& catalogue, const std::wstring& queryIndexWord)
{
    SearchItems items;
    AppendCatalogueIndicators(catalogue, items);
    AppendQueryIndexEntries(queryIndexWord, items);
    // Sorted once both sources are in, so catalogue indicators and query entries are mixed in one
    // order by code length and text.
    SortByCodeLengthThenText(items);
    return items;
}

// Asks for the blocks of five groups by a property and its value. The table's order is the order
// of the list, which is not sorted afterwards.
SearchItems BuildBlockItems()
{
    static const struct {
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* name;
    } groups[] = {
        { L"板块分类", L"自定义板块", L"自定义板块" }, { L"栏目抬头", L"地域", L"地域板块" },
        { L"栏目抬头", L"行业", L"行业板块" },         { L"栏目抬头", L"主题", L"主题板块" },
        { L"板块分类", L"系统板块", L"系统板块" },
    };
    const auto quotes = Veko::Kernel::GetNamedService<Kind::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    SearchItems items;
    for (const auto& group : groups) {
        for (const std::wstring& id : quotes->FindBlocks({ { group.key, group.value } })) {
            const auto block = quotes->FindBlock(id);
            // An id that no longer resolves to a block is skipped.
            if (!block) continue;
            SearchItem item;
            item.Code = SearchText(block->GetName());
            item.Key = item.Code;
            // The name shows the group's label, because the block's own name is already the code.
            item.Name = group.name;
            item.Target = SearchText(id);
            item.Category = L"板块";
            item.Spell = SpellOf(item.Code);
            item.Kind = Kind::SearchKindBlock;
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Windows come before the user's pages although their code numbers are higher; the list is not
// sorted.
SearchItems BuildPageItems()
{
    SearchItems items;
    AppendSubWindows(items);
    AppendUserPages(items);
    return items;
}

ContractLists BuildContractItems(const SearchCategories& contractCategories)
{
    ContractLists out;
    const auto quotes = Veko::Kernel::GetNamedService<Kind::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const std::vector<std::int32_t> reported = quotes ? quotes->GetMarketIDs() : std::vector<std::int32_t>();
    // One run serves all the lines, so that a marker on a later line can list the spreads of
    // earlier ones.
    ContractRun run(quotes, out);
    std::set<std::int32_t> named;
    // Raised before use, so the first market gets slot 0; numbering continues across lines.
    std::int32_t slot = -1;
    for (const SearchCategory& line : contractCategories) {
        for (const std::int32_t market : LineMarkets(line, reported, named)) run.File(++slot, market);
        // Added after the line has been expanded, so "other" leaves out the markets of earlier
        // lines only.
        if (line.Numbers) named.insert(line.Numbers->begin(), line.Numbers->end());
    }
    // The flat list is copied once the slots are filled, so that the texts the queries scan
    // lie together in memory, item after item.
    for (const auto& [number, entries] : out.Slots) {
        for (const ContractSlotEntry& entry : entries) {
            // Entries filed by a spread marker stay in the slots alone and do not enter the flat
            // list.
            if (entry.SourceMarket != SpreadMarker) out.Items.push_back(entry.Item);
        }
    }
    return out;
}

// Collects the contracts of the accounts whose kind is named by a line's key text, limited to the
// markets that the line lists.
SearchItems BuildTradeContractItems(const SearchCategories& tradeContractCategories)
{
    const auto manager = Veko::Kernel::GetNamedService<Kind::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) return {};
    const std::set<Json::Value> ids = manager->GetEntityAccountIDs();
    SearchItems items;
    // Kept across all lines and accounts: a contract held by two accounts gives one item, filled
    // from the account met first.
    std::set<std::pair<std::wstring, std::wstring>> seen;
    for (const SearchCategory& line : tradeContractCategories) {
        const std::int32_t kind = _wtoi(line.KeyText.c_str());
        for (const Json::Value& id : ids) {
            if (_wtoi(JsonGetWString(id, L"67", L"").c_str()) != kind) continue;
            const auto account = manager->GetEntityAccount(id);
            if (!account) continue;
            const Json::Value contracts = account->GetContracts(Json::Value(), Json::Value());
            if (!contracts.isArray()) continue;
            for (const Json::Value& contract : contracts) {
                const std::int32_t market = _wtoi(JsonGetWString(contract, L"436", L"").c_str());
                // _wtoi gives 0 for a missing or unreadable number, and such a contract is
                // dropped.
                if (market == 0 || !ListsMarket(line, market)) continue;
                const std::wstring exchange = JsonGetWString(contract, L"54", L"");
                const std::wstring code = JsonGetWString(contract, L"63", L"");
                // Tested after the market filter, so a contract that one line refuses can still be
                // taken by a later line.
                if (!seen.insert({ exchange, code }).second) continue;
                // The account is asked for the STKPTR of this exchange and code, as an object
                // nested under "Contract".
                Json::Value request(Json::objectValue);
                request[L"Contract"][L"54"] = exchange;
                request[L"Contract"][L"63"] = code;
                Veko::STKPTR key;
                key.FromJson(account->GetData(Json::Value(L"STKPTR"), request));
                SearchItem item;
                item.Code = SearchText(code);
                item.Key = item.Code;
                item.Name = SearchText(JsonGetWString(contract, L"64", L""));
                item.Spell = SpellOf(item.Name);
                item.Target = SearchText(key.VKCode);
                // The market comes from the returned key, not from the number that the filter
                // read.
                item.MarketID = key.MarketID;
                item.Category = L"交易代码";
                item.Kind = Kind::SearchKindContract;
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}

}  // namespace zrmanage
