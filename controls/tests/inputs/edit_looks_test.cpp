// What the edits show besides the text: the Caps Lock tip, the keyboard flag, and the
// extended edit's frame colours, pointer tracking and button room.
#include <gtest/gtest.h>

#include <memory>

#include "controls/VkPassEdit2.h"
#include "controls/VkPassEditEx2.h"
#include "pass_edit_fixture.h"
#include "platform/gdiplus.h"

namespace {

using passtest::Host;

COLORREF PixelAt(HWND hwnd, int x, int y)
{
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(hwnd);
    const std::uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace

TEST(PassEditLooks, CapsLockTipOnlyWhileCapsLockIsOn)
{
    Host host;
    CVkPassEdit2 edit;
    passtest::Attach(edit, host);
    edit.SetFocus();
    platform::headless::PumpUntilIdle();
    std::vector<std::pair<std::wstring, int>> tips;
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.message != EM_SHOWBALLOONTIP) return;
        const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(r.lParam);
        tips.emplace_back(tip->pszTitle, tip->ttiIcon);
    });
    passtest::SetLock(VK_CAPITAL, false);
    edit.ShowCapsLockTip();
    EXPECT_TRUE(tips.empty());
    passtest::SetLock(VK_CAPITAL, true);
    edit.ShowCapsLockTip();
    passtest::SetLock(VK_CAPITAL, false);
    platform::headless::RemoveMessageSpy(spy);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].first, L"大写锁定打开");
    EXPECT_EQ(tips[0].second, TTI_WARNING);
}

TEST(PassEditLooks, ExtendedEditHidingTheKeyboardClearsTheNotification)
{
    Host host;
    CVkPassEditEx2 edit;
    edit.SetHook(0);
    passtest::Attach(edit, host, { 10, 10, 210, 34 }, 0);
    edit.SetNotification(L"请输入密码");
    edit.SetWindowText(L"请输入密码");
    edit.SetShowKeyBoard(0);
    EXPECT_EQ(passtest::WindowTextOf(edit), L"请输入密码") << "the flag was 0 already";
    edit.SetShowKeyBoard(1);
    edit.SetShowKeyBoard(0);
    EXPECT_EQ(passtest::WindowTextOf(edit), L"");
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
}

TEST(PassEditLooks, ExtendedEditFrameFollowsFocusAndState)
{
    Host host;
    CVkPassEditEx2 edit, other;
    passtest::Attach(edit, host, { 10, 10, 210, 34 }, 0, 1);
    passtest::Attach(other, host, { 10, 50, 210, 74 }, 0, 2);
    edit.EnableSoftKeyboardBtn();  // the frame: above and below one line of text
    other.SetFocus();
    platform::headless::MouseMove(300, 100);
    platform::headless::PumpUntilIdle();
    edit.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), ::GetSysColor(COLOR_WINDOW));
    edit.SetFocus();
    edit.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), ::GetSysColor(COLOR_HIGHLIGHT));
    other.SetFocus();
    edit.EnableWindow(FALSE);
    edit.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), ::GetSysColor(COLOR_INACTIVEBORDER));
    edit.EnableWindow(TRUE);
    edit.SetBGColor(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    edit.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), RGB(1, 2, 3));
}

TEST(PassEditLooks, ExtendedEditNoticesThePointerLeavingByItsTimer)
{
    platform::headless::AdvanceClock(0);  // timers on the virtual clock from here
    Host host;
    CVkPassEditEx2 edit;
    passtest::Attach(edit, host, { 10, 10, 210, 34 }, 0);
    edit.EnableSoftKeyboardBtn();
    edit.SetBGColor(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    ::SetCursorPos(100, 20);
    platform::headless::AdvanceClock(60);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), RGB(4, 5, 6)) << "pointer over it";
    ::SetCursorPos(300, 100);
    platform::headless::AdvanceClock(60);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), RGB(1, 2, 3));
}

TEST(PassEditLooks, ExtendedEditMakesRoomForItsButtonAndShift)
{
    std::unique_ptr<Gdiplus::Bitmap> keys(new Gdiplus::Bitmap(60, 16));
    Host host;
    CVkPassEditEx2 edit;
    edit.SetKeyBoardImage(keys.get(), 3);
    passtest::Attach(edit, host, { 10, 10, 210, 34 }, 0);
    edit.SetTextStartShift(8);
    edit.EnableSoftKeyboardBtn();
    platform::headless::PumpUntilIdle();
    RECT client;
    edit.GetClientRect(&client);
    POINT origin { 0, 0 };
    edit.ClientToScreen(&origin);
    EXPECT_EQ(origin.x, 10 + 8);
    EXPECT_EQ(client.right, 200 - 8 - 25) << "a 20-pixel button and its 5-pixel gap";
}
