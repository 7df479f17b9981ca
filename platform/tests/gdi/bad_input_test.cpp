// Bad input gets Windows' result (usually nothing drawn), never a crash.
#include <chrono>
#include <thread>

#include "gdi_fixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// Each refused call must also leave the bitmap as it was, which the red count after the first
// group confirms.
TEST(BadInput, DeletedAndForeignObjects)
{
    MemoryDc m(10, 10);
    HBRUSH brush = CreateSolidBrush(kRed);
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    RECT r { 0, 0, 10, 10 };
    EXPECT_EQ(FillRect(m.dc, &r, brush), 0);
    EXPECT_FALSE(SelectObject(m.dc, brush));
    // These handle values are made up and were returned by no create call, so they must be looked
    // up and rejected, not followed as pointers.
    EXPECT_FALSE(SelectObject(m.dc, HPEN(0x12345u)));
    EXPECT_EQ(GetObjectType(HBRUSH(0x777u)), 0u);
    EXPECT_EQ(m.Count(kRed), 0);

    // Deleting an object still selected leaves the DC drawing with it.
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(m.dc, pen);
    DeleteObject(pen);
    MoveToEx(m.dc, 0, 0, nullptr);
    LineTo(m.dc, 3, 0);
    // LineTo leaves out its end point: from (0,0) to (3,0) it paints x = 0, 1 and 2, hence three
    // pixels.
    EXPECT_EQ(m.Count(kRed), 3);
    // Selecting a stock pen lets go of the deleted one, so the DC ends the test without it.
    SelectObject(m.dc, GetStockObject(BLACK_PEN));

    // Stock objects survive DeleteObject.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));

    // A deleted DC refuses everything.
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    EXPECT_FALSE(LineTo(dc, 5, 5));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_FALSE(TextOutW(dc, 0, 0, L"x", 1));
    // Here the deleted DC is the source and the target is valid, so the source handle needs its
    // own check.
    EXPECT_FALSE(BitBlt(m.dc, 0, 0, 5, 5, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    // A bitmap cannot go into a window DC or a non-DC.
    EXPECT_FALSE(SelectObject(HDC(0x4242u), m.bitmap));
}

// A DC deleted right after it drew, by its own thread or by another, refuses what comes next;
// a DC made after it in the same slot draws on its own bitmap.
TEST(BadInput, ADcDeletedRightAfterItDrewRefusesEverything)
{
    // This DC outlives both rounds and serves as the valid target when the deleted DC is the
    // source of a blit.
    MemoryDc m(10, 10);
    for (bool otherThread : { false, true }) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        // The handle is used successfully just before it is deleted, so the refusals below cannot
        // come from a DC that never worked.
        EXPECT_TRUE(PatBlt(dc, 0, 0, 10, 10, WHITENESS));
        EXPECT_TRUE(MoveToEx(dc, 0, 0, nullptr));
        // The bitmap is taken out of the DC first, so that it can be deleted while the DC still
        // exists.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        // The join makes sure the deletion has finished before this thread uses the handle again;
        // without it the checks below would race with DeleteDC.
        if (otherThread) std::thread([dc] { EXPECT_TRUE(DeleteDC(dc)); }).join();
        else EXPECT_TRUE(DeleteDC(dc));
        EXPECT_FALSE(LineTo(dc, 5, 5)) << otherThread;
        EXPECT_FALSE(PatBlt(dc, 0, 0, 5, 5, BLACKNESS)) << otherThread;
        EXPECT_EQ(SaveDC(dc), 0) << otherThread;
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID) << otherThread;
        EXPECT_FALSE(BitBlt(m.dc, 0, 0, 5, 5, dc, 0, 0, SRCCOPY)) << otherThread;
    }
    // Calls alternating between two DCs each reach their own.
    MemoryDc other(10, 10, RGB(0, 0, 255));
    // Even steps paint m and odd steps paint other, always in column i. The check reads the same
    // column of the DC that was not painted, which must still show its background. In the end m is
    // black at x = 0 and 2, other at x = 1 and 3, two pixels each.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(PatBlt(i % 2 ? other.dc : m.dc, i, 0, 1, 1, BLACKNESS));
        EXPECT_EQ(GetPixel(i % 2 ? m.dc : other.dc, i, 0), i % 2 ? RGB(255, 255, 255) : RGB(0, 0, 255));
    }
    EXPECT_EQ(m.Count(RGB(0, 0, 0)), 2);
    EXPECT_EQ(other.Count(RGB(0, 0, 0)), 2);
}

// Empty shapes count as success with nothing drawn, while sizes or point counts that make no sense
// count as failure. The red count further down covers all the drawing calls before it.
TEST(BadInput, ZeroAndNegativeSizes)
{
    MemoryDc m(10, 10);
    EXPECT_FALSE(CreateCompatibleBitmap(m.dc, -1, 5));
    HBITMAP tiny = CreateCompatibleBitmap(m.dc, 0, 0);
    EXPECT_TRUE(tiny);
    DeleteObject(tiny);
    // 2^20 by 2^20 is 2^40 pixels, a product that no longer fits in 32 bits, so the size check
    // must not wrap round to something small.
    EXPECT_FALSE(CreateCompatibleBitmap(m.dc, 1 << 20, 1 << 20));
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(m.dc, red);
    // Right and bottom lie before left and top. The fill reports success but must not swap the
    // sides and paint the 3 by 3 square between them.
    RECT inverted { 5, 5, 2, 2 };
    EXPECT_TRUE(FillRect(m.dc, &inverted, red));
    EXPECT_TRUE(Rectangle(m.dc, 3, 3, 3, 3));
    EXPECT_TRUE(Ellipse(m.dc, 3, 3, 3, 8));
    EXPECT_TRUE(BitBlt(m.dc, 0, 0, 0, 0, m.dc, 0, 0, SRCCOPY));
    BLENDFUNCTION fn { AC_SRC_OVER, 0, 128, 0 };
    // A plain BitBlt of zero size succeeds, yet AlphaBlend with a negative width and
    // TransparentBlt with a zero width both fail.
    EXPECT_FALSE(AlphaBlend(m.dc, 0, 0, -4, 4, m.dc, 0, 0, 4, 4, fn));
    EXPECT_FALSE(TransparentBlt(m.dc, 0, 0, 0, 4, m.dc, 0, 0, 4, 4, 0));
    EXPECT_FALSE(Polygon(m.dc, nullptr, 3));
    // One point makes neither a line segment nor an area, so both the polyline and the region are
    // refused.
    POINT one { 1, 1 };
    EXPECT_FALSE(Polyline(m.dc, &one, 1));
    EXPECT_FALSE(CreatePolygonRgn(&one, 1, WINDING));
    EXPECT_EQ(m.Count(kRed), 0);
    BITMAPINFO bottomUp {};
    bottomUp.bmiHeader.biWidth = 4;
    // A positive height means the rows are stored bottom-up. At 32 bits such a section is refused.
    bottomUp.bmiHeader.biHeight = 4;
    bottomUp.bmiHeader.biBitCount = 32;
    // The pointer starts out non-null, so finding it null afterwards shows that the call cleared
    // it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateDIBSection(m.dc, &bottomUp, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(bits, nullptr);
    // A 24-bit section of either row order is made but hands out no bits in another layout.
    bottomUp.bmiHeader.biBitCount = 24;
    bits = reinterpret_cast<void*>(1);
    HBITMAP section24 = CreateDIBSection(m.dc, &bottomUp, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_TRUE(section24);
    EXPECT_EQ(bits, nullptr);
    DeleteObject(section24);
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(BadInput, HugeCoordinatesFinishQuicklyAndDrawOnlyWhatShows)
{
    MemoryDc m(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(m.dc, pen);
    SelectObject(m.dc, red);
    auto start = std::chrono::steady_clock::now();
    // The line spans 4,000,000,000 units, more than a signed 32-bit integer holds (2,147,483,647),
    // so a width computed in int would overflow.
    MoveToEx(m.dc, -2000000000, 10, nullptr);
    LineTo(m.dc, 2000000000, 10);
    RECT huge { -2000000000, -2000000000, 2000000000, 2000000000 };
    FillRect(m.dc, &huge, red);
    Rectangle(m.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    Ellipse(m.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    POINT far[] = { { -2000000000, 0 }, { 2000000000, 5 }, { 0, 2000000000 } };
    Polygon(m.dc, far, 3);
    HRGN rgn = CreatePolygonRgn(far, 3, ALTERNATE);
    ASSERT_TRUE(rgn);
    FillRgn(m.dc, rgn, red);
    TextOutW(m.dc, 2000000000, 2000000000, L"far", 3);
    // The limit is generous for clipped drawing but catches code that steps through every
    // coordinate outside the bitmap.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // All 20 x 20 pixels are red: pen and brush are both red, and the text, the one thing drawn in
    // another colour, starts far outside the bitmap.
    EXPECT_EQ(m.Count(kRed), 400);
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(rgn);
    DeleteObject(pen);
    DeleteObject(red);
}

TEST(BadInput, EmptyRegionsAndNullArguments)
{
    MemoryDc m(10, 10);
    // A region without area is still a valid object: filling it succeeds and paints nothing,
    // unlike the unknown handle further down, which makes FillRgn fail.
    HRGN empty = CreateRectRgn(3, 3, 3, 3);
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_TRUE(FillRgn(m.dc, empty, red));
    EXPECT_EQ(m.Count(kRed), 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_FALSE(PtInRegion(empty, 3, 3));
    EXPECT_FALSE(FillRgn(m.dc, HRGN(0x999u), red));
    // ERROR is the region functions' failure code. It is distinct from NULLREGION, which reports a
    // valid but empty result.
    EXPECT_EQ(CombineRgn(empty, empty, HRGN(0x999u), RGN_OR), ERROR);
    EXPECT_EQ(DrawTextW(m.dc, nullptr, -1, &box, 0), 0);
    EXPECT_EQ(DrawTextW(m.dc, L"x", -1, nullptr, 0), 0);
    EXPECT_FALSE(GetTextExtentPoint32W(m.dc, nullptr, 3, nullptr));
    RECT r { 0, 0, 10, 10 };
    // DrawTextW returns the height of the text it drew, so an empty string gives 0 even with a
    // usable rectangle.
    EXPECT_EQ(DrawTextW(m.dc, L"", 0, &r, DT_SINGLELINE), 0);
    // With a null instance the name must be one of the system's predefined icons, and 1 is not
    // among them.
    EXPECT_FALSE(LoadIconW(nullptr, MAKEINTRESOURCEW(1)));
    EXPECT_FALSE(static_cast<HBITMAP>(LoadImageW(nullptr, L"/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    EXPECT_FALSE(DrawIcon(m.dc, 0, 0, HICON(0x55u)));
    EXPECT_EQ(ImageList_Add(HIMAGELIST(0x55u), m.bitmap, nullptr), -1);
    DeleteObject(red);
    DeleteObject(empty);
}

}  // namespace

namespace {

// Style 7 takes its dash lengths from the caller: without an array it is refused, and with the two
// lengths in dashes it is accepted. The styles in the second loop need no array.
TEST(BadInput, GeometricPenRefusesStylesItCannotMake)
{
    const LOGBRUSH brush { BS_SOLID, RGB(255, 0, 0), 0 };
    const DWORD dashes[] = { 2, 1 };
    for (DWORD kind : { DWORD(8), DWORD(9), DWORD(15) })
        EXPECT_FALSE(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | kind, 2, &brush, 0, nullptr)) << kind;
    EXPECT_FALSE(ExtCreatePen(PS_GEOMETRIC | 7, 2, &brush, 0, nullptr));
    for (DWORD kind : { DWORD(PS_SOLID), DWORD(PS_DASH), DWORD(PS_DOT), DWORD(PS_DASHDOT), DWORD(PS_DASHDOTDOT), DWORD(PS_NULL) }) {
        HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | kind, 2, &brush, 0, nullptr);
        EXPECT_TRUE(pen) << kind;
        DeleteObject(pen);
    }
    HPEN user = ExtCreatePen(PS_GEOMETRIC | 7, 2, &brush, 2, dashes);
    EXPECT_TRUE(user);
    DeleteObject(user);
}

}  // namespace
