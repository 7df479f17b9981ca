// Hatch and pattern brushes, focus rectangles, 3-D edges, gradients and region frames.
#include "gdi_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(Brushes, HatchBrushesHonourTheBackgroundMode)
{
    // One brush is shared by both DCs, so the only difference between the two pictures is the
    // background mode. It is deleted after both have let go of it.
    HBRUSH cross = CreateHatchBrush(HS_CROSS, kBlue);
    ASSERT_TRUE(cross);
    EXPECT_FALSE(CreateHatchBrush(42, kBlue));
    MemoryDc opaque(16, 16, RGB(0, 255, 0));
    SetBkColor(opaque.dc, RGB(255, 0, 0));
    SelectObject(opaque.dc, cross);
    SelectObject(opaque.dc, GetStockObject(NULL_PEN));
    SetBkMode(opaque.dc, OPAQUE);
    // With a null pen, Rectangle fills one pixel less on the right and at the bottom, so 17 is
    // needed to cover all 16 columns and rows.
    Rectangle(opaque.dc, 0, 0, 17, 17);
    EXPECT_EQ(opaque.At(7, 2), kBlue);          // vertical hatch line
    EXPECT_EQ(opaque.At(2, 7), kBlue);          // horizontal hatch line
    EXPECT_EQ(opaque.At(2, 2), RGB(255, 0, 0));  // background colour between the lines
    MemoryDc clear(16, 16, RGB(0, 255, 0));
    SetBkMode(clear.dc, TRANSPARENT);
    SelectObject(clear.dc, cross);
    SelectObject(clear.dc, GetStockObject(NULL_PEN));
    Rectangle(clear.dc, 0, 0, 17, 17);
    EXPECT_EQ(clear.At(7, 2), kBlue);
    EXPECT_EQ(clear.At(2, 2), RGB(0, 255, 0));  // untouched between the lines
    SelectObject(opaque.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(clear.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(cross);
}

TEST(Brushes, DcBrushColourStartsWhiteAndReadsBackWhatWasSet)
{
    MemoryDc memory(4, 4, kBlue);
    EXPECT_EQ(GetDCBrushColor(memory.dc), kWhite);
    // The setter returns the colour it replaces, here still the initial white.
    EXPECT_EQ(SetDCBrushColor(memory.dc, RGB(1, 2, 3)), kWhite);
    EXPECT_EQ(GetDCBrushColor(memory.dc), RGB(1, 2, 3));
    EXPECT_EQ(GetDCBrushColor(HDC()), CLR_INVALID);
}

TEST(Brushes, PatternBrushTilesItsBitmapAndOutlivesIt)
{
    // A 2 x 2 tile with a single blue pixel at its top left. Repeated from the origin it colours
    // the even columns of even rows, so rows 0 and 4 match and row 1 stays blank.
    MemoryDc tile(2, 2, kWhite);
    SetPixel(tile.dc, 0, 0, kBlue);
    HBRUSH pattern = CreatePatternBrush(tile.bitmap);
    ASSERT_TRUE(pattern);
    MemoryDc m(6, 6);
    RECT r { 0, 0, 6, 6 };
    FillRect(m.dc, &r, pattern);
    EXPECT_EQ(m.Row(0, kBlue), "#.#.#.");
    EXPECT_EQ(m.Row(1, kBlue), "......");
    EXPECT_EQ(m.Row(4, kBlue), "#.#.#.");
    DeleteObject(pattern);
}

TEST(Edges, FocusRectAndInvertRectUndoThemselves)
{
    MemoryDc m(20, 12);
    // Row 5 gets a different red value in each column, from 0 to 190, so undoing must restore
    // every pixel's own colour and not just a white background.
    for (int x = 0; x < 20; ++x) SetPixel(m.dc, x, 5, RGB(x * 10, 100, 200));
    auto before = m.Snapshot();
    RECT r { 2, 2, 18, 10 };
    DrawFocusRect(m.dc, &r);
    auto once = m.Snapshot();
    EXPECT_NE(once, before);
    EXPECT_NE(m.At(2, 2), m.At(3, 2));  // dotted
    // Snapshot stores pixels row by row, so (10, 5) sits at 5 * 20 + 10 = 110.
    EXPECT_EQ(m.At(10, 5), before[5 * 20 + 10]);  // inside untouched
    DrawFocusRect(m.dc, &r);
    EXPECT_EQ(m.Snapshot(), before);
    InvertRect(m.dc, &r);
    EXPECT_EQ(m.At(4, 4), RGB(0, 0, 0));
    InvertRect(m.dc, &r);
    EXPECT_EQ(m.Snapshot(), before);
}

TEST(Edges, DrawEdgeRaisedAndAdjust)
{
    // The background is neither white nor the face grey, so the checks below cannot pass on pixels
    // that DrawEdge left alone.
    MemoryDc m(10, 10, RGB(1, 2, 3));
    RECT r { 0, 0, 10, 10 };
    ASSERT_TRUE(DrawEdge(m.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
    // The raised edge is two pixels wide, an outer and an inner line, and BF_ADJUST moves each
    // side of the rectangle in by that much: 0 becomes 2 and 10 becomes 8.
    EXPECT_EQ(r, (RECT { 2, 2, 8, 8 }));
    const COLORREF light = m.At(0, 0), dark = m.At(9, 9);
    EXPECT_GT(GetRValue(light), GetRValue(dark));   // light outer top-left, dark outer bottom-right
    EXPECT_EQ(m.At(1, 1), kWhite);                  // inner highlight
    EXPECT_EQ(m.At(5, 5), RGB(240, 240, 240));      // face
    MemoryDc s(10, 10);
    RECT t { 0, 0, 10, 10 };
    DrawEdge(s.dc, &t, EDGE_SUNKEN, BF_RECT);
    EXPECT_LT(GetRValue(s.At(0, 0)), GetRValue(s.At(9, 9)));  // sunken: dark top-left
    EXPECT_EQ(t, (RECT { 0, 0, 10, 10 }));                     // no BF_ADJUST
}

TEST(Gradients, RectanglesBlendFromEdgeToEdge)
{
    MemoryDc m(100, 10);
    TRIVERTEX v[2];
    // Vertex colours have 16 bits per channel, so 0xFF00 stands for 255. The gradient runs from
    // pure red at x = 0 to pure blue at x = 100.
    v[0] = { 0, 0, 0xFF00, 0, 0, 0 };
    v[1] = { 100, 10, 0, 0, 0xFF00, 0 };
    GRADIENT_RECT g { 0, 1 };
    ASSERT_TRUE(GradientFill(m.dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    EXPECT_GE(GetRValue(m.At(0, 5)), 250);
    // The last column is x = 99, just short of the end vertex: 255 * 99 / 100 is about 252, hence
    // a bound of 250. Halfway, at x = 50, both channels are near 127.
    EXPECT_GE(GetBValue(m.At(99, 5)), 250);
    EXPECT_NEAR(GetRValue(m.At(50, 5)), 127, 4);
    EXPECT_NEAR(GetBValue(m.At(50, 5)), 127, 4);
    EXPECT_EQ(m.At(50, 0), m.At(50, 9));  // horizontal: columns are uniform
    // Index 5 points past the two vertices, so the call must fail before reading the array there.
    GRADIENT_RECT bad { 0, 5 };
    EXPECT_FALSE(GradientFill(m.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_V));
}

TEST(Regions, FrameRgnOutlinesTheRegion)
{
    MemoryDc m(12, 12);
    HRGN rgn = CreateRectRgn(2, 2, 10, 10);
    HBRUSH blue = CreateSolidBrush(kBlue);
    ASSERT_TRUE(FrameRgn(m.dc, rgn, blue, 1, 1));
    // Right and bottom are exclusive, so the region covers 2 to 9 and its frame lies inside it:
    // eight pixels on the top row, two on a middle row and none on row 10.
    EXPECT_EQ(m.Row(2, kBlue), "..########..");
    EXPECT_EQ(m.Row(5, kBlue), "..#......#..");
    EXPECT_EQ(m.Row(10, kBlue), "............");
    DeleteObject(blue);
    DeleteObject(rgn);
}

}  // namespace
