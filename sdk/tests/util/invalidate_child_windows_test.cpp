#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/util/ModuleInfo.h"

namespace {

std::vector<HWND> g_erased;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND) g_erased.push_back(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* kClass = L"InvalidateChildWindowsTest";

class InvalidateChildWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        static const bool registered = [] {
            WNDCLASSEXW wc {};
            wc.lpfnWndProc = RecordingProc;
            wc.lpszClassName = kClass;
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
    }
    void TearDown() override
    {
        if (IsWindow(m_parent)) DestroyWindow(m_parent);
        platform::headless::PumpUntilIdle();
    }

    HWND Child(HWND parent, int x)
    {
        return CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, x, 0, 20, 20, parent, HMENU(), HINSTANCE(), nullptr);
    }

    bool NeedsPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != 0; }

    HWND m_parent {};
};

}  // namespace

TEST_F(InvalidateChildWindowsTest, EveryDescendantRepaintsWithErase)
{
    m_parent = CreateWindowExW(0, kClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(m_parent);
    const HWND first = Child(m_parent, 0);
    const HWND grandchild = Child(first, 0);
    const HWND second = Child(m_parent, 50);
    platform::headless::PumpUntilIdle();
    ASSERT_FALSE(NeedsPaint(m_parent));
    ASSERT_FALSE(NeedsPaint(grandchild));
    g_erased.clear();

    InvalidateChildWindows(m_parent);
    EXPECT_FALSE(NeedsPaint(m_parent));
    EXPECT_TRUE(NeedsPaint(first));
    EXPECT_TRUE(NeedsPaint(grandchild));
    EXPECT_TRUE(NeedsPaint(second));

    platform::headless::PumpUntilIdle();
    std::sort(g_erased.begin(), g_erased.end());
    std::vector<HWND> expected { first, grandchild, second };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(g_erased, expected);
}
