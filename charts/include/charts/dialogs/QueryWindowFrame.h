// What the price query windows of the K-line, trend and tick charts share: the stored display
// mode and position, the two title-strip buttons, the cursors over the window, the colour
// texts of query rows and the drawing of title/value rows. User-interface thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wingdi.h"

// One row of a query window: "Title", "Value1" to "Value3", "TitleColor", "ValueColor".
using CursorBarItem = std::map<std::wstring, std::wstring>;

namespace QueryWindowFrame {

// "行情配置" → "内容窗口.查价窗口.显示模式", 0 when missing or without the option service.
int ReadMode();
// Stores the negation of the stored mode and answers it; -1 without the option service.
int ToggleMode();
// Stores the window's top-left corner; false without the option service.
bool SavePosition(int x, int y);

struct Buttons {
    RECT close {};
    RECT mode {};
};
Buttons LayoutButtons(const RECT& client);
// The pictures of the close button and of the mode (mode 1 "完整模式", else "简洁模式");
// a missing picture is left out.
void DrawButtons(HDC dc, const Buttons& buttons, int mode);
// The cursor for a client point: sizing arrow on the edge columns, arrow over the buttons,
// the move cross elsewhere.
void SetCursorFor(POINT point, const RECT& client, const Buttons& buttons);
// Neither on a button nor on an edge column: a press there drags the window.
bool IsDragPoint(POINT point, const RECT& client, const Buttons& buttons);

// A decimal colour text; anything else (letters, beyond 0xFFFFFF, empty) is no colour.
bool ParseColor(const std::wstring& text, COLORREF& color);

// The background, the frame and the title strip (with the name in mode 1); answers the
// strip's height.
int DrawChrome(HDC dc, const RECT& client, int mode, const std::wstring& name);

struct RowStyle {
    // In mode 0 a title "时间" is left out.
    bool skipTimeTitle { false };
    // In mode 1 the line height after a value: 0 takes the value text's own height.
    int valueLineHeight { 0 };
};
// Rows from (left + 4, top + stripHeight + 4) to right - 4; answers the y below the last line.
int DrawRows(HDC dc, const RECT& client, int stripHeight, const std::vector<CursorBarItem>& rows, int mode,
             const RowStyle& style);
// The width a window needs for DrawRows to draw every title and value of the rows whole: the
// widest line between the 4-pixel margins, with a gap between a title and the value beside it.
int RowsWidth(HDC dc, const std::vector<CursorBarItem>& rows, int mode, const RowStyle& style);

}  // namespace QueryWindowFrame
