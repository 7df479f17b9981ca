// The second owner-drawn list's stored data: insertion rules, text limits, the check-box
// placeholder column, short rows, the row count kept by RemoveAll, the sort flag, the frame
// colour, the look under a second-generation parent, callbacks left unset and the star map.
#include <cmath>
#include <map>
#include <string>

#include "owner_draw_list2_fixture.h"
#include "sdk/util/DpiScale.h"

namespace {

using liststest::OwnerList2Host;

class OwnerList2Data : public OwnerList2Host {};

TEST_F(OwnerList2Data, InsertingNeedsColumnsAndTheStoredDataWay)
{
    CVkOwnerDrawList2 list;
    list.AddColumn(L"early", 50, DT_LEFT, DT_LEFT);
    EXPECT_EQ(list.GetColumnCount(), 0) << "ignored before the window exists";
    Make(list);
    EXPECT_EQ(list.InsertItem(L"a"), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    list.AddColumn(L"名称", 80, DT_LEFT, DT_LEFT);
    EXPECT_EQ(list.InsertItem(L"a"), 0);
    EXPECT_EQ(list.InsertItemDraw(L"b", false), 1);
    EXPECT_EQ(list.GetItemCountS(), 1) << "InsertItemDraw without update leaves the row count";
    list.OwerDrawData();
    EXPECT_EQ(list.InsertItem(L"c"), -1);
    EXPECT_EQ(list.GetItemTxt(0, 0), nullptr) << "cell operations do nothing in the owner-drawn-data way";
}

TEST_F(OwnerList2Data, TextsKeepTheirFirst255Characters)
{
    CVkOwnerDrawList2 list;
    Make(list);
    const std::wstring longText(300, L'字');
    list.AddColumn(longText.data(), 80, DT_LEFT, DT_LEFT);
    EXPECT_EQ(std::wstring(list.GetColumnString(0)), longText.substr(0, 255));
    EXPECT_EQ(list.GetColumnString(1), nullptr);
    list.InsertItem(longText.c_str());
    EXPECT_EQ(std::wstring(list.GetItemTxt(0, 0)), longText.substr(0, 255));
    list.SetTipMsg(0, 0, longText.data());
    EXPECT_EQ(std::wstring(list.GetCellRecord(0, 0)->tip).size(), 255u);
}

TEST_F(OwnerList2Data, ACheckBoxFirstColumnAddsAPlaceholderOnce)
{
    CVkOwnerDrawList2 list;
    Make(list);
    list.SetFirstColumCheckBoxType(true);
    list.AddColumn(L"代码", 70, DT_LEFT, DT_CENTER);
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(std::wstring(list.GetColumnString(0)), L"");
    EXPECT_EQ(list.GetFieldNum(), 2);
    EXPECT_EQ(list.GetView()->m_arrWidths[0], 30);
    list.AddColumn(L"名称", 70, DT_LEFT, DT_CENTER);
    EXPECT_EQ(list.GetColumnCount(), 3);
}

TEST_F(OwnerList2Data, AShortRowGrowsOnTextButNotOnColour)
{
    CVkOwnerDrawList2 list;
    Make(list);
    list.AddColumn(L"一", 50, DT_LEFT, DT_LEFT);
    list.InsertItem(L"r0");
    list.AddColumn(L"二", 50, DT_LEFT, DT_LEFT);
    list.SetCellColor(0, 1, RGB(1, 2, 3));
    EXPECT_EQ(list.GetCellRecord(0, 1), nullptr);
    list.SetItemTxt(0, 1, L"grown");
    ASSERT_NE(list.GetCellRecord(0, 1), nullptr);
    EXPECT_EQ(std::wstring(list.GetItemTxt(0, 1)), L"grown");
    EXPECT_EQ(list.GetCellRecord(0, 1)->background, CVkOwnerDrawList2::NoColour);
    EXPECT_EQ(list.GetCellRecord(0, 1)->textColor, 0u) << "a grown cell keeps text colour 0";
    list.SetItemTxt(5, 0, L"x");  // past the rows: nothing
    list.SetItemTxt(-1, 0, L"x");
    EXPECT_EQ(list.GetItemData(9, 9), 0u);
}

TEST_F(OwnerList2Data, RowCountSelectionAndRemoval)
{
    CVkOwnerDrawList2 list;
    Make(list);
    list.AddColumn(L"一", 50, DT_LEFT, DT_LEFT);
    for (const wchar_t* t : { L"a", L"b", L"c" }) list.InsertItem(t);
    list.SetCurSel(1);
    list.SetCurSel(5);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.RemoveAt(0);
    EXPECT_EQ(std::wstring(list.GetItemTxt(0, 0)), L"b");
    EXPECT_EQ(list.GetItemCountS(), 2);
    list.RemoveAll();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetItemCountS(), 2) << "RemoveAll keeps the row count";
    list.ManualScrollbar();
    EXPECT_EQ(list.GetItemCountS(), 0);
    EXPECT_EQ(list.GetCurSel(), -1) << "no rows: -1 whatever was set";
    list.SetItemCount(-4, 1);
    EXPECT_EQ(list.GetItemCountS(), 0);
}

TEST_F(OwnerList2Data, SortFlagAndFrameColour)
{
    CVkOwnerDrawList2 list;
    Make(list);
    list.SetSortFlag(2, 1);
    EXPECT_EQ(list.GetSortFlag(), 0x00010002u);
    list.SetBackColor(0xFFFFFF);
    list.SetCellFrameColor(0xFFFFFF);
    EXPECT_EQ(list.GetCellFrameColor(), 0u);
    list.SetFrameType(1);
    EXPECT_TRUE(list.GetView()->m_bOutFrame);
    list.SetFrameType(0);
    EXPECT_FALSE(list.GetView()->m_bOutFrame);
}

TEST_F(OwnerList2Data, TheNewLookSizesRowsAndTitleFromTheScale)
{
    const double scale = GetDpiScaleX();
    CVkOwnerDrawList2 plain;
    Make(plain);
    EXPECT_EQ(plain.GetItemHeight(0), ScaleY(static_cast<int>(std::lround(22 * scale))));
    EXPECT_EQ(plain.GetTitleHight(), ScaleY(static_cast<int>(std::lround(22 * scale))));

    parent.generation = 1;
    CVkOwnerDrawList2 fresh;
    Make(fresh);
    EXPECT_EQ(fresh.GetItemHeight(0), std::lround(30 * scale));
    EXPECT_EQ(fresh.GetTitleHight(), std::lround(26 * scale));
    EXPECT_EQ(fresh.GetFixedColor(), CVKTCtrlConfig2::m_sclrPopDlgText);
    EXPECT_EQ(fresh.GetHeadTextColor(), CVKTCtrlConfig2::m_sclrPopDlgText);
}

// Owner-drawn data without a cell drawing: the paint skips it instead of crashing.
TEST_F(OwnerList2Data, AMissingCellDrawingIsSkipped)
{
    CVkOwnerDrawList2 list;
    Make(list);
    list.AddColumn(L"一", 50, DT_LEFT, DT_LEFT);
    list.OwerDrawData();
    list.SetItemCount(4, 1);
    list.SetColorScheme(0);
    list.UpdateWindow();
    list.GetView()->Draw();
    SUCCEED();
}

TEST(OwnerList2Stars, InitListViewFillsTheMapInTheLocalCodePage)
{
    CVkOwnerDrawList2::m_mapStars.clear();
    CVkOwnerDrawList2::InitListView();
    // The keys are GBK bytes, as callers look them up with narrow texts.
    const std::map<std::string, int> want {
        { "\xC2\xF2\xC8\xEB", 5 }, { "\xD4\xF6\xB3\xD6", 4 }, { "\xB9\xDB\xCD\xFB", 3 },
        { "\xBC\xF5\xB3\xD6", 2 }, { "\xC2\xF4\xB3\xF6", 1 },
    };
    EXPECT_EQ(CVkOwnerDrawList2::m_mapStars, want);
    CVkOwnerDrawList2::InitListView();
    EXPECT_EQ(CVkOwnerDrawList2::m_mapStars.size(), 5u) << "a second call changes nothing";
}

}  // namespace
