// Drawings across periods: chart keys taken apart (both forms), period lengths, which lists a
// chart shows under the two options, and the walks over them that painting and hit tests use.
#include <gtest/gtest.h>

#include <string>

#include "drawing/entity/ChartDataList.h"
#include "support/DrawingFakes.h"
#include "support/RecordingServices.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::LineKitMgr;

// The member order matters: the stage must exist before the option service is added to it, and
// both are ready before the constructor body starts the manager.
class CrossPeriod : public testing::Test {
protected:
    CrossPeriod()
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
    }
    // Writes both options and then has the manager read them directly, so a test sees the new
    // flags at once without posting a message and pumping.
    void SetOptions(bool larger, bool smaller)
    {
        options->SetQuoteOption(L"画线.穿越显示更大周期", larger);
        options->SetQuoteOption(L"画线.穿越显示更小周期", smaller);
        manager->ReadCrossPeriodOptions();
    }

    ManagerStage stage;
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
    LineKitMgr* manager { nullptr };
};

TEST_F(CrossPeriod, KeysComeApartInBothForms)
{
    struct Case {
        const wchar_t* key;
        const wchar_t* parts[4];
    };
    // In the comma form the first four parts count and a fifth is dropped, so a comma inside the
    // instrument shifts the rest: "2000,rb,2705,KLine_Day,KLine" ends with KLine_Day as its last
    // part. In the underscore form "KLine_Day" is one part although it holds the separator.
    const Case cases[] = {
        { L"2000,rb2705,KLine_Day,KLine", { L"2000", L"rb2705", L"KLine_Day", L"KLine" } },
        { L"2000,rb2705,KLine_AnyMin 7,MACD,extra", { L"2000", L"rb2705", L"KLine_AnyMin 7", L"MACD" } },
        { L"2000,rb,2705,KLine_Day,KLine", { L"2000", L"rb", L"2705", L"KLine_Day" } },
        { L"2000_rb2705_KLine_Day_KLine", { L"2000", L"rb2705", L"KLine_Day", L"KLine" } },
        { L"2000_rb2705_Trend_KLine", { L"2000", L"rb2705", L"Trend", L"KLine" } },
        { L"2000,rb2705,KLine_Day", { L"-", L"-", L"-", L"-" } },
        { L"", { L"-", L"-", L"-", L"-" } },
    };
    for (const Case& c : cases) {
        // The dashes are markers: a key with too few parts must leave all four outputs as they
        // were, not empty them.
        std::wstring parts[4] = { L"-", L"-", L"-", L"-" };
        LineKitMgr::ParseChartKey(c.key, parts[0], parts[1], parts[2], parts[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i], c.parts[i]) << c.key << " part " << i;
    }
}

TEST_F(CrossPeriod, PeriodsHaveTheirLengthsAndTheAnyFormsTheirCounts)
{
    struct Case {
        const wchar_t* period;
        int seconds;
    };
    // Fixed periods have set lengths, with a month of 30 days and a season of 91. The counted
    // forms multiply: "KLine_AnyMin 7" is 7 * 60 = 420 and "KLine_AnyDay 2" is 2 * 86400 = 172800.
    // A count that is missing, not a number or too large gives 0, as does an unknown period.
    const Case cases[] = { { L"KLine_Min", 60 },          { L"KLine_5Min", 300 },         { L"KLine_Day", 86400 },
                           { L"KLine_Month", 2592000 },    { L"KLine_Season", 7862400 },   { L"KLine_AnyMin 7", 420 },
                           { L"KLine_AnyDay 2", 172800 },  { L"KLine_AnySecond 30", 0 },   { L"KLine_AnyMin", 0 },
                           { L"KLine_AnyMin x", 0 },       { L"KLine_AnyMin 99999999999", 0 }, { L"Trend", 0 } };
    for (const Case& c : cases) EXPECT_EQ(manager->GetPeriodSeconds(c.period), c.seconds) << c.period;
    EXPECT_EQ(manager->ComparePeriods(L"KLine_5Min", L"KLine_Day"), -1);
    EXPECT_EQ(manager->ComparePeriods(L"KLine_Day", L"KLine_5Min"), 1);
    EXPECT_EQ(manager->ComparePeriods(L"KLine_5Min", L"KLine_AnyMin 5"), 0);
}

TEST_F(CrossPeriod, ListsShowOnOtherPeriodsAsTheOptionsSay)
{
    const std::wstring day = L"2000,rb2705,KLine_Day,KLine", minutes = L"2000,rb2705,KLine_5Min,KLine";
    struct Case {
        bool larger, smaller;
        bool dayOnMinutes, minutesOnDay;
    };
    // Each row holds the larger and smaller options, then whether the day list shows on the minute
    // chart and the reverse.
    const Case cases[] = { { true, false, true, false }, { false, true, false, true }, { true, true, true, true },
                           { false, false, false, false } };
    for (const Case& c : cases) {
        SetOptions(c.larger, c.smaller);
        // The second argument is the list's key and the third the chart's; swapping them swaps
        // which option applies.
        EXPECT_EQ(manager->IsListShown(false, day, minutes), c.dayOnMinutes) << c.larger << c.smaller;
        EXPECT_EQ(manager->IsListShown(false, minutes, day), c.minutesOnDay) << c.larger << c.smaller;
        EXPECT_TRUE(manager->IsListShown(false, day, day));
        // With the first argument true the direction no longer counts: either option is enough, so
        // minutes show on the day chart even when just the larger option is on.
        EXPECT_EQ(manager->IsListShown(true, minutes, day), c.larger || c.smaller);
        // Each of these keys differs from the chart's in one part other than the period, and that
        // alone hides the list, even with the looser first argument.
        for (const wchar_t* other : { L"2000,rb2710,KLine_Day,KLine", L"3000,rb2705,KLine_Day,KLine",
                                      L"2000,rb2705,KLine_Day,MACD" })
            EXPECT_FALSE(manager->IsListShown(true, other, minutes)) << other;
    }
    // Equal lengths show each other only with both options.
    SetOptions(true, false);
    // "KLine_AnyMin 5" is 5 * 60 = 300 seconds, the same as KLine_5Min, so the list is neither
    // larger nor smaller.
    EXPECT_FALSE(manager->IsListShown(false, L"2000,rb2705,KLine_AnyMin 5,KLine", minutes));
    SetOptions(true, true);
    EXPECT_TRUE(manager->IsListShown(false, L"2000,rb2705,KLine_AnyMin 5,KLine", minutes));
    // Keys of too few parts are one instrument of periods of no length.
    EXPECT_TRUE(manager->IsListShown(false, L"a", L"b"));
    SetOptions(true, false);
    EXPECT_FALSE(manager->IsListShown(false, L"a", L"b"));
}

TEST_F(CrossPeriod, WalksFindTheListsAChartShows)
{
    const std::wstring day = L"2000,rb2705,KLine_Day,KLine", minutes = L"2000,rb2705,KLine_5Min,KLine";
    manager->AddEntity(day, std::make_shared<NamedEntity>(L"d"));
    manager->AddEntity(minutes, std::make_shared<NamedEntity>(L"m"));
    manager->AddEntity(L"2000,rb2710,KLine_Day,KLine", std::make_shared<NamedEntity>(L"o"));
    SetOptions(true, false);
    int shown = 0;
    // The index runs over all lists and a hidden one answers empty, so callers must test each
    // result. Here the day and minute lists show and the rb2710 list does not.
    for (unsigned i = 0; i < manager->GetChartDataListCount(); ++i) shown += manager->GetVisibleListAt(i, minutes) ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(manager->GetVisibleListAt(manager->GetChartDataListCount(), minutes));
    EXPECT_TRUE(manager->IsEntityVisible(minutes, L"d"));
    EXPECT_TRUE(manager->IsEntityVisible(minutes, L"m"));
    EXPECT_FALSE(manager->IsEntityVisible(minutes, L"o"));
    // The minute drawing would need the smaller option, which is off.
    EXPECT_FALSE(manager->IsEntityVisible(day, L"m"));

    // Nothing hit: the view key's own list, made when missing.
    int hit = -1;
    const std::wstring fresh = L"2000,rb2705,KLine_Week,KLine";
    // The hit index starts at -1 so that the 0 checked below must have been written by the call.
    const auto list = manager->FindHitList(fresh, {}, { 0, 0 }, hit);
    EXPECT_EQ(hit, 0);
    EXPECT_EQ(list, manager->GetChartDataList(fresh));

    // Many lists of one instrument are walked without trouble.
    for (int i = 0; i < 10000; ++i)
        manager->GetChartDataList(L"2000,rb2705,KLine_AnyMin " + std::to_wstring(i) + L",KLine");
    shown = 0;
    for (unsigned i = 0; i < manager->GetChartDataListCount(); ++i) shown += manager->GetVisibleListAt(i, minutes) ? 1 : 0;
    // With the larger option alone, counts 6 to 9999 exceed the chart's 300 seconds, which gives
    // 9994 lists. The bound is loose on purpose of scale, not an exact count.
    EXPECT_GT(shown, 9000);
}

}  // namespace
