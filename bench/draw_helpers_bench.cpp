// Skin drawing into a 1920x1080 memory DC: 1,000 three-part skins (40 x 20 parts) and 1,000
// icon buttons, through the control library's drawing helpers and through Cairo directly with
// the nearest filter. The helpers make and free a memory DC on every call.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/wingdi.h"
#include "statics/DrawHelpers.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCalls = 1000;
constexpr int kPartWidth = 40;
constexpr int kPartHeight = 20;
constexpr int kIconSize = 16;
// Each skin goes into a 160 x 24 rectangle: taller than its parts, so all three stretch.
constexpr int kRectWidth = 160;
constexpr int kRectHeight = 24;

// Lays the rectangles out in 12 columns and 44 rows, then starts again at the top, so that all
// calls stay inside the target. Call 13 gets x 160, y 24; call 528 is row 44, where 44 * 24 % 1056
// = 0, and lands on the rectangle of call 0.
RECT Place(int i)
{
    const int columns = kWidth / kRectWidth;
    const int x = (i % columns) * kRectWidth;
    const int y = (i / columns) * kRectHeight % (kHeight - kRectHeight);
    return { x, y, x + kRectWidth, y + kRectHeight };
}

// The same seed gives the same picture, which lets the GDI and Cairo runs draw equal sources. The
// top byte is 0xFF, fully opaque; only the lower 24 bits vary. Seed 1 starts with 0xFF3779B1, then
// 0xFF3817E8.
std::vector<std::uint32_t> Pixels(int width, int height, std::uint32_t seed)
{
    std::vector<std::uint32_t> bits(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = 0xFF000000u | ((seed * 2654435761u + i * 40503u) & 0xFFFFFF);
    return bits;
}

HBITMAP Bitmap(int width, int height, std::uint32_t seed)
{
    const std::vector<std::uint32_t> bits = Pixels(width, height, seed);
    // CreateBitmap copies the pixels, so the vector may go when this returns. The caller must
    // delete the bitmap.
    return CreateBitmap(width, height, 1, 32, bits.data());
}

HICON Icon(std::uint32_t seed)
{
    ICONINFO info;
    info.hbmColor = Bitmap(kIconSize, kIconSize, seed);
    info.hbmMask = CreateBitmap(kIconSize, kIconSize, 1, 32, std::vector<std::uint32_t>(kIconSize * kIconSize).data());
    // The icon gets its own copies of both bitmaps, so they are deleted here and the caller only
    // has to call DestroyIcon.
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

struct GdiTarget {
    GdiTarget()
    {
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
        old = SelectObject(dc, bitmap);
    }
    ~GdiTarget()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_HelpersThreePartBitmap(benchmark::State& state)
{
    GdiTarget target;
    HBITMAP head = Bitmap(kPartWidth, kPartHeight, 1);
    HBITMAP middle = Bitmap(kPartWidth, kPartHeight, 2);
    HBITMAP tail = Bitmap(kPartWidth, kPartHeight, 3);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const RECT rect = Place(i);
            DrawThreePartBitmap(target.dc, &rect, head, middle, tail, 0);
        }
        // Reads a pixel that the first rectangle covers, so the result of the drawing is used. It
        // happens once per 1,000 calls and adds little to the time.
        benchmark::DoNotOptimize(GetPixel(target.dc, 1, 1));
    }
    for (HBITMAP b : { head, middle, tail }) DeleteObject(b);
}
// One iteration is 1,000 calls, so the milliseconds shown read as microseconds per skin.
BENCHMARK(BM_HelpersThreePartBitmap)->Unit(benchmark::kMillisecond);

void BM_HelpersIconsAndBitmap(benchmark::State& state)
{
    GdiTarget target;
    HICON left = Icon(4);
    HICON right = Icon(5);
    HBITMAP middle = Bitmap(kPartWidth, kPartHeight, 6);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const RECT rect = Place(i);
            DrawIconsAndBitmap(target.dc, &rect, left, kIconSize, middle, right, kIconSize);
        }
        benchmark::DoNotOptimize(GetPixel(target.dc, 1, 1));
    }
    DestroyIcon(left);
    DestroyIcon(right);
    DeleteObject(middle);
}
BENCHMARK(BM_HelpersIconsAndBitmap)->Unit(benchmark::kMillisecond);

// ---- The same blits with Cairo ----

// A source picture with its nearest-filter pattern.
struct CairoSource {
    // The surface uses the memory of `pixels` without copying it, and the pattern refers to the
    // surface, so the members must stay declared in this order. On destruction the pattern and
    // surface go first, in the destructor's body, and the vector after them. A copy of the struct
    // would release both twice.
    CairoSource(int width, int height, std::uint32_t seed, cairo_format_t format = CAIRO_FORMAT_RGB24)
        : pixels(Pixels(width, height, seed))
        , surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), format, width,
                                                      height, width * 4))
        , pattern(cairo_pattern_create_for_surface(surface))
        , width(width)
        , height(height)
    {
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    }
    ~CairoSource()
    {
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(surface);
    }
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* surface;
    cairo_pattern_t* pattern;
    int width;
    int height;
};

// The whole source stretched into the rectangle.
void CairoStretch(cairo_t* cr, const CairoSource& source, double x, double y, double cx, double cy,
                  cairo_operator_t op = CAIRO_OPERATOR_SOURCE)
{
    cairo_matrix_t matrix;
    // A pattern matrix maps target coordinates back to the source, hence source size over target
    // size, with the translation applied first. For a 40 x 20 part drawn 40 x 24 at (160, 24), the
    // point (160, 36) becomes (0, 12) and then (0, 10), halfway down the source. `cx` and `cy`
    // must not be zero.
    cairo_matrix_init_scale(&matrix, source.width / cx, source.height / cy);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(source.pattern, &matrix);
    cairo_set_operator(cr, op);
    cairo_set_source(cr, source.pattern);
    cairo_rectangle(cr, x, y, cx, cy);
    cairo_fill(cr);
}

void BM_CairoThreePartBitmap(benchmark::State& state)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    const CairoSource head(kPartWidth, kPartHeight, 1);
    const CairoSource middle(kPartWidth, kPartHeight, 2);
    const CairoSource tail(kPartWidth, kPartHeight, 3);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const RECT r = Place(i);
            CairoStretch(cr, head, r.left, r.top, kPartWidth, kRectHeight);
            // The middle takes what the ends leave, 160 - 2 * 40 = 80 pixels, so it is stretched
            // to twice its width; head and tail keep their width and grow only from 20 to 24 in
            // height.
            CairoStretch(cr, middle, r.left + kPartWidth, r.top, kRectWidth - 2 * kPartWidth, kRectHeight);
            CairoStretch(cr, tail, r.right - kPartWidth, r.top, kPartWidth, kRectHeight);
        }
        // Cairo requires a flush before the pixels of a surface are read directly.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_CairoThreePartBitmap)->Unit(benchmark::kMillisecond);

void BM_CairoIconsAndBitmap(benchmark::State& state)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    // ARGB32 makes Cairo read the top byte as alpha, which the OVER operator below blends with;
    // the default RGB24 ignores it. The colours need no premultiplying because Pixels sets alpha
    // to 0xFF.
    const CairoSource left(kIconSize, kIconSize, 4, CAIRO_FORMAT_ARGB32);
    const CairoSource right(kIconSize, kIconSize, 5, CAIRO_FORMAT_ARGB32);
    const CairoSource middle(kPartWidth, kPartHeight, 6);
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i) {
            const RECT r = Place(i);
            CairoStretch(cr, left, r.left, r.top, kIconSize, kRectHeight, CAIRO_OPERATOR_OVER);
            CairoStretch(cr, right, r.right - kIconSize, r.top, kIconSize, kRectHeight, CAIRO_OPERATOR_OVER);
            // The middle starts after the left icon and is 160 - 2 * 16 = 128 pixels wide, so the
            // three blits meet without overlapping.
            CairoStretch(cr, middle, r.left + kIconSize, r.top, kRectWidth - 2 * kIconSize, kRectHeight);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_CairoIconsAndBitmap)->Unit(benchmark::kMillisecond);

}  // namespace
