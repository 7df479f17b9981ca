// Icons and cursors: loaded from files through the image codecs, or the system icons drawn here.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi_internal.h"
#include "platform/afx/afxres.h"
#include "icons.h"
#include "platform/codec.h"
#include "platform/image.h"

namespace platform::gdi {

// Every icon and cursor handle resolves through this one table. AddIcon fills it, GetIcon reads it
// and DestroyIcon removes from it. The table is built on the first call, so it is ready whichever
// caller comes first.
HandleTable<Icon>& Icons()
{
    static HandleTable<Icon> table;
    return table;
}

// The icon owns its surface. It is released when the last shared pointer goes, so code that still
// holds a GetIcon result can finish drawing after the handle has been destroyed.
Icon::~Icon()
{
    if (surface) cairo_surface_destroy(surface);
}

// Turns straight alpha into the premultiplied form that cairo's ARGB32 format requires. The caller
// owns the returned surface and usually hands it on to AddIcon.
cairo_surface_t* SurfaceFromPixels(const PixelBuffer& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(s);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes and may pad rows, so rows are stepped by stride in 32-bit
    // words, not by width.
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.at(x, y);
            unsigned a = p >> 24;
            // Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100. Full
            // alpha returns c unchanged and zero alpha returns 0.
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            data[y * stride + x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
        }
    // The pixels were written behind cairo's back, so it must be told before it reads the surface
    // again.
    cairo_surface_mark_dirty(s);
    return s;
}

// Returns a new surface that the caller must destroy or pass to AddIcon; src keeps its own
// reference. With an unchanged size the factors are 1 and the result is a plain copy, which is how
// CopyIcon uses it.
cairo_surface_t* ScaleSurface(cairo_surface_t* src, int w, int h)
{
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    double sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    // The scale has to be in force before the source is set, because cairo fixes the pattern to
    // the transformation current at that moment. A 32 pixel source drawn to 16 gives a factor of
    // 0.5.
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

// Takes over the caller's reference to the surface, so the caller must not destroy it afterwards.
// Callers that have a hotspot set it later, through GetIcon on the returned handle.
HICON AddIcon(cairo_surface_t* surface, bool cursor, bool shared)
{
    auto icon = std::make_shared<Icon>();
    icon->surface = surface;
    icon->width = cairo_image_surface_get_width(surface);
    icon->height = cairo_image_surface_get_height(surface);
    icon->cursor = cursor;
    icon->shared = shared;
    return HICON(Icons().Add(std::move(icon)));
}

std::shared_ptr<Icon> GetIcon(HICON icon)
{
    return Icons().Get(icon.value);
}

// Draws the whole image into the rectangle w by h, with alpha applied on top of the image's own.
// An empty or negative size draws nothing, which also keeps a zero scale away from cairo.
void DrawSurface(Dc& dc, cairo_surface_t* image, double x, double y, double w, double h, double alpha)
{
    if (w <= 0 || h <= 0) return;
    // A page is written out later: it keeps a copy, since the image may change or go first.
    cairo_surface_t* copy = nullptr;
    if (dc.Printer()) {
        copy = cairo_surface_create_similar_image(image, cairo_image_surface_get_format(image),
                                                  cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
        cairo_t* c = cairo_create(copy);
        cairo_set_source_surface(c, image, 0, 0);
        // SOURCE replaces the pixels of the copy, alpha included, instead of blending onto them.
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        image = copy;
    }
    cairo_t* cr = dc.Cairo();
    cairo_save(cr);
    // The current path is not part of what cairo_save keeps. A path left by earlier drawing would
    // otherwise join the rectangle below and widen the clip.
    cairo_new_path(cr);
    cairo_translate(cr, Clamp(dc.SX(x)), Clamp(dc.SY(y)));
    // After this the image is addressed in its own pixels: a 32 pixel wide image with w = 48 gets
    // a factor of 1.5, and the rectangle below can use the image size.
    cairo_scale(cr, w / cairo_image_surface_get_width(image), h / cairo_image_surface_get_height(image));
    cairo_set_source_surface(cr, image, 0, 0);
    // Enlarged icons stay crisp, as Windows stretches them; reduced ones are smoothed.
    bool reduce = w < cairo_image_surface_get_width(image) || h < cairo_image_surface_get_height(image);
    cairo_pattern_set_filter(cairo_get_source(cr), reduce ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    // Paint fills the whole clip, so the clip confines it to the image. cairo_restore then lifts
    // it again.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    // This drops only the local reference; one that cairo still holds for the page keeps the copy
    // alive.
    if (copy) cairo_surface_destroy(copy);
}

namespace {

// The shapes below use fixed coordinates on a 32 by 32 grid, so changing this size alone does not
// scale them.
constexpr int kIconSize = 32;

// Fills a disc with a gradient, lighter at the top by 0.25 and capped at 1: a red of 0.80 starts
// at 1.0, a green of 0.10 at 0.35. Radius 15 leaves room for the outline inside the 32 pixel
// square.
void Disc(cairo_t* cr, double r, double g, double b)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 31);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, r + 0.25), std::min(1.0, g + 0.25), std::min(1.0, b + 0.25));
    cairo_pattern_add_color_stop_rgb(p, 1, r, g, b);
    cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    // The path is preserved because the outline below strokes the same circle.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Glyph(cairo_t* cr, const char* text, double r, double g, double b)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("DejaVu Sans Bold");
    pango_font_description_set_absolute_size(desc, 22 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text, -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // Centres the visible ink, not the layout box, on (16, 16). With ink.x = 1 and a width of 12
    // the layout starts at 9, so the ink runs from 10 to 22.
    cairo_move_to(cr, 16 - ink.x - ink.width / 2.0, 16 - ink.y - ink.height / 2.0);
    cairo_set_source_rgb(cr, r, g, b);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(desc);
    g_object_unref(layout);
}

cairo_surface_t* SystemIcon(int id)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kIconSize, kIconSize);
    cairo_t* cr = cairo_create(s);
    switch (id) {
    case 32513:  // error: a red disc with a white cross
        Disc(cr, 0.80, 0.10, 0.10);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 10.5, 10.5);
        cairo_line_to(cr, 21.5, 21.5);
        // A second move starts a new subpath, so both bars of the cross go out in one stroke.
        cairo_move_to(cr, 21.5, 10.5);
        cairo_line_to(cr, 10.5, 21.5);
        cairo_stroke(cr);
        break;
    case 32514:  // question: a blue disc with a white question mark
        Disc(cr, 0.10, 0.35, 0.80);
        Glyph(cr, "?", 1, 1, 1);
        break;
    case 32515:  // warning: a yellow triangle with a black exclamation mark
        cairo_move_to(cr, 16, 1.5);
        cairo_line_to(cr, 31, 29.5);
        cairo_line_to(cr, 1, 29.5);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.98, 0.80, 0.10);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.45, 0.30, 0, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 14.5, 9, 3, 12);
        cairo_fill(cr);
        cairo_arc(cr, 16, 25, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case 32516:  // information: a blue disc with a white "i"
        Disc(cr, 0.10, 0.35, 0.80);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_arc(cr, 16, 9, 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_rectangle(cr, 14, 13, 4, 12);
        cairo_fill(cr);
        break;
    default:  // application: a small window
        // The half-pixel edges let a line of width 1 cover whole pixels: the left edge at 2.5
        // fills the column from 2 to 3.
        cairo_rectangle(cr, 2.5, 4.5, 27, 23);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 3, 5, 26, 5);
        cairo_set_source_rgb(cr, 0.10, 0.35, 0.80);
        cairo_fill(cr);
        break;
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Draws each system icon once and returns the same handle from then on. The lock spans both search
// and insertion, so two threads cannot each add an icon for the same id.
HICON SharedSystemIcon(int id)
{
    static std::mutex mutex;
    static std::vector<std::pair<int, HICON>> loaded;
    std::lock_guard lock(mutex);
    for (auto& [key, icon] : loaded)
        if (key == id) return icon;
    // The shared mark makes DestroyIcon leave the entry alone, so the handle remembered here stays
    // valid.
    HICON icon = AddIcon(SystemIcon(id), false, true);
    loaded.emplace_back(id, icon);
    return icon;
}

bool IsSystemIconId(ULONG_PTR id) { return id >= 32512 && id <= 32516; }

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

// Succeeds only for a null instance with a numeric name from 32512 to 32516. Anything else sets
// the error and returns null.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    if (!instance && name && IS_INTRESOURCE(name)) {
        auto id = reinterpret_cast<ULONG_PTR>(name);
        if (IsSystemIconId(id)) return SharedSystemIcon(static_cast<int>(id));
    }
    // The program carries no icon resources of its own.
    ::SetLastError(1812);  // ERROR_RESOURCE_DATA_NOT_FOUND
    return nullptr;
}

namespace {

// A bitmap of the picture, scaled to cx, cy when they are given.
platform::AnyImageHandle BitmapFromPicture(const platform::PixelBuffer& image, int cx, int cy, UINT flags)
{
    // Each dimension falls back on its own: a 32 by 32 picture with cx = 16 and cy = 0 becomes 16
    // by 32.
    int w = cx > 0 ? cx : image.width, h = cy > 0 ? cy : image.height;
    ObjectPtr object = NewBitmap(image.width, image.height);
    // The pixels are copied as one block, which relies on the bitmap's rows being packed like the
    // picture's, with no padding between them.
    BitmapData* bm = object->bitmap();
    // Bitmaps keep the file's alpha byte as it stands, as Windows loads 32-bit bitmaps.
    std::memcpy(bm->storage.data(), image.pixels.data(), image.pixels.size() * 4);
    cairo_surface_mark_dirty(bm->surface);
    bm->dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    if (w != image.width || h != image.height) {
        ObjectPtr scaled = NewBitmap(w, h);
        cairo_t* cr = cairo_create(scaled->bitmap()->surface);
        cairo_scale(cr, double(w) / image.width, double(h) / image.height);
        cairo_set_source_surface(cr, bm->surface, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The scaled bitmap is a new object, so the flag set on the first one has to be carried
        // over.
        scaled->bitmap()->dibSection = bm->dibSection;
        object = scaled;
    }
    return platform::AnyImageHandle(AddObject(object));
}

}  // namespace

// Sources are tried in a fixed order: bitmaps registered by a module, then numeric names, then
// files. The numeric test must precede the file branch, since such a name is a number in a pointer
// and cannot be read as text.
platform::AnyImageHandle LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (!name) return nullptr;
    // Bitmaps that a module registered in code, by number or by name.
    if (type == IMAGE_BITMAP && instance && !(flags & LR_LOADFROMFILE)) {
        const AFX_MODULE_STATE* state = platform::afx::ModuleStateOf(instance);
        const auto* picture = state ? state->m_resources.Find<platform::PixelBuffer>(AfxResourceKind::Bitmap, name) : nullptr;
        if (picture && !picture->empty()) return BitmapFromPicture(*picture, cx, cy, flags);
        ::SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        if (type == IMAGE_ICON && !instance) return platform::AnyImageHandle(LoadIconW(nullptr, name).value);
        ::SetLastError(1812);
        return nullptr;
    }
    if (!(flags & LR_LOADFROMFILE)) {
        ::SetLastError(1812);
        return nullptr;
    }
    platform::PixelBuffer image = platform::LoadImageFile(platform::WideToUtf8(name));
    if (image.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) return BitmapFromPicture(image, cx, cy, flags);
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) return nullptr;
    cairo_surface_t* s = SurfaceFromPixels(image);
    // A given size wins, then 32 for LR_DEFAULTSIZE, then the file's own size. With the flag set,
    // cx = 0 and cy = 48 give 32 by 48.
    int w = cx > 0 ? cx : ((flags & LR_DEFAULTSIZE) ? 32 : image.width);
    int h = cy > 0 ? cy : ((flags & LR_DEFAULTSIZE) ? 32 : image.height);
    if (w != image.width || h != image.height) {
        cairo_surface_t* scaled = ScaleSurface(s, w, h);
        // ScaleSurface made a separate surface, so the unscaled one is released here. AddIcon
        // takes over whichever surface s ends up holding.
        cairo_surface_destroy(s);
        s = scaled;
    }
    return platform::AnyImageHandle(AddIcon(s, type == IMAGE_CURSOR, false).value);
}

platform::AnyImageHandle CopyImage(HBITMAP image, UINT type, int cx, int cy, UINT flags)
{
    // Holding the source object keeps the reference taken from it below usable until the function
    // returns. Types other than IMAGE_BITMAP leave it null and fail.
    const ObjectPtr source = type == IMAGE_BITMAP ? GetObject(image.value, OBJ_BITMAP) : nullptr;
    if (!source) return nullptr;
    const BitmapData& from = *source->bitmap();
    const int w = cx > 0 ? cx : from.width, h = cy > 0 ? cy : from.height;
    ObjectPtr copy = NewBitmap(w, h);
    cairo_surface_flush(from.surface);
    cairo_t* cr = cairo_create(copy->bitmap()->surface);
    // The lower bound of 1 avoids a division by zero for a bitmap without width or height.
    cairo_scale(cr, double(w) / std::max(from.width, 1), double(h) / std::max(from.height, 1));
    cairo_set_source_surface(cr, from.surface, 0, 0);
    // Pixels are repeated, not blended, as a stretch of colour bitmaps does.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // Samples that fall just past the border take the nearest edge pixel instead of transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    copy->bitmap()->bitsPixel = from.bitsPixel;
    copy->bitmap()->dibSection = from.dibSection;
    // The original goes only after its pixels and attributes have been copied.
    if (flags & LR_COPYDELETEORG) DeleteObject(image);
    return platform::AnyImageHandle(AddObject(copy));
}

platform::AnyImageHandle CopyImage(HICON image, UINT type, int cx, int cy, UINT flags)
{
    auto source = type == IMAGE_ICON || type == IMAGE_CURSOR ? GetIcon(image) : nullptr;
    if (!source) return nullptr;
    const int w = cx > 0 ? cx : source->width, h = cy > 0 ? cy : source->height;
    // The copy is never shared, even when the source is a system icon, so DestroyIcon can remove
    // it.
    HICON made = AddIcon(ScaleSurface(source->surface, w, h), source->cursor, false);
    if (auto icon = GetIcon(made)) {
        icon->hasHotspot = source->hasHotspot;
        icon->hotspot = source->hotspot;
    }
    if (flags & LR_COPYDELETEORG) DestroyIcon(image);
    return platform::AnyImageHandle(made.value);
}

// Builds an icon from a colour bitmap, which is required, and a mask, which is optional. The
// pixels are copied, so the caller keeps both bitmaps and may delete them afterwards.
HICON CreateIconIndirect(ICONINFO* info)
{
    if (!info) return nullptr;
    ObjectPtr color = GetObject(info->hbmColor.value, OBJ_BITMAP);
    ObjectPtr mask = GetObject(info->hbmMask.value, OBJ_BITMAP);
    if (!color) return nullptr;
    BitmapData* c = color->bitmap();
    cairo_surface_flush(c->surface);
    platform::PixelBuffer image;
    image.width = c->width;
    image.height = c->height;
    image.pixels.resize(static_cast<size_t>(c->width) * c->height);
    // Alpha counts only when it varies; bitmaps drawn by GDI are uniformly opaque.
    bool someSet = false, someClear = false;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
            unsigned a = c->Pixels()[y * c->StrideWords() + x] >> 24;
            someSet |= a != 0;
            someClear |= a != 0xFF;
        }
    // All alpha bytes 0x00 leave someSet false, and all 0xFF leave someClear false; either way
    // alpha is ignored and the mask decides. Any other content counts as real alpha, even a
    // uniform 0x80.
    bool anyAlpha = someSet && someClear;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
            std::uint32_t p = c->Pixels()[y * c->StrideWords() + x];
            std::uint32_t a = anyAlpha ? (p >> 24) : 0xFF;
            if (mask && !anyAlpha) {
                BitmapData* m = mask->bitmap();
                // A mask pixel with any colour bit set means transparent, and black means opaque.
                // Pixels beyond a smaller mask stay opaque.
                if (x < m->width && y < m->height && (m->Pixels()[y * m->StrideWords() + x] & 0xFFFFFF)) a = 0;
            }
            image.pixels[static_cast<size_t>(y) * c->width + x] = (a << 24) | (p & 0xFFFFFF);
        }
    HICON made = AddIcon(SurfaceFromPixels(image), !info->fIcon, false);
    // Only cursors record a hotspot; for icons GetIconInfo reports the centre unless one was set.
    if (auto icon = GetIcon(made); icon && !info->fIcon) {
        icon->hasHotspot = true;
        icon->hotspot = POINT { static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot) };
    }
    return made;
}

HICON CopyIcon(HICON icon)
{
    auto source = GetIcon(icon);
    if (!source) return nullptr;
    cairo_surface_t* copy = ScaleSurface(source->surface, source->width, source->height);
    HICON made = AddIcon(copy, source->cursor, false);
    if (auto icon = GetIcon(made)) {
        icon->hasHotspot = source->hasHotspot;
        icon->hotspot = source->hotspot;
    }
    return made;
}

// Fills info with two newly made bitmaps, which the caller must delete. Without a recorded hotspot
// the centre is given, (16, 16) for a 32 by 32 icon.
BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    auto source = GetIcon(icon);
    if (!source || !info) return FALSE;
    info->fIcon = source->cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(source->hasHotspot ? source->hotspot.x : source->width / 2);
    info->yHotspot = static_cast<DWORD>(source->hasHotspot ? source->hotspot.y : source->height / 2);
    ObjectPtr color = NewBitmap(source->width, source->height);
    ObjectPtr mask = NewBitmap(source->width, source->height);
    cairo_surface_flush(source->surface);
    auto* src = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(source->surface));
    int stride = cairo_image_surface_get_stride(source->surface) / 4;
    for (int y = 0; y < source->height; ++y)
        for (int x = 0; x < source->width; ++x) {
            std::uint32_t p = src[y * stride + x];
            color->bitmap()->storage[static_cast<size_t>(y) * source->width + x] = p;
            // Any nonzero alpha, however faint, yields black for opaque, and zero yields white.
            // This is the same convention that CreateIconIndirect reads.
            mask->bitmap()->storage[static_cast<size_t>(y) * source->width + x] = (p >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        }
    info->hbmColor = HBITMAP(AddObject(color));
    info->hbmMask = HBITMAP(AddObject(mask));
    return TRUE;
}

// A shared icon reports success but stays in the table. Otherwise only the table's reference is
// dropped, and the surface lasts until the last holder lets go. An unknown handle returns FALSE.
BOOL DestroyIcon(HICON icon)
{
    auto source = GetIcon(icon);
    if (!source) return FALSE;
    if (!source->shared) Icons().Remove(icon.value);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flicker, UINT flags)
{
    DcPtr dc = GetDcPtr(hdc);
    auto source = GetIcon(icon);
    if (!dc || !source) return FALSE;
    int w = cx > 0 ? cx : source->width, h = cy > 0 ? cy : source->height;
    // The brush paints the target rectangle first, so the icon's transparent parts show its colour
    // instead of what was there before.
    if (flicker) {
        RECT r { x, y, x + w, y + h };
        FillRect(hdc, &r, flicker);
    }
    // DI_NORMAL combines DI_MASK and DI_IMAGE, so this branch runs only when the mask bit is set
    // alone. Flags of 0 or DI_IMAGE draw the full icon below.
    if ((flags & DI_NORMAL) == DI_MASK) {
        // The mask alone: black where the icon is opaque.
        cairo_surface_t* mask = ScaleSurface(source->surface, w, h);
        cairo_t* cr = dc->Cairo();
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The icon's alpha acts as the stencil for the black source, so half-transparent pixels
        // darken the target only partly.
        cairo_mask_surface(cr, mask, Clamp(dc->SX(x)), Clamp(dc->SY(y)));
        cairo_restore(cr);
        cairo_surface_destroy(mask);
        return TRUE;
    }
    DrawSurface(*dc, source->surface, x, y, w, h, 1.0);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    // Zero sizes select the icon's own width and height.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
