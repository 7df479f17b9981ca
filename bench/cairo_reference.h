// What the drawing benchmarks of the controls measure against: Cairo and Pango used directly.
// CairoTextSurface: an RGB surface with a layout in "AR PL UMing CN" 12, no antialiasing.
// CairoListRows: the visible rows of an owner-drawn list (a title band, striped rows,
// right-aligned texts "row.column"), one call a paint.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

struct CairoTextSurface {
    CairoTextSurface(int width, int height)
    {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1);
        layout = pango_cairo_create_layout(cr);
        font = pango_font_description_from_string("AR PL UMing CN");
        pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
    }
    ~CairoTextSurface()
    {
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    CairoTextSurface(const CairoTextSurface&) = delete;
    CairoTextSurface& operator=(const CairoTextSurface&) = delete;
    // A text with its top-left corner at (x, y).
    void Text(const char* text, double x, double y)
    {
        pango_layout_set_text(layout, text, -1);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
    // A one-pixel segment between pixel centres, stroked with the next stroke.
    void Segment(double x1, double y1, double x2, double y2)
    {
        cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
        cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    }
    // `count` points `step` apart from x0, at y(i), stroked as one line.
    template <class Y>
    void Polyline(double x0, double step, int count, Y y)
    {
        for (int i = 0; i < count; ++i) {
            if (i == 0)
                cairo_move_to(cr, x0 + 0.5, y(i) + 0.5);
            else
                cairo_line_to(cr, x0 + i * step + 0.5, y(i) + 0.5);
        }
        cairo_stroke(cr);
    }
    // The pixels written, kept from the optimiser.
    void Done()
    {
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }

    cairo_surface_t* surface;
    cairo_t* cr;
    PangoLayout* layout;
    PangoFontDescription* font;
};

class CairoListRows {
public:
    CairoListRows(int width, int height, int rowHeight, int columns, int columnWidth)
        : m_scene(width, height), m_width(width), m_height(height), m_rowHeight(rowHeight), m_columns(columns),
          m_columnWidth(columnWidth)
    {
    }

    int VisibleRows() const { return (m_height - m_rowHeight) / m_rowHeight + 1; }

    [[gnu::noinline]] void Paint(int first)
    {
        cairo_t* const cr = m_scene.cr;
        PangoLayout* const layout = m_scene.layout;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 235 / 255.0, 235 / 255.0, 235 / 255.0);
        cairo_rectangle(cr, 0, 0, m_width, m_rowHeight);
        cairo_fill(cr);
        char text[32];
        for (int i = 0; i < VisibleRows(); ++i) {
            const int row = first + i;
            const int y = m_rowHeight + i * m_rowHeight;
            if (row % 2) {
                cairo_set_source_rgb(cr, 235 / 255.0, 242 / 255.0, 252 / 255.0);
                cairo_rectangle(cr, 0, y, m_width, m_rowHeight);
                cairo_fill(cr);
            }
            cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 30 / 255.0);
            for (int c = 0; c < m_columns; ++c) {
                std::snprintf(text, sizeof text, "%d.%02d", 1000 + row, c);
                pango_layout_set_text(layout, text, -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                cairo_move_to(cr, (c + 1) * m_columnWidth - logical.width, y + (m_rowHeight - logical.height) / 2);
                pango_cairo_show_layout(cr, layout);
            }
        }
        m_scene.Done();
    }

private:
    CairoTextSurface m_scene;
    int m_width;
    int m_height;
    int m_rowHeight;
    int m_columns;
    int m_columnWidth;
};
