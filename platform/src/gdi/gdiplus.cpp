// GDI+-shaped drawing over Cairo.
//
// Shapes use GDI+'s convention that pixel centres sit on integer coordinates (a half-pixel
// shift against Cairo); images and text are placed on the pixel grid as GDI+ places them.
#include "platform/gdiplus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <unordered_set>

#include "gdi_internal.h"
#include "icons.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "platform/window_surface.h"

namespace Gdiplus {

// Encoder identifiers that callers pass to Image::Save. ImageFormatFor compares them as whole
// values, so each must stay distinct from the others, and a new one has no effect until a branch
// for it is added there.
const CLSID ImageFormatPNG { 0x7665B001, 0x0001, 0x4E50, { 'V', 'E', 'K', 'O', 'P', 'N', 'G', 0 } };
const CLSID ImageFormatBMP { 0x7665B001, 0x0002, 0x4D42, { 'V', 'E', 'K', 'O', 'B', 'M', 'P', 0 } };
const CLSID ImageFormatJPEG { 0x7665B001, 0x0003, 0x4A50, { 'V', 'E', 'K', 'O', 'J', 'P', 'G', 0 } };

// Nothing is initialised here: the call just hands out a non-zero token and reports success. A
// null token pointer is accepted.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, void*)
{
    if (token) *token = 1;
    return Ok;
}

// Startup acquires nothing, so there is nothing to release, and images and graphics still alive
// keep working after this call.
void GdiplusShutdown(ULONG_PTR) {}

namespace {

// Turns a Cairo pixel, whose colour channels are already multiplied by alpha, into straight ARGB.
// Adding a / 2 rounds to nearest: with alpha 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128.
// The cap at 255 stops a channel larger than its alpha from spilling into the next channel's bits.
std::uint32_t Unpremultiply(std::uint32_t p)
{
    unsigned a = p >> 24;
    // With alpha zero the colour cannot be recovered, and the division below would be by zero.
    if (a == 0) return 0;
    if (a == 255) return p;
    auto un = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// The inverse of Unpremultiply, rounded to nearest: 128 at alpha 128 gives (128 * 128 + 127) / 255
// = 64. Low alphas lose colour for good: 100 at alpha 1 gives 227 / 255 = 0, so it reads back as
// 0.
std::uint32_t Premultiply(std::uint32_t p)
{
    unsigned a = p >> 24;
    auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
    return (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
}

// Copies a 32-bit image surface into a tightly packed buffer of straight ARGB pixels. The surface
// is only read, and the result shares no memory with it.
platform::PixelBuffer ToPixels(cairo_surface_t* s)
{
    // Cairo may still hold drawing that has not reached the pixel memory, so the flush must come
    // before the data is read.
    cairo_surface_flush(s);
    platform::PixelBuffer out;
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // The stride is in bytes. Dividing by 4 turns it into pixels, so rows are stepped by the
    // surface's own row length and not by the picture's width.
    int stride = cairo_image_surface_get_stride(s) / 4;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = Unpremultiply(data[y * stride + x]);
    return out;
}

// Builds the font description shared by drawing, measuring and path outlines, so all three pick
// the same face. The caller owns the result and must release it with pango_font_description_free.
// Underline and strikeout are not part of a description, so MakeLayout adds those.
PangoFontDescription* Describe(const std::wstring& family, REAL pixels, INT style)
{
    PangoFontDescription* desc = pango_font_description_new();
    std::string mapped = platform::gdi::MapFaceName(family);
    // Pango tries a comma-separated family list in order, so this adds a fallback for glyphs the
    // mapped face lacks. The bold test below compares against the list with this suffix already
    // attached, so the two steps cannot be swapped.
    if (mapped != "AR PL UMing CN") mapped += ",AR PL UMing CN";
    // Bold Latin letters of the CJK faces from a face with a bold of its own, as GDI text takes them.
    if ((style & FontStyleBold) && (mapped == "AR PL UMing CN" || mapped == "WenQuanYi Zen Hei,AR PL UMing CN"))
        mapped = "Liberation Sans," + mapped;
    pango_font_description_set_family(desc, mapped.c_str());
    pango_font_description_set_weight(desc, (style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, unaffected by the context's resolution, and Pango
    // counts PANGO_SCALE (1024) steps to a unit: 16 pixels become 16384. Sizes under one pixel are
    // raised to one.
    pango_font_description_set_absolute_size(desc, std::max<REAL>(pixels, 1) * PANGO_SCALE);
    return desc;
}

// A Pango layout for a string, wrapped and aligned as a StringFormat asks within `width`.
PangoLayout* MakeLayout(cairo_t* cr, const WCHAR* text, INT length, PangoFontDescription* desc, INT style,
                        const StringFormat* format, double width)
{
    // The caller owns the returned layout and must release it with g_object_unref. The layout
    // keeps its own copy of the description, so desc stays the caller's to free.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96.0);
    pango_layout_set_font_description(layout, desc);
    // A negative length means the text ends at its terminating zero; otherwise exactly that many
    // characters are taken.
    std::wstring_view view(text, length < 0 ? std::wcslen(text) : static_cast<size_t>(length));
    std::string utf8 = platform::WideToUtf8(view);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (style & (FontStyleUnderline | FontStyleStrikeout)) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (style & FontStyleUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (style & FontStyleStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        // The layout takes its own reference to the list, and the list owns the attributes
        // inserted into it, so one unref here is enough.
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    // Without a positive width there is no box to wrap or align in, so the format is ignored here.
    // Callers that anchor text at a point pass 0 and do the horizontal alignment with PointLeft.
    if (width > 0) {
        bool noWrap = format && (format->GetFormatFlags() & StringFormatFlagsNoWrap);
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        if (noWrap || (format && format->GetTrimming() == StringTrimmingEllipsisCharacter))
            pango_layout_set_ellipsize(layout, format && format->GetTrimming() == StringTrimmingEllipsisCharacter
                                                   ? PANGO_ELLIPSIZE_END
                                                   : PANGO_ELLIPSIZE_NONE);
        if (!noWrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        StringAlignment a = format ? format->GetAlignment() : StringAlignmentNear;
        pango_layout_set_alignment(layout, a == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                           : a == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
    }
    return layout;
}

// Top-left where a layout goes inside a rectangle, by the line alignment.
double LayoutTop(PangoLayout* layout, const RectF& rect, const StringFormat* format)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    StringAlignment v = format ? format->GetLineAlignment() : StringAlignmentNear;
    if (rect.Height <= 0 || v == StringAlignmentNear) return rect.Y;
    if (v == StringAlignmentCenter) return rect.Y + (rect.Height - logical.height) / 2.0;
    return rect.Y + rect.Height - logical.height;
}

// Horizontal start for a point-anchored string, where alignment is about the point.
double PointLeft(PangoLayout* layout, REAL x, const StringFormat* format)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    StringAlignment a = format ? format->GetAlignment() : StringAlignmentNear;
    if (a == StringAlignmentCenter) return x - logical.width / 2.0;
    if (a == StringAlignmentFar) return x - logical.width;
    return x;
}

// Adds an elliptical arc for the bounding box x, y, w, h by drawing on a unit circle that the
// matrix stretches over the box. Angles are in degrees and grow clockwise, since y points down. If
// the path has a current point, Cairo joins it to the arc's start with a straight line, which the
// pie methods rely on. A box with no width or height adds nothing.
void ArcPath(cairo_t* cr, double x, double y, double w, double h, double start, double sweep)
{
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    double a0 = start * M_PI / 180, a1 = (start + sweep) * M_PI / 180;
    // The direction needs its own call because cairo_arc raises an end angle below the start by
    // full turns. A sweep of -90 from 0 would come out as 270 degrees the other way round.
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, a0, a1);
    else
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    // Points are transformed as they are added, so the ellipse keeps its shape after the restore,
    // while a later stroke is made with an unstretched pen.
    cairo_restore(cr);
}

}  // namespace

// ---- Fonts and formats -----------------------------------------------------------------------

FontFamily::FontFamily(const WCHAR* name, void*) : m_name(name ? name : L"") {}

// The buffer must hold LF_FACESIZE characters. Longer names are cut to LF_FACESIZE - 1 so that the
// terminating zero still fits.
Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], WCHAR) const
{
    if (!name) return InvalidParameter;
    size_t n = std::min<size_t>(m_name.size(), LF_FACESIZE - 1);
    std::wmemcpy(name, m_name.data(), n);
    name[n] = 0;
    return Ok;
}

// A null family becomes an empty name. A size of zero or less is recorded in the status, and the
// object is still built, so callers learn of it by asking for the status.
Font::Font(const WCHAR* family, REAL emSize, INT style, Unit unit, void*)
    : m_family(family ? family : L""), m_size(emSize), m_style(style), m_unit(unit)
{
    if (emSize <= 0) m_status = InvalidParameter;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : Font(family ? family->Name().c_str() : L"", emSize, style, unit)
{
}

// Takes over the face, size and style of a GDI font, with the size in pixels, so PixelSize returns
// it unscaled. If the handle yields no LOGFONTW, only the status is set.
Font::Font(HDC, HFONT font)
{
    LOGFONTW lf;
    if (!GetObjectW(font, sizeof(lf), &lf)) {
        m_status = InvalidParameter;
        return;
    }
    // The face name is a fixed array, so the length is bounded in case it fills the array with no
    // terminating zero.
    m_family.assign(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    // A negative lfHeight is used by its magnitude, so -16 gives 16 pixels, and zero, which asks
    // for a default height, becomes 12.
    m_size = static_cast<REAL>(lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight ? lf.lfHeight : 12));
    m_unit = UnitPixel;
    m_style = (lf.lfWeight >= FW_BOLD ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
              (lf.lfUnderline ? FontStyleUnderline : 0) | (lf.lfStrikeOut ? FontStyleStrikeout : 0);
}

// Converts the size to pixels through the number of units in an inch: 72 points, 25.4 millimetres
// or 300 document units. At 96 DPI a 9 point font is 9 * 96 / 72 = 12 pixels. Any other unit is
// taken to be pixels already.
REAL Font::PixelSize() const
{
    double dpi = platform::GetScreenDpi();
    switch (m_unit) {
    case UnitPoint: return static_cast<REAL>(m_size * dpi / 72.0);
    case UnitInch: return static_cast<REAL>(m_size * dpi);
    case UnitMillimeter: return static_cast<REAL>(m_size * dpi / 25.4);
    case UnitDocument: return static_cast<REAL>(m_size * dpi / 300.0);
    default: return m_size;
    }
}

// One shared object, built on first use and kept until exit. Callers borrow it and must not delete
// it.
const StringFormat* StringFormat::GenericDefault()
{
    static StringFormat format;
    return &format;
}

// Shared in the same way as GenericDefault, but with clipping to the layout rectangle turned off.
const StringFormat* StringFormat::GenericTypographic()
{
    static StringFormat format(StringFormatFlagsNoClip);
    return &format;
}

// ---- Paths -----------------------------------------------------------------------------------

GraphicsPath::GraphicsPath()
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    m_cr = cairo_create(s);
    cairo_surface_destroy(s);
}

GraphicsPath::~GraphicsPath() { cairo_destroy(m_cr); }

// Continues the open figure when there is one, so the gap from its last point to x1, y1 is bridged
// by a line. Right after StartFigure there is no current point, and the line begins a new figure.
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (cairo_has_current_point(m_cr))
        cairo_line_to(m_cr, x1, y1);
    else
        cairo_move_to(m_cr, x1, y1);
    cairo_line_to(m_cr, x2, y2);
    return Ok;
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    if (!points || count < 2) return InvalidParameter;
    // Each segment starts where the last one ended, so the figure stays connected: three points
    // make two AddLine calls.
    for (INT i = 0; i + 1 < count; ++i) AddLine(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y);
    return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    cairo_new_sub_path(m_cr);
    cairo_rectangle(m_cr, rect.X, rect.Y, rect.Width, rect.Height);
    return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    // Drops the current point first. Without this the arc would be joined to the previous figure
    // by a straight line.
    cairo_new_sub_path(m_cr);
    ArcPath(m_cr, x, y, width, height, 0, 360);
    cairo_close_path(m_cr);
    return Ok;
}

// Leaves the current point alone, so consecutive arcs are linked by straight lines. Four corner
// arcs followed by CloseFigure thus make a rounded rectangle.
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    ArcPath(m_cr, x, y, width, height, startAngle, sweepAngle);
    return Ok;
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    // The count is checked before points[0] is read, and fewer than three points are refused
    // because they enclose no area.
    if (!points || count < 3) return InvalidParameter;
    cairo_move_to(m_cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
    cairo_close_path(m_cr);
    return Ok;
}

// Adds the outlines of the glyphs to the path, so text can be stroked or filled like any other
// shape. emSize is used directly as pixels, with no unit conversion. Wrapping and horizontal
// alignment happen inside the layout, over the rectangle's width, and LayoutTop supplies the
// vertical position.
Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const RectF& layoutRect, const StringFormat* format)
{
    if (!text || !family || emSize <= 0) return InvalidParameter;
    PangoFontDescription* desc = Describe(family->Name(), emSize, style);
    PangoLayout* layout = MakeLayout(m_cr, text, length, desc, style, format, layoutRect.Width);
    // Pango places the layout's top-left corner at the current point, so the move must come right
    // before the outlines are added.
    cairo_move_to(m_cr, layoutRect.X, LayoutTop(layout, layoutRect, format));
    pango_cairo_layout_path(m_cr, layout);
    g_object_unref(layout);
    pango_font_description_free(desc);
    return Ok;
}

// The layout gets width 0 and therefore neither wraps nor aligns; PointLeft shifts the start so
// that the alignment is about the origin. origin.Y is the top of the text.
Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const PointF& origin, const StringFormat* format)
{
    if (!text || !family || emSize <= 0) return InvalidParameter;
    PangoFontDescription* desc = Describe(family->Name(), emSize, style);
    PangoLayout* layout = MakeLayout(m_cr, text, length, desc, style, format, 0);
    cairo_move_to(m_cr, PointLeft(layout, origin.X, format), origin.Y);
    pango_cairo_layout_path(m_cr, layout);
    g_object_unref(layout);
    pango_font_description_free(desc);
    return Ok;
}

// Forgets the current point but keeps the figures added so far, so that the next line or arc is
// not joined to them.
Status GraphicsPath::StartFigure()
{
    cairo_new_sub_path(m_cr);
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    cairo_close_path(m_cr);
    return Ok;
}

// Discards all figures, leaving the object ready for reuse.
Status GraphicsPath::Reset()
{
    cairo_new_path(m_cr);
    return Ok;
}

// Bounds of the geometry alone, with no allowance for a pen's width. An empty path gives a
// rectangle of zeros.
Status GraphicsPath::GetBounds(RectF* bounds) const
{
    if (!bounds) return InvalidParameter;
    double x1, y1, x2, y2;
    cairo_path_extents(m_cr, &x1, &y1, &x2, &y2);
    *bounds = RectF(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2 - x1), static_cast<REAL>(y2 - y1));
    return Ok;
}

// ---- Images ----------------------------------------------------------------------------------

namespace {

// Every image that exists, for FromAddress. Images are made and freed on any thread.
struct LiveImages {
    std::mutex lock;
    std::unordered_set<const Image*> images;
};

LiveImages& Live()
{
    static LiveImages* live = new LiveImages;  // outlives images freed at exit
    return *live;
}

}  // namespace

// Registration happens in the base constructor, so an image whose loading later fails is still
// found by FromAddress until it is deleted.
Image::Image()
{
    LiveImages& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.images.insert(this);
}

Image::~Image()
{
    {
        // The address leaves the registry before the surface goes, so FromAddress cannot hand out
        // an image whose surface is already released. The inner scope frees the lock before the
        // surface is destroyed.
        LiveImages& live = Live();
        std::lock_guard<std::mutex> hold(live.lock);
        live.images.erase(this);
    }
    if (m_surface) cairo_surface_destroy(m_surface);
}

// Turns a number back into an image only if an image is registered at that address. The candidate
// pointer is compared and not dereferenced, so any number may be passed, zero included; unknown
// ones give null. Ownership does not change.
Image* Image::FromAddress(std::uintptr_t address)
{
    LiveImages& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    const auto* image = reinterpret_cast<const Image*>(address);
    return live.images.count(image) ? const_cast<Image*>(image) : nullptr;
}

// Takes over the caller's reference to an image surface and drops the one held before. Width and
// height are cached here, so a surface must be replaced through this method to keep them in step.
// Null leaves an empty image of size 0 by 0.
void Image::Adopt(cairo_surface_t* surface)
{
    if (m_surface) cairo_surface_destroy(m_surface);
    m_surface = surface;
    m_width = surface ? cairo_image_surface_get_width(surface) : 0;
    m_height = surface ? cairo_image_surface_get_height(surface) : 0;
}

Image* Image::FromFile(const WCHAR* file, BOOL useIcm)
{
    return Bitmap::FromFile(file, useIcm);
}

// The file name is required even when an encoder is given, as it is also the target. The format is
// settled before any pixels are converted, so an unknown one costs nothing and writes no file.
Status Image::Save(const WCHAR* file, const CLSID* encoder, const void*)
{
    if (!file || !m_surface) return InvalidParameter;
    platform::ImageFormat format;
    if (!platform::gdi::ImageFormatFor(file, encoder, format)) return UnknownImageFormat;
    if (!platform::SaveImageFile(ToPixels(m_surface), format, platform::WideToUtf8(file))) return Win32Error;
    return Ok;
}

// Storage is ARGB32 whatever pixel format is asked for, and the new picture starts fully
// transparent.
Bitmap::Bitmap(INT width, INT height, PixelFormat)
{
    // The product is taken in 64 bits so that large sides cannot overflow. The limit is 2^28
    // pixels, or 1 GiB at four bytes each: 16384 by 16384 just passes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28)) {
        m_status = InvalidParameter;
        return;
    }
    Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Bitmap::Bitmap(const WCHAR* file, BOOL)
{
    platform::PixelBuffer pixels = file ? platform::LoadImageFile(platform::WideToUtf8(file)) : platform::PixelBuffer {};
    // No pixels means either that no name was given or that loading failed, and the status tells
    // the two apart. The bitmap then has no surface, which the other methods check for.
    if (pixels.empty()) {
        m_status = file ? FileNotFound : InvalidParameter;
        return;
    }
    Adopt(platform::gdi::SurfaceFromPixels(pixels));
}

// Makes an independent copy, so later changes to the GDI bitmap and to this one do not affect each
// other.
Bitmap::Bitmap(HBITMAP bitmap, HPALETTE)
{
    platform::gdi::ObjectPtr object = platform::gdi::GetObject(bitmap.value, OBJ_BITMAP);
    if (!object) {
        m_status = InvalidParameter;
        return;
    }
    platform::gdi::BitmapData* bm = object->bitmap();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm->width, bm->height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, bm->surface, 0, 0);
    // The source operator copies pixels as they are, alpha included, where the default operator
    // would blend them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    Adopt(s);
}

// Both factories return a new object that the caller must delete. It is returned even when loading
// failed, so the status has to be checked and not just the pointer.
Bitmap* Bitmap::FromFile(const WCHAR* file, BOOL useIcm) { return new Bitmap(file, useIcm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }

// Hands out a private copy of the rectangle in the requested format and not the surface's own
// memory. The copy stays valid until UnlockBits, which writes it back if the lock was for writing.
// One lock may be held at a time; a second attempt gives WrongState and leaves the first intact.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    if (!m_surface || !data || m_lock) return m_lock ? WrongState : InvalidParameter;
    if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB)
        return InvalidParameter;
    Rect r = rect ? *rect : Rect(0, 0, m_width, m_height);
    // The rectangle must be non-empty and lie wholly inside the picture. It is not trimmed to fit.
    if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > m_width || r.Y + r.Height > m_height)
        return InvalidParameter;
    auto lock = std::make_unique<Lock>();
    lock->rect = r;
    lock->flags = flags;
    lock->buffer.resize(static_cast<size_t>(r.Width) * r.Height);
    cairo_surface_flush(m_surface);
    auto* src = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
    int stride = cairo_image_surface_get_stride(m_surface) / 4;
    // The surface is premultiplied, so PARGB is a plain copy while the other two formats need
    // straight colour.
    bool straight = format != PixelFormat32bppPARGB;
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) {
            // Pixels are copied out whatever the flags say, so a caller locking for writing who
            // changes only some of them keeps the rest.
            std::uint32_t p = src[(r.Y + y) * stride + r.X + x];
            if (straight) p = Unpremultiply(p);
            if (format == PixelFormat32bppRGB) p |= 0xFF000000u;
            lock->buffer[static_cast<size_t>(y) * r.Width + x] = p;
        }
    data->Width = static_cast<UINT>(r.Width);
    data->Height = static_cast<UINT>(r.Height);
    // Rows are packed with no padding, and the stride belongs to the locked rectangle and not to
    // the picture: a rectangle 10 wide gives 40 bytes.
    data->Stride = r.Width * 4;
    data->PixelFormat = format;
    data->Scan0 = lock->buffer.data();
    // Moving the pointer does not move the Lock it owns, so the Scan0 given to the caller stays
    // valid.
    m_lock = std::move(lock);
    return Ok;
}

// Ends the lock, and for a write lock first converts the copy back to premultiplied pixels. The
// rectangle comes from the stored lock, but the pixel format is read from data, so callers must
// hand back the structure LockBits filled in.
Status Bitmap::UnlockBits(BitmapData* data)
{
    // Scan0 identifies the lock. A structure from an earlier lock or another bitmap is refused,
    // and the current lock stays in force.
    if (!m_lock || !data || data->Scan0 != m_lock->buffer.data()) return WrongState;
    if (m_lock->flags & ImageLockModeWrite) {
        const Rect& r = m_lock->rect;
        auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
        int stride = cairo_image_surface_get_stride(m_surface) / 4;
        bool straight = data->PixelFormat != PixelFormat32bppPARGB;
        for (int y = 0; y < r.Height; ++y)
            for (int x = 0; x < r.Width; ++x) {
                std::uint32_t p = m_lock->buffer[static_cast<size_t>(y) * r.Width + x];
                // The top byte carries no meaning in this format, so whatever the caller left
                // there is replaced by full opacity.
                if (data->PixelFormat == PixelFormat32bppRGB) p |= 0xFF000000u;
                dst[(r.Y + y) * stride + r.X + x] = straight ? Premultiply(p) : p;
            }
        // The pixels were changed behind Cairo's back, and this makes it drop anything it cached
        // from the surface.
        cairo_surface_mark_dirty(m_surface);
    }
    m_lock.reset();
    return Ok;
}

// Returns straight colour. For a pixel with low alpha this can differ from what SetPixel was
// given, because the stored form is premultiplied.
Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!m_surface || !color || x < 0 || y < 0 || x >= m_width || y >= m_height) return InvalidParameter;
    cairo_surface_flush(m_surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
    *color = Color(Unpremultiply(data[y * (cairo_image_surface_get_stride(m_surface) / 4) + x]));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return InvalidParameter;
    // Pending drawing has to land before the direct write, or it could later cover the new pixel.
    // The dirty mark after the write limits Cairo's refresh to that one pixel.
    cairo_surface_flush(m_surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
    data[y * (cairo_image_surface_get_stride(m_surface) / 4) + x] = Premultiply(color.GetValue());
    cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
    return Ok;
}

// Flattens the picture onto a background colour and returns the result as a new GDI bitmap. The
// picture itself is unchanged.
Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) const
{
    if (!m_surface || !out) return InvalidParameter;
    platform::gdi::ObjectPtr object = platform::gdi::NewBitmap(m_width, m_height);
    platform::gdi::BitmapData* bm = object->bitmap();
    cairo_surface_flush(m_surface);
    auto* src = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
    int stride = cairo_image_surface_get_stride(m_surface) / 4;
    std::uint32_t bg = Premultiply(background.GetValue());
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            std::uint32_t s = src[y * stride + x];
            // Source-over on premultiplied values: each result channel is s + bg * (255 - alpha) /
            // 255. Half-opaque grey, stored as 64 with alpha 128, over opaque white gives 64 + 127
            // = 191. The loop treats alpha as a fourth channel, here 128 + 127 = 255, so an opaque
            // background gives an opaque result.
            unsigned inv = 255 - (s >> 24);
            std::uint32_t r = 0;
            for (int shift = 0; shift < 32; shift += 8)
                r |= std::min(255u, ((s >> shift) & 0xFF) + (((bg >> shift) & 0xFF) * inv + 127) / 255) << shift;
            bm->storage[static_cast<size_t>(y) * m_width + x] = r;
        }
    cairo_surface_mark_dirty(bm->surface);
    *out = HBITMAP(platform::gdi::AddObject(object));
    return Ok;
}

// ---- Graphics --------------------------------------------------------------------------------

Graphics::Graphics(HDC hdc)
{
    platform::gdi::DcPtr dc = platform::gdi::GetDcPtr(hdc);
    if (!dc) {
        m_status = InvalidParameter;
        return;
    }
    // Holding the shared pointer keeps the device context alive for as long as this object draws.
    m_keepAlive = dc;
    m_cr = cairo_create(dc->surface);
    const cairo_region_t* clip = dc->Clip();
    int n = cairo_region_num_rectangles(clip);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, i, &r);
        // All rectangles go into one path so that a single clip covers their union. Clipping one
        // by one would leave only their intersection.
        cairo_rectangle(m_cr, r.x, r.y, r.width, r.height);
    }
    // An empty region must hide everything, so a rectangle with no area becomes the clip.
    if (n == 0) cairo_rectangle(m_cr, 0, 0, 0, 0);
    cairo_clip(m_cr);
    // The translation comes after the clip because the region's rectangles are applied in surface
    // coordinates, while drawing calls are shifted by the offset.
    cairo_translate(m_cr, dc->OffsetX(), dc->OffsetY());
    SetSmoothingMode(SmoothingModeDefault);
}

// The Cairo context takes its own reference to the surface, so the pixels outlast the Image if
// that is deleted first.
Graphics::Graphics(Image* image)
{
    if (!image || !image->Surface()) {
        m_status = InvalidParameter;
        return;
    }
    m_cr = cairo_create(image->Surface());
    SetSmoothingMode(SmoothingModeDefault);
}

Graphics::~Graphics()
{
    if (m_cr) {
        // Pushes finished drawing into the pixel memory, for code that reads it directly
        // afterwards.
        cairo_surface_flush(cairo_get_target(m_cr));
        cairo_destroy(m_cr);
    }
}

// Antialiasing is on for just the two modes named here and off for the rest, the constructor's
// default included. It governs shapes and clip edges; text takes its setting from the rendering
// hint.
Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    if (!m_cr) return InvalidParameter;
    m_smoothing = mode;
    bool smooth = mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality;
    cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode)
{
    // Relies on the enumeration running in order from Default to HighQualityBicubic. A value
    // outside that range leaves the current mode in place.
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return InvalidParameter;
    m_interpolation = mode;
    return Ok;
}

// Only remembered here; the rectangle form of DrawString reads it when it draws.
Status Graphics::SetTextRenderingHint(TextRenderingHint hint)
{
    m_textHint = hint;
    return Ok;
}

// Starts a drawing step with an empty path and saved state. A shape that is outlined gets the
// half-pixel shift: a one-pixel line at y = 3 then covers 3.0 to 4.0, exactly one row, instead of
// straddling two. Each Begin needs one End, which Stroke and Fill call themselves.
void Graphics::Begin(bool shape)
{
    cairo_new_path(m_cr);
    cairo_save(m_cr);
    if (shape) cairo_translate(m_cr, 0.5, 0.5);
}

void Graphics::End() { cairo_restore(m_cr); }

void Graphics::SetColor(const Color& c)
{
    cairo_set_source_rgba(m_cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

// Only solid brushes are supported. A null or other brush gives false and leaves the current
// colour as it was, so the caller decides what to do.
bool Graphics::SetBrush(const Brush* brush)
{
    auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!solid) return false;
    Color c;
    solid->GetColor(&c);
    SetColor(c);
    return true;
}

Status Pen::SetDashPattern(const REAL* lengths, INT count)
{
    if (!lengths || count <= 0) return InvalidParameter;
    // Written as a negated comparison so that NaN fails too. All lengths are checked before any is
    // stored, so a refused call leaves the pen unchanged. Cairo puts a context into an error state
    // on a negative dash length, which stops all later drawing on it.
    for (INT i = 0; i < count; ++i)
        if (!(lengths[i] > 0) || !std::isfinite(lengths[i])) return InvalidParameter;
    m_pattern.assign(lengths, lengths + count);
    m_dash = DashStyleCustom;
    return Ok;
}

// Sets every stroke property on each call, because these settings stay in the context and would
// otherwise carry over from the previous pen.
void Graphics::SetPen(const Pen* pen)
{
    Color c;
    pen->GetColor(&c);
    SetColor(c);
    // Thinner pens are drawn one unit wide, and the dash lengths below use this raised width too.
    // A pen of width 2 with DashStyleDash gives dashes of 6 and gaps of 2.
    double w = std::max<REAL>(pen->GetWidth(), 1.0f);
    cairo_set_line_width(m_cr, w);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    // Dash lengths are in pen widths, as in GDI+.
    std::vector<double> d;
    switch (pen->GetDashStyle()) {
    case DashStyleDash: d = { 3 * w, w }; break;
    case DashStyleDot: d = { w, w }; break;
    case DashStyleDashDot: d = { 3 * w, w, w, w }; break;
    case DashStyleDashDotDot: d = { 3 * w, w, w, w, w, w }; break;
    case DashStyleCustom:
        for (const REAL length : pen->DashPattern()) d.push_back(length * w);
        break;
    default: break;
    }
    // An empty list turns dashing off, which is how solid pens, and a custom style with no
    // pattern, clear the dashes of the pen before.
    cairo_set_dash(m_cr, d.data(), static_cast<int>(d.size()), 0);
}

// Finishes what Begin started. The path is not part of Cairo's saved state and its points are
// already transformed, so it survives End with the half-pixel shift applied. The pen is set after
// End, since the restore would undo it. cairo_stroke then consumes the path.
Status Graphics::Stroke(const Pen* pen)
{
    End();
    if (!pen) {
        cairo_new_path(m_cr);
        return InvalidParameter;
    }
    SetPen(pen);
    cairo_stroke(m_cr);
    return Ok;
}

// The same closing step as Stroke, for fills. With an unsupported brush the path is thrown away,
// so that nothing is left over.
Status Graphics::Fill(const Brush* brush)
{
    End();
    if (!SetBrush(brush)) {
        cairo_new_path(m_cr);
        return InvalidParameter;
    }
    cairo_fill(m_cr);
    return Ok;
}

Status Graphics::Clear(const Color& color)
{
    if (!m_cr) return InvalidParameter;
    cairo_save(m_cr);
    SetColor(color);
    // Replaces pixels instead of blending, so clearing to a transparent colour really empties the
    // surface. The clip still applies. The save and restore keep this operator away from later
    // drawing.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return Ok;
}

// Returns from the method that uses it, so it must stand before Begin; returning after Begin would
// leave a saved state unbalanced.
#define GRAPHICS_GUARD(obj) \
    if (!m_cr || !(obj)) return InvalidParameter

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    GRAPHICS_GUARD(pen);
    Begin(true);
    cairo_move_to(m_cr, platform::gdi::Clamp(x1), platform::gdi::Clamp(y1));
    cairo_line_to(m_cr, platform::gdi::Clamp(x2), platform::gdi::Clamp(y2));
    return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    GRAPHICS_GUARD(pen && points && count >= 2);
    Begin(true);
    cairo_move_to(m_cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
    return Stroke(pen);
}

// The outline passes through the centres of the pixels at x and x + width. With a one-pixel pen, a
// width of 10 therefore touches 11 columns, one more than FillRectangle covers for the same
// numbers.
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    GRAPHICS_GUARD(pen);
    Begin(true);
    cairo_rectangle(m_cr, x, y, width, height);
    return Stroke(pen);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    GRAPHICS_GUARD(brush);
    // Fills cover whole pixels from x to x + width, as GDI+ fills at integer coordinates.
    Begin(false);
    cairo_rectangle(m_cr, x, y, width, height);
    return Fill(brush);
}

// Closing the path joins its two ends, so no gap or butt cap shows where the arc starts and stops.
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    GRAPHICS_GUARD(pen);
    Begin(true);
    ArcPath(m_cr, x, y, width, height, 0, 360);
    cairo_close_path(m_cr);
    return Stroke(pen);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    GRAPHICS_GUARD(brush);
    Begin(false);
    ArcPath(m_cr, x, y, width, height, 0, 360);
    cairo_close_path(m_cr);
    return Fill(brush);
}

// The path stays open, so only the curve is drawn. A negative sweep runs anticlockwise.
Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    GRAPHICS_GUARD(pen);
    Begin(true);
    ArcPath(m_cr, x, y, width, height, startAngle, sweepAngle);
    return Stroke(pen);
}

// Starting at the centre makes ArcPath add the first straight side, from the centre to the arc's
// start, and closing the path adds the second one back.
Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    GRAPHICS_GUARD(pen);
    Begin(true);
    cairo_move_to(m_cr, x + width / 2, y + height / 2);
    ArcPath(m_cr, x, y, width, height, startAngle, sweepAngle);
    cairo_close_path(m_cr);
    return Stroke(pen);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    GRAPHICS_GUARD(brush);
    Begin(false);
    cairo_move_to(m_cr, x + width / 2, y + height / 2);
    ArcPath(m_cr, x, y, width, height, startAngle, sweepAngle);
    cairo_close_path(m_cr);
    return Fill(brush);
}

// Two points are enough for an outline, which then runs there and back, whereas FillPolygon needs
// three to enclose an area.
Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    GRAPHICS_GUARD(pen && points && count >= 2);
    Begin(true);
    cairo_move_to(m_cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
    cairo_close_path(m_cr);
    return Stroke(pen);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count)
{
    GRAPHICS_GUARD(brush && points && count >= 3);
    Begin(false);
    cairo_move_to(m_cr, points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
    cairo_close_path(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    Status s = Fill(brush);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    return s;
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension)
{
    GRAPHICS_GUARD(pen && points && count >= 2);
    Begin(true);
    // A cardinal spline through the points, as Bezier segments.
    double t = tension / 3.0;
    cairo_move_to(m_cr, points[0].X, points[0].Y);
    for (INT i = 0; i + 1 < count; ++i) {
        // The ends have no neighbour beyond them, so the first or last point stands in for it.
        const PointF& p0 = points[i > 0 ? i - 1 : 0];
        const PointF& p1 = points[i];
        const PointF& p2 = points[i + 1];
        const PointF& p3 = points[i + 2 < count ? i + 2 : count - 1];
        cairo_curve_to(m_cr, p1.X + t * (p2.X - p0.X), p1.Y + t * (p2.Y - p0.Y), p2.X - t * (p3.X - p1.X),
                       p2.Y - t * (p3.Y - p1.Y), p2.X, p2.Y);
    }
    return Stroke(pen);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    GRAPHICS_GUARD(pen && path);
    Begin(true);
    // The figures are copied, so the GraphicsPath is left unchanged and can be drawn again.
    // Appending after Begin gives the copy this object's offset and the half-pixel shift.
    cairo_path_t* copy = cairo_copy_path(path->Context());
    cairo_append_path(m_cr, copy);
    cairo_path_destroy(copy);
    return Stroke(pen);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    GRAPHICS_GUARD(brush && path);
    Begin(false);
    cairo_path_t* copy = cairo_copy_path(path->Context());
    cairo_append_path(m_cr, copy);
    cairo_path_destroy(copy);
    return Fill(brush);
}

// Lays the text out over the rectangle's width and shows it inside a Begin and End pair, so the
// clip and colour settings are undone afterwards. Line alignment needs a positive height. The
// point forms end up here with a rectangle of no size.
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush)
{
    GRAPHICS_GUARD(text && font && brush);
    PangoFontDescription* desc = Describe(font->Family(), font->PixelSize(), font->GetStyle());
    PangoLayout* pl = MakeLayout(m_cr, text, length, desc, font->GetStyle(), format, layout.Width);
    cairo_font_options_t* options = cairo_font_options_create();
    bool aliased = m_textHint == TextRenderingHintSingleBitPerPixel || m_textHint == TextRenderingHintSingleBitPerPixelGridFit;
    cairo_font_options_set_antialias(options, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(pl), options);
    // The layout caches glyph measurements, so it has to be told that the font options changed.
    // This comes before LayoutTop, which then measures the text as it will be shown.
    pango_layout_context_changed(pl);
    cairo_font_options_destroy(options);
    Begin(false);
    // Clipping needs a rectangle with real area, so text anchored at a point is not cut off.
    bool clip = layout.Width > 0 && layout.Height > 0 && !(format && (format->GetFormatFlags() & StringFormatFlagsNoClip));
    if (clip) {
        cairo_rectangle(m_cr, layout.X, layout.Y, layout.Width, layout.Height);
        cairo_clip(m_cr);
    }
    // A brush that is not solid does not make the call fail; the text is drawn in the default
    // Color.
    if (!SetBrush(brush)) SetColor(Color());
    cairo_move_to(m_cr, layout.X, LayoutTop(pl, layout, format));
    pango_cairo_show_layout(m_cr, pl);
    End();
    g_object_unref(pl);
    pango_font_description_free(desc);
    return Ok;
}

// The first layout only measures, to find the left edge for the alignment. The rectangle passed on
// has no width, so the alignment is not applied a second time, and no height, so origin.Y is the
// top and nothing is clipped.
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush)
{
    GRAPHICS_GUARD(text && font && brush);
    PangoFontDescription* desc = Describe(font->Family(), font->PixelSize(), font->GetStyle());
    PangoLayout* pl = MakeLayout(m_cr, text, length, desc, font->GetStyle(), format, 0);
    double left = PointLeft(pl, origin.X, format);
    g_object_unref(pl);
    pango_font_description_free(desc);
    return DrawString(text, length, font, RectF(static_cast<REAL>(left), origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    return DrawString(text, length, font, origin, nullptr, brush);
}

// Lays the text out as drawing does and reports its logical size in whole pixels. The box always
// sits at the layout's X and Y, whatever the alignment. Its width is capped at a positive layout
// width, but its height is not, so a caller can tell when wrapped text needs more room than it
// has.
Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* box) const
{
    if (!m_cr || !text || !font || !box) return InvalidParameter;
    PangoFontDescription* desc = Describe(font->Family(), font->PixelSize(), font->GetStyle());
    PangoLayout* pl = MakeLayout(m_cr, text, length, desc, font->GetStyle(), format, layout.Width);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(pl, nullptr, &logical);
    double width = logical.width;
    if (layout.Width > 0) width = std::min<double>(width, layout.Width);
    *box = RectF(layout.X, layout.Y, static_cast<REAL>(width), static_cast<REAL>(logical.height));
    g_object_unref(pl);
    pango_font_description_free(desc);
    return Ok;
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* box) const
{
    return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, box);
}

namespace {

// The filter for a picture drawn scaleX by scaleY times its size. Cairo's best filter shows the
// source's pixels again once a picture is enlarged a few times, so it only serves shrinking;
// enlarging interpolates bilinearly in every smoothing mode, GDI+'s default among them.
cairo_filter_t PictureFilter(InterpolationMode mode, double scaleX, double scaleY)
{
    if (mode == InterpolationModeNearestNeighbor) return CAIRO_FILTER_NEAREST;
    const bool fine = mode == InterpolationModeBicubic || mode == InterpolationModeHighQualityBicubic ||
        mode == InterpolationModeHighQuality;
    // True when neither axis grows and at least one gets smaller: 0.5 by 1 counts, while 1 by 1
    // and 0.5 by 2 do not. Absolute values are used because a mirrored picture has a negative
    // scale.
    const bool shrinks = std::abs(scaleX) <= 1 && std::abs(scaleY) <= 1 && (std::abs(scaleX) < 1 || std::abs(scaleY) < 1);
    return fine && shrinks ? CAIRO_FILTER_BEST : CAIRO_FILTER_GOOD;
}

}  // namespace

// Draws part of an image into a rectangle; the other overloads come through here. A negative
// destination width or height mirrors the picture, so only zero is refused there, while the source
// size must be positive.
Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit,
                           const ImageAttributes* attributes)
{
    GRAPHICS_GUARD(image && image->Surface());
    if (dest.Width == 0 || dest.Height == 0 || srcWidth <= 0 || srcHeight <= 0) return InvalidParameter;
    Begin(false);
    cairo_rectangle(m_cr, dest.X, dest.Y, dest.Width, dest.Height);
    // The paint below has no bounds of its own, as the extend mode continues the picture past its
    // edges. This clip is what confines it to the destination.
    cairo_clip(m_cr);
    // Maps a source x to dest.X + (x - srcX) * dest.Width / srcWidth. With source 10 to 30 drawn
    // at 100 with width 40, the scale is 2 and source 15 lands on 110. Cairo applies the last call
    // to a point first, so the order matters.
    cairo_translate(m_cr, dest.X, dest.Y);
    cairo_scale(m_cr, dest.Width / srcWidth, dest.Height / srcHeight);
    cairo_translate(m_cr, -srcX, -srcY);
    cairo_set_source_surface(m_cr, image->Surface(), 0, 0);
    // Filter and extend mode belong to the pattern that cairo_set_source_surface has just created,
    // so they must be set after it and again for each picture.
    cairo_pattern_set_filter(cairo_get_source(m_cr),
                             PictureFilter(m_interpolation, dest.Width / srcWidth, dest.Height / srcHeight));
    const bool mirrored = attributes && attributes->GetWrapMode() == WrapModeTileFlipXY;
    // Interpolation at the border reads beyond the picture. Repeating the edge pixels or mirroring
    // them gives it real colours there, where transparent ones would make the edges fade.
    cairo_pattern_set_extend(cairo_get_source(m_cr), mirrored ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_PAD);
    cairo_paint(m_cr);
    End();
    return Ok;
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                           const ImageAttributes* attributes)
{
    return DrawImage(image, RectF(dest.X, dest.Y, dest.Width, dest.Height), srcX, srcY, srcWidth, srcHeight, unit,
                     attributes);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    // The guard comes first because the image's size is read before the main overload can check
    // the pointer.
    GRAPHICS_GUARD(image);
    return DrawImage(image, RectF(x, y, width, height), 0, 0, image->GetWidth(), image->GetHeight(), UnitPixel);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    GRAPHICS_GUARD(image);
    return DrawImage(image, x, y, image->GetWidth(), image->GetHeight());
}

}  // namespace Gdiplus

namespace platform::gdi {

namespace {
bool SameImageFormat(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
}  // namespace

// GDI+ and CImage pick the encoder the same way: the format GUID, else the file extension.
bool ImageFormatFor(const WCHAR* file, const GUID* encoder, platform::ImageFormat& format)
{
    // A given encoder settles the matter: if it is unknown the call fails, and the extension is
    // not tried. On failure format is left untouched.
    if (encoder) {
        if (SameImageFormat(*encoder, Gdiplus::ImageFormatPNG)) format = platform::ImageFormat::Png;
        else if (SameImageFormat(*encoder, Gdiplus::ImageFormatBMP)) format = platform::ImageFormat::Bmp;
        else if (SameImageFormat(*encoder, Gdiplus::ImageFormatJPEG)) format = platform::ImageFormat::Jpeg;
        else return false;
        return true;
    }
    // With no encoder the name is needed, so file must not be null here.
    std::wstring name(file);
    // The last dot counts, and case does not: "a.b.JPEG" gives "jpeg". A name with no dot, or with
    // an extension not listed below, is refused.
    auto dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    std::wstring ext = name.substr(dot + 1);
    for (auto& c : ext) c = static_cast<wchar_t>(std::towlower(c));
    if (ext == L"png") format = platform::ImageFormat::Png;
    else if (ext == L"bmp") format = platform::ImageFormat::Bmp;
    else if (ext == L"jpg" || ext == L"jpeg") format = platform::ImageFormat::Jpeg;
    else return false;
    return true;
}

}  // namespace platform::gdi
