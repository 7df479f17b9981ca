// CMenuBar: a menu (HMENU) shown as a flat, custom-drawn bar of titles over a toolbar control.
// A click on a title drops its sub-menu under the button; while one is open the arrow keys
// and the mouse switch to the neighbouring titles and Escape closes it. Items are enabled,
// checked and renamed through the parent's command-update handlers before a sub-menu shows.
// UI thread only.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxcmd.h"

namespace Gdiplus {
class Image;
}

// Private message: open title lParam; wParam says why (1 left, 2 right, 3 letter, 4 mouse,
// 5 click or call).
constexpr UINT MenuBarPopupMsg = 3025;

// The update record handed to the parent's handlers while a sub-menu is prepared.
class ZRCTRLS_API CTmpCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetRadio(BOOL) override {}
    void SetText(LPCWSTR text) override;

    int m_bEnabled { 1 };
    int m_nCheck { 0 };
    wchar_t m_szText[256] {};
};

class ZRCTRLS_API CMenuBar : public CToolBarCtrl {
public:
    using DrawCallback = void (*)(void*);

    CMenuBar() = default;
    ~CMenuBar() override;

    using CToolBarCtrl::Create;
    // The menu resource of the running program; FALSE when it or the toolbar cannot be made.
    BOOL Create(RECT& rect, UINT menuId, CWnd* parent, UINT id);
    // The bar owns the menu once created; buttons are 100 pixels wide and the rectangle high.
    BOOL Create(RECT& rect, CWnd* parent, HMENU menu, UINT id);
    // The previous menu is returned to the caller, who owns it from then on.
    HMENU SetMenu(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    int GetMenuLenght() const;
    void PopupMenu(int index);
    // Alt+letter from the owner: 1 when a title has the letter as its "&" mnemonic.
    int OnMenuChar2(UINT character);
    int OnPopupShow(int, int) { return 1; }

    void SetBackgroundColor(COLORREF c) { m_clrBackground = c; }
    void SetSelBackSingMenu(COLORREF c) { m_clrSelBack = c; }
    void SetSelFrameSingMenu(COLORREF c) { m_clrSelFrame = c; }
    void SetTextColor(COLORREF c) { m_clrItemText = c; }
    void SetSelTextColor(COLORREF c) { m_clrSelText = c; }
    void SetBackImage(Gdiplus::Image* image) { m_pBackImage = image; }
    void SetMenuBKDrawCallBack(DrawCallback fn) { m_pfnMenuBKDraw = fn; }
    void SetMenuItemDrawCallBack(DrawCallback fn) { m_pfnMenuItemDraw = fn; }

    // The live bars, in creation order, and the thread's message-filter hook they share.
    static std::vector<CMenuBar*> g_MenubBarArray;
    static HHOOK g_hMsgHook;

protected:
    BOOL LoadMenuW();
    void SubMenu_UPDATE_COMMAND_UI(HMENU menu);
    BOOL OnHookedMessage(MSG* msg);
    static LRESULT MessageProc(int code, WPARAM wParam, LPARAM lParam);

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT item);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
    LRESULT OnPopupMenu(WPARAM reason, LPARAM index);
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnLDown(NMHDR* header, LRESULT* result);

    HMENU m_hMenu {};
    int m_nReserved[3] {};
    int m_nPopupItem { -1 };
    COLORREF m_clrBackground { RGB(222, 222, 222) };
    COLORREF m_clrSelBack { RGB(50, 50, 50) };
    COLORREF m_clrSelFrame { RGB(21, 21, 21) };
    COLORREF m_clrItemText { RGB(11, 11, 11) };
    COLORREF m_clrSelText { RGB(222, 222, 222) };
    Gdiplus::Image* m_pBackImage { nullptr };
    DrawCallback m_pfnMenuBKDraw { nullptr };
    DrawCallback m_pfnMenuItemDraw { nullptr };

    DECLARE_MESSAGE_MAP()

private:
    void CloseForSwitch();
    int TitleCount() const;
    POINT m_ptSwitchCursor { -100000, -100000 };  // where the cursor was at the last key switch
};
