// Update regions, WM_PAINT generation and the retained backing surface of top-level windows.
//
// A window's update region is kept in its client coordinates. WM_PAINT is not queued: it is
// generated while a window of the thread still has an update region (or an internal paint),
// so any number of invalidations give one WM_PAINT. The frame is drawn through WM_NCPAINT
// when BeginPaint finds it marked.
#include "user_state.h"

#include <vector>

#include "platform/desktop.h"
#include "platform/headless.h"
#include "platform/window_surface.h"
#include "platform/wingdi.h"

namespace platform::user {
namespace {

// Read and replaced with State().mutex held. While it is null, no region handle can be read.
RegionReader g_regionReader = nullptr;
// Relaxed ordering is enough because the value is only a change counter; it publishes no other
// data. Code that needs the window state itself still has to take the mutex.
std::atomic<std::uint64_t> g_layoutEpoch { 1 };

// The rectangle starts at 0,0 because update regions are kept in the window's own client
// coordinates, while rcClient is relative to the parent. The caller destroys the result.
cairo_region_t* ClientRegion(const Window& w)
{
    cairo_rectangle_int_t r { 0, 0, w.rcClient.right - w.rcClient.left, w.rcClient.bottom - w.rcClient.top };
    return cairo_region_create_rectangle(&r);
}

// Null in gives null out, which the invalidate and validate code reads as "the whole client area".
// An inverted rectangle is something else: left 10 and right 5 give width 0, so the region is
// empty and nothing gets invalidated.
cairo_region_t* RegionFromRect(const RECT* rect)
{
    if (!rect) return nullptr;
    cairo_rectangle_int_t r { rect->left, rect->top, std::max(0, rect->right - rect->left),
                              std::max(0, rect->bottom - rect->top) };
    return cairo_region_create_rectangle(&r);
}

// Call with State().mutex held, since the reader pointer is guarded by it. The reader must return
// a region the caller may keep or destroy: RedrawWindow destroys it, and SetWindowRgn stores it as
// the window's shape.
cairo_region_t* RegionFromHandle(HRGN rgn)
{
    if (!rgn || !g_regionReader) return nullptr;
    return g_regionReader(rgn);
}

// Depth-first search that tests a parent before its children, so a parent's paint is handed out
// ahead of the paints of the windows on top of it. The filter accepts the named window and all its
// descendants; `matched` carries that acceptance down. A null filter accepts every window.
HWND FindPaintInTreeLocked(const Window& w, DWORD tid, HWND filter, bool matched)
{
    for (HWND c : w.children) {
        Window* cw = FindLocked(c);
        // A hidden window prunes its whole subtree, as its children cannot be seen either.
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        const bool m = matched || !filter || c == filter;
        if (m && cw->tid == tid && NeedsPaintLocked(*cw)) return c;
        // The descent goes on through windows that fail the filter or belong to another thread,
        // because a descendant may still qualify.
        if (HWND h = FindPaintInTreeLocked(*cw, tid, filter, m)) return h;
    }
    return HWND();
}

// Works out where a window draws: the root's surface, the origin of its client or window area on
// it, and the visible part as a clip in surface coordinates. On success `out.clip` is a newly
// created region that passes to the receiver. The mutex must be held, and the root's surface may
// be recreated here if its size changed.
bool GetDrawTargetLocked(Window& w, bool wholeWindow, WindowDrawTarget& out)
{
    if (IsDesktop(w.handle)) return false;
    Window* root = FindLocked(RootLocked(w));
    if (!root) return false;
    EnsureSurfaceLocked(*root);
    if (!root->surface) return false;
    const RECT rootRect = WindowRectOnScreenLocked(*root);
    // Surface pixel 0,0 is the corner of the root's window rectangle, frame included, not of its
    // client area. With the root at 100,100 on screen and a client area at 108,130, the origin
    // becomes 8,30.
    auto toSurface = [&](RECT r) {
        return cairo_rectangle_int_t { r.left - rootRect.left, r.top - rootRect.top, r.right - r.left, r.bottom - r.top };
    };
    const RECT own = wholeWindow ? WindowRectOnScreenLocked(w) : ClientRectOnScreenLocked(w);
    out.surface = root->surface;
    out.origin = POINT { own.left - rootRect.left, own.top - rootRect.top };

    cairo_rectangle_int_t start = toSurface(own);
    Window* parent = FindLocked(w.parent);
    // A CS_PARENTDC window may draw across its parent's client area, so the clip starts from that
    // larger rectangle. The origin set above stays the window's own.
    if (!wholeWindow && w.cls && (w.cls->style & CS_PARENTDC) && parent && !IsDesktop(parent->handle))
        start = toSurface(ClientRectOnScreenLocked(*parent));
    cairo_region_t* clip = cairo_region_create_rectangle(&start);
    // A window that took its content from UpdateLayeredWindow shows only that content: its own
    // painting never reaches the screen.
    if (!IsVisibleLocked(w) || root->perPixelAlpha) {
        // The clip becomes empty but the call still succeeds, so a caller gets a usable target on
        // which drawing has no effect, rather than a failure.
        cairo_region_destroy(clip);
        clip = cairo_region_create();
    }
    // Walks up to the root, cutting the clip to each ancestor's client area on the way. The loop
    // body does not run when `w` is itself the root.
    for (Window* cur = &w; cur && cur != root;) {
        Window* p = FindLocked(cur->parent);
        if (!p) break;
        cairo_rectangle_int_t pr = toSurface(ClientRectOnScreenLocked(*p));
        cairo_region_intersect_rectangle(clip, &pr);
        if (cur->style & WS_CLIPSIBLINGS) {
            for (HWND sib : p->children) {
                // The children list runs from topmost to bottommost, so just the siblings before
                // this one lie above it and are cut out. Changing the list's order would break
                // this clipping.
                if (sib == cur->handle) break;
                Window* sw = FindLocked(sib);
                if (!sw || !(sw->style & WS_VISIBLE)) continue;
                cairo_rectangle_int_t sr = toSurface(WindowRectOnScreenLocked(*sw));
                cairo_region_subtract_rectangle(clip, &sr);
            }
        }
        cur = p;
    }
    cairo_rectangle_int_t whole { 0, 0, rootRect.right - rootRect.left, rootRect.bottom - rootRect.top };
    // Keeps the clip inside the surface; for a root window this is the one bound applied besides
    // its own rectangle.
    cairo_region_intersect_rectangle(clip, &whole);
    if (w.style & WS_CLIPCHILDREN) {
        for (HWND c : w.children) {
            Window* cw = FindLocked(c);
            if (!cw || !(cw->style & WS_VISIBLE)) continue;
            cairo_rectangle_int_t cr = toSurface(WindowRectOnScreenLocked(*cw));
            cairo_region_subtract_rectangle(clip, &cr);
        }
    }
    out.clip = clip;
    return true;
}

// The ancestors whose pending paint would draw over `w` (those without WS_CLIPCHILDREN, whose
// painting reaches their children, with an update region over it), outermost first.
std::vector<HWND> CoveringPaintsLocked(const Window& w)
{
    std::vector<HWND> covering;
    const RECT own = WindowRectOnScreenLocked(w);
    for (Window* p = FindLocked(w.parent); p && !IsDesktop(p->handle); p = FindLocked(p->parent)) {
        // Ancestors of another thread are left out, so the paints sent for this list stay within
        // the window's own thread.
        if ((p->style & WS_CLIPCHILDREN) || p->tid != w.tid || !p->update) continue;
        const RECT client = ClientRectOnScreenLocked(*p);
        const cairo_rectangle_int_t r { own.left - client.left, own.top - client.top, own.right - own.left,
                                        own.bottom - own.top };
        // The update region is in the ancestor's client coordinates, hence the shift of `own`
        // above. Partial overlap counts too, since even a corner painted over would be lost.
        if (cairo_region_contains_rectangle(p->update, &r) != CAIRO_REGION_OVERLAP_OUT)
            covering.insert(covering.begin(), p->handle);
    }
    return covering;
}

// A window painted at once ahead of its parent (a control that redraws itself when it gets the
// focus in a dialog not yet painted) would be painted over when the parent's turn comes, and
// nothing would paint it again: the parents that would cover it paint first, in the order the
// message loop gives them.
void PaintCoveringAncestors(HWND hwnd)
{
    // The list is collected under the lock and the messages are sent after it is released. A
    // WM_PAINT handler calls BeginPaint, which takes the same non-recursive mutex, so sending with
    // the lock held would deadlock.
    std::vector<HWND> covering;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w || !IsVisibleLocked(*w)) return;
        covering = CoveringPaintsLocked(*w);
    }
    for (HWND ancestor : covering) {
        bool paint = false;
        {
            std::lock_guard<std::mutex> guard(State().mutex);
            Window* a = FindLocked(ancestor);
            // Checked again for each ancestor, because an earlier handler in this loop may have
            // destroyed, hidden or already painted it.
            paint = a && IsVisibleLocked(*a) && NeedsPaintLocked(*a);
        }
        if (paint) SendMessageW(ancestor, WM_PAINT, 0, 0);
    }
}

// Paints a window and then its subtree, parent first, so that children end up on top of what the
// parent drew.
void UpdateTree(HWND hwnd)
{
    bool paint = false;
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = FindLocked(hwnd);
        if (!w || !IsVisibleLocked(*w)) return;
        paint = NeedsPaintLocked(*w);
        // A copy is needed because the WM_PAINT handler may create, destroy or reorder children
        // while the lock is free. A child destroyed meanwhile is no longer found and its call
        // returns at once.
        children = w->children;
    }
    if (paint) SendMessageW(hwnd, WM_PAINT, 0, 0);
    for (HWND c : children) UpdateTree(c);
}

}  // namespace

void LayoutChanged() { g_layoutEpoch.fetch_add(1, std::memory_order_relaxed); }

// An update region can exist and yet be empty, for example after partial validations, so both
// conditions are tested. An internal paint counts even with nothing to redraw.
bool NeedsPaintLocked(const Window& w)
{
    return (w.update && !cairo_region_is_empty(w.update)) || w.internalPaint;
}

// Must run after every change to `update` or `internalPaint`. `countedPaint` remembers whether
// this window is already included in its queue's count, so three invalidations in a row add 1, not
// 3, and a single validation takes it back to where it was. The queue is woken just on the change
// from clean to dirty.
void UpdatePaintCountLocked(Window& w)
{
    const bool needs = NeedsPaintLocked(w);
    if (needs == w.countedPaint || !w.queue) return;
    w.countedPaint = needs;
    w.queue->paintCount += needs ? 1 : -1;
    if (needs) WakeLocked(*w.queue);
}

// `region` is in the window's client coordinates and stays the caller's; null means the whole
// client area. Hidden windows collect nothing.
void InvalidateLocked(Window& w, const cairo_region_t* region, UINT flags)
{
    if (IsDesktop(w.handle)) {
        // The desktop has no paint of its own here: each top-level window is invalidated in full,
        // whatever region was given.
        for (HWND top : w.children)
            if (Window* t = FindLocked(top)) InvalidateLocked(*t, nullptr, flags | RDW_ALLCHILDREN);
        return;
    }
    if (!IsVisibleLocked(w)) return;
    cairo_region_t* area = ClientRegion(w);
    if (region) cairo_region_intersect(area, region);
    if (flags & RDW_INVALIDATE) {
        if (!cairo_region_is_empty(area)) {
            if (!w.update) w.update = cairo_region_create();
            cairo_region_union(w.update, area);
            if (flags & RDW_ERASE) w.erase = true;
        }
        // With equal window and client rectangles there is no frame to draw, so no WM_NCPAINT is
        // asked for.
        if ((flags & RDW_FRAME) && !(w.rcWindow == w.rcClient)) w.ncPaint = true;
    }
    if (flags & RDW_INTERNALPAINT) w.internalPaint = true;
    UpdatePaintCountLocked(w);
    // RDW_NOCHILDREN wins over RDW_ALLCHILDREN. With neither flag, children are included if the
    // parent lacks WS_CLIPCHILDREN, since its painting would then run over them.
    const bool children = !(flags & RDW_NOCHILDREN) && ((flags & RDW_ALLCHILDREN) || !(w.style & WS_CLIPCHILDREN));
    if (children && (flags & RDW_INVALIDATE)) {
        for (HWND c : w.children) {
            Window* cw = FindLocked(c);
            if (!cw || !(cw->style & WS_VISIBLE)) continue;
            // The child's rectangles are relative to this client area, so they can be intersected
            // directly. Take a child with window 10,10–110,60 and client 12,12–108,58, and an area
            // of 0,0–50,50. The overlap is 10,10–50,50; part of it lies outside the client, so the
            // frame is marked. Shifted by -12,-12 it becomes -2,-2–38,38, which the recursive call
            // trims to 0,0–38,38.
            cairo_region_t* sub = cairo_region_copy(area);
            cairo_rectangle_int_t wr { cw->rcWindow.left, cw->rcWindow.top, cw->rcWindow.right - cw->rcWindow.left,
                                       cw->rcWindow.bottom - cw->rcWindow.top };
            cairo_region_intersect_rectangle(sub, &wr);
            if (!cairo_region_is_empty(sub)) {
                cairo_region_t* inner = cairo_region_copy(sub);
                cairo_rectangle_int_t cr { cw->rcClient.left, cw->rcClient.top, cw->rcClient.right - cw->rcClient.left,
                                           cw->rcClient.bottom - cw->rcClient.top };
                cairo_region_t* frame = cairo_region_copy(sub);
                cairo_region_subtract_rectangle(frame, &cr);
                // The parent's frame flag says nothing about the child's frame, so it is dropped
                // and decided anew from the overlap.
                UINT childFlags = flags & ~RDW_FRAME;
                if (!cairo_region_is_empty(frame)) childFlags |= RDW_FRAME;
                cairo_region_destroy(frame);
                cairo_region_translate(inner, -cw->rcClient.left, -cw->rcClient.top);
                InvalidateLocked(*cw, inner, childFlags);
                cairo_region_destroy(inner);
            }
            cairo_region_destroy(sub);
        }
    }
    cairo_region_destroy(area);
}

// Removes `region` from the update region, or all of it when null. A pending erase goes once
// nothing is left to paint, whereas a pending internal paint survives a partial validation unless
// RDW_NOINTERNALPAINT is given.
void ValidateLocked(Window& w, const cairo_region_t* region, UINT flags)
{
    if (w.update) {
        if (region) cairo_region_subtract(w.update, region);
        else cairo_region_destroy(w.update), w.update = nullptr;
    }
    if (!w.update || cairo_region_is_empty(w.update)) w.erase = false;
    if (flags & RDW_NOERASE) w.erase = false;
    if (flags & RDW_NOFRAME) w.ncPaint = false;
    if (flags & RDW_NOINTERNALPAINT) w.internalPaint = false;
    if (!region) w.internalPaint = false;
    UpdatePaintCountLocked(w);
    if (flags & RDW_ALLCHILDREN)
        for (HWND c : w.children)
            if (Window* cw = FindLocked(c)) ValidateLocked(*cw, nullptr, flags);
}

HWND FindWindowToPaintLocked(ThreadQueue& q, HWND filter)
{
    Window* desktop = FindLocked(State().desktop);
    if (!desktop) return HWND();
    // This filter value selects no window, so no paint is reported for it.
    if (filter == HWND(0xFFFFFFFFu)) return HWND();
    return FindPaintInTreeLocked(*desktop, q.tid, filter, false);
}

// Keeps the root's surface at the size of its window, at least 1x1 so that a collapsed window
// still has a valid image. Any surface pointer taken before this call may be stale after it.
void EnsureSurfaceLocked(Window& top)
{
    const int width = std::max(1, static_cast<int>(top.rcWindow.right - top.rcWindow.left));
    const int height = std::max(1, static_cast<int>(top.rcWindow.bottom - top.rcWindow.top));
    if (top.surface && cairo_image_surface_get_width(top.surface) == width &&
        cairo_image_surface_get_height(top.surface) == height)
        return;
    LayoutChanged();
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (top.surface) {
        cairo_t* cr = cairo_create(fresh);
        // Old content is kept at the top left corner. Growing from 100 to 120 wide leaves the 20
        // new columns transparent until they are painted; shrinking crops.
        cairo_set_source_surface(cr, top.surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(top.surface);
    }
    top.surface = fresh;
}

// `region` is relative to the top-level window's corner, as is the surface; null reports the whole
// window. The backend is called with State().mutex held, so its handler must not call back into
// functions that lock it.
void ReportDamageLocked(Window& top, const cairo_region_t* region)
{
    const Backend* b = ActiveBackend();
    if (!b || !IsDesktop(top.parent)) return;
    if (region) {
        b->damaged(top.handle, region);
        return;
    }
    cairo_rectangle_int_t all { 0, 0, top.rcWindow.right - top.rcWindow.left, top.rcWindow.bottom - top.rcWindow.top };
    cairo_region_t* whole = cairo_region_create_rectangle(&all);
    b->damaged(top.handle, whole);
    cairo_region_destroy(whole);
}

}  // namespace platform::user

using namespace platform::user;

// The region is passed on unchanged for the root, so even when `hwnd` is a child it must be given
// in the root's window coordinates.
void platform::ReportWindowDamage(HWND hwnd, const cairo_region_t* region)
{
    if (!ActiveBackend()) return;
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w || IsDesktop(hwnd)) return;
    if (Window* root = FindLocked(RootLocked(*w))) ReportDamageLocked(*root, region);
}

void platform::SetRegionReader(RegionReader reader)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    g_regionReader = reader;
}

std::uint64_t platform::WindowLayoutEpoch() { return g_layoutEpoch.load(std::memory_order_relaxed); }

platform::PixelBuffer platform::GrabScreenPixels()
{
    return desktop::IsRunning() ? desktop::CaptureDisplay() : headless::CaptureScreen();
}

bool platform::GetWindowDrawTarget(HWND hwnd, bool wholeWindow, WindowDrawTarget& out)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = FindLocked(hwnd);
    if (!w) return false;
    return GetDrawTargetLocked(*w, wholeWindow, out);
}

// Takes over the pending update: the frame is drawn first, then the update region is detached and
// turned into the clip of the returned DC. Called with nothing pending, it gives an empty rcPaint
// and an empty clip.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    if (!ps) return HDC();
    *ps = PAINTSTRUCT {};
    bool ncPaint = false;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return HDC();
        ncPaint = w->ncPaint;
        // Cleared before WM_NCPAINT is sent, so a frame invalidated during that message stays
        // marked for the next paint.
        w->ncPaint = false;
    }
    if (ncPaint) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    CaretBeforePaint(hwnd);
    platform::WindowDrawTarget target;
    bool erase = false;
    bool haveTarget = false;
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        // The lock was released for WM_NCPAINT, whose handler may have destroyed the window, so
        // the earlier pointer cannot be reused.
        Window* w = FindLocked(hwnd);
        if (!w) return HDC();
        cairo_region_t* update = w->update ? w->update : cairo_region_create();
        // The region now belongs to this function. The window counts as clean from here on, so
        // anything invalidated while the program paints starts a new update region and leads to
        // another WM_PAINT.
        w->update = nullptr;
        erase = w->erase;
        w->erase = false;
        w->internalPaint = false;
        UpdatePaintCountLocked(*w);
        cairo_rectangle_int_t ext;
        cairo_region_get_extents(update, &ext);
        // Taken before the translation below, because rcPaint is in client coordinates while the
        // clip is in surface coordinates. With origin 8,30, an update of 0,0–50,20 clips to
        // 8,30–58,50.
        ps->rcPaint = RECT { ext.x, ext.y, ext.x + ext.width, ext.y + ext.height };
        haveTarget = GetDrawTargetLocked(*w, false, target);
        if (haveTarget) {
            cairo_region_translate(update, target.origin.x, target.origin.y);
            cairo_region_intersect(target.clip, update);
        }
        cairo_region_destroy(update);
    }
    HDC hdc = haveTarget ? platform::CreateDCOnTarget(hwnd, target) : HDC();
    ps->hdc = hdc;
    ps->fErase = TRUE;
    // A nonzero answer means the background was erased, so fErase becomes FALSE; zero leaves the
    // erasing to the program. The message needs the DC, which is why it comes last.
    if (erase) ps->fErase = SendMessageW(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(hdc.value), 0) ? FALSE : TRUE;
    else ps->fErase = FALSE;
    return hdc;
}

// Leaves the update region alone, as BeginPaint already cleared it; clearing here would drop
// invalidations made during the paint.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps) return FALSE;
    if (ps->hdc) ReleaseDC(hwnd, ps->hdc);
    CaretAfterPaint(hwnd);
    return TRUE;
}

// The window keeps its own copy of the shape; as on Windows, the region handle then belongs
// to the system, which deletes it.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw)
{
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return 0;
        cairo_region_t* shape = rgn ? RegionFromHandle(rgn) : nullptr;
        // On an unreadable handle the old shape stays and the handle is not deleted, so it remains
        // the caller's. A null `rgn` is valid and removes the shape.
        if (rgn && !shape) return 0;
        if (w->shape) cairo_region_destroy(w->shape);
        w->shape = shape;
        NoteTopLevelsChangedLocked();
    }
    if (rgn) DeleteObject(rgn);
    if (redraw) RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 1;
}

// The shared path behind the invalidate and validate calls. A region handle takes precedence over
// `rect`, and a null window means the desktop, hence all top-level windows. Marking is done under
// the lock; any immediate painting follows after its release.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags)
{
    if (!hwnd) hwnd = GetDesktopWindow();
    {
        std::lock_guard<std::mutex> guard(State().mutex);
        Window* w = CheckLocked(hwnd);
        if (!w) return FALSE;
        cairo_region_t* region = rgn ? RegionFromHandle(rgn) : RegionFromRect(rect);
        if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) InvalidateLocked(*w, region, flags);
        if (flags & RDW_VALIDATE) ValidateLocked(*w, region, flags);
        if (region) cairo_region_destroy(region);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        PaintCoveringAncestors(hwnd);
        if (flags & RDW_NOCHILDREN) {
            bool paint;
            {
                std::lock_guard<std::mutex> guard(State().mutex);
                Window* w = FindLocked(hwnd);
                // With RDW_NOCHILDREN just this window is painted, under the same visibility and
                // pending tests that UpdateTree applies to each window.
                paint = w && IsVisibleLocked(*w) && NeedsPaintLocked(*w);
            }
            if (paint) SendMessageW(hwnd, WM_PAINT, 0, 0);
        } else {
            UpdateTree(hwnd);
        }
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// A null rectangle validates the whole window and also cancels a pending internal paint; a given
// rectangle leaves that paint pending.
BOOL ValidateRect(HWND hwnd, const RECT* rect) { return RedrawWindow(hwnd, rect, HRGN(), RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL ValidateRgn(HWND hwnd, HRGN region) { return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN); }

// Sends the pending paints directly, without waiting for the message loop, for covering ancestors
// first and then for the window and its descendants. Windows with nothing pending get no message.
BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PaintCoveringAncestors(hwnd);
    UpdateTree(hwnd);
    return TRUE;
}

// Reports the bounding box in client coordinates, so it may include pixels that are not invalid.
// With nothing pending, `rect` is set to zeros and the result is FALSE. The update region itself
// is left unchanged.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    std::lock_guard<std::mutex> guard(State().mutex);
    Window* w = CheckLocked(hwnd);
    if (!w) return FALSE;
    RECT r {};
    if (w->update && !cairo_region_is_empty(w->update)) {
        cairo_rectangle_int_t ext;
        cairo_region_get_extents(w->update, &ext);
        r = RECT { ext.x, ext.y, ext.x + ext.width, ext.y + ext.height };
    }
    if (rect) *rect = r;
    return !IsRectEmpty(&r);
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
