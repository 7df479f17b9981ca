// The time-sharing chart's element messages that choose its contract, day and overlays: the
// variety's main contract (10061 and 1029) over a block of the quote fake, the history day
// (9999) through the container's string table, a market's names read again (1030), the
// overlay choice (10021) answered by the instruction fake, the view count (10022), the
// periodic reload (10060), the page's restore in a multi window (10000) and the alarm line
// without a trade-line manager (1031).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "charts/common/MainContractChoice.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/winuser.h"
#include "sdk/kernel/ContainerAccess.h"
#include "trend_following_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_following_test {

using namespace trend_following_world;

class TrendFollowingTest : public testing::Test, public FollowingFixture {
protected:
    void SetUp() override
    {
        rb2701 = STKPTR(2000, L"rb2701");
        rb2710 = STKPTR(2000, L"rb2710");
        for (const STKPTR& stock : { rb2701, rb2710 })
            follow->Item(stock, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
        Block(L"RB_BLOCK", { rb2701, rb, rb2710, STKPTR(2000, L"cu2705") });
        MakeChart();
    }
    // Follows the variety through 10061 from the page's data.
    void Follow(const wchar_t* extra = L"")
    {
        unit->SetData(Parsed(std::wstring(LR"j({"MaxStock": {"Block": "RB_BLOCK", "Prefix": "rb"})j") + extra + L"}"));
        chart->OnMsg(10061, nullptr, 0, 0);
    }
    Json::Value Remembered() { return world.options->tree[L"品种主力"]; }

    STKPTR rb2701;
    STKPTR rb2710;
};

TEST_F(TrendFollowingTest, TheBusiestCandidateWinsAndAnEqualLaterOneDoesNot)
{
    chart->ChangeStock(index, VirDate());
    follow->Quote(rb2701, 100, 50);
    follow->Quote(rb, 100, 200);
    follow->Quote(rb2710, 250, 50);
    Follow();
    ASSERT_EQ(chart->m_mainCandidates.size(), 3u) << "codes starting with the prefix";
    EXPECT_TRUE(chart->m_mainTimerRunning);
    EXPECT_FALSE(chart->m_candidatesComplete);
    ASSERT_EQ(subscriptions->asked.size(), 1u);

    // The subscriber hands the answered request's text over with 1029.
    chart->OnMsg(1029, nullptr, reinterpret_cast<WPARAM>(new std::wstring(L"Fields1")), 0);
    EXPECT_TRUE(chart->m_candidatesComplete);
    EXPECT_FALSE(chart->m_mainTimerRunning);
    EXPECT_EQ(chart->m_stock, rb) << "300 ties with rb2710's 300: the earlier one stays";
    EXPECT_EQ(unit->GetData()[L"ActiveStock"].asString(), L"(2000,rb2705)");
    const Json::Value entry = Remembered()[L"RB_BLOCK|rb"];
    EXPECT_EQ(entry[L"stk"].asString(), L"(2000,rb2705)");
    const std::wstring day = entry[L"Date"].asString();
    EXPECT_EQ(day.size(), 8u) << "four-digit year";
    EXPECT_EQ(day, MainContractToday());

    // Today's remembered choice is taken at once.
    chart->ChangeStock(index, VirDate());
    follow->Quote(rb2710, 251, 50);
    Follow();
    EXPECT_EQ(chart->m_stock, rb);
    EXPECT_TRUE(chart->m_mainCandidates.empty());

    // Without it a strictly higher later score wins.
    world.options->tree.removeMember(L"品种主力");
    Follow();
    chart->OnMsg(1029, nullptr, 0, 0);
    EXPECT_EQ(chart->m_stock, rb2710);
    EXPECT_EQ(Remembered()[L"RB_BLOCK|rb"][L"stk"].asString(), L"(2000,rb2710)");
}

TEST_F(TrendFollowingTest, NoScoreAboveZeroLeavesThePageAndTheRememberedChoice)
{
    chart->ChangeStock(index, VirDate());
    world.options->tree[L"品种主力"] = Parsed(LR"j({"RB_BLOCK|rb": {"stk": "(2000,rb2701)", "Date": "20000101"}})j");
    follow->Quote(rb2701, 0, 0);
    follow->Quote(rb, 0, 0);
    Follow(LR"j(, "ActiveStock": "(1000,IF2612)")j");
    chart->OnMsg(1029, nullptr, 0, 0);
    EXPECT_TRUE(chart->m_candidatesComplete) << "the choice ends";
    EXPECT_FALSE(chart->m_mainTimerRunning);
    EXPECT_EQ(chart->m_stock, index);
    EXPECT_EQ(unit->GetData()[L"ActiveStock"].asString(), L"(1000,IF2612)");
    EXPECT_EQ(Remembered()[L"RB_BLOCK|rb"][L"stk"].asString(), L"(2000,rb2701)");
    EXPECT_EQ(Remembered()[L"RB_BLOCK|rb"][L"Date"].asString(), L"20000101");
}

TEST_F(TrendFollowingTest, AFollowingWithoutItsVarietyOrABadRememberedEntry)
{
    // "MaxStock" without its block, of another shape, or no page data at all: nothing starts.
    for (const wchar_t* text : { LR"j({"MaxStock": {"Prefix": "rb"}})j", LR"j({"MaxStock": {"Block": 3, "Prefix": "rb"}})j",
                                 LR"j({"MaxStock": "RB_BLOCK"})j", LR"j({})j", LR"j([])j" }) {
        unit->SetData(Parsed(text));
        chart->OnMsg(10061, nullptr, 0, 0);
        EXPECT_FALSE(chart->m_mainTimerRunning) << text;
        EXPECT_TRUE(chart->m_mainCandidates.empty()) << text;
    }
    // Remembered entries of the wrong type are searched anew and replaced.
    follow->Quote(rb2710, 10, 10);
    for (const wchar_t* remembered : { LR"j({"RB_BLOCK|rb": "(2000,rb2701)"})j", LR"j([1, 2])j",
                                       LR"j({"RB_BLOCK|rb": {"stk": 5, "Date": 20261230}})j" }) {
        world.options->tree[L"品种主力"] = Parsed(remembered);
        Follow();
        EXPECT_EQ(chart->m_mainCandidates.size(), 3u) << remembered;
        chart->OnMsg(1029, nullptr, 0, 0);
        EXPECT_EQ(Remembered()[L"RB_BLOCK|rb"][L"stk"].asString(), L"(2000,rb2710)") << remembered;
    }
}

TEST_F(TrendFollowingTest, AHistoryKeyLoadsThatDayOfTheChartsContract)
{
    chart->ChangeStock(rb, Yesterday);
    ASSERT_TRUE(chart->m_historyMode);
    const TrendDay* day = chart->m_coordinate->m_model.FindDay(Yesterday);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->count, 0);
    follow->Series(follow->TrendKey(rb, L"20261229"), Minutes(Yesterday, 9, 0, 30, 3480, 1));

    // Keys that are not this day's history leave it; each text leaves the table.
    const auto key = [&](const std::wstring& type, const std::wstring& date) {
        Veko::DataKey made;
        made.Stock = rb;
        made.DataType = type;
        made.Date = date;
        return Stored(made.ToText());
    };
    for (const std::int32_t id : { key(L"Trend", L""), key(L"HisTrend", L"20261340"), key(L"HisTrend", L"2026122"),
                                   key(L"HisTrend", L"2026-12-2"), Stored(L"not a key"), 987654 }) {
        chart->OnMsg(9999, nullptr, static_cast<WPARAM>(id), 0);
        EXPECT_EQ(day->count, 0) << id;
        EXPECT_TRUE(world.stage.container->GetString(id).empty()) << id;
    }
    // The key's own contract does not matter: the chart's is loaded.
    Veko::DataKey other;
    other.Stock = index;
    other.DataType = L"HisTrend";
    other.Date = L"20261229";
    const std::int32_t id = Stored(other.ToText());
    chart->OnMsg(9999, nullptr, static_cast<WPARAM>(id), 0);
    EXPECT_EQ(day->count, 30);
    EXPECT_TRUE(world.stage.container->GetString(id).empty());
}

TEST_F(TrendFollowingTest, AMarketsNewNamesDropLostOverlaysAndReplaceTheShownContract)
{
    const STKPTR gone(2000, L"rb2601");
    follow->Item(gone, 100, { 1260 }, { 1380 });
    for (const STKPTR& overlay : { rb2701, gone, index }) chart->m_coordinate->m_model.AddOverlay(overlay);
    follow->resolvable = { L"rb2701" };
    follow->replacements[L"rb2705"] = rb2710;
    const int refreshes = subscriptions->refreshes;

    chart->OnMsg(1030, nullptr, 2000, 0);
    const std::vector<STKPTR> kept { rb2701, index };
    EXPECT_EQ(chart->m_coordinate->m_model.overlays, kept) << "another market's overlay is not asked";
    EXPECT_EQ(chart->m_stock, rb2710);
    EXPECT_GT(subscriptions->refreshes, refreshes);

    // Another market changes nothing; the same contract in other letters is kept.
    chart->OnMsg(1030, nullptr, 3000, 0);
    EXPECT_EQ(chart->m_coordinate->m_model.overlays, kept);
    follow->replacements[L"rb2710"] = STKPTR(2000, L"RB2710");
    chart->OnMsg(1030, nullptr, 2000, 0);
    EXPECT_EQ(chart->m_stock.VKCode, L"rb2710");
}

TEST_F(TrendFollowingTest, ChosenOverlaysSkipTheShownContractAndUnreadableTexts)
{
    instructions->Answer(
        Parsed(LR"j({"RelativeCord": false, "SelStks": ["(2000,RB2705)", "(2000,rb2701)", "garbage", 5, "(2000,rb2701)"]})j"));
    chart->OnMsg(10021, nullptr, 0, 0);
    ASSERT_EQ(instructions->Named(L"AddOvlpStk").size(), 1u);
    EXPECT_EQ(instructions->Named(L"AddOvlpStk")[0].params.at(L"CurrentBlock"), L"");
    const std::vector<STKPTR> only { rb2701 };
    EXPECT_EQ(chart->m_coordinate->m_model.overlays, only);
    EXPECT_EQ(chart->m_coordinate->m_model.relativeOverlay, 0);
    Veko::DataKey request;
    request.Stock = rb2701;
    request.DataType = L"Trend";
    EXPECT_TRUE(chart->m_subscriber->HasRequest(request));

    // Answers that are not objects change nothing; "SelStks" of another shape adds nothing.
    for (const wchar_t* answer : { LR"j([1, 2])j", LR"j("(2000,rb2710)")j", LR"j(null)j" }) {
        instructions->Answer(Parsed(answer));
        chart->OnMsg(10021, nullptr, 0, 0);
        EXPECT_EQ(chart->m_coordinate->m_model.overlays, only) << answer;
        EXPECT_EQ(chart->m_coordinate->m_model.relativeOverlay, 0) << answer;
    }
    instructions->Answer(Parsed(LR"j({"SelStks": "(2000,rb2710)"})j"));
    chart->OnMsg(10021, nullptr, 0, 0);
    EXPECT_EQ(chart->m_coordinate->m_model.overlays, only);
    EXPECT_EQ(chart->m_coordinate->m_model.relativeOverlay, 1) << "relative by default";

    // A chart following a variety names its block.
    chart->m_mainBlock = L"RB_BLOCK";
    chart->OnMsg(10021, nullptr, 0, 0);
    EXPECT_EQ(instructions->Named(L"AddOvlpStk").back().params.at(L"CurrentBlock"), L"RB_BLOCK");
}

TEST_F(TrendFollowingTest, TheViewCountSetsTheIndicatorPanes)
{
    chart->OnMsg(10022, nullptr, 4, 0);
    EXPECT_EQ(chart->GetViewCount(), 4);
    EXPECT_EQ(chart->m_subIndex->m_panes.size(), 2u);
    chart->OnMsg(10022, nullptr, 2, 0);
    EXPECT_EQ(chart->GetViewCount(), 2);
    EXPECT_TRUE(chart->m_subIndex->m_panes.empty());
    // The same count, none or more than six views change nothing.
    chart->m_proportions = { 0.7, 0.3, 0, 0, 0, 0 };
    for (const WPARAM count : { WPARAM(2), WPARAM(0), WPARAM(7), WPARAM(-1) }) {
        chart->OnMsg(10022, nullptr, count, 0);
        EXPECT_EQ(chart->GetViewCount(), 2) << count;
        EXPECT_DOUBLE_EQ(chart->m_proportions[0], 0.7) << count;
    }
}

TEST_F(TrendFollowingTest, TheReloadWaitsWhileTheSubscriberHolds)
{
    follow->seriesCalls = 0;
    chart->m_subscriber->SetBusy(true);
    chart->OnMsg(TrendRefreshMsg, nullptr, 0, 0);
    EXPECT_EQ(follow->seriesCalls, 0);
    chart->m_subscriber->SetBusy(false);
    chart->OnMsg(TrendRefreshMsg, nullptr, 0, 0);
    EXPECT_GT(follow->seriesCalls, 0);
}

TEST_F(TrendFollowingTest, APaneOfAMultiWindowDoesNotRestoreFromThePage)
{
    unit->SetData(Parsed(LR"j({"ActiveStock": "(1000,IF2612)"})j"));
    chart->SetMultiWindowKind(2);
    chart->OnMsg(10000, nullptr, 1, 0);
    EXPECT_EQ(chart->m_stock, rb);
    chart->SetMultiWindowKind(0);
    chart->OnMsg(10000, nullptr, 0, 0);
    EXPECT_EQ(chart->m_stock, rb) << "wParam 0 restores nothing";
    chart->OnMsg(10000, nullptr, 1, 0);
    EXPECT_EQ(chart->m_stock, index);
}

TEST_F(TrendFollowingTest, WithoutATradeLineManagerTheAlarmLineNeitherStartsNorConfines)
{
    ClipCursor(nullptr);
    chart->OnMsg(1031, nullptr, 0, 0);
    EXPECT_FALSE(chart->m_alarmConfined);
    RECT clip {};
    // The whole screen: nothing confined.
    RECT screen {};
    GetClipCursor(&clip);
    ClipCursor(nullptr);
    GetClipCursor(&screen);
    EXPECT_TRUE(EqualRect(&clip, &screen));
    // Letting go of a confinement it never made leaves another one alone.
    RECT other { 1, 2, 30, 40 };
    ClipCursor(&other);
    chart->ReleaseAlarmConfinement();
    GetClipCursor(&clip);
    EXPECT_TRUE(EqualRect(&clip, &other));
    ClipCursor(nullptr);
}

}  // namespace trend_following_test
