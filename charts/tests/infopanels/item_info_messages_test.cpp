// The item information panel's messages: the relays of the message centres (5121, 1030), the
// ignored element messages, the settings it reads and the notices it reacts to.
#include <gtest/gtest.h>

#include <set>

#include "charts/element/TextGraph.h"

#include "InfoPanelKit.h"
#include "charts/common/MemDC.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_messages_test {

namespace hl = platform::headless;
using infopaneltest::OwnedPanel;
using infopaneltest::PanelStage;
using Veko::STKPTR;

// Gives each test a placed panel on rb2701 whose owner has an empty message list, so whatever the
// list holds later was caused by the test.
class ItemInfoMessages : public testing::Test {
protected:
    ItemInfoMessages()
    {
        stage.quotes->Add(rb, 100);
        panel->SetStockKey(rb, true);
        // Setting the contract can queue messages; they are delivered first and then cleared,
        // otherwise they would mix with those under test.
        hl::PumpUntilIdle();
        owned.owner->messages.clear();
    }

    PanelStage stage;
    const STKPTR rb { 2000, L"rb2701" };
    // Built from the stage and followed by the pointer into it; the members are initialised in
    // this order, so don't rearrange them.
    OwnedPanel owned { stage };
    infopaneltest::CountingPanel* panel { owned.panel.get() };
};

TEST_F(ItemInfoMessages, RegistersItsNoticesInOrderAndSubscribes)
{
    std::vector<std::uint32_t> normal;
    for (const componenttest::CentreCall& call : stage.normal->calls)
        if (call.operation == "Register" && call.msgId >= 10000000) normal.push_back(call.msgId);
    EXPECT_EQ(normal, (std::vector<std::uint32_t> { 10000804, 10000704, 10000866, 58007055, 58007057, 58007056,
                                                    58007009, 58007008 }));
    bool hp = false;
    for (const componenttest::CentreCall& call : stage.highPerformance->calls)
        hp = hp || (call.operation == "Register" && call.msgId == 30007);
    EXPECT_TRUE(hp);
    EXPECT_GE(stage.subscriptions->Added(), 1);

    panel->UnregisterMessages();
    // After unregistering, no listener may remain for any relayed id; one left behind would be
    // called for a panel that is gone.
    for (const std::uint32_t id : CItemInfoGraph::RelayedNotices) EXPECT_TRUE(stage.normal->registered[id].empty()) << id;
}

// Notices are relayed through the owner's message queue, which is why nothing is read before the
// pump.
TEST_F(ItemInfoMessages, CentreNoticesArriveAs5121WithTheirArray)
{
    Json::Value level(Json::objectValue);
    level[L"QuoteLevel"] = 2;
    panel->OnVekoNotify(10000866, level, Json::Value());
    Json::Value extra(Json::objectValue);
    extra[L"x"] = 1;
    // A null payload still takes its place in the array, so this notice arrives with two elements,
    // whereas a null second value is left out.
    panel->OnVekoNotify(10000804, Json::Value(), extra);
    panel->OnVekoNotify(12345, Json::Value(), Json::Value());  // not relayed
    hl::PumpUntilIdle();
    EXPECT_EQ(owned.owner->messages, (std::vector<UINT> { ItemInfoCentreNoticeMsg, ItemInfoCentreNoticeMsg }));
    EXPECT_EQ(owned.owner->noticeSizes, (std::vector<Json::ArrayIndex> { 1u, 2u }))
        << "a null extra value gives a one-element array";
    EXPECT_EQ(panel->quoteLevelSetting, 2);
    // The setting is a choice and not a count: 2 stands for five price levels.
    EXPECT_EQ(panel->levelCount, 5);
}

TEST_F(ItemInfoMessages, QuoteLevelOfTheWrongTypeTakesZero)
{
    for (const Json::Value& value : { Json::Value(L"3"), Json::Value(Json::arrayValue), Json::Value() }) {
        // Put to 3 before each round so that the 0 afterwards proves a write. The text "3" must
        // not be converted either.
        panel->quoteLevelSetting = 3;
        Json::Value payload(Json::objectValue);
        payload[L"QuoteLevel"] = value;
        // Allocated with new and not touched again after the call, as the handler takes the array
        // over.
        auto* array = new Json::Value(Json::arrayValue);
        array->append(payload);
        panel->OnCentreNotice(10000866, array);
        EXPECT_EQ(panel->quoteLevelSetting, 0);
    }
    // Neither a text in place of the array nor a null pointer may stop the handler; the 0 from the
    // loop stays.
    panel->OnCentreNotice(10000866, new Json::Value(L"not an array"));
    panel->OnCentreNotice(10000866, nullptr);
    EXPECT_EQ(panel->quoteLevelSetting, 0);
}

TEST_F(ItemInfoMessages, MarketReinitialisationPostsOne1030PerMarket)
{
    const std::set<int> none;
    // Two markets give two messages, even though -5 is not the panel's own. Only 2000, the market
    // of rb2701, makes the panel look its record up again.
    const std::set<int> markets { -5, 2000 };
    // The handler takes a plain pointer, hence the cast. An empty set and a null pointer both post
    // nothing.
    panel->OnHPMsg(CItemInfoGraph::MarketsReinitialised, const_cast<std::set<int>*>(&none), Json::Value());
    panel->OnHPMsg(CItemInfoGraph::MarketsReinitialised, nullptr, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_TRUE(owned.owner->messages.empty());

    const int before = stage.quotes->lookups[L"(2000,rb2701)"];
    panel->OnHPMsg(CItemInfoGraph::MarketsReinitialised, const_cast<std::set<int>*>(&markets), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(owned.owner->messages, (std::vector<UINT> { 1030, 1030 }));
    EXPECT_GT(stage.quotes->lookups[L"(2000,rb2701)"], before) << "its own market re-applies the record";
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)");
}

TEST_F(ItemInfoMessages, IgnoredMessagesAnswerOneAndChangeNothing)
{
    const std::wstring tabBefore = panel->bottomTab;
    for (const UINT message : { 1028u, 1031u, 10046u, 10047u, 10048u, 10049u }) {
        EXPECT_EQ(panel->OnMsg(message, nullptr, 1, 1), 1) << message;
    }
    hl::PumpUntilIdle();
    EXPECT_TRUE(owned.owner->messages.empty());
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)");
    EXPECT_EQ(panel->bottomTab, tabBefore);
    EXPECT_EQ(panel->quoteRefreshes, 0);
    // An unknown message answers 1 as well, so the answer alone does not show that a message is on
    // the ignored list.
    EXPECT_EQ(panel->OnMsg(99999, nullptr, 0, 0), 1);
}

// The options are set before the panels are built because the constructor reads them. The second
// argument separates a panel in its own window (1) from a cell of a multi-stock page (0).
TEST_F(ItemInfoMessages, SettingsAtConstructionAndOnReload)
{
    stage.options->SetQuoteOption(L"内容窗口.系统.信息窗口委笔选择状态", L"委");
    stage.options->SetQuoteOption(L"系统.系统时区", 0);
    stage.options->SetQuoteOption(L"行情档位", 3);
    stage.options->SetQuoteOption(L"系统.报价列表开启点价下单", false);
    stage.options->tree[L"大单提取配置"][L"大单提取.标准"] = 20;
    OwnedPanel windowed(stage, 1);
    EXPECT_EQ(windowed.panel->bottomTab, L"委");
    EXPECT_FALSE(windowed.panel->timeZoneFlag);
    EXPECT_EQ(windowed.panel->quoteLevelSetting, 3);
    EXPECT_FALSE(windowed.panel->clickOrderEnabled);
    OwnedPanel cell(stage, 0);
    EXPECT_EQ(cell.panel->bottomTab, L"笔") << "a multi-stock cell does not read the tab setting";
    EXPECT_EQ(cell.panel->lockNotice, nullptr);
    EXPECT_NE(windowed.panel->lockNotice, nullptr);

    // Changing the option does nothing by itself; the panel takes it over when the reload message
    // arrives.
    stage.options->SetQuoteOption(L"系统.报价列表开启点价下单", true);
    windowed.panel->OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_TRUE(windowed.panel->clickOrderEnabled);
    EXPECT_EQ(windowed.panel->bigDealStandard, 20);
}

// Three presses give three notices: a cell without a manager id tells the host, the same cell with
// id 7 tells the agent's window and passes its element id, and the windowed panel tells the host
// despite its id.
TEST_F(ItemInfoMessages, ClickNoticeGoesToTheHostOrTheAgentsWindow)
{
    std::vector<std::pair<HWND, LPARAM>> notices;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& record) {
        if (record.message == 10000) notices.push_back({ record.hwnd, record.lParam });
    });
    const MSG down = stage.host.Message(WM_LBUTTONDOWN, { 10, 10 });
    OwnedPanel cell(stage, 0);
    cell.panel->HandleMessage(&down);
    cell.panel->windowMgrId = 7;
    cell.panel->HandleMessage(&down);
    panel->windowMgrId = 7;
    panel->HandleMessage(&down);
    hl::PumpUntilIdle();
    // Removed before the assertions: a failing ASSERT leaves the function at once, and the spy
    // would go on writing to the local list.
    hl::RemoveMessageSpy(spy);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].first, stage.host.hwnd);
    EXPECT_EQ(notices[1].first, GetWndMsgAgent()->GetCustomerWnd());
    EXPECT_EQ(notices[1].second, cell.panel->GetElementId());
    EXPECT_EQ(notices[2].first, stage.host.hwnd) << "a panel of its own window always tells its host";
}

// Each setting may cost only its own work: the direction of the list one sort, the time zone one
// new measurement, and a reload without a change neither. Measurements are compared with the count
// taken after placing.
TEST_F(ItemInfoMessages, SettingsReloadTouchesTheListOnlyForAChange)
{
    // Placing the panel measured the rows already.
    const int measured = panel->measures;
    panel->OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_EQ(panel->sorts, 0);
    EXPECT_EQ(panel->measures, measured);

    stage.options->SetQuoteOption(L"内容窗口.信息窗口.成交明细由下至上显示", true);
    panel->OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_TRUE(panel->newestFirst);
    EXPECT_EQ(panel->sorts, 1);
    EXPECT_EQ(panel->measures, measured);

    stage.options->SetQuoteOption(L"系统.系统时区", 0);
    panel->OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_FALSE(panel->timeZoneFlag);
    EXPECT_EQ(panel->sorts, 1);
    EXPECT_EQ(panel->measures, measured + 1);
    // The same reload again: the time zone is still off but no longer new, so the count stays.
    panel->OnMsg(QuoteSettingsReadMsg, nullptr, 0, 0);
    EXPECT_EQ(panel->measures, measured + 1);
}

TEST_F(ItemInfoMessages, TradeNoticesMoveTheListAndShowTheLockPrompt)
{
    // Without a bitmap nothing is drawn, so the list top is what the notices leave.
    panel->memBitmap->Resize(HDC(), 0, 0);
    // Two distinct bottoms, so the list top shows which one was used: 125 below the lock prompt,
    // 280 below the order area.
    panel->noticeBottom = 125;
    panel->orderAreaBottom = 280;
    panel->bottomTab = L"委";
    // Allocates a fresh array for each notice, since the handler keeps the one it is given.
    const auto notice = [&](std::uint32_t id) { panel->OnCentreNotice(id, new Json::Value(Json::arrayValue)); };

    notice(58007008);
    EXPECT_EQ(panel->listTop, 125);
    ASSERT_NE(panel->lockNotice, nullptr);
    EXPECT_TRUE(panel->lockNotice->IsVisible());
    EXPECT_EQ(panel->lockNotice->m_text, L"交易已锁定，请点此解锁");

    notice(58007009);
    EXPECT_EQ(panel->listTop, 280);
    EXPECT_EQ(panel->orderAreaUpdates, 1);

    // Zeroed so that a list left alone can be told from one moved to 280 again.
    panel->listTop = 0;
    notice(58007056);
    EXPECT_EQ(panel->listTop, 0) << "only 58007055 moves the list";
    notice(58007055);
    EXPECT_EQ(panel->listTop, 280);
    // One update each from 58007009, 58007056 and 58007055; the lock notice 58007008 added none.
    EXPECT_EQ(panel->orderAreaUpdates, 3);

    // Hidden: the list top still follows, nothing else happens.
    panel->SetVisible(false);
    notice(58007008);
    EXPECT_EQ(panel->listTop, 125);
    notice(58007057);
    EXPECT_EQ(panel->orderAreaUpdates, 3);
}

}  // namespace item_info_messages_test
