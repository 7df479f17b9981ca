/*
 * Paints a list cell and a two-choice strip into memory pictures and checks single pixels. The
 * cell compares its index with the count its owner list reports and blanks itself when it lies
 * past the end. The strip is given pointers to the fixture's fields, so a test changes a field and
 * draws again, without a second Init. It paints from a cached picture, and the tests pin down what
 * renews that picture: the choice, the dirty flag, the text colour and the size. The theme is
 * shared by the tests, so a changed colour has to be put back afterwards.
 */
#include <gtest/gtest.h>

#include "charts/element/DlgTemplate.h"
#include "charts/element/UnitStrip.h"
#include "drawn_world.h"
#include "testing/HostWindow.h"

namespace cell_and_unit_strip_test {

using drawn_world::Picture;

class CountedItems : public CellItemList {
public:
    int GetItemCount() const override { return count; }
    int count { 0 };
};

TEST(DlgTemplateTest, OnlyCellsBeyondTheItemsAreBlanked)
{
    drawn_world::World();
    chartstest::HostWindow host;
    constexpr COLORREF Marker = RGB(1, 99, 1);
    struct Case {
        bool owner;
        int items;
        bool blank;
    };
    // The cell has index 5. Five items have the indexes 0 to 4, so it is blanked; a sixth item
    // fills it. Without an owner list it is left alone, although the count is 0.
    for (const Case& c : { Case { true, 5, true }, Case { true, 6, false }, Case { false, 0, false } }) {
        CountedItems items;
        items.count = c.items;
        CDlgTemplate cell(&host.record, nullptr);
        cell.SetPos(10, 10, 100, 60);
        cell.m_cellIndex = 5;
        cell.m_dividers = { { 50, 10, 80, 70 } };
        if (c.owner) cell.m_ownerList = &items;
        Picture picture(150, 100);
        // The marker is none of the colours checked for, so a pixel the cell left untouched can be
        // told from one it blanked.
        picture.Fill({ 0, 0, 150, 100 }, Marker);
        EXPECT_TRUE(cell.Paint(picture.dc, nullptr));
        EXPECT_EQ(GetPixel(picture.dc, 30, 40), c.blank ? drawn_world::Background : Marker) << c.items;
        // The outline, the divider, and nothing outside.
        EXPECT_EQ(GetPixel(picture.dc, 10, 40), drawn_world::Boundary);
        // Left 10 and width 100 make 109 the last column; column 9 is the first one outside on the
        // left.
        EXPECT_EQ(GetPixel(picture.dc, 109, 40), drawn_world::Boundary);
        EXPECT_EQ(GetPixel(picture.dc, 50, 40), drawn_world::Boundary);
        EXPECT_EQ(GetPixel(picture.dc, 9, 40), Marker);
    }
}

// A strip 200 x 20 at (10, 5) of a target, with the choices "手" and "元".
class UnitStripTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        // The second text comes before the first in this list. The strip reads through these
        // addresses at each draw, so the fields must outlive it.
        strip.Init({ &second, &first, &rect, &choice, &dirty });
    }
    void TearDown() override
    {
        // One test changes this colour in the shared stage; without the reset and the reload,
        // later tests would draw with it.
        drawn_world::Stage()->Color(L"文字颜色", drawn_world::Text);
        GetUIPropertyMgr()->ReloadTheme();
    }
    // Where the tick's anchor is for a choice, in target coordinates.
    POINT TickAnchor(bool firstMarked)
    {
        // The anchor depends on the text's width, so it is measured with the font the theme has
        // for common text. A first text 12 wide gives x = 100 - 5 - 12 - 12 = 71, which is 81 in
        // the target; y is 19 / 2 = 9, which is 14 there.
        HGDIOBJ old = SelectObject(target.dc, GetUIPropertyMgr()->fonts.commonText.font);
        SIZE f {}, s {};
        GetTextExtentPoint32W(target.dc, first.c_str(), static_cast<int>(first.size()), &f);
        GetTextExtentPoint32W(target.dc, second.c_str(), static_cast<int>(second.size()), &s);
        SelectObject(target.dc, old);
        const int w = 200, h = 20, half = w / 2;
        const int x = firstMarked ? (half - 5 - f.cx) - 12 : (w - 5 - s.cx) - 12;
        return { rect.left + x, rect.top + (h + 1 - 2) / 2 };
    }
    int TickPixelsIn(POINT anchor, COLORREF color)
    {
        int hits = 0;
        // Each matching pixel adds 1. The tests take 21 as a drawn tick and 0 as none.
        for (const POINT& p : UnitStrip::TickPixels) hits += GetPixel(target.dc, anchor.x + p.x, anchor.y + p.y) == color;
        return hits;
    }

    std::wstring first { L"手" };
    std::wstring second { L"元" };
    RECT rect { 10, 5, 210, 25 };
    bool choice { true };
    bool dirty { false };
    // Declared after the fields it points to, so it is destroyed before them.
    UnitStrip strip;
    Picture target { 250, 40 };
};

TEST_F(UnitStripTest, TheTickFollowsTheChoiceWithoutTheDirtyFlag)
{
    strip.Draw(target.dc);
    EXPECT_EQ(TickPixelsIn(TickAnchor(true), drawn_world::Text), 21);
    EXPECT_EQ(TickPixelsIn(TickAnchor(false), drawn_world::Text), 0);
    EXPECT_EQ(GetPixel(target.dc, 12, 6), drawn_world::HistoryBack);
    EXPECT_EQ(GetPixel(target.dc, 12, 5), drawn_world::Boundary);  // the top edge
    EXPECT_EQ(GetPixel(target.dc, 12, 25), drawn_world::HistoryBack);  // one row more than the rect

    choice = false;
    strip.Draw(target.dc);
    EXPECT_EQ(TickPixelsIn(TickAnchor(false), drawn_world::Text), 21);
    EXPECT_EQ(TickPixelsIn(TickAnchor(true), drawn_world::Text), 0);
}

TEST_F(UnitStripTest, OtherwiseAPaintIsACopyOfTheCachedPicture)
{
    strip.Draw(target.dc);
    const auto drawn = target.Pixels();
    // A text change the panel does not announce stays unseen.
    first = L"股股股";
    strip.Draw(target.dc);
    EXPECT_EQ(target.Pixels(), drawn);
    dirty = true;
    strip.Draw(target.dc);
    // The draw itself takes the flag down, so one announcement causes one redraw.
    EXPECT_FALSE(dirty);
    EXPECT_NE(target.Pixels(), drawn);
    EXPECT_EQ(TickPixelsIn(TickAnchor(true), drawn_world::Text), 21);
}

TEST_F(UnitStripTest, ATextColourChangeRedrawsAtTheNextPaint)
{
    strip.Draw(target.dc);
    constexpr COLORREF Changed = RGB(0, 255, 128);
    // The dirty flag stays false here, so the redraw can come only from the changed colour.
    drawn_world::Stage()->Color(L"文字颜色", Changed);
    GetUIPropertyMgr()->ReloadTheme();
    strip.Draw(target.dc);
    EXPECT_EQ(TickPixelsIn(TickAnchor(true), Changed), 21);
}

TEST_F(UnitStripTest, ANewSizeMakesANewPictureAndEmptyRectsDrawNothing)
{
    strip.Draw(target.dc);
    rect = { 10, 5, 110, 25 };
    strip.Draw(target.dc);
    // The tick sits before the first choice of the narrower strip.
    SIZE f {};
    HGDIOBJ old = SelectObject(target.dc, GetUIPropertyMgr()->fonts.commonText.font);
    GetTextExtentPoint32W(target.dc, first.c_str(), 1, &f);
    SelectObject(target.dc, old);
    // The width is now 100, so the first choice ends at 50 rather than 100; the height is still
    // 20, which keeps the offset of 9.
    const POINT anchor { rect.left + (50 - 5 - f.cx) - 12, rect.top + 9 };
    EXPECT_EQ(TickPixelsIn(anchor, drawn_world::Text), 21);

    Picture other(250, 40);
    const auto blank = other.Pixels();
    // Left equals right, so the strip has no width. The unset strip below was never given any
    // pointers, and its draw must leave the picture alone too.
    rect = { 10, 5, 10, 25 };
    strip.Draw(other.dc);
    EXPECT_EQ(other.Pixels(), blank);
    UnitStrip unset;
    unset.Draw(other.dc);
    EXPECT_EQ(other.Pixels(), blank);
}

}  // namespace cell_and_unit_strip_test
