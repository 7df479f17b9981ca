// The news tab header: its band of background with a line above and below, tabs as wide as
// their names plus 8 pixels in three text colours, the click that selects (also the selected
// tab again), and the hover that repaints only when the tab under the mouse changes.
#include "NewsStage.h"
#include "news/NewsTabHeader.h"

namespace newstabheadertest {

using namespace newstest;
using z::CNewsTabHeader;

class NewsTabHeader : public NewsStage {
protected:
    NewsTabHeader()
    {
        owner.CreateEx(0, AfxDefaultWndClass(), L"page", WS_CHILD | WS_VISIBLE, 20, 30, 400, 100, frame.GetSafeHwnd(), HMENU());
        hl::PumpUntilIdle();
        header.Init(owner.GetSafeHwnd());
    }
    ~NewsTabHeader() override { owner.DestroyWindow(); }

    // A point of the owner's client area on the screen.
    POINT Screen(int x, int y) const
    {
        POINT p { x, y };
        ::ClientToScreen(owner.GetSafeHwnd(), &p);
        return p;
    }
    static POINT Centre(const RECT& r) { return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }
    platform::PixelBuffer OwnerShot() const { return hl::CaptureWindow(owner.GetSafeHwnd()); }
    // Whether the tab's rectangle shows text of that colour.
    bool TabHas(const platform::PixelBuffer& shot, const RECT& tab, COLORREF colour) const
    {
        for (int y = tab.top + 1; y < tab.bottom - 1; ++y)
            for (int x = tab.left + 1; x < tab.right; ++x)
                if (At(shot, x, y) == Pixel(colour)) return true;
        return false;
    }

    CWnd owner;
    CNewsTabHeader header;
};

TEST_F(NewsTabHeader, AHeaderWithoutTabsPaintsItsBackgroundAndTwoLines)
{
    header.Paint();
    EXPECT_EQ(header.paints, 1);
    const platform::PixelBuffer shot = OwnerShot();
    for (int x : { 0, 199, 399 }) {
        EXPECT_EQ(At(shot, x, 0), Pixel(Divider));
        EXPECT_EQ(At(shot, x, 19), Pixel(Divider));
        for (int y = 1; y < 19; ++y) EXPECT_EQ(At(shot, x, y), Pixel(Background)) << x << "," << y;
        EXPECT_NE(At(shot, x, 20), Pixel(Background)) << "the band is 20 pixels high";
    }
}

TEST_F(NewsTabHeader, TabsLieSideBySideInTheirColoursAndAClickSelects)
{
    header.AddTab(L"快讯", L"{\"infoTypeId\":\"024\"}");
    header.AddTab(L"要闻", L"{\"infoTypeId\":\"001\"}");
    header.AddTab(L"期货资讯", L"{\"infoTypeId\":\"002\"}");
    EXPECT_EQ(header.paints, 3) << "each tab added paints";
    ASSERT_EQ(header.tabRects.size(), 3u);
    EXPECT_EQ(header.tabRects[0].left, 0);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(header.tabRects[i].left, header.tabRects[i - 1].right);
    for (const RECT& tab : header.tabRects) {
        EXPECT_EQ(tab.top, 0);
        EXPECT_EQ(tab.bottom, 20);
    }
    const int two = header.tabRects[0].right - header.tabRects[0].left;
    EXPECT_GT(two, CNewsTabHeader::TabPadding);
    EXPECT_EQ(header.tabRects[2].right - header.tabRects[2].left - CNewsTabHeader::TabPadding,
              2 * (two - CNewsTabHeader::TabPadding))
        << "a name twice as long makes a tab its text wider";

    header.Hover(Screen(Centre(header.tabRects[1]).x, 10));
    platform::PixelBuffer shot = OwnerShot();
    EXPECT_TRUE(TabHas(shot, header.tabRects[0], TabSelected));
    EXPECT_TRUE(TabHas(shot, header.tabRects[1], TabHover));
    EXPECT_TRUE(TabHas(shot, header.tabRects[2], TabText));
    // The lines at the tabs' edges.
    EXPECT_EQ(At(shot, header.tabRects[0].left, 10), Pixel(Divider));
    for (const RECT& tab : header.tabRects) EXPECT_EQ(At(shot, tab.right, 10), Pixel(Divider));

    const int before = header.paints;
    EXPECT_EQ(header.Click(Screen(Centre(header.tabRects[2]).x, 10)), 1);
    EXPECT_EQ(header.selectedIndex, 2);
    EXPECT_EQ(header.paints, before + 1);
    EXPECT_TRUE(TabHas(OwnerShot(), header.tabRects[2], TabSelected));
    EXPECT_EQ(header.Click(Screen(Centre(header.tabRects[2]).x, 10)), 1) << "the selected tab again";
    EXPECT_EQ(header.paints, before + 1) << "and nothing to repaint";

    const int right = header.tabRects[2].right;
    EXPECT_EQ(header.Click(Screen(right + 5, 10)), 0) << "right of the last tab";
    EXPECT_EQ(header.Click(Screen(10, 25)), 0) << "below the band";
    EXPECT_EQ(header.selectedIndex, 2);
}

TEST_F(NewsTabHeader, TheHoverRepaintsOnlyWhenTheTabUnderTheMouseChanges)
{
    header.AddTab(L"快讯", L"{}");
    header.AddTab(L"要闻", L"{}");
    const RECT first = header.tabRects[0], second = header.tabRects[1];
    struct Step {
        const char* what;
        POINT at;
        int hover;
        int repaints;
    };
    const Step steps[] = {
        { "onto the first tab", Screen(first.left + 2, 5), 0, 1 },
        { "within it", Screen(first.right - 2, 15), 0, 0 },
        { "onto its neighbour", Screen(second.left, 10), 1, 1 },
        { "right of the last tab", Screen(second.right + 10, 10), -1, 1 },
        { "further right", Screen(second.right + 30, 10), -1, 0 },
        { "back onto a tab", Screen(second.left + 3, 10), 1, 1 },
        { "out of the band", Screen(second.left + 3, 40), -1, 1 },
        { "still out", Screen(5, 60), -1, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = header.paints;
        header.Hover(step.at);
        EXPECT_EQ(header.hoverIndex, step.hover);
        EXPECT_EQ(header.paints - before, step.repaints);
    }
}

TEST_F(NewsTabHeader, BeforeTheFirstPaintNoTabIsFound)
{
    // An owner with no height yet paints nothing, so no tab has its place.
    owner.MoveWindow(20, 30, 400, 0);
    hl::PumpUntilIdle();
    header.AddTab(L"快讯", L"{}");
    EXPECT_EQ(header.paints, 0);
    EXPECT_EQ(header.Click(Screen(5, 10)), 0);
    header.Hover(Screen(5, 10));
    EXPECT_EQ(header.hoverIndex, -1);
    EXPECT_EQ(header.selectedIndex, 0);

    // Without an owner nothing is hit either.
    CNewsTabHeader lone;
    lone.Init(HWND());
    lone.AddTab(L"快讯", L"{}");
    EXPECT_EQ(lone.Click(Screen(5, 10)), 0);
}

}  // namespace newstabheadertest
