#include <gtest/gtest.h>

#include <cmath>

#include "charts/component/ChartHelpers.h"

#include "sdk/component/AlarmSvcI.h"
#include "charts/tick/TickCursors.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/DrawOrderI.h"
#include "charts/tick/TickGraph.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "tick_chart_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_graph_input_test {

// ChartFixture brings the fakes and Make; this class adds what the input tests share. The tests
// that use the lines fake build their chart with true as Make's third argument.
class TickGraphInputTest : public testing::Test, public tick_chart_world::ChartFixture {
protected:
    // A host point of the chart's local one (the chart sits at the host's origin).
    static POINT At(int x, int y) { return { x, y }; }

    // Keeps the order of the records, so a name's position is also its record's position. The
    // submenu test counts on that when it works out a command id.
    std::vector<std::wstring> Identities(const std::vector<Json::Value>& items) const
    {
        std::vector<std::wstring> names;
        for (const Json::Value& item : items) names.push_back(item[L"Identity"].asString());
        return names;
    }
    bool Has(const std::vector<Json::Value>& items, const std::wstring& identity) const
    {
        const auto names = Identities(items);
        return std::find(names.begin(), names.end(), identity) != names.end();
    }
};

// Key 38 is the up arrow. Above one pixel a step adds a whole pixel, so 3 becomes 4; below one
// pixel it doubles but stops at 1, so 0.25 becomes 0.5 while 0.75 gives 1 and not 1.5. At 5 the
// spacing stays put.
TEST_F(TickGraphInputTest, ZoomInStopsAtFivePixelsAndGrowsBySteps)
{
    Ticks(1000);
    CTickGraph& graph = Make();
    const struct {
        float from, to;
    } cases[] = { { 5.0f, 5.0f }, { 3.0f, 4.0f }, { 1.0f, 2.0f }, { 0.5f, 1.0f }, { 0.75f, 1.0f }, { 0.25f, 0.5f } };
    for (const auto& c : cases) {
        // Written straight into the model, so each case starts from its own spacing and not from
        // what the case before left.
        graph.Model().tickSpacing = c.from;
        graph.OnKey(38, false, false);
        EXPECT_FLOAT_EQ(graph.Model().tickSpacing, c.to) << c.from;
    }
}

TEST_F(TickGraphInputTest, ZoomOutFromOnePixelHalvesOnlyWhileTicksAreHidden)
{
    Ticks(1000);
    CTickGraph& graph = Make();
    graph.OnMsg(10035, nullptr, 0, 0);
    EXPECT_FLOAT_EQ(graph.Model().tickSpacing, 4.0f);
    // Setting the spacing by hand does not move the visible range; Recalculate has to follow
    // before firstIndex can be trusted.
    graph.Model().tickSpacing = 1.0f;
    graph.Recalculate();
    // Older ticks must lie hidden to the left here, or the halving below would have nothing to
    // bring into view.
    ASSERT_GT(graph.Model().firstIndex, 0);
    graph.OnKey(40, false, false);
    EXPECT_FLOAT_EQ(graph.Model().tickSpacing, 0.5f);

    // Every tick in view: nothing to gain.
    Ticks(20);
    // The chart still holds the 1000 ticks it read when it was made; 1026 makes it take over the
    // 20.
    graph.OnMsg(1026, nullptr, 0, 0);
    graph.Model().tickSpacing = 1.0f;
    graph.Recalculate();
    // First 0 and last 19 mean that all 20 ticks are in view, which is the condition for refusing
    // the step below one pixel.
    ASSERT_EQ(graph.Model().firstIndex, 0);
    ASSERT_EQ(graph.Model().lastIndex, 19);
    graph.OnKey(40, false, false);
    EXPECT_FLOAT_EQ(graph.Model().tickSpacing, 1.0f);
}

// Key 37 is the left arrow. With index 0 already first there is nothing to scroll to, so the key
// asks the source again; the rise in the fake's read counter is the evidence, since the indices do
// not change.
TEST_F(TickGraphInputTest, LeftAtTheOldestTickReloadsInsteadOfScrolling)
{
    Ticks(20);
    CTickGraph& graph = Make();
    ASSERT_EQ(graph.Model().firstIndex, 0);
    const int reads = quotes->seriesCalls;
    EXPECT_TRUE(graph.OnKey(37, false, false));
    EXPECT_EQ(graph.Model().firstIndex, 0);
    EXPECT_GT(quotes->seriesCalls, reads);
    EXPECT_TRUE(graph.FollowLatest()) << "fewer ticks than the chart holds";
    // The arrow turns the crosshair on even when the view cannot move.
    EXPECT_TRUE(graph.CrossMode());
}

// The second argument of OnKey selects a half window and the third a whole one. If the capacity
// were 60 and the first index 940, the steps would give 939, 909, 849 and back to 909.
TEST_F(TickGraphInputTest, ArrowKeysScrollByOneHalfOrAWholeWindow)
{
    Ticks(1000);
    CTickGraph& graph = Make();
    // The half step is an integer division, so an odd capacity rounds down: 61 scrolls by 30. The
    // expectations below use the same division.
    const int capacity = graph.Model().capacity;
    const int first = graph.Model().firstIndex;
    ASSERT_GT(first, capacity);
    graph.OnKey(37, false, false);
    EXPECT_EQ(graph.Model().firstIndex, first - 1);
    // One step back is enough to stop following; otherwise the next tick to arrive would pull the
    // view to the end again.
    EXPECT_FALSE(graph.FollowLatest());
    graph.OnKey(37, true, false);
    EXPECT_EQ(graph.Model().firstIndex, first - 1 - capacity / 2);
    graph.OnKey(37, false, true);
    EXPECT_EQ(graph.Model().firstIndex, first - 1 - capacity / 2 - capacity);
    graph.OnKey(39, false, true);
    EXPECT_EQ(graph.Model().firstIndex, first - 1 - capacity / 2);
    // A step past the newest tick follows the latest again.
    graph.OnKey(39, false, true);
    // In the example above the first of these two steps already asks for 969, past the 940 where
    // the last full window begins. The second shows that pushing on at the end does no harm to the
    // indices.
    graph.OnKey(39, false, true);
    EXPECT_TRUE(graph.FollowLatest());
    EXPECT_EQ(graph.Model().lastIndex, 999);
}

// The share is the price area's part of the plot height, held at least two margins away from
// either end. With a height of 250 and a margin of 20, row 19 gives 40/250 = 0.16, row 100 gives
// 0.4 and row 231 gives 210/250 = 0.84.
TEST_F(TickGraphInputTest, TheSeparatorSharesTheHeight)
{
    Ticks(10);
    CTickGraph& graph = Make(400, 300);
    const int top = graph.Model().chartRect.top;
    const int bottom = graph.Model().chartRect.bottom - graph.Model().bottomMargin;
    // A double on purpose: the expectations divide whole numbers by it, and 100 / height in
    // integers would be 0.
    const double height = bottom - top;
    const int m = GetUIPropertyMgr()->metrics.tickRowHeight;
    EXPECT_DOUBLE_EQ(graph.SeparatorShare(top + m - 1), 2.0 * m / height);
    EXPECT_DOUBLE_EQ(graph.SeparatorShare(top + 100), 100 / height);
    EXPECT_DOUBLE_EQ(graph.SeparatorShare(bottom - m + 1), (height - 2 * m) / height);

    // Pressed on the separator, moved with the button down, let go.
    const int separator = graph.Model().priceArea.bottom;
    // One pixel below the price area's bottom counts as being on the separator, so this press
    // starts a drag and not a crosshair click.
    graph.OnLButtonDown(MK_LBUTTON, At(200, separator + 1));
    graph.OnMouseMove(MK_LBUTTON, At(200, separator + 2));
    // The share follows the last position, 100 rows below the top, whatever the one-pixel move
    // before it had set.
    graph.OnMouseMove(MK_LBUTTON, At(200, top + 100));
    graph.OnLButtonUp(0, At(200, top + 100));
    EXPECT_DOUBLE_EQ(graph.PriceShare(), 100 / height);
    EXPECT_FALSE(graph.CrossMode()) << "a drag turns no crosshair on";

    // A chart lower than four margins keeps its share.
    graph.SetPos(0, 0, 400, 4 * m + graph.Model().bottomMargin);
    // The variable height still belongs to the 300 pixel layout. The old share coming back shows
    // that row 5 was not worked out against the new, lower plot.
    EXPECT_DOUBLE_EQ(graph.SeparatorShare(5), 100 / height);
}

// Covers both crosshair settings and the activity call that a press makes. The handle stays with
// the test, so the calls can be read after the registry has been given the same object.
TEST_F(TickGraphInputTest, AClickInThePlotTurnsTheCrosshairOn)
{
    Veko::Utility::Handle<frametest::RecordingActivityMgr> activities(new frametest::RecordingActivityMgr);
    world->stage.registry->RegisterAPI(activities);
    Ticks(10);
    CTickGraph& graph = Make();
    // Points are taken relative to the plot, because a press on the axes or on the separator would
    // be handled differently.
    const RECT plot = graph.Model().GetChartRect();
    graph.OnLButtonDown(MK_LBUTTON, At(plot.left + 20, plot.top + 20));
    graph.OnLButtonUp(0, At(plot.left + 20, plot.top + 20));
    EXPECT_TRUE(graph.CrossMode());
    // The press made the contract the active stock.
    ASSERT_EQ(activities->calls.size(), 1u);
    EXPECT_EQ(activities->calls[0].operation, "DoStockActivity");
    EXPECT_EQ(activities->calls[0].record[L"ActivityParam"][L"Stock"].asString(), tick_world::Au.ToText());
    graph.OnRButtonDown(0, At(plot.left + 20, plot.top + 20));
    EXPECT_EQ(activities->calls.size(), 2u);
    // Key 27 is Escape. It also clears the state for the second half of the test, which must begin
    // without a crosshair.
    graph.OnKey(27, false, false);
    EXPECT_FALSE(graph.CrossMode());

    // With the double-click crosshair a click does nothing, a double click toggles.
    GetUIPropertyMgr()->settings.doubleClickCross = true;
    graph.OnLButtonDown(MK_LBUTTON, At(plot.left + 20, plot.top + 20));
    graph.OnLButtonUp(0, At(plot.left + 20, plot.top + 20));
    EXPECT_FALSE(graph.CrossMode());
    graph.OnLButtonDblClk(0, At(plot.left + 20, plot.top + 20));
    EXPECT_TRUE(graph.CrossMode());
    graph.OnLButtonUp(0, At(plot.left + 20, plot.top + 20));
    EXPECT_FALSE(graph.CrossMode());
}

// The result tells the owner who deals with the click: 0 leaves the menu to it, 1 says the chart
// has used the click up. Here the selected line is given the click, and the crosshair goes off as
// well.
TEST_F(TickGraphInputTest, ARightClickOverASelectedLineOpensNoMenu)
{
    Ticks(10);
    CTickGraph& graph = Make(400, 300, true);
    EXPECT_EQ(graph.OnRButtonUp(0, At(200, 100)), 0) << "no line: the owner opens the menu";
    lines->selected = true;
    // The right arrow is the short way to a crosshair; without it the last check on CrossMode
    // would hold from the start.
    graph.OnKey(39, false, false);
    ASSERT_TRUE(graph.CrossMode());
    EXPECT_EQ(graph.OnRButtonUp(0, At(200, 100)), 1);
    EXPECT_EQ(lines->line.flags, std::vector<int> { 0 }) << "no magnifier took it";
    EXPECT_FALSE(graph.CrossMode());
    // A clip rectangle belongs to the pointer and not to the chart, so it would outlast this test
    // if it were not released.
    ClipCursor(nullptr);
}

// Kinds 1 and 7 can be dragged and give hover state 1; kind 2 and -1, no line at all, give 0. The
// cursor is compared by handle, which works because loading the same id again yields the same
// handle.
TEST_F(TickGraphInputTest, ALineThatCanBeDraggedShowsTheUpDownCursor)
{
    for (const UINT id : { TickLineDragCursorId, TickOrderPriceCursorId, TickOrderPlaceCursorId })
        EXPECT_TRUE(LoadTickCursor(id)) << id;
    // An id without a cursor gives a null handle rather than some default shape.
    EXPECT_FALSE(LoadTickCursor(1234));
    Ticks(10);
    CTickGraph& graph = Make(400, 300, true);
    const struct {
        int kind, hover;
    } cases[] = { { 1, 1 }, { 7, 1 }, { 2, 0 }, { -1, 0 } };
    int y = 60;
    for (const auto& c : cases) {
        lines->hoverKind = c.kind;
        // The row goes up with each move, 61 and 62 for the first kind, 63 and 64 for the next, so
        // no move repeats the point before it.
        graph.OnMouseMove(0, At(200, ++y));
        EXPECT_EQ(graph.HoverState(), c.hover) << c.kind;
        // The first move sets the hover state; the cursor is looked at after a second one, made
        // while that state already holds.
        graph.OnMouseMove(0, At(200, ++y));
        if (c.hover == 1) { EXPECT_EQ(GetCursor(), LoadTickCursor(TickLineDragCursorId)) << c.kind; }
    }
}

// Alarms switched off: the price-alarm line waits for the user to switch them on.
class OffAlarms : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmMgrI {
public:
    OffAlarms() : ServiceInterface(L"Veko.Platform.Service.AlarmMgr", 1) {}
    // The answer the test turns on. SetAlarmSwitch ignores its argument, so the alarms stay off
    // whatever is asked of this class.
    bool IsAlarmOn() override { return false; }
    void SetAlarmSwitch(bool) override {}
    Json::Value GetAlarms(int) override { return {}; }
    int ResumeAlarm(const Json::Value&, int) override { return 0; }
    void AddAlarm(const Json::Value&, int) override {}
    int DeleteAlarm(const Json::Value&, int) override { return 0; }
    int PauseAlarm(const Json::Value&, int) override { return 0; }
    Json::Value GetAlarm(const Json::Value&, int) override { return {}; }
};

// Message 1031 starts an alarm line. While it is placed the pointer may not leave the price area,
// so the clip rectangle must match that area exactly.
TEST_F(TickGraphInputTest, APriceAlarmLineConfinesThePointerToThePriceArea)
{
    Ticks(10);
    CTickGraph& graph = Make(400, 300, true);
    graph.OnMsg(1031, nullptr, 0, 0);
    EXPECT_EQ(lines->alarmLines, 1);
    RECT clip {};
    ASSERT_TRUE(GetClipCursor(&clip));
    RECT area = graph.PriceAreaRect();
    POINT origin {};
    // GetClipCursor answers in screen coordinates while PriceAreaRect is local. The chart sits at
    // the host's origin, so the host's own screen position is the whole difference.
    ClientToScreen(host.hwnd, &origin);
    OffsetRect(&area, origin.x, origin.y);
    EXPECT_TRUE(EqualRect(&clip, &area));
    ClipCursor(nullptr);

    // Alarms off and the user says no: no line.
    world->stage.registry->RegisterAPI(Veko::Utility::Handle<OffAlarms>(new OffAlarms));
    // Leftover answers would be used up before this one, so the list is emptied first and then
    // given the single No.
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDNO } });
    graph.OnMsg(1031, nullptr, 0, 0);
    // Still the 1 from the first half: the refused request added no line.
    EXPECT_EQ(lines->alarmLines, 1);
    platform::ClearDialogAnswers();
}

// The same contract is registered twice with a different item type, 100 and then 10, and a chart
// is built for each. The quote level entry must appear for 10 alone, while the other entries are
// there for both.
TEST_F(TickGraphInputTest, TheQuoteLevelSubmenuIsOnlyForItemTypeTen)
{
    Ticks(10);
    for (const int type : { 100, 10 }) {
        quotes->Add(tick_world::Au, 100, 2, type);
        CTickGraph& graph = Make();
        HMENU menu = CreatePopupMenu();
        std::vector<Json::Value> items;
        graph.BuildMenu(menu, 100, items);
        EXPECT_EQ(Has(items, L"十档行情"), type == 10) << type;
        EXPECT_TRUE(Has(items, L"二图组合"));
        EXPECT_TRUE(Has(items, L"AddToSelfStock"));
        // Without the shortcut service the keys are the defaults.
        const auto names = Identities(items);
        // BuildMenu numbers its commands from the base it is given, in the order of the records. A
        // record at index 2 therefore has the id 102, and the caption can be fetched by it.
        const UINT id = 100 + static_cast<UINT>(std::find(names.begin(), names.end(), L"AddToSelfStock") - names.begin());
        wchar_t caption[64] {};
        GetMenuStringW(menu, id, caption, 64, MF_BYCOMMAND);
        EXPECT_EQ(std::wstring(caption), L"加入自选\t\tAlt+Z");
        DestroyMenu(menu);
    }
    // A level chosen is told to the other windows and stored.
    Json::Value item(Json::objectValue);
    item[L"Identity"] = L"十档行情";
    // The graph reference ended with the loop, so the fixture's own pointer is used; it holds the
    // chart made last, the one of type 10.
    EXPECT_TRUE(chart->OnMenuCommand(item));
    EXPECT_EQ(chart->QuoteLevel(), 3);
    const auto posts = world->Posts(10000866);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0][L"QuoteLevel"].asInt(), 3);
    // The level has to be found in three places: in the chart, in the post to other windows and in
    // the options, where a later chart can read it.
    EXPECT_EQ(world->options->tree[L"行情配置"][L"行情档位"].asInt(), 3);
}

// Type 4 yields just the delete entry, type 3 also modify and delete all. NoDefaultMenu is a
// record for the owner and has no entry in the menu itself.
TEST_F(TickGraphInputTest, AChartOnlyLineOffersOnlyDelete)
{
    Ticks(10);
    CTickGraph& graph = Make(400, 300, true);
    lines->hotLine[L"Type"] = L"4";
    lines->hotLine[L"ID"] = L"x1";
    HMENU menu = CreatePopupMenu();
    // Stands for what the owner put in beforehand. The count of 1 after the build leaves room for
    // the delete entry only because this one has gone.
    AppendMenuW(menu, MF_STRING, 1, L"default");
    std::vector<Json::Value> items;
    graph.BuildMenu(menu, 100, items);
    EXPECT_EQ(Identities(items), (std::vector<std::wstring> { L"DeleteFuncLine", L"NoDefaultMenu" }));
    EXPECT_EQ(GetMenuItemCount(menu), 1);

    lines->hotLine[L"Type"] = L"3";
    // Emptied so that the comparison below sees the second build by itself.
    items.clear();
    graph.BuildMenu(menu, 100, items);
    EXPECT_EQ(Identities(items),
              (std::vector<std::wstring> { L"ModifyFuncLine", L"DeleteFuncLine", L"DeleteAllFuncLines", L"NoDefaultMenu" }));
    // The record carries the line's data along, since the command handler decides by Type which
    // kind of order to delete.
    EXPECT_EQ(items[1][L"Data"][L"Type"].asString(), L"3");
    DestroyMenu(menu);
}

// Records the alarms deleted.
class RecordingAlarms : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmSvcI {
public:
    RecordingAlarms() : ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 1) {}
    void DeleteConditionOrdersOfStock(const Json::Value& params) override { stocks.push_back(params); }
    // Id and flag are joined into one text, so a single comparison checks both: id 77 with flag 0
    // is kept as 77/0.
    void DeleteConditionOrder(const std::wstring& id, int flag) override { deleted.push_back(id + L"/" + std::to_wstring(flag)); }

    std::vector<Json::Value> stocks;
    std::vector<std::wstring> deleted;
};

// Walks one alarm through Cancel and OK, then deletes all alarms of the contract, then hands over
// broken data. The alarm service is called after the user's OK and not before.
TEST_F(TickGraphInputTest, DeletingAnAlarmAsksFirstAndCancelDeletesNothing)
{
    Ticks(10);
    CTickGraph& graph = Make();
    Veko::Utility::Handle<RecordingAlarms> alarms(new RecordingAlarms);
    world->stage.registry->RegisterAPI(alarms);
    Json::Value item(Json::objectValue);
    item[L"Identity"] = L"DeleteFuncLine";
    // Here the data is JSON text, while the condition-line test passes an object; the handler has
    // to accept both forms.
    item[L"Data"] = L"{\"Type\":\"3\",\"ConditionID\":\"77\"}";
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    // True although nothing is deleted: the result says that the command was recognised, not that
    // the user agreed.
    EXPECT_TRUE(graph.OnMenuCommand(item));
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"警告");
    EXPECT_EQ(boxes[0].text, L"确定要删除该预警单？");
    EXPECT_TRUE(alarms->deleted.empty());

    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(graph.OnMenuCommand(item));
    EXPECT_EQ(alarms->deleted, std::vector<std::wstring> { L"77/0" });

    // Every alarm of the contract.
    item[L"Identity"] = L"DeleteAllFuncLines";
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(graph.OnMenuCommand(item));
    ASSERT_EQ(alarms->stocks.size(), 1u);
    EXPECT_EQ(alarms->stocks[0][L"ActiveStock"], tick_world::Au.ToJson());
    boxes = platform::ShownMessageBoxes();
    // The list of boxes keeps growing within this test, so the newest is taken from its end.
    EXPECT_EQ(boxes.back().text, L"确定要删除该合约全部预警单？");

    // A record that is no JSON deletes nothing and asks nothing.
    item[L"Identity"] = L"DeleteFuncLine";
    item[L"Data"] = L"{not json";
    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(graph.OnMenuCommand(item));
    // An answer that no dialog has used would otherwise wait for the next test and reply to its
    // first question.
    platform::ClearDialogAnswers();
}

// Types 1 and 2 are condition orders and go out as an instruction, unlike the type 3 alarms of the
// test above. A filled SubType changes the wording of the question but neither the instruction nor
// the log record number.
TEST_F(TickGraphInputTest, DeletedConditionLinesGoAsInstructionsAndIntoTheLog)
{
    Ticks(10);
    CTickGraph& graph = Make();
    Veko::Utility::Handle<quotetest::RecordingLog> log(new quotetest::RecordingLog);
    world->stage.registry->RegisterAPI(log);
    const struct {
        const wchar_t* type;
        const wchar_t* subType;
        const wchar_t* question;
        int record;
        const wchar_t* line;
    } cases[] = {
        { L"2", L"", L"确定要删除该条件单", 2501, L"止损止盈线删除|c7|b9" },
        { L"1", L"a", L"确定要删除该画线单", 2506, L"条件单线删除|c7|b9" },
        { L"1", L"", L"确定要删除该条件单", 2506, L"条件单线删除|c7|b9" },
    };
    for (const auto& c : cases) {
        Json::Value item(Json::objectValue);
        item[L"Identity"] = L"DeleteFuncLine";
        item[L"Data"][L"Type"] = c.type;
        item[L"Data"][L"SubType"] = c.subType;
        item[L"Data"][L"ConditionID"] = L"c7";
        item[L"Data"][L"BindID"] = L"b9";
        // Each case starts from empty lists, because the counts of one below must speak of that
        // case alone.
        instructions->run.clear();
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        EXPECT_TRUE(graph.OnMenuCommand(item));
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.type;
        EXPECT_EQ(boxes[0].text, c.question);
        ASSERT_EQ(instructions->run.size(), 1u) << c.type;
        EXPECT_EQ(instructions->run[0].first, L"DeleteConditionOrder");
        EXPECT_EQ(instructions->run[0].second[L"ConditionID"].asString(), L"c7");
        EXPECT_EQ(instructions->run[0].second[L"BindID"].asString(), L"b9");
        // The second and third case share record 2506, so their lines pile up in the log and the
        // last one is compared. It is built from a fixed text, the ConditionID and the BindID, as
        // in c7 and b9.
        EXPECT_EQ(log->Lines(L"ZRGraph", c.record).back(), c.line) << c.type;
    }
    platform::ClearDialogAnswers();
}

// The command looks up the user's own block, labels it with its category and then sends the insert
// instruction. The fake keeps each of these, so the test can tell a missing block from a missing
// instruction.
TEST_F(TickGraphInputTest, AddToSelfStockPutsTheContractInTheOwnBlock)
{
    Ticks(10);
    CTickGraph& graph = Make();
    Json::Value item(Json::objectValue);
    item[L"Identity"] = L"AddToSelfStock";
    EXPECT_TRUE(graph.OnMenuCommand(item));
    EXPECT_EQ(quotes->blockIds, std::vector<std::wstring> { L"CUSTOM_BLOCK_ID_3" });
    ASSERT_TRUE(quotes->block);
    EXPECT_EQ(quotes->block->GetProperty(L"板块分类"), L"自定义板块");
    ASSERT_EQ(instructions->run.size(), 1u);
    EXPECT_EQ(instructions->run[0].first, L"InsertCustomStock");
    EXPECT_EQ(instructions->run[0].second[L"BlockID"].asString(), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(instructions->run[0].second[L"Stock"], tick_world::Au.ToJson());

    item[L"Identity"] = L"加入预警";
    EXPECT_TRUE(graph.OnMenuCommand(item));
    // The run list was not cleared, so the alert is looked for at its end, behind the insert.
    EXPECT_EQ(instructions->run.back().first, L"AddAlert");
    EXPECT_EQ(instructions->run.back().second[L"Data"][L"Stock"], tick_world::Au.ToJson());
    item[L"Identity"] = L"something else";
    // False hands an unknown command back to the caller, which may have its own handler for it.
    EXPECT_FALSE(graph.OnMenuCommand(item));
}

// Several notification numbers lead to the same element message. The chart does not act inside the
// notification but lets a message reach the owner's window, so the queue must be pumped before the
// calls are read.
TEST_F(TickGraphInputTest, NotificationsBecomeElementMessages)
{
    Ticks(10);
    CTickGraph& graph = Make(400, 300, true);
    // Building the chart queues messages of its own; they are run off here so that they cannot be
    // counted for the first case.
    platform::headless::PumpUntilIdle();
    const struct {
        std::uint32_t notice;
        UINT message;
    } cases[] = { { 10000303, 20003 }, { 58007159, 20003 }, { 10000875, 1124 }, { 58007026, 1124 }, { 10000879, 20004 } };
    for (const auto& c : cases) {
        owner.window->calls.clear();
        graph.OnVekoNotify(c.notice, Json::Value(), Json::Value());
        platform::headless::PumpUntilIdle();
        // Comparing the whole list also rules out a second message beside the expected one.
        EXPECT_EQ(owner.window->calls, std::vector<UINT> { c.message }) << c.notice;
    }
    owner.window->calls.clear();
    graph.OnVekoNotify(10000855, Json::Value(), Json::Value());
    graph.OnVekoNotify(12345, Json::Value(), Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(owner.window->calls.empty());

    // 20004 reads the info window's flag from the owner and lets it lay out.
    owner.params[L"ItemInfoVisible"] = false;
    owner.relayouts = 0;
    // Reads false and lays out once. Message 1037 then flips the flag to true, writes it back to
    // the owner and lays out again, which makes the 2 expected below.
    graph.OnMsg(20004, nullptr, 0, 0);
    EXPECT_FALSE(graph.InfoWindowVisible());
    graph.OnMsg(1037, nullptr, 0, 0);
    EXPECT_TRUE(graph.InfoWindowVisible());
    EXPECT_TRUE(owner.params[L"ItemInfoVisible"].asBool());
    EXPECT_EQ(owner.relayouts, 2);
    bool flag = false;
    // The question carries the address of a bool and the chart writes its answer there. The flag
    // starts false, so true can have come from the chart alone.
    graph.OnMsg(1525, nullptr, reinterpret_cast<WPARAM>(&flag), 0);
    EXPECT_TRUE(flag);
}

// Records what the chart tells the draw-line order service; answers as set.
class RecordingDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    RecordingDrawOrder() : ServiceInterface(L"Veko.VekoTools.DrawOrder", 1) {}
    void AttachWindow(HWND, int id) override { attached.push_back(id); }
    int SetPoint(int, const POINT*) override { return active ? 1 : 0; }
    int FinishDrawOrder(int, const void*) override { return 0; }
    // Active wins over pending: the result is 1 while active, 2 while just pending and 0 when
    // neither is set. SetPoint knows no pending state and answers 1 or 0.
    int SetPendingPoint(int, const POINT*) override { return active ? 1 : pending ? 2 : 0; }
    // The argument hides the member of the same name, hence the explicit this.
    void SetParam(int, const Json::Value& params) override { this->params.push_back(params); }
    void DrawLabel(HWND, int, HDC, const RECT* drawRect, const RECT*) override
    {
        ++labels;
        // Copied by value, since the caller's rectangle need not exist after the call; a null one
        // leaves the last copy in place.
        if (drawRect) labelRect = *drawRect;
    }
    bool IsActive() override { return active; }
    bool IsEraserActive() override { return false; }
    void Reserved8() override {}
    void Reserved9() override {}

    bool active { false };
    bool pending { false };
    std::vector<Json::Value> params;
    std::vector<int> attached;
    int labels { 0 };
    RECT labelRect {};
};

// Plays a draw-line order through its states: none, pending, active, and then ended by Escape in
// both of the latter. What the chart reports at each stage is read from the last params entry.
TEST_F(TickGraphInputTest, ADrawLineOrderGetsTheContractThePriceAndThePress)
{
    Veko::Utility::Handle<RecordingDrawOrder> order(new RecordingDrawOrder);
    // Registered ahead of Make, because the chart reports its contract while it is being built and
    // the first params entry is checked for it.
    world->stage.registry->RegisterAPI(order);
    Ticks(30);
    CTickGraph& graph = Make();
    ASSERT_FALSE(order->params.empty());
    EXPECT_EQ(order->params[0][L"STK"], tick_world::Au.ToJson());
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(order->labels, 0) << "no order active";

    // Pending: a move in the price area hands the price over and shows the placing cursor.
    order->pending = true;
    const RECT area = graph.PriceAreaRect();
    graph.OnMouseMove(0, At(area.left + 30, area.top + 40));
    // A reference into a vector that grows with each report, so it may be used only until the next
    // mouse event.
    const Json::Value& last = order->params.back();
    ASSERT_TRUE(last.isMember(L"ConditionPrice"));
    EXPECT_EQ(last[L"ConditionPrice"], last[L"ShowPrice"]);
    EXPECT_GT(last[L"ConditionPrice"].asDouble(), 3000);
    EXPECT_EQ(order->attached.back(), graph.GetElementId());
    EXPECT_EQ(graph.HoverState(), 3);
    // Row by row the price handed over lies on the contract's tick, at the chart's decimals.
    quotes->items[tick_world::Au].PriceMovement = 0.2;
    const double tick = zrgraph::GetContractPriceTick(tick_world::Au);
    ASSERT_DOUBLE_EQ(tick, 0.2);
    for (int y = area.top + 10; y < area.top + 40; ++y) {
        graph.OnMouseMove(0, At(area.left + 31, y));
        const double handed = order->params.back()[L"ConditionPrice"].asDouble();
        // A price of 3450.4 divided by 0.2 is 17252, a whole number. The small tolerance is needed
        // because 0.2 has no exact binary form.
        EXPECT_NEAR(handed / tick, std::round(handed / tick), 1e-6) << handed << " at row " << y;
        EXPECT_EQ(order->params.back()[L"ShowPrice"].asDouble(), handed);
    }
    graph.OnMouseMove(0, At(area.left + 30, area.top + 40));
    // The press goes to the order, and its release places it.
    graph.OnLButtonDown(MK_LBUTTON, At(area.left + 30, area.top + 40));
    graph.OnLButtonUp(0, At(area.left + 30, area.top + 40));
    EXPECT_TRUE(order->params.back()[L"Eraser"].asBool());
    EXPECT_FALSE(graph.CrossMode());

    // Active: the label is drawn over the price area and the crosshair waits.
    order->pending = false;
    order->active = true;
    ASSERT_TRUE(graph.Paint(host.record.dc, nullptr));
    EXPECT_EQ(order->labels, 1);
    EXPECT_TRUE(EqualRect(&order->labelRect, &area));
    graph.OnLButtonUp(0, At(area.left + 30, area.top + 40));
    EXPECT_TRUE(order->params.back()[L"Enable"].asBool());

    // Escape ends an active order; a pending one is erased.
    order->params.clear();
    graph.OnKey(27, false, false);
    ASSERT_FALSE(order->params.empty());
    EXPECT_TRUE(order->params.back()[L"Enable"].asBool());
    order->active = false;
    order->pending = true;
    graph.OnKey(39, false, false);
    graph.OnKey(27, false, false);
    EXPECT_TRUE(order->params.back()[L"Eraser"].asBool());
    EXPECT_FALSE(graph.CrossMode());
}

// The page is told to change its type to VekoKLine and is then reloaded once, even though the
// dialog is closed with Cancel.
TEST_F(TickGraphInputTest, TheIndicatorManagerTurnsThePageIntoAKLineChart)
{
    Ticks(10);
    CTickGraph& graph = Make();
    // The manager dialog is modal: the agent's next task closes it.
    GetWndMsgAgent()->PostTask([] {
        if (HWND dialog = GetActiveWindow()) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    graph.OnMsg(10099, nullptr, 0, 0);
    ASSERT_FALSE(instructions->run.empty());
    EXPECT_EQ(instructions->run[0].first, L"ChangeCurCW");
    EXPECT_EQ(instructions->run[0].second[L"NewType"].asString(), L"VekoKLine");
    EXPECT_EQ(instructions->reloads, 1);
}

}  // namespace tick_graph_input_test

namespace tick_graph_input_test {

// A page that answers 30112 through the address it is given and records the 30111 texts.
bool g_pageMaximised = false;
// Global, because a window procedure is a plain function and has no way to the test's fixture.
std::vector<std::wstring> g_pageRequests;

// Both messages carry a text address in wParam. 30112 also brings the address of a bool in lParam
// and still returns 0, so a chart that read the result instead would take the page for not
// maximised.
LRESULT MaximisingPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 30112) {
        if (std::wstring(reinterpret_cast<const wchar_t*>(wParam)) == L"MAX" && lParam)
            *reinterpret_cast<bool*>(lParam) = g_pageMaximised;
        return 0;
    }
    if (message == 30111) {
        // The text is copied at once; the address is the sender's and is good just for the length
        // of the call.
        g_pageRequests.emplace_back(reinterpret_cast<const wchar_t*>(wParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(TickGraphInputTest, ADoubleClickMaximisesOrRestoresThePageCell)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    // A window class lives as long as the process, and registering the same name again fails, so a
    // repeated run of the test reuses it.
    if (!GetClassInfoExW(instance, L"TickMaximisingPage", &existing)) {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = MaximisingPageProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"TickMaximisingPage";
        RegisterClassExW(&wc);
    }
    const HWND page = CreateWindowExW(0, L"TickMaximisingPage", L"page", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(),
                                      instance, nullptr);
    ASSERT_TRUE(page);
    Ticks(10);
    CTickGraph& graph = Make();
    // With the other setting a double click toggles the crosshair instead of asking the page.
    GetUIPropertyMgr()->settings.doubleClickCross = false;
    const HWND own = host.record.hwnd;
    // The chart finds its page through the host record, so swapping this handle sends its requests
    // to the test's own window. The old handle goes back before the page is destroyed.
    host.record.hwnd = page;
    g_pageRequests.clear();
    // The answer comes through the address, not the result.
    for (const bool maximised : { false, true }) {
        g_pageMaximised = maximised;
        graph.OnLButtonDblClk(0, At(50, 50));
    }
    host.record.hwnd = own;
    // One request for each double click: a page that is not maximised is asked for MAX, one that
    // is maximised for Normal.
    EXPECT_EQ(g_pageRequests, (std::vector<std::wstring> { L"MAX", L"Normal" }));
    EXPECT_FALSE(graph.CrossMode());
    DestroyWindow(page);
}

}  // namespace tick_graph_input_test
