// What the shadow and the drag frame share: their window class and the hand-over of a pixel
// buffer to a layered window.
#pragma once

#include <cstdint>

#include "platform/afx/afxwin.h"

namespace dialogs {

// Registers the class for this library's module unless it exists (global class, default
// procedure, arrow cursor, window-colour background) and points `cs` at it.
void UseLayeredPopupClass(CREATESTRUCTW& cs, const wchar_t* className);

// Shows `pixels` (w x h, top-down, premultiplied 0xAARRGGBB) as the layered window's content
// through a memory DC, as UpdateLayeredWindow wants it; nothing without a screen DC.
void ShowLayeredPixels(HWND hwnd, int width, int height, const std::uint32_t* pixels);

// The window's rectangle inflated by `margin`, as one deferred move without activation or
// z-order change; the batch handle is updated.
void DeferInflatedMove(HDWP& batch, HWND hwnd, const RECT& dialog, int margin);

}  // namespace dialogs
