#pragma once

#include "platform/winuser.h"

namespace Veko::LineKit {

// Asks for the hover notice after 1 ms of rest and for the leave notice; whether that was granted.
inline bool TrackHoverAndLeave(HWND window)
{
    TRACKMOUSEEVENT track {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = 1;
    return ::TrackMouseEvent(&track) != FALSE;
}

}  // namespace Veko::LineKit
