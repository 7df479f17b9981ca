/*
 * Implements the strip buttons' common work: storing the state table, finding a state's frame,
 * following the mouse, and drawing or sizing a face. The per-button state stays with the caller
 * and is passed in by reference.
 */
#include "buttons/FrameStrip.h"

#include <algorithm>

#include "buttons/ButtonParts.h"
#include "common/ControlWindow.h"
#include "platform/gdiplus.h"

namespace zrctrls {

namespace {

constexpr int CapWidth = 5;
// Applies to the caps alone; the middle is copied opaque, white included.
constexpr COLORREF CapKey = RGB(255, 255, 255);
constexpr DWORD TipHoverMs = 500;

}  // namespace

bool TakeFrameTable(int count, const int* states, int& storedCount, int (&table)[MaxStripFrames])
{
    if (count > MaxStripFrames) return false;
    storedCount = count;
    // Cleared first, so without a table the entries are 0 and FrameOfState answers frame 0 for
    // each state.
    std::fill(std::begin(table), std::end(table), 0);
    if (states && count > 0) std::copy(states, states + count, table);
    return true;
}

int FrameOfState(const int (&table)[MaxStripFrames], int count, int state)
{
    // With the table {0, 1, 1, 3}, state 1 gives frame 1 and state 2, which is missing, gives
    // frame 0. A negative count skips the loop.
    for (int i = 0; i < std::min(count, MaxStripFrames); ++i)
        if (table[i] == state) return i;
    return 0;
}

MouseMove NoteMouseMove(HWND button, POINT at, POINT& last, bool& tipTracking, bool& hover)
{
    // Done before the point is compared, since even a move to the class's last point must lead to
    // a leave message later.
    if (!tipTracking) {
        tipTracking = true;
        TrackLeave(button, TipHoverMs);
    }
    if (at.x == last.x && at.y == last.y) return MouseMove::SamePoint;
    last = at;
    if (hover) return MouseMove::Moved;
    hover = true;
    TrackLeave(button, HOVER_DEFAULT);
    return MouseMove::Entered;
}

void DrawImageColumns(HDC dc, Gdiplus::Image* image, int sourceX, int sourceWidth, const RECT& dest)
{
    // The width is 0 when a strip has fewer columns than frames.
    if (!image || sourceWidth <= 0) return;
    Gdiplus::Graphics graphics(dc);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.DrawImage(image, Gdiplus::Rect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                       sourceX, 0, sourceWidth, static_cast<int>(image->GetHeight()), Gdiplus::UnitPixel);
}

void DrawCappedFace(HDC dc, HBITMAP bitmap, int frames, int index, int width)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0 || frames < 1) return;
    // A bitmap 120 wide with 4 frames has frames of 30, each with a middle of 20. Frame 1 then
    // takes its caps from columns 30 and 55 and its middle from 35.
    const int fw = size.cx / frames;
    const int h = size.cy;
    const HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::TransparentBlt(dc, 0, 0, CapWidth, h, memory, index * fw, 0, CapWidth, h, CapKey);
    ::TransparentBlt(dc, width - CapWidth, 0, CapWidth, h, memory, (index + 1) * fw - CapWidth, 0, CapWidth, h, CapKey);
    // A frame no wider than its two caps has no middle to repeat; without this stop the
    // filling would never advance.
    for (int x = CapWidth; x < width - CapWidth;) {
        // The last piece is cut to what is left before the right cap: with a middle of 20, a face
        // 75 wide is filled with 20, 20, 20 and 5.
        const int piece = std::min(fw - 2 * CapWidth, width - x - CapWidth);
        if (piece <= 0) break;
        ::BitBlt(dc, x, 0, piece, h, memory, index * fw + CapWidth, 0, SRCCOPY);
        x += piece;
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void ResizeInPlace(HWND hwnd, int width, int height)
{
    RECT window {};
    ::GetWindowRect(hwnd, &window);
    POINT topLeft { window.left, window.top };
    // MoveWindow expects a child's position in the parent's client coordinates; without a parent
    // the screen position is already right.
    if (const HWND parent = ::GetParent(hwnd)) ::ScreenToClient(parent, &topLeft);
    ::MoveWindow(hwnd, topLeft.x, topLeft.y, width, height, TRUE);
}

}  // namespace zrctrls
