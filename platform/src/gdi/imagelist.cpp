// Image lists: equal-sized images kept with their transparency, drawn normally or blended.
#include <cstring>

#include "gdi_internal.h"
#include "icons.h"

namespace platform::gdi {

namespace {

// Keeps image lists in a handle table and draws their images onto device contexts. Bitmaps enter
// through AddStrip, which cuts them into cells and turns a mask, a key colour or the bitmap's own
// alpha into per-pixel opacity; icons enter through ImageList_ReplaceIcon, scaled to the cell
// size. Drawing looks up the list and the DC, fills a background where one applies, then hands the
// image or a tinted one to DrawSurface. A list owns its surfaces through raw pointers, so code
// that replaces or removes an image has to destroy it itself.
struct ImageList {
    int cx { 0 };
    int cy { 0 };
    UINT flags { 0 };
    COLORREF bkColor { CLR_NONE };
    std::vector<cairo_surface_t*> images;  // ARGB32 premultiplied, owned
    ~ImageList()
    {
        for (auto* s : images) cairo_surface_destroy(s);
    }
};

HandleTable<ImageList>& Lists()
{
    static HandleTable<ImageList> table;
    return table;
}

constexpr COLORREF kHighlight = RGB(0, 120, 215);

// Cuts a strip bitmap into images; `alphaOf` gives each pixel's opacity.
int AddStrip(ImageList& list, BitmapData& bm, const std::function<unsigned(int, int, std::uint32_t)>& alphaOf)
{
    // Also guards the division below against a zero cell width.
    if (list.cx <= 0 || list.cy <= 0) return -1;
    cairo_surface_flush(bm.surface);
    // Whole cells count, a partial one at the right is dropped: a 50-pixel strip with cx 16 gives
    // 3 images and ignores the last 2 columns.
    int count = bm.width / list.cx;
    if (count <= 0) return -1;
    int first = static_cast<int>(list.images.size());
    for (int i = 0; i < count; ++i) {
        PixelBuffer image;
        image.width = list.cx;
        image.height = list.cy;
        // Starting from zero leaves the rows below a bitmap shorter than cy fully transparent.
        image.pixels.assign(static_cast<size_t>(list.cx) * list.cy, 0);
        for (int y = 0; y < list.cy && y < bm.height; ++y)
            for (int x = 0; x < list.cx; ++x) {
                // Column in the strip: with cx 16, pixel 3 of image 2 comes from column 35.
                int bx = i * list.cx + x;
                std::uint32_t p = bm.Pixels()[y * bm.StrideWords() + bx];
                // The source's own top byte is thrown away; `alphaOf` has to answer 0 to 255, as
                // its value is shifted into that byte.
                image.pixels[static_cast<size_t>(y) * list.cx + x] = (alphaOf(bx, y, p) << 24) | (p & 0xFFFFFF);
            }
        list.images.push_back(SurfaceFromPixels(image));
    }
    return first;
}

// Alpha counts only when it varies; bitmaps drawn by GDI are uniformly opaque.
bool HasAlpha(BitmapData& bm)
{
    bool someSet = false, someClear = false;
    for (int y = 0; y < bm.height; ++y)
        for (int x = 0; x < bm.width; ++x) {
            // A single half-transparent pixel, say 0x80, sets both flags; a bitmap that is 0
            // throughout or 0xFF throughout sets one and is treated as having no alpha.
            unsigned a = bm.Pixels()[y * bm.StrideWords() + x] >> 24;
            someSet |= a != 0;
            someClear |= a != 0xFF;
        }
    return someSet && someClear;
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int)
{
    // The positive cell size checked here is what AddStrip later divides by. `initial` is checked
    // but reserves nothing: the list starts empty.
    if (cx <= 0 || cy <= 0 || initial < 0) return nullptr;
    auto list = std::make_shared<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return HIMAGELIST(Lists().Add(list));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return Lists().Remove(list.value) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST hlist, HBITMAP image, HBITMAP mask)
{
    auto list = Lists().Get(hlist.value);
    ObjectPtr color = GetObject(image.value, OBJ_BITMAP);
    if (!list || !color) return -1;
    BitmapData& bm = *color->bitmap();
    // A mask counts when the list was created with ILC_MASK; otherwise it is ignored and opacity
    // is decided by the alpha test below.
    ObjectPtr maskObject = (list->flags & ILC_MASK) ? GetObject(mask.value, OBJ_BITMAP) : nullptr;
    if (maskObject) {
        BitmapData& m = *maskObject->bitmap();
        cairo_surface_flush(m.surface);
        // White mask pixels are transparent.
        return AddStrip(*list, bm, [&](int x, int y, std::uint32_t) -> unsigned {
            // Colour pixels that the mask does not reach stay opaque.
            if (x >= m.width || y >= m.height) return 255;
            return (m.Pixels()[y * m.StrideWords() + x] & 0xFFFFFF) ? 0 : 255;
        });
    }
    // 0xFE strips the ILC_MASK bit so that the colour depth can be compared alone.
    bool alpha = (list->flags & 0xFE) == ILC_COLOR32 && HasAlpha(bm);
    return AddStrip(*list, bm, [&](int, int, std::uint32_t p) -> unsigned { return alpha ? p >> 24 : 255; });
}

int ImageList_AddMasked(HIMAGELIST hlist, HBITMAP image, COLORREF mask)
{
    auto list = Lists().Get(hlist.value);
    ObjectPtr color = GetObject(image.value, OBJ_BITMAP);
    if (!list || !color) return -1;
    // The key is brought into the surface's pixel layout, and the top byte is left out on both
    // sides of the comparison.
    std::uint32_t key = ToPixel(mask) & 0xFFFFFF;
    return AddStrip(*list, *color->bitmap(),
                    [&](int, int, std::uint32_t p) -> unsigned { return (p & 0xFFFFFF) == key ? 0 : 255; });
}

int ImageList_ReplaceIcon(HIMAGELIST hlist, int index, HICON hicon)
{
    auto list = Lists().Get(hlist.value);
    auto icon = GetIcon(hicon);
    // -1 means append; an index equal to the image count is refused, not taken as an append.
    if (!list || !icon || index < -1 || index >= static_cast<int>(list->images.size())) return -1;
    cairo_surface_t* s = ScaleSurface(icon->surface, list->cx, list->cy);
    if (index == -1) {
        list->images.push_back(s);
        return static_cast<int>(list->images.size()) - 1;
    }
    // The slot holds a raw pointer, so the old surface must be released before it is overwritten.
    cairo_surface_destroy(list->images[static_cast<size_t>(index)]);
    list->images[static_cast<size_t>(index)] = s;
    return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

BOOL ImageList_Remove(HIMAGELIST hlist, int index)
{
    auto list = Lists().Get(hlist.value);
    if (!list || index < -1 || index >= static_cast<int>(list->images.size())) return FALSE;
    if (index == -1) {
        for (auto* s : list->images) cairo_surface_destroy(s);
        list->images.clear();
        return TRUE;
    }
    cairo_surface_destroy(list->images[static_cast<size_t>(index)]);
    // Later images move down by one, so indexes a caller kept for them now name their neighbours.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST hlist)
{
    auto list = Lists().Get(hlist.value);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST hlist, int* cx, int* cy)
{
    auto list = Lists().Get(hlist.value);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST hlist, COLORREF color)
{
    auto list = Lists().Get(hlist.value);
    // CLR_NONE is also the colour a new list starts with, so this answer alone does not tell a bad
    // handle from an unset background.
    if (!list) return CLR_NONE;
    COLORREF old = list->bkColor;
    list->bkColor = color;
    return old;
}

BOOL ImageList_DrawEx(HIMAGELIST hlist, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style)
{
    auto list = Lists().Get(hlist.value);
    DcPtr dc = GetDcPtr(hdc);
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
    // A size of zero or less falls back to the list's cell size, separately for each direction.
    int w = dx > 0 ? dx : list->cx, h = dy > 0 ? dy : list->cy;
    cairo_surface_t* image = list->images[static_cast<size_t>(index)];
    // CLR_DEFAULT takes the list's own background; CLR_NONE, from either source, means no fill.
    COLORREF background = bk == CLR_DEFAULT ? list->bkColor : bk;
    if (!(style & ILD_TRANSPARENT) && background != CLR_NONE) {
        Ink ink;
        ink.color = background;
        // Fixed to a plain copy so that the DC's current raster operation does not affect the
        // background.
        ink.rop = R2_COPYPEN;
        cairo_t* cr = dc->Cairo();
        (void)cr;
        Render(*dc, ink, [&](cairo_t* c) { cairo_rectangle(c, Clamp(dc->SX(x)), Clamp(dc->SY(y)), w, h); },
               CAIRO_FILL_RULE_WINDING);
    }
    // Blended images are shown half (or a quarter) toward the highlight colour.
    double blend = (style & ILD_BLEND50) ? 0.5 : ((style & ILD_BLEND25) ? 0.25 : 0.0);
    if (blend == 0.0) {
        DrawSurface(*dc, image, x, y, w, h, 1.0);
        return TRUE;
    }
    COLORREF tint = (fg == CLR_DEFAULT || fg == CLR_NONE) ? kHighlight : fg;
    // The tint is painted on a surface made at the image's own size, not on the list's stored one,
    // which later draws use again.
    cairo_surface_t* tinted = ScaleSurface(image, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    cairo_t* cr = cairo_create(tinted);
    // ATOP keeps the image's alpha, so transparent pixels take no tint. At blend 0.5 an opaque
    // black pixel under the default highlight becomes about (0, 60, 108).
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, GetRValue(tint) / 255.0, GetGValue(tint) / 255.0, GetBValue(tint) / 255.0, blend);
    cairo_paint(cr);
    cairo_destroy(cr);
    DrawSurface(*dc, tinted, x, y, w, h, 1.0);
    cairo_surface_destroy(tinted);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style)
{
    // Zero sizes select the cell size and CLR_DEFAULT selects the list's background and the
    // highlight tint.
    return ImageList_DrawEx(list, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

HICON ImageList_GetIcon(HIMAGELIST hlist, int index, UINT)
{
    auto list = Lists().Get(hlist.value);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return nullptr;
    cairo_surface_t* image = list->images[static_cast<size_t>(index)];
    return AddIcon(ScaleSurface(image, list->cx, list->cy), false, false);
}
