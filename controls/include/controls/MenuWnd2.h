// CMenuWnd2: the library's owner-drawn pop-up menu. A borderless pop-up that lists items, opens
// cascading sub-menus (each a further CMenuWnd2), can host a caller's child window as an item
// and can act as a check-box list. It reports clicks through three plain callbacks, and is
// tracked by window hooks instead of a modal loop: it stays open while the user clicks inside
// it and closes on a click outside, on focus loss, or when a callback asks for it.
// Only one root menu is open at a time. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/wingdi.h"

namespace Gdiplus {
class Bitmap;
}

enum Menuw_Type : BYTE { Menuw_Command = 0, Menuw_SubMenu = 1 };
enum Menuw_CheckBox : BYTE { Menuw_Unchecked = 0, Menuw_Checked = 1, Menuw_Fixed = 2, Menuw_NoCheckBox = 255 };
enum Menuw_Option : int { Menuw_OptionClose = 0 };

// Item style bits.
constexpr DWORD MenuItemInert = 1;      // no hover, no click
constexpr DWORD MenuItemSeparator = 2;  // 5 pixels high, no hover, no click
constexpr DWORD MenuItemCloseButton = 4;
constexpr DWORD MenuItemWindow = 8;  // hosts a child window, not painted

// Messages the menu posts to its root window.
constexpr UINT MenuCloseMsg = 40261;
constexpr UINT MenuNotifyMsg = 40262;
constexpr UINT MenuOptionMsg = 40263;

class CMenuWnd2;

struct ZRCTRLS_API MenuWnd2Item {
    std::wstring strText;
    DWORD dwStyle { 0 };
    RECT rcItem {};
    DWORD dwID { 0 };
    BYTE byCheck { Menuw_NoCheckBox };
    DWORD dwData { 0 };
    Menuw_Type eType { Menuw_Command };
    CMenuWnd2* pSubMenu { nullptr };     // owned by the item's menu
    CMenuWnd2* pParentMenu { nullptr };  // the menu that made the sub-menu
    RECT rcButton {};                    // written while the item is painted hovered
    int nItemHeight { 0 };
    CWnd* pItemWnd { nullptr };  // not owned
    BYTE byPinImage { 0 };
    std::wstring strIconSpec;  // "group|name" of a theme picture
};

struct MenuRunMode {
    bool bClose { false };  // set by the click callback to close the whole menu
    int bOnButton { 0 };    // the release was on the item's close button
};

using MenuItemNotifyFn = void (*)(DWORD id, DWORD data, CWnd* owner);
using MenuItemClickFn = void (*)(DWORD id, DWORD data, MenuRunMode* mode);
using MenuItemOptionFn = void (*)(DWORD id, DWORD data, Menuw_Option option, DWORD& result);
using MenuTranslateMessageFn = bool (*)(MSG* msg);

struct MenuProceData {
    WNDPROC pfnOldProc { nullptr };
    CMenuWnd2* pMenu { nullptr };
};

class ZRCTRLS_API CMenuWnd2 : public CDialog {
public:
    // mode 0 is a normal menu, 1 a check menu.
    explicit CMenuWnd2(int mode = 0);
    ~CMenuWnd2() override;
    CMenuWnd2(const CMenuWnd2&) = delete;
    CMenuWnd2& operator=(const CMenuWnd2&) = delete;

    // parentId 0 adds to this level; otherwise to the sub-menu of the sub-menu item with that
    // id (depth first, in item order), made on demand. Ids that find no item add nothing.
    // height 0 takes the text's height + 12, width below 1 the text's width.
    void AddMenu(int parentId, const wchar_t* text, DWORD id, DWORD data, Menuw_Type type, DWORD style = 0,
                 int height = 0, int width = 0, BYTE check = Menuw_NoCheckBox, BYTE pinImage = 0,
                 const wchar_t* icon = nullptr);
    void InsertMenuW(int position, int parentId, const wchar_t* text, DWORD id, DWORD data, Menuw_Type type,
                     DWORD style = 0, int height = 0, int width = 0, BYTE check = Menuw_NoCheckBox);
    void AddWndMenu(int parentId, DWORD id, DWORD data, CWnd* window, int height, int width);

    // Nothing for an empty menu. Closes another open menu first.
    void PopupMenu(POINT pt, CWnd* owner);
    static void CloseMenu();
    static CMenuWnd2* GetCurMenu() { return m_pCurMenu; }

    void SetMenuEvent(MenuItemClickFn click, MenuItemNotifyFn notify, MenuItemOptionFn option);
    void SetMenuTranslateMessage(MenuTranslateMessageFn filter) { m_pfnTranslateMessage = filter; }
    void SetMenuMode(int mode);
    bool SetCheckStatus(DWORD id, Menuw_CheckBox state);
    bool GetCheckBoxStatus(DWORD id, BYTE& state);
    long GetMenuItemCount() const { return static_cast<long>(m_vecItems.size()); }
    SIZE GetMenuItemWidth(const wchar_t* text);
    static void SetScreenshotsKey(DWORD virtualKey) { m_ScreenshotsKey = virtualKey; }
    void UnInstallMouseHook();
    void InstallInstallMouseHook();
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}

    // The look shared by every menu.
    static void LoadColor();
    static void SetCheckPNGFile(const wchar_t* folder);
    static void SetFont(const wchar_t* face, int height);
    static void SetDefaultFont();

protected:
    void OnPaint(HDC dc);

    MenuItemNotifyFn m_pfnItemNotify { nullptr };
    MenuItemClickFn m_pfnItemClick { nullptr };
    MenuItemOptionFn m_pfnItemOption { nullptr };
    std::vector<MenuWnd2Item> m_vecItems;
    bool m_bTracking { false };
    MenuTranslateMessageFn m_pfnTranslateMessage { nullptr };
    int m_nHoverItem { -1 };
    int m_nMenuWidth { 0 };
    int m_nMenuHeight { 0 };
    int m_nMenuMode { 0 };
    int m_nPressedItem { 0 };
    CWnd* m_pOwner { nullptr };

    static CMenuWnd2* m_pCurMenu;
    static HHOOK m_hAppMouseHook;
    static HHOOK m_hAppWndHook;
    static HHOOK m_hAppPostMessageHook;
    static HHOOK m_hAppKeyBoardHook;
    static HHOOK m_hAppKeyBoardHook_LL;
    static std::map<HWND, MenuProceData> m_mapMPDs;
    static DWORD m_ScreenshotsKey;

    static COLORREF m_clrBlack1;
    static COLORREF m_clrBlack2;
    static COLORREF m_clrFrameLine;
    static COLORREF m_clrText;
    static COLORREF m_clrShadow;
    static COLORREF m_clrSelItemColor;
    static COLORREF m_clrSpiltLine;
    static LOGFONTW m_lfFont;
    static int m_iFontSize;
    static wchar_t m_szFont[260];
    static bool m_bLoadedColor;
    static Gdiplus::Bitmap* m_pImage;
    static Gdiplus::Bitmap* m_pImage_SubMenuFlag;
    static Gdiplus::Bitmap* m_pImage_GFlag;
    static Gdiplus::Bitmap* m_pImage_CloseFlag;
    static Gdiplus::Bitmap* m_pImage_GD;

    BOOL Create(CWnd* owner);
    void Destroy();
    void DeathWnd();
    void DestroySubMenu();
    bool DestroySubMenu(int id);
    bool CreateSubMenu(int id);
    void ShowMenu(const RECT& anchor);
    void MoveMenuWnd();
    void CalcWndHW();
    bool InIt(POINT screenPt) const;
    bool IsActiveMenu(HWND hwnd) const;
    bool IsEffectiveSubMenu(const CMenuWnd2* menu) const;
    void SubMenuHide();
    void SetCheckBoxStatus(int index, BYTE state);
    void SetChildrenMenuStatus(BYTE state);
    POINT CalcPopupPoint(POINT pt, const POINT* alt);

private:
    using CDialog::Create;
    static LRESULT OwerDrawMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT WindowMouseHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT WindowWndHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT WindowPostMessageHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT WindowKeyBoardHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT WindowKeyBoard_LLHook(int code, WPARAM wParam, LPARAM lParam);
    static void InstallHooks();
    static void RemoveHooks();
    static void CloseCurrent(bool notify);

    MenuWnd2Item* FindSubMenuItem(DWORD parentId);
    MenuWnd2Item* FindItem(DWORD id, CMenuWnd2** holder);
    CMenuWnd2* LevelFor(int parentId);
    MenuWnd2Item MakeItem(const wchar_t* text, DWORD id, DWORD data, Menuw_Type type, DWORD style, int height,
                          int width, BYTE check);
    void Append(MenuWnd2Item item, int width, int position);
    void OnMouseMove(POINT pt);
    void OnMouseLeave();
    void OnLButtonUp(POINT pt);
    void Repaint();
    void PaintMenu(HDC dc);
    void ResizeFromTopLeft();
};
