/*
 * Exercises five chart routines: choosing an axis step, hit-testing a line segment, filtering
 * field ids, retitling a list column and drawing a tab outline. The first four tests compare plain
 * calls with literal results and share nothing. The drawing test paints into a memory bitmap and
 * reads single pixels back, so it pins the screen DPI to 96 before it draws and clears its DPI
 * reader at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/ChartRoutines.h"
#include "charts/element/ListColumnHeader.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace chart_routines_test {

// A range of 250 gets the step 50, so five steps span it; 4.9 gets 0.5, just under ten. Range 0
// gives the same 0.2 as range 1, and a tiny range such as 0.0000012 still gets 0.0001.
TEST(ChartRoutinesTest, AxisStepIsTwoThreeFiveOrTenTimesAPowerOfTen)
{
    struct Case {
        double range;
        double step;
        int decimals;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 250, 50, 0 },     { 0.03, 0.005, 3 }, { 0, 0.2, 1 },    { 1, 0.2, 1 },   { 2, 0.3, 1 },
        { 4.9, 0.5, 1 },    { 7, 1, 0 },        { 12, 2, 0 },     { 0.0000012, 0.0001, 5 },
        // A range that is no range counts as 0: these loops never ended.
        { -5, 0.2, 1 },     { nan, 0.2, 1 },    { inf, 0.2, 1 },  { -inf, 0.2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const AxisStep step = CalcAxisStep(c.range);
        // The tolerance is relative, so 0.0001 is judged as strictly as 50; it works because no
        // expected step is 0.
        EXPECT_NEAR(step.step, c.step, c.step * 1e-9);
        EXPECT_EQ(step.decimals, c.decimals);
    }
}

TEST(ChartRoutinesTest, PointNearSegmentWithinThreePixels)
{
    struct Case {
        POINT point;
        POINT a;
        POINT b;
        bool near;
    };
    // The limit itself is outside: beside the vertical line at x 10, x 12 is near and x 13, three
    // pixels off, is not. In the last three cases the ends differ by 65534, whose square of about
    // 4.29e9 does not fit a signed 32-bit integer.
    const Case cases[] = {
        // A diagonal: 1.4 and 2.8 pixels at right angles from its middle, then 4.2.
        { { 51, 49 }, { 0, 0 }, { 100, 100 }, true },
        { { 52, 48 }, { 0, 0 }, { 100, 100 }, true },
        { { 53, 47 }, { 0, 0 }, { 100, 100 }, false },
        { { 101, 101 }, { 0, 0 }, { 100, 100 }, false },  // beyond the x range
        { { 12, 50 }, { 10, 0 }, { 10, 100 }, true },     // vertical
        { { 13, 50 }, { 10, 0 }, { 10, 100 }, false },
        { { 10, 101 }, { 10, 100 }, { 10, 0 }, false },
        { { 50, 8 }, { 100, 10 }, { 0, 10 }, true },      // horizontal, ends either way round
        { { 50, 7 }, { 100, 10 }, { 0, 10 }, false },
        // The ends of the screen's range: no overflow.
        { { 0, 0 }, { -32767, -32767 }, { 32767, 32767 }, true },
        { { 0, 5 }, { -32767, -32767 }, { 32767, 32767 }, false },
        { { 32767, -32767 }, { -32767, 32767 }, { 32767, -32767 }, true },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsPointNearSegment(cases[i].point, cases[i].a, cases[i].b), cases[i].near);
    }
}

TEST(ChartRoutinesTest, FieldFilterKeepsTheChosenOrder)
{
    const int known[] = { 2, 12, 22, 23, 24 };
    // An empty choice means no filter, so the known ids come back in their own order.
    EXPECT_EQ(FilterFieldIds(known, 5, {}), (std::vector<int> { 2, 12, 22, 23, 24 }));
    // The result follows the choice and not the known list: the unknown 7 is dropped, and the
    // repeated 24 stays.
    EXPECT_EQ(FilterFieldIds(known, 5, { 24, 7, 2, 24 }), (std::vector<int> { 24, 2, 24 }));
    // A choice of unknown ids alone gives nothing; it does not fall back to the known ids as an
    // empty choice does.
    EXPECT_EQ(FilterFieldIds(known, 5, { 7 }), (std::vector<int> {}));
    EXPECT_EQ(FilterFieldIds(nullptr, 0, { 2 }), (std::vector<int> {}));
}

TEST(ChartRoutinesTest, ColumnTitleSetsTheFlagOnlyWhenItChanges)
{
    ListColumnHeader header;
    header.titles = { L"时间", L"价格", L"现手" };
    SetColumnTitle(header, 1, L"价格");
    EXPECT_EQ(header.changed, 0);
    // Index 3 is one past the last of three titles: it is ignored and the list does not grow.
    SetColumnTitle(header, 3, L"仓差");
    EXPECT_EQ(header.changed, 0);
    EXPECT_EQ(header.titles.size(), 3u);
    SetColumnTitle(header, -1, L"仓差");
    EXPECT_EQ(header.changed, 0);
    SetColumnTitle(header, 2, L"");
    EXPECT_EQ(header.changed, 1);
    EXPECT_EQ(header.titles[2], L"");
    // Cleared by hand, so that the next 1 can only come from the next call.
    header.changed = 0;
    // One trailing space counts as a change, since titles are compared without trimming.
    SetColumnTitle(header, 0, L"时间 ");
    EXPECT_EQ(header.changed, 1);
}

// The tab's outline at 96 DPI: the bottom edge runs from x + 7 to x + 33 at y 17.
TEST(ChartRoutinesTest, TabShapeNarrowsToItsBottomEdge)
{
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = 96;
        return true;
    });
    // The pixel positions below hold for a top edge 40 wide, so another width ends the test here.
    ASSERT_EQ(GetUIPropertyMgr()->metrics.tabTopWidth, 40);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with that could not tell blue from red.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 30);
    ReleaseDC(HWND(), screen);
    auto oldBitmap = SelectObject(dc, bitmap);
    RECT all { 0, 0, 100, 30 };
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH fill = CreateSolidBrush(RGB(255, 0, 0));
    const int x = 20;
    DrawTabShape(dc, pen, fill, x, false);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF background = RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(dc, x + 7, 17), blue);
    EXPECT_EQ(GetPixel(dc, x + 20, 17), blue);
    EXPECT_EQ(GetPixel(dc, x + 33, 17), blue);
    // One pixel outside each end of the bottom edge, 26 and 54 for x = 20, must stay white.
    EXPECT_EQ(GetPixel(dc, x + 6, 17), background);
    EXPECT_EQ(GetPixel(dc, x + 34, 17), background);
    EXPECT_EQ(GetPixel(dc, x + 20, 8), RGB(255, 0, 0));
    // Open: the top edge is not drawn.
    EXPECT_NE(GetPixel(dc, x + 20, 0), blue);
    // Wiped first, so that no pixel of the open tab counts for the closed one.
    FillRect(dc, &all, white);
    DrawTabShape(dc, pen, fill, x, true);
    EXPECT_EQ(GetPixel(dc, x + 20, 0), blue);
    // A bitmap cannot be deleted properly while a DC has it selected, so the old one goes back
    // first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteObject(pen);
    DeleteObject(fill);
    DeleteObject(white);
    DeleteDC(dc);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}

}  // namespace chart_routines_test
