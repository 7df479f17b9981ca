// Ordering from the order-book levels of the item information and order-book panels: the hit
// on a price cell (buy before sell, right and bottom edges outside), the price handed to the
// linked windows, and the order by product kind with the lock, the login and the spread stops.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "RecordingServices.h"
#include "TradeStandIn.h"
#include "charts/infopanels/CWItemInfo.h"
#include "charts/infopanels/CWItemPanKouInfo.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/util/JsonGetters.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace level_ordering_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

class RecordingAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit RecordingAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}
    int InvokeFunction(Veko::Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&,
                       Json::Value&) override
    {
        records.push_back(*record);
        params.push_back(parameters);
        return 0;
    }
    std::vector<Veko::Interface::VKTFunctionRecord> records;
    std::vector<Json::Value> params;
};

class SwitchedLogin : public Veko::Kernel::ServiceInterface, public Veko::Interface::LoginUIInterface {
public:
    SwitchedLogin() : ServiceInterface(L"Veko.Platform.Service.TradeLogin", 1) {}
    void ShowTradeLogin(int, int, const Json::Value&) override {}
    void Reserved1() override {}
    void Reserved2() override {}
    bool IsTradeLoggedIn(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    bool loggedIn { true };
};

class RecordingLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    RecordingLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}
    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>&, int, int) override { return false; }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int) override { requests.push_back(instruments); }
    std::vector<std::vector<STKPTR>> requests;
};

std::uint32_t RecordInt(const Veko::Interface::VKTFunctionRecord& record, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, 4);
    return value;
}

class LevelOrdering : public testing::Test {
protected:
    LevelOrdering()
    {
        stage.quotes->Add(rb, 110, 0);
        Veko::BaseItemData& item = stage.quotes->items[rb];
        item.PriceRate = 10;
        item.Deci = 1;
        item.VolShowUnit = 1;
        Veko::DynItemData& quote = stage.quotes->quotes[rb];
        for (int i = 0; i < 5; ++i) {
            quote.Levels[i].AskPrice = 35010 + 10 * i;
            quote.Levels[i].BidPrice = 35000 - 10 * i;
            quote.Levels[i].AskVolume = 5 + i;
            quote.Levels[i].BidVolume = 7 + i;
        }
        for (const auto& service : { Handle<Veko::Kernel::ServiceInterface>(future), Handle<Veko::Kernel::ServiceInterface>(foreign),
                                     Handle<Veko::Kernel::ServiceInterface>(login), Handle<Veko::Kernel::ServiceInterface>(tool),
                                     Handle<Veko::Kernel::ServiceInterface>(activities),
                                     Handle<Veko::Kernel::ServiceInterface>(instructions) })
            stage.registry->RegisterAPI(service);
        Json::Value account(Json::objectValue);
        account[L"EAccountID"] = L"A1";
        engine->SetActiveAccount(account);
        stage.registry->RegisterAPI(engine);
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = rb.ToText();
        persistentName = stage.AddUnit(persistent);
        transientName = stage.AddUnit();
        // The order-book window keeps the instrument when its block agrees.
        stage.advance->stockBlocks[rb] = L"SHFE";
    }
    ~LevelOrdering() override
    {
        if (itemWindow) itemWindow->PreDestroy({});
        if (bookWindow) bookWindow->PreDestroy({});
        hl::PumpUntilIdle();
    }
    Veko::Interface::ContentWindowParams Params() const
    {
        return { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
                 { L"PersistentDataID", persistentName },
                 { L"TransientDataID", transientName } };
    }
    CItemInfoGraph& ItemPanel()
    {
        itemWindow = Handle<CWItemInfo>(new CWItemInfo(Params()));
        itemWindow->SetParent(stage.host.hwnd);
        itemWindow->Show(true);
        itemWindow->Move(10, 20, 300, 480);
        itemWindow->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        CItemInfoGraph& panel = *itemWindow->ItemPanel();
        // The hot areas and price maps are those of the last paint.
        panel.Paint(stage.host.record.dc, nullptr);
        return panel;
    }
    CItemPanKouInfoGraph& BookPanel()
    {
        bookWindow = Handle<CWItemPanKouInfo>(new CWItemPanKouInfo(Params()));
        bookWindow->SetParent(stage.host.hwnd);
        bookWindow->Show(true);
        bookWindow->Move(10, 20, 300, 420);
        bookWindow->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        CItemPanKouInfoGraph& panel = *bookWindow->OrderBookPanel();
        panel.Paint(stage.host.record.dc, nullptr);
        return panel;
    }
    // A click at `at` of the panel's own coordinates, given as the host's.
    static void ClickAt(CBaseUI& panel, POINT at)
    {
        const RECT element = *panel.GetRect();
        panel.OnLButtonDown(MK_LBUTTON, POINT { element.left + at.x, element.top + at.y });
    }
    static POINT Middle(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    std::vector<Json::Value> Syncs() const
    {
        std::vector<Json::Value> syncs;
        for (const auto& call : activities->calls)
            if (call.operation == "DoStockActivity" && call.group == 1003) syncs.push_back(call.record);
        return syncs;
    }

    infopaneltest::PanelStage stage;
    const STKPTR rb { 2000, L"rb2701" };
    Handle<RecordingAddin> future { new RecordingAddin(L"VKTAddinFuture") };
    Handle<RecordingAddin> foreign { new RecordingAddin(L"VKTAddinForeign") };
    Handle<SwitchedLogin> login { new SwitchedLogin };
    Handle<RecordingLoginTool> tool { new RecordingLoginTool };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    std::wstring persistentName, transientName;
    Handle<CWItemInfo> itemWindow;
    Handle<CWItemPanKouInfo> bookWindow;
};

TEST_F(LevelOrdering, SellThreeWithClickOrderingOffOnlySyncsThePrice)
{
    CItemInfoGraph& panel = ItemPanel();
    panel.clickOrderEnabled = false;
    ASSERT_EQ(panel.hotAreas.count(L"Sell 3"), 1u);
    EXPECT_EQ(panel.OnLButtonDown(MK_LBUTTON, POINT { 0, 0 }), 1);
    ClickAt(panel, Middle(panel.hotAreas.at(L"Sell 3")));
    const auto syncs = Syncs();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0][L"Function"].asString(), L"SyncPrice");
    EXPECT_EQ(syncs[0][L"ActivityParam"][L"OrderPrice"].asString(), L"3503.0") << "Levels[2].AskPrice / PriceRate";
    EXPECT_EQ(syncs[0][L"ActivityParam"][L"ActiveStock"].asString(), L"(2000,rb2701)");
    EXPECT_TRUE(future->records.empty());

    // Negative decimals show the price without any.
    panel.item.Deci = -1;
    ClickAt(panel, Middle(panel.hotAreas.at(L"Sell 3")));
    ASSERT_EQ(Syncs().size(), 2u);
    EXPECT_EQ(Syncs()[1][L"ActivityParam"][L"OrderPrice"].asString(), L"3503");
}

TEST_F(LevelOrdering, AFuturesLevelOpensTheFuturesAddinWithTheRecord)
{
    CItemInfoGraph& panel = ItemPanel();
    ASSERT_EQ(panel.bottomTab, L"笔");
    ClickAt(panel, Middle(panel.hotAreas.at(L"Buy 2")));
    ASSERT_EQ(future->records.size(), 1u);
    const auto& record = future->records[0];
    EXPECT_EQ(RecordInt(record, 0), static_cast<std::uint32_t>(stage.host.hwnd.value));
    EXPECT_EQ(RecordInt(record, 4), 1001u);
    EXPECT_EQ(RecordInt(record, 8), 100u);
    EXPECT_EQ(Veko::Interface::ReadRecordText(record, 272, 128), L"-1534-@");
    EXPECT_EQ(Veko::Interface::ReadRecordText(record, 528, 256), L"id:" + std::to_wstring(panel.GetElementId()));
    EXPECT_EQ(future->params[0][L"InitPrice"].asString(), L"3499.0");
    EXPECT_EQ(future->params[0][L"stk"].toStyledString(), panel.stock.ToJson().toStyledString());
    EXPECT_TRUE(foreign->records.empty());
    EXPECT_EQ(Syncs().size(), 1u);
}

TEST_F(LevelOrdering, TheProductKindChoosesTheAddin)
{
    struct Case {
        int groupKind;
        std::size_t futures, foreigns;
    };
    // 期货, 外盘, then 证券, 个股期权 and 黄金's market without a kind of its own.
    const Case cases[] = { { 110, 1, 0 }, { 130, 0, 1 }, { 20, 0, 0 }, { 111, 0, 0 } };
    for (const Case& c : cases) {
        future->records.clear();
        foreign->records.clear();
        stage.quotes->Add(rb, c.groupKind, 0);
        stage.quotes->items[rb].PriceRate = 10;
        stage.quotes->items[rb].Deci = 1;
        stage.quotes->items[rb].VolShowUnit = 1;
        CItemInfoGraph& panel = ItemPanel();
        ClickAt(panel, Middle(panel.hotAreas.at(L"Sell 1")));
        EXPECT_EQ(future->records.size(), c.futures) << c.groupKind;
        EXPECT_EQ(foreign->records.size(), c.foreigns) << c.groupKind;
        if (c.foreigns) {
            EXPECT_EQ(Veko::Interface::ReadRecordText(foreign->records[0], 272, 128), L"-2206-@");
        }
        itemWindow->PreDestroy({});
        itemWindow = {};
    }
}

TEST_F(LevelOrdering, LockLoginSpreadAndEdgesStopTheOrder)
{
    CItemInfoGraph& panel = ItemPanel();
    const RECT sell = panel.hotAreas.at(L"Sell 1");
    // The right and bottom edges, the label left of the cell: no hit.
    ClickAt(panel, POINT { sell.right, (sell.top + sell.bottom) / 2 });
    ClickAt(panel, POINT { (sell.left + sell.right) / 2, sell.bottom });
    ClickAt(panel, POINT { sell.left - 1, (sell.top + sell.bottom) / 2 });
    EXPECT_TRUE(Syncs().empty());

    engine->SetProperty(L"Lock", 1);
    ClickAt(panel, Middle(sell));
    EXPECT_EQ(Syncs().size(), 1u) << "the sync comes before the lock";
    EXPECT_TRUE(future->records.empty());
    engine->SetProperty(L"Lock", 0);

    login->loggedIn = false;
    ClickAt(panel, Middle(sell));
    ASSERT_EQ(tool->requests.size(), 1u);
    EXPECT_EQ(tool->requests[0], (std::vector<STKPTR> { rb }));
    EXPECT_TRUE(future->records.empty());
    login->loggedIn = true;

    // "委" takes the order itself.
    panel.bottomTab = L"委";
    ClickAt(panel, Middle(sell));
    EXPECT_TRUE(future->records.empty());
    panel.bottomTab = L"笔";

    // A spread contract only syncs.
    panel.virtualContract = 1;
    ClickAt(panel, Middle(sell));
    EXPECT_EQ(Syncs().size(), 4u);
    EXPECT_TRUE(future->records.empty());
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(LevelOrdering, ARateThatIsNoPositiveNumberOrdersNothing)
{
    CItemInfoGraph& panel = ItemPanel();
    const RECT sell = panel.hotAreas.at(L"Sell 1");
    panel.item.PriceRate = 0;
    ClickAt(panel, Middle(sell));
    EXPECT_TRUE(future->records.empty());
    panel.item.PriceRate = 10;
    panel.item.Deci = -1;
    ClickAt(panel, Middle(sell));
    ASSERT_EQ(future->records.size(), 1u);
    EXPECT_EQ(future->params[0][L"InitPrice"].asString(), L"3501") << "no decimals for a negative count";
}

TEST_F(LevelOrdering, TheUnitSelectorTogglesTheConversionThenTheClickGoesOn)
{
    CItemInfoGraph& panel = ItemPanel();
    panel.category = 9;
    panel.conversionRate = 7.0;
    panel.conversionDecimals = 3;
    // The selector over the first sell cell: one click does both.
    panel.unitBoxRect = panel.hotAreas.at(L"Sell 1");
    ASSERT_FALSE(panel.unitConversion);
    ClickAt(panel, Middle(panel.unitBoxRect));
    EXPECT_TRUE(panel.unitConversion);
    EXPECT_DOUBLE_EQ(panel.priceFactor, 7.0);
    EXPECT_TRUE(JsonGetBool(stage.Unit(transientName)->GetData(), L"UnitConversion", false));
    EXPECT_EQ(future->records.size(), 1u) << "then tested against the level cells";

    ClickAt(panel, Middle(panel.unitBoxRect));
    EXPECT_FALSE(panel.unitConversion);
    EXPECT_DOUBLE_EQ(panel.priceFactor, 1.0);

    // Another category has no selector.
    panel.category = 0;
    ClickAt(panel, Middle(panel.unitBoxRect));
    EXPECT_FALSE(panel.unitConversion);
}

TEST_F(LevelOrdering, TheOrderBookTwinSendsNoSyncAndNoPanelId)
{
    CItemPanKouInfoGraph& panel = BookPanel();
    ASSERT_EQ(panel.HotAreas().count(L"Sell 3"), 1u);
    EXPECT_EQ(panel.OnLButtonDown(MK_LBUTTON, POINT { 0, 0 }), 1);
    ClickAt(panel, Middle(panel.HotAreas().at(L"Sell 3")));
    EXPECT_TRUE(Syncs().empty());
    ASSERT_EQ(future->records.size(), 1u);
    EXPECT_EQ(Veko::Interface::ReadRecordText(future->records[0], 272, 128), L"-1534-@");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&future->records[0]);
    EXPECT_TRUE(std::all_of(bytes + 528, bytes + 1040, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(future->params[0][L"InitPrice"].asString(), L"3503.0");

    panel.clickOrderEnabled = false;
    ClickAt(panel, Middle(panel.HotAreas().at(L"Sell 3")));
    EXPECT_EQ(future->records.size(), 1u);
}

}  // namespace level_ordering_test
