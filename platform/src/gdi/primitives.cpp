// Lines and shapes with Windows' pixel rules.
//
// One-pixel (cosmetic) pens are walked pixel by pixel, so a line leaves out its last pixel and
// styled lines keep Windows' dash lengths; wide pens are stroked by Cairo through pixel centres.
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "gdi_internal.h"

namespace platform::gdi {

// Draws lines, shapes, frames and gradients for the GDI calls, which look up the DC, map logical
// points to surface pixels and pick a route. Whole-pixel boxes in one colour go straight into the
// surface through FillSolidBoxes or MixSolidBoxes; when these return false, the caller falls back
// to Render. Render takes a path and an optional stroke setup, and lets Cairo paint it or, for
// other raster operations, turns it into a mask and mixes pixel by pixel. Direct pixel writes sit
// between cairo_surface_flush and dc.Touch, an order that new code has to keep.
void ForEachClipSpan(Dc& dc, int x, int y, int w, int h, const std::function<void(int, int, int)>& fn)
{
    ForEachClipBox(dc, x, y, w, h, [&](const cairo_rectangle_int_t& c) {
        for (int row = c.y; row < c.y + c.height; ++row) fn(c.x, c.x + c.width, row);
    });
}

namespace {

// Chooses between the fast span code and the per-pixel route. Relaxed access is enough, since no
// other data is published through this flag.
std::atomic<bool> g_rasterSpans { true };

}  // namespace

void UseRasterSpans(bool on)
{
    g_rasterSpans.store(on, std::memory_order_relaxed);
}

bool RasterSpans()
{
    return g_rasterSpans.load(std::memory_order_relaxed);
}

namespace {

struct Box {
    int x, y, w, h;
};

// One run of equal 32-bit pixels. wchar_t is 32 bits here, and the C library's wmemset is a
// vectorised fill, where a plain loop over the pixels is not at the optimisation level we build
// with: solid fills are most of what the controls draw.
void FillPixels(std::uint32_t* to, size_t count, std::uint32_t pixel)
{
    // Stops the build where wchar_t is 16 bits wide and the cast below would fill wrongly.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(pixel), count);
}

// Solid fills of pixel boxes written straight into the surface when the clip is one
// rectangle, the common case; false leaves the work to Cairo.
bool FillSolidBoxes(Dc& dc, const Box* boxes, size_t count, COLORREF color)
{
    if (dc.Printer()) return false;
    const cairo_region_t* clip = dc.Clip();
    // An empty clip answers true, as nothing can show and the work is done; a clip of several
    // rectangles answers false and goes to Cairo.
    if (cairo_region_num_rectangles(clip) != 1) return cairo_region_is_empty(clip);
    cairo_rectangle_int_t c;
    cairo_region_get_extents(clip, &c);
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    std::uint32_t pixel = ToPixel(color);
    // The changed area starts inside out, so it stays empty unless a box meets the clip.
    int minX = c.x + c.width, minY = c.y + c.height, maxX = c.x, maxY = c.y;
    for (size_t i = 0; i < count; ++i) {
        const Box& b = boxes[i];
        long x0 = std::max<long>(b.x, c.x), y0 = std::max<long>(b.y, c.y);
        // Added as long, because x plus width of a far-off box could overflow an int.
        long x1 = std::min<long>(static_cast<long>(b.x) + b.w, c.x + c.width);
        long y1 = std::min<long>(static_cast<long>(b.y) + b.h, c.y + c.height);
        if (x1 <= x0 || y1 <= y0) continue;
        for (long y = y0; y < y1; ++y) FillPixels(data + y * stride + x0, static_cast<size_t>(x1 - x0), pixel);
        minX = std::min<int>(minX, x0);
        minY = std::min<int>(minY, y0);
        maxX = std::max<int>(maxX, x1);
        maxY = std::max<int>(maxY, y1);
    }
    // One call covers the union of all boxes written; if none met the clip there is nothing to
    // report.
    if (maxX > minX && maxY > minY) dc.Touch(minX, minY, maxX - minX, maxY - minY);
    return true;
}

// Mixes one box of pixels, already inside the surface and the clip. A one-pixel column (a
// crosshair's vertical line) is walked down the rows in one loop, each step a stride.
void MixPixelBox(std::uint32_t* data, int stride, const cairo_rectangle_int_t& r, PixelMix mix)
{
    std::uint32_t* row = data + static_cast<size_t>(r.y) * stride + r.x;
    if (r.width == 1) {
        for (int i = 0; i < r.height; ++i, row += stride) *row = mix(*row);
        return;
    }
    for (int i = 0; i < r.height; ++i, row += stride)
        for (int x = 0; x < r.width; ++x) row[x] = mix(row[x]);
}

// Pixel boxes mixed with one solid pen or brush pixel under the clip; false leaves the work to
// the general path (a printer's page has no pixels to read back). Boxes that overlap, as a
// polyline crossing itself gives, mix each pixel once, as one path over them would.
bool MixSolidBoxes(Dc& dc, const Box* boxes, size_t count, PixelMix mix)
{
    // A false answer touches no pixels, so the caller can draw the same boxes again by the general
    // path.
    if (dc.Printer() || !RasterSpans()) return false;
    if (count == 0) return true;
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    const int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    auto apply = [&](const cairo_rectangle_int_t& r) {
        MixPixelBox(data, stride, r, mix);
        minX = std::min(minX, r.x);
        minY = std::min(minY, r.y);
        maxX = std::max(maxX, r.x + r.width);
        maxY = std::max(maxY, r.y + r.height);
    };
    // A single box cannot overlap itself, so it needs no region.
    if (count == 1) {
        ForEachClipBox(dc, boxes[0].x, boxes[0].y, boxes[0].w, boxes[0].h, apply);
    } else {
        std::vector<cairo_rectangle_int_t> rects;
        rects.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (boxes[i].w > 0 && boxes[i].h > 0) rects.push_back({ boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h });
        // A region's rectangles do not overlap, so a pixel shared by two boxes is mixed once. With
        // an XOR operation, mixing it twice would bring back the old colour and leave a hole at
        // the crossing.
        cairo_region_t* area = cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
        cairo_region_intersect(area, dc.Clip());
        const int n = cairo_region_num_rectangles(area);
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(area, i, &r);
            apply(r);
        }
        cairo_region_destroy(area);
    }
    if (maxX > minX && maxY > minY) dc.Touch(minX, minY, maxX - minX, maxY - minY);
    return true;
}

// The integer box a path covers, cut to the clip.
Box PathBox(Dc& dc, cairo_t* cr, bool stroke)
{
    double x1, y1, x2, y2;
    if (stroke)
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    else
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_rectangle_int_t clip;
    cairo_region_get_extents(dc.Clip(), &clip);
    // Rounded outwards, so partly covered pixels count: 2.3 to 7.1 becomes 2 to 8. A path outside
    // the clip gives a zero or negative size, which Render tests for.
    int bx = std::max(static_cast<int>(std::floor(x1)), clip.x);
    int by = std::max(static_cast<int>(std::floor(y1)), clip.y);
    int ex = std::min(static_cast<int>(std::ceil(x2)), clip.x + clip.width);
    int ey = std::min(static_cast<int>(std::ceil(y2)), clip.y + clip.height);
    return { bx, by, ex - bx, ey - by };
}

}  // namespace

void Render(Dc& dc, const Ink& ink, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule,
            const std::function<void(cairo_t*)>& stroke)
{
    // An ink without its own operation uses the DC's. Callers whose result must not depend on the
    // DC, such as FillRect, set R2_COPYPEN.
    int rop = ink.rop ? ink.rop : dc.state.rop2;
    if (rop == R2_NOP) return;
    cairo_t* cr = dc.Cairo();
    cairo_new_path(cr);
    path(cr);
    if (rop == R2_COPYPEN || dc.Printer()) {
        // Paper has nothing to read back: a printer mixes the pen with white.
        if (ink.brush && rop == R2_COPYPEN)
            SetBrushSource(dc, cr, *ink.brush);
        else if (rop == R2_COPYPEN)
            SetSourceColor(cr, ink.color);
        else
            SetSourceColor(cr, FromPixel(Rop2(rop, ToPixel(ink.color), 0xFFFFFFFFu)));
        // Set on every call, since GradientFill sets another operator. OVER also lets the
        // transparent gaps of a hatch tile leave the surface as it was.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (stroke) {
            stroke(cr);
            cairo_stroke(cr);
        } else {
            cairo_set_fill_rule(cr, rule);
            cairo_fill(cr);
        }
        return;
    }
    // Bitwise raster operations read the pixels back: render coverage into a mask first.
    if (stroke) stroke(cr);
    cairo_set_fill_rule(cr, rule);
    // The stroke setup had to run first, because the extents depend on line width, caps and joins.
    Box box = PathBox(dc, cr, stroke != nullptr);
    if (box.w <= 0 || box.h <= 0) {
        // Drops the path, so that it does not stay behind on the DC's context.
        cairo_new_path(cr);
        return;
    }
    // Copied before cairo_new_path clears it; the mask's context gets its shape from this copy.
    cairo_path_t* copied = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, box.w, box.h);
    cairo_t* mcr = cairo_create(mask);
    // Without antialiasing a pixel is either in or out, which a bitwise operation needs: it has no
    // meaning for half-covered pixels.
    cairo_set_antialias(mcr, CAIRO_ANTIALIAS_NONE);
    // Moves the path as it is appended, so the mask's pixel (0, 0) stands for the box's top left
    // corner.
    cairo_translate(mcr, -box.x, -box.y);
    cairo_append_path(mcr, copied);
    // The appended path is already in mask coordinates, so the shift is taken off again before
    // stroking or filling.
    cairo_identity_matrix(mcr);
    if (stroke) {
        stroke(mcr);
        cairo_stroke(mcr);
    } else {
        cairo_set_fill_rule(mcr, rule);
        cairo_fill(mcr);
    }
    cairo_destroy(mcr);
    cairo_path_destroy(copied);
    // Mask and target memory are both read directly below, so each is flushed before its data is
    // used.
    cairo_surface_flush(mask);
    const unsigned char* m = cairo_image_surface_get_data(mask);
    int mstride = cairo_image_surface_get_stride(mask);
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    std::uint32_t pen = ToPixel(ink.color);
    // With no brush or a solid one the ink is the same at every position, so asking for it at (0,
    // 0) is enough.
    const bool solid = !ink.brush || ink.brush->style == BS_SOLID;
    if (solid && RasterSpans()) {
        // One ink pixel for the whole shape: its mix is worked out once.
        const PixelMix mix = MixOfRop2(rop, ink.brush ? BrushPixelAt(dc, *ink.brush, 0, 0) : pen);
        ForEachClipBox(dc, box.x, box.y, box.w, box.h, [&](const cairo_rectangle_int_t& c) {
            for (int y = c.y; y < c.y + c.height; ++y) {
                const unsigned char* mrow = m + (y - box.y) * mstride;
                std::uint32_t* row = data + static_cast<size_t>(y) * stride;
                for (int x = c.x; x < c.x + c.width; ++x)
                    if (mrow[x - box.x] >= 128) row[x] = mix(row[x]);
            }
        });
    } else {
        // A hatch or pattern changes from pixel to pixel, so the ink is looked up at each
        // position; solid inks also come here when raster spans are off.
        ForEachClipSpan(dc, box.x, box.y, box.w, box.h, [&](int x0, int x1, int y) {
            const unsigned char* mrow = m + (y - box.y) * mstride;
            std::uint32_t* row = data + static_cast<size_t>(y) * stride;
            for (int x = x0; x < x1; ++x) {
                if (mrow[x - box.x] < 128) continue;
                std::uint32_t p = ink.brush ? BrushPixelAt(dc, *ink.brush, x, y) : pen;
                // The operation may change any bit, so its top byte is discarded and the pixel is
                // written as opaque.
                row[x] = 0xFF000000u | (Rop2(rop, p, row[x]) & 0xFFFFFF);
            }
        });
    }
    // Reports the whole box, including pixels that the mask left alone.
    dc.Touch(box.x, box.y, box.w, box.h);
    cairo_surface_destroy(mask);
}

namespace {

// Pixel runs of one colour, in surface coordinates.
struct Runs {
    std::vector<Box> on;
    std::vector<Box> off;  // gaps of styled lines, painted with the background colour when opaque
    void Add(std::vector<Box>& to, int x, int y)
    {
        if (!to.empty()) {
            Box& b = to.back();
            // Extends the last box by a pixel next to it in the same row, on either side: after
            // (5, 3), pixel (4, 3) gives x 4 and width 2.
            if (b.h == 1 && b.y == y && (b.x + b.w == x || b.x - 1 == x)) {
                if (x < b.x) b.x = x;
                ++b.w;
                return;
            }
            // The same for a column. A box of one pixel can grow either way; once longer, it keeps
            // its direction.
            if (b.w == 1 && b.x == x && (b.y + b.h == y || b.y - 1 == y)) {
                if (y < b.y) b.y = y;
                ++b.h;
                return;
            }
        }
        to.push_back({ x, y, 1, 1 });
    }
};

// Lengths alternate between drawn and gap, starting with drawn. Each pattern has an even number of
// entries, so an even index still means drawn after wrapping. An empty list stands for a solid
// line.
const std::vector<int>& CosmeticDashes(int style)
{
    static const std::vector<int> none;
    static const std::vector<int> dash { 18, 6 };
    static const std::vector<int> dot { 3, 3 };
    static const std::vector<int> dashDot { 9, 6, 3, 6 };
    static const std::vector<int> dashDotDot { 9, 3, 3, 3, 3, 3 };
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

// Walks cosmetic lines, carrying the dash position from one segment to the next.
class LineWalker {
public:
    // The member is a reference, which is sound because CosmeticDashes returns vectors with static
    // lifetime.
    explicit LineWalker(int style) : m_dashes(CosmeticDashes(style)) {}

    void Segment(long x0, long y0, long x1, long y1)
    {
        // Steps along each axis; a segment whose ends coincide draws nothing, as its only pixel is
        // also its last.
        long dx = std::labs(x1 - x0), dy = std::labs(y1 - y0);
        // Solid horizontal and vertical segments are one box, the last pixel left out.
        constexpr long kBoxLimit = 1 << 20;
        if (m_dashes.empty() && (dx == 0 || dy == 0) && dx + dy > 0 && std::labs(x0) < kBoxLimit &&
            std::labs(y0) < kBoxLimit && std::labs(x1) < kBoxLimit && std::labs(y1) < kBoxLimit) {
            // Running backwards, the box starts one past the end point: from (10, 5) to (4, 5) it
            // is x 5, width 6, which covers 5 to 10 and leaves out 4.
            long left = dx == 0 ? x0 : (x1 > x0 ? x0 : x1 + 1);
            long top = dy == 0 ? y0 : (y1 > y0 ? y0 : y1 + 1);
            runs.on.push_back({ static_cast<int>(left), static_cast<int>(top), static_cast<int>(dx == 0 ? 1 : dx),
                                static_cast<int>(dy == 0 ? 1 : dy) });
            return;
        }
        // Lines far outside any surface would take forever to walk; none of their pixels show.
        constexpr long kLimit = 1 << 16;
        if (std::labs(x0) > kLimit || std::labs(y0) > kLimit || std::labs(x1) > kLimit || std::labs(y1) > kLimit) {
            ClippedSegment(x0, y0, x1, y1);
            return;
        }
        long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // Bresenham's error term. From (0, 0) to (3, 1) it starts at 2, and the loop plots (0, 0),
        // (1, 0) and (2, 1).
        long err = dx - dy;
        long x = x0, y = y0;
        // Ends on reaching the last point before plotting it, which is how that pixel is left out.
        while (x != x1 || y != y1) {
            Plot(static_cast<int>(x), static_cast<int>(y));
            long e2 = 2 * err;
            if (e2 > -dy) {
                err -= dy;
                x += sx;
            }
            if (e2 < dx) {
                err += dx;
                y += sy;
            }
        }
    }

    // Collected over all segments and read by StrokePolyline after the last one, so the gaps can
    // be painted before the dashes.
    Runs runs;

private:
    // Cuts a long line to a generous box first, keeping the direction and so the pixel rule.
    void ClippedSegment(long x0, long y0, long x1, long y1)
    {
        constexpr double kBox = 1 << 15;
        // The part of the line that is kept, as fractions of its length; each box edge can raise
        // t0 or lower t1.
        double t0 = 0, t1 = 1;
        double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
        auto clipEdge = [&](double p, double q) {
            // A line parallel to this edge does not cross it: it is kept if it lies on the inner
            // side and dropped if not.
            if (p == 0) return q >= 0;
            double r = q / p;
            // Negative p means the line enters across this edge, so the start moves up; positive p
            // means it leaves, so the end moves back. When the two pass each other, nothing is
            // inside.
            if (p < 0) {
                if (r > t1) return false;
                if (r > t0) t0 = r;
            } else {
                if (r < t0) return false;
                if (r < t1) t1 = r;
            }
            return true;
        };
        if (!clipEdge(-dx, x0 + kBox) || !clipEdge(dx, kBox - x0) || !clipEdge(-dy, y0 + kBox) ||
            !clipEdge(dy, kBox - y0))
            return;
        long cx0 = std::lround(x0 + t0 * dx), cy0 = std::lround(y0 + t0 * dy);
        long cx1 = std::lround(x0 + t1 * dx), cy1 = std::lround(y0 + t1 * dy);
        // This goes back into Segment once at most: the new end points lie within 32768, under the
        // 65536 limit that led here.
        Segment(cx0, cy0, cx1, cy1);
    }

    void Plot(int x, int y)
    {
        if (m_dashes.empty()) {
            runs.Add(runs.on, x, y);
            return;
        }
        // Even entries are dashes, odd ones gaps.
        bool on = (m_index % 2) == 0;
        runs.Add(on ? runs.on : runs.off, x, y);
        // The counter and index outlive the segment, so a pattern cut at a corner goes on along
        // the next side.
        if (++m_count >= m_dashes[m_index]) {
            m_count = 0;
            m_index = (m_index + 1) % m_dashes.size();
        }
    }

    const std::vector<int>& m_dashes;
    size_t m_index { 0 };
    int m_count { 0 };
};

void FillRuns(Dc& dc, const std::vector<Box>& boxes, COLORREF color)
{
    if (boxes.empty()) return;
    const int rop = dc.state.rop2;
    if (rop == R2_NOP) return;
    // Overlapping boxes do no harm here, since copying the same colour twice gives the same pixel;
    // for other operations the next line takes care of overlaps.
    if (rop == R2_COPYPEN && FillSolidBoxes(dc, boxes.data(), boxes.size(), color)) return;
    if (rop != R2_COPYPEN && MixSolidBoxes(dc, boxes.data(), boxes.size(), MixOfRop2(rop, ToPixel(color)))) return;
    // Reached for printers, clips of several rectangles or raster spans switched off. The ink's
    // own operation stays unset, so Render uses the DC's.
    Ink ink;
    ink.color = color;
    Render(dc, ink, [&](cairo_t* cr) {
        for (const Box& b : boxes) cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    }, CAIRO_FILL_RULE_WINDING);
}

const PenData* CurrentPen(Dc& dc)
{
    const PenData* pen = dc.state.pen ? dc.state.pen->pen() : nullptr;
    // A null pen is reported as no pen, so callers have one case to test.
    return (pen && pen->style != PS_NULL) ? pen : nullptr;
}

COLORREF PenColor(Dc& dc, const PenData& pen)
{
    return pen.dcPen ? dc.state.dcPenColor : pen.color;
}

bool IsCosmetic(const PenData& pen)
{
    // Width 0 or 1 counts as cosmetic, for geometric pens as well; these lines are walked by
    // LineWalker.
    return pen.width <= 1 && !(pen.geometric && pen.width > 1);
}

void SetStroke(cairo_t* cr, const PenData& pen)
{
    // Width 0 is stroked as one pixel.
    double w = pen.width < 1 ? 1 : pen.width;
    cairo_set_line_width(cr, w);
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    if (pen.endCap == PS_ENDCAP_SQUARE) cap = CAIRO_LINE_CAP_SQUARE;
    if (pen.endCap == PS_ENDCAP_FLAT) cap = CAIRO_LINE_CAP_BUTT;
    // Thin lines get flat ends, as a round or square cap would make them longer.
    cairo_set_line_cap(cr, pen.width <= 1 ? CAIRO_LINE_CAP_BUTT : cap);
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    if (pen.join == PS_JOIN_BEVEL) join = CAIRO_LINE_JOIN_BEVEL;
    if (pen.join == PS_JOIN_MITER) join = CAIRO_LINE_JOIN_MITER;
    cairo_set_line_join(cr, join);
    const std::vector<int>& dashes = CosmeticDashes(pen.style);
    // Only cosmetic and geometric (ExtCreatePen) pens keep their style; wide CreatePen pens are solid.
    if (!dashes.empty() && (pen.width <= 1 || pen.geometric)) {
        std::vector<double> d;
        // Dash lengths grow with the pen, from a base width of 3: at width 6, the 18 and 6 of
        // PS_DASH become 36 and 12.
        for (int v : dashes) d.push_back(pen.width <= 1 ? v : v * w / 3.0);
        cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
    } else {
        // The context is used again for other pens, so a dash pattern left from an earlier stroke
        // has to be cleared.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Draws connected segments with the current pen; `closed` joins the last point to the first.
void StrokePolyline(Dc& dc, const std::vector<POINT>& surfacePts, bool closed)
{
    const PenData* pen = CurrentPen(dc);
    if (!pen || surfacePts.size() < 2) return;
    COLORREF color = PenColor(dc, *pen);
    if (IsCosmetic(*pen)) {
        // One walker serves the whole polyline, so the dash position carries over its corners.
        LineWalker walker(pen->style);
        for (size_t i = 0; i + 1 < surfacePts.size(); ++i)
            walker.Segment(surfacePts[i].x, surfacePts[i].y, surfacePts[i + 1].x, surfacePts[i + 1].y);
        if (closed)
            walker.Segment(surfacePts.back().x, surfacePts.back().y, surfacePts.front().x, surfacePts.front().y);
        // Gaps go first and dashes on top, so where the line crosses itself a dash is painted over
        // a gap. In transparent mode the gaps are left out.
        if (dc.state.bkMode == OPAQUE) FillRuns(dc, walker.runs.off, dc.state.bkColor);
        FillRuns(dc, walker.runs.on, color);
        return;
    }
    Ink ink;
    ink.color = color;
    Render(dc, ink, [&](cairo_t* cr) {
        // Half a pixel moves the path to pixel centres: a vertical 3-wide line at x 10 runs along
        // 10.5 and covers 9 to 12 exactly.
        cairo_move_to(cr, Clamp(surfacePts[0].x + 0.5), Clamp(surfacePts[0].y + 0.5));
        for (size_t i = 1; i < surfacePts.size(); ++i)
            cairo_line_to(cr, Clamp(surfacePts[i].x + 0.5), Clamp(surfacePts[i].y + 0.5));
        if (closed) cairo_close_path(cr);
    }, CAIRO_FILL_RULE_WINDING, [pen](cairo_t* cr) { SetStroke(cr, *pen); });
}

// Fills a shape with the current brush, then outlines it with the current pen.
void FillAndStroke(Dc& dc, const std::function<void(cairo_t*)>& fillPath, const std::function<void(cairo_t*)>& outline,
                   cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING)
{
    const BrushData* brush = dc.state.brush ? dc.state.brush->brush() : nullptr;
    if (brush && brush->style != BS_NULL) {
        Ink ink;
        ink.brush = brush;
        // Needed beside the brush, because on a printer a raster operation other than copy is
        // worked out from this colour.
        ink.color = BrushColor(dc, *brush);
        Render(dc, ink, fillPath, rule);
    }
    const PenData* pen = CurrentPen(dc);
    // Callers pass a null outline when they draw the edge themselves, as Rectangle and PolyPolygon
    // do for thin pens.
    if (!pen || !outline) return;
    PenData stroke = *pen;
    Ink ink;
    ink.color = PenColor(dc, *pen);
    Render(dc, ink, outline, CAIRO_FILL_RULE_WINDING, [stroke](cairo_t* cr) { SetStroke(cr, stroke); });
}

struct Bounds {
    double l, t, r, b;  // surface coordinates, normalised
};

Bounds Normalise(Dc& dc, int left, int top, int right, int bottom)
{
    // Corners may come in any order; they are swapped while still in logical coordinates.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return { Clamp(dc.SX(left)), Clamp(dc.SY(top)), Clamp(dc.SX(right)), Clamp(dc.SY(bottom)) };
}

// The outline path's box: pixel centres of the outermost pixels, moved in for inside-frame pens.
Bounds OutlineBox(Dc& dc, const Bounds& b)
{
    const PenData* pen = CurrentPen(dc);
    double inset = 0.5;
    // Half the pen width keeps the whole stroke inside the frame: with a 4-wide pen on 0 to 10 the
    // path runs from 2 to 8, where other pens run from 0.5 to 9.5.
    if (pen && pen->style == PS_INSIDEFRAME && pen->width > 1) inset = pen->width / 2.0;
    return { b.l + inset, b.t + inset, b.r - (pen && pen->style == PS_INSIDEFRAME && pen->width > 1 ? inset : 0.5),
             b.b - (pen && pen->style == PS_INSIDEFRAME && pen->width > 1 ? inset : 0.5) };
}

void EllipsePath(cairo_t* cr, const Bounds& o)
{
    double rx = (o.r - o.l) / 2, ry = (o.b - o.t) / 2;
    // A flat box adds no path, so neither fill nor stroke shows.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, o.l + rx, o.t + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The scale is undone before anything is stroked; otherwise the pen would be stretched along
    // with the circle.
    cairo_restore(cr);
    cairo_close_path(cr);
}

void RoundRectPath(cairo_t* cr, const Bounds& o, double rw, double rh)
{
    double w = o.r - o.l, h = o.b - o.t;
    if (w <= 0 || h <= 0) return;
    // The arguments are full corner ellipse sizes, so they are halved, and cut to half the side: a
    // corner 30 wide on a box 20 wide gets radius 10.
    double rx = std::min(rw / 2, w / 2), ry = std::min(rh / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, o.l, o.t, w, h);
        return;
    }
    auto corner = [&](double cx, double cy, double a0, double a1) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
    };
    // Keeps the first arc from being joined by a line to an earlier point.
    cairo_new_sub_path(cr);
    // Corners go clockwise from the top right; cairo_arc connects each one to the previous end
    // with a straight line, which draws the sides.
    corner(o.r - rx, o.t + ry, -M_PI / 2, 0);
    corner(o.r - rx, o.b - ry, 0, M_PI / 2);
    corner(o.l + rx, o.b - ry, M_PI / 2, M_PI);
    corner(o.l + rx, o.t + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

enum class ArcKind { Arc, Pie, Chord };

bool ArcShape(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return false;
    Bounds b = Normalise(*dc, left, top, right, bottom);
    // Less than a pixel in either direction draws nothing but counts as success, as in the other
    // shape calls.
    if (b.r - b.l < 1 || b.b - b.t < 1) return true;
    Bounds o = OutlineBox(*dc, b);
    double cx = (o.l + o.r) / 2, cy = (o.t + o.b) / 2;
    // A box one pixel wide has its outline edges on the same centre; the minimum of 0.5 keeps the
    // divisions below from being by zero.
    double rx = std::max((o.r - o.l) / 2, 0.5), ry = std::max((o.b - o.t) / 2, 0.5);
    // Dividing by the radii turns the ellipse into a unit circle, where the arc is drawn. With
    // radii 20 and 10, a point 20 right and 10 down gives 45 degrees instead of about 27.
    double a0 = std::atan2((dc->SY(ys) - cy) / ry, (dc->SX(xs) - cx) / rx);
    double a1 = std::atan2((dc->SY(ye) - cy) / ry, (dc->SX(xe) - cx) / rx);
    bool ccw = dc->state.arcDirection == AD_COUNTERCLOCKWISE;
    // Start and end on the same ray mean the whole ellipse; otherwise the arc would have no
    // length.
    bool full = std::fabs(a0 - a1) < 1e-9;
    auto path = [=](cairo_t* cr) {
        // A pie starts at the centre, so closing the path adds both straight sides; a chord closes
        // directly from end to start, and an arc stays open.
        if (kind == ArcKind::Pie) cairo_move_to(cr, cx, cy);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        // Screen y grows downwards, so Windows' counter-clockwise is Cairo's negative direction.
        if (full)
            cairo_arc(cr, 0, 0, 1, a0, a0 + 2 * M_PI);
        else if (ccw)
            cairo_arc_negative(cr, 0, 0, 1, a0, a1);
        else
            cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
        if (kind != ArcKind::Arc) cairo_close_path(cr);
    };
    // An arc has no inside, so the brush is not used and a missing pen leaves nothing to draw.
    if (kind == ArcKind::Arc) {
        const PenData* pen = CurrentPen(*dc);
        if (!pen) return true;
        PenData stroke = *pen;
        Ink ink;
        ink.color = PenColor(*dc, *pen);
        Render(*dc, ink, path, CAIRO_FILL_RULE_WINDING, [stroke](cairo_t* cr) { SetStroke(cr, stroke); });
        return true;
    }
    FillAndStroke(*dc, path, path);
    return true;
}

std::vector<POINT> ToSurface(Dc& dc, const POINT* pts, int count)
{
    std::vector<POINT> out;
    // The count is cast to an unsigned size, so callers must not pass a negative one.
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({ static_cast<LONG>(Clamp(dc.SX(pts[i].x))), static_cast<LONG>(Clamp(dc.SY(pts[i].y))) });
    return out;
}

void XorPixels(Dc& dc, const std::function<bool(int, int)>& pick, int x, int y, int w, int h)
{
    if (dc.Printer()) return;  // inverting is screen feedback; paper has no pixels to invert
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    // Flips the 24 colour bits and leaves the top byte alone; a second run over the same pixels
    // restores them.
    ForEachClipSpan(dc, x, y, w, h, [&](int x0, int x1, int row) {
        for (int px = x0; px < x1; ++px)
            if (pick(px, row)) data[static_cast<size_t>(row) * stride + px] ^= 0x00FFFFFFu;
    });
    dc.Touch(x, y, w, h);
}

// The focus frame's dots (edge pixels whose coordinates add up to an even number) inverted
// along the four edges only, each pixel once, so the inside costs nothing.
void InvertFocusFrame(Dc& dc, int x, int y, int w, int h)
{
    if (dc.Printer()) return;
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    const int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    const int right = x + w - 1, bottom = y + h - 1;
    const auto invert = [&](int px, int py) { data[static_cast<size_t>(py) * stride + px] ^= 0x00FFFFFFu; };
    ForEachClipBox(dc, x, y, w, h, [&](const cairo_rectangle_int_t& c) {
        const int cx1 = c.x + c.width, cy1 = c.y + c.height;
        // Top and bottom rows (one row when the frame is one high): every other pixel across.
        const int rows[2] = { y, bottom };
        for (int i = 0; i < (bottom == y ? 1 : 2); ++i) {
            const int py = rows[i];
            if (py < c.y || py >= cy1) continue;
            // Moves to the first even-sum pixel, then goes in steps of two: from column 3 in row 2
            // the sum is odd, so it starts at 4. Because this uses surface coordinates, the dots
            // line up across clip boxes.
            for (int px = c.x + ((c.x + py) & 1); px < cx1; px += 2) invert(px, py);
        }
        // Left and right columns between them.
        const int columns[2] = { x, right };
        for (int i = 0; i < (right == x ? 1 : 2); ++i) {
            const int px = columns[i];
            if (px < c.x || px >= cx1) continue;
            // The first and last rows are left out, since the loop above did the corners and
            // inverting them twice would undo them.
            const int from = std::max(c.y, y + 1), to = std::min(cy1, bottom);
            for (int py = from + ((from + px) & 1); py < to; py += 2) invert(px, py);
        }
    });
    dc.Touch(x, y, w, h);
}

// Surface rectangle of a logical RECT, cut to a range Cairo and int arithmetic handle.
bool SurfaceRect(Dc& dc, const RECT& r, int& x, int& y, int& w, int& h)
{
    double l = Clamp(dc.SX(r.left)), t = Clamp(dc.SY(r.top)), rr = Clamp(dc.SX(r.right)), b = Clamp(dc.SY(r.bottom));
    // Empty and reversed rectangles are both refused; unlike Normalise, this does not swap the
    // edges.
    if (rr <= l || b <= t) return false;
    x = static_cast<int>(l);
    y = static_cast<int>(t);
    w = static_cast<int>(rr - l);
    h = static_cast<int>(b - t);
    return true;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DcPtr dc = GetDcPtr(hdc);
    ObjectPtr brush = GetObject(hbrush.value, OBJ_BRUSH);
    // A system colour index + 1 stands for that colour's brush, as class backgrounds use it.
    constexpr std::uint32_t kLastSystemColour = 30;
    // The lookup comes first, so a real brush with such a small handle value wins. Value 6, the
    // usual COLOR_WINDOW + 1, asks for system colour 5.
    if (!brush && hbrush.value >= 1 && hbrush.value <= kLastSystemColour + 1) {
        HBRUSH solid = CreateSolidBrush(SystemColor(static_cast<int>(hbrush.value) - 1));
        // Runs once more with a real brush handle, then deletes the temporary brush, so no handle
        // is left behind.
        int result = FillRect(hdc, rect, solid);
        DeleteObject(solid);
        return result;
    }
    if (!dc || !rect || !brush) return 0;
    int x, y, w, h;
    // An empty rectangle has nothing to fill and counts as success; 0 is for bad arguments.
    if (!SurfaceRect(*dc, *rect, x, y, w, h)) return 1;
    if (brush->brush()->style == BS_NULL) return 1;
    Box box { x, y, w, h };
    if (brush->brush()->style == BS_SOLID && FillSolidBoxes(*dc, &box, 1, BrushColor(*dc, *brush->brush()))) return 1;
    Ink ink;
    ink.brush = brush->brush();
    ink.color = BrushColor(*dc, *ink.brush);
    // Fills ignore the DC's raster operation, which applies to pens and shapes.
    ink.rop = R2_COPYPEN;
    Render(*dc, ink, [&](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); }, CAIRO_FILL_RULE_WINDING);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush)
{
    DcPtr dc = GetDcPtr(hdc);
    ObjectPtr brush = GetObject(hbrush.value, OBJ_BRUSH);
    if (!dc || !rect || !brush) return 0;
    int x, y, w, h;
    if (!SurfaceRect(*dc, *rect, x, y, w, h)) return 1;
    // A solid frame is its four edges: written straight in, it costs its edges, not its area.
    if (brush->brush()->style == BS_SOLID) {
        // The side edges leave out the corner rows. At (0, 0), a 10 by 6 frame has rows 0 and 5 in
        // full width and columns 0 and 9 from row 1, 4 high.
        const Box edges[4] = { { x, y, w, 1 }, { x, y + h - 1, w, 1 }, { x, y + 1, 1, h - 2 }, { x + w - 1, y + 1, 1, h - 2 } };
        // At 2 pixels or less in either direction the frame has no inside and is filled as one
        // box, which also avoids side edges of zero or negative height.
        const bool whole = w <= 2 || h <= 2;
        const Box all { x, y, w, h };
        if (FillSolidBoxes(*dc, whole ? &all : edges, whole ? 1 : 4, BrushColor(*dc, *brush->brush()))) return 1;
    }
    Ink ink;
    ink.brush = brush->brush();
    ink.color = BrushColor(*dc, *ink.brush);
    ink.rop = R2_COPYPEN;
    Render(*dc, ink, [&](cairo_t* cr) {
        cairo_rectangle(cr, x, y, w, h);
        // The second rectangle becomes a hole under the even-odd rule, leaving a border of one
        // pixel.
        if (w > 2 && h > 2) cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
    }, CAIRO_FILL_RULE_EVEN_ODD);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !rect) return FALSE;
    int x, y, w, h;
    if (!SurfaceRect(*dc, *rect, x, y, w, h)) return TRUE;
    if (RasterSpans() && !dc->Printer()) {
        const Box box { x, y, w, h };
        // The answer is not needed: the two cases in which it returns false were tested just
        // above.
        MixSolidBoxes(*dc, &box, 1, PixelMix { 0xFFFFFFFFu, 0x00FFFFFFu });
        return TRUE;
    }
    XorPixels(*dc, [](int, int) { return true; }, x, y, w, h);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !rect) return FALSE;
    int x, y, w, h;
    if (!SurfaceRect(*dc, *rect, x, y, w, h)) return TRUE;
    // A dotted frame inverted pixel by pixel, so drawing it again removes it.
    int right = x + w - 1, bottom = y + h - 1;
    if (RasterSpans()) {
        InvertFocusFrame(*dc, x, y, w, h);
        return TRUE;
    }
    // The slower route visits the whole rectangle and tests each pixel, picking the same dots as
    // InvertFocusFrame.
    XorPixels(*dc, [=](int px, int py) {
        bool edge = px == x || px == right || py == y || py == bottom;
        return edge && ((px + py) % 2 == 0);
    }, x, y, w, h);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !rect) return FALSE;
    constexpr COLORREF kHilight = RGB(255, 255, 255), kLight = RGB(227, 227, 227), kShadow = RGB(160, 160, 160),
                       kDkShadow = RGB(105, 105, 105), kFace = RGB(240, 240, 240);
    // Works on a copy that shrinks ring by ring; the caller's rectangle changes just when
    // BF_ADJUST asks for it.
    RECT r = *rect;
    // Takes logical coordinates and maps each strip by itself, with a plain copy whatever the DC's
    // raster operation is.
    auto line = [&](int x, int y, int w, int h, COLORREF c) {
        int sx, sy, sw, sh;
        RECT edgeRect { x, y, x + w, y + h };
        if (!SurfaceRect(*dc, edgeRect, sx, sy, sw, sh)) return;
        Ink ink;
        ink.color = c;
        ink.rop = R2_COPYPEN;
        Render(*dc, ink, [&](cairo_t* cr) { cairo_rectangle(cr, sx, sy, sw, sh); }, CAIRO_FILL_RULE_WINDING);
    };
    auto ring = [&](COLORREF topLeft, COLORREF bottomRight) {
        if (r.right <= r.left || r.bottom <= r.top) return;
        // Top and left are drawn first, so bottom and right cover the two corners they share with
        // them.
        if (flags & BF_TOP) line(r.left, r.top, r.right - r.left, 1, topLeft);
        if (flags & BF_LEFT) line(r.left, r.top, 1, r.bottom - r.top, topLeft);
        if (flags & BF_BOTTOM) line(r.left, r.bottom - 1, r.right - r.left, 1, bottomRight);
        if (flags & BF_RIGHT) line(r.right - 1, r.top, 1, r.bottom - r.top, bottomRight);
        // Shrinks on the drawn sides alone, so the next ring or the middle fill reaches up to an
        // edge that was left out.
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    };
    if (flags & BF_FLAT) {
        if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ring(kShadow, kShadow);
        if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ring(kFace, kFace);
    } else {
        if (edge & BDR_RAISEDOUTER) ring(kLight, kDkShadow);
        else if (edge & BDR_SUNKENOUTER) ring(kShadow, kHilight);
        if (edge & BDR_RAISEDINNER) ring(kHilight, kShadow);
        else if (edge & BDR_SUNKENINNER) ring(kDkShadow, kLight);
    }
    if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top) line(r.left, r.top, r.right - r.left, r.bottom - r.top, kFace);
    // What remains inside the edges: with both rings on all four sides, (0, 0, 20, 10) becomes (2,
    // 2, 18, 8).
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    // Kept in logical coordinates and mapped when a line is drawn, so a mapping changed in between
    // applies to the start point too.
    dc->state.position = { x, y };
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !pos) return FALSE;
    *pos = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    POINT pts[2] = { dc->state.position, { x, y } };
    // With a thin pen the end pixel is left out; a following LineTo starts on it, so the joint is
    // drawn once.
    StrokePolyline(*dc, ToSurface(*dc, pts, 2), false);
    // The position moves even when there is no pen and nothing was drawn.
    dc->state.position = { x, y };
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !pts || count < 2) return FALSE;
    StrokePolyline(*dc, ToSurface(*dc, pts, count), false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !pts || count == 0) return FALSE;
    // The current position becomes the first point, so a single point passed in is enough for a
    // line.
    std::vector<POINT> all { dc->state.position };
    all.insert(all.end(), pts, pts + count);
    StrokePolyline(*dc, ToSurface(*dc, all.data(), static_cast<int>(all.size())), false);
    dc->state.position = pts[count - 1];
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !pts || !counts || polygons <= 0) return FALSE;
    std::vector<std::vector<POINT>> shapes;
    const POINT* p = pts;
    for (int i = 0; i < polygons; ++i) {
        // Checked while converting, before anything is drawn, so one bad count fails the call with
        // the surface unchanged.
        if (counts[i] < 2) return FALSE;
        shapes.push_back(ToSurface(*dc, p, counts[i]));
        p += counts[i];
    }
    // All polygons go into one path, so the fill rule sees them together: under the even-odd rule,
    // one lying inside another becomes a hole.
    auto fill = [&](cairo_t* cr) {
        for (const auto& s : shapes) {
            cairo_move_to(cr, s[0].x, s[0].y);
            for (size_t i = 1; i < s.size(); ++i) cairo_line_to(cr, s[i].x, s[i].y);
            cairo_close_path(cr);
        }
    };
    cairo_fill_rule_t rule = dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    // The outline is left out here and drawn by StrokePolyline, which walks thin pens pixel by
    // pixel and closes each polygon separately.
    FillAndStroke(*dc, fill, nullptr, rule);
    for (const auto& s : shapes) StrokePolyline(*dc, s, true);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count)
{
    INT counts[1] = { count };
    return PolyPolygon(hdc, pts, counts, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    Bounds b = Normalise(*dc, left, top, right, bottom);
    if (b.r - b.l < 1 || b.b - b.t < 1) return TRUE;
    const PenData* pen = CurrentPen(*dc);
    if (!pen) {
        // Without a pen the filled area is one pixel smaller, as Windows draws it.
        FillAndStroke(*dc, [&](cairo_t* cr) { cairo_rectangle(cr, b.l, b.t, b.r - b.l - 1, b.b - b.t - 1); }, nullptr);
        return TRUE;
    }
    if (IsCosmetic(*pen)) {
        const BrushData* brush = dc->state.brush ? dc->state.brush->brush() : nullptr;
        // The inside without the one-pixel border: Rectangle(0, 0, 10, 8) without scaling gives a
        // box at (1, 1) of 8 by 6, and the outline runs from 0 to 9 and 0 to 7.
        Box inside { static_cast<int>(b.l) + 1, static_cast<int>(b.t) + 1, static_cast<int>(b.r - b.l) - 2,
                     static_cast<int>(b.b - b.t) - 2 };
        // An empty inside counts as done. A different brush or raster operation, or a clip that
        // FillSolidBoxes cannot take, goes through FillAndStroke.
        bool done = brush && brush->style == BS_SOLID && dc->state.rop2 == R2_COPYPEN &&
                    (inside.w <= 0 || inside.h <= 0 || FillSolidBoxes(*dc, &inside, 1, BrushColor(*dc, *brush)));
        if (!done)
            FillAndStroke(*dc, [&](cairo_t* cr) { cairo_rectangle(cr, b.l + 1, b.t + 1, b.r - b.l - 2, b.b - b.t - 2); },
                          nullptr);
        LONG l = static_cast<LONG>(b.l), t = static_cast<LONG>(b.t), r = static_cast<LONG>(b.r) - 1,
             bt = static_cast<LONG>(b.b) - 1;
        // Each side leaves out its last pixel and the next side starts there, so on a larger
        // rectangle each corner is drawn once, which matters for XOR pens.
        StrokePolyline(*dc, { { l, t }, { r, t }, { r, bt }, { l, bt } }, true);
        return TRUE;
    }
    Bounds o = OutlineBox(*dc, b);
    // The fill reaches half a pixel under the stroke, so no gap shows: a 4-wide pen on 0 to 20
    // strokes inwards to 2.5 and 17.5, and the fill spans 2 to 18.
    double inner = pen->width / 2.0;
    FillAndStroke(*dc, [&](cairo_t* cr) {
        cairo_rectangle(cr, o.l + inner - 0.5, o.t + inner - 0.5, o.r - o.l - 2 * inner + 1, o.b - o.t - 2 * inner + 1);
    }, [&](cairo_t* cr) { cairo_rectangle(cr, o.l, o.t, o.r - o.l, o.b - o.t); });
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    Bounds b = Normalise(*dc, left, top, right, bottom);
    if (b.r - b.l < 1 || b.b - b.t < 1) return TRUE;
    Bounds o = OutlineBox(*dc, b);
    // Fill and outline share this path, so the fill ends at the middle of the stroke, which covers
    // its edge. Without a pen the fill still ends there.
    auto path = [&](cairo_t* cr) { RoundRectPath(cr, o, width, height); };
    FillAndStroke(*dc, path, path);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc) return FALSE;
    Bounds b = Normalise(*dc, left, top, right, bottom);
    if (b.r - b.l < 1 || b.b - b.t < 1) return TRUE;
    Bounds o = OutlineBox(*dc, b);
    auto path = [&](cairo_t* cr) { EllipsePath(cr, o); };
    FillAndStroke(*dc, path, path);
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Arc, left, top, right, bottom, xs, ys, xe, ye) ? TRUE : FALSE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Pie, left, top, right, bottom, xs, ys, xe, ye) ? TRUE : FALSE;
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return ArcShape(hdc, ArcKind::Chord, left, top, right, bottom, xs, ys, xe, ye) ? TRUE : FALSE;
}

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !vertices || !mesh) return FALSE;
    // Triangle meshes are not handled, so the mesh can be read as rectangles below.
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    cairo_t* cr = dc->Cairo();
    for (ULONG i = 0; i < meshCount; ++i) {
        // Checked one rectangle at a time: when a bad index ends the call, the rectangles before
        // it are already drawn.
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
        const TRIVERTEX& a = vertices[rects[i].UpperLeft];
        const TRIVERTEX& b = vertices[rects[i].LowerRight];
        double x0 = Clamp(dc->SX(std::min(a.x, b.x))), x1 = Clamp(dc->SX(std::max(a.x, b.x)));
        double y0 = Clamp(dc->SY(std::min(a.y, b.y))), y1 = Clamp(dc->SY(std::max(a.y, b.y)));
        if (x1 <= x0 || y1 <= y0) continue;
        bool horizontal = mode == GRADIENT_FILL_RECT_H;
        // The colours follow position, not argument order: the vertex further left, or further up,
        // gives the first stop even if it was passed as LowerRight.
        const TRIVERTEX& first = horizontal ? (a.x <= b.x ? a : b) : (a.y <= b.y ? a : b);
        // Compares addresses to find the other vertex. Both being the same vertex cannot occur
        // here, as such a rectangle is empty and was skipped.
        const TRIVERTEX& last = &first == &a ? b : a;
        cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(x0, 0, x1, 0) : cairo_pattern_create_linear(0, y0, 0, y1);
        // Channels are 16 bits wide, so 65535 is full strength and 0x8000 about half.
        cairo_pattern_add_color_stop_rgb(p, 0, first.Red / 65535.0, first.Green / 65535.0, first.Blue / 65535.0);
        cairo_pattern_add_color_stop_rgb(p, 1, last.Red / 65535.0, last.Green / 65535.0, last.Blue / 65535.0);
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_set_source(cr, p);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return TRUE;
}
