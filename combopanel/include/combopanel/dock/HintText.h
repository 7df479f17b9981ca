// The hint an empty area shows (a pane without content, a container without layout): the text
// in Arial of height 15 on a transparent background, word-wrapped without prefix processing in
// a box at the area's top left, and the box, grown by 2 on every side, outlined.
//
// The box: left and top 8 inside the area, 64 wide when the area is wider than 100 (else the
// area's width less 36), and 8 plus as many lines of the height of "点" as the text needs at that
// width, counted in whole characters of "点". User-interface thread only.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace vktframe {

// The box of the text in `area`, with the hint font selected into `dc`.
RECT HintBox(HDC dc, const RECT& area, const std::wstring& text);
void DrawHint(HDC dc, const RECT& area, const std::wstring& text, COLORREF textColour, COLORREF outlineColour);

// The hint's font; the caller deletes it.
HFONT CreateHintFont();

}  // namespace vktframe
