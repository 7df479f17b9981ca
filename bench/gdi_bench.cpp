// Painting a chart page into a 1920x1080 memory DC: 2,000 candlesticks (body rectangles and
// wick lines) and a 40 x 20 grid of centred text cells, through the GDI layer and through Cairo directly.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cwchar>

#include "platform/wingdi.h"

namespace {

// Draws the same chart page through the GDI layer and through Cairo with Pango, so the two times
// can be compared. Both benchmarks walk one static list of candles and one text grid; bit 1 of the
// argument turns on the candles and bit 2 the text. Pens, brushes, fonts and surfaces are made
// before the timed loop and freed after it. Each frame starts with a black fill and ends by
// reading a pixel back.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCandles = 2000;
constexpr int kCols = 40;
constexpr int kRows = 20;

// Prices are used directly as y coordinates in pixels, without scaling.
struct Candle {
    int x, open, close, high, low;
};

std::vector<Candle> MakeCandles()
{
    std::vector<Candle> out;
    // The fixed seed gives the same candles in each run. The multiplication wraps, as unsigned
    // arithmetic may, and the result is 0 to 32767.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) & 0x7FFF);
    };
    int price = 500;
    for (int i = 0; i < kCandles; ++i) {
        int open = price, close = price + next() % 41 - 20;
        // High and low reach up to 14 beyond the body, so they always enclose open and close.
        int high = std::max(open, close) + next() % 15, low = std::min(open, close) - next() % 15;
        // Only the next open is clamped. A close can reach 80 or 920 and a wick 66 or 934, which
        // still fits the 1080 rows.
        price = std::clamp(close, 100, 900);
        // Candles are 0.96 pixels apart: 0, 1 and 2 start at x 0, 0 and 1, the last at 1919. The
        // bodies are 3 wide, so neighbours overlap.
        out.push_back({ (i * kWidth) / kCandles, open, close, high, low });
    }
    return out;
}

const std::vector<Candle>& Candles()
{
    static std::vector<Candle> c = MakeCandles();
    return c;
}

void BM_GdiChartPage(benchmark::State& state)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    SelectObject(dc, bitmap);
    HPEN up = CreatePen(PS_SOLID, 1, RGB(255, 60, 60));
    HPEN down = CreatePen(PS_SOLID, 1, RGB(0, 200, 80));
    HBRUSH upBrush = CreateSolidBrush(RGB(255, 60, 60));
    HBRUSH downBrush = CreateSolidBrush(RGB(0, 200, 80));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    LOGFONTW lf;
    // A negative height asks for a character height of 12 pixels, not a cell height; the Cairo
    // side uses 12 as well.
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"宋体");
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(230, 230, 230));
    wchar_t cell[32];
    for (auto _ : state) {
        RECT all { 0, 0, kWidth, kHeight };
        FillRect(dc, &all, black);
        for (const Candle& c : Candles()) {
            if (!(state.range(0) & 1)) break;
            bool rising = c.close >= c.open;
            // Rectangle outlines with the pen and fills with the brush, so both are switched.
            SelectObject(dc, rising ? up : down);
            SelectObject(dc, rising ? upBrush : downBrush);
            MoveToEx(dc, c.x + 1, c.high, nullptr);
            LineTo(dc, c.x + 1, c.low);
            // Right and bottom are exclusive. Without the + 1 a candle whose open equals its close
            // would have no height.
            Rectangle(dc, c.x, std::min(c.open, c.close), c.x + 3, std::max(c.open, c.close) + 1);
        }
        for (int r = 0; r < kRows && (state.range(0) & 2); ++r)
            for (int col = 0; col < kCols; ++col) {
                // Row 2, column 5 gives 1085.05.
                std::swprintf(cell, 32, L"%d.%02d", 1000 + r * kCols + col, col);
                // 40 columns of 48 and 20 rows of 54 cover 1920 x 1080 exactly.
                RECT rc { col * 48, r * 54, col * 48 + 48, r * 54 + 54 };
                DrawTextW(dc, cell, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
            }
        benchmark::DoNotOptimize(GetPixel(dc, 5, 5));
    }
    // GDI objects must not be deleted while selected into a DC. Stock objects replace the font,
    // pen and brush, and deleting the DC lets go of the bitmap.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteDC(dc);
    for (HGDIOBJ o : { HGDIOBJ(up.value), HGDIOBJ(down.value), HGDIOBJ(upBrush.value), HGDIOBJ(downBrush.value),
                       HGDIOBJ(black.value), HGDIOBJ(font.value), HGDIOBJ(bitmap.value) })
        DeleteObject(o);
}
// Argument: 3 the whole page, 1 candlesticks only, 2 text only.
BENCHMARK(BM_GdiChartPage)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CairoChartPage(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // Gives shapes hard edges, as GDI draws them; Cairo does not apply this setting to text.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("AR PL UMing CN");
    // An absolute size is in device units, here 12 pixels, where the ordinary size would be in
    // points.
    pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    char cell[32];
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (const Candle& c : Candles()) {
            if (!(state.range(0) & 1)) break;
            bool rising = c.close >= c.open;
            if (rising)
                cairo_set_source_rgb(cr, 1, 60 / 255.0, 60 / 255.0);
            else
                cairo_set_source_rgb(cr, 0, 200 / 255.0, 80 / 255.0);
            // The half pixel centres the line on column x + 1, the column the GDI wick uses; on a
            // whole coordinate it would straddle two columns.
            cairo_move_to(cr, c.x + 1.5, c.high);
            cairo_line_to(cr, c.x + 1.5, c.low);
            cairo_stroke(cr);
            int top = std::min(c.open, c.close), bottom = std::max(c.open, c.close) + 1;
            cairo_rectangle(cr, c.x, top, 3, bottom - top);
            cairo_fill(cr);
        }
        // The last candle left its own colour in the context, so the text colour is set again each
        // frame.
        cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 230 / 255.0);
        for (int r = 0; r < kRows && (state.range(0) & 2); ++r)
            for (int col = 0; col < kCols; ++col) {
                std::snprintf(cell, 32, "%d.%02d", 1000 + r * kCols + col, col);
                // Centred in the cell, as a grid draws it: measure, then show.
                pango_layout_set_text(layout, cell, -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                // Integer division keeps the origin on whole pixels: a text 41 wide starts 3 into
                // its cell.
                cairo_move_to(cr, col * 48 + (48 - logical.width) / 2, r * 54 + (54 - logical.height) / 2);
                pango_cairo_show_layout(cr, layout);
            }
        // Cairo requires a flush before the surface's memory is read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
// The same arguments in the same order as the GDI benchmark, so the results pair up.
BENCHMARK(BM_CairoChartPage)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
