/*
 * Sends numbered messages to the trend chart through OnMsg and checks what it changes, writes
 * back, rebuilds or passes on. Depending on the message, wParam carries a flag, a count or the
 * address of a value to read or fill. The effects are seen in the chart's fields and in the fakes:
 * lent trade lines count rebuilds, the instruction service keeps its calls and the world its
 * posts. A repaint request is a flag that stays set, so tests clear it before the message they
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testing/TradeLinesOnLoan.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "sdk/util/ItemData.h"
#include "trend_input_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_messages_test {

using namespace trendinputtest;
namespace hl = platform::headless;

// Adds the crosshair records of other charts to the mouse fixture. A test takes one from Record,
// alters it where needed and hands it over with Send.
class TrendMessagesTest : public TrendInputTest {
protected:
    // A record of another chart at a minute of today, its price in yuan.
    CursorLinkageRecord Record(double price, int hour, int minute, bool set = true) const
    {
        CursorLinkageRecord record;
        record.price = price;
        record.cursorTime = VirDate(2026, 12, 30, hour, minute, 0);
        record.tradingDate = VirDate(2026, 12, 30);
        // Any id but the chart's own will do, because a chart ignores the records it sent itself.
        record.sender = chart->GetElementId() + 1000;
        record.set = set ? 1 : 0;
        return record;
    }
    // The message carries the address of this function's own copy. That is enough because OnMsg is
    // called directly and returns before the copy is gone.
    void Send(CursorLinkageRecord record) { chart->OnMsg(CursorLinkageMsg, nullptr, reinterpret_cast<WPARAM>(&record), 0); }
};

TEST_F(TrendMessagesTest, EveryMessageAnswersOneAndNullPointersAreIgnored)
{
    // The first four numbers expect an address in wParam and must bear a null one; the others
    // include numbers such as 12345 and 0. Below, each result starts with a value other than the
    // expected one, so an unwritten result would fail.
    for (UINT message : { 1039u, 1525u, 10057u, 2522u, 1040u, 1526u, 12345u, 0u })
        EXPECT_EQ(chart->OnMsg(message, nullptr, 0, 0), 1) << message;
    bool details = false;
    chart->OnMsg(1039, nullptr, reinterpret_cast<WPARAM>(&details), 0);
    EXPECT_TRUE(details);
    chart->OnMsg(1038, nullptr, 0, 0);
    chart->OnMsg(1039, nullptr, reinterpret_cast<WPARAM>(&details), 0);
    EXPECT_FALSE(details);
    bool info = false;
    chart->OnMsg(1525, nullptr, reinterpret_cast<WPARAM>(&info), 0);
    EXPECT_TRUE(info);
    std::wstring text;
    chart->OnMsg(10057, nullptr, reinterpret_cast<WPARAM>(&text), 0);
    EXPECT_EQ(text, rb.ToText());
    Json::Value value(Json::objectValue);
    chart->m_priceDecimals = 3;
    chart->OnMsg(2522, nullptr, reinterpret_cast<WPARAM>(&value), 0);
    EXPECT_EQ(value[L"Deci"].asInt(), 3);
}

TEST_F(TrendMessagesTest, TheViewCountMessageWithTheCurrentCountChangesOnlyTheSubViewIndex)
{
    // Set to 1 first, so that the -1 found later must come from the message. The count sent is the
    // current one, so the panes have no reason to be laid out again.
    chart->m_subViewIndex = 1;
    const int views = chart->GetViewCount();
    const std::vector<double> proportions = chart->m_proportions;
    const std::vector<RECT> rects = chart->m_paneRects;
    chart->OnMsg(NewViewCountMsg, nullptr, static_cast<WPARAM>(views), 0);
    EXPECT_EQ(chart->m_subViewIndex, -1);
    EXPECT_EQ(chart->GetViewCount(), views);
    EXPECT_EQ(chart->m_proportions, proportions);
    ASSERT_EQ(chart->m_paneRects.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(EqualRect(&rects[i], &chart->m_paneRects[i]));
}

TEST_F(TrendMessagesTest, ASettingsRefreshLetsConditionAndStopLinesThroughWhateverTheSettings)
{
    world.Quote(L"内容窗口.公共参数.显示条件单线", Json::Value(false));
    world.Quote(L"内容窗口.公共参数.显示止损止盈线", Json::Value(false));
    world.Quote(L"内容窗口.公共参数.显示委托线", Json::Value(false));
    world.Quote(L"内容窗口.公共参数.画线详情", Json::Value(false));
    // Both fields start as false and their settings say false too, so the true found below can
    // only be set by the refresh itself. Order lines and details do follow their settings;
    // position lines have none here and read as true.
    chart->m_showConditionLines = chart->m_showStopLines = false;
    InputLines lines;
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    for (UINT message : { 10025u, 10044u }) {
        chart->OnMsg(message, nullptr, 0, 0);
        CTradeLineRelateWnd& relate = *chart;
        EXPECT_TRUE(relate.IsShowConditionLines()) << message;
        EXPECT_TRUE(relate.IsShowStopLines()) << message;
        EXPECT_FALSE(relate.IsShowOrderLines()) << message;
        EXPECT_FALSE(relate.IsShowLineDetails()) << message;
        EXPECT_TRUE(relate.IsShowPositionLines()) << message;
    }
    EXPECT_EQ(lines.rebuilt.size(), 2u) << "the lines are rebuilt at each refresh";
}

TEST_F(TrendMessagesTest, TheTimeZoneStateIsSentOnlyWhenZeroOrNotChanges)
{
    auto refreshAt = [&](int zone) {
        world.Quote(L"系统.系统时区", Json::Value(zone));
        chart->OnMsg(10025, nullptr, 0, 0);
    };
    // The first refresh only sets a known zone, and posts are counted after it. From 8 to 8 and
    // from 8 to 9 the zone stays nonzero, so nothing is sent; from 9 to 0 it changes sides and one
    // post with State 0 follows.
    refreshAt(8);
    const std::size_t before = world.Posts(10000803).size();
    refreshAt(8);
    refreshAt(9);
    EXPECT_EQ(world.Posts(10000803).size(), before);
    refreshAt(0);
    const auto posts = world.Posts(10000803);
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(posts.back()[L"State"].asString(), L"0");
    EXPECT_FALSE(chart->m_timeZoneFlag);
}

TEST_F(TrendMessagesTest, UnitConversionSwitchesTheDecimalsAndTheFactorAndRepaints)
{
    chart->m_conversionFactor = 7.2;
    chart->m_convertedDecimals = 3;
    // Cleared before each switch, so that the pending repaint belongs to that message and not to
    // an earlier one.
    chart->ClearRepaintPending();
    chart->OnMsg(20001, nullptr, 1, 0);
    EXPECT_EQ(chart->m_priceDecimals, 3);
    EXPECT_DOUBLE_EQ(chart->m_coordinate->m_unitFactor, 7.2);
    EXPECT_TRUE(chart->IsRepaintPending());
    chart->ClearRepaintPending();
    chart->OnMsg(20001, nullptr, 0, 0);
    EXPECT_EQ(chart->m_priceDecimals, chart->m_itemData->Deci);
    EXPECT_DOUBLE_EQ(chart->m_coordinate->m_unitFactor, 1.0);
    EXPECT_TRUE(chart->IsRepaintPending());

    // Without a contract nothing changes.
    chart->m_itemData.reset();
    // The factor is 1 from the switch back, so a message that still took effect would show as 7.2.
    chart->OnMsg(20001, nullptr, 1, 0);
    EXPECT_DOUBLE_EQ(chart->m_coordinate->m_unitFactor, 1.0);
}

TEST_F(TrendMessagesTest, AnotherChartsCrosshairMovesThisOneToTheSameMinute)
{
    Send(Record(3510, 9, 20));
    EXPECT_TRUE(chart->m_crossCursor.m_shown);
    // Mode 0 tells a crosshair led by another chart from one the user clicked, which has mode 1.
    EXPECT_EQ(chart->m_crossCursor.m_mode, 0);
    const TrendDay* day = chart->m_coordinate->m_model.FindDay(VirDate(2026, 12, 30));
    ASSERT_NE(day, nullptr);
    const RECT& main = chart->m_coordinate->m_priceRect;
    // The points are stored per minute from 09:00, so 09:20 has index 20. Their x counts from the
    // left edge of the price area, which is why main.left is added.
    EXPECT_EQ(chart->m_crossCursor.m_set.x, main.left + day->pricePoints[20].x);
    EXPECT_EQ(chart->m_crossCursor.m_set.y, chart->YOfPrice(3510));
    EXPECT_EQ(chart->m_timeAxis.Label(), L"12-30 09:20");
    EXPECT_EQ(chart->m_priceLabelText, L"3510");
    EXPECT_FALSE(chart->m_valueAxis.followMode == 1) << "the label stands at the fixed point";

    // The alternative time wins when valid.
    CursorLinkageRecord spare = Record(3510, 9, 20);
    spare.spare = VirDate(2026, 12, 30, 9, 41, 0);
    Send(spare);
    EXPECT_EQ(chart->m_timeAxis.Label(), L"12-30 09:41");

    // No price: drawn at the reference price.
    Send(Record(CursorPriceOutside, 9, 30));
    // The reference price can lie above the visible scale, so the expected y is held at the top of
    // the main area.
    EXPECT_EQ(chart->m_crossCursor.m_set.y,
              std::max(chart->YOfPrice(chart->m_refPrice), static_cast<int>(chart->MainArea().top)));

    // Off: hidden, both labels off.
    Send(Record(0, 9, 30, false));
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    EXPECT_FALSE(chart->m_valueAxis.enabled);
    EXPECT_FALSE(chart->m_timeAxis.enabled);
}

TEST_F(TrendMessagesTest, ADayNotShownOrTooShortPutsTheCrosshairAtTheLeftEdge)
{
    const RECT& main = chart->m_coordinate->m_priceRect;
    CursorLinkageRecord other = Record(3510, 9, 20);
    other.tradingDate = VirDate(2026, 12, 29);
    Send(other);
    EXPECT_TRUE(chart->m_crossCursor.m_shown);
    EXPECT_EQ(chart->m_crossCursor.m_set.x, main.left);

    // A day of one minute is not searched.
    quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 1, 3490));
    chart->RefreshReference();
    // The first half already left the crosshair at the left edge. With -1 put in, the second
    // record must write the edge again to pass.
    chart->m_crossCursor.m_set.x = -1;
    Send(Record(3490, 9, 0));
    EXPECT_EQ(chart->m_crossCursor.m_set.x, main.left);
}

TEST_F(TrendMessagesTest, ItsOwnRecordAHiddenChartOrAnEmptyOneIgnoreTheCrosshair)
{
    CursorLinkageRecord own = Record(3510, 9, 20);
    own.sender = chart->GetElementId();
    Send(own);
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    // Nothing has shown the crosshair so far, so each false still means that the record was
    // ignored. Visibility is restored before the size becomes 0, so that each check has one cause
    // only.
    chart->SetVisible(false);
    Send(Record(3510, 9, 20));
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    chart->SetVisible(true);
    chart->SetPos(0, 0, 0, 0);
    Send(Record(3510, 9, 20));
    EXPECT_FALSE(chart->m_crossCursor.m_shown);
    chart->SetPos(0, 0, 600, 400);
    Send(Record(std::nan(""), 9, 20));
    EXPECT_TRUE(chart->m_crossCursor.m_shown) << "a price that is not a number reads as none";
}

TEST_F(TrendMessagesTest, EnterInAMultiWindowAsksForANewWindowElseRebuildsTheLines)
{
    InputLines lines;
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    // Without a double-click action the message rebuilds the lines and sends no instruction. With
    // action 2 it is the other way round, so the count of rebuilds stays at 1 to the end.
    chart->OnMsg(1528, nullptr, 0, 0);
    EXPECT_EQ(lines.rebuilt.size(), 1u);
    EXPECT_TRUE(instructions->Named(L"ChangeCurCW").empty());
    chart->SetDoubleClickAction(2);
    chart->OnMsg(1528, nullptr, 0, 0);
    const auto calls = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params.at(L"NewType"), L"VekoTrend");
    EXPECT_EQ(calls[0].params.at(L"DBOP"), L"DBOP_ESC");
    EXPECT_EQ(calls[0].params.count(L"ShowQList"), 0u);
    EXPECT_EQ(lines.rebuilt.size(), 1u);
}

TEST_F(TrendMessagesTest, TradeLineRebuildsInvalidateOnlyWhenALineChanged)
{
    InputLines lines;
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    for (UINT message : { 10053u, 10056u, 20003u }) {
        // Three messages, each sent once without and once with a changed line, make six rebuilds.
        // The rebuild always runs; only its answer decides about the repaint.
        chart->ClearRepaintPending();
        lines.changes = false;
        chart->OnMsg(message, nullptr, 0, 0);
        EXPECT_FALSE(chart->IsRepaintPending()) << message;
        lines.changes = true;
        chart->OnMsg(message, nullptr, 0, 0);
        EXPECT_TRUE(chart->IsRepaintPending()) << message;
    }
    EXPECT_EQ(lines.rebuilt.size(), 6u);
    EXPECT_EQ(lines.rebuilt.back(), rb);
}

TEST_F(TrendMessagesTest, TheItemInfoFlagTogglesFollowsAPointerAndIsReadBack)
{
    // The flag starts as true, so a toggle gives false. Message 10042 copies the value behind its
    // pointer and toggles when there is none; 20004 takes the owner's parameter and reads true
    // when the key is absent.
    chart->OnMsg(1037, nullptr, 0, 0);
    EXPECT_FALSE(chart->m_itemInfoVisible);
    bool shown = true;
    chart->OnMsg(10042, nullptr, reinterpret_cast<WPARAM>(&shown), 0);
    EXPECT_TRUE(chart->m_itemInfoVisible);
    chart->OnMsg(10042, nullptr, 0, 0);
    EXPECT_FALSE(chart->m_itemInfoVisible) << "toggled without a pointer";
    owner.params = Json::Value(Json::objectValue);
    chart->OnMsg(20004, nullptr, 0, 0);
    EXPECT_TRUE(chart->m_itemInfoVisible) << "true by default";
    owner.params[L"ItemInfoVisible"] = false;
    chart->OnMsg(20004, nullptr, 0, 0);
    EXPECT_FALSE(chart->m_itemInfoVisible);
}

}  // namespace trend_messages_test

namespace trend_messages_test {

TEST_F(TrendMessagesTest, AfterItsChildrenAreGoneTheChartAnswersWithoutWork)
{
    chart->OnDestroyElement();
    CursorLinkageRecord record = Record(3510, 9, 20);
    // wParam is 1 here, which is no address. So the messages that read or fill a value through it,
    // such as 1039, 10042 and 10057, are left out of this list.
    for (UINT message : { 10025u, 10044u, 21000u, 20001u, 10046u, 1124u, 1528u, 10058u, 1038u, 20004u })
        EXPECT_EQ(chart->OnMsg(message, nullptr, 1, 0), 1) << message;
    EXPECT_EQ(chart->OnMsg(CursorLinkageMsg, nullptr, reinterpret_cast<WPARAM>(&record), 0), 1);
    EXPECT_EQ(chart->OnMouseMove(0, POINT { 300, 150 }), 1);
    chart->OnLButtonDown(0, POINT { 300, 150 });
    chart->OnLButtonUp(0, POINT { 300, 150 });
    // Released here, so that TearDown finds no chart. DestroyChart would otherwise reach for the
    // main graph and call OnDestroyElement a second time.
    chart.reset();
}

}  // namespace trend_messages_test
