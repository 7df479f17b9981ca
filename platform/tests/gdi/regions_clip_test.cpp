// Regions, CombineRgn modes, clipping and device-context state.
#include "gdi_fixture.h"
#include "platform/window_surface.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace regions_clip_test {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Probes one point per zone: (2,2) lies in A alone, (7,7) in both squares, (12,12) in B alone and
// (20,2) in neither.
TEST(Regions, CombineModes)
{
    // Two overlapping squares: A = (0,0)-(10,10), B = (5,5)-(15,15).
    struct Case {
        int mode;
        bool onlyA, both, onlyB, neither;
        int result;
    };
    // AND leaves the single square (5,5)-(10,10), hence SIMPLEREGION; OR, XOR and DIFF leave
    // shapes that one rectangle cannot describe. COPY takes A and ignores B.
    const Case cases[] = {
        { RGN_AND, false, true, false, false, SIMPLEREGION },
        { RGN_OR, true, true, true, false, COMPLEXREGION },
        { RGN_XOR, true, false, true, false, COMPLEXREGION },
        { RGN_DIFF, true, false, false, false, COMPLEXREGION },
        { RGN_COPY, true, true, false, false, SIMPLEREGION },
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into an existing region, so the destination is created empty first and
        // its old shape does not matter.
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.result) << c.mode;
        EXPECT_EQ(PtInRegion(d, 2, 2) != 0, c.onlyA) << c.mode;
        EXPECT_EQ(PtInRegion(d, 7, 7) != 0, c.both) << c.mode;
        EXPECT_EQ(PtInRegion(d, 12, 12) != 0, c.onlyB) << c.mode;
        EXPECT_EQ(PtInRegion(d, 20, 2) != 0, c.neither) << c.mode;
        // Right and bottom edges are exclusive: A covers x 0 to 9, so its copy must not contain x
        // = 10.
        EXPECT_FALSE(PtInRegion(d, 10, 2) && c.mode == RGN_COPY) << "right edge is outside";
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
    // The destination may also be a source.
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    // B is the right half of A, so the difference is the one rectangle (0,0)-(5,10).
    HRGN b = CreateRectRgn(5, 0, 10, 10);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), SIMPLEREGION);
    RECT box;
    GetRgnBox(a, &box);
    EXPECT_EQ(box, (RECT { 0, 0, 5, 10 }));
    // A now ends at x = 5, where B begins; they touch but share no pixel.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Regions, RoundRectAndEllipseStayInsideTheirBox)
{
    // The 6 by 6 corner ellipse cuts off (0,0), while the middles of the top and left sides stay
    // inside. x = 20 is already past the exclusive right edge.
    HRGN round = CreateRoundRectRgn(0, 0, 20, 10, 6, 6);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    EXPECT_TRUE(PtInRegion(round, 10, 0));
    EXPECT_TRUE(PtInRegion(round, 0, 5));
    EXPECT_FALSE(PtInRegion(round, 20, 5));
    RECT box;
    GetRgnBox(round, &box);
    // Cut corners do not shrink the box, because the straight parts still reach all four sides.
    EXPECT_EQ(box, (RECT { 0, 0, 20, 10 }));
    // With an odd size of 11 the centre is the pixel (5,5); (0,0) and (10,10) are corners of the
    // box that the curve misses.
    HRGN ellipse = CreateEllipticRgn(0, 0, 11, 11);
    EXPECT_TRUE(PtInRegion(ellipse, 5, 5));
    EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
    EXPECT_FALSE(PtInRegion(ellipse, 10, 10));
    DeleteObject(round);
    DeleteObject(ellipse);
}

TEST(Clipping, ClipRectsAndRegionsLimitDrawing)
{
    MemoryDc m(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all { 0, 0, 20, 20 };

    // The fill asks for 400 pixels, but the 5 by 5 clip lets 25 through.
    EXPECT_EQ(IntersectClipRect(m.dc, 5, 5, 10, 10), SIMPLEREGION);
    FillRect(m.dc, &all, red);
    EXPECT_EQ(m.Count(kRed), 25);
    RECT clipBox;
    GetClipBox(m.dc, &clipBox);
    EXPECT_EQ(clipBox, (RECT { 5, 5, 10, 10 }));

    m.Clear(kWhite);
    // A null region removes the clip. Without this step the exclusion below would cut x < 10 from
    // the old (5,5)-(10,10) clip and leave nothing.
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(ExcludeClipRect(m.dc, 0, 0, 10, 20), SIMPLEREGION);
    FillRect(m.dc, &all, red);
    EXPECT_EQ(m.At(9, 0), CLR_INVALID);  // GetPixel too honours the clip
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(m.Count(kRed), 200);
    EXPECT_EQ(m.At(9, 0), kWhite);

    // The clip region is in device units: moving the window origin does not move it.
    m.Clear(kWhite);
    HRGN rgn = CreateRectRgn(0, 0, 4, 4);
    SelectClipRgn(m.dc, rgn);
    // Logical (0,0) now maps to device (2,2), so the 10 by 10 fill starts there and the clip,
    // still ending at 4, keeps pixels 2 and 3 both ways.
    SetWindowOrgEx(m.dc, -2, -2, nullptr);
    RECT r { 0, 0, 10, 10 };
    FillRect(m.dc, &r, red);
    SetWindowOrgEx(m.dc, 0, 0, nullptr);
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(m.Row(1, kRed, 0, 6), "......");
    EXPECT_EQ(m.Row(2, kRed, 0, 6), "..##..");
    EXPECT_EQ(m.Row(3, kRed, 0, 6), "..##..");
    EXPECT_EQ(m.Row(4, kRed, 0, 6), "......");

    // An empty clip region draws nothing.
    m.Clear(kWhite);
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(SelectClipRgn(m.dc, empty), NULLREGION);
    FillRect(m.dc, &all, red);
    // The ellipse would bring a black outline from the default pen, which is why black is counted
    // as well as red.
    Ellipse(m.dc, 0, 0, 20, 20);
    EXPECT_EQ(m.Count(kRed), 0);
    EXPECT_EQ(m.Count(RGB(0, 0, 0)), 0);
    SelectClipRgn(m.dc, nullptr);
    DeleteObject(empty);
    DeleteObject(rgn);
    DeleteObject(red);
}

TEST(DcState, SaveAndRestoreBringBackObjectsOriginsAndClip)
{
    MemoryDc m(20, 20);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    int saved = SaveDC(m.dc);
    EXPECT_EQ(saved, 1);
    SelectObject(m.dc, red);
    SetViewportOrgEx(m.dc, 5, 5, nullptr);
    SetTextColor(m.dc, RGB(1, 2, 3));
    // With the viewport origin at (5,5) this clip covers device (5,5)-(7,7). The line drawn later
    // at y = 10 would miss it entirely if the clip survived the restore.
    IntersectClipRect(m.dc, 0, 0, 2, 2);
    // -1 means the most recently saved state; restoring it also removes it from the stack, so
    // level 1 is gone afterwards.
    EXPECT_TRUE(RestoreDC(m.dc, -1));
    POINT org;
    GetViewportOrgEx(m.dc, &org);
    EXPECT_EQ(org, (POINT { 0, 0 }));
    EXPECT_EQ(GetTextColor(m.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    MoveToEx(m.dc, 0, 10, nullptr);
    LineTo(m.dc, 20, 10);
    EXPECT_EQ(m.At(15, 10), RGB(0, 0, 0));  // no clip left
    EXPECT_FALSE(RestoreDC(m.dc, 1));       // nothing saved any more
    DeleteObject(red);
}

TEST(DcState, ViewportOriginMovesDrawing)
{
    MemoryDc m(20, 20);
    SetViewportOrgEx(m.dc, 3, 4, nullptr);
    SetPixel(m.dc, 0, 0, kRed);
    // At reads through the DC's mapping: (0,0) finds the pixel while the origin is moved, and
    // (3,4) finds it once the origin is back at zero.
    EXPECT_EQ(m.At(0, 0), kRed);
    SetViewportOrgEx(m.dc, 0, 0, nullptr);
    EXPECT_EQ(m.At(3, 4), kRed);
    POINT p { 3, 4 };
    SetWindowOrgEx(m.dc, 3, 4, nullptr);
    DPtoLP(m.dc, &p, 1);
    // Logical = device - viewport origin + window origin, here 3 - 0 + 3 and 4 - 0 + 4.
    EXPECT_EQ(p, (POINT { 6, 8 }));
    EXPECT_EQ(GetDeviceCaps(m.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(m.dc, HORZRES), 20);
}

TEST(WindowDc, DrawingThroughATargetStaysOnTheRetainedSurface)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    platform::WindowDrawTarget target;
    target.surface = surface;
    target.origin = { 10, 5 };
    // Surface coordinates: the visible part spans x 10 to 29 and y 5 to 24, with client (0,0) at
    // its top left.
    cairo_rectangle_int_t visible { 10, 5, 20, 20 };
    target.clip = cairo_region_create_rectangle(&visible);
    HDC dc = platform::CreateDCOnTarget(HWND(7u), target);
    ASSERT_TRUE(dc);
    EXPECT_EQ(target.clip, nullptr);  // the DC took it
    EXPECT_EQ(WindowFromDC(dc), HWND(7u));
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r { -5, -5, 30, 30 };
    FillRect(dc, &r, red);
    // XOR the same line twice: the pixels read back and restore.
    SetROP2(dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 15, 3);
    // Red XOR cyan is white; the second pass XORs white with cyan and gives red back.
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(255, 255, 255));
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 15, 3);
    EXPECT_EQ(ReleaseDC(HWND(7u), dc), 1);
    EXPECT_FALSE(GetPixel(dc, 0, 0) != CLR_INVALID);  // released

    // Cairo needs the flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Cairo gives the stride in bytes; dividing by 4 turns it into 32-bit pixels for the indexing
    // below.
    int stride = cairo_image_surface_get_stride(surface) / 4;
    EXPECT_EQ(px[5 * stride + 10], 0xFFFF0000u);   // client (0,0)
    // Client (4,3) plus the origin (10,5) is surface (14,8), a pixel the line passed over.
    EXPECT_EQ(px[8 * stride + 14], 0xFFFF0000u);   // XOR line gone
    EXPECT_EQ(px[24 * stride + 29], 0xFFFF0000u);  // last visible pixel
    EXPECT_EQ(px[25 * stride + 29], 0u);           // outside the visible part
    EXPECT_EQ(px[5 * stride + 9], 0u);
    DeleteObject(pen);
    DeleteObject(red);
    // Releasing the DC leaves the surface alive, so the pixels can be read after it and the test
    // destroys the surface itself.
    cairo_surface_destroy(surface);
}

TEST(WindowDc, UnknownWindowGivesNoDc)
{
    EXPECT_FALSE(GetDC(HWND(12345u)));
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(screen);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_GE(GetDeviceCaps(screen, HORZRES), 640);
    ReleaseDC(nullptr, screen);
}

}  // namespace

}  // namespace regions_clip_test
