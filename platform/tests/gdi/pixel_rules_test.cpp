// Windows' pixel rules: exclusive right/bottom edges, LineTo's missing last pixel, fill rules.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gdi_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace pixel_rules_test {

namespace {

// The tests read an untouched MemoryDc as white and lines drawn without selecting a pen as black,
// so kWhite in an expectation means "nothing was drawn here" and kBlack means the DC's default pen
// or a black brush.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The same triangle is checked three ways: the pixels FillRgn paints, the answers of PtInRegion,
// and the region's box. All three have to agree, or hit testing would drift away from what is on
// screen.
TEST(PixelRules, PolygonRegionWithWindingCoversExactRows)
{
    MemoryDc m(32, 16);
    POINT pts[] = { { 10, 5 }, { 21, 5 }, { 15, 12 } };
    HRGN rgn = CreatePolygonRgn(pts, 3, WINDING);
    ASSERT_TRUE(rgn);
    HBRUSH red = CreateSolidBrush(kRed);
    ASSERT_TRUE(FillRgn(m.dc, rgn, red));
    // A pixel is in when its centre is inside: right and bottom edges stay out.
    struct Row {
        int y;
        int from;
        int to;  // exclusive; from == to means an empty row
    };
    // Worked for y = 6, centre 6.5: the left side is at x = 11.07 and the right one at 19.71, so
    // the centres 11.5 to 19.5 are in and the row is 11 to 20 exclusive. For y = 11, centre 11.5,
    // the sides are at 14.64 and 15.43 and no centre falls between them, so the row is empty
    // although the tip is at 12.
    const Row rows[] = { { 4, 0, 0 }, { 5, 10, 21 }, { 6, 11, 20 }, { 7, 12, 19 }, { 8, 12, 18 },
                         { 9, 13, 17 }, { 10, 14, 16 }, { 11, 0, 0 }, { 12, 0, 0 } };
    for (const Row& r : rows) {
        std::string want(32, '.');
        for (int x = r.from; x < r.to; ++x) want[x] = '#';
        EXPECT_EQ(m.Row(r.y, kRed), want) << "row " << r.y;
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(PtInRegion(rgn, x, r.y) != 0, x >= r.from && x < r.to) << x << "," << r.y;
    }
    // The box follows the covered pixels and not the vertices: the last row with a pixel is 10, so
    // the exclusive bottom is 11, one less than the lowest vertex.
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT { 10, 5, 21, 11 }));
    DeleteObject(red);
    DeleteObject(rgn);
}

// The pixel count of a one-pixel line is the larger of its two distances, with the start drawn and
// the end left out: (0,0) to (7,3) gives 7. A line from a point to itself therefore draws nothing,
// not even its start.
TEST(PixelRules, LineToLeavesOutItsLastPixel)
{
    struct Case {
        POINT from, to;
        int pixels;
        POINT last;  // the end point, never drawn
    };
    const Case cases[] = {
        { { 0, 0 }, { 5, 0 }, 5, { 5, 0 } },
        { { 0, 0 }, { 0, 5 }, 5, { 0, 5 } },
        { { 0, 0 }, { 5, 5 }, 5, { 5, 5 } },
        { { 5, 2 }, { 0, 2 }, 5, { 0, 2 } },
        { { 0, 0 }, { 7, 3 }, 7, { 7, 3 } },
        { { 3, 3 }, { 3, 3 }, 0, { 3, 3 } },
    };
    for (const Case& c : cases) {
        // A fresh surface for each case, because Count looks at the whole bitmap and would add up
        // the lines of earlier cases.
        MemoryDc m(10, 10);
        MoveToEx(m.dc, c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(m.dc, c.to.x, c.to.y));
        EXPECT_EQ(m.Count(kBlack), c.pixels) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(m.At(c.last.x, c.last.y), kWhite);
        // The current position moves onto the end point although that pixel stays blank. A
        // following LineTo then starts there and draws it, which is why joined segments show no
        // gap and no pixel is drawn twice at the joint.
        POINT pos;
        GetCurrentPositionEx(m.dc, &pos);
        EXPECT_EQ(pos, c.to);
    }
}

TEST(PixelRules, FrameRectAndRectangleExcludeRightAndBottom)
{
    MemoryDc m(8, 8);
    HBRUSH black = CreateSolidBrush(kBlack);
    RECT r { 0, 0, 4, 4 };
    FrameRect(m.dc, &r, black);
    // Five rows are compared for a box four high: the blank fifth row, and the dots from column 4
    // on, show that row 4 and column 4 are left out.
    const char* want[] = { "####....", "#..#....", "#..#....", "####....", "........" };
    for (int y = 0; y < 5; ++y) EXPECT_EQ(m.Row(y, kBlack), want[y]) << y;

    MemoryDc f(8, 8);
    FillRect(f.dc, &r, black);
    // 4 by 4 pixels, columns and rows 0 to 3. The pixel at x = 4 is the first one past the
    // exclusive right edge.
    EXPECT_EQ(f.Count(kBlack), 16);
    EXPECT_EQ(f.At(4, 0), kWhite);

    // Rectangle: pen outline on 0..3, brush inside.
    MemoryDc g(8, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(g.dc, red);
    // No pen was selected, so the default black one draws the outline, and it has to match
    // FrameRect's rows. That leaves columns 1 and 2 of row 1 for the red brush.
    Rectangle(g.dc, 0, 0, 4, 4);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(g.Row(y, kBlack), want[y]) << y;
    EXPECT_EQ(g.Row(1, kRed), ".##.....");
    // GDI does not delete a brush while it is selected into a DC, so the old one goes back first.
    SelectObject(g.dc, oldBrush);
    DeleteObject(red);
    DeleteObject(black);
}

// The rule is checked twice, on regions through PtInRegion and on Polygon's painting, since a
// region takes its fill mode when it is created while Polygon takes it from the DC.
TEST(PixelRules, FillModesDifferOnSelfOverlap)
{
    // A pentagram: the centre is inside for WINDING, outside for ALTERNATE.
    POINT star[] = { { 20, 2 }, { 32, 38 }, { 2, 15 }, { 38, 15 }, { 8, 38 } };
    HRGN winding = CreatePolygonRgn(star, 5, WINDING);
    HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
    EXPECT_TRUE(PtInRegion(winding, 20, 20));
    EXPECT_FALSE(PtInRegion(alternate, 20, 20));
    // The upper tip is enclosed by the outline just once, an odd count, so it is inside under
    // either mode. This keeps the check above from passing merely because the ALTERNATE region is
    // empty.
    EXPECT_TRUE(PtInRegion(alternate, 20, 6));
    DeleteObject(winding);
    DeleteObject(alternate);

    MemoryDc m(40, 40);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(m.dc, red);
    // Without a pen, only the brush can colour pixels, so the result depends on the fill mode
    // alone.
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    // ALTERNATE has to come first: it leaves the centre white, and the WINDING polygon then fills
    // it on the same surface. The other way round the centre would already be red at the first
    // check.
    SetPolyFillMode(m.dc, ALTERNATE);
    Polygon(m.dc, star, 5);
    EXPECT_EQ(m.At(20, 20), kWhite);
    SetPolyFillMode(m.dc, WINDING);
    Polygon(m.dc, star, 5);
    EXPECT_EQ(m.At(20, 20), kRed);
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

// Each of these three mixes is its own inverse: (d ^ p) ^ p, ~~d and ~(~(d ^ p) ^ p) all give d. A
// pixel that several shapes cross is mixed k times per pass, so 2k times in total, and still comes
// back.
TEST(PixelRules, RasterOperationsDrawnTwiceRestore)
{
    for (int rop : { R2_XORPEN, R2_NOT, R2_NOTXORPEN }) {
        MemoryDc m(40, 30);
        // The factors keep each channel below 256 (39 * 6 = 234, 29 * 8 = 232, 68 * 3 = 204), so
        // the gradient does not wrap and neighbouring pixels differ.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) SetPixel(m.dc, x, y, RGB(x * 6, y * 8, (x + y) * 3));
        std::vector<COLORREF> before = m.Snapshot();
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x5A, 0xC3, 0x11));
        SelectObject(m.dc, pen);
        // With no brush, Rectangle and Ellipse mix only their outlines into the picture.
        SelectObject(m.dc, GetStockObject(NULL_BRUSH));
        SetROP2(m.dc, rop);
        auto draw = [&] {
            MoveToEx(m.dc, 2, 3, nullptr);
            LineTo(m.dc, 37, 25);
            Rectangle(m.dc, 5, 5, 20, 15);
            Ellipse(m.dc, 10, 8, 35, 28);
        };
        draw();
        // Without this check, a drawing call that did nothing would pass the comparison after the
        // second pass.
        EXPECT_NE(m.Snapshot(), before) << rop;
        draw();
        EXPECT_EQ(m.Snapshot(), before) << rop;
        SelectObject(m.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

// Drawing twice and comparing cannot notice a line that mixes a pixel an even or odd number of
// extra times in both passes. Here each pixel is compared with the result of exactly one mix,
// worked out on the side from the picture before drawing.
TEST(PixelRules, EachRasterOperationMixesThePenWithEveryPixelOnce)
{
    // Windows' sixteen mixes of a pen bit p and a pixel bit d, from R2_BLACK to R2_WHITE.
    using Mix = std::function<std::uint32_t(std::uint32_t, std::uint32_t)>;
    // The functions work on whole 32-bit values, all three channels at once. The inverting ones
    // also set the top byte, which a COLORREF keeps at zero, so the results are masked to 24 bits
    // before comparing: ~0x11C35A is 0xFFEE3CA5 and becomes 0xEE3CA5.
    const std::vector<std::pair<int, Mix>> mixes {
        { R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; } },
        { R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); } },
        { R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; } },
        { R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; } },
        { R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; } },
        { R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; } },
        { R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; } },
        { R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); } },
        { R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; } },
        { R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); } },
        { R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; } },
        { R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; } },
        { R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; } },
        { R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; } },
        { R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; } },
        { R2_WHITE, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFu; } },
    };
    const COLORREF penColour = RGB(0x5A, 0xC3, 0x11);
    for (const auto& [rop, mix] : mixes) {
        SCOPED_TRACE(rop);
        MemoryDc m(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) SetPixel(m.dc, x, y, RGB(x * 6, y * 8, (x + y) * 3));
        const std::vector<COLORREF> before = m.Snapshot();
        HPEN pen = CreatePen(PS_SOLID, 1, penColour);
        SelectObject(m.dc, pen);
        SelectObject(m.dc, GetStockObject(NULL_BRUSH));
        // Two clip boxes cut the horizontal line; the vertical one crosses it outside them.
        HRGN clip = CreateRectRgn(0, 0, 12, 30);
        // The boxes leave columns 12 to 19 out, so the horizontal line at y = 4 is split into two
        // runs, and the code that draws it has to skip the gap without losing or repeating a
        // pixel.
        HRGN right = CreateRectRgn(20, 0, 40, 30);
        CombineRgn(clip, clip, right, RGN_OR);
        // SelectClipRgn works on a copy of the region, so both handles stay with the test and are
        // deleted at the end of the round.
        SelectClipRgn(m.dc, clip);
        SetROP2(m.dc, rop);
        MoveToEx(m.dc, 2, 4, nullptr);
        LineTo(m.dc, 37, 4);
        MoveToEx(m.dc, 30, 1, nullptr);
        LineTo(m.dc, 30, 15);
        // A wide line's pixels go through the coverage of the whole stroke instead.
        HPEN wide = CreatePen(PS_SOLID, 3, penColour);
        SelectObject(m.dc, wide);
        MoveToEx(m.dc, 0, 20, nullptr);
        LineTo(m.dc, 40, 20);
        // The gap between the boxes is compared as well, so the clip comes off before the picture
        // is read back.
        SelectClipRgn(m.dc, nullptr);
        const std::vector<COLORREF> after = m.Snapshot();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const COLORREF was = before[y * 40 + x];
                // Pixels are stored row by row, 40 to a row, and the expected colour always starts
                // from the picture before any drawing.
                const COLORREF mixed = mix(penColour, was) & 0xFFFFFFu;
                const bool visible = x < 12 || x >= 20;
                // The horizontal line covers x = 2 to 36, as its end 37 is left out. It meets the
                // vertical one at (30, 4), where the mix applies twice: R2_XORPEN gives the old
                // colour back there, R2_COPYPEN still the pen's.
                const bool across = y == 4 && x >= 2 && x < 37 && visible;
                // No clip test is needed here, since column 30 lies wholly within the right box.
                // The wide line is judged by its middle row away from the ends; in the rows around
                // it a pixel may be covered or not, but a pixel mixed twice matches neither
                // allowed colour.
                const bool down = x == 30 && y >= 1 && y < 15;
                const COLORREF now = after[y * 40 + x];
                // Where the two lines meet, each of them mixed the pixel.
                if (across && down) EXPECT_EQ(now, mix(penColour, mixed) & 0xFFFFFFu);
                else if (across || down) EXPECT_EQ(now, mixed) << x << "," << y;
                else if (y == 20 && x >= 4 && x < 36 && visible) EXPECT_EQ(now, mixed) << x << "," << y;
                else if (y >= 18 && y <= 22 && visible) EXPECT_TRUE(now == was || now == mixed) << x << "," << y;
                else EXPECT_EQ(now, was) << x << "," << y;
            }
        }
        SelectObject(m.dc, GetStockObject(BLACK_PEN));
        DeleteObject(wide);
        DeleteObject(pen);
        DeleteObject(clip);
        DeleteObject(right);
    }
}

// Only the constant alpha counts, as the last field of BLENDFUNCTION is 0 and the source's own
// alpha is not used. 0x55 is a third of 255, so red becomes (10 * 85 + 200 * 170) / 255 = 136.67;
// the tolerance of 1 allows for either way of rounding.
TEST(PixelRules, AlphaBlendConstantAlphaMixesWithinOne)
{
    MemoryDc dest(4, 4, RGB(200, 100, 50));
    MemoryDc src(4, 4, RGB(10, 240, 130));
    BLENDFUNCTION fn { AC_SRC_OVER, 0, 0x55, 0 };
    ASSERT_TRUE(AlphaBlend(dest.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, fn));
    auto mix = [](int s, int d) { return (s * 0x55 + d * (255 - 0x55)) / 255.0; };
    COLORREF c = dest.At(2, 2);
    EXPECT_NEAR(GetRValue(c), mix(10, 200), 1);
    EXPECT_NEAR(GetGValue(c), mix(240, 100), 1);
    EXPECT_NEAR(GetBValue(c), mix(130, 50), 1);
}

// A 32-bit top-down DIB section and its pixels.
HBITMAP Dib32(int width, int height, void** bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height puts the top row first in memory. As 32-bit rows need no padding, pixel
    // (x, y) is then at index y * width + x, which callers rely on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The pixels belong to the bitmap, so the pointer stored in bits is valid only until the
    // bitmap is deleted.
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

TEST(PixelRules, AlphaBlendPerPixelUsesPremultipliedSource)
{
    void* bits = nullptr;
    HBITMAP dib = Dib32(2, 1, &bits);
    ASSERT_TRUE(dib);
    auto* px = static_cast<std::uint32_t*>(bits);
    // The layout is alpha, red, green, blue from the top byte down. Red is already multiplied by
    // alpha, so blending adds it as it is: red is 128 + 0, and the blue below keeps 255 * (255 -
    // 128) / 255 = 127.
    px[0] = 0x80800000;  // half-transparent red, premultiplied
    px[1] = 0x00000000;  // fully transparent
    HDC src = CreateCompatibleDC(nullptr);
    SelectObject(src, dib);
    MemoryDc dest(2, 1, RGB(0, 0, 255));
    // A constant alpha of 255 changes nothing, which leaves the alpha of each source pixel as the
    // only factor.
    BLENDFUNCTION fn { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    ASSERT_TRUE(AlphaBlend(dest.dc, 0, 0, 2, 1, src, 0, 0, 2, 1, fn));
    COLORREF a = dest.At(0, 0);
    EXPECT_NEAR(GetRValue(a), 128, 1);
    EXPECT_NEAR(GetBValue(a), 127, 1);
    EXPECT_EQ(dest.At(1, 0), RGB(0, 0, 255));
    // A source rectangle leaving the bitmap is refused.
    EXPECT_FALSE(AlphaBlend(dest.dc, 0, 0, 2, 1, src, 1, 0, 2, 1, fn));
    // The section is still selected into this DC, so the DC goes first and the bitmap can then be
    // deleted.
    DeleteDC(src);
    DeleteObject(dib);
}

TEST(PixelRules, BitBltRasterOperations)
{
    MemoryDc src(4, 1, RGB(0x0F, 0xF0, 0x55));
    struct Case {
        DWORD rop;
        COLORREF dest;
        COLORREF want;
    };
    // Expected values are worked out per channel: for SRCAND, 0x0F & 0x3C = 0x0C and 0xF0 & 0x3C =
    // 0x30. DSTINVERT, BLACKNESS and WHITENESS do not use the source, and their results show no
    // trace of its colour.
    const Case cases[] = {
        { SRCCOPY, RGB(1, 2, 3), RGB(0x0F, 0xF0, 0x55) },
        { SRCINVERT, RGB(0xFF, 0xFF, 0x00), RGB(0xF0, 0x0F, 0x55) },
        { SRCAND, RGB(0x3C, 0x3C, 0xFF), RGB(0x0C, 0x30, 0x55) },
        { SRCPAINT, RGB(0x30, 0x00, 0xAA), RGB(0x3F, 0xF0, 0xFF) },
        { NOTSRCCOPY, RGB(0, 0, 0), RGB(0xF0, 0x0F, 0xAA) },
        { DSTINVERT, RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9) },
        { BLACKNESS, RGB(9, 9, 9), RGB(0, 0, 0) },
        { WHITENESS, RGB(9, 9, 9), RGB(255, 255, 255) },
    };
    for (const Case& c : cases) {
        MemoryDc d(4, 1, c.dest);
        ASSERT_TRUE(BitBlt(d.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_EQ(d.At(1, 0), c.want) << std::hex << c.rop;
    }
}

// Clips the DC to the union of two boxes.
void ClipToBoxes(HDC dc, const RECT (&boxes)[2])
{
    HRGN a = CreateRectRgnIndirect(&boxes[0]);
    HRGN b = CreateRectRgnIndirect(&boxes[1]);
    // The first region is both an operand and the result, so it ends up holding the union. The DC
    // then takes a copy of it, which is why both handles can be deleted here.
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    DeleteObject(a);
    DeleteObject(b);
}

// A bitmap scrolled within itself, as controls move their pictures: every pixel lands where
// its source was before the copy began, in every direction, inside the clip only, and a source
// reaching off the bitmap leaves that part of the destination alone.
TEST(PixelRules, BitBltWithinOneBitmapMovesOverlappingAreas)
{
    constexpr int W = 24, H = 18;
    // Red depends on x alone and green on y alone, without wrapping (23 * 10 = 230, 17 * 12 =
    // 204), so every pixel has its own colour and one copied from the wrong place is noticed.
    auto paint = [](MemoryDc& m) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) SetPixel(m.dc, x, y, RGB(x * 10, y * 12, (x * 7 + y * 5) & 0xFF));
    };
    struct Case {
        int sx, sy, dx, dy;  // source origin, offset
        bool clipped;
    };
    // The first case needs the rows copied from the bottom up: destination row 8 reads row 5,
    // which is itself the first destination row. Going down from the top would have overwritten it
    // already. The opposite offsets need the opposite order, and the one with sx = -3 has no
    // source for its first three columns.
    const Case cases[] = {
        { 2, 2, 0, 3, false }, { 2, 5, 0, -3, false }, { 2, 2, 4, 0, false },  { 6, 2, -4, 0, false },
        { 2, 2, 3, 2, false }, { 5, 4, -3, -2, false }, { 2, 2, 3, 2, true },  { 6, 4, -4, -1, true },
        { -3, 2, 5, 0, false }, { 2, 2, 0, 1, true },
    };
    constexpr int w = 14, h = 10;
    // Columns 11 and 12 lie in neither box, while rows 6 to 8 meet both, so those rows are copied
    // in two separate runs.
    const RECT clips[2] = { { 0, 0, 11, 9 }, { 13, 6, W, H } };
    for (const Case& c : cases) {
        MemoryDc m(W, H);
        paint(m);
        // The expectation comes from this copy, since the blit overwrites part of its own source.
        const std::vector<COLORREF> before = m.Snapshot();
        if (c.clipped) ClipToBoxes(m.dc, clips);
        ASSERT_TRUE(BitBlt(m.dc, c.sx + c.dx, c.sy + c.dy, w, h, m.dc, c.sx, c.sy, SRCCOPY));
        SelectClipRgn(m.dc, nullptr);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // The destination starts at source origin plus offset, so taking the offset away
                // again gives the pixel this one was copied from.
                const int fx = x - c.dx, fy = y - c.dy;
                POINT p { x, y };
                const bool inside = x >= c.sx + c.dx && x < c.sx + c.dx + w && y >= c.sy + c.dy && y < c.sy + c.dy + h &&
                                    fx >= 0 && fy >= 0 && fx < W && fy < H &&
                                    (!c.clipped || PtInRect(&clips[0], p) || PtInRect(&clips[1], p));
                const COLORREF want = inside ? before[static_cast<size_t>(fy) * W + fx] : before[static_cast<size_t>(y) * W + x];
                ASSERT_EQ(m.At(x, y), want) << "case " << (&c - cases) << " at " << x << "," << y;
            }
    }
}

// A copy from one bitmap to another by whole pixels: exactly the clipped pixels whose source
// lies on the bitmap change; an opaque bitmap copied into a 32-bit section leaves it opaque, and
// a section into a section keeps its alpha.
TEST(PixelRules, BitBltBetweenBitmapsCopiesTheClippedPixelsAndKeepsAlphaRight)
{
    constexpr int W = 24, H = 18;
    MemoryDc src(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) SetPixel(src.dc, x, y, RGB(x * 10, y * 12, (x * 7 + y * 5) & 0xFF));
    const RECT clips[2] = { { 0, 0, 11, 9 }, { 13, 6, W, H } };
    struct Case {
        int dx, dy, sx, sy;
        bool clipped;
    };
    // In the third case the source column is x - 7, so destination columns 4 to 6 would read from
    // -3 to -1 and have to stay white.
    const Case cases[] = { { 3, 2, 0, 0, false }, { 0, 0, 5, 4, true }, { 4, 1, -3, 2, false }, { 2, 3, 1, 1, true } };
    constexpr int w = 16, h = 12;
    for (const Case& c : cases) {
        MemoryDc d(W, H);
        if (c.clipped) ClipToBoxes(d.dc, clips);
        ASSERT_TRUE(BitBlt(d.dc, c.dx, c.dy, w, h, src.dc, c.sx, c.sy, SRCCOPY));
        SelectClipRgn(d.dc, nullptr);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int fx = x - c.dx + c.sx, fy = y - c.dy + c.sy;
                POINT p { x, y };
                const bool inside = x >= c.dx && x < c.dx + w && y >= c.dy && y < c.dy + h && fx >= 0 && fy >= 0 &&
                                    fx < W && fy < H && (!c.clipped || PtInRect(&clips[0], p) || PtInRect(&clips[1], p));
                // The source is a different bitmap that the copy does not change, so it can be
                // read directly here, with no earlier snapshot.
                ASSERT_EQ(d.At(x, y), inside ? src.At(fx, fy) : kWhite) << "case " << (&c - cases) << " at " << x << "," << y;
            }
    }

    void* toBits = nullptr;
    void* fromBits = nullptr;
    HBITMAP to = Dib32(2, 1, &toBits);
    HBITMAP from = Dib32(2, 1, &fromBits);
    ASSERT_TRUE(to && from);
    auto* toPixels = static_cast<std::uint32_t*>(toBits);
    static_cast<std::uint32_t*>(fromBits)[0] = 0x80800000;  // half-transparent red, premultiplied
    HDC toDc = CreateCompatibleDC(nullptr);
    HDC fromDc = CreateCompatibleDC(nullptr);
    SelectObject(toDc, to);
    SelectObject(fromDc, from);
    ASSERT_TRUE(BitBlt(toDc, 0, 0, 2, 1, src.dc, 5, 5, SRCCOPY));
    // GDI may hold drawing calls back in a batch. The flush completes them before the test reads
    // the section's memory directly.
    GdiFlush();
    EXPECT_EQ(toPixels[0] >> 24, 0xFFu) << "an opaque source stays opaque";
    // Source pixel (5, 5) is RGB(50, 60, 60), its blue being 5 * 7 + 5 * 5. A section keeps red in
    // bits 16 to 23, while a COLORREF has it in the lowest byte, so the value is put together by
    // hand.
    EXPECT_EQ(toPixels[0] & 0xFFFFFF, static_cast<std::uint32_t>((50 << 16) | (60 << 8) | 60));
    // Rows longer than a few pixels, with a clip that leaves a ragged edge, stay opaque too.
    void* wideBits = nullptr;
    constexpr int kWide = 21;
    HBITMAP wide = Dib32(kWide, 3, &wideBits);
    ASSERT_TRUE(wide);
    HDC wideDc = CreateCompatibleDC(nullptr);
    SelectObject(wideDc, wide);
    // The clip stops two columns short of the 21, so columns 19 and 20 have to keep the zero they
    // had before the copy, alpha included.
    IntersectClipRect(wideDc, 0, 0, 19, 3);
    ASSERT_TRUE(BitBlt(wideDc, 0, 0, kWide, 3, src.dc, 2, 4, SRCCOPY));
    GdiFlush();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kWide; ++x) {
            const std::uint32_t got = static_cast<std::uint32_t*>(wideBits)[y * kWide + x];
            const COLORREF c = src.At(x + 2, y + 4);
            // The channels are reordered from COLORREF to the section's layout, and full alpha is
            // added only for the columns within the clip.
            const std::uint32_t want =
                x < 19 ? 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c) : 0u;
            ASSERT_EQ(got, want) << "at " << x << "," << y;
        }
    DeleteDC(wideDc);
    DeleteObject(wide);
    // This replaces the opaque pixel written earlier, so finding alpha 0x80 afterwards proves that
    // the alpha byte was copied too and not set to 0xFF.
    ASSERT_TRUE(BitBlt(toDc, 0, 0, 1, 1, fromDc, 0, 0, SRCCOPY));
    GdiFlush();
    EXPECT_EQ(toPixels[0], 0x80800000u);
    DeleteDC(toDc);
    DeleteDC(fromDc);
    DeleteObject(to);
    DeleteObject(from);
}

// Long solid runs at odd offsets and lengths, alone (written straight into the pixels) and
// under a clip of two boxes: every pixel of the box (a frame's: of its edges) and the clip takes
// the colour, none beside; frames of one or two pixels across are filled whole.
TEST(PixelRules, SolidFillsAndFramesCoverExactlyTheirPixelsWithinTheClip)
{
    constexpr int W = 83, H = 7;
    // The second box starts after a gap of three columns and spans only rows 2 to 4, so some rows
    // have one run and others two, with lengths that are not round numbers.
    const RECT clips[2] = { { 0, 0, 41, H }, { 44, 2, W, 5 } };
    const COLORREF colour = RGB(0xF1, 0x82, 0x13);
    struct Case {
        RECT box;
        bool frame;
        bool clipped;
    };
    const Case cases[] = {
        { { 3, 1, 80, 6 }, false, false }, { { 3, 1, 80, 6 }, false, true }, { { 2, 0, 79, 7 }, true, false },
        { { 2, 0, 79, 7 }, true, true },   { { 5, 2, 7, 6 }, true, false },  { { 5, 3, 70, 4 }, true, true },
    };
    for (const Case& c : cases) {
        const RECT& box = c.box;
        const bool clipped = c.clipped;
        MemoryDc m(W, H);
        if (clipped) ClipToBoxes(m.dc, clips);
        HBRUSH brush = CreateSolidBrush(colour);
        if (c.frame)
            FrameRect(m.dc, &box, brush);
        else
            FillRect(m.dc, &box, brush);
        DeleteObject(brush);
        SelectClipRgn(m.dc, nullptr);
        // For a box two pixels wide, such as columns 5 and 6, the left and right edges together
        // are already the whole box, so a frame and a fill come out the same.
        const bool thin = box.right - box.left <= 2 || box.bottom - box.top <= 2;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                POINT p { x, y };
                const bool edge = x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1;
                const bool inside = PtInRect(&box, p) && (!c.frame || thin || edge) &&
                                    (!clipped || PtInRect(&clips[0], p) || PtInRect(&clips[1], p));
                ASSERT_EQ(m.At(x, y), inside ? colour : kWhite) << "case " << (&c - cases) << " at " << x << "," << y;
            }
    }
}

// The same cases run within one bitmap, where the areas may overlap, and between two, where they
// cannot. One formula for the expected pixel serves both, which also ties clip and viewport
// handling together.
TEST(PixelRules, BitBltCopiesBlocksInsideTheClipWithinOneBitmapAndBetweenTwo)
{
    constexpr int kW = 12;
    constexpr int kH = 10;
    const auto paint = [](MemoryDc& m) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) SetPixel(m.dc, x, y, RGB(x * 20, y * 20, 77));
    };
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
        std::vector<RECT> clip;  // none: the whole bitmap
        POINT viewport;
    };
    const Case cases[] = {
        { "up", 0, 0, 12, 7, 0, 3, {}, { 0, 0 } },
        { "down", 0, 3, 12, 7, 0, 0, {}, { 0, 0 } },
        { "left", 1, 2, 9, 5, 3, 2, {}, { 0, 0 } },
        { "right and down", 3, 2, 9, 8, 1, 1, {}, { 0, 0 } },
        { "source off the bitmap", 0, 0, 12, 10, -2, 4, {}, { 0, 0 } },
        { "one clip rectangle", 0, 0, 12, 8, 0, 2, { { 2, 1, 9, 6 } }, { 0, 0 } },
        { "two clip rectangles", 0, 2, 12, 8, 0, 0, { { 0, 0, 4, 10 }, { 6, 5, 12, 10 } }, { 0, 0 } },
        { "viewport origin", 0, 0, 10, 6, 0, 2, {}, { 2, 1 } },
    };
    for (const bool within : { true, false })
    for (const Case& c : cases) {
        MemoryDc m(kW, kH);
        MemoryDc other(kW, kH);
        paint(m);
        paint(other);
        const std::vector<COLORREF> before = m.Snapshot();
        // Both bitmaps were painted alike, so the snapshot taken just before serves as the
        // source's picture in either mode. The new colour has blue 3, while painted pixels have
        // 77, so a copied pixel cannot be mistaken for an untouched one.
        if (!within) m.Clear(RGB(1, 2, 3));
        const std::vector<COLORREF> kept = m.Snapshot();
        if (!c.clip.empty()) {
            // An empty region to start from: CombineRgn needs an existing region for its result,
            // and each part is then added to it.
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : c.clip) {
                HRGN part = CreateRectRgnIndirect(&r);
                CombineRgn(region, region, part, RGN_OR);
                DeleteObject(part);
            }
            SelectClipRgn(m.dc, region);
            DeleteObject(region);
        }
        // A selected clip region is in device units, so moving the origin shifts the blit but not
        // the clip.
        SetViewportOrgEx(m.dc, c.viewport.x, c.viewport.y, nullptr);
        ASSERT_TRUE(BitBlt(m.dc, c.dx, c.dy, c.w, c.h, within ? m.dc : other.dc, c.sx, c.sy, SRCCOPY)) << c.name;
        // The origin goes back to zero so that reading pixel (x, y) means that pixel of the bitmap
        // again.
        SetViewportOrgEx(m.dc, 0, 0, nullptr);
        SelectClipRgn(m.dc, nullptr);
        // Each pixel of the destination inside the clip, whose source lies on the bitmap, takes
        // the source's colour from before the copy; every other pixel keeps its own.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // In the viewport case, device pixel (2, 1) is logical (0, 0), whose source is
                // logical (0, 2). Within one DC that is device pixel (2, 3), as the origin applies
                // again; from the other DC it is (0, 2).
                const int lx = x - c.viewport.x;
                const int ly = y - c.viewport.y;
                // The source takes the viewport only when it is the same DC.
                const int sx = lx + c.sx - c.dx + (within ? c.viewport.x : 0);
                const int sy = ly + c.sy - c.dy + (within ? c.viewport.y : 0);
                bool inClip = c.clip.empty();
                for (const RECT& r : c.clip) inClip |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const bool copied = lx >= c.dx && lx < c.dx + c.w && ly >= c.dy && ly < c.dy + c.h && inClip &&
                                    sx >= 0 && sx < kW && sy >= 0 && sy < kH;
                const COLORREF want = copied ? before[sy * kW + sx] : kept[y * kW + x];
                ASSERT_EQ(m.At(x, y), want) << c.name << (within ? " within" : " between") << " at " << x << ","
                                            << y;
            }
    }
}

TEST(PixelRules, StretchAndTransparentBlt)
{
    MemoryDc src(2, 2, RGB(255, 0, 255));
    SetPixel(src.dc, 0, 0, RGB(0, 0, 255));
    MemoryDc d(8, 8);
    // This mode takes whole source pixels without averaging. Each one becomes a block of 4 by 4,
    // so the colour changes exactly between columns 3 and 4.
    SetStretchBltMode(d.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(d.At(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(d.At(4, 3), RGB(255, 0, 255));
    MemoryDc t(8, 8);
    // Magenta is the transparent colour: the blue quarter is drawn and the other three leave the
    // white surface as it was.
    ASSERT_TRUE(TransparentBlt(t.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, RGB(255, 0, 255)));
    EXPECT_EQ(t.At(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(t.At(6, 6), kWhite);
    // Mirrored: a negative destination width flips the image.
    MemoryDc mirror(8, 8);
    // The width runs leftwards from column 7, so the blue source column lands on the right. The
    // two pixels checked lie away from the middle, where the halves meet.
    StretchBlt(mirror.dc, 7, 0, -8, 8, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(mirror.At(6, 1), RGB(0, 0, 255));
    EXPECT_EQ(mirror.At(1, 1), RGB(255, 0, 255));
}

}  // namespace

namespace {

// The expected area is the intersection of fill, clip and surface, which also covers fills that
// start at negative coordinates or end past the bitmap.
TEST(PixelRules, SolidFillsCoverExactlyTheClippedBox)
{
    struct Case {
        const char* name;
        RECT fill;
        RECT clip;  // empty: no clip
    };
    const Case cases[] = {
        { "inside", { 3, 2, 30, 7 }, {} },
        { "one row", { 0, 4, 37, 5 }, {} },
        { "one column", { 36, 0, 37, 9 }, {} },
        { "past every edge", { -5, -3, 50, 20 }, {} },
        { "cut by the clip", { 1, 1, 36, 8 }, { 5, 3, 20, 6 } },
        { "clip wider than the fill", { 10, 2, 12, 9 }, { 0, 0, 37, 9 } },
    };
    for (const Case& c : cases) {
        MemoryDc m(37, 9);
        if (!IsRectEmpty(&c.clip)) IntersectClipRect(m.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        FillRect(m.dc, &c.fill, HBRUSH(GetStockObject(BLACK_BRUSH)));
        SelectClipRgn(m.dc, nullptr);  // GetPixel reads nothing outside the clip
        RECT want = c.fill;
        // IntersectRect may write into one of its own inputs, so the box is narrowed step by step.
        // For "cut by the clip", { 1, 1, 36, 8 } becomes { 5, 3, 20, 6 }.
        if (!IsRectEmpty(&c.clip)) IntersectRect(&want, &want, &c.clip);
        const RECT surface { 0, 0, 37, 9 };
        IntersectRect(&want, &want, &surface);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37; ++x) {
                const POINT p { x, y };
                ASSERT_EQ(m.At(x, y), PtInRect(&want, p) ? kBlack : kWhite) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(PixelRules, ShapesStayInsideTheirBoundingBox)
{
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        RECT box;
    };
    // Chord's arc runs counterclockwise from the right (12, 7) over the top to the left (2, 7).
    // The closing line is drawn on row 7, so the exclusive bottom of its box is 8.
    const Case cases[] = {
        { "Ellipse", [](HDC dc) { Ellipse(dc, 2, 3, 12, 11); }, { 2, 3, 12, 11 } },
        { "RoundRect", [](HDC dc) { RoundRect(dc, 2, 3, 12, 11, 4, 4); }, { 2, 3, 12, 11 } },
        { "Rectangle", [](HDC dc) { Rectangle(dc, 2, 3, 12, 11); }, { 2, 3, 12, 11 } },
        { "Chord", [](HDC dc) { Chord(dc, 2, 3, 12, 11, 12, 7, 2, 7); }, { 2, 3, 12, 8 } },  // upper half
        { "FillRect", [](HDC dc) { RECT r { 2, 3, 12, 11 }; FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))); },
          { 2, 3, 12, 11 } },
    };
    for (const Case& c : cases) {
        MemoryDc m(20, 20);
        c.draw(m.dc);
        RECT ink = m.InkBox();
        EXPECT_GE(ink.left, c.box.left) << c.name;
        EXPECT_GE(ink.top, c.box.top) << c.name;
        EXPECT_LE(ink.right, c.box.right) << c.name;
        EXPECT_LE(ink.bottom, c.box.bottom) << c.name;
        // The sides have to be reached exactly, so a shape that is drawn too narrow fails as well;
        // top and bottom are only held within the box.
        EXPECT_EQ(ink.left, c.box.left) << c.name;
        EXPECT_EQ(ink.right, c.box.right) << c.name;
    }
}

TEST(PixelRules, StyledPensKeepTheirDashes)
{
    MemoryDc m(40, 4);
    // A one-pixel dotted pen draws three pixels and skips three. The line covers columns 0 to 23,
    // which makes four full periods.
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(m.dc, dot);
    SetBkMode(m.dc, TRANSPARENT);
    MoveToEx(m.dc, 0, 1, nullptr);
    LineTo(m.dc, 24, 1);
    EXPECT_EQ(m.Row(1, RGB(0, 0, 0), 0, 24), "###...###...###...###...");
    // Opaque background mode fills the gaps with the background colour.
    SetBkMode(m.dc, OPAQUE);
    SetBkColor(m.dc, RGB(255, 0, 0));
    // On a row of its own, the second line starts its pattern afresh with a dash. The background
    // colour is therefore found at columns 3 to 5 and 9 to 11, just where the transparent line has
    // its gaps.
    MoveToEx(m.dc, 0, 2, nullptr);
    LineTo(m.dc, 12, 2);
    EXPECT_EQ(m.Row(2, RGB(255, 0, 0), 0, 12), "...###...###");
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

}  // namespace

}  // namespace pixel_rules_test
