// Internal state of the drawing layer: object tables, device contexts and the helpers the
// drawing sources share. Objects are shared_ptr-held so that a DC keeps drawing with an object
// the caller deleted while it was still selected, as Windows tolerates.
#pragma once

#include "platform/image.h"
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/wingdi.h"

namespace platform::gdi {

// ---- Handle tables ---------------------------------------------------------------------------

// Slots with generations: value = (generation << 20) | (index + 1). A stale value finds nothing.
template <class T>
class HandleTable {
public:
    std::uint32_t Add(std::shared_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(m_slots.size());
            if (index >= kMaxSlots) return 0;
            m_slots.push_back({});
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return (slot.generation << kIndexBits) | (index + 1);
    }

    std::shared_ptr<T> Get(std::uint32_t value) const
    {
        std::lock_guard lock(m_mutex);
        const Slot* slot = Find(value);
        return slot ? slot->object : nullptr;
    }

    std::shared_ptr<T> Remove(std::uint32_t value)
    {
        std::lock_guard lock(m_mutex);
        Slot* slot = const_cast<Slot*>(Find(value));
        if (!slot) return nullptr;
        std::shared_ptr<T> object = std::move(slot->object);
        slot->object.reset();
        slot->generation = (slot->generation + 1) & kGenerationMask;
        if (slot->generation == 0) slot->generation = 1;
        m_free.push_back((value & kIndexMask) - 1);
        m_removals.fetch_add(1, std::memory_order_release);
        return object;
    }

    // How many objects have left the table: an object found while this stays the same is
    // still the one its value names.
    std::uint64_t Removals() const { return m_removals.load(std::memory_order_acquire); }

private:
    static constexpr std::uint32_t kIndexBits = 20;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
    static constexpr std::uint32_t kMaxSlots = kIndexMask - 1;

    struct Slot {
        std::shared_ptr<T> object;
        std::uint32_t generation { 1 };
    };

    const Slot* Find(std::uint32_t value) const
    {
        std::uint32_t index = value & kIndexMask;
        if (index == 0 || index > m_slots.size()) return nullptr;
        const Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != (value >> kIndexBits)) return nullptr;
        return &slot;
    }

    mutable std::mutex m_mutex;
    std::atomic<std::uint64_t> m_removals { 0 };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
};

// ---- GDI objects -----------------------------------------------------------------------------

struct PenData {
    int style { PS_SOLID };
    int width { 1 };
    COLORREF color { 0 };
    bool geometric { false };
    int endCap { PS_ENDCAP_ROUND };
    int join { PS_JOIN_ROUND };
    bool dcPen { false };  // DC_PEN: colour comes from the DC
};

struct BrushData {
    int style { BS_SOLID };
    COLORREF color { 0 };
    int hatch { 0 };
    cairo_surface_t* pattern { nullptr };  // BS_PATTERN, owned reference
    bool dcBrush { false };
    ~BrushData()
    {
        if (pattern) cairo_surface_destroy(pattern);
    }
};

struct FontData {
    LOGFONTW logFont;
    PangoFontDescription* desc { nullptr };
    std::atomic<bool> metricsReady { false };  // metrics filled once; read without a lock after
    TEXTMETRICW metrics;
    ~FontData()
    {
        if (desc) pango_font_description_free(desc);
    }
};

// Pixel memory of bitmaps. A large one (a full-screen back buffer) is asked for in the
// processor's large pages: a one-pixel column through it touches one row per pixel, and in
// small pages each of those rows is a page of its own for the processor to look up.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels);
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { FreePixels(p); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

struct BitmapData {
    cairo_surface_t* surface { nullptr };  // RGB24: GDI bitmaps carry no alpha of their own
    int width { 0 };
    int height { 0 };
    int bitsPixel { 32 };
    bool dibSection { false };
    std::vector<std::uint32_t, PixelAllocator<std::uint32_t>> storage;
    ~BitmapData()
    {
        if (surface) cairo_surface_destroy(surface);
    }
    std::uint32_t* Pixels() const { return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)); }
    int StrideWords() const { return cairo_image_surface_get_stride(surface) / 4; }
};

struct PaletteData {
    std::vector<std::uint32_t> entries;  // COLORREF with the entry's flags in the high byte
};

struct RegionData {
    cairo_region_t* region { nullptr };
    ~RegionData()
    {
        if (region) cairo_region_destroy(region);
    }
};

struct GdiObject {
    DWORD type { 0 };  // OBJ_*
    bool stock { false };
    std::uint32_t handle { 0 };
    std::variant<std::monostate, PenData, BrushData, FontData, BitmapData, RegionData, PaletteData> data;

    PenData* pen() { return std::get_if<PenData>(&data); }
    BrushData* brush() { return std::get_if<BrushData>(&data); }
    FontData* font() { return std::get_if<FontData>(&data); }
    BitmapData* bitmap() { return std::get_if<BitmapData>(&data); }
    RegionData* region() { return std::get_if<RegionData>(&data); }
    PaletteData* palette() { return std::get_if<PaletteData>(&data); }
};
using ObjectPtr = std::shared_ptr<GdiObject>;

HandleTable<GdiObject>& Objects();
ObjectPtr GetObject(std::uint32_t value, DWORD type);
std::uint32_t AddObject(ObjectPtr object);
ObjectPtr StockObject(int index);
ObjectPtr NewBitmap(int width, int height);
ObjectPtr NewDefaultPalette();

// ---- Device contexts -------------------------------------------------------------------------

struct PrintJob;  // printer_dc.cpp

struct DcState {
    ObjectPtr pen;
    ObjectPtr brush;
    ObjectPtr font;
    ObjectPtr bitmap;
    COLORREF bkColor { RGB(255, 255, 255) };
    COLORREF textColor { RGB(0, 0, 0) };
    COLORREF dcBrushColor { RGB(255, 255, 255) };
    COLORREF dcPenColor { RGB(0, 0, 0) };
    int bkMode { OPAQUE };
    int rop2 { R2_COPYPEN };
    int polyFillMode { ALTERNATE };
    int stretchMode { BLACKONWHITE };
    int arcDirection { AD_COUNTERCLOCKWISE };
    UINT textAlign { TA_LEFT | TA_TOP };
    POINT viewportOrg;
    POINT windowOrg;
    POINT position;
    POINT brushOrg;
    cairo_region_t* clip { nullptr };  // device coordinates; null means no clip region

    DcState() = default;
    DcState(const DcState& other);
    DcState& operator=(const DcState& other);
    ~DcState();
};

struct Dc {
    HWND hwnd;
    bool memory { false };
    bool screen { false };  // GetDC(nullptr): measures and answers questions, draws nowhere
    // GetDC/GetWindowDC: finds its window again after a move, a resize or a new surface.
    bool follows { false };
    bool wholeWindow { false };
    bool classOwned { false };      // a CS_OWNDC or CS_CLASSDC DC: ReleaseDC leaves it
    bool held { false };            // a window DC in the held list, told to the display when idle
    std::atomic<bool> drewSinceShown { false };  // a window DC drew and the display was not told yet
    std::uint64_t layoutEpoch { 0 };  // WindowLayoutEpoch when the target was last taken
    cairo_surface_t* surface { nullptr };  // drawn surface; owned only through `ownSurface`
    cairo_surface_t* ownSurface { nullptr };
    POINT origin;                          // device (0,0) on the surface
    cairo_region_t* visible { nullptr };   // surface coordinates, null means the whole surface
    DcState state;
    std::vector<DcState> saved;
    // A printer DC: its pages are vector surfaces with no pixels to read back, so pixel
    // operations take the paths that only paint, as on white paper.
    std::shared_ptr<PrintJob> job;
    SIZE extent;  // a printer DC's device size

    ~Dc();

    bool Printer() const { return job != nullptr; }
    int Width() const { return job ? extent.cx : cairo_image_surface_get_width(surface); }
    int Height() const { return job ? extent.cy : cairo_image_surface_get_height(surface); }

    // Surface coordinates of a logical point.
    double SX(double x) const { return x - state.windowOrg.x + state.viewportOrg.x + origin.x; }
    double SY(double y) const { return y - state.windowOrg.y + state.viewportOrg.y + origin.y; }
    int OffsetX() const { return state.viewportOrg.x - state.windowOrg.x + origin.x; }
    int OffsetY() const { return state.viewportOrg.y - state.windowOrg.y + origin.y; }

    // The cairo context over the surface with the current clip (surface coordinates).
    cairo_t* Cairo();
    // Effective clip in surface coordinates (never null while the DC has a surface).
    const cairo_region_t* Clip();
    void ClipChanged() { m_clipDirty = true; }
    void SurfaceChanged();
    PangoLayout* Layout();
    // Font last set on Layout(); held so a font made after this one is deleted cannot take its place.
    ObjectPtr layoutFont;
    std::string layoutText;                  // UTF-8 text last set on Layout()
    void Touch(int x, int y, int w, int h);

private:
    cairo_t* m_cr { nullptr };
    cairo_region_t* m_clip { nullptr };
    PangoLayout* m_layout { nullptr };
    bool m_clipDirty { true };
    bool m_crClipDirty { true };
};
using DcPtr = std::shared_ptr<Dc>;

DcPtr GetDcPtr(HDC hdc);
// A text layout over `cr` with the font options and resolution every DC lays its texts out with.
PangoLayout* NewTextLayout(cairo_t* cr);
// Registers a DC made elsewhere (a printer DC) with the default drawing state.
HDC AddDc(DcPtr dc);
// A memory DC over `surface` (it takes it), outside the handle table: a blit source of our own.
DcPtr SurfaceDc(cairo_surface_t* surface);
// GetDeviceCaps of a printer DC.
int PrinterDeviceCaps(const Dc& dc, int index);

// ---- Shared drawing helpers ------------------------------------------------------------------

// Cairo's fixed-point coordinates overflow far beyond any surface; keep paths inside.
inline double Clamp(double v)
{
    constexpr double kLimit = 1 << 22;
    return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
}

// A COLORREF as drawn: PALETTEINDEX(i) reads the default palette (the layer draws in true
// colour, so palettes never change it); PALETTERGB and plain colours lose their flag byte.
COLORREF ResolveColor(COLORREF color);

inline std::uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF FromPixel(std::uint32_t p)
{
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}
inline void SetSourceColor(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Applies a two-operand raster operation (R2_*) per channel bit.
inline std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst)
{
    unsigned t = static_cast<unsigned>(rop - 1) & 15u;
    std::uint32_t r = 0;
    if (t & 8) r |= pen & dst;
    if (t & 4) r |= pen & ~dst;
    if (t & 2) r |= ~pen & dst;
    if (t & 1) r |= ~pen & ~dst;
    return r;
}

// Applies a three-operand raster operation (the high byte of a BitBlt ROP code).
inline std::uint32_t Rop3(std::uint32_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    unsigned t = (code >> 16) & 0xFF;
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(t & (1u << i))) continue;
        std::uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r;
}

// A raster operation with its pen or brush pixel fixed does one of four things to each
// destination bit (keep, invert, clear, set), so one AND and one XOR do all the bits at once.
// The result is opaque, as the layer writes every mixed pixel.
struct PixelMix {
    std::uint32_t keep { 0xFFFFFFFFu };
    std::uint32_t flip { 0 };
    std::uint32_t operator()(std::uint32_t d) const { return (d & keep) ^ flip; }
};
inline PixelMix MixFromResults(std::uint32_t overZero, std::uint32_t overOnes)
{
    return { (overZero ^ overOnes) & 0xFFFFFFu, (overZero & 0xFFFFFFu) | 0xFF000000u };
}
inline PixelMix MixOfRop2(int rop, std::uint32_t pen)
{
    return MixFromResults(Rop2(rop, pen, 0), Rop2(rop, pen, 0xFFFFFFFFu));
}
// The same for a block transfer's code with its pattern pixel fixed and no source read.
inline PixelMix MixOfRop3(std::uint32_t code, std::uint32_t pattern)
{
    return MixFromResults(Rop3(code, pattern, 0, 0), Rop3(code, pattern, 0, 0xFFFFFFFFu));
}

// A block transfer's code with its pattern pixel fixed, over source and destination: any
// function of two bits is a XOR of the terms 1, s, d and s AND d, each present or not.
struct SourceMix {
    std::uint32_t base { 0 };
    std::uint32_t bySource { 0 };
    std::uint32_t byDest { 0 };
    std::uint32_t byBoth { 0 };
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d) const
    {
        return base ^ (s & bySource) ^ (d & byDest) ^ (s & d & byBoth);
    }
};
inline SourceMix MixOfRop3WithSource(std::uint32_t code, std::uint32_t pattern)
{
    constexpr std::uint32_t kOnes = 0xFFFFFFFFu, kColour = 0xFFFFFFu;
    const std::uint32_t m00 = Rop3(code, pattern, 0, 0), m10 = Rop3(code, pattern, kOnes, 0);
    const std::uint32_t m01 = Rop3(code, pattern, 0, kOnes), m11 = Rop3(code, pattern, kOnes, kOnes);
    return { (m00 & kColour) | 0xFF000000u, (m00 ^ m10) & kColour, (m00 ^ m01) & kColour,
             (m00 ^ m01 ^ m10 ^ m11) & kColour };
}

// Raster operations over solid inks run span by span over the surface's rows; tests switch
// that off to compare with the general per-pixel path.
void UseRasterSpans(bool on);
bool RasterSpans();

// A system colour (COLOR_*), from the window core when it is linked in.
COLORREF SystemColor(int index);
// The virtual screen's size, from the window core when it is linked in.
SIZE ScreenSize();

// Where a brush paints: a colour, or a pattern anchored at the brush origin.
COLORREF BrushColor(Dc& dc, const BrushData& brush);
void SetBrushSource(Dc& dc, cairo_t* cr, const BrushData& brush);
std::uint32_t BrushPixelAt(Dc& dc, const BrushData& brush, int sx, int sy);

// Fills a path built by `path` (surface coordinates) with a colour or brush under the DC's
// raster operation. `stroke` non-null strokes instead, after it sets the line parameters.
struct Ink {
    COLORREF color { 0 };
    const BrushData* brush { nullptr };
    int rop { 0 };  // 0: the DC's ROP2
};
void Render(Dc& dc, const Ink& ink, const std::function<void(cairo_t*)>& path, cairo_fill_rule_t rule,
            const std::function<void(cairo_t*)>& stroke = nullptr);

// Runs `fn(box)` over the clip's rectangles inside the surface rectangle (x, y, w, h), in the
// region's order (top to bottom, left to right). A clip of one rectangle, the common case, is cut
// without building a region.
template <class Fn>
void ForEachClipBox(Dc& dc, int x, int y, int w, int h, Fn&& fn)
{
    if (w <= 0 || h <= 0) return;
    const cairo_region_t* clip = dc.Clip();
    const int n = cairo_region_num_rectangles(clip);
    if (n == 1) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(clip, 0, &c);
        const long long x0 = std::max<long long>(x, c.x), y0 = std::max<long long>(y, c.y);
        const long long x1 = std::min<long long>(static_cast<long long>(x) + w, static_cast<long long>(c.x) + c.width);
        const long long y1 = std::min<long long>(static_cast<long long>(y) + h, static_cast<long long>(c.y) + c.height);
        if (x1 <= x0 || y1 <= y0) return;
        const cairo_rectangle_int_t box { static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                          static_cast<int>(y1 - y0) };
        fn(box);
        return;
    }
    if (n == 0) return;
    cairo_region_t* area = cairo_region_copy(clip);
    const cairo_rectangle_int_t r { x, y, w, h };
    cairo_region_intersect_rectangle(area, &r);
    const int boxes = cairo_region_num_rectangles(area);
    for (int i = 0; i < boxes; ++i) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(area, i, &c);
        fn(static_cast<const cairo_rectangle_int_t&>(c));
    }
    cairo_region_destroy(area);
}

// Runs `fn(x0, x1, y)` over every clip span inside the surface rectangle.
void ForEachClipSpan(Dc& dc, int x, int y, int w, int h, const std::function<void(int, int, int)>& fn);

// Regions.
cairo_region_t* RegionFromPolygons(const POINT* pts, const INT* counts, int polygons, int fillMode);
cairo_region_t* RegionFromEllipse(int left, int top, int right, int bottom, int rw, int rh);

// Text.
PangoFontDescription* FontDescription(const LOGFONTW& lf);
// Plain lines (printable ASCII in one font) are shaped without a layout; tests switch it off
// to draw the same text the layout's way. Either call forgets the lines the thread kept.
void UsePlainLines(bool on);
std::size_t PlainLinesKept();  // lines shaped that way and kept by this thread
// A plain line in a font whose characters do not change with their neighbours is put together
// from its characters shaped one by one; tests switch it off to compare with shaping it whole.
void UseCharTables(bool on);
bool CharTablesTaken();  // whether a font of this thread puts its lines together so
// Plain lines at whole pixels and kept layouts' lines, on image surfaces, are drawn from glyph
// images kept per thread, laid with pixman as Cairo lays them; tests switch it off to compare
// with Cairo's drawing.
void UseLaidGlyphs(bool on);
std::size_t GlyphsLaid();     // glyph images this thread keeps
std::size_t KeptLinesLaid();  // kept layouts' lines this thread has drawn so, ever
// Each thread keeps the layouts of the lines it measures and draws again, and DrawTextW's
// breaking of texts into lines, for each font description; tests switch it off to compare with
// laying each text out anew. Either call forgets what the thread kept.
void UseKeptLayouts(bool on);
std::size_t KeptLayouts();  // line layouts this thread keeps
std::size_t KeptBreaks();   // texts broken into lines that this thread keeps
std::string MapFaceName(const std::wstring& face);

// How DrawTextW places its lines (surface-independent, logical coordinates).
struct TextLine {
    std::wstring text;
    int underline { -1 };  // character marked by a '&' prefix
    int x { 0 };
    int y { 0 };
    int width { 0 };
};
struct TextLayout {
    std::vector<TextLine> lines;
    int lineHeight { 0 };
    int width { 0 };   // widest line
    int height { 0 };  // all lines
};
TextLayout LayoutText(HDC hdc, std::wstring_view text, const RECT& rect, UINT format);

// Encoder for a save: the format GUID when given, else the file extension (png, bmp, jpg/jpeg).
bool ImageFormatFor(const WCHAR* file, const GUID* format, platform::ImageFormat& out);

// The header of a 32-bit top-down DIB of the given size.
inline BITMAPINFO TopDownInfo32(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

}  // namespace platform::gdi
