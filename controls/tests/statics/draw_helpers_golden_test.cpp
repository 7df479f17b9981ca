// A window whose paint calls every drawing helper once, captured headless and compared with a
// kept PNG. Run with VEKO_UPDATE_GOLDEN=1 to write the PNG again after a deliberate change.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "golden_sample.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "skin_fixture.h"
#include "statics/DrawHelpers.h"

namespace {

namespace hl = platform::headless;

// The coordinates in PaintEveryHelper are chosen for this size, and the kept PNG has it too, so a
// change here needs a new PNG.
constexpr int kWidth = 240;
constexpr int kHeight = 80;

class HeadlessScreen : public testing::Environment {
public:
    // An environment's SetUp runs before the first test, so the variable is set before any test
    // opens a window.
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};
// Registered during static initialisation, ahead of the test run. googletest owns the object and
// deletes it.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// Skins shaded from top to bottom, so that stretching shows.
HBITMAP ShadedBitmap(int width, int height, BYTE red, BYTE green, BYTE blue)
{
    return skintest::PaintedBitmap(width, height, [=](int x, int y) {
        // Each row is 6 brighter and each odd column 10 darker. Clamping matters at both ends: red
        // 0 at row 0, column 1 gives -10 and becomes 0, while blue 210 at row 13 gives 288 and
        // becomes 255.
        const int shade = y * 6 - (x % 2) * 10;
        auto clamp = [](int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
        return RGB(clamp(red + shade), clamp(green + shade), clamp(blue + shade));
    });
}

// Owns the bitmaps, icons and font for the whole test and frees them at its end, so it is handed
// on by reference.
struct Pictures {
    Pictures()
    {
        head = ShadedBitmap(6, 14, 40, 90, 160);
        middle = ShadedBitmap(4, 14, 90, 150, 210);
        tail = ShadedBitmap(6, 14, 160, 60, 60);
        strip = skintest::GradientBitmap(32, 24);
        HBITMAP a = ShadedBitmap(12, 12, 200, 120, 0);
        HBITMAP b = ShadedBitmap(12, 12, 0, 140, 70);
        HBITMAP c = skintest::GradientBitmap(32, 32);
        left = skintest::IconFrom(a);
        right = skintest::IconFrom(b);
        centre = skintest::IconFrom(c);
        // The three source bitmaps are needed only to build the icons.
        for (HBITMAP x : { a, b, c }) DeleteObject(x);
        font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    }
    ~Pictures()
    {
        for (HBITMAP x : { head, middle, tail, strip }) DeleteObject(x);
        for (HICON x : { left, right, centre }) DestroyIcon(x);
        DeleteObject(font);
    }
    HBITMAP head, middle, tail, strip;
    HICON left, right, centre;
    HFONT font;
};

// Gives each helper an area of its own, so a difference in the picture points to one helper.
void PaintEveryHelper(HDC dc, const Pictures& p)
{
    HBRUSH face = CreateSolidBrush(RGB(236, 236, 236));
    const RECT all { 0, 0, kWidth, kHeight };
    FillRect(dc, &all, face);
    DeleteObject(face);

    SIZE head {};
    GetBitmapSize(p.head, &head);
    // The skins are 14 high and the bar 20, from 8 to 28.
    const RECT bar { 8, 8, 152, 8 + head.cy + 6 };  // taller than the skin: all three stretch
    DrawThreePartBitmap(dc, &bar, p.head, p.middle, p.tail, 0);

    const RECT part { 160, 8, 184, 24 };
    // The 24 by 16 part starts at (8, 4) in the 32 by 24 strip, so it ends at the strip's right
    // edge and stays inside its height.
    const POINT from { 8, 4 };
    BlitBitmapPart(dc, &part, p.strip, &from);

    SIZE icon {};
    GetIconSize(p.centre, &icon);
    // The box is 8 larger than the icon each way, so centring leaves 4 on every side.
    const RECT iconBox { 192, 4, 192 + icon.cx + 8, 4 + icon.cy + 8 };
    DrawIconCentered(dc, &iconBox, p.centre);

    const RECT button { 8, 36, 152, 56 };
    DrawIconsAndBitmap(dc, &button, p.left, 12, p.middle, p.right, 12);

    const int textHeight = GetTabFontHeight(dc, p.font);
    // The frame's height follows the measured font height, so a change in GetTabFontHeight shows
    // in the picture as well.
    const RECT frame { 160, 48, 232, 48 + textHeight };
    DrawDottedFrame(dc, &frame);

    DrawSolidLine(dc, 8, 70, 232, 70, RGB(200, 40, 40));
}

// Carries the pictures to the window procedure, which has no other access to them. While it is
// null, WM_PAINT goes to the default handling.
const Pictures* g_pictures = nullptr;

LRESULT HelpersProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT && g_pictures) {
        PAINTSTRUCT ps;
        // BeginPaint also validates the window; without it WM_PAINT would keep coming and the pump
        // would not become idle.
        HDC dc = BeginPaint(hwnd, &ps);
        PaintEveryHelper(dc, *g_pictures);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(DrawHelpersGolden, EveryHelperPaintedOnceMatchesTheKeptImage)
{
    WNDCLASSEXW wc;
    wc.lpfnWndProc = HelpersProc;
    wc.lpszClassName = L"DrawHelpersSample";
    ASSERT_TRUE(RegisterClassExW(&wc));
    const Pictures pictures;
    // Set before the window is created, since a visible window may be painted from then on.
    g_pictures = &pictures;
    HWND hwnd = CreateWindowExW(0, L"DrawHelpersSample", L"", WS_POPUP | WS_VISIBLE, 20, 20, kWidth, kHeight, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    hl::PumpUntilIdle();

    const platform::PixelBuffer shot = hl::CaptureWindow(hwnd);
    // The size is checked first because the comparison below reads the raw pixels as kWidth by
    // kHeight.
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    // Kept in the temporary folder for a look.
    hl::CaptureWindowToPng(hwnd, (std::filesystem::temp_directory_path() / "draw_helpers.png").string());
    const std::string golden = std::string(STATICS_GOLDEN_DIR) + "/draw_helpers.png";
    // Any value of the variable writes the PNG, and the comparison then runs against the new file.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(hl::CaptureWindowToPng(hwnd, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, kWidth, kHeight, golden);

    // The window goes and the queue is emptied while the pictures still exist; the pointer is
    // cleared before they are freed at the end of the scope.
    DestroyWindow(hwnd);
    hl::PumpUntilIdle();
    g_pictures = nullptr;
}

}  // namespace
