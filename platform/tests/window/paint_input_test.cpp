// Painting onto the retained surface, headless captures, keyboard and mouse input, screens.
#include <cairo.h>
#include <dlfcn.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/window_surface.h"
#include "platform/wingdi.h"
#include "window_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace paint_input_test {

namespace {

using namespace wintest;
namespace hl = platform::headless;

using PaintTest = WindowTest;
using InputTest = WindowTest;
using ScreenTest = WindowTest;

// Fills a window's client area through the draw-target seam, as the drawing layer will.
void FillClient(HWND hwnd, double r, double g, double b)
{
    platform::WindowDrawTarget target;
    // A failed ASSERT returns from this helper only, so the calling test carries on without the
    // fill.
    ASSERT_TRUE(platform::GetWindowDrawTarget(hwnd, false, target));
    cairo_t* cr = cairo_create(target.surface);
    // All the rectangles go into one path, which cairo_clip then turns into their union. A region
    // without rectangles leaves the path empty, and clipping to that lets no paint through.
    for (int i = 0; i < cairo_region_num_rectangles(target.clip); ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(target.clip, i, &rect);
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    }
    cairo_clip(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The caller destroys the clip region it was handed, but leaves the surface alone.
    cairo_region_destroy(target.clip);
}

// Pixels are 0xAARRGGBB, as the captures return them. A COLORREF from RGB() keeps red in the
// lowest byte instead, so the two cannot be mixed freely.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Any window that is neither the parent nor one of the first two children counts as blue, which is
// how the third child gets its colour. The list must hold at least two entries.
std::uint32_t ColourOf(HWND h, HWND parent, const std::vector<HWND>& kids)
{
    if (h == parent) return kWhite;
    if (h == kids[0]) return kRed;
    if (h == kids[1]) return kGreen;
    return kBlue;
}

TEST_F(PaintTest, CaptureOfWindowWithThreeChildrenIsWrittenToPng)
{
    HWND parent = MakeActivePopup(50, 60, 200, 150);
    // Clipping the children out keeps the parent's white off them, whichever window paints first.
    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    std::vector<HWND> kids = { Make(WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, parent),
                               Make(WS_CHILD | WS_VISIBLE, 80, 20, 50, 50, parent),
                               Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 90, 150, 40, parent) };
    int paints = 0;
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        ++paints;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        const std::uint32_t c = ColourOf(h, parent, kids);
        // Each byte is scaled to cairo's range of 0 to 1: kGreen, 0xFF00FF00, becomes 0, 1, 0.
        FillClient(h, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
        EndPaint(h, &ps);
        return true;
    };
    InvalidateRect(parent, nullptr, TRUE);
    hl::PumpUntilIdle();
    // One paint for the parent and one for each of the three children.
    EXPECT_EQ(paints, 4);

    const platform::PixelBuffer shot = hl::CaptureWindow(parent);
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 150);
    // Points count from the parent's corner. The first child covers x 10 to 49 and y 10 to 39, so
    // (30,25) is red; the second starts at (80,20), so (100,40) is green. (20,90) is the corner of
    // the bordered child, where the frame shows and not the blue client area.
    EXPECT_EQ(shot.at(5, 5), kWhite);
    EXPECT_EQ(shot.at(30, 25), kRed);
    EXPECT_EQ(shot.at(100, 40), kGreen);
    EXPECT_EQ(shot.at(20, 90) & 0xFF000000, 0xFF000000u) << "the border is drawn";
    EXPECT_NE(shot.at(20, 90), kBlue);
    EXPECT_EQ(shot.at(100, 110), kBlue);

    const platform::PixelBuffer screen = hl::CaptureScreen();
    // The screen capture counts from the screen's corner, so the parent's position of (50,60) is
    // added to the point.
    EXPECT_EQ(screen.at(50 + 30, 60 + 25), kRed);

    // The process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const auto path = std::filesystem::temp_directory_path() / ("window_capture_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(hl::CaptureWindowToPng(parent, path.string()));
    std::ifstream in(path, std::ios::binary);
    char sig[8] {};
    in.read(sig, 8);
    // The PNG signature opens with a non-text byte, so the three letters are taken from the second
    // byte on. Loading the file afterwards shows that it also decodes, at the window's width.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.string().c_str());
    EXPECT_EQ(cairo_image_surface_get_width(back), 200);
    cairo_surface_destroy(back);
    std::filesystem::remove(path);
}

TEST_F(PaintTest, ClipLeavesOutChildrenAndSiblingsAbove)
{
    HWND parent = MakeActivePopup(0, 0, 100, 100);
    HWND under = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 60, 60, parent);
    HWND over = Make(WS_CHILD | WS_VISIBLE, 30, 30, 60, 60, parent);
    // The stacking order is made explicit, because the clip of the lower window depends on which
    // sibling lies above it. The two overlap from 30 to 59 both ways, so (40,40) is cut from the
    // lower one and (10,10) stays.
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowLongW(parent, GWL_STYLE, GetWindowLongW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
    platform::WindowDrawTarget t;
    ASSERT_TRUE(platform::GetWindowDrawTarget(under, false, t));
    EXPECT_EQ(cairo_region_contains_point(t.clip, 10, 10), 1);
    EXPECT_EQ(cairo_region_contains_point(t.clip, 40, 40), 0) << "covered by the sibling above";
    cairo_region_destroy(t.clip);
    ASSERT_TRUE(platform::GetWindowDrawTarget(parent, false, t));
    // With WS_CLIPCHILDREN the parent loses what its children cover: (10,10) lies in the first
    // child, while (95,5) is right of both.
    EXPECT_EQ(cairo_region_contains_point(t.clip, 10, 10), 0);
    EXPECT_EQ(cairo_region_contains_point(t.clip, 95, 5), 1);
    cairo_region_destroy(t.clip);
    // Hiding the parent leaves the child's own WS_VISIBLE style set. The draw target is still
    // handed out, but with an empty clip, and that region needs destroying too.
    ShowWindow(parent, SW_HIDE);
    ASSERT_TRUE(platform::GetWindowDrawTarget(under, false, t));
    EXPECT_EQ(cairo_region_is_empty(t.clip), 1);
    cairo_region_destroy(t.clip);
}

// A bordered list laid out below the bottom of a short pane, and one under a sibling above it:
// their frames stay within what shows of them, off the pane's neighbour and the covering sibling.
TEST_F(PaintTest, FramesAreClippedLikeTheirWindowsPainting)
{
    // In the top window's coordinates the pane ends at y 60, so the list placed at y 80 is wholly
    // cut off. The neighbour starts at y 60, which puts the covered window at (20,120) to
    // (100,150) and the sibling above it at (0,110) to (60,170). Only the covered window's part
    // from x 60 on can show.
    HWND top = MakeActivePopup(0, 0, 200, 200);
    HWND pane = Make(WS_CHILD | WS_VISIBLE, 0, 0, 200, 60, top);
    HWND inside = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 100, 30, pane);
    HWND below = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 80, 100, 40, pane);
    HWND neighbour = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 60, 200, 140, top);
    HWND covered = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS, 20, 60, 80, 30, neighbour);
    HWND over = Make(WS_CHILD | WS_VISIBLE, 0, 50, 60, 60, neighbour);
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        // Only the neighbour and the covering sibling fill their client areas. A framed window
        // that drew outside its visible part would therefore leave pixels that are neither blue
        // nor green at the points checked below.
        if (h == neighbour) FillClient(h, 0, 0, 1);
        if (h == over) FillClient(h, 0, 1, 0);
        EndPaint(h, &ps);
        return true;
    };
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    hl::PumpUntilIdle();
    // The frames drawn once more after their neighbours, as a later WM_NCPAINT does.
    for (HWND framed : { inside, below, covered }) SendMessageW(framed, WM_NCPAINT, 1, 0);
    const platform::PixelBuffer shot = hl::CaptureWindow(top);
    EXPECT_NE(shot.at(10, 10), kBlue) << "the frame where it shows is drawn";
    // Each point lies where a frame or scroll bar would land if it were not clipped. The last two
    // add the neighbour's offset of 60 to y: the covered window's bottom edge is row 60 + 30 - 1 =
    // 89 there, so 149 in the capture.
    const struct {
        int x, y;
        std::uint32_t colour;
        const char* what;
    } kept[] = {
        { 10, 80, kBlue, "the list's top-left corner, below the pane" },
        { 60, 80, kBlue, "its top edge" },
        { 80, 119, kBlue, "its bottom edge" },
        { 105, 100, kBlue, "its scroll bar" },
        { 20, 60 + 60, kGreen, "the covered frame's corner under the sibling above" },
        { 40, 89 + 60, kGreen, "its bottom edge under the sibling" },
    };
    for (const auto& point : kept) EXPECT_EQ(shot.at(point.x, point.y), point.colour) << point.what;
    EXPECT_NE(shot.at(99, 60 + 60), kBlue) << "the covered frame's corner that shows";
}

TEST_F(PaintTest, LayeredWindowsAreBlendedInScreenCaptures)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 300, 300, 40, 40, HWND(), kClass, WS_EX_LAYERED);
    hl::PumpUntilIdle();
    FillClient(w, 1, 1, 1);
    // A window without WS_EX_LAYERED must be refused these attributes.
    EXPECT_FALSE(SetLayeredWindowAttributes(Make(WS_POPUP, 0, 0, 5, 5), 0, 128, LWA_ALPHA));
    ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 128, LWA_ALPHA));
    // White at alpha 128 of 255 contributes 128 to the red byte. The tolerance of 2 leaves room
    // for rounding, and the check counts on a desktop colour with next to no red.
    const std::uint32_t half = hl::CaptureScreen().at(310, 310);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
    // With LWA_COLORKEY alone the alpha argument of 0 plays no part. The window is all white,
    // which is the key, so the whole of it turns transparent.
    ASSERT_TRUE(SetLayeredWindowAttributes(w, RGB(255, 255, 255), 0, LWA_COLORKEY));
    // A lookup by the unmangled name needs the function to have C linkage and to be visible to the
    // dynamic linker.
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, "SetLayeredWindowAttributes"), reinterpret_cast<void*>(&SetLayeredWindowAttributes))
        << "found by its plain name, as GetProcAddress looks it up";
    // GetSysColor has red in the low byte and the capture has blue there, so this comparison holds
    // for a desktop colour whose red and blue bytes are equal.
    EXPECT_EQ(hl::CaptureScreen().at(310, 310), 0xFF000000 | GetSysColor(COLOR_DESKTOP));
}

TEST_F(PaintTest, TheScreenDcReadsWhatTheScreenShowsWhenBlitted)
{
    HWND w = Make(WS_POPUP | WS_VISIBLE, 200, 150, 30, 20);
    hl::PumpUntilIdle();
    FillClient(w, 1, 0, 0);
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 60, 40);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The copy starts at screen (185,140), so the window at (200,150) lands at (15,10) in the
    // bitmap. Being 30 by 20, it ends at (44,29); columns 14 and 45 are the first ones outside it.
    ASSERT_TRUE(BitBlt(memory, 0, 0, 60, 40, screen, 185, 140, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 15, 10), RGB(255, 0, 0)) << "the window's first pixel";
    EXPECT_EQ(GetPixel(memory, 44, 29), RGB(255, 0, 0)) << "its last";
    EXPECT_EQ(GetPixel(memory, 14, 10), GetSysColor(COLOR_DESKTOP)) << "the desktop beside it";
    EXPECT_EQ(GetPixel(memory, 45, 29), GetSysColor(COLOR_DESKTOP));

    // Read again at the moment of the blit, not when the DC was taken.
    FillClient(w, 0, 0, 1);
    ASSERT_TRUE(BitBlt(memory, 0, 0, 60, 40, screen, 185, 140, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 20, 15), RGB(0, 0, 255));
    // The bitmap has to leave the DC before it is deleted, so the one selected at first is put
    // back.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
}

TEST_F(PaintTest, ShapedWindowsShowAndTakeClicksOnlyInsideTheirRegion)
{
    HWND below = Make(WS_POPUP | WS_VISIBLE, 400, 400, 60, 60);
    HWND w = Make(WS_POPUP | WS_VISIBLE, 400, 400, 60, 60);
    // Both windows cover the same square, so the order must be certain: until it gets a region,
    // the raised one takes every click.
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    hl::PumpUntilIdle();
    FillClient(below, 0, 0, 1);
    FillClient(w, 1, 0, 0);
    const POINT inside { 405, 405 }, outside { 450, 450 };
    EXPECT_EQ(WindowFromPoint(outside), w);

    // The region is measured from the window's own corner, so it covers screen 400 to 419 both
    // ways: (405,405) is inside and (450,450) outside. After SetWindowRgn succeeds the handle is
    // no longer the test's to delete.
    HRGN corner = CreateRectRgn(0, 0, 20, 20);
    ASSERT_NE(SetWindowRgn(w, corner, TRUE), 0);
    EXPECT_FALSE(DeleteObject(corner)) << "the window owns the region now";
    EXPECT_EQ(WindowFromPoint(inside), w);
    EXPECT_EQ(WindowFromPoint(outside), below);
    const platform::PixelBuffer screen = hl::CaptureScreen();
    EXPECT_EQ(screen.at(inside.x, inside.y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(screen.at(outside.x, outside.y) & 0xFFFFFF, 0x0000FFu);

    // A null region takes the shape away, and the full rectangle answers to clicks again. With a
    // null window the call returns 0.
    ASSERT_NE(SetWindowRgn(w, HRGN(), FALSE), 0);
    EXPECT_EQ(WindowFromPoint(outside), w);
    EXPECT_EQ(SetWindowRgn(HWND(), HRGN(), FALSE), 0);
}

TEST_F(PaintTest, SetRedrawFalseStopsPainting)
{
    HWND w = MakeActivePopup(0, 0, 50, 50);
    int paints = 0;
    // The handler only counts and returns false, so it claims neither WM_SETREDRAW nor WM_PAINT
    // for itself.
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_PAINT) ++paints;
        return false;
    };
    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(paints, 0);
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(w));
    // RDW_UPDATENOW paints before the call returns, so the count is checked without pumping.
    RedrawWindow(w, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(paints, 1);
}

TEST_F(InputTest, TranslateMessageTypesCharactersThroughTheUsKeymap)
{
    HWND w = MakeActivePopup(0, 0, 50, 50);
    std::wstring typed;
    std::vector<UINT> order;
    CurrentHandler() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_CHAR) typed.push_back(static_cast<wchar_t>(wp));
        if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP) order.push_back(m);
        return false;
    };
    hl::TypeText(L"aB!9 ");
    // Control with C types the control character 3, which is the last one expected in the text.
    hl::KeyDown(VK_CONTROL);
    hl::PressKey('C');
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    EXPECT_EQ(typed, std::wstring(L"aB!9 \x03"));
    ASSERT_GE(order.size(), 3u);
    // Only the first key is checked for order. The letter a needs no Shift, so its three messages
    // come first: the character is delivered between the key's press and its release.
    EXPECT_EQ(Names({ order[0], order[1], order[2] }), Names({ WM_KEYDOWN, WM_CHAR, WM_KEYUP }));
    (void)w;
}

TEST_F(InputTest, KeyStateFollowsRetrievedMessages)
{
    MakeActivePopup(0, 0, 50, 50);
    hl::KeyDown(VK_SHIFT);
    // The asynchronous state changes as soon as the input is made, while GetKeyState waits until
    // the message has been taken from the queue. Bit 0x8000 means the key is down.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "not yet retrieved";
    hl::PumpUntilIdle();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    hl::KeyUp(VK_SHIFT);
    hl::PumpUntilIdle();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    // The low bit is the toggle, which flips on each full press. The second press at the end puts
    // Caps Lock back as it was, since the key state may outlive this test.
    const SHORT caps = GetKeyState(VK_CAPITAL) & 1;
    hl::PressKey(VK_CAPITAL);
    hl::PumpUntilIdle();
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, caps);
    hl::PressKey(VK_CAPITAL);
    hl::PumpUntilIdle();
}

TEST_F(InputTest, KeysQueuedForAWindowThatIsDestroyedStillMoveTheKeyState)
{
    const HWND first = MakeActivePopup(0, 0, 50, 50);
    hl::KeyDown(VK_SHIFT);
    hl::PumpUntilIdle();
    ASSERT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    // The release is queued for the window, which goes before anything is read.
    hl::KeyUp(VK_SHIFT);
    // Destroying the window leaves the queued release without a receiver. The key state must still
    // follow it, or Shift would seem held from here on.
    DestroyWindow(first);
    std::vector<UINT> delivered;
    const HWND second = MakeActivePopup(60, 0, 50, 50);
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_KEYUP) delivered.push_back(m);
        return false;
    };
    hl::PumpUntilIdle();
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(delivered.empty()) << "no other window takes the key";
    (void)second;
}

TEST_F(InputTest, KeymapLookUps)
{
    struct Case {
        wchar_t ch;
        SHORT scan;
    };
    // The low byte of the answer is the virtual key and 0x100 means Shift is needed: an
    // exclamation mark is Shift with the 1 key, so 0x100 | '1'. A character the keymap lacks gives
    // -1.
    for (auto c : { Case { L'a', 'A' }, Case { L'A', 0x100 | 'A' }, Case { L'1', '1' }, Case { L'!', 0x100 | '1' },
                    Case { L'-', VK_OEM_MINUS }, Case { L'?', 0x100 | VK_OEM_2 }, Case { L' ', VK_SPACE },
                    Case { L'\x4E2D', -1 } }) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(VkKeyScanW(c.ch), c.scan);
    }
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
    // Scan code 0x2A is the left Shift key. The plain mapping gives the key common to both sides,
    // and the _EX one tells left from right.
    EXPECT_EQ(MapVirtualKeyW(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    EXPECT_EQ(MapVirtualKeyW(0x2A, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_LSHIFT));
    // The mapping to characters ignores Shift and gives letters in upper case.
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKeyW(VK_OEM_COMMA, MAPVK_VK_TO_CHAR), static_cast<UINT>(','));
}

TEST_F(InputTest, AltKeysAreSystemKeysAndHotKeysArePosted)
{
    HWND w = MakeActivePopup(0, 0, 50, 50);
    std::vector<UINT> seen;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_SYSKEYDOWN || m == WM_SYSCHAR || m == WM_HOTKEY || m == WM_KEYDOWN) seen.push_back(m);
        return false;
    };
    ASSERT_TRUE(RegisterHotKey(w, 5, MOD_CONTROL, VK_F5));
    // A combination already taken is refused, even for the same window under another id.
    EXPECT_FALSE(RegisterHotKey(w, 6, MOD_CONTROL, VK_F5));
    // While Alt is held, Alt itself and X both arrive as WM_SYSKEYDOWN, and X also yields
    // WM_SYSCHAR. Control is pressed after Alt is released, so it is the one plain WM_KEYDOWN in
    // the expected list.
    hl::KeyDown(VK_MENU);
    hl::PressKey('X');
    hl::KeyUp(VK_MENU);
    hl::KeyDown(VK_CONTROL);
    hl::PressKey(VK_F5);
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    EXPECT_TRUE(UnregisterHotKey(w, 5));
    // The hot key is posted, so it overtakes the key input still queued; F5 itself never arrives.
    EXPECT_EQ(Names(seen), Names({ WM_HOTKEY, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_KEYDOWN }));
}

TEST_F(InputTest, WheelGoesToFocusAndUnhandledWheelReachesParent)
{
    HWND parent = MakeActivePopup(0, 0, 200, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    SetFocus(child);
    std::vector<std::pair<HWND, short>> wheel;
    CurrentHandler() = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        if (m == WM_MOUSEWHEEL) wheel.emplace_back(h, GET_WHEEL_DELTA_WPARAM(wp));
        return false;
    };
    // The pointer is over the parent but outside the child, which ends at 60, so the child can get
    // the wheel only through the focus. The handler returns false, and default handling then
    // passes the message up to the parent with its delta unchanged.
    hl::MouseWheel(150, 150, -WHEEL_DELTA);
    hl::PumpUntilIdle();
    ASSERT_EQ(wheel.size(), 2u);
    EXPECT_EQ(wheel[0].first, child);
    EXPECT_EQ(wheel[1].first, parent);
    EXPECT_EQ(wheel[1].second, -WHEEL_DELTA);
}

TEST_F(InputTest, MouseCoordinatesAndHitTestsFollowTheFrame)
{
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    hl::PumpUntilIdle();
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    // The client rectangle starts at 0,0, so growing it by the frame gives a size to compare with
    // the window's, not a position.
    RECT adjusted = cr;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, wr.right - wr.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, wr.bottom - wr.top);
    POINT origin {};
    ClientToScreen(w, &origin);
    struct Case {
        POINT pt;
        LRESULT hit;
    };
    // The window spans 100 to 400 across and 100 to 300 down. Thus (101,200) is on the left
    // border, (398,298) in the bottom right corner and (50,50) outside; five pixels above the
    // client area is the caption.
    for (auto c : { Case { { origin.x + 5, origin.y + 5 }, HTCLIENT }, Case { { 150, origin.y - 5 }, HTCAPTION },
                    Case { { 101, 200 }, HTLEFT }, Case { { 398, 298 }, HTBOTTOMRIGHT },
                    Case { { 50, 50 }, HTNOWHERE } }) {
        EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)), c.hit) << c.pt.x << "," << c.pt.y;
    }
    std::vector<std::pair<UINT, LPARAM>> mouse;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
        if (m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN) mouse.emplace_back(m, lp);
        // The caption press is claimed here, because default handling would start a move loop on
        // it.
        return m == WM_NCLBUTTONDOWN;
    };
    hl::MouseDown(origin.x + 7, origin.y + 9);
    hl::MouseUp(origin.x + 7, origin.y + 9);
    hl::MouseDown(150, origin.y - 5);
    hl::MouseUp(150, origin.y - 5);
    hl::PumpUntilIdle();
    ASSERT_EQ(mouse.size(), 2u);
    // A client click reports client coordinates: the press was made 7 and 9 pixels from the client
    // origin.
    EXPECT_EQ(mouse[0], std::make_pair(WM_LBUTTONDOWN, MAKELPARAM(7, 9)));
    EXPECT_EQ(mouse[1].first, WM_NCLBUTTONDOWN);
}

TEST_F(InputTest, CaptionDragMovesTheWindow)
{
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    hl::PumpUntilIdle();
    std::vector<UINT> loop;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE) loop.push_back(m);
        return false;
    };
    // All three events are queued before the pump runs, so the move loop started by the press
    // finds the rest of the drag waiting. The pointer travels 30 across and 40 down, which takes
    // the corner from (100,100) to (130,140).
    hl::MouseDown(200, 110);
    hl::MouseMove(230, 150);
    hl::MouseUp(230, 150);
    hl::PumpUntilIdle();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(loop, (std::vector<UINT> { WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE }));
    // The move loop must let go of the mouse when it ends.
    EXPECT_FALSE(GetCapture());
}

TEST_F(InputTest, AMoveStartedWithoutAPointStartsFromTheClickThatStartedIt)
{
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND bar = Make(WS_CHILD | WS_VISIBLE, 0, 100, 300, 6, parent);
    hl::PumpUntilIdle();
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        // The lParam of 0 carries no point. By now the pointer already stands at (70,133), where
        // the drag ends, so a move measured from there would go nowhere; the start has to be the
        // press at (50,103).
        if (h == bar && m == WM_LBUTTONDOWN) SendMessageW(bar, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
        return false;
    };
    // All of the drag is queued before the button-down is handled.
    hl::MouseDown(50, 103);
    hl::MouseMove(70, 133);
    hl::MouseUp(70, 133);
    hl::PumpUntilIdle();
    RECT r;
    GetWindowRect(bar, &r);
    // The drag is 20 across and 30 down, so the bar goes from (0,100) to (20,130) and keeps its
    // size of 300 by 6.
    EXPECT_EQ(r, (RECT { 20, 130, 320, 136 }));
    EXPECT_FALSE(GetCapture());
}

TEST_F(ScreenTest, MonitorsWorkAreasMetricsAndColours)
{
    // Two equal monitors stand side by side. The first, the primary one, gives up its lowest 40
    // rows, so its work area ends at 984.
    hl::SetMonitors({ { RECT { 0, 0, 1280, 1024 }, RECT { 0, 0, 1280, 984 } },
                      { RECT { 1280, 0, 2560, 1024 }, RECT { 1280, 0, 2560, 1024 } } });
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 984);
    const HMONITOR right = MonitorFromPoint(POINT { 2000, 10 }, MONITOR_DEFAULTTONULL);
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfoW(right, &info));
    EXPECT_EQ(info.rcMonitor.left, 1280);
    EXPECT_EQ(info.dwFlags, 0u);
    // A point off both monitors finds none with MONITOR_DEFAULTTONULL, and the right one, being
    // closer, with MONITOR_DEFAULTTONEAREST.
    EXPECT_FALSE(MonitorFromPoint(POINT { 5000, 10 }, MONITOR_DEFAULTTONULL));
    EXPECT_EQ(MonitorFromPoint(POINT { 5000, 10 }, MONITOR_DEFAULTTONEAREST), right);
    HWND w = Make(WS_POPUP, 1300, 100, 100, 100);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), right);
    int count = 0;
    // A lambda without captures can serve as the callback, so the counter is reached through the
    // LPARAM. Returning TRUE keeps the enumeration going.
    EnumDisplayMonitors(HDC(), nullptr, [](HMONITOR, HDC, LPRECT, LPARAM data) {
        ++*reinterpret_cast<int*>(data);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(GetMonitorInfoW(HMONITOR(77u), &info));
    // An empty list brings back the default single monitor. The set-up is shared state, so it is
    // undone here, as the DPI is below.
    hl::SetMonitors({});
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);

    EXPECT_EQ(platform::GetScreenDpi(), 96);
    hl::SetScreenDpi(144);
    EXPECT_EQ(platform::GetScreenDpi(), 144);
    hl::SetScreenDpi(96);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
}

// The adapters a program walks by number until the call fails.
std::vector<DISPLAY_DEVICEW> ListDisplayDevices()
{
    std::vector<DISPLAY_DEVICEW> devices;
    // The loop has no bound of its own and relies on the call failing at the first index past the
    // last adapter. With two adapters it fails at index 2.
    for (DWORD i = 0;; ++i) {
        DISPLAY_DEVICEW device;
        if (!EnumDisplayDevicesW(nullptr, i, &device, 0)) return devices;
        devices.push_back(device);
    }
}

TEST_F(ScreenTest, DisplayDevicesAreTheMonitorsUnlessATestListsOthers)
{
    hl::SetMonitors({ { RECT { 0, 0, 1280, 1024 }, RECT { 0, 0, 1280, 984 } },
                      { RECT { 1280, 0, 2560, 1024 }, RECT { 1280, 0, 2560, 1024 } } });
    std::vector<DISPLAY_DEVICEW> devices = ListDisplayDevices();
    ASSERT_EQ(devices.size(), 2u);
    for (DWORD i = 0; i < 2; ++i) {
        MONITORINFOEXW info;
        // Monitor handles count from 1 and adapters from 0, hence the shift by one.
        ASSERT_TRUE(GetMonitorInfoW(HMONITOR(i + 1), &info));
        EXPECT_EQ(std::wstring(devices[i].DeviceName), std::wstring(info.szDevice)) << "named as the monitor is";
        const DWORD primary = i == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0;
        EXPECT_EQ(devices[i].StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | primary);
    }
    EXPECT_NE(std::wstring(devices[0].DeviceKey), std::wstring(devices[1].DeviceKey));
    EXPECT_FALSE(std::wstring(devices[0].DeviceKey).empty());

    DISPLAY_DEVICEW monitor;
    // Given an adapter's name instead of null, the call lists the monitors on that adapter. There
    // is just one here, so index 1 fails.
    ASSERT_TRUE(EnumDisplayDevicesW(devices[1].DeviceName, 0, &monitor, 0));
    EXPECT_EQ(std::wstring(monitor.DeviceName), std::wstring(devices[1].DeviceName) + L"\\Monitor0");
    EXPECT_FALSE(EnumDisplayDevicesW(devices[1].DeviceName, 1, &monitor, 0));

    // The listed adapters keep the order given, with the primary one last, so a program cannot
    // take index 0 for the primary.
    hl::SetDisplayDevices({ { L"\\\\.\\DISPLAY2", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP },
                            { L"\\\\.\\DISPLAYV1", DISPLAY_DEVICE_MIRRORING_DRIVER },
                            { L"\\\\.\\DISPLAY3", 0 },
                            { L"\\\\.\\DISPLAY1", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE } });
    hl::SetMonitors({ { RECT { 0, 0, 800, 600 }, RECT { 0, 0, 800, 560 } } });
    devices = ListDisplayDevices();
    ASSERT_EQ(devices.size(), 4u) << "the listed adapters outlive a change of monitors";
    EXPECT_EQ(std::wstring(devices[0].DeviceName), L"\\\\.\\DISPLAY2");
    EXPECT_EQ(devices[1].StateFlags, DISPLAY_DEVICE_MIRRORING_DRIVER);
    EXPECT_EQ(devices[2].StateFlags, 0u);
    EXPECT_EQ(devices[3].StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);
    EXPECT_FALSE(EnumDisplayDevicesW(L"\\\\.\\DISPLAY3", 0, &monitor, 0)) << "a detached adapter shows no monitor";

    // Both lists are cleared, after which the adapters follow the monitors again: one default
    // monitor, one adapter.
    hl::SetDisplayDevices({});
    hl::SetMonitors({});
    devices = ListDisplayDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(std::wstring(devices[0].DeviceName), L"\\\\.\\DISPLAY1");
    DISPLAY_DEVICEW tooSmall;
    // A structure size too small for the call must make it fail, even for an adapter that exists.
    tooSmall.cb = 4;
    EXPECT_FALSE(EnumDisplayDevicesW(nullptr, 0, &tooSmall, 0));
}

TEST_F(ScreenTest, FindAndDumpTheTree)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // For a child window the menu argument holds the control id, here 9. The window is made
    // directly because it needs a title and an id, so it is added to m_windows by hand.
    HWND child = CreateWindowExW(0, kClass, L"Needle", WS_CHILD | WS_VISIBLE, 1, 2, 3, 4, top, HMENU(9u), HINSTANCE(), nullptr);
    m_windows.push_back(child);
    EXPECT_EQ(hl::FindWindowByText(L"Needle"), child);
    EXPECT_EQ(hl::FindWindowByText(L"Needle", L"Other"), HWND());
    EXPECT_EQ(GetDlgItem(top, 9), child);
    EXPECT_EQ(GetDlgCtrlID(child), 9);
    const std::string dump = hl::DumpTree(top);
    // The dump gives corners, not sizes: a child at (1,2) that is 3 by 4 ends at (4,6).
    EXPECT_NE(dump.find("\"Needle\" (1,2)-(4,6)"), std::string::npos) << dump;
    EXPECT_EQ(GetParent(child), top);
    EXPECT_TRUE(IsChild(top, child));
    POINT p { 0, 0 };
    // The popup at 0,0 has no frame, so the child's origin on the screen equals its position in
    // the parent.
    MapWindowPoints(child, HWND(), &p, 1);
    EXPECT_EQ(p, (POINT { 1, 2 }));
}

}  // namespace

namespace {

using namespace wintest;
namespace hl = platform::headless;

using CursorTest = WindowTest;

TEST_F(CursorTest, CursorPositionClippingAndMouseEvent)
{
    HWND w = MakeActivePopup(100, 100, 100, 100);
    std::vector<LPARAM> moves;
    CurrentHandler() = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
        if (m == WM_MOUSEMOVE) moves.push_back(lp);
        return false;
    };
    // The right and bottom edges of the clip are exclusive, so a request for x 190 stops at 149,
    // while y 120 is within bounds and stays.
    const RECT clip { 0, 0, 150, 150 };
    ClipCursor(&clip);
    SetCursorPos(190, 120);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p, (POINT { 149, 120 }));
    ClipCursor(nullptr);
    RECT whole;
    GetClipCursor(&whole);
    EXPECT_EQ(whole.right, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // Absolute coordinates are in 1/65536 of the primary screen.
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 65536 / 16, 65536 / 8, 0, 0);
    GetCursorPos(&p);
    // This counts on a primary screen of 1920 by 1080: a sixteenth of the width is 120 and an
    // eighth of the height is 135. In the window at (100,100) that is (20,35), the one move
    // expected below.
    EXPECT_EQ(p, (POINT { 120, 135 }));
    hl::PumpUntilIdle();
    // Both moves waited in the queue together, so they came as one, at the latest position.
    EXPECT_EQ(moves, (std::vector<LPARAM> { MAKELPARAM(20, 35) }));
    const HCURSOR mine(0x77u);
    SetCursor(mine);
    EXPECT_EQ(GetCursor(), mine);
    (void)w;
}

}  // namespace

namespace {

using namespace wintest;
namespace hl = platform::headless;

TEST_F(InputTest, PressOnChildTellsEachAncestorInItsOwnCoordinates)
{
    HWND top = MakeActivePopup(0, 0, 300, 200);
    HWND middle = Make(WS_CHILD | WS_VISIBLE, 20, 10, 200, 150, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 5, 5, 100, 100, middle);
    HWND quiet = Make(WS_CHILD | WS_VISIBLE, 230, 10, 50, 50, top);
    SetWindowLongPtrW(quiet, GWL_EXSTYLE, GetWindowLongPtrW(quiet, GWL_EXSTYLE) | WS_EX_NOPARENTNOTIFY);
    std::vector<std::pair<HWND, LPARAM>> notes;
    CurrentHandler() = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT&) {
        // The low word of wParam names the event, which keeps the notices about other events out
        // of the list.
        if (m == WM_PARENTNOTIFY && LOWORD(wp) == WM_LBUTTONDOWN) notes.emplace_back(h, lp);
        return false;
    };
    // The click falls in the innermost window. Its parent stands at (20,10), so it is told
    // (20,20), and the top window is told (40,30). The nearest ancestor hears first.
    hl::Click(40, 30);
    hl::PumpUntilIdle();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].first, middle);
    EXPECT_EQ(notes[0].second, MAKELPARAM(20, 20));
    EXPECT_EQ(notes[1].first, top);
    EXPECT_EQ(notes[1].second, MAKELPARAM(40, 30));
    notes.clear();
    // This click falls in the child with WS_EX_NOPARENTNOTIFY, so no ancestor is told.
    hl::Click(240, 20);
    hl::PumpUntilIdle();
    EXPECT_TRUE(notes.empty());
    (void)inner;
}

// A child that paints itself at once in a window shown but not yet painted (an edit that
// redraws when it gets the focus in a new dialog): the parent, which draws over its children
// unless it clips them, paints first, so the child keeps its pixels; each paints once.
TEST_F(PaintTest, AChildPaintedAtOnceBeforeItsNewParentKeepsItsPixels)
{
    struct Case {
        const char* name;
        DWORD parentClip;
        std::function<void(HWND)> paintNow;
    };
    const std::vector<Case> cases {
        { "update now", 0, [](HWND c) { RedrawWindow(c, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); } },
        { "update now, no children", 0,
          [](HWND c) { RedrawWindow(c, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN); } },
        { "update window", 0, [](HWND c) { UpdateWindow(c); } },
        { "parent clips its children", WS_CLIPCHILDREN, [](HWND c) { UpdateWindow(c); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is created hidden and shown only once the handler is in place, so its first
        // paint is still due when the child is made to paint at once.
        HWND parent = Make(WS_POPUP | c.parentClip, 20, 20, 120, 80);
        HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 60, 30, parent);
        std::vector<HWND> painted;
        CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            // Only the two windows of this pass are recorded and filled.
            if (m != WM_PAINT || (h != parent && h != child)) return false;
            painted.push_back(h);
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            if (h == parent) FillClient(h, 1, 1, 1);
            else FillClient(h, 1, 0, 0);
            EndPaint(h, &ps);
            return true;
        };
        ShowWindow(parent, SW_SHOW);
        c.paintNow(child);
        hl::PumpUntilIdle();
        // The handler holds references to this pass's local variables, so it is removed before
        // they go out of scope and before the windows are destroyed.
        CurrentHandler() = nullptr;
        const platform::PixelBuffer shot = hl::CaptureWindow(parent);
        // (40,25) lies in the child, which covers (10,10) to (70,40). White there would mean that
        // the parent had painted over it.
        EXPECT_EQ(shot.at(40, 25), kRed) << "the child";
        EXPECT_EQ(shot.at(100, 60), kWhite) << "the parent";
        EXPECT_EQ(std::count(painted.begin(), painted.end(), parent), 1);
        EXPECT_EQ(std::count(painted.begin(), painted.end(), child), 1);
        DestroyWindow(parent);
    }
}

}  // namespace

}  // namespace paint_input_test
