// Shared fixture of the desktop backend's tests: the backend on the test's X server, a pump
// that waits for a condition with a generous deadline, the X server's view of our windows and
// input through the X test extension (a connection of its own, usable from any thread).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "x_server.h"

namespace desktoptest {

// Generous: a loaded two-core machine runs these.
constexpr int kDeadlineMs = 10000;

// Dispatches the UI thread's messages until `done` holds or the deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int deadlineMs = kDeadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs these under xvfb-run)";
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
        ASSERT_TRUE(platform::desktop::Start());
        ASSERT_TRUE(m_x.connected());
        WNDCLASSEXW wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"DesktopTestPlain";
        wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1));
        RegisterClassExW(&wc);
    }

    void TearDown() override
    {
        for (HWND h : m_windows)
            if (IsWindow(h)) DestroyWindow(h);
        platform::headless::PumpUntilIdle();
    }

    HWND Keep(HWND h)
    {
        if (h) m_windows.push_back(h);
        return h;
    }

    HWND MakeTop(DWORD style, int x, int y, int cx, int cy, const wchar_t* cls = L"DesktopTestPlain", DWORD exStyle = 0)
    {
        return Keep(CreateWindowExW(exStyle, cls, L"desktop test", style, x, y, cx, cy, HWND(), HMENU(), HINSTANCE(),
                                    nullptr));
    }

    // Waits until `hwnd`'s X window is viewable at its rectangle.
    bool WaitShownAtItsRectangle(HWND hwnd)
    {
        return PumpUntil([&] {
            RECT want;
            GetWindowRect(hwnd, &want);
            return m_x.Geometry(platform::desktop::NativeWindowOf(hwnd)) == want;
        });
    }

    XServer m_x;
    std::vector<HWND> m_windows;
};

// A top-level window with an EDIT in it, at a place of the test's choosing.
class DesktopEditTest : public DesktopTest {
protected:
    void MakeEdit(int x, int y)
    {
        m_top = MakeTop(WS_POPUP | WS_VISIBLE, x, y, 300, 100);
        m_edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 24, m_top,
                                 HMENU(1), HINSTANCE(), nullptr);
        ASSERT_TRUE(m_edit);
    }

    std::wstring EditText() const
    {
        wchar_t text[64] {};
        GetWindowTextW(m_edit, text, 64);
        return text;
    }

    HWND m_top;
    HWND m_edit;
};

}  // namespace desktoptest
