// Where the stand-in's popups open: next to the point the user acted at (the cursor, when it is
// over the window that asked), else beside that window, always whole inside the work area of
// its monitor, so that an order window never covers the row it was opened from or hangs off the
// screen.
//
// Threads: the UI thread.
#pragma once

#include "platform/winuser.h"

namespace Veko::TradeStandIn {

// The rectangle of a window of `size` put next to `anchor` (below and to the right, else on the
// side that has room) and moved inside `work`; at the work area's top-left when it is larger.
RECT PlaceNear(SIZE size, POINT anchor, const RECT& work);

// Moves `window` next to the cursor when the cursor is over `owner` (or next to the anchor a
// ClickAnchor holds), else next to the owner's top-left (the work area's middle without an
// owner), inside the owner's monitor's work area.
void PlaceNearOwner(HWND window, HWND owner);

// While it lives, the windows placed open at `clicked` instead of the cursor: a window opened
// once a login came in between belongs at the click that asked for it, not at the login's button.
class ClickAnchor {
public:
    explicit ClickAnchor(POINT clicked);
    ~ClickAnchor();
    ClickAnchor(const ClickAnchor&) = delete;
    ClickAnchor& operator=(const ClickAnchor&) = delete;

private:
    const POINT* m_previous;
    POINT m_clicked;
};

}  // namespace Veko::TradeStandIn
