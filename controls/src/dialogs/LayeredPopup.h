// What the shadow and the drag frame share: their window class and the hand-over of a pixel
// buffer to a layered window.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/afx/afxwin.h"

namespace dialogs {

// Registers the class for this library's module unless it exists (global class, default
// procedure, arrow cursor, window-colour background) and points `cs` at it.
void UseLayeredPopupClass(CREATESTRUCTW& cs, const wchar_t* className);

// The pixels of a layered window's content: a top-down 32-bit DIB section in a memory DC, kept
// while the size stays, and handed to UpdateLayeredWindow (premultiplied, per-pixel alpha).
class LayeredCanvas {
public:
    LayeredCanvas() = default;
    LayeredCanvas(const LayeredCanvas&) = delete;
    LayeredCanvas& operator=(const LayeredCanvas&) = delete;
    ~LayeredCanvas();

    // w x h pixels cleared to 0 (0xAARRGGBB, rows top-down); null when none can be made.
    std::uint32_t* Begin(int width, int height);
    // Shows what Begin gave as the window's content; nothing without a screen DC.
    void Show(HWND hwnd) const;

private:
    void Release();

    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    std::uint32_t* m_bits { nullptr };
    int m_width { 0 };
    int m_height { 0 };
};

// Pixels of the window's present size from `canvas` (made on first use), cleared; null without
// a window or pixels.
std::uint32_t* BeginWindowCanvas(std::unique_ptr<LayeredCanvas>& canvas, HWND hwnd, int& width, int& height);

// The window's rectangle inflated by `margin`, as one deferred move without activation or
// z-order change; the batch handle is updated.
void DeferInflatedMove(HDWP& batch, HWND hwnd, const RECT& dialog, int margin);

}  // namespace dialogs
