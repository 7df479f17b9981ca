// The painting, focus and style steps both generations of dialog bases share.
#pragma once

#include "platform/afx/afxwin.h"

namespace dialogs {

// A child dialog loses its caption, system menu and modal frame.
void StripChildStyles(HWND dialog);

// Top, bottom, left and right strips of `width` along the client edges.
void FrameStrips(const RECT& client, LONG width, RECT strips[4]);
void InvalidateFrame(CWnd& dialog, LONG width);
// Validates; fills the strips when `draw`.
void PaintFrame(CWnd& dialog, BOOL draw, COLORREF color, LONG width);

// The client area filled with `color` off-screen and copied in one go. False when no memory
// DC could be made (nothing drawn); true without a DC.
bool FillBackground(CWnd& dialog, CDC* dc, COLORREF color);

// The remembered control takes the focus while it exists; otherwise the present focus window is
// remembered. True when the focus was moved.
bool RestoreFocus(HWND& lastFocus);
void FocusLastOrSelf(CWnd& dialog, HWND lastFocus);
// `window` is `target` or lies below it.
bool IsAtOrBelow(HWND window, HWND target);
// Walking up from `start`, `target` comes before `dialog`.
bool ReachesBefore(HWND start, HWND target, HWND dialog);

}  // namespace dialogs
