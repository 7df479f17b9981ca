// The theme values of the strip lists, looked up by name with the defaults a missing entry
// leaves in place.
#pragma once

#include "platform/wingdi.h"

namespace zrfunc {

struct StripListColours {
    COLORREF background { RGB(0, 0, 0) };
    COLORREF grid { RGB(128, 0, 0) };
    COLORREF time { RGB(192, 192, 192) };
    COLORREF rise { RGB(255, 60, 60) };
    COLORREF fall { RGB(0, 230, 0) };
    COLORREF neutral { RGB(230, 230, 230) };
};

StripListColours ReadStripListColours();
// The list font (header and rows) and the second font of the data lists.
LOGFONTW ReadStripListFont();
LOGFONTW ReadStripListSecondFont();

}  // namespace zrfunc
