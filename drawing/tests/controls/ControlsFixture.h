// What the drawing controls' tests share: a visible headless host that reflects its children's
// owner drawing and records the messages they send or post it, the control library tests' input
// at client points and pixel reads, and picture strips whose picture i has StripColor(i).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "input_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace drawingtest {

namespace hl = platform::headless;

inline COLORREF StripColor(int i) { return RGB(30 + 60 * i, 200 - 50 * i, 90 + 40 * i); }

inline std::unique_ptr<Gdiplus::Bitmap> PictureStrip(int pictures, int width, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(pictures * width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < pictures * width; ++x) {
            const COLORREF c = StripColor(x / width);
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

struct HostMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ControlHost : public CWnd {
public:
    std::vector<HostMessage> received;

    int Count(UINT message) const
    {
        int n = 0;
        for (const HostMessage& m : received) n += m.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 2025 || message == WM_COMMAND) received.push_back({ message, wParam, lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ControlsTest : public testing::Test {
protected:
    ControlsTest()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        if (!AfxGetThread()) m_app = std::make_unique<CWinApp>(L"drawing controls");
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300, 200,
                      HWND(), HMENU());
        hl::MouseMove(5, 5);
        hl::PumpUntilIdle();
    }
    ~ControlsTest() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static void Move(const CWnd& wnd, int x, int y) { ctltest::Move(wnd, x, y); }
    static void Down(const CWnd& wnd, int x, int y) { ctltest::Down(wnd, x, y); }
    static void Up(const CWnd& wnd, int x, int y) { ctltest::Up(wnd, x, y); }
    static void Click(const CWnd& wnd, int x, int y) { ctltest::Click(wnd, x, y); }
    // Rests the pointer on the window until its hover notice came.
    static void Hover(const CWnd& wnd, int x, int y)
    {
        Move(wnd, x, y);
        hl::AdvanceClock(10);
        hl::PumpUntilIdle();
    }
    // Moves the pointer off every control, onto the host's far corner.
    void Leave()
    {
        Move(host, 295, 195);
        hl::PumpUntilIdle();
    }
    static platform::PixelBuffer Shot(const CWnd& wnd)
    {
        hl::PumpUntilIdle();
        return hl::CaptureWindow(wnd.m_hWnd);
    }
    static COLORREF PixelAt(const CWnd& wnd, int x, int y) { return ctltest::PixelAt(wnd.m_hWnd, x, y); }

    ControlHost host;

private:
    std::unique_ptr<CWinApp> m_app;
};

}  // namespace drawingtest
