// The reference the owner-drawn list benchmarks measure against: the visible rows of a list
// drawn with Cairo and Pango directly (a title band, striped rows, right-aligned texts
// "row.column" in "AR PL UMing CN" 12), one call a paint.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

class CairoListRows {
public:
    CairoListRows(int width, int height, int rowHeight, int columns, int columnWidth)
        : m_width(width), m_height(height), m_rowHeight(rowHeight), m_columns(columns), m_columnWidth(columnWidth)
    {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        m_cr = cairo_create(m_surface);
        cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
        m_layout = pango_cairo_create_layout(m_cr);
        m_font = pango_font_description_from_string("AR PL UMing CN");
        pango_font_description_set_absolute_size(m_font, 12 * PANGO_SCALE);
        pango_layout_set_font_description(m_layout, m_font);
    }
    ~CairoListRows()
    {
        pango_font_description_free(m_font);
        g_object_unref(m_layout);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    CairoListRows(const CairoListRows&) = delete;
    CairoListRows& operator=(const CairoListRows&) = delete;

    int VisibleRows() const { return (m_height - m_rowHeight) / m_rowHeight + 1; }

    [[gnu::noinline]] void Paint(int first)
    {
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        cairo_set_source_rgb(m_cr, 235 / 255.0, 235 / 255.0, 235 / 255.0);
        cairo_rectangle(m_cr, 0, 0, m_width, m_rowHeight);
        cairo_fill(m_cr);
        char text[32];
        for (int i = 0; i < VisibleRows(); ++i) {
            const int row = first + i;
            const int y = m_rowHeight + i * m_rowHeight;
            if (row % 2) {
                cairo_set_source_rgb(m_cr, 235 / 255.0, 242 / 255.0, 252 / 255.0);
                cairo_rectangle(m_cr, 0, y, m_width, m_rowHeight);
                cairo_fill(m_cr);
            }
            cairo_set_source_rgb(m_cr, 30 / 255.0, 30 / 255.0, 30 / 255.0);
            for (int c = 0; c < m_columns; ++c) {
                std::snprintf(text, sizeof text, "%d.%02d", 1000 + row, c);
                pango_layout_set_text(m_layout, text, -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
                cairo_move_to(m_cr, (c + 1) * m_columnWidth - logical.width, y + (m_rowHeight - logical.height) / 2);
                pango_cairo_show_layout(m_cr, m_layout);
            }
        }
        cairo_surface_flush(m_surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_surface)[0]);
    }

private:
    int m_width;
    int m_height;
    int m_rowHeight;
    int m_columns;
    int m_columnWidth;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    PangoLayout* m_layout;
    PangoFontDescription* m_font;
};
