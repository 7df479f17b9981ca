// CRectTracker: a rectangle the user moves or resizes with the mouse, by its middle or by its
// eight handles. Track runs its own message loop with the mouse captured until the left button
// goes up (kept) or Escape or the right button cancels (the rectangle goes back).
//
// Threads: the user-interface thread of the window it tracks in.
#pragma once

#include "platform/afx/afxtypes.h"

class CWnd;
class CDC;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style);
    virtual ~CRectTracker() = default;

    // A hit of the point (client coordinates) on the normalised rectangle; hitNothing outside.
    int HitTest(CPoint point) const;
    // The same hit after the rectangle's own orientation (a flipped rectangle swaps its handles).
    int NormalizeHit(int handle) const;
    // The handle's square in client coordinates; false for a handle this style does not show.
    BOOL GetHandleRect(int handle, CRect* rect) const;
    // Sets the cursor of the hit under the pointer when `hitTest` is HTCLIENT; false when the
    // pointer is on nothing of the tracker (the caller's default then holds).
    BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
    // Moves or resizes from `point` (a left-button press in `wnd`'s client area) until the
    // button goes up; true when the rectangle changed.
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    void Draw(CDC* dc) const;

    CRect m_rect;
    int m_nHandleSize { 8 };
    UINT m_nStyle { 0 };

protected:
    // Called with each rectangle the drag proposes (normalised or not), before it is taken.
    virtual void AdjustRect(int handle, LPRECT rect);
    // Called after the rectangle changed during a drag.
    virtual void OnChangedRect(const CRect& rectOld);

private:
    CRect LinedRect() const;
    CRect TrueRect() const;
    CRect Dragged(int hit, const CRect& start, CPoint from, CPoint to) const;
};
