// The column service: the 123 columns with their titles, group settings and default widths
// from the column configuration, and the reader of that configuration.
#include <gtest/gtest.h>

#include <fstream>

#include "boards/ColumnConfig.h"
#include "support/ColumnStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace columnservicetest {

using zrfunctest::ColumnStage;

// GoogleTest builds a new fixture for each test, so every test begins with its own stage and sets
// up the configuration it needs.
class ColumnServiceTest : public testing::Test {
protected:
    ColumnStage columns;
};

TEST_F(ColumnServiceTest, IdsOutsideTheTableGiveEmptyHandles)
{
    auto& service = *columns.columns;
    // The ids run from 0 to 122, so 123 and -1 are the nearest ones outside on either side.
    EXPECT_FALSE(service.GetColumn(123));
    EXPECT_FALSE(service.GetColumn(-1));
    // ASSERT and not EXPECT, because the next lines dereference the handle and a failure must end
    // the test here.
    ASSERT_TRUE(service.GetColumn(0));
    EXPECT_EQ(service.GetColumn(0)->GetName(), L"序");
    EXPECT_EQ(service.GetColumn(93)->GetName(), L"TF012净基差");
    EXPECT_EQ(service.GetColumn(122)->GetName(), L"现手10");
    EXPECT_EQ(service.GetColumn(77)->GetID(), 77);
    EXPECT_EQ(service.GetName(), L"Veko.Platform.Service.ColumnSvc");
}

TEST_F(ColumnServiceTest, GroupsSetKindDecimalsAndFilter)
{
    struct Case {
        int id;
        int kind;
        int decimals;
        int filter;
    };
    // Each row is id, kind, decimals, filter. In these samples the filter is on exactly for kind
    // 1, and three decimals occur with kind 0 (column 104) as well as kind 1 (columns 4 and 112).
    const Case cases[] = {
        { 104, 0, 3, 0 }, { 26, 1, 0, 1 }, { 0, 0, 0, 0 },  { 70, 0, 0, 0 }, { 103, 0, 0, 0 }, { 1, 2, 0, 0 },
        { 107, 2, 0, 0 }, { 4, 1, 3, 1 },  { 112, 1, 3, 1 }, { 57, 1, 0, 1 }, { 122, 1, 0, 1 }, { 35, 2, 0, 0 },
    };
    for (const Case& c : cases) {
        const auto column = columns.columns->GetColumn(c.id);
        ASSERT_TRUE(column) << c.id;
        EXPECT_EQ(column->GetValueKind(), c.kind) << c.id;
        EXPECT_EQ(column->GetDecimals(), c.decimals) << c.id;
        EXPECT_EQ(column->IsFilterEnabled(), c.filter) << c.id;
        // The width is 5 for every group as long as no default widths apply.
        EXPECT_EQ(column->GetWidth(), 5) << c.id;
    }
}

TEST_F(ColumnServiceTest, DefaultWidthsByTitleTheFirstWinning)
{
    struct Case {
        const char* widths;
        int width;
    };
    // Column 4 is titled 最新. Of two entries for it the first wins, 8 and not 12. An entry without
    // a width, one for an unknown title, a width given as text and an object in place of the array
    // all leave it at 5.
    const Case cases[] = {
        { R"([{"ColName":"最新","Width":8},{"ColName":"最新","Width":12}])", 8 },
        { R"([{"ColName":"最新"}])", 5 },
        { R"([{"ColName":"没有的列","Width":9}])", 5 },
        { R"([{"ColName":"最新","Width":"8"}])", 5 },
        { R"({"ColName":"最新","Width":8})", 5 },
    };
    for (const Case& c : cases) {
        columns.UseConfig(std::string(R"({"defaultColWidth":)") + c.widths + "}");
        EXPECT_EQ(columns.columns->GetColumn(4)->GetWidth(), c.width) << c.widths;
        // Column 5 is not named in any case, so it shows that a width reaches only the column
        // whose title matches.
        EXPECT_EQ(columns.columns->GetColumn(5)->GetWidth(), 5) << c.widths;
    }
}

TEST_F(ColumnServiceTest, MissingOrBrokenConfigurationKeepsTheAlternativeTitles)
{
    // Text that does not parse, valid JSON of the wrong kind and an empty file must all end in the
    // same fallbacks.
    for (const char* text : { "not json {", "[1,2]", "" }) {
        columns.UseConfig(text);
        EXPECT_TRUE(zrfunc::DefaultColumnLayouts().isNull()) << text;
        EXPECT_EQ(columns.columns->GetColumn(4)->GetWidth(), 5) << text;
        // This title does not come from the document, so it must survive a document that cannot be
        // used.
        EXPECT_EQ(zrfunc::GetAlternativeTitle(32), L"订货量") << text;
        EXPECT_FLOAT_EQ(zrfunc::ConfigRowHeight(), 1.4f) << text;
        EXPECT_FLOAT_EQ(zrfunc::ConfigWidthRatio(), 1.0f) << text;
    }
    columns.ReloadConfig(L"/nonexistent/ColumnManager.json");
    EXPECT_TRUE(zrfunc::ColumnConfigDocument().isNull());
    EXPECT_EQ(zrfunc::GetAlternativeTitle(20), L"前均");
    // Column 5 has no alternative title, and the lookup answers with an empty string.
    EXPECT_EQ(zrfunc::GetAlternativeTitle(5), L"");

    // A proper document whose members have the wrong types: each value falls back by itself, to
    // 1.4, 1.0 and 5.
    columns.UseConfig(R"({"RowHeight":"tall","WidthRatio":[2],"defaultColWidth":7})");
    EXPECT_FLOAT_EQ(zrfunc::ConfigRowHeight(), 1.4f);
    EXPECT_FLOAT_EQ(zrfunc::ConfigWidthRatio(), 1.0f);
    EXPECT_EQ(columns.columns->GetColumn(4)->GetWidth(), 5);
}

TEST_F(ColumnServiceTest, ImageFilesKeepTheirPlacesWhenALoadFails)
{
    // A 1 x 1 bitmap file of 24 bits.
    const unsigned char bmp[] = { 'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                  0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 255, 0 };
    const auto good = columns.userFolder.Path() / "mark.bmp";
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof(bmp));
    const auto column = columns.columns->GetColumn(98);
    const std::vector<std::wstring> files { L"/nonexistent/missing.bmp", good.wstring() };
    // The result counts the files given, not the images loaded: one of these two cannot be opened.
    EXPECT_EQ(column->SetImageFiles(files), 2);
    ASSERT_EQ(column->GetImages().size(), 2u);
    // The failed file keeps an empty place, so images and file names still pair up by index.
    EXPECT_FALSE(column->GetImages()[0]);
    EXPECT_TRUE(column->GetImages()[1]);
    EXPECT_EQ(column->GetImageFiles(), files);
    // An empty list removes the earlier images.
    EXPECT_EQ(column->SetImageFiles({}), 0);
    EXPECT_TRUE(column->GetImages().empty());
}

TEST_F(ColumnServiceTest, TheStagedConfigurationHoldsTheFuturesLayout)
{
    columns.ReloadConfig(std::wstring(QUOTEFUNC_STAGE_CFG) + L"/UICfg/ColumnManager.json");
    const Json::Value& layouts = zrfunc::DefaultColumnLayouts();
    ASSERT_TRUE(layouts.isArray());
    std::map<std::wstring, Json::Value> byTitle;
    // Indexed by title, so the order of the layouts in the file does not matter. Each count below
    // can only be 0 or 1 and tests presence.
    for (Json::ArrayIndex i = 0; i < layouts.size(); ++i) byTitle[layouts[i][L"TitleID"].asString()] = layouts[i];
    // Must stop the test on failure, since operator[] on the map would otherwise add an empty
    // layout and the later checks would fail confusingly.
    ASSERT_EQ(byTitle.count(L"期货"), 1u);
    EXPECT_EQ(byTitle.count(L"自定义板块"), 1u);
    EXPECT_EQ(byTitle.count(L"T型报价"), 1u);
    const Json::Value& futures = byTitle[L"期货"];
    EXPECT_EQ(futures[L"FixCols"].asInt(), 3);
    std::wstring titles;
    // Joins the titles in file order with a space after each, so one comparison covers both the
    // choice and the order of the eighteen columns. The expected text therefore ends in a space.
    for (Json::ArrayIndex i = 0; i < futures[L"Columns"].size(); ++i) {
        titles += zrfunc::ColumnTitle(futures[L"Columns"][i][L"ColumnID"].asInt()) + L" ";
    }
    EXPECT_EQ(titles, L"序 名称 代码 最新 涨跌 幅度% 买价 买量 卖价 卖量 成交量 持仓量 仓差 开盘 最高 最低 昨结 时间 ");
    EXPECT_FLOAT_EQ(zrfunc::ConfigRowHeight(), 1.4f);
    EXPECT_FLOAT_EQ(zrfunc::ConfigWidthRatio(), 1.0f);
    EXPECT_TRUE(zrfunc::ColumnConfigDocument()[L"VekoReportTitleID"].isArray());
    // 8 and not the fallback 5, which shows that the default widths were read from the staged
    // file.
    EXPECT_EQ(columns.columns->GetColumn(4)->GetWidth(), 8);
}

}  // namespace columnservicetest
