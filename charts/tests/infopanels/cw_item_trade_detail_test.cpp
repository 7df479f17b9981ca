// The "ItemTradeDetail" content window and its trade-detail panel: made by the provider, nothing
// drawn before an item record, the list on the whole element filled with every trade of
// "PartTick", the notices it registers, the functions that move it and its empty menu.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/infopanels/CWItemTradeDetailInfo.h"
#include "charts/infopanels/ItemTradeDetailGraph.h"
#include "platform/winmenu.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace cw_item_trade_detail_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Fixture for au2702 with three trades ready to be served. Nothing reaches the panel by itself: a
// test opens the window, sends NewParam or 1027 for the record, then serves the series and
// announces it.
class CWItemTradeDetail : public testing::Test {
protected:
    CWItemTradeDetail()
    {
        stage.quotes->Add(au, 130, 2);
        // Prices are integers scaled by this rate: 61002 is shown as 610.02.
        stage.quotes->items[au].PriceRate = 100;
        stage.quotes->items[au].VolShowUnit = 1;
        // The open interest before the first trade. The first record's Amount is also 100, so its
        // difference comes out as 0.
        stage.quotes->quotes[au].LastAmount = 100;
        std::vector<Veko::TickRecord> records;
        for (int i = 0; i < 3; ++i) {
            Veko::TickRecord r;
            r.Serial = 40 + i;
            r.Now = 61000 + i;
            // Volume is a running total of 10, 20 and 30, and Amount runs 100, 101, 102. The panel
            // has to subtract neighbours, which makes each trade's volume 10.
            r.Volume = 10.0 * (i + 1);
            r.Amount = 100 + i;
            records.push_back(r);
        }
        series = records;
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = au.ToText();
        persistentName = stage.AddUnit(persistent);
        transientName = stage.AddUnit();
    }
    ~CWItemTradeDetail() override
    {
        // Windows are told to shut down and the queue is drained while the stage still exists, as
        // members are destroyed only after this body.
        for (const auto& window : windows) window->PreDestroy({});
        hl::PumpUntilIdle();
    }
    Veko::Interface::ContentWindowParams Params() const
    {
        return { { L"PageHwnd", std::to_wstring(static_cast<std::uint32_t>(stage.host.hwnd.value)) },
                 { L"PersistentDataID", persistentName },
                 { L"TransientDataID", transientName } };
    }
    // Leaves the window without a record: no NewParam is sent and the queue is not drained, so
    // readyFlag is still false when a test gets it.
    CWItemTradeDetailInfo& Open()
    {
        windows.emplace_back(new CWItemTradeDetailInfo(Params()));
        CWItemTradeDetailInfo& window = *windows.back();
        window.SetParent(stage.host.hwnd);
        window.Show(true);
        window.Move(10, 20, 280, 240);
        return window;
    }

    // The series under the panel's own key, as the record gives it.
    void ServeSeries(const CItemTradeDetailGraph& panel)
    {
        // The key is built from the contract the panel shows, so this must be called after the
        // record has been applied; earlier, the series would be filed under another key. It only
        // stores the data, and the panel loads it on IISeriesDataMsg.
        Veko::DataKey key;
        key.Stock = panel.stock;
        key.DataType = L"PartTick";
        stage.quotes->tickSeries[key.ToText()] = series;
    }

    infopaneltest::PanelStage stage;
    const STKPTR au { 2000, L"au2702" };
    std::vector<Veko::TickRecord> series;
    std::wstring persistentName, transientName;
    std::vector<Handle<CWItemTradeDetailInfo>> windows;
};

TEST_F(CWItemTradeDetail, TheProviderMakesItForItemTradeDetail)
{
    EXPECT_EQ(zrgraph::GetChartWindowMakers().tradeDetail, &zrgraph::MakeItemTradeDetailWindow);
    const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
    Veko::Interface::ContentWindowParams params = Params();
    const auto made = provider->CreateContentWindow(L"ItemTradeDetail", params);
    auto* window = dynamic_cast<CWItemTradeDetailInfo*>(made.get());
    ASSERT_NE(window, nullptr);
    // Hands the provider's window to the fixture as well, so that it gets its PreDestroy in the
    // destructor.
    windows.emplace_back(window);
    EXPECT_EQ(window->GetType(), L"ItemTradeDetail");
    EXPECT_NE(window->TradePanel(), nullptr);
}

TEST_F(CWItemTradeDetail, NothingIsDrawnBeforeTheRecordThenTheListFillsTheElement)
{
    CWItemTradeDetailInfo& window = Open();
    CItemTradeDetailGraph& panel = *window.TradePanel();
    EXPECT_FALSE(panel.readyFlag);
    EXPECT_FALSE(panel.Paint(stage.host.record.dc, nullptr)) << "no product information yet";

    window.DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    ASSERT_TRUE(panel.readyFlag);
    EXPECT_EQ(panel.stock, au);
    EXPECT_EQ(panel.requestKind, L"PartTick");
    // Move was given 10, 20, 280, 240 as position and size, so the right edge is 10 + 280 = 290
    // and the bottom 20 + 240 = 260. The list takes up the whole element.
    const RECT whole { 10, 20, 290, 260 };
    EXPECT_EQ(*panel.listChild->GetRect(), whole);

    // The series arrives: every trade, differenced, none filtered.
    ServeSeries(panel);
    panel.OnMsg(IISeriesDataMsg, nullptr, 0, 0);
    ASSERT_EQ(panel.ticks.size(), 3u);
    // The list's row count has to follow the trades, three for three, or it would show rows that
    // have no trade or leave some out.
    EXPECT_EQ(panel.listChild->m_rowCount, 3);
    EXPECT_DOUBLE_EQ(panel.ticks[0].Volume, 10);
    // 30 less the 20 of the record before it. An undifferenced list would show 30 here, which the
    // first trade alone could not reveal.
    EXPECT_DOUBLE_EQ(panel.ticks[2].Volume, 10);
    EXPECT_DOUBLE_EQ(panel.ticks[0].Amount, 0) << "less the previous open interest";
    EXPECT_TRUE(panel.Paint(stage.host.record.dc, nullptr));
    std::wstring price;
    panel.FormatPrice(61002, price);
    EXPECT_EQ(price, L"610.02");
    // A price of 0 is treated as no price and shown as dashes, not as 0.00.
    panel.FormatPrice(0, price);
    EXPECT_EQ(price, L"---");
}

TEST_F(CWItemTradeDetail, ItRegistersTheThemeNoticeThatTheItemPanelLeaves)
{
    Open();
    std::set<std::uint32_t> registered;
    for (const auto& call : stage.normal->calls)
        if (call.operation == "Register") registered.insert(call.msgId);
    for (const std::uint32_t id : { 10000804u, 10000705u, 10000704u }) EXPECT_TRUE(registered.count(id)) << id;
    bool itemPanelTakesIt = false;
    // Looks through the item panel's own list, which must not contain 10000705; this window
    // therefore has to register that notice itself, as the loop above checks.
    for (const std::uint32_t id : CItemInfoGraph::RelayedNotices) itemPanelTakesIt = itemPanelTakesIt || id == 10000705;
    EXPECT_FALSE(itemPanelTakesIt);
}

TEST_F(CWItemTradeDetail, TheBlockIsKeptWithTheContractByTheWindowAndThePanel)
{
    CWItemTradeDetailInfo& window = Open();
    CItemTradeDetailGraph& panel = *window.TradePanel();
    stage.advance->stockBlocks[au] = L"SHFE";
    // DCE is made a real block that holds another contract. The mend is thus caused by au2702 not
    // being in it, not by the block being unknown.
    stage.quotes->AddBlock(L"DCE", { STKPTR(2000, L"m2705") });
    // The window: a block without the contract becomes the contract's system block.
    Json::Value input(Json::objectValue);
    input[L"Stock"] = au.ToText();
    input[L"Block"] = L"DCE";
    // Both places are checked afterwards: the window's blockName and the persistent unit, which
    // the panel reads on 1027.
    window.ChangeStock(input);
    EXPECT_EQ(window.blockName, L"SHFE");
    EXPECT_EQ(JsonGetWString(stage.Unit(persistentName)->GetData(), L"ActiveBlock", std::wstring()), L"SHFE");

    // The panel on 1027: the same mend of data written behind the window's back, and the
    // contract applied, unless the persistent data is to be skipped.
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = au.ToText();
    data[L"ActiveBlock"] = L"";
    stage.Unit(persistentName)->SetData(data);
    // WPARAM 1 skips the persistent data, so the empty block stays and the panel remains without a
    // record, as Open sent no NewParam. The answer is 1 here, where the order-book panel answers
    // 0.
    EXPECT_EQ(panel.OnMsg(1027, nullptr, 1, 1), 1);
    EXPECT_FALSE(panel.readyFlag);
    EXPECT_EQ(JsonGetWString(stage.Unit(persistentName)->GetData(), L"ActiveBlock", std::wstring()), L"");
    // The same message with WPARAM 0 reads the unit: the empty block becomes SHFE, and applying
    // the contract sets readyFlag.
    panel.OnMsg(1027, nullptr, 0, 1);
    EXPECT_TRUE(panel.readyFlag);
    EXPECT_EQ(panel.stock, au);
    EXPECT_EQ(JsonGetWString(stage.Unit(persistentName)->GetData(), L"ActiveBlock", std::wstring()), L"SHFE");
}

TEST_F(CWItemTradeDetail, FunctionsMoveThePanelAndTheMenuStaysEmpty)
{
    CWItemTradeDetailInfo& window = Open();
    CItemTradeDetailGraph& panel = *window.TradePanel();
    window.DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    // Noted after the window has its record, since NewParam may raise the counter itself.
    const int applied = panel.itemApplications;
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    window.Do(change);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel.itemApplications, applied + 1) << "the panel is always told";

    const STKPTR other { 2000, L"au2704" };
    // The target has to be known to the quote record before the linkage names it.
    stage.quotes->Add(other, 130, 2);
    Json::Value linkage(Json::objectValue);
    linkage[L"Function"] = L"Linkage";
    linkage[L"ActivityParam"][L"Stock"] = L"(2000,au2704)";
    window.Do(linkage);
    EXPECT_EQ(panel.stock, other);

    // Kept local and destroyed at the end of the test, because this fixture holds no menu of its
    // own.
    const HMENU menu = CreatePopupMenu();
    // Even with a usable menu the result is null and no item is added, so the page's menu stays as
    // it was.
    EXPECT_FALSE(window.BuildMenu(menu, 100, 0, 0, {}));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    // The order-book window takes this identity after a menu over its panel; here it is answered
    // 0.
    EXPECT_EQ(window.OnMenuCommand({ { L"Identity", L"参数设置" } }, 0), 0);
    DestroyMenu(menu);
}

}  // namespace cw_item_trade_detail_test
