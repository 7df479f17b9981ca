// The version-1 price spin edit: auto-repeat under the virtual clock and its end when the
// capture goes, the stop-profit/stop-loss mode, the wheel and the messages to the parent.
#include <unordered_map>

#include "controls/VkPriceSpinEdit.h"
#include "inputs_fixture.h"

namespace inputtest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace price_spin_edit1_test {
namespace {

// The using-declarations only republish base members so that the tests can read them; nothing is
// overridden, so the control behaves as it would in a program.
class Peek : public CVkPriceHSpinEdit {
public:
    using CVkPriceHSpinEdit::m_nDrawState;
    using CVkPriceHSpinEdit::m_pPriceList;
    using CVkPriceHSpinEdit::m_pProfitLoss;
    using CVkPriceHSpinEdit::m_rcDown;
    using CVkPriceHSpinEdit::m_rcUp;
};

// The host is declared before the field, so it is built first and destroyed last: the child window
// goes before the parent it was created on.
class PriceFieldOneTest : public ::testing::Test {
protected:
    Host host;
    Peek field;

    // This is a helper rather than SetUp because the mode is chosen per test and is set before
    // Create. A failed ASSERT_TRUE here leaves only Make, and the test body still goes on.
    void Make(bool profitLoss = false)
    {
        field.SetProfitLossMode(profitLoss);
        // The field sits at the host's origin, so its button rectangles can serve as mouse
        // positions without an offset.
        ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 24), &host, 50, 51));
        field.SetIncrease(0.2);
        field.SetDeci(2);
        field.GetEdit()->SetWindowText(L"3456.2");
        // Creation and the first text may leave timers and messages behind. Running them off and
        // then emptying the record lets the tests count only what they cause themselves.
        platform::headless::AdvanceClock(1);
        platform::headless::PumpUntilIdle();
        host.received.clear();
    }
    POINT Centre(const RECT& r) const { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // The clock moves first and the queue is pumped after it, so timers that have just come due
    // are handled before the caller looks at the value.
    void Tick(int ms)
    {
        platform::headless::AdvanceClock(static_cast<std::uint64_t>(ms));
        platform::headless::PumpUntilIdle();
    }
};

// The steps of 99, 1, 49 and 1 ms look at both sides of two borders, 100 ms and 150 ms, so a
// repeat that starts early fails as surely as one that starts late. From 150 ms on each 50 ms adds
// one tick of 0.2: 3456.40, 3456.60, 3456.80, 3457.00.
TEST_F(PriceFieldOneTest, HeldButtonStepsAtOnceThenEveryFiftyMsFromOneFifty)
{
    Make();
    const POINT p = Centre(field.m_rcUp);
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::MouseDown(p.x, p.y);
    platform::headless::PumpUntilIdle();
    // The press itself steps, before any time has passed: 3456.2 + 0.2, shown with the two
    // decimals set in Make.
    EXPECT_EQ(field.GetValue(), L"3456.40") << "at 0 ms";
    EXPECT_EQ(host.Count(MsgEditDownMsg), 1);
    Tick(99);
    EXPECT_EQ(field.GetValue(), L"3456.40");
    Tick(1);
    EXPECT_EQ(field.GetValue(), L"3456.40") << "100 ms only starts the repeat";
    Tick(49);
    EXPECT_EQ(field.GetValue(), L"3456.40");
    Tick(1);
    EXPECT_EQ(field.GetValue(), L"3456.60") << "150 ms";
    Tick(50);
    EXPECT_EQ(field.GetValue(), L"3456.80") << "200 ms";
    Tick(50);
    EXPECT_EQ(field.GetValue(), L"3457.00") << "250 ms";
    platform::headless::MouseUp(p.x, p.y);
    platform::headless::PumpUntilIdle();
    // At one step per 50 ms a repeat still running would add ten steps here, so an unchanged value
    // shows that the release ended it.
    Tick(500);
    EXPECT_EQ(field.GetValue(), L"3457.00") << "nothing after the release";
    // The pointer still rests on the up button after the release, and the state reads 3; it reads
    // 1 after the capture is lost in the next test.
    EXPECT_EQ(field.m_nDrawState, 3);
}

TEST_F(PriceFieldOneTest, LosingTheCaptureEndsTheRepeat)
{
    Make();
    const POINT p = Centre(field.m_rcDown);
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::MouseDown(p.x, p.y);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(field.GetValue(), L"3456.00");
    // A pop-up takes the capture: the release never reaches the field.
    CWnd other;
    // The pop-up lies clear of the field and must exist before SetCapture, which needs its handle.
    other.CreateEx(0, nullptr, L"popup", WS_POPUP | WS_VISIBLE, 300, 200, 50, 50, HWND(), HMENU());
    ::SetCapture(other.m_hWnd);
    // With the timing of the held button, 1000 ms would bring 18 more steps (150 ms to 1000 ms),
    // so the value shows plainly whether the repeat survived.
    Tick(1000);
    EXPECT_EQ(field.GetValue(), L"3456.00");
    EXPECT_EQ(field.m_nDrawState, 1);
    ::ReleaseCapture();
    other.DestroyWindow();
    // The press above still needs its release, so that the simulated button is not left down after
    // the test.
    platform::headless::MouseUp(p.x, p.y);
    platform::headless::PumpUntilIdle();
}

TEST_F(PriceFieldOneTest, CancelModeEndsTheRepeat)
{
    Make();
    const POINT p = Centre(field.m_rcUp);
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::MouseDown(p.x, p.y);
    platform::headless::PumpUntilIdle();
    // The cancel is sent while the button is still down, so neither a release nor another window's
    // capture can be what stops the repeat. The capture is checked too, because the field has to
    // give it up as well as stop stepping.
    field.SendMessage(WM_CANCELMODE);
    Tick(1000);
    EXPECT_EQ(field.GetValue(), L"3456.40");
    EXPECT_NE(::GetCapture(), field.m_hWnd);
    platform::headless::MouseUp(p.x, p.y);
    platform::headless::PumpUntilIdle();
}

// The parent receives the index in wParam and the field's handle in lParam. The version-2 field
// sends these two the other way round, so a parent cannot share one handler for both without
// telling them apart.
TEST_F(PriceFieldOneTest, ChoiceReachesParentIndexFirst)
{
    Make();
    std::unordered_map<std::wstring, std::wstring> kinds { { L"对手价", L"2" }, { L"最新价", L"1" }, { L"市价", L"3" } };
    field.ResetStrings(kinds);
    // The hash map's order is its own: find each entry by its text.
    const int index = field.m_pPriceList->FindPrice(L"市价");
    ASSERT_GE(index, 0);
    HWND box = field.m_pPriceList->GetDlgItem(CDlgPrice::ListId)->m_hWnd;
    // LB_SETCURSEL does not raise LBN_SELCHANGE, so the notification a user's click would cause is
    // sent by hand in the next statement.
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    field.m_pPriceList->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPrice::ListId, LBN_SELCHANGE), static_cast<LPARAM>(box.value));
    platform::headless::PumpUntilIdle();
    auto chosen = host.Of(PriceKindChosenMsg2);
    // A fatal check, because the following lines index into the result.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wParam, static_cast<WPARAM>(index));
    EXPECT_EQ(chosen[0].lParam, static_cast<LPARAM>(field.m_hWnd.value));
    EXPECT_EQ(field.GetCurData(), L"3");
    // The reverse direction: item data picks the entry, and both the shown text and the data read
    // back must belong to it, wherever the map placed it.
    for (const auto& [text, data] : kinds) {
        field.SetSelByItemData(data);
        EXPECT_EQ(field.GetValue(), text);
        EXPECT_EQ(field.GetCurData(), data);
    }
}

TEST_F(PriceFieldOneTest, SetWindowTextAlwaysShowsAndReportsMatch)
{
    Make();
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"对手价", L"2" } });
    // The text is set on the field, not on its inner edit as in Make, so that it passes through
    // the field's own matching against the list. With a single entry the matching index can only
    // be 0.
    field.SetWindowTextW(L"对手价");
    ASSERT_EQ(host.Count(PriceKindChosenMsg), 1);
    EXPECT_EQ(host.Of(PriceKindChosenMsg)[0].lParam, 0);
    EXPECT_EQ(field.GetCurData(), L"2");
}

// Typing 10.2 replaces the 3456.2 from Make as the remembered number. The price kind then covers
// the text but not that memory, so the step gives 10.2 + 0.2 = 10.40.
TEST_F(PriceFieldOneTest, StepFromPriceKindStartsFromLastTypedValue)
{
    Make();
    TypeInto(field.GetEdit()->m_hWnd, L"10.2");
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"对手价", L"2" } });
    field.SetWindowTextW(L"对手价");
    field.AddDigital();
    EXPECT_EQ(field.GetValue(), L"10.40");
    EXPECT_GE(host.Count(PriceTextChangedMsg), 1);
}

struct RelativeCase {
    const char* name;
    const wchar_t* text;
    // A positive value calls AddDigital; anything else calls SubDigital.
    int direction;
    const wchar_t* expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class RelativeStepTest : public PriceFieldOneTest, public ::testing::WithParamInterface<RelativeCase> {};

// Make has set an increase of 0.2 and two decimals, yet 3 becomes 4 and not 3.20: the relative
// type steps by whole ticks and shows no decimals.
TEST_P(RelativeStepTest, TicksStepByOne)
{
    const RelativeCase& c = GetParam();
    Make(true);
    field.SetProfitLossPriceType(true);
    field.GetEdit()->SetWindowText(c.text);
    if (c.direction > 0) field.AddDigital();
    else field.SubDigital();
    EXPECT_EQ(field.GetValue(), c.expected);
}

// Text that is not a number counts as zero, so a step up gives 1. A step down would give -1 and is
// held at 0.
const RelativeCase kRelativeCases[] = {
    { "UpFromThree", L"3", 1, L"4" },
    { "DownFromThree", L"3", -1, L"2" },
    { "UpFromText", L"对手价", 1, L"1" },
    { "DownFromTextStaysZero", L"对手价", -1, L"0" },
};

INSTANTIATE_TEST_SUITE_P(Table, RelativeStepTest, ::testing::ValuesIn(kRelativeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mode given before Create decides which of the two pop-ups exists. The first press on the
// edit shows the panel and the second hides it.
TEST_F(PriceFieldOneTest, ProfitLossPanelTogglesAndForwardsItsLinks)
{
    Make(true);
    ASSERT_TRUE(field.m_pProfitLoss);
    EXPECT_FALSE(field.m_pPriceList);
    field.SetProfitLossPriceType(true);
    field.GetEdit()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(field.m_pProfitLoss->IsWindowVisible());
    EXPECT_TRUE(field.m_pProfitLoss->GetMode());
    EXPECT_EQ(host.Count(MsgEditDownMsg), 1);
    // This is the notification a clicked static control sends to its parent. The panel must pass
    // it on with the field's handle, not its own, so that the host can tell which field asked.
    field.m_pProfitLoss->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgProfitLoss::SettingLinkId, STN_CLICKED), 0);
    ASSERT_EQ(host.Count(ProfitLossSettingMsg), 1);
    EXPECT_EQ(host.Of(ProfitLossSettingMsg)[0].wParam, static_cast<WPARAM>(field.m_hWnd.value));
    field.GetEdit()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_FALSE(field.m_pProfitLoss->IsWindowVisible());
}

// The message is handed straight to PreTranslateMessage and never dispatched, so TRUE together
// with a changed value shows that the step happens there.
TEST_F(PriceFieldOneTest, WheelIsConsumedBeforeDispatchAndStepsOnce)
{
    Make();
    MSG msg {};
    msg.hwnd = field.GetEdit()->m_hWnd;
    msg.message = WM_MOUSEWHEEL;
    // The wheel distance is in the high word. 32767 is about 273 notches of 120, yet it counts as
    // one step.
    msg.wParam = MAKEWPARAM(0, 32767);
    EXPECT_TRUE(field.PreTranslateMessage(&msg));
    EXPECT_EQ(field.GetValue(), L"3456.40");
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(-32767));
    EXPECT_TRUE(field.PreTranslateMessage(&msg));
    EXPECT_EQ(field.GetValue(), L"3456.20");
    // Other messages must return FALSE, or the keyboard would stop reaching the edit.
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(field.PreTranslateMessage(&msg));
}

TEST_F(PriceFieldOneTest, WheelHandlerStepsFromLastTypedValue)
{
    Make();
    // SendMessage goes past PreTranslateMessage to the window's own wheel handler, which starts
    // from the typed number, so the price is typed here rather than set as text. The record is
    // then cleared so that only the wheel's message is counted.
    TypeInto(field.GetEdit()->m_hWnd, L"3456.2");
    host.received.clear();
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(5, 5));
    EXPECT_EQ(field.GetValue(), L"3456.40");
    EXPECT_EQ(host.Count(MsgEditDownMsg), 1);
}

}  // namespace
}  // namespace price_spin_edit1_test
}  // namespace inputtest
