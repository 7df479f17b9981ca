// The quote option cache against the global options: defaults for missing keys and keys of
// other types, the limits, the ranking kinds, the row-marking flags at the start and after a
// change, what a change re-reads and what it leaves, the shipped defaults tree, and the save.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "options/GlobalOptionSvc.h"
#include "sdk/json/json_helpers.h"
#include "shell/QuoteOptions.h"
#include "support/QuoteOptionTrees.h"

namespace quoteoptionstest {

using frametest::Handle;
using zrfunctest::QuoteOptionTrees;
namespace z = zrfunc;

// The cached options are namespace-level variables of zrfunc and outlive a single test, so the
// reset runs both before and after each one. Without it, a value loaded by one test, or the mark
// that a load has already run, would reach the next.
class QuoteOptions : public testing::Test {
protected:
    QuoteOptions() { z::ResetQuoteOptionsForTesting(); }
    ~QuoteOptions() override { z::ResetQuoteOptionsForTesting(); }

    // LoadQuoteOptions does its work once and then returns early until the cache is reset. A test
    // that changes the tree and wants a fresh start has to come through here; a bare second load
    // would leave the previous case's values in place.
    void LoadAgain()
    {
        z::ResetQuoteOptionsForTesting();
        z::LoadQuoteOptions();
    }

    // Members are initialised in the order of declaration: the stage has to exist before the
    // option trees are added to it, and q can only be bound once the trees are there.
    frametest::ShellStage stage;
    Handle<QuoteOptionTrees> options { stage.Add<QuoteOptionTrees>() };
    // Bound once to the section inside the working tree. Assigning to q changes that section in
    // place, but replacing options->tree as a whole leaves q referring to the old one, so tests
    // that do this go back to options->tree or call Quote() again.
    Json::Value& q { options->Quote() };
};

using RankingMap = std::map<std::wstring, int>;
// Copies the kinds into an ordinary map, so a comparison checks names and numbers only. The order
// that RankingKinds itself keeps shows in CurrentRankingKind, which takes the number of the first
// entry.
RankingMap Rankings() { return { z::RankingKinds.begin(), z::RankingKinds.end() }; }

// These are the values after a load that found nothing usable, not those before any load:
// FontMaxHeight is 50 here but 0 until a load has run. The trace adds the name of the calling case
// to a failure.
void ExpectDefaults(const char* where)
{
    SCOPED_TRACE(where);
    EXPECT_TRUE(z::EnablePointOrder);
    EXPECT_EQ(z::SelectedRowMode, 0);
    EXPECT_TRUE(z::UnderlineSelectedRow);
    EXPECT_FALSE(z::FillSelectedRow);
    EXPECT_FALSE(z::FrameSelectedRow);
    EXPECT_TRUE(z::UseSystemTimeZone);
    EXPECT_EQ(z::SelectedRowEnlarge, 0);
    EXPECT_EQ(z::LocateBlocksFirst, L"");
    EXPECT_TRUE(z::DoubleClickOpensChart);
    EXPECT_EQ(z::MouseWheelAction, 0);
    EXPECT_TRUE(z::HighlightLimitPrices);
    EXPECT_FALSE(z::ShowShortNames);
    EXPECT_EQ(z::TabTypeNames, L"传统,常规,层级");
    // The default is 1, while a cache that was never loaded holds 0, so this also tells whether
    // the load ran.
    EXPECT_EQ(z::LastTabType, 1);
    EXPECT_EQ(z::MaxLinkageGroups, 20);
    EXPECT_EQ(z::HKDerivativesNoPrompt, 0);
    EXPECT_EQ(z::HKDerivativesPromptText, L"账号的登录区域不支持查看此交易所数据。如有问题，\r请联系期货公司。");
    EXPECT_FALSE(z::ShowGridLines);
    EXPECT_EQ(z::FontZoomStep, 2);
    EXPECT_EQ(z::FontMaxHeight, 50);
    EXPECT_TRUE(z::ShowAddAlarmMenu);
    EXPECT_TRUE(z::FlashOnChange);
    EXPECT_EQ(z::HotRankRefreshSeconds, 10);
    EXPECT_EQ(z::DefaultSpreadMarkets, L"2300,2000,2200,2400");
    EXPECT_EQ(z::PriceChangeMode, 1);
    EXPECT_EQ(Rankings(), (RankingMap { { L"国内期货", 810 }, { L"外盘期货", 820 } }));
    // The number of the first ranking in name order: 国 (U+56FD) sorts before 外 (U+5916), so 810 is
    // chosen and not 820.
    EXPECT_EQ(z::CurrentRankingKind, 810);
    EXPECT_TRUE(z::MultiLevelTabDefaultBlocks.isNull());
    EXPECT_EQ(z::DefaultBlocks, L"SYSBLK_SHSE_上证A股,SYSBLK_SZSE_深证A股,SYSBLK_SHFE_ALL,SYSBLK_DLCE_ALL,"
                                L"SYSBLK_CZCE_ALL,SYSBLK_ZJS_ALL");
}

// Three stages of bad input, each followed by the same full check: no section at all, sections
// that are not objects, and proper sections whose members have the wrong types. A wrong type must
// count as a missing key and must not be converted.
TEST_F(QuoteOptions, MissingKeysSectionsOfOtherTypesAndMembersOfOtherTypesGiveTheDefaults)
{
    options->tree = Json::Value(Json::objectValue);
    z::LoadQuoteOptions();
    ExpectDefaults("no section");

    // The working section is now an array and the shipped one a number, so neither can be searched
    // by key. The load has to notice this before it looks for members.
    options->tree[L"行情配置"] = Json::Value(Json::arrayValue);
    options->defaults[L"行情配置"] = 7;
    LoadAgain();
    ExpectDefaults("sections of another type");

    // Every key present with a value of another JSON type: numbers where booleans or texts
    // belong, booleans where numbers belong.
    Json::Value wrong(Json::objectValue);
    // A reader that converted 1 to a boolean would go unnoticed where the default is true. The
    // grid lines and the short names default to false, so these are the booleans that would expose
    // it.
    for (const wchar_t* key : { L"系统.报价列表开启点价下单", L"报价/期权报价界面双击或回车切换走势/K线",
                                L"内容窗口.报价.涨跌停时高亮显示", L"内容窗口.报价.合约名称显示短名称*",
                                L"内容窗口.报价.显示网格线", L"报价界面右键是否显示加入预警菜单",
                                L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显",
                                L"内容窗口.报价.品种板块定位优先从以下指定版块查找", L"内容窗口.报价.页签类型",
                                L"内容窗口.跨期套利报价.默认跨期套利市场" })
        wrong[key] = 1;
    // Converted, true would become 1. Most of these defaults differ from 1, such as 20 for the
    // linkage groups and 50 for the font height, so a conversion would show. The last tab type and
    // the price change mode default to 1 and cannot show it.
    for (const wchar_t* key : { L"内容窗口.报价.选中行选择", L"系统.系统时区", L"内容窗口.报价.选中行买一卖一字体放大",
                                L"内容窗口.报价.鼠标滚轮滚动时操作", L"内容窗口.报价.上次选中页签类型", L"联动分组最大个数",
                                L"报价界面.文字字体增大步长", L"报价界面.文字字体最大高度", L"热点排名.刷新时间",
                                L"内容窗口.公共参数.合约计算涨跌方式" })
        wrong[key] = true;
    wrong[L"热点排名.排名种类"] = L"国内期货";
    options->tree = Json::Value(Json::objectValue);
    options->tree[L"行情配置"] = wrong;
    // The two Hong Kong keys sit at the root of the tree, beside the section, and are spoiled
    // separately: a boolean for the number and a number for the text.
    options->tree[L"香港衍生品权限不再提示"] = true;
    options->tree[L"香港衍生品权限提示文字"] = 3;
    options->defaults = Json::Value(Json::objectValue);
    // The shipped default is unusable too, which leaves the block list built into the code as the
    // last resort.
    options->defaults[L"行情配置"][L"内容窗口.报价.默认版块"] = 5;
    LoadAgain();
    ExpectDefaults("members of other types");
}

// Each value differs from its default, so a key that is misspelt or read from the wrong tree shows
// up as a default in the checks below.
TEST_F(QuoteOptions, EveryValueIsReadFromItsKey)
{
    q[L"系统.报价列表开启点价下单"] = false;
    // One number drives three flags: 1 fills the row, 2 frames it, 3 does both and 0 underlines
    // it. With 3, fill and frame come out true and the underline false.
    q[L"内容窗口.报价.选中行选择"] = 3;
    // Stored as a number but cached as a boolean: 0 turns the system time zone off.
    q[L"系统.系统时区"] = 0;
    q[L"内容窗口.报价.选中行买一卖一字体放大"] = 2;
    q[L"内容窗口.报价.品种板块定位优先从以下指定版块查找"] = L"SYSBLK_SHFE_ALL";
    q[L"报价/期权报价界面双击或回车切换走势/K线"] = false;
    q[L"内容窗口.报价.鼠标滚轮滚动时操作"] = 1;
    q[L"内容窗口.报价.涨跌停时高亮显示"] = false;
    q[L"内容窗口.报价.合约名称显示短名称*"] = true;
    q[L"内容窗口.报价.页签类型"] = L"传统";
    q[L"内容窗口.报价.上次选中页签类型"] = 2;
    q[L"联动分组最大个数"] = 5;
    q[L"内容窗口.报价.显示网格线"] = true;
    q[L"报价界面.文字字体增大步长"] = 3;
    q[L"报价界面.文字字体最大高度"] = 40.7;  // a real number is a number, truncated
    q[L"报价界面右键是否显示加入预警菜单"] = false;
    q[L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显"] = false;
    q[L"热点排名.刷新时间"] = 30;
    q[L"内容窗口.跨期套利报价.默认跨期套利市场"] = L"2000";
    q[L"内容窗口.公共参数.合约计算涨跌方式"] = 2;
    options->tree[L"香港衍生品权限不再提示"] = 1;
    options->tree[L"香港衍生品权限提示文字"] = L"不支持";
    // Only the shipped tree is asked for these two.
    q[L"内容窗口.报价.默认版块"] = L"user's";
    q[L"内容窗口.报价.多级页签默认版块"] = L"user's";
    options->defaults[L"行情配置"][L"内容窗口.报价.默认版块"] = L"SYSBLK_A";
    // This value is an object keyed by tab type name. It is cached as JSON and looked up by name,
    // unlike the plain text of the single-level default blocks.
    options->defaults[L"行情配置"][L"内容窗口.报价.多级页签默认版块"][L"传统"] = L"SYSBLK_B";

    z::LoadQuoteOptions();
    EXPECT_FALSE(z::EnablePointOrder);
    EXPECT_EQ(z::SelectedRowMode, 3);
    EXPECT_TRUE(z::FillSelectedRow);
    EXPECT_TRUE(z::FrameSelectedRow);
    EXPECT_FALSE(z::UnderlineSelectedRow);
    EXPECT_FALSE(z::UseSystemTimeZone);
    EXPECT_EQ(z::SelectedRowEnlarge, 2);
    EXPECT_EQ(z::LocateBlocksFirst, L"SYSBLK_SHFE_ALL");
    EXPECT_FALSE(z::DoubleClickOpensChart);
    EXPECT_EQ(z::MouseWheelAction, 1);
    EXPECT_FALSE(z::HighlightLimitPrices);
    EXPECT_TRUE(z::ShowShortNames);
    EXPECT_EQ(z::TabTypeNames, L"传统");
    EXPECT_EQ(z::LastTabType, 2);
    EXPECT_EQ(z::MaxLinkageGroups, 5);
    EXPECT_EQ(z::HKDerivativesNoPrompt, 1);
    EXPECT_EQ(z::HKDerivativesPromptText, L"不支持");
    EXPECT_TRUE(z::ShowGridLines);
    EXPECT_EQ(z::FontZoomStep, 3);
    EXPECT_EQ(z::FontMaxHeight, 40);
    EXPECT_FALSE(z::ShowAddAlarmMenu);
    EXPECT_FALSE(z::FlashOnChange);
    EXPECT_EQ(z::HotRankRefreshSeconds, 30);
    EXPECT_EQ(z::DefaultSpreadMarkets, L"2000");
    EXPECT_EQ(z::PriceChangeMode, 2);
    EXPECT_EQ(z::DefaultBlocks, L"SYSBLK_A");
    EXPECT_EQ(JsonGetMember(z::MultiLevelTabDefaultBlocks, L"传统").asString(), L"SYSBLK_B");
    // One load fetches the working tree once and the shipped tree once and reads every key from
    // them, instead of asking the service again for each key.
    EXPECT_EQ(options->workingReferences, 1);
    EXPECT_EQ(options->defaultReferences, 1);
}

TEST_F(QuoteOptions, LinkageGroupsAndTheRootKeys)
{
    // A count must be at least 1 to be taken as it stands. Zero and negative counts fall back to
    // 20, the same value a missing key gives, so 0 becomes 20 while 1 stays 1.
    const std::pair<Json::Value, int> groups[] = { { 0, 20 }, { -3, 20 }, { 5, 5 }, { 1, 1 } };
    for (const auto& [value, expected] : groups) {
        q[L"联动分组最大个数"] = value;
        LoadAgain();
        EXPECT_EQ(z::MaxLinkageGroups, expected) << value.toFastString();
    }

    // Inside the section the root keys are not seen.
    q[L"香港衍生品权限不再提示"] = 1;
    q[L"香港衍生品权限提示文字"] = L"inside";
    LoadAgain();
    EXPECT_EQ(z::HKDerivativesNoPrompt, 0);
    EXPECT_NE(z::HKDerivativesPromptText, L"inside");
}

// The list is read as pairs of name and number. If no usable pair remains, the two default
// rankings are put in, so a load never leaves the kinds empty.
TEST_F(QuoteOptions, RankingKinds)
{
    struct Case {
        const char* what;
        Json::Value list;
        RankingMap expected;
        int current;
    };
    auto entry = [](Json::Value name, Json::Value number) {
        Json::Value pair(Json::arrayValue);
        pair.append(name);
        pair.append(number);
        return pair;
    };
    auto list = [](std::initializer_list<Json::Value> entries) {
        Json::Value array(Json::arrayValue);
        for (const Json::Value& e : entries) array.append(e);
        return array;
    };
    Json::Value single(Json::arrayValue);
    // A name without a number. The entry is skipped, and as the only one in its list it brings
    // back the defaults.
    single.append(L"X");
    Json::Value longer = entry(L"B", 7);
    longer.append(L"ignored");
    const RankingMap defaults { { L"国内期货", 810 }, { L"外盘期货", 820 } };
    // In the duplicate case A is first 1, the bare 3 is skipped, A becomes 2, and the
    // three-element entry gives B its 7; the current kind is then 2, from A. In the UTF-16 case
    // U+20000 starts with the unit D840, which is below FF01, so its number 2 is current.
    // Comparing whole code points would put U+FF01 first and give 1.
    const Case cases[] = {
        { "two entries", list({ entry(L"外盘期货", 820), entry(L"A", 5) }), { { L"A", 5 }, { L"外盘期货", 820 } }, 5 },
        { "a single-element entry", list({ single }), defaults, 810 },
        { "empty", Json::Value(Json::arrayValue), defaults, 810 },
        { "not a list", Json::Value(Json::objectValue), defaults, 810 },
        { "a later duplicate wins, longer entries count, non-arrays are skipped",
          list({ entry(L"A", 1), Json::Value(3), entry(L"A", 2), longer }), { { L"A", 2 }, { L"B", 7 } }, 2 },
        // In UTF-16 a character beyond the basic plane (a surrogate pair) sorts before U+FF01.
        { "UTF-16 order", list({ entry(L"！", 1), entry(L"\U00020000", 2) }), { { L"！", 1 }, { L"\U00020000", 2 } }, 2 },
    };
    for (const Case& c : cases) {
        q[L"热点排名.排名种类"] = c.list;
        LoadAgain();
        EXPECT_EQ(Rankings(), c.expected) << c.what;
        EXPECT_EQ(z::CurrentRankingKind, c.current) << c.what;
    }

    // The subscript inserts a zero entry for a new name.
    EXPECT_EQ(z::RankingKinds[L"新"], 0);
    // Two entries are left from the last case and the lookup above added a third. Code that only
    // wants to read a kind should therefore search for it and not use the subscript.
    EXPECT_EQ(z::RankingKinds.size(), 3u);
}

// The load and the refresh both turn the mode into flags. They agree for modes 0 to 3 and differ
// for numbers outside that range, so each path is checked on its own.
TEST_F(QuoteOptions, RowMarkingFlagsAtTheStartAndAfterAChange)
{
    struct Flags {
        bool fill, frame, underline;
        bool operator==(const Flags&) const = default;
    };
    // A function and not a stored value, because the flags have to be read again after each load
    // and each refresh.
    auto now = [] { return Flags { z::FillSelectedRow, z::FrameSelectedRow, z::UnderlineSelectedRow }; };
    const std::pair<int, Flags> modes[] = {
        { 0, { false, false, true } },
        { 1, { true, false, false } },
        { 2, { false, true, false } },
        { 3, { true, true, false } },
    };
    for (const auto& [mode, flags] : modes) {
        q[L"内容窗口.报价.选中行选择"] = mode;
        LoadAgain();
        EXPECT_TRUE(now() == flags) << "start, mode " << mode;
        z::RefreshQuoteOptions();
        EXPECT_TRUE(now() == flags) << "refresh, mode " << mode;
    }

    // The load sets flags only for a known mode, so the underline from the reset state survives.
    // The refresh leaves all three false, and the selected row then has no marking. Folding the
    // two paths into one would change one of these results.
    for (const int outside : { 7, -1 }) {
        q[L"内容窗口.报价.选中行选择"] = outside;
        LoadAgain();
        EXPECT_TRUE(now() == (Flags { false, false, true })) << "the start keeps the initial flags, " << outside;
        z::RefreshQuoteOptions();
        EXPECT_TRUE(now() == (Flags { false, false, false })) << "a change clears them, " << outside;
    }
}

// Runs in three steps: a load, a change of every option followed by a second load that must do
// nothing, and a refresh that must update some values and leave others alone.
TEST_F(QuoteOptions, TheStartReadsOnceAndAChangeReReadsOnlyTheChangeableValues)
{
    // The number 40 differs from the default of 50 and from the later 90, so a kept value cannot
    // be confused with either.
    q[L"报价界面.文字字体最大高度"] = 40;
    q[L"内容窗口.报价.显示网格线"] = false;
    q[L"热点排名.排名种类"] = Json::Value(Json::arrayValue);
    z::LoadQuoteOptions();
    ASSERT_EQ(z::FontMaxHeight, 40);

    // Everything changes in the options.
    Json::Value changed(Json::objectValue);
    changed[L"系统.报价列表开启点价下单"] = false;
    changed[L"内容窗口.报价.选中行选择"] = 1;
    changed[L"系统.系统时区"] = 0;
    changed[L"内容窗口.报价.选中行买一卖一字体放大"] = 3;
    changed[L"内容窗口.报价.品种板块定位优先从以下指定版块查找"] = L"X";
    changed[L"报价/期权报价界面双击或回车切换走势/K线"] = false;
    changed[L"内容窗口.报价.鼠标滚轮滚动时操作"] = 2;
    changed[L"内容窗口.报价.涨跌停时高亮显示"] = false;
    changed[L"内容窗口.报价.合约名称显示短名称*"] = true;
    changed[L"内容窗口.报价.页签类型"] = L"层级";
    changed[L"内容窗口.报价.上次选中页签类型"] = 3;
    changed[L"联动分组最大个数"] = 7;
    changed[L"内容窗口.报价.显示网格线"] = true;
    changed[L"报价界面.文字字体增大步长"] = 9;
    changed[L"报价界面.文字字体最大高度"] = 90;
    changed[L"报价界面右键是否显示加入预警菜单"] = false;
    changed[L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显"] = false;
    changed[L"热点排名.刷新时间"] = 5;
    changed[L"内容窗口.跨期套利报价.默认跨期套利市场"] = L"X";
    changed[L"内容窗口.公共参数.合约计算涨跌方式"] = 0;
    // Subscripts on an empty value build the nested arrays as they go, giving a list with the
    // single pair A and 1.
    changed[L"热点排名.排名种类"][0][0] = L"A";
    changed[L"热点排名.排名种类"][0][1] = 1;
    // Replaces the section's content in the working tree directly. The cache is not told, so it
    // keeps the old values until a refresh is called.
    q = changed;
    options->tree[L"香港衍生品权限不再提示"] = 1;
    options->tree[L"香港衍生品权限提示文字"] = L"X";

    z::LoadQuoteOptions();
    EXPECT_EQ(z::FontMaxHeight, 40) << "a second start read does nothing";
    EXPECT_FALSE(z::ShowGridLines);
    // The count is still 1: the second load returned before asking the service for the tree.
    EXPECT_EQ(options->workingReferences, 1);

    z::RefreshQuoteOptions();
    // Re-read.
    EXPECT_FALSE(z::EnablePointOrder);
    EXPECT_EQ(z::SelectedRowMode, 1);
    EXPECT_TRUE(z::FillSelectedRow);
    EXPECT_EQ(z::SelectedRowEnlarge, 3);
    EXPECT_EQ(z::MouseWheelAction, 2);
    EXPECT_FALSE(z::HighlightLimitPrices);
    EXPECT_TRUE(z::ShowShortNames);
    EXPECT_EQ(z::TabTypeNames, L"层级");
    EXPECT_EQ(z::LastTabType, 3);
    // Only one of the two root keys is re-read. The no-prompt number follows the change, while the
    // prompt text further down stays as loaded.
    EXPECT_EQ(z::HKDerivativesNoPrompt, 1);
    // Grid lines and the last tab type are also changed in memory and written back by the save. A
    // refresh takes them from the options again, so a change that was not saved before it is lost.
    EXPECT_TRUE(z::ShowGridLines);
    EXPECT_FALSE(z::FlashOnChange);
    EXPECT_EQ(z::HotRankRefreshSeconds, 5);
    EXPECT_EQ(z::PriceChangeMode, 0);
    // Kept as the start read them.
    EXPECT_TRUE(z::UseSystemTimeZone);
    EXPECT_EQ(z::LocateBlocksFirst, L"");
    EXPECT_TRUE(z::DoubleClickOpensChart);
    // The options now say 7, which would be a valid count, but the 20 from the start stays until
    // the cache is reset.
    EXPECT_EQ(z::MaxLinkageGroups, 20);
    EXPECT_NE(z::HKDerivativesPromptText, L"X");
    EXPECT_EQ(z::FontZoomStep, 2);
    EXPECT_EQ(z::FontMaxHeight, 40);
    EXPECT_TRUE(z::ShowAddAlarmMenu);
    EXPECT_EQ(z::DefaultSpreadMarkets, L"2300,2000,2200,2400");
    EXPECT_EQ(Rankings(), (RankingMap { { L"国内期货", 810 }, { L"外盘期货", 820 } }));
    EXPECT_EQ(z::CurrentRankingKind, 810);
}

// Load, refresh and save must each cope with a missing service. The load still counts as done
// afterwards, even though it read nothing.
TEST_F(QuoteOptions, WithoutTheServiceTheInitialStateStaysAndTheStartIsNotRepeated)
{
    stage.Remove(options);
    z::LoadQuoteOptions();
    z::RefreshQuoteOptions();
    z::SaveReportViewOptions();
    EXPECT_TRUE(z::EnablePointOrder);
    EXPECT_TRUE(z::UnderlineSelectedRow);
    // This is the state before any load and not the set of defaults: highlighting and flashing are
    // off and the font sizes are 0, where a load without keys would give true, 2 and 50. Code that
    // runs without a completed load sees these values.
    EXPECT_FALSE(z::HighlightLimitPrices);
    EXPECT_FALSE(z::FlashOnChange);
    EXPECT_EQ(z::LastTabType, 0);
    EXPECT_EQ(z::MaxLinkageGroups, 0);
    EXPECT_EQ(z::FontZoomStep, 0);
    EXPECT_EQ(z::FontMaxHeight, 0);
    EXPECT_EQ(z::HotRankRefreshSeconds, 10);
    EXPECT_EQ(z::PriceChangeMode, 1);
    EXPECT_EQ(z::TabTypeNames, L"");
    EXPECT_TRUE(z::RankingKinds.empty());
    EXPECT_EQ(z::CurrentRankingKind, 0);

    // The service that comes later is only asked by a change.
    stage.registry->RegisterAPI(options);
    q[L"报价界面.文字字体最大高度"] = 40;
    q[L"内容窗口.报价.显示网格线"] = true;
    // The earlier attempt used up the one start read, so the font height stays 0 although the
    // options now hold 40. Only the refreshed values, such as the grid lines, can still arrive.
    z::LoadQuoteOptions();
    EXPECT_EQ(z::FontMaxHeight, 0);
    z::RefreshQuoteOptions();
    EXPECT_TRUE(z::ShowGridLines);
    EXPECT_EQ(z::FontMaxHeight, 0);
    // The save made while the service was missing is dropped, not kept and repeated when the
    // service appears.
    EXPECT_EQ(options->saves, 0);
}

// The save merges two cached values into the existing section. Three things are checked: the
// neighbours inside the section, a key outside it, and a section that is not an object.
TEST_F(QuoteOptions, SaveWritesTheTwoKeysIntoTheSectionAndKeepsTheRest)
{
    options->tree[L"其他"] = 1;
    q[L"内容窗口.报价.鼠标滚轮滚动时操作"] = 2;
    z::LoadQuoteOptions();
    // The save writes what the cache holds, so the variables are changed here and the tree is left
    // alone.
    z::ShowGridLines = true;
    z::LastTabType = 3;
    z::SaveReportViewOptions();
    ASSERT_EQ(options->saves, 1);
    EXPECT_EQ(options->tree[L"其他"], Json::Value(1));
    // The save replaced the tree.
    const Json::Value& saved = options->Quote();
    EXPECT_EQ(JsonGetMember(saved, L"内容窗口.报价.鼠标滚轮滚动时操作"), Json::Value(2));
    EXPECT_EQ(JsonGetMember(saved, L"内容窗口.报价.显示网格线"), Json::Value(true));
    EXPECT_EQ(JsonGetMember(saved, L"内容窗口.报价.上次选中页签类型"), Json::Value(3));

    // A section of another type has nothing to keep.
    options->tree[L"行情配置"] = 5;
    // The number 5 cannot hold members, so the section is written anew as an object instead of
    // being merged.
    z::SaveReportViewOptions();
    EXPECT_EQ(JsonGetMember(options->tree[L"行情配置"], L"内容窗口.报价.显示网格线"), Json::Value(true));
}

// ZRSvc's option service over a user folder: the save reaches the option file, and the next
// start, over the same folder, reads the toggled value.
TEST_F(QuoteOptions, TheToggledGridLinesReachTheOptionFileAndTheNextStart)
{
    // The fake has to leave the registry so that the real service is the one found under the
    // option interface.
    stage.Remove(options);
    frametest::ScratchFolder user("quote_options_user");
    const std::wstring folder = user.Path().wstring();
    // The last tab type is left out on purpose of the check at the end: it can only get into the
    // file through the save.
    user.Write("UICfg/GlobalOptions.json",
               R"({"行情配置": {"内容窗口.报价.显示网格线": false, "内容窗口.报价.鼠标滚轮滚动时操作": 1}})");
    // Each call stands for a program start over the same folder. The service is started before it
    // is registered, so a load never finds one that has not been started.
    auto start = [&] {
        Handle<Veko::Platform::GlobalOptionSvc> service(new Veko::Platform::GlobalOptionSvc([folder] { return folder; }));
        service->OnStart();
        stage.registry->RegisterAPI(service);
        return service;
    };

    auto first = start();
    z::LoadQuoteOptions();
    ASSERT_FALSE(z::ShowGridLines);
    ASSERT_EQ(z::MouseWheelAction, 1);
    z::ShowGridLines = !z::ShowGridLines;
    z::SaveReportViewOptions();
    stage.Remove(first);

    auto second = start();
    // The cache still counts as loaded from the first service. Without the reset, the toggled
    // value in memory would pass the check without the file being read.
    LoadAgain();
    EXPECT_TRUE(z::ShowGridLines);
    EXPECT_EQ(z::LastTabType, 1);
    EXPECT_EQ(z::MouseWheelAction, 1);
    const Json::Value saved = second->GetOptions(Json::Value(false));
    // The file had no such key at first. The load supplied the default 1, the save wrote it out,
    // and the second service read it back.
    EXPECT_EQ(JsonGetMember(JsonGetMember(saved, L"行情配置"), L"内容窗口.报价.上次选中页签类型"), Json::Value(1));
    stage.Remove(second);
}

}  // namespace quoteoptionstest
