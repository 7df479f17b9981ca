// The spin buttons: stepping the buddy's number, the messages to the buddy, the blocked
// up-down position, the scaled size and the drawn arrows.
#include "controls/VKTCtrlConfig.h"
#include "controls/VkSpin.h"
#include "inputs_fixture.h"
#include "sdk/util/DpiScale.h"

namespace inputtest {
namespace {

// A buddy edit that keeps what the spin button tells it.
class Buddy : public CEdit {
public:
    // Messages in order of arrival, so a test can check their sequence as well as their number.
    std::vector<Received> got;
    // Where the buddy writes its answer when it is asked before a step. Null means that it only
    // records the message.
    double* valueToSet { nullptr };
    double answer { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Covers both generations: the MsgEdit pair comes from the first spin and the pair ending
        // in Msg2 from the second. Everything else goes to the edit as usual.
        if (message == MsgEditDownMsg || message == MsgEditLeaveMsg || message == SpinBeforeStepMsg2 ||
            message == SpinTextWrittenMsg2) {
            got.push_back({ message, wParam, lParam });
            // Only the message before a step is answered. The one after it comes when the text is
            // already written, too late to choose a start value.
            if (valueToSet && (message == MsgEditDownMsg || message == SpinBeforeStepMsg2)) *valueToSet = answer;
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

// The middle row, 15, belongs to neither half.
constexpr int SpinHeight = 30;

// Holds a spin of either generation beside its buddy, inside one host. The host is declared first
// and so destroyed last, after both children.
template <class Spin>
struct SpinRig {
    Host host;
    Buddy buddy;
    Spin spin;

    // Without a buddy the edit is still created but not linked, so a test can show that its text
    // stays as it was. EXPECT_TRUE is used because the ASSERT macros cannot return from a
    // constructor.
    explicit SpinRig(bool withBuddy = true)
    {
        EXPECT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 40), &host, 5));
        EXPECT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(110, 10, 130, 10 + SpinHeight), &host, 1005));
        if (withBuddy) spin.SetBuddy(&buddy);
    }
    // Sends a full click straight to the spin, in its own client coordinates. A y above the middle
    // steps up and one below it steps down.
    void PressAt(int y)
    {
        spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
        spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, y));
        platform::headless::PumpUntilIdle();
    }
};

struct SelfCase {
    const char* name;
    const wchar_t* text;
    int y;
    const wchar_t* expected;
    int beforeDirection;  // 0: no message before the step
};

// The step is added first and the fraction then dropped: 2.7 up gives 3.7 and shows 3, 2.7 down
// gives 1.7 and shows 1. Text that is not a number counts as 0 after the buddy has been asked, and
// a step down from there stops at 0. A number too large for an int ends at 2147483647.
const SelfCase kSelfCases[] = {
    { "UpperHalfStepsUpAndTruncates", L"2.7", 3, L"3", 0 },
    { "LowerHalfStepsDown", L"2.7", 25, L"1", 0 },
    { "MiddleRowChangesNothing", L"2.7", SpinHeight / 2, L"2.7", 0 },
    { "EmptyLowerHalfStaysZero", L"", 25, L"0", -1 },
    { "EmptyUpperHalfAsksFirst", L"", 3, L"1", 1 },
    { "PriceKindAsksFirst", L"市价", 3, L"1", 1 },
    { "TwentyDigitsClampToInt", L"12345678901234567890", 3, L"2147483647", 0 },
};

class SpinSelfTest : public ::testing::TestWithParam<SelfCase> {};

TEST_P(SpinSelfTest, ClickStepsBuddyText)
{
    const SelfCase& c = GetParam();
    SpinRig<CSpinSelfCtrl> rig;
    rig.buddy.SetWindowText(c.text);
    // Only what the click itself causes is to be compared.
    rig.buddy.got.clear();
    rig.PressAt(c.y);
    EXPECT_EQ(TextOf(rig.buddy.m_hWnd), c.expected);
    std::vector<UINT> expected;
    if (c.beforeDirection) expected.push_back(MsgEditDownMsg);
    // A click on the middle row writes no text, so no message after the step is due either.
    if (c.y != SpinHeight / 2) expected.push_back(MsgEditLeaveMsg);
    std::vector<UINT> got;
    for (const Received& r : rig.buddy.got) got.push_back(r.message);
    EXPECT_EQ(got, expected);
    if (c.beforeDirection) {
        // wParam is unsigned, so the cast back to int is what makes the downward direction read as
        // -1.
        EXPECT_EQ(static_cast<int>(rig.buddy.got[0].wParam), c.beforeDirection);
    }
}

// The case name becomes the last part of the test's name, so names in the table must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SpinSelfTest, ::testing::ValuesIn(kSelfCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpinSelfOwnerTest, BuddyMaySetTheStartValue)
{
    SpinRig<CSpinSelfCtrl> rig;
    rig.spin.m_dStep = 0.2;
    rig.spin.m_strFormat = L"%.2f";
    // The buddy writes straight into the spin's value while the spin is asking, so the step starts
    // from the answer: 10.2 + 0.2, written with two decimals, is 10.40. The text itself holds no
    // number to start from.
    rig.buddy.valueToSet = &rig.spin.m_dValue;
    rig.buddy.answer = 10.2;
    rig.buddy.SetWindowText(L"对手价");
    rig.PressAt(3);
    EXPECT_EQ(TextOf(rig.buddy.m_hWnd), L"10.40");
}

TEST(SpinSelfOwnerTest, NoOrDisabledBuddyDoesNothing)
{
    SpinRig<CSpinSelfCtrl> lone(false);
    lone.buddy.SetWindowText(L"5");
    lone.PressAt(3);
    EXPECT_EQ(TextOf(lone.buddy.m_hWnd), L"5");

    SpinRig<CSpinSelfCtrl> rig;
    rig.buddy.SetWindowText(L"5");
    // A disabled buddy must get neither a new text nor a message.
    rig.buddy.EnableWindow(FALSE);
    rig.PressAt(3);
    EXPECT_EQ(TextOf(rig.buddy.m_hWnd), L"5");
    EXPECT_TRUE(rig.buddy.got.empty());
}

TEST(SpinSelfOwnerTest, FirstGenerationBlocksTheStandardPosition)
{
    SpinRig<CSpinSelfCtrl> rig;
    // With a range and a position inside it, a plain up-down control would move on a click and
    // send WM_VSCROLL to its parent. The count of 0 below shows that this path is blocked, while
    // the buddy's own text still steps from 7 to 8.
    rig.spin.SetRange32(0, 100);
    rig.spin.SendMessage(UDM_SETPOS32, 0, 50);
    rig.buddy.SetWindowText(L"7");
    // Cleared after the setup, so the count covers the click alone.
    rig.host.received.clear();
    rig.PressAt(3);
    EXPECT_EQ(rig.host.Count(WM_VSCROLL), 0);
    EXPECT_EQ(TextOf(rig.buddy.m_hWnd), L"8");
}

TEST(SpinSelfOwnerTest, SecondGenerationTellsWithItsOwnMessagesAndLetsUpDownWork)
{
    SpinRig<CSpinSelfCtrl2> rig;
    rig.spin.SetRange32(0, 100);
    rig.buddy.SetWindowText(L"");
    rig.host.received.clear();
    rig.PressAt(3);
    EXPECT_EQ(TextOf(rig.buddy.m_hWnd), L"1");
    ASSERT_EQ(rig.buddy.got.size(), 2u);
    EXPECT_EQ(rig.buddy.got[0].message, SpinBeforeStepMsg2);
    EXPECT_EQ(rig.buddy.got[1].message, SpinTextWrittenMsg2);
    // At least one, because an up-down control may send more than one scroll message for a click.
    EXPECT_GE(rig.host.Count(WM_VSCROLL), 1);
}

class ScaledScreen : public ::testing::Test {
protected:
    // The reader is process-wide, so leaving the fake one in place would change the size of spins
    // in later tests.
    void TearDown() override { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }
};

TEST_F(ScaledScreen, SecondGenerationSpinTakesItsScaledSize)
{
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        // 120 against the standard 96 is a scale of 125 percent.
        x = y = 120;
        return true;
    });
    Host host;
    CSpinButtonCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 60), &host, 9));
    CVkSpin2 spin;
    // Detach gives up the handle, so `plain` no longer destroys the window when it goes out of
    // scope and the new object can take it over.
    ASSERT_TRUE(spin.SubclassWindow(plain.Detach()));
    CRect r;
    spin.GetWindowRect(&r);
    // The window was made 30 by 50, so this size comes from taking it over. The position stays as
    // it was.
    EXPECT_EQ(r.Size(), CSize(18, 25));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 10));
}

class SpinLookTest : public ::testing::Test {
protected:
    Host host { false, 40, 40 };
    CVkSpin2 spin;

    void SetUp() override
    {
        CSpinButtonCtrl plain;
        ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 14, 20), &host, 9));
        ASSERT_TRUE(spin.SubclassWindow(plain.Detach()));
        // Fixed colours keep the pictures independent of whichever theme values were loaded
        // before.
        CVKTCtrlConfig2::m_sclrEditBorder = RGB(200, 205, 214);
        CVKTCtrlConfig2::m_sclrEditBorderDisabled = RGB(225, 228, 232);
        // Taking over the window gives it its own scaled size, as the test above shows, so the
        // size for the pictures has to be set afterwards.
        spin.MoveWindow(0, 0, 20, 36);
        // The point lies outside the 40 by 40 host, so no half starts out hot.
        platform::headless::MouseMove(300, 300);
        platform::headless::PumpUntilIdle();
    }
};

TEST_F(SpinLookTest, ArrowsAtRestAndWithLowerHalfHot)
{
    ExpectWindowLikeGolden(spin.m_hWnd, "spin2_rest.png");
    // The spin is 36 high, so y = 30 is well inside the lower half.
    platform::headless::MouseMove(10, 30);
    platform::headless::PumpUntilIdle();
    ExpectWindowLikeGolden(spin.m_hWnd, "spin2_lower_hot.png");
}

TEST_F(SpinLookTest, SmallSpinUsesTheLeastArrowSize)
{
    spin.MoveWindow(0, 0, 14, 20);
    ExpectWindowLikeGolden(spin.m_hWnd, "spin2_small.png");
}

}  // namespace
}  // namespace inputtest

namespace inputtest {
namespace {

// CVkSpin shows the theme picture of its state: 0 at rest, 2 while a half is hot, the pressed
// half's number while it is also hot, 5 while disabled.
class PictureSpinTest : public ::testing::Test {
protected:
    Host host { false, 60, 60 };
    CVkSpin spin;
    // The red value is 10 * (index + 1), so one captured pixel tells which picture was drawn. No
    // picture uses 0, which keeps an unpainted black window apart from picture 0.
    const COLORREF colors[6] = { RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0), RGB(50, 0, 0), RGB(60, 0, 0) };
    HBITMAP saved[6] {};

    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            saved[i] = CVKTCtrlConfig::m_shSpin[i];
            // A 32-bit bitmap keeps red in bits 16 to 23, while GetRValue returns it in the low
            // byte, hence the shift.
            const std::uint32_t pixel = GetRValue(colors[i]) << 16;
            std::vector<std::uint32_t> bits(4 * 4, pixel);
            CVKTCtrlConfig::m_shSpin[i] = CreateBitmap(4, 4, 1, 32, bits.data());
        }
        CSpinButtonCtrl plain;
        ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 30), &host, 9));
        ASSERT_TRUE(spin.SubclassWindow(plain.Detach()));
        platform::headless::MouseMove(300, 300);
        platform::headless::PumpUntilIdle();
    }
    void TearDown() override
    {
        for (int i = 0; i < 6; ++i) {
            // The static slot holds the only handle to the test's bitmap, so it is deleted before
            // the old handle is put back.
            DeleteObject(CVKTCtrlConfig::m_shSpin[i]);
            CVKTCtrlConfig::m_shSpin[i] = saved[i];
        }
    }
    int Shown()
    {
        // The repaint happens inside this call, so the capture shows the current state and no
        // messages need to be pumped.
        spin.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::uint32_t red = (platform::headless::CaptureWindow(spin.m_hWnd).at(8, 8) >> 16) & 0xFF;
        // Turns the colour back into the index: red 30 gives 3 - 1 = 2, and black gives -1, which
        // matches no picture.
        return static_cast<int>(red) / 10 - 1;
    }
};

TEST_F(PictureSpinTest, PictureFollowsHotPressedAndDisabled)
{
    EXPECT_EQ(Shown(), 0);
    spin.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 3));
    EXPECT_EQ(spin.GetHotPart(), 1);
    EXPECT_EQ(Shown(), 2);
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    EXPECT_EQ(Shown(), 1);
    // The upper half stays pressed while the mouse moves over the lower one. Pressed and hot now
    // differ, so the spin falls back to its rest picture.
    spin.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 25));
    EXPECT_EQ(Shown(), 0) << "pressed upper, hot lower";
    spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 25));
    spin.EnableWindow(FALSE);
    EXPECT_EQ(Shown(), 5);
}

}  // namespace
}  // namespace inputtest
