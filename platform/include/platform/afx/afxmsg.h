// Message-map entry macros with the framework's handler signatures.
//
// Each macro expands inside BEGIN_MESSAGE_MAP, where ThisClass names the class, so the
// handler may be protected. Point arguments are client coordinates from lParam.
#pragma once

#include "platform/afx/afxcmd.h"

// Marks message handlers in class declarations, as the framework does.
#define afx_msg

// Builds one table entry: message, code, id range and a captureless lambda that casts the target
// to ThisClass and runs the body. The code is cut to 16 bits, so a negative notification code such
// as NM_CLICK (-2) is stored as 65534 and must be compared in the same form. The body is variadic
// because it may contain commas, and must return true for handled or false to let others see the
// message. The void casts quiet warnings in bodies that use neither name. The trailing comma
// separates entries, so none is written in the map.
#define AFX_ENTRY(msg, code, id, last, ...)                                                    \
    AFX_MSGMAP_ENTRY { static_cast<UINT>(msg), static_cast<UINT>(static_cast<WORD>(code)),      \
                       static_cast<UINT>(id), static_cast<UINT>(last),                          \
                       [](CCmdTarget* afxTarget, AFX_MSGCALL& afxCall) -> bool {                \
                           auto* self = static_cast<ThisClass*>(afxTarget);                     \
                           (void)self;                                                          \
                           (void)afxCall;                                                       \
                           __VA_ARGS__                                                          \
                       } },

// Works only inside an AFX_ENTRY body, where the lambda's parameter is called afxCall. The same
// holds for AFX_LP and for AFX_PT, which is built on it.
#define AFX_WP afxCall.wParam
#define AFX_LP afxCall.lParam
#define AFX_PT CPoint(AFX_LP)
// Window handles are built from 32 bits, so the wider parameter is narrowed first. The resulting
// CWnd may be a temporary wrapper; handlers should not store it.
#define AFX_WND(h) CWnd::FromHandle(HWND(static_cast<std::uint32_t>(h)))

// ---- Plain window messages ----
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY(message, 0, 0, 0, afxCall.result = self->memberFxn(AFX_WP, AFX_LP); return true;)
// The handler's answer becomes the message result: 0 continues the creation and -1 makes it fail.
#define ON_WM_CREATE() \
    AFX_ENTRY(WM_CREATE, 0, 0, 0, afxCall.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(AFX_LP)); return true;)
// Returns true after a void handler and leaves afxCall.result as it was. The entries below for
// handlers without an answer do the same.
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, self->OnDestroy(); return true;)
// This is the last message a window receives, later than WM_DESTROY and after its children are
// gone, so final cleanup of the window's object belongs here.
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, self->OnNcDestroy(); return true;)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, 0, 0, 0, self->OnClose(); return true;)
// The handler must validate the window, normally by constructing a CPaintDC; otherwise Windows
// keeps sending WM_PAINT.
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, self->OnPaint(); return true;)
#define ON_WM_NCPAINT() AFX_ENTRY(WM_NCPAINT, 0, 0, 0, self->OnNcPaint(); return true;)
// wParam carries the device context, wrapped only for the call. A nonzero answer says the
// background has been erased.
#define ON_WM_ERASEBKGND() \
    AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, afxCall.result = self->OnEraseBkgnd(CDC::FromHandle(HDC(static_cast<std::uint32_t>(AFX_WP)))); return true;)
// Splits lParam into the client width (low word) and height (high word): 0x00C80140 gives 320 by
// 200. wParam tells the kind of change, such as SIZE_MINIMIZED, where both sizes are 0.
#define ON_WM_SIZE() \
    AFX_ENTRY(WM_SIZE, 0, 0, 0, self->OnSize(static_cast<UINT>(AFX_WP), GET_X_LPARAM(AFX_LP), GET_Y_LPARAM(AFX_LP)); return true;)
// The halves are read as signed numbers because a window can lie left of or above the origin:
// 0x0014FFFB gives x = -5 and y = 20. Plain LOWORD would give 65531.
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, 0, 0, 0, self->OnMove(GET_X_LPARAM(AFX_LP), GET_Y_LPARAM(AFX_LP)); return true;)
// The second argument is 0 when the message comes from a ShowWindow call, and otherwise a reason
// code.
#define ON_WM_SHOWWINDOW() \
    AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, self->OnShowWindow(static_cast<BOOL>(AFX_WP), static_cast<UINT>(AFX_LP)); return true;)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, self->OnTimer(static_cast<UINT_PTR>(AFX_WP)); return true;)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, 0, 0, 0, self->OnEnable(static_cast<BOOL>(AFX_WP)); return true;)
// The window passed here is the one losing the focus; in the kill-focus entry below it is the one
// receiving it.
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, self->OnSetFocus(AFX_WND(AFX_WP)); return true;)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, self->OnKillFocus(AFX_WND(AFX_WP)); return true;)
// lParam names the window that gains the capture. Drag state should be dropped here, since capture
// can be lost without a button-up message.
#define ON_WM_CAPTURECHANGED() \
    AFX_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(AFX_WND(AFX_LP)); return true;)
// lParam points to the sender's structure. The handler answers by editing it in place, so there is
// no result to store.
#define ON_WM_GETMINMAXINFO() \
    AFX_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(AFX_LP)); return true;)
// Sent before the change, so edits to the structure alter the coming position or size. The changed
// message below reports what has already happened.
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(AFX_LP)); return true;)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(AFX_LP)); return true;)
// The pointer is a full NCCALCSIZE_PARAMS only when the first argument is TRUE. When it is FALSE,
// lParam points to a single RECT, so the handler may touch rgrc[0] and nothing beyond it.
#define ON_WM_NCCALCSIZE() \
    AFX_ENTRY(WM_NCCALCSIZE, 0, 0, 0, self->OnNcCalcSize(static_cast<BOOL>(AFX_WP), reinterpret_cast<NCCALCSIZE_PARAMS*>(AFX_LP)); return true;)
// Here the point is in screen coordinates, as Windows sends it, so convert it before comparing it
// with client positions. The answer is a hit-test code such as HTCLIENT or HTCAPTION.
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, 0, 0, 0, afxCall.result = self->OnNcHitTest(AFX_PT); return true;)
// The low word of lParam is the hit-test code and the high word the mouse message that caused it.
// A TRUE answer means the cursor has been set and stops further processing.
#define ON_WM_SETCURSOR()                                                                                    \
    AFX_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                         \
              afxCall.result = self->OnSetCursor(AFX_WND(AFX_WP), LOWORD(static_cast<std::uintptr_t>(AFX_LP)), \
                                                 HIWORD(static_cast<std::uintptr_t>(AFX_LP)));                 \
              return true;)
// wParam is the top-level parent of the clicked window. The answer, an MA_ value, decides both
// activation and whether the click is discarded.
#define ON_WM_MOUSEACTIVATE()                                                                                     \
    AFX_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0,                                                                          \
              afxCall.result = self->OnMouseActivate(AFX_WND(AFX_WP), LOWORD(static_cast<std::uintptr_t>(AFX_LP)), \
                                                     HIWORD(static_cast<std::uintptr_t>(AFX_LP)));                 \
              return true;)
// Here wParam is the packed one: its low word is the activation state and its high word is nonzero
// when the window is minimized. The other window comes in lParam.
#define ON_WM_ACTIVATE()                                                                                   \
    AFX_ENTRY(WM_ACTIVATE, 0, 0, 0,                                                                        \
              self->OnActivate(LOWORD(AFX_WP), AFX_WND(AFX_LP), static_cast<BOOL>(HIWORD(AFX_WP))); return true;)
// The point is in screen coordinates and is (-1, -1) when the menu was asked for from the
// keyboard, so the handler then has to choose a position.
#define ON_WM_CONTEXTMENU() AFX_ENTRY(WM_CONTEXTMENU, 0, 0, 0, self->OnContextMenu(AFX_WND(AFX_WP), AFX_PT); return true;)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, afxCall.result = self->OnGetDlgCode(); return true;)
// Windows uses the low four bits of the command internally and they arrive unmasked. Compare after
// masking with 0xFFF0: 0xF012 becomes 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND() \
    AFX_ENTRY(WM_SYSCOMMAND, 0, 0, 0, self->OnSysCommand(static_cast<UINT>(AFX_WP), AFX_LP); return true;)
// The answer matters when the window is being deactivated: FALSE refuses the change, TRUE lets it
// proceed.
#define ON_WM_NCACTIVATE() \
    AFX_ENTRY(WM_NCACTIVATE, 0, 0, 0, afxCall.result = self->OnNcActivate(static_cast<BOOL>(AFX_WP)); return true;)
#define ON_WM_ACTIVATEAPP() \
    AFX_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, self->OnActivateApp(static_cast<BOOL>(AFX_WP), static_cast<DWORD>(AFX_LP)); return true;)
// Arrives only after a TrackMouseEvent request, and each request is used up by one message, so ask
// again when the mouse returns.
#define ON_WM_MOUSELEAVE() AFX_ENTRY(WM_MOUSELEAVE, 0, 0, 0, self->OnMouseLeave(); return true;)
// The handler answers a handle object, so its raw value is taken out to serve as the message
// result.
#define ON_WM_QUERYDRAGICON() \
    AFX_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, afxCall.result = static_cast<LRESULT>(self->OnQueryDragIcon().value); return true;)
#define ON_WM_INITMENU() \
    AFX_ENTRY(WM_INITMENU, 0, 0, 0, self->OnInitMenu(CMenu::FromHandle(HMENU(static_cast<std::uint32_t>(AFX_WP)))); return true;)
// The low word of lParam is the position of the submenu in its parent; the high word is nonzero
// for the window (system) menu.
#define ON_WM_INITMENUPOPUP()                                                                                    \
    AFX_ENTRY(WM_INITMENUPOPUP, 0, 0, 0,                                                                         \
              self->OnInitMenuPopup(CMenu::FromHandle(HMENU(static_cast<std::uint32_t>(AFX_WP))),               \
                                    LOWORD(static_cast<std::uintptr_t>(AFX_LP)),                                 \
                                    static_cast<BOOL>(HIWORD(static_cast<std::uintptr_t>(AFX_LP))));             \
              return true;)

// Shared form of the mouse entries: wParam as an unsigned number, then the point from lParam. The
// message result is not set.
#define AFX_MOUSE_ENTRY(msg, fn) AFX_ENTRY(msg, 0, 0, 0, self->fn(static_cast<UINT>(AFX_WP), AFX_PT); return true;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
// Sent only to windows whose class has CS_DBLCLKS. It replaces the second button-down, so the
// sequence is down, up, double click, up; code that reacts to each press must handle both.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_ENTRY(WM_MOUSEHOVER, OnMouseHover)
// In the non-client entries the first argument is a hit-test code, not the key flags of the client
// messages, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MOUSE_ENTRY(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCRBUTTONDOWN() AFX_MOUSE_ENTRY(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_MOUSE_ENTRY(WM_NCRBUTTONUP, OnNcRButtonUp)
// The wheel's point is in screen coordinates, as Windows gives it.
#define ON_WM_MOUSEWHEEL()                                                                      \
    AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                           \
              afxCall.result = self->OnMouseWheel(GET_KEYSTATE_WPARAM(AFX_WP),                  \
                                                  GET_WHEEL_DELTA_WPARAM(AFX_WP), AFX_PT);      \
              return true;)

// Splits lParam into the repeat count (low word) and the flags (high word): 0x001E0001 gives a
// count of 1 and flags 0x1E, the scan code. In the flags, 0x4000 means that the key was already
// down.
#define AFX_KEY_ENTRY(msg, fn)                                                                         \
    AFX_ENTRY(msg, 0, 0, 0,                                                                            \
              self->fn(static_cast<UINT>(AFX_WP), LOWORD(static_cast<std::uintptr_t>(AFX_LP)),         \
                       HIWORD(static_cast<std::uintptr_t>(AFX_LP)));                                   \
              return true;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
// Here the first argument is a character code, not the virtual-key code that the key-down and
// key-up entries pass.
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
// Sent for keys pressed with Alt and for F10. Menu access by keyboard depends on the default
// handling, so pass on keys that are not used.
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

// The position is cut to a signed 16-bit number: 40000 arrives as -25536. With larger ranges, read
// the position through GetScrollInfo instead. lParam is 0 when the window's own scroll bar was
// used, and names the control otherwise.
#define AFX_SCROLL_ENTRY(msg, fn)                                                                          \
    AFX_ENTRY(msg, 0, 0, 0,                                                                                \
              self->fn(LOWORD(AFX_WP), static_cast<short>(HIWORD(AFX_WP)),                                 \
                       reinterpret_cast<CScrollBar*>(AFX_WND(AFX_LP)));                                    \
              return true;)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)

// ---- Owner draw and colours (reflected by CWnd's own handlers) ----
#define ON_WM_CTLCOLOR()                                                                               \
    AFX_ENTRY(WM_CTLCOLOR, 0, 0, 0, {                                                                  \
        auto* c = static_cast<AFX_CTLCOLOR*>(afxCall.extra);                                           \
        afxCall.result = static_cast<LRESULT>(                                                         \
            self->OnCtlColor(CDC::FromHandle(c->hDC), CWnd::FromHandle(c->hWnd), c->nCtlType).value);   \
        return true;                                                                                   \
    })
// wParam is the control's id, or 0 for a menu item. TRUE is stored after the handler returns, to
// report the message as processed.
#define ON_WM_DRAWITEM()                                                                                        \
    AFX_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                                             \
              self->OnDrawItem(static_cast<int>(AFX_WP), reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP));          \
              afxCall.result = TRUE; return true;)
// The handler answers through the structure, by filling in itemWidth and itemHeight.
#define ON_WM_MEASUREITEM()                                                                                     \
    AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0,                                                                          \
              self->OnMeasureItem(static_cast<int>(AFX_WP), reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP));    \
              afxCall.result = TRUE; return true;)

// ---- Commands and notifications to the parent ----
#define ON_COMMAND(id, memberFxn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, self->memberFxn(); return true;)
// One entry serves the ids from nID to nIDLast, both included, and the handler receives the actual
// id to tell them apart. The single-id form stores the same id as both ends.
#define ON_COMMAND_RANGE(nID, nIDLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, nID, nIDLast, self->memberFxn(afxCall.id); return true;)
// Shares WM_COMMAND with ON_COMMAND and is told apart by its code, so one id can have both a
// command handler and an update handler. The CCmdUI object arrives through the untyped extra
// pointer, so the cast relies on the sender using this code only with a CCmdUI.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, self->memberFxn(static_cast<CCmdUI*>(afxCall.extra)); return true;)
// Matches both the notification code and the control id. The handler gets no arguments, so one
// that serves several controls needs the range form below.
#define ON_CONTROL(code, id, memberFxn) AFX_ENTRY(WM_COMMAND, code, id, id, self->memberFxn(); return true;)
#define ON_CONTROL_RANGE(code, nID, nIDLast, memberFxn) \
    AFX_ENTRY(WM_COMMAND, code, nID, nIDLast, self->memberFxn(afxCall.id); return true;)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Buttons send this and the two focus notifications only with the BS_NOTIFY style, radio and
// owner-drawn buttons excepted for double clicks.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Static controls send clicks only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// Comes after the changed text has been displayed, while EN_UPDATE below comes just before.
// Setting the control's text in the handler triggers it again, so guard against recursion.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// List boxes send this only with the LBS_NOTIFY style, and only for the user's changes, not for a
// selection set by LB_SETCURSEL.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// The edit part may still show the old text at this point, so read the new choice from the list by
// its index.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// The user's choice is final here, whereas the cancel notification below says that it should be
// ignored.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// The header and the result pointer travel together in AFX_NOTIFY through the extra pointer. The
// handler writes its answer to pResult, so the entry does not touch afxCall.result. As the entry
// always returns true, a handler can't pass the notification on.
#define ON_NOTIFY(code, id, memberFxn)                                                  \
    AFX_ENTRY(WM_NOTIFY, code, id, id, {                                                \
        auto* n = static_cast<AFX_NOTIFY*>(afxCall.extra);                              \
        self->memberFxn(n->pNMHDR, n->pResult);                                         \
        return true;                                                                    \
    })
// Like ON_NOTIFY over an inclusive id range, with the sender's id added as the first argument.
#define ON_NOTIFY_RANGE(code, nID, nIDLast, memberFxn)                                  \
    AFX_ENTRY(WM_NOTIFY, code, nID, nIDLast, {                                            \
        auto* n = static_cast<AFX_NOTIFY*>(afxCall.extra);                              \
        self->memberFxn(afxCall.id, n->pNMHDR, n->pResult);                             \
        return true;                                                                    \
    })

// ---- Reflected back to the control that sent them ----
#define ON_NOTIFY_REFLECT(code, memberFxn)                                              \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, {                                \
        auto* n = static_cast<AFX_NOTIFY*>(afxCall.extra);                              \
        self->memberFxn(n->pNMHDR, n->pResult);                                         \
        return true;                                                                    \
    })
// The handler's answer says whether the parent still gets the notification.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                           \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, {                                \
        auto* n = static_cast<AFX_NOTIFY*>(afxCall.extra);                              \
        return self->memberFxn(n->pNMHDR, n->pResult) != FALSE;                         \
    })
// Adding WM_REFLECT_BASE gives reflected messages numbers of their own, so a control's entry for
// itself can't be confused with one for a child's notification. The id is 0 because the control
// handles its own message. It always returns true, so the parent does not get the notification.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, self->memberFxn(); return true;)
// The handler returns a BOOL: TRUE keeps the notification in the control, FALSE lets it go on to
// the parent.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return self->memberFxn() != FALSE;)
// The 0 is the value of BN_CLICKED.
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(0, memberFxn)
// A null brush leaves the colour to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                \
    AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, {                                         \
        auto* c = static_cast<AFX_CTLCOLOR*>(afxCall.extra);                                    \
        HBRUSH brush = self->CtlColor(CDC::FromHandle(c->hDC), c->nCtlType);                    \
        afxCall.result = static_cast<LRESULT>(brush.value);                                     \
        return static_cast<bool>(brush);                                                        \
    })
// Calls DrawItem with the structure alone; the control needs no id to find itself. TRUE reports
// the item as drawn.
#define ON_WM_DRAWITEM_REFLECT()                                                                 \
    AFX_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0,                                            \
              self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(AFX_LP)); afxCall.result = TRUE; return true;)
// The counterpart for sizes: MeasureItem writes them into the structure that lParam points to, and
// the result is TRUE.
#define ON_WM_MEASUREITEM_REFLECT()                                                              \
    AFX_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0,                                         \
              self->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(AFX_LP)); afxCall.result = TRUE; return true;)
