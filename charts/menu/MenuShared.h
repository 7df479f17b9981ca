// What the menu module's files share: the menu theme, the hooks and the subclass map.
// User-interface thread only.
#pragma once

#include <map>
#include <memory>

#include "charts/menu/MenuKeyboard.h"
#include "charts/menu/MenuWnd.h"
#include "platform/afx/afxres.h"
#include "platform/gdiplus.h"

// The process-wide look of the menus (of this library's instance).
struct MenuTheme {
    COLORREF background { 0 };
    COLORREF iconColumn { 0 };
    COLORREF border { 0 };
    COLORREF text { 0 };
    COLORREF highlight { 0 };
    COLORREF separator { 0 };
    LOGFONTW font {};
    std::unique_ptr<Gdiplus::Bitmap> checkBox;     // three frames side by side
    std::unique_ptr<Gdiplus::Bitmap> subMenuFlag;
    std::unique_ptr<Gdiplus::Bitmap> checkMark;
    std::unique_ptr<Gdiplus::Bitmap> close;
    std::unique_ptr<Gdiplus::Bitmap> pin;          // two frames side by side
    bool loaded { false };
};
MenuTheme& GetMenuTheme();

// Width: the text's extent in the menu font + 70, or 0 for an empty text; height: the extent's.
SIZE MeasureMenuText(const wchar_t* text);
// The menu font; the caller deletes it.
HFONT CreateMenuFont();

// The four hooks of a shown menu and the menu windows' previous window procedures.
struct MenuHooks {
    static void Install();
    static void RemoveAll();
    static bool AnySet();
    // The leftover hooks of an earlier menu, reported on `window`.
    static void ReportLeftovers(HWND window);

    static void Subclass(HWND hwnd, CMenuWnd* menu);
    static CMenuWnd* MenuOf(HWND hwnd);

    static LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT WndProcHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT KeyboardLLHook(int code, WPARAM wParam, LPARAM lParam);

    struct Subclassed {
        WNDPROC previous { nullptr };
        CMenuWnd* menu { nullptr };
    };
    static std::map<HWND, Subclassed>& Map();

    static inline HHOOK mouse;
    static inline HHOOK wndProc;
    static inline HHOOK getMessage;
    static inline HHOOK keyboardLL;
    static inline CMenuWnd* active { nullptr };
    static inline MenuKeyboardPolicy keyboard;
};
