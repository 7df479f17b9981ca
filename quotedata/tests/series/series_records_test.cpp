#include <gtest/gtest.h>

#include "sdk/quote/SeriesRecords.h"
#include "series/SeriesMerge.h"

using namespace Veko;
using Veko::Utility::VirDate;

namespace {

KLineBar Bar(int day, int close, double volume)
{
    KLineBar bar;
    bar.DateTime = VirDate(2024, 3, day);
    bar.Open = bar.High = bar.Low = bar.Close = close;
    bar.Volume = volume;
    return bar;
}

std::vector<int> Closes(const std::vector<KLineBar>& bars)
{
    std::vector<int> out;
    for (const KLineBar& bar : bars) out.push_back(bar.Close);
    return out;
}

}  // namespace

TEST(SeriesRecords, CodecsPlaceEveryFieldLittleEndian)
{
    KLineBar bar = Bar(5, 0x01020304, 1.5);
    bar.Clear = -2;
    bar.FallNum = 7;
    Bytes bytes(KLineBar::Size, 0xEE);
    bar.Encode(bytes.data());
    EXPECT_EQ(bytes[0], 0xE8);  // 2024
    EXPECT_EQ(bytes[1], 0x07);
    EXPECT_EQ(bytes[40], 0x04);
    EXPECT_EQ(bytes[43], 0x01);
    EXPECT_EQ(bytes[44], 0);  // padding is zero
    EXPECT_EQ(bytes[55], 0x3F);  // 1.5 high byte
    EXPECT_EQ(bytes[80], 0xFE);
    EXPECT_EQ(bytes[88], 7);
    const KLineBar back = KLineBar::Decode(bytes.data());
    EXPECT_EQ(back.Close, bar.Close);
    EXPECT_EQ(back.Clear, -2);
    EXPECT_EQ(CompareDateTime(back.DateTime, bar.DateTime), 0);

    TrendPoint point;
    point.Average = 99;
    point.AvgFallIntens = 2.0;
    Bytes pointBytes(TrendPoint::Size);
    point.Encode(pointBytes.data());
    EXPECT_EQ(pointBytes[80], 99);
    EXPECT_EQ(pointBytes[111], 0x40);
    EXPECT_EQ(TrendPoint::Decode(pointBytes.data()).AvgFallIntens, 2.0);

    TickRecord tick;
    tick.Serial = 3;
    tick.Now = 12;
    tick.TradeDirect = 1;
    tick.DateTime = VirDate(2024, 1, 2, 9, 30, 0);
    Bytes tickBytes(TickRecord::Size);
    tick.Encode(tickBytes.data());
    EXPECT_EQ(tickBytes[32], 12);
    EXPECT_EQ(tickBytes[56], 1);
    EXPECT_EQ(TickRecord::Decode(tickBytes.data()).DateTime.Hour, 9);

    Bytes partial = EncodeRecords(std::vector<TickRecord> { tick, tick });
    partial.resize(partial.size() - 1);
    EXPECT_EQ(DecodeRecords<TickRecord>(partial).size(), 1u);
}

TEST(SeriesRecords, JsonMembersInOrder)
{
    const Json::Value bar = Bar(1, 5, 2).ToJson();
    EXPECT_EQ(bar.getMemberNames().size(), 12u);
    EXPECT_EQ(bar[L"DateTime"][L"Year"].asInt(), 2024);
    EXPECT_EQ(bar[L"Close"].asInt(), 5);
    EXPECT_TRUE(bar[L"Volume"].isDouble());
    TickRecord tick;
    tick.Serial = 8;
    const Json::Value t = TickToJson(tick);
    EXPECT_EQ(t[L"Serial"].asInt(), 8);
    EXPECT_TRUE(t[L"Amount"].isDouble());
    EXPECT_TRUE(TrendPointToJson(TrendPoint())[L"Average"].isIntegral());
}

TEST(SeriesRecords, MergeBarFoldsLaterBar)
{
    struct Case {
        KLineBar earlier, later;
        bool mergesZero;
        int open, high, low, close;
        double volume;
    };
    KLineBar a = Bar(1, 10, 5);
    a.High = 12;
    a.Low = 8;
    KLineBar b = Bar(2, 11, 3);
    b.High = 15;
    b.Low = 9;
    const Case cases[] = {
        { a, b, false, 10, 15, 8, 11, 8 },
        { a, Bar(2, 20, 0), false, 10, 12, 8, 10, 5 },  // zero volume moves the label only
        { a, Bar(2, 20, 0), true, 10, 20, 8, 20, 5 },
        { Bar(1, 10, 0), b, false, 11, 15, 9, 11, 3 },  // an empty earlier bar restarts
    };
    for (const Case& c : cases) {
        KLineBar e = c.earlier;
        MergeBar(e, c.later, c.mergesZero);
        EXPECT_EQ(e.DateTime.Day, 2);
        EXPECT_EQ(e.Open, c.open);
        EXPECT_EQ(e.High, c.high);
        EXPECT_EQ(e.Low, c.low);
        EXPECT_EQ(e.Close, c.close);
        EXPECT_EQ(e.Volume, c.volume);
    }
}

TEST(SeriesRecords, SeriesMergesKeepOrderAndChooseTheWinner)
{
    std::vector<KLineBar> existing { Bar(1, 1, 1), Bar(3, 3, 1), Bar(5, 5, 1) };
    MergeBarSeries(existing, { Bar(2, 20, 1), Bar(3, 30, 1), Bar(6, 60, 1) }, false);
    EXPECT_EQ(Closes(existing), (std::vector<int> { 1, 20, 3, 5, 60 }));
    MergeBarSeries(existing, { Bar(3, 30, 1) }, true);
    EXPECT_EQ(Closes(existing), (std::vector<int> { 1, 20, 30, 5, 60 }));
    MergeBarSeries(existing, {}, true);
    EXPECT_EQ(existing.size(), 5u);

    TickRecord t1, t2, t3;
    t1.Serial = 1;
    t2.Serial = 2;
    t2.Now = 5;
    t3.Serial = 2;
    t3.Now = 9;
    std::vector<TickRecord> ticks { t1, t2 };
    MergeTicks(ticks, { t3 }, false);
    EXPECT_EQ(ticks[1].Now, 5);
    MergeTicks(ticks, { t3 }, true);
    EXPECT_EQ(ticks[1].Now, 9);

    TrendPoint p1, p2;
    p1.DateTime = VirDate(2024, 1, 2, 9, 31, 0);
    p2.DateTime = VirDate(2024, 1, 2, 9, 30, 0);
    std::vector<TrendPoint> points { p1 };
    MergeTrendPoints(points, { p2 }, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].DateTime.Minute, 30);
}
