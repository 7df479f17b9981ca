// Whether the cursor is held in a rectangle: released, it may go over the whole screen.
#pragma once

#include "platform/winuser.h"

namespace chartstest {

inline bool CursorHeld()
{
    RECT now {};
    GetClipCursor(&now);
    ClipCursor(nullptr);
    RECT free {};
    GetClipCursor(&free);
    const bool held = !EqualRect(&now, &free);
    if (held) ClipCursor(&now);
    return held;
}

}  // namespace chartstest
