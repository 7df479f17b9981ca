// Stale and foreign handles fail as on Windows; destroying a window inside its own handler or
// from a hook is safe.
#include <thread>

#include "window_fixture.h"

namespace {

using namespace wintest;
namespace hl = platform::headless;

using BadInputTest = WindowTest;

TEST_F(BadInputTest, StaleAndForeignHandlesFailWithoutCrashing)
{
    HWND stale = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(stale));
    HWND fresh = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_NE(fresh, stale);
    for (HWND bad : { stale, HWND(0x12345678u), HWND(0xFFFF0001u) }) {
        SCOPED_TRACE(bad.value);
        RECT r;
        wchar_t text[8];
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_EQ(SendMessageW(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessageW(bad, WM_USER, 0, 0));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_FALSE(SetWindowPos(bad, HWND(), 0, 0, 5, 5, 0));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetWindowTextW(bad, text, 8), 0);
        EXPECT_EQ(GetWindowLongPtrW(bad, GWLP_USERDATA), 0);
        EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
        EXPECT_FALSE(CreateWindowExW(0, kClass, L"", WS_CHILD, 0, 0, 1, 1, bad, HMENU(), HINSTANCE(), nullptr));
        MSG msg {};
        msg.hwnd = bad;
        msg.message = WM_USER;
        EXPECT_EQ(DispatchMessageW(&msg), 0);
    }
    EXPECT_FALSE(CreateWindowExW(0, kClass, L"", WS_CHILD, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(BadInputTest, OtherThreadsMayNotDestroyTheWindow)
{
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    BOOL destroyed = TRUE;
    DWORD error = 0;
    std::thread([&] {
        destroyed = DestroyWindow(w);
        error = GetLastError();
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(BadInputTest, DestroyInsideOwnHandlerIsSafe)
{
    HWND parent = MakeActivePopup(10, 10, 200, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    std::vector<UINT> after;
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN && h == child) {
            DestroyWindow(h);
            DestroyWindow(h);  // a second call while the first unwinds
            return true;
        }
        if (m == WM_USER + 1 && h == parent) {
            DestroyWindow(parent);
            return true;
        }
        if (!IsWindow(h)) after.push_back(m);
        return false;
    };
    hl::Click(20, 20);
    PostMessageW(child, WM_USER, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(SendMessageW(parent, WM_USER + 1, 0, 0), 0);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_TRUE(after.empty());
}

TEST_F(BadInputTest, FailingCreationLeavesNoWindow)
{
    for (UINT failAt : { WM_NCCREATE, WM_CREATE }) {
        SCOPED_TRACE(hl::MessageName(failAt));
        HWND seen;
        CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != failAt) return false;
            seen = h;
            r = failAt == WM_CREATE ? -1 : FALSE;
            return true;
        };
        EXPECT_FALSE(Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10));
        EXPECT_TRUE(seen);
        EXPECT_FALSE(IsWindow(seen));
    }
}

HWND g_victim;
LRESULT DestroyingHook(int code, WPARAM wp, LPARAM lp)
{
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (cwp->hwnd == g_victim && cwp->message == WM_USER + 7) DestroyWindow(g_victim);
    return CallNextHookEx(HHOOK(), code, wp, lp);
}

TEST_F(BadInputTest, DestroyFromHookIsSafe)
{
    g_victim = Make(WS_POPUP, 0, 0, 10, 10);
    int reached = 0;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER + 7) ++reached;
        return false;
    };
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, DestroyingHook, HINSTANCE(), 0);
    EXPECT_EQ(SendMessageW(g_victim, WM_USER + 7, 0, 0), 0);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(reached, 0);
    EXPECT_FALSE(IsWindow(g_victim));
}

}  // namespace
