// The colour page's tab strip: what it draws, which tab a point hits, and when it redraws.
#include "support/SettingsStage.h"
#include "settings/colors/SchemeTabStrip.h"

namespace settingstest {
namespace {

using zrconfig::SchemeTabStrip;

// The strip gets no window of its own here; it is given the owner and a rectangle, so drawing is
// checked in a picture of the owner. The owner is declared first, so the strip is destroyed before
// the window object it points to.
class TabStripTest : public testing::Test {
protected:
    TabStripTest()
    {
        owner.CreateEx(0, AfxDefaultWndClass(), L"strip", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, HWND(), HMENU());
        strip.SetRect(RECT { 10, 20, 390, 45 }, 25);
    }
    ~TabStripTest() override { owner.DestroyWindow(); }

    std::uint32_t Pixel(int x, int y)
    {
        const auto picture = hl::CaptureWindow(owner.GetSafeHwnd());
        // Pixels lie row by row: in a picture 400 wide, point (100, 30) is index 12100. The mask
        // drops the top byte and leaves the colour.
        return picture.pixels[static_cast<std::size_t>(y * picture.width + x)] & 0xFFFFFF;
    }

    CWnd owner;
    SchemeTabStrip strip { &owner };
};

TEST_F(TabStripTest, WithoutLabelsOnlyTheBackgroundAndTheBorderLinesAreDrawn)
{
    strip.Redraw();
    // Lets the painting happen before the picture is taken.
    hl::PumpUntilIdle();
    const std::uint32_t white = 0xFFFFFF, grey = 0x8B8B8B;
    EXPECT_EQ(Pixel(100, 30), white);
    EXPECT_EQ(Pixel(100, 20), grey) << "top line";
    // The rectangle ends at 45, which is exclusive, so its last row is 44.
    EXPECT_EQ(Pixel(100, 44), grey) << "bottom line";
    EXPECT_EQ(Pixel(390, 30), grey) << "right border";
    EXPECT_EQ(Pixel(10, 30), white) << "no tab, no left edge";
    EXPECT_TRUE(strip.TabRects().empty());
}

TEST_F(TabStripTest, PointsHitTabsAndOnlyChangesRedraw)
{
    for (const wchar_t* label : { L"框架配色", L"报价配色", L"分时K线功能线配色及线型" }) strip.Add(label, label);
    strip.Redraw();
    ASSERT_EQ(strip.TabRects().size(), 3u);
    const RECT first = strip.TabRects()[0], second = strip.TabRects()[1], third = strip.TabRects()[2];
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(third.left, second.right);
    EXPECT_GT(third.right - third.left, second.right - second.left) << "a longer label, a wider tab";

    struct Case {
        const char* name;
        POINT at;
        int result;
        int selected;
    };
    // The clicks build on each other: the second tab is selected first, and the two misses return
    // 0 and leave it selected. The last one hits the strip's bottom row.
    const Case clicks[] = {
        { "the second tab", { (second.left + second.right) / 2, 30 }, 1, 1 },
        { "right of the last tab", { third.right + 5, 30 }, 0, 1 },
        { "above the strip", { (first.left + first.right) / 2, 10 }, 0, 1 },
        { "the first tab", { first.left + 1, 44 }, 1, 0 },
    };
    for (const Case& c : clicks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strip.OnLButtonUp(c.at.x, c.at.y), c.result);
        EXPECT_EQ(strip.Selected(), c.selected);
    }

    // Taken after the clicks, so that just the redraws caused by hovering are counted.
    const int before = strip.Redraws();
    strip.OnMouseMove(second.left + 2, 30);
    EXPECT_EQ(strip.Hovered(), 1);
    strip.OnMouseMove(second.left + 5, 35);
    strip.OnMouseMove(second.right - 2, 40);
    EXPECT_EQ(strip.Redraws(), before + 1) << "moving within one tab redraws once";
    // A point below the strip. Leaving a tab costs one redraw to clear the hover; the next move
    // outside changes nothing and costs none.
    strip.OnMouseMove(200, 90);
    EXPECT_EQ(strip.Hovered(), -1);
    EXPECT_EQ(strip.Redraws(), before + 2);
    strip.OnMouseMove(200, 95);
    EXPECT_EQ(strip.Redraws(), before + 2);

    // An unknown name clears the selection and does not keep the old one.
    strip.SelectByName(L"没有");
    EXPECT_EQ(strip.Selected(), -1) << "no tab selected";
    strip.SelectByName(L"分时K线功能线配色及线型");
    EXPECT_EQ(strip.Selected(), 2);
    EXPECT_EQ(strip.SelectedName(), L"分时K线功能线配色及线型");
}

}  // namespace
}  // namespace settingstest
