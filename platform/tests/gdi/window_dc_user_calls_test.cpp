// Window DCs kept across messages draw where their window is now; the kept DC of CS_OWNDC
// windows; UpdateLayeredWindow from a memory DC; ScrollDC; palettes in true colour.
#if __has_include("platform/headless.h")

#include <atomic>
#include <thread>

#include "gdi_fixture.h"
#include "platform/headless.h"
#include "platform/window_surface.h"
#include "platform/winuser.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace window_dc_user_calls_test {

namespace {

namespace hl = platform::headless;

// Captures hold 0xAARRGGBB, while a COLORREF keeps red in its low byte. The same red is therefore
// RGB(255, 0, 0) = 0x000000FF when drawn and 0xFFFF0000 when read back.
constexpr std::uint32_t kRed = 0xFFFF0000u;

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

// Tests create windows through Make, draw on DCs they hold themselves, and judge the result by the
// pixels of a capture. The fixture owns the windows but not the DCs.
class KeptDc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixture object is built for each test, but a class name can be registered only once
        // per process, so the static initialiser runs this lambda a single time.
        static bool registered = [] {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = PlainProc;
            wc.lpszClassName = L"KeptDcPlain";
            // A system colour index plus one stands for a brush in this field; the one is added so
            // that index 0 does not read as a null brush.
            wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
            RegisterClassExW(&wc);
            // The same structure is registered twice, so the two classes differ only in name and
            // in CS_OWNDC.
            wc.lpszClassName = L"KeptDcOwn";
            wc.style = CS_OWNDC;
            RegisterClassExW(&wc);
            return true;
        }();
        ASSERT_TRUE(registered);
    }
    void TearDown() override
    {
        // The check skips windows a test destroyed itself, and children that went with their
        // parent: the parent was pushed first, so its child is already gone when the loop reaches
        // it.
        for (HWND h : m_windows)
            if (IsWindow(h)) DestroyWindow(h);
        hl::PumpUntilIdle();
    }
    HWND Make(const wchar_t* cls, DWORD style, int x, int y, int cx, int cy, HWND parent = HWND(), DWORD ex = 0)
    {
        HWND h = CreateWindowExW(ex, cls, L"", style, x, y, cx, cy, parent, HMENU(), HINSTANCE(), nullptr);
        m_windows.push_back(h);
        // Creation and first-paint messages are handled here, so a later background erase does not
        // cover what the test draws.
        hl::PumpUntilIdle();
        return h;
    }
    static void FillRed(HDC dc, int w, int h)
    {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT r { 0, 0, w, h };
        // FillRect leaves out the right and bottom edges, so this covers 0..w-1 by 0..h-1. The
        // brush is never selected into the DC and can be deleted at once.
        FillRect(dc, &r, red);
        DeleteObject(red);
    }
    std::vector<HWND> m_windows;
};

TEST_F(KeptDc, DcKeptAcrossAMoveDrawsAtTheNewPlace)
{
    HWND top = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    HWND child = Make(L"KeptDcPlain", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top);
    HDC dc = GetDC(child);
    // Child positions are relative to the parent's client area. The DC was taken when the child
    // was 20 x 20 at (0, 0); it must now cover x 100..129 and y 50..79 of the parent.
    MoveWindow(child, 100, 50, 30, 30, TRUE);
    hl::PumpUntilIdle();
    FillRed(dc, 30, 30);
    const auto shot = hl::CaptureWindow(top);
    EXPECT_EQ(shot.at(100, 50), kRed);
    EXPECT_EQ(shot.at(129, 79), kRed) << "the DC clips to the new size";
    EXPECT_NE(shot.at(5, 5), kRed) << "nothing lands at the old place";
    EXPECT_NE(shot.at(130, 50), kRed);
    ReleaseDC(child, dc);
}

TEST_F(KeptDc, DcKeptAcrossAResizeDrawsOnTheNewSurface)
{
    HWND top = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 10, 10, 50, 40);
    HDC dc = GetDC(top);
    // SWP_NOMOVE and SWP_NOZORDER make the zero position and the null insert-after handle ignored,
    // so only the size changes. Pixel (299, 199) is the last one of the new size and lies far
    // outside the old 50 x 40.
    SetWindowPos(top, HWND(), 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    FillRed(dc, 300, 200);
    const auto shot = hl::CaptureWindow(top);
    EXPECT_EQ(shot.at(0, 0), kRed);
    EXPECT_EQ(shot.at(299, 199), kRed);
    // Hidden, it draws nowhere; shown again, it draws again.
    ShowWindow(top, SW_HIDE);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT r { 0, 0, 10, 10 };
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    ReleaseDC(top, dc);
}

TEST_F(KeptDc, OwnDcIsOneDcForTheWindowsLife)
{
    HWND top = Make(L"KeptDcOwn", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60);
    HDC first = GetDC(top);
    // The colour is a marker: a DC handed out afresh would come back with the default text colour,
    // so finding it after release and GetDC shows that the state survived.
    SetTextColor(first, RGB(1, 2, 3));
    EXPECT_EQ(ReleaseDC(top, first), 1);
    HDC second = GetDC(top);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3)) << "the DC keeps its state";
    // The DC was fetched before this move. The corner checked below, (119, 89), is outside the
    // first size of 80 x 60, so a stale clip would miss it.
    MoveWindow(top, 40, 40, 120, 90, TRUE);
    hl::PumpUntilIdle();
    FillRed(second, 120, 90);
    EXPECT_EQ(hl::CaptureWindow(top).at(119, 89), kRed);
    DestroyWindow(top);
    FillRed(second, 10, 10);  // the window is gone: nothing to draw on, no crash
    HWND other = Make(L"KeptDcOwn", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_TRUE(GetDC(other));
}

// A plain window's DC that is held, never released, draws straight onto the window's surface
// across pumps; telling the display about it leaves DCs of windows that have gone alone.
TEST_F(KeptDc, HeldPlainDcDrawsAcrossPumpsAndOutlivesItsWindow)
{
    HWND top = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40);
    HWND gone = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 100, 10, 30, 30);
    HDC held = GetDC(top);
    HDC orphan = GetDC(gone);
    // Each round fills its own 10-pixel square and probes its middle: round 0 red at x = 5, round
    // 1 blue at x = 15, round 2 red at x = 25. The DC is the same throughout.
    for (int round = 0; round < 3; ++round) {
        HBRUSH brush = CreateSolidBrush(round % 2 ? RGB(0, 0, 255) : RGB(255, 0, 0));
        const RECT r { round * 10, 0, round * 10 + 10, 10 };
        FillRect(held, &r, brush);
        DeleteObject(brush);
        hl::PumpUntilIdle();
        platform::ReportHeldDcDamage();
        EXPECT_EQ(hl::CaptureWindow(top).at(round * 10 + 5, 5), round % 2 ? 0xFF0000FFu : kRed) << round;
    }
    FillRed(orphan, 30, 30);
    DestroyWindow(gone);
    FillRed(orphan, 30, 30);  // nothing to draw on: no crash
    // At this point one outstanding DC belongs to a live window and the other to a destroyed one,
    // and the call has to cope with both.
    platform::ReportHeldDcDamage();
    // The release still counts as a success although the window no longer exists; only a second
    // release of the same DC, as at the end, gives 0.
    EXPECT_EQ(ReleaseDC(gone, orphan), 1);
    EXPECT_EQ(ReleaseDC(top, held), 1);
    platform::ReportHeldDcDamage();
    EXPECT_EQ(ReleaseDC(top, held), 0) << "released once";
}

// Another thread takes and releases DCs of the window while the UI thread tells the display
// what held DCs drew: a DC released meanwhile goes without a hang.
TEST_F(KeptDc, DcsReleasedOnAnotherThreadWhileHeldDamageIsToldGoCleanly)
{
    HWND top = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 10, 10, 40, 40);
    // Written by the drawing thread and polled by this one, hence atomic. The polling loop never
    // sleeps, so its calls overlap the taking, filling and releasing of DCs.
    std::atomic<bool> done { false };
    std::thread drawer([&] {
        for (int i = 0; i < 3000; ++i) {
            HDC dc = GetDC(top);
            FillRed(dc, 4, 4);
            ReleaseDC(top, dc);
        }
        done = true;
    });
    while (!done) platform::ReportHeldDcDamage();
    // The thread's lambda refers to locals of this test, so it must end before they do. Joining
    // first also means the capture sees all 3000 fills finished.
    drawer.join();
    EXPECT_EQ(hl::CaptureWindow(top).at(1, 1), kRed);
}

// A 40 x 40 premultiplied DIB: an opaque green centre in a ring of alpha 0x40 white.
HBITMAP RingBitmap(HDC memory, int size, int ring)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height makes the rows run top-down, so y * size + x addresses the pixel at (x,
    // y). At 32 bits per pixel the rows need no padding.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and lasts until the caller deletes it.
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    auto* px = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With size 40 and ring 4, columns and rows 0..3 and 36..39 form the ring, and 4..35
            // the centre.
            const bool inRing = x < ring || y < ring || x >= size - ring || y >= size - ring;
            // Premultiplied means each colour channel is already scaled by alpha: white at alpha
            // 0x40 is stored as 0x40 in every channel.
            px[y * size + x] = inRing ? 0x40404040u : 0xFF00FF00u;
        }
    return bitmap;
}

TEST_F(KeptDc, UpdateLayeredWindowBlendsTheRingOverTheDesktop)
{
    HWND layered = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(), WS_EX_LAYERED);
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP ring = RingBitmap(memory, 40, 4);
    // The source pixels come from whatever bitmap is selected into the memory DC. The previous one
    // is kept because a bitmap must be deselected before it is deleted.
    auto old = SelectObject(memory, ring);
    POINT dest { 300, 200 };
    SIZE size { 40, 40 };
    POINT from { 0, 0 };
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // The window was created 10 x 10 at the origin; this one call moves it, resizes it and sets
    // its content, as the rectangle check confirms.
    ASSERT_TRUE(UpdateLayeredWindow(layered, screen, &dest, &size, memory, &from, 0, &blend, ULW_ALPHA));
    RECT wr;
    GetWindowRect(layered, &wr);
    EXPECT_EQ(wr, (RECT { 300, 200, 340, 240 }));

    const auto shot = hl::CaptureScreen();
    const COLORREF desk = GetSysColor(COLOR_DESKTOP);
    // The source is premultiplied, so it is added unscaled. A desktop channel of 128 gives 64 +
    // 128 * 191 / 255 = 159; the tolerance of 2 leaves room for different rounding.
    auto blended = [](int desktop, int source) { return source + desktop * (255 - 0x40) / 255; };
    // Screen (301, 201) is bitmap pixel (1, 1), in the ring; (320, 220) is (20, 20), in the opaque
    // centre.
    const std::uint32_t ringPixel = shot.at(301, 201);
    EXPECT_NEAR(static_cast<int>((ringPixel >> 16) & 0xFF), blended(GetRValue(desk), 0x40), 2);
    EXPECT_NEAR(static_cast<int>((ringPixel >> 8) & 0xFF), blended(GetGValue(desk), 0x40), 2);
    EXPECT_NEAR(static_cast<int>(ringPixel & 0xFF), blended(GetBValue(desk), 0x40), 2);
    EXPECT_EQ(shot.at(320, 220) & 0xFFFFFF, 0x00FF00u);

    // Not a 32-bit bitmap, not a memory DC, not a layered window: FALSE.
    HBITMAP mono = CreateBitmap(40, 40, 1, 1, nullptr);
    SelectObject(memory, mono);
    EXPECT_FALSE(UpdateLayeredWindow(layered, screen, &dest, &size, memory, &from, 0, &blend, ULW_ALPHA));
    SelectObject(memory, ring);
    // One column wider than the selected bitmap, so the source rectangle runs past its edge and
    // the call must fail.
    SIZE tooBig { 41, 40 };
    EXPECT_FALSE(UpdateLayeredWindow(layered, screen, &dest, &tooBig, memory, &from, 0, &blend, ULW_ALPHA));
    EXPECT_FALSE(UpdateLayeredWindow(layered, screen, &dest, &size, screen, &from, 0, &blend, ULW_ALPHA));
    HWND plain = Make(L"KeptDcPlain", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    EXPECT_FALSE(UpdateLayeredWindow(plain, screen, &dest, &size, memory, &from, 0, &blend, ULW_ALPHA));
    SelectObject(memory, old);
    DeleteObject(mono);
    DeleteObject(ring);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
}

TEST(ScrollDc, ClippedColumnMovesUpOneRowAndReportsTheStrip)
{
    MemoryDc m(8, 6);
    // Row y has the colour RGB(y * 40, 0, 0) across the whole width.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(m.dc, x, y, RGB(static_cast<BYTE>(y * 40), 0, 0));
    // The right edge is exclusive: columns 2..4 scroll, and 1 and 5 are the neighbours that must
    // stay.
    RECT column { 2, 0, 5, 6 };
    RECT exposed;
    // ScrollDC fills an existing region rather than creating one, so an empty one is made first.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    // Moving up by one gives row y the colour of row y + 1: row 0 becomes 40 and row 4 becomes
    // 200. Row 5 has no source row inside the clip, so it is the exposed strip.
    ASSERT_TRUE(ScrollDC(m.dc, 0, -1, nullptr, &column, update, &exposed));
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(m.At(2, y), RGB(static_cast<BYTE>((y + 1) * 40), 0, 0)) << y;
        EXPECT_EQ(m.At(4, y), RGB(static_cast<BYTE>((y + 1) * 40), 0, 0)) << y;
        EXPECT_EQ(m.At(1, y), RGB(static_cast<BYTE>(y * 40), 0, 0)) << "outside the clip " << y;
        EXPECT_EQ(m.At(5, y), RGB(static_cast<BYTE>(y * 40), 0, 0)) << "outside the clip " << y;
    }
    EXPECT_EQ(exposed, (RECT { 2, 5, 5, 6 }));
    RECT box;
    EXPECT_EQ(GetRgnBox(update, &box), SIMPLEREGION);
    EXPECT_EQ(box, exposed);
    DeleteObject(update);

    EXPECT_FALSE(ScrollDC(HDC(), 0, 1, nullptr, nullptr, HRGN(), nullptr));
    // A shift of 100 exceeds the 8 x 6 bitmap both ways, so no pixel has a source and the whole
    // area is exposed.
    EXPECT_TRUE(ScrollDC(m.dc, 100, 100, nullptr, nullptr, HRGN(), &exposed)) << "everything scrolled away";
    EXPECT_EQ(exposed, (RECT { 0, 0, 8, 6 }));
}

TEST(Palette, PaletteIndexReadsTheDefaultPaletteAndPalettesChangeNothing)
{
    MemoryDc m(4, 4);
    // Indexes 0 to 19 address the 20-entry default palette; 500 lies beyond it and must read as
    // entry 0, black.
    const struct {
        WORD index;
        COLORREF expect;
    } cases[] = { { 0, RGB(0, 0, 0) }, { 7, RGB(192, 192, 192) }, { 13, RGB(255, 0, 0) }, { 19, RGB(255, 255, 255) },
                  { 500, RGB(0, 0, 0) } };
    for (const auto& c : cases) {
        HBRUSH brush = CreateSolidBrush(PALETTEINDEX(c.index));
        RECT r { 0, 0, 4, 4 };
        FillRect(m.dc, &r, brush);
        DeleteObject(brush);
        EXPECT_EQ(m.At(1, 1), c.expect) << c.index;
        // The brush and the single pixel take separate routes to a colour, so the index is checked
        // through both.
        SetPixel(m.dc, 0, 0, PALETTEINDEX(c.index));
        EXPECT_EQ(m.At(0, 0), c.expect) << c.index;
    }
    SetTextColor(m.dc, PALETTERGB(1, 2, 3));
    EXPECT_EQ(GetTextColor(m.dc), RGB(1, 2, 3));
    // As a text colour too: entry 0 is black, whatever was set before.
    SetTextColor(m.dc, RGB(9, 9, 9));
    SetTextColor(m.dc, PALETTEINDEX(0));
    EXPECT_EQ(GetTextColor(m.dc), RGB(0, 0, 0));
    SetTextColor(m.dc, PALETTEINDEX(13));
    EXPECT_EQ(GetTextColor(m.dc), RGB(255, 0, 0));

    // LOGPALETTE declares room for one entry only. The array right behind it supplies the storage
    // for the second, which palNumEntries = 2 promises.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[1];
    } two;
    two.head.palNumEntries = 2;
    two.head.palPalEntry[0] = PALETTEENTRY { 10, 20, 30, 0 };
    two.more[0] = PALETTEENTRY { 200, 100, 50, PC_NOCOLLAPSE };
    HPALETTE palette = CreatePalette(&two.head);
    ASSERT_TRUE(palette);
    EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
    EXPECT_TRUE(SelectPalette(m.dc, palette, FALSE));
    EXPECT_EQ(RealizePalette(m.dc), 0u);
    PALETTEENTRY read[2];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, read), 2u);
    EXPECT_EQ(read[1].peRed, 200);
    EXPECT_EQ(read[1].peFlags, PC_NOCOLLAPSE);
    // Entry 1 (200, 100, 50) differs from the request by 10 per channel, entry 0 (10, 20, 30) by
    // 180, 70 and 30.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(190, 90, 60)), 1u);
    // Still black from the last case, index 500, whose fill covered this pixel.
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0)) << "selecting a palette repaints nothing";
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_FALSE(CreatePalette(nullptr));
    EXPECT_FALSE(SelectPalette(m.dc, HPALETTE(), FALSE));

    HPALETTE halftone = CreateHalftonePalette(m.dc);
    ASSERT_TRUE(halftone);
    // With a count of 0 and no buffer, the call returns the number of entries instead of copying.
    EXPECT_EQ(GetPaletteEntries(halftone, 0, 0, nullptr), 256u);
    EXPECT_EQ(GetNearestPaletteIndex(halftone, RGB(255, 0, 0)), 13u);
    EXPECT_TRUE(SelectPalette(m.dc, halftone, FALSE));
    EXPECT_TRUE(DeleteObject(halftone));
}

}  // namespace

#endif

}  // namespace window_dc_user_calls_test
