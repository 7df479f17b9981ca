/*
 * Draws into memory bitmaps and reads single pixels back to check the chart's drawing helpers: the
 * memory DC, scaling by DPI, the pen and brush caches, separator lines and fills, and the window
 * DC holder. The fixture supplies a screen DC for making compatible bitmaps and removes any DPI
 * reader a test installed. The pen and brush caches outlive a single test, so their checks count
 * from the state they find.
 */
#include <gtest/gtest.h>

#include "charts/common/DrawHelpers.h"
#include "charts/common/MemDC.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/afx/afxgdi.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"

namespace draw_helpers_test {

class DrawHelpersTest : public testing::Test {
protected:
    void SetUp() override { screen = GetDC(HWND()); }
    void TearDown() override
    {
        ReleaseDC(HWND(), screen);
        // The reader is process-wide; left in place, it would set the scale for later tests.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
    HDC screen {};
};

TEST_F(DrawHelpersTest, MemDCKeepsItsBitmapForTheSameSizeAndCopiesItWhole)
{
    MemDC memory;
    memory.Resize(screen, 40, 30, 5, 6);
    const HDC dc = memory.GetDC();
    const HBITMAP bitmap = memory.GetBitmap();
    ASSERT_TRUE(dc);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(memory.GetCDC().GetSafeHdc(), dc);
    EXPECT_EQ(memory.X(), 5);
    EXPECT_EQ(memory.Y(), 6);
    // An equal size returns early as a whole: the new origin (9, 9) is ignored together with the
    // bitmap request.
    memory.Resize(screen, 40, 30, 9, 9);
    EXPECT_EQ(memory.GetDC(), dc);
    EXPECT_EQ(memory.GetBitmap(), bitmap);
    EXPECT_EQ(memory.X(), 5) << "nothing changes at the same size";

    FillSolidRect(memory.GetDC(), RECT { 0, 0, 40, 30 }, RGB(200, 10, 10));
    MemDC target;
    target.Resize(screen, 100, 100);
    FillSolidRect(target.GetDC(), RECT { 0, 0, 100, 100 }, RGB(0, 0, 0));
    // The 40 by 30 bitmap lands on x 10 to 49 and y 20 to 49. (49, 49) is its last pixel, and (50,
    // 49) and (49, 50) are the first ones outside.
    memory.BlitTo(target.GetDC(), 10, 20);
    EXPECT_EQ(GetPixel(target.GetDC(), 10, 20), RGB(200, 10, 10));
    EXPECT_EQ(GetPixel(target.GetDC(), 49, 49), RGB(200, 10, 10));
    EXPECT_EQ(GetPixel(target.GetDC(), 50, 49), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target.GetDC(), 49, 50), RGB(0, 0, 0));
    memory.BlitTo(memory.GetDC(), 1, 1);  // onto itself: nothing, no crash

    memory.Resize(screen, 60, 30);
    EXPECT_TRUE(memory.GetDC());
    EXPECT_EQ(memory.Width(), 60);

    // No size, no bitmap; a copy from it leaves the target alone.
    for (const auto& [w, h] : { std::pair { 0, 30 }, std::pair { 30, -1 }, std::pair { -5, -5 } }) {
        MemDC empty;
        empty.Resize(screen, w, h);
        EXPECT_FALSE(empty.GetDC());
        EXPECT_FALSE(empty.GetBitmap());
        EXPECT_FALSE(empty.GetCDC().GetSafeHdc());
        empty.BlitTo(target.GetDC(), 0, 0);
        EXPECT_EQ(GetPixel(target.GetDC(), 0, 0), RGB(0, 0, 0));
    }
    // Going to no size also gives up a bitmap that was held before, not just one that was never
    // made.
    memory.Resize(screen, 0, 0);
    EXPECT_FALSE(memory.GetDC());
}

TEST_F(DrawHelpersTest, ScaleByDpiReadsTheScreenOnce)
{
    // 96 DPI is the unscaled size: 4 * 144 / 96 = 6 and 4 * 120 / 96 = 5.
    struct Case {
        int dpi;
        int four;
    } const cases[] = { { 96, 4 }, { 144, 6 }, { 120, 5 } };
    // Static, because the reader lambda captures nothing. Installing a reader drops the earlier
    // reading, so each case expects exactly one read for its two calls.
    static int dpi = 96;
    static int reads = 0;
    for (const Case& c : cases) {
        dpi = c.dpi;
        reads = 0;
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            ++reads;
            x = y = dpi;
            return true;
        });
        EXPECT_EQ(ScaleByDpi(4), c.four) << c.dpi;
        EXPECT_EQ(ScaleByDpi(4), c.four) << c.dpi;
        EXPECT_EQ(reads, 1);
    }
}

TEST_F(DrawHelpersTest, CachedPensAndBrushesAreMadeOncePerColour)
{
    // Counts are taken first and compared as differences, because other tests may have filled the
    // caches. The colours below must still be new to the caches when this test runs. The handles
    // belong to the cache and are not deleted here.
    const int pens = CachedPenCount();
    const int brushes = CachedBrushCount();
    const HPEN a = CachedPen(RGB(1, 2, 3));
    EXPECT_EQ(CachedPen(RGB(1, 2, 3)), a);
    EXPECT_NE(CachedPen(RGB(1, 2, 4)), a);
    EXPECT_EQ(CachedPenCount(), pens + 2);
    const HBRUSH b = CachedBrush(RGB(1, 2, 3));
    EXPECT_EQ(CachedBrush(RGB(1, 2, 3)), b);
    EXPECT_EQ(CachedBrushCount(), brushes + 1);
    LOGPEN pen {};
    ASSERT_EQ(GetObjectW(a, sizeof pen, &pen), static_cast<int>(sizeof pen));
    EXPECT_EQ(pen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
}

TEST_F(DrawHelpersTest, SeparatorLineAndFillRestoreWhatTheDCHad)
{
    chartstest::ChartStage world;
    world.Color(L"分界线颜色", RGB(0, 128, 255));
    GetWndMsgAgent();
    // The manager may exist from an earlier test with another theme, so it has to load this one
    // explicitly.
    GetUIPropertyMgr()->ReloadTheme();
    platform::headless::PumpUntilIdle();

    MemDC memory;
    memory.Resize(screen, 20, 20);
    const HDC dc = memory.GetDC();
    // Three pixels wide and in another colour, so a line drawn by mistake with the DC's own pen
    // would spoil the rows at 4 and 6.
    const HPEN own = CreatePen(PS_SOLID, 3, RGB(9, 9, 9));
    const HBRUSH ownBrush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, own);
    SelectObject(dc, ownBrush);
    FillSolidRect(dc, RECT { 0, 0, 20, 20 }, RGB(255, 255, 255));
    DrawSeparatorLine(dc, 0, 5, 20, 5);
    EXPECT_EQ(GetPixel(dc, 10, 5), RGB(0, 128, 255));
    EXPECT_EQ(GetPixel(dc, 10, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 10, 6), RGB(255, 255, 255)) << "one pixel wide";
    EXPECT_EQ(HPEN(GetCurrentObject(dc, OBJ_PEN)), own);
    EXPECT_EQ(HBRUSH(GetCurrentObject(dc, OBJ_BRUSH)), ownBrush);
    // A null DC must be accepted by both helpers without a crash.
    DrawSeparatorLine(HDC(), 0, 0, 1, 1);
    FillSolidRect(HDC(), RECT { 0, 0, 1, 1 }, 0);
    // GDI objects must not be deleted while selected into a DC, so stock objects take their place
    // first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(own);
    DeleteObject(ownBrush);
}

TEST_F(DrawHelpersTest, ElementHostTakesAndGivesBackTheWindowDC)
{
    chartstest::HostWindow window;
    ElementHost host(window.hwnd);
    EXPECT_EQ(host.hwnd, window.hwnd);
    EXPECT_TRUE(host.dc);
    host.ReleaseDC();
    EXPECT_FALSE(host.dc);
    host.ReleaseDC();  // nothing held: nothing given back
    const ElementHost none(HWND {});
    EXPECT_FALSE(none.dc);
}

}  // namespace draw_helpers_test
