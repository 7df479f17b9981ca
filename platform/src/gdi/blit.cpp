// Bitmaps and block transfers: BitBlt/StretchBlt with raster operations, TransparentBlt,
// AlphaBlend, DIB sections and DIB bits.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "gdi_internal.h"
#include "icons.h"
#include "platform/window_surface.h"

namespace platform::gdi {

namespace {

// Implements GDI's bitmap creation, block transfers and DIB access on Cairo surfaces. StretchBlt
// is the hub: BitBlt and PatBlt call it, and it sends plain copies to CopyBlt and other operations
// to RopBlt. Each of these tries a direct loop over pixels before a slower general path. Areas are
// first normalised to positive sizes with mirroring kept as flags. Printer pages have no readable
// pixels, so results computed per pixel go through a PageImage. TransparentBlt and AlphaBlend
// sample the source themselves.
constexpr long long kMaxPixels = 1LL << 28;

struct Pixels {
    std::uint32_t* data { nullptr };
    int stride { 0 };
    int width { 0 };
    int height { 0 };

    // The flush finishes pending Cairo drawing before the memory is touched. The stride is kept in
    // pixels, not bytes: 400 bytes a row become 100. Code that writes through this view calls
    // Touch on the destination afterwards.
    explicit Pixels(cairo_surface_t* s)
    {
        cairo_surface_flush(s);
        data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        stride = cairo_image_surface_get_stride(s) / 4;
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
    }
    std::uint32_t& at(int x, int y) { return data[static_cast<size_t>(y) * stride + x]; }
};

// A printer's page keeps no pixels: per-pixel results are computed into an image of the
// destination area (as over white paper, or with alpha) and that image is painted.
struct PageImage {
    // Owned and destroyed with the object, so a PageImage is handed on by reference; a copy would
    // release the same surface twice.
    cairo_surface_t* image { nullptr };
    int x { 0 };
    int y { 0 };

    PageImage(int left, int top, int w, int h, cairo_format_t format) : x(left), y(top)
    {
        // At least one pixel each way, so that an empty area still gives a usable surface.
        image = cairo_image_surface_create(format, std::max(w, 1), std::max(h, 1));
        cairo_t* cr = cairo_create(image);
        // An RGB24 page starts as opaque white, which is what raster operations then read as the
        // destination. An ARGB32 page starts fully transparent, so pixels nobody writes leave the
        // paper untouched.
        cairo_set_source_rgba(cr, 1, 1, 1, format == CAIRO_FORMAT_ARGB32 ? 0 : 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
    }
    ~PageImage() { cairo_surface_destroy(image); }
    // Takes surface coordinates and subtracts the area's corner, so the same loop can write to a
    // PageImage or to Pixels. With the corner at (100, 50), pixel (103, 50) is column 3 of row 0.
    std::uint32_t& at(int px, int py)
    {
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
        return data[static_cast<size_t>(py - y) * (cairo_image_surface_get_stride(image) / 4) + (px - x)];
    }
    void PaintOn(Dc& dest)
    {
        // The pixels were written behind Cairo's back; without this it could paint stale contents.
        cairo_surface_mark_dirty(image);
        cairo_t* cr = dest.Cairo();
        cairo_set_source_surface(cr, image, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, x, y, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
        cairo_fill(cr);
    }
};

bool UsesSource(DWORD rop)
{
    // The operation's third byte is a truth table indexed by pattern, source and destination bits.
    // The source matters if the entries with its bit set differ from those without: SRCCOPY's 0xCC
    // compares 0x33 with 0x00 and needs it, PATCOPY's 0xF0 compares 0x30 with 0x30 and doesn't.
    unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

bool UsesPattern(DWORD rop)
{
    // The same test for the pattern bit, which splits the table into its halves: 0xF0 compares 0xF
    // with 0x0 and needs the pattern, 0xCC compares 0xC with 0xC and doesn't.
    unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A destination or source area in surface coordinates, normalised, remembering mirroring.
struct Area {
    double x, y, w, h;
    bool flipX, flipY;
};

Area MakeArea(Dc& dc, int x, int y, int w, int h)
{
    // Only the corner goes through the DC's mapping; width and height are taken as they are. A
    // negative size moves the corner and sets a flag: x 50 with width -10 becomes x 40, width 10,
    // flipX.
    Area a { Clamp(dc.SX(x)), Clamp(dc.SY(y)), double(w), double(h), false, false };
    if (a.w < 0) {
        a.x += a.w;
        a.w = -a.w;
        a.flipX = true;
    }
    if (a.h < 0) {
        a.y += a.h;
        a.h = -a.h;
        a.flipY = true;
    }
    return a;
}

// Maps destination surface coordinates onto the source surface.
cairo_matrix_t DestToSource(const Area& d, const Area& s)
{
    // Mirroring on both sides cancels out, so only a difference between the flags turns the
    // picture.
    bool mirrorX = d.flipX != s.flipX, mirrorY = d.flipY != s.flipY;
    // The destination's size must not be zero here; StretchBlt returns early for that. For a
    // destination at 100, 50 wide, and a source at 0, 100 wide, the scale is 2 and the offset
    // -200, so 100 maps to 0 and 150 to 100. Mirrored, the scale is -2 and the offset 300, so 100
    // maps to 100 and 150 to 0.
    double sx = s.w / d.w, sy = s.h / d.h;
    cairo_matrix_t m;
    cairo_matrix_init(&m, mirrorX ? -sx : sx, 0, 0, mirrorY ? -sy : sy,
                      mirrorX ? s.x + s.w + d.x * sx : s.x - d.x * sx,
                      mirrorY ? s.y + s.h + d.y * sy : s.y - d.y * sy);
    return m;
}

// A copy of the source, scaled into destination space (w x h), so per-pixel operations can
// read it one to one.
cairo_surface_t* ScaledSource(Dc& src, const Area& d, const Area& s, int stretchMode)
{
    int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(tmp);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src.surface);
    Area local = d;
    // The copy starts at its own origin, so the destination's position is removed while its size
    // and flips stay.
    local.x = 0;
    local.y = 0;
    cairo_matrix_t m = DestToSource(local, s);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Where the area reaches past the source, its edge pixels are repeated. The direct loop in
    // RopBltSpans clamps its coordinates to give the same picture.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_flush(tmp);
    // The caller owns the surface and destroys it.
    return tmp;
}

// Destination rectangle covered by the part of the source rectangle that lies on the source.
bool VisibleDest(const Area& d, const Area& s, int srcW, int srcH, double& x0, double& y0, double& x1, double& y1)
{
    // Trims the source area to the surface and carries the cut over to the destination. A source
    // from -10, 100 wide, on a surface 50 wide keeps 0 to 50; drawn at 0, 200 wide, that covers 20
    // to 120, or 80 to 180 when mirrored.
    double sx0 = std::max(s.x, 0.0), sy0 = std::max(s.y, 0.0);
    double sx1 = std::min(s.x + s.w, double(srcW)), sy1 = std::min(s.y + s.h, double(srcH));
    if (sx1 <= sx0 || sy1 <= sy0) return false;
    double kx = d.w / s.w, ky = d.h / s.h;
    bool mirrorX = d.flipX != s.flipX, mirrorY = d.flipY != s.flipY;
    double a0 = (sx0 - s.x) * kx, a1 = (sx1 - s.x) * kx;
    double b0 = (sy0 - s.y) * ky, b1 = (sy1 - s.y) * ky;
    x0 = mirrorX ? d.x + d.w - a1 : d.x + a0;
    x1 = mirrorX ? d.x + d.w - a0 : d.x + a1;
    y0 = mirrorY ? d.y + d.h - b1 : d.y + b0;
    y1 = mirrorY ? d.y + d.h - b0 : d.y + b1;
    x0 = std::round(x0);
    x1 = std::round(x1);
    y0 = std::round(y0);
    y1 = std::round(y1);
    // Rounding can shrink a thin strip to nothing, which counts as not visible.
    return x1 > x0 && y1 > y0;
}

// A copy by whole pixels, neither scaled nor mirrored, between 32-bit image surfaces whose
// pixels mean the same (a control's picture going to its window, or scrolled within itself)
// moves the pixels row by row. Within one surface the rows and spans go in the order that reads
// each pixel before it is overwritten, with no snapshot of the whole surface.
bool CopyPixelsDirect(Dc& dest, Dc& src, const Area& d, const Area& s, int x0, int y0, int x1, int y1)
{
    if (dest.Printer() || src.Printer() || d.w != s.w || d.h != s.h || d.flipX || d.flipY || s.flipX || s.flipY)
        return false;
    // Fractional positions need resampling, so they are left to Cairo.
    if (d.x != std::floor(d.x) || d.y != std::floor(d.y) || s.x != std::floor(s.x) || s.y != std::floor(s.y))
        return false;
    for (const Dc* dc : { &dest, &src })
        if (cairo_surface_get_type(dc->surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t to = cairo_image_surface_get_format(dest.surface);
    const cairo_format_t from = cairo_image_surface_get_format(src.surface);
    // An opaque source into a surface with alpha would need its alpha set: left to Cairo.
    const bool alike = to == from || (to == CAIRO_FORMAT_RGB24 && from == CAIRO_FORMAT_ARGB32);
    if (!alike || (to != CAIRO_FORMAT_RGB24 && to != CAIRO_FORMAT_ARGB32)) return false;
    // The shift from source to destination: a destination pixel (x, y) is read from (x - dx, y -
    // dy). The box was trimmed by VisibleDest, so these reads stay on the source.
    const int dx = static_cast<int>(d.x - s.x);
    const int dy = static_cast<int>(d.y - s.y);
    cairo_region_t* area = cairo_region_copy(dest.Clip());
    const cairo_rectangle_int_t box { x0, y0, x1 - x0, y1 - y0 };
    cairo_region_intersect_rectangle(area, &box);
    const int boxes = cairo_region_num_rectangles(area);
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(area, &extents);
    struct Span {
        int x0, x1, y;
    };
    std::vector<Span> spans;
    // Spans are gathered only for a clip of several boxes; a single box is fully described by its
    // extents.
    for (int i = 0; boxes > 1 && i < boxes; ++i) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(area, i, &c);
        for (int row = c.y; row < c.y + c.height; ++row) spans.push_back({ c.x, c.x + c.width, row });
    }
    cairo_region_destroy(area);
    // Everything is clipped away. That is still a finished copy, so the caller must not try the
    // general path.
    if (boxes == 0) return true;
    Pixels in(src.surface);
    Pixels out(dest.surface);
    const auto copy = [&](int a, int b, int row) {
        // memmove rather than memcpy, because a sideways scroll makes a row overlap itself.
        std::memmove(&out.at(a, row), &in.at(a - dx, row - dy), static_cast<std::size_t>(b - a) * sizeof(std::uint32_t));
    };
    if (boxes == 1) {
        // One box, the common case: its rows, the lowest first when they move down in place.
        const bool down = src.surface == dest.surface && dy > 0;
        if (extents.width == 1) {
            // A one-pixel column (a crosshair's erased line): pixel by pixel down the rows,
            // with no call per row.
            const std::ptrdiff_t step = down ? -static_cast<std::ptrdiff_t>(out.stride) : out.stride;
            const std::ptrdiff_t from = down ? -static_cast<std::ptrdiff_t>(in.stride) : in.stride;
            const int first = down ? extents.y + extents.height - 1 : extents.y;
            std::uint32_t* to = &out.at(extents.x, first);
            const std::uint32_t* at = &in.at(extents.x - dx, first - dy);
            for (int i = 0; i < extents.height; ++i, to += step, at += from) *to = *at;
        } else {
            for (int i = 0; i < extents.height; ++i)
                copy(extents.x, extents.x + extents.width, down ? extents.y + extents.height - 1 - i : extents.y + i);
        }
    } else {
        if (src.surface == dest.surface)
            std::sort(spans.begin(), spans.end(), [&](const Span& a, const Span& b) {
                // Rows go against the direction of movement, and so do the spans within a row:
                // when pixels move right, the rightmost span is copied first, before a span to its
                // left can overwrite what it reads.
                if (a.y != b.y) return dy > 0 ? a.y > b.y : a.y < b.y;
                return dx > 0 ? a.x0 > b.x0 : a.x0 < b.x0;
            });
        for (const Span& span : spans) copy(span.x0, span.x1, span.y);
    }
    // For several boxes this is the rectangle around them all, which may cover more than was
    // changed.
    dest.Touch(extents.x, extents.y, extents.width, extents.height);
    return true;
}

bool CopyBlt(Dc& dest, Dc& src, const Area& d, const Area& s)
{
    double x0, y0, x1, y1;
    // A source area wholly off its surface draws nothing and still succeeds.
    if (!VisibleDest(d, s, src.Width(), src.Height(), x0, y0, x1, y1))
        return true;
    if (CopyPixelsDirect(dest, src, d, s, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                         static_cast<int>(y1)))
        return true;
    const bool within = src.surface == dest.surface;
    cairo_surface_t* source = src.surface;
    cairo_surface_t* copy = nullptr;
    cairo_matrix_t m = DestToSource(d, s);
    if (within || dest.Printer()) {
        // Overlapping copies within one surface read from a copy of the source's part; so does a
        // page, which is written out later, when the bitmap may have changed or gone.
        const int sx0 = static_cast<int>(std::floor(std::max(s.x, 0.0)));
        const int sy0 = static_cast<int>(std::floor(std::max(s.y, 0.0)));
        const int sx1 = static_cast<int>(std::ceil(std::min(s.x + s.w, double(src.Width()))));
        const int sy1 = static_cast<int>(std::ceil(std::min(s.y + s.h, double(src.Height()))));
        copy = cairo_image_surface_create(dest.Printer() ? CAIRO_FORMAT_RGB24 : cairo_image_surface_get_format(source),
                                          sx1 - sx0, sy1 - sy0);
        cairo_t* c = cairo_create(copy);
        cairo_set_source_surface(c, src.surface, -sx0, -sy0);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        source = copy;
        // The copy begins at (sx0, sy0) of the source, so the mapping shifts with it: with sx0 at
        // 30, a point that mapped to column 35 now reads column 5.
        m.x0 -= sx0;
        m.y0 -= sy0;
    }
    cairo_t* cr = dest.Cairo();
    cairo_pattern_t* p = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_matrix(p, &m);
    bool scaled = d.w != s.w || d.h != s.h;
    // Smooth filtering is used only for HALFTONE stretching; an unscaled copy keeps its exact
    // pixels.
    cairo_pattern_set_filter(p, scaled && dest.state.stretchMode == HALFTONE ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Bitmaps are opaque, so a page (where PDF knows no padding) takes them as they are.
    cairo_pattern_set_extend(p, dest.Printer() ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, dest.Printer() ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    // The context belongs to the DC and is shared between calls, so a path left over from earlier
    // drawing is dropped, and the operator is set back to OVER afterwards for code that relies on
    // it.
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(p);
    if (copy) cairo_surface_destroy(copy);
    return true;
}

// A transfer by whole pixels with one solid pattern pixel (or none), onto an image surface:
// each clipped span is mixed in one loop with the operation worked out once. A source neither
// scaled nor mirrored, on another surface, is read where it lies, its edge pixels standing for
// what lies beyond it as the scaled copy's padding gives; otherwise `scaled` holds the source.
// False leaves the work to the general path.
bool RopBltSpans(Dc& dest, Dc* src, const Area& d, const Area* s, DWORD rop, cairo_surface_t*& scaled)
{
    // Every return of false comes before `scaled` is set, so RopBlt can build its own scaled
    // source without leaking one.
    if (dest.Printer() || !RasterSpans()) return false;
    const BrushData* brush = dest.state.brush ? dest.state.brush->brush() : nullptr;
    const bool usePattern = UsesPattern(rop) && brush && brush->style != BS_NULL;
    // A brush that isn't solid has no single pixel value; the general path asks for its colour at
    // each position.
    if (usePattern && brush->style != BS_SOLID) return false;
    const std::uint32_t pattern = usePattern ? ToPixel(BrushColor(dest, *brush)) : 0;
    const int dx = static_cast<int>(d.x), dy = static_cast<int>(d.y), w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    Pixels out(dest.surface);
    if (!src) {
        // With the pattern fixed and no source, the operation on each bit comes down to (old &
        // keep) ^ flip. For the colour bits of DSTINVERT both are ones, so 0x00FF00 turns into
        // 0xFF00FF.
        const PixelMix mix = MixOfRop3(rop, pattern);
        ForEachClipBox(dest, dx, dy, w, h, [&](const cairo_rectangle_int_t& c) {
            // Kept in locals: a row's stores could otherwise be taken to change them.
            const std::uint32_t keep = mix.keep;
            const std::uint32_t flip = mix.flip;
            const std::size_t width = static_cast<std::size_t>(c.width);
            for (int y = c.y; y < c.y + c.height; ++y) {
                std::uint32_t* row = &out.at(c.x, y);
                if (keep == 0) {
                    // A fill (BLACKNESS, WHITENESS, PATCOPY's colour): every pixel the same.
                    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
                    // Works because wchar_t is as wide as a pixel here, which the assertion above
                    // enforces.
                    std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(flip), width);
                    continue;
                }
                for (std::size_t i = 0; i < width; ++i) row[i] = (row[i] & keep) ^ flip;
            }
        });
        return true;
    }
    const SourceMix mix = MixOfRop3WithSource(rop, pattern);
    const cairo_format_t format = cairo_image_surface_get_format(src->surface);
    // Another surface is required, since this loop writes while it reads; within one surface the
    // pixels come from a scaled copy instead.
    const bool direct = src->surface != dest.surface && d.w == s->w && d.h == s->h && d.flipX == s->flipX &&
                        d.flipY == s->flipY && cairo_surface_get_type(src->surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                        (format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32) && src->Width() > 0 &&
                        src->Height() > 0;
    if (direct) {
        Pixels in(src->surface);
        const int sx = static_cast<int>(s->x) - dx, sy = static_cast<int>(s->y) - dy;
        ForEachClipBox(dest, dx, dy, w, h, [&](const cairo_rectangle_int_t& c) {
            for (int y = c.y; y < c.y + c.height; ++y) {
                // Rows beyond the source repeat its first or last row, and columns below do the
                // same: with a source 16 high, row -3 reads row 0 and row 20 reads row 15.
                const int fy = std::clamp(y + sy, 0, in.height - 1);
                std::uint32_t* row = &out.at(0, y);
                const std::uint32_t* from = &in.at(0, fy);
                for (int x = c.x; x < c.x + c.width; ++x) row[x] = mix(from[std::clamp(x + sx, 0, in.width - 1)], row[x]);
            }
        });
        return true;
    }
    // Handed back through the reference parameter; RopBlt destroys it after the transfer.
    scaled = ScaledSource(*src, d, *s, dest.state.stretchMode);
    const auto* sdata = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(scaled));
    const int sstride = cairo_image_surface_get_stride(scaled) / 4;
    ForEachClipBox(dest, dx, dy, w, h, [&](const cairo_rectangle_int_t& c) {
        for (int y = c.y; y < c.y + c.height; ++y) {
            std::uint32_t* row = &out.at(c.x, y);
            // The scaled copy's origin is the destination's corner, so the clip box's position is
            // taken relative to it.
            const std::uint32_t* from = sdata + static_cast<size_t>(y - dy) * sstride + (c.x - dx);
            for (int i = 0; i < c.width; ++i) row[i] = mix(from[i], row[i]);
        }
    });
    return true;
}

bool RopBlt(Dc& dest, Dc* src, const Area& d, const Area* s, DWORD rop)
{
    int dx = static_cast<int>(d.x), dy = static_cast<int>(d.y), w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    const BrushData* brush = dest.state.brush ? dest.state.brush->brush() : nullptr;
    cairo_surface_t* scaled = nullptr;
    // Checked before anything is allocated, because a source may need a temporary image of the
    // whole area. Without a source, drawing on an image surface takes no such memory and has no
    // limit.
    if (src && static_cast<long long>(w) * h > kMaxPixels) return false;
    if (RopBltSpans(dest, src, d, s, rop, scaled)) {
        dest.Touch(dx, dy, w, h);
        if (scaled) cairo_surface_destroy(scaled);
        return true;
    }
    if (src) scaled = ScaledSource(*src, d, *s, dest.state.stretchMode);
    std::uint32_t* sdata = scaled ? reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(scaled)) : nullptr;
    int sstride = scaled ? cairo_image_surface_get_stride(scaled) / 4 : 0;
    bool usePattern = UsesPattern(rop) && brush && brush->style != BS_NULL;
    // The target is a template parameter so that one loop serves both the page image and the
    // destination's own pixels.
    auto apply = [&](auto&& target) {
        ForEachClipSpan(dest, dx, dy, w, h, [&](int x0, int x1, int y) {
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = usePattern ? BrushPixelAt(dest, *brush, x, y) : 0;
                std::uint32_t sv = sdata ? sdata[static_cast<size_t>(y - dy) * sstride + (x - dx)] : 0;
                std::uint32_t& dv = target.at(x, y);
                // Only the colour bits come from the operation and alpha is forced to opaque;
                // otherwise BLACKNESS, for example, would leave a transparent pixel.
                dv = 0xFF000000u | (Rop3(rop, p, sv, dv) & 0xFFFFFF);
            }
        });
    };
    if (dest.Printer()) {
        // A page needs an image of the area even without a source, so the limit is applied here as
        // well.
        if (static_cast<long long>(w) * h > kMaxPixels) {
            if (scaled) cairo_surface_destroy(scaled);
            return false;
        }
        PageImage page(dx, dy, w, h, CAIRO_FORMAT_RGB24);
        apply(page);
        page.PaintOn(dest);
    } else {
        Pixels out(dest.surface);
        apply(out);
    }
    dest.Touch(dx, dy, w, h);
    if (scaled) cairo_surface_destroy(scaled);
    return true;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

// The screen DC draws nowhere; read as a source it shows what the screen shows at that moment.
DcPtr ScreenPixelsDc()
{
    // A snapshot: what is drawn on the screen later doesn't reach the DC made from it. Returns
    // null when no pixels could be taken, and StretchBlt then fails.
    const platform::PixelBuffer pixels = platform::GrabScreenPixels();
    if (pixels.empty()) return nullptr;
    return SurfaceDc(SurfaceFromPixels(pixels));
}

}  // namespace

BOOL StretchBlt(HDC hdest, int x, int y, int cx, int cy, HDC hsrc, int x1, int y1, int cx1, int cy1, DWORD rop)
{
    DcPtr dest = GetDcPtr(hdest);
    if (!dest) return FALSE;
    // An empty destination succeeds without looking at the source, and keeps zero widths away from
    // the divisions in DestToSource.
    if (cx == 0 || cy == 0) return TRUE;
    Area d = MakeArea(*dest, x, y, cx, cy);
    // Operations without a source never look at hsrc or its rectangle, which is why PatBlt can
    // pass a null handle and zeros.
    if (!UsesSource(rop)) {
        const BrushData* brush = dest->state.brush ? dest->state.brush->brush() : nullptr;
        // A plain brush fill goes through the ordinary shape drawing as a rectangle, with the
        // mixing mode fixed to R2_COPYPEN whatever the DC has set.
        if (rop == PATCOPY && brush && brush->style != BS_NULL) {
            Ink ink;
            ink.brush = brush;
            ink.color = BrushColor(*dest, *brush);
            ink.rop = R2_COPYPEN;
            Render(*dest, ink, [&](cairo_t* cr) { cairo_rectangle(cr, d.x, d.y, d.w, d.h); }, CAIRO_FILL_RULE_WINDING);
            return TRUE;
        }
        return RopBlt(*dest, nullptr, d, nullptr, rop) ? TRUE : FALSE;
    }
    DcPtr src = GetDcPtr(hsrc);
    // A printer's page can't be read back, so it is refused as a source.
    if (!src || src->Printer() || cx1 == 0 || cy1 == 0) return FALSE;
    // Must come before the source area is made, since MakeArea uses the mapping of the DC that is
    // really read.
    if (src->screen && !(src = ScreenPixelsDc())) return FALSE;
    Area s = MakeArea(*src, x1, y1, cx1, cy1);
    if (rop == SRCCOPY) return CopyBlt(*dest, *src, d, s) ? TRUE : FALSE;
    return RopBlt(*dest, src.get(), d, &s, rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop)
{
    // The same size is passed for both sides, so nothing is scaled, and a negative size flips both
    // areas, which cancels out.
    return StretchBlt(dest, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop)
{
    // Refused because there is no source DC to read from.
    if (UsesSource(rop)) return FALSE;
    return StretchBlt(hdc, x, y, cx, cy, nullptr, 0, 0, 0, 0, rop);
}

namespace {

// Source pixel for destination pixel (x, y) by nearest sampling, or false outside the source.
struct Sampler {
    const Area& d;
    const Area& s;
    int Sx(int x) const
    {
        // Samples at the pixel's centre. For 4 pixels drawn from 2, pixel 1 gives 1.5 / 4 * 2 =
        // 0.75, source column 0, and pixel 2 gives 1.25, column 1. The result can lie outside the
        // source, so callers check it or rule it out beforehand.
        double f = (x + 0.5 - d.x) / d.w;
        if (d.flipX != s.flipX) f = 1 - f;
        return static_cast<int>(std::floor(s.x + f * s.w));
    }
    int Sy(int y) const
    {
        double f = (y + 0.5 - d.y) / d.h;
        if (d.flipY != s.flipY) f = 1 - f;
        return static_cast<int>(std::floor(s.y + f * s.h));
    }
};

}  // namespace

BOOL TransparentBlt(HDC hdest, int x, int y, int cx, int cy, HDC hsrc, int x1, int y1, int cx1, int cy1, UINT key)
{
    DcPtr dest = GetDcPtr(hdest);
    DcPtr src = GetDcPtr(hsrc);
    // Sizes must be positive, unlike in StretchBlt, so neither area is ever mirrored here.
    if (!dest || !src || cx <= 0 || cy <= 0 || cx1 <= 0 || cy1 <= 0) return FALSE;
    Area d = MakeArea(*dest, x, y, cx, cy);
    Area s = MakeArea(*src, x1, y1, cx1, cy1);
    if (src->Printer()) return FALSE;
    Sampler at { d, s };
    Pixels in(src->surface);
    // Compared without the alpha byte, which is no part of a colour key.
    std::uint32_t transparent = ToPixel(key) & 0xFFFFFF;
    auto apply = [&](auto&& out) {
        ForEachClipSpan(*dest, static_cast<int>(d.x), static_cast<int>(d.y), cx, cy, [&](int x0, int x1e, int row) {
            int sy = at.Sy(row);
            // Destination pixels that map outside the source stay as they are; nothing is padded.
            if (sy < 0 || sy >= in.height) return;
            for (int px = x0; px < x1e; ++px) {
                int sx = at.Sx(px);
                if (sx < 0 || sx >= in.width) continue;
                std::uint32_t v = in.at(sx, sy);
                if ((v & 0xFFFFFF) == transparent) continue;
                out.at(px, row) = 0xFF000000u | v;
            }
        });
    };
    if (dest->Printer()) {
        if (static_cast<long long>(cx) * cy > kMaxPixels) return FALSE;
        // Transparent to begin with, so the skipped pixels let the page show through.
        PageImage page(static_cast<int>(d.x), static_cast<int>(d.y), cx, cy, CAIRO_FORMAT_ARGB32);
        apply(page);
        page.PaintOn(*dest);
    } else {
        apply(Pixels(dest->surface));
    }
    dest->Touch(static_cast<int>(d.x), static_cast<int>(d.y), cx, cy);
    return TRUE;
}

BOOL AlphaBlend(HDC hdest, int x, int y, int cx, int cy, HDC hsrc, int x1, int y1, int cx1, int cy1, BLENDFUNCTION fn)
{
    DcPtr dest = GetDcPtr(hdest);
    DcPtr src = GetDcPtr(hsrc);
    if (!dest || !src || cx <= 0 || cy <= 0 || cx1 <= 0 || cy1 <= 0 || fn.BlendOp != AC_SRC_OVER) return FALSE;
    Area d = MakeArea(*dest, x, y, cx, cy);
    Area s = MakeArea(*src, x1, y1, cx1, cy1);
    if (src->Printer()) return FALSE;
    Pixels in(src->surface);
    // Windows refuses a source rectangle that leaves the source bitmap.
    if (s.x < 0 || s.y < 0 || s.x + s.w > in.width || s.y + s.h > in.height) return FALSE;
    Sampler at { d, s };
    unsigned sca = fn.SourceConstantAlpha;
    bool perPixel = (fn.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (dest->Printer()) {
        // On a page the blend is the premultiplied source painted over what lies there.
        if (static_cast<long long>(cx) * cy > kMaxPixels) return FALSE;
        PageImage page(static_cast<int>(d.x), static_cast<int>(d.y), cx, cy, CAIRO_FORMAT_ARGB32);
        ForEachClipSpan(*dest, static_cast<int>(d.x), static_cast<int>(d.y), cx, cy, [&](int x0, int x1e, int row) {
            int sy = at.Sy(row);
            for (int px = x0; px < x1e; ++px) {
                std::uint32_t sv = in.at(at.Sx(px), sy);
                // The pixel's own alpha is scaled by the constant one, rounded to nearest: 128
                // with a constant of 128 gives (16384 + 127) / 255 = 64.
                unsigned sa = perPixel ? ((sv >> 24) * sca + 127) / 255 : sca;
                std::uint32_t result = sa << 24;
                // Colours are scaled like the alpha and capped at it, because Cairo's ARGB32
                // requires premultiplied colours no larger than their alpha.
                for (int shift = 0; shift < 24; shift += 8)
                    result |= std::min((((sv >> shift) & 0xFF) * sca + 127) / 255, sa) << shift;
                page.at(px, row) = result;
            }
        });
        page.PaintOn(*dest);
        return TRUE;
    }
    Pixels out(dest->surface);
    ForEachClipSpan(*dest, static_cast<int>(d.x), static_cast<int>(d.y), cx, cy, [&](int x0, int x1e, int row) {
        int sy = at.Sy(row);
        for (int px = x0; px < x1e; ++px) {
            std::uint32_t sv = in.at(at.Sx(px), sy);
            std::uint32_t& dv = out.at(px, row);
            // Source colours are premultiplied by their alpha, as Windows expects.
            unsigned sa = perPixel ? ((sv >> 24) * sca + 127) / 255 : sca;
            std::uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                unsigned sc = (sv >> shift) & 0xFF;
                unsigned dc = (dv >> shift) & 0xFF;
                // Without per-pixel alpha the source counts as opaque, whatever its top byte
                // holds, so an opaque destination stays opaque: (255 * 128 + 255 * 127 + 127) /
                // 255 = 255.
                if (shift == 24) sc = perPixel ? sc : 255;
                // The source isn't multiplied by its own alpha again, only by the constant. With a
                // constant of 128 and no pixel alpha, 200 over 100 gives (25600 + 12700 + 127) /
                // 255 = 150. Colours larger than their alpha can push the sum past 255, hence the
                // cap below.
                unsigned v = (sc * sca + dc * (255 - sa) + 127) / 255;
                result |= std::min(v, 255u) << shift;
            }
            dv = result;
        }
    });
    dest->Touch(static_cast<int>(d.x), static_cast<int>(d.y), cx, cy);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    if (width < 0 || height < 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // If either side is zero the result is 1 x 1, so 0 x 50 doesn't become 1 x 50.
    if (width == 0 || height == 0) width = height = 1;
    // Multiplied as long long, since two large int sizes would overflow before the comparison.
    if (static_cast<long long>(width) * height > kMaxPixels) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return HBITMAP(AddObject(NewBitmap(width, height)));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    HBITMAP hbm = CreateCompatibleBitmap(nullptr, width, height);
    ObjectPtr object = GetObject(hbm.value, OBJ_BITMAP);
    // A creation that failed is passed on unchanged, with the error code already set.
    if (!object) return hbm;
    BitmapData* bm = object->bitmap();
    // Records the depth asked for; the storage holds 32 bits a pixel whatever the depth.
    bm->bitsPixel = static_cast<int>(bitsPerPixel);
    if (!bits) return hbm;
    const auto* in = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& out = bm->storage[static_cast<size_t>(y) * width + x];
            if (bitsPerPixel == 1) {
                int rowBytes = ((width + 15) / 16) * 2;  // monochrome rows are WORD-aligned
                // The leftmost pixel is the highest bit: pixel 10 is bit 0x20 of the row's second
                // byte. A row 17 pixels wide takes 4 bytes.
                bool set = in[y * rowBytes + x / 8] & (0x80 >> (x % 8));
                out = set ? 0xFFFFFFFFu : 0xFF000000u;
            } else if (bitsPerPixel == 32) {
                std::memcpy(&out, in + (static_cast<size_t>(y) * width + x) * 4, 4);
            } else if (bitsPerPixel == 24) {
                // Rows are padded to 4 bytes: 5 pixels take 15 bytes and occupy 16. The bytes come
                // in the order blue, green, red.
                int rowBytes = ((width * 3 + 3) / 4) * 4;
                const BYTE* p = in + y * rowBytes + x * 3;
                out = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
            }
        }
    }
    cairo_surface_mark_dirty(bm->surface);
    return hbm;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // Set first, so a refused call or a 24-bit section leaves the caller with null instead of an
    // old pointer.
    if (bits) *bits = nullptr;
    // Top-down 32-bit sections hand out their bits: their rows lie in memory as Cairo's do.
    // 24-bit sections (either row order) are drawn on through a device context only: their
    // bits are not exposed (null), since the store keeps Cairo's layout.
    const int depth = info ? info->bmiHeader.biBitCount : 0;
    if (!info || info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight == 0 || (depth == 32 && info->bmiHeader.biHeight > 0) || (depth != 32 && depth != 24)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool cairoRows = depth == 32;
    int width = info->bmiHeader.biWidth, height = std::abs(info->bmiHeader.biHeight);
    if (static_cast<long long>(width) * height > kMaxPixels) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ObjectPtr object = NewBitmap(width, height);
    BitmapData* bm = object->bitmap();
    // A new section starts with every byte zero, alpha included.
    std::fill(bm->storage.begin(), bm->storage.end(), 0u);
    bm->dibSection = true;
    // Points straight into the bitmap's storage: the caller's writes are the bitmap's pixels, and
    // the pointer is good only while that storage exists.
    if (bits && cairoRows) *bits = bm->storage.data();
    return HBITMAP(AddObject(object));
}

namespace {

int CopyDibRows(HBITMAP hbm, UINT start, UINT lines, void* bits, const BITMAPINFO* info, bool toBitmap)
{
    ObjectPtr object = GetObject(hbm.value, OBJ_BITMAP);
    // Only 32-bit rows are supported; other depths copy nothing and return 0.
    if (!object || !info || info->bmiHeader.biBitCount != 32) return 0;
    BitmapData* bm = object->bitmap();
    int height = std::abs(info->bmiHeader.biHeight);
    // The header must describe the bitmap's exact size, as rows are copied whole without scaling
    // or cropping.
    if (info->bmiHeader.biWidth != bm->width || height != bm->height) return 0;
    bool topDown = info->bmiHeader.biHeight < 0;
    cairo_surface_flush(bm->surface);
    std::uint32_t* pixels = bm->Pixels();
    int stride = bm->StrideWords();
    auto* mem = static_cast<std::uint32_t*>(bits);
    int copied = 0;
    // Lines past the last row are dropped, so the returned count can be smaller than asked for.
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i) {
        // Scan line numbers count from the bottom for bottom-up bitmaps.
        int memRow = static_cast<int>(i);
        int scan = static_cast<int>(start + i);
        int imageRow = topDown ? scan : height - 1 - scan;
        std::uint32_t* a = pixels + static_cast<size_t>(imageRow) * stride;
        std::uint32_t* b = mem + static_cast<size_t>(memRow) * bm->width;
        if (toBitmap)
            std::memcpy(a, b, static_cast<size_t>(bm->width) * 4);
        else
            std::memcpy(b, a, static_cast<size_t>(bm->width) * 4);
        ++copied;
    }
    // Tells Cairo that the pixels changed without it; reading needs only the flush above.
    if (toBitmap) cairo_surface_mark_dirty(bm->surface);
    return copied;
}

}  // namespace

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    if (!bits) return 0;
    // The const is cast away only because both directions share one function; with true the buffer
    // is just read.
    return CopyDibRows(bitmap, start, lines, const_cast<void*>(bits), info, true);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    ObjectPtr object = GetObject(bitmap.value, OBJ_BITMAP);
    if (!object || !info) return 0;
    // Without a buffer this is a query: the header is filled in and the height returned. The
    // height is positive, so a caller that passes the same header back gets its rows bottom-up.
    if (!bits) {
        BitmapData* bm = object->bitmap();
        info->bmiHeader.biWidth = bm->width;
        info->bmiHeader.biHeight = bm->height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 32;
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biSizeImage = static_cast<DWORD>(bm->width * bm->height * 4);
        return bm->height;
    }
    return CopyDibRows(bitmap, start, lines, bits, info, false);
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size)
{
    // Reports the size in pixels, read from the bitmap itself.
    ObjectPtr object = GetObject(bitmap.value, OBJ_BITMAP);
    if (!object || !size) return FALSE;
    *size = { object->bitmap()->width, object->bitmap()->height };
    return TRUE;
}
