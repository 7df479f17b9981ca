// Regions (sets of pixel rectangles) and the clipping of device contexts.
//
// A polygon covers a pixel when the pixel's centre lies inside it, so a shape's right and
// bottom edges fall outside, as in Windows' fill rule.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"
#include "platform/window_surface.h"

namespace platform::gdi {

namespace {

// Rows far outside any surface are not rasterised.
constexpr int kRowLimit = 1 << 15;

// Where a polygon edge cuts the centre line of a pixel row; `dir` is 1 for an edge that runs down
// and -1 for one that runs up.
struct Crossing {
    double x;
    int dir;
};

// Gives an empty region, not null, when there are no rectangles.
cairo_region_t* FromRects(std::vector<cairo_rectangle_int_t>& rects)
{
    return rects.empty() ? cairo_region_create()
                         : cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

// Goes through the pixel rows, collects where the edges cross each row's centre line, sorts the
// crossings from left to right and adds a rectangle one pixel high for every span the fill mode
// counts as inside. `pts` holds the polygons one after another, with their lengths in `counts`.
// The caller owns the result.
cairo_region_t* RegionFromPolygons(const POINT* pts, const INT* counts, int polygons, int fillMode)
{
    struct Edge {
        double x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    const POINT* p = pts;
    for (int i = 0; i < polygons; ++i) {
        int n = counts[i];
        for (int k = 0; k < n; ++k) {
            const POINT& a = p[k];
            // The last point joins the first, so an open outline is closed.
            const POINT& b = p[(k + 1) % n];
            // A horizontal edge never crosses a centre line, and would divide by zero in the slope
            // below.
            if (a.y == b.y) continue;
            edges.push_back({ double(a.x), double(a.y), double(b.x), double(b.y) });
            minY = std::min(minY, double(std::min(a.y, b.y)));
            maxY = std::max(maxY, double(std::max(a.y, b.y)));
        }
        p += n;
    }
    std::vector<cairo_rectangle_int_t> rects;
    // Without edges minY and maxY still hold their huge starting values, which must not reach the
    // casts to int.
    if (edges.empty()) return FromRects(rects);
    int y0 = static_cast<int>(std::max(minY, double(-kRowLimit)));
    int y1 = static_cast<int>(std::min(maxY, double(kRowLimit)));
    std::vector<Crossing> xs;
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
            // Corners have whole coordinates and yc ends in .5, so a row never passes through a
            // corner: an edge from y = 2 to y = 5 is crossed in rows 2, 3 and 4.
            if (yc < lo || yc >= hi) continue;
            double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.push_back({ x, e.y1 > e.y0 ? 1 : -1 });
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            // For two nested squares drawn in the same direction the sums across the middle are 1,
            // 2, 1, so WINDING fills it all; ALTERNATE takes the spans with i = 0 and 2 and leaves
            // the inner square out.
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!inside) continue;
            double a = std::clamp(xs[i].x, double(-kRowLimit), double(kRowLimit));
            double b = std::clamp(xs[i + 1].x, double(-kRowLimit), double(kRowLimit));
            // The first pixel whose centre is at or right of the edge: 2.0 gives 2, while 2.6
            // gives 3, because pixel 2 has its centre at 2.5. The right end is rounded the same
            // way and is exclusive, so shapes that share an edge neither overlap nor leave a gap.
            int from = static_cast<int>(std::ceil(a - 0.5));
            int to = static_cast<int>(std::ceil(b - 0.5));
            if (to > from) rects.push_back({ from, y, to - from, 1 });
        }
    }
    return FromRects(rects);
}

// A rectangle whose corners are quarters of an ellipse `rw` wide and `rh` high; with both as large
// as the rectangle it is a whole ellipse. Each row gets one span. For a 4 by 4 circle at the
// origin, row 0 has dy = 1.5 and dx = 1.32, which covers pixels 1 and 2; row 1 has dx = 1.94 and
// covers 0 to 3.
cairo_region_t* RegionFromEllipse(int left, int top, int right, int bottom, int rw, int rh)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    std::vector<cairo_rectangle_int_t> rects;
    // Limited to half the rectangle, so opposite corners meet at most and do not cross.
    double rx = std::min(rw, right - left) / 2.0, ry = std::min(rh, bottom - top) / 2.0;
    int y0 = std::max(top, -kRowLimit), y1 = std::min(bottom, kRowLimit);
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5, dy = 0;
        // How far the row's centre lies inside the band of the upper or lower corners; 0 between
        // them, where the row has its full width.
        if (yc < top + ry) dy = top + ry - yc;
        else if (yc > bottom - ry) dy = yc - (bottom - ry);
        // With no corner height the row stays full and nothing is divided by zero; the max keeps a
        // rounding error from giving a negative root.
        double dx = ry > 0 ? rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry))) : rx;
        int from = static_cast<int>(std::ceil(left + rx - dx - 0.5));
        int to = static_cast<int>(std::ceil(right - rx + dx - 0.5));
        if (to > from) rects.push_back({ from, y, to - from, 1 });
    }
    return FromRects(rects);
}

namespace {

// Counts the rectangles Cairo needs for the area: an L shape takes two and is a COMPLEXREGION.
int Complexity(const cairo_region_t* r)
{
    int n = cairo_region_num_rectangles(r);
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// The new object takes the region over, so callers pass one they have just made and do not destroy
// it.
HRGN AddRegion(cairo_region_t* region)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_REGION;
    object->data.emplace<RegionData>();
    object->region()->region = region;
    return HRGN(AddObject(object));
}

// The pointer is borrowed from the object behind the handle: a caller that wants to keep it copies
// it. Null when the handle is not a region.
cairo_region_t* RegionOf(HRGN rgn)
{
    ObjectPtr object = GetObject(rgn.value, OBJ_REGION);
    return object ? object->region()->region : nullptr;
}

// An area without width or height gives an empty region, so no negative size reaches Cairo.
cairo_region_t* RectRegion(int l, int t, int r, int b)
{
    if (r <= l || b <= t) return cairo_region_create();
    cairo_rectangle_int_t rect { l, t, r - l, b - t };
    return cairo_region_create_rectangle(&rect);
}

// The device-coordinate area of the DC's surface, where "no clip" means everything.
cairo_region_t* DeviceArea(Dc& dc)
{
    // With the origin at (10, 20), a surface of 100 by 50 runs from (-10, -20) to (90, 30).
    return RectRegion(-dc.origin.x, -dc.origin.y, dc.Width() - dc.origin.x, dc.Height() - dc.origin.y);
}

// ClipChanged goes first, so that the complexity is that of the clip just set.
int ClipResult(Dc& dc)
{
    dc.ClipChanged();
    return Complexity(dc.Clip());
}

// Changes `dest` in place and only reads `other`. RGN_COPY leaves `dest` as it is, which
// CombineRgn relies on: it starts from a copy of the first source.
void Combine(cairo_region_t* dest, const cairo_region_t* other, int mode)
{
    switch (mode) {
    case RGN_AND: cairo_region_intersect(dest, other); break;
    case RGN_OR: cairo_region_union(dest, other); break;
    case RGN_XOR: cairo_region_xor(dest, other); break;
    case RGN_DIFF: cairo_region_subtract(dest, other); break;
    default: break;
    }
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// The caller owns the copy and destroys it.
cairo_region_t* platform::CopyRegionData(HRGN rgn)
{
    cairo_region_t* r = RegionOf(rgn);
    return r ? cairo_region_copy(r) : nullptr;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return AddRegion(RectRegion(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// `width` and `height` are the full axes of the corner ellipse, not its radii; their sign does not
// matter.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return AddRegion(RegionFromEllipse(left, top, right, bottom, std::abs(width), std::abs(height)));
}

// Axes as long as the sides make the four corners meet, which leaves a plain ellipse.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return AddRegion(RegionFromEllipse(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top)));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode)
{
    if (!pts || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    // A negative count stops here too, before it could move the point pointer backwards.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return nullptr;
    return AddRegion(RegionFromPolygons(pts, counts, polygons, fillMode));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode)
{
    INT counts[1] = { count };
    return CreatePolyPolygonRgn(pts, counts, 1, fillMode);
}

// The result is built in a copy before the old region of `dest` is destroyed, so `dest` may also
// be one of the sources. On ERROR `dest` is unchanged.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    cairo_region_t* d = RegionOf(dest);
    cairo_region_t* a = RegionOf(src1);
    // RGN_COPY does not look at src2, which may then be null.
    cairo_region_t* b = mode == RGN_COPY ? a : RegionOf(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    cairo_region_t* result = cairo_region_copy(a);
    Combine(result, b, mode);
    ObjectPtr object = GetObject(dest.value, OBJ_REGION);
    cairo_region_destroy(object->region()->region);
    object->region()->region = result;
    return Complexity(result);
}

// Replaces the area behind the handle, so the handle itself stays valid.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    ObjectPtr object = GetObject(rgn.value, OBJ_REGION);
    if (!object) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    cairo_region_destroy(object->region()->region);
    object->region()->region = RectRegion(left, top, right, bottom);
    return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    cairo_region_t* r = RegionOf(rgn);
    if (!r) return ERROR;
    cairo_region_translate(r, dx, dy);
    return Complexity(r);
}

int GetRgnBox(HRGN rgn, LPRECT box)
{
    cairo_region_t* r = RegionOf(rgn);
    if (!r || !box) return ERROR;
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    *box = { e.x, e.y, e.x + e.width, e.y + e.height };
    return Complexity(r);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    cairo_region_t* r = RegionOf(rgn);
    return r && cairo_region_contains_point(r, x, y) ? TRUE : FALSE;
}

// Touching in part is enough; an empty rectangle is in no region.
BOOL RectInRegion(HRGN rgn, const RECT* rect)
{
    cairo_region_t* r = RegionOf(rgn);
    if (!r || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
    cairo_rectangle_int_t c { rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top };
    return cairo_region_contains_rectangle(r, &c) != CAIRO_REGION_OVERLAP_OUT ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    cairo_region_t* ra = RegionOf(a);
    cairo_region_t* rb = RegionOf(b);
    return ra && rb && cairo_region_equal(ra, rb) ? TRUE : FALSE;
}

namespace {

// Fills a region given in logical coordinates, shifted by the DC's offsets. The region stays the
// caller's. A null brush style succeeds without drawing.
BOOL PaintRegion(HDC hdc, const cairo_region_t* region, const BrushData* brush, int rop)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !region || !brush) return FALSE;
    if (brush->style == BS_NULL) return TRUE;
    Ink ink;
    ink.brush = brush;
    ink.color = BrushColor(*dc, *brush);
    ink.rop = rop;
    int ox = dc->OffsetX(), oy = dc->OffsetY();
    Render(*dc, ink, [&](cairo_t* cr) {
        int n = cairo_region_num_rectangles(region);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            cairo_rectangle(cr, Clamp(double(r.x) + ox), Clamp(double(r.y) + oy), r.width, r.height);
        }
    }, CAIRO_FILL_RULE_WINDING);
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH hbrush)
{
    // Holding the object keeps the brush data alive while it is painted with.
    ObjectPtr brush = GetObject(hbrush.value, OBJ_BRUSH);
    return PaintRegion(hdc, RegionOf(rgn), brush ? brush->brush() : nullptr, R2_COPYPEN);
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    return PaintRegion(hdc, RegionOf(rgn), dc->state.brush ? dc->state.brush->brush() : nullptr, 0);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH hbrush, int width, int height)
{
    cairo_region_t* r = RegionOf(rgn);
    ObjectPtr brush = GetObject(hbrush.value, OBJ_BRUSH);
    if (!r || !brush || width <= 0 || height <= 0) return FALSE;
    // The frame is what erosion by the frame size removes from the region.
    cairo_region_t* inner = cairo_region_copy(r);
    // For a 10 by 10 region, width 2 and height 1, the shifted copies have x 2 to 8 and y 1 to 9
    // in common; the frame is the rest, 2 pixels at the sides and 1 at the top and bottom.
    const int shifts[4][2] = { { width, 0 }, { -width, 0 }, { 0, height }, { 0, -height } };
    for (const auto& s : shifts) {
        cairo_region_t* moved = cairo_region_copy(r);
        cairo_region_translate(moved, s[0], s[1]);
        cairo_region_intersect(inner, moved);
        cairo_region_destroy(moved);
    }
    cairo_region_t* frame = cairo_region_copy(r);
    cairo_region_subtract(frame, inner);
    BOOL ok = PaintRegion(hdc, frame, brush->brush(), R2_COPYPEN);
    cairo_region_destroy(inner);
    cairo_region_destroy(frame);
    return ok;
}

// The region is taken in device coordinates, without the origins that ClipRect adds. It is
// combined from a copy or only read, so the caller may delete `rgn` afterwards.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return ERROR;
    cairo_region_t* r = RegionOf(rgn);
    DcState& st = dc->state;
    if (mode == RGN_COPY || (!rgn && mode == RGN_COPY)) {
        if (st.clip) cairo_region_destroy(st.clip);
        // No region means no clip.
        st.clip = r ? cairo_region_copy(r) : nullptr;
        return ClipResult(*dc);
    }
    if (!r || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // Null stands for no clip, so the other modes need the surface's area to work on: RGN_DIFF as
    // the first call then leaves everything but `r`.
    if (!st.clip) st.clip = DeviceArea(*dc);
    Combine(st.clip, r, mode);
    return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    // A null handle takes the clip away. A handle that is not a region has to be told apart here,
    // since in RGN_COPY mode both arrive as a null region.
    if (rgn && !RegionOf(rgn)) return ERROR;
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

namespace {

// Takes logical coordinates and moves them to device coordinates, in which the clip is kept: with
// a window origin of 100 and a viewport origin of 10, x = 150 becomes 60.
int ClipRect(HDC hdc, int left, int top, int right, int bottom, int mode)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return ERROR;
    int dx = dc->state.viewportOrg.x - dc->state.windowOrg.x;
    int dy = dc->state.viewportOrg.y - dc->state.windowOrg.y;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    cairo_region_t* r = RectRegion(left + dx, top + dy, right + dx, bottom + dy);
    DcState& st = dc->state;
    if (!st.clip) st.clip = DeviceArea(*dc);
    Combine(st.clip, r, mode);
    // Combine has only read it, so it is still owned here.
    cairo_region_destroy(r);
    return ClipResult(*dc);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipRect(hdc, left, top, right, bottom, RGN_AND);
}

// Cuts the rectangle out; a hole inside a simple clip makes it a COMPLEXREGION.
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipRect(hdc, left, top, right, bottom, RGN_DIFF);
}

int GetClipBox(HDC hdc, LPRECT box)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !box) return ERROR;
    const cairo_region_t* clip = dc->Clip();
    cairo_rectangle_int_t e;
    cairo_region_get_extents(clip, &e);
    // Clip() is in surface coordinates, so the offsets that PtVisible adds are taken off again for
    // the caller.
    int ox = dc->OffsetX(), oy = dc->OffsetY();
    *box = { e.x - ox, e.y - oy, e.x + e.width - ox, e.y + e.height - oy };
    return Complexity(clip);
}

// Returns 1 with a copy of the clip in `rgn`, 0 when no clip is set, which leaves `rgn` as it was,
// and -1 for a bad handle. The copy is in device coordinates, as ExtSelectClipRgn takes it.
int GetClipRgn(HDC hdc, HRGN rgn)
{
    DcPtr dc = GetDcPtr(hdc);
    ObjectPtr object = GetObject(rgn.value, OBJ_REGION);
    if (!dc || !object) return -1;
    if (!dc->state.clip) return 0;
    cairo_region_destroy(object->region()->region);
    object->region()->region = cairo_region_copy(dc->state.clip);
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    return cairo_region_contains_point(dc->Clip(), x + dc->OffsetX(), y + dc->OffsetY()) ? TRUE : FALSE;
}

// True as soon as part of the rectangle lies in the clip; an empty rectangle is never visible.
BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return FALSE;
    cairo_rectangle_int_t c { rect->left + dc->OffsetX(), rect->top + dc->OffsetY(), rect->right - rect->left,
                              rect->bottom - rect->top };
    return cairo_region_contains_rectangle(dc->Clip(), &c) != CAIRO_REGION_OVERLAP_OUT ? TRUE : FALSE;
}
