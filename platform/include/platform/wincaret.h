// The caret, system cursors and the user calls that work on device contexts (layered windows
// from a memory DC, scrolling pixels of a DC). Included from winuser.h.
//
// Threading: a thread has at most one caret, for one of its own windows; caret calls act on
// the calling thread's caret. Cursors are shared handles that any thread may use.
#pragma once

#include "platform/wintypes.h"

// ---- Caret ----------------------------------------------------------------------------------
// `bitmap` null: a solid caret of width x height (0 takes the border metrics); HBITMAP(1): a
// grey one; else the bitmap's size and pixels, inverted onto the window (XOR).
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Hiding is counted: each HideCaret needs its ShowCaret. A null window stands for the caret's.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);  // client coordinates of the caret's window
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

namespace platform {
// The window that holds the calling thread's caret, or null.
HWND CaretWindow();
}  // namespace platform

// ---- Cursors --------------------------------------------------------------------------------
#define IDC_ARROW (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32512)))
#define IDC_IBEAM (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32513)))
#define IDC_WAIT (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32514)))
#define IDC_CROSS (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32515)))
#define IDC_SIZENWSE (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32642)))
#define IDC_SIZENESW (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32643)))
#define IDC_SIZEWE (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32644)))
#define IDC_SIZENS (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32645)))
#define IDC_SIZEALL (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32646)))
#define IDC_NO (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32648)))
#define IDC_HAND (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(32649)))

// A null instance loads a system cursor (one shared handle per id); a module's instance loads
// a cursor that module registered in code. Unknown ids give null (ERROR_RESOURCE_NAME_NOT_FOUND).
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyCursor(HCURSOR cursor);

namespace platform {
// The shared system cursor of an IDC_* number, drawn by the layer; null for unknown numbers.
HCURSOR SystemCursor(ULONG_PTR id);
}  // namespace platform
