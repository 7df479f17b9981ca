/*
 * Drives CConditionLine, the chart line of one condition order, through drawing, dragging,
 * dropping, deleting and erasing, and checks its label, its row and what it sends. A test gives
 * the line a JSON record, mostly built by Order, and then draws it or drops it at a price. Quotes,
 * the active account and the listed orders come from the shared service doubles, while
 * instructions, log lines and message boxes are read back from their recorders. The doubles and
 * the UI settings outlive a test, so SetUp resets those used here and TearDown puts the settings
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "alarm_lines_world.h"
#include "charts/tradelines/AlarmDataLineTemp.h"
#include "charts/tradelines/ConditionLine.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "platform/windlg.h"
#include "sdk/util/TextFormat.h"

namespace condition_line_test {

using namespace alarmlinestest;
using tradelinetest::ParseRecord;

// A buy order "ConditionID" 11 at ">=" 3500, "OffsetFlag" "0", volume 2, with `extra` members
// merged over it.
Json::Value Order(const wchar_t* extra = LR"({})")
{
    Json::Value order = ParseRecord(LR"({"ConditionID": 11, "ConditionChoiced": 1,
      "ConditionList": [{"Price": {"Value": 3500, "Operator": ">="}}],
      "OrderAction": {"ActionType": 1, "SmartOrder": {"Order": {"Direction": "0", "OffsetFlag": "0", "Volume": 2}}}})");
    const Json::Value more = ParseRecord(extra);
    // The merge replaces whole top-level members and does not go deeper. An `extra` with its own
    // "OrderAction" therefore loses "ActionType" 1 and the default offset unless it names them
    // again.
    for (const std::wstring& name : more.getMemberNames()) order[name] = more[name];
    return order;
}

// Six conditions, the last with its retrace.
const wchar_t* const Retrace = LR"({"ConditionList": [{"Price": {"Value": 3500, "Operator": ">="}}, {}, {}, {}, {},
  {"Retrace": {"CrossPrice": 3400, "Fallback": 20, "LockSpread": 15, "PriceTrend": 1}}]})";

class ConditionLineTest : public testing::Test {
protected:
    // The prices set here decide the expected texts: the latest price 3500 is what a dragged price
    // is compared with, and the reference price 3400 is the base of percentages.
    void SetUp() override
    {
        services = &Services();
        ui = GetUIPropertyMgr();
        // The settings belong to a program-wide manager, so they are copied before the first
        // change and put back in TearDown.
        saved = ui->settings;
        // With method 1 the tests expect percentages against the benchmark "昨结价"; with method 4
        // they expect none.
        ui->settings.changeMethod = 1;
        const Veko::STKPTR rb(1, L"rb2705");
        services->quotes->quotes[rb].Now = 3500;
        services->quotes->quotes[rb].LastClear = 3400;
        services->advance->refPrices[rb] = 3400;
        services->instructions->json.clear();
        services->log->lines.clear();
        services->cloud->binding = L"B1";
        services->engine->lock = 0;
        services->engine->account = ParseRecord(LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})");
        // The "Type" of the listed order, not of the line's record, decides which instruction a
        // drop sends: 11 is sent as a draw-line order, 12 as a stop-loss or take-profit order.
        services->brokers->broker->orders = ParseRecord(LR"([{"ConditionID": 11, "Type": "1"}, {"ConditionID": 12, "Type": "2"}])");
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        platform::ClearDialogAnswers();
        ui->settings = saved;
    }
    // Draws without a device context and without a pressed state, over the price range 3000 to
    // 4000. The label is read from the line itself, so no pixels are needed.
    std::wstring IdleLabel(const Json::Value& record)
    {
        CConditionLine line(&lines);
        line.SetData(record);
        line.Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
        return line.LastLabel();
    }
    // The pressed state and the cursor text must both be set before Draw, because the label of a
    // dragged line is made from them during the drawing.
    std::wstring DraggedLabel(const Json::Value& record, const wchar_t* at)
    {
        CConditionLine line(&lines);
        line.SetData(record);
        line.SetState(TradeLinePressed);
        relate.cursorText = at;
        line.Draw(HDC(), POINT { 0, 100 }, 4000, 3000, 0, relate.mainRect);
        return line.LastLabel();
    }
    // Returns what OnDropAtPrice returns, which is false even for a confirmed drop. Whether
    // something was sent is seen only in the recorders.
    bool Drop(const Json::Value& record, double price, int answer = IDOK)
    {
        CConditionLine line(&lines);
        line.SetData(record);
        // The answer has to be scripted before the drop, since the question is asked inside it. If
        // no question comes up, the answer is left over until it is cleared.
        platform::ScriptDialogAnswers({ platform::DialogAnswer { answer } });
        return line.OnDropAtPrice(price);
    }

    AlarmServices* services { nullptr };
    CUIPropertyMgr* ui { nullptr };
    QuoteSettings saved;
    tradelinetest::RelateDouble relate;
    // Declared after `relate`, whose address it keeps, so the manager is destroyed first.
    TradeLineMgr lines { &relate, true };
};

// The cases also mix JSON types on purpose: "Direction" 1 and "1", "ConditionChoiced" 6 and "6",
// and "CustomFlag" as number or text give the same reading. An unknown direction or a record that
// is no object gives an empty label.
TEST_F(ConditionLineTest, IdleLabelsReadTheConditionDirectionOffsetAndVolume)
{
    struct Case {
        Json::Value record;
        const wchar_t* label;
    } cases[] = {
        { Order(), L">=3500 买 开 2手" },
        { Order(LR"({"ConditionList": [{"Price": {"Value": 3500, "Operator": "<="}}],
            "OrderAction": {"SmartOrder": {"Order": {"Direction": 1, "OffsetFlag": "3", "Volume": 2}}}})"),
          L"<=3500 卖 平 2手" },
        { Order(LR"({"OrderAction": {"ActionType": 2, "ComboOrder": {"SmartOrderList": [{"Order": {"Volume": 1}}, {"Order": {"Volume": 5}}]},
            "SmartOrder": {"Order": {"Direction": "0", "OffsetFlag": "0", "Volume": 2}}}})"),
          L">=3500 反 5手" },
        { Order(LR"({"ConditionChoiced": 6})"), L"监控起始价0,反弹价差0 买 开 2手" },  // fewer than six conditions
        { [] {
              // "ConditionChoiced" counts from 1, so 6 picks the last of the six conditions, the
              // one with "Retrace". Its "CrossPrice" 3400 and "Fallback" 20 appear in the label.
              Json::Value order = Order(Retrace);
              order[L"ConditionChoiced"] = 6;
              return order;
          }(),
          L"监控起始价3400,反弹价差20 买 开 2手" },
        { [] {
              Json::Value order = Order(Retrace);
              order[L"ConditionChoiced"] = L"6";
              // Selling turns the wording from 反弹 to 回撤 for the same "Fallback" of 20.
              order[L"OrderAction"][L"SmartOrder"][L"Order"][L"Direction"] = L"1";
              return order;
          }(),
          L"监控起始价3400,回撤价差20 卖 开 2手" },
        { [] {
              // "ConditionChoiced" is still 1 here: the flag 204 alone makes the label take its
              // price and spread from the sixth condition, with the operator of the first.
              Json::Value order = Order(Retrace);
              order[L"CustomFlag"] = L"204";
              return order;
          }(),
          L">=监控价格3400,锁定价差15 买 开 2手" },
        { Order(LR"({"CustomFlag": 103, "ConditionList": [{"Price": {"Value": 2, "Operator": ">=", "Benchmark": "昨结价"}}]})"),
          L">=2%(昨结价) 买 开 2手" },
        { Order(LR"({"CustomFlag": "10x"})"), L">=3500 买 开 2手" },
        { Order(LR"({"OrderAction": {"SmartOrder": {"Order": {"Direction": "2", "Volume": 2}}}})"), L"" },
        { ParseRecord(LR"("not a record")"), L"" },
    };
    for (const Case& c : cases) EXPECT_EQ(IdleLabel(c.record), c.label) << c.record.toFastString();
}

// A line reads its record when it is given one, not at each repaint: a record given again is
// what the next repaint shows; a percentage order's row follows the quote.
TEST_F(ConditionLineTest, AnOrderGivenAgainDrawsItsNewConditionAndRow)
{
    CConditionLine line(&lines);
    const auto draw = [&] { line.Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect); };
    line.SetData(Order());
    draw();
    ASSERT_EQ(line.LastLabel(), L">=3500 买 开 2手");
    // Kept as a number to compare with later rows; rows grow downwards, so a higher price has a
    // smaller one.
    const int row = line.LastRow();
    line.SetData(Order(LR"({"ConditionList": [{"Price": {"Value": 3600, "Operator": "<="}}],
        "OrderAction": {"ActionType": 1, "SmartOrder": {"Order": {"Direction": "1", "OffsetFlag": "1", "Volume": 4}}}})"));
    draw();
    EXPECT_EQ(line.LastLabel(), L"<=3600 卖 平 4手");
    EXPECT_LT(line.LastRow(), row) << "a higher price lies higher";
    const Json::Value percentage =
        Order(LR"({"CustomFlag": 103, "ConditionList": [{"Price": {"Value": 2, "Operator": ">=", "Benchmark": "昨结价"}}]})");
    line.SetData(percentage);
    draw();
    EXPECT_EQ(line.LastLabel(), L">=2%(昨结价) 买 开 2手");
    const int atSettle = line.LastRow();
    // Only the quote changes, and SetData is not called again. Moving the settlement price from
    // 3400 to 3800 must lift the row on the next Draw alone.
    services->quotes->quotes[Veko::STKPTR(1, L"rb2705")].LastClear = 3800;
    draw();
    EXPECT_LT(line.LastRow(), atSettle) << "the benchmark is read from the quote at each repaint";
    EXPECT_EQ(line.GetData(), percentage) << "drawing leaves the record as it was given";
}

// The expected rows come from the line's own PriceToY, so the test checks which price is chosen
// and not the pixel arithmetic.
TEST_F(ConditionLineTest, IdleLinesLieAtTheTriggerTheBenchmarkOrTheMonitoredPrice)
{
    const auto rowOf = [this](const Json::Value& record) {
        CConditionLine line(&lines);
        line.SetData(record);
        line.Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
        return line.LastRow();
    };
    // Never given a record; it serves only for the conversion. PriceToY takes the lower price
    // before the upper one, the reverse of Draw.
    CConditionLine probe(&lines);
    EXPECT_EQ(rowOf(Order()), probe.PriceToY(false, 3500, 3000, 4000, 0, relate.mainRect, 0));
    Json::Value retrace = Order(Retrace);
    retrace[L"ConditionChoiced"] = 6;
    EXPECT_EQ(rowOf(retrace), probe.PriceToY(false, 3400, 3000, 4000, 0, relate.mainRect, 0));
    // A percentage order lies at its benchmark 3400, not at the trigger price 3468 that 2% above
    // it would give.
    EXPECT_EQ(rowOf(Order(LR"({"CustomFlag": 103, "ConditionList": [{"Price": {"Value": 2, "Operator": ">=", "Benchmark": "昨结价"}}]})")),
              probe.PriceToY(false, 3400, 3000, 4000, 0, relate.mainRect, 0));
}

TEST_F(ConditionLineTest, DraggedLabelsFollowTheCursorPrice)
{
    // The operator is chosen anew from the latest price 3500 and the record's own is dropped: 3600
    // lies above and gives ">=", while 3500 itself counts as not above and gives "<=".
    EXPECT_EQ(DraggedLabel(Order(), L"3600"), L">=3600 买 开 2手");
    EXPECT_EQ(DraggedLabel(Order(), L"3500"), L"<=3500 买 开 2手");
    Json::Value retrace = Order(Retrace);
    retrace[L"ConditionChoiced"] = 6;
    // Only the starting price follows the cursor; the fallback of 20 stays as recorded.
    EXPECT_EQ(DraggedLabel(retrace, L"3450"), L"监控起始价3450,反弹价差20 买 开 2手");
    Json::Value locked = Order(Retrace);
    locked[L"CustomFlag"] = 204;
    EXPECT_EQ(DraggedLabel(locked, L"3450"), L"<= 买 开 2手") << "without \"Private\" no condition text";
    locked[L"Private"] = Json::Value(Json::objectValue);
    // The spread shrinks by as much as the price moved from the monitored one: 15 + 3400 - 3410 =
    // 5.
    EXPECT_EQ(DraggedLabel(locked, L"3410"), L"<=监控价格3410,锁定价差5 买 开 2手");
    const Json::Value percent = Order(LR"({"CustomFlag": 203, "ConditionList": [{"Price": {"Value": 2, "Operator": ">="}}]})");
    // (3468 - 3400) / 3400 is 2.00%. The operator still compares prices, and 3468 is below the
    // latest 3500, hence "<=".
    EXPECT_EQ(DraggedLabel(percent, L"3468"), L"<=2.00%(昨结价) 买 开 2手");
    ui->settings.changeMethod = 4;
    EXPECT_EQ(DraggedLabel(percent, L"3600"), L">= 买 开 2手") << "no benchmark named, no percentage";
    ui->settings.changeMethod = 1;
    // The percentage divides by this price, so 0 must drop the percentage text and leave only the
    // operator.
    services->advance->refPrices[Veko::STKPTR(1, L"rb2705")] = 0;
    EXPECT_EQ(DraggedLabel(percent, L"3600"), L">= 买 开 2手") << "a benchmark of 0";
}

// True while the cursor is held in a rectangle (released, it may go over the whole screen).
bool ConditionCursorHeld()
{
    RECT now {};
    GetClipCursor(&now);
    // Windows reports the current rectangle but not whether it is a hold, so the cursor is
    // released for a moment to learn the free rectangle and compare the two.
    ClipCursor(nullptr);
    RECT free {};
    GetClipCursor(&free);
    const bool held = !EqualRect(&now, &free);
    // The hold is put back, so asking does not change what the test looks at next.
    if (held) ClipCursor(&now);
    return held;
}

// The cursor clip belongs to the whole desktop and not to the line, so a line destroyed in
// mid-drag has to release it, and may do so only if the hold is its own.
TEST_F(ConditionLineTest, ALineGoneWhileDraggedLetsTheCursorGoAndAnIdleOneLeavesAnotherHoldAlone)
{
    struct Case {
        const char* kind;
        // A factory instead of a finished line, because each case needs two: one that is dragged
        // and one that stays idle.
        std::function<std::unique_ptr<CTradeLine>(TradeLineMgr*)> make;
    } cases[] = {
        { "condition", [](TradeLineMgr* mgr) {
             auto line = std::make_unique<CConditionLine>(mgr);
             line->SetData(Order());
             return std::unique_ptr<CTradeLine>(std::move(line));
         } },
        { "new alarm", [](TradeLineMgr* mgr) { return std::unique_ptr<CTradeLine>(std::make_unique<CAlarmDataLineTemp>(mgr)); } },
    };
    relate.cursorText = L"3600";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Starts from a free cursor, whatever an earlier case or program left behind.
        ClipCursor(nullptr);
        std::unique_ptr<CTradeLine> line = c.make(&lines);
        line->SetState(TradeLinePressed);
        // The hold is taken while drawing in the pressed state; SetState alone is not checked for
        // it.
        line->Draw(HDC(), POINT { 0, 100 }, 4000, 3000, 0, relate.mainRect);
        ASSERT_TRUE(line->IsCursorClipped());
        EXPECT_TRUE(ConditionCursorHeld()) << "a dragged line holds the cursor in the chart";
        line.reset();
        EXPECT_FALSE(ConditionCursorHeld()) << "nothing else would let it go";

        // The hold of another (the lens) stays when an idle line goes.
        const RECT lens { 10, 10, 60, 60 };
        ClipCursor(&lens);
        // Made and destroyed without being pressed or drawn, so this line never took the hold it
        // must leave alone.
        c.make(&lines).reset();
        EXPECT_TRUE(ConditionCursorHeld());
        // Released by hand, or the cursor would stay shut in the small rectangle after the test.
        ClipCursor(nullptr);
    }
}

// The question comes before the id is checked: a "ConditionID" given as text still asks, and sends
// nothing even when confirmed. Any "SubType" case here shows 画线单 in place of 条件单.
TEST_F(ConditionLineTest, DeletionAsksByTheSubTypeAndSendsTheOrderAndItsBinding)
{
    struct Case {
        Json::Value record;
        int answer;
        const wchar_t* question;
        bool sent;
    } cases[] = {
        { Order(LR"({"SubType": "a"})"), IDOK, L"确定要删除该画线单？", true },
        { Order(), IDOK, L"确定要删除该条件单？", true },
        { Order(), IDCANCEL, L"确定要删除该条件单？", false },
        { Order(LR"({"ConditionID": "11"})"), IDOK, L"确定要删除该条件单？", false },
    };
    for (const Case& c : cases) {
        services->instructions->json.clear();
        CConditionLine line(&lines);
        line.SetData(c.record);
        platform::ScriptDialogAnswers({ platform::DialogAnswer { c.answer } });
        line.OnDelete();
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_FALSE(boxes.empty());
        // The last box is read because cases that send nothing skip the clearing at the end of the
        // loop.
        EXPECT_EQ(boxes.back().text, c.question);
        EXPECT_EQ(boxes.back().caption, L"提醒");
        ASSERT_EQ(services->instructions->json.size(), c.sent ? 1u : 0u) << c.record.toFastString();
        if (!c.sent) continue;
        EXPECT_EQ(services->instructions->json[0].first, L"DeleteConditionOrder");
        EXPECT_EQ(services->instructions->json[0].second[L"ConditionID"].asString(), L"11");
        EXPECT_EQ(services->instructions->json[0].second[L"BindID"].asString(), L"B1");
        platform::ClearDialogAnswers();
    }
    // A locked trade screen ignores the button.
    platform::ClearDialogAnswers();
    // The lock is checked before the question, so neither a box nor an instruction may appear.
    // SetUp sets it back to 0 for the next test.
    services->engine->lock = 1;
    CConditionLine line(&lines);
    line.SetData(Order());
    line.OnDelete();
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_TRUE(services->instructions->json.empty());
}

TEST_F(ConditionLineTest, TheEraserEndsTheDrawLineOrderOnlyWhenArmed)
{
    CConditionLine line(&lines);
    line.SetData(Order());
    line.Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
    // The label rectangle is read after Draw, which places it; the click then aims at the middle
    // of its height.
    const RECT grip = line.LabelRect();
    EXPECT_FALSE(line.OnLabelClick(POINT { 100, (grip.top + grip.bottom) / 2 })) << "no eraser armed";
    EXPECT_TRUE(services->instructions->json.empty());
    // Called directly, this sends without a question, whereas the click above went unused because
    // no eraser was armed.
    line.EndDrawLineOrder();
    ASSERT_EQ(services->instructions->json.size(), 1u);
    EXPECT_EQ(services->instructions->json[0].first, L"EndDrawLineOrder");
    EXPECT_EQ(services->instructions->json[0].second[L"ConditionID"].asString(), L"11");
    EXPECT_EQ(services->instructions->json[0].second[L"BindID"].asString(), L"B1");
}

TEST_F(ConditionLineTest, AConfirmedDropSendsOneInstructionAndOneLogLine)
{
    EXPECT_FALSE(Drop(Order(), 3600));
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"将画线下单价格改为>=3600，将删除原条件单重新挂单。\r\n请确认？");
    ASSERT_EQ(services->instructions->json.size(), 1u);
    EXPECT_EQ(services->instructions->json[0].first, L"DragAndModifyDrawLineConditionOrder");
    const Json::Value& params = services->instructions->json[0].second;
    EXPECT_EQ(params[L"BindID"].asString(), L"B1");
    EXPECT_EQ(params[L"ConditionID"].asString(), L"11");
    EXPECT_TRUE(params[L"AssignNewPrice"].asBool());
    EXPECT_DOUBLE_EQ(params[L"Price"].asDouble(), 3600);
    // "Type" is sent only for a stop-loss or take-profit order, so its absence is part of the
    // message for order 11.
    EXPECT_FALSE(params.isMember(L"Type"));
    ASSERT_EQ(services->log->lines.size(), 1u);
    EXPECT_EQ(services->log->lines[0].code, 2501);
    // Fields are parted by "|": the action, the binding, the order id and the price with three
    // decimals.
    EXPECT_EQ(services->log->lines[0].text, L"条件单拖线改单|B1|11|3600.000");
    EXPECT_EQ(services->log->lines[0].record[L"VAccountID"].asString(), L"V1");

    // A stop-loss or take-profit order.
    EXPECT_FALSE(Drop(Order(LR"({"ConditionID": 12})"), 3400));
    ASSERT_EQ(services->instructions->json.size(), 2u);
    EXPECT_EQ(services->instructions->json[1].first, L"ModifyProfitLossConditionOrder");
    EXPECT_EQ(services->instructions->json[1].second[L"Type"].asString(), L"2");
    EXPECT_EQ(services->log->lines.back().text, L"止损止盈拖线改单|B1|12|3400.000");
}

TEST_F(ConditionLineTest, APercentageOrderSendsTheNewPercentage)
{
    // The listed order carries the flag as text and the record carries it as a number; both must
    // count as a percentage order.
    services->brokers->broker->orders = ParseRecord(LR"([{"ConditionID": 11, "Type": "1", "CustomFlag": "103"}])");
    const Json::Value record = Order(LR"({"CustomFlag": 103, "ConditionList": [{"Price": {"Value": 2, "Operator": ">="}}]})");
    // The drop price is in chart units, and the factor divides it: 34680 / 10 = 3468, which is 2%
    // above the reference 3400. The percentage 2.0 goes out in "Price", not the price.
    relate.factor = 10;
    Drop(record, 34680);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"将画线下单幅度改为<=2.00%，将删除原条件单重新挂单。\r\n请确认？");
    ASSERT_EQ(services->instructions->json.size(), 1u);
    EXPECT_DOUBLE_EQ(services->instructions->json[0].second[L"Price"].asDouble(), 2.0);
}

// Each case breaks one condition of an otherwise valid drop, so a failure points to the one check
// that was lost. A log line may not appear either, since it stands for a change that was sent.
TEST_F(ConditionLineTest, WhatSendsNothing)
{
    struct Case {
        const char* what;
        Json::Value record;
        double price;
        int answer;
        const wchar_t* account;
    } cases[] = {
        { "declined", Order(), 3600, IDCANCEL, LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})" },
        { "no virtual account", Order(), 3600, IDOK, LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V2"})" },
        { "no broker account", Order(), 3600, IDOK, LR"({"EAccountID": {"249": "9999"}, "VAccountID": "V1"})" },
        { "no longer listed", Order(LR"({"ConditionID": 13})"), 3600, IDOK, LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})" },
        { "id as text", Order(LR"({"ConditionID": "11"})"), 3600, IDOK, LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})" },
        { "price NaN", Order(), std::numeric_limits<double>::quiet_NaN(), IDOK, LR"({"EAccountID": {"249": "8001"}, "VAccountID": "V1"})" },
    };
    for (const Case& c : cases) {
        services->engine->account = ParseRecord(c.account);
        EXPECT_FALSE(Drop(c.record, c.price, c.answer)) << c.what;
        EXPECT_TRUE(services->instructions->json.empty()) << c.what;
        EXPECT_TRUE(services->log->lines.empty()) << c.what;
        // Several cases stop before any question, and their unused answer must not serve the next
        // case.
        platform::ClearDialogAnswers();
    }
}

TEST_F(ConditionLineTest, ALockedSpreadThatWouldTurnNegativeIsRefused)
{
    Json::Value locked = Order(Retrace);
    locked[L"CustomFlag"] = 204;
    locked[L"Private"] = ParseRecord(LR"({"保本基准价": "最新价"})");
    // Trend 1: 15 + 3400 - 3420 < 0.
    EXPECT_FALSE(Drop(locked, 3420));
    const auto boxes = platform::ShownMessageBoxes();
    // Exactly one box: the refusal takes the place of the confirming question and does not precede
    // it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"锁定价差平仓条件单的锁定价差不能设置为负数，请重新操作！");
    EXPECT_EQ(boxes[0].caption, L"画线下单");
    EXPECT_TRUE(services->instructions->json.empty());
    // 15 + 3400 - 3410 is not negative: the question follows and the drop is sent.
    platform::ClearDialogAnswers();
    Drop(locked, 3410);
    EXPECT_EQ(services->instructions->json.size(), 1u);
}

// Uncut, the text would have 2020 characters: 8 up to the first "|", 2000 of the binding and 12
// for "|11|3600.000". The cut takes the end, so the leading action name stays readable.
TEST_F(ConditionLineTest, LogTextsAreCutAt1023Characters)
{
    services->cloud->binding = std::wstring(2000, L'b');
    Drop(Order(), 3600);
    ASSERT_EQ(services->log->lines.size(), 1u);
    EXPECT_EQ(services->log->lines[0].text.size(), 1023u);
    EXPECT_EQ(services->log->lines[0].text.substr(0, 8), L"条件单拖线改单|");
    EXPECT_EQ(CutTradeLineLogText(L"short"), L"short");
}

TEST_F(ConditionLineTest, TheManagerMakesConditionLinesFromTheFactory)
{
    // The factory returns a raw pointer that the caller owns, hence the delete below.
    CTradeLine* made = MakeLibraryTradeLine(&lines, TradeLineCondition);
    ASSERT_NE(dynamic_cast<CConditionLine*>(made), nullptr);
    made->SetData(Order(LR"({"ConditionID": "x"})"));
    // An id that is no number gives "-1", so the line still has an id the manager can look up.
    EXPECT_EQ(made->GetId(), L"-1");
    delete made;
    // A kind this factory does not make gives null, which a caller has to check.
    EXPECT_EQ(MakeLibraryTradeLine(&lines, TradeLineNowPrice), nullptr);
}

}  // namespace condition_line_test
