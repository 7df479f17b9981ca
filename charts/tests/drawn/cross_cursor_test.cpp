/*
 * Draws a crosshair over a picture and takes it away again by copying from a back buffer. The
 * fixture keeps two equal striped pictures, screen and back, so wherever they differ the crosshair
 * is drawn. The usual order is Show, Update, then Erase, while Redraw does the erasing and drawing
 * in one call after the point has moved. Other tests cover the callbacks, the source of the point
 * in each mode, and drawing into an element's own buffer, where host coordinates have to be
 * shifted.
 */
#include <gtest/gtest.h>

#include "charts/element/CrossCursor.h"
#include "drawn_world.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace cross_cursor_test {

using drawn_world::Picture;

// A chart picture with stripes, its back buffer holding the same picture, and a crosshair over
// it at a set point.
class CrossCursorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Eight stripes of 25 pixels fill the width of 200. Since neighbours differ, a copy taken
        // from the wrong column shows up, which a plain picture would hide.
        for (Picture* p : { &screen, &back })
            for (int i = 0; i < 8; ++i) p->Fill({ i * 25, 0, i * 25 + 25, 100 }, RGB(i * 30, 255 - i * 30, 90));
        pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        // The crosshair holds the address of the handle, not the handle, so the field must stay
        // alive while it draws.
        cross.m_pen = &pen;
        cross.m_backBuffer = back.dc;
        // In this mode the lines are drawn at m_set, not at the mouse.
        cross.m_mode = 2;
        cross.m_set = { 50, 40 };
    }
    void TearDown() override { DeleteObject(pen); }

    Picture screen { 200, 100 };
    Picture back { 200, 100 };
    HPEN pen;
    CrossCursor cross;
    RECT rect { 10, 10, 190, 90 };
};

TEST_F(CrossCursorTest, EraseLeavesThePictureAsItWas)
{
    const auto before = screen.Pixels();
    cross.Show(true);
    cross.Update(screen.dc, &rect);
    EXPECT_NE(screen.Pixels(), before);
    // Both lines span the rect and nothing beyond it.
    EXPECT_NE(GetPixel(screen.dc, 10, 40), GetPixel(back.dc, 10, 40));
    // The right edge 190 is exclusive: column 189 still has the line and column 190 does not.
    EXPECT_NE(GetPixel(screen.dc, 189, 40), GetPixel(back.dc, 189, 40));
    EXPECT_EQ(GetPixel(screen.dc, 190, 40), GetPixel(back.dc, 190, 40));
    EXPECT_NE(GetPixel(screen.dc, 50, 10), GetPixel(back.dc, 50, 10));
    EXPECT_EQ(GetPixel(screen.dc, 50, 9), GetPixel(back.dc, 50, 9));
    EXPECT_EQ(GetPixel(screen.dc, 51, 41), GetPixel(back.dc, 51, 41));
    // The pen is mixed with the picture, not painted over it: NOT XOR of red on the stripe.
    const COLORREF under = GetPixel(back.dc, 30, 40);
    // The result is NOT (pen XOR picture). Red is full in the pen and leaves the picture's red,
    // while the zero green and blue invert theirs: the stripe RGB(30, 225, 90) at x 30 becomes
    // RGB(30, 30, 165).
    EXPECT_EQ(GetPixel(screen.dc, 30, 40), RGB(GetRValue(under), 255 - GetGValue(under), 255 - GetBValue(under)));

    cross.Erase(screen.dc);
    EXPECT_EQ(screen.Pixels(), before);
    EXPECT_EQ(cross.m_last.x, -1);
    EXPECT_EQ(cross.m_last.y, -1);
}

TEST_F(CrossCursorTest, BackBufferOriginShiftsTheCopy)
{
    // The back buffer holds the chart from host point (10, 10) on.
    Picture shifted(200, 100);
    BitBlt(shifted.dc, 0, 0, 190, 90, back.dc, 10, 10, SRCCOPY);
    cross.m_backBuffer = shifted.dc;
    // Host point (50, 40) is now (40, 30) in the buffer. Without the origin, Erase would copy from
    // 10 pixels off and bring back the wrong stripe near each stripe's edge.
    cross.m_backOrigin = { 10, 10 };
    const auto before = screen.Pixels();
    cross.Show(true);
    cross.Update(screen.dc, &rect);
    cross.Erase(screen.dc);
    EXPECT_EQ(screen.Pixels(), before);
}

TEST_F(CrossCursorTest, SecondEraseDoesNothing)
{
    cross.Show(true);
    cross.Update(screen.dc, &rect);
    cross.Erase(screen.dc);
    // The row of the horizontal line gets a new colour, which a second copy from the back buffer
    // would overwrite.
    screen.Fill({ 0, 40, 200, 41 }, RGB(1, 2, 3));
    cross.Erase(screen.dc);
    EXPECT_EQ(GetPixel(screen.dc, 30, 40), RGB(1, 2, 3));
}

TEST_F(CrossCursorTest, PointOutsideTheRectKeepsTheLastInsidePoint)
{
    cross.Show(true);
    cross.Update(screen.dc, &rect);
    cross.Erase(screen.dc);
    // Erase has set the last point to -1, so it is put back by hand.
    cross.m_last = { 50, 40 };  // as a move inside left it
    // This point is past the right and bottom edges of 190 and 90, so the lines are expected at
    // the last point instead.
    cross.m_set = { 195, 95 };
    cross.Update(screen.dc, &rect);
    EXPECT_EQ(cross.m_last.x, 50);
    EXPECT_EQ(cross.m_last.y, 40);
    EXPECT_EQ(cross.m_vertical.left, 50);
    EXPECT_EQ(cross.m_horizontal.top, 40);
    EXPECT_NE(GetPixel(screen.dc, 30, 40), GetPixel(back.dc, 30, 40));
    EXPECT_EQ(GetPixel(screen.dc, 30, 95), GetPixel(back.dc, 30, 95));
}

TEST_F(CrossCursorTest, NothingIsDrawnWhenHiddenDisabledWithoutPenOrRect)
{
    const auto before = screen.Pixels();
    cross.Update(screen.dc, &rect);  // not shown
    cross.Show(true);
    cross.Update(screen.dc, nullptr);
    cross.m_pen = nullptr;
    cross.Update(screen.dc, &rect);
    // The pen is put back before the crosshair is disabled, so that each call lacks just one
    // condition.
    cross.m_pen = &pen;
    cross.m_enabled = false;
    cross.Update(screen.dc, &rect);
    cross.Redraw(screen.dc, &rect);
    EXPECT_EQ(screen.Pixels(), before);
}

TEST_F(CrossCursorTest, DisabledShowStoresNothingAndCallsNobody)
{
    std::vector<std::pair<bool, bool>> shows;
    // The callback gets the new state and the one before it, so showing gives (true, false) and
    // hiding gives (false, true).
    cross.SetShowCallback([&](bool shown, bool was) { shows.emplace_back(shown, was); });
    cross.m_enabled = false;
    cross.Show(true);
    EXPECT_FALSE(cross.m_shown);
    EXPECT_TRUE(shows.empty());
    cross.m_enabled = true;
    cross.Show(true);
    cross.Show(false);
    EXPECT_EQ(shows, (std::vector<std::pair<bool, bool>> { { true, false }, { false, true } }));
    cross.ReleaseCallbacks();
    cross.Show(true);
    EXPECT_EQ(shows.size(), 2u);
}

TEST_F(CrossCursorTest, ModeCallbackHearsEveryMode)
{
    std::vector<int> modes;
    cross.SetModeCallback([&](int mode) { modes.push_back(mode); });
    cross.SetMode(1);
    cross.SetMode(0);
    EXPECT_EQ(modes, (std::vector<int> { 1, 0 }));
}

TEST_F(CrossCursorTest, RedrawMovesTheLines)
{
    const auto before = screen.Pixels();
    cross.Show(true);
    cross.Update(screen.dc, &rect);
    cross.m_set = { 120, 70 };
    // The point has already moved, yet the old lines on row 40 must go, so Redraw has to erase by
    // what it drew last and not by m_set.
    cross.Redraw(screen.dc, &rect);
    EXPECT_EQ(GetPixel(screen.dc, 30, 40), GetPixel(back.dc, 30, 40));
    EXPECT_NE(GetPixel(screen.dc, 30, 70), GetPixel(back.dc, 30, 70));
    cross.Erase(screen.dc);
    EXPECT_EQ(screen.Pixels(), before);
}

TEST_F(CrossCursorTest, MoveToAndDrawOnElementDrawInTheElementsCoordinates)
{
    chartstest::HostWindow host;
    chartstest::RecordingElement chart(&host.record, nullptr);
    // The element covers the same area as rect, so its own (0, 0) is host point (10, 10).
    chart.SetPos(10, 10, 180, 80);
    Picture buffer(180, 80);
    const auto blank = buffer.Pixels();
    cross.Show(true);
    cross.MoveTo(buffer.dc, &rect, &chart);
    // Host point (50, 40) is (40, 30) in the element.
    EXPECT_NE(GetPixel(buffer.dc, 40, 5), blank[5 * 180 + 40]);
    EXPECT_NE(GetPixel(buffer.dc, 5, 30), blank[30 * 180 + 5]);
    // Only the drawing is shifted; the stored line stays in host coordinates, at 50 and not 40.
    EXPECT_EQ(cross.m_vertical.left, 50);

    Picture repainted(180, 80);
    // No point is passed: the lines of the last MoveTo are drawn again, as a repaint of the
    // element needs.
    cross.DrawOnElement(repainted.dc, &chart);
    EXPECT_EQ(repainted.Pixels(), buffer.Pixels());
}

TEST_F(CrossCursorTest, ModeOneFollowsTheMouseInClientCoordinates)
{
    chartstest::HostWindow host(100, 100);
    cross.m_hwnd = host.hwnd;
    cross.m_mode = 1;
    SetCursorPos(160, 130);
    POINT point {};
    cross.GetPoint(&point);
    // The mouse at (160, 130) less the window's corner at (100, 100) gives (60, 30).
    EXPECT_EQ(point.x, 60);
    EXPECT_EQ(point.y, 30);
    cross.m_mode = 0;
    // Mode 0 returns m_set and ignores where the mouse is.
    cross.GetPoint(&point);
    EXPECT_EQ(point.x, 50);
    EXPECT_EQ(point.y, 40);
}

}  // namespace cross_cursor_test
