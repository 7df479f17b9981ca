// The window tree and placement: SetWindowPos and everything built on it, z-order, showing,
// rectangles, point mapping and look-ups.
#include "user_state.h"

#include <algorithm>
#include <cwctype>

namespace platform::user {
namespace {

// As on Windows, the windows a top-level window owns stay above it: brought to the top, it
// takes the shown ones of its band along (through shown owners only: a hidden window's own
// windows are out of sight), just above itself, in their order.
void RaiseOwnedWithOwnerLocked(std::vector<HWND>& list, const Window& w, bool topmost)
{
    // Collects the owned windows in list order, so that the later block insert keeps their order
    // among themselves. The caller has put w in the list already and holds State().mutex.
    std::vector<HWND> owned;
    for (HWND h : list) {
        const Window* x = h == w.handle ? nullptr : FindLocked(h);
        if (!x || !(x->style & WS_VISIBLE) || ((x->exStyle & WS_EX_TOPMOST) != 0) != topmost) continue;
        int depth = 0;
        // Climbs from the window's direct owner, so an indirectly owned window (a dialog of a
        // dialog) comes along too. The cap of 16 steps ends the walk even if the owner links form
        // a loop.
        for (const Window* o = FindLocked(x->owner); o && depth < 16; o = FindLocked(o->owner), ++depth) {
            if (o == &w) {
                owned.push_back(h);
                break;
            }
            if (!(o->style & WS_VISIBLE)) break;
        }
    }
    if (owned.empty()) return;
    // Everything is erased before the search for w, because erasing from a vector invalidates
    // iterators behind the erased place. With d1 and d2 owned by w, {w, d1, B, d2} becomes {w, B}
    // and then {d1, d2, w, B}.
    for (HWND h : owned) std::erase(list, h);
    list.insert(std::find(list.begin(), list.end(), w.handle), owned.begin(), owned.end());
}

// Moves w to its new place in the parent's children, which run from the top of the z-order (front)
// to the bottom (back). Only the list and the topmost bit change and no message is sent; the
// caller holds State().mutex.
void ReorderLocked(Window& w, HWND after)
{
    Window* p = FindLocked(w.parent);
    if (!p) return;
    auto& list = p->children;
    // w leaves the list first, so the band edges below are computed without it and it can't be
    // inserted twice.
    std::erase(list, w.handle);
    const bool topLevel = IsDesktop(w.parent);
    auto isTopmost = [](HWND h) {
        const Window* x = FindLocked(h);
        return x && (x->exStyle & WS_EX_TOPMOST);
    };
    // Both special values come down to a change of the topmost bit followed by a plain HWND_TOP.
    // The bit has to be settled here, since it selects the band below.
    if (after == HWND_TOPMOST) {
        w.exStyle |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (after == HWND_NOTOPMOST) {
        w.exStyle &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    }
    // For a child window the band is the whole list. Top-level windows form two bands, the topmost
    // ones in front: in {T1, T2, A, B} the first normal window is A, so a normal window raised to
    // the top lands between T2 and A, and a topmost one sent to the bottom lands in that same gap.
    auto bandStart = list.begin();
    auto bandEnd = list.end();
    if (topLevel) {
        // Counts each restack of a top-level window, even one that leaves the order as it was.
        ++State().topLevelRestacks;
        auto firstNormal = std::find_if(list.begin(), list.end(), [&](HWND h) { return !isTopmost(h); });
        if (w.exStyle & WS_EX_TOPMOST) bandEnd = firstNormal;
        else bandStart = firstNormal;
    }
    if (after == HWND_TOP) {
        list.insert(bandStart, w.handle);
        // Only a raise to the top takes the owned windows along. HWND_BOTTOM and an explicit
        // sibling move w alone.
        if (topLevel) RaiseOwnedWithOwnerLocked(list, w, isTopmost(w.handle));
    } else if (after == HWND_BOTTOM) {
        list.insert(bandEnd, w.handle);
    } else {
        // An "after" window that isn't in this list, or that is w itself (just erased), falls back
        // to the top of the band.
        auto it = std::find(list.begin(), list.end(), after);
        if (it == list.end()) list.insert(bandStart, w.handle);
        else list.insert(it + 1, w.handle);
    }
}

// The minimized bit is tested first, so it wins if both state bits are set.
WPARAM SizeKind(DWORD style)
{
    if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Shifts a rectangle from one coordinate space to another, such as a child's rcWindow, which is
// relative to the parent's client area, onto the screen.
RECT Offset(RECT r, POINT o) { return RECT { r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y }; }

// Left and top edges are inside, right and bottom edges outside: in a rectangle from 0 to 10, x =
// 9 is a hit and x = 10 is not. Neighbours that touch therefore don't both claim a point, and an
// empty rectangle contains none.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Compares without regard to case, one wchar_t at a time. A null b stands for "any text" and
// matches.
bool SameText(const std::wstring& a, LPCWSTR b)
{
    if (!b) return true;
    const std::wstring bb(b);
    if (a.size() != bb.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(bb[i])) return false;
    return true;
}

// The arguments of one later SetWindowPos call, kept as given until EndDeferWindowPos replays
// them.
struct DeferredPos {
    HWND hwnd;
    HWND after;
    int x, y, cx, cy;
    UINT flags;
};
// Open batches by the id inside their HDWP, guarded by State().mutex. BeginDeferWindowPos adds an
// entry; EndDeferWindowPos, or a DeferWindowPos that meets a bad window, removes it.
std::map<std::uint32_t, std::vector<DeferredPos>> g_deferred;

}  // namespace

// Marks the part of the parent that a moved, hidden or reparented child gives up. The rectangle is
// in the parent's client coordinates, as a child's rcWindow is, and the desktop is left out. The
// caller holds State().mutex.
void InvalidateUncoveredLocked(Window& parent, const RECT& rect)
{
    if (IsDesktop(parent.handle)) return;
    // Cairo wants a corner plus width and height, not two corners.
    cairo_rectangle_int_t r { rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top };
    cairo_region_t* region = cairo_region_create_rectangle(&r);
    InvalidateLocked(parent, region, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    cairo_region_destroy(region);
}

// Gives code outside this file access to SizeKind, which has internal linkage.
WPARAM SizeKindOf(DWORD style) { return SizeKind(style); }

// Changes the z-order only: unlike BringWindowToTop it sends no WM_WINDOWPOSCHANGING or
// WM_WINDOWPOSCHANGED, so it can run with State().mutex held, which it requires.
void BringToTopLocked(Window& w) { ReorderLocked(w, HWND_TOP); }

// A shaped window (SetWindowRgn) is hit only inside its shape.
bool InShape(const Window& w, const RECT& windowOnScreen, POINT screen)
{
    // The shape is stored relative to the window's top-left corner, so the screen point is shifted
    // before the test. A window without a shape is hit in its whole rectangle.
    return !w.shape || cairo_region_contains_point(w.shape, screen.x - windowOnScreen.left, screen.y - windowOnScreen.top);
}

// The mouse passes through a layered window that is click-through (WS_EX_TRANSPARENT) and
// through the fully transparent pixels of one that shows its own per-pixel alpha.
bool PassesMouseThrough(const Window& w, POINT screen)
{
    // WS_EX_TRANSPARENT counts here only together with WS_EX_LAYERED. On an ordinary window it
    // does not let the mouse through.
    if (!(w.exStyle & WS_EX_LAYERED)) return false;
    if (w.exStyle & WS_EX_TRANSPARENT) return true;
    // Without per-pixel alpha, or with no surface yet, the window takes the mouse everywhere in
    // its rectangle.
    if (!w.perPixelAlpha || !w.surface) return false;
    // rcWindow is used as screen coordinates directly, which holds only for top-level windows;
    // WindowFromPointHit calls this for those alone. A point beyond the surface has no pixel and
    // counts as see-through.
    const int x = screen.x - w.rcWindow.left, y = screen.y - w.rcWindow.top;
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(w.surface) || y >= cairo_image_surface_get_height(w.surface))
        return true;
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(w.surface);
    // The stride is the length of a row in bytes and may exceed width times 4, so the row is found
    // in bytes and only then indexed in 32-bit pixels.
    const size_t offset = static_cast<size_t>(y) * cairo_image_surface_get_stride(w.surface);
    const unsigned char* row = cairo_image_surface_get_data(w.surface) + offset;
    // Alpha is the top byte of the pixel. 0x01000000 >> 24 is 1, so even the faintest pixel takes
    // the mouse; only alpha 0 lets it through.
    return (reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) == 0;
}

// Picks the window under a screen point with the lock held, then asks it with WM_NCHITTEST after
// letting go. The window procedure may call back into functions that take State().mutex, which is
// not recursive, so callers must not hold it either. The hit code is HTNOWHERE when no window is
// found and HTERROR for a disabled top-level window; otherwise it is the window's own answer.
HWND WindowFromPointHit(POINT screen, LRESULT& hit)
{
    // A child that answers HTTRANSPARENT (a label, a group box) hands the point to the windows
    // beneath it: its later siblings first, then its parent.
    std::vector<HWND> passed;
    // Each round searches again from the top, as the message may have changed the tree. The loop
    // ends because every further round adds to the passed list a child that was not in it, and
    // those are skipped.
    for (;;) {
        HWND found;
        bool disabledTop = false;
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            for (HWND top : TopLevelWindowsLocked()) {
                Window* t = FindLocked(top);
                if (!t || !(t->style & WS_VISIBLE) || !Contains(t->rcWindow, screen) || !InShape(*t, t->rcWindow, screen)
                    || PassesMouseThrough(*t, screen))
                    continue;
                Window* cur = t;
                // A disabled top-level window (the owner of a modal dialog) and its children take
                // no mouse input: the click is an error hit on the window itself.
                if (t->style & WS_DISABLED) {
                    found = t->handle;
                    disabledTop = true;
                    break;
                }
                // Goes down one level per turn. Children are clipped to the client area, so a
                // point on the frame of cur stops at cur. Siblings are tried from the top of the
                // z-order and the first match wins.
                for (;;) {
                    const POINT origin = ClientOriginOnScreenLocked(*cur);
                    if (!Contains(ClientRectOnScreenLocked(*cur), screen)) break;
                    Window* next = nullptr;
                    for (HWND c : cur->children) {
                        Window* cw = FindLocked(c);
                        if (!cw || !(cw->style & WS_VISIBLE)) continue;
                        // Skipping the windows that answered HTTRANSPARENT is what lets the next
                        // round reach a sibling beneath, or the parent when no sibling matches.
                        if (std::find(passed.begin(), passed.end(), c) != passed.end()) continue;
                        const RECT onScreen = Offset(cw->rcWindow, origin);
                        if (Contains(onScreen, screen) && InShape(*cw, onScreen, screen)) {
                            next = cw;
                            break;
                        }
                    }
                    // A disabled child is not entered and the siblings beneath it are not tried:
                    // the point goes to its parent.
                    if (!next || (next->style & WS_DISABLED)) break;
                    cur = next;
                }
                found = cur->handle;
                break;
            }
        }
        hit = HTNOWHERE;
        if (disabledTop) {
            hit = HTERROR;
            return found;
        }
        if (!found) return HWND();
        // The coordinates travel as 16-bit words, so left of or above the primary monitor they are
        // negative numbers cut to 16 bits: x = -5 becomes 0xFFFB. The receiver has to sign-extend
        // them.
        hit = SendMessageW(found, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        if (hit != HTTRANSPARENT) return found;
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(found);
        // Only a child can hand the point on. A top-level window that answers HTTRANSPARENT, or a
        // window destroyed while it handled the message, ends the search with no window, and hit
        // keeps the answer.
        if (!w || IsDesktop(w->parent) || !(w->style & WS_CHILD)) return HWND();
        passed.push_back(found);
    }
}

}  // namespace platform::user

using namespace platform::user;

// Works in steps that alternate between the lock and messages: read the state, send
// WM_WINDOWPOSCHANGING, compare, send WM_NCCALCSIZE, store, then activate and send
// WM_WINDOWPOSCHANGED. Messages go out unlocked because handlers call back into this API. A
// handler may also destroy the window, so no Window pointer is kept across a message; each step
// looks the handle up again and returns FALSE if it is gone.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto& s = State();
    WINDOWPOS pos { hwnd, insertAfter, x, y, cx, cy, flags };
    bool wasVisible = false;
    bool sizeMoveOnShow = false;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        if (IsDesktop(hwnd)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        wasVisible = (w->style & WS_VISIBLE) != 0;
        // Unused arguments are replaced by the current values, so the handler sees a complete
        // position and the later steps can use pos without asking which parts were given.
        if (pos.flags & SWP_NOMOVE) {
            pos.x = w->rcWindow.left;
            pos.y = w->rcWindow.top;
        }
        if (pos.flags & SWP_NOSIZE) {
            pos.cx = w->rcWindow.right - w->rcWindow.left;
            pos.cy = w->rcWindow.bottom - w->rcWindow.top;
        }
        // Showing a visible window or hiding a hidden one is no change. With the flag dropped
        // here, the tests below that look at it neither repaint nor activate for it.
        if ((pos.flags & SWP_SHOWWINDOW) && wasVisible) pos.flags &= ~SWP_SHOWWINDOW;
        if ((pos.flags & SWP_HIDEWINDOW) && !wasVisible) pos.flags &= ~SWP_HIDEWINDOW;
        sizeMoveOnShow = w->sizeMoveOnShow && (pos.flags & SWP_SHOWWINDOW);
    }
    // The handler may edit pos in place, so from here on pos counts and not the function's
    // arguments.
    if (!(pos.flags & SWP_NOSENDCHANGING))
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

    RECT oldWindow, oldClient, newWindow;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        oldWindow = w->rcWindow;
        oldClient = w->rcClient;
        // Clamped after the message, so a negative size from the caller and one from the handler
        // both end as 0.
        pos.cx = std::max(pos.cx, 0);
        pos.cy = std::max(pos.cy, 0);
        newWindow = RECT { pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy };
        // A request that changes nothing is marked as such: for a window at {10, 10, 110, 60},
        // asking for 10, 10, 100, 50 sets both flags, and WM_NCCALCSIZE is skipped unless the
        // frame changed.
        if (newWindow.left == oldWindow.left && newWindow.top == oldWindow.top) pos.flags |= SWP_NOMOVE;
        if (pos.cx == oldWindow.right - oldWindow.left && pos.cy == oldWindow.bottom - oldWindow.top)
            pos.flags |= SWP_NOSIZE;
    }
    RECT newClient = oldClient;
    // SWP_FRAMECHANGED asks for a new client area even at the same rectangle, since a style change
    // can alter the frame alone.
    const bool geometry = !(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED);
    if (geometry) {
        // The first rectangle goes in as the proposed window and comes back as the client area.
        // The other two give the handler the old window and the old client area.
        NCCALCSIZE_PARAMS params;
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        newClient = params.rgrc[0];
    }
    bool activate = false;
    bool deactivate = false;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        // The client corner is measured from the window's corner, so a plain move doesn't count:
        // with a border of 4 the difference is 4 before and after. It does count when the frame
        // grows, for instance by a menu row that pushes the client area down.
        const bool clientMoved = newClient.left - newWindow.left != oldClient.left - oldWindow.left ||
                                 newClient.top - newWindow.top != oldClient.top - oldWindow.top;
        const bool clientSized = newClient.right - newClient.left != oldClient.right - oldClient.left ||
                                 newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
        w->rcWindow = newWindow;
        w->rcClient = newClient;
        LayoutChanged();
        if (!(pos.flags & SWP_NOZORDER)) ReorderLocked(*w, pos.hwndInsertAfter);
        if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
        const bool topLevel = IsDesktop(w->parent);
        if (topLevel) EnsureSurfaceLocked(*w);
        // Three cases: a window just hidden uncovers its parent, one just shown is painted whole,
        // and one that stays visible repaints as little as the change allows. A window that stays
        // hidden needs nothing.
        if (!(pos.flags & SWP_NOREDRAW)) {
            Window* parent = FindLocked(w->parent);
            if (pos.flags & SWP_HIDEWINDOW) {
                if (parent) InvalidateUncoveredLocked(*parent, oldWindow);
            } else if (pos.flags & SWP_SHOWWINDOW) {
                InvalidateLocked(*w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            } else if (w->style & WS_VISIBLE) {
                if (!topLevel && !(pos.flags & SWP_NOMOVE) && parent) {
                    InvalidateUncoveredLocked(*parent, oldWindow);
                } else if (!topLevel && !(pos.flags & SWP_NOSIZE) && parent && !IsDesktop(parent->handle)) {
                    // Shrunk in place: the strips of the parent it no longer covers show the parent again.
                    cairo_rectangle_int_t was { oldWindow.left, oldWindow.top, oldWindow.right - oldWindow.left,
                                                oldWindow.bottom - oldWindow.top };
                    // Both rectangles are in the parent's client coordinates. Going from 100 x 50
                    // to 80 x 50 leaves a strip 20 wide at the right; a window that only grew
                    // leaves an empty region and the parent is not touched.
                    cairo_rectangle_int_t now { newWindow.left, newWindow.top, newWindow.right - newWindow.left,
                                                newWindow.bottom - newWindow.top };
                    cairo_region_t* uncovered = cairo_region_create_rectangle(&was);
                    cairo_region_subtract_rectangle(uncovered, &now);
                    if (!cairo_region_is_empty(uncovered))
                        InvalidateLocked(*parent, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                    cairo_region_destroy(uncovered);
                }
                // These cases repaint the whole window: its client area shifted within the frame,
                // a child moved, the frame changed, or the class asked for it on a size change.
                // Either class style is enough for either direction.
                const bool redrawAll = clientMoved || (!topLevel && !(pos.flags & SWP_NOMOVE)) ||
                                       (pos.flags & SWP_FRAMECHANGED) ||
                                       (clientSized && (w->cls->style & (CS_HREDRAW | CS_VREDRAW)));
                if (redrawAll) {
                    InvalidateLocked(*w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                } else if (clientSized || !(pos.flags & SWP_NOSIZE)) {
                    // Only the newly exposed strips and the frame.
                    InvalidateLocked(*w, nullptr, RDW_FRAME);
                    const int oldW = oldClient.right - oldClient.left, oldH = oldClient.bottom - oldClient.top;
                    const int newW = newClient.right - newClient.left, newH = newClient.bottom - newClient.top;
                    // Strips in the window's own client coordinates. From 100 x 50 to 120 x 60
                    // they are {100, 0, 20, 60} at the right and {0, 50, 120, 10} at the bottom;
                    // the union counts the shared corner once. A client area that only shrank
                    // gives an empty region.
                    cairo_region_t* exposed = cairo_region_create();
                    if (newW > oldW) {
                        cairo_rectangle_int_t r { oldW, 0, newW - oldW, newH };
                        cairo_region_union_rectangle(exposed, &r);
                    }
                    if (newH > oldH) {
                        cairo_rectangle_int_t r { 0, oldH, newW, newH - oldH };
                        cairo_region_union_rectangle(exposed, &r);
                    }
                    InvalidateLocked(*w, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                    cairo_region_destroy(exposed);
                }
            }
        }
        // One-shot: on this first show the size and move flags are cleared, so that
        // WM_WINDOWPOSCHANGED reports a size and a position even if neither changed. It comes
        // after the painting code, which needs the flags as they really were.
        if (sizeMoveOnShow) {
            w->sizeMoveOnShow = false;
            pos.flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        }
        // Only a real change from hidden to shown activates, and only for a top-level window
        // without either opt-out. A call without SWP_SHOWWINDOW, such as MoveWindow, doesn't ask
        // for activation.
        activate = topLevel && (pos.flags & SWP_SHOWWINDOW) && !(pos.flags & SWP_NOACTIVATE) &&
                   !(w->exStyle & WS_EX_NOACTIVATE);
        deactivate = (pos.flags & SWP_HIDEWINDOW) != 0;
        if (topLevel) {
            // How a window first comes on the screen tells a desktop what it is: shown active (a
            // frame, a dialog) or without activation (a menu, a tip). Shown at no size it is on
            // no screen yet, and a tip made visible at no size, then placed, is still a tip.
            const bool onScreen = (w->style & WS_VISIBLE) && newWindow.right > newWindow.left &&
                                  newWindow.bottom > newWindow.top;
            // Decided once in the window's life. A window that was already active in its thread's
            // queue counts as shown active, even if this call has SWP_NOACTIVATE.
            if (onScreen && !w->everShown) {
                w->everShown = true;
                const auto queue = QueueOfLocked(w->tid);
                w->shownWithoutActivation = !activate && !(queue && queue->active == hwnd);
            }
            NoteTopLevelsChangedLocked();
        }
    }
    // Runs after the lock is released. A shown window is activated before it hears of its new
    // position; a hidden one hears of it first, and then activation passes to another window.
    if (activate) ActivateOnShow(hwnd);
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (deactivate) ActivateOtherAfterHide(hwnd);
    return TRUE;
}

// Keeps z-order and activation as they are. Without repaint the geometry still changes and the
// position messages are still sent, but nothing is invalidated.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, HWND(), x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Returns whether the window was visible before the call, not whether the call worked.
// WM_SHOWWINDOW goes out only when visibility changes, and before SetWindowPos does the work.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    auto& s = State();
    bool wasVisible = false;
    bool child = false;
    DWORD style = 0;
    {
        std::lock_guard<std::mutex> guard(s.mutex);
        Window* w = CheckLocked(hwnd);
        if (!w || IsDesktop(hwnd)) return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        child = (w->style & WS_CHILD) != 0;
        style = w->style;
    }
    // Showing a child does not activate it, whatever the command.
    UINT noActivate = child ? SWP_NOACTIVATE : 0;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | noActivate);
        return TRUE;
    case SW_MAXIMIZE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        const bool maximize = cmd == SW_MAXIMIZE;
        RECT target;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w) return FALSE;
            // The normal rectangle is saved only from the normal state. If a minimized window is
            // then maximized, rcNormal keeps the place from before the minimizing and not the
            // off-screen one.
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->rcNormal = w->rcWindow;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            w->style |= maximize ? WS_MAXIMIZE : WS_MINIMIZE;
            if (maximize && child) {
                Window* p = FindLocked(w->parent);
                // A child fills its parent's client area, and its coordinates are relative to that
                // area, so the rectangle starts at 0, 0.
                target = p ? RECT { 0, 0, p->rcClient.right - p->rcClient.left, p->rcClient.bottom - p->rcClient.top }
                           : w->rcWindow;
            } else if (maximize) {
                // The window is made larger than the work area so that its borders fall outside
                // it. With side insets of 8, a work area of {0, 0, 1920, 1040} gives {-8, -8,
                // 1928, 1048}. The side insets are used for top and bottom too, so a taller top
                // inset doesn't push the caption out of sight.
                const RECT work = PrimaryMonitorLocked().rcWork;
                const RECT in = FrameInsets(w->style, w->exStyle);
                target = RECT { work.left - in.left, work.top - in.left, work.right + in.right, work.bottom + in.right };
            } else {
                // As on Windows, a minimized window is parked far off the screen at a small size.
                // It keeps WS_VISIBLE, so IsIconic is what tells the state.
                target = RECT { -32000, -32000, -32000 + 160, -32000 + 28 };
            }
        }
        // The window may replace the proposed position and size through WM_GETMINMAXINFO. The
        // tracking sizes are filled in for the handler but not read back here.
        if (maximize && !child) {
            MINMAXINFO mmi;
            mmi.ptMaxPosition = POINT { target.left, target.top };
            mmi.ptMaxSize = POINT { target.right - target.left, target.bottom - target.top };
            mmi.ptMinTrackSize = POINT { GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK) };
            mmi.ptMaxTrackSize = POINT { 0x7FFF, 0x7FFF };
            SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
            target = RECT { mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                            mmi.ptMaxPosition.y + mmi.ptMaxSize.y };
        }
        if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        const UINT act = (cmd == SW_MAXIMIZE) ? noActivate : SWP_NOACTIVATE;
        // SWP_FRAMECHANGED is needed because the state bits were set directly above: the client
        // area must be computed again even if the rectangle stays the same.
        SetWindowPos(hwnd, HWND(), target.left, target.top, target.right - target.left, target.bottom - target.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | act);
        // A minimized window gives up activation just as a hidden one does.
        if (!maximize) ActivateOtherAfterHide(hwnd);
        return wasVisible;
    }
    default: break;
    }
    if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) noActivate = SWP_NOACTIVATE;
    // Only these three commands leave the minimized or maximized state. Others, such as SW_SHOW,
    // fall through to the end and show the window in the state it has.
    if ((cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT) && (style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        RECT normal;
        {
            std::lock_guard<std::mutex> guard(s.mutex);
            Window* w = FindLocked(hwnd);
            if (!w) return FALSE;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            normal = w->rcNormal;
        }
        if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND(), normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | noActivate);
        return wasVisible;
    }
    if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    if (!IsWindow(hwnd)) return FALSE;
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | noActivate);
    return wasVisible;
}

// Raises the window, with its owned windows if it is top-level. It doesn't ask for activation, as
// SWP_SHOWWINDOW is not set.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was disabled before, so FALSE is also the normal result for one that
// was enabled.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    bool wasDisabled;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // !enable is the disabled state asked for. If the window has it already, neither focus,
        // capture nor WM_ENABLE is touched: enabling an enabled window compares false with false
        // and returns FALSE.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable) w->style &= ~WS_DISABLED;
        else w->style |= WS_DISABLED;
    }
    // A disabled window must not keep keyboard focus or mouse capture. Only the window itself is
    // compared, so a focused child of it is left alone. These calls run after the lock is
    // released.
    if (!enable) {
        if (GetFocus() == hwnd) SetFocus(HWND());
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsWindowVisible(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    return w && IsVisibleLocked(*w);
}

BOOL IsIconic(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

// The count is only checked for being negative; a batch grows as needed.
HDWP BeginDeferWindowPos(int count)
{
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HDWP();
    }
    std::lock_guard<std::mutex> guard(State().mutex);
    const std::uint32_t id = State().nextDeferId++;
    // Creates the empty entry, so a batch ended without any window is still valid and returns
    // TRUE.
    g_deferred[id];
    return HDWP(id);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    auto it = g_deferred.find(info.value);
    if (it == g_deferred.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HDWP();
    }
    // One bad window discards the whole batch: the positions queued so far are dropped unapplied,
    // and the old handle is refused from then on.
    if (!CheckLocked(hwnd)) {
        g_deferred.erase(it);
        return HDWP();
    }
    it->second.push_back({ hwnd, insertAfter, x, y, cx, cy, flags });
    return info;
}

// Takes the batch out under the lock and replays it without, since SetWindowPos locks the same
// mutex. The handle is used up whatever the outcome. Windows move one after another in the order
// they were queued; a failure makes the result FALSE but doesn't stop the rest.
BOOL EndDeferWindowPos(HDWP info)
{
    std::vector<DeferredPos> list;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        auto it = g_deferred.find(info.value);
        if (it == g_deferred.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        list = std::move(it->second);
        g_deferred.erase(it);
    }
    BOOL ok = TRUE;
    for (auto& d : list)
        if (!SetWindowPos(d.hwnd, d.after, d.x, d.y, d.cx, d.cy, d.flags)) ok = FALSE;
    return ok;
}

// Converts to screen coordinates, because the stored rectangle of a child is relative to its
// parent's client area. On failure the caller's rectangle is untouched.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !rect) return FALSE;
    *rect = WindowRectOnScreenLocked(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT { 0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top };
    return TRUE;
}

// Turns a wanted client rectangle into the window rectangle around it. With insets of 8 at the
// sides and bottom and 31 at the top, {0, 0, 100, 100} becomes {-8, -31, 108, 108}. A menu adds a
// single row, however many it might wrap to.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return FALSE;
    const RECT in = FrameInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOriginOnScreenLocked(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || !point) return FALSE;
    const POINT o = ClientOriginOnScreenLocked(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, whose origin is 0, 0. With origins (100, 50) and (30, 20)
// the shift is 70, 30, so point (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    POINT a {}, b {};
    if (from) {
        Window* w = CheckLocked(from);
        if (!w) return 0;
        a = ClientOriginOnScreenLocked(*w);
    }
    if (to) {
        Window* w = CheckLocked(to);
        if (!w) return 0;
        b = ClientOriginOnScreenLocked(*w);
    }
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The result packs dx in the low word and dy in the high one, so 0 can mean "no shift" as well
    // as failure. Clearing the last error lets a caller tell them apart.
    SetLastError(0);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND WindowFromPoint(POINT point)
{
    LRESULT hit;
    return WindowFromPointHit(point, hit);
}

// Takes a point in the parent's client coordinates and looks at direct children only, hidden and
// disabled ones included. It sends no message, unlike WindowFromPoint. Outside the client area
// there is no result; inside it, but on no child, the result is the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* p = CheckLocked(parent);
    if (!p) return HWND();
    const RECT client { 0, 0, p->rcClient.right - p->rcClient.left, p->rcClient.bottom - p->rcClient.top };
    if (!IsDesktop(parent) && !Contains(client, point)) return HWND();
    for (HWND c : p->children)
        if (Window* cw = FindLocked(c); cw && Contains(cw->rcWindow, point)) return c;
    return parent;
}

HWND GetDesktopWindow() { return State().desktop; }

// A popup reports its owner and a child its parent. A window with neither style gets null even if
// it has an owner; GetAncestor with GA_PARENT gives the real parent link.
HWND GetParent(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return HWND();
    if (w->style & WS_CHILD) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return HWND();
}

// Returns the former parent; a null new parent means the desktop. Neither the style bits nor
// rcWindow are converted, so the same numbers now count from the new parent's client area.
HWND SetParent(HWND child, HWND newParent)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(child);
    if (!w || IsDesktop(child)) return HWND();
    if (!newParent) newParent = State().desktop;
    Window* p = CheckLocked(newParent);
    if (!p) return HWND();
    // Refuses the window itself and its descendants as the new parent. Either would close a loop
    // in the tree, and walks up the parent links would not end.
    for (Window* cur = p; cur; cur = FindLocked(cur->parent))
        if (cur->handle == child) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return HWND();
        }
    const HWND old = w->parent;
    // The old parent is repainted while rcWindow still describes the place the window had there.
    // Erasing before the insert also keeps the window from being listed twice when the old and new
    // parents are the same.
    if (Window* op = FindLocked(old)) {
        std::erase(op->children, child);
        if (w->style & WS_VISIBLE) InvalidateUncoveredLocked(*op, w->rcWindow);
    }
    w->parent = newParent;
    p->children.insert(p->children.begin(), child);
    NoteTopLevelsChangedLocked();
    LayoutChanged();
    if (IsDesktop(newParent)) EnsureSurfaceLocked(*w);
    if (w->style & WS_VISIBLE) InvalidateLocked(*w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w || IsDesktop(hwnd)) return HWND();
    switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return RootLocked(*w);
    case GA_ROOTOWNER: {
        // Climbs from the root through its owners and stops at the last one that still exists, so
        // an owner already destroyed does not turn the answer into null.
        Window* root = FindLocked(RootLocked(*w));
        while (root && root->owner && FindLocked(root->owner)) root = FindLocked(root->owner);
        return root ? root->handle : HWND();
    }
    default: return HWND();
    }
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return HWND();
    if (cmd == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    Window* p = FindLocked(w->parent);
    if (!p) return HWND();
    // Front is the top of the z-order. Taking the first or last entry relies on the list holding
    // at least hwnd itself, as a parent's list does for its children.
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // The ends don't wrap around: past the last or before the first window the result is null.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? HWND() : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? HWND() : *(it - 1);
    default: return HWND();
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

// Climbs parent links only while the window has WS_CHILD, so a popup is nobody's child whatever
// its owner. A window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = FindLocked(w->parent);
    }
    return FALSE;
}

// Lists each window before its own children: if A holds A1 and B follows A, the order is A, A1, B.
static void CollectDescendantsLocked(const Window& w, std::vector<HWND>& out)
{
    for (HWND c : w.children) {
        out.push_back(c);
        if (Window* cw = FindLocked(c)) CollectDescendantsLocked(*cw, out);
    }
}

// Copies the handles under the lock and calls back without it, so the callback may use the window
// functions, even to destroy windows; those gone by their turn are skipped. The result is TRUE
// even if the callback stops early, whereas EnumWindows returns FALSE then.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* p = FindLocked(parent ? parent : State().desktop);
        if (!p || !proc) return FALSE;
        CollectDescendantsLocked(*p, list);
    }
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam)) break;
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> list;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        list = TopLevelWindowsLocked();
    }
    if (!proc) return FALSE;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// Returns the first top-level match. Class names are compared without case, titles exactly, and a
// null argument matches anything.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    const std::wstring cls = ClassNameFromArg(className);
    for (HWND h : TopLevelWindowsLocked()) {
        Window* w = FindLocked(h);
        if (!w) continue;
        if (className && !SameText(w->cls->name, cls.c_str())) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return HWND();
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r) return FALSE;
    *r = RECT { left, top, right, bottom };
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
// A null pointer counts as empty, as does a rectangle whose edges are equal or reversed.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL PtInRect(const RECT* r, POINT p) { return r && Contains(*r, p); }
BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r) return FALSE;
    *r = RECT { r->left + dx, r->top + dy, r->right + dx, r->bottom + dy };
    return TRUE;
}
// Each side moves, so the width grows by twice dx: {10, 10, 20, 20} with 2, 2 becomes {8, 8, 22,
// 22}. Negative values shrink it and can reverse the edges, which IsRectEmpty reports as empty.
BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r) return FALSE;
    *r = RECT { r->left - dx, r->top - dy, r->right + dx, r->bottom + dy };
    return TRUE;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b) return FALSE;
    // Built in a local first, so out may be the same rectangle as a or b. Rectangles that only
    // touch, such as 0 to 10 and 10 to 20, give left = right = 10: that is empty, so out is zeroed
    // and the result is FALSE.
    RECT r { std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
             std::min(a->bottom, b->bottom) };
    if (IsRectEmpty(&r)) {
        *out = RECT {};
        return FALSE;
    }
    *out = r;
    return TRUE;
}
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b) return FALSE;
    // An empty rectangle is left out; otherwise one of all zeros would stretch the union to the
    // origin.
    if (IsRectEmpty(a)) *out = IsRectEmpty(b) ? RECT {} : *b;
    else if (IsRectEmpty(b)) *out = *a;
    else
        *out = RECT { std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom) };
    return !IsRectEmpty(out);
}
// A null pointer gives FALSE, even if both are null.
BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }
BOOL CopyRect(RECT* out, const RECT* in)
{
    if (!out || !in) return FALSE;
    *out = *in;
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (!placement) return FALSE;
    DWORD style = 0;
    RECT normal {};
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        style = w->style;
        // The position SetWindowPos takes: the parent's client coordinates, the screen's at the top.
        normal = (style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->rcNormal : w->rcWindow;
    }
    *placement = WINDOWPLACEMENT {};
    placement->rcNormalPosition = normal;
    // Minimized is tested before maximized, and both before visibility, so a hidden window in
    // either state reports that state and not SW_HIDE.
    placement->showCmd = (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                         : (style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                 : SW_HIDE;
    return TRUE;
}

// The order matters: the window first goes back to normal, so that the rectangle is set as its
// normal place. If showCmd then minimizes or maximizes it, ShowWindow saves exactly that rectangle
// in rcNormal for a later restore.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!placement || !IsWindow(hwnd)) return FALSE;
    if (IsIconic(hwnd) || IsZoomed(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    const RECT& r = placement->rcNormalPosition;
    SetWindowPos(hwnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}
