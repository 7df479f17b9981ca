// The timing and reach of a held scroll-bar press, shared by the scroll-bar control and the
// scroll bars of windows. The figures are those of Windows' scroll bars.
#pragma once

#include "platform/wintypes.h"

namespace platform::controls {

// A held arrow or track scrolls again after this pause from the press...
inline constexpr UINT kScrollRepeatDelayMs = 200;
// ...then at this rate while the pointer stays where the press was.
inline constexpr UINT kScrollRepeatRateMs = 50;
// A dragged thumb goes back to where the drag began while the pointer is further from the bar
// than this many bar thicknesses across it, or two along it; it follows again on return.
inline constexpr int kThumbReachAcross = 8;
inline constexpr int kThumbReachAlong = 2;

}  // namespace platform::controls
