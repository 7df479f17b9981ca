// The tools library's spread code making contracts through the staged trade stand-in's
// virtual-contract manager, with the staged quote components logged in to the simulator: the
// contracts in the quote tables, their legs, a rename, a delete, a rebuilt table after a second
// login, a restart of the stand-in, the spread alarms it keeps, and a store it cannot read.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PriceInsideLimits.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "StagedSpreads.h"
#include "business/CustomBlockPruning.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/util/JsonConvert.h"
#include "tools/alarms/AlarmMgr.h"
#include "tools/blocks/DlgSelfStockAdd.h"
#include "tools/vstock/DlgVStockSetComplex.h"
#include "tools/vstock/VStockMgrBase.h"
#include "platform/afx/afxwin.h"
#include "sdk/util/TextFormat.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::Handle;
using zrtools::VStockLegEntry;

// The tests build real dialogs and message boxes, so the process must be told it runs without a
// screen or a user before the first test starts. GoogleTest calls SetUp once per run of the test
// program, ahead of the tests.
class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override
    {
        // The last argument replaces a value already set in the caller's environment, and a child
        // process started later inherits it.
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetUnattended(true);
    }
};
// Initialising this global registers the environment before main runs, as GoogleTest needs it
// before RUN_ALL_TESTS. GoogleTest owns the object and deletes it, so it must not be deleted here.
const auto* const g_headlessScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

using vstockstaged::Eventually;
using vstockstaged::PumpedUntil;

// Plays the contract editor for SaveVStock with fixed answers instead of dialog controls. Name and
// legs vary by test; expression, type and reverse-open flag are the same for each instance, and
// the first test reads expression and type back from the stored definition.
class Editor : public zrtools::CVStockMgrBase {
public:
    Editor(std::wstring name, std::vector<VStockLegEntry> legs) : m_name(std::move(name)), m_entries(std::move(legs)) {}

    std::vector<VStockLegEntry>& CollectLegs() override
    {
        // The inherited list is filled afresh from the kept entries on each call. The caller gets
        // a reference it may change, and one Editor can be saved twice, as the first test does,
        // without the first save affecting the second.
        m_legs = m_entries;
        return m_legs;
    }
    std::wstring GetVStockName() override { return m_name; }
    std::wstring GetExpress() override { return L"A-B"; }
    std::wstring GetVStockType() override { return L"跨品种"; }
    std::wstring GetReverseOpen() override { return L"1"; }

private:
    std::wstring m_name;
    std::vector<VStockLegEntry> m_entries;
};

// Builds a leg as the editor's text fields would give it: a bare code with no market, and the
// quantity as text. Leg(L"i2701", true, L"1") comes back from the manager as market 2100,
// direction 1, quantity 1.0.
VStockLegEntry Leg(const std::wstring& code, bool sell, const std::wstring& quantity)
{
    VStockLegEntry entry;
    entry.CodeText = code;
    entry.Direction = sell;
    entry.QuantityText = quantity;
    return entry;
}

using vstockstaged::Listed;
using vstockstaged::Manager;
using vstockstaged::Quotes;

// Looks the name up in the quote tables, not in the manager, so a match shows the contract has an
// item there. A missing service or item gives an empty string, which lets callers poll while a
// table is still empty.
std::wstring NameOf(const Veko::STKPTR& key)
{
    const auto quotes = Quotes();
    const auto item = quotes ? quotes->GetItemData(key) : nullptr;
    return item ? item->Name : std::wstring();
}

// Where the stand-in keeps its contracts: the user's folder of the platform's user service.
fs::path StoreFile()
{
    // The path is asked for at each call, and each caller loads ZRData first. Without the user
    // service the result would be a bare relative file name.
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    return fs::path(users ? users->GetUserDataPath() : std::wstring()) / "VStockStandIn.json";
}

std::string ReadBytes(const fs::path& path)
{
    // Binary mode keeps the bytes exact for comparing and copying. A file that cannot be opened
    // reads as an empty string, so the restart step asserts that the text is not empty.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs two installations one after the other. The inner block ends the first, with its simulator
// and services, before the second is made; the store's bytes are all that is carried across.
TEST(StagedVStock, ContractsLiveInTheQuoteTablesAcrossARenameADeleteASecondLoginAndARestart)
{
    std::string store;
    {
        // The simulator is built on the installation's root, so it is declared second and
        // destroyed first.
        frametest::StagedInstallation installation("tools_vstock_staged", { "ZRCom", "ZRData", "VKTrade" });
        frametest::QuoteSimulator simulator(installation.Root());
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
        const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0);
        const auto session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5);
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        // The first spread has its legs in two markets, rb2701 in 2000 and i2701 in 2100. Both
        // tables must be there before SaveVStock, because the editor gives codes without a market.
        for (const int market : { 2000, 2100 }) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        const auto quotes = Quotes();
        ASSERT_TRUE(quotes);
        ASSERT_TRUE(Manager()) << "the stand-in's manager, seen from this library";

        Editor first(L"螺纹铁矿", { Leg(L"rb2701", false, L"2"), Leg(L"i2701", true, L"1") });
        ASSERT_TRUE(zrtools::SaveVStock(first, nullptr)) << platform::ShownMessageBoxes().size();
        Editor second(L"螺纹跨期", { Leg(L"rb2701", false, L"1"), Leg(L"rb2705", true, L"1") });
        ASSERT_TRUE(zrtools::SaveVStock(second, nullptr));
        // The refusal must leave nothing behind: the list read next still holds two contracts.
        EXPECT_FALSE(zrtools::SaveVStock(second, nullptr)) << "the name is taken now";
        const std::vector<Veko::STKPTR> keys = Listed();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(NameOf(keys[0]), L"螺纹铁矿");
        EXPECT_EQ(NameOf(keys[1]), L"螺纹跨期");
        const auto manager = Manager();
        EXPECT_TRUE(manager->IsVirtualContract(keys[0]));
        EXPECT_FALSE(manager->IsVirtualContract(Veko::STKPTR(2000, L"rb2701")));
        const auto legs = manager->GetLegs(keys[0]);
        ASSERT_EQ(legs.size(), 2u);
        EXPECT_EQ(legs[0].key, Veko::STKPTR(2000, L"rb2701"));
        EXPECT_EQ(legs[0].direction, 0);
        EXPECT_EQ(legs[0].quantity, 2.0);
        EXPECT_EQ(legs[1].key, Veko::STKPTR(2100, L"i2701"));
        EXPECT_EQ(legs[1].direction, 1);
        EXPECT_EQ(legs[1].quantity, 1.0);
        Json::Value definition;
        manager->GetVStockInfo(definition, keys[0]);
        EXPECT_EQ(definition[L"Express"].asString(), L"A-B");
        EXPECT_EQ(definition[L"VStockType"].asString(), L"跨品种");
        const auto item = quotes->GetItemData(keys[0]);
        ASSERT_TRUE(item);
        const auto rb = quotes->GetItemData(Veko::STKPTR(2000, L"rb2701"));
        const auto iron = quotes->GetItemData(Veko::STKPTR(2100, L"i2701"));
        ASSERT_TRUE(rb && iron);
        // A spread of two legs takes the larger of their price rates: with rates 0 and 1 the
        // spread gets 1.
        EXPECT_EQ(item->PriceRate, std::max(rb->PriceRate, iron->PriceRate));
        EXPECT_FALSE(quotes->GetGroup(keys[0].MarketID, item->GroupID).TradeBegins.empty()) << "the legs' common periods";

        Json::Value record;
        std::wstring name, express;
        manager->QueryVStock(keys[0], record, name, express);
        EXPECT_EQ(name, L"螺纹铁矿");
        // A rename leaves the key alone, so the key taken before it must now give the new name.
        manager->RenameVStock(keys[0], L"螺纹铁矿改");
        EXPECT_EQ(NameOf(keys[0]), L"螺纹铁矿改");
        manager->DeleteVStock(keys[1]);
        EXPECT_EQ(Listed().size(), 1u);
        // Deleting has to clear the quote item as well as the manager's list entry.
        EXPECT_FALSE(quotes->GetItemData(keys[1]));

        // A second login empties the tables and builds them again; the own stocks keep the spread.
        const auto own = quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3");
        // The spread goes into an own block before the reset, so that the pruning below has an
        // entry whose key no longer resolves.
        own->AddStock(keys[0]);
        quotes->ResetMarkets(0);
        ASSERT_FALSE(quotes->GetItemData(keys[0]));
        // Pruning runs while the spread has no quote item. If it dropped each key it could not
        // resolve, the user would lose the spread from the block at every new login.
        Veko::Login::PruneCustomBlocks(*quotes);
        EXPECT_EQ(own->GetStocks().size(), 1u);
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : { 2000, 2100 }) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        Json::Value step(Json::objectValue);
        step[L"Step"] = L"DownloadNameTablesOK";
        PostJsonMsg(10000104, step);
        EXPECT_TRUE(Eventually([&] { return NameOf(keys[0]) == L"螺纹铁矿改"; }));
        EXPECT_TRUE(quotes->GetItemData(Veko::STKPTR(2000, L"rb2701")));

        // Read inside the block, while the first installation's user service can still give the
        // path.
        store = ReadBytes(StoreFile());
    }

    // The program again: what was made comes back from the stand-in's file.
    frametest::StagedInstallation installation("tools_vstock_restart", { "ZRData", "VKTrade" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    ASSERT_FALSE(store.empty());
    fs::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << store;
    ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
    std::vector<Veko::STKPTR> keys = Listed();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(NameOf(keys[0]), L"螺纹铁矿改");
    const auto legs = Manager()->GetLegs(keys[0]);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].quantity, 2.0);
    // Numbers go on after the stored ones: the deleted contract's code is not given again.
    Veko::STKPTR made;
    // The first run made VS000001 and VS000002 and deleted the second; the save refused for its
    // name used up no number. The next code is therefore VS000003, although just one contract is
    // left. A negative market in the returned key would mean that nothing was made.
    Manager()->CreateVStock(made, {}, {}, {}, legs, Json::Value(Json::objectValue), Json::Value());
    EXPECT_GE(made.MarketID, 0);
    EXPECT_EQ(made.VKCode, L"VS000003");
    EXPECT_EQ(Listed().size(), 2u);
}

TEST(StagedVStock, TheSpreadAlarmsAnnouncedAreKeptUnderTheirIds)
{
    frametest::StagedInstallation installation("tools_vstock_alarms", { "ZRData", "VKTrade" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
    const auto databases = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
    ASSERT_TRUE(databases);
    Json::Value alarm(Json::objectValue);
    alarm[L"Id"] = L"spread-7";
    alarm[L"PriceType"] = 3;
    // Three announcements follow: one with an Id, one without, and one that is not an object. Just
    // the first can be filed, as the Id is the name of its storage unit.
    PostJsonMsg(58007166, alarm);
    Json::Value nameless(Json::objectValue);
    nameless[L"PriceType"] = 3;
    PostJsonMsg(58007166, nameless);
    PostJsonMsg(58007166, Json::Value(L"not a record"));
    Json::Value existing(Json::objectValue);
    // Asks OpenUnit not to create a missing unit. Otherwise the polling itself could make spread-7
    // and count as a stored alarm.
    existing[L"CreateAlways"] = false;
    const auto storage = databases->OpenStorage(L"AlarmList", Json::Value());
    ASSERT_TRUE(storage);
    EXPECT_TRUE(Eventually([&] {
        const auto unit = storage->OpenUnit(L"spread-7", existing);
        return unit && unit->GetData()[L"PriceType"] == Json::Value(3);
    }));
    const Json::Value units = storage->GetUnits(Json::Value());
    EXPECT_EQ(units.size(), 1u) << JsonToFastText(units);

    // The spread editor's hand-over: the alarm manager announces, the stand-in keeps, the
    // manager then finds it.
    const Handle<zrtools::AlarmMgr> alarms(new zrtools::AlarmMgr);
    Json::Value handed(Json::objectValue);
    handed[L"Id"] = L"spread-8";
    handed[L"PriceType"] = 1;
    alarms->AddAlarm(handed, 0);
    EXPECT_TRUE(Eventually([&] { return alarms->GetAlarm(handed, 0)[L"PriceType"] == Json::Value(1); }));
}

TEST(StagedVStock, AStoreItCannotReadLosesNoRecord)
{
    frametest::StagedInstallation installation("tools_vstock_badstore", { "ZRData", "VKTrade" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const fs::path store = StoreFile();
    fs::create_directories(store.parent_path());
    // The adjacent literals join into one JSON text with four entries: a good contract, one whose
    // leg has market -1 and no code, a string and a number. One can be listed, but all four must
    // survive.
    const std::string stored =
        R"({"NextNumber": 3, "Contracts": [)"
        R"({"Number": 1, "Code": "VS000001", "Name": "good", "Market": {}, "Group": {"Begins": [540], "Ends": [600]},)"
        R"( "Item": {}, "Legs": [{"MarketID": 2000, "VKCode": "rb2701", "Direction": 0, "Quantity": 1}], "Definition": {"Express": "A-B"}},)"
        R"({"Number": 2, "Code": "VS000002", "Name": "bad legs", "Legs": [{"MarketID": -1, "VKCode": ""}]},)"
        R"("not a record", 17]})";
    std::ofstream(store, std::ios::binary) << stored;
    ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
    std::vector<Veko::STKPTR> keys = Listed();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(NameOf(keys[0]), L"good");
    // A rename writes the store: the unreadable records go back with it.
    Manager()->RenameVStock(keys[0], L"better");
    std::ifstream in(store, std::ios::binary);
    const Json::Value written = ParseJsonText(platform::Utf8ToWide(std::string(std::istreambuf_iterator<char>(in), {})));
    ASSERT_TRUE(written[L"Contracts"].isArray());
    // Four entries, not one: rewriting from the listed contracts alone would have dropped the
    // other three. NextNumber stays 3 because a rename makes no contract.
    EXPECT_EQ(written[L"Contracts"].size(), 4u);
    EXPECT_EQ(written[L"Contracts"][0u][L"Name"].asString(), L"better");
    EXPECT_EQ(written[L"NextNumber"].asInt(), 3);

}

TEST(StagedVStock, AStoreThatIsNoJsonListsNothingAndStaysUntilTheNextSave)
{
    frametest::StagedInstallation installation("tools_vstock_nojson", { "ZRData", "VKTrade" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const fs::path store = StoreFile();
    fs::create_directories(store.parent_path());
    std::ofstream(store, std::ios::binary) << "{ not json";
    ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
    EXPECT_TRUE(Listed().empty());
    // Loading and listing must not write. An early save would replace text that a user might still
    // repair by hand.
    EXPECT_EQ(ReadBytes(store), "{ not json");
}

// Needs no virtual-contract manager, so VKTrade is not loaded: the editor works out a leg's value
// from the quote tables alone.
TEST(StagedVStock, ALegsValueFollowsThePricesTheSimulatorPushes)
{
    frametest::StagedInstallation installation("tools_vstock_pushes", { "ZRCom", "ZRData" });
    frametest::QuoteSimulator simulator(installation.Root(), "200");
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto session = frametest::LogInDemoSession(*sessions, simulator.Ports());
    ASSERT_TRUE(session && session->GetStatus() == 5);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Quotes();
    ASSERT_TRUE(quotes);
    const Veko::STKPTR rebar(2000, L"rb2701");
    const auto item = quotes->GetItemData(rebar);
    ASSERT_TRUE(item && item->PriceRate > 0);

    CWnd host;
    // The host is a popup without WS_VISIBLE; it is there to be the parent the editor dialog is
    // created under.
    ASSERT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"editors", WS_POPUP, 0, 0, 800, 600, HWND(), HMENU()));
    zrtools::CDlgVStockSetComplex editor;
    ASSERT_TRUE(editor.CreateIndirect(&zrtools::CDlgVStockSetComplex::Template(), &host));
    editor.SetLegContract(0, rebar);
    const HWND value = ::GetDlgItem(editor.GetSafeHwnd(), zrtools::CDlgVStockSetComplex::Legs[0].value);
    const auto shown = [&] {
        wchar_t text[128] {};
        ::GetWindowTextW(value, text, 128);
        return std::wstring(text);
    };
    int price = 0;
    // The poll stores its result in price through the reference capture. Until a quote has arrived
    // the value is not above 0 and the wait goes on.
    ASSERT_TRUE(Eventually([&] { return (price = frametest::PriceInsideLimits(*quotes, { rebar }, 2)) > 0; })) << "no quote";
    // Both pushed prices differ from the starting one and from each other, so text left from an
    // earlier price cannot pass.
    for (const int pushed : { price - 1, price + 1 }) {
        simulator.Say("price rb2701 " + std::to_string(pushed));
        // With a price of 3000 and a multiple of 10, the pushes are 2999 and 3001 and the expected
        // texts 29990.000 and 30010.000. The field holds more after the number, so only its start
        // is compared, up to and including the space.
        const std::wstring expected = FormatText(L"%.3lf", double(pushed) * item->ContractMultiple);
        EXPECT_TRUE(PumpedUntil([&] { return shown().rfind(expected + L" ", 0) == 0; }))
            << platform::WideToUtf8(shown()) << " for " << pushed;
    }
    // The child window goes before its parent, and both while their C++ objects still exist.
    editor.DestroyWindow();
    host.DestroyWindow();
}

// No simulator runs here. The legs are given as plain keys, and the spread's name comes from the
// item passed to CreateVStock.
TEST(StagedVStock, AddToBlockPutsTheStandInsSpreadIntoTheChosenBlock)
{
    frametest::StagedInstallation installation("tools_vstock_addblock", { "ZRData", "VKTrade" });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"VKTrade"));
    const auto quotes = Quotes();
    ASSERT_TRUE(quotes && Manager());
    Veko::Interface::VStockLeg buy, sell;
    buy.key = Veko::STKPTR(2000, L"rb2701");
    sell.key = Veko::STKPTR(2000, L"rb2705");
    sell.direction = 1;
    Veko::BaseItemData item;
    item.Name = L"螺纹跨期";
    Veko::STKPTR spread;
    Manager()->CreateVStock(spread, {}, {}, item, { buy, sell }, Json::Value(Json::objectValue), Json::Value());
    ASSERT_GE(spread.MarketID, 0);
    // The block gets its properties and name before the dialog is created, so it can be among the
    // rows when the list is filled.
    const auto block = quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_10001");
    block->SetProperty(L"Title", L"自定义板块");
    block->SetProperty(L"板块分类", L"自定义板块");
    block->SetProperty(L"BlockNo", L"10001");
    block->SetName(L"套利");

    // The calendar-spread report's "加入板块" hands its spread to this dialog.
    Json::Value stocks(Json::arrayValue);
    stocks.append(spread.ToJson());
    zrtools::CDlgSelfStockAdd dialog;
    // The dialog is given its stocks before its window is created.
    dialog.SetStocks(stocks);
    ASSERT_TRUE(dialog.CreateIndirect(&zrtools::CDlgSelfStockAdd::Template(), nullptr));
    dialog.ShowWindow(SW_SHOW);
    platform::headless::PumpUntilIdle();
    const HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), zrtools::CDlgSelfStockAdd::BlockListId);
    const int rows = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    int chosen = -1;
    // The row is found by its text, since its position depends on what other blocks exist. The
    // loop stops at the first match; -1 means none.
    for (int row = 0; row < rows && chosen < 0; ++row) {
        wchar_t text[128] {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        if (std::wstring(text) == L"套利") chosen = row;
    }
    // This must stop the test when no row matched, because LB_SETCURSEL with -1 clears the
    // selection. The command sent afterwards is what a click on OK would send.
    ASSERT_GE(chosen, 0);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd())) << "closed";
    const auto kept = block->GetStocks();
    ASSERT_EQ(kept.size(), 1u);
    // The block holds the spread's own key, not its legs, and that key still leads to the item in
    // the quote tables.
    EXPECT_EQ(kept[0], spread);
    EXPECT_EQ(NameOf(kept[0]), L"螺纹跨期") << "the block's spread resolves in the tables";
    dialog.DestroyWindow();
}

}  // namespace
