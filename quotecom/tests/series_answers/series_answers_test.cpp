#include "quotecom/parsers/series_answers.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "answer_fakes.h"
#include "sdk/json/reader.h"
#include "sdk/quote/SeriesRecords.h"

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::KLineBar;
using Veko::TickRecord;
using Veko::TrendPoint;
using Veko::Utility::VirDate;

namespace {

const FieldValues kStock { { 10, std::string("rb2405") }, { 11, I(2000) } };

FieldValues With(FieldValues fields)
{
    fields.insert(kStock.begin(), kStock.end());
    return fields;
}

Json::Value ParseJson(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Little-endian bytes appended by hand, for bodies the template writer cannot make.
struct Raw {
    Bytes bytes;
    template <class T>
    Raw& Put(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
        return *this;
    }
    Raw& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
};

class SeriesAnswerTest : public ::testing::Test, protected AnswerStage {
protected:
    SeriesAnswerTest()
    {
        Veko::BaseMarketData market;
        market.MarketID = 2000;
        market.TradeDate = VirDate(2024, 3, 29);
        data->markets[2000] = market;
    }

    const QuoteTableFake::Merge& OnlyMerge()
    {
        EXPECT_EQ(data->merges.size(), 1u);
        return data->merges.at(0);
    }
    Json::Value OnlyInfo()
    {
        EXPECT_EQ(data->seriesInfos.size(), 1u);
        return ParseJson(data->seriesInfos.at(0).second);
    }
};

}  // namespace

TEST_F(SeriesAnswerTest, KLineCycleNamesTheSeries)
{
    const std::pair<int, const wchar_t*> cases[] = {
        { 1, L"KLine_Min" }, { 2, L"KLine_5Min" }, { 3, L"KLine_Hour" }, { 0, L"KLine_Day" }, { 7, L"KLine_Day" },
    };
    auto parser = Ready<KLineDPParser>();
    for (const auto& [cycle, name] : cases) {
        data->merges.clear();
        subscribe->requests.clear();
        ASSERT_EQ(Parse(*parser, Body(13, With({ { 46, I(cycle) } }), L"Bars", { { { 34, I(1) } } })), 1) << cycle;
        const Veko::DataKey& key = data->merges.at(0).key;
        EXPECT_EQ(key.DataType, name) << cycle;
        EXPECT_EQ(key.Stock, Veko::STKPTR(2000, L"rb2405"));
        EXPECT_EQ(key.Param, L"");
        EXPECT_EQ(key.Date, L"");
        ASSERT_EQ(subscribe->requests.size(), 1u);
        EXPECT_EQ(subscribe->requests[0], key);
    }
}

TEST_F(SeriesAnswerTest, KLineBarsCarryEveryFieldInTheCacheLayout)
{
    auto parser = Ready<KLineDPParser>();
    const std::vector<FieldValues> bars {
        { { 21, I(20240329) }, { 22, I(93000) }, { 26, I(3490) }, { 27, I(3520) }, { 28, I(3480) }, { 33, I(3500) },
          { 34, I(3510) }, { 35, 12.5 }, { 36, 43875.0 }, { 37, 6.0 }, { 39, 900.0 }, { 6001, I(65535) }, { 6002, I(2) } },
        { { 21, I(20240329) }, { 22, I(93100) }, { 34, I(3511) } },
    };
    ASSERT_EQ(Parse(*parser, Body(13, With({ { 46, I(1) }, { 54, I(4800) } }), L"Bars", bars)), 2);

    const auto& merge = OnlyMerge();
    EXPECT_EQ(merge.count, 2);
    EXPECT_EQ(merge.mode, 1);
    ASSERT_EQ(merge.bytes.size(), 2 * KLineBar::Size);
    // Read back through the data component's own codec.
    const auto decoded = Veko::DecodeRecords<KLineBar>(merge.bytes);
    const KLineBar& b = decoded[0];
    EXPECT_EQ(b.DateTime, VirDate(2024, 3, 29, 9, 30, 0));
    EXPECT_EQ(b.Open, 3490);
    EXPECT_EQ(b.High, 3520);
    EXPECT_EQ(b.Low, 3480);
    EXPECT_EQ(b.Clear, 3500);
    EXPECT_EQ(b.Close, 3510);
    EXPECT_EQ(b.Volume, 12.5);
    EXPECT_EQ(b.TurnOver, 43875.0);
    EXPECT_EQ(b.VolSell, 6.0);
    EXPECT_EQ(b.Amount, 900.0);
    EXPECT_EQ(b.RaiseNum, 65535);
    EXPECT_EQ(b.FallNum, 2);
    EXPECT_EQ(decoded[1].DateTime, VirDate(2024, 3, 29, 9, 31, 0));
    EXPECT_EQ(decoded[1].Close, 3511);
    EXPECT_EQ(decoded[1].Open, 0);
    EXPECT_EQ(OnlyInfo()[L"HisKLineCount"].asInt(), 4800);
}

TEST_F(SeriesAnswerTest, TrendPointsTimesAmountsAndInformation)
{
    auto parser = Ready<TrendDPParser>();
    const std::vector<FieldValues> points {
        { { 21, I(20240329) }, { 22, I(931) }, { 29, I(3510) }, { 32, I(3505) }, { 35, 3.0 }, { 6005, 0.5 },
          { 6011, 1.25 }, { 6012, -2.0 } },
        { { 21, I(20240329) }, { 22, I(932) }, { 39, 0.0 } },
        { { 21, I(20240329) }, { 22, I(933) }, { 39, 701.0 } },
    };
    ASSERT_EQ(Parse(*parser, Body(11, With({ { 20, I(20240329) }, { 23, I(3500) }, { 24, I(3490) }, { 25, 700.0 } }),
                                  L"TrendPoints", points)),
              3);
    const auto decoded = Veko::DecodeRecords<TrendPoint>(OnlyMerge().bytes);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_EQ(decoded[0].DateTime, VirDate(2024, 3, 29, 9, 31, 0));
    EXPECT_EQ(decoded[0].Close, 3510);
    EXPECT_EQ(decoded[0].Average, 3505);
    EXPECT_EQ(decoded[0].AvgRaiseRate, 0.5);
    EXPECT_EQ(decoded[0].AvgUpIntens, 1.25);
    EXPECT_EQ(decoded[0].AvgFallIntens, -2.0);
    // Only the first point takes the previous day's amount.
    EXPECT_EQ(decoded[0].Amount, 700.0);
    EXPECT_EQ(decoded[1].Amount, 0.0);
    EXPECT_EQ(decoded[2].Amount, 701.0);
    EXPECT_EQ(OnlyMerge().key.DataType, L"Trend");
    const Json::Value info = OnlyInfo();
    EXPECT_EQ(info[L"LastClose"].asInt(), 3500);
    EXPECT_EQ(info[L"LastClear"].asInt(), 3490);
    EXPECT_EQ(info[L"TradeDate"].asInt(), 20240329);

    // A second answer on the same parser: its first point is first again.
    data->merges.clear();
    ASSERT_EQ(Parse(*parser, Body(11, With({ { 25, 5.0 } }), L"TrendPoints", { { { 22, I(1500) } } })), 1);
    EXPECT_EQ(Veko::DecodeRecords<TrendPoint>(OnlyMerge().bytes)[0].Amount, 5.0);
}

TEST_F(SeriesAnswerTest, TrendOfAnEarlierDayIsHistory)
{
    struct Case {
        int tradeDate;
        bool withMarket;
        const wchar_t* dataType;
        const wchar_t* date;
    };
    const Case cases[] = {
        { 20240328, true, L"HisTrend", L"20240328" },
        { 20240329, true, L"Trend", L"" },
        { 20240401, true, L"Trend", L"" },  // a later day is not history
        { 0, true, L"Trend", L"" },         // no trading date: the current day
        { 20240328, false, L"Trend", L"" },
    };
    auto parser = Ready<TrendDPParser>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeDate);
        data->merges.clear();
        if (!c.withMarket) data->markets.clear();
        ASSERT_EQ(Parse(*parser, Body(11, With({ { 20, I(c.tradeDate) } }), L"TrendPoints", { { { 22, I(930) } } })), 1);
        EXPECT_EQ(OnlyMerge().key.DataType, c.dataType);
        EXPECT_EQ(OnlyMerge().key.Date, c.date);
    }
}

TEST_F(SeriesAnswerTest, TicksAreNumberedFromTheFirstSerial)
{
    auto parser = Ready<TickDPParser>();
    const std::vector<FieldValues> ticks {
        { { 21, I(20240329) }, { 22, I(93000) }, { 29, I(3510) }, { 35, 10.0 }, { 39, 700.0 }, { 45, I(255) } },
        { { 21, I(20240329) }, { 22, I(93001) }, { 29, I(3511) } },
        { { 21, I(20240329) }, { 22, I(93002) }, { 29, I(3512) } },
    };
    ASSERT_EQ(Parse(*parser, Body(12, With({ { 53, I(5000) }, { 59, I(1200) } }), L"Ticks", ticks)), 3);
    const auto& merge = OnlyMerge();
    EXPECT_EQ(merge.key.DataType, L"Tick");
    const auto decoded = Veko::DecodeRecords<TickRecord>(merge.bytes);
    ASSERT_EQ(decoded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded[i].Serial, 1200 + i);
        EXPECT_EQ(decoded[i].Now, 3510 + i);
        EXPECT_EQ(decoded[i].DateTime, VirDate(2024, 3, 29, 9, 30, i));
    }
    EXPECT_EQ(decoded[0].Volume, 10.0);
    EXPECT_EQ(decoded[0].Amount, 700.0);
    EXPECT_EQ(decoded[0].TradeDirect, 255);
    EXPECT_EQ(OnlyInfo()[L"HisTickCount"].asInt(), 5000);
}

TEST_F(SeriesAnswerTest, ATickWithoutADateKeepsTheLastOne)
{
    // Record fields: Now, date, time. The second record ends after Now.
    PacketTemplate t;
    t.id = 12;
    t.mask = false;
    for (const auto& [type, id] : { std::pair { kTypeAnsiText, 10 }, { kTypeInt16, 11 }, { kTypeInt32, 59 } }) {
        TemplateItem item;
        item.type = type;
        item.id = id;
        t.items.push_back(item);
    }
    TemplateItem ticks;
    ticks.name = L"Ticks";
    ticks.type = kTypeBigArray;
    ticks.mask = false;
    ticks.fields = { { L"", kTypeInt32, 29, L"" }, { L"", kTypeInt32, 21, L"" }, { L"", kTypeInt32, 22, L"" } };
    t.items.push_back(ticks);
    TickDPParser parser;
    parser.SetTemplate(t);
    parser.BuildTables();

    Raw body;
    body.Put<std::uint16_t>(12).Text("rb2405").Put<std::uint16_t>(2000).Put<std::int32_t>(7).Put<std::int32_t>(2);
    body.Put<std::uint16_t>(12).Put<std::int32_t>(3510).Put<std::int32_t>(20240329).Put<std::int32_t>(145959);
    body.Put<std::uint16_t>(4).Put<std::int32_t>(3511);
    ASSERT_EQ(Parse(parser, body.bytes), 2);
    const auto decoded = Veko::DecodeRecords<TickRecord>(OnlyMerge().bytes);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[1].Now, 3511);
    EXPECT_EQ(decoded[1].Serial, 8);
    EXPECT_EQ(decoded[1].DateTime, VirDate(2024, 3, 29, 14, 59, 59));
}

TEST_F(SeriesAnswerTest, TicksWithoutAFirstSerialMergeNothingButStillAnnounce)
{
    auto parser = Ready<TickDPParser>();
    const std::vector<FieldValues> ticks(2, FieldValues { { 21, I(20240329) }, { 22, I(93000) }, { 29, I(3510) } });
    // Cut right after the history count: field 59 is absent; and a negative serial.
    const Bytes whole = Body(12, With({ { 53, I(77) } }), L"Ticks", ticks);
    const Bytes cut(whole.begin(), whole.begin() + 2 + 7 + 2 + 4);
    const Bytes negative = Body(12, With({ { 53, I(77) }, { 59, I(-1) } }), L"Ticks", ticks);
    for (const Bytes* body : { &cut, &negative }) {
        data->merges.clear();
        data->seriesInfos.clear();
        subscribe->requests.clear();
        EXPECT_EQ(Parse(*parser, *body), 0);
        const auto& merge = OnlyMerge();
        EXPECT_EQ(merge.count, 0);
        EXPECT_TRUE(merge.bytes.empty());
        EXPECT_EQ(merge.key.DataType, L"Tick");
        EXPECT_EQ(OnlyInfo()[L"HisTickCount"].asInt(), 77);
        EXPECT_EQ(subscribe->requests.size(), 1u);
    }
}

TEST_F(SeriesAnswerTest, RecordsBeyondTheFirstCountAreNotStored)
{
    // Two arrays: the first walk's count is the last array's (one record), so only one place exists.
    PacketTemplate t;
    t.id = 13;
    t.mask = false;
    for (const auto& [type, id] : { std::pair { kTypeAnsiText, 10 }, { kTypeInt16, 11 } }) {
        TemplateItem item;
        item.type = type;
        item.id = id;
        t.items.push_back(item);
    }
    for (const wchar_t* name : { L"A", L"B" }) {
        TemplateItem bars;
        bars.name = name;
        bars.type = kTypeBigArray;
        bars.mask = false;
        bars.fields = { { L"", kTypeInt32, 34, L"" } };
        t.items.push_back(bars);
    }
    KLineDPParser parser;
    parser.SetTemplate(t);
    parser.BuildTables();
    Veko::Sim::TemplateBodyWriter writer(t);
    writer.Set(10, std::string("rb2405"));
    writer.Set(11, I(2000));
    for (int i = 0; i < 3; ++i) writer.AddRecord(L"A", { { 34, I(100 + i) } });
    writer.AddRecord(L"B", { { 34, I(200) } });
    const Bytes body = writer.Build();
    ASSERT_EQ(Parse(parser, body), 1);
    const auto& merge = OnlyMerge();
    EXPECT_EQ(merge.count, 1);
    ASSERT_EQ(merge.bytes.size(), KLineBar::Size);
    EXPECT_EQ(Veko::DecodeRecords<KLineBar>(merge.bytes)[0].Close, 200);
}

TEST_F(SeriesAnswerTest, NothingStoredWithoutServiceOrStock)
{
    auto parser = Ready<KLineDPParser>();
    EXPECT_EQ(Parse(*parser, Body(13, { { 10, std::string("zz") }, { 11, I(2000) } }, L"Bars", { { { 34, I(1) } } })), 0);
    ServiceStage bare;
    bare.Add(subscribe);
    EXPECT_EQ(Parse(*parser, Body(13, kStock, L"Bars", { { { 34, I(1) } } })), 0);
    EXPECT_TRUE(data->merges.empty());
    EXPECT_TRUE(data->seriesInfos.empty());
    EXPECT_TRUE(subscribe->requests.empty());
}

TEST_F(SeriesAnswerTest, CutBodiesStoreOnlyTheRecordsTheyHold)
{
    auto parser = Ready<TrendDPParser>();
    const FieldValues point { { 22, I(930) }, { 29, I(3510) }, { 39, 1.0 } };
    const std::vector<FieldValues> points(4, point);
    const Bytes whole = Body(11, kStock, L"TrendPoints", points);
    // Layout: the answer's fields and the count, then records of a fixed size (their length first).
    const std::size_t head = Body(11, kStock, L"TrendPoints", {}).size();
    const std::size_t record = Body(11, kStock, L"TrendPoints", { point }).size() - head;
    const std::size_t stockEnd = 2 + 7 + 2;
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        data->merges.clear();
        // A copy of exactly n bytes, so a read past it is caught by the address sanitizer.
        const auto cut = std::make_unique<std::uint8_t[]>(n + 1);
        std::memcpy(cut.get(), whole.data(), n);
        const int result = parser->Parse(cut.get(), static_cast<int>(n));
        if (n < stockEnd) {
            EXPECT_TRUE(data->merges.empty()) << n;
            EXPECT_EQ(result, 0) << n;
            continue;
        }
        // A count the rest cannot hold (two bytes a record at least) counts nothing; else each
        // record whose length fits is read, the last one up to the cut.
        std::size_t expected = 0;
        if (n >= head + 2 * points.size()) expected = std::min<std::size_t>(points.size(), (n - head - 2) / record + 1);
        ASSERT_EQ(data->merges.size(), 1u) << n;
        const auto& merge = data->merges[0];
        EXPECT_EQ(result, static_cast<int>(expected)) << n;
        EXPECT_EQ(merge.count, result) << n;
        EXPECT_EQ(merge.bytes.size(), expected * TrendPoint::Size) << n;
    }
}
