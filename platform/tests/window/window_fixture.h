// Shared fixture of the window core's tests: one test class whose procedure calls a
// per-test handler, and helpers to create and tidy windows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/winuser.h"

namespace wintest {

// Return true from the handler to answer with `result`; false falls through to DefWindowProcW.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

// Routes the messages of two registered window classes to one process-wide handler that a test
// installs through the returned reference. SetUp registers the classes and clears the handler,
// Make creates windows and records them, and TearDown clears the handler before it destroys what
// is left, so a test's closure doesn't run during the clean-up.
inline Handler& CurrentHandler()
{
    static Handler handler;
    return handler;
}

inline LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    // An empty handler tests false, so messages then reach DefWindowProcW. A handler that returns
    // true without setting result answers 0.
    if (auto& h = CurrentHandler(); h && h(hwnd, msg, wp, lp, result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

inline const wchar_t* kClass = L"WindowCoreTest";
inline const wchar_t* kDblClass = L"WindowCoreTestDbl";

inline void RegisterTestClasses()
{
    // SetUp runs for each test, but the classes need registering just once per process.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSEXW wc;
    wc.lpfnWndProc = TestProc;
    wc.lpszClassName = kClass;
    wc.style = CS_GLOBALCLASS;
    RegisterClassExW(&wc);
    wc.lpszClassName = kDblClass;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    RegisterClassExW(&wc);
}

inline std::vector<std::string> Names(const std::vector<UINT>& messages)
{
    std::vector<std::string> out;
    for (UINT m : messages) out.push_back(platform::headless::MessageName(m));
    return out;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        RegisterTestClasses();
        CurrentHandler() = nullptr;
    }

    void TearDown() override
    {
        CurrentHandler() = nullptr;
        // Newest first, so a child made after its parent goes before it. IsWindow skips windows
        // the test has already destroyed or that went with their parent.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (IsWindow(*it)) DestroyWindow(*it);
        // Runs what the destruction left queued, so that it doesn't spill into the next test.
        platform::headless::PumpUntilIdle();
        ReleaseCapture();
    }

    HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = HWND(), const wchar_t* cls = kClass,
              DWORD exStyle = 0, int id = 0)
    {
        HWND h = CreateWindowExW(exStyle, cls, L"", style, x, y, cx, cy, parent,
                                 HMENU(static_cast<std::uint32_t>(id)), HINSTANCE(), nullptr);
        // Failed creations are not recorded, so the caller gets the null handle and TearDown has
        // nothing to undo.
        if (h) m_windows.push_back(h);
        return h;
    }

    // A visible, frameless top-level window that is active.
    HWND MakeActivePopup(int x, int y, int cx, int cy, const wchar_t* cls = kClass)
    {
        HWND h = Make(WS_POPUP | WS_VISIBLE, x, y, cx, cy, HWND(), cls);
        SetActiveWindow(h);
        platform::headless::PumpUntilIdle();
        return h;
    }

    std::vector<HWND> m_windows;
};

}  // namespace wintest
