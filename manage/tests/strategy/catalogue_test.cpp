// The strategy catalogue and the period list as the manager reads them at start-up, from good
// and from broken files.
#include <gtest/gtest.h>

#include "StrategyTestKit.h"
#include "manage/strategy/PeriodList.h"
#include "manage/strategy/StrategyList.h"

namespace strategytest {

namespace {

using Veko::Strategy::PeriodList;
using Veko::Strategy::StrategyItem;
using Veko::Strategy::StrategyList;

std::vector<std::wstring> Names(const std::vector<StrategyItem>& items)
{
    std::vector<std::wstring> names;
    for (const StrategyItem& item : items) names.push_back(item.Name);
    return names;
}

TEST(StrategyCatalogue, ListsEachNameOnceUnderItsFirstGroupWithIdsFromTheIndex)
{
    StrategyFolder folder("catalogue");
    Json::Value described = CatalogueItem(L"Y", 7, 1, 1, L"ymod");
    described[L"Desc"][L"Text"] = L"说明";
    folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"A", { CatalogueItem(L"X", 3), described }),
                                      CatalogueGroup(L"B", { CatalogueItem(L"X", 9, 2), CatalogueItem(L"Z", 4, 1) }) }));
    StrategyList list;
    ASSERT_TRUE(list.Load(Wide(folder.StrategyCfg() / "stgyCfg.json")));

    StrategyItem item;
    ASSERT_TRUE(list.FindItem(L"X", item));
    EXPECT_EQ(item.GroupName, L"A");
    EXPECT_EQ(item.Type, 0) << "the later X of group B is dropped";
    EXPECT_EQ(list.GetItemId(L"X"), 65539);
    EXPECT_EQ(list.GetItemName(65539), L"X");
    EXPECT_EQ(list.GetItemName(3), L"");
    EXPECT_EQ(list.GetItemId(L"x"), 0) << "names compare exactly";
    EXPECT_FALSE(list.FindItem(L"x", item));

    ASSERT_TRUE(list.FindItem(L"Y", item));
    EXPECT_EQ(item.FileType, 1);
    EXPECT_EQ(item.FileName, L"ymod");
    EXPECT_EQ(item.Desc[L"Text"].asString(), L"说明");

    std::vector<StrategyItem> items;
    list.GetItemsOfGroup(L"B", items);
    EXPECT_EQ(Names(items), (std::vector<std::wstring> { L"Z" }));
    list.GetItemsOfType(1, items);
    EXPECT_EQ(Names(items), (std::vector<std::wstring> { L"Y", L"Z" }));
    std::vector<std::wstring> groups { L"stale" };
    list.GetGroupNames(groups, false);
    EXPECT_EQ(groups, (std::vector<std::wstring> { L"A", L"B" }));
}

TEST(StrategyCatalogue, LeavesTheBuiltInGroupOutOfTheGroupNamesUnlessAsked)
{
    StrategyFolder folder("builtin_group");
    folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"内置策略分组", { CatalogueItem(L"运行记录", 1) }) }));
    StrategyList list;
    ASSERT_TRUE(list.Load(Wide(folder.StrategyCfg() / "stgyCfg.json")));
    std::vector<std::wstring> groups;
    list.GetGroupNames(groups, false);
    EXPECT_TRUE(groups.empty());
    list.GetGroupNames(groups, true);
    EXPECT_EQ(groups, (std::vector<std::wstring> { L"内置策略分组" }));
}

TEST(StrategyCatalogue, BrokenFilesGiveEmptyOrPartialLists)
{
    struct Case {
        const char* what;
        std::string text;  // nullopt-like: "<missing>" writes no file
        std::vector<std::wstring> names;
    };
    const std::vector<Case> cases {
        { "missing", "<missing>", {} },
        { "empty", "", {} },
        { "not JSON", "{\"StgyGroupList\": [", {} },
        { "groups an object", R"({"StgyGroupList": {"GroupName": "A"}})", {} },
        { "items a text", R"({"StgyGroupList": [{"GroupName": "A", "StgyItems": "X"}]})", {} },
        { "wrong member types", R"({"StgyGroupList": [{"GroupName": 5, "StgyItems": [
              {"Name": "T", "Index": "3", "Type": "1"}, {"Name": 12, "Index": 2}, {"Name": 13}, "junk", {"Name": "U"}]}]})",
          { L"T", L"", L"U" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrategyFolder folder("broken");
        if (c.text != "<missing>") WriteText(folder.StrategyCfg() / "stgyCfg.json", c.text);
        StrategyList list;
        list.Load(Wide(folder.StrategyCfg() / "stgyCfg.json"));
        std::vector<StrategyItem> items;
        list.GetItemsOfType(0, items);
        EXPECT_EQ(Names(items), c.names);
    }
    // The member types of the last case, read as their defaults.
    StrategyFolder folder("broken_types");
    WriteText(folder.StrategyCfg() / "stgyCfg.json",
              R"({"StgyGroupList": [{"GroupName": 5, "StgyItems": [{"Name": "T", "Index": "3", "Type": "1"}]}]})");
    StrategyList list;
    ASSERT_TRUE(list.Load(Wide(folder.StrategyCfg() / "stgyCfg.json")));
    StrategyItem item;
    ASSERT_TRUE(list.FindItem(L"T", item));
    EXPECT_EQ(item.id, 65536);
    EXPECT_EQ(item.Type, 0);
    EXPECT_EQ(item.GroupName, L"");
}

TEST(StrategyPeriods, KeepsPairsOfTextsAndDropsTheRest)
{
    StrategyFolder folder("periods");
    WriteText(folder.StrategyCfg() / "periodcfg.json", R"({"PeriodList": [
        {"Type": "KLine_Min", "Name": "1分钟"}, {"Type": 5, "Name": "数字"}, {"Type": "KLine_Day"},
        {"Type": "", "Name": "空"}, "junk", {"Type": "KLine_Week", "Name": "周线"}]})");
    PeriodList periods { { L"stale", L"旧" } };
    Veko::Strategy::ReadPeriodList(Wide(folder.StrategyCfg() / "periodcfg.json"), periods);
    EXPECT_EQ(periods, (PeriodList { { L"KLine_Min", L"1分钟" }, { L"KLine_Week", L"周线" } }));

    // A file that does not parse leaves the list; one that parses without periods empties it.
    WriteText(folder.StrategyCfg() / "broken.json", "[");
    Veko::Strategy::ReadPeriodList(Wide(folder.StrategyCfg() / "broken.json"), periods);
    EXPECT_EQ(periods.size(), 2u);
    WriteText(folder.StrategyCfg() / "object.json", R"({"PeriodList": {"Type": "KLine_Day", "Name": "日线"}})");
    Veko::Strategy::ReadPeriodList(Wide(folder.StrategyCfg() / "object.json"), periods);
    EXPECT_TRUE(periods.empty());
}

}  // namespace

}  // namespace strategytest
