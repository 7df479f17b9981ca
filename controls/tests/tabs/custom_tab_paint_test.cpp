// The first-generation tab strip's pictures: the sheet looks, the typed strips and the drag's
// insertion line, each a small golden with probes of the pixels that carry the rule.
#include "custom_tab_fixture.h"

namespace {

using customtabtest::Strip;
using tabstest::ExpectGolden;

// The colours differ clearly from one another, so a single probed pixel tells which layer was
// painted last at that spot.
constexpr COLORREF Back = RGB(232, 232, 236);
constexpr COLORREF Free = RGB(200, 200, 210);
constexpr COLORREF Active = RGB(30, 60, 140);
constexpr COLORREF Border = RGB(200, 0, 0);
constexpr COLORREF Partition = RGB(0, 160, 0);

// Sets the colours and adds no sheets, since type, width and partition differ between the tests
// and are chosen there.
class PaintStrip : public Strip {
protected:
    PaintStrip()
    {
        tab.SetBKColor(Back);
        tab.SetFreeColor(Free);
        tab.SetActiveColor(Active);
        tab.SetBorder(Border);
        tab.SetPartitionColor(Partition);
        tab.SetFreeTextColor(RGB(0, 0, 0));
        tab.SetActiveTextColor(RGB(255, 255, 255));
    }
};

TEST_F(PaintStrip, TrapeziumLeavesOnlyTheActiveSheetOpenAtTheTop)
{
    tab.SetSheetType(1);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"一", L"二", L"三" });
    tab.SetActiveTabSheet(1, false);
    ExpectGolden(tab.m_hWnd, "customtab_trapezium");
    // The top row of every sheet: the outline on idle sheets, the fill on the active one.
    EXPECT_EQ(PixelAt(Middle(0).x, 0), Border);
    EXPECT_EQ(PixelAt(Middle(1).x, 0), Active);
    EXPECT_EQ(PixelAt(Middle(2).x, 0), Border);
    // Row 23 is the last of the strip's 24 rows.
    EXPECT_EQ(PixelAt(Middle(1).x, 23), Border);  // the bottom edge is drawn on all
}

// The active sheet is the last one, so the first seam separates two idle sheets and shows the
// effect of the direction, while the second seam shows that the active sheet stays on top.
TEST_F(PaintStrip, OverlapDirectionChoosesWhichSheetLiesOnTopAndTheActiveOneWins)
{
    // A negative partition makes neighbours overlap by 8 pixels on each side of the seam.
    tab.SetTabSheetPartition(-8);
    tab.EnableOverLapped(true);
    tab.EnableLastTabUDDelta(0);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C" });
    tab.SetActiveTabSheet(2, false);
    // The seams are read once before the loop, because the direction changes the painting order
    // and not the rectangles.
    const int seam0 = tab.m_sheets[0].rect.right;
    const int seam1 = tab.m_sheets[1].rect.right;
    struct Case {
        int dir;
        const char* golden;
        COLORREF afterSeam0;
    };
    // Just right of the first seam, direction 0 shows the partition colour of the first sheet's
    // tail, and direction 1 shows the second sheet's own fill.
    const Case cases[] = { { 0, "customtab_overlap_dir0", Partition }, { 1, "customtab_overlap_dir1", Free } };
    for (const Case& c : cases) {
        tab.SetOverLappedDir(c.dir);
        tab.ReDraw(FALSE);
        ExpectGolden(tab.m_hWnd, c.golden);
        // Direction 0 paints right to left, so the first sheet's tail covers the second.
        EXPECT_EQ(PixelAt(seam0 + 4, 12), c.afterSeam0) << c.dir;
        // This point lies left of the seam, inside the second sheet, yet it has the active colour
        // in both directions.
        EXPECT_EQ(PixelAt(seam1 - 4, 12), Active) << c.dir;
    }
}

TEST_F(PaintStrip, SlantedLastSheetReachesItsEdgeWithoutAStrip)
{
    tab.SetTabSheetPartition(4);
    tab.SetUDDelta(6);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B" });
    tab.SetActiveTabSheet(0, false);
    ExpectGolden(tab.m_hWnd, "customtab_last_slant");
    const RECT first = tab.m_sheets[0].rect;
    const RECT last = tab.m_sheets[1].rect;
    // The same spot near the lower right corner is probed on both sheets: the first has its
    // partition strip there, the last is filled up to its edge.
    EXPECT_EQ(PixelAt(first.right - 2, 22), Partition);
    EXPECT_EQ(PixelAt(last.right - 2, 22), Free);
    EXPECT_EQ(PixelAt(last.right + 8, 12), Back);

    tab.ShowAddButton(1);  // something follows: the strip comes back
    tab.ReDraw(FALSE);
    EXPECT_EQ(PixelAt(last.right - 2, 22), Partition);
}

// Adds the second row by hand: 20 pixels for sub-sheets above 24 for the sheets. The host's answer
// is set before the activation, which asks for it.
class LayeredPaint : public PaintStrip {
protected:
    LayeredPaint() : PaintStrip()
    {
        ::MoveWindow(tab.m_hWnd, 10, 10, 300, 44, TRUE);
        tab.m_SubRowHeight = 20;
        tab.SetLayerTextColor(RGB(90, 90, 90));
        tab.SetSplitColor(RGB(0, 0, 200));
        tab.SetSheetType(3);
        tab.ChangeTabType(3);
        host.withSubSheets = { L"行情" };
        tab.AddTabSheet(L"行情", L"", {});
        tab.AddTabSheet(L"资讯", L"", {});
        tab.AddSubTabSheets({ L"沪深", L"港股", L"美股" }, {}, {});
        tab.SetActiveTabSheet(0, true);
        // Writing the field directly changes the active sub-sheet without a notification or a
        // repaint, so a redraw has to follow.
        tab.m_ActiveTabSheet2 = 1;
        tab.ReDraw(TRUE);
    }
};

TEST_F(LayeredPaint, LayeredTypeShowsItsSubRowAboveTheSheets)
{
    ExpectGolden(tab.m_hWnd, "customtab_layered");
    const RECT sub = tab.m_SubTabSheets[1].rect;
    EXPECT_EQ(PixelAt(sub.left + 2, sub.top + 2), Free);  // the active sub-sheet
    EXPECT_EQ(PixelAt(tab.m_SubTabSheets[0].rect.left + 2, sub.top + 2), Back);
    // The sub-row fills rows 0 to 19, so row 20 is the first one beneath it.
    EXPECT_EQ(PixelAt(150, 20), RGB(0, 0, 200));  // the split line under the sub-row
    EXPECT_EQ(PixelAt(tab.m_sheets[0].rect.left + 2, 40), Free);  // the active sheet, flat
}

TEST_F(PaintStrip, TheInsertionLineMarksTheDropDuringADrag)
{
    tab.EnableMoveTabSheet(1);
    tab.SetTabSheetWidth(60);
    AddSheets({ L"A", L"B", L"C", L"D" });
    Down(Middle(0));
    MoveTo(Middle(2));
    ExpectGolden(tab.m_hWnd, "customtab_insertion");
    // Over the middle of C the drop is gap 2, so the line stands at C's left edge. Its blue is
    // none of the fixture's colours, and the release has to remove it.
    const int x = tab.m_sheets[2].rect.left;
    EXPECT_EQ(PixelAt(x, 12), RGB(0, 0, 255));
    Up(Middle(2));
    EXPECT_NE(PixelAt(x, 12), RGB(0, 0, 255));
}

}  // namespace

namespace {

// Compares channel by channel. GetRValue and its siblings give bytes that are promoted to int, so
// a negative difference is handled properly by abs.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(PaintStrip, MenuImagesArePremultipliedOnceAndBlended)
{
    tab.SetMenuImage(customtabtest::Png("half_red.png", 6, 6, 0x80FF0000u).c_str(), 2);
    tab.SetSheetType(1);
    tab.ReDraw(FALSE);
    // The image sits 2 pixels to the right of the label, which is centred in 60 pixels. Its place
    // thus depends on the font, and the text is measured here with the strip's own.
    SIZE text {};
    {
        const HDC dc = ::GetDC(tab.m_hWnd);
        const auto old = ::SelectObject(dc, HFONT(font));
        ::GetTextExtentPoint32W(dc, L"传统", 2, &text);
        ::SelectObject(dc, old);
        ::ReleaseDC(tab.m_hWnd, dc);
    }
    const int x = (60 - text.cx) / 2 + text.cx + 2;
    const int y = 1 + (23 - 6) / 2;
    // Half red over the background: 128 + 232 * 127 / 255 and so on.
    const COLORREF shown = PixelAt(x + 2, y + 2);
    // Red is 128 + 115, green 115.5 and blue 117.5 before rounding. Premultiplying twice would
    // halve the red share to 64 and give about 180, far outside the tolerance of 3.
    EXPECT_TRUE(Near(shown, RGB(243, 116, 118), 3)) << std::hex << shown;
    // The image is 6 pixels wide, so 8 pixels from its left edge the background must be untouched.
    EXPECT_EQ(PixelAt(x + 8, y + 2), Back);
}

TEST_F(PaintStrip, GdiPlusCaptionsAreDrawnInTheTextColour)
{
    tab.SetTabSheetWidth(80);
    AddSheets({ L"行情" });
    // The sheet has to be active: the idle fill of 200, 200, 210 is itself within 60 of white and
    // would be counted as text.
    tab.SetActiveTabSheet(0, false);
    tab.SetRenderingHint(true);
    tab.ReDraw(FALSE);
    const RECT r = tab.m_sheets[0].rect;
    // Smoothed glyph edges are mixed with the fill, so nearly white pixels are counted instead of
    // looking for pure white at one place.
    int light = 0;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (Near(PixelAt(x, y), RGB(255, 255, 255), 60)) ++light;
    EXPECT_GT(light, 10);
}

}  // namespace
