// Column layouts: built from the default layouts of the column configuration or read from the
// user's file, saved back, edited, and kept inside the user's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "boards/ColumnValues.h"
#include "boards/UserReportColInfo.h"
#include "sdk/files/JsonFile.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace usercolumnstest {

namespace fs = std::filesystem;
using zrfunc::UserReportColInfo;

constexpr const char* QuoteLayoutConfig = R"({
    "WidthRatio": 1.5,
    "defaultColWidth": [{"ColName": "最新", "Width": 8}],
    "DefaultColCfg": [
        {"TitleID": "其他", "FixCols": 1, "Columns": [{"ColumnID": 4, "Width": 3}]},
        {"TitleID": "报价", "FixCols": 2, "Columns": [
            {"ColumnID": 0, "Width": 4},
            {"ColumnID": 1, "Width": 8, "UseName": true, "Name": "合约名"}]},
        {"TitleID": "T型报价", "Columns": [{"ColumnID": 2, "Width": 6}, {"ColumnID": 4, "Width": 6}]},
        {"TitleID": "坏值", "Columns": [{"ColumnID": "4", "Width": "6", "UseName": 1}, 7, {"ColumnID": 5, "Width": 1e308},
                                       {"ColumnID": 6, "Width": -3}]}
    ]})";

class UserColumnsTest : public testing::Test {
protected:
    UserColumnsTest() { columns.UseConfig(QuoteLayoutConfig); }

    fs::path LayoutFolder() const { return columns.userFolder.Path() / "UICfg" / "UserColInfo"; }
    fs::path LayoutFile(const std::string& name) const { return LayoutFolder() / ("UserReportColInfo" + name + ".json"); }
    void WriteLayout(const std::string& name, const std::string& text) const
    {
        columns.userFolder.Write(fs::path("UICfg") / "UserColInfo" / ("UserReportColInfo" + name + ".json"), text);
    }
    Json::Value ReadLayout(const std::string& name) const
    {
        return Veko::Utility::ReadJsonFile(platform::Utf8ToWide(LayoutFile(name).string()), {});
    }
    UserReportColInfo Loaded(const std::wstring& name, int expected)
    {
        UserReportColInfo layout;
        layout.titleId = name;
        EXPECT_EQ(layout.Load(), expected);
        return layout;
    }

    zrfunctest::ColumnStage columns;
};

TEST_F(UserColumnsTest, DefaultLayoutWithoutAUserFile)
{
    UserReportColInfo layout = Loaded(L"报价", 1);
    ASSERT_EQ(layout.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(layout.GetColumnWidth(0), 6);
    EXPECT_DOUBLE_EQ(layout.GetColumnWidth(1), 12);
    EXPECT_EQ(layout.GetColumnTitle(0), L"序");
    EXPECT_EQ(layout.GetColumnTitle(1), L"合约名");
    EXPECT_EQ(layout.GetFixCols(L"报价"), 2);
    EXPECT_EQ(layout.GetFixCols(L"其他"), 0);
    EXPECT_FLOAT_EQ(layout.rowHeight, 1.4f);
    EXPECT_FLOAT_EQ(layout.widthRatio, 1.5f);
    EXPECT_EQ(layout.FindColumn(5), -1);
    EXPECT_EQ(layout.FindColumn(1), 1);
    EXPECT_EQ(layout.GetColumnID(-1), -1);
    EXPECT_EQ(layout.GetColumnID(2), -1);
    EXPECT_EQ(layout.GetColumnTitle(2), L"");
    EXPECT_FLOAT_EQ(layout.GetColumnWidth(2), 0);

    // No default for the name: an empty layout.
    EXPECT_TRUE(Loaded(L"没有", 0).entries.empty());
}

TEST_F(UserColumnsTest, WidthsStayInCharacterUnitsAtAnyDpi)
{
    platform::headless::SetScreenDpi(144);
    InitDpiScale();
    UserReportColInfo layout = Loaded(L"报价", 1);
    layout.AddColumn(4);
    platform::headless::SetScreenDpi(96);
    InitDpiScale();
    ASSERT_EQ(layout.entries.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.entries[0].width, 6);
    EXPECT_DOUBLE_EQ(layout.entries[1].width, 12);
    EXPECT_DOUBLE_EQ(layout.entries[2].width, 12);  // 最新's 8 x 1.5
}

TEST_F(UserColumnsTest, SaveWritesWidthsWithoutTheRatio)
{
    UserReportColInfo layout = Loaded(L"报价", 1);
    EXPECT_EQ(layout.Save(), 1);
    const Json::Value saved = ReadLayout("报价");
    ASSERT_TRUE(saved.isObject());
    EXPECT_EQ(saved[L"TitleID"].asString(), L"报价");
    EXPECT_EQ(saved[L"FixCols"].asInt(), 2);
    ASSERT_EQ(saved[L"Columns"].size(), 2u);
    EXPECT_DOUBLE_EQ(saved[L"Columns"][0][L"Width"].asDouble(), 4);
    EXPECT_DOUBLE_EQ(saved[L"Columns"][1][L"Width"].asDouble(), 8);
    EXPECT_EQ(saved[L"Columns"][0][L"UseName"].asInt(), 0);
    EXPECT_EQ(saved[L"Columns"][1][L"UseName"].asInt(), 1);
    EXPECT_EQ(saved[L"Columns"][1][L"Name"].asString(), L"合约名");
    EXPECT_NEAR(saved[L"Columns"][1][L"RowHeight"].asDouble(), 1.4, 1e-6);

    // Read back from the user file: the same layout, answered 0.
    UserReportColInfo again = Loaded(L"报价", 0);
    ASSERT_EQ(again.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(again.entries[1].width, 12);
    EXPECT_EQ(again.entries[1].useName, 1);
    EXPECT_EQ(again.GetColumnTitle(1), L"合约名");
    EXPECT_EQ(again.GetFixCols(L"报价"), 2);
    EXPECT_NEAR(again.rowHeight, 1.4, 1e-6);
}

TEST_F(UserColumnsTest, TheOptionTQuoteShowsTheOptionCode)
{
    UserReportColInfo layout = Loaded(L"T型报价", 1);
    ASSERT_EQ(layout.entries.size(), 2u);
    EXPECT_EQ(layout.GetColumnID(0), 107);
    EXPECT_EQ(layout.GetColumnID(1), 4);
    EXPECT_EQ(layout.GetColumnTitle(0), L"期权代码");
}

TEST_F(UserColumnsTest, WrongTypesAndWildWidthsInTheDefaults)
{
    UserReportColInfo layout = Loaded(L"坏值", 1);
    ASSERT_EQ(layout.entries.size(), 4u);
    EXPECT_EQ(layout.entries[0].id, 0);
    EXPECT_DOUBLE_EQ(layout.entries[0].width, 0);
    EXPECT_EQ(layout.entries[0].useName, 0);
    EXPECT_EQ(layout.entries[1].id, 0);
    EXPECT_DOUBLE_EQ(layout.entries[2].width, 500);
    EXPECT_DOUBLE_EQ(layout.entries[3].width, 0);
}

TEST_F(UserColumnsTest, MoveColumn)
{
    struct Case {
        int from;
        int to;
        std::vector<int> ids;
    };
    const Case cases[] = {
        { 0, 3, { 1, 2, 0, 3 } }, { 3, 0, { 3, 0, 1, 2 } }, { 1, 2, { 0, 1, 2, 3 } }, { 0, 4, { 1, 2, 3, 0 } },
        { 2, 2, { 0, 1, 2, 3 } }, { -1, 2, { 0, 1, 2, 3 } }, { 1, 5, { 0, 1, 2, 3 } }, { 4, 0, { 0, 1, 2, 3 } },
        { 2, 1, { 0, 2, 1, 3 } },
    };
    for (const Case& c : cases) {
        UserReportColInfo layout;
        for (int id = 0; id < 4; ++id) layout.AddColumn(id);
        layout.MoveColumn(c.from, c.to);
        std::vector<int> ids;
        for (const auto& entry : layout.entries) ids.push_back(entry.id);
        EXPECT_EQ(ids, c.ids) << c.from << " to " << c.to;
    }
    UserReportColInfo empty;
    empty.MoveColumn(0, 0);
    EXPECT_TRUE(empty.entries.empty());
}

TEST_F(UserColumnsTest, AlternativeTitlesOfLayoutEight)
{
    UserReportColInfo layout;
    layout.titleId = L"8";
    layout.AddColumn(32);
    layout.entries[0].useName = 1;
    layout.entries[0].name = L"自己的";
    layout.AddColumn(29);
    EXPECT_EQ(layout.GetColumnTitle(0), L"订货量");
    EXPECT_EQ(layout.GetColumnTitle(1), L"成交量");
    layout.titleId = L"9";
    EXPECT_EQ(layout.GetColumnTitle(0), L"自己的");
    EXPECT_EQ(layout.GetColumnTitle(1), L"成交量");
    // Without the column service a column has no title and an added one the width 10.
    columns.stage.registry->UnregisterAPI(columns.columns);
    EXPECT_EQ(layout.GetColumnTitle(1), L"");
    layout.AddColumn(4);
    EXPECT_DOUBLE_EQ(layout.entries.back().width, 10);
    EXPECT_FALSE(layout.GetColumnImages(0));
    columns.stage.registry->RegisterAPI(columns.columns);
    EXPECT_TRUE(layout.GetColumnImages(0));
    EXPECT_FALSE(layout.GetColumnImages(3));
    EXPECT_FALSE(layout.IsValueKind3(0));
}

TEST_F(UserColumnsTest, UserFilesThatAreNotLayouts)
{
    struct Case {
        const char* text;
        bool kept;  // whether the file is still there afterwards
    };
    const Case cases[] = { { "[{\"ID\":4}]", false }, { "[]", false }, { "{}", true }, { "not json", true }, { "7", true } };
    for (const Case& c : cases) {
        WriteLayout("报价", c.text);
        UserReportColInfo layout = Loaded(L"报价", 1);
        EXPECT_EQ(layout.entries.size(), 2u) << c.text;
        EXPECT_EQ(fs::exists(LayoutFile("报价")), c.kept) << c.text;
    }
}

TEST_F(UserColumnsTest, UserFileValues)
{
    WriteLayout("报价", R"({"FixCols": 1, "Columns": [
        {"ID": 4, "Width": 2, "UseName": 5, "Name": "价", "RowHeight": 1.2},
        {"ID": "x", "Width": 1e308, "UseName": "yes", "Name": 3, "RowHeight": 1.6},
        {"ID": 5, "Width": -4},
        "junk"]})");
    UserReportColInfo layout = Loaded(L"报价", 0);
    ASSERT_EQ(layout.entries.size(), 4u);
    EXPECT_EQ(layout.entries[0].id, 4);
    EXPECT_DOUBLE_EQ(layout.entries[0].width, 3);
    EXPECT_EQ(layout.entries[0].useName, 1);
    EXPECT_EQ(layout.entries[0].name, L"价");
    EXPECT_EQ(layout.entries[1].id, 0);
    EXPECT_DOUBLE_EQ(layout.entries[1].width, 500);
    EXPECT_EQ(layout.entries[1].useName, 0);
    EXPECT_EQ(layout.entries[1].name, L"");
    EXPECT_DOUBLE_EQ(layout.entries[2].width, 0);
    EXPECT_EQ(layout.entries[3].id, 0);
    EXPECT_FLOAT_EQ(layout.rowHeight, 1.6f);
    EXPECT_EQ(layout.GetFixCols(L"报价"), 1);
}

TEST_F(UserColumnsTest, NamesThatWouldLeaveTheFolderReadAndWriteNothing)
{
    columns.userFolder.Write("UserReportColInfo.json", R"({"FixCols": 3, "Columns": [{"ID": 4, "Width": 2}]})");
    for (const wchar_t* name : { L"/../x", L"../x", L"a/b", L"a\\b", L"..", L"/etc/passwd" }) {
        UserReportColInfo layout;
        layout.titleId = name;
        EXPECT_EQ(layout.Load(), 0) << name;
        EXPECT_TRUE(layout.entries.empty()) << name;
        EXPECT_TRUE(layout.LayoutFilePath().empty()) << name;
        layout.AddColumn(4);
        EXPECT_EQ(layout.Save(), 1) << name;
    }
    EXPECT_FALSE(fs::exists(LayoutFolder()));
}

TEST_F(UserColumnsTest, WithoutAUserFolderNothingIsWritten)
{
    const fs::path before = fs::current_path();
    fs::current_path(columns.configFolder.Path());
    columns.users->dataFolder.clear();
    UserReportColInfo layout = Loaded(L"报价", 1);
    EXPECT_EQ(layout.Save(), 1);
    EXPECT_FALSE(fs::exists(columns.configFolder.Path() / "UserReportColInfo报价.json"));
    columns.stage.registry->UnregisterAPI(columns.users);
    EXPECT_EQ(layout.Save(), 1);
    EXPECT_EQ(Loaded(L"报价", 1).entries.size(), 2u);
    columns.stage.registry->RegisterAPI(columns.users);
    fs::current_path(before);
    EXPECT_EQ(std::distance(fs::directory_iterator(columns.configFolder.Path()), fs::directory_iterator()), 1);
}

TEST_F(UserColumnsTest, WithoutTheConfigurationThereAreNoDefaults)
{
    columns.ReloadConfig(L"/nonexistent/ColumnManager.json");
    UserReportColInfo layout = Loaded(L"报价", 0);
    EXPECT_TRUE(layout.entries.empty());
    EXPECT_FLOAT_EQ(layout.rowHeight, 1.4f);
    EXPECT_FLOAT_EQ(layout.widthRatio, 1.0f);

    for (const char* config : { R"({"DefaultColCfg": "报价"})", R"({"DefaultColCfg": 3})", R"({"DefaultColCfg": [5, "x"]})" }) {
        columns.UseConfig(config);
        EXPECT_TRUE(Loaded(L"报价", 0).entries.empty()) << config;
    }
    // An object of layouts serves as well as an array; a layout without columns is empty.
    columns.UseConfig(R"({"DefaultColCfg": {"a": {"TitleID": "报价", "FixCols": 1, "Columns": [{"ColumnID": 4}]},
                                            "b": {"TitleID": "空"}}})");
    EXPECT_EQ(Loaded(L"报价", 1).GetColumnID(0), 4);
    UserReportColInfo empty = Loaded(L"空", 1);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.GetFixCols(L"空"), 0);
}

// A cell's text is taken again only while the number it is written from, and its decimals,
// stay the same; texts not written from one number are always written anew.
TEST_F(UserColumnsTest, ACellTextIsTakenAgainOnlyWhileItsNumberStays)
{
    Veko::DynItemData quote;
    quote.Now = 30;
    zrfunc::QuoteItem row = columns.Row(2000, L"R30", quote);
    UserReportColInfo layout;
    layout.AddColumn(1);
    layout.AddColumn(4);
    const zrfunc::ColumnServices services = zrfunc::ColumnServices::Find();
    const std::wstring mark = L"mark";
    UserReportColInfo::CellTextSource first;
    UserReportColInfo::CellTextSource again;
    std::wstring text;
    layout.GetCellText(text, first, 0, 4, row, services, nullptr, nullptr);
    EXPECT_EQ(text, L"0.30");
    ASSERT_TRUE(first.known);
    layout.GetCellText(text, again, 0, 4, row, services, &first, &mark);
    EXPECT_EQ(text, mark);

    zrfunc::QuoteItem moved = row;
    moved.quote.Now = 31;
    layout.GetCellText(text, again, 0, 4, moved, services, &first, &mark);
    EXPECT_EQ(text, L"0.31");
    zrfunc::QuoteItem finer = row;
    finer.item.Deci = row.item.Deci + 1;
    layout.GetCellText(text, again, 0, 4, finer, services, &first, &mark);
    EXPECT_NE(text, mark);

    // The name column is no number: its text is written each time.
    UserReportColInfo::CellTextSource name;
    layout.GetCellText(text, name, 0, 1, row, services, nullptr, nullptr);
    EXPECT_FALSE(name.known);
    layout.GetCellText(text, again, 0, 1, row, services, &name, &mark);
    EXPECT_NE(text, mark);

    // 0 and -0 may be written apart.
    UserReportColInfo::CellTextSource zero = first;
    UserReportColInfo::CellTextSource negative = first;
    zero.value = 0.0;
    negative.value = -0.0;
    EXPECT_TRUE(zero == zero);
    EXPECT_FALSE(zero == negative);
}

TEST_F(UserColumnsTest, SortingThroughTheLayout)
{
    Veko::DynItemData quote;
    std::vector<zrfunc::QuoteItem> rows;
    for (int now : { 30, 10, 20 }) {
        quote.Now = now;
        rows.push_back(columns.Row(2000, L"R" + std::to_wstring(now), quote));
    }
    UserReportColInfo layout;
    layout.AddColumn(1);
    layout.AddColumn(4);
    std::vector<int> order { 0, 1, 2 };
    layout.SortRowsAtPosition(1, rows, order, true);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(layout.sortPosition, 1);
    EXPECT_EQ(layout.sortAscending, 1);
    layout.SortRowsAtPosition(5, rows, order, false);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ(layout.sortPosition, 1);

    std::wstring text;
    layout.GetCellText(text, 0, 4, rows[0]);
    EXPECT_EQ(text, L"0.30");

    std::map<int, zrfunc::OptionTQuoteRow> strikes;
    strikes[300];
    strikes[100];
    strikes[200];
    std::vector<int> keys { 200, 300, 100 };
    layout.SortPairedRowsAtPosition(-1, strikes, keys, false, 0);
    EXPECT_EQ(keys, (std::vector<int> { 300, 200, 100 }));
    EXPECT_EQ(layout.sortPosition, -1);
    layout.SortPairedRowsAtPosition(-1, strikes, keys, true, 0);
    EXPECT_EQ(keys, (std::vector<int> { 100, 200, 300 }));
    layout.SortPairedRowsAtPosition(-2, strikes, keys, false, 0);
    EXPECT_EQ(keys, (std::vector<int> { 100, 200, 300 }));
}

}  // namespace usercolumnstest
