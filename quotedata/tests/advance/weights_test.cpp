// Ex-rights weight records and the forward and backward adjustment of K-line bars.
#include <climits>
#include <cstdint>
#include <vector>

#include "AdvanceTest.h"
#include "advance/WeightData.h"
#include "sdk/quote/SeriesRecords.h"

namespace advtest {
namespace {

struct Entry {
    int date;
    std::int64_t bonus { 0 };
    std::int64_t rights { 0 };
    std::int64_t rightsPrice { 0 };
    std::int64_t dividend { 0 };
    std::int64_t conversion { 0 };
};

Json::Value Weights(const std::vector<Entry>& entries)
{
    Json::Value answer(Json::objectValue);
    Json::Value& list = answer[L"DataValue"];
    list = Json::Value(Json::arrayValue);
    for (const Entry& e : entries) {
        Json::Value entry(Json::objectValue);
        entry[L"1004"] = e.date;
        entry[L"1005"] = static_cast<Json::Int64>(e.bonus);
        entry[L"1006"] = static_cast<Json::Int64>(e.rights);
        entry[L"1007"] = static_cast<Json::Int64>(e.rightsPrice);
        entry[L"1008"] = static_cast<Json::Int64>(e.dividend);
        entry[L"1009"] = static_cast<Json::Int64>(e.conversion);
        list.append(entry);
    }
    return answer;
}

KLineBar Bar(int date, std::int32_t price, int hour = 0, int minute = 0)
{
    KLineBar bar;
    bar.DateTime = Utility::VirDate(date / 10000, date % 10000 / 100, date % 100, hour, minute, 0);
    bar.Open = bar.High = bar.Low = bar.Close = price;
    return bar;
}

std::vector<std::int32_t> Closes(const std::vector<KLineBar>& bars)
{
    std::vector<std::int32_t> closes;
    for (const KLineBar& bar : bars) closes.push_back(bar.Close);
    return closes;
}

class WeightTest : public AdvanceTest {
protected:
    Handle<AdvanceDataSvc> service { stage.MakeService() };
};

TEST_F(WeightTest, ForwardAdjustsBarsBeforeEachLaterExDate)
{
    struct Case {
        const char* name;
        Entry entry;
        std::int32_t before;
        std::int32_t after;
    };
    const Case cases[] = {
        { "cash dividend", { 20240610, 0, 0, 0, 100, 0 }, 2000, 1990 },
        { "bonus shares", { 20240610, 100000 }, 2000, 1000 },
        { "reserves to shares", { 20240610, 0, 0, 0, 0, 50000 }, 3000, 2000 },
        { "rights issue", { 20240610, 0, 10000, 1000, 0, 0 }, 2000, 1909 },
    };
    for (const Case& c : cases) {
        std::vector<KLineBar> bars { Bar(20240607, c.before), Bar(20240610, c.before), Bar(20240611, c.before) };
        EXPECT_TRUE(service->ParseWeightData(bars.data(), 3, Weights({ c.entry })));
        EXPECT_EQ(Closes(bars), (std::vector<std::int32_t> { c.after, c.before, c.before })) << c.name;
        EXPECT_EQ(bars[0].Open, c.after);
        EXPECT_EQ(bars[0].High, c.after);
        EXPECT_EQ(bars[0].Low, c.after);
    }
}

TEST_F(WeightTest, ForwardAppliesEveryLaterRecordOldestFirst)
{
    // 2000 -> 1000 by the bonus, then (1000 * 10 - 100) / 10 = 990; the other order gives 995.
    std::vector<KLineBar> bars { Bar(20230101, 2000), Bar(20230601, 2000), Bar(20240101, 2000) };
    const Json::Value weights = Weights({ { 20230301, 100000 }, { 20230901, 0, 0, 0, 100 } });
    EXPECT_TRUE(service->ParseWeightData(bars.data(), 3, weights));
    EXPECT_EQ(Closes(bars), (std::vector<std::int32_t> { 990, 1990, 2000 }));
}

TEST_F(WeightTest, ExDateIsMidnightOfItsDay)
{
    std::vector<KLineBar> bars { Bar(20240609, 2000, 47, 0), Bar(20240610, 2000, 0, 0), Bar(20240610, 2000, 9, 30) };
    EXPECT_TRUE(service->ParseWeightData(bars.data(), 3, Weights({ { 20240610, 0, 0, 0, 100 } })));
    EXPECT_EQ(Closes(bars), (std::vector<std::int32_t> { 1990, 2000, 2000 }));
    const auto records = ParseWeightRecords(Weights({ { 20240610 } }));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Date, Utility::VirDate(2024, 6, 10, 0, 0, 0));
    EXPECT_EQ(records[0].Date.Millisecond, 0);
}

TEST_F(WeightTest, BackwardRaisesBarsOnAndAfterExDatesNewestFirst)
{
    std::vector<KLineBar> bars { Bar(20240607, 1990), Bar(20240610, 1990), Bar(20240611, 1990) };
    EXPECT_TRUE(service->ParseWeightDataEx(bars.data(), 3, Weights({ { 20240610, 0, 0, 0, 100 } })));
    EXPECT_EQ(Closes(bars), (std::vector<std::int32_t> { 1990, 2000, 2000 }));
    EXPECT_EQ(bars[2].Open, 2000);

    // After both records: 990 -> (990 * 10 + 100) / 10 = 1000 by the newer, then 2000 by the
    // bonus; the other order gives 1990.
    std::vector<KLineBar> later { Bar(20230101, 2000), Bar(20230601, 1000), Bar(20240101, 990) };
    const Json::Value weights = Weights({ { 20230301, 100000 }, { 20230901, 0, 0, 0, 100 } });
    EXPECT_TRUE(service->ParseWeightDataEx(later.data(), 3, weights));
    EXPECT_EQ(Closes(later), (std::vector<std::int32_t> { 2000, 2000, 2000 }));
}

TEST_F(WeightTest, AnswersWithoutRecordsChangeNothing)
{
    const Json::Value object = [] {
        Json::Value answer(Json::objectValue);
        answer[L"DataValue"][L"1004"] = 20240610;
        return answer;
    }();
    for (const Json::Value& weights : { object, Json::Value(), Json::Value(Json::arrayValue), Weights({}) }) {
        std::vector<KLineBar> bars { Bar(20200101, 2000) };
        EXPECT_TRUE(service->ParseWeightData(bars.data(), 1, weights));
        EXPECT_TRUE(service->ParseWeightDataEx(bars.data(), 1, weights));
        EXPECT_EQ(bars[0].Close, 2000);
    }
    const Json::Value weights = Weights({ { 20240610, 0, 0, 0, 100 } });
    EXPECT_FALSE(service->ParseWeightData(nullptr, 3, weights));
    EXPECT_FALSE(service->ParseWeightDataEx(nullptr, 3, weights));
    KLineBar bar = Bar(20200101, 2000);
    EXPECT_TRUE(service->ParseWeightData(&bar, 0, weights));
    EXPECT_TRUE(service->ParseWeightDataEx(&bar, -1, weights));
    EXPECT_EQ(bar.Close, 2000);
}

TEST_F(WeightTest, MembersThatAreNotIntegersReadZero)
{
    Json::Value weights = Weights({ { 20240610 } });
    Json::Value& entry = weights[L"DataValue"][0u];
    entry[L"1005"] = L"100000";
    entry[L"1006"] = 1.5;
    entry[L"1008"] = static_cast<Json::Int64>(1) << 40;
    entry[L"1009"] = Json::Value(Json::arrayValue);
    weights[L"DataValue"].append(L"not an entry");
    const auto records = ParseWeightRecords(weights);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Bonus, 0);
    EXPECT_EQ(records[0].Rights, 0);
    EXPECT_EQ(records[0].Dividend, 0);
    EXPECT_EQ(records[0].Conversion, 0);
    EXPECT_EQ(records[1].Date, Utility::VirDate());

    std::vector<KLineBar> bars { Bar(20240607, 2000) };
    EXPECT_TRUE(service->ParseWeightData(bars.data(), 1, weights));
    EXPECT_EQ(bars[0].Close, 2000);
}

TEST_F(WeightTest, PricesWithoutValueStayAsTheyAre)
{
    KLineBar bar = Bar(20240607, 2000);
    bar.Open = 0;
    bar.Low = INT_MIN;
    const Json::Value weights = Weights({ { 20240610, 0, 0, 0, 100 } });
    EXPECT_TRUE(service->ParseWeightData(&bar, 1, weights));
    EXPECT_EQ(bar.Open, 0);
    EXPECT_EQ(bar.Low, INT_MIN);
    EXPECT_EQ(bar.Close, 1990);

    KLineBar later = Bar(20240611, 1990);
    later.High = INT_MIN;
    EXPECT_TRUE(service->ParseWeightDataEx(&later, 1, weights));
    EXPECT_EQ(later.High, INT_MIN);
    EXPECT_EQ(later.Close, 2000);
}

TEST_F(WeightTest, UnusableRecordsSkippedAndResultsClamped)
{
    struct Case {
        const char* name;
        Entry entry;
        std::int32_t price;
        std::int32_t forward;
        std::int32_t backward;
    };
    const Case cases[] = {
        // b = -10: no shares after the event.
        { "no shares left", { 20240610, -100000 }, 2000, 2000, 2000 },
        { "fewer than none", { 20240610, -200000 }, 2000, 2000, 2000 },
        // A negative dividend read as unsigned: far below zero forward, near the top backward.
        { "negative dividend", { 20240610, 0, 0, 0, -10 }, 2000, 0, 429498728 },
        // 214758.36 shares per 10: forward near 0, backward far beyond 32 bits.
        { "huge bonus", { 20240610, INT_MAX }, 2000000, 93, -1 },
    };
    for (const Case& c : cases) {
        KLineBar before = Bar(20240607, c.price);
        KLineBar after = Bar(20240611, c.price);
        EXPECT_TRUE(service->ParseWeightData(&before, 1, Weights({ c.entry })));
        EXPECT_TRUE(service->ParseWeightDataEx(&after, 1, Weights({ c.entry })));
        EXPECT_EQ(before.Close, c.forward) << c.name;
        EXPECT_EQ(after.Close, c.backward) << c.name;
    }
}

TEST_F(WeightTest, LargeAnswersAreReadWhole)
{
    // Entries that leave prices as they are, then one dividend.
    Json::Value weights = Weights({});
    Json::Value& list = weights[L"DataValue"];
    Json::Value plain(Json::objectValue);
    plain[L"1004"] = 20200101;
    for (int i = 1; i < 100000; ++i) list.append(plain);
    list.append(Weights({ { 20200102, 0, 0, 0, 100 } })[L"DataValue"][0u]);
    ASSERT_EQ(list.size(), 100000u);
    std::vector<KLineBar> bars { Bar(20191231, 2000), Bar(20200103, 1990) };
    EXPECT_TRUE(service->ParseWeightData(bars.data(), 1, weights));
    EXPECT_EQ(bars[0].Close, 1990);
    EXPECT_TRUE(service->ParseWeightDataEx(bars.data() + 1, 1, weights));
    EXPECT_EQ(bars[1].Close, 2000);
}

}  // namespace
}  // namespace advtest
