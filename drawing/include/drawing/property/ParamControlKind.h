// The controls of the drawing property editors: one numbering of their kinds, shared by the
// parameter editor and the anchor editor, and the id base of each kind. A control's id is its
// kind's base plus the editor's counter, raised before each control is made; the bases of the
// last five kinds lie only 100 apart, so the counter must stay below 100.
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace Veko::LineKit {

enum class ParamControlKind {
    OptionBox = 0,
    Caption = 1,
    ColorButton = 2,
    NumberEdit = 3,
    TimePicker = 4,
    DatePicker = 5,
    WidthList = 6,
    StyleList = 7,
    TextBox = 8,
    FontNameList = 9,
    FontSizeList = 10,
    Slider = 11,
    StyleToggle = 12,
};

int ParamControlBase(ParamControlKind kind);

// The highest counter value an editor gives out.
inline constexpr int MaxParamControlCounter = 99;

// One created control of an editor's row; the position is the one it was made at, before any
// scrolling.
struct ParamControl {
    int id { -1 };  // -1: an option box that was not made
    ParamControlKind kind { ParamControlKind::OptionBox };
    std::wstring paramId;
    int x { 0 };
    int y { 0 };
};

// The editors' vertical scroll bar: made when the rows are taller than 160 pixels, it scrolls
// by 20 pixels a line over the rows' height less the 250 shown.
inline constexpr int PropertyScrollBarId = 8000;
inline constexpr RECT PropertyScrollBarRect { 374, 0, 394, 380 };
inline constexpr int PropertyScrollStep = 20;
inline constexpr int PropertyScrollShown = 250;
inline constexpr int PropertyScrollNeededAbove = 160;

// Where a scroll code moves the rows from `current`: a line up or down, the thumb's position, or
// 1 for the top, held to 0 ... max(0, contentHeight - 250) so that no row is pushed past either
// end. False for the codes that move nothing (pages, tracking, the end of scrolling).
bool PropertyScrollPosition(unsigned code, unsigned thumb, int current, int contentHeight, int& position);

}  // namespace Veko::LineKit
