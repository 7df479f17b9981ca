/*
 * Drives the chart's alarm lines through the line manager much as a user would. Alarm records go
 * into a service double, RebuildLines turns them into lines, a draw works out labels and hit
 * rectangles, and presses then pick up, drop or delete. The outcome is read from the recorded
 * instructions, the queued cloud requests and the message boxes shown. Order matters: a press on a
 * label or button needs a draw before it, and a dialog's answer must be scripted before the press
 * that asks. The last tests do the same for a new alarm that is not yet submitted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "alarm_lines_world.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/AlarmDataLineTemp.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "platform/windlg.h"
#include "sdk/json/reader.h"
#include "sdk/util/TextFormat.h"

namespace alarm_lines_test {

using namespace alarmlinestest;
using tradelinetest::ParseRecord;

// Instructions carry their "Data" as JSON text. Parsing it back lets the tests compare members
// without depending on spacing or member order.
Json::Value ParseData(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Each test starts with alarm lines as the only kind shown, empty records of what was sent, and a
// last price of 3500 for rb2705.
class AlarmLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        services = &Services();
        ui = GetUIPropertyMgr();
        saved = ui->settings;
        ui->settings.showOrderLines = ui->settings.showPositionLines = false;
        ui->settings.conditionOrderLines = ui->settings.stopLines = false;
        ui->settings.alarmLines = true;
        // The price every crossing is measured against. It lies between the limits 3200 and 3800
        // of alarm 7, and cu2705 gets no quote at all.
        services->quotes->quotes[Veko::STKPTR(1, L"rb2705")].Now = 3500;
        // Emptied so that the counts in a test cover its own calls only.
        services->instructions->executed.clear();
        services->cloud->requests.clear();
        SetTradeLineFactory(&MakeLibraryTradeLine);
        lines.SetShowNowPriceLine(false);
        platform::ClearDialogAnswers();
    }
    void TearDown() override
    {
        platform::ClearDialogAnswers();
        ui->settings = saved;
    }
    CAlarmDataLine* Alarm(const wchar_t* id) { return dynamic_cast<CAlarmDataLine*>(lines.FindLine(id)); }
    // Draws every line as the chart does between 3000 (bottom) and 4000 (top).
    void Draw() { lines.DrawLines(HDC(), POINT { 0, mouseRow }, 0, relate.mainRect, 4000, 3000, false); }
    // Borrows the price mapping of a line that has no manager. The range 3000 to 4000 must be the
    // one Draw uses, or the expected rows would not match the drawn ones.
    int RowOf(double price) { return CAlarmDataLineTemp(nullptr).PriceToY(false, price, 3000, 4000, 0, relate.mainRect, 0); }
    // Picks out the calls of one instruction and parses their "Data". Other instructions executed
    // in between do not disturb the count.
    std::vector<std::pair<std::wstring, Json::Value>> Executed(const wchar_t* name)
    {
        std::vector<std::pair<std::wstring, Json::Value>> found;
        for (const auto& call : services->instructions->Named(name)) found.push_back({ call.name, ParseData(call.params.at(L"Data")) });
        return found;
    }

    AlarmServices* services { nullptr };
    CUIPropertyMgr* ui { nullptr };
    QuoteSettings saved;
    tradelinetest::RelateDouble relate;
    // Keeps a pointer to `relate`, so it stays declared after it and is destroyed first.
    TradeLineMgr lines { &relate, true };
    // The row Draw passes on as the mouse position.
    int mouseRow { 0 };
};

// Alarm 7 has both limits on. Alarm 8 keeps a value of 3900 in its disabled upper limit, which
// shows that "Enabled" decides and not the presence of a price.
const wchar_t* const TwoAlarms = LR"([
  {"ConditionID": 7, "Source": "PC", "Status": "22", "Stock": {"MarketID": 1, "VKCode": "rb2705"},
   "ConditionList": [{"PriceUpLimit": {"Value": 3800, "Enabled": true}, "PriceDownLimit": {"Value": 3200, "Enabled": true}}]},
  {"ConditionID": 8, "Source": "PC", "Status": "22", "Stock": {"MarketID": 1, "VKCode": "rb2705"},
   "ConditionList": [{"PriceUpLimit": {"Value": 3900, "Enabled": false}, "PriceDownLimit": {"Value": 3100, "Enabled": true}}]}
])";

TEST_F(AlarmLinesTest, EachEnabledLimitIsALineWithItsPrefixAndPrice)
{
    services->alarms->list = ParseRecord(TwoAlarms);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CAlarmDataLine* both = Alarm(L"7");
    CAlarmDataLine* lower = Alarm(L"8");
    ASSERT_TRUE(both && lower);
    Draw();
    EXPECT_EQ(both->UpperSide().LastLabel(), L"价格预警 >= 3800 ");
    EXPECT_EQ(both->LowerSide().LastLabel(), L"价格预警 <= 3200 ");
    EXPECT_TRUE(lower->UpperSide().LastLabel().empty()) << "a disabled limit draws nothing";
    EXPECT_EQ(lower->LowerSide().LastLabel(), L"价格预警 <= 3100 ");
    // The label starts two rows above the row of its price.
    EXPECT_EQ(both->UpperSide().LabelRect().top, RowOf(3800) - 2);
    // A disabled side keeps an empty rectangle, so no press can land in it.
    EXPECT_EQ(lower->UpperSide().LabelRect().bottom, 0) << "and cannot be hit";
    // With the option off nothing is drawn.
    ui->settings.alarmLines = false;
    // No rebuild lies between: the option takes effect at the next draw, which also empties the
    // label left from the draw before.
    Draw();
    EXPECT_TRUE(both->UpperSide().LastLabel().empty());
}

// A line reads its record when it is given one, not at each repaint: a record given again is
// what the next repaint shows.
TEST_F(AlarmLinesTest, AnAlarmGivenAgainDrawsItsNewLimits)
{
    services->alarms->list = ParseRecord(TwoAlarms);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CAlarmDataLine* alarm = Alarm(L"7");
    ASSERT_NE(alarm, nullptr);
    Draw();
    ASSERT_EQ(alarm->UpperSide().LastLabel(), L"价格预警 >= 3800 ");
    // A copy of alarm 7's record, so the changes below do not reach the line until SetData.
    Json::Value changed = ParseRecord(TwoAlarms)[0u];
    changed[L"ConditionList"][0u][L"PriceUpLimit"][L"Value"] = 3650;
    changed[L"ConditionList"][0u][L"PriceDownLimit"][L"Enabled"] = false;
    alarm->SetData(changed);
    Draw();
    EXPECT_EQ(alarm->UpperSide().LastLabel(), L"价格预警 >= 3650 ");
    EXPECT_EQ(alarm->UpperSide().LabelRect().top, RowOf(3650) - 2);
    EXPECT_EQ(alarm->UpperSide().GetLimitPrice(), 3650);
    EXPECT_TRUE(alarm->LowerSide().LastLabel().empty()) << "a limit switched off draws nothing";
    EXPECT_FALSE(alarm->LowerSide().IsEnabled());
    EXPECT_EQ(alarm->GetData(), changed) << "drawing leaves the record as it was given";
}

// A drag of one limit to a price and the drop there: the label while it moves and what is sent.
TEST_F(AlarmLinesTest, ADropSendsTheDirectionTheCrossingOfTheLastPriceGives)
{
    // One drag: `side` 0 is the upper limit and 1 the lower, `at` is the price under the cursor.
    // With the last price at 3500, the upper limit moved from 3800 to 3600 stays above it and
    // sends 1. Moved to 3400 it has crossed, so it sends 2 and disables the opposite direction. A
    // drop exactly on 3500 counts as crossed for either side: the upper sends 2, the lower 1,
    // while both labels read "<=".
    struct Case {
        int side;
        const wchar_t* at;
        const wchar_t* dragLabel;
        int direction;
        bool disableOpposite;
    } cases[] = {
        { 0, L"3400", L"价格预警 <= 3400 ", 2, true },  { 0, L"3500", L"价格预警 <= 3500 ", 2, true },
        { 0, L"3600", L"价格预警 >= 3600 ", 1, false }, { 1, L"3500", L"价格预警 <= 3500 ", 1, true },
        { 1, L"3600", L"价格预警 >= 3600 ", 1, true },  { 1, L"3300", L"价格预警 <= 3300 ", 2, false },
    };
    for (const Case& c : cases) {
        services->instructions->executed.clear();
        // Each case starts again from the original limits, so no drop influences the next one.
        services->alarms->list = ParseRecord(TwoAlarms);
        ASSERT_TRUE(lines.RebuildLines(relate.stock));
        CAlarmDataLine* alarm = Alarm(L"7");
        ASSERT_TRUE(alarm);
        Draw();
        CAlarmSubLine& side = c.side == 0 ? alarm->UpperSide() : alarm->LowerSide();
        const RECT grip = side.LabelRect();
        // The first press, in the middle of the label drawn just before, picks the limit up and
        // returns 2. The second press drops it and returns 1.
        EXPECT_EQ(lines.OnLButtonDown(0, POINT { 100, (grip.top + grip.bottom) / 2 }), 2);
        EXPECT_EQ(lines.m_currentId, L"7") << "the alarm line is the current one";
        relate.cursorText = c.at;
        // The draw during the drag shows the cursor's price, with the operator chosen against the
        // last price and not by which limit is held.
        Draw();
        EXPECT_EQ(side.LastLabel(), c.dragLabel) << c.side << " " << c.at;
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        // Row 150 does not set the price. It is the same in each case, and the dropped price comes
        // from `cursorText`.
        EXPECT_EQ(lines.OnLButtonDown(0, POINT { 100, 150 }), 1);
        const auto sent = Executed(L"DragAndModifyAlarmOrder");
        ASSERT_EQ(sent.size(), 1u) << c.side << " " << c.at;
        const Json::Value& data = sent[0].second;
        EXPECT_EQ(data[L"LimitDirection"].asInt(), c.direction) << c.side << " " << c.at;
        // Only the presence of the member is compared; it is absent when the limit stays on its
        // own side of the last price.
        EXPECT_EQ(data.isMember(L"DisableOppositeDirecton"), c.disableOpposite) << c.side << " " << c.at;
        EXPECT_EQ(data[L"ConditionID"].asInt(), 7);
        EXPECT_TRUE(data[L"NoConform"].asBool());
        EXPECT_DOUBLE_EQ(data[L"Price"].asDouble(), WStringToDouble(c.at));
        // Nothing stays selected after the drop, so the next press can start a new drag.
        EXPECT_TRUE(alarm->SelectedSide().empty());
        EXPECT_EQ(side.GetState(), TradeLineIdle);
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, std::wstring(L"将预警价改为") + c.at + L"，将删除原预警。\r\n请确认？");
        platform::ClearDialogAnswers();
    }
    // Declined: nothing is sent and the limit keeps its price.
    services->instructions->executed.clear();
    // The line of the last case. It still holds 3800 and 3200, since a confirmed drop only sends
    // the instruction and leaves the line's record alone.
    CAlarmDataLine* alarm = Alarm(L"7");
    Draw();
    const RECT grip = alarm->UpperSide().LabelRect();
    lines.OnLButtonDown(0, POINT { 100, (grip.top + grip.bottom) / 2 });
    // The cursor text is still 3300 from the last case, so an accepted drop would have sent that
    // price.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    lines.OnLButtonDown(0, POINT { 100, 150 });
    EXPECT_TRUE(Executed(L"DragAndModifyAlarmOrder").empty());
    Draw();
    EXPECT_EQ(alarm->UpperSide().LastLabel(), L"价格预警 >= 3800 ");
}

TEST_F(AlarmLinesTest, WithAPriceFactorTheRecordGetsItsOwnUnitsAndTheQuestionTheShownPrice)
{
    // Shown prices are the record's times 100: 3800 is drawn as 380000, and a drop at 360000 is
    // sent as 360000 / 100 = 3600. The question keeps the shown 360000.
    relate.factor = 100;
    services->alarms->list = ParseRecord(TwoAlarms);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CAlarmDataLine* alarm = Alarm(L"7");
    ASSERT_TRUE(alarm);
    Draw();
    EXPECT_EQ(alarm->UpperSide().LastLabel(), L"价格预警 >= 380000 ");
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    const RECT grip = alarm->UpperSide().LabelRect();
    lines.OnLButtonDown(0, POINT { 100, (grip.top + grip.bottom) / 2 });
    // Set after the pick-up: the price is read when the limit is dropped, not when it is taken.
    relate.cursorText = L"360000";
    lines.OnLButtonDown(0, POINT { 100, 150 });
    const auto sent = Executed(L"DragAndModifyAlarmOrder");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_DOUBLE_EQ(sent[0].second[L"Price"].asDouble(), 3600);
    // 3600 is above the last price of 3500, so the upper limit has not crossed and the direction
    // stays 1.
    EXPECT_EQ(sent[0].second[L"LimitDirection"].asInt(), 1);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"将预警价改为360000，将删除原预警。\r\n请确认？");
}

TEST_F(AlarmLinesTest, DeletionAnsweredOkQueuesOnePutOfTheAlarmAndCancelNone)
{
    services->alarms->list = ParseRecord(TwoAlarms);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CAlarmDataLine* alarm = Alarm(L"7");
    ASSERT_TRUE(alarm);
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    // Asked for through one side, yet the deletion concerns the whole alarm: the request below
    // names the condition's id and no limit.
    alarm->UpperSide().OnDelete();
    EXPECT_TRUE(services->cloud->requests.empty());
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"确定要删除该预警设置吗？");

    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    alarm->UpperSide().OnDelete();
    ASSERT_EQ(services->cloud->requests.size(), 1u);
    const If::CloudRequest& request = services->cloud->requests[0];
    EXPECT_EQ(request.method, 4);
    EXPECT_EQ(request.msgId, 33);
    EXPECT_EQ(request.url, "https://cloud.test/co/DeleteConditionOrder//7");
    EXPECT_EQ(request.body, R"({"command":"delete","type":"3"})");
    EXPECT_EQ(request.headers[L"Content-Type"].asString(), L"application/json");

    // Without "ConditionID" (or with a text there) the id is -1.
    for (const wchar_t* record : { LR"({"Stock": {"MarketID": 1, "VKCode": "rb2705"}})", LR"({"ConditionID": "7"})" }) {
        // Built directly and not found through the manager, so the record can lack what a listed
        // alarm would have. A text "7" is not converted to a number and ends as -1 just like a
        // missing id.
        CAlarmDataLine loose(&lines);
        loose.SetData(ParseRecord(record));
        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
        loose.LowerSide().OnDelete();
        EXPECT_EQ(services->cloud->requests.back().url, "https://cloud.test/co/DeleteConditionOrder//-1");
    }
}

TEST_F(AlarmLinesTest, BadAlarmRecordsGiveNoLimitAndNoCrash)
{
    // Each record breaks at another depth: the list is no array, is empty, or holds a number; the
    // limit is a number; "Enabled" is a text; the whole record is a text. In the "yes" case the
    // valid value 3 is not reported either, and the price is 0.
    for (const wchar_t* record : {
             LR"({"ConditionList": "x"})", LR"({"ConditionList": []})", LR"({"ConditionList": [5]})",
             LR"({"ConditionList": [{"PriceUpLimit": 3}]})", LR"({"ConditionList": [{"PriceUpLimit": {"Enabled": "yes", "Value": 3}}]})",
             LR"("not a record")" }) {
        CAlarmDataLine alarm(&lines);
        alarm.SetData(ParseRecord(record));
        alarm.Draw(HDC(), POINT {}, 4000, 3000, 0, relate.mainRect);
        EXPECT_FALSE(alarm.UpperSide().IsEnabled()) << record;
        EXPECT_EQ(alarm.UpperSide().GetLimitPrice(), 0) << record;
        EXPECT_TRUE(alarm.UpperSide().GetLabelPrefix().empty()) << record;
        EXPECT_TRUE(alarm.UpperSide().LastLabel().empty()) << record;
    }
    // A negative MarketID in the record sends nothing on a drop.
    CAlarmDataLine alarm(&lines);
    // The limit itself is valid and the drop is answered OK, so the refusal comes from the stock
    // and not from the limit or the dialog.
    alarm.SetData(ParseRecord(LR"({"ConditionID": 3, "Stock": {"MarketID": -1},
      "ConditionList": [{"PriceUpLimit": {"Value": 3800, "Enabled": true}}]})"));
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    EXPECT_FALSE(alarm.UpperSide().OnDropAtPrice(3600));
    EXPECT_TRUE(Executed(L"DragAndModifyAlarmOrder").empty());
}

TEST_F(AlarmLinesTest, TheButtonAndTagSitInThePriceAxisStripAndAChartWithoutOneOffersNoButton)
{
    // Button and tag are checked on a real memory bitmap, unlike the null device context the other
    // tests draw to.
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 500, 320);
    ReleaseDC(HWND(), screen);
    // The bitmap selected before is kept because a bitmap cannot be deleted while it is selected
    // into a device context; it is put back before the cleanup.
    HGDIOBJ old = SelectObject(dc, bitmap);
    services->alarms->list = ParseRecord(TwoAlarms);
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    CAlarmDataLine* alarm = Alarm(L"7");
    ASSERT_TRUE(alarm);
    lines.DrawLines(dc, POINT {}, 0, relate.mainRect, 4000, 3000, false);
    const RECT button = alarm->UpperSide().CloseRect();
    const RECT tag = alarm->UpperSide().LineRect();
    EXPECT_EQ(button.left, relate.axisRect.left + 1) << "a strip right of the area: the button at its left";
    EXPECT_EQ(button.right - button.left, GetUIPropertyMgr()->metrics.tradeLineLabelWidth);
    EXPECT_EQ(tag.left, button.right + 1);
    EXPECT_GT(tag.right, tag.left);
    // Together with the next check: the button covers the row of its price, give or take one pixel
    // at the bottom.
    EXPECT_LE(button.top, RowOf(3800));
    EXPECT_GE(button.bottom, RowOf(3800) - 1);
    // A press on the button asks at once and, declined, sends nothing.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    // 3 marks a press on the button. It goes straight to the deletion question and picks nothing
    // up, so no side is selected afterwards.
    EXPECT_EQ(lines.OnLButtonDown(0, POINT { (button.left + button.right) / 2, (button.top + button.bottom) / 2 }), 3);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"确定要删除该预警设置吗？");
    EXPECT_TRUE(services->cloud->requests.empty());
    EXPECT_TRUE(alarm->SelectedSide().empty());

    // Left and right are both 400, a strip without width.
    relate.axisRect = RECT { 400, 0, 400, 300 };
    ASSERT_TRUE(lines.RebuildLines(relate.stock));
    // Looked up again after the rebuild, since the earlier pointer belongs to the lines made
    // before it.
    alarm = Alarm(L"7");
    lines.DrawLines(dc, POINT {}, 0, relate.mainRect, 4000, 3000, false);
    EXPECT_EQ(alarm->UpperSide().CloseRect().right, 0) << "no strip, no button";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The new alarm line.

CAlarmDataLineTemp* TempLine(TradeLineMgr& lines, const std::wstring& id) { return dynamic_cast<CAlarmDataLineTemp*>(lines.FindLine(id)); }

TEST_F(AlarmLinesTest, ANewAlarmFollowsTheMouseAndItsDropSubmitsItAndRemovesTheLine)
{
    // A new alarm takes its direction from the last price alone: 3500 is not above 3500 and gives
    // "<=" with 2, while 3501 gives ">=" with 1. Without a quote the last price is 0, so 3500
    // already counts as above.
    struct Case {
        Veko::STKPTR stock;
        const wchar_t* at;
        const wchar_t* label;
        int direction;
    } cases[] = {
        { Veko::STKPTR(1, L"rb2705"), L"3500", L" 价格预警 <= 3500 ", 2 },
        { Veko::STKPTR(1, L"rb2705"), L"3501", L" 价格预警 >= 3501 ", 1 },
        { Veko::STKPTR(1, L"cu2705"), L"3500", L" 价格预警 >= 3500 ", 1 },  // no quote: last is 0
    };
    for (const Case& c : cases) {
        services->instructions->executed.clear();
        relate.stock = c.stock;
        const std::size_t before = lines.LineCount();
        // The new line becomes the current one at once, so it needs no press to pick it up and the
        // first press is already the drop.
        const std::wstring id = lines.AddTempAlarmLine();
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(lines.m_currentId, id);
        relate.cursorText = c.at;
        mouseRow = 120;
        Draw();
        CAlarmDataLineTemp* line = TempLine(lines, id);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->LastLabel(), c.label);
        // The press removes the line from the manager, so `line` must not be used after it.
        EXPECT_EQ(lines.OnLButtonDown(0, POINT { 10, 10 }), 1);
        EXPECT_EQ(lines.FindLine(id), nullptr) << "gone from the manager";
        EXPECT_EQ(lines.LineCount(), before);
        EXPECT_TRUE(lines.m_currentId.empty());
        const auto sent = Executed(L"AddAlert");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].second[L"LimitDirection"].asInt(), c.direction) << c.at;
        EXPECT_DOUBLE_EQ(sent[0].second[L"Price"].asDouble(), WStringToDouble(c.at));
        EXPECT_EQ(sent[0].second[L"Stock"][L"VKCode"].asString(), c.stock.VKCode);
        EXPECT_TRUE(sent[0].second[L"NoConform"].asBool());
        EXPECT_TRUE(services->instructions->Named(L"PopupSettingDlg").empty()) << "alarm lines are shown";
    }
}

TEST_F(AlarmLinesTest, ANewAlarmWithAlarmLinesOffOffersTheSettingsAndAResetSubmitsNothing)
{
    ui->settings.alarmLines = false;
    // The answer decides only whether the settings are opened. The alarm is submitted once in both
    // rounds, even when the offer is declined.
    for (int answer : { IDCANCEL, IDOK }) {
        services->instructions->executed.clear();
        const std::wstring id = lines.AddTempAlarmLine();
        relate.cursorText = L"3600";
        platform::ScriptDialogAnswers({ platform::DialogAnswer { answer } });
        lines.OnLButtonDown(0, POINT { 10, 10 });
        EXPECT_EQ(Executed(L"AddAlert").size(), 1u) << "submitted all the same";
        EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"您尚未勾选“显示预警线”，是否前往设置？");
        EXPECT_EQ(services->instructions->Named(L"PopupSettingDlg").size(), answer == IDOK ? 1u : 0u);
        EXPECT_EQ(lines.FindLine(id), nullptr);
    }
    services->instructions->executed.clear();
    const std::wstring id = lines.AddTempAlarmLine();
    // Dropping the current line this way removes it without submitting, which sets it apart from a
    // press.
    lines.ResetCurrentLine();
    EXPECT_EQ(lines.FindLine(id), nullptr);
    EXPECT_TRUE(Executed(L"AddAlert").empty());
}

}  // namespace alarm_lines_test
