// The amount spin edits: whole-number stepping with a minimum and saturation, the percent
// form, the number pads, the repeat of the version-1 buttons and the attached spin button.
#include "controls/VkAmountSpinEdit.h"
#include "inputs_fixture.h"

namespace inputtest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace amount_spin_edit_test {
namespace {

// The using-declarations make these inherited members public, so that tests can aim at the button
// rectangles and reach the inner edit and the pad. Nothing is overridden, so the behaviour tested
// is that of Base.
template <class Base>
class Peek : public Base {
public:
    using Base::m_pEdit;
    using Base::m_pNumPad;
    using Base::m_rcDown;
    using Base::m_rcUp;
};
using Amount2 = Peek<CVkAmountHSpinEdit2>;

// One step from a given text; a positive direction presses the up button, otherwise the down
// button.
struct AmountCase {
    const char* name;
    const wchar_t* text;
    int increase;
    int minimum;
    int direction;
    const wchar_t* expected;
};

// Negative text counts as 1 before the step: "-4" goes to 1 + 1 = 2 or 1 - 1 = 0, and the row
// starting from the smallest int also ends at 1 - 1 = 0. Text that is no number counts as 0.
// Twenty digits are first cut to 2147483647, and adding 10 leaves that value. A result under the
// minimum is raised to it: 2 - 5 = -3 gives 0.
const AmountCase kAmountCases[] = {
    { "PlusAddsIncrease", L"7", 5, 0, 1, L"12" },
    { "MinusSubtractsIncrease", L"7", 5, 0, -1, L"2" },
    { "MinusRaisedToMinimum", L"2", 5, 0, -1, L"0" },
    { "NegativeTextStepsUpFromOne", L"-4", 1, 0, 1, L"2" },
    { "NegativeTextStepsDownFromOne", L"-4", 1, 0, -1, L"0" },
    { "NoMultipleCheck", L"3", 5, 0, 1, L"8" },
    { "PercentKeepsItsSign", L"10%", 1, 0, 1, L"11%" },
    { "TextThatIsNoNumberReadsZero", L"abc", 1, 0, 1, L"1" },
    { "LargestIntSaturates", L"2147483647", 1, 0, 1, L"2147483647" },
    { "TwentyDigitsClampThenSaturate", L"12345678901234567890", 10, 0, 1, L"2147483647" },
    { "NegativeMinimumSaturatesBelow", L"-2147483648", 1, -2147483647 - 1, -1, L"0" },
    { "HugeIncreaseSaturates", L"5", 2147483647, 0, 1, L"2147483647" },
};

class AmountStepTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountStepTest, StepShowsWholeNumber)
{
    const AmountCase& c = GetParam();
    Host host;
    Amount2 field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 34), &host, 60, 61));
    field.SetIncrease(c.increase);
    field.SetMin(c.minimum);
    field.m_pEdit->SetWindowText(c.text);
    // Emptied after the text is set, so that the notifications counted below come from the step.
    host.received.clear();
    // Press and release hit the same point, 3 pixels inside the chosen button, making one complete
    // click.
    field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.direction > 0 ? field.m_rcUp.left + 3 : field.m_rcDown.left + 3, 5));
    field.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.direction > 0 ? field.m_rcUp.left + 3 : field.m_rcDown.left + 3, 5));
    EXPECT_EQ(field.GetValueStr(), c.expected);
    ASSERT_GE(host.Count(AmountTextChangedMsg2), 1);
    EXPECT_EQ(host.Of(AmountTextChangedMsg2)[0].wParam, static_cast<WPARAM>(field.m_hWnd.value));
}

INSTANTIATE_TEST_SUITE_P(Table, AmountStepTest, ::testing::ValuesIn(kAmountCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AmountFieldTest : public ::testing::Test {
protected:
    Host host;
    Amount2 field;

    void SetUp() override { ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 34), &host, 60, 61)); }
};

// Stepping keeps a percent sign that is in the text, while SetValue writes the bare number and so
// ends the percent form. The largest deltas in both directions still move the value by one.
TEST_F(AmountFieldTest, SetValueShowsAtOnceWithoutPercent)
{
    field.m_pEdit->SetWindowText(L"10%");
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 32767), MAKELPARAM(20, 20));
    EXPECT_EQ(field.GetValueStr(), L"11%");
    field.SetValue(20);
    EXPECT_EQ(field.GetValueStr(), L"20");
    EXPECT_EQ(field.GetValue(), 20);
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-32767)), MAKELPARAM(20, 20));
    EXPECT_EQ(field.GetValueStr(), L"19") << "one step whatever the delta";
}

// The messages go straight to the window, past the system's own blocking of input to disabled
// windows, so the control itself has to ignore them.
TEST_F(AmountFieldTest, DisabledFieldIgnoresWheelAndButtons)
{
    field.SetValue(5);
    field.EnableWindow(FALSE);
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(20, 20));
    field.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(field.m_rcUp.left + 3, 5));
    EXPECT_EQ(field.GetValueStr(), L"5");
}

TEST_F(AmountFieldTest, ClickIntoEditOpensOneNumberPadUntilItCloses)
{
    ClickAt(HWND(), 20, 20);
    ASSERT_TRUE(field.m_pNumPad);
    // A plain pointer into what the field's smart pointer holds. It is stale once the pad has
    // closed, which is why it is fetched again after the pad is reopened.
    CNumDlg2* first = field.m_pNumPad.get();
    EXPECT_TRUE(first->IsWindowVisible());
    CRect pad;
    first->GetWindowRect(&pad);
    // The pad opens at the field's lower left corner: left 10, bottom 34.
    EXPECT_EQ(pad.TopLeft(), CPoint(10, 34));
    ClickAt(HWND(), 20, 20);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(field.m_pNumPad) << "a click outside the pad, into the edit too, closes it and opens no second one";
    ClickAt(HWND(), 20, 20);
    ASSERT_TRUE(field.m_pNumPad);
    first = field.m_pNumPad.get();
    first->SendMessage(WM_COMMAND, MAKEWPARAM(3005, BN_CLICKED), 0);
    // The closed pad goes away while messages are handled, so the pointer is checked only after
    // the queue has been emptied.
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(field.GetValueStr(), L"20");
    EXPECT_FALSE(field.m_pNumPad) << "the closed pad is destroyed";
}

TEST_F(AmountFieldTest, ClearEmptiesAndTells)
{
    field.SetValue(3);
    host.received.clear();
    field.ClearAmountEdit();
    EXPECT_EQ(field.GetValueStr(), L"");
    EXPECT_GE(host.Count(AmountTextChangedMsg2), 1);
}

// In the vertical form the buttons take the right 24 of 60 pixels, from 36 on, and share pixel row
// 12: up covers 0 to 13, down 12 to 24. In the horizontal form the edit ends at 51 of 100, leaving
// the rest to the buttons.
TEST(AmountFieldGeometryTest, VerticalStacksTheButtons)
{
    Host host;
    Peek<CVkAmountVSpinEdit2> field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &host, 60, 61));
    EXPECT_EQ(CRect(field.m_rcUp), CRect(36, 0, 60, 13));
    EXPECT_EQ(CRect(field.m_rcDown), CRect(36, 12, 60, 24));
    Amount2 h;
    ASSERT_TRUE(h.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 54), &host, 62, 63));
    CRect edit;
    h.m_pEdit->GetWindowRect(&edit);
    EXPECT_EQ(edit, CRect(2, 31, 51, 53));
}

class AmountOneTest : public ::testing::Test {
protected:
    Host host;
    Peek<CVkAmountHSpinEdit> field;

    void SetUp() override
    {
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 24), &host, 70, 71));
        platform::headless::AdvanceClock(1);
        // Messages sent during creation are dropped, so the exact counts in the tests start from
        // zero.
        host.received.clear();
    }
    POINT Centre(const RECT& r) const { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    // Moving the clock only makes timers due; the pump afterwards lets their messages be handled.
    void Tick(int ms)
    {
        platform::headless::AdvanceClock(static_cast<std::uint64_t>(ms));
        platform::headless::PumpUntilIdle();
    }
};

// Minus does not take this version below 1, yet the parent is told although the number is the
// same.
TEST_F(AmountOneTest, MinusFromOneStaysOneAndTells)
{
    field.SetValue(1);
    host.received.clear();
    const POINT p = Centre(field.m_rcDown);
    field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    field.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(TextOf(field.GetEdit()->m_hWnd), L"1");
    ASSERT_GE(host.Count(AmountTextChangedMsg), 1);
    EXPECT_EQ(host.Of(AmountTextChangedMsg)[0].wParam, static_cast<WPARAM>(field.m_hWnd.value));
    EXPECT_EQ(host.Count(MsgEditDownMsg), 1);
}

TEST_F(AmountOneTest, WheelNotchStepsOnce)
{
    field.SetValue(37);
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(5, 5));
    EXPECT_EQ(field.GetValue(), 38);
    MSG msg {};
    msg.hwnd = field.GetEdit()->m_hWnd;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(-32767));
    // The wheel over the inner edit is taken before dispatch; the true result means the message
    // goes no further, so the value steps once, from 38 to 37.
    EXPECT_TRUE(field.PreTranslateMessage(&msg));
    EXPECT_EQ(field.GetValue(), 37);
}

// The press steps at once, 10 to 11. Nothing more has happened after 100 ms; at 150 ms the value
// is 12 and at 200 ms 13, so the first wait is longer than the later ones.
TEST_F(AmountOneTest, HeldButtonRepeatsAndStopsWhenCaptureGoes)
{
    field.SetValue(10);
    const POINT p = Centre(field.m_rcUp);
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::MouseDown(p.x, p.y);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(field.GetValue(), 11);
    Tick(100);
    EXPECT_EQ(field.GetValue(), 11);
    Tick(50);
    EXPECT_EQ(field.GetValue(), 12);
    Tick(50);
    EXPECT_EQ(field.GetValue(), 13);
    // Cancelling the mode takes the capture away and must end the repeat: a further second adds
    // nothing, though the mouse button is still down.
    field.SendMessage(WM_CANCELMODE);
    Tick(1000);
    EXPECT_EQ(field.GetValue(), 13);
    // Releases the simulated button so that it is not left held for later tests.
    platform::headless::MouseUp(p.x, p.y);
    platform::headless::PumpUntilIdle();
}

// This version's pad is hidden and shown again, so the pointer may still be used after the second
// click closes it. The ninth number given appears on item 3008. A click on the setting link
// reaches the parent with the field's handle, not the pad's.
TEST_F(AmountOneTest, EditClickTogglesPadAndSettingReachesParent)
{
    std::vector<std::wstring> numbers { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9" };
    field.SetKeyboardNum(numbers);
    field.GetEdit()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ASSERT_TRUE(field.m_pNumPad->IsWindowVisible());
    CString text;
    field.m_pNumPad->GetDlgItemText(3008, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"9");
    EXPECT_EQ(host.Count(MsgEditDownMsg), 1);
    field.m_pNumPad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNum::SettingLinkId, STN_CLICKED), 0);
    ASSERT_EQ(host.Count(NumPadSettingMsg), 1);
    EXPECT_EQ(host.Of(NumPadSettingMsg)[0].wParam, static_cast<WPARAM>(field.m_hWnd.value));
    field.GetEdit()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_FALSE(field.m_pNumPad->IsWindowVisible());
}

TEST(AmountSpinEditTest, SpinHalvesStepTheEdit)
{
    Host host;
    CVkAmountSpinEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 130, 40), &host, 80));
    // The spin button is a child of the host and not of the edit; its id is the edit's 80 plus
    // 1000.
    CWnd* spin = host.GetDlgItem(1080);
    ASSERT_NE(spin, nullptr);
    // The press alone steps, without a release. In a control 30 high, y = 3 falls in the upper
    // half and y = 26 in the lower.
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    EXPECT_EQ(TextOf(field.m_hWnd), L"1");
    field.SetWindowText(L"0");
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 26));
    // Down from 0 stays at 0.
    EXPECT_EQ(TextOf(field.m_hWnd), L"0");
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(20, 20));
    EXPECT_EQ(TextOf(field.m_hWnd), L"1");
}

}  // namespace
}  // namespace amount_spin_edit_test
}  // namespace inputtest
