// User calls over device contexts: a layered window's content from a memory DC's bitmap, and
// ScrollDC's move of a DC's pixels with the strip it uncovers.
#include <cstring>
#include <vector>

#include "gdi_internal.h"

namespace platform::gdi {
namespace {

cairo_rectangle_int_t ToSurface(const Dc& dc, const RECT& r)
{
    return { r.left + dc.OffsetX(), r.top + dc.OffsetY(), std::max(0, static_cast<int>(r.right - r.left)),
             std::max(0, static_cast<int>(r.bottom - r.top)) };
}

// Copies the pixels of `dest` from `delta` back, reading a copy taken before any write.
void MovePixels(Dc& dc, const cairo_region_t* dest, int dx, int dy)
{
    cairo_surface_flush(dc.surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface));
    const int stride = cairo_image_surface_get_stride(dc.surface) / 4;
    const int height = cairo_image_surface_get_height(dc.surface);
    const std::vector<std::uint32_t> before(data, data + static_cast<size_t>(stride) * height);
    for (int i = 0; i < cairo_region_num_rectangles(dest); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(dest, i, &r);
        for (int y = r.y; y < r.y + r.height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride + r.x,
                        before.data() + static_cast<size_t>(y - dy) * stride + (r.x - dx), static_cast<size_t>(r.width) * 4);
        dc.Touch(r.x, r.y, r.width, r.height);
    }
    cairo_surface_mark_dirty(dc.surface);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || dc->screen || dc->Printer()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ObjectPtr updateObject = update ? GetObject(update.value, OBJ_REGION) : nullptr;
    if (update && !updateObject) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const cairo_region_t* visible = dc->Clip();
    cairo_rectangle_int_t whole;
    cairo_region_get_extents(visible, &whole);
    const cairo_rectangle_int_t scrollRect = scroll ? ToSurface(*dc, *scroll) : whole;
    const cairo_rectangle_int_t clipRect = clip ? ToSurface(*dc, *clip) : scrollRect;

    // Pixels come from the scroll rectangle and land inside the clip rectangle.
    cairo_region_t* source = cairo_region_create_rectangle(&scrollRect);
    cairo_region_intersect(source, visible);
    cairo_region_t* dest = cairo_region_copy(source);
    cairo_region_translate(dest, dx, dy);
    cairo_region_intersect_rectangle(dest, &clipRect);
    cairo_region_intersect(dest, visible);
    MovePixels(*dc, dest, dx, dy);

    // What the clip rectangle shows of the scroll area and no pixel came to.
    cairo_region_t* uncovered = cairo_region_create_rectangle(&clipRect);
    cairo_region_intersect_rectangle(uncovered, &scrollRect);
    cairo_region_intersect(uncovered, visible);
    cairo_region_subtract(uncovered, dest);
    cairo_region_translate(uncovered, -dc->OffsetX(), -dc->OffsetY());
    if (updateRect) {
        cairo_rectangle_int_t e;
        cairo_region_get_extents(uncovered, &e);
        *updateRect = cairo_region_is_empty(uncovered) ? RECT {} : RECT { e.x, e.y, e.x + e.width, e.y + e.height };
    }
    if (updateObject) {
        cairo_region_destroy(updateObject->region()->region);
        updateObject->region()->region = cairo_region_copy(uncovered);
    }
    cairo_region_destroy(uncovered);
    cairo_region_destroy(dest);
    cairo_region_destroy(source);
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, POINT* dest, SIZE* size, HDC source, POINT* sourcePoint, COLORREF key,
                         BLENDFUNCTION* blend, DWORD flags)
{
    if (!source) return platform::UpdateLayeredWindowImage(hwnd, dest, size, nullptr, key, blend, flags);
    DcPtr dc = GetDcPtr(source);
    BitmapData* bitmap = dc && dc->memory && dc->state.bitmap && !dc->state.bitmap->stock ? dc->state.bitmap->bitmap() : nullptr;
    if (!bitmap || bitmap->bitsPixel != 32) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SIZE extent;
    if (size) {
        extent = *size;
    } else {
        RECT r;
        if (!GetWindowRect(hwnd, &r)) return FALSE;
        extent = SIZE { r.right - r.left, r.bottom - r.top };
    }
    const POINT from = sourcePoint ? *sourcePoint : POINT {};
    if (extent.cx < 0 || extent.cy < 0 || from.x < 0 || from.y < 0 || from.x + extent.cx > bitmap->width ||
        from.y + extent.cy > bitmap->height) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cairo_surface_flush(bitmap->surface);
    // Whole rows of the bitmap are handed over as they lie; only a part of one is copied out.
    if (from.x == 0 && extent.cx == bitmap->StrideWords())
        return platform::UpdateLayeredWindowImage(hwnd, dest, &extent,
                                                  bitmap->Pixels() + static_cast<size_t>(from.y) * bitmap->StrideWords(),
                                                  key, blend, flags);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(extent.cx) * extent.cy);
    for (int y = 0; y < extent.cy; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * extent.cx,
                    bitmap->Pixels() + static_cast<size_t>(from.y + y) * bitmap->StrideWords() + from.x,
                    static_cast<size_t>(extent.cx) * 4);
    return platform::UpdateLayeredWindowImage(hwnd, dest, &extent, pixels.data(), key, blend, flags);
}
