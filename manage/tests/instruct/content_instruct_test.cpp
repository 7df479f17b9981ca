// The instructions that act on the active content window, run through the real instruction
// and content-window services: which window takes a new instrument, paging, zooming and
// refreshing.
#include "InstructFixture.h"
#include "manage/behaviour/UserBehaviorRecorder.h"

namespace content_instruct_test {

using namespace managetest;

using Commands = std::vector<Json::Value>;

// Builds the JSON a recording window is expected to hold for one command: "Function" plus the
// given string members, so Command(L"NextStock") is an object with that one member. The tests
// compare whole objects, so an extra or a missing parameter fails as well as a wrong one.
Json::Value Command(const std::wstring& function, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> args = {})
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    for (const auto& [key, value] : args) command[key] = value;
    return command;
}

class ContentInstructions : public InstructTest {};

TEST_F(ContentInstructions, ChangeStockTurnsTheActiveWindowIntoThePreferredChartFirst)
{
    struct Case {
        const char* what;
        const wchar_t* current;  // null: no active window
        InstructParams params;
        Json::Value preferences;  // the quote settings
        const wchar_t* newType;   // the "ChangeCurCW" asked for; null for none
    };
    // An empty object leaves both preferences unset. The cases show that this counts as trend
    // first: a report with ForceCW "Default" becomes VekoTrend here, but VekoKLine once both
    // preferences are explicitly false.
    const Json::Value defaults(Json::objectValue);
    Json::Value neither(Json::objectValue);
    neither[L"内容窗口.走势优先"] = false;
    Json::Value both(Json::objectValue);
    both[L"内容窗口.走势优先"] = true;
    both[L"内容窗口.闪电图优先"] = true;
    Json::Value tick(Json::objectValue);
    tick[L"内容窗口.走势优先"] = false;
    tick[L"内容窗口.闪电图优先"] = true;
    const Case cases[] = {
        { "the search box keeps a chart", L"VekoKLine", { { L"Source", L"SearchUI" }, { L"ForceCW", L"VekoTrend" } }, defaults,
          nullptr },
        { "a forced default on a chart", L"VekoKLine", { { L"ForceCW", L"Default" } }, defaults, L"VekoTrend" },
        { "the default of a report, both preferences off", L"VekoReport", { { L"ForceCW", L"Default" } }, neither,
          L"VekoKLine" },
        { "the default of a report", L"VekoReport", { { L"ForceCW", L"Default" } }, defaults, L"VekoTrend" },
        { "a report without ForceCW stays", L"VekoReport", {}, defaults, nullptr },
        { "a forced type", L"VekoReport", { { L"ForceCW", L"VekoTick" } }, defaults, L"VekoTick" },
        { "the forced type of the window itself", L"VekoTick", { { L"ForceCW", L"VekoTick" } }, defaults, nullptr },
        { "an item panel without ForceCW", L"VekoItemInfo", {}, defaults, L"VekoTrend" },
        { "tick first wins over trend first", L"VekoItemInfo", {}, both, L"VekoTick" },
        { "tick first alone", L"VekoKLineF1", { { L"ForceCW", L"Default" } }, tick, L"VekoTick" },
        { "a detail panel, both off", L"VekoTransactionDetail", {}, neither, nullptr },
        { "a forced type on a panel", L"VekoTransactionDetail", { { L"ForceCW", L"VekoKLine" } }, defaults, L"VekoKLine" },
        { "no active window, a default", nullptr, { { L"ForceCW", L"Default" } }, defaults, L"VekoTrend" },
        { "no active window, nothing forced", nullptr, {}, defaults, nullptr },
        { "a source other than the search box", L"MultiCycle", { { L"Source", L"Keyboard" }, { L"ForceCW", L"Default" } },
          both, L"VekoTick" },
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the cases share the same assertions.
        SCOPED_TRACE(c.what);
        // Written anew for each case, because the settings outlast a single run; TearDown puts
        // back the options saved in SetUp.
        SetQuoteConfig(c.preferences);
        // Drops the calls of the previous case, so that the count below covers this run alone. The
        // action set in SetUp has to survive this, as later cases still need their window changed.
        others->Clear();
        const Handle<RecordingWindow> before = c.current ? Activate(c.current) : Handle<RecordingWindow>();
        // Without this the window left by the previous case would still be active.
        if (!c.current) windows->SetActiveWindow({}, {});
        InstructParams params = c.params;
        params[L"Stock"] = L"(2000,rb2705)";

        EXPECT_TRUE(Run(L"ChangeStock", params).isNull());

        const auto changes = others->CallsOf(L"ChangeCurCW");
        const Handle<RecordingWindow> after = Active();
        if (c.newType) {
            // Guards the changes[0] below; a failed ASSERT ends the whole test, so the remaining
            // cases are not run.
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].params, (InstructParams { { L"NewType", c.newType } }));
            ASSERT_TRUE(after);
            EXPECT_EQ(after->GetType(), c.newType);
            // Compares the objects, not the types: the change must have put another window in
            // place.
            EXPECT_NE(after.get(), before.get());
        } else {
            EXPECT_TRUE(changes.empty());
            // Also holds when there was no window at all, as both pointers are then null.
            EXPECT_EQ(after.get(), before.get());
        }
        if (after) {
            // The instrument arrives exactly once, after any type change. For "tick first alone",
            // VekoKLineF1 is replaced by a new VekoTick window, and that one holds the single
            // command.
            EXPECT_EQ(after->commands, (Commands { Command(L"ChangeStock", { { L"Stock", L"(2000,rb2705)" } }) }));
        }
        // A window that was replaced must not have been sent the instrument before the change.
        if (before && after.get() != before.get()) { EXPECT_TRUE(before->commands.empty()); }
    }
}

TEST_F(ContentInstructions, ChangeStockSendsNothingWhenTheChangeLeavesNoWindowAndPassesTheStockOn)
{
    // The frame's change may leave no active window (a locked page, a refused type).
    others->SetAction(L"ChangeCurCW", [this] { windows->SetActiveWindow({}, {}); });
    // The handle keeps the report reachable after it stops being active, so its commands can still
    // be checked.
    const Handle<RecordingWindow> report = Activate(L"VekoReport");
    Run(L"ChangeStock", { { L"ForceCW", L"Default" }, { L"Stock", L"(2000,rb2705)" } });
    // The change was requested once, and the instrument did not fall back to the old report when
    // no window was left.
    EXPECT_EQ(others->CallsOf(L"ChangeCurCW").size(), 1u);
    EXPECT_TRUE(report->commands.empty());

    // Whatever the text, the window reads it itself; a window without the interface gets nothing.
    for (const wchar_t* stock : { L"(abc", L"", L"(2000,rb2705" }) {
        // With no ForceCW a chart keeps its type, so the text goes straight to this window,
        // unbalanced or empty as it is.
        const Handle<RecordingWindow> chart = Activate(L"VekoKLine");
        Run(L"ChangeStock", { { L"Stock", stock } });
        EXPECT_EQ(chart->commands, (Commands { Command(L"ChangeStock", { { L"Stock", stock } }) }));
    }
    windows->SetActiveWindow(Handle<Veko::Interface::ContentWindowI>(new PlainWindow(L"VekoKLine")), {});
    EXPECT_TRUE(Run(L"ChangeStock", { { L"Stock", L"(2000,rb2705)" } }).isNull());
}

TEST_F(ContentInstructions, PagingGoesToTheWindowsThatPage)
{
    // Holding several charts does not rule a window out: the three Multi types page, while
    // KLineChart does not.
    const struct {
        const wchar_t* type;
        bool pages;
    } cases[] = {
        { L"VekoReport", true },     { L"VekoOptionTReport", true }, { L"VekoTrend", true },      { L"VekoKLine", true },
        { L"VekoTick", true },       { L"MiniQuotatioList", true },  { L"MultiVekoKLine", true }, { L"MultiVekoTrend", true },
        { L"MultiCycle", true },     { L"VekoItemInfo", false },     { L"KLineChart", false },    { L"VekoBasicInfo", false },
    };
    for (const auto& c : cases) {
        // A new window for each type starts with an empty record, so the comparison also proves
        // the order, next before previous.
        const Handle<RecordingWindow> window = Activate(c.type);
        Run(L"NextStock");
        Run(L"PrevStock");
        const Commands expected = c.pages ? Commands { Command(L"NextStock"), Command(L"PrevStock") } : Commands {};
        EXPECT_EQ(window->commands, expected) << platform::WideToUtf8(c.type);
    }
    windows->SetActiveWindow({}, {});
    EXPECT_TRUE(Run(L"NextStock").isNull());
}

TEST_F(ContentInstructions, ZoomRunsTheActiveWindowsOwnInstruction)
{
    // A null `in` marks a type that has no zoom instruction. Both report types use one instruction
    // for the two directions and tell them apart by "Expand", true for in and false for out.
    const struct {
        const wchar_t* type;
        const wchar_t* in;
        const wchar_t* out;
        InstructParams inParams, outParams;
    } cases[] = {
        { L"VekoKLine", L"KLineZoomIn", L"KLineZoomOut", {}, {} },
        { L"KLineChart", L"KLineZoomIn", L"KLineZoomOut", {}, {} },
        { L"VekoArbitrageKLine", L"KLineZoomIn", L"KLineZoomOut", {}, {} },
        { L"VekoTrend", L"TrendZoomIn", L"TrendZoomOut", {}, {} },
        { L"VekoTick", L"TickZoomIn", L"TickZoomOut", {}, {} },
        { L"VekoReport", L"ReportFontExpand", L"ReportFontExpand", { { L"Expand", L"true" } }, { { L"Expand", L"false" } } },
        { L"VekoOptionTReport", L"ReportFontExpand", L"ReportFontExpand", { { L"Expand", L"true" } },
          { { L"Expand", L"false" } } },
        { L"VekoBasicInfo", nullptr, nullptr, {}, {} },
        { L"MultiVekoKLine", nullptr, nullptr, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.type));
        const Handle<RecordingWindow> window = Activate(c.type);
        others->Clear();
        Run(L"ZoomIn");
        Run(L"ZoomOut");
        const auto calls = others->Calls();
        if (!c.in) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, c.in);
        EXPECT_EQ(calls[0].params, c.inParams);
        EXPECT_EQ(calls[1].name, c.out);
        EXPECT_EQ(calls[1].params, c.outParams);
        EXPECT_TRUE(window->commands.empty()) << "the instruction finds the window itself";
    }
    others->Clear();
    windows->SetActiveWindow({}, {});
    Run(L"ZoomIn");
    EXPECT_TRUE(others->Calls().empty());
}

TEST_F(ContentInstructions, RefreshCountsItsEventAndRefreshesTheActiveWindow)
{
    auto& recorder = zrmanage::UserBehaviorRecorder::Instance();
    // The recorder is shared by the whole program and other tests may have counted the event
    // already, so only the difference is checked.
    const std::int32_t counted = recorder.EventCount(218);
    const Handle<RecordingWindow> window = Activate(L"VekoTrend");
    EXPECT_TRUE(Run(L"RefreshData").isNull());
    EXPECT_EQ(window->commands, (Commands { Command(L"RefreshData") }));
    windows->SetActiveWindow({}, {});
    Run(L"RefreshData");
    // Two runs add two, one with an active window and one without: the event counts even when
    // there is nothing to refresh.
    EXPECT_EQ(recorder.EventCount(218), counted + 2);
}

}  // namespace content_instruct_test
