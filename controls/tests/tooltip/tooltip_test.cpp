/*
 * Checks what a tool-tip is made of: the font and defaults set by its constructor, the window made
 * by Create and the window class behind both. A global environment sets the screen to 144 DPI
 * before any test runs, because the library keeps its first measurement. The tests share one
 * registered class per process, so the test that removes it constructs another tool-tip at its end
 * to bring it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/ToolTip.h"
#include "platform/headless.h"
#include "platform/windlg.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tooltip_test {

namespace {

// The library measures the screen once, on its first tool-tip: at 144 DPI for all tests here.
class HighDpiScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        // 144 against the usual 96 DPI is a factor of 1.5, which the font height test counts on.
        platform::headless::SetScreenDpi(144);
    }
};
// Registered during static initialisation, so it is in place before the tests start. The framework
// takes ownership and deletes the object, so nothing here may.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HighDpiScreen);

class ProbeTip : public CToolTip {
public:
    using CToolTip::m_bShow;
    using CToolTip::m_hFont;
    using CToolTip::m_nHideTimer;
    using CToolTip::m_nLineHeight;
    using CToolTip::m_nMode;
    using CToolTip::m_nTimerID;
    using CToolTip::m_pszText;
};

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

}  // namespace

TEST(ToolTip, StartsWithTahomaScaledToTheScreenAndItsDefaults)
{
    ProbeTip tip;
    LOGFONTW font;
    // Fatal on failure, because font has no initial values and would be read unset.
    ASSERT_NE(GetObjectW(tip.m_hFont, sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, 22);  // 15 x 1.5, truncated
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfItalic + font.lfUnderline + font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfPitchAndFamily, FF_SWISS);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");

    ASSERT_NE(tip.m_pszText, nullptr);
    EXPECT_EQ(tip.m_pszText[0], L'\0');
    EXPECT_EQ(tip.m_nMode + tip.m_nLineHeight + tip.m_bShow, 0);
    EXPECT_EQ(tip.m_nTimerID, 0u);
    EXPECT_EQ(tip.m_nHideTimer, 500u);
    EXPECT_EQ(tip.GetSafeHwnd(), HWND());
}

TEST(ToolTip, CreateMakesATopLevelPopupWhateverTheParent)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                               HWND(), HMENU()));
    CToolTip tip;
    // Nothing of this 100 by 40 rectangle survives: the new window is 0 by 0. The owner and the id
    // 1234 passed below are dropped as well.
    const RECT wanted { 20, 20, 120, 60 };
    ASSERT_EQ(tip.Create(wanted, &owner, 1234), 1);

    const HWND hwnd = tip.GetSafeHwnd();
    EXPECT_EQ(ClassOf(hwnd), L"VKToolTip");
    // GetWindowLongW returns a signed value that is negative with the top bit set, so it is cast
    // before the comparison.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), 0x90000048u);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetParent(hwnd), HWND());
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), HWND());
    EXPECT_EQ(GetWindowLongW(hwnd, GWLP_ID), 0);
    RECT rect {};
    tip.GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
    EXPECT_TRUE(tip.IsWindowVisible());

    tip.DestroyWindow();
    owner.DestroyWindow();
}

TEST(ToolTip, TheClassBelongsToTheControlLibrary)
{
    CToolTip first;
    CToolTip second;  // the class exists already: no second registration, no failure
    // Success is also the answer when the class already exists, so callers may repeat the call
    // freely.
    EXPECT_TRUE(CToolTip::RegisterWindowClass());
    ASSERT_EQ(first.Create(RECT {}, nullptr, 0), 1);

    const HWND hwnd = first.GetSafeHwnd();
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCL_STYLE), static_cast<ULONG_PTR>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    // A class may name a system colour in place of a brush, given as the colour's index plus one.
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HICON), 0u);
    // The class is registered under a module other than the application's, which is why the lookup
    // with the application's handle fails below.
    const auto library = HINSTANCE(GetClassLongPtrW(hwnd, GCLP_HMODULE));
    EXPECT_NE(library, AfxGetInstanceHandle());
    WNDCLASSEXW own;
    EXPECT_FALSE(GetClassInfoExW(AfxGetInstanceHandle(), L"VKToolTip", &own));
    first.DestroyWindow();
}

TEST(ToolTip, AFailedCreateTellsTheUserAndAnswersZero)
{
    CToolTip tip;
    ASSERT_EQ(tip.Create(RECT {}, nullptr, 0), 1);
    // Read while the window still exists, since the class's module can't be asked from a dead
    // handle.
    const auto library = HINSTANCE(GetClassLongPtrW(tip.GetSafeHwnd(), GCLP_HMODULE));
    tip.DestroyWindow();

    // Without its class the window cannot be made.
    ASSERT_TRUE(UnregisterClassW(L"VKToolTip", library));
    platform::ClearDialogAnswers();
    platform::DialogAnswer ok;
    ok.result = IDOK;
    // Scripted in advance, because the message box opens inside the Create call that follows.
    platform::ScriptDialogAnswers({ ok });
    EXPECT_EQ(tip.Create(RECT {}, nullptr, 0), 0);
    EXPECT_EQ(tip.GetSafeHwnd(), HWND());
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, L"CREATE VKWINDOW FAILE");
    EXPECT_EQ(shown.back().caption, L"Error");
    // The mask leaves only the button type, so icon flags don't matter.
    EXPECT_EQ(shown.back().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));

    // The constructor alone restores the class. Without it, later tests in this process could
    // depend on the order in which they run.
    CToolTip again;  // registers the class anew
    EXPECT_EQ(again.Create(RECT {}, nullptr, 0), 1);
    again.DestroyWindow();
}

}  // namespace tooltip_test
