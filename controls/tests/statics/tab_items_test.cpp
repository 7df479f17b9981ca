#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statics/TabItems.h"

namespace {

struct Widths {
    int item, text, info;
    friend bool operator==(const Widths&, const Widths&) = default;
};

Widths Of(const tab_item_s2& tab) { return { tab.itemWidth, tab.textWidth, tab.infoWidth }; }

TEST(TabItem, NewTabIsNotLaidOut)
{
    const tab_item_s2 tab(L"委托", false);
    EXPECT_EQ(tab.text, L"委托");
    EXPECT_TRUE(tab.info.empty());
    EXPECT_EQ(Of(tab), (Widths { 0, 0, 0 }));
    EXPECT_FALSE(tab.selectable);
    EXPECT_TRUE(tab_item_s2(nullptr, true).text.empty());
}

TEST(TabItem, FitWidthSharesAFixedWidthBetweenTheTexts)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* info;
        int width;
        Widths expected;
    } cases[] = {
        { L"持仓", L"", 10, { 30, 10, 0 } },       // at least 30 wide
        { L"持仓", L"", 100, { 100, 80, 0 } },
        { L"持仓", L"3", 101, { 101, 35, 35 } },   // (101 - 30) / 2, rounded down
        { L"持仓", L"3", 20, { 30, 0, 0 } },
        { L"", L"3", 50, { 50, 0, 30 } },          // only the info: the title keeps its width
        { L"", L"", 64, { 64, 44, 0 } },           // neither: the title's width all the same
    };
    for (const Case& c : cases) {
        tab_item_s2 tab(c.text, true);
        tab.SetInfo(c.info);
        tab.FitWidth(c.width);
        EXPECT_EQ(Of(tab), c.expected) << "width " << c.width << " info '" << std::wstring(c.info) << "'";
    }
}

TEST(TabItem, ChangingATextMakesTheTabLayOutAgain)
{
    tab_item_s2 tab(L"成交", true);
    tab.FitWidth(80);
    ASSERT_NE(Of(tab), (Widths { 0, 0, 0 }));
    tab.SetInfo(L"12");
    EXPECT_EQ(tab.info, L"12");
    EXPECT_EQ(Of(tab), (Widths { 0, 0, 0 }));

    tab.FitWidth(80);
    tab.SetText(L"撤单");
    EXPECT_EQ(tab.text, L"撤单");
    EXPECT_EQ(Of(tab), (Widths { 0, 0, 0 }));
    tab.SetInfo(nullptr);
    EXPECT_TRUE(tab.info.empty());
}

// Long texts live on the heap, short ones inside the string: both must survive the moves of a
// growing array.
std::wstring TextOf(int i)
{
    return (i % 2 ? std::wstring(L"短") : std::wstring(300, L'长')) + std::to_wstring(i);
}

TEST(TabItem, ArraysOfItemsKeepTheirTextsAsTheyGrow)
{
    std::vector<tab_item_s2> tabs;
    std::vector<ColorTabData> colourTabs;
    for (int i = 0; i < 150; ++i) {
        tabs.emplace_back(TextOf(i).c_str(), i % 3 != 0);
        tabs.back().SetInfo(TextOf(i + 1).c_str());
        ColorTabData data;
        data.strText = TextOf(i).c_str();
        data.strKey = TextOf(i + 7).c_str();
        data.nAlign = i % 2;
        data.setReserved.insert(i);
        colourTabs.push_back(data);
    }
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(tabs[i].text, TextOf(i));
        EXPECT_EQ(tabs[i].info, TextOf(i + 1));
        EXPECT_EQ(tabs[i].selectable, i % 3 != 0);
        EXPECT_EQ(colourTabs[i].strText.str(), TextOf(i));
        EXPECT_EQ(colourTabs[i].strKey.str(), TextOf(i + 7));
        EXPECT_EQ(colourTabs[i].nAlign, i % 2);
        EXPECT_EQ(colourTabs[i].setReserved, std::set<int> { i });
    }
}

TEST(ColorTab, NewRecordIsEmpty)
{
    const ColorTabData data;
    EXPECT_TRUE(data.setReserved.empty());
    EXPECT_TRUE(data.strText.IsEmpty());
    EXPECT_TRUE(data.strKey.IsEmpty());
    EXPECT_EQ(data.nAlign, 0);
    EXPECT_EQ(data.rcTab, RECT {});
}

}  // namespace
