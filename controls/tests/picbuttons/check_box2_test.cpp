// The check box on its own window class: the mark's frames and the caption's place, and its
// press loop, driven by steps that run while the loop holds the mouse: toggling, cancelling,
// the notification, and the loop's end when the program quits or the control is destroyed.
#include <algorithm>

#include "controls/VkCheckBox2.h"
#include "picbuttons_fixture.h"

namespace {

using picbtn::FrameColor;
using picbtn::StepWindow;
namespace hl = picbtn::hl;

// Runs CVkCheckBox2 in a real window on the recording host and judges it by captured pixels, the
// commands the host received, the mouse capture and the check state. Make creates the box with a
// strip of eight frames, and Mark turns the middle of the mark into a colour that names the frame
// shown. The press tests go through PressAndRun, whose first step presses the mouse; the box then
// pumps messages in its own loop, and the paints of the step window run the remaining steps inside
// that loop. Values read in a step are kept in locals and checked after the loop has ended.
class CheckBox2Test : public picbtn::Buttons {
protected:
    CheckBox2Test() : marks(picbtn::Strip(8, 16, 16)) {}

    void Make(CVkCheckBox2& box, const wchar_t* caption, int height = 16, UINT id = 60)
    {
        // The null class name leaves the choice of window class to the control. A failed assertion
        // returns from this helper alone, so the calling test would still go on.
        ASSERT_TRUE(box.CreateEx(WS_EX_TRANSPARENT, nullptr, caption, WS_CHILD | WS_VISIBLE,
                                 CRect(10, 10, 130, 10 + height), &host, id));
        // The box gets a bare pointer while the fixture keeps the strip. A box local to a test is
        // destroyed before the fixture's members, so the picture outlives it.
        box.SetCheckImage(marks.get());
        box.Invalidate();
        hl::PumpUntilIdle();
    }
    // The shown frame: the colour in the middle of the mark.
    static COLORREF Mark(const CVkCheckBox2& box)
    {
        ::UpdateWindow(box.m_hWnd);
        const platform::PixelBuffer shot = hl::CaptureWindow(box.m_hWnd);
        const std::uint32_t p = shot.at(8, 8);
        // The capture holds red in bits 16 to 23 and blue in the lowest byte, the reverse of a
        // COLORREF: 0xC86428 becomes RGB(200, 100, 40).
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    static POINT At(const CWnd& wnd, int x, int y) { return ctltest::Screen(wnd, x, y); }
    int Clicks() const
    {
        int clicks = 0;
        for (const picbtn::Command& c : host.commands) clicks += c.code == BN_CLICKED ? 1 : 0;
        return clicks;
    }
    // Presses inside the box; the remaining steps run while its loop holds the mouse.
    void PressAndRun(CVkCheckBox2& box, std::vector<std::function<void()>> steps)
    {
        // The point is worked out before any step runs and copied into the first one, so box is
        // not touched again here and a later step may delete it.
        const POINT inside = At(box, 8, 8);
        steps.insert(steps.begin(), [inside] {
            hl::MouseMove(inside.x, inside.y);
            hl::MouseDown(inside.x, inside.y);
        });
        StepWindow script(std::move(steps));
        hl::PumpUntilIdle();
        // Steps left over would mean the script stalled, and the checks after it would be looking
        // at a press that never got that far.
        EXPECT_TRUE(script.Done());
    }

    std::unique_ptr<Gdiplus::Bitmap> marks;
};

TEST_F(CheckBox2Test, MarkIsTheControlsHeightSquareAndTheCaptionStartsTenAfterIt)
{
    CVkCheckBox2 box;
    Make(box, L"WWWW");
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(box.m_hWnd);
    // A column counts as dark when one of its 16 pixels has both red and green under 100, which
    // finds the caption's strokes on the white ground.
    auto dark = [&](int x) {
        for (int y = 0; y < 16; ++y)
            if (((shot.at(x, y) >> 8) & 0xFF) < 100 && ((shot.at(x, y) >> 16) & 0xFF) < 100) return true;
        return false;
    };
    EXPECT_EQ(Mark(box), FrameColor(0));
    // (15, 15) is the last pixel of a 16 x 16 mark, so a smaller mark would show another colour
    // here.
    const std::uint32_t edge = shot.at(15, 15) & 0xFFFFFF;
    EXPECT_EQ(RGB(edge >> 16, (edge >> 8) & 0xFF, edge & 0xFF), FrameColor(0)) << "16 x 16";
    EXPECT_EQ(shot.at(16, 2) & 0xFFFFFF, 0xFFFFFFu) << "the parent's brush under the rest";
    int first = -1;
    for (int x = 16; x < 120 && first < 0; ++x)
        if (dark(x)) first = x;
    // 16 for the mark and 10 for the gap give 26; the two extra pixels allow for blank space at
    // the left of the first glyph.
    EXPECT_GE(first, 26);
    EXPECT_LE(first, 28) << "the caption from x = 26";

    // Without a picture there is no mark and the caption starts at the left edge.
    box.SetCheckImage(nullptr);
    box.Invalidate();
    hl::PumpUntilIdle();
    const platform::PixelBuffer bare = hl::CaptureWindow(box.m_hWnd);
    int start = -1;
    for (int x = 0; x < 40 && start < 0; ++x)
        for (int y = 0; y < 16; ++y)
            if (((bare.at(x, y) >> 8) & 0xFF) < 100 && ((bare.at(x, y) >> 16) & 0xFF) < 100) start = x;
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 2);
}

TEST_F(CheckBox2Test, FramesFollowCheckHoverAndEnabling)
{
    CVkCheckBox2 box;
    Make(box, L"x");
    // Nothing invalidates the box after this call, so the next Mark sees the new frame because
    // SetCheck itself asks for the repaint. With the checks below, frames 3 and 4 are checked at
    // rest and hovered, 6 and 7 disabled without and with the check.
    box.SetCheck(true);
    EXPECT_EQ(Mark(box), FrameColor(3));
    Move(box, 8, 8);
    EXPECT_EQ(Mark(box), FrameColor(4));
    Move(host, 250, 150);
    EXPECT_EQ(Mark(box), FrameColor(3));
    box.EnableWindow(FALSE);
    EXPECT_EQ(Mark(box), FrameColor(7));
    box.SetCheck(false);
    EXPECT_EQ(Mark(box), FrameColor(6));
    EXPECT_TRUE(host.commands.empty()) << "SetCheck sends nothing";
}

TEST_F(CheckBox2Test, DisabledCaptionIsGrey)
{
    CVkCheckBox2 box;
    Make(box, L"WWWW");
    box.SetTextColor(RGB(0, 0, 0));
    // Gives the lowest red value right of x = 26, clear of the mark. The wide strokes of the W
    // hold pixels of the full text colour, so black text gives 0 and grey text 128, while bare
    // white would give 255.
    auto darkest = [&] {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(box.m_hWnd);
        std::uint32_t least = 0xFF;
        for (int y = 0; y < 16; ++y)
            for (int x = 26; x < 120; ++x) least = std::min<std::uint32_t>(least, (shot.at(x, y) >> 16) & 0xFF);
        return least;
    };
    box.Invalidate();
    EXPECT_EQ(darkest(), 0u);
    box.EnableWindow(FALSE);
    EXPECT_EQ(darkest(), 128u);
}

TEST_F(CheckBox2Test, ReleaseInsideTogglesAndTellsTheParent)
{
    CVkCheckBox2 box;
    Make(box, L"x", 16, 61);
    COLORREF whilePressed = 0;
    const POINT inside = At(box, 9, 9);
    // The frame must be read before the release, in the same step, because the pressed look is
    // gone once the loop ends.
    PressAndRun(box, { [&] {
                          whilePressed = Mark(box);
                          hl::MouseMove(inside.x, inside.y);
                          hl::MouseUp(inside.x, inside.y);
                      } });
    EXPECT_EQ(whilePressed, FrameColor(2));
    EXPECT_TRUE(box.GetCheck());
    EXPECT_FALSE(::GetCapture());
    ASSERT_EQ(Clicks(), 1);
    EXPECT_EQ(host.commands.back().id, 61);
    EXPECT_EQ(host.commands.back().control, box.m_hWnd);
    EXPECT_EQ(Mark(box), FrameColor(4)) << "checked, the mouse still over it";
}

TEST_F(CheckBox2Test, ReleaseOutsideAndEscapeCancelThePress)
{
    CVkCheckBox2 box;
    Make(box, L"x");
    box.SetCheck(true);
    COLORREF outside = 0, backInside = 0;
    const POINT away = At(host, 250, 150), inside = At(box, 8, 8);
    // Each move has a step of its own: the loop has to take the input before the next step can
    // read the frame it led to. The release comes with the mouse outside, so the check set above
    // must survive.
    PressAndRun(box, {
                         [&] { hl::MouseMove(away.x, away.y); },
                         [&] {
                             outside = Mark(box);
                             hl::MouseMove(inside.x, inside.y);
                         },
                         [&] {
                             backInside = Mark(box);
                             hl::MouseMove(away.x, away.y);
                         },
                         [&] { hl::MouseUp(away.x, away.y); },
                     });
    EXPECT_EQ(outside, FrameColor(3)) << "pressed outside: the plain frame";
    EXPECT_EQ(backInside, FrameColor(5));
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(::GetCapture());
    EXPECT_EQ(Mark(box), FrameColor(3));

    // Key messages go to the window with the focus, so without it Escape would not reach the box.
    box.SetFocus();
    hl::PumpUntilIdle();
    // No mouse release is given here, so the loop has to end by the key.
    PressAndRun(box, { [] { hl::PressKey('A'); },
                       [] { hl::KeyDown(VK_ESCAPE); } });
    hl::KeyUp(VK_ESCAPE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(::GetCapture());
}

TEST_F(CheckBox2Test, QuitDuringThePressIsPutBackForTheOuterLoop)
{
    CVkCheckBox2 box;
    Make(box, L"x");
    PressAndRun(box, { [] { ::PostQuitMessage(7); } });
    EXPECT_FALSE(::GetCapture()) << "the loop ended";
    MSG quit {};
    // A nested loop that takes WM_QUIT has to post it again, or the program's main loop would
    // never see it. Removing it here checks the exit code and also keeps the message from later
    // tests.
    ASSERT_TRUE(::PeekMessageW(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
    hl::PumpUntilIdle();
    EXPECT_FALSE(box.GetCheck());
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(CheckBox2Test, DestroyedDuringThePressEndsTheLoopQuietly)
{
    // Made with new so that a step can destroy it in the middle of its own press. The handle and
    // the point are copied first, since the object cannot be asked afterwards.
    auto* box = new CVkCheckBox2;
    Make(*box, L"x");
    const HWND hwnd = box->m_hWnd;
    const POINT inside = At(*box, 8, 8);
    PressAndRun(*box, {
                          [&] { delete box; },
                          // Were the loop still running, this release would reach it.
                          [&] {
                              hl::MouseMove(inside.x, inside.y);
                              hl::MouseUp(inside.x, inside.y);
                          },
                      });
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(::GetCapture());
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(CheckBox2Test, ClassHasNoBackgroundBrush)
{
    // Registering first lets the class be looked up before this test has made a box.
    ASSERT_TRUE(CVkCheckBox2::RegisterWindowClass());
    WNDCLASSEXW info {};
    ASSERT_TRUE(::GetClassInfoExW(AfxGetInstanceHandle(), CVkCheckBox2::ClassName, &info));
    EXPECT_FALSE(info.hbrBackground);
    EXPECT_TRUE(info.style & CS_DBLCLKS);
    CVkCheckBox2 box;
    Make(box, L"x");
    wchar_t name[32] {};
    ::GetClassNameW(box.m_hWnd, name, 32);
    // Make passed no class name, so this is the one the control chose for itself.
    EXPECT_EQ(std::wstring(name), L"CheckBoxEx");
}

}  // namespace
