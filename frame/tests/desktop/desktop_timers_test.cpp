// The desktop's timers on a virtual clock and a hand-fired time service: quote cycling, page
// autosave with its toggle, the cross-cursor option, and the hover poll that must paint nothing.
#include "DesktopFixture.h"
#include "controls/SkinButton.h"
#include "frame/options/FrameOptions.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"

namespace desktoptest {
namespace {

// These are full option paths. The first is also what the cycling timer carries as its
// TimerFuncDesc, as the first test checks.
constexpr const wchar_t* CycleOption = L"内容窗口.K线/走势/报价循环报价";
constexpr const wchar_t* CycleSeconds = L"内容窗口.K线/走势/报价循环报价.时间间隔";
constexpr const wchar_t* AutoSaveOption = L"框架.页面.自动保存页面配置";
constexpr const wchar_t* AutoSaveMinutes = L"框架.页面.自动保存页面配置时间间隔（分钟）";

// Nothing here waits for real time. Cycling timers live in the hand-fired time service and are set
// off with Fire, while autosave and the hover poll follow the virtual clock moved by AdvanceClock.
// Either way the result shows up only after the queues are run, through Deliver or PumpUntilIdle.
class DesktopTimers : public DesktopTest {
protected:
    // Centre posts reach the desktops, and the desktops' window messages are handled.
    void Deliver()
    {
        // Handling a centre post can put a window message in the queue, and handling that can post
        // to the centre again, so one pass is not enough. Three rounds cover such chains and still
        // end.
        for (int i = 0; i < 3; ++i) {
            stage.kit.normal->Deliver();
            hl::PumpUntilIdle();
        }
    }
    // The bodies of the posts of that number, in order.
    std::vector<std::wstring> States(std::uint32_t msgId)
    {
        std::vector<std::wstring> states;
        // The log also holds operations other than posts, hence the filter. A body without a State
        // shows up as "?" rather than vanishing from the list.
        for (const auto& message : stage.kit.normal->log)
            if (message.operation == "Post" && message.msgId == msgId)
                states.push_back(JsonGetWString(message.payload, L"State", L"?"));
        return states;
    }
    // Counts how often the cell's test window was told to cycle: its recorded "Do" calls whose
    // Function is CycleReport. Other "Do" calls add nothing.
    int Cycles(ContentWindowHolder* holder)
    {
        int count = 0;
        for (const auto& call : CallsOf(frametest::TestWindowsLibrary::Recorded(holder->GetWindow())->GetCalls(), L"Do"))
            count += JsonGetWString(call.json, L"Function", L"") == L"CycleReport";
        return count;
    }

    // Initialised after the base fixture, whose stage it needs, and before the test body, so the
    // service is already there when a desktop asks for its timer on creation.
    Handle<frametest::ManualTimeSvc> times { stage.Add<frametest::ManualTimeSvc>() };
};

TEST_F(DesktopTimers, CyclingTimerOfThreeSecondsAndSwitchingItOff)
{
    options->SetQuoteOption(CycleOption, true);
    // The option is in seconds and the timer in milliseconds, so 3 becomes 3000 for both the first
    // firing and the period.
    options->SetQuoteOption(CycleSeconds, 3);
    CDlgDesktop& desktop = MakeDesktop();
    ASSERT_EQ(times->timers.size(), 1u);
    const frametest::ManualTimer& timer = times->timers.at(L"T1");
    EXPECT_EQ(timer.options[L"DueTime"], Json::Value(Json::Int64 { 3000 }));
    EXPECT_EQ(timer.options[L"Period"], Json::Value(Json::Int64 { 3000 }));
    EXPECT_EQ(timer.options[L"TimerFuncDesc"], Json::Value(CycleOption));
    EXPECT_TRUE(timer.armed);
    EXPECT_EQ(desktop.GetCycleTimerId(), Json::Value(L"T1"));
    EXPECT_EQ(stage.kit.normal->Registrations(Veko::Interface::MsgTimerFired), 1u);
    EXPECT_EQ(States(MsgCycleState), std::vector<std::wstring> { L"Open" });

    // The stored option changes first and the notice follows, so the desktop reads the new value
    // when Deliver hands it the message.
    options->SetQuoteOption(CycleOption, false);
    PostJsonMsg(MsgOptionsChanged, Json::Value());
    Deliver();
    EXPECT_TRUE(desktop.GetCycleTimerId().isNull());
    // The manual service keeps a deleted timer in its map and only flags it, so the entry can
    // still be looked up.
    EXPECT_TRUE(times->timers.at(L"T1").deleted);
    EXPECT_EQ(States(MsgCycleState), (std::vector<std::wstring> { L"Open", L"Close" }));

    // Asked, the desktop reports its state again.
    PostJsonMsg(MsgReportCycleState, Json::Value());
    Deliver();
    EXPECT_EQ(States(MsgCycleState).back(), L"Close");
}

TEST_F(DesktopTimers, OnlyAOneCellPageOnTheCurrentDesktopCycles)
{
    options->SetQuoteOption(CycleOption, true);
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    WriteUserPage(1002, PageFile(Split(2, Leaf(Window(L"VekoReport"), 1), Leaf(Window(L"VekoTrend")))));
    CDlgDesktop& one = MakeDesktop(300, 200);
    Load(one, 1001);
    CDlgDesktop& two = MakeDesktop(300, 200, 400, 0);
    Load(two, 1002);
    // Page 1001 is a single leaf, so its root is the cell. Page 1002 is split, so its first cell
    // is the root's first child.
    ContentWindowHolder* single = one.FindHolder(one.GetRoot());
    ContentWindowHolder* pair = two.FindHolder(two.GetRoot()->first.get());

    // Which desktop is current is decided by the window registered under this name. Both timers
    // fire, but only the first desktop is both current and made of one cell.
    GetWindowRegistry().RegisterNamedWindow(L"CD", one.GetSafeHwnd());
    ASSERT_TRUE(times->Fire(one.GetCycleTimerId().asString()));
    ASSERT_TRUE(times->Fire(two.GetCycleTimerId().asString()));
    Deliver();
    EXPECT_EQ(Cycles(single), 1);
    EXPECT_EQ(Cycles(pair), 0);

    // With the name moved, neither may cycle: the first desktop is no longer current and the
    // second has two cells. The counts therefore stay at 1 and 0.
    GetWindowRegistry().RegisterNamedWindow(L"CD", two.GetSafeHwnd());
    ASSERT_TRUE(times->Fire(one.GetCycleTimerId().asString()));
    ASSERT_TRUE(times->Fire(two.GetCycleTimerId().asString()));
    Deliver();
    EXPECT_EQ(Cycles(single), 1);
    EXPECT_EQ(Cycles(pair), 0);

    // A foreign id, or a hidden desktop, is ignored.
    GetWindowRegistry().RegisterNamedWindow(L"CD", one.GetSafeHwnd());
    Json::Value foreign(Json::objectValue);
    // Three bodies that must be passed over: an id no desktop owns, an id that is a number instead
    // of text, and a bare string where an object is expected.
    foreign[L"TimerID"] = L"T99";
    PostJsonMsg(Veko::Interface::MsgTimerFired, foreign);
    foreign[L"TimerID"] = 7;
    PostJsonMsg(Veko::Interface::MsgTimerFired, foreign);
    PostJsonMsg(Veko::Interface::MsgTimerFired, Json::Value(L"T1"));
    Deliver();
    EXPECT_EQ(Cycles(single), 1);
    // This desktop is still current and the id is its own, so being hidden is the only reason left
    // for not cycling.
    one.ShowWindow(SW_HIDE);
    ASSERT_TRUE(times->Fire(one.GetCycleTimerId().asString()));
    Deliver();
    EXPECT_EQ(Cycles(single), 1);
}

TEST_F(DesktopTimers, ToggledTwiceAutosaveIsBackWhereItStarted)
{
    options->SetQuoteOption(AutoSaveMinutes, 1);
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    Load(desktop, 1001);
    // Without the file and the earlier log entries, whatever turns up below comes from the toggles
    // and the autosave.
    std::filesystem::remove(install.Root() / "user/UICfg/sub_1001.json");
    stage.kit.normal->log.clear();

    desktop.SendMessage(DesktopToggleAutoSave);
    EXPECT_TRUE(desktop.IsAutoSaveOn());
    EXPECT_EQ(options->tree[L"行情配置"][AutoSaveOption], Json::Value(true));
    // One minute, the period set above, is 60000 ms, so a single autosave falls due.
    hl::AdvanceClock(60000);
    hl::PumpUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(install.Root() / "user/UICfg/sub_1001.json"));

    desktop.SendMessage(DesktopToggleAutoSave);
    EXPECT_FALSE(desktop.IsAutoSaveOn());
    EXPECT_EQ(options->tree[L"行情配置"][AutoSaveOption], Json::Value(false));
    // Each toggle stores the options once, then announces the option change before the autosave
    // state, in that order.
    EXPECT_EQ(options->saves, 2);
    EXPECT_EQ(States(MsgAutoSaveState), (std::vector<std::wstring> { L"true", L"false" }));
    EXPECT_EQ(stage.kit.normal->Ids("Post"), (std::vector<std::uint32_t> { MsgOptionsChanged, MsgAutoSaveState,
                                                                           MsgOptionsChanged, MsgAutoSaveState }));
    std::filesystem::remove(install.Root() / "user/UICfg/sub_1001.json");
    // Two whole periods pass with autosave off. The file was removed just before, so a timer left
    // running would bring it back.
    hl::AdvanceClock(120000);
    hl::PumpUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "user/UICfg/sub_1001.json"));
}

TEST_F(DesktopTimers, SystemNavigationPagesNeverAutosave)
{
    options->SetQuoteOption(AutoSaveOption, true);
    options->SetQuoteOption(AutoSaveMinutes, 1);
    // The page goes into the cache and not to disk, so the file can exist later only if a desktop
    // saved it.
    GetLayoutCfgStore().pageCache[L"sub_1001.json"] = Parse(PageFile(Leaf(Window(L"VekoReport"), 1, L"1")));
    CDlgDesktop& system = MakeDesktop(300, 200);
    // Set before the page is loaded. This id is what tells this desktop from the one below, which
    // keeps the default of -1.
    system.naviPageId = 5;
    Load(system, 1001, false);
    hl::AdvanceClock(61000);
    hl::PumpUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(install.Root() / "user/UICfg/sub_1001.json"));

    // The counter-check: the same page and options on a desktop without a navigation id do get
    // saved, so the missing file above is not down to the set-up.
    CDlgDesktop& user = MakeDesktop(300, 200, 400, 0);
    Load(user, 1001, false);
    EXPECT_EQ(user.naviPageId, -1);
    hl::AdvanceClock(61000);
    hl::PumpUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(install.Root() / "user/UICfg/sub_1001.json"));
}

TEST_F(DesktopTimers, AutosavePeriodIsClampedToOneMinuteUpToOneDay)
{
    // Zero and negative values rise to 1, and values over 1440, the minutes in a day, drop to it.
    // 35792 is the first count whose milliseconds pass a signed 32-bit integer: 35792 * 60000 =
    // 2147520000, against a limit of 2147483647.
    struct Case {
        int option, minutes;
    } const cases[] = { { 0, 1 }, { -5, 1 }, { 1, 1 }, { 30, 30 }, { 1440, 1440 }, { 35792, 1440 }, { 2147483647, 1440 } };
    for (const Case& c : cases) {
        options->SetQuoteOption(AutoSaveMinutes, c.option);
        CDlgDesktop desktop;
        EXPECT_EQ(desktop.GetAutoSaveMinutes(), c.minutes) << c.option;
        desktop.DetachHandler();
    }
}

TEST_F(DesktopTimers, WithoutTheTimeServiceNothingCyclesAndOffLeavesNoTimer)
{
    // The service must go before the desktop is made, because the cycling timer is requested on
    // creation. The desktop then has no id and announces no state either.
    stage.Remove(times);
    options->SetQuoteOption(CycleOption, true);
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    EXPECT_TRUE(desktop.GetCycleTimerId().isNull());
    EXPECT_TRUE(States(MsgCycleState).empty());
}

TEST_F(DesktopTimers, CrossCursorOptionIsReadOnRequest)
{
    CDlgDesktop& desktop = MakeDesktop(300, 200);
    (void)desktop;
    options->SetQuoteOption(L"内容窗口.十字光标联动", true);
    // The shared option values still hold the old setting after the store has changed; they are
    // refreshed once the message has been delivered.
    EXPECT_FALSE(FrameOptions::Values().crossCursorLinkage);
    PostJsonMsg(MsgCrossCursorOption, Json::Value());
    Deliver();
    EXPECT_TRUE(FrameOptions::Values().crossCursorLinkage);
}

TEST_F(DesktopTimers, DestroyedDesktopLeavesNoCyclingTimerBehind)
{
    options->SetQuoteOption(CycleOption, true);
    MakeDesktop(300, 200);
    // Clearing the fixture's list destroys the desktop, which must hand back its timer. The entry
    // stays in the service, marked as deleted.
    desktops.clear();
    ASSERT_EQ(times->timers.size(), 1u);
    EXPECT_TRUE(times->timers.at(L"T1").deleted);
}

TEST_F(DesktopTimers, HoverPollOverThreeDesktopsOfNineIdleCellsPaintsNothing)
{
    // A row is one cell of a third beside a pair sharing the rest, and the page stacks three such
    // rows the same way, giving nine cells.
    const std::wstring row = Split(2, Leaf(Window(L"VekoReport"), 0, L"0.33"),
                                   Split(2, Leaf(Window(L"VekoReport")), Leaf(Window(L"VekoReport")), L"0.67"), L"0.33");
    WriteUserPage(1001, PageFile(Split(1, row, Split(1, row, row, L"0.67"))));
    std::vector<CDlgDesktop*> three;
    for (int i = 0; i < 3; ++i) {
        // The desktops are 300 wide and start at 0, 320 and 640, so they do not overlap.
        three.push_back(&MakeDesktop(300, 300, i * 320, 0));
        Load(*three.back(), 1001);
        ASSERT_EQ(Leaves(three.back()->GetRoot()).size(), 9u);
    }
    // The pointer is parked beyond all three desktops and a second passes before recording starts,
    // so that first paints and hover changes are not counted.
    hl::MouseMove(990, 790);
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();

    hl::MessageRecorder recorder;
    for (int tick = 0; tick < 5; ++tick) {
        hl::AdvanceClock(HoverPollPeriod);
        hl::PumpUntilIdle();
    }
    int polls = 0, paints = 0;
    for (const hl::SpyRecord& r : recorder.Records()) {
        polls += r.message == WM_TIMER && r.wParam == HoverPollTimerId;
        paints += r.message == WM_PAINT || r.message == WM_ERASEBKGND || r.message == WM_NCPAINT;
    }
    // Three desktops polled over five periods make at least 15 timer messages. Without this check,
    // a poll that never ran would also pass as painting nothing.
    EXPECT_GE(polls, 15);
    EXPECT_EQ(paints, 0);

    // The pointer over a cell lights its button, once.
    ContentWindowHolder* holder = three[1]->FindHolder(Leaves(three[1]->GetRoot())[4]);
    RECT cell = holder->GetCellRect();
    three[1]->ClientToScreen(&cell);
    hl::MouseMove((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    hl::AdvanceClock(HoverPollPeriod);
    hl::PumpUntilIdle();
    EXPECT_TRUE(holder->GetMaxButton()->IsAlawysHover());
}

}  // namespace
}  // namespace desktoptest
