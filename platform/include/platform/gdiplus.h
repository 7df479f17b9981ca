// GDI+-shaped drawing over Cairo: Graphics on a DC or an image, pens, solid brushes, paths with
// outlined text, strings, and 32-bit ARGB bitmaps that load and save through the image codecs.
//
// A Graphics belongs to the thread that made it; images may move between threads when idle.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/wingdi.h"

// Pixel formats are global names, as callers spell them unqualified.
#define PixelFormat32bppRGB 0x00022009
// Being macros, these names cannot be qualified: Gdiplus::PixelFormat32bppARGB would expand to a
// number after the scope operator and not compile.
#define PixelFormat32bppARGB 0x0026200A
// Colour channels are already multiplied by alpha: half-transparent pure red is 0x80800000 here
// and 0x80FF0000 in the plain ARGB format.
#define PixelFormat32bppPARGB 0x000E200B

namespace Gdiplus {

using REAL = float;
using ARGB = DWORD;
using PixelFormat = INT;
using CLSID = GUID;

// Success is 0, so a bare if (status) is true on failure.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum InterpolationMode {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};

enum DashStyle { DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot, DashStyleCustom };

// Bits that combine, bold 1 and italic 2 making 3. Joining enumerators with | yields an int, which
// is why styles are passed and kept as INT.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

enum Unit { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };

enum StringAlignment { StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar };

enum StringFormatFlags { StringFormatFlagsNoWrap = 0x00001000, StringFormatFlagsNoClip = 0x00004000 };

enum StringTrimming { StringTrimmingNone = 0, StringTrimmingCharacter = 1, StringTrimmingEllipsisCharacter = 3 };

enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

enum WrapMode { WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };


// Encoder identities for Image::Save (also accepted by CImage::Save).
extern const CLSID ImageFormatPNG;
// Without extern, a namespace-scope const would be private to each source file and would need its
// value here.
extern const CLSID ImageFormatBMP;
extern const CLSID ImageFormatJPEG;

struct GdiplusStartupInput {
    std::uint32_t GdiplusVersion { 1 };
    void* DebugEventCallback { nullptr };
    BOOL SuppressBackgroundThread { FALSE };
    BOOL SuppressExternalCodecs { FALSE };
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
// Takes the token that GdiplusStartup wrote through its pointer.
void GdiplusShutdown(ULONG_PTR token);

// One 32-bit number with alpha in the top byte, then red, green and blue. The setters and getters
// convert to and from COLORREF, which keeps red in the low byte and has no alpha.
class Color {
public:
    Color() = default;
    // Three arguments make an opaque colour: Color(255, 0, 0) is 0xFFFF0000.
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first here, not last.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Converts implicitly and takes the number as it stands, so 0x0000FF is a fully transparent
    // blue, not an opaque one. A COLORREF passed here would have its red and blue exchanged and no
    // alpha; use SetFromCOLORREF for that.
    Color(ARGB argb) : m_argb(argb) {}

    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    // The cast keeps the low eight bits, so no mask is needed: 0xFF336699 shifted by 16 is 0xFF33,
    // and red is 0x33.
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
    // Drops alpha, so a round trip through COLORREF turns a translucent colour opaque.
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to ARGB before the shift. A BYTE would otherwise promote to signed
        // int, and an alpha of 0x80 or more shifted by 24 would not fit in it.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }

private:
    // Opaque black by default, not transparent.
    ARGB m_argb { 0xFF000000u };
};

struct Point {
    INT X { 0 };
    INT Y { 0 };
};
struct PointF {
    REAL X { 0 };
    REAL Y { 0 };
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct SizeF {
    REAL Width { 0 };
    REAL Height { 0 };
};
// Stores a size, not the right and bottom edges of a RECT: a RECT of 10, 10, 30, 40 is Rect(10,
// 10, 20, 30).
struct Rect {
    INT X { 0 };
    INT Y { 0 };
    INT Width { 0 };
    INT Height { 0 };
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
};
struct RectF {
    REAL X { 0 };
    REAL Y { 0 };
    REAL Width { 0 };
    REAL Height { 0 };
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
};

// Describes the pixels between LockBits and UnlockBits; pass the same record to both.
struct BitmapData {
    UINT Width { 0 };
    UINT Height { 0 };
    // Bytes from one row to the next, not pixels. Row y starts at Scan0 + y * Stride on a byte
    // pointer, and the type is signed because rows may run upwards.
    INT Stride { 0 };
    ::Gdiplus::PixelFormat PixelFormat { 0 };
    // Do not use the pointer after UnlockBits. With ImageLockModeUserInputBuf the caller supplies
    // this buffer before locking.
    void* Scan0 { nullptr };
    UINT_PTR Reserved { 0 };
};

// Carries no colour itself. The virtual destructor lets a brush be deleted through this type and
// lets drawing code find out which kind it was given.
class Brush {
public:
    virtual ~Brush() = default;
    // A constant answer: a brush has no state that could record a failure.
    Status GetLastStatus() const { return Ok; }
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Status GetColor(Color* color) const
    {
        if (!color) return InvalidParameter;
        *color = m_color;
        return Ok;
    }
    Status SetColor(const Color& color)
    {
        // Stored by value, so the caller's Color may go away afterwards.
        m_color = color;
        return Ok;
    }

private:
    Color m_color;
};

// Holds plain values and no drawing resource, so it copies freely. Colour, width and dashes are
// read when a drawing call is given the pen.
class Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
    // Only the world unit draws; the unit is kept for who asks.
    Pen(const Color& color, REAL width, Unit unit) : m_color(color), m_width(width), m_unit(unit) {}
    Status SetDashStyle(DashStyle style)
    {
        // Leaves m_pattern alone, so a pattern set earlier is still stored after a change to
        // another style. Choosing DashStyleCustom here without SetDashPattern leaves the pattern
        // empty.
        m_dash = style;
        return Ok;
    }
    DashStyle GetDashStyle() const { return m_dash; }
    // Lengths in pen widths, on and off in turn; the style becomes DashStyleCustom. A length that
    // is not above 0 (or not finite) refuses the whole pattern, as Cairo would refuse to draw it.
    Status SetDashPattern(const REAL* lengths, INT count);
    INT GetDashPatternCount() const { return static_cast<INT>(m_pattern.size()); }
    // A reference into the pen: it must not outlive the pen, and a later SetDashPattern may change
    // what it shows.
    const std::vector<REAL>& DashPattern() const { return m_pattern; }
    Unit GetUnit() const { return m_unit; }
    Status SetWidth(REAL width)
    {
        // Stored unchecked, zero and negative widths included.
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }
    Status GetColor(Color* color) const
    {
        if (!color) return InvalidParameter;
        *color = m_color;
        return Ok;
    }

private:
    Color m_color;
    REAL m_width;
    Unit m_unit { UnitWorld };
    DashStyle m_dash { DashStyleSolid };
    std::vector<REAL> m_pattern;
};

class FontFamily {
public:
    FontFamily() = default;
    explicit FontFamily(const WCHAR* name, void* collection = nullptr);
    // The array size is not enforced, since the parameter is really a pointer: the caller must
    // provide LF_FACESIZE characters.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], WCHAR language = 0) const;
    const std::wstring& Name() const { return m_name; }
    // An empty name is the one sign of failure, so a default-constructed family reports
    // InvalidParameter.
    Status GetLastStatus() const { return m_name.empty() ? InvalidParameter : Ok; }

private:
    std::wstring m_name;
};

// A size means nothing without its unit, which is UnitPoint unless given. Constructors cannot
// return a Status, so check GetLastStatus after making one.
class Font {
public:
    Font(const WCHAR* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint, void* collection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(HDC hdc, HFONT font);
    // The number in GetUnit's unit; use PixelSize when laying out in pixels.
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    Status GetLastStatus() const { return m_status; }
    // Size in pixels, as drawn.
    REAL PixelSize() const;
    const std::wstring& Family() const { return m_family; }

private:
    std::wstring m_family;
    REAL m_size { 0 };
    INT m_style { FontStyleRegular };
    Unit m_unit { UnitPoint };
    Status m_status { Ok };
};

class StringFormat {
public:
    explicit StringFormat(INT flags = 0) : m_flags(flags) {}
    Status SetAlignment(StringAlignment a)
    {
        m_align = a;
        return Ok;
    }
    Status SetLineAlignment(StringAlignment a)
    {
        m_lineAlign = a;
        return Ok;
    }
    Status SetFormatFlags(INT flags)
    {
        // Replaces the whole set instead of adding to it: NoWrap followed by a second call with
        // NoClip leaves NoClip alone. Pass both together, 0x5000, to have both.
        m_flags = flags;
        return Ok;
    }
    Status SetTrimming(StringTrimming trimming)
    {
        m_trimming = trimming;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_align; }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    INT GetFormatFlags() const { return m_flags; }
    StringTrimming GetTrimming() const { return m_trimming; }
    // Not the caller's to delete. To change a setting, copy the object and alter the copy, as the
    // pointer is const.
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();

private:
    StringAlignment m_align { StringAlignmentNear };
    StringAlignment m_lineAlign { StringAlignmentNear };
    INT m_flags { 0 };
    StringTrimming m_trimming { StringTrimmingCharacter };
};

// Builds up a path inside a Cairo context of its own, so shapes can be collected before any
// Graphics exists and then drawn by DrawPath or FillPath.
class GraphicsPath {
public:
    GraphicsPath();
    ~GraphicsPath();
    // A copy would share m_cr, and two destructors would then release one context.
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLines(const PointF* points, INT count);
    Status AddRectangle(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    // Angles are in degrees, clockwise from the x axis; the arc lies on the ellipse that fits the
    // rectangle.
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* points, INT count);
    // A length of -1 means the text ends at its terminator. There is no unit argument, so emSize
    // is not in points as a Font's size is by default.
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const PointF& origin, const StringFormat* format);
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format);
    Status StartFigure();
    Status CloseFigure();
    Status Reset();
    Status GetBounds(RectF* bounds) const;

    // Const covers the pointer alone: calls on the context still change the path. No reference is
    // added, so the caller must not destroy it.
    cairo_t* Context() const { return m_cr; }  // the path is kept in this context, user space

private:
    cairo_t* m_cr { nullptr };
};

// Base of pictures kept as one Cairo surface with its size and a status. The constructor is
// protected, so objects come from Bitmap or the static functions, and the virtual destructor makes
// deleting through Image* correct.
class Image {
public:
    virtual ~Image();
    static Image* FromFile(const WCHAR* file, BOOL useIcm = FALSE);
    // The image at `address` when one lives there now, else null: numbers that claim to be
    // images (stored in texts or JSON) are checked against the table of live images.
    static Image* FromAddress(std::uintptr_t address);
    UINT GetWidth() const { return static_cast<UINT>(m_width); }
    UINT GetHeight() const { return static_cast<UINT>(m_height); }
    // Constant for every image, so a Bitmap asked for in another format still reports ARGB here.
    PixelFormat GetPixelFormat() const { return PixelFormat32bppARGB; }
    Status GetLastStatus() const { return m_status; }
    // Format from `encoder`, or from the file extension when it is null.
    Status Save(const WCHAR* file, const CLSID* encoder, const void* params = nullptr);

    // A borrowed pointer without an added reference, null while the image has no surface. Check it
    // or GetLastStatus first.
    cairo_surface_t* Surface() const { return m_surface; }  // ARGB32 premultiplied

protected:
    Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    void Adopt(cairo_surface_t* surface);

    cairo_surface_t* m_surface { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    // Starts as Ok, so a constructor that fails has to set it.
    Status m_status { Ok };
};

class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    explicit Bitmap(const WCHAR* file, BOOL useIcm = FALSE);
    Bitmap(HBITMAP bitmap, HPALETTE palette);
    // Hides Image::FromFile so that callers get a Bitmap* without a cast. The caller deletes the
    // result.
    static Bitmap* FromFile(const WCHAR* file, BOOL useIcm = FALSE);
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);

    // Every successful lock needs its UnlockBits, since changes to a separate buffer reach the
    // picture then.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    // A GDI bitmap of the image laid over `background`; alpha stays premultiplied.
    Status GetHBITMAP(const Color& background, HBITMAP* out) const;

private:
    // What one lock must remember until it is released: the area, the access asked for, and room
    // for its pixels at 32 bits each.
    struct Lock {
        Rect rect;
        UINT flags { 0 };
        std::vector<std::uint32_t> buffer;
    };
    // Null while unlocked. There is one slot, so a bitmap can track a single lock at a time.
    std::unique_ptr<Lock> m_lock;
};

// How a picture continues beyond its edges when drawn. Only the mirrored tiling of both axes
// differs from the default here (Cairo has no per-axis extend); the other modes keep the edge
// pixels, as a picture drawn without attributes does.
class ImageAttributes {
public:
    // The colour and the BOOL are unnamed and ignored; they keep the usual call shape compiling.
    Status SetWrapMode(WrapMode mode, const Color& = Color(), BOOL = FALSE)
    {
        m_wrap = mode;
        return Ok;
    }
    WrapMode GetWrapMode() const { return m_wrap; }

private:
    WrapMode m_wrap { WrapModeClamp };
};

// Draws through one Cairo context, on a DC or into an image. Pens, brushes and fonts are passed to
// each call, while smoothing, interpolation and text hint stay set on the object until changed.
class Graphics {
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    // The caller owns the new object and must delete it. The pointer does not show whether the
    // target was usable; GetLastStatus does.
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const { return m_interpolation; }
    Status SetTextRenderingHint(TextRenderingHint hint);
    TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
    Status GetLastStatus() const { return m_status; }

    Status Clear(const Color& color);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count);
    // Tension bends the curve through the points: 0 gives straight segments, larger values rounder
    // ones.
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                      const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                      const Brush* brush);
    // Writes the measured box and draws nothing, hence const.
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                         RectF* box) const;
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* box) const;
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const RectF& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
    // Draws the given part of the image scaled to dest: a 10 by 10 source into a 20 by 20 dest
    // doubles it. The attributes decide what is sampled beyond the edges, and null means none.
    Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                     const ImageAttributes* attributes = nullptr);
    Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit unit,
                     const ImageAttributes* attributes = nullptr);

private:
    void Begin(bool shape);
    void End();
    void SetColor(const Color& c);
    // Returns bool because a Brush* may be null or of a kind that cannot be used, unlike SetColor,
    // which cannot fail.
    bool SetBrush(const Brush* brush);
    void SetPen(const Pen* pen);
    Status Stroke(const Pen* pen);
    Status Fill(const Brush* brush);

    cairo_t* m_cr { nullptr };
    // A shared_ptr to void can hold either kind of target and still remembers the right deleter.
    std::shared_ptr<void> m_keepAlive;  // the DC or image drawn on
    SmoothingMode m_smoothing { SmoothingModeDefault };
    InterpolationMode m_interpolation { InterpolationModeDefault };
    TextRenderingHint m_textHint { TextRenderingHintSystemDefault };
    Status m_status { Ok };
};

}  // namespace Gdiplus
