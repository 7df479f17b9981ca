// The order ladders' tag strip "strategytrading/18.bmp" (three icons side by side), loaded once
// per process from the installation's default skin, never from the current directory, and kept
// for the life of the process with a memory DC that holds it for copying. UI thread only.
#pragma once

#include "platform/windows.h"

namespace zrctrls {

void LoadLadderTagStrip();
// The bitmap at `index` (0 the strip), null past the end or when it could not be loaded.
HBITMAP LadderBitmap(UINT index);
// One icon: a third of the strip's width, its full height; 0 x 0 without a strip.
SIZE LadderIconSize();
// Copies icon `state` (0 or 1) with its top left at (x, y); nothing without a strip.
void DrawLadderIcon(HDC dc, int state, int x, int y);

}  // namespace zrctrls
