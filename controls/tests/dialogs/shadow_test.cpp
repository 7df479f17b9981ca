#include <vector>

#include "controls/Drager.h"
#include "controls/ShadowDlg.h"
#include "dialog_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace shadow_test {

using namespace dlgtest;

namespace {

// Exposes the shadow windows and keeps sizing presses from starting a real sizing loop.
class ProbeDlg : public CShadowDlg {
public:
    using CShadowDlg::CShadowDlg;
    using CShadowDlg::m_dragers;
    using CShadowDlg::m_shadows;

    HWND Shadow() const { return m_shadows.empty() ? HWND() : m_shadows.front()->GetSafeHwnd(); }
    HWND Drager() const { return m_dragers.empty() ? HWND() : m_dragers.front()->GetSafeHwnd(); }
    void PretendModal() { m_nFlags |= WF_MODALLOOP; }

    std::vector<LPARAM> sizingPresses;
    std::vector<WPARAM> sizingCodes;
    int clicks { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN) {
            sizingCodes.push_back(wParam);
            sizingPresses.push_back(lParam);
            return 0;
        }
        if (message == WM_LBUTTONDOWN) ++clicks;
        return CShadowDlg::WindowProc(message, wParam, lParam);
    }
};

class ShadowTest : public testing::Test {
protected:
    // A frameless pop-up dialog, shown and active, at the rectangle.
    void Open(ProbeDlg& dlg, int x, int y, int w, int h, CWnd* parent = nullptr)
    {
        ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP), parent));
        dlg.SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_SHOWWINDOW);
        dlg.SetActiveWindow();
        hl::PumpUntilIdle();
    }

    // Paints over the shadow's content, so that a later render shows.
    static void Mark(HWND shadow)
    {
        const RECT r = WindowRect(shadow);
        const SIZE size { r.right - r.left, r.bottom - r.top };
        std::vector<std::uint32_t> marker(static_cast<size_t>(size.cx) * size.cy, 0x11000000u);
        BLENDFUNCTION blend { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        ASSERT_TRUE(platform::UpdateLayeredWindowImage(shadow, nullptr, &size, marker.data(), 0, &blend, ULW_ALPHA));
    }
    static bool Marked(HWND shadow) { return Alpha(hl::CaptureWindow(shadow), 0, 0) == 0x11; }

    void TearDown() override { hl::PumpUntilIdle(); }
};

}  // namespace

TEST_F(ShadowTest, AnActiveDialogCastsADarkRingOutsideItselfAndALighterOneInactive)
{
    ProbeDlg dlg(0, nullptr);
    Open(dlg, 300, 300, 100, 80);
    const HWND shadow = dlg.Shadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(WindowRect(shadow), (RECT { 278, 278, 422, 402 }));
    wchar_t name[32] {};
    GetClassNameW(shadow, name, 32);
    EXPECT_EQ(std::wstring(name), L"ShadowClass");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(shadow, GWL_EXSTYLE)) & (WS_EX_LAYERED | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_EQ(dlg.Drager(), HWND()) << "no drag frame without resizing";

    platform::PixelBuffer image = hl::CaptureWindow(shadow);
    ASSERT_EQ(image.width, 144);
    ASSERT_EQ(image.height, 124);
    EXPECT_EQ(image.at(21, 62), 0x3A000000u) << "alpha 58, black";
    EXPECT_EQ(Alpha(image, 0, 62), 0);
    EXPECT_EQ(Alpha(image, 72, 21), 58) << "the top band fades the same way";
    EXPECT_EQ(Alpha(image, 20, 20), 31) << "the corners fade by the distance to the inner corner";
    EXPECT_EQ(Alpha(image, 0, 0), 0);
    int underDialog = 0;
    for (int y = 22; y <= 101; ++y)
        for (int x = 22; x <= 121; ++x) underDialog += Alpha(image, x, y) != 0;
    EXPECT_EQ(underDialog, 0);

    // Activating another window renders the lighter shadow.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU()));
    other.SetActiveWindow();
    hl::PumpUntilIdle();
    EXPECT_EQ(Alpha(hl::CaptureWindow(shadow), 21, 62), 29);

    // The shadow lies above the dialog, yet a click reaches the dialog.
    dlg.SetActiveWindow();
    hl::PumpUntilIdle();
    hl::Click(305, 350);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_EQ(WindowFromPoint(POINT { 290, 350 }), HWND()) << "the shadow takes no clicks outside the dialog";
    other.DestroyWindow();
    dlg.DestroyWindow();
    EXPECT_FALSE(IsWindow(shadow)) << "destroyed with the dialog";
}

TEST_F(ShadowTest, AMoveOnlyRepositionsAResizeRendersAgain)
{
    ProbeDlg dlg(0, nullptr);
    Open(dlg, 300, 300, 100, 80);
    const HWND shadow = dlg.Shadow();
    Mark(shadow);
    dlg.SetWindowPos(nullptr, 350, 320, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowRect(shadow), (RECT { 328, 298, 472, 422 }));
    EXPECT_TRUE(Marked(shadow)) << "nothing rendered on a move";

    dlg.SetWindowPos(nullptr, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowRect(shadow), (RECT { 328, 298, 492, 432 }));
    EXPECT_FALSE(Marked(shadow)) << "rendered for the new size";
    dlg.DestroyWindow();
}

TEST_F(ShadowTest, MaximisingHidesTheShadowRestoringShowsAndRendersIt)
{
    ProbeDlg dlg(0, nullptr);
    Open(dlg, 300, 300, 100, 80);
    const HWND shadow = dlg.Shadow();
    dlg.ShowWindow(SW_MAXIMIZE);
    EXPECT_FALSE(IsWindowVisible(shadow));
    Mark(shadow);
    dlg.ShowWindow(SW_RESTORE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(shadow));
    EXPECT_EQ(WindowRect(shadow), (RECT { 278, 278, 422, 402 }));
    EXPECT_FALSE(Marked(shadow));
    dlg.DestroyWindow();
}

TEST_F(ShadowTest, ACaptionAChildStyleOrTheForbidFlagRemovesTheShadowAtTheNextMove)
{
    ProbeDlg dlg(0, nullptr);
    Open(dlg, 300, 300, 100, 80);
    HWND shadow = dlg.Shadow();
    dlg.ModifyStyle(0, WS_CAPTION);
    EXPECT_TRUE(IsWindow(shadow)) << "only at the next move";
    dlg.SetWindowPos(nullptr, 310, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(IsWindow(shadow));
    EXPECT_EQ(dlg.Shadow(), HWND());

    dlg.ModifyStyle(WS_CAPTION, 0);
    dlg.SetWindowPos(nullptr, 300, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    shadow = dlg.Shadow();
    ASSERT_TRUE(shadow);
    EXPECT_TRUE(IsWindowVisible(shadow));
    dlg.SetForbidShadow(true);
    dlg.SetWindowPos(nullptr, 305, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(IsWindow(shadow));
    dlg.DestroyWindow();
}

TEST_F(ShadowTest, SmallDialogsUseHalfTheirSizeAsRadiusAndEmptyOnesDrawNothingWrong)
{
    ProbeDlg dlg(0, nullptr);
    Open(dlg, 300, 300, 20, 10);  // window 64 x 54: radius 27
    const platform::PixelBuffer image = hl::CaptureWindow(dlg.Shadow());
    ASSERT_EQ(image.width, 64);
    EXPECT_EQ(Alpha(image, 0, 27), 0);
    EXPECT_EQ(Alpha(image, 26, 27), 0) << "under the dialog";
    EXPECT_EQ(Alpha(image, 21, 27), 128 * 21 * 21 / (26 * 26));
    dlg.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowRect(dlg.Shadow()), (RECT { 278, 278, 322, 322 }));

    CShadow unmade;
    unmade.DoAlphaBlend(32, 0x80000000u);  // no window: nothing happens
    dlg.DestroyWindow();
}

TEST_F(ShadowTest, ResizingAllowedAnswersTheBorderAndAddsADragFrame)
{
    ProbeDlg dlg(0, nullptr);
    dlg.SetCanResize(true);
    Open(dlg, 100, 100, 300, 200);
    const struct {
        POINT point;
        LRESULT code;
    } cases[] = {
        { { 105, 105 }, HTTOPLEFT },    { { 395, 105 }, HTTOPRIGHT }, { { 105, 295 }, HTBOTTOMLEFT },
        { { 395, 295 }, HTBOTTOMRIGHT }, { { 150, 101 }, HTTOP },      { { 101, 150 }, HTLEFT },
        { { 398, 150 }, HTRIGHT },      { { 150, 298 }, HTBOTTOM },   { { 150, 150 }, HTCLIENT },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.code)
            << c.point.x << "," << c.point.y;

    const HWND drager = dlg.Drager();
    ASSERT_TRUE(drager);
    EXPECT_EQ(WindowRect(drager), (RECT { 92, 92, 408, 308 }));
    const platform::PixelBuffer frame = hl::CaptureWindow(drager);
    EXPECT_EQ(Alpha(frame, 3, 100), 1);
    EXPECT_EQ(Alpha(frame, 8, 100), 0);

    // A press on the frame's left edge asks the dialog to size from there; one inside the
    // frame reaches the dialog itself.
    hl::MouseDown(95, 200);
    hl::MouseUp(95, 200);
    hl::PumpUntilIdle();
    ASSERT_EQ(dlg.sizingCodes.size(), 1u);
    EXPECT_EQ(dlg.sizingCodes[0], static_cast<WPARAM>(HTLEFT));
    EXPECT_EQ(dlg.sizingPresses[0], MAKELPARAM(95, 200));
    hl::Click(94, 94);
    hl::PumpUntilIdle();
    ASSERT_EQ(dlg.sizingCodes.size(), 2u);
    EXPECT_EQ(dlg.sizingCodes[1], static_cast<WPARAM>(HTTOPLEFT));
    hl::Click(200, 200);
    hl::PumpUntilIdle();
    EXPECT_EQ(dlg.sizingCodes.size(), 2u);

    dlg.SetCanResize(false);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(105, 105)), HTCLIENT) << "the default answer";
    dlg.DestroyWindow();
}

TEST_F(ShadowTest, ClickingTheOwnerOfAModalDialogFlashesItsShadowThenRaisesIt)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, HWND(), HMENU()));
    ProbeDlg dlg(0, &owner);
    Open(dlg, 300, 300, 100, 80, &owner);
    dlg.PretendModal();

    hl::MessageRecorder recorder;
    owner.SetActiveWindow();
    hl::PumpUntilIdle();
    recorder.Clear();
    std::vector<WPARAM> flashes;
    for (int tick = 0; tick < 16; ++tick) {
        hl::AdvanceClock(70);
        hl::PumpUntilIdle();
    }
    for (const auto& r : recorder.Records())
        if (r.hwnd == dlg.m_hWnd && r.message == WM_NCACTIVATE) flashes.push_back(r.wParam);
    ASSERT_GE(flashes.size(), 15u);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(flashes[static_cast<size_t>(i)], static_cast<WPARAM>(i % 2 == 0)) << i;
    EXPECT_EQ(flashes[14], static_cast<WPARAM>(TRUE));
    bool ownerBelow = false;
    for (HWND w = GetWindow(dlg.m_hWnd, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) ownerBelow |= w == owner.m_hWnd;
    EXPECT_TRUE(ownerBelow) << "the dialog comes on top";

    // Flashing again, then destroyed mid-flash: the timer goes with the window.
    owner.SetActiveWindow();
    hl::PumpUntilIdle();
    hl::AdvanceClock(70);
    dlg.DestroyWindow();
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    owner.DestroyWindow();
}

}  // namespace shadow_test
