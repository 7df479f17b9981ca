// Pens, brushes, fonts and the object table they share with bitmaps and regions.
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "gdi_internal.h"

namespace platform::gdi {

// Creates GDI objects and finds them again through one handle table, where pens, brushes, fonts,
// bitmaps and palettes sit side by side. The Create functions build an object with a Make helper
// and pass it to AddObject, which also records the handle inside the object; GetObject looks it up
// and checks its kind. Stock objects are built together on the first request and marked, so that
// DeleteObject leaves them in place. Drawing code comes here for a brush's ink, as one pixel or as
// a Cairo source, and both are aligned to the same brush origin.
HandleTable<GdiObject>& Objects()
{
    static HandleTable<GdiObject> table;
    return table;
}

std::uint32_t AddObject(ObjectPtr object)
{
    // Taken before the move empties `object`; the table's reference keeps the target alive while
    // the handle is written into it.
    GdiObject* raw = object.get();
    std::uint32_t value = Objects().Add(std::move(object));
    raw->handle = value;
    return value;
}

ObjectPtr GetObject(std::uint32_t value, DWORD type)
{
    ObjectPtr object = Objects().Get(value);
    // Type 0 accepts any kind. A live handle of the wrong kind gives the same null as an unknown
    // handle, so callers need one test.
    if (!object || (type != 0 && object->type != type)) return nullptr;
    return object;
}

namespace {

ObjectPtr MakePen(int style, int width, COLORREF color)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_PEN;
    PenData pen;
    pen.style = style & PS_STYLE_MASK;
    // Zero is kept as it is and drawn one pixel wide later; a negative width becomes 1.
    pen.width = width < 0 ? 1 : width;
    // Palette-index colours are turned into plain RGB here, so the drawing code does not meet
    // them.
    pen.color = ResolveColor(color);
    object->data = pen;
    return object;
}

ObjectPtr MakeBrush(int style, COLORREF color, int hatch)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    // The variant must hold a BrushData before brush() can return a pointer into it.
    object->data.emplace<BrushData>();
    BrushData* brush = object->brush();
    brush->style = style;
    brush->color = ResolveColor(color);
    brush->hatch = hatch;
    return object;
}

ObjectPtr MakeFont(const LOGFONTW& lf)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_FONT;
    object->data.emplace<FontData>();
    FontData* font = object->font();
    font->logFont = lf;
    font->desc = FontDescription(lf);
    return object;
}

LOGFONTW GuiFont()
{
    LOGFONTW lf;
    // A negative height asks for a character height of 12, where a positive one would mean the
    // cell height.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    const wchar_t face[] = L"宋体";
    // sizeof counts the terminating zero too, so the name arrives already terminated.
    std::memcpy(lf.lfFaceName, face, sizeof(face));
    return lf;
}

// Arrays run up to DC_PEN, the highest index used. Indexes the constructor does not fill keep a
// null object, which StockObject passes on.
struct StockTable {
    std::uint32_t handles[DC_PEN + 1] {};
    ObjectPtr objects[DC_PEN + 1];
    ObjectPtr defaultBitmap;

    StockTable()
    {
        auto put = [this](int index, ObjectPtr object) {
            // Marked before it enters the table, so no handle to it exists while DeleteObject
            // could still remove it.
            object->stock = true;
            objects[index] = object;
            handles[index] = AddObject(object);
        };
        put(WHITE_BRUSH, MakeBrush(BS_SOLID, RGB(255, 255, 255), 0));
        put(LTGRAY_BRUSH, MakeBrush(BS_SOLID, RGB(192, 192, 192), 0));
        put(GRAY_BRUSH, MakeBrush(BS_SOLID, RGB(128, 128, 128), 0));
        put(DKGRAY_BRUSH, MakeBrush(BS_SOLID, RGB(64, 64, 64), 0));
        put(BLACK_BRUSH, MakeBrush(BS_SOLID, RGB(0, 0, 0), 0));
        put(NULL_BRUSH, MakeBrush(BS_NULL, 0, 0));
        put(WHITE_PEN, MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
        put(BLACK_PEN, MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
        put(NULL_PEN, MakePen(PS_NULL, 1, 0));
        put(SYSTEM_FONT, MakeFont(GuiFont()));
        put(DEFAULT_GUI_FONT, MakeFont(GuiFont()));
        ObjectPtr dcBrush = MakeBrush(BS_SOLID, RGB(255, 255, 255), 0);
        // The flag makes BrushColor read the DC's own brush colour; the white given above is then
        // just the stored value that GetObjectW reports.
        dcBrush->brush()->dcBrush = true;
        put(DC_BRUSH, dcBrush);
        ObjectPtr dcPen = MakePen(PS_SOLID, 1, 0);
        dcPen->pen()->dcPen = true;
        put(DC_PEN, dcPen);
        put(DEFAULT_PALETTE, NewDefaultPalette());
        // This 1x1 bitmap has no public stock index; it is reached through StockObject(-1).
        defaultBitmap = NewBitmap(1, 1);
        defaultBitmap->stock = true;
        AddObject(defaultBitmap);
    }
};

StockTable& Stock()
{
    // Built on first use. The constructor calls AddObject, so the object table is complete before
    // this one and is destroyed after it.
    static StockTable table;
    return table;
}

}  // namespace

ObjectPtr StockObject(int index)
{
    if (index == -1) return Stock().defaultBitmap;
    // An index inside the range may still give null, where the table has no object for it.
    if (index < 0 || index > DC_PEN) return nullptr;
    return Stock().objects[index];
}

void* AllocatePixels(std::size_t bytes)
{
    // 2 MiB, so blocks from 4 MiB upwards take the aligned route and smaller ones plain malloc.
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    void* pixels = nullptr;
    if (bytes < 2 * kLargePage) {
        // Zero bytes are asked for as one, because malloc(0) may return null, which below would
        // count as running out of memory.
        pixels = std::malloc(bytes ? bytes : 1);
    } else if (posix_memalign(&pixels, kLargePage, bytes) == 0) {
        // Only a hint: where the system keeps large pages off, the memory stays as it is.
        madvise(pixels, bytes, MADV_HUGEPAGE);
    } else {
        pixels = nullptr;
    }
    if (!pixels) throw std::bad_alloc();
    return pixels;
}

void FreePixels(void* pixels)
{
    // free accepts blocks from malloc and from posix_memalign alike, so the caller need not know
    // which route AllocatePixels took.
    std::free(pixels);
}

ObjectPtr NewBitmap(int width, int height)
{
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BITMAP;
    object->data.emplace<BitmapData>();
    BitmapData* bitmap = object->bitmap();
    bitmap->width = width;
    bitmap->height = height;
    // Every pixel starts as opaque black.
    bitmap->storage.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    // The surface borrows the storage's memory and does not copy it: the storage must not be
    // resized or released while the surface is in use. Rows are packed, width * 4 bytes apart.
    bitmap->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->storage.data()),
                                                          CAIRO_FORMAT_RGB24, width, height, width * 4);
    return object;
}

COLORREF BrushColor(Dc& dc, const BrushData& brush)
{
    // For the DC brush the colour belongs to the DC, so one stock brush can show a different
    // colour in each DC.
    return brush.dcBrush ? dc.state.dcBrushColor : brush.color;
}

namespace {

// 8x8 hatch cell: true where the hatch line lies.
bool HatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    // Rows count downwards, so x == y is the diagonal that falls to the right, and x == 7 - y the
    // one that rises.
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
    }
}

}  // namespace

std::uint32_t BrushPixelAt(Dc& dc, const BrushData& brush, int sx, int sy)
{
    // C++ keeps the sign in %, so 8 is added before the second one: an offset of -3 gives -3, then
    // 5, and the cell continues unbroken left of and above the origin.
    int px = ((sx - dc.state.brushOrg.x - dc.origin.x) % 8 + 8) % 8;
    int py = ((sy - dc.state.brushOrg.y - dc.origin.y) % 8 + 8) % 8;
    if (brush.style == BS_HATCHED)
        return HatchBit(brush.hatch, px, py) ? ToPixel(brush.color) : ToPixel(dc.state.bkColor);
    if (brush.style == BS_PATTERN && brush.pattern) {
        int w = cairo_image_surface_get_width(brush.pattern);
        int h = cairo_image_surface_get_height(brush.pattern);
        // Same wrap as above with the pattern's own size in place of 8.
        int qx = ((sx - dc.state.brushOrg.x - dc.origin.x) % w + w) % w;
        int qy = ((sy - dc.state.brushOrg.y - dc.origin.y) % h + h) % h;
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(brush.pattern));
        // The pattern surface is RGB24, whose top byte carries no meaning, so opacity is forced.
        // The stride is in bytes, hence the division by 4.
        return 0xFF000000u | data[qy * (cairo_image_surface_get_stride(brush.pattern) / 4) + qx];
    }
    return ToPixel(BrushColor(dc, brush));
}

void SetBrushSource(Dc& dc, cairo_t* cr, const BrushData& brush)
{
    // Stays null for solid brushes, and for pattern brushes without a surface; those end in a
    // plain source colour.
    cairo_surface_t* tile = nullptr;
    if (brush.style == BS_HATCHED) {
        tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_surface_flush(tile);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
        int stride = cairo_image_surface_get_stride(tile) / 4;
        // Gaps between hatch lines take the background colour in OPAQUE mode; otherwise they are
        // written as transparent pixels and what lies beneath shows through.
        bool opaque = dc.state.bkMode == OPAQUE;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                data[y * stride + x] = HatchBit(brush.hatch, x, y) ? ToPixel(brush.color)
                                       : opaque                    ? ToPixel(dc.state.bkColor)
                                                                   : 0u;
        cairo_surface_mark_dirty(tile);
    } else if (brush.style == BS_PATTERN && brush.pattern) {
        // An extra reference, so that the destroy at the end is right for both a new tile and the
        // brush's own surface.
        tile = cairo_surface_reference(brush.pattern);
    }
    if (!tile) {
        SetSourceColor(cr, BrushColor(dc, brush));
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Tile pixels are to be copied exactly, not blended with their neighbours.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern matrix maps from drawing space to the tile, so the shift is negative: with origin
    // 100 and brush origin 4, surface column 104 reads tile column 0, as BrushPixelAt does.
    cairo_matrix_init_translate(&m, -(dc.origin.x + dc.state.brushOrg.x), -(dc.origin.y + dc.state.brushOrg.y));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // The context holds the pattern and the pattern holds the tile, so both local references can
    // be dropped.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

}  // namespace platform::gdi

using namespace platform::gdi;

platform::AnyGdiObject GetStockObject(int index)
{
    ObjectPtr object = StockObject(index);
    return object ? platform::AnyGdiObject(HGDIOBJ(object->handle)) : nullptr;
}

BOOL DeleteObject(platform::AnyGdiObject obj)
{
    ObjectPtr object = Objects().Get(obj.value);
    if (!object) return FALSE;
    // Deleting a stock object reports success and changes nothing, so callers may delete whatever
    // handle they were given.
    if (object->stock) return TRUE;
    // This drops the table's reference; code still holding an ObjectPtr keeps the object alive
    // after its handle is gone.
    Objects().Remove(obj.value);
    return TRUE;
}

DWORD GetObjectType(platform::AnyGdiObject obj)
{
    ObjectPtr object = Objects().Get(obj.value);
    return object ? object->type : 0;
}

int GetObjectW(platform::AnyGdiObject obj, int size, LPVOID out)
{
    ObjectPtr object = Objects().Get(obj.value);
    if (!object) return 0;
    // Shared ending for every kind: a null buffer asks for the size needed, a short buffer gets
    // the leading bytes, and a size of zero or less copies nothing and gives 0.
    auto give = [&](const auto& value) -> int {
        int need = static_cast<int>(sizeof(value));
        if (!out) return need;
        int n = size < need ? size : need;
        if (n <= 0) return 0;
        std::memcpy(out, &value, static_cast<size_t>(n));
        return n;
    };
    if (PenData* pen = object->pen()) {
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(pen->style);
        lp.lopnWidth.x = pen->width;
        lp.lopnColor = pen->color;
        return give(lp);
    }
    if (BrushData* brush = object->brush()) {
        LOGBRUSH lb;
        lb.lbStyle = static_cast<UINT>(brush->style);
        lb.lbColor = brush->color;
        lb.lbHatch = static_cast<ULONG_PTR>(brush->hatch);
        return give(lb);
    }
    if (FontData* font = object->font()) return give(font->logFont);
    if (BitmapData* bitmap = object->bitmap()) {
        BITMAP bm;
        bm.bmWidth = bitmap->width;
        bm.bmHeight = bitmap->height;
        bm.bmWidthBytes = bitmap->width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // A pixel pointer is given out for DIB sections; for other bitmaps the field is null.
        bm.bmBits = bitmap->dibSection ? bitmap->Pixels() : nullptr;
        // The caller's size chooses the structure: room for a DIBSECTION gets one, anything
        // smaller gets the plain BITMAP. This holds for a null buffer too.
        if (bitmap->dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds;
            ds.dsBm = bm;
            ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            ds.dsBmih.biWidth = bitmap->width;
            ds.dsBmih.biHeight = -bitmap->height;
            ds.dsBmih.biPlanes = 1;
            ds.dsBmih.biBitCount = 32;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap->width * bitmap->height * 4);
            return give(ds);
        }
        return give(bm);
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Styles above PS_INSIDEFRAME are left to ExtCreatePen.
    if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return HPEN(AddObject(MakePen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    if (!brush) return nullptr;
    bool geometric = (style & PS_GEOMETRIC) != 0;
    // Styles no pen can take: unknown ones, alternate dots on a geometric pen, a user style
    // without its dash lengths.
    constexpr DWORD UserStyle = 7;  // dash lengths given by the caller
    constexpr DWORD Alternate = 8;  // every other pixel, cosmetic pens only
    const DWORD kind = style & PS_STYLE_MASK;
    if (kind > Alternate || (geometric && kind == Alternate) || (kind == UserStyle && (styleCount == 0 || !styles)))
        return nullptr;
    // The width argument counts for geometric pens; a cosmetic pen is made one pixel wide whatever
    // was passed.
    ObjectPtr object = MakePen(static_cast<int>(style & PS_STYLE_MASK), geometric ? static_cast<int>(width) : 1,
                               brush->lbStyle == BS_NULL ? 0 : brush->lbColor);
    PenData* pen = object->pen();
    // A null brush makes a null pen: CurrentPen then finds no pen, and nothing is stroked.
    if (brush->lbStyle == BS_NULL) pen->style = PS_NULL;
    pen->geometric = geometric;
    pen->endCap = static_cast<int>(style & PS_ENDCAP_MASK);
    pen->join = static_cast<int>(style & PS_JOIN_MASK);
    return HPEN(AddObject(object));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return HBRUSH(AddObject(MakeBrush(BS_SOLID, color, 0)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    // HatchBit knows just this range and would leave any other hatch without lines.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    return HBRUSH(AddObject(MakeBrush(BS_HATCHED, color, hatch)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    ObjectPtr source = GetObject(bitmap.value, OBJ_BITMAP);
    if (!source) return nullptr;
    BitmapData* bits = source->bitmap();
    ObjectPtr object = MakeBrush(BS_PATTERN, 0, 0);
    // The brush keeps its own copy, so the bitmap may be deleted afterwards.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bits->width, bits->height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, bits->surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // BrushPixelAt reads this surface's memory directly, so Cairo's pending drawing has to be
    // finished first.
    cairo_surface_flush(copy);
    object->brush()->pattern = copy;
    return HBRUSH(AddObject(object));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Hands out the shared stock handle, not a new object; a later DeleteObject on it has no
    // effect.
    case BS_NULL: return HBRUSH(GetStockObject(NULL_BRUSH).value);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    default: return nullptr;
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font) return nullptr;
    return HFONT(AddObject(MakeFont(*font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with zero before narrowing: a plain cast to BYTE would turn a flag value of 256
    // into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Stops after LF_FACESIZE - 1 characters and does not write the last slot; a null face copies
    // nothing.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}
