// The second-generation list box: the theme font only in the new look, replaced without a
// leak when subclassed again, and the border in the theme's second border colour in both looks.
#include "FakeTheme.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkListBox2.h"
#include "lists_fixture.h"

namespace {

// A parent that answers the look query when asked to.
class LookParent : public CWnd {
public:
    LRESULT generation { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UiVersionQueryMsg) return generation;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ListBox2 : public liststest::Host {
protected:
    ListBox2()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"Arial" }, { L"大小", L"-15" } };
        parent.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, host.m_hWnd, HMENU());
        dialogFont = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    }
    ~ListBox2() override { ::DeleteObject(dialogFont); }

    // A native list box with the dialog's font, as a template makes it.
    HWND Native(RECT r, UINT id)
    {
        const HWND raw = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top,
                                           r.right - r.left, r.bottom - r.top, parent.m_hWnd, HMENU(id), HINSTANCE(),
                                           nullptr);
        ::SendMessageW(raw, WM_SETFONT, static_cast<WPARAM>(dialogFont.value), FALSE);
        return raw;
    }
    HFONT FontOf(HWND window) { return HFONT(static_cast<std::uintptr_t>(::SendMessageW(window, WM_GETFONT, 0, 0))); }

    uitest::ContainerStage stage;
    LookParent parent;
    HFONT dialogFont;
};

TEST_F(ListBox2, OnlyTheNewLookTakesTheThemeFont)
{
    CVkListBox2 old;
    ASSERT_TRUE(old.SubclassWindow(Native({ 10, 10, 150, 100 }, 41)));
    EXPECT_EQ(old.GetOwnFont(), HFONT());
    EXPECT_EQ(FontOf(old.m_hWnd), dialogFont) << "the dialog's font stays";

    parent.generation = 1;
    CVkListBox2 fresh;
    ASSERT_TRUE(fresh.SubclassWindow(Native({ 160, 10, 300, 100 }, 42)));
    ASSERT_NE(fresh.GetOwnFont(), HFONT());
    EXPECT_EQ(FontOf(fresh.m_hWnd), fresh.GetOwnFont());
    LOGFONTW got {};
    ::GetObjectW(fresh.GetOwnFont(), sizeof got, &got);
    EXPECT_EQ(got.lfHeight, -15) << "the theme's height, not scaled again";
}

TEST_F(ListBox2, ASecondSubclassingReplacesTheFont)
{
    parent.generation = 1;
    CVkListBox2 box;
    ASSERT_TRUE(box.SubclassWindow(Native({ 10, 10, 150, 100 }, 43)));
    const HFONT first = box.GetOwnFont();
    box.UnsubclassWindow();
    ASSERT_TRUE(box.SubclassWindow(Native({ 160, 10, 300, 100 }, 44)));
    EXPECT_NE(box.GetOwnFont(), HFONT());
    LOGFONTW gone {};
    EXPECT_EQ(::GetObjectW(first, sizeof gone, &gone), 0) << "the first font was deleted";
}

TEST_F(ListBox2, TheBorderIsInTheSecondBorderColourInBothLooks)
{
    const COLORREF saved = CVKTCtrlConfig2::m_sclrBorder2;
    CVKTCtrlConfig2::m_sclrBorder2 = RGB(30, 160, 90);
    for (LRESULT look : { 0, 1 }) {
        parent.generation = look;
        CVkListBox2 box;
        ASSERT_TRUE(box.SubclassWindow(Native({ 10, 10, 150, 100 }, 45)));
        box.AddString(L"甲");
        box.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(PixelAt(host.m_hWnd, 10, 10), RGB(30, 160, 90)) << look;
        EXPECT_EQ(PixelAt(host.m_hWnd, 149, 99), RGB(30, 160, 90)) << look;
        box.DestroyWindow();
    }
    CVKTCtrlConfig2::m_sclrBorder2 = saved;
}

}  // namespace
