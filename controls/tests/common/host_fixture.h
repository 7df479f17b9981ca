// A visible popup host on the headless screen and input at client points of any control, for
// the control tests of several folders.
#pragma once

#include <gtest/gtest.h>

#include "../input_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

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

    static POINT Screen(const CWnd& wnd, int x, int y) { return ctltest::Screen(wnd, x, y); }
    static void Move(const CWnd& wnd, int x, int y) { ctltest::Move(wnd, x, y); }
    static void Down(const CWnd& wnd, int x, int y, int button = 0) { ctltest::Down(wnd, x, y, button); }
    static void Up(const CWnd& wnd, int x, int y, int button = 0) { ctltest::Up(wnd, x, y, button); }
    static void Click(const CWnd& wnd, int x, int y) { ctltest::Click(wnd, x, y); }
    // The colour at a client point of the control, as shown.
    static COLORREF PixelAt(const CWnd& wnd, int x, int y) { return ctltest::PixelAt(wnd.m_hWnd, x, y); }

    CWnd host;
};

}  // namespace hosttest
