// User calls that work on device contexts: a layered window's content from a memory DC, and
// scrolling the pixels of a DC. Included from winuser.h.
#pragma once

#include "platform/wintypes.h"

struct BLENDFUNCTION;

// `source` must be a memory DC holding a 32-bit bitmap (premultiplied when ULW_ALPHA with
// AC_SRC_ALPHA); a null source only moves, sizes or re-blends the window. `screenDc` is not
// read. FALSE (ERROR_INVALID_PARAMETER) for a window without WS_EX_LAYERED or a source
// without a 32-bit bitmap.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screenDc, POINT* dest, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);

// Moves the pixels of `scroll` (all the DC when null) by dx, dy, inside `clip` when given; the
// uncovered part is added to `update` and its bounds written to `updateRect`, both optional.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect);
