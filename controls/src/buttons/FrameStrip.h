// Pieces of the buttons whose face is one frame of a horizontal picture strip chosen through a
// state table. Internal to the library.
#pragma once

#include <climits>
#include <memory>

#include "platform/afx/afxwin.h"
#include "platform/windows.h"

namespace Gdiplus {
class Image;
}

namespace zrctrls {

constexpr int MaxStripFrames = 10;
// The style bits of the owner-drawn button type.
constexpr DWORD OwnerDrawBits = 0xB;

inline POINT ClientPoint(LPARAM lParam)
{
    return POINT { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
}

// The last mouse point of a button class, one for all its buttons; no point at first.
template <class Button>
POINT& ClassMousePoint()
{
    static POINT last { INT_MIN, INT_MIN };
    return last;
}

enum class MouseMove { SamePoint, Entered, Moved };

// What the strip buttons do first on a mouse move: ask once for the hover after 500 ms and
// the leave; stop at the point the class saw last; on entering, mark the hover and ask again
// with the system's hover time.
MouseMove NoteMouseMove(HWND button, POINT at, POINT& last, bool& tipTracking, bool& hover);

// The tool tip of a strip button and its window, made when missing (the window for `owner`
// with `id`); false when there is no window afterwards.
template <class Tip>
bool MakeTipWindow(std::unique_ptr<Tip>& tip, CWnd* owner, UINT id)
{
    if (!tip) tip = std::make_unique<Tip>();
    return tip->m_hWnd || tip->Create(RECT {}, owner, id);
}

// Hides the tip when it is shown (its text is cleared).
template <class Tip>
void HideShownTip(const std::unique_ptr<Tip>& tip)
{
    if (tip && tip->IsShow()) tip->Hide();
}

// A strip button's state table: entry i is the visual state that frame i shows. Takes the
// count and its first `count` entries (none without a table or for a count below 1). A count
// above MaxStripFrames would run past the table: refused, false, nothing changed.
bool TakeFrameTable(int count, const int* states, int& storedCount, int (&table)[MaxStripFrames]);
// The first frame below `count` whose entry is `state`; 0 when none is.
int FrameOfState(const int (&table)[MaxStripFrames], int count, int state);
// A frame count as the divisor of a picture width: below 1 it counts as 1.
inline int FrameDivisor(int count) { return count < 1 ? 1 : count; }

// The columns (sourceX, 0, sourceWidth, picture height) of `image` stretched onto `dest`,
// pixel for pixel without smoothing.
void DrawImageColumns(HDC dc, Gdiplus::Image* image, int sourceX, int sourceWidth, const RECT& dest);

// Frame `index` of a bitmap strip of `frames` frames as a face `width` wide and the bitmap's
// height: 5-pixel caps keyed on white at both ends and the frame's middle repeated between.
// Nothing without a bitmap, with an empty one, or for a count below 1.
void DrawCappedFace(HDC dc, HBITMAP bitmap, int frames, int index, int width);

// Sizes the window, keeping its place in the parent, and repaints it.
void ResizeInPlace(HWND hwnd, int width, int height);

}  // namespace zrctrls
