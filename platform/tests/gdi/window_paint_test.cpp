// Drawing on real windows of the headless backend: GetDC outside WM_PAINT lands on the
// retained surface and stays, XOR drawing reads it back, and the sample window captured
// headless matches the golden image. Built only when the window core is part of the tree.
#if __has_include("platform/headless.h")

#include <filesystem>

#include "golden_sample.h"
#include "platform/headless.h"
#include "platform/winuser.h"

namespace {

namespace hl = platform::headless;

// Tests hand their drawing code to the window procedure through this one shared slot. It returns a
// reference, so callers assign through it, and SampleProc runs whatever it holds on WM_PAINT. The
// fixture empties it before and after each test, so no handler leaks into the next.
std::function<void(HDC)>& PaintHandler()
{
    static std::function<void(HDC)> handler;
    return handler;
}

LRESULT SampleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // With an empty handler WM_PAINT falls through to DefWindowProcW, which validates the window;
    // otherwise the message would keep coming back.
    if (msg == WM_PAINT && PaintHandler()) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintHandler()(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class WindowPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = SampleProc;
            wc.lpszClassName = L"GdiSampleWindow";
            RegisterClassExW(&wc);
            registered = true;
        }
        PaintHandler() = nullptr;
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed and the queue pumped, so no late paint reaches
        // the test's handler.
        PaintHandler() = nullptr;
        if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
        hl::PumpUntilIdle();
    }
    HWND Make(int w, int h)
    {
        // A bare popup has no frame, so the capture measures exactly w x h.
        m_hwnd = CreateWindowExW(0, L"GdiSampleWindow", L"", WS_POPUP | WS_VISIBLE, 40, 30, w, h, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
        hl::PumpUntilIdle();
        return m_hwnd;
    }
    HWND m_hwnd;
};

TEST_F(WindowPaint, GetDcDrawingStaysAndXorTwiceRestores)
{
    HWND hwnd = Make(60, 40);
    ASSERT_TRUE(hwnd);
    HDC dc = GetDC(hwnd);
    ASSERT_TRUE(dc);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all { 0, 0, 60, 40 };
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    RECT r { 0, 0, 30, 20 };
    FillRect(dc, &r, red);
    ReleaseDC(hwnd, dc);
    hl::PumpUntilIdle();
    platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    ASSERT_EQ(shot.width, 60);
    EXPECT_EQ(shot.at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(shot.at(29, 19), 0xFFFF0000u);
    EXPECT_EQ(shot.at(30, 19), 0xFFFFFFFFu);

    // XOR with (0, 255, 255) turns white into red and red into white, and a second pass reverses
    // it. Each pass uses a new DC, so the second can restore the pixels only by reading what the
    // first left on the window's surface.
    auto xorLine = [&] {
        HDC x = GetDC(hwnd);
        SetROP2(x, R2_XORPEN);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
        HGDIOBJ old = SelectObject(x, pen);
        MoveToEx(x, 0, 10, nullptr);
        LineTo(x, 60, 30);
        // The pen has to be deselected before it can be deleted.
        SelectObject(x, old);
        DeleteObject(pen);
        ReleaseDC(hwnd, x);
    };
    xorLine();
    EXPECT_NE(hl::CaptureWindow(hwnd).pixels, shot.pixels);
    xorLine();
    EXPECT_EQ(hl::CaptureWindow(hwnd).pixels, shot.pixels);
    DeleteObject(red);
}

TEST_F(WindowPaint, SampleWindowCapturedHeadlessMatchesTheGolden)
{
    // Set before Make, because Make already pumps messages and a paint may arrive there.
    PaintHandler() = [](HDC dc) { gditest::DrawSample(dc); };
    HWND hwnd = Make(200, 120);
    ASSERT_TRUE(hwnd);
    // Forces a full repaint with the handler in place, so the capture does not depend on the paint
    // at creation.
    InvalidateRect(hwnd, nullptr, TRUE);
    hl::PumpUntilIdle();
    platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 120);
    gditest::ExpectLikeGolden(shot.pixels, 200, 120, std::string(GDI_GOLDEN_DIR) + "/sample_window.png");
    hl::CaptureWindowToPng(hwnd, (std::filesystem::temp_directory_path() / "gdi_sample_window.png").string());
}

}  // namespace

#endif
