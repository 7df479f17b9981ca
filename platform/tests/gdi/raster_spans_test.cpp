// Raster operations drawn span by span: every ROP2 and block-transfer code over lines, boxes,
// frames and copies gives the same pixels as the general per-pixel path and as the codes'
// own truth tables, inside the clip and at the bitmap's edges.
#include <cstdint>
#include <functional>
#include <vector>

#include "../../src/gdi/gdi_internal.h"
#include "gdi_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace raster_spans_test {

namespace {

// Draws one scene twice on identical bitmaps, once with the span paths on and once with them off,
// and requires equal snapshots. Several tests also work out the wanted pixels themselves, from the
// ROP2 definitions or a plain loop over the bitmap, so a mistake common to both paths still shows.
// The switch between the paths takes no device context, so it acts on whatever is drawn while it
// is off. Drawing callbacks run twice per comparison and therefore create, deselect and delete
// their own pens and brushes.
constexpr int W = 40, H = 30;

// A picture where neighbouring pixels differ in every channel.
void PaintRamp(MemoryDc& m, int seed = 0)
{
    // A step right changes red by 6 and blue by 5, a step down changes green by 8 and blue by 3,
    // so a copy that lands one row or column out is visible. With seed 0, pixel (10, 4) is RGB(60,
    // 32, 62). The seed shifts red and green only.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            SetPixel(m.dc, x, y, RGB((x * 6 + seed) & 0xFF, (y * 8 + seed * 3) & 0xFF, (x * 5 + y * 3) & 0xFF));
}

// Switches the span paths off for the life of the object.
struct GeneralPath {
    GeneralPath() { platform::gdi::UseRasterSpans(false); }
    // Turns the spans on without looking at an earlier state, so these objects must not be nested:
    // the inner one's end would switch the outer one's scope back to the fast paths.
    ~GeneralPath() { platform::gdi::UseRasterSpans(true); }
};

// Runs `draw` on a fresh ramp with the span paths and again with the general path.
std::pair<std::vector<COLORREF>, std::vector<COLORREF>> BothPaths(const std::function<void(MemoryDc&)>& draw)
{
    // Each path gets its own bitmap, because most mixes depend on what is already there and a
    // second drawing over the first would give other pixels.
    MemoryDc fast(W, H), general(W, H);
    PaintRamp(fast);
    PaintRamp(general);
    draw(fast);
    {
        // The inner scope keeps the switch off for the second drawing alone; the first has already
        // run with the spans on.
        GeneralPath off;
        draw(general);
    }
    // The clip off again, so that every pixel reads back.
    SelectClipRgn(fast.dc, nullptr);
    SelectClipRgn(general.dc, nullptr);
    return { fast.Snapshot(), general.Snapshot() };
}

// TwoBoxes is a region that is not a rectangle. Its boxes overlap, so the open interval changes
// with the row: x 3 to 24 on rows 2 to 13, 3 to 37 on rows 14 to 19, and 18 to 37 on rows 20 to
// 27.
enum class Clip { None, Box, TwoBoxes };

void ApplyClip(HDC dc, Clip clip)
{
    if (clip == Clip::None) return;
    HRGN a = CreateRectRgn(3, 2, 25, 20);
    if (clip == Clip::TwoBoxes) {
        HRGN b = CreateRectRgn(18, 14, 38, 28);
        CombineRgn(a, a, b, RGN_OR);
        DeleteObject(b);
    }
    SelectClipRgn(dc, a);
    // Selecting a clip region hands the device context a copy, so the handle can go at once.
    DeleteObject(a);
}

// The sixteen ROP2 codes by their definitions, one bit at a time.
std::uint32_t Rop2Table(int rop, std::uint32_t p, std::uint32_t d)
{
    // The inverting codes also set the bits above the colour, so callers mask the result to 24
    // bits. For R2_MASKNOTPEN with pen 0x5AC311 over 0x0F0F0F the masked result is 0x050C0E.
    switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    default: return 0xFFFFFFu;  // R2_WHITE
    }
}

// A COLORREF keeps red in its lowest byte, while the pixels and the table's operands here have red
// on top. RGB(0x5A, 0xC3, 0x11) is stored as 0x0011C35A and comes out as 0x5AC311.
std::uint32_t Channels(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST(RasterSpans, MixesOfEveryRop2MatchTheirTruthTables)
{
    // All zeros and all ones meet every pairing of a pen bit with a destination bit; the uneven
    // values also catch channels that are swapped or shifted.
    const std::uint32_t pens[] = { 0x000000u, 0xFFFFFFu, 0x5AC311u, 0xA50F3Cu };
    const std::uint32_t dests[] = { 0x000000u, 0xFFFFFFu, 0x0F0F0Fu, 0x3C5A96u, 0xC0FFEEu };
    // Relies on the sixteen codes being consecutive integers from R2_BLACK to R2_WHITE.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop)
        for (std::uint32_t p : pens)
            for (std::uint32_t d : dests) {
                const platform::gdi::PixelMix mix = platform::gdi::MixOfRop2(rop, 0xFF000000u | p);
                // The top byte must stay 0xFF under every code, even where the operation alone
                // would clear it. R2_XORPEN with pen 0x5AC311 over 0x3C5A96 must give 0xFF669987,
                // although XOR of the two top bytes is zero.
                EXPECT_EQ(mix(0xFF000000u | d), 0xFF000000u | (Rop2Table(rop, p, d) & 0xFFFFFFu))
                    << "rop " << rop << " pen " << std::hex << p << " dest " << d;
            }
}

TEST(RasterSpans, CosmeticLinesUnderEveryRop2MatchTheGeneralPathAndTheTable)
{
    constexpr COLORREF kPen = RGB(0x5A, 0xC3, 0x11);
    struct Shape {
        const char* name;
        std::function<void(HDC)> draw;
    };
    // Shapes are drawn in both directions because LineTo leaves out its end point, so reversing a
    // line changes which end pixel is missing. In the one-pixel frame all four sides fall on pixel
    // (8, 8), where an inverting mix reveals how often it is touched.
    const Shape shapes[] = {
        { "horizontal", [](HDC dc) { MoveToEx(dc, 2, 7, nullptr); LineTo(dc, 36, 7); } },
        { "horizontal backwards", [](HDC dc) { MoveToEx(dc, 36, 9, nullptr); LineTo(dc, 2, 9); } },
        { "vertical", [](HDC dc) { MoveToEx(dc, 11, 1, nullptr); LineTo(dc, 11, 27); } },
        { "vertical upwards", [](HDC dc) { MoveToEx(dc, 20, 27, nullptr); LineTo(dc, 20, 1); } },
        { "crossing every edge", [](HDC dc) {
              MoveToEx(dc, -15, 12, nullptr);
              LineTo(dc, W + 20, 12);
              MoveToEx(dc, 30, -9, nullptr);
              LineTo(dc, 30, H + 9);
          } },
        { "diagonal", [](HDC dc) { MoveToEx(dc, 1, 2, nullptr); LineTo(dc, 37, 26); } },
        { "polyline over itself", [](HDC dc) {
              // The path runs back along row 5 from x 30 to 12 and along column 12 from y 25 to
              // 10. Under XOR a second pass undoes the first, so the paths must agree on how many
              // times each pixel is mixed.
              const POINT pts[] = { { 4, 5 }, { 30, 5 }, { 12, 5 }, { 12, 25 }, { 12, 10 }, { 35, 22 } };
              Polyline(dc, pts, 6);
          } },
        { "frame", [](HDC dc) { Rectangle(dc, 5, 4, 33, 24); } },
        { "one-pixel frame", [](HDC dc) { Rectangle(dc, 8, 8, 9, 9); } },
    };
    for (Clip clip : { Clip::None, Clip::Box, Clip::TwoBoxes })
        for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop)
            for (const Shape& shape : shapes) {
                auto [fast, general] = BothPaths([&](MemoryDc& m) {
                    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
                    HGDIOBJ old = SelectObject(m.dc, pen);
                    // With no fill, Rectangle contributes its outline only, which keeps this test
                    // to pen drawing.
                    SelectObject(m.dc, GetStockObject(NULL_BRUSH));
                    ApplyClip(m.dc, clip);
                    SetROP2(m.dc, rop);
                    shape.draw(m.dc);
                    SelectObject(m.dc, old);
                    DeleteObject(pen);
                });
                ASSERT_EQ(fast, general) << shape.name << " rop " << rop << " clip " << static_cast<int>(clip);
            }
    // Known values on an unclipped horizontal line, its last pixel left out.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        MemoryDc m(W, H);
        PaintRamp(m);
        const std::vector<COLORREF> before = m.Snapshot();
        HPEN pen = CreatePen(PS_SOLID, 1, kPen);
        HGDIOBJ old = SelectObject(m.dc, pen);
        SetROP2(m.dc, rop);
        MoveToEx(m.dc, 3, 6, nullptr);
        LineTo(m.dc, 30, 6);
        // The first, a middle and the last drawn pixel. At x 17 the ramp holds 0x663067, so
        // R2_XORPEN with the pen 0x5AC311 must leave 0x3CF376.
        for (int x : { 3, 17, 29 }) {
            const std::uint32_t want = Rop2Table(rop, Channels(kPen), Channels(before[6 * W + x])) & 0xFFFFFFu;
            EXPECT_EQ(Channels(m.At(x, 6)), want) << "rop " << rop << " x " << x;
        }
        EXPECT_EQ(m.At(30, 6), before[6 * W + 30]) << rop;
        // The row above has to keep its ramp, which catches a span written one row too high.
        EXPECT_EQ(m.At(17, 5), before[5 * W + 17]) << rop;
        SelectObject(m.dc, old);
        DeleteObject(pen);
    }
}

TEST(RasterSpans, StyledAndFilledShapesUnderMixesMatchTheGeneralPath)
{
    // Shared by every pattern brush made below, so it is deleted only after the last comparison.
    HBITMAP tile = CreateCompatibleBitmap(nullptr, 8, 8);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, tile);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, RGB(x * 30, y * 30, 90));
        // Takes the tile out of the device context before that is deleted, leaving the bitmap free
        // to serve as a brush pattern.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    struct Ink {
        const char* name;
        std::function<HBRUSH()> make;
    };
    const Ink inks[] = {
        { "solid", [] { return CreateSolidBrush(RGB(0x21, 0x84, 0xE7)); } },
        { "hatched", [] { return CreateHatchBrush(HS_DIAGCROSS, RGB(0x90, 0x10, 0x60)); } },
        { "pattern", [&] { return CreatePatternBrush(tile); } },
    };
    for (int rop : { R2_XORPEN, R2_NOTXORPEN, R2_NOT, R2_MASKPEN, R2_MERGEPENNOT })
        for (const Ink& ink : inks)
            for (Clip clip : { Clip::None, Clip::TwoBoxes }) {
                auto [fast, general] = BothPaths([&](MemoryDc& m) {
                    HPEN pen = CreatePen(PS_DASH, 1, RGB(0xF0, 0x30, 0x0C));
                    HBRUSH brush = ink.make();
                    HGDIOBJ oldPen = SelectObject(m.dc, pen);
                    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
                    ApplyClip(m.dc, clip);
                    SetROP2(m.dc, rop);
                    // Feeds the gaps between dashes and between hatch lines, which are painted too
                    // in the default opaque background mode.
                    SetBkColor(m.dc, RGB(0x11, 0x22, 0x33));
                    MoveToEx(m.dc, 1, 3, nullptr);
                    LineTo(m.dc, 38, 3);  // dashes with opaque gaps
                    Ellipse(m.dc, -6, 5, 30, 29);
                    // Overlaps the ellipse, crosses the dashed line and runs past the right edge
                    // at x 40, so many pixels are mixed more than once and the clipping at the
                    // edge is tested as well.
                    Rectangle(m.dc, 20, 2, 44, 18);
                    SelectObject(m.dc, oldPen);
                    SelectObject(m.dc, oldBrush);
                    DeleteObject(pen);
                    DeleteObject(brush);
                });
                ASSERT_EQ(fast, general) << ink.name << " rop " << rop << " clip " << static_cast<int>(clip);
            }
    DeleteObject(tile);
}

// Codes without a source (PatBlt) and with one (BitBlt), over a box inside the bitmap, one
// crossing its edges and a one-pixel column, from a source partly off its bitmap.
TEST(RasterSpans, BlockTransferCodesMatchTheGeneralPath)
{
    const DWORD codes[] = { PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, SRCINVERT, SRCAND, SRCPAINT, SRCERASE,
                            NOTSRCCOPY, NOTSRCERASE, MERGECOPY, MERGEPAINT, PATPAINT, 0x00B8074A, 0x00E20746 };
    struct Box {
        int x, y, w, h, sx, sy;
    };
    // Against the 34 by 26 source, the first box reads wholly inside. The second reads past the
    // right edge, the third has only source column 33 to read, the fourth starts three rows above
    // the source and the fifth six columns left of it.
    const Box boxes[] = { { 4, 3, 20, 15, 2, 1 }, { -5, -4, 50, 12, 0, 0 }, { 30, 18, 15, 15, 33, 20 },
                          { 17, 0, 1, H, 9, -3 }, { 0, 11, W, 1, -6, 5 } };
    struct Brush {
        const char* name;
        std::function<HBRUSH()> make;
    };
    const Brush brushes[] = {
        { "solid", [] { return CreateSolidBrush(RGB(0x69, 0x96, 0x3C)); } },
        { "hatched", [] { return CreateHatchBrush(HS_CROSS, RGB(0xC0, 0x40, 0x20)); } },
        { "none", [] { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); } },
    };
    MemoryDc source(W - 6, H - 4);
    // The seed makes the source differ from the destination ramp; equal pixels would turn
    // SRCINVERT into plain black and make SRCAND change nothing.
    PaintRamp(source, 77);
    for (DWORD code : codes)
        for (const Brush& brush : brushes)
            for (const Box& b : boxes)
                for (Clip clip : { Clip::None, Clip::TwoBoxes })
                    for (int mode : { BLACKONWHITE, HALFTONE }) {
                        auto [fast, general] = BothPaths([&](MemoryDc& m) {
                            HBRUSH made = brush.make();
                            HGDIOBJ old = SelectObject(m.dc, made);
                            ApplyClip(m.dc, clip);
                            // Matters to the scaled copy below, which is why each code runs under
                            // both modes.
                            SetStretchBltMode(m.dc, mode);
                            // A failed ASSERT inside the lambda leaves the lambda only; BothPaths
                            // still returns and the comparison after it still runs.
                            ASSERT_TRUE(BitBlt(m.dc, b.x, b.y, b.w, b.h, source.dc, b.sx, b.sy, code));
                            // Scaled and mirrored copies read a scaled source.
                            StretchBlt(m.dc, b.x + 2, b.y + 1, b.w / 2 + 1, -b.h, source.dc, b.sx, b.sy, b.w, b.h, code);
                            SelectObject(m.dc, old);
                            // For the "none" brush this is a stock object, which DeleteObject
                            // leaves alone.
                            DeleteObject(made);
                        });
                        ASSERT_EQ(fast, general) << std::hex << code << std::dec << " " << brush.name << " box "
                                                 << (&b - boxes) << " clip " << static_cast<int>(clip) << " mode " << mode;
                    }
}

// A bitmap mixed with itself reads each source pixel before it is overwritten.
TEST(RasterSpans, BlockTransferWithinOneBitmapMatchesTheGeneralPath)
{
    for (DWORD code : { SRCINVERT, SRCAND, SRCPAINT, MERGEPAINT }) {
        auto [fast, general] = BothPaths([&](MemoryDc& m) {
            ASSERT_TRUE(BitBlt(m.dc, 5, 4, 25, 20, m.dc, 8, 6, code));
            // Moves a column down by two rows onto itself. Row 11 needs the old row 9, which is
            // also a destination, so a plain top-down loop would read pixels already mixed.
            ASSERT_TRUE(BitBlt(m.dc, 9, 9, 1, 18, m.dc, 9, 7, code));
        });
        ASSERT_EQ(fast, general) << std::hex << code;
    }
}

TEST(RasterSpans, InvertedAndFocusRectanglesInvertExactlyTheirPixels)
{
    struct Case {
        RECT rect;
        Clip clip;
    };
    // Covers a box, a single column, a single row, one pixel, a rectangle larger than the bitmap
    // and clipped ones. The oversized rectangle has all its edges off the bitmap, so its focus
    // frame must change nothing.
    const Case cases[] = {
        { { 2, 2, 18, 10 }, Clip::None },     { { 3, 4, 4, 20 }, Clip::None },     { { 5, 7, 30, 8 }, Clip::None },
        { { 6, 6, 7, 7 }, Clip::None },       { { -4, -3, 50, 40 }, Clip::None },  { { 1, 1, 36, 27 }, Clip::Box },
        { { 0, 0, W, H }, Clip::TwoBoxes },   { { 19, 13, 35, 26 }, Clip::TwoBoxes },
    };
    for (const Case& c : cases)
        for (bool focus : { false, true }) {
            MemoryDc m(W, H);
            PaintRamp(m);
            const std::vector<COLORREF> before = m.Snapshot();
            ApplyClip(m.dc, c.clip);
            HRGN clipRegion = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when a clip is set, and then fills the region with a copy.
            // The copy is needed because the clip is removed before the pixels are checked.
            const bool clipped = GetClipRgn(m.dc, clipRegion) == 1;
            if (focus)
                DrawFocusRect(m.dc, &c.rect);
            else
                InvertRect(m.dc, &c.rect);
            SelectClipRgn(m.dc, nullptr);
            const std::vector<COLORREF> after = m.Snapshot();
            const RECT& r = c.rect;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                                        (!clipped || PtInRegion(clipRegion, x, y));
                    const bool edge = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
                    // A focus frame inverts alternate edge pixels, chosen by the bitmap
                    // coordinates and not by distance from the corner. For the first case (2, 2)
                    // flips and (3, 2) stays.
                    const bool inverted = inside && (!focus || (edge && (x + y) % 2 == 0));
                    const COLORREF was = before[static_cast<size_t>(y) * W + x];
                    // The mask keeps the unused top byte of the COLORREF at zero, as it is in the
                    // snapshot.
                    const COLORREF want = inverted ? (~was & 0xFFFFFFu) : was;
                    ASSERT_EQ(after[static_cast<size_t>(y) * W + x], want)
                        << (focus ? "focus " : "invert ") << (&c - cases) << " at " << x << "," << y;
                }
            {
                GeneralPath off;
                MemoryDc g(W, H);
                PaintRamp(g);
                ApplyClip(g.dc, c.clip);
                if (focus)
                    DrawFocusRect(g.dc, &c.rect);
                else
                    InvertRect(g.dc, &c.rect);
                SelectClipRgn(g.dc, nullptr);
                EXPECT_EQ(g.Snapshot(), after) << (&c - cases);
            }
            DeleteObject(clipRegion);
        }
}

// One-pixel columns copied as a crosshair's erase copies them: up and down within one bitmap,
// from another one, clipped, and from a source reaching off its bitmap.
TEST(RasterSpans, OnePixelColumnCopiesMoveExactlyTheirPixels)
{
    struct Case {
        int x, y, h, sx, sy;
        bool within;
        Clip clip;
    };
    // The third and fourth cases shift a column by three rows within one bitmap, down and then up,
    // so each needs the opposite copying order to avoid reading rows already overwritten.
    const Case cases[] = {
        { 7, 0, H, 7, 0, false, Clip::None },  { 7, 3, 20, 12, 0, false, Clip::None },
        { 9, 5, 20, 9, 2, true, Clip::None },  { 9, 2, 20, 9, 5, true, Clip::None },
        { 20, 0, H, 21, 0, true, Clip::TwoBoxes }, { 4, 2, 25, 4, -6, false, Clip::Box },
        { 22, -5, 45, 3, 0, false, Clip::None },
    };
    for (const Case& c : cases) {
        MemoryDc m(W, H), other(W, H);
        PaintRamp(m);
        PaintRamp(other, 50);
        // Both snapshots are taken before the copy, so an overlapping copy is judged against the
        // source as it was at the start.
        const std::vector<COLORREF> before = m.Snapshot(), from = c.within ? before : other.Snapshot();
        ApplyClip(m.dc, c.clip);
        HRGN clipRegion = CreateRectRgn(0, 0, 0, 0);
        const bool clipped = GetClipRgn(m.dc, clipRegion) == 1;
        ASSERT_TRUE(BitBlt(m.dc, c.x, c.y, 1, c.h, c.within ? m.dc : other.dc, c.sx, c.sy, SRCCOPY));
        SelectClipRgn(m.dc, nullptr);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Maps a destination pixel back to its source. Only fy is range-checked, since
                // every case has its source column inside the bitmap; a case with sx outside it
                // would need a check on fx too. In the last case fy is y + 5, so rows 25 to 29
                // have no source and keep their old pixels.
                const int fx = x - c.x + c.sx, fy = y - c.y + c.sy;
                const bool copied = x == c.x && y >= c.y && y < c.y + c.h && fy >= 0 && fy < H &&
                                    (!clipped || PtInRegion(clipRegion, x, y));
                const COLORREF want = copied ? from[static_cast<size_t>(fy) * W + fx] : before[static_cast<size_t>(y) * W + x];
                ASSERT_EQ(m.At(x, y), want) << "case " << (&c - cases) << " at " << x << "," << y;
            }
        DeleteObject(clipRegion);
    }
}

// Bitmaps big enough for their pixels to be kept in large pages draw, copy and expose their
// bits to their last pixel as small ones do.
TEST(RasterSpans, FullScreenBitmapsDrawAndCopyToTheirLastPixel)
{
    constexpr int BigW = 2000, BigH = 1100;
    MemoryDc screen(BigW, BigH, RGB(20, 30, 40)), back(BigW, BigH, RGB(20, 30, 40));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(screen.dc, pen);
    SetROP2(screen.dc, R2_XORPEN);
    MoveToEx(screen.dc, 0, BigH - 1, nullptr);
    // The end point lies one past the bitmap because LineTo omits it, so the last pixel drawn is
    // at BigW - 1.
    LineTo(screen.dc, BigW, BigH - 1);
    MoveToEx(screen.dc, BigW - 1, 0, nullptr);
    LineTo(screen.dc, BigW - 1, BigH);
    // XOR with white gives 255 minus each channel: 20, 30, 40 become 235, 225, 215.
    const COLORREF inverted = RGB(235, 225, 215);
    EXPECT_EQ(screen.At(0, BigH - 1), inverted);
    EXPECT_EQ(screen.At(BigW - 1, 0), inverted);
    EXPECT_EQ(screen.At(BigW - 2, BigH - 2), RGB(20, 30, 40));
    EXPECT_EQ(screen.At(BigW - 1, BigH - 1), RGB(20, 30, 40));  // the corner inverted twice
    // A marker one row above the corner. The XOR line left the inverted colour there on the screen
    // bitmap, so finding 1, 2, 3 afterwards proves the column copy reached it.
    SetPixel(back.dc, BigW - 1, BigH - 2, RGB(1, 2, 3));
    ASSERT_TRUE(BitBlt(screen.dc, BigW - 1, 0, 1, BigH, back.dc, BigW - 1, 0, SRCCOPY));
    EXPECT_EQ(screen.At(BigW - 1, BigH - 2), RGB(1, 2, 3));
    EXPECT_EQ(screen.At(BigW - 1, BigH - 1), RGB(20, 30, 40));
    SelectObject(screen.dc, old);
    DeleteObject(pen);

    BITMAPINFO info = platform::gdi::TopDownInfo32(BigW, BigH);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib && bits);
    // Rows run top-down without gaps at 32 bits a pixel, so the last element, index 2199999, is
    // the bottom right pixel. Its value has red in bits 16 to 23, hence the expected RGB(0x10,
    // 0x20, 0x30).
    static_cast<std::uint32_t*>(bits)[static_cast<size_t>(BigW) * BigH - 1] = 0xFF102030u;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldDib = SelectObject(dc, dib);
    EXPECT_EQ(GetPixel(dc, BigW - 1, BigH - 1), RGB(0x10, 0x20, 0x30));
    // The section is deselected before it is deleted, and its bits pointer is not used after that.
    SelectObject(dc, oldDib);
    DeleteDC(dc);
    DeleteObject(dib);
}

}  // namespace

}  // namespace raster_spans_test
