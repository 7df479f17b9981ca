// The history-trend dialog over the frame's test window kit as its "TrendChart": what it hands
// the hosted window, the day steps of PageUp and PageDown, the routed keys and mouse, its data
// units, the production maker in the chart library's part table, and the date picker.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "TestWindowsLibrary.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/trend/DlgHisTrend.h"
#include "charts/trend/DlgSelectDate.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl_datetime.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/window/ContentWindowI.h"
#include "testing/ChartTheme.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dlg_his_trend_test {

namespace hl = platform::headless;
using frametest::WindowCall;
using Veko::Utility::VirDate;
using zrgraph::CDlgHisTrend;
using zrgraph::CDlgSelectDate;

// One stage serves the whole test program. It is made at the first call and is not freed, so no
// destructor of it runs at program exit, when other statics may already be gone.
chartstest::ChartStage& Stage()
{
    static chartstest::ChartStage* const stage = [] {
        // Set ahead of the stage, so that the stage's construction already runs with it in the
        // environment.
        setenv("VEKO_HEADLESS", "1", 1);
        return new chartstest::ChartStage(chartstest::FolderWorld {});
    }();
    return stage->Current();
}

// A dialog that runs the test's steps while its modal loop idles.
template <class Dialog>
class Stepped : public Dialog {
public:
    using Dialog::Dialog;
    // Run from front to back, each with the dialog as its argument. One of them has to end the
    // dialog, or DoModal would go on waiting.
    std::vector<std::function<void(Stepped&)>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The modal loop sends WM_KICKIDLE when its queue runs empty, and lParam counts the idle
        // calls, so 0 marks the first of an idle period. Answering 0 tells the loop that no more
        // idle work is wanted; without steps left the dialog handles the message itself.
        if (message == WM_KICKIDLE && lParam == 0 && !steps.empty()) {
            // Taken out of the list before it runs: a step may pump messages itself, and an idle
            // message arriving then must not start the same step again.
            const auto step = std::move(steps.front());
            steps.erase(steps.begin());
            step(*this);
            // The posted message only wakes the loop, so that another idle period begins for the
            // next step. The step may have destroyed the window, hence the check.
            if (!steps.empty() && ::IsWindow(this->m_hWnd)) this->PostMessage(WM_APP + 0x7A2);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

// A trading calendar of weekdays; today is fixed by the test.
class WeekdayCalendar : public frametest::ManualTimeSvc {
public:
    VirDate today { 2024, 1, 10, 0, 0, 0 };
    VirDate GetMarketDate(const Veko::STKPTR&) override { return today; }
    VirDate PrevWorkday(const Veko::STKPTR&, const VirDate& date) override { return Step(date, -1); }
    VirDate NextWorkday(const Veko::STKPTR&, const VirDate& date) override { return Step(date, 1); }

private:
    // Moves at least one day, then on while the weekday is 0 or 6. Back from Monday 8 January 2024
    // it passes the 7th and the 6th and stops at Friday the 5th.
    static VirDate Step(VirDate date, int by)
    {
        do {
            if (by < 0) date.PrevDay();
            else date.NextDay();
        } while (date.GetWeekday() == 0 || date.GetWeekday() == 6);
        return date;
    }
};

// Records the messages posted to it.
class ParentWindow : public CWnd {
public:
    // Each day step with its wParam, in the order of arrival: 1 for a day back, 2 for a day
    // forward. They are posted, so a test has to pump messages before it reads them.
    std::vector<std::pair<UINT, WPARAM>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == zrgraph::HisTrendDayStepMessage) steps.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Text is cut at 255 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
std::wstring TextOfWindow(HWND window)
{
    wchar_t text[256] {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// The clock is the first base, so it is built before the rest of the fixture and destroyed after
// it. The tests run real dialogs modally against recorded services and read afterwards what the
// kit, the window service and the parent noted.
class HisTrendTest : private platform::headless::HeldClock, public testing::Test {
protected:
    HisTrendTest()
    {
        Stage();
        // The dialog is played by hand; the tests after these get the program's setting back.
        unattended = hl::IsUnattended();
        hl::SetUnattended(false);
        // The window service and the calendar have to be registered before a dialog runs, since
        // the dialog finds them through the registry. Tests take one out again to see how it
        // manages without.
        Stage().stage.registry->RegisterAPI(windows);
        Stage().stage.registry->RegisterAPI(calendar);
        library = std::make_unique<frametest::TestWindowsLibrary>(*Stage().stage.container);
        library->Kit().SetScript(L"TrendChart", {});
        parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU());
        // Messages from creating the parent are used up here and cannot mix with those of the
        // test.
        hl::PumpUntilIdle();
    }
    // The kit and the parent go while both services are still registered. Two tests have already
    // unregistered a service by then, so the second removal here must be harmless.
    ~HisTrendTest() override
    {
        library.reset();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
        Stage().stage.registry->UnregisterAPI(calendar);
        Stage().stage.registry->UnregisterAPI(windows);
        hl::SetUnattended(unattended);
    }

    // Calls since the kit was made or last cleared, in their order. Tests clear them inside a step
    // to count only what that step causes.
    std::vector<WindowCall> Calls(const std::wstring& operation)
    {
        std::vector<WindowCall> found;
        for (const WindowCall& call : library->Kit().GetCalls())
            if (call.operation == operation) found.push_back(call);
        return found;
    }
    // Null when the container has no JSON unit under the id, so it has to be read while the dialog
    // object that owns the unit is alive.
    static Json::Value UnitData(const std::wstring& id)
    {
        const auto unit = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>::DynamicCast(Stage().stage.container->GetService(id));
        return unit ? unit->GetData() : Json::Value();
    }
    // The window handle stays null; tests that need a target fill it in.
    static MSG Key(UINT message, WPARAM key)
    {
        MSG msg {};
        msg.message = message;
        msg.wParam = key;
        return msg;
    }

    Veko::Utility::Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Veko::Utility::Handle<WeekdayCalendar> calendar { new WeekdayCalendar };
    std::unique_ptr<frametest::TestWindowsLibrary> library;
    bool unattended { true };
    ParentWindow parent;
    // Quote data has no name for it, which is why the expected captions begin with a space.
    Veko::STKPTR stock { 2000, L"zz9999" };
};

TEST_F(HisTrendTest, HandsTheWindowItsInstrumentAndDay)
{
    std::wstring persistent;
    // Both ids are kept outside the dialog's scope, to ask the container for the units once the
    // dialog is gone.
    std::wstring transient;
    {
        Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
        persistent = dialog.PersistentDataID();
        transient = dialog.TransientDataID();
        ASSERT_FALSE(persistent.empty());
        ASSERT_NE(persistent, transient);
        // The unit exists from construction on, before the dialog has a window.
        EXPECT_TRUE(Stage().stage.container->GetService(persistent));
        dialog.SetTitle(L"replaced on initialisation");
        dialog.SetStockDate(stock, VirDate(2024, 1, 2, 0, 0, 0));
        std::wstring caption;
        // The caption can be read only while the window exists, so the step copies it and the
        // check follows after DoModal.
        dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
            caption = TextOfWindow(d.GetSafeHwnd());
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // An instrument the quote data knows nothing of: no name part.
        EXPECT_EQ(caption, L" 2024年01月02日 星期二PageUp\\PageDown 前后日");

        ASSERT_EQ(windows->creations.size(), 1u);
        EXPECT_EQ(windows->creations[0].address, L"TrendChart");
        const auto& params = windows->creations[0].params;
        EXPECT_EQ(params.at(L"LoadMode"), L"PageFile");
        // The chart is given the ids of the units and not the instrument: the stock and the day
        // lie in the persistent unit, read below.
        EXPECT_EQ(params.at(L"PersistentDataID"), persistent);
        EXPECT_EQ(params.at(L"TransientDataID"), transient);
        EXPECT_EQ(params.at(L"DisableInfoWndSwitch"), L"TRUE");
        EXPECT_EQ(params.at(L"HisTrend"), L"TRUE");
        const Json::Value data = UnitData(persistent);
        EXPECT_EQ(data.get(L"ActiveStock", Json::Value()).asString(), L"(2000,zz9999)");
        EXPECT_EQ(data.get(L"Date", Json::Value()), VirDate(2024, 1, 2, 0, 0, 0).ToJson());
        ASSERT_EQ(Calls(L"DoCommand").size(), 1u);
        EXPECT_EQ(Calls(L"DoCommand")[0].text, L"NewParam");
        const auto done = Calls(L"Do");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].json.get(L"Function", Json::Value()).asString(), L"ChangeStock");
        EXPECT_EQ(Calls(L"Show").size(), 1u);
        // Already recorded although the dialog object still lives: the hosted window is told when
        // the dialog's window closes, not when the object is destroyed.
        EXPECT_EQ(Calls(L"PreDestroy").size(), 1u);
    }
    // Both units go with the dialog.
    EXPECT_FALSE(Stage().stage.container->GetService(persistent));
    EXPECT_FALSE(Stage().stage.container->GetService(transient));
}

TEST_F(HisTrendTest, PageUpAndPageDownStepTheTradingDays)
{
    Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
    // Monday 8 January 2024.
    dialog.SetStockDate(stock, VirDate(2024, 1, 8, 0, 0, 0));
    // Today is the day shown, so PageDown has nowhere to go.
    calendar->today = VirDate(2024, 1, 8, 0, 0, 0);
    BOOL downOnToday = TRUE;
    // Start values that a correct run would replace: if the step never ran, 99 would fail the
    // checks for 0.
    std::size_t doneAfterDown = 99;
    std::size_t postedAfterDown = 99;
    BOOL up = FALSE;
    std::wstring caption;
    Json::Value date;
    dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
        // Opening the dialog has already sent the chart a "Do", which must not count below.
        library->Kit().ClearCalls();
        MSG down = Key(WM_KEYDOWN, VK_NEXT);
        downOnToday = d.PreTranslateMessage(&down);
        // Without pumping, a posted day step would still be in the queue and the count of 0 would
        // prove nothing.
        hl::PumpUntilIdle();
        doneAfterDown = Calls(L"Do").size();
        postedAfterDown = parent.steps.size();
        MSG pageUp = Key(WM_KEYDOWN, VK_PRIOR);
        // From Monday the 8th the step back skips the weekend and lands on Friday the 5th.
        up = d.PreTranslateMessage(&pageUp);
        caption = TextOfWindow(d.GetSafeHwnd());
        date = UnitData(d.PersistentDataID()).get(L"Date", Json::Value());
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    hl::PumpUntilIdle();
    EXPECT_FALSE(downOnToday);
    EXPECT_EQ(doneAfterDown, 0u);
    EXPECT_EQ(postedAfterDown, 0u);
    EXPECT_TRUE(up);
    EXPECT_EQ(date, VirDate(2024, 1, 5, 0, 0, 0).ToJson());
    EXPECT_EQ(caption, L" 2024年01月05日 星期五PageUp\\PageDown 前后日");
    ASSERT_EQ(parent.steps.size(), 1u);
    EXPECT_EQ(parent.steps[0].second, 1u);
    // The single reload belongs to PageUp, as the count before it was 0.
    EXPECT_EQ(Calls(L"Do").size(), 1u);

    // Forward from a past day: the next trading day, posted with 2.
    parent.steps.clear();
    // Today is still the 8th, so going forward from the 5th is allowed and ends exactly on today.
    Stepped<CDlgHisTrend> back(parent.GetSafeHwnd());
    back.SetStockDate(stock, VirDate(2024, 1, 5, 0, 0, 0));
    back.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
        MSG down = Key(WM_KEYDOWN, VK_NEXT);
        EXPECT_TRUE(d.PreTranslateMessage(&down));
        caption = TextOfWindow(d.GetSafeHwnd());
        d.EndDialog(IDCANCEL);
    });
    back.DoModal();
    hl::PumpUntilIdle();
    EXPECT_EQ(back.Date(), VirDate(2024, 1, 8, 0, 0, 0));
    EXPECT_EQ(caption, L" 2024年01月08日 星期一PageUp\\PageDown 前后日");
    ASSERT_EQ(parent.steps.size(), 1u);
    EXPECT_EQ(parent.steps[0].second, 2u);
}

// With no calendar the day cannot move, yet the key counts as handled: the chart is reloaded once
// with the same day, and the parent is told nothing.
TEST_F(HisTrendTest, WithoutTheCalendarTheStepStillReloads)
{
    Stage().stage.registry->UnregisterAPI(calendar);
    Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
    dialog.SetStockDate(stock, VirDate(2024, 1, 8, 0, 0, 0));
    BOOL handled = FALSE;
    dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
        library->Kit().ClearCalls();
        MSG up = Key(WM_KEYDOWN, VK_PRIOR);
        handled = d.PreTranslateMessage(&up);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    hl::PumpUntilIdle();
    EXPECT_TRUE(handled);
    EXPECT_EQ(dialog.Date(), VirDate(2024, 1, 8, 0, 0, 0));
    EXPECT_EQ(Calls(L"Do").size(), 1u);
    EXPECT_TRUE(parent.steps.empty());
}

TEST_F(HisTrendTest, CursorKeysAndMouseReachTheChart)
{
    Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
    dialog.SetStockDate(stock, VirDate(2024, 1, 8, 0, 0, 0));
    std::vector<long> offered;
    dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
        library->Kit().ClearCalls();
        // Seven messages go in and five reach the chart: Escape and the Up arrow are held back.
        // The release of PageUp gets through, while pressing it is the dialog's own day step.
        for (MSG msg : { Key(WM_KEYDOWN, VK_LEFT), Key(WM_KEYUP, VK_RIGHT), Key(WM_MOUSEMOVE, 0),
                         Key(WM_LBUTTONDOWN, 0), Key(WM_KEYUP, VK_PRIOR), Key(WM_KEYDOWN, VK_ESCAPE),
                         Key(WM_KEYDOWN, VK_UP) }) {
            msg.hwnd = d.GetSafeHwnd();
            d.PreTranslateMessage(&msg);
        }
        // The first number of a recorded call is the message id, so the list shows both which
        // messages were offered and in what order.
        for (const WindowCall& call : Calls(L"PreTranslateMessage")) offered.push_back(call.numbers.at(0));
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    const std::vector<long> expected { WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_KEYUP };
    EXPECT_EQ(offered, expected);
}

// The calendar is still there, so a step back to the 5th would be possible; with no hosted window
// PageUp leaves the day and the caption as they were, and posts nothing.
TEST_F(HisTrendTest, NoWindowServiceLeavesAnEmptyDialog)
{
    Stage().stage.registry->UnregisterAPI(windows);
    Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
    dialog.SetStockDate(stock, VirDate(2024, 1, 8, 0, 0, 0));
    std::wstring caption;
    dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
        MSG up = Key(WM_KEYDOWN, VK_PRIOR);
        up.hwnd = d.GetSafeHwnd();
        d.PreTranslateMessage(&up);
        caption = TextOfWindow(d.GetSafeHwnd());
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.HostedWindow());
    EXPECT_EQ(caption, L" 2024年01月08日 星期一PageUp\\PageDown 前后日");
    EXPECT_TRUE(parent.steps.empty());
}

TEST_F(HisTrendTest, CentredOnTheMainWindow)
{
    Veko::Utility::Handle<frametest::FakeUIFrame> frame(new frametest::FakeUIFrame);
    CWnd main;
    main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 100, 50, 1600, 1000, HWND(), HMENU());
    frame->mainWnd = main.GetSafeHwnd();
    Stage().stage.registry->RegisterAPI(frame);
    struct Case {
        bool withMain;
    };
    for (const Case c : { Case { true }, Case { false } }) {
        // The frame stays registered but answers with a null handle. The handle is not put back,
        // so this case has to come last.
        if (!c.withMain) frame->mainWnd = HWND();
        Stepped<CDlgHisTrend> dialog(parent.GetSafeHwnd());
        RECT placed {};
        dialog.steps.push_back([&](Stepped<CDlgHisTrend>& d) {
            d.GetWindowRect(&placed);
            d.EndDialog(IDOK);
        });
        dialog.DoModal();
        const int width = placed.right - placed.left;
        const int height = placed.bottom - placed.top;
        EXPECT_GT(width, 0);
        // Without a main window the reference is the empty rectangle at 0, 0.
        const RECT reference = c.withMain ? RECT { 100, 50, 1700, 1050 } : RECT {};
        // A dialog 400 wide would start at 100 + (1600 - 400) / 2 = 700 over the main window, and
        // at (0 - 400) / 2 = -200 without one, which puts its left half off the screen.
        EXPECT_EQ(placed.left, reference.left + (reference.right - reference.left - width) / 2) << c.withMain;
        EXPECT_EQ(placed.top, reference.top + (reference.bottom - reference.top - height) / 2) << c.withMain;
    }
    // Taken out before its window is destroyed, so that later tests do not find a frame with a
    // dead handle.
    Stage().stage.registry->UnregisterAPI(frame);
    main.DestroyWindow();
}

// The K-line chart's Enter and double click reach the real dialog through the part table.
TEST_F(HisTrendTest, TheLibraryMakesTheRealDialog)
{
    const auto maker = zrgraph::GetChartPartMakers().hisTrendDialog;
    ASSERT_EQ(maker, &zrgraph::MakeHisTrendDialog);
    std::unique_ptr<zrgraph::HisTrendDialog> made(maker(parent.GetSafeHwnd()));
    auto* dialog = dynamic_cast<CDlgHisTrend*>(made.get());
    ASSERT_NE(dialog, nullptr);
    // Set through the interface and read back through the concrete class, which shows that the
    // calls reach the real dialog.
    made->SetStockDate(stock, VirDate(2024, 1, 3, 0, 0, 0));
    made->SetTitle(L"t");
    EXPECT_EQ(dialog->Title(), L"t");
    EXPECT_EQ(dialog->Date(), VirDate(2024, 1, 3, 0, 0, 0));
    // Run as the chart runs it: through the maker's face, closed from the modal loop.
    static CDlgHisTrend* running = nullptr;
    // Static, because a timer callback is a plain function and its lambda can capture nothing.
    static std::wstring caption;
    running = dialog;
    caption.clear();
    // The maker returns the real class, which has no steps to run, so a timer closes the dialog
    // from inside its modal loop.
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Killed first, so that it fires once only.
        KillTimer(HWND(), id);
        caption = TextOfWindow(running->GetSafeHwnd());
        running->EndDialog(IDOK);
    });
    // Moves the clock past the timer's 10 ms before the loop starts, so the timer is due once the
    // loop runs.
    hl::AdvanceClock(20);
    EXPECT_EQ(made->DoModal(), IDOK);
    EXPECT_EQ(caption, L" 2024年01月03日 星期三PageUp\\PageDown 前后日");
    EXPECT_EQ(windows->creations.size(), 1u);
    EXPECT_EQ(Calls(L"Do").size(), 1u);
}

TEST_F(HisTrendTest, TheDatePickerKeepsTheCalendarsSelection)
{
    struct Case {
        int button;
        WORD expectedDay;
    };
    // Both cases select the 15th in the calendar; only OK takes it over. Day 0 is no real date and
    // shows that nothing was chosen.
    for (const Case c : { Case { IDOK, 15 }, Case { IDCANCEL, 0 } }) {
        Stepped<CDlgSelectDate> picker(nullptr);
        std::wstring caption;
        picker.steps.push_back([&](Stepped<CDlgSelectDate>& d) {
            caption = TextOfWindow(d.GetSafeHwnd());
            SYSTEMTIME day {};
            day.wYear = 2023;
            day.wMonth = 11;
            day.wDay = 15;
            d.Calendar().SetCurSel(&day);
            // The button's id in the low word and BN_CLICKED in the high word are what a real
            // click sends to the parent.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        });
        EXPECT_EQ(picker.DoModal(), c.button);
        EXPECT_EQ(caption, L"选择日期");
        EXPECT_EQ(picker.ChosenDate().wDay, c.expectedDay) << c.button;
        if (c.button == IDOK) {
            EXPECT_EQ(picker.ChosenDate().wYear, 2023);
            EXPECT_EQ(picker.ChosenDate().wMonth, 11);
        }
    }
}

}  // namespace dlg_his_trend_test
