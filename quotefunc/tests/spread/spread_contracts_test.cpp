// The calendar-spread report's spread contracts: found in its list or made by the
// virtual-contract service with the legs' market times, names, price units and common trading
// periods; the list's file, its pruning after another report's notice; the cell and tab menus
// and their commands; the linkage of a click and the arbitrage order of a double click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/quote/Block.h"
#include "shell/JsonText.h"
#include "support/MenuItems.h"
#include "component/RecordingVStockMgr.h"
#include "support/SpreadStage.h"
#include "tables/MarketTable.h"

namespace spreadcontractstest {

using spreadstage::SpreadStage;
using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

// In the staged matrix these three are grid rows and columns 1, 2 and 3. Row 0 and column 0 are
// the headers, so grid index n stands for rows[n - 1] of the report.
const STKPTR Near(2300, L"IF2612"), Main(2300, L"IF2701"), March(2300, L"IF2703");

TEST(SpreadPeriods, CommonPeriodsOfTwoMarkets)
{
    // Each market is given as a list of begins and a list of ends paired by position, not as
    // begin-end pairs. Here 900-1015 and 1030-1130 meet 1000-1100: the first overlap is 1000-1015,
    // the second 1030-1100.
    const auto common = zrfunc::IntersectTradingPeriods({ { 900, 1030 }, { 1015, 1130 } }, { { 1000 }, { 1100 } });
    EXPECT_EQ(common.begins, (std::vector<std::int32_t> { 1000, 1030 }));
    EXPECT_EQ(common.ends, (std::vector<std::int32_t> { 1015, 1100 }));
    EXPECT_TRUE(zrfunc::IntersectTradingPeriods({}, { { 1000 }, { 1100 } }).begins.empty());
    // Periods that only share an endpoint still count as common: 900-1000 and 1000-1100 give
    // 1000-1000. With a gap between them, as 950 to 1000 below, nothing comes out.
    const auto touching = zrfunc::IntersectTradingPeriods({ { 900 }, { 1000 } }, { { 1000 }, { 1100 } });
    EXPECT_EQ(touching.begins, (std::vector<std::int32_t> { 1000 }));
    EXPECT_EQ(touching.ends, (std::vector<std::int32_t> { 1000 })) << "a zero-length period";
    EXPECT_TRUE(zrfunc::IntersectTradingPeriods({ { 900 }, { 950 } }, { { 1000 }, { 1100 } }).begins.empty());
}

// Stages one market whose two item groups differ in periods and price units, so that a made
// contract shows which leg or market each value came from. The recording manager stands behind the
// report as the virtual-contract service, and the scratch folder holds the list's file.
class SpreadContracts : public SpreadStage {
protected:
    SpreadContracts()
    {
        // The report reads its list while it is being opened, so the folder and the manager have
        // to be in place before a test calls OpenReport.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide(program.Path().string()));
        stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
        {
            // The record is changed in place through a pointer into the shared table, so the lock
            // is held for all three writes and released at the end of this block.
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketRecord* market = Veko::MarketTable::Instance().FindMarket(2300);
            market->Base.TimeZone = 8;
            market->Base.StartTime = 915;
            market->Base.EndTime = 1515;
        }
        Veko::MarketGroup day;
        day.Flag = 100;
        day.TradeBegins = { 930, 1300 };
        day.TradeEnds = { 1130, 1500 };
        quotes.service->SetGroup(2300, 0, day);
        // IF2701 trades in a group of shorter periods, with finer prices.
        Veko::MarketGroup shorter = day;
        // One period, 1000-1400, that cuts into both periods of the day group (930-1130 and
        // 1300-1500). The contract of the two legs must therefore trade 1000-1130 and 1300-1400.
        shorter.TradeBegins = { 1000 };
        shorter.TradeEnds = { 1400 };
        quotes.service->SetGroup(2300, 1, shorter);
        Veko::BaseItemData main;
        quotes.service->GetItemDataTo(Main, main);
        // Points IF2701 at the shorter group set just above; the rest of its record is read first
        // and written back unchanged, apart from the price unit.
        main.GroupID = 1;
        main.PriceRate = 100;
        main.Deci = 2;
        STKPTR key = Main;
        quotes.service->SetItemData(key, main);
    }
    ~SpreadContracts() override
    {
        // The window goes first, while the manager is still registered, because its destroy step
        // asks the manager which contracts to save. A test that has closed the window itself
        // leaves the variable empty, and this step is then skipped.
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        // Must run in this body: the manager member is released after it, while the registry
        // belongs to the base class and lives longer.
        stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
        for (const auto& id : quotes.service->FindBlocks({})) quotes.service->RemoveBlock(id);
        platform::SetProgramFolderForTesting(L"");
    }
    zrfunc::CDlgCalendarSpreadReport& OpenReport()
    {
        zrfunc::CWCalendarSpreadReport* made = Open();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(made && made->Report());
        return Report();
    }
    // Has to match the name and folder the report uses, since tests both write this file before
    // opening a report and read it after closing one.
    std::filesystem::path File() const { return program.Path() / "ArbitrageCalendarSpreadVStocks.sdb"; }
    // A right click on the cell (grid row r, column c) and the menu it gives.
    std::vector<std::wstring> MenuOf(int r, int c, std::shared_ptr<zrfunc::CDlgCalendarSpreadReport::MenuRows>* rows = nullptr)
    {
        zrfunc::CDlgCalendarSpreadReport& d = Report();
        // The click does more than choose the menu: it leaves the pair and the menu mode in the
        // report, and a later Command works on them. Column gives leg a and row gives leg b, so
        // (1, 2) is IF2701 against IF2612.
        d.OnGridClick(1, 0, r, c);
        const HMENU menu = ::CreatePopupMenu();
        // The returned rows are shared, so they outlive the menu destroyed below. The pointer is
        // empty when the clicked place offers no menu.
        auto made = window->BuildMenu(menu, 100, 0, 0, {});
        const std::vector<std::wstring> texts = zrfunctest::MenuTexts(zrfunctest::ReadMenuItems(menu));
        ::DestroyMenu(menu);
        if (rows) *rows = made;
        return texts;
    }
    // Runs a menu row by its identity, on whatever the last click left behind. A result of 1 does
    // not mean that something was done: an unknown block and a refusing manager also give 1.
    int Command(const std::wstring& identity) { return window->OnMenuCommand({ { L"Identity", identity } }, 0); }
    // Reads back the file as saved, one key per array element in file order, without asking the
    // manager about them.
    std::vector<STKPTR> StoredList()
    {
        Json::Value stored;
        Veko::Utility::LoadJsonFile(stored, platform::Utf8ToWide(File().string()), {});
        std::vector<STKPTR> keys;
        for (const Json::Value& element : stored) {
            STKPTR key;
            key.FromJson(element);
            keys.push_back(key);
        }
        return keys;
    }

    frametest::ScratchFolder program { "spread_program" };
    Handle<sdktest::RecordingVStockMgr> manager { new sdktest::RecordingVStockMgr };
};

TEST_F(SpreadContracts, OwnStocksTwiceMakeTheContractOnceWithItsLegsRecordsAndFindItAgain)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Row IF2612, column IF2701: leg a IF2701, leg b IF2612.
    MenuOf(1, 2);
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);
    ASSERT_EQ(manager->created.size(), 1u);
    const auto& made = manager->created[0];
    EXPECT_EQ(made.market.MarketID, -1);
    EXPECT_EQ(made.market.TimeZone, 8);
    EXPECT_EQ(made.market.StartTime, 915);
    EXPECT_EQ(made.market.EndTime, 1515);
    EXPECT_EQ(made.group.Flag, 20);
    EXPECT_EQ(made.group.AskBidCount, 1);
    // The overlap of the legs' groups: 930-1130 with 1000-1400 starts at 1000, and 1300-1500 with
    // 1000-1400 ends at 1400.
    EXPECT_EQ(made.group.TradeBegins, (std::vector<std::int32_t> { 1000, 1300 }));
    EXPECT_EQ(made.group.TradeEnds, (std::vector<std::int32_t> { 1130, 1400 }));
    EXPECT_EQ(made.item.MarketID, -1);
    EXPECT_EQ(made.item.Name, L"沪深2701&沪深2612");
    // The price unit set for IF2701 in the fixture, rate 100 with 2 decimals.
    EXPECT_EQ(made.item.PriceRate, 100);
    EXPECT_EQ(made.item.Deci, 2);
    EXPECT_EQ(made.item.AskBidCount, 1);
    EXPECT_EQ(made.item.MinTradeUnit, 1);
    EXPECT_EQ(made.item.PriceMovement, 1.0);
    EXPECT_EQ(made.item.ContractMultiple, 1.0);
    EXPECT_EQ(made.item.VolShowUnit, 1);
    EXPECT_EQ(made.item.GroupID, -1);
    ASSERT_EQ(made.legs.size(), 2u);
    EXPECT_EQ(made.legs[0].key, Main);
    // Market is looked at separately from the key comparison above: the leg is handed over with -1
    // there.
    EXPECT_EQ(made.legs[0].key.Market, -1);
    EXPECT_EQ(made.legs[0].direction, 0);
    EXPECT_EQ(made.legs[0].quantity, 1.0);
    EXPECT_EQ(made.legs[1].key, Near);
    EXPECT_EQ(made.legs[1].direction, 1);
    Json::Value definition(Json::objectValue);
    definition[L"Type"] = 10001;
    definition[L"CalcType"] = 0;
    // The expression names the legs by position, so this is IF2701 minus IF2612, and swapping the
    // legs changes the sign of the spread.
    definition[L"Express"] = L"a-b";
    EXPECT_EQ(made.definition, definition);
    EXPECT_TRUE(made.options.isNull());
    const auto own = quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetName(), L"我的自选");

    // No new click is needed, as the pair is still held from the first one. The contract is
    // reused, yet the insert instruction goes out again, hence two calls for one creation.
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);
    EXPECT_EQ(manager->created.size(), 1u) << "found in the list the second time";
    const auto inserted = instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 2u);
    for (const auto& call : inserted) {
        EXPECT_EQ(call.params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
        EXPECT_EQ(call.params.at(L"ArbCalendarSpreadReport"), L"true");
        EXPECT_EQ(call.params.at(L"Stock"), zrfunc::CompactJsonText(STKPTR(9000, L"SP1", -1, -1).ToJson()));
    }
    EXPECT_EQ(d.spreadList, (std::vector<STKPTR> { STKPTR(9000, L"SP1") }));

    // The same two months the other way round are another contract.
    MenuOf(2, 1);
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);
    ASSERT_EQ(manager->created.size(), 2u);
    EXPECT_EQ(manager->created[1].legs[0].key, Near);
    EXPECT_EQ(manager->created[1].item.Name, L"沪深2612&沪深2701");
}

TEST_F(SpreadContracts, AlertsBlocksAndTheVarietyManagerByTheirCommands)
{
    OpenReport();
    MenuOf(3, 2);
    EXPECT_EQ(Command(L"加入预警"), 1);
    const auto alerts = instructions->Named(L"AddAlert");
    ASSERT_EQ(alerts.size(), 1u);
    // The alert takes one key inside an object, while the block picker below takes an array of
    // keys. Both carry SP1: the first command makes the contract and the later ones find it.
    EXPECT_EQ(alerts[0].params.at(L"Data"), L"{\"Stock\":" + zrfunc::CompactJsonText(STKPTR(9000, L"SP1", -1, -1).ToJson()) + L"}");
    EXPECT_EQ(Command(L"AddToSelfBlock"), 1);
    const auto chosen = instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].params.at(L"Stocks"), L"[" + zrfunc::CompactJsonText(STKPTR(9000, L"SP1", -1, -1).ToJson()) + L"]");
    EXPECT_EQ(Command(L"品种管理"), 0);
    ASSERT_EQ(instructions->executedJson.size(), 1u);
    EXPECT_EQ(instructions->executedJson[0].first, L"VStockMgrUISet");
    EXPECT_TRUE(instructions->executedJson[0].second.isNull());

    // A block of the spread blocks the menu offered.
    const auto spreads = quotes.service->GetOrCreateBlock(L"SPREAD_BLOCK_1");
    // This property marks the block as one for spreads. The menu is built again afterwards so that
    // it can offer the new block, whose ID then serves as the command's identity.
    spreads->SetProperty(L"板块分类", L"跨期自选板块");
    MenuOf(3, 2);
    EXPECT_EQ(Command(L"SPREAD_BLOCK_1"), 1);
    const auto inserted = instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].params.at(L"BlockID"), L"SPREAD_BLOCK_1");
    // An identity that is no offered block is answered with 1 but inserts nothing, so the count
    // below stays at one.
    EXPECT_EQ(Command(L"NO_SUCH_BLOCK"), 1);
    EXPECT_EQ(instructions->Named(L"InsertCustomStock").size(), 1u);

    // A manager that refuses: nothing listed or posted, and no empty key to the block picker.
    manager->refuse = true;
    // A pair without a contract so far. With the earlier pair the list would answer and the
    // manager's refusal would never be reached.
    MenuOf(4, 1);
    const auto noticesOf = [&] {
        const auto posts = stage.kit.normal->Ids("Post");
        return std::count(posts.begin(), posts.end(), zrfunc::SpreadVStockNotice);
    };
    // The contract made earlier in this test has already posted its notice, so the check compares
    // with this count and not with zero.
    const auto notices = noticesOf();
    EXPECT_EQ(Command(L"AddToSelfBlock"), 1);
    EXPECT_EQ(Command(L"加入预警"), 1);
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);
    EXPECT_EQ(instructions->Named(L"AddToSelfBlock").size(), 1u);
    EXPECT_EQ(instructions->Named(L"AddAlert").size(), 1u);
    EXPECT_EQ(instructions->Named(L"InsertCustomStock").size(), 1u);
    EXPECT_EQ(Report().spreadList.size(), 1u);
    EXPECT_EQ(noticesOf(), notices);
}

TEST_F(SpreadContracts, TheMenuOffersItsFourRowsOnlyOnASpreadCellAndTheTabMenuItsTwo)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    EXPECT_EQ(d.menuMode, -1);
    std::shared_ptr<zrfunc::CDlgCalendarSpreadReport::MenuRows> rows;
    // Five texts but four rows: the leading separator is in the menu and has no entry in the rows.
    EXPECT_EQ(MenuOf(1, 2, &rows), (std::vector<std::wstring> { L"-", L"加入自选\t\tAlt+Z", L"加入板块\t\tCtrl+Z", L"加入预警", L"品种管理" }));
    EXPECT_EQ(d.menuMode, 0);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].at(L"Identity"), L"AddToSelfStock");
    EXPECT_EQ((*rows)[3].at(L"Identity"), L"品种管理");
    // In turn the header row, the header column, a month against itself and a row past the last
    // one. The rows pointer is still set from the good click before, so finding it empty shows
    // that the menu builder returned none.
    for (const auto& [r, c] : { std::pair { 0, 2 }, std::pair { 2, 0 }, std::pair { 2, 2 }, std::pair { 9, 1 } }) {
        EXPECT_TRUE(MenuOf(r, c, &rows).empty()) << r << "," << c;
        EXPECT_FALSE(rows);
    }

    // The tab strip's sheet (3016): mode 1.
    NMCGTRIPLE sheet {};
    sheet.hdr.hwndFrom = d.grid.GetSafeHwnd();
    sheet.hdr.idFrom = zrfunc::SpreadGridId;
    sheet.hdr.code = CGN_TABSHEETRCLICK;
    sheet.first = 2;
    // Sent and not posted, so the handler has finished when the mode is checked. The
    // notification's first field becomes the sheet the menu is for.
    d.SendMessage(WM_NOTIFY, zrfunc::SpreadGridId, reinterpret_cast<LPARAM>(&sheet));
    EXPECT_EQ(d.menuMode, 1);
    EXPECT_EQ(d.menuSheet, 2);
    EXPECT_EQ(Command(L"关闭此板块"), 1);
    EXPECT_EQ(Command(L"板块管理"), 1);
    ASSERT_EQ(instructions->executedJson.size(), 1u);
    EXPECT_EQ(instructions->executedJson[0].first, L"SelfBlockMgr");
    // A cell command is not taken while the tab menu's mode is on: it returns 0 and no contract is
    // made, although the report is open.
    EXPECT_EQ(Command(L"加入预警"), 0);
    EXPECT_TRUE(manager->created.empty());
}

TEST_F(SpreadContracts, AClickLinksThePairAndADoubleClickOrdersItAsTheAddinsTakeIt)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Row IF2703 (3), column IF2612 (1).
    d.OnGridClick(0, 0, 3, 1);
    ASSERT_FALSE(activities->calls.empty());
    const Json::Value& linked = activities->calls.back().record;
    EXPECT_EQ(linked[L"Function"].asString(), L"Linkage");
    EXPECT_EQ(linked[L"Type"].asString(), L"Stock");
    const auto legText = [](const STKPTR& stock, int direction) {
        Json::Value leg(Json::objectValue);
        leg[L"realStk"] = stock.ToJson();
        leg[L"nDirection"] = direction;
        leg[L"dWeightFactor"] = 1;
        return zrfunc::CompactJsonText(leg);
    };
    // The legs' keys as the matrix holds them (with their places in the tables).
    const STKPTR near = d.rows[0].key, march = d.rows[2].key;
    ASSERT_EQ(near, Near);
    ASSERT_EQ(march, March);
    EXPECT_EQ(linked[L"ActivityParam"][L"1"].asString(), legText(near, 0));
    EXPECT_EQ(linked[L"ActivityParam"][L"2"].asString(), legText(march, 1));
    EXPECT_EQ(linked[L"ActivityParam"][L"VStockName"].asString(), L"沪深2612&沪深2703");

    d.OnGridClick(0, 1, 3, 1);
    auto orders = instructions->Named(L"ShowArbitrageOrderDlg2");
    ASSERT_EQ(orders.size(), 1u);
    // Each leg travels as JSON text inside a string parameter, not as a nested object, with
    // direction 0 for the column's month and 1 for the row's.
    const Veko::Interface::InstructParams expected { { L"1", legText(near, 0) }, { L"2", legText(march, 1) },
                                                     { L"VStockName", L"沪深2612&沪深2703" } };
    EXPECT_EQ(orders[0].params, expected);
    for (const auto& [r, c] : { std::pair { 2, 2 }, std::pair { 0, 3 } }) {
        d.OnGridClick(0, 0, r, c);
        d.OnGridClick(0, 1, r, c);
        orders = instructions->Named(L"ShowArbitrageOrderDlg2");
        // The order instruction is still sent where there is no pair, only without parameters. The
        // earlier order had three, so an empty last one on the diagonal must be new.
        EXPECT_TRUE(orders.back().params.empty()) << r << "," << c;
    }
    EXPECT_TRUE(manager->created.empty()) << "no contract is made for an order";
}

TEST_F(SpreadContracts, TheListIsSavedPrunedAfterAnotherReportsNoticeAndNotTouchedWithoutTheManager)
{
    // A file of the contracts SP7 (known), a non-object element and SP8 (known).
    Json::Value stored(Json::arrayValue);
    stored.append(STKPTR(9000, L"SP7").ToJson());
    stored.append(Json::Value(5));
    stored.append(STKPTR(9000, L"SP8").ToJson());
    // Written before the report opens, because that is when the list is loaded.
    ASSERT_TRUE(Veko::Utility::WriteJsonFile(platform::Utf8ToWide(File().string()), stored, {}));
    manager->known[STKPTR(9000, L"SP7")] = {};
    manager->known[STKPTR(9000, L"SP8")] = {};
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Loading neither asks the manager nor drops anything: the number 5 becomes a key with market
    // -1 and keeps its place until the list is pruned.
    EXPECT_EQ(d.spreadList, (std::vector<STKPTR> { STKPTR(9000, L"SP7"), STKPTR(-1, L""), STKPTR(9000, L"SP8") }));

    // The report's notice of a new contract reaches the other report, not itself.
    zrfunc::CDlgCalendarSpreadReport other;
    ASSERT_TRUE(other.CreateDialogWindow(desktop->GetSafeHwnd()));
    ASSERT_EQ(other.spreadList.size(), 3u);
    // From here the manager no longer knows SP7, but both lists still hold it until something
    // prunes them.
    manager->known.erase(STKPTR(9000, L"SP7"));
    MenuOf(1, 2);
    Command(L"AddToSelfStock");
    const auto posts = stage.kit.normal->Ids("Post");
    EXPECT_EQ(std::count(posts.begin(), posts.end(), zrfunc::SpreadVStockNotice), 1);
    stage.kit.normal->Deliver();
    hl::PumpUntilIdle();
    // Three loaded entries plus the new SP1; the stale SP7 and the invalid key are still among
    // them.
    EXPECT_EQ(d.spreadList.size(), 4u) << "not pruned by its own notice";
    // The notice makes the other report drop what the manager does not know, here SP7 and the
    // invalid key. It does not add the new SP1.
    EXPECT_EQ(other.spreadList, (std::vector<STKPTR> { STKPTR(9000, L"SP8") })) << "the others keep their order";
    other.DestroyWindow();
    // Any payload at all: the list is pruned.
    d.OnVekoNotify(zrfunc::SpreadVStockNotice, Json::Value(42), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(d.spreadList, (std::vector<STKPTR> { STKPTR(9000, L"SP8"), STKPTR(9000, L"SP1") }));

    // Saved by the destroy step, the contracts the manager knows.
    manager->known.erase(STKPTR(9000, L"SP8"));
    window->PreDestroy({});
    EXPECT_EQ(StoredList(), (std::vector<STKPTR> { STKPTR(9000, L"SP1") }));
    window = {};
    hl::PumpUntilIdle();

    // Without the manager the file stays as it is.
    stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
    // Read before the next report opens, so the comparison at the end covers its loading, its
    // pruning and its destroy step.
    const auto before = std::filesystem::last_write_time(File());
    zrfunc::CDlgCalendarSpreadReport& again = OpenReport();
    EXPECT_EQ(again.spreadList.size(), 1u);
    EXPECT_EQ(again.FindOrCreateSpread(), STKPTR(-1, L""));
    // With nobody to ask, pruning leaves the list alone. Treating every contract as unknown would
    // empty it, and the saved list would be lost.
    again.PruneSpreadList();
    EXPECT_EQ(again.spreadList.size(), 1u);
    window->PreDestroy({});
    window = {};
    hl::PumpUntilIdle();
    EXPECT_EQ(std::filesystem::last_write_time(File()), before);
    // The fixture's destructor unregisters the manager once more, so it is put back here.
    stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
}

TEST_F(SpreadContracts, MissingTruncatedOrOtherFilesLoadNothingAndALongOneLoadsWhole)
{
    const auto loadWith = [&](const std::string& text) {
        // Empty text stands for a missing file. Otherwise the stream replaces the former contents,
        // and each call uses a fresh report so that no entries carry over.
        if (text.empty()) std::filesystem::remove(File());
        else std::ofstream(File(), std::ios::binary) << text;
        zrfunc::CDlgCalendarSpreadReport report;
        report.LoadSpreadList();
        return report.spreadList.size();
    };
    EXPECT_EQ(loadWith(""), 0u);
    // The one element has readable fields, but a file that does not parse as a whole yields no
    // entries at all.
    EXPECT_EQ(loadWith("[{\"MarketID\": 9000, \"VKCode\": \"SP1\""), 0u) << "truncated";
    EXPECT_EQ(loadWith("{\"MarketID\": 9000}"), 0u) << "not an array";
    std::string many = "[";
    // Builds SP0 to SP9999, a comma before each element but the first, about 359,000 characters in
    // all.
    for (int i = 0; i < 10000; ++i) many += (i ? "," : "") + std::string("{\"MarketID\":9000,\"VKCode\":\"SP") + std::to_string(i) + "\"}";
    EXPECT_EQ(loadWith(many + "]"), 10000u);
}

TEST_F(SpreadContracts, LegsOfUnknownItemsOrMarketsStillGoToTheManagerWithoutNamesOrPeriods)
{
    zrfunc::CDlgCalendarSpreadReport& d = OpenReport();
    // Set directly, past the click: an unknown item in a known market, an unknown market, and a
    // key with no market. Only the last is dropped before the manager is asked.
    d.legs = { { STKPTR(2300, L"IF9999"), 0, 1 }, { STKPTR(7777, L"X1"), 1, 1 }, { STKPTR(-1, L"NONE"), 1, 1 } };
    EXPECT_EQ(d.FindOrCreateSpread(), STKPTR(9000, L"SP1"));
    ASSERT_EQ(manager->created.size(), 1u);
    const auto& made = manager->created[0];
    ASSERT_EQ(made.legs.size(), 2u) << "a leg without a market is left out";
    EXPECT_EQ(made.legs[1].key, STKPTR(7777, L"X1"));
    EXPECT_TRUE(made.group.TradeBegins.empty());
    EXPECT_EQ(made.item.Name, L"") << "market 2300's first leg gives its times but no name";
    // The market's times come from the market table by the leg's market number, so they are there
    // even though the item IF9999 is not. Name, periods and price rate depend on the items and
    // stay empty or 0.
    EXPECT_EQ(made.market.TimeZone, 8);
    EXPECT_EQ(made.item.PriceRate, 0);
}

}  // namespace spreadcontractstest
