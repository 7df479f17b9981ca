// Menus: menu handles and their items, and pop-up menus tracked in their own loop.
// Menus are touched on the UI thread.
#pragma once

#include <string>
#include <vector>

#include "platform/winuser.h"

constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_MOUSESELECT = 0x00008000;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

struct MENUITEMINFOW {
    UINT cbSize { sizeof(MENUITEMINFOW) };
    UINT fMask { 0 };
    UINT fType { 0 };
    UINT fState { 0 };
    UINT wID { 0 };
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData { 0 };
    LPWSTR dwTypeData { nullptr };
    UINT cch { 0 };
    HBITMAP hbmpItem;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;  // when rcExclude is in the way, move up or down rather than sideways
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
    UINT cbSize { sizeof(TPMPARAMS) };
    RECT rcExclude;
};

// Menu notifications to the owner of a tracked menu.
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
// WM_MENUCHAR answers (in the high word; the low word is an item position).
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }

// System commands beyond the window core's.
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_SEPARATOR = 0xF00F;

// The class of pop-up menu windows.
inline const wchar_t* const WC_MENU_POPUP = L"#32768";

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);  // the previous state, or (DWORD)-1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // the previous state, or -1
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);

// Tracks a pop-up menu in its own loop until an item is chosen or the menu is dismissed.
// TPM_RETURNCMD returns the chosen id (0 when dismissed); otherwise the choice arrives as
// WM_COMMAND at `owner` (unless TPM_NONOTIFY) and the result is TRUE when an item was chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
// Ends the menu this thread is tracking, as a dismissal.
BOOL EndMenu();

// Window icons: WM_SETICON/WM_GETICON slots, and the icon a minimised window is dragged with.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr WPARAM ICON_SMALL2 = 2;
constexpr UINT WM_QUERYDRAGICON = 0x0037;

// The window's own copy of the system menu (made from the default one on first use, with the
// entries its styles allow); `revert` drops the copy and answers null. Entries chosen from it
// arrive as WM_SYSCOMMAND; it opens on Alt+Space, a click on the caption icon, or a right click
// on the caption.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

namespace platform {

// A menu described in code, in place of a menu resource: items, separators and pop-ups.
struct MenuTemplateItem {
    UINT flags { MF_STRING };  // MF_* other than MF_POPUP and MF_SEPARATOR, which the kind gives
    UINT id { 0 };
    std::wstring text;
    bool separator { false };
    std::vector<MenuTemplateItem> children;  // a pop-up's items
    bool popup { false };
};

class MenuTemplate {
public:
    MenuTemplate& Item(UINT id, std::wstring text, UINT flags = MF_STRING);
    MenuTemplate& Separator();
    MenuTemplate& Popup(std::wstring text, const MenuTemplate& items, UINT flags = MF_STRING);

    std::vector<MenuTemplateItem> items;
};

// Choices for the next pop-up menus tracked with TrackPopupMenu(Ex), taken in order (headless
// tests): the menu opens as usual and, once its loop runs, ends with the choice instead of
// waiting for input. A choice is an item id, or MenuDismissed. Any thread may script.
inline constexpr UINT MenuDismissed = 0;
void ScriptMenuChoices(std::vector<UINT> choices);
// Drops the choices left and what was shown.
void ClearMenuChoices();
// What each tracked pop-up menu showed when it opened, in order, since the last clear.
struct ShownMenuItem {
    UINT id { 0 };
    UINT type { 0 };   // MFT_*
    UINT state { 0 };  // MFS_*
    std::wstring text;
    std::vector<ShownMenuItem> children;  // a sub-menu's items
};
struct ShownMenu {
    std::vector<ShownMenuItem> items;
    UINT chosen { 0 };  // what the loop returned; 0 when dismissed
};
std::vector<ShownMenu> ShownMenus();

}  // namespace platform

// A menu bar (CreateMenu) with the template's items; the caller owns it.
HMENU LoadMenuIndirectW(const platform::MenuTemplate* menuTemplate);
// A menu registered in code as a menu resource of the module `instance` (null: the program),
// as the framework's resources hold them; null when there is none.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
