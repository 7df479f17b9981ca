// Icon objects shared by the icon and image-list sources.
#pragma once

#include <cairo.h>

#include <memory>

#include "gdi_internal.h"
#include "platform/image.h"

namespace platform::gdi {

struct Icon {
    cairo_surface_t* surface { nullptr };  // ARGB32, premultiplied
    int width { 0 };
    int height { 0 };
    bool cursor { false };
    bool shared { false };  // system icons: DestroyIcon leaves them
    bool hasHotspot { false };  // cursors made with a hot spot; others answer the centre
    POINT hotspot;
    ~Icon();
};

std::shared_ptr<Icon> GetIcon(HICON icon);
HICON AddIcon(cairo_surface_t* surface, bool cursor, bool shared);
cairo_surface_t* SurfaceFromPixels(const PixelBuffer& image);
cairo_surface_t* ScaleSurface(cairo_surface_t* src, int w, int h);
void DrawSurface(Dc& dc, cairo_surface_t* image, double x, double y, double w, double h, double alpha);

}  // namespace platform::gdi
