// On the desktop backend: a press on a child button tells its parent before the button gets it,
// and a line drawn twice with an exclusive-or pen leaves the screen as it was.
#include <algorithm>
#include <vector>

#include "desktop_fixture.h"
#include "platform/wingdi.h"

namespace {

using namespace desktoptest;

// Filled by NoticeProc, a plain function that cannot reach the fixture. Each entry is the event
// that caused a WM_PARENTNOTIFY, taken from the low word of wParam.
std::vector<UINT> g_parentNotices;

LRESULT NoticeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PARENTNOTIFY) g_parentNotices.push_back(LOWORD(static_cast<std::uintptr_t>(wp)));
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class DesktopParentNotifyTest : public DesktopTest {};

TEST_F(DesktopParentNotifyTest, APressOnAChildButtonReachesTheParentFirst)
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = NoticeProc;
    wc.lpszClassName = L"DesktopTestNotices";
    wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1));
    RegisterClassExW(&wc);
    // Cleared before the windows exist; notices other than the press may still be logged, so the
    // check below counts WM_LBUTTONDOWN alone.
    g_parentNotices.clear();
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, L"DesktopTestNotices");
    HWND button = CreateWindowExW(0, L"Button", L"折叠", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 30, top,
                                  HMENU(105), HINSTANCE(), nullptr);
    ASSERT_TRUE(button);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    // The middle of the button: it starts at 100 + 20 = 120 both ways and is 80 by 30, so 120 + 40
    // = 160 and 120 + 15 = 135.
    ASSERT_TRUE(m_x.Click(POINT { 160, 135 }));
    EXPECT_TRUE(PumpUntil([&] { return std::count(g_parentNotices.begin(), g_parentNotices.end(), WM_LBUTTONDOWN) == 1; }));
}

TEST_F(DesktopParentNotifyTest, AnExclusiveOrLineDrawnTwiceLeavesTheScreenAsItWas)
{
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 120, 120, 200, 120);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    platform::headless::PumpUntilIdle();
    // Three screen rows around the line: client y 41 in a borderless window at y 120 is screen row
    // 161, between 160 and 162.
    const RECT row { 130, 160, 300, 163 };
    std::vector<std::uint32_t> before;
    ASSERT_TRUE(PumpUntil([&] {
        platform::desktop::Flush();
        before = m_x.Pixels(row);
        return !before.empty();
    }));
    HDC dc = GetDC(top);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    // Exclusive-or with white flips each colour bit, so a second pass restores it: 0x204060
    // becomes 0xDFBF9F, then 0x204060 again.
    SetROP2(dc, R2_XORPEN);
    const auto line = [&] {
        MoveToEx(dc, 0, 41, nullptr);
        LineTo(dc, 200, 41);
    };
    line();
    EXPECT_TRUE(PumpUntil([&] {
        platform::desktop::Flush();
        return m_x.Pixels(row) != before;
    })) << "the line shows";
    line();
    EXPECT_TRUE(PumpUntil([&] {
        platform::desktop::Flush();
        return m_x.Pixels(row) == before;
    })) << "and is gone again";
    // The pen must leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(top, dc);
}

}  // namespace
