// The chart library's owner-drawn pop-up menu: a borderless pop-up window that draws its items
// in the theme's menu colours, with check marks or check boxes, icons, shortcut texts,
// separators, cascading sub-menus, close buttons on items and several columns when the items
// do not fit the screen. While a menu is shown, hooks make it modal: a click or a focus change
// outside the menu tree closes it, and the keyboard is held back (see MenuKeyboard.h).
//
// Each library that compiles these sources in has an instance of its own: its own active menu,
// hooks, theme and window class. User-interface thread only; nothing here is locked.
#pragma once

#include <functional>
#include <vector>

#include "platform/afx/afxdlgs.h"

class CMenuWnd;

// Told of the chosen item; (0, 0, owner) when a hook closes the menu without a choice.
using MenuCommandCallback = std::function<void(int id, int data, HWND owner)>;
// Called at once when a selectable item is clicked; setting *close closes the menu.
using MenuItemClickCallback = std::function<void(int id, int data, bool* close)>;
// The close button of a closable item was clicked; setting *remove removes the item.
using MenuCloseButtonCallback = std::function<void(int id, int data, int unused, bool* remove)>;
// Asked for every message the thread takes from its queue while the menu is shown; true closes
// the menu. None by default.
using MenuKeyFilter = bool (*)(const MSG* message);

// Item flags.
inline constexpr BYTE MenuItemDisabled = 1;   // neither highlighted nor clickable
inline constexpr BYTE MenuItemSeparator = 2;  // always 5 pixels high
inline constexpr BYTE MenuItemClosable = 4;   // a close button while highlighted
inline constexpr BYTE MenuItemWindow = 8;     // hosts a child window; not drawn by the menu
// Check state of style 1 that shows no check box; state 2 is never toggled by clicks.
inline constexpr BYTE MenuNoCheckBox = 255;

// Window messages the menu posts to the active menu's window.
inline constexpr UINT WM_MENUWND_CLOSE = 1124;        // close the active menu, no callback
inline constexpr UINT WM_MENUWND_CHOSEN = 1125;       // wParam item data, lParam item id
inline constexpr UINT WM_MENUWND_CLOSEBUTTON = 1126;  // wParam the menu holding it, lParam its index

class CMenuWnd : public CDialog {
public:
    struct Item {
        wchar_t text[128] {};  // at most 127 characters, a longer text is cut
        BYTE flags { 0 };
        RECT rect {};  // in the menu's client area
        int id { 0 };
        BYTE checkState { 0 };  // style 0: non-zero draws the mark; style 1: the frame 0, 1, 2 or 255
        int data { 0 };
        BYTE hasSubMenu { 0 };
        CMenuWnd* subMenu { nullptr };     // owned; made when the first child item is added
        CMenuWnd* parentMenu { nullptr };  // the menu that holds this item's sub-menu
        RECT closeRect {};                 // where the close button was last drawn
        int height { 0 };
        CWnd* childWindow { nullptr };  // flag 8: borrowed
        BYTE pinStyle { 0 };            // style 1: 1 draws the pin instead of the check box
        wchar_t iconName[32] {};        // a picture of the theme group "工具栏"
        wchar_t shortcut[129] {};       // at most 128 characters, drawn right-aligned
    };

    // Style 0: check marks; 1: check boxes toggled by clicks.
    explicit CMenuWnd(int style = 0);
    // An open menu is closed first (hooks removed, no callback); sub-menus are released.
    ~CMenuWnd() override;
    CMenuWnd(const CMenuWnd&) = delete;
    CMenuWnd& operator=(const CMenuWnd&) = delete;

    // Adds one item at the top level for parent id 0, else under the first sub-menu item with
    // that id, searched depth-first. False when no item has that id (nothing is added).
    // Height 0: twice the text height; width 0: measured. Null texts are empty.
    bool AppendItem(int parentId, const wchar_t* text, int id, int data, bool hasSubMenu, BYTE flags,
                    int height, int width, BYTE checkState, BYTE pinStyle, const wchar_t* iconName,
                    const wchar_t* shortcut);
    // On this menu and all its sub-menus.
    void SetStyle(int style);
    void SetCallbacks(MenuItemClickCallback itemClick, MenuCommandCallback command,
                      MenuCloseButtonCallback closeButton);
    void SetKeyFilter(MenuKeyFilter filter) { m_keyFilter = filter; }
    // Places a flag-8 item's child window (borrowed; it must outlive its place in the menu).
    void SetItemWindow(size_t index, CWnd* window);

    // Shows the menu at a screen point and makes it the active menu; nothing without items, and
    // nothing (no hooks) when its window cannot be made.
    void TrackPopup(HWND owner, int x, int y);
    // Sets an item's check state and repaints the menu at once.
    void SetCheck(size_t index, BYTE state);

    // Makes the window (once) and places the child windows of flag-8 items; false when the
    // window cannot be made ("CREATE Menu FAILE" shown).
    bool Prepare(HWND owner);
    // One column of items from the top; flag-8 child windows moved into theirs.
    void LayoutItems();
    // Places `menu` next to the screen rectangle (a point for the top menu), in as many columns
    // as it needs within 95 % of the room above or below, and shows it with the focus.
    static void ShowMenuAt(CMenuWnd* menu, int left, int top, int right, int bottom);

    // Strictly inside the menu window or a visible sub-menu, recursively (screen point).
    bool ContainsPoint(int x, int y) const;
    // The menu window, or a visible sub-menu, is the active or the focus window.
    bool IsActive() const;
    // What a hook does: hooks removed, the command callback told (0, 0, owner), the tree
    // hidden and released; nothing while no menu is active.
    static void CloseActiveMenu();
    static CMenuWnd* GetActiveMenu();
    // True while any of the four hooks is installed.
    static bool HooksInstalled();

    const std::vector<Item>& GetItems() const { return m_items; }
    int GetStyle() const { return m_style; }
    int GetMenuHeight() const { return m_height; }
    int GetMenuWidth() const { return m_width; }
    int GetHoverIndex() const { return m_hoverIndex; }
    HWND GetOwner() const { return m_owner; }

protected:
    // The menu's window procedure handles its own input; no dialog keys reach it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    static LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(WNDPROC previous, UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnCloseButton(CMenuWnd* menu, size_t index);
    void Paint(HDC target);
    void PaintItems(HDC dc);
    void RecomputeHeight();
    bool HoldsInTree(const CMenuWnd* menu) const;
    bool IsSelectable(size_t index) const;
    void HideTree();
    void ReleaseTree();
    void DetachChildWindows();
    void ForgetWindow();

    MenuCommandCallback m_command;
    MenuItemClickCallback m_itemClick;
    MenuCloseButtonCallback m_closeButton;
    MenuKeyFilter m_keyFilter { nullptr };
    int m_style { 0 };
    int m_height { 0 };
    int m_width { 0 };
    int m_hoverIndex { -1 };
    bool m_mouseTracked { false };
    int m_pressedIndex { -1 };
    HWND m_owner;
    std::vector<Item> m_items;

    friend struct MenuHooks;
};

// Loads the menu colours, font and the five pictures when forced or not loaded yet.
void LoadMenuTheme(bool force);
// Registers the window class "Menu_W" once for this library.
bool RegisterMenuWndClass();
