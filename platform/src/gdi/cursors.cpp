// The system cursors, drawn by the layer at 32 x 32: one shared handle per id, which
// DestroyCursor leaves alone.
#include <cmath>
#include <mutex>
#include <vector>

#include "icons.h"

namespace platform::gdi {
namespace {

// Draws the cursors with cairo on demand and keeps each finished handle for later requests.
// SystemCursor finds the id in kShapes, then looks for an existing handle under a lock. If there
// is none, MakeCursor runs the shape's draw function on a fresh surface, registers the result as
// an icon and sets its hotspot. An id outside the table yields an empty handle.
constexpr int kSize = 32;

struct Shape {
    // The lookup key; the hotspot is in surface pixels, the same coordinates the draw function
    // uses.
    ULONG_PTR id;
    POINT hotspot;
    void (*draw)(cairo_t*);
};

// Outlined in black and filled in white, as the classic cursors are.
void FillOutlined(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Keeps the path for the stroke below, which then clears it, so the next shape starts with an
    // empty one.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (auto [x, y] : points) {
        // The half pixel moves vertices to pixel centres, so a line of width 1 covers one whole
        // pixel row or column instead of straddling two.
        if (first) cairo_move_to(cr, x + 0.5, y + 0.5);
        else cairo_line_to(cr, x + 0.5, y + 0.5);
        first = false;
    }
    cairo_close_path(cr);
    FillOutlined(cr);
}

void Arrow(cairo_t* cr) { Polygon(cr, { { 0, 0 }, { 0, 16 }, { 4, 12 }, { 7, 19 }, { 9, 18 }, { 6, 11 }, { 11, 11 } }); }

void Beam(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 3, 0, 3, 1);
    cairo_rectangle(cr, 7, 0, 3, 1);
    cairo_rectangle(cr, 6, 1, 1, 15);
    cairo_rectangle(cr, 3, 16, 3, 1);
    cairo_rectangle(cr, 7, 16, 3, 1);
    cairo_fill(cr);
}

void Hand(cairo_t* cr)
{
    Polygon(cr, { { 5, 0 }, { 7, 0 }, { 8, 1 }, { 8, 7 }, { 15, 8 }, { 16, 9 }, { 16, 15 }, { 14, 20 },
                  { 5, 20 }, { 1, 13 }, { 1, 11 }, { 3, 11 }, { 4, 12 }, { 4, 1 } });
}

// A double-headed arrow along (dx, dy) through the centre.
void DoubleArrow(cairo_t* cr, double dx, double dy)
{
    const double c = 10, reach = 9, head = 4;
    const double len = std::hypot(dx, dy);
    // (ux, uy) is the unit direction and (px, py) its perpendicular. For (1, 0) the tip a is (19,
    // 10), the barb b is (15, 14) and the shaft corner d is (15, 11).
    const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
    auto point = [&](double along, double side) { return std::pair { c + ux * along + px * side, c + uy * along + py * side }; };
    const auto a = point(reach, 0), b = point(reach - head, head), d = point(reach - head, 1);
    const auto e = point(-(reach - head), 1), f = point(-(reach - head), head), g = point(-reach, 0);
    const auto h = point(-(reach - head), -head), i = point(-(reach - head), -1), j = point(reach - head, -1);
    const auto k = point(reach - head, -head);
    // The points run once around the outline, so reordering them would make its edges cross.
    Polygon(cr, { a, b, d, e, f, g, h, i, j, k });
}

void SizeWE(cairo_t* cr) { DoubleArrow(cr, 1, 0); }
void SizeNS(cairo_t* cr) { DoubleArrow(cr, 0, 1); }
void SizeNWSE(cairo_t* cr) { DoubleArrow(cr, 1, 1); }
void SizeNESW(cairo_t* cr) { DoubleArrow(cr, 1, -1); }
void SizeAll(cairo_t* cr)
{
    DoubleArrow(cr, 1, 0);
    // Painted second, so it covers the first arrow where the two meet at the centre.
    DoubleArrow(cr, 0, 1);
}

void Cross(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Column 10 of 21 puts the crossing exactly on the hotspot (10, 10).
    cairo_rectangle(cr, 10, 0, 1, 21);
    cairo_rectangle(cr, 0, 10, 21, 1);
    cairo_fill(cr);
}

void Wait(cairo_t* cr)
{
    Polygon(cr, { { 2, 0 }, { 16, 0 }, { 16, 3 }, { 10, 10 }, { 16, 17 }, { 16, 20 }, { 2, 20 }, { 2, 17 }, { 8, 10 }, { 2, 3 } });
}

void No(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.8, 0, 0);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 10.5, 10.5, 8, 0, 2 * M_PI);
    // Starts a new subpath; otherwise a line would join the end of the ring to the bar.
    cairo_move_to(cr, 5, 5);
    cairo_line_to(cr, 16, 16);
    cairo_stroke(cr);
}

// List an id once only, as the lookup stops at the first match.
constexpr Shape kShapes[] = {
    { 32512, { 0, 0 }, Arrow },      { 32513, { 6, 8 }, Beam },     { 32514, { 9, 10 }, Wait },
    { 32515, { 10, 10 }, Cross },    { 32642, { 10, 10 }, SizeNWSE }, { 32643, { 10, 10 }, SizeNESW },
    { 32644, { 10, 10 }, SizeWE },   { 32645, { 10, 10 }, SizeNS }, { 32646, { 10, 10 }, SizeAll },
    { 32648, { 10, 10 }, No },       { 32649, { 5, 0 }, Hand },
};

HCURSOR MakeCursor(const Shape& shape)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    // Gives hard pixel edges, with no half-transparent fringe.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    shape.draw(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the pixel memory before the surface is used as an icon.
    cairo_surface_flush(surface);
    HICON handle = AddIcon(surface, true, true);
    if (auto icon = GetIcon(handle)) {
        icon->hasHotspot = true;
        icon->hotspot = shape.hotspot;
    }
    return handle;
}

}  // namespace
}  // namespace platform::gdi

HCURSOR platform::SystemCursor(ULONG_PTR id)
{
    static std::mutex mutex;
    static std::vector<std::pair<ULONG_PTR, HCURSOR>> made;
    for (const auto& shape : platform::gdi::kShapes) {
        if (shape.id != id) continue;
        // Held while drawing too, so two threads asking for the same new id can't both create a
        // cursor.
        std::lock_guard lock(mutex);
        for (auto& [key, cursor] : made)
            if (key == id) return cursor;
        made.emplace_back(id, platform::gdi::MakeCursor(shape));
        return made.back().second;
    }
    return HCURSOR();
}

// Cursors are registered as icons, so the icon call handles them.
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }
