// A top-level host window at the screen's origin for the statics' window tests, so that
// client points of a child placed at (0, 0) are screen points; and the golden comparison of
// a captured window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace wintest {

class Host : public CWnd {
public:
    Host(int width, int height)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
    }
    ~Host() override
    {
        if (m_hWnd) DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
};

inline std::string GoldenPath(const std::string& name)
{
    return std::string(STATICS_GOLDEN_DIR) + "/" + name;
}

// Compares the window with the kept PNG; VEKO_UPDATE_GOLDEN=1 writes the PNG again.
inline void ExpectWindowLikeGolden(HWND hwnd, const std::string& name)
{
    const std::string golden = GoldenPath(name);
    platform::headless::PumpUntilIdle();
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::headless::CaptureWindowToPng(hwnd, golden));
    }
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(hwnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace wintest
