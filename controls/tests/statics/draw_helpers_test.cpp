// The drawing helpers on memory DCs, read back pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gdi_fixture.h"
#include "skin_fixture.h"
#include "statics/DrawHelpers.h"

namespace {

// Draws with the helpers into small in-memory DCs and compares the pixels left behind with the
// expected picture. RowLetters and ColumnLetters pass pixels through Letter and return a string,
// so one assertion covers a whole line and a failure prints what was drawn. Skin makes and frees
// the three bitmaps for a table row, and table-driven tests take a new or cleared DC per case.
// White means that nothing was drawn, so the expected drawings use other colours. The tests share
// no state: each makes its own GDI objects and frees them before it ends.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// One letter per pixel: 'h' head (red), 'm' middle (green), 't' tail (blue), '.' untouched.
// A colour counts by its strongest channel, since scaled icons soften their edges.
char Letter(COLORREF c)
{
    // White must match exactly, while a colour needs a lead of more than 96 over both other
    // channels. RGB(200, 100, 100) is 'h' because 200 > 196; RGB(190, 100, 100) is '?'. No
    // expected string contains '?', so a mixed colour fails the comparison instead of passing as a
    // part.
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (c == kWhite) return '.';
    if (r > g + 96 && r > b + 96) return 'h';
    if (g > r + 96 && g > b + 96) return 'm';
    if (b > r + 96 && b > g + 96) return 't';
    return '?';
}

// Reads the full width of the DC, margins included, so an expected string needs one letter per DC
// column and also catches drawing beside the rectangle.
std::string RowLetters(const MemoryDc& m, int y)
{
    std::string s;
    for (int x = 0; x < m.width; ++x) s += Letter(m.At(x, y));
    return s;
}

// The vertical counterpart of RowLetters: the first letter is the top pixel, so a vertical skin
// reads head, middle, tail from left to right.
std::string ColumnLetters(const MemoryDc& m, int x)
{
    std::string s;
    for (int y = 0; y < m.height; ++y) s += Letter(m.At(x, y));
    return s;
}

// The count must not be negative: the cast would turn it into a huge size, and the string
// constructor would throw.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// Head, middle and tail in their three colours; 0 leaves a part out.
struct Skin {
    // A zero cx alone leaves out the head or the tail, whatever cy says; the middle is made in any
    // case. Inside the initialisers' parentheses the names mean the SIZE parameters, not the
    // handles being set.
    Skin(SIZE head, SIZE middle, SIZE tail)
        : head(head.cx ? skintest::SolidBitmap(head.cx, head.cy, kRed) : HBITMAP())
        , middle(skintest::SolidBitmap(middle.cx, middle.cy, kGreen))
        , tail(tail.cx ? skintest::SolidBitmap(tail.cx, tail.cy, kBlue) : HBITMAP())
    {
    }
    // The three handles belong to the Skin, so a test must not delete them itself; parts that were
    // left out are null and skipped.
    ~Skin()
    {
        for (HBITMAP b : { head, middle, tail })
            if (b) DeleteObject(b);
    }
    HBITMAP head;
    HBITMAP middle;
    HBITMAP tail;
};

// For direction 0 the ends keep their width of 4 while their height follows the rectangle. Two
// cases give an end a height other than the middle's (9 beside 10, 13 beside 12) and expect no
// drawing at all, not a partial one.
TEST(ThreePartBitmap, HorizontalSkinsFollowTheRectangleHeight)
{
    const std::string blank = Repeat('.', 44);
    // The rectangle runs from column 2 to 42, so the middle gets 40 - 4 - 4 = 32 columns. With the
    // margins, 2 + 4 + 32 + 4 + 2 makes the 44 columns of the DC.
    const std::string full = ".." + Repeat('h', 4) + Repeat('m', 32) + Repeat('t', 4) + "..";
    // In the case with ends that are too wide, the rectangle covers columns 2 to 7. The head would
    // take 2 to 5 and the tail, set against the right edge, takes 4 to 7. The tail wins the
    // overlap, which leaves two 'h' and four 't'.
    struct Case {
        const char* name;
        SIZE head, middle, tail;
        RECT rect;
        // 0 lays the parts out from left to right, and the vertical test passes 1. The value 2 is
        // neither: with ends nothing appears, but a middle on its own still fills the rectangle.
        int direction;
        std::string inside;  // every row of the rectangle
    } cases[] = {
        { "taller rectangle stretches all three", { 4, 10 }, { 6, 10 }, { 4, 10 }, { 2, 1, 42, 13 }, 0, full },
        { "same height copies the ends", { 4, 12 }, { 6, 12 }, { 4, 12 }, { 2, 1, 42, 13 }, 0, full },
        { "a shorter head draws nothing", { 4, 9 }, { 6, 10 }, { 4, 10 }, { 2, 1, 42, 13 }, 0, blank },
        { "a taller tail draws nothing", { 4, 12 }, { 6, 12 }, { 4, 13 }, { 2, 1, 42, 13 }, 0, blank },
        { "without a tail the middle fills", { 4, 10 }, { 6, 10 }, { 0, 0 }, { 2, 1, 42, 13 }, 0,
          ".." + Repeat('m', 40) + ".." },
        { "without a head the middle fills", { 0, 0 }, { 6, 10 }, { 4, 10 }, { 2, 1, 42, 13 }, 0,
          ".." + Repeat('m', 40) + ".." },
        { "ends wider than the rectangle leave out the middle", { 4, 10 }, { 6, 10 }, { 4, 10 }, { 2, 1, 8, 13 }, 0,
          "..hhtttt" + Repeat('.', 36) },
        { "direction 2 with both ends draws nothing", { 4, 12 }, { 6, 12 }, { 4, 12 }, { 2, 1, 42, 13 }, 2, blank },
        { "direction 2 without ends still fills", { 0, 0 }, { 6, 12 }, { 0, 0 }, { 2, 1, 42, 13 }, 2,
          ".." + Repeat('m', 40) + ".." },
    };
    for (const Case& c : cases) {
        // The same assertions run for all the rows of the table, so the trace is what tells which
        // case failed.
        SCOPED_TRACE(c.name);
        Skin skin(c.head, c.middle, c.tail);
        MemoryDc m(44, 14);
        DrawThreePartBitmap(m.dc, &c.rect, skin.head, skin.middle, skin.tail, c.direction);
        // Row 0 lies above the rectangle and row 13 is its exclusive bottom edge; both must stay
        // blank even when the inside is filled.
        EXPECT_EQ(RowLetters(m, 0), blank);
        for (int y = 1; y < 13; ++y) EXPECT_EQ(RowLetters(m, y), c.inside) << "row " << y;
        EXPECT_EQ(RowLetters(m, 13), blank);
    }
}

// Across the bar nothing is stretched here: a skin 10 wide is refused by a rectangle 12 wide,
// whereas a horizontal skin 10 high is stretched to 12. Along the bar the middle still grows, from
// 6 to 32 rows.
TEST(ThreePartBitmap, VerticalSkinsMustMatchTheRectangleWidth)
{
    const std::string blank = Repeat('.', 44);
    struct Case {
        const char* name;
        SIZE head, middle, tail;
        RECT rect;
        std::string inside;  // every column of the rectangle
    } cases[] = {
        { "matching width copies the ends and stretches the middle", { 10, 4 }, { 10, 6 }, { 10, 4 }, { 1, 2, 11, 42 },
          ".." + Repeat('h', 4) + Repeat('m', 32) + Repeat('t', 4) + ".." },
        { "a rectangle wider than the middle draws nothing", { 10, 4 }, { 10, 6 }, { 10, 4 }, { 1, 2, 13, 42 }, blank },
        { "a narrower tail draws nothing", { 10, 4 }, { 10, 6 }, { 9, 4 }, { 1, 2, 11, 42 }, blank },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skin skin(c.head, c.middle, c.tail);
        MemoryDc m(14, 44);
        DrawThreePartBitmap(m.dc, &c.rect, skin.head, skin.middle, skin.tail, 1);
        EXPECT_EQ(ColumnLetters(m, 0), blank);
        // The bound comes from the case because the rectangles end at 11 or 13; the right edge
        // itself is outside.
        for (int x = 1; x < c.rect.right; ++x) EXPECT_EQ(ColumnLetters(m, x), c.inside) << "column " << x;
        EXPECT_EQ(ColumnLetters(m, 13), blank);
    }
}

TEST(ThreePartBitmap, StretchingRepeatsSourcePixels)
{
    // A 2x2 middle stretched to 4x4 doubles each pixel, as the default stretch mode does.
    HBITMAP middle = skintest::GradientBitmap(2, 2);
    // The DC is exactly as large as the rectangle, so the loop below checks each drawn pixel and
    // there is no margin.
    MemoryDc m(4, 4);
    const RECT rect { 0, 0, 4, 4 };
    DrawThreePartBitmap(m.dc, &rect, HBITMAP(), middle, HBITMAP(), 0);
    // Integer division maps a target pixel back to its source: (3, 2) must show source pixel (1,
    // 1). A smoothing stretch mode would blend neighbours and fail here.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(m.At(x, y), skintest::GradientAt(x / 2, y / 2)) << x << "," << y;
    DeleteObject(middle);
}

TEST(BlitBitmapPart, CopiesFromTheSourceOriginAtTheRectangleSize)
{
    HBITMAP bitmap = skintest::GradientBitmap(8, 8);
    MemoryDc m(12, 12);
    // The size comes from this rectangle alone, 4 by 3 pixels. The source point gives just the
    // start, so the part read from the bitmap is (2, 3) to (5, 5).
    const RECT dest { 5, 5, 9, 8 };
    const POINT source { 2, 3 };
    BlitBitmapPart(m.dc, &dest, bitmap, &source);
    EXPECT_EQ(m.At(5, 5), skintest::GradientAt(2, 3));
    // The last pixel copied: (8, 7) is (3, 2) from the target's corner, and (2, 3) plus (3, 2)
    // gives (5, 5).
    EXPECT_EQ(m.At(8, 7), skintest::GradientAt(5, 5));
    // The neighbours to the right, below and to the left stay white, so the 8x8 bitmap is not
    // copied beyond the rectangle.
    EXPECT_EQ(m.At(9, 5), kWhite);
    EXPECT_EQ(m.At(5, 8), kWhite);
    EXPECT_EQ(m.At(4, 5), kWhite);
    DeleteObject(bitmap);
}

TEST(IconDrawing, CentredIconOverhangsASmallerRectangleEvenly)
{
    HBITMAP picture = skintest::GradientBitmap(32, 32);
    HICON icon = skintest::IconFrom(picture);
    ASSERT_TRUE(icon);
    MemoryDc m(40, 40);
    // Half the size of the icon: (16 - 32) / 2 = -8 on both axes. The DC cuts off what falls at
    // negative coordinates, but the rectangle itself must not clip the icon.
    const RECT small { 0, 0, 16, 16 };
    DrawIconCentered(m.dc, &small, icon);
    // The icon's top-left corner lands at (-8, -8).
    EXPECT_EQ(m.At(0, 0), skintest::GradientAt(8, 8));
    // 23 + 8 = 31 is the icon's last pixel, drawn although the rectangle ends at 16; 24 is the
    // first pixel past the icon.
    EXPECT_EQ(m.At(23, 23), skintest::GradientAt(31, 31));
    EXPECT_EQ(m.At(24, 24), kWhite);

    // The first icon covered pixels 0 to 23, so without this the white checks below would meet its
    // remains.
    m.Clear(kWhite);
    const RECT odd { 4, 4, 37, 37 };  // 33 wide: the spare pixel stays at the right and bottom
    DrawIconCentered(m.dc, &odd, icon);
    EXPECT_EQ(m.At(3, 3), kWhite);
    EXPECT_EQ(m.At(4, 4), skintest::GradientAt(0, 0));
    // (33 - 32) / 2 rounds down to 0, so the icon starts at 4 and ends at 35. Pixel 36 is still
    // inside the rectangle but stays white.
    EXPECT_EQ(m.At(35, 35), skintest::GradientAt(31, 31));
    EXPECT_EQ(m.At(36, 36), kWhite);
    // The icon and the picture it was made from are two separate objects, and the test frees both.
    DestroyIcon(icon);
    DeleteObject(picture);
}

TEST(IconDrawing, IconsAtTheEndsAndTheMiddleBetween)
{
    // Icons as high as the rectangle: only their widths change.
    HICON left = skintest::SolidIcon(10, kRed);
    HICON right = skintest::SolidIcon(10, kBlue);
    HBITMAP middle = skintest::SolidBitmap(4, 4, kGreen);
    // The right icon starts rightOffset pixels before the right edge and is iconWidth wide. With
    // offset 10 and width 6 it covers columns 30 to 35, the middle fills 6 to 29, and columns 36
    // to 39 stay blank. A missing icon gives its space to the middle, even though its width or
    // offset is still passed.
    struct Case {
        const char* name;
        HICON left, right;
        // Zero has a case of its own because DrawIconEx reads a zero width as a request for a
        // default size or the icon's own, not as nothing to draw.
        int iconWidth, rightOffset;
        std::string row;
    } cases[] = {
        { "both icons", left, right, 6, 6, Repeat('h', 6) + Repeat('m', 28) + Repeat('t', 6) + ".." },
        { "right offset beyond the icon width", left, right, 6, 10,
          Repeat('h', 6) + Repeat('m', 24) + Repeat('t', 6) + Repeat('.', 6) },
        { "left icon only", left, HICON(), 6, 6, Repeat('h', 6) + Repeat('m', 34) + ".." },
        { "right icon only", HICON(), right, 6, 6, Repeat('m', 34) + Repeat('t', 6) + ".." },
        { "no icons", HICON(), HICON(), 6, 6, Repeat('m', 40) + ".." },
        { "a zero icon width draws no icon", left, HICON(), 0, 6, Repeat('m', 40) + ".." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two columns to the right of the rectangle and one row above and below it remain free to
        // show drawing that spills over.
        MemoryDc m(42, 12);
        const RECT rect { 0, 1, 40, 11 };
        DrawIconsAndBitmap(m.dc, &rect, c.left, c.iconWidth, middle, c.right, c.rightOffset);
        EXPECT_EQ(RowLetters(m, 0), Repeat('.', 42));
        // Rows 1 and 10 are the first and last inside the rectangle, so the icons and the middle
        // have to reach its full height.
        EXPECT_EQ(RowLetters(m, 1), c.row);
        EXPECT_EQ(RowLetters(m, 10), c.row);
        EXPECT_EQ(RowLetters(m, 11), Repeat('.', 42));
    }
    DestroyIcon(left);
    DestroyIcon(right);
    DeleteObject(middle);
}

TEST(Sizes, BitmapSizeNeedsAnOutputAndABitmap)
{
    HBITMAP bitmap = skintest::SolidBitmap(7, 5, kRed);
    SIZE size { -1, -1 };
    ASSERT_TRUE(GetBitmapSize(bitmap, &size));
    EXPECT_EQ(size, (SIZE { 7, 5 }));

    // A live handle of the wrong kind. It is made before the bitmap below is deleted, so it cannot
    // take over the slot that gets freed there.
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBITMAP deleted = skintest::SolidBitmap(3, 3, kRed);
    DeleteObject(deleted);
    const HBITMAP bad[] = { HBITMAP(), deleted, HBITMAP(pen.value) };
    for (HBITMAP b : bad) {
        // Reset for each handle, so that a failed call is seen to leave the output as it was.
        size = { -1, -1 };
        EXPECT_FALSE(GetBitmapSize(b, &size));
        EXPECT_EQ(size, (SIZE { -1, -1 }));
    }
    EXPECT_FALSE(GetBitmapSize(bitmap, nullptr));
    DeleteObject(pen);
    DeleteObject(bitmap);
}

TEST(Sizes, IconSizeFreesTheBitmapsOfItsQuery)
{
    HICON icon = skintest::SolidIcon(32, kRed);
    ASSERT_TRUE(icon);
    // Freed handle slots are handed out again, last freed first: after a query of our own
    // frees its two bitmaps, the next two objects take their slots, unless GetIconSize kept
    // them.
    auto slot = [](std::uint32_t value) { return value & 0xFFFFFu; };
    ICONINFO probe;
    ASSERT_TRUE(GetIconInfo(icon, &probe));
    // Sets are compared because the two slots may come back in either order. The mask keeps the
    // low 20 bits of a handle, so a difference above them between the old and the new handle does
    // not count.
    const std::set<std::uint32_t> querySlots { slot(probe.hbmColor.value), slot(probe.hbmMask.value) };
    // GetIconInfo hands out new bitmaps that the caller must delete. Here that also puts their
    // slots at the front of the queue for reuse.
    DeleteObject(probe.hbmColor);
    DeleteObject(probe.hbmMask);

    SIZE size {};
    ASSERT_TRUE(GetIconSize(icon, &size));
    EXPECT_EQ(size, (SIZE { 32, 32 }));
    // Nothing else may create a GDI object between the probe's deletions and these pens, or the
    // slots would shift and the comparison would fail for another reason.
    HPEN first = CreatePen(PS_SOLID, 1, 0);
    HPEN second = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ((std::set<std::uint32_t> { slot(first.value), slot(second.value) }), querySlots);
    DeleteObject(first);
    DeleteObject(second);

    EXPECT_FALSE(GetIconSize(icon, nullptr));
    DestroyIcon(icon);
    // Set again because the successful query above left 32 by 32; both failing calls must keep the
    // -1 values.
    size = { -1, -1 };
    EXPECT_FALSE(GetIconSize(icon, &size));
    EXPECT_FALSE(GetIconSize(HICON(), &size));
    EXPECT_EQ(size, (SIZE { -1, -1 }));
}

TEST(Lines, DottedFrameStaysInsideAndRestoresTheDc)
{
    MemoryDc m(12, 12);
    // The pen, the mix mode and the position are all set away from their defaults, so a helper
    // that merely reset the DC to defaults would be noticed.
    HPEN callerPen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(m.dc, callerPen);
    SetROP2(m.dc, R2_XORPEN);
    MoveToEx(m.dc, 7, 3, nullptr);

    const RECT rect { 0, 0, 10, 10 };
    DrawDottedFrame(m.dc, &rect);

    int drawn = 0;
    std::set<int> columns, rows;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const COLORREF c = m.At(x, y);
            if (c == kWhite) continue;
            // Black shows that the helper uses its own mix mode: under R2_XORPEN a black pen would
            // leave white unchanged, and the caller's red pen would give cyan.
            EXPECT_EQ(c, RGB(0, 0, 0)) << x << "," << y;
            // The right and bottom edges of the rectangle are exclusive, so a frame for 0 to 10 is
            // drawn on 0 and 9.
            EXPECT_TRUE(x == 0 || x == 9 || y == 0 || y == 9) << "off the outline at " << x << "," << y;
            EXPECT_LE(x, 9);
            EXPECT_LE(y, 9);
            columns.insert(x);
            rows.insert(y);
            ++drawn;
        }
    // All four edges are reached, and dotted: not every outline pixel is set.
    EXPECT_TRUE(columns.count(0) && columns.count(9) && rows.count(0) && rows.count(9));
    // The outline of a 10x10 square has 4 * 10 - 4 = 36 pixels. A solid frame would reach 36, and
    // a few stray dots would not exceed 8.
    EXPECT_GT(drawn, 8);
    EXPECT_LT(drawn, 36);

    EXPECT_EQ(HPEN(GetCurrentObject(m.dc, OBJ_PEN)), callerPen);
    EXPECT_EQ(GetROP2(m.dc), R2_XORPEN);
    POINT position {};
    GetCurrentPositionEx(m.dc, &position);
    EXPECT_EQ(position, (POINT { 7, 3 }));
    // GDI does not delete a pen while it is selected into a DC, so a stock pen takes its place
    // first.
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(callerPen);
}

TEST(Lines, SolidLineLeavesOutItsEndAndRestoresTheDc)
{
    MemoryDc m(8, 3);
    // R2_NOT inverts the target and ignores the pen, which would turn white into black. Green
    // pixels therefore prove that the helper switches the mode before drawing.
    SetROP2(m.dc, R2_NOT);
    const HPEN before = GetCurrentObject(m.dc, OBJ_PEN);
    DrawSolidLine(m.dc, 0, 0, 5, 0, kGreen);
    EXPECT_EQ(RowLetters(m, 0), "mmmmm...");
    // Counts over the whole DC and by exact colour, so it also covers the two rows that the string
    // above does not read.
    EXPECT_EQ(m.Count(kGreen), 5);
    EXPECT_EQ(HPEN(GetCurrentObject(m.dc, OBJ_PEN)), before);
    EXPECT_EQ(GetROP2(m.dc), R2_NOT);
}

TEST(TabFont, HeightOfTheDigitInTheGivenFont)
{
    MemoryDc m(4, 4);
    // A negative height asks for the character height without internal leading. The measured line
    // height need not be 24, which is why the test compares with tmHeight below.
    HFONT big = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT small = CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    const HFONT own = GetCurrentObject(m.dc, OBJ_FONT);

    const int bigHeight = GetTabFontHeight(m.dc, big);
    const int smallHeight = GetTabFontHeight(m.dc, small);
    EXPECT_GT(bigHeight, smallHeight);
    EXPECT_GT(smallHeight, 0);
    EXPECT_EQ(HFONT(GetCurrentObject(m.dc, OBJ_FONT)), own);  // selected for the measurement only

    // The text's height is the font's line height, as GDI measures it.
    SelectObject(m.dc, big);
    TEXTMETRICW metrics;
    GetTextMetricsW(m.dc, &metrics);
    EXPECT_EQ(bigHeight, metrics.tmHeight);
    // Has to run while the big font is still selected, since a null font means measuring with
    // whatever the DC holds.
    EXPECT_EQ(GetTabFontHeight(m.dc, HFONT()), bigHeight);  // no font: the DC's own
    // Puts the first font back before the big one is deleted, as a selected font must not be.
    SelectObject(m.dc, own);

    EXPECT_EQ(GetTabFontHeight(HDC(), big), 0);
    DeleteObject(big);
    DeleteObject(small);
}

TEST(BadInput, NothingIsDrawnAndNothingCrashes)
{
    // The valid objects stand beside the bad ones, so that a case can spoil one argument and keep
    // the others usable.
    HBITMAP good = skintest::SolidBitmap(4, 4, kGreen);
    HICON icon = skintest::SolidIcon(8, kRed);
    HBITMAP deleted = skintest::SolidBitmap(4, 4, kGreen);
    DeleteObject(deleted);
    HICON deletedIcon = skintest::SolidIcon(8, kRed);
    DestroyIcon(deletedIcon);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    const HBITMAP foreign(pen.value);
    HDC deletedDc = CreateCompatibleDC(HDC());
    DeleteDC(deletedDc);

    // Lies inside the 10x10 DC, so anything drawn by mistake would leave marks that can be
    // counted.
    const RECT ok { 0, 0, 8, 8 };
    const RECT empty { 4, 4, 4, 4 };
    const RECT inverted { 8, 8, 0, 0 };
    const POINT origin { 0, 0 };
    MemoryDc m(10, 10);
    const HDC dc = m.dc;
    // The helpers take different arguments, so each call is wrapped in a closure and one loop can
    // run them all. The closures capture by reference: the handles and rectangles above must
    // outlive the table.
    struct Case {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        { "three parts: null DC", [&] { DrawThreePartBitmap(HDC(), &ok, HBITMAP(), good, HBITMAP(), 0); } },
        { "three parts: deleted DC", [&] { DrawThreePartBitmap(deletedDc, &ok, HBITMAP(), good, HBITMAP(), 0); } },
        { "three parts: null rectangle", [&] { DrawThreePartBitmap(dc, nullptr, HBITMAP(), good, HBITMAP(), 0); } },
        { "three parts: null middle", [&] { DrawThreePartBitmap(dc, &ok, good, HBITMAP(), good, 0); } },
        { "three parts: deleted middle", [&] { DrawThreePartBitmap(dc, &ok, HBITMAP(), deleted, HBITMAP(), 0); } },
        { "three parts: foreign middle", [&] { DrawThreePartBitmap(dc, &ok, HBITMAP(), foreign, HBITMAP(), 0); } },
        { "three parts: deleted head", [&] { DrawThreePartBitmap(dc, &ok, deleted, good, good, 0); } },
        { "three parts: empty rectangle", [&] { DrawThreePartBitmap(dc, &empty, HBITMAP(), good, HBITMAP(), 0); } },
        { "three parts: inverted rectangle",
          [&] { DrawThreePartBitmap(dc, &inverted, HBITMAP(), good, HBITMAP(), 0); } },
        { "three parts: inverted with ends", [&] { DrawThreePartBitmap(dc, &inverted, good, good, good, 0); } },
        { "blit: null DC", [&] { BlitBitmapPart(HDC(), &ok, good, &origin); } },
        { "blit: null rectangle", [&] { BlitBitmapPart(dc, nullptr, good, &origin); } },
        { "blit: null origin", [&] { BlitBitmapPart(dc, &ok, good, nullptr); } },
        { "blit: deleted bitmap", [&] { BlitBitmapPart(dc, &ok, deleted, &origin); } },
        { "blit: inverted rectangle", [&] { BlitBitmapPart(dc, &inverted, good, &origin); } },
        { "icon: null DC", [&] { DrawIconCentered(HDC(), &ok, icon); } },
        { "icon: null rectangle", [&] { DrawIconCentered(dc, nullptr, icon); } },
        { "icon: destroyed icon", [&] { DrawIconCentered(dc, &ok, deletedIcon); } },
        { "icon: null icon", [&] { DrawIconCentered(dc, &ok, HICON()); } },
        { "icons: null DC", [&] { DrawIconsAndBitmap(HDC(), &ok, icon, 4, good, icon, 4); } },
        { "icons: null rectangle", [&] { DrawIconsAndBitmap(dc, nullptr, icon, 4, good, icon, 4); } },
        { "icons: null middle", [&] { DrawIconsAndBitmap(dc, &ok, icon, 4, HBITMAP(), icon, 4); } },
        { "icons: deleted middle", [&] { DrawIconsAndBitmap(dc, &ok, icon, 4, deleted, icon, 4); } },
        { "icons: negative icon width", [&] { DrawIconsAndBitmap(dc, &ok, icon, -4, good, HICON(), 4); } },
        { "icons: negative right offset", [&] { DrawIconsAndBitmap(dc, &ok, HICON(), 4, good, icon, -4); } },
        { "icons: inverted rectangle", [&] { DrawIconsAndBitmap(dc, &inverted, icon, 4, good, icon, 4); } },
        { "icons: destroyed icons on an empty rectangle",
          [&] { DrawIconsAndBitmap(dc, &empty, deletedIcon, 4, good, deletedIcon, 4); } },
        { "dotted frame: null DC", [&] { DrawDottedFrame(HDC(), &ok); } },
        { "dotted frame: deleted DC", [&] { DrawDottedFrame(deletedDc, &ok); } },
        { "dotted frame: null rectangle", [&] { DrawDottedFrame(dc, nullptr); } },
        { "dotted frame: inverted rectangle", [&] { DrawDottedFrame(dc, &inverted); } },
        { "dotted frame: empty rectangle", [&] { DrawDottedFrame(dc, &empty); } },
        { "solid line: null DC", [&] { DrawSolidLine(HDC(), 0, 0, 5, 5, kRed); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a mark left by one case from failing the ones after it.
        m.Clear(kWhite);
        c.draw();
        // 10 * 10 pixels, so a single changed pixel fails the case. With a null or deleted DC the
        // picture cannot change, and the point is that the call returns.
        EXPECT_EQ(m.Count(kWhite), 100);
    }
    // Outside the table because this helper reports failure by its return value and not by pixels.
    EXPECT_EQ(GetTabFontHeight(deletedDc, HFONT()), 0);

    DeleteObject(pen);
    DeleteObject(good);
    DestroyIcon(icon);
}

}  // namespace
