// The indicator tree's grouping: over a table of engine records (the edge cases the engine
// cannot be made to hold) and over the shipped formula catalogue in the real engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "charts/trendindex/IndicatorGroups.h"
#include "platform/codec.h"
#include "qrcalc/CalcInterface.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace indicator_groups_test {

using Titles = std::map<std::wstring, std::wstring>;

std::string Gbk(const wchar_t* text) { return platform::WideToGbk(text); }

tag_INDEXINFO Record(int group, const wchar_t* name, const wchar_t* title, int listed = 1, int place = 1, int flags = 0)
{
    tag_INDEXINFO info;
    std::memset(&info, 0, sizeof info);
    info.listed = static_cast<std::uint16_t>(listed);
    info.group = static_cast<std::uint16_t>(group);
    const std::string gbkName = Gbk(name);
    const std::string gbkTitle = Gbk(title);
    std::memcpy(info.name, gbkName.data(), std::min(gbkName.size(), sizeof info.name));
    std::memcpy(info.desc, gbkTitle.data(), std::min(gbkTitle.size(), sizeof info.desc));
    info.place = static_cast<std::uint16_t>(place);
    info.flags = static_cast<std::uint16_t>(flags);
    return info;
}

// A catalogue of kind-1 groups (id = 10 + position) and records numbered from 1; gaps are null.
struct TableCatalogue {
    std::vector<std::string> groups;
    std::vector<tag_INDEXINFO> records;
    std::vector<bool> gaps;
    int countReads { 0 };
    std::function<int(int reads)> count;  // the index count on each read, else the records'

    IndicatorCatalogueSource Source()
    {
        IndicatorCatalogueSource source;
        source.groupNum = [this](short kind) { return kind == 1 ? static_cast<int>(groups.size()) : 0; };
        source.groupId = [](short, int position) { return 10 + position; };
        source.groupName = [this](short, int position) {
            return position < static_cast<int>(groups.size()) ? groups[position].c_str() : nullptr;
        };
        source.indexCount = [this] {
            ++countReads;
            return count ? count(countReads) : static_cast<int>(records.size());
        };
        source.indexInfo = [this](int number) -> const tag_INDEXINFO* {
            if (number < 1 || number > static_cast<int>(records.size())) return nullptr;
            if (number - 1 < static_cast<int>(gaps.size()) && gaps[number - 1]) return nullptr;
            return &records[number - 1];
        };
        return source;
    }
};

TableCatalogue SampleCatalogue()
{
    TableCatalogue table;
    table.groups = { Gbk(L"主图"), Gbk(L"趋势"), Gbk(L"趋势"), Gbk(L"摆动") };
    table.records = {
        Record(10, L"PLAIN", L"普通"),
        Record(11, L"MA", L"移动平均线"),
        Record(11, L"MACD", L"平滑异同移动平均线"),
        Record(11, L"套利分析", L"套利"),
        Record(12, L"KDJ", L"随机指标"),
        Record(11, L"FLAGGED", L"标记", 1, 1, 0x10),
        Record(11, L"HIDDEN4", L"隐藏", 1, 1, 0x04),
        Record(12, L"MAINGRAPH", L"主图", 1, 2),
        Record(12, L"UNLISTED", L"不列", 2),
        Record(99, L"ORPHAN", L"无组"),
    };
    return table;
}

TEST(IndicatorGroups, ListedSubGraphIndicatorsGroupUnderMergedNames)
{
    TableCatalogue table = SampleCatalogue();
    const IndicatorGroupMap groups = BuildIndicatorGroups(table.Source());
    const IndicatorGroupMap expected {
        { L"主图", Titles { { L"PLAIN", L"普通" } } },
        { L"趋势", Titles { { L"KDJ", L"随机指标" }, { L"MA", L"移动平均线" }, { L"MACD", L"平滑异同移动平均线" } } },
    };
    EXPECT_EQ(groups, expected);
}

TEST(IndicatorGroups, EmptyOrOddCatalogues)
{
    // No kind-1 groups, or a count below zero.
    for (const int count : { 0, -1, -5 }) {
        TableCatalogue table = SampleCatalogue();
        IndicatorCatalogueSource source = table.Source();
        source.groupNum = [count](short) { return count; };
        EXPECT_TRUE(BuildIndicatorGroups(source).empty()) << count;
        EXPECT_EQ(table.countReads, 0);
    }

    // Gaps and numbers past the count are skipped; a null group name is an empty one.
    TableCatalogue gappy = SampleCatalogue();
    gappy.gaps = { true, false, true };
    gappy.count = [&](int) { return static_cast<int>(gappy.records.size()) + 3; };
    IndicatorGroupMap groups = BuildIndicatorGroups(gappy.Source());
    EXPECT_EQ(groups.count(L"主图"), 0u);
    EXPECT_EQ(groups[L"趋势"], (Titles { { L"KDJ", L"随机指标" }, { L"MA", L"移动平均线" } }));
}

TEST(IndicatorGroups, TheCountIsReadAgainAfterEveryIndex)
{
    // The catalogue shrinks to one record during the first group's walk.
    TableCatalogue table = SampleCatalogue();
    table.count = [&](int reads) { return reads <= 2 ? static_cast<int>(table.records.size()) : 1; };
    const IndicatorGroupMap groups = BuildIndicatorGroups(table.Source());
    EXPECT_EQ(groups, (IndicatorGroupMap { { L"主图", Titles { { L"PLAIN", L"普通" } } } }));
    EXPECT_GT(table.countReads, 4) << "once per index and group";
}

TEST(IndicatorGroups, UnterminatedTextsAreCutAtTheirFields)
{
    TableCatalogue table;
    table.groups = { Gbk(L"趋势") };
    tag_INDEXINFO info = Record(10, L"", L"");
    std::memset(info.name, 'N', sizeof info.name);
    std::memset(info.desc, 'T', sizeof info.desc);
    info.code[0] = 'X';  // right behind the name
    table.records = { info };
    const IndicatorGroupMap groups = BuildIndicatorGroups(table.Source());
    ASSERT_EQ(groups.size(), 1u);
    const Titles& titles = groups.at(L"趋势");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles.begin()->first, std::wstring(17, L'N'));
    EXPECT_EQ(titles.begin()->second, std::wstring(51, L'T'));
}

// The real engine over the shipped indicators and the pane tests' own ones.
TEST(IndicatorGroups, TheShippedCatalogueGroupsItsSubGraphIndicators)
{
    trendindextest::Stage();
    const IndicatorGroupMap groups = BuildIndicatorGroups();
    ASSERT_TRUE(groups.count(L"趋势指标")) << "shipped groups";
    const Titles& trend = groups.at(L"趋势指标");
    EXPECT_EQ(trend.at(L"MACD"), L"平滑异同移动平均线");
    EXPECT_EQ(trend.at(L"DMI"), L"趋向指标");
    EXPECT_TRUE(trend.count(L"TFIVE")) << "a user indicator of the group";
    const Titles& swing = groups.at(L"超买超卖");
    EXPECT_EQ(swing.at(L"KDJ"), L"随机指标");
    EXPECT_EQ(swing.at(L"WR"), L"威廉指标");
    // Main-graph indicators are not offered; so no group holds MA, and the main group, which
    // has only such, is absent.
    EXPECT_EQ(groups.count(L"主图指标"), 0u);
    for (const auto& [group, titles] : groups) {
        EXPECT_EQ(titles.count(L"MA"), 0u) << platform::WideToUtf8(group);
        EXPECT_EQ(titles.count(L"套利分析"), 0u);
    }
}

}  // namespace indicator_groups_test
