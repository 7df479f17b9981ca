// Pieces of the buttons whose face is one frame of a horizontal picture strip chosen through a
// state table. Internal to the library.
#pragma once

#include "platform/windows.h"

namespace Gdiplus {
class Image;
}

namespace zrctrls {

constexpr int MaxStripFrames = 10;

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
