// The toolbar: its row and column layouts with the fixed and expand buttons, what a click runs
// (cycle buttons, "弹出", instructions replaced for the active window, fixed buttons), the
// highlight after a change of active window or cycle, the refresh notices between toolbars,
// dragging the parent, the hover guide and the tips.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "ToolBarStage.h"
#include <filesystem>

#include "controls/VKBmpButtonEx.h"
#include "golden_sample.h"
#include "platform/codec.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace toolbar_test {

namespace {

using namespace frametest;

// Each test gets a new fixture, but ToolbarCfg and the loaded theme are shared by the process, so
// tests that alter them reload explicitly.
class ToolBar : public testing::Test, public ToolBarStage {};

TEST_F(ToolBar, AnEmptySelectionShowsTheFixedButtonAtTheFarEndAndTheExpandButtonAtTheStart)
{
    CDlgToolBar& bar = Make(400, 30);
    EXPECT_FALSE(bar.IsVertical());
    EXPECT_TRUE(bar.ScreenButtonIds().empty());
    CSkinButton* fixed = bar.Button(FixedButton);
    ASSERT_NE(fixed, nullptr);
    EXPECT_TRUE(Visible(*fixed));
    // The row is 30 high and its top line takes 1, which leaves 29 for the 20 high button. (29 -
    // 20) / 2 rounds down to 4, so the top is 5.
    const RECT fixedPlace = Place(*fixed);
    EXPECT_EQ(fixedPlace.right, 400);
    EXPECT_EQ(fixedPlace.right - fixedPlace.left, 24) << "one of the picture's three cells";
    EXPECT_EQ(fixedPlace.top, 1 + (29 - 20) / 2) << "centred below the top line";

    const RECT expand = Place(bar.ExpandButton());
    EXPECT_TRUE(Visible(bar.ExpandButton()));
    EXPECT_EQ(expand.left, 8);
    EXPECT_EQ(expand.right - expand.left, 10);
    EXPECT_FALSE(Visible(bar.TradeButton())) << "the trade button stays hidden";
    // Button() finds these although nothing was selected: the children exist from the start, and
    // the selection only decides which are placed and shown.
    for (const int id : { InstrButton, Cycle45Button, TrendButton }) EXPECT_FALSE(Visible(*bar.Button(id)));
}

TEST_F(ToolBar, ARowEndsAtTheFirstButtonThatLeavesNoRoomForTheExpandButton)
{
    Choose({ 1, 2, 3, 4, 5, 6 });
    // 8 + 3 * 22 = 74 is where the fourth button starts; it would end at 94, and the row's end
    // is 120 - 24 (fixed) = 96, less the expand width 10.
    CDlgToolBar& bar = Make(120, 30);
    // The list names the whole selection, including buttons that found no room, so a count of six
    // says nothing about visibility.
    const std::vector<int> ids = bar.ScreenButtonIds();
    ASSERT_EQ(ids.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CSkinButton& button = *bar.Button(ids[i]);
        // The third button ends at 8 + 44 + 20 = 72 and fits. The fourth would end at 94, past the
        // limit of 96 - 10 = 86, and from there on everything stays hidden.
        EXPECT_EQ(Visible(button), i < 3);
        if (i < 3) {
            EXPECT_EQ(Place(button).left, 8 + 22 * i);
        }
    }
    EXPECT_EQ(Place(bar.ExpandButton()).left, 8 + 3 * 22) << "right after the last placed button";

    // Now the limit is 200 - 24 - 10 = 166, and the sixth button ends at 8 + 5 * 22 + 20 = 138, so
    // all fit.
    bar.MoveWindow(0, 0, 200, 30);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Visible(*bar.Button(ids[5]))) << "a wider row places them all";
    EXPECT_EQ(Place(bar.ExpandButton()).left, 8 + 6 * 22);
}

// The direction follows from the window's size: 30 wide and 300 high gives a column. There the
// fixed button leads at the top, while in a row it sits at the far end.
TEST_F(ToolBar, ATallerWindowLaysTheButtonsOutInAColumnBelowTheFixedButton)
{
    Choose({ 1, 2, 3 });
    CDlgToolBar& bar = Make(30, 300);
    EXPECT_TRUE(bar.IsVertical());
    const RECT fixed = Place(*bar.Button(FixedButton));
    EXPECT_EQ(fixed.top, 0);
    EXPECT_EQ(fixed.left, (30 - 24) / 2);
    const std::vector<int> ids = bar.ScreenButtonIds();
    for (int i = 0; i < 3; ++i) {
        const RECT place = Place(*bar.Button(ids[i]));
        // The column starts right below the 20 high fixed button with a pitch of 22, so the tops
        // are 20, 42 and 64. Left is (30 - 20) / 2 = 5.
        EXPECT_EQ(place.top, 20 + 22 * i);
        EXPECT_EQ(place.left, 5);
    }
    EXPECT_EQ(Place(bar.ExpandButton()).top, 20 + 3 * 22);

    // Too short for the third button and the expand button below it.
    bar.MoveWindow(0, 0, 30, 20 + 2 * 22 + 20 + 5);
    // The height is now 89. The third button would reach from 64 to 84 and leave 5 pixels for the
    // expand button, so it is hidden while the second, ending at 62, stays.
    hl::PumpUntilIdle();
    EXPECT_TRUE(Visible(*bar.Button(ids[1])));
    EXPECT_FALSE(Visible(*bar.Button(ids[2])));
}

TEST_F(ToolBar, SeveralFixedButtonsLineUpFromTheFarEnd)
{
    // Written before Make, so that the toolbar is built from this configuration. The two records
    // receive the control ids 130 and 131 in the order of the list.
    panel.root.Write("Cfg/UICfg/Toolbar.json", R"({"SysCommandBtn": [ {"UID": 1, "Desc": "甲", "Call": "A", "image": "f"},
        {"UID": 2, "Desc": "乙", "Call": "B", "image": "a"} ],
        "FixButton": [ {"UID": 1, "image": "f", "Call": "A"}, {"UID": 2, "image": "a", "Call": "B"} ]})");
    CDlgToolBar& row = Make(300, 30);
    EXPECT_EQ(Place(*row.Button(130)).right, 300);
    // Fixed buttons touch each other: the second ends where the first begins, 24 pixels further
    // in. In the column below, the step is the height of 20.
    EXPECT_EQ(Place(*row.Button(131)).right, 300 - 24);
    EXPECT_TRUE(Visible(*row.Button(131)));
    row.MoveWindow(0, 0, 30, 300);
    hl::PumpUntilIdle();
    EXPECT_EQ(Place(*row.Button(130)).top, 0);
    EXPECT_EQ(Place(*row.Button(131)).top, 20);
}

TEST_F(ToolBar, ClicksRunTheirButtonsInstructionsAndMoveTheFocusToTheActiveWindow)
{
    // Function 8 is also the configured fixed button, which sets up the double run checked further
    // down.
    Choose({ 1, 2, 5, 8 });
    CDlgToolBar& bar = Make(600, 30);
    const auto chart = Activate(L"VekoKLine");
    struct Case {
        int id;
        const wchar_t* instruction;
        InstructParams params;
        bool focus;
    };
    // A plain instruction gets Source added to its own parameters, as X and Source show. A cycle
    // button sends the cycle, its interval and Assigned, without Source. The 弹出 button runs
    // nothing and leaves the focus alone.
    const Case cases[] = {
        { Cycle45Button, L"ChangeCycle", { { L"Cycle", L"KLine_AnyMin" }, { L"Interval", L"45" }, { L"Assigned", L"1" } }, true },
        { InstrButton, L"InstrA", { { L"X", L"1" }, { L"Source", L"VekoTool" } }, true },
        { PopButton, nullptr, {}, false },
        // A screen button that is also the fixed one runs both.
        { FixedButton, L"About", { { L"Source", L"VekoTool" } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        instructions->executed.clear();
        ::SetFocus(bar.GetSafeHwnd());
        // The focus was put on the toolbar just before, so finding it on the chart afterwards can
        // only be the work of this press.
        Press(bar, c.id);
        if (!c.instruction) {
            EXPECT_TRUE(instructions->executed.empty());
        } else {
            ASSERT_FALSE(instructions->executed.empty());
            // Only the first instruction is compared, as the fixed button runs a second one.
            EXPECT_EQ(instructions->executed[0].name, c.instruction);
            EXPECT_EQ(instructions->executed[0].params, c.params);
            EXPECT_TRUE(instructions->executed[0].extra.empty());
        }
        EXPECT_EQ(::GetFocus() == chart->GetHandle(), c.focus);
    }
    instructions->executed.clear();
    Press(bar, FixedButton);
    // The screen button's instruction runs first, with Source; the fixed button's comes second,
    // without parameters. Both come from one press because they share the control id.
    ASSERT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(instructions->executed[1].name, L"About");
    EXPECT_TRUE(instructions->executed[1].params.empty()) << "a screen's toolbar has no host type";

    instructions->executed.clear();
    Press(bar, 499);  // no such child
    EXPECT_TRUE(instructions->executed.empty());

    // This button stays hidden in the layout, yet a press sent with its id still runs its
    // instruction.
    Press(bar, CDlgToolBar::TradeButtonId);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowTrade");
    EXPECT_TRUE(instructions->executed[0].params.empty());
}

TEST_F(ToolBar, TheWindowSpecificInstructionRunsOnlyWhileAWindowOfItsTypeIsActive)
{
    Choose({ 6 });
    CDlgToolBar& bar = Make(600, 30);
    // The same button is pressed with no active window, with one of another type and with the
    // matching type. The toolbar is not rebuilt in between, so the instruction has to be picked at
    // the time of the press.
    Press(bar, ToWndButton);
    Activate(L"VekoTrend");
    Press(bar, ToWndButton);
    Activate(L"VekoKLine");
    Press(bar, ToWndButton);
    ASSERT_EQ(instructions->executed.size(), 3u);
    EXPECT_EQ(instructions->executed[0].name, L"Plain") << "no active window";
    EXPECT_EQ(instructions->executed[1].name, L"Plain");
    EXPECT_EQ(instructions->executed[2].name, L"KInstr");
}

TEST_F(ToolBar, AForgedWindowCountNeverSearchesPastTheRecordsMembers)
{
    // The record has a single window entry, Wnd0. Counts above 1 must still find it and then stop,
    // even when the number does not fit an int; a negative, unreadable or empty count means no
    // entries, so the plain instruction runs. A JSON number works like its text.
    const struct {
        const char* count;
        const wchar_t* runs;
    } cases[] = {
        { R"("99999999999")", L"KInstr" }, { R"("2147483647")", L"KInstr" }, { R"("-3")", L"Plain" },
        { R"("abc")", L"Plain" },          { R"(5)", L"KInstr" },             { R"("")", L"Plain" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Drops the configuration loaded for the previous case, so that Make reads the file
        // written next.
        ToolbarCfg::Release();
        panel.root.Write("Cfg/UICfg/Toolbar.json",
                         std::string(R"({"SysCommandBtn": [ {"UID": 1, "Desc": "x", "Call": "Plain", "ToWnd": "1", "WndCount": )") +
                             c.count + R"(, "Wnd0Name": "VekoKLine", "Wnd0Instruct": "KInstr"} ],
                         "UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": 1} ]}})");
        CDlgToolBar& bar = Make(300, 30);
        Activate(L"VekoKLine");
        instructions->executed.clear();
        Press(bar, 130);
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].name, c.runs);
        // Ends this case's toolbar before the next one is made from another configuration.
        bar.DestroyWindow();
    }
}

TEST_F(ToolBar, RecordsWithoutControlIdsOrPicturesLeaveButtonsThatDoNothing)
{
    // The two entries that are no objects are skipped and use up no control id. The first record
    // names a picture that does not exist, the second one with a width of 0, added below.
    panel.root.Write("Cfg/UICfg/Toolbar.json", R"({"SysCommandBtn": [ {"UID": 1, "Desc": "无图", "Call": "A", "image": "missing"},
        {"UID": 2, "Desc": "空图", "Call": "B", "image": "empty"}, "not a record", 7 ],
        "FixButton": [ {"Desc": "no uid", "Call": "C"} ],
        "UserSelectedToolbarFuncs": {"MainScreen": [ {"UID": 1}, {"UID": 2} ]}})");
    panel.AddSkin(L"工具栏", L"empty", 0, 20, 0xFF000000);
    CDlgToolBar& bar = Make(300, 30);
    ASSERT_EQ(bar.ScreenButtonIds(), (std::vector<int> { 130, 131 }));
    EXPECT_EQ(bar.Button(130)->GetBtSize().cx, 0) << "no picture: the image stays unset";
    EXPECT_EQ(bar.Button(131)->GetBtSize().cx, 0);
    EXPECT_NE(bar.Button(0), nullptr) << "the fixed record without a number has control id 0";
    // The command is sent directly, because control id 0 is what a record without a UID ends up
    // with. It must not match any instruction.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(ToolBar, AChangeOfActiveWindowTypeLaysTheButtonsOutAgainAndHighlightsItsButton)
{
    Choose({ 1, 5, 7 });
    CDlgToolBar& bar = Make(600, 30);
    hl::MessageRecorder recorder;
    // Sends the highlight message with the given reason and returns how many WM_SIZE messages the
    // toolbar got, which is how a new layout shows. The recorder is cleared first, so only this
    // call counts.
    const auto highlight = [&](std::uint32_t why) {
        recorder.Clear();
        bar.SendMessage(CDlgToolBar::HighlightMsg, why, 0);
        hl::PumpUntilIdle();
        const auto messages = recorder.MessagesFor({ bar.GetSafeHwnd() });
        return std::count(messages.begin(), messages.end(), static_cast<UINT>(WM_SIZE));
    };
    Activate(L"VekoTrend");
    // There is no earlier type to differ from, so no layout runs, but the highlight is set all the
    // same.
    EXPECT_EQ(highlight(CDlgToolBar::MsgActiveWindowChanged), 0) << "the first type is only remembered";
    EXPECT_TRUE(bar.Button(TrendButton)->IsSelected());
    EXPECT_EQ(bar.LastActiveType(), L"VekoTrend");

    Activate(L"VekoTrend");
    EXPECT_EQ(highlight(CDlgToolBar::MsgActiveWindowChanged), 0) << "the same type again";

    auto chart = Activate(L"VekoKLine");
    // The chart reports any-minute with interval 45, which together match the 45-minute button;
    // the type change from VekoTrend brings exactly one new layout.
    chart->cycle = Json::Value(Json::objectValue);
    chart->cycle[L"CurrentCycle"] = L"KLine_AnyMin";
    chart->cycle[L"Interval"] = L"45";
    EXPECT_EQ(highlight(CDlgToolBar::MsgActiveWindowChanged), 1);
    EXPECT_FALSE(bar.Button(TrendButton)->IsSelected());
    EXPECT_TRUE(bar.Button(Cycle45Button)->IsSelected()) << "the chart's cycle";
    EXPECT_TRUE(Visible(*bar.Button(Cycle45Button)));
    EXPECT_EQ(bar.LastActiveType(), L"VekoKLine");

    // A cycle change alone must move the highlight too. The day button exists as a child but is
    // not selected for this screen, so nothing lights up in place of the old one.
    chart->cycle[L"CurrentCycle"] = L"KLine_Day";
    highlight(CDlgToolBar::MsgChartCycleChanged);
    EXPECT_FALSE(bar.Button(Cycle45Button)->IsSelected());
    EXPECT_FALSE(bar.Button(DayButton)->IsSelected()) << "not one of the screen's buttons";

    chart->cycle[L"CurrentCycle"] = L"KLine_AnyMin";
    chart->cycle[L"Interval"] = L"0";
    highlight(CDlgToolBar::MsgChartCycleChanged);
    EXPECT_FALSE(bar.Button(Cycle45Button)->IsSelected()) << "a count below 1 is no cycle";

    // The cycle is valid again, so only the unknown reason can keep the button from lighting up.
    chart->cycle[L"Interval"] = L"45";
    highlight(12345);
    EXPECT_FALSE(bar.Button(Cycle45Button)->IsSelected()) << "only the two notices highlight";
}

TEST_F(ToolBar, TheCentresNoticesReachTheWindowAndAToggleRefreshesEveryOtherToolbar)
{
    Choose({ 1 });
    CDlgToolBar& main = Make(600, 30);
    // A second toolbar, for screen 2, gives the notices someone other than the sender to reach.
    CDlgToolBar& screen = Make(600, 30, 2);
    auto& centre = *panel.stage.kit.normal;
    EXPECT_EQ(centre.Registrations(CDlgToolBar::MsgActiveWindowChanged), 2u);
    EXPECT_EQ(centre.Registrations(CDlgToolBar::MsgToolFunctionsChanged), 2u);

    hl::MessageRecorder recorder;
    // The toggle changes the sender's buttons at once and only queues the notice, so the next
    // check passes before anything is delivered.
    main.Menus().OnFunctionChosen(2);
    EXPECT_EQ(main.ScreenButtonIds(), (std::vector<int> { InstrButton, PopButton })) << "the own toolbar at once";
    // Two steps are needed: the centre hands the queued notice to the registered toolbars, and the
    // pump then delivers the window messages that result.
    centre.Deliver();
    hl::PumpUntilIdle();
    const auto refreshes = [&](CDlgToolBar& bar) {
        const auto messages = recorder.MessagesFor({ bar.GetSafeHwnd() });
        return std::count(messages.begin(), messages.end(), CDlgToolBar::RefreshMsg);
    };
    EXPECT_EQ(refreshes(main), 0) << "a notice carrying the own handle";
    EXPECT_EQ(refreshes(screen), 1);

    recorder.Clear();
    Activate(L"VekoTrend");
    centre.Post(CDlgToolBar::MsgActiveWindowChanged, Json::Value(), nullptr);
    centre.Post(CDlgToolBar::MsgChartCycleChanged, Json::Value(), nullptr);
    // A handle that is not a number cannot be the toolbar's own, so the notice counts as foreign
    // and leads to one refresh.
    Json::Value forged(Json::objectValue);
    forged[L"HWND"] = L"not a number";
    centre.Post(CDlgToolBar::MsgToolFunctionsChanged, forged, nullptr);
    centre.Deliver();
    hl::PumpUntilIdle();
    const auto messages = recorder.MessagesFor({ main.GetSafeHwnd() });
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CDlgToolBar::HighlightMsg), 2);
    EXPECT_EQ(refreshes(main), 1);

    // Takes back only this toolbar's registration; the one for screen 2 remains.
    main.DropMessages();
    EXPECT_EQ(centre.Registrations(CDlgToolBar::MsgActiveWindowChanged), 1u);
}

TEST_F(ToolBar, ARestOfOneSecondShowsTheGuideOnceUntilThePointerLeaves)
{
    CDlgToolBar& bar = Make(400, 30);
    // The pointer rests inside the 400 by 30 toolbar. The test moves the clock itself, so 999 ms
    // and 1000 ms can be told apart exactly.
    hl::MouseMove(200, 15);
    hl::PumpUntilIdle();
    hl::AdvanceClock(999);
    hl::PumpUntilIdle();
    EXPECT_TRUE(instructions->Named(L"ShowUserGuid").empty());
    hl::AdvanceClock(1);
    hl::PumpUntilIdle();
    auto shown = instructions->Named(L"ShowUserGuid");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].params, (InstructParams { { L"Name", L"Tool_Replace" }, { L"Type", L"NoAnchor" } }));

    // Moving within the toolbar does not start a new wait, even after two more seconds. Only
    // leaving, at (500, 300), and coming back does.
    hl::MouseMove(210, 15);
    hl::PumpUntilIdle();
    hl::AdvanceClock(2000);
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->Named(L"ShowUserGuid").size(), 1u) << "not armed again inside";

    hl::MouseMove(500, 300);
    hl::PumpUntilIdle();
    hl::MouseMove(200, 15);
    hl::PumpUntilIdle();
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->Named(L"ShowUserGuid").size(), 2u);
    (void)bar;
}

// What the parent was asked for: WM_NCLBUTTONDOWN, the hit code and the point. The parent
// records it instead of running the move loop, which would wait for real input.
std::vector<std::pair<WPARAM, POINT>> g_parentPresses;
// Swallows the one message that would start the move loop and hands everything else to the default
// procedure. A window procedure has no link to the test object, hence the list at namespace level.
LRESULT RecordingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NCLBUTTONDOWN) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // The macros read the coordinates as signed values, so a point left of or above the main
    // monitor would stay negative.
    g_parentPresses.push_back({ wParam, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) } });
    return 0;
}

TEST_F(ToolBar, ThePressOnTheToolbarAsksItsParentToMoveFromThePressedScreenPoint)
{
    // The popup stands at (100, 100), so screen and client points differ: the click at (300, 115)
    // is (200, 15) inside the toolbar. At the origin a mix-up of the two would go unnoticed.
    const HWND popup = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 30, HWND(), HMENU(),
                                         HINSTANCE(), nullptr);
    ::SetWindowLongPtrW(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingParent));
    // The list outlives a single test, so it is emptied before the presses are counted.
    g_parentPresses.clear();
    CDlgToolBar& bar = Make(400, 30);
    ::SetParent(bar.GetSafeHwnd(), popup);
    // Puts the toolbar over the whole popup after the change of parent, since its position now
    // counts from the popup's client area.
    bar.MoveWindow(0, 0, 400, 30);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 115)), HTCLIENT);
    hl::Click(300, 115);
    hl::PumpUntilIdle();
    ASSERT_EQ(g_parentPresses.size(), 1u);
    // The hit was on the client area, but the parent is told of a press on its caption, which is
    // what makes a window move.
    EXPECT_EQ(g_parentPresses[0].first, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(g_parentPresses[0].second.x, 300) << "the screen point, not the toolbar's client point";
    EXPECT_EQ(g_parentPresses[0].second.y, 115);

    // Once floating, the toolbar answers hit tests inside with the caption itself. The point (101,
    // 101) lies 1 pixel in from the corner, still on the rim, and must not.
    bar.SendMessage(CDlgToolBar::FloatingMsg, 1, 0);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 115)), HTCAPTION);
    EXPECT_NE(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(101, 101)), HTCAPTION) << "the 2-pixel rim";
    hl::Click(320, 112);
    hl::PumpUntilIdle();
    ASSERT_EQ(g_parentPresses.size(), 2u) << "through the toolbar's caption hit";
    EXPECT_EQ(g_parentPresses[1].second.x, 320);
    EXPECT_EQ(g_parentPresses[1].second.y, 112);

    bar.MoveWindow(0, 0, 30, 300);
    hl::PumpUntilIdle();
    // In client terms this is (15, 50), well inside the 30 by 300 column, so only its direction
    // explains the different answer.
    EXPECT_NE(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(115, 150)), HTCAPTION) << "a floating column";
    // Goes before the popup, whose destruction would take the child window down with it.
    bar.DestroyWindow();
    ::DestroyWindow(popup);
}

TEST_F(ToolBar, EveryShownButtonCarriesItsDescriptionAsATip)
{
    Choose({ 1, 5 });
    CDlgToolBar& bar = Make(400, 30);
    CString text;
    // Tips are looked up by the button's window, so this also shows that the fixed and expand
    // buttons are registered with the tool tip control, not just the selected ones.
    bar.ToolTips().GetText(text, bar.Button(InstrButton));
    EXPECT_EQ(text.str(), L"指令");
    bar.ToolTips().GetText(text, bar.Button(FixedButton));
    EXPECT_EQ(text.str(), L"关于");
    bar.ToolTips().GetText(text, &bar.ExpandButton());
    EXPECT_EQ(text.str(), L"展开");

    // FALSE means the message goes on to normal dispatch. That matters for Return as well, which a
    // dialog might otherwise consume.
    MSG enter { bar.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    EXPECT_FALSE(bar.PreTranslateMessage(&enter));
    MSG move { bar.GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {} };
    EXPECT_FALSE(bar.PreTranslateMessage(&move)) << "claims nothing";
}

TEST_F(ToolBar, AThemeChangeGivesTheButtonsTheNewPicturesAndLetsTheOldOnesGo)
{
    Choose({ 1 });
    CDlgToolBar& bar = Make(400, 30);
    EXPECT_EQ(bar.Button(InstrButton)->GetBtSize().cx, 20);
    // The replacement is 26 wide instead of 20, so the button's size tells which picture it holds.
    panel.AddSkin(L"工具栏", L"a", 26, 22, 0xFF00FF00);
    // Retiring comes before loading: the old pictures are set aside alive while buttons still show
    // them, and are let go once the refresh message has given the buttons the new ones.
    ToolbarCfg::Instance().RetireImages();
    ToolbarCfg::Instance().LoadImages();
    bar.SendMessage(ThemeRefreshMsg, 0, 0);
    EXPECT_EQ(bar.Button(InstrButton)->GetBtSize().cx, 26);
    EXPECT_TRUE(ToolbarCfg::Instance().RetiredImagesForTesting().empty());

    // A theme without the picture: the button keeps the one it shows, which must stay alive.
    panel.theme->skins[L"工具栏"].erase(L"a");
    ToolbarCfg::Instance().RetireImages();
    ToolbarCfg::Instance().LoadImages();
    ASSERT_FALSE(ToolbarCfg::Instance().GetImage(L"a"));
    bar.SendMessage(ThemeRefreshMsg, 0, 0);
    EXPECT_EQ(bar.Button(InstrButton)->GetBtSize().cx, 26);
    // Forces a repaint with the kept picture. Had it been freed together with the retired ones,
    // this drawing would use a dead image.
    bar.Button(InstrButton)->Invalidate();
    bar.Button(InstrButton)->UpdateWindow();
    hl::PumpUntilIdle();
}

TEST_F(ToolBar, OnTheMainScreenAClickMakesTheMainFrameWindowActive)
{
    // No screen number is given, which makes this the main screen's toolbar. The active window is
    // then cleared so that the host cannot be active beforehand.
    CDlgToolBar& bar = Make(400, 30);
    ::SetActiveWindow(HWND());
    Press(bar, FixedButton);
    EXPECT_EQ(::GetActiveWindow(), host) << "the main frame window is made active";
}

TEST_F(ToolBar, ARowHasTheTopLineOverTheBackgroundAndAColumnNone)
{
    panel.SetColour(L"工具栏背景色", L"0x102030");
    panel.SetColour(L"工具栏顶部横线", L"0x405060");
    // Colours are taken over when the theme loads, so the reset and reload must follow the two
    // settings and come before the toolbar is made.
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    CDlgToolBar& bar = Make(400, 30);
    // Pumps before capturing so that pending paints are done, and masks off the alpha byte to
    // compare plain RGB.
    const auto pixel = [&](int x, int y) {
        hl::PumpUntilIdle();
        const auto shot = hl::CaptureWindow(bar.GetSafeHwnd());
        return shot.at(x, y) & 0xFFFFFF;
    };
    // Both points lie at x 200, between the expand button at the start and the fixed button from
    // 376 on, so they show bare toolbar.
    EXPECT_EQ(pixel(200, 0), 0x405060u);
    EXPECT_EQ(pixel(200, 15), 0x102030u);
    bar.MoveWindow(0, 0, 30, 300);
    // The fixed button begins at x (30 - 24) / 2 = 3, so x 1 is background even in the topmost
    // row.
    EXPECT_EQ(pixel(1, 0), 0x102030u) << "no top line on a column";
    EXPECT_EQ(pixel(1, 150), 0x102030u);
}

TEST_F(ToolBar, TheRowLooksAsKeptWithTheActiveWindowsButtonPressed)
{
    panel.SetColour(L"工具栏背景色", L"0x1A1D24");
    panel.SetColour(L"工具栏顶部横线", L"0x3A4250");
    ResetFrameThemeForTesting();
    LoadFrameTheme();
    // The pressed cell lights up under half-transparent icons.
    Gdiplus::Bitmap* back = panel.AddSkin(L"工具栏", L"背景", 60, 20, 0x00000000);
    {
        // The inner scope ends the drawing object before the bitmap is used.
        Gdiplus::Graphics g(back);
        Gdiplus::SolidBrush pressed(Gdiplus::Color(200, 240, 240, 240));
        // The background picture is 60 wide with three cells of 20. Only the last, from 40 to 59,
        // is filled, so just the button in that state gets a light ground.
        g.FillRectangle(&pressed, 40, 0, 20, 20);
    }
    panel.AddSkin(L"工具栏", L"a", 20, 20, 0x803060A0);
    Choose({ 1, 5, 7 });
    CDlgToolBar& bar = Make(200, 28);
    Activate(L"VekoTrend");
    // Function 7 is the trend button, so with a VekoTrend window active it is the one drawn
    // pressed.
    bar.SendMessage(CDlgToolBar::HighlightMsg, CDlgToolBar::MsgActiveWindowChanged, 0);
    // Paints the toolbar and its children at once, so the capture does not depend on which parts
    // happened to be invalid.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    hl::PumpUntilIdle();

    const std::string name = "toolbar_row.png";
    const std::string golden = std::string(BARS_GOLDEN_DIR) + "/" + name;
    // Written on every run, so a picture is at hand to look at when the comparison fails.
    hl::CaptureWindowToPng(bar.GetSafeHwnd(), (std::filesystem::temp_directory_path() / name).string());
    // Any value of the variable counts, even an empty one. The current look then replaces the kept
    // picture, and the comparison below runs against the file just written.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(BARS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(bar.GetSafeHwnd(), golden));
    }
    const auto shot = hl::CaptureWindow(bar.GetSafeHwnd());
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace

}  // namespace toolbar_test
