// The feeder's quote, name, market, code and bond callbacks and its series alignment.
#include <gtest/gtest.h>
#include "veko_test_values.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "KnownBondOptions.h"
#include "advance/AdvanceDataSvc.h"
#include "LayersStage.h"
#include "charts/layers/VkDataReady.h"
#include "sdk/util/ItemData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace feeder_queries_test {

using namespace layerstest;

class FeederQueries : public LayersStage {
protected:
    void SetUp() override
    {
        LayersStage::SetUp();
        Market(1000, 8, L"SSE");
        Market(1001, 8, L"SZSE");
        Market(2000, 8, L"SHFE", 2);
        Group(1000, 1, 20, L"A股");
        Group(1001, 1, 20);
        Group(2000, 1, 100, L"上期所");
        Item(1000, L"600000", 1, 100);
        Item(1001, L"AB", 1, 100);
        Item(2000, L"rb2705");
        feeder = std::make_unique<CVkDataReady>(ownKey);
        feeder->SetBars(ownKey, 3, 4, own.data(), static_cast<int>(own.size()), 0);
    }
    void TearDown() override
    {
        feeder.reset();
        LayersStage::TearDown();
    }
    void Quote(const STKPTR& stock, std::size_t offset, const void* bytes, std::size_t length)
    {
        Veko::DynItemData* block = base->LockQuote(stock);
        ASSERT_NE(block, nullptr);
        std::memcpy(reinterpret_cast<std::uint8_t*>(block) + offset, bytes, length);
        base->UnlockQuote(stock);
    }
    void QuoteInt(const STKPTR& stock, std::size_t offset, std::int32_t v) { Quote(stock, offset, &v, sizeof v); }
    void QuoteDouble(const STKPTR& stock, std::size_t offset, double v) { Quote(stock, offset, &v, sizeof v); }
    void* F() { return feeder->EnginePointer(); }

    DataKey ownKey { Key(2000, L"rb2705", L"KLine_5Min") };
    std::vector<KLineBar> own { Bars(VirDate(2026, 11, 10, 9, 5, 0), 4, 5) };
    std::unique_ptr<CVkDataReady> feeder;
};

TEST_F(FeederQueries, TheRealtimeRecordComesFromTheQuoteBlockWithLevelsForGroupKind20)
{
    const STKPTR stock(1000, L"600000");
    QuoteInt(stock, 0, 1000);
    QuoteInt(stock, 44, 1050);
    QuoteInt(stock, 48, 300);
    QuoteDouble(stock, 56, 90);
    QuoteDouble(stock, 64, 7);
    QuoteDouble(stock, 72, 8);
    QuoteDouble(stock, 120, 30);
    QuoteInt(stock, 160, 1049);
    QuoteDouble(stock, 168, 12.9);
    QuoteInt(stock, 176, 1051);
    QuoteDouble(stock, 184, 3);
    tag_REALTIME record {};
    record.bidPrice[1] = 77;
    ASSERT_EQ(feeder->GetRealtime(F(), 1000, "600000", &record), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.preClose), 10.0);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.last), 10.5);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.volume), 90);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.openInterest), 7);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.field72), 7) << "kind 20 takes the double at 64";
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.volumeLessSell), 60);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.field112), 3.0);
    EXPECT_FLOAT_EQ(vekotest::ByValue(record.bidPrice[0]), 10.49f);
    EXPECT_EQ(vekotest::ByValue(record.bidVolume[0]), 12);
    EXPECT_FLOAT_EQ(vekotest::ByValue(record.askPrice[0]), 10.51f);
    EXPECT_EQ(vekotest::ByValue(record.askVolume[0]), 3);
    EXPECT_EQ(vekotest::ByValue(record.bidPrice[1]), 77) << "only the first level is written";

    const STKPTR future(2000, L"rb2705");
    QuoteDouble(future, 64, 7);
    QuoteDouble(future, 72, 8);
    QuoteInt(future, 160, 1049);
    tag_REALTIME other {};
    ASSERT_EQ(feeder->GetRealtime(F(), 2000, "rb2705", &other), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(other.field72), 8);
    EXPECT_EQ(vekotest::ByValue(other.bidPrice[0]), 0);

    EXPECT_EQ(feeder->GetRealtime(F(), 2000, "nosuch", &other), 0);
    EXPECT_EQ(feeder->GetRealtime(F(), 2000, "rb2705", nullptr), 0);
}

TEST_F(FeederQueries, TheTrendFeedersRealtimeRecordCarriesOnlyTheReferencePrice)
{
    const STKPTR stock = Item(2000, L"rb2710", 1, 10);
    QuoteInt(stock, 0, 3480);
    QuoteInt(stock, 4, 3490);
    QuoteInt(stock, 44, 3500);
    CVkTrendDataReady trend(Key(2000, L"rb2705", L"Trend"));
    tag_REALTIME record {};
    record.last = -1;
    ASSERT_EQ(trend.GetRealtime(trend.EnginePointer(), 2000, "rb2710", &record), 1);
    EXPECT_EQ(vekotest::ByValue(record.preSettle), 0) << "no advanced data service";

    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    double expected = 0;
    ASSERT_TRUE(advance->GetPreClosePrice(stock, expected));
    ASSERT_EQ(trend.GetRealtime(trend.EnginePointer(), 2000, "rb2710", &record), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(record.preSettle), expected);
    EXPECT_TRUE(expected == 348 || expected == 349) << "in price units: " << expected;
    EXPECT_EQ(vekotest::ByValue(record.last), -1) << "nothing else is written";
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
}

TEST_F(FeederQueries, NamesAndGroupsCrossInTheAnsiCodePage)
{
    char name[128];
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(feeder->GetStockName(F(), 1000, "600000", name), 1);
    EXPECT_STREQ(name, platform::WideToGbk(L"600000名").c_str());
    EXPECT_EQ(feeder->GetStockName(F(), 1000, "600001", name), 0);
    EXPECT_EQ(name[0], 0);

    char group[64] {};
    int kind = 0;
    ASSERT_EQ(feeder->GetGroupInfo(F(), 1000, "600000", group, &kind), 1);
    EXPECT_EQ(kind, 20);
    EXPECT_STREQ(group, platform::WideToGbk(L"A股").c_str());
    EXPECT_EQ(feeder->GetGroupInfo(F(), 1000, "600001", group, &kind), 0);
}

TEST_F(FeederQueries, ResolveCodeFindsBySuffixAndLeavesRoomForTheNul)
{
    const struct {
        const char* text;
        int found;
        int market;
        const char* code;
    } cases[] = {
        { "600000.SH", 1, 1000, "600000" }, { "600000.sh", 1, 1000, "600000" }, { "A.B.SZ", 1, 1001, "AB" },
        { "rb2705.SHFE", 1, 2000, "rb2705" }, { "600000.XX", 0, -1, "" },      { "600000.SZ", 0, -1, "" },
        { "rb2705", 1, 2000, "rb2705" },
    };
    for (const auto& c : cases) {
        int market = -1;
        char code[30] {};
        EXPECT_EQ(feeder->ResolveCode(F(), c.text, &market, code, nullptr), vekotest::ByValue(c.found)) << c.text;
        EXPECT_EQ(market, vekotest::ByValue(c.market)) << c.text;
        EXPECT_STREQ(code, c.code) << c.text;
    }
    EXPECT_EQ(feeder->ResolveCode(F(), "600000.SH", nullptr, nullptr, nullptr), 0);

    const std::wstring longCode(40, L'Q');
    Item(2000, longCode);
    char code[31];
    std::memset(code, 'z', sizeof code);
    int market = -1;
    ASSERT_EQ(feeder->ResolveCode(F(), (std::string(40, 'Q') + ".SHFE").c_str(), &market, code, nullptr), 1);
    EXPECT_EQ(std::string(code), std::string(29, 'Q'));
    EXPECT_EQ(code[30], 'z') << "nothing past the 30 bytes";

    char unterminated[70];
    std::memset(unterminated, 'a', sizeof unterminated);
    EXPECT_EQ(feeder->ResolveCode(F(), unterminated, &market, code, nullptr), 0);
}

TEST_F(FeederQueries, MarketNumbersKindsCategoriesAndTradeStatus)
{
    Market(13015);
    Market(20000);
    Market(9002);
    EXPECT_EQ(feeder->ToEngineMarket(F(), 13015), 21);
    EXPECT_EQ(feeder->ToEngineMarket(F(), 20000), 3);
    EXPECT_EQ(feeder->ToEngineMarket(F(), 13000), 0) << "no market record";
    EXPECT_EQ(feeder->GetEngineMarketKind(F(), 3), 0);
    EXPECT_EQ(feeder->GetEngineMarketKind(F(), 40), 0);

    Group(9002, 4, 100);
    Item(9002, L"00700", 4);
    EXPECT_EQ(feeder->GetProductCategory(F(), 9002, "00700"), 6);
    EXPECT_EQ(feeder->GetProductCategory(F(), 1000, "600999"), 1) << "a missing contract counts as kind 100";
    EXPECT_EQ(feeder->GetProductCategory(F(), 1000, "600000"), 0);

    Market(2100, 8, L"DCE", 1);
    EXPECT_EQ(feeder->GetTradeStatus(F(), 2100), 0);
    time->open = true;
    EXPECT_EQ(feeder->GetTradeStatus(F(), 2000), 2);
    time->open = false;
    EXPECT_EQ(feeder->GetTradeStatus(F(), 2000), 1);
    EXPECT_EQ(feeder->GetTradeStatus(F(), 7777), 0);
    time->raises = true;
    EXPECT_EQ(feeder->GetTradeStatus(F(), 2000), -1);
    time->raises = false;
}

TEST_F(FeederQueries, MarketHoursAndDateTimeArePacked)
{
    auto market = base->GetMarketData(2000);
    market->StartTime = 2100;
    market->EndTime = 1500;
    market->MarketTime = VirDate(2026, 11, 10, 14, 37, 0);
    base->SetMarketData(*market);
    tag_MARKETHOURS hours {};
    ASSERT_EQ(feeder->GetMarketHours(F(), 2000, &hours), 1);
    EXPECT_EQ(vekotest::ByValue(hours.openMinute), 21 * 60);
    EXPECT_EQ(vekotest::ByValue(hours.closeMinute), 15 * 60);
    EXPECT_EQ(feeder->GetMarketHours(F(), 7777, &hours), 0);
    tag_MARKETDATETIME when {};
    ASSERT_EQ(feeder->GetMarketDateTime(F(), 2000, &when), 1);
    EXPECT_EQ(vekotest::ByValue(when.packed), 2026u << 20 | 11u << 16 | 10u << 11 | 14u << 6 | 37u);
}

TEST_F(FeederQueries, TradingMinutesCountInTheTradingDaysView)
{
    auto market = base->GetMarketData(2000);
    market->MarketTime = VirDate(2026, 11, 11, 1, 30, 0);
    base->SetMarketData(*market);
    time->night = true;
    time->endMinutes = 2700;
    EXPECT_EQ(feeder->GetTradingMinutes(F(), 0), 555);
    EXPECT_EQ(feeder->GetTradingMinuteRaw(F(), 2000, 0), 90);
    EXPECT_EQ(feeder->GetTradingMinuteNow(F(), 2000), 25 * 60 + 30) << "half past one belongs to the day before";
    time->night = false;
    EXPECT_EQ(feeder->GetTradingMinuteNow(F(), 2000), 90);
    EXPECT_EQ(feeder->GetTradingMinuteNow(F(), 7777), 0);
}

TEST_F(FeederQueries, QueriesAnswerTheMultiplierTheLibraryValuesAndNothingElse)
{
    std::int32_t multiple = 0;
    feeder->Query(F(), 0, 0, 2000, reinterpret_cast<std::intptr_t>("rb2705"), reinterpret_cast<std::intptr_t>(&multiple), 0, 0, 0);
    EXPECT_EQ(multiple, 10);
    int first = -1;
    int second = -1;
    feeder->Query(F(), 100, 0, 0, reinterpret_cast<std::intptr_t>(&first), reinterpret_cast<std::intptr_t>(&second), 0, 0, 0);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 3);

    CVkDataReady bare(ownKey);
    first = second = -1;
    bare.Query(bare.EnginePointer(), 100, 0, 0, reinterpret_cast<std::intptr_t>(&first), reinterpret_cast<std::intptr_t>(&second),
               0, 0, 0);
    EXPECT_EQ(first, -1) << "no own bars";
    EXPECT_EQ(second, -1);
    EXPECT_EQ(feeder->Query(F(), 77, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(FeederQueries, ABondRecordCarriesItsGroupFlag)
{
    Handle<KnownBondOptions> options { new KnownBondOptions };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
    Group(1000, 2, 202);
    Group(1000, 3, 102);
    const STKPTR exchange = Item(1000, L"019503", 2, 100);
    const STKPTR interbank = Item(1000, L"019504", 3, 100);
    Veko::BondRecord bond;
    bond.Data()[0] = 0x5A;
    const double term = 7.5;
    std::memcpy(bond.Data() + 80, &term, sizeof term);
    const std::int32_t days = 321;
    std::memcpy(bond.Data() + 128, &days, sizeof days);
    options->bonds[STKPTR(1000, L"019503")] = bond;
    options->bonds[STKPTR(1000, L"019504")] = bond;
    options->bonds[STKPTR(1000, L"600000")] = bond;

    tag_BONDRECORD record;
    std::memset(&record, 0xEE, sizeof record);
    ASSERT_EQ(feeder->GetBondRecord(F(), 1000, "019503", &record), 1);
    EXPECT_EQ(vekotest::ByValue(record.interbank), 0);
    EXPECT_EQ(vekotest::ByValue(record.market), 1000);
    EXPECT_EQ(std::string(record.code, 6), "019503");
    EXPECT_EQ(vekotest::ByValue(record.data[0]), 0x5A);
    EXPECT_FLOAT_EQ(vekotest::ByValue(record.value80), 7.5f);
    EXPECT_EQ(vekotest::ByValue(record.word128), 321u);
    ASSERT_EQ(feeder->GetBondRecord(F(), 1000, "019504", &record), 1);
    EXPECT_EQ(vekotest::ByValue(record.interbank), 1);
    // Any other group kind gets no record, only the zeroing.
    std::memset(&record, 0xEE, sizeof record);
    EXPECT_EQ(feeder->GetBondRecord(F(), 1000, "600000", &record), 0);
    EXPECT_EQ(vekotest::ByValue(record.data[0]), 0);

    double value = 0;
    feeder->Query(F(), 1, 5, 1000, reinterpret_cast<std::intptr_t>("019503"), reinterpret_cast<std::intptr_t>(&value), 0, 0, 0);
    EXPECT_DOUBLE_EQ(value, 7.5);
    double rate = 0;
    feeder->Query(F(), 4, 0, reinterpret_cast<std::intptr_t>(&rate), 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(rate, 2.5);

    // The pair calculation at the last price, the interbank kind passed as its flag.
    QuoteInt(STKPTR(1000, L"019504"), 44, 9950);
    const auto field = [&](const char* code, int number) {
        double v = -1;
        feeder->Query(F(), 1, number, 1000, reinterpret_cast<std::intptr_t>(code), reinterpret_cast<std::intptr_t>(&v), 0, 0, 0);
        return v;
    };
    EXPECT_DOUBLE_EQ(field("019504", 21), 99.5);
    EXPECT_DOUBLE_EQ(field("019504", 23), 99.5);
    EXPECT_DOUBLE_EQ(field("019504", 24), 2);
    EXPECT_DOUBLE_EQ(field("019503", 24), 1);
    EXPECT_DOUBLE_EQ(field("019503", 41), 0.97) << "the June contract of TF";
    EXPECT_DOUBLE_EQ(field("019503", 40), -1) << "no March contract: nothing written";
    EXPECT_DOUBLE_EQ(field("019503", 30), 0);
    EXPECT_DOUBLE_EQ(field("019503", 99), -1);

    // Day counts to the delivery of the contract month current at each record's date.
    Veko::BaseItemData futures;
    futures.MarketID = 1000;
    futures.VKCode = L"TF2709";
    futures.BRCode = L"TF2709";
    futures.GroupID = 1;
    futures.PriceRate = 1;
    base->AddItem(futures);
    time->lastTradingDates[L"TF2609"] = VirDate(2026, 9, 11);
    time->lastTradingDates[L"TF2709"] = VirDate(2027, 9, 10);
    std::vector<HisBar> records(2);
    records[0].year = 2026, records[0].month = 5, records[0].day = 10;
    records[1].year = 2026, records[1].month = 10, records[1].day = 2;
    int counts[2] = { -1, -1 };
    feeder->Query(F(), 2, 3, 1000, reinterpret_cast<std::intptr_t>("TF2709"), reinterpret_cast<std::intptr_t>(records.data()), 2,
                  reinterpret_cast<std::intptr_t>(counts), 0);
    EXPECT_EQ(counts[0], 125) << "2026-05-10 to 2026-09-11, plus 1";
    EXPECT_EQ(counts[1], 344);
    feeder->Query(F(), 2, 4, 1000, reinterpret_cast<std::intptr_t>("TF2709"), reinterpret_cast<std::intptr_t>(records.data()), 2,
                  reinterpret_cast<std::intptr_t>(counts), 0);
    EXPECT_EQ(counts[0], 20260911);
    EXPECT_EQ(counts[1], 20270910);
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
    (void)exchange;
    (void)interbank;
}

// Five-minute records aligned to daily main records.
class SeriesAlignment : public FeederQueries {
protected:
    static HisBar Record(VirDate t, double high, double low, double sum, double close)
    {
        HisBar bar {};
        bar.year = static_cast<std::uint16_t>(t.Year);
        bar.month = static_cast<std::uint8_t>(t.Month);
        bar.day = static_cast<std::uint8_t>(t.Day);
        bar.hour = static_cast<std::uint8_t>(t.Hour);
        bar.minute = static_cast<std::uint8_t>(t.Minute);
        bar.index = 99;
        bar.high = high;
        bar.low = low;
        bar.amount = sum;
        bar.close = close;
        return bar;
    }
};

TEST_F(SeriesAlignment, ADaysFiveMinuteRecordsMergeIntoItsRecord)
{
    const std::vector<HisBar> main = { Record(VirDate(2026, 11, 10, 15, 30, 0), 0, 0, 0, 0) };
    std::vector<HisBar> second;
    VirDate t(2026, 11, 10, 9, 5, 0);
    for (int i = 0; i < 48; ++i, t = t.PlusSeconds(300))
        second.push_back(Record(t, 10 + (i == 17 ? 50 : i % 5), 5 - (i == 30 ? 3 : i % 2), 1.5, 100 + i));
    feeder->AlignSeries(F(), main.data(), 1, sizeof(HisBar), 0, second.data(), 48, sizeof(HisBar), 0, 0);
    const HisBar& day = second[0];
    EXPECT_DOUBLE_EQ(vekotest::ByValue(day.high), 60);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(day.low), 2) << "the lowest low, not the empty record's 0";
    EXPECT_DOUBLE_EQ(vekotest::ByValue(day.amount), 72);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(day.close), 147) << "the last record's";
    EXPECT_EQ(vekotest::ByValue(day.hour), 15);
    EXPECT_EQ(vekotest::ByValue(day.minute), 30);
    EXPECT_EQ(vekotest::ByValue(day.index), 0);
    EXPECT_EQ(vekotest::ByValue(day.flag), 1);
}

TEST_F(SeriesAlignment, ASecondSeriesThatEndsEarlyRepeatsItsLastRecord)
{
    std::vector<HisBar> main;
    std::vector<HisBar> second(5);
    for (int d = 0; d < 5; ++d) main.push_back(Record(VirDate(2026, 11, 2 + d, 0, 0, 0), 0, 0, 0, 0));
    for (int d = 0; d < 3; ++d) second[d] = Record(VirDate(2026, 11, 2 + d, 0, 0, 0), 9, 1, 1, 200 + d);
    feeder->AlignSeries(F(), main.data(), 5, sizeof(HisBar), 0, second.data(), 3, sizeof(HisBar), 0, 0);
    for (int d = 0; d < 3; ++d) EXPECT_DOUBLE_EQ(vekotest::ByValue(second[d].close), 200 + d);
    for (int d = 3; d < 5; ++d) {
        EXPECT_DOUBLE_EQ(vekotest::ByValue(second[d].close), 202) << d;
        EXPECT_EQ(vekotest::ByValue(second[d].index), d);
        EXPECT_EQ(vekotest::ByValue(second[d].day), 4) << "the repeated record's time";
    }
}

TEST_F(SeriesAlignment, MainRecordsWithoutASecondRecordTakeTheNextOnesValuesAtTheirTime)
{
    // Days 2 to 5 against a second series that starts on day 3.
    std::vector<HisBar> main;
    for (int d = 0; d < 4; ++d) main.push_back(Record(VirDate(2026, 11, 2 + d, 0, 0, 0), 0, 0, 0, 0));
    std::vector<HisBar> second(4);
    for (int d = 0; d < 3; ++d) second[d] = Record(VirDate(2026, 11, 3 + d, 0, 0, 0), 9, 1, 1, 300 + d);
    feeder->AlignSeries(F(), main.data(), 4, sizeof(HisBar), 0, second.data(), 3, sizeof(HisBar), 0, 0);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(second[0].close), 0) << "nothing before the second series";
    EXPECT_EQ(vekotest::ByValue(second[0].flag), 1);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(second[1].close), 300);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(second[3].close), 302);
}

TEST_F(SeriesAlignment, WithoutTheTimeServiceTheSecondRecordsAreCleared)
{
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
    const std::vector<HisBar> main = { Record(VirDate(2026, 11, 2, 0, 0, 0), 0, 0, 0, 0) };
    std::vector<HisBar> second = { Record(VirDate(2026, 11, 2, 0, 0, 0), 9, 1, 1, 5) };
    feeder->AlignSeries(F(), main.data(), 1, sizeof(HisBar), 0, second.data(), 1, sizeof(HisBar), 0, 0);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(second[0].close), 0);
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
    // Bad sizes and pointers change nothing.
    second[0].close = 5;
    feeder->AlignSeries(F(), main.data(), 1, 4, 0, second.data(), 1, sizeof(HisBar), 0, 0);
    feeder->AlignSeries(F(), nullptr, 1, sizeof(HisBar), 0, second.data(), 1, sizeof(HisBar), 0, 0);
    feeder->AlignSeries(F(), main.data(), -3, sizeof(HisBar), 0, second.data(), 1, sizeof(HisBar), 0, 0);
    EXPECT_DOUBLE_EQ(vekotest::ByValue(second[0].close), 5);
}

// Records of 16 bytes: the packed time, then a double at 8.
struct SmallRecord {
    std::uint8_t bytes[16] {};

    SmallRecord(VirDate t, double value, std::uint8_t mark = 0)
    {
        const std::uint16_t year = static_cast<std::uint16_t>(t.Year);
        std::memcpy(bytes, &year, 2);
        bytes[2] = static_cast<std::uint8_t>(t.Month);
        bytes[3] = static_cast<std::uint8_t>(t.Day);
        bytes[4] = static_cast<std::uint8_t>(t.Hour);
        bytes[5] = static_cast<std::uint8_t>(t.Minute);
        bytes[7] = mark;
        std::memcpy(bytes + 8, &value, 8);
    }
    double Value() const
    {
        double v;
        std::memcpy(&v, bytes + 8, 8);
        return v;
    }
};
static_assert(sizeof(SmallRecord) == 16);

TEST_F(SeriesAlignment, RecordsOfAnotherSizeAreAlignedWithoutMergingOrMarks)
{
    const auto align = [&](const std::vector<SmallRecord>& main, std::vector<SmallRecord> second, int secondCount) {
        second.resize(std::max(second.size(), main.size()), SmallRecord(VirDate(), 0));
        feeder->AlignSeries(F(), main.data(), static_cast<int>(main.size()), 16, 0, second.data(), secondCount, 16, 0, 0);
        second.resize(main.size(), SmallRecord(VirDate(), 0));
        return second;
    };
    const VirDate d1(2026, 11, 2, 0, 0, 0);
    const VirDate d2(2026, 11, 3, 0, 0, 0);
    const VirDate d3(2026, 11, 4, 0, 0, 0);
    // A gap takes the next record's values at its own time; no index is written over them.
    auto out = align({ SmallRecord(d1, 0), SmallRecord(d2, 0), SmallRecord(d3, 0) }, { SmallRecord(d1, 1), SmallRecord(d3, 3) }, 2);
    EXPECT_EQ(out[0].Value(), 1);
    EXPECT_EQ(out[1].Value(), 3);
    EXPECT_EQ(vekotest::ByValue(out[1].bytes[3]), 3);
    EXPECT_EQ(out[2].Value(), 3);
    // A second record before the main one moves on the second series only.
    out = align({ SmallRecord(d1, 0), SmallRecord(d3, 0) }, { SmallRecord(d2, 2), SmallRecord(d3, 3) }, 2);
    EXPECT_EQ(out[1].Value(), 3);
    // Records before a main record: the last one's values, byte 7 from it, nothing summed.
    const VirDate close(2026, 11, 4, 15, 30, 0);
    out = align({ SmallRecord(close, 0) },
                { SmallRecord(VirDate(2026, 11, 4, 9, 0, 0), 1, 0x33), SmallRecord(VirDate(2026, 11, 4, 10, 0, 0), 2, 0x33) }, 2);
    EXPECT_EQ(out[0].Value(), 2);
    EXPECT_EQ(vekotest::ByValue(out[0].bytes[7]), 0x33);
    EXPECT_EQ(vekotest::ByValue(out[0].bytes[4]), 15);
    // An early end repeats the last record unchanged.
    out = align({ SmallRecord(d1, 0), SmallRecord(d2, 0), SmallRecord(d3, 0) }, { SmallRecord(d1, 1) }, 1);
    EXPECT_EQ(out[2].Value(), 1);
    EXPECT_EQ(vekotest::ByValue(out[2].bytes[3]), 2);
}

TEST_F(FeederQueries, WeightsExtraRecordsProductsAndBaseData)
{
    // Weights that are no array are read all the same and passed as none.
    base->SetExtDataRecord(Key(1000, L"600000", L"WeightData"), Json::Value(L"no array"), false);
    int count = 9;
    EXPECT_EQ(feeder->GetWeightData(F(), 1000, "600000", nullptr, &count), 1);
    EXPECT_EQ(count, 0) << "no records are passed";
    count = 9;
    EXPECT_EQ(feeder->GetWeightData(F(), 2000, "rb2705", nullptr, &count), 0);
    EXPECT_EQ(count, 0);

    std::vector<std::uint8_t> buffer(2 * 172 + 1, 0xAB);
    count = 2;
    EXPECT_EQ(feeder->GetExtraRecords(F(), 0, 0, 0, 0, buffer.data(), &count, 0, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[343], 0);
    EXPECT_EQ(buffer[344], 0xAB);

    EXPECT_EQ(feeder->IsOfProduct(F(), 2000, "rb2705", "rb"), 1);
    EXPECT_EQ(feeder->IsOfProduct(F(), 2000, "nosuch", "rb"), 1);

    Json::Value record(Json::arrayValue);
    for (int i = 0; i < 80; ++i) record.append(i);
    Veko::DataKey key = Key(1000, L"600000", L"StockBaseData");
    base->SetExtDataRecord(key, record, false);
    std::uint8_t data[64];
    std::memset(data, 0xEE, sizeof data);
    ASSERT_EQ(feeder->GetStockBaseData(F(), 1000, "600000", data), 1);
    EXPECT_EQ(data[0], 32);
    EXPECT_EQ(data[16], 48);
    EXPECT_EQ(data[32], 16);
    EXPECT_EQ(data[63], 79);
    EXPECT_EQ(feeder->GetStockBaseData(F(), 1000, "600001", data), 0);
}

}  // namespace feeder_queries_test
