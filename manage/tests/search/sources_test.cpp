// The live index's lists, each loaded from its source: the shortcut store, the formula engine
// and the instruction records, the block groups, the global options and the user's page file,
// the markets of the "合约" lines and the accounts of the "交易合约" lines. Also which message
// reloads which list.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "SearchFixture.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/ui/SearchLetters.h"

namespace sourcestest {

using namespace managetest;
using namespace std::chrono_literals;
using zrmanage::SearchItem;
using zrmanage::SearchItems;

// The condition is tried before the clock is read, so it runs at least once and a condition that
// already holds costs no sleep. It runs on the calling thread every 2 ms or so; false means the
// limit passed with the condition still unmet.
bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = 30s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// "code|name|target|category|key|spell|kind|market|mark" of each item.
std::vector<std::wstring> Described(const SearchItems& items)
{
    std::vector<std::wstring> described;
    for (const SearchItem& item : items)
        described.push_back(item.Code + L"|" + item.Name + L"|" + item.Target + L"|" + item.Category + L"|" + item.Key +
                            L"|" + item.Spell + L"|" + std::to_wstring(item.Kind) + L"|" +
                            std::to_wstring(item.MarketID) + L"|" + std::to_wstring(item.ItemMark));
    return described;
}

std::vector<std::wstring> Codes(const SearchItems& items)
{
    std::vector<std::wstring> codes;
    for (const SearchItem& item : items) codes.push_back(item.Code);
    return codes;
}

using Strings = std::vector<std::wstring>;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SearchSourcesTest : public SearchTest {};

TEST_F(SearchSourcesTest, FunctionKeysAreTheSearchShortcutsWithTheirParameters)
{
    auto service = MakeService();
    service->Data().LoadFunctionKeyItems();
    const auto keys = service->Data().FunctionKeyItems();
    EXPECT_EQ(Described(*keys), (Strings { L"RX|日线|ChangeCycle|功能键|RX||16|0|0", L"YX|月线|ChangeCycle|功能键|YX||16|0|0",
                                            L"ZX|周线|ChangeCycle|功能键|ZX||16|0|0" }));
    // Both checks must stop the test: front() on an empty list and a null Params would each be
    // dereferenced on the next line.
    ASSERT_FALSE(keys->empty());
    ASSERT_TRUE(keys->front().Params);
    EXPECT_EQ(keys->front().Params->at(L"Cycle"), L"KLine_Day");
}

TEST_F(SearchSourcesTest, IndicatorsComeFromTheListedGroupsAndTheQueryIndexRecord)
{
    // Only records of groups 0 and 1 may be listed, which is why OTHERGROUP, filed under 5, is
    // absent from the expected list.
    catalogue->groups = { 0, 1 };
    const auto gbk = [](const wchar_t* text) { return platform::WideToGbk(text); };
    catalogue->Add({ 0, 1, "MACD", "MACD", gbk(L"平滑异同移动平均线") });  // its code is its name
    catalogue->Add({ 0, 1, "KDJ", "KD", gbk(L"随机指标") });
    // Records behind the gap must still be found: BL and S8 are both added after it.
    catalogue->AddGap();
    catalogue->Add({ 1, 1, "BOLL", "BL", gbk(L"布林线") });
    // Has a code and the same group and kind as BOLL, yet is expected to be left out, so its name
    // alone decides.
    catalogue->Add({ 1, 1, gbk(L"套利分析"), "TL", gbk(L"套利") });
    // The last number holds flag bits: 0x04 and 0x10 each hide a record, while 0x08 below leaves
    // it listed as S8.
    catalogue->Add({ 1, 1, "HIDE4", "H4", "", 0x04 });
    catalogue->Add({ 1, 1, "HIDE10", "H10", "", 0x10 });
    catalogue->Add({ 1, 1, "SHOW8", "S8", "", 0x08 });
    // Dropped for its second number, which is 2 where the listed records have 1; the record after
    // it is dropped for its empty code.
    catalogue->Add({ 1, 2, "KIND2", "K2", "" });
    catalogue->Add({ 1, 1, "NOCODE", "", "" });
    catalogue->Add({ 5, 1, "OTHERGROUP", "OG", "" });
    catalogue->Add({ 1, 1, "ABCDEFGHIJKLMNOPQRSTU", "LONGLONGX", std::string(60, 'd') });  // unterminated fields
    // Only the record whose Instruct is QueryIndex supplies words, and its Instruct member is not
    // itself one of them. The X of the second record must not turn up.
    SearchSources::QueryIndex().Publish({ { { L"Instruct", L"QueryIndex" }, { L"MACD", L"平滑" }, { L"KDJ", L"随机" } },
                                         { { L"Instruct", L"OtherIndex" }, { L"X", L"y" } } });
    auto service = MakeService();
    service->Data().LoadIndicatorItems();
    // The expected order is by code length and then by letter, whatever the source: BL, KD, S8,
    // then KDJ and MACD from the QueryIndex record, then LONGLONGX. KDJ thus appears twice, as
    // code KD from the catalogue and as code KDJ from the record. The overlong fields are cut to
    // 17 characters of name and 51 of description, while all nine characters of the code stay.
    EXPECT_EQ(Described(*service->Data().IndicatorItems()),
              (Strings { L"BL|布林线||指标|BOLL||4|0|0", L"KD|随机指标||指标|KDJ||4|0|0", L"S8|||指标|SHOW8||4|0|0",
                         L"KDJ|随机||指标|KDJ||4|0|0", L"MACD|平滑||指标|MACD||4|0|0",
                         L"LONGLONGX|" + std::wstring(51, L'd') + L"||指标|ABCDEFGHIJKLMNOPQ||4|0|0" }));

    // Without an indicator line there is no QueryIndex word.
    WriteCategoryFile({ L"合约-2000" });
    // The catalogue's own indicators do not depend on the indicator line: the four of them remain
    // and just KDJ and MACD go.
    auto without = MakeService();
    without->Data().LoadIndicatorItems();
    EXPECT_EQ(Codes(*without->Data().IndicatorItems()), (Strings { L"BL", L"KD", L"S8", L"LONGLONGX" }));
    // The record is reached through a static accessor, not through this test's service, so it is
    // emptied here to keep its words out of later tests.
    SearchSources::QueryIndex().Publish({});
}

TEST_F(SearchSourcesTest, BlocksComeFromTheFiveGroupsInTheirOrder)
{
    // The blocks are added in the reverse of the expected order, so a list that merely kept the
    // order of insertion would fail.
    auto& data = SearchSources::Data();
    data.AddBlock(L"B5", L"板块分类", L"系统板块", L"沪深300");
    data.AddBlock(L"B4", L"栏目抬头", L"主题", L"AI");
    data.AddBlock(L"B3", L"栏目抬头", L"行业", L"银行");
    data.AddBlock(L"B2", L"栏目抬头", L"地域", L"上海");
    data.AddBlock(L"B1", L"板块分类", L"自定义板块", L"我的板块");
    data.AddBlock(L"B6", L"板块分类", L"系统板块", L"", false);  // an id without a block
    data.AddBlock(L"B7", L"板块分类", L"系统板块", L"");         // a block without "Name"
    data.AddBlock(L"B8", L"栏目抬头", L"概念", L"不列");
    auto service = MakeService();
    service->Data().LoadBlockItems();
    // Code and Key carry the block's name, Name its group and Target its id. Groups under 栏目抬头
    // gain the suffix 板块, as 地域 becomes 地域板块, while 系统板块 stays as it is. B7 is listed with an
    // empty name, B6 is not listed at all, and the group of B8 is not among the five.
    EXPECT_EQ(Described(*service->Data().BlockItems()),
              (Strings { L"我的板块|自定义板块|B1|板块|我的板块|WDBK|32|0|0", L"上海|地域板块|B2|板块|上海|SH|32|0|0",
                         L"银行|行业板块|B3|板块|银行|YH|32|0|0", L"AI|主题板块|B4|板块|AI||32|0|0",
                         L"沪深300|系统板块|B5|板块|沪深300|HS300|32|0|0", L"|系统板块|B7|板块|||32|0|0" }));
}

TEST_F(SearchSourcesTest, SubWindowsCountFromFiftyOneAndTheUsersPagesFromThirtyOne)
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    ASSERT_TRUE(options);
    Json::Value windows(Json::arrayValue);
    // Eleven windows take the codes .51 to .61, one more than a single run of ten, so the step
    // from .60 to .61 is covered too.
    for (int i = 0; i < 11; ++i) {
        Json::Value entry(Json::objectValue);
        entry[L"Name"] = L"屏幕" + std::to_wstring(i);
        entry[L"Spell"] = i == 0 ? L"屏幕0" : L"PM" + std::to_wstring(i);
        entry[L"PageID"] = std::to_wstring(900 + i);
        // Only window 1 has an Ext object; window 2 is checked later to have no Ext parameter at
        // all, rather than an empty one.
        if (i == 1) entry[L"Ext"][L"Tab"] = 2;
        windows.append(entry);
    }
    // GetValue points into the live options, so this assignment is what the service will read, and
    // it stays until the member is removed at the end of the test.
    if (const auto reference = options->GetOptionDataRef(Json::Value()))
        (*reference->GetValue())[L"子窗口"][L"子窗口列表"] = windows;
    Json::Value pages(Json::objectValue);
    for (int i = 0; i < 10; ++i) {
        Json::Value page(Json::objectValue);
        page[L"Name"] = L"页" + std::to_wstring(i);
        page[L"Spell"] = L"Y" + std::to_wstring(i);
        page[L"ID"] = 40 + i;
        pages[L"PageCfg"].append(page);
    }
    pages[L"PageCfg"][1][L"Name"] = 7;              // members are read as text whatever their kind
    // Expected back as 41: the leading digits count and the rest is dropped.
    pages[L"PageCfg"][2][L"ID"] = L"41x";
    // Expected back as 63 characters, the limit for a page's name.
    pages[L"PageCfg"][3][L"Name"] = std::wstring(300, L'名');
    ReplaceFile(UserPagesFile(), platform::WideToUtf8(pages.toStyledString()));

    auto service = MakeService();
    service->Data().LoadPageItems();
    const auto items = service->Data().PageItems();
    // Windows come first and pages after them, 11 + 10 = 21, so index 11 is the first page. The
    // count must hold before the fixed indices below are used.
    ASSERT_EQ(items->size(), 21u);
    EXPECT_EQ((*items)[0].Code, L".51");
    EXPECT_EQ((*items)[0].Spell, L"") << "a spell equal to the name";
    EXPECT_EQ((*items)[10].Code, L".61");
    EXPECT_EQ(Described({ (*items)[1] }), (Strings { L".52|屏幕1|ShowChildFrame|窗口|.52|PM1|64|0|0" }));
    // The window's PageID arrives as NaviPageID, and Ext is passed on as JSON text, including the
    // newline the writer puts at its end.
    EXPECT_EQ(*(*items)[1].Params,
              (Veko::Interface::SearchTextMap { { L"NaviPageID", L"901" }, { L"Name", L"屏幕1" }, { L"Ext", L"{\"Tab\":2}\n" } }));
    EXPECT_EQ((*items)[2].Params->count(L"Ext"), 0u);
    EXPECT_EQ((*items)[11].Code, L".31");
    EXPECT_EQ((*items)[20].Code, L".40");
    EXPECT_EQ(Described({ (*items)[11] }), (Strings { L".31|页0|ShowMyPages|页面|.31|Y0|64|0|0" }));
    EXPECT_EQ(*(*items)[11].Params, (Veko::Interface::SearchTextMap { { L"ID", L"40" } }));
    EXPECT_EQ((*items)[12].Name, L"7");
    EXPECT_EQ((*items)[13].Params->at(L"ID"), L"41");
    EXPECT_EQ((*items)[14].Name, std::wstring(63, L'名'));

    // An object of pages is taken in member-name order; a file that is not JSON gives none.
    ReplaceFile(UserPagesFile(), R"({"PageCfg": {"b": {"Name": "乙", "ID": 2}, "a": {"Name": "甲", "ID": 1}}})");
    service->Data().LoadPageItems();
    // The 11 windows plus two pages. Member a comes before b although the file has b first, so 甲
    // stands at index 11.
    EXPECT_EQ(Codes(*service->Data().PageItems()).size(), 13u);
    EXPECT_EQ(service->Data().PageItems()->at(11).Name, L"甲");
    ReplaceFile(UserPagesFile(), "{ not json");
    service->Data().LoadPageItems();
    EXPECT_EQ(service->Data().PageItems()->size(), 11u);
    // Valid JSON of the wrong shape, a text for PageCfg and an array at the top, must also leave
    // just the 11 windows.
    for (const std::string& text : { std::string(R"({"PageCfg": "x"})"), std::string(R"([1, 2])") }) {
        ReplaceFile(UserPagesFile(), text);
        service->Data().LoadPageItems();
        EXPECT_EQ(service->Data().PageItems()->size(), 11u) << text;
    }
    // Windows left in the options would be listed ahead of the pages of any later test, and the
    // next one expects exactly 10000 items.
    if (const auto reference = options->GetOptionDataRef(Json::Value())) reference->GetValue()->removeMember(L"子窗口");
    std::filesystem::remove(UserPagesFile());
}

TEST_F(SearchSourcesTest, TenThousandPagesAreListedInOrder)
{
    Json::Value pages(Json::objectValue);
    pages[L"PageCfg"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 10000; ++i) {
        Json::Value page(Json::objectValue);
        page[L"Name"] = L"页";
        page[L"ID"] = i;
        pages[L"PageCfg"].append(page);
    }
    ReplaceFile(UserPagesFile(), platform::WideToUtf8(pages.toFastString()));
    auto service = MakeService();
    service->Data().LoadPageItems();
    const auto items = service->Data().PageItems();
    ASSERT_EQ(items->size(), 10000u);
    // Codes count on from 31 without a fixed width: the last page has index 9999, and 31 + 9999 =
    // 10030.
    EXPECT_EQ(items->back().Code, L".10030");
    EXPECT_EQ(items->back().Params->at(L"ID"), L"9999");
    std::filesystem::remove(UserPagesFile());
}

// Markets 1, 2 and 3 reported; "合约-3" then "合约-1,2,other": other stands for 1 and 2 (3 is
// named before), and 2 is the marker wherever it stands.
TEST_F(SearchSourcesTest, InstrumentsFillOneSlotPerMarketNumberAndTheMarkerFilesTheSpreads)
{
    auto& data = SearchSources::Data();
    data.AddMarket(1, L"一所");
    data.AddMarket(2, L"二所");
    data.AddMarket(3, L"三所");
    data.AddItem(1, L"a1", L"甲一");
    // The fourth argument is the item's group and the fifth a second code beside a2. AddItem
    // returns the stored item, so the mark can be set on it afterwards.
    data.AddItem(1, L"a2", L"甲二", 1, L"A2").MainContractMark = 1;
    data.AddItem(2, L"b1", L"乙一");
    data.AddItem(3, L"c1", L"丙一", 4);
    data.AddItem(3, L"sp3", L"丙跨", 7, L"SP3");
    // The flag belongs to group 7 of market 3, so it makes sp3 a spread and leaves c1, in group 4
    // of the same market, an ordinary instrument.
    data.SetGroupFlag(3, 7, zrmanage::SpreadGroupFlag);
    WriteCategoryFile({ L"最近选中", L"合约-3", L"合约-1,2,other" });
    auto service = MakeService();
    service->Data().LoadContractItems();
    // Market 1 is filed twice, by its number and again through other, without its groups being
    // asked a second time.
    EXPECT_EQ(data.groupAsks.load(), 3) << "each group is asked once per load";

    std::vector<std::wstring> slots;
    for (const auto& [slot, entries] : *service->Data().ContractSlotMap())
        for (const auto& entry : entries)
            slots.push_back(std::to_wstring(slot) + L":" + std::to_wstring(entry.SourceMarket) + L":" + entry.Item.Code);
    // Slots count across both lines: 3 takes slot 0, 1 and 2 take slots 1 and 2, and other unfolds
    // into 1 and 2 at slots 3 and 4. In a marker slot the source market is 2 although the spread's
    // own market is 3, and b1 of market 2 appears nowhere. The 最近选中 line uses up no slot.
    EXPECT_EQ(slots, (Strings { L"0:3:c1", L"1:1:a1", L"1:1:A2", L"2:2:sp3", L"3:1:a1", L"3:1:A2", L"4:2:sp3" }));
    // The flat list leaves the spreads out and keeps repeats: a1 and A2 appear once for each slot
    // of market 1.
    EXPECT_EQ(Codes(*service->Data().ContractItems()), (Strings { L"c1", L"a1", L"A2", L"a1", L"A2" }));
    // An instrument shows A2 and targets a2, with its market's name as category. The spread below
    // has its two codes the other way round, sp3 shown and SP3 as target, under the category 套利.
    EXPECT_EQ(Described({ service->Data().ContractItems()->at(2) }), (Strings { L"A2|甲二|a2|一所|A2|JE|1|1|1" }));
    EXPECT_EQ(Described({ service->Data().ContractSlotMap()->at(2).front().Item }),
              (Strings { L"sp3|丙跨|SP3|套利|sp3|BK|1|3|0" }));

    // The marker first files nothing; last, every spread collected before it.
    WriteCategoryFile({ L"合约-2,3", L"合约-2" });
    auto marker = MakeService();
    marker->Data().LoadContractItems();
    slots.clear();
    for (const auto& [slot, entries] : *marker->Data().ContractSlotMap())
        for (const auto& entry : entries) slots.push_back(std::to_wstring(slot) + L":" + entry.Item.Code);
    // Slot 0 belongs to the first marker and is missing, as no spread had been collected yet; its
    // number is used up all the same, so market 3 gets slot 1.
    EXPECT_EQ(slots, (Strings { L"1:c1", L"2:sp3" }));
}

// A fresh user folder knows no market when the service loads: "other" is worked out when the
// instruments load, so the markets of the first login are found.
TEST_F(SearchSourcesTest, OtherIsWorkedOutWheneverTheInstrumentsLoad)
{
    WriteCategoryFile({ L"合约-other,2" });
    auto service = MakeService();
    service->Data().LoadContractItems();
    EXPECT_TRUE(service->Data().ContractItems()->empty());
    auto& data = SearchSources::Data();
    data.AddMarket(2000, L"上海期货交易所");
    data.AddItem(2000, L"rb2705", L"螺纹钢2705");
    // Keeping the old list alive makes the pointer comparison sound: a new list cannot be given
    // the address of one that still exists.
    const auto before = service->Data().ContractItems();
    PostHPMsg(zrmanage::MsgMarketsReinitialised, nullptr, nullptr, {});
    ASSERT_TRUE(Eventually([&] { return service->Data().ContractItems() != before; }));
    EXPECT_EQ(Codes(*service->Data().ContractItems()), (Strings { L"rb2705" }));
    EXPECT_EQ(service->Data().ContractItems()->front().Spell, L"LWG2705");
}

TEST_F(SearchSourcesTest, TradeContractsComeFromTheAccountsOfEachLinesKindOncePerContract)
{
    // The second field of a line is the market it admits, compared with member 436; the exchange
    // in member 54 ends up in the item's market, as 1 gives 9001 and 2 gives 9002.
    const auto contract = [](const wchar_t* exchange, const wchar_t* code, const wchar_t* name, const wchar_t* market) {
        Json::Value c(Json::objectValue);
        c[L"54"] = exchange;
        c[L"63"] = code;
        c[L"64"] = name;
        c[L"436"] = market;
        return c;
    };
    auto& accounts = SearchSources::Accounts();
    Json::Value first(Json::arrayValue);
    first.append(contract(L"1", L"rb2705", L"螺纹钢2705", L"2000"));
    first.append(contract(L"1", L"cu2701", L"沪铜2701", L"2100"));  // a market the line does not list
    first.append(contract(L"1", L"rb2705", L"螺纹钢2705", L"2000"));
    first.append(contract(L"1", L"x0", L"零", L"0"));
    first.append(Json::Value(L"not a contract"));
    accounts.Add(L"A", L"1", first);
    accounts.Add(L"B", L"2", Json::Value(Json::objectValue));  // contracts that are not an array
    Json::Value third(Json::arrayValue);
    third.append(contract(L"2", L"m2705", L"豆粕2705", L"2000"));
    third.append(contract(L"1", L"rb2705", L"螺纹钢2705", L"2000"));  // seen on the first line
    accounts.Add(L"C", L"", third);
    accounts.Add(L"D", 1, third);  // a kind that is no text reads as 0
    // The first field is matched with the account's kind, so the empty one on the second line
    // picks account C. That line adds m2705 but not rb2705, which is already listed; cu2701 stays
    // out because its account has kind 1 and only the second line lists 2100.
    WriteCategoryFile({ L"交易合约-1,2000", L"交易合约-,2000,2100", L"交易合约-2,2000" });
    auto service = MakeService();
    service->Data().LoadTradeContractItems();
    EXPECT_EQ(Described(*service->Data().TradeContractItems()),
              (Strings { L"rb2705|螺纹钢2705|RB2705|交易代码|rb2705|LWG2705|1|9001|0",
                         L"m2705|豆粕2705|M2705|交易代码|m2705|DP2705|1|9002|0" }));
}

TEST_F(SearchSourcesTest, EachMessageReloadsItsOwnLists)
{
    auto service = MakeService();
    auto& index = service->Data();
    // Held, so that a new list never takes an old one's address.
    const auto lists = [&] {
        // Lists are compared by address, not content, so a reload that yields equal items still
        // counts as a change.
        return std::vector<std::shared_ptr<const void>> { index.FunctionKeyItems(), index.IndicatorItems(),
                                                          index.BlockItems(),       index.PageItems(),
                                                          index.ContractItems(),    index.TradeContractItems(),
                                                          index.ContractSlotMap() };
    };
    // Function keys, indicators, blocks, pages, instruments (both), trade contracts.
    const struct {
        std::uint32_t id;
        std::vector<bool> reloads;
    } cases[] = {
        { 10000569, { true, true, true, true, true, true, true } },
        { 10000012, { false, true, false, false, false, false, false } },
        { 10000855, { true, false, false, false, false, false, false } },
        { 10000804, { false, false, true, false, false, false, false } },
        { 10000555, { false, false, false, true, false, false, false } },
        { 10000556, { false, false, false, true, false, false, false } },
        { 58007055, { false, false, false, false, false, true, false } },
        { 58007056, { false, false, false, false, false, true, false } },
        { 58007057, { false, false, false, false, false, true, false } },
        { 30007, { false, false, false, false, true, false, true } },
        { 10000104, { false, false, false, false, true, false, true } },
    };
    const auto changedSince = [&](const auto& before) {
        const auto now = lists();
        std::vector<bool> differs;
        // The order here is that of the array in lists() and of the flags in the cases; all three
        // must change together.
        for (std::size_t i = 0; i < now.size(); ++i) differs.push_back(now[i] != before[i]);
        return differs;
    };
    Json::Value tablesLoaded(Json::objectValue);
    tablesLoaded[L"Step"] = L"DownloadNameTablesOK";
    for (const auto& c : cases) {
        // Taken anew for each message, so only this message's reloads count. The wait needs all
        // seven flags to match: a list that changed without being expected keeps the comparison
        // false until the limit.
        const auto before = lists();
        if (c.id == 30007)
            PostHPMsg(c.id, nullptr, nullptr, {});
        else
            PostJsonMsg(c.id, c.id == 10000104 ? tablesLoaded : Json::Value());
        ASSERT_TRUE(Eventually([&] { return changedSince(before) == c.reloads; })) << c.id;
    }

    // Sent, so handled before the send returns: other steps of the login and other messages
    // reload nothing.
    const auto before = lists();
    Json::Value otherStep(Json::objectValue);
    otherStep[L"Step"] = L"DownloadMkInfosOK";
    SendJsonMsg(10000104, otherStep);
    SendJsonMsg(10000104, Json::Value());
    SendJsonMsg(10000570, Json::Value());
    EXPECT_EQ(changedSince(before), std::vector<bool>(7, false));
    SendJsonMsg(10000104, tablesLoaded);
    // Same message and same starting lists as above, now with the right step. It shows that a sent
    // message does reach the service, so the seven unchanged lists before it were not due to
    // silence.
    EXPECT_EQ(changedSince(before), (std::vector<bool> { false, false, false, false, true, false, true }));
}

}  // namespace sourcestest
