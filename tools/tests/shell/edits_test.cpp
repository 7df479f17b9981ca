// The amount edit's character rule, typed and pasted, and the tip panel's hops between the upper
// corners of the screen.
#include "ToolsStage.h"

#include "platform/winuser_controls.h"
#include "tools/shell/AmountEdit.h"
#include "tools/shell/TipEdit.h"

namespace {

// Runs the amount edit and the tip panel as real windows and compares what they hold after input.
// The fixture makes a popup dialog and puts the amount edit in it, because a child control needs a
// living parent. Each case clears the field, sends characters or a paste, then reads the text
// back. Closing the dialog takes the amount edit with it, while the tip panel test makes and
// destroys its own window.
class EditStage : public toolstest::ToolsStage {
protected:
    EditStage()
    {
        dialog.CreateEx(0, AfxDefaultWndClass(), L"dialog", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(), HMENU());
        amount.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &dialog, 1001);
    }
    ~EditStage() override { dialog.DestroyWindow(); }

    void Type(const std::wstring& text)
    {
        // SendMessage returns only after the edit has handled the character, so each one is judged
        // against the text the earlier ones left. No message loop is needed.
        for (const wchar_t ch : text) amount.SendMessage(WM_CHAR, ch, 0);
    }
    std::wstring Text()
    {
        CString text;
        amount.GetWindowText(text);
        return std::wstring(text);
    }
    void Clear() { amount.SetWindowText(L""); }

    CWnd dialog;
    zrtools::CAmountEdit amount;
};

TEST_F(EditStage, TheAmountEditTakesDigitsOneDecimalPointAndMinusSignsBeforeIt)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        { L"12.5", L"12.5" },  { L"1.2.3", L"1.23" },   { L"1.-5", L"1.5" },   { L"--1", L"--1" },
        { L"1a2#3+4 5", L"12345" }, { L"12\b3", L"13" }, { L"\x16" L"7", L"7" }, { L"１２", L"" },
    };
    // For "1.-5" the minus comes after the point and is dropped, leaving "1.5", while both signs
    // of "--1" stand before any digit and are kept.
    for (const auto& c : cases) {
        Clear();
        Type(c.typed);
        EXPECT_EQ(Text(), c.shown) << c.typed;
    }
}

TEST_F(EditStage, APasteGoesInAsIfItsCharactersWereTyped)
{
    const struct {
        const wchar_t* before;
        const wchar_t* clipboard;
        const wchar_t* shown;
    } cases[] = {
        { L"", L"1a2.3.4-", L"12.34" },
        { L"5.", L"-9x9", L"5.99" },
        { L"-", L"abc", L"-" },
        { L"", L"3.5元", L"3.5" },
    };
    // The text already in the field counts: "5." holds a point, so of "-9x9" the minus and the x
    // are dropped and "5.99" results.
    for (const auto& c : cases) {
        Clear();
        Type(c.before);
        ASSERT_TRUE(platform::SetClipboardText(dialog.GetSafeHwnd(), c.clipboard));
        amount.SendMessage(WM_PASTE, 0, 0);
        EXPECT_EQ(Text(), c.shown) << c.clipboard;
    }

    Clear();
    ASSERT_TRUE(platform::SetClipboardText(dialog.GetSafeHwnd(), L"x1y"));
    ::SetFocus(amount.GetSafeHwnd());
    // The keyboard road needs focus on the edit and a pump afterwards, unlike the directly sent
    // WM_PASTE above.
    platform::headless::KeyDown(VK_SHIFT);
    platform::headless::PressKey(VK_INSERT);
    platform::headless::KeyUp(VK_SHIFT);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Text(), L"1") << "Shift+Insert pastes through the same rule";
}

TEST_F(EditStage, TheTipPanelHopsBetweenTheUpperCornersAndDropsItsSunkenEdge)
{
    zrtools::CTipEdit tip;
    ASSERT_TRUE(tip.CreateEx(WS_EX_CLIENTEDGE, L"Edit", L"", WS_POPUP | WS_VISIBLE | ES_READONLY, CRect(300, 200, 520, 350),
                             nullptr, 0));
    EXPECT_FALSE(tip.GetExStyle() & WS_EX_CLIENTEDGE);
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    const CPoint expected[] = { { 10, 10 }, { screen - 220 - 10, 10 }, { 10, 10 } };
    // Each mouse move causes one hop, so the third returns to the first corner. On a screen 1920
    // wide the right corner starts at 1920 - 220 - 10 = 1690.
    for (const CPoint& corner : expected) {
        // Set to 1 beforehand so that the 0 checked below can only come from the move.
        tip.m_painted = 1;
        tip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        CRect window;
        tip.GetWindowRect(&window);
        EXPECT_EQ(window.TopLeft(), corner);
        EXPECT_EQ(window.Size(), CSize(220, 150));
        EXPECT_EQ(tip.m_painted, 0);
    }
    tip.DestroyWindow();
}

}  // namespace
