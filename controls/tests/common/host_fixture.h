// A visible popup host on the headless screen and input at client points of any control, for
// the control tests of several folders.
#pragma once

#include <gtest/gtest.h>

#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace hosttest {

namespace hl = platform::headless;

// A popup host (client = window) at (100, 100).
class Host : public testing::Test {
protected:
    Host()
    {
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300,
                      HWND(), HMENU());
    }
    ~Host() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        ::ClipCursor(nullptr);
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    static POINT Screen(const CWnd& wnd, int x, int y)
    {
        POINT p { x, y };
        ::ClientToScreen(wnd.m_hWnd, &p);
        return p;
    }
    static void Move(const CWnd& wnd, int x, int y)
    {
        const POINT p = Screen(wnd, x, y);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
    }
    static void Down(const CWnd& wnd, int x, int y, int button = 0)
    {
        const POINT p = Screen(wnd, x, y);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y, button);
        hl::PumpUntilIdle();
    }
    static void Up(const CWnd& wnd, int x, int y, int button = 0)
    {
        const POINT p = Screen(wnd, x, y);
        hl::MouseMove(p.x, p.y);
        hl::MouseUp(p.x, p.y, button);
        hl::PumpUntilIdle();
    }
    static void Click(const CWnd& wnd, int x, int y)
    {
        Down(wnd, x, y);
        Up(wnd, x, y);
    }
    // The colour at a client point of the control, as shown.
    static COLORREF PixelAt(const CWnd& wnd, int x, int y)
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(wnd.m_hWnd);
        const std::uint32_t argb = shot.at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    }

    CWnd host;
};

}  // namespace hosttest
