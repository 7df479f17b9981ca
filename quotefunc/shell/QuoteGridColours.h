// The quote windows' grids take their scroll bars' colours from the quote theme: the ground,
// the thumb and the arrows, lit while pressed or hovered, and the arrows that cannot move.
#pragma once

#include "controls/CustomGrid.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

inline void ApplyScrollBarColours(CCustomGrid& grid)
{
    const QuoteThemeValues& theme = QuoteTheme;
    grid.SetScrollBarBKColor(theme.background);
    grid.SetScrollBarBlockLowColor(theme.scrollThumb);
    grid.SetScrollBarBlockHighColor(theme.scrollThumbHighlight);
    grid.SetScrollBarArrowLowColor(theme.scrollThumb);
    grid.SetScrollBarArrowHighColor(theme.scrollThumbHighlight);
    grid.SetScrollBarArrowUnableColor(theme.scrollThumbDisabled);
}

}  // namespace zrfunc
