/*
 * Shows, moves and hides a real tool-tip window on the headless platform and checks its place,
 * size, timer, kept text and pixels. The fixture creates the window before each test and destroys
 * it afterwards. Time moves by hand: Wait advances the clock and then pumps, so that due timers
 * fire. A tip ignores a Show with the text it already holds, so tests that repeat a text hide the
 * tip or measure in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/ToolTip.h"
#include "golden_sample.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace hl = platform::headless;

namespace {

// The using declarations make the inherited members readable for the tests and change no
// behaviour.
class ProbeTip : public CToolTip {
public:
    using CToolTip::m_nLineHeight;
    using CToolTip::m_nTimerID;
    using CToolTip::m_pszText;
};

class ShownTip : public testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs without a window.
    void SetUp() override { ASSERT_EQ(tip.Create(RECT {}, nullptr, 0), 1); }
    void TearDown() override
    {
        tip.DestroyWindow();
        hl::PumpUntilIdle();
    }

    RECT Where() const
    {
        RECT r {};
        GetWindowRect(tip.GetSafeHwnd(), &r);
        return r;
    }
    bool Visible() const { return IsWindowVisible(tip.GetSafeHwnd()); }
    void Wait(std::uint64_t ms)
    {
        // The clock has to move first, since pumping before it would find no timer due.
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }

    ProbeTip tip;
};

}  // namespace

TEST_F(ShownTip, MeasuresOnlyCrLfTerminatedLines)
{
    const SIZE space = tip.GetTextExtent(L" ");
    const SIZE wide = tip.GetTextExtent(L"wider line");
    ASSERT_GT(space.cy, 0);

    struct Case {
        const wchar_t* text;
        SIZE want;
    } const cases[] = {
        { L"ab", { 5, 2 } },                                           // no CR LF: nothing counts
        { L"\r\n", { space.cx + 5, space.cy + 2 } },                   // an empty line is a space
        { L"a\r\nwider line\r\n", { wide.cx + 5, 2 * wide.cy + 2 } },  // widest line, heights summed
        { L"wider line\r\ntail", { wide.cx + 5, wide.cy + 2 } },       // the tail is left out
        { L"a\rb\n", { 5, 2 } },                                       // a lone CR or LF ends nothing
    };
    for (const Case& c : cases) {
        const SIZE got = tip.CalcSize(c.text);
        EXPECT_EQ(got.cx, c.want.cx) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(got.cy, c.want.cy) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(tip.m_pszText[0], L'\0');  // measuring shows nothing
    }
    // Null is measured like a text without lines.
    EXPECT_EQ(tip.CalcSize(nullptr).cx, 5);
}

TEST_F(ShownTip, ShowPlacesTheTipAtThePointWithTheMeasuredSize)
{
    // Measured before Show, because CalcSize clears the text that the tip holds.
    const SIZE size = tip.CalcSize(L"price 12.30\r\n");
    POINT pt { 40, 60 };
    tip.Show(L"price 12.30\r\n", &pt, 0);
    EXPECT_TRUE(tip.IsShow());
    EXPECT_TRUE(Visible());
    const RECT r = Where();
    EXPECT_EQ(r.left, 40);  // a limit of 0 leaves the point alone
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, size.cy);

    // Past the right limit the tip ends on it, and the caller learns where it went.
    tip.Hide();
    POINT near { 90, 10 };
    // The third argument is the right limit. A tip 65 wide at 90 would end at 155, so it moves to
    // 100 - 65 = 35, and that is written back into the point.
    tip.Show(L"price 12.30\r\n", &near, 100);
    EXPECT_EQ(near.x, 100 - size.cx);
    EXPECT_EQ(Where().left, 100 - size.cx);
    POINT inside { 10, 10 };
    // Without this Hide the next Show would be skipped as a repeat and its point left untouched
    // for the wrong reason.
    tip.Hide();
    tip.Show(L"price 12.30\r\n", &inside, 1000);
    EXPECT_EQ(inside.x, 10);
}

TEST_F(ShownTip, TheSameTextTwiceNeitherMovesTheTipNorRestartsItsTimer)
{
    POINT pt { 10, 10 };
    tip.Show(L"a\r\n", &pt, 0);
    Wait(300);
    POINT other { 200, 200 };
    tip.Show(L"a\r\n", &other, 0);
    EXPECT_EQ(Where().left, 10);
    // The hide delay is 500 ms. Counted from the first Show it has run out at 550, but a restart
    // at 300 would have kept the tip up until 800.
    Wait(250);  // 550 ms after the first Show
    EXPECT_FALSE(tip.IsShow());
    EXPECT_FALSE(Visible());
    EXPECT_EQ(tip.m_nTimerID, 0u);

    // Measuring in between forgets the shown text, so the next Show places the tip again.
    tip.SetHideTimer(0);
    tip.Show(L"a\r\n", &pt, 0);
    tip.CalcSize(L"b\r\n");
    tip.Show(L"a\r\n", &other, 0);
    EXPECT_EQ(Where().left, 200);
}

TEST_F(ShownTip, HideTimerZeroKeepsShowButNotShowEx)
{
    tip.SetHideTimer(0);
    POINT pt { 10, 10 };
    tip.Show(L"stays\r\n", &pt, 0);
    EXPECT_EQ(tip.m_nTimerID, 0u);
    Wait(5000);
    EXPECT_TRUE(tip.IsShow());
    EXPECT_TRUE(Visible());

    POINT ex { 50, 50 };
    // ShowEx uses its own 500 ms even though the delay is set to 0: the tip is still there after
    // 499 and gone one millisecond later.
    tip.ShowEx(L"goes\r\n", &ex, 0);
    EXPECT_EQ(Where().top, 70);  // 20 below the point
    Wait(499);
    EXPECT_TRUE(Visible());
    Wait(1);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(tip.IsShow());
}

TEST_F(ShownTip, ShowExModeTwoEndsTheTipLeftOfThePoint)
{
    const SIZE size = tip.CalcSize(L"left\r\n");
    POINT pt { 300, 40 };
    tip.ShowEx(L"left\r\n", &pt, 2);
    // In mode 2 the tip ends two pixels left of the point: a width of 50 gives 300 - 50 - 2 = 248.
    // The top is again 20 below, 40 + 20 = 60.
    EXPECT_EQ(pt.x, 300 - size.cx - 2);
    const RECT r = Where();
    EXPECT_EQ(r.left, pt.x);
    EXPECT_EQ(r.top, 60);
}

TEST_F(ShownTip, EmptyTextMouseMoveAndHideTakeTheTipAway)
{
    POINT pt { 100, 100 };
    tip.SetHideTimer(0);
    tip.Show(L"x\r\n", &pt, 0);
    tip.Show(L"", &pt, 0);
    EXPECT_FALSE(tip.IsShow());
    EXPECT_EQ(tip.m_pszText[0], L'\0');

    // Shown again first, so that the null text has a visible tip to take away.
    tip.Show(L"x\r\n", &pt, 0);
    tip.Show(nullptr, &pt, 0);
    EXPECT_FALSE(Visible());

    tip.Show(L"over the tip\r\n", &pt, 0);
    // The tip's corner is at (100, 100), so this position lies just inside it.
    hl::MouseMove(103, 103);
    hl::PumpUntilIdle();
    EXPECT_FALSE(tip.IsShow());
    EXPECT_FALSE(Visible());
}

TEST_F(ShownTip, LongTextsAreKeptUpTo4095Characters)
{
    tip.SetHideTimer(0);
    POINT pt { 0, 0 };
    // Without CR LF this text measures as no lines, but it is still kept in full.
    const std::wstring whole(4095, L'x');
    tip.Show(whole.c_str(), &pt, 0);
    EXPECT_EQ(std::wstring(tip.m_pszText), whole);

    tip.Hide();
    // The y's and the first CR LF take 4092 places, so the cut at 4095 leaves three of the z's.
    const std::wstring longer = std::wstring(4090, L'y') + L"\r\nzzzzzzzzzz\r\n";
    tip.Show(longer.c_str(), &pt, 0);
    EXPECT_EQ(std::wstring(tip.m_pszText), longer.substr(0, 4095));
}

TEST_F(ShownTip, TheTipHandsTheFocusBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                               HWND(), HMENU()));
    // The owner must hold the focus first, otherwise there would be nothing to hand back.
    owner.SetFocus();
    ASSERT_EQ(GetFocus(), owner.GetSafeHwnd());
    tip.SetFocus();
    EXPECT_EQ(GetFocus(), owner.GetSafeHwnd());
    owner.DestroyWindow();
}

TEST_F(ShownTip, DestroyWindowStopsTheHideTimer)
{
    POINT pt { 0, 0 };
    tip.Show(L"t\r\n", &pt, 0);
    EXPECT_NE(tip.m_nTimerID, 0u);
    // TearDown calls DestroyWindow once more on this tip, so a second call has to be harmless.
    tip.DestroyWindow();
    EXPECT_EQ(tip.m_nTimerID, 0u);
    Wait(1000);  // no timer left to fire on a dead window
}

TEST_F(ShownTip, TwoLineTipMatchesTheKeptImage)
{
    // Without a delay of 0 the hide timer could remove the tip before it is captured.
    tip.SetHideTimer(0);
    POINT pt { 30, 30 };
    tip.Show(L"最新 12.34\r\nVolume 5600\r\n", &pt, 0);
    hl::PumpUntilIdle();
    const HWND hwnd = tip.GetSafeHwnd();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    // Written on every run, so the actual picture is at hand when the comparison fails.
    hl::CaptureWindowToPng(hwnd, (std::filesystem::temp_directory_path() / "tooltip_two_lines.png").string());
    const std::string golden = std::string(TOOLTIP_GOLDEN_DIR) + "/tooltip_two_lines.png";
    // With this variable set the kept image is replaced first, and the comparison below then runs
    // against the new file.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(hl::CaptureWindowToPng(hwnd, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);

    // The text on a trailing part without CR LF is not drawn: only the fill and the frame.
    tip.Hide();
    tip.Show(L"ab", &pt, 0);
    hl::PumpUntilIdle();
    const platform::PixelBuffer plain = hl::CaptureWindow(hwnd);
    ASSERT_EQ(plain.width, 5);
    ASSERT_EQ(plain.height, 2);
    // At 5 by 2 pixels the frame's top and bottom rows are the whole window. The mask drops the
    // high byte, which is not part of the colour.
    for (std::uint32_t px : plain.pixels) EXPECT_EQ(px & 0xFFFFFF, 0u);  // all frame
}
