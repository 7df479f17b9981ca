// Label groups: columns as wide as their width or their bottom text, clipped captions, the
// vertical lines, the wrapping grey shading and the item lists.
#include <gtest/gtest.h>

#include "controls/StaticGroup.h"
#include "label_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace label_group_test {

namespace {

using namespace labeltest;

// Fills group controls with pairs of caption and value, captures them and derives column widths,
// line positions and clipping from the colours found. Group makes the item lists of its base
// public, so tests can also read stored texts and widths. Widths that depend on measured text are
// read after Shot, when the group has been painted. Captions, values and lines have different
// colours, which lets ColumnsWith find each kind by itself.
template <class Base>
class Group : public Base {
public:
    using Base::m_bottomItems;
    using Base::m_topItems;
};

constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 160, 0);
constexpr COLORREF Face = RGB(200, 220, 240);

TEST(LabelGroups, AWideBottomTextWidensItsColumnAndTheCaptionAbove)
{
    AnsweringHost host(300, 80, Face);
    Group<CVkGroupBox> group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 300, 44 }, &host, 1));
    group.AddStaticGroupText(Red, L"T", Blue, L"A much wider value", 20, DT_CENTER);
    group.SetVerticalLine(Green, 40);
    const platform::PixelBuffer shot = Shot(group);

    // The requested 20 is too small for the bottom text, and the widened result is kept in the top
    // item while the bottom item keeps the request. Code that needs the real column width must
    // read the top one.
    const int width = group.m_topItems[0]->m_width;
    EXPECT_GT(width, 60) << "the top item takes the column's width";
    EXPECT_EQ(group.m_bottomItems[0]->m_width, 20) << "the given width stays";
    const std::vector<int> line = ColumnsWith(shot, Green);
    ASSERT_EQ(line.size(), 1u);
    // The line stands on the first pixel after the column, so its x equals the column's width.
    EXPECT_EQ(line[0], width);
    const std::vector<int> caption = ColumnsWith(shot, Red);
    ASSERT_FALSE(caption.empty());
    // Allows 3 pixels because the ink of a letter does not fill its cell evenly and the halves are
    // rounded.
    EXPECT_NEAR((caption.front() + caption.back()) / 2, width / 2, 3) << "centred in the wider cell";
}

TEST(LabelGroups, ACaptionWiderThanItsColumnIsClipped)
{
    AnsweringHost host(300, 80, Face);
    CVkGroupBox group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 300, 44 }, &host, 1));
    group.AddStaticGroupText(Red, L"A caption far wider", Blue, L"1", 30, 0);
    // The empty caption keeps red out of the second column, so any red at column 30 or beyond must
    // have spilled over from the first.
    group.AddStaticGroupText(Red, L"", Blue, L"2", 30, 0);
    const std::vector<int> caption = ColumnsWith(Shot(group), Red);
    ASSERT_FALSE(caption.empty());
    EXPECT_LT(caption.back(), 30);
}

TEST(LabelGroups, ALineFollowsEveryColumnTheLastToo)
{
    AnsweringHost host(300, 80, Face);
    CVkGroupBox group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 300, 50 }, &host, 1));
    group.AddStaticGroupText(Red, L"a", Blue, L"1", 40, 0);
    group.AddStaticGroupText(Red, L"b", Blue, L"2", 50, 0);
    group.SetVerticalLine(Green, 10);
    const platform::PixelBuffer shot = Shot(group);
    // The column widths add up: the first line is at 40, the second at 40 + 50 = 90, although no
    // column follows it.
    EXPECT_EQ(ColumnsWith(shot, Green), (std::vector<int> { 40, 90 }));
    // (50 - 10) / 2 = 20: rows 20 to 29.
    EXPECT_NE(At(shot, 40, 19), Green);
    EXPECT_EQ(At(shot, 40, 20), Green);
    EXPECT_EQ(At(shot, 40, 29), Green);
    EXPECT_NE(At(shot, 40, 30), Green);
}

TEST(LabelGroups, TheGroupBoxPaintsNoBackground)
{
    AnsweringHost host(300, 80, Face);
    CVkGroupBox group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 300, 44 }, &host, 1));
    // 300 * 44 is the whole control, so not a single pixel may differ from the host's face.
    EXPECT_EQ(CountOf(Shot(group), Face), 300 * 44) << "no columns: nothing drawn";
    group.AddStaticGroupText(Red, L"a", Blue, L"1", 40, 0);
    group.Invalidate(TRUE);
    // Column 200 is far right of the single 40 pixel column; adding text must not bring a
    // background with it.
    EXPECT_EQ(At(Shot(group), 200, 30), Face);
}

TEST(LabelGroups, TheShadingWrapsAsAByteBelowRow123)
{
    AnsweringHost host(300, 200, Face);
    CStaticGroup group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 100, 130 }, &host, 1));
    const platform::PixelBuffer shot = Shot(group);
    // The grey is 123 minus the row, cut to a byte. Row 100 gives 23 and row 123 gives 0; row 124
    // gives -1, which becomes 255, and row 129 gives -6, which becomes 250. The control is 130
    // high so that the wrapped rows are visible.
    const struct {
        int row;
        COLORREF color;
    } rows[] = { { 0, RGB(123, 123, 123) }, { 100, RGB(23, 23, 23) }, { 123, RGB(0, 0, 0) },
                 { 124, RGB(255, 255, 255) }, { 129, RGB(250, 250, 250) } };
    for (const auto& r : rows) {
        // Checks both ends of the row, as the shade changes from top to bottom and not across.
        EXPECT_EQ(At(shot, 0, r.row), r.color) << "row " << r.row;
        EXPECT_EQ(At(shot, 99, r.row), r.color) << "row " << r.row;
    }
}

TEST(LabelGroups, ItemTextsAndColumnsChangeOnlyInsideTheirLists)
{
    AnsweringHost host(300, 80, Face);
    Group<CStaticGroup> group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 300, 44 }, &host, 1));
    group.AddStaticGroupText(Red, L"a", Blue, L"1", 40, 0);
    group.AddStaticGroupText(Red, L"b", Blue, L"2", 40, 0);
    EXPECT_EQ(group.GetCount(), 2);
    EXPECT_EQ(group.m_topItems[0]->m_fixedWidth, 1);
    EXPECT_EQ(group.m_bottomItems[0]->m_fixedWidth, 0);

    // With two columns, index 2 is the first one past the end and -1 lies before the start; both
    // must leave the texts alone.
    group.SetItemText(0, 2, L"past");
    group.SetItemText(0, -1, L"negative");
    group.SetItemText(7, 1, L"two");
    EXPECT_EQ(std::wstring(group.m_topItems[1]->m_text), L"b");
    EXPECT_EQ(std::wstring(group.m_bottomItems[1]->m_text), L"two") << "any non-zero row is the bottom one";

    group.DelelteItem(5);
    group.DelelteItem(-1);
    EXPECT_EQ(group.GetCount(), 2);
    // Removes the column from both lists and moves the rest up, so the former column 1 is now
    // found at index 0.
    group.DelelteItem(0);
    ASSERT_EQ(group.GetCount(), 1);
    EXPECT_EQ(std::wstring(group.m_topItems[0]->m_text), L"b");
    EXPECT_EQ(group.m_bottomItems.size(), 1u);
    group.DeleteAll();
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_TRUE(group.m_bottomItems.empty());
}

TEST(LabelGroups, RowFontsAreTheGroupsOwn)
{
    AnsweringHost host(300, 80, Face);
    Group<CStaticGroup> plain, large;
    ASSERT_TRUE(plain.Create(L"", Visible, RECT { 0, 0, 140, 60 }, &host, 1));
    ASSERT_TRUE(large.Create(L"", Visible, RECT { 150, 0, 290, 60 }, &host, 2));
    // Both groups get the same texts and a width of 10, too narrow for the value, so the measured
    // text decides the column width.
    for (auto* group : { &plain, &large }) group->AddStaticGroupText(Red, L"a", Blue, L"123", 10, 0);
    LOGFONTW description {};
    description.lfHeight = -30;
    large.SetBottomFont(description);
    // The second call meets a font that is already set and has to replace it.
    large.SetBottomFont(description);
    Shot(plain);
    Shot(large);
    // The top item holds the column's width, so it shows the effect of a font that was set for the
    // bottom row alone.
    EXPECT_GT(large.m_topItems[0]->m_width, plain.m_topItems[0]->m_width) << "the bottom text measured in its font";
}

TEST(LabelGroups, GoldenShadedGroupWithLines)
{
    AnsweringHost host(240, 60);
    CStaticGroup group;
    ASSERT_TRUE(group.Create(L"", Visible, RECT { 0, 0, 240, 44 }, &host, 1));
    group.AddStaticGroupText(RGB(255, 255, 255), L"Bid", RGB(255, 220, 0), L"12.50", 60, DT_CENTER);
    group.AddStaticGroupText(RGB(255, 255, 255), L"Ask", RGB(0, 255, 120), L"12.55", 60, DT_CENTER);
    group.AddStaticGroupText(RGB(255, 255, 255), L"Volume", RGB(200, 200, 255), L"1,204,300", 60, DT_CENTER);
    // In a group 44 high the lines start at (44 - 30) / 2 = 7 and cover rows 7 to 36.
    group.SetVerticalLine(RGB(90, 90, 90), 30);
    wintest::ExpectWindowLikeGolden(group, "shaded_group.png");
}

}  // namespace

}  // namespace label_group_test
