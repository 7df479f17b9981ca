// The toolbar's configuration and the places of its buttons: the two layout modes, the file's
// bad shapes, and the button images composed of a frame strip and an icon.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "drawing/toolbar/ToolBarConfig.h"
#include "drawing/toolbar/ToolBarImages.h"
#include "platform/gdiplus.h"

namespace toolbarlayouttest {

using namespace Veko::LineKit;
namespace fs = std::filesystem;

// Feeds hand-made groups, JSON text and small bitmaps straight to the layout, configuration and
// image functions, so no window, manager or skin folder is needed. Groups builds groups of the
// given sizes, and Is compares a rectangle by its corner and its size. The expected places are
// written as sums over row and column, so a changed margin or pitch in the layout has to be
// changed here too. The configuration tests share one temporary file, rewritten by each Read.
std::vector<ToolBarGroup> Groups(std::initializer_list<int> itemCounts)
{
    std::vector<ToolBarGroup> groups;
    for (int count : itemCounts) {
        ToolBarGroup group;
        for (int i = 0; i < count; ++i) group.items.push_back({ L"i" + std::to_wstring(groups.size()) + L"_" + std::to_wstring(i), L"", L"", L"" });
        groups.push_back(group);
    }
    return groups;
}

bool Is(const RECT& r, int left, int top, int width, int height)
{
    return r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height;
}

TEST(ToolBarLayout, ThirteenGroupsEndingInFiveSinglesFillThreeRowsOfThreeThenFourSquares)
{
    // The first eight groups have several items, so each gets a 20 pixel button with a 10 pixel
    // arrow at its right edge. Group 4 is row 1, column 1: button at (52, 59), arrow at (72, 59).
    const auto places = LayoutToolBar(Groups({ 4, 2, 2, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1 }));
    ASSERT_EQ(places.size(), 13u);
    for (int g = 0; g < 8; ++g) {
        const int row = g / 3, column = g % 3;
        EXPECT_TRUE(Is(places[g].main, 12 + 40 * column, 24 + 35 * row, 20, 26)) << g;
        EXPECT_TRUE(places[g].hasArrow) << g;
        EXPECT_TRUE(Is(places[g].arrow, 32 + 40 * column, 24 + 35 * row, 10, 26)) << g;
    }
    // The first single still takes the free third cell of row 2, two pixels left of where a button
    // with an arrow would start (12 + 80 = 92). The singles after it open a new row with a pitch
    // of 30.
    EXPECT_TRUE(Is(places[8].main, 90, 24 + 35 * 2, 28, 28));
    EXPECT_FALSE(places[8].hasArrow);
    for (int g = 9; g < 13; ++g) {
        EXPECT_TRUE(Is(places[g].main, 8 + 30 * (g - 9), 24 + 35 * 3, 28, 28)) << g;
        EXPECT_FALSE(places[g].hasArrow) << g;
    }
}

TEST(ToolBarLayout, OneItemGroupsGoFourARowFromTheFirstRow)
{
    const auto places = LayoutToolBar(Groups({ 1, 1, 1, 1, 1, 1 }));
    ASSERT_EQ(places.size(), 6u);
    for (int g = 0; g < 6; ++g) {
        // Group 5 is row 1, column 1, which puts it at (38, 59).
        EXPECT_TRUE(Is(places[g].main, 8 + 30 * (g % 4), 24 + 35 * (g / 4), 28, 28)) << g;
        EXPECT_FALSE(places[g].hasArrow) << g;
    }
}

TEST(ToolBarLayout, TheShippedShapeKeepsItsArrowsBeforeTheFirstSingle)
{
    // Four groups of several items, then seven single ones, as shipped.
    const auto places = LayoutToolBar(Groups({ 4, 2, 2, 3, 1, 1, 1, 1, 1, 1, 1 }));
    EXPECT_TRUE(places[3].hasArrow);
    // Group 3 opens row 1 with its arrow, so the first two singles fill that row's other cells at
    // 50 and 90. The rest go four to a row: group 9 ends one at x 98 and group 10 starts the next
    // at y 129.
    EXPECT_TRUE(Is(places[4].main, 50, 59, 28, 28));
    EXPECT_TRUE(Is(places[5].main, 90, 59, 28, 28));
    for (int g = 6; g < 10; ++g) EXPECT_TRUE(Is(places[g].main, 8 + 30 * (g - 6), 94, 28, 28)) << g;
    EXPECT_TRUE(Is(places[10].main, 8, 129, 28, 28));
}

class ToolBarConfigFile : public testing::Test {
protected:
    ~ToolBarConfigFile() override { fs::remove(file); }
    std::vector<ToolBarGroup> Read(const std::string& text)
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the reader opens the file. Opening it also cuts off what an earlier Read wrote.
        std::ofstream(file, std::ios::binary) << text;
        return ReadToolBarConfig(file.wstring());
    }
    fs::path file { fs::temp_directory_path() / ("linekit-dtToolBar-" + std::to_string(::getpid()) + ".json") };
};

TEST_F(ToolBarConfigFile, BadShapesGiveNoGroupsOrEmptyMembers)
{
    EXPECT_TRUE(ReadToolBarConfig((file.wstring() + L".missing")).empty());
    EXPECT_TRUE(Read("not json").empty());
    EXPECT_TRUE(Read(R"({"dtToolBar": {"default": "a"}})").empty());
    // A group whose items are not an array still counts as a group, only an empty one, and a
    // default that is not text reads as empty.
    const auto noItems = Read(R"({"dtToolBar": [{"default": 5, "items": {"id": "a"}}]})");
    ASSERT_EQ(noItems.size(), 1u);
    EXPECT_TRUE(noItems[0].items.empty());
    EXPECT_TRUE(noItems[0].defaultId.empty());
    // The bare 3 keeps its place in the list, so two items are expected; dropping it would shift
    // the items after it.
    const auto odd = Read(R"({"dtToolBar": [{"default": "a", "items": [{"id": 7, "Label": ["x"]}, 3]}]})");
    ASSERT_EQ(odd.size(), 1u);
    ASSERT_EQ(odd[0].items.size(), 2u);
    EXPECT_TRUE(odd[0].items[0].id.empty());
    EXPECT_TRUE(odd[0].items[0].label.empty());
}

TEST_F(ToolBarConfigFile, GroupsPastTheCommandRangeAreLeftOutAndLongIdsKept)
{
    std::string text = R"({"dtToolBar": [)";
    const std::string longId(10000, 'x');
    for (int g = 0; g < 600; ++g)
        text += std::string(g ? "," : "") + R"({"default": ")" + longId + R"(", "items": [{"id": ")" + longId + R"("}]})";
    text += "]}";
    const auto groups = Read(text);
    EXPECT_EQ(groups.size(), MaxToolBarGroups);
    EXPECT_EQ(groups[0].items[0].id.size(), 10000u);
    EXPECT_EQ(LayoutToolBar(groups).size(), MaxToolBarGroups);
}

// An icon as wide as a third sits at each third's left edge; one 10 pixels narrower, 5 pixels in.
TEST(ToolBarImages, TheIconIsCentredInEachThirdWhenNarrower)
{
    Gdiplus::Bitmap frame(60, 26);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 60; ++x) frame.SetPixel(x, y, Gdiplus::Color(0, 0, 0, 0));
    for (int width : { 20, 10 }) {
        SCOPED_TRACE(width);
        Gdiplus::Bitmap icon(width, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < width; ++x) icon.SetPixel(x, y, Gdiplus::Color(255, 200, 0, 0));
        const auto image = ComposeButtonImage(&frame, &icon);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), 60u);
        const int inset = (20 - width) / 2;
        for (int third = 0; third < 3; ++third) {
            Gdiplus::Color at, before;
            // Row 13 is the middle of the 26 pixel frame; a 6 pixel icon centred there covers rows
            // 10 to 15.
            image->GetPixel(third * 20 + inset, 13, &at);
            EXPECT_EQ(at.GetR(), 200) << third;
            if (inset > 0) {
                image->GetPixel(third * 20 + inset - 1, 13, &before);
                EXPECT_NE(before.GetR(), 200) << third;
            }
        }
        // The first third keeps the frame's own (clear) ground; the other two are white.
        Gdiplus::Color first, second;
        // Row 1 lies above the icon even when it fills the whole third, so these pixels show the
        // ground. Column 41 is in the last third, which runs from 40 to 59.
        image->GetPixel(1, 1, &first);
        image->GetPixel(41, 1, &second);
        EXPECT_EQ(first.GetA(), 0);
        EXPECT_EQ(second.GetValue(), Gdiplus::Color(255, 255, 255, 255).GetValue());
    }
    EXPECT_FALSE(ComposeButtonImage(nullptr, nullptr));
}

}  // namespace toolbarlayouttest
