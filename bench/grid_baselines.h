// What the cell-grid benchmarks measure against: the view of 50 x 30 price cells drawn with
// Cairo and Pango directly, and a vector of strings filled as a grid's 300,000 cells are.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace gridbench {

constexpr int kCols = 30;
constexpr int kShownRows = 50;
constexpr int kModelRows = 10000;
constexpr int kColWidth = 50;
constexpr int kRowHeight = 20;

inline std::wstring CellText(int row, int col)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%02d", 1000 + row % 9000, col);
    return text;
}

// The shown cells on black: each cell's background when `fill`, its price centred in the CJK
// serif at one of `heights` pixels (chosen by column), then the grid lines.
inline void CairoCells(benchmark::State& state, const std::vector<int>& heights, bool fill)
{
    const int width = kCols * kColWidth;
    const int height = kShownRows * kRowHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 16, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    std::vector<PangoFontDescription*> fonts;
    for (int h : heights) {
        fonts.push_back(pango_font_description_from_string("AR PL UMing CN"));
        pango_font_description_set_absolute_size(fonts.back(), h * PANGO_SCALE);
    }
    char text[32];
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (int r = 0; r < kShownRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const int x = c * kColWidth;
                const int y = r * kRowHeight;
                if (fill) {
                    cairo_set_source_rgb(cr, 10 / 255.0, 10 / 255.0, 20 / 255.0);
                    cairo_rectangle(cr, x + 1, y + 1, kColWidth - 1, kRowHeight - 1);
                    cairo_fill(cr);
                }
                std::snprintf(text, 32, "%d.%02d", 1000 + r, c);
                pango_layout_set_font_description(layout, fonts[c % fonts.size()]);
                pango_layout_set_text(layout, text, -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 230 / 255.0);
                cairo_move_to(cr, x + (kColWidth - logical.width) / 2, y + (kRowHeight - logical.height) / 2);
                pango_cairo_show_layout(cr, layout);
            }
        cairo_set_source_rgb(cr, 60 / 255.0, 60 / 255.0, 80 / 255.0);
        for (int r = 0; r <= kShownRows; ++r) {
            cairo_move_to(cr, 0, r * kRowHeight + 0.5);
            cairo_line_to(cr, width, r * kRowHeight + 0.5);
        }
        for (int c = 0; c <= kCols; ++c) {
            cairo_move_to(cr, c * kColWidth + 0.5, 0);
            cairo_line_to(cr, c * kColWidth + 0.5, height);
        }
        cairo_stroke(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }
    for (PangoFontDescription* font : fonts) pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Every cell of the model gets a new text, as a full refresh gives the grid.
inline void StringVectorRefresh(benchmark::State& state)
{
    std::vector<std::wstring> cells(static_cast<std::size_t>(kModelRows) * kCols);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 0; r < kModelRows; ++r)
            for (int c = 0; c < kCols; ++c) cells[static_cast<std::size_t>(r) * kCols + c] = CellText(r + round, c);
        benchmark::DoNotOptimize(cells.data());
    }
}

}  // namespace gridbench
