// Small pictures of both scroll-bar generations: both directions, drawn and themed arrows, a
// thumb under the pointer.
#include <memory>

#include "FakeTheme.h"
#include "controls/CustomScrollBar.h"
#include "controls/CustomScrollBar2.h"
#include "tabs_fixture.h"

namespace {

using tabstest::hl::PumpUntilIdle;

// A 16 x 12 arrow picture: a grey tile with a dark triangle pointing up or down.
std::unique_ptr<Gdiplus::Bitmap> ArrowPicture(bool down)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(16, 12);
    for (int y = 0; y < 12; ++y) {
        // Counts rows from the tip, so one condition below serves both directions: the downward
        // picture is the upward one mirrored.
        const int row = down ? 11 - y : y;
        for (int x = 0; x < 16; ++x) {
            // The width grows by two pixels a row. Row 3 is empty, as x would have to be at least
            // 8 and at most 7; row 4 holds x 7 and 8; row 8 holds x 3 to 12.
            const bool inside = row >= 3 && row <= 8 && x >= 8 - (row - 3) && x <= 7 + (row - 3);
            image->SetPixel(x, y, inside ? Gdiplus::Color(255, 40, 40, 90) : Gdiplus::Color(255, 190, 190, 200));
        }
    }
    return image;
}

// Sets all six colours, since a part whose colour has no setter call is left unpainted.
void Colour(CCustomScrollBar2& bar)
{
    bar.SetScrollBarBKColor(RGB(232, 232, 236));
    bar.SetScrollBarArrowLowColor(RGB(134, 137, 153));
    bar.SetScrollBarArrowHighColor(RGB(28, 151, 234));
    bar.SetScrollBarArrowUnableColor(RGB(202, 203, 211));
    bar.SetScrollBarBlockLowColor(RGB(208, 209, 215));
    bar.SetScrollBarBlockHighColor(RGB(136, 136, 136));
}

class ScrollBarGolden : public tabstest::Host {
protected:
    // The host is shrunk to fit the bars, whose rectangles reach 126 and 136, so the stored
    // pictures stay small.
    ScrollBarGolden()
    {
        host.MoveWindow(100, 100, 130, 140);
        CCustomScrollBar::RegisterWindowClass();
    }
};

TEST_F(ScrollBarGolden, SecondGeneration)
{
    // Declared before the bars, so the theme outlives them even if an assertion leaves the test
    // early.
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->skins[L"滚动条控件"][L"向上箭头"] = L"up.png";
    stage.theme->skins[L"滚动条控件"][L"向下箭头"] = L"down.png";
    stage.theme->bitmaps[L"up.png"] = ArrowPicture(false);
    stage.theme->bitmaps[L"down.png"] = ArrowPicture(true);

    // Positions cover the start, the middle and the end of the range, so both live and disabled
    // arrows appear in the picture.
    struct BarCase {
        int vertical;
        int mode;
        RECT rect;
        int position;
    } cases[] = {
        { 1, 0, { 4, 4, 20, 136 }, 0 },     { 1, 1, { 24, 4, 40, 136 }, 45 },
        { 0, 0, { 44, 4, 126, 20 }, 40 },   { 0, 1, { 44, 24, 126, 40 }, 90 },
        { 1, 0, { 60, 44, 76, 136 }, 30 },  // hot thumb
    };
    std::unique_ptr<CCustomScrollBar2> bars[5];
    for (int i = 0; i < 5; ++i) {
        bars[i] = std::make_unique<CCustomScrollBar2>(cases[i].vertical);
        Colour(*bars[i]);
        bars[i]->SetDrawMode(cases[i].mode);
        ASSERT_TRUE(bars[i]->Create(L"", WS_CHILD | WS_VISIBLE, cases[i].rect, &host, 10 + i));
        // The range goes in before the position, because SetScrollPos clamps to the range in force
        // at that moment.
        bars[i]->SetScrollInfo(100, 10);
        bars[i]->SetScrollPos(cases[i].position);
    }
    // This bar is 92 high, so its track is 60 and its 20-pixel thumb starts at 16 + 30 x 40 / 90 =
    // 29. y 40 is therefore on the thumb. The move comes last so that the thumb is still hot in
    // the picture.
    Move(*bars[4], 8, 40);
    tabstest::ExpectGolden(host.m_hWnd, "scrollbar2");
    for (auto& b : bars) b->DestroyWindow();
}

TEST_F(ScrollBarGolden, FirstGeneration)
{
    CCustomScrollBar vertical { 1 };
    CCustomScrollBar horizontal { 0 };
    CCustomScrollBar hot { 1 };
    ASSERT_TRUE(vertical.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 4, 4, 20, 136 }, &host, 1));
    ASSERT_TRUE(horizontal.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 24, 4, 126, 20 }, &host, 2));
    ASSERT_TRUE(hot.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 40, 30, 56, 136 }, &host, 3));
    vertical.SetScrollInfo(100, 25);
    vertical.SetScrollPos(50);
    horizontal.SetScrollInfo(100, 10);
    horizontal.SetScrollPos(90);
    hot.SetScrollInfo(100, 10);
    Move(hot, 8, 24);     // thumb
    Move(horizontal, 4, 8);  // first arrow: the thumb cools again, the arrow lights
    // Returning to the thumb lets the horizontal arrow cool, so the picture shows the effect of
    // leaving as well as of entering.
    Move(hot, 8, 24);
    tabstest::ExpectGolden(host.m_hWnd, "scrollbar1");
    for (CWnd* w : { static_cast<CWnd*>(&vertical), static_cast<CWnd*>(&horizontal), static_cast<CWnd*>(&hot) })
        w->DestroyWindow();
}

}  // namespace
