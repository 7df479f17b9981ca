// Windows, classes, message queues, painting, timers, input, hooks and screens.
//
// Threading: a window is touched on the thread that created it. Any thread may call
// IsWindow, PostMessageW, PostThreadMessageW and SendMessageW; a send to a window of another
// thread blocks the caller until the owner thread runs it inside its own message retrieval
// (GetMessageW, PeekMessageW, WaitMessage) or inside its own cross-thread SendMessageW wait.
// Thread ids are the kernel's thread ids (gettid).
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/wintypes.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using HDWP = HANDLE;

// ---- Messages -------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// In Win32 this stands for a non-empty update region rather than a queued entry, so a handler that
// leaves the region invalid is asked to paint again.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
// wParam carries the device context, and a non-zero answer says the background has been erased.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
// lParam points to a WINDOWPOS the handler may still edit; by WM_WINDOWPOSCHANGED the move is done
// and the record only reports it.
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
// By Win32 convention the last message a window gets, which makes it the place to free data tied
// to the window.
constexpr UINT WM_NCDESTROY = 0x0082;
// With a non-zero wParam, lParam points to NCCALCSIZE_PARAMS; otherwise it points to a single
// RECT. Both start with the same rectangle.
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse messages from here to 0x00A9 run in step with the client ones from 0x0200:
// WM_NCLBUTTONDOWN is 0x00A1 and WM_LBUTTONDOWN 0x0201. Adding 0x0160 turns one into the other.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// A range marker that shares its value with WM_KEYDOWN. Paired with WM_KEYLAST it serves as a
// message filter for keyboard input, so the two cannot be separate cases of one switch.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven colour messages are consecutive, 0x0132 to 0x0138. The answer is a brush handle
// returned as an LRESULT, which needs a cast because handles do not convert by themselves.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Unlike the button messages, its lParam holds screen coordinates; the signed wheel movement is in
// the high word of wParam.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
// Equals WM_MOUSEHWHEEL, so a filter from WM_MOUSEFIRST to here takes in both wheels.
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_IME_SETCONTEXT = 0x0281;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_HOTKEY = 0x0312;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
// By Win32 convention, values from here up to 0x7FFF belong to a window class, so one number can
// mean different things to two classes. Values from WM_APP belong to the application.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// ---- Window styles --------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Uses the top bit, so a style read as a LONG, for example through GetWindowLongW, is negative for
// a pop-up. Test it with a mask, not by its sign or size.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. A non-zero result from masking is not enough to
// find a caption: the masked style has to equal WS_CAPTION.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// Same bit as WS_MINIMIZEBOX, just as WS_TABSTOP equals WS_MAXIMIZEBOX. Which meaning holds
// depends on whether the window is a control or has a caption with buttons.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, so it cannot be tested for with a
// mask.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_LEFT = 0x00000000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;

// The lowest int, -2147483648, a value no real coordinate is likely to take.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ---- Classes --------------------------------------------------------------------------------
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

struct WNDCLASSEXW {
    // Filled in by default, as in the other records here that carry their own size. It is also the
    // first member, so positional initialisation has to start with the size.
    UINT cbSize { sizeof(WNDCLASSEXW) };
    UINT style { 0 };
    WNDPROC lpfnWndProc { nullptr };
    int cbClsExtra { 0 };
    int cbWndExtra { 0 };
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // With the index form, COLOR_WINDOW (5) is passed as HBRUSH(6). The added 1 keeps
    // COLOR_SCROLLBAR, which is 0, apart from the empty handle.
    HBRUSH hbrBackground;  // a brush, or a system colour index + 1
    LPCWSTR lpszMenuName { nullptr };
    LPCWSTR lpszClassName { nullptr };
    HICON hIconSm;
};

// Class names may be atoms: pointers below 0x10000.
inline LPCWSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(atom)); }

// Negative indices name built-in class fields; in Win32, indices from zero up are byte offsets
// into the cbClsExtra bytes. They are not interchangeable with the window indices below: -16 is
// GCLP_HMODULE here and GWL_STYLE there.
constexpr int GCL_STYLE = -26;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HICONSM = -34;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HMODULE = -16;
constexpr int GCW_ATOM = -32;

// Indices for GetWindowLongPtrW and SetWindowLongPtrW. Zero and up are byte offsets into the
// window's cbWndExtra bytes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
// Despite the name, for a top-level window this is the owner in Win32; the parent is changed with
// SetParent.
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_GLOBAL_ONLY_HOOK = 1429;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_INVALID_MONITOR_HANDLE = 1461;

// The atom returned can stand in for the class name by way of MAKEINTATOM; 0 means the
// registration failed.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* out);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);

namespace platform {
// Built-in classes (the standard controls) found after local and global ones.
ATOM RegisterSystemClass(const WNDCLASSEXW& wc);
}  // namespace platform

// ---- Creation and window data ---------------------------------------------------------------
struct CREATESTRUCTW {
    // The last argument of CreateWindowExW, handed on to WM_NCCREATE and WM_CREATE. It is the
    // usual way to give a window procedure its object pointer.
    LPVOID lpCreateParams { nullptr };
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Size comes before position, and the vertical value before the horizontal one, the reverse of
    // the order CreateWindowExW takes them in. Mind this when filling the record by position.
    int cy { 0 };
    int cx { 0 };
    int y { 0 };
    int x { 0 };
    // Signed, while CreateWindowExW takes a DWORD, so a WS_POPUP style shows here as a negative
    // number with the same bits.
    LONG style { 0 };
    LPCWSTR lpszName { nullptr };
    LPCWSTR lpszClass { nullptr };
    DWORD dwExStyle { 0 };
};

// Carried by WM_GETMINMAXINFO. The handler changes only the limits it cares about and leaves the
// others as they came.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// The flags decide which members count: with SWP_NOMOVE x and y mean nothing, with SWP_NOSIZE cx
// and cy, and with SWP_NOZORDER hwndInsertAfter.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x { 0 };
    int y { 0 };
    int cx { 0 };
    int cy { 0 };
    UINT flags { 0 };
};

struct NCCALCSIZE_PARAMS {
    // By the Win32 contract the entries arrive as the new window rectangle, the old window
    // rectangle and the old client rectangle. The handler leaves the new client rectangle in entry
    // 0.
    RECT rgrc[3];
    WINDOWPOS* lppos { nullptr };
};

struct STYLESTRUCT {
    DWORD styleOld { 0 };
    // Open to change while WM_STYLECHANGING is handled; by WM_STYLECHANGED the style is already
    // set.
    DWORD styleNew { 0 };
};

// For a WS_CHILD window the menu argument carries the control id instead, as HMENU(id), which
// GetDlgCtrlID and GetDlgItem work with. HWND_MESSAGE as parent asks for a message-only window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
BOOL DestroyWindow(HWND hwnd);
// May be asked from any thread, but for a window of another thread the answer can be out of date
// as soon as it arrives, since the owner may destroy the window meanwhile.
BOOL IsWindow(HWND hwnd);
// Zero can be a stored value as well as a failure; GetLastError tells them apart only if the code
// was cleared before the call.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// Keeps the low 32 bits. That is enough for GWL_STYLE and GWL_EXSTYLE, but a 64-bit pointer under
// GWLP_WNDPROC or GWLP_USERDATA would lose its upper half, so pointers go through the Ptr form.
inline LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
// The value is sign-extended to LONG_PTR on the way in, so a style with WS_POPUP set arrives as a
// negative number. The result is cut to 32 bits, as in GetWindowLongW.
inline LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}
// For subclassing: a replacement procedure passes what it does not handle to the one that
// SetWindowLongPtrW returned when GWLP_WNDPROC was set. Skipping this drops the control's own
// behaviour.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// maxCount includes the terminating null, so a buffer for the whole text needs
// GetWindowTextLengthW plus one.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
// A HANDLE holds 32 bits here, so a property can keep a table handle or a small number but not a
// 64-bit pointer.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// Notifications and owner-draw records that controls send to their parent.
struct NMHDR {
    // This header starts the larger notification records, so a WM_NOTIFY handler reads lParam as
    // an NMHDR first and casts to the full type once code is known.
    HWND hwndFrom;
    UINT_PTR idFrom { 0 };
    UINT code { 0 };
};
using LPNMHDR = NMHDR*;

struct DRAWITEMSTRUCT {
    UINT CtlType { 0 };
    UINT CtlID { 0 };
    UINT itemID { 0 };
    UINT itemAction { 0 };
    UINT itemState { 0 };
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData { 0 };
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Carried by WM_MEASUREITEM. itemWidth and itemHeight are the answer, written by the handler; the
// other members tell it which item is meant.
struct MEASUREITEMSTRUCT {
    UINT CtlType { 0 };
    UINT CtlID { 0 };
    UINT itemID { 0 };
    UINT itemWidth { 0 };
    UINT itemHeight { 0 };
    ULONG_PTR itemData { 0 };
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// ---- Tree and placement ---------------------------------------------------------------------
constexpr UINT SWP_NOSIZE = 0x0001;
// Most SWP flags switch something off, so passing 0 moves, resizes, restacks and activates at
// once. SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED (0x0027) only has the frame
// worked out again.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// Same value as the empty handle, so a null insertAfter means the top of the stack unless
// SWP_NOZORDER is given.
inline const HWND HWND_TOP { 0u };
inline const HWND HWND_BOTTOM { 1u };
// The special values from here on share the HWND type with real windows and test true. They have
// meaning only in the calls that expect them, such as insertAfter in SetWindowPos.
inline const HWND HWND_TOPMOST { 0xFFFFFFFFu };
inline const HWND HWND_NOTOPMOST { 0xFFFFFFFEu };
inline const HWND HWND_MESSAGE { 0xFFFFFFFDu };
inline const HWND HWND_BROADCAST { 0x0000FFFFu };

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// These arrive in the wParam of WM_SIZE and do not match the SW_ commands: minimised is 1 here,
// while SW_SHOWMINIMIZED is 2.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
// Gives the topmost child; repeated GW_HWNDNEXT calls then walk down the siblings. A window
// destroyed or restacked during the walk upsets it, which EnumChildWindows avoids in Win32.
constexpr UINT GW_CHILD = 5;

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

HWND GetDesktopWindow();
// In Win32 this answers the owner for an owned pop-up; GetAncestor with GA_PARENT gives the real
// parent only.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The callback is a plain function pointer and cannot capture, so its state travels through
// lParam. Returning FALSE ends the walk early.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL BringWindowToTop(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
HDWP BeginDeferWindowPos(int count);
// Go on with the handle this returns rather than the one passed in, as the two may differ. The
// moves gathered this way are applied by EndDeferWindowPos.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info);
BOOL GetWindowRect(HWND hwnd, RECT* rect);

// A window's show state and its rectangle when restored, in its parent's client coordinates
// (the screen for a top-level window).
struct WINDOWPLACEMENT {
    UINT length { sizeof(WINDOWPLACEMENT) };
    UINT flags { 0 };
    UINT showCmd { 0 };
    POINT ptMinPosition {};
    POINT ptMaxPosition {};
    RECT rcNormalPosition {};
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Moves the window to rcNormalPosition, then applies showCmd.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
// Left and top are 0, so right and bottom are the width and height of the client area.
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Goes from the wanted client rectangle to the window rectangle around it, growing it in place.
// The styles have to be those the window is created with, or the client area comes out at another
// size.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// A null window stands for the screen. A RECT can be mapped as two points by passing its address
// and a count of 2.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

// ---- Rectangles -----------------------------------------------------------------------------
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
// Left and top are inside, right and bottom outside: { 0, 0, 10, 10 } holds (9, 9) but not (10,
// 10). Neighbouring rectangles therefore never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// When the two do not overlap, the result is FALSE and out is emptied.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL CopyRect(RECT* out, const RECT* in);

// ---- Non-client area ------------------------------------------------------------------------
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = 4;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
// The eight sizing edges and corners run without a gap from 10 to 17, so one range test from
// HTLEFT to HTBOTTOMRIGHT finds them.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTCLOSE = 20;

// The system commands in this group end in a zero hex digit. In Win32 the low four bits of
// WM_SYSCOMMAND's wParam are used internally, so mask it with 0xFFF0 before comparing.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_KEYMENU = 0xF100;

constexpr LRESULT WVR_VALIDRECTS = 0x0400;

constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

// The defaults blend source over destination at full strength and ignore the alpha in the pixels.
// Setting AlphaFormat to AC_SRC_ALPHA brings that in; Win32 then expects colours already
// multiplied by alpha.
struct BLENDFUNCTION {
    BYTE BlendOp { AC_SRC_OVER };
    BYTE BlendFlags { 0 };
    BYTE SourceConstantAlpha { 255 };
    BYTE AlphaFormat { 0 };
};

// Exported under its plain name: callers find it by GetProcAddress on "User32.DLL".
extern "C" BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// The window takes the region over (and deletes it); a null region gives back the rectangle.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);

namespace platform {
// UpdateLayeredWindow without a device context: the window shows `image` as its content,
// blended per pixel (ULW_ALPHA) or with a colour key.
BOOL UpdateLayeredWindowImage(HWND hwnd, const POINT* dest, const SIZE* size, const std::uint32_t* argbPixels,
                              COLORREF key, const BLENDFUNCTION* blend, DWORD flags);
}  // namespace platform

// ---- Messages and queues --------------------------------------------------------------------
struct MSG {
    // Empty for messages posted to a thread rather than to a window; DispatchMessageW has no
    // window procedure to hand those to.
    HWND hwnd;
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    // A 32-bit millisecond count that wraps after about 49.7 days, so take differences by unsigned
    // subtraction instead of comparing two times directly.
    DWORD time { 0 };
    POINT pt;
};
using LPMSG = MSG*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
// The eight single flags combined, 0x00FF.
constexpr DWORD QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE;

// Three results despite BOOL: positive for a message, 0 for WM_QUIT and -1 for an error. A loop
// that only tests for non-zero would go on after an error, so test for greater than 0.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Returns at once, with FALSE when nothing matches. Sends from other threads are run inside the
// call, so window procedures may be entered even when no message comes back.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
// Makes character messages out of key messages, so it goes before DispatchMessageW in the loop;
// without it WM_CHAR does not follow WM_KEYDOWN.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
// Returns before the message is handled, so anything wParam or lParam points to has to outlive the
// caller's stack frame. After a FALSE result nobody will receive it, and the block is still the
// caller's to free.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The id is the one gettid gives, not a pthread_t. The message has no window, so the thread's own
// loop has to look for it before dispatching.
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Posted messages that a window's destruction drops unhandled, whose wParam or lParam own heap
// blocks, go to the window's cleanup, which frees what they carry; it runs on the destroying
// thread after the window lock is released. Null removes it; FALSE for a window that is gone.
using PurgedMessageCleanup = void (*)(const MSG& message);
// Set it before posting messages that own memory. Handled messages are freed by their handler and
// dropped ones by the cleanup, so both have to agree on which messages carry a block.
BOOL SetPurgedMessageCleanup(HWND hwnd, PurgedMessageCleanup cleanup);
// While a cross-thread send waits, the calling thread runs sends that come in for its own windows.
// Two threads sending to each other can thus both finish, but a window procedure may be re-entered
// during the call, so keep no lock across it.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Differs from SendMessageW for a window of another thread: the caller does not wait for the
// message to be handled.
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Does not leave the loop itself: the exit code comes back as the wParam of WM_QUIT, once
// GetMessageW or PeekMessageW retrieves it.
void PostQuitMessage(int exitCode);
BOOL InSendMessage();
// In Win32 the high word tells what is in the queue now, and the low word what has arrived since
// the last check.
DWORD GetQueueStatus(UINT flags);
DWORD GetMessageTime();
// Packed as two words in screen coordinates. Unpack with GET_X_LPARAM and GET_Y_LPARAM, since
// LOWORD would turn a negative coordinate into a large positive one.
DWORD GetMessagePos();
BOOL CallMsgFilterW(MSG* msg, int code);

// ---- Painting -------------------------------------------------------------------------------
struct PAINTSTRUCT {
    // Belongs to the pair BeginPaint and EndPaint; do not keep it after EndPaint.
    HDC hdc;
    BOOL fErase { FALSE };
    // The part that needs painting, in client coordinates; drawing outside it is clipped away.
    RECT rcPaint;
    BOOL fRestore { FALSE };
    BOOL fIncUpdate { FALSE };
    BYTE rgbReserved[32] {};
};

// RDW_INVALIDATE and RDW_VALIDATE are opposites, and RDW_ERASE has effect only together with
// RDW_INVALIDATE. RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME is 0x0485 and repaints
// a window with its frame and children.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// An empty region is a success with the value 1; only RGN_ERROR is 0. Testing for non-zero
// therefore finds failures, not empty regions.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = 0;

// Takes the update region over and validates it, which is what stops WM_PAINT from coming back.
// Call it only while handling WM_PAINT, and match it with EndPaint on the same record.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A null rect means the whole client area. Areas add up until the next WM_PAINT, so several calls
// in a row lead to one repaint.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Sends WM_PAINT straight to the window procedure instead of waiting for the queue, and does
// nothing when there is no area to update.
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL LockWindowUpdate(HWND hwnd);

namespace platform {
// The drawing layer's regions, read by InvalidateRgn/ValidateRgn/RedrawWindow. Until the
// drawing layer registers its reader, region handles are ignored.
using RegionReader = cairo_region_t* (*)(HRGN);  // a new region the caller destroys
// The reader returns a fresh cairo region, which its caller releases with cairo_region_destroy;
// handing out a shared one without taking a reference would free it too early.
void SetRegionReader(RegionReader reader);
}  // namespace platform

// ---- Timers ---------------------------------------------------------------------------------
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
// Setting the same window and id again replaces the timer. With a null window the id passed is not
// kept, so save the returned one for KillTimer.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Input ----------------------------------------------------------------------------------
constexpr WPARAM MK_LBUTTON = 0x0001;
// Not the same bits as the MOD_ flags used for hot keys: control is 0x0008 here and 0x0002 there.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;
// The cast restores the sign: a high word of 0xFF88 is -120, one notch towards the user. Fine
// wheels can report less than WHEEL_DELTA, so add the parts up before dividing.
inline short GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<short>(HIWORD(wp)); }
inline WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_PROCESSKEY = 0xE5;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
// Digits and letters have no constants: their key codes equal the characters '0' to '9' and 'A' to
// 'Z'.
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
// The keypad digits are consecutive, so subtracting VK_NUMPAD0 gives the digit: 0x65 is 5.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// In Win32 WM_KEYDOWN carries the plain VK_SHIFT, VK_CONTROL or VK_MENU; the codes for each side
// are for asking GetKeyState or GetAsyncKeyState.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// The characters on the OEM keys depend on the keyboard layout, so map them rather than assuming a
// US keyboard.
constexpr int VK_OEM_1 = 0xBA;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;
constexpr int VK_OEM_3 = 0xC0;
constexpr int VK_OEM_4 = 0xDB;
constexpr int VK_OEM_5 = 0xDC;
constexpr int VK_OEM_6 = 0xDD;
constexpr int VK_OEM_7 = 0xDE;

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

constexpr DWORD MOUSEEVENTF_MOVE = 0x0001;
constexpr DWORD MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr DWORD MOUSEEVENTF_LEFTUP = 0x0004;
constexpr DWORD MOUSEEVENTF_RIGHTDOWN = 0x0008;
constexpr DWORD MOUSEEVENTF_RIGHTUP = 0x0010;
constexpr DWORD MOUSEEVENTF_MIDDLEDOWN = 0x0020;
constexpr DWORD MOUSEEVENTF_MIDDLEUP = 0x0040;
constexpr DWORD MOUSEEVENTF_WHEEL = 0x0800;
constexpr DWORD MOUSEEVENTF_ABSOLUTE = 0x8000;
// There is no flag for pressing: keybd_event without this one means key down.
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize { sizeof(TRACKMOUSEEVENT) };
    DWORD dwFlags { 0 };
    HWND hwndTrack;
    // Defaults to the system's hover time, so a caller that only wants TME_LEAVE need not set it.
    DWORD dwHoverTime { HOVER_DEFAULT };
};

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
// Modifies a registration instead of naming a key: holding the keys down then sends no repeated
// WM_HOTKEY.
constexpr UINT MOD_NOREPEAT = 0x4000;

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// One request gives one WM_MOUSELEAVE, after which tracking ends; code that needs the next one
// asks again when the mouse returns, often from WM_MOUSEMOVE.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// The top bit means down, so a negative result is a pressed key; the lowest bit is the toggle of
// keys such as VK_CAPITAL. The state goes with the messages already retrieved, whereas
// GetAsyncKeyState asks about now.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// Writes 256 bytes, one for each virtual key, so the buffer must be that large.
BOOL GetKeyboardState(BYTE* keyState);
// The low byte is the key and the high byte the shift state; -1 in both says no key gives the
// character.
SHORT VkKeyScanW(WCHAR ch);
UINT MapVirtualKeyW(UINT code, UINT mapType);
// dx and dy are unsigned, so a relative move left or up is passed as a negative number cast to
// DWORD.
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo);
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);
UINT GetDoubleClickTime();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Null lets the cursor go free again.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
// Keeps a counter rather than a switch: the cursor shows while the count is 0 or more, so each
// hide needs its own show.
int ShowCursor(BOOL show);
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
BOOL UnregisterHotKey(HWND hwnd, int id);
BOOL DragDetect(HWND hwnd, POINT point);

// ---- Hooks ----------------------------------------------------------------------------------
constexpr int WH_MSGFILTER = -1;
constexpr int WH_JOURNALRECORD = 0;
constexpr int WH_JOURNALPLAYBACK = 1;
constexpr int WH_KEYBOARD = 2;
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;
constexpr int WH_SYSMSGFILTER = 6;
constexpr int WH_MOUSE = 7;
constexpr int WH_SHELL = 10;
constexpr int WH_CALLWNDPROCRET = 12;
constexpr int WH_KEYBOARD_LL = 13;
constexpr int WH_MOUSE_LL = 14;

constexpr int HC_ACTION = 0;
// The message was only peeked at with PM_NOREMOVE and will come again, so a hook that counts
// messages should skip it.
constexpr int HC_NOREMOVE = 3;
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;
constexpr int MSGF_USER = 4096;

constexpr DWORD LLKHF_EXTENDED = 0x00000001;
constexpr DWORD LLKHF_UP = 0x00000080;
constexpr DWORD LLKHF_ALTDOWN = 0x00000020;
constexpr DWORD LLKHF_INJECTED = 0x00000010;

// The members stand in the reverse order of a window procedure's arguments, lParam first.
struct CWPSTRUCT {
    LPARAM lParam { 0 };
    WPARAM wParam { 0 };
    UINT message { 0 };
    HWND hwnd;
};

struct CWPRETSTRUCT {
    LRESULT lResult { 0 };
    LPARAM lParam { 0 };
    WPARAM wParam { 0 };
    UINT message { 0 };
    HWND hwnd;
};

struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode { 0 };
    ULONG_PTR dwExtraInfo { 0 };
};

struct KBDLLHOOKSTRUCT {
    DWORD vkCode { 0 };
    DWORD scanCode { 0 };
    DWORD flags { 0 };
    DWORD time { 0 };
    ULONG_PTR dwExtraInfo { 0 };
};

struct MSLLHOOKSTRUCT {
    POINT pt;
    // For a wheel message the high word is the signed delta, read as in GET_WHEEL_DELTA_WPARAM.
    DWORD mouseData { 0 };
    DWORD flags { 0 };
    DWORD time { 0 };
    ULONG_PTR dwExtraInfo { 0 };
};

// threadId 0 hooks every thread of the process.
HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the event on to the other hooks in the chain. A hook that returns without calling it
// keeps the event from them.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- Screens, metrics and colours -----------------------------------------------------------
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize { sizeof(MONITORINFO) };
    // In virtual-screen coordinates, so a monitor left of or above the primary one has negative
    // values. rcWork is the same area less the space taken by panels.
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags { 0 };
};

struct MONITORINFOEXW : MONITORINFO {
    WCHAR szDevice[32] {};
    // The base initialiser would leave the size of the smaller MONITORINFO. GetMonitorInfoW takes
    // a base pointer, so in Win32 cbSize is its only sign that szDevice is there to be filled.
    MONITORINFOEXW() { cbSize = sizeof(MONITORINFOEXW); }
};

BOOL EnumDisplayMonitors(HDC hdc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// The flags settle the answer when the window is on no monitor: null, the primary one or the
// nearest. Only with MONITOR_DEFAULTTONULL does the caller have to expect an empty handle.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004;
constexpr DWORD DISPLAY_DEVICE_MIRRORING_DRIVER = 0x00000008;

struct DISPLAY_DEVICEW {
    // The usual walk starts at index 0 and counts up until EnumDisplayDevicesW returns FALSE.
    DWORD cb { sizeof(DISPLAY_DEVICEW) };
    WCHAR DeviceName[32] {};
    WCHAR DeviceString[128] {};
    DWORD StateFlags { 0 };
    WCHAR DeviceID[128] {};
    WCHAR DeviceKey[128] {};
};
// The display adapters, one per monitor, named as GetMonitorInfoW names the monitors; with a
// device name, the monitors of that adapter (one each here).
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, DISPLAY_DEVICEW* info, DWORD flags);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_MOUSEWHEELPRESENT = 75;
// The origin can be negative. With a 1920-wide monitor left of a primary one of equal width, this
// is -1920 and SM_CXVIRTUALSCREEN is 3840, so the right edge is their sum, 1920.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_CXPADDEDBORDER = 92;

constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
// Several colours have two names for one index, as here with COLOR_BACKGROUND, so they cannot be
// separate cases in a switch.
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// Zero can be a real answer, for example the left edge in SM_XVIRTUALSCREEN, so it is not a sure
// sign of failure.
int GetSystemMetrics(int index);
// The action decides what data has to point to, and the compiler cannot check it: SPI_GETWORKAREA
// fills a RECT, SPI_GETWHEELSCROLLLINES a UINT.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
// The result is laid out as a COLORREF, with red in the low byte; take it apart with GetRValue and
// its companions rather than as 0xRRGGBB.
DWORD GetSysColor(int index);
#include "platform/winuser_controls.h"
#include "platform/wincaret.h"
#include "platform/winuser_dc.h"
