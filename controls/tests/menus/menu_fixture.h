// A pop-up menu with its internals in reach, the pictures the installation ships, plain test
// colours and a record of every callback.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/MenuWnd2.h"
#include "golden_sample.h"
#include "platform/headless.h"

namespace menutest {

namespace hl = platform::headless;

// Publishes protected parts of CMenuWnd2 through using-declarations, so tests read the menu's own
// state and not a copy. The hooks, colours, pictures and m_mapMPDs are static: writing one through
// ProbeMenu changes it for all menus in the process. Items, hover index and sizes belong to one
// menu. Inheriting the constructors lets ProbeMenu menu(1) build a check menu.
class ProbeMenu : public CMenuWnd2 {
public:
    using CMenuWnd2::CMenuWnd2;
    using CMenuWnd2::CalcPopupPoint;
    using CMenuWnd2::m_clrBlack1;
    using CMenuWnd2::m_clrBlack2;
    using CMenuWnd2::m_clrFrameLine;
    using CMenuWnd2::m_clrSelItemColor;
    using CMenuWnd2::m_clrShadow;
    using CMenuWnd2::m_clrSpiltLine;
    using CMenuWnd2::m_clrText;
    using CMenuWnd2::m_hAppKeyBoardHook;
    using CMenuWnd2::m_hAppKeyBoardHook_LL;
    using CMenuWnd2::m_hAppMouseHook;
    using CMenuWnd2::m_hAppPostMessageHook;
    using CMenuWnd2::m_hAppWndHook;
    using CMenuWnd2::m_mapMPDs;
    using CMenuWnd2::m_nHoverItem;
    using CMenuWnd2::m_nMenuHeight;
    using CMenuWnd2::m_nMenuWidth;
    using CMenuWnd2::m_pImage;
    using CMenuWnd2::m_pImage_CloseFlag;
    using CMenuWnd2::m_pImage_GD;
    using CMenuWnd2::m_pImage_GFlag;
    using CMenuWnd2::m_pImage_SubMenuFlag;
    using CMenuWnd2::m_vecItems;

    // Not the opposite of AllHooks: with some hooks installed, AnyHook is true and AllHooks false.
    // Tests therefore want AllHooks after opening and no AnyHook after closing.
    static bool AnyHook()
    {
        return m_hAppMouseHook || m_hAppWndHook || m_hAppPostMessageHook || m_hAppKeyBoardHook || m_hAppKeyBoardHook_LL;
    }
    static bool AllHooks()
    {
        return m_hAppMouseHook && m_hAppWndHook && m_hAppPostMessageHook && m_hAppKeyBoardHook && m_hAppKeyBoardHook_LL;
    }
    // at() throws on a bad index instead of reading past the end. Fetch the reference again after
    // adding, removing or closing, because the list behind it changes.
    MenuWnd2Item& Item(size_t i) { return m_vecItems.at(i); }
    HWND Hwnd() const { return GetSafeHwnd(); }
    RECT ScreenRect() const { return ScreenRectOf(*this); }
    POINT ItemPoint(size_t i) { return ItemPointOf(*this, i); }

    // A menu the menu made itself (a sub-menu) is no ProbeMenu: it is read through its own class.
    static MenuWnd2Item& ItemOf(CMenuWnd2& menu, size_t i) { return (menu.*(&ProbeMenu::m_vecItems)).at(i); }
    // A pointer to member named through ProbeMenu still has the type of the base's member, so it
    // applies to a plain CMenuWnd2 without a cast.
    static int WidthOf(const CMenuWnd2& menu) { return menu.*(&ProbeMenu::m_nMenuWidth); }
    static RECT ScreenRectOf(const CMenuWnd2& menu)
    {
        RECT r {};
        ::GetWindowRect(menu.GetSafeHwnd(), &r);
        return r;
    }
    // The centre of item i on the screen.
    static POINT ItemPointOf(CMenuWnd2& menu, size_t i)
    {
        const RECT& r = ItemOf(menu, i).rcItem;
        // rcItem is in client coordinates and is filled by the layout, so the menu must have been
        // popped up first. An item from 2 to 102 has its centre at x = 52.
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ::ClientToScreen(menu.GetSafeHwnd(), &pt);
        return pt;
    }
};

// Compares the window with the kept picture `name` (VEKO_UPDATE_GOLDEN=1 keeps it anew); a
// copy goes to the temporary folder for a look.
inline void ExpectLikeKept(HWND hwnd, const std::string& name)
{
    // Lets pending paint messages finish, or the capture could show a half-drawn window.
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    // Written before the comparison, so the picture is there to look at when the comparison fails.
    hl::CaptureWindowToPng(hwnd, (std::filesystem::temp_directory_path() / name).string());
    const std::string golden = std::string(MENUS_GOLDEN_DIR) + "/" + name;
    // The variable's presence counts, not its value. The fresh picture is then compared with
    // itself; a failed write leaves this helper, not the calling test.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(hl::CaptureWindowToPng(hwnd, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

// One record for all three callbacks, in order of arrival. owner is filled for 'n' and onButton
// for 'c'; the other kinds store nullptr and 0 there.
struct Call {
    char kind;  // 'c' click, 'n' notify, 'o' option
    DWORD id;
    DWORD data;
    CWnd* owner;
    int onButton;
};

// Shared by the test files of one program and outliving each test, hence the reset in SetUp.
inline std::vector<Call> g_calls;
inline bool g_closeOnClick = false;
inline DWORD g_optionResult = 0;

inline void OnClick(DWORD id, DWORD data, MenuRunMode* mode)
{
    g_calls.push_back({ 'c', id, data, nullptr, mode->bOnButton });
    // The menu reads bClose back after the callback; true makes it close.
    mode->bClose = g_closeOnClick;
}
inline void OnNotify(DWORD id, DWORD data, CWnd* owner) { g_calls.push_back({ 'n', id, data, owner, 0 }); }
inline void OnOption(DWORD id, DWORD data, Menuw_Option, DWORD& result)
{
    g_calls.push_back({ 'o', id, data, nullptr, 0 });
    // The answer decides the item's fate: 0 keeps it, 1 removes it.
    result = g_optionResult;
}

class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetMonitors({});
        CMenuWnd2::SetCheckPNGFile(MENU_PICTURES_DIR);
        CMenuWnd2::SetFont(L"Tahoma", 14);
        // This background is 0xFAFAFA, the value the test without a key picture searches for;
        // change both together.
        ProbeMenu::m_clrBlack1 = RGB(250, 250, 250);
        ProbeMenu::m_clrBlack2 = RGB(240, 240, 240);
        ProbeMenu::m_clrFrameLine = RGB(160, 160, 170);
        ProbeMenu::m_clrText = RGB(20, 20, 20);
        ProbeMenu::m_clrShadow = RGB(200, 200, 200);
        ProbeMenu::m_clrSelItemColor = RGB(200, 225, 250);
        ProbeMenu::m_clrSpiltLine = RGB(190, 190, 190);
        g_calls.clear();
        g_closeOnClick = false;
        g_optionResult = 0;
        // Covers 600 to 1000 across and 600 to 900 down, so the outside click at (800, 800) lands
        // on it.
        ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 600, 400,
                                   300, HWND(), HMENU()));
    }
    void TearDown() override
    {
        // The test's local menus are already destroyed here, so this call also has to cope with no
        // open menu.
        CMenuWnd2::CloseMenu();
        owner.DestroyWindow();
        // Delivers what the closing posted, so that no message reaches the next test.
        hl::PumpUntilIdle();
        hl::SetMonitors({});
    }

    void Move(POINT pt)
    {
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
    }
    void Click(POINT pt)
    {
        // The move comes first because a click acts on the highlighted item. The final pump
        // delivers the posted notify, so g_calls is complete on return.
        hl::MouseMove(pt.x, pt.y);
        hl::MouseDown(pt.x, pt.y);
        hl::MouseUp(pt.x, pt.y);
        hl::PumpUntilIdle();
    }

    CWnd owner;
};

}  // namespace menutest
