// A visible popup host for the list controls, input at client points of a control, the
// messages a window got, pixel reads and golden pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "../input_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace liststest {

namespace hl = platform::headless;

// A popup host (client = window) at (100, 100) that answers WM_MEASUREITEM when asked to.
class HostWnd : public CWnd {
public:
    int measuredHeight { 0 };  // 0: the host leaves the record alone
    // The code of every WM_NOTIFY the host got, and the six words of the cell records.
    struct Notice {
        UINT code { 0 };
        int words[6] {};
    };
    std::vector<Notice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MEASUREITEM && measuredHeight > 0) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(measuredHeight);
            return TRUE;
        }
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            Notice notice;
            notice.code = header->code;
            // Only the skinned list's cell records carry the six words.
            if (header->code == static_cast<UINT>(-158) || header->code == static_cast<UINT>(-20))
                std::memcpy(notice.words, header + 1, sizeof notice.words);
            notices.push_back(notice);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Host : public testing::Test {
protected:
    Host()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 420, 320,
                      HWND(), HMENU());
    }
    ~Host() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        host.DestroyWindow();
        hl::PumpUntilIdle();
        // A chooser or editor opened by code presses the button at the cursor for the user, who
        // never lets go here: let go for them, so the next test's moves carry no held button.
        static constexpr int kButtons[] = { VK_LBUTTON, VK_RBUTTON, VK_MBUTTON };
        POINT cursor {};
        ::GetCursorPos(&cursor);
        for (int b = 0; b < 3; ++b)
            if (::GetAsyncKeyState(kButtons[b]) < 0) hl::MouseUp(cursor.x, cursor.y, b);
        hl::PumpUntilIdle();
    }

    static POINT Screen(const CWnd& wnd, int x, int y) { return ctltest::Screen(wnd, x, y); }
    static void Move(const CWnd& wnd, int x, int y) { ctltest::Move(wnd, x, y); }
    static void Down(const CWnd& wnd, int x, int y) { ctltest::Down(wnd, x, y); }
    static void Up(const CWnd& wnd, int x, int y) { ctltest::Up(wnd, x, y); }
    static void Click(const CWnd& wnd, int x, int y) { ctltest::Click(wnd, x, y); }
    static COLORREF PixelAt(HWND hwnd, int x, int y) { return ctltest::PixelAt(hwnd, x, y); }

    HostWnd host;
};

// How many times `window` got `message` among the recorded ones.
inline int CountOf(const hl::MessageRecorder& recorder, HWND window, UINT message)
{
    const auto got = recorder.MessagesFor({ window });
    return static_cast<int>(std::count(got.begin(), got.end(), message));
}

// Compares the window's picture with golden/<name>.png; VEKO_UPDATE_GOLDEN=1 writes it anew.
inline void ExpectGolden(HWND hwnd, const std::string& name) { ctltest::ExpectGoldenIn(LISTS_GOLDEN_DIR, hwnd, name); }

}  // namespace liststest
