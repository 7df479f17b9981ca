#include "quotecom/parsers/quote_answers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "answer_fakes.h"
#include "quotecom/quote/quote_connect.h"

using namespace quotetest;
using namespace Veko::QuoteCom;

namespace {

const std::wstring kCode = L"rb2405";

// A stored block whose members all differ, so a member the answer overwrites by mistake shows.
DynItemData StoredQuote()
{
    DynItemData q;
    q.LastClose = 3500;
    q.LastClear = 3490;
    q.LastAmount = 7000;
    q.TodayClose = 3512;
    q.TodayClear = 3511;
    q.RiseLimit = 3800;
    q.FallLimit = 3200;
    q.Open = 3501;
    q.High = 3530;
    q.Low = 3480;
    q.Now = 3510;
    q.Average = 3505;
    q.Volume = 100;
    q.Amount = 7100;
    q.Turnover = 3510000;
    q.CurrentVolume = 3;
    q.TickTurnover = 11;
    q.TickAmountChange = 12;
    q.Field44 = 44;
    q.TradeDirect = 1;
    q.Liquidity = 0.5;
    q.VolSell = 40;
    q.UpdateTime = { 2024, 3, 29, 9, 30, 0, 250 };
    for (int i = 0; i < DynItemData::LevelCount; ++i)
        q.Levels[i] = { 3509 - i, 10.0 + i, 3511 + i, 20.0 + i };
    for (int i = 0; i < DynItemData::SnapshotCount; ++i)
        q.Snapshots[i] = { 3400 + i, 90.0 - i, 3399 - i, 5.0 + i, 3401 + i, 6.0 + i, { 2024, 3, 29, 9, 29, 50 - i, 0 } };
    q.RaiseNum = 7;
    return q;
}

bool SameTime(const DynItemData::Time& a, const DynItemData::Time& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;  // seven int32, no padding
}

bool SameLevel(const DynItemData::Level& a, const DynItemData::Level& b)
{
    return a.BidPrice == b.BidPrice && a.BidVolume == b.BidVolume && a.AskPrice == b.AskPrice && a.AskVolume == b.AskVolume;
}

bool SameSnapshot(const DynItemData::Snapshot& a, const DynItemData::Snapshot& b)
{
    return a.Now == b.Now && a.Volume == b.Volume && a.BidPrice == b.BidPrice && a.BidVolume == b.BidVolume
           && a.AskPrice == b.AskPrice && a.AskVolume == b.AskVolume && SameTime(a.UpdateTime, b.UpdateTime);
}

// Member by member: padding never counts.
bool SameQuote(const DynItemData& a, const DynItemData& b)
{
    const bool scalars = a.LastClose == b.LastClose && a.LastClear == b.LastClear && a.LastAmount == b.LastAmount
                         && a.TodayClose == b.TodayClose && a.TodayClear == b.TodayClear && a.RiseLimit == b.RiseLimit
                         && a.FallLimit == b.FallLimit && a.Open == b.Open && a.High == b.High && a.Low == b.Low
                         && a.Now == b.Now && a.Average == b.Average && a.Volume == b.Volume && a.Amount == b.Amount
                         && a.Turnover == b.Turnover && a.CurrentVolume == b.CurrentVolume
                         && a.TickTurnover == b.TickTurnover && a.TickAmountChange == b.TickAmountChange
                         && a.Field44 == b.Field44 && a.TradeDirect == b.TradeDirect && a.Liquidity == b.Liquidity
                         && a.VolSell == b.VolSell && SameTime(a.UpdateTime, b.UpdateTime);
    const bool index = a.Field6003 == b.Field6003 && a.RaiseNum == b.RaiseNum && a.FallNum == b.FallNum
                       && a.AvgRaiseRate == b.AvgRaiseRate && a.AvgUpIntens == b.AvgUpIntens
                       && a.AvgFallIntens == b.AvgFallIntens && a.Field6013 == b.Field6013 && a.Field6014 == b.Field6014
                       && a.Field6015 == b.Field6015 && a.Field6016 == b.Field6016
                       && std::memcmp(a.Field6017, b.Field6017, 24) == 0;
    if (!scalars || !index) return false;
    for (int i = 0; i < DynItemData::LevelCount; ++i)
        if (!SameLevel(a.Levels[i], b.Levels[i])) return false;
    for (int i = 0; i < DynItemData::SnapshotCount; ++i)
        if (!SameSnapshot(a.Snapshots[i], b.Snapshots[i])) return false;
    return true;
}

class QuoteAnswerTest : public ::testing::Test, protected AnswerStage {
protected:
    QuoteAnswerTest() { data->Quote(2000, kCode) = StoredQuote(); }

    DynItemData& Stored() { return data->Quote(2000, kCode); }

    int ParseQuote(FieldValues fields, const std::vector<FieldValues>& book = {})
    {
        fields.emplace(10, std::string("rb2405"));
        fields.emplace(11, I(2000));
        return Parse(*parser, Body(10, fields, L"OrderBook", book));
    }

    std::unique_ptr<DynQuoteDPParser> parser { Ready<DynQuoteDPParser>() };
};

}  // namespace

TEST_F(QuoteAnswerTest, NowAloneKeepsEveryOtherMemberAndShiftsTheSnapshots)
{
    const DynItemData old = Stored();
    ASSERT_EQ(ParseQuote({ { 29, I(3515) } }), 1);

    DynItemData expected = old;
    expected.Now = 3515;
    expected.TickTurnover = 0;
    expected.TickAmountChange = 0;
    for (int i = DynItemData::SnapshotCount - 1; i > 0; --i) expected.Snapshots[i] = old.Snapshots[i - 1];
    expected.Snapshots[0] = { 3510, 100, 3509, 10, 3511, 20, old.UpdateTime };
    EXPECT_TRUE(SameQuote(Stored(), expected));

    ASSERT_EQ(subscribe->quotes.size(), 1u);
    const Json::Value& flags = subscribe->quotes[0].flags;
    EXPECT_FALSE(flags[L"IsNewStatic"].asBool());
    EXPECT_TRUE(flags[L"IsNewTick"].asBool());
    EXPECT_TRUE(flags[L"IsNewQuote"].asBool());
    EXPECT_EQ(subscribe->quotes[0].stock, Veko::STKPTR(2000, kCode));
    EXPECT_TRUE(SameQuote(subscribe->blocks[0], expected));
    EXPECT_EQ(data->blockLocks[0], 1);
    EXPECT_EQ(data->blockLocks[2], 1);
    EXPECT_TRUE(data->Balanced());
    // The market clock follows the block's stamp (kept from the stored block here).
    Veko::Utility::VirDate stamp(2024, 3, 29, 9, 30, 0);
    stamp.Millisecond = 250;
    EXPECT_EQ(data->marketTimes[2000], stamp);
}

TEST_F(QuoteAnswerTest, AnUnchangedAnswerIsStoredAndPushedWithAllFlagsFalse)
{
    ASSERT_EQ(ParseQuote({ { 29, I(3515) } }), 1);
    const DynItemData first = Stored();
    ASSERT_EQ(ParseQuote({ { 29, I(3515) } }), 1);

    EXPECT_TRUE(SameQuote(Stored(), first));
    ASSERT_EQ(subscribe->quotes.size(), 2u);
    for (const wchar_t* flag : { L"IsNewStatic", L"IsNewTick", L"IsNewQuote" })
        EXPECT_FALSE(subscribe->quotes[1].flags[flag].asBool()) << flag;
    EXPECT_EQ(data->blockLocks[0], 2);
}

TEST_F(QuoteAnswerTest, FlagsAndTickDifferencesByWhatChanged)
{
    struct Case {
        const char* name;
        FieldValues fields;
        std::vector<FieldValues> book;
        bool isNewStatic, isNewTick, isNewQuote;
    };
    const Case cases[] = {
        { "volume up half a lot", { { 35, 100.5 }, { 36, 3511755.0 }, { 39, 7102.0 } }, {}, false, true, true },
        { "book alone", {}, { { { 40, I(3508) }, { 41, I(10) }, { 42, I(3511) }, { 43, I(20) } } }, false, false, true },
        { "last close", { { 23, I(3501) } }, {}, true, false, false },
        { "open", { { 26, I(3502) } }, {}, true, false, false },
        { "volume down", { { 35, 99.0 } }, {}, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->Quote(2000, kCode) = StoredQuote();
        subscribe->quotes.clear();
        ASSERT_EQ(ParseQuote(c.fields, c.book), 1);
        const Json::Value& flags = subscribe->quotes.at(0).flags;
        EXPECT_EQ(flags[L"IsNewStatic"].asBool(), c.isNewStatic);
        EXPECT_EQ(flags[L"IsNewTick"].asBool(), c.isNewTick);
        EXPECT_EQ(flags[L"IsNewQuote"].asBool(), c.isNewQuote);
        const DynItemData& after = Stored();
        // Snapshots move exactly when the quote is new.
        EXPECT_EQ(after.Snapshots[1].Now, c.isNewQuote ? 3400 : 3401);
        if (c.isNewTick) {
            EXPECT_DOUBLE_EQ(after.TickTurnover, 1755.0);
            EXPECT_DOUBLE_EQ(after.TickAmountChange, 2.0);
        } else {
            EXPECT_EQ(after.TickTurnover, 11);
            EXPECT_EQ(after.TickAmountChange, 12);
        }
    }
}

TEST_F(QuoteAnswerTest, LastClearVolumesAndStampRules)
{
    ASSERT_EQ(ParseQuote({ { 23, I(3600) }, { 24, I(0) }, { 21, I(20240329) }, { 22, I(93015500) }, { 47, I(4294967295LL) },
                           { 45, I(255) }, { 48, 0.25 }, { 37, 55.0 }, { 44, I(-9) } },
                         { { { 40, I(3600) }, { 41, I(4294967295LL) }, { 42, I(3601) }, { 43, I(4294967294LL) } } }),
              1);
    const DynItemData& q = Stored();
    EXPECT_EQ(q.LastClear, 3600);
    EXPECT_EQ(q.Levels[0].BidVolume, 4294967295.0);
    EXPECT_EQ(q.Levels[0].AskVolume, 4294967294.0);
    EXPECT_EQ(q.CurrentVolume, 4294967295.0);
    EXPECT_EQ(q.TradeDirect, 255);
    EXPECT_EQ(q.Liquidity, 0.25);
    EXPECT_EQ(q.VolSell, 55.0);
    EXPECT_EQ(q.Field44, -9);
    const DynItemData::Time& t = q.UpdateTime;
    EXPECT_EQ((std::array<int, 7> { t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.Millisecond }),
              (std::array<int, 7> { 2024, 3, 29, 9, 30, 15, 0 }));
    // Levels the answer leaves out keep their stored values.
    EXPECT_EQ(q.Levels[1].BidPrice, 3508);

    // A date without a time leaves the stamp as it was.
    ASSERT_EQ(ParseQuote({ { 21, I(20240401) } }), 1);
    EXPECT_EQ(Stored().UpdateTime.Day, 29);
    EXPECT_EQ(Stored().UpdateTime.Second, 15);
}

TEST_F(QuoteAnswerTest, ExtensionFieldsFillTheExtensionBlockWhichKeepsItsSizeWord)
{
    auto& stored = data->extBlocks[{ 2000, kCode }];
    const std::int32_t storedSize = 0x30 | 0x100;
    std::memcpy(stored.data(), &storedSize, 4);
    ASSERT_EQ(ParseQuote({ { 7, I(200) }, { 5001, I(-1) }, { 5002, I(2) }, { 64, -1.25 }, { 1003, 1003.5 }, { 77, 77.25 },
                           { 200, I(200200) } }),
              1);
    QuoteExtBlock ext;
    std::memcpy(&ext, stored.data(), sizeof ext);
    EXPECT_EQ(ext.BlockSize, storedSize);
    EXPECT_EQ(ext.Field7, 200);
    EXPECT_EQ(ext.Field5001, -1);
    EXPECT_EQ(ext.Field5002, 2);
    EXPECT_EQ(ext.FiveMinUp, -1.25f) << "a fraction of a percent stays";
    EXPECT_EQ(ext.Avg5Volume, 1003.5);
    EXPECT_EQ(ext.Field77, 77.25);
    EXPECT_EQ(ext.Field200, 200200);
    EXPECT_TRUE(data->Balanced());
}

TEST_F(QuoteAnswerTest, BookRecordsPastTenLevelsAreDropped)
{
    std::vector<FieldValues> book;
    for (int i = 0; i < 13; ++i) book.push_back({ { 40, I(1000 + i) }, { 41, I(i) }, { 42, I(2000 + i) }, { 43, I(i) } });
    const DynItemData old = Stored();
    ASSERT_EQ(ParseQuote({}, book), 1);
    const DynItemData& q = Stored();
    for (int i = 0; i < DynItemData::LevelCount; ++i) {
        EXPECT_EQ(q.Levels[i].BidPrice, 1000 + i);
        EXPECT_EQ(q.Levels[i].AskPrice, 2000 + i);
    }
    // The block past the levels holds the shifted snapshots, untouched by the surplus records.
    EXPECT_EQ(q.Snapshots[0].Now, old.Now);
    EXPECT_EQ(q.Snapshots[0].BidPrice, old.Levels[0].BidPrice);
    EXPECT_EQ(q.Snapshots[1].Now, old.Snapshots[0].Now);
}

TEST_F(QuoteAnswerTest, OrderTraceMarksTheAnswerAndItsStock)
{
    data->AddQuoteStock(2000, L"ag2406");
    ASSERT_EQ(Parse(*parser, Body(10, { { 10, std::string("ag2406") }, { 11, I(2000) } })), 1);
    ASSERT_EQ(log->nodes.size(), 1u);
    EXPECT_EQ(log->nodes[0], (std::array<int, 3> { 0, 0, 1 }));
    ASSERT_EQ(log->traceRecords.size(), 1u);
    EXPECT_EQ(log->traceRecords[0].first, 0);
    const auto& info = log->traceRecords[0].second;
    const Veko::STKPTR& stock = data->stocks[{ 2000, L"ag2406" }];
    EXPECT_EQ(info.marker, 2000);
    EXPECT_EQ(info.contract, L"ag2406");
    EXPECT_EQ(info.valueA, stock.Market);
    EXPECT_EQ(info.valueB, stock.Serial);
}

TEST_F(QuoteAnswerTest, NothingStoredWithoutServiceStockOrBlocks)
{
    // An unknown stock: traced, not stored, not pushed.
    EXPECT_EQ(Parse(*parser, Body(10, { { 10, std::string("zz") }, { 11, I(2000) }, { 29, I(1) } })), 0);
    EXPECT_EQ(log->nodes.size(), 1u);
    EXPECT_TRUE(log->traceRecords.empty());
    EXPECT_TRUE(data->blockLocks.empty());
    EXPECT_TRUE(subscribe->quotes.empty());

    // Blocks that cannot be locked are neither written nor unlocked; the push still follows.
    data->refuseBlocks = true;
    const DynItemData old = Stored();
    EXPECT_EQ(ParseQuote({ { 29, I(3600) } }), 1);
    EXPECT_TRUE(SameQuote(Stored(), old));
    EXPECT_TRUE(data->blockUnlocks.empty());
    ASSERT_EQ(subscribe->quotes.size(), 1u);
    EXPECT_EQ(subscribe->blocks[0].Now, 3600);
    data->refuseBlocks = false;

    // Without the data service: nothing at all.
    ServiceStage bare;
    bare.Add(subscribe);
    EXPECT_EQ(ParseQuote({ { 29, I(3700) } }), 0);
    EXPECT_EQ(subscribe->quotes.size(), 1u);
    EXPECT_EQ(Stored().Now, 3510);
}

TEST_F(QuoteAnswerTest, CutBodiesNeverReadPastTheirEnd)
{
    std::vector<FieldValues> book(3, FieldValues { { 40, I(1) }, { 41, I(2) }, { 42, I(3) }, { 43, I(4) } });
    const Bytes whole = Body(10, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 29, I(3520) }, { 35, 120.0 } },
                             L"OrderBook", book);
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // A copy of exactly n bytes, so a read past it is caught by the address sanitizer.
        const auto cut = std::make_unique<std::uint8_t[]>(n + 1);
        std::memcpy(cut.get(), whole.data(), n);
        const int result = parser->Parse(cut.get(), static_cast<int>(n));
        EXPECT_TRUE(result == 0 || result == 1) << n;
        EXPECT_TRUE(data->Balanced()) << n;
    }
}

// ---- leading index ----

TEST_F(QuoteAnswerTest, LeadingIndexFillsItsMembersUnderTheQuoteLock)
{
    auto index = Ready<LIndexDPParser>();
    const DynItemData old = Stored();
    const double raw6017 = 6017.5;
    ASSERT_EQ(Parse(*index, Body(16, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 29, I(3520) }, { 26, I(3000) },
                                       { 6001, I(65535) }, { 6002, I(2) }, { 6003, I(3) }, { 6005, 0.5 }, { 6011, 1.5 },
                                       { 6012, -2.5 }, { 6013, I(13) }, { 6016, I(16) }, { 6017, raw6017 } })),
              1);
    const DynItemData& q = Stored();
    EXPECT_EQ(q.Now, 3520);
    EXPECT_EQ(q.RaiseNum, 65535);
    EXPECT_EQ(q.FallNum, 2);
    EXPECT_EQ(q.Field6003, 3);
    EXPECT_EQ(q.AvgRaiseRate, 0.5);
    EXPECT_EQ(q.AvgUpIntens, 1.5);
    EXPECT_EQ(q.AvgFallIntens, -2.5);
    EXPECT_EQ(q.Field6013, 13);
    EXPECT_EQ(q.Field6016, 16);
    EXPECT_EQ(std::memcmp(q.Field6017, &raw6017, 8), 0);
    // A new tick, but the leading index never shifts its snapshots.
    EXPECT_EQ(std::memcmp(q.Snapshots, old.Snapshots, sizeof q.Snapshots), 0);
    EXPECT_EQ(data->blockLocks[3], 1);
    EXPECT_EQ(data->blockLocks.count(0), 0u);
    EXPECT_TRUE(data->Balanced());
    EXPECT_TRUE(data->marketTimes.empty());
    EXPECT_TRUE(log->nodes.empty());

    // Open is not compared: a changed open alone is no new static.
    ASSERT_EQ(subscribe->quotes.size(), 1u);
    EXPECT_FALSE(subscribe->quotes[0].flags[L"IsNewStatic"].asBool());
    EXPECT_TRUE(subscribe->quotes[0].flags[L"IsNewTick"].asBool());
    EXPECT_TRUE(subscribe->quotes[0].flags[L"IsNewQuote"].asBool());
    ASSERT_EQ(Parse(*index, Body(16, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 24, I(1) } })), 1);
    EXPECT_TRUE(subscribe->quotes[1].flags[L"IsNewStatic"].asBool());

    EXPECT_EQ(Parse(*index, Body(16, { { 10, std::string("zz") }, { 11, I(2000) } })), 0);
    EXPECT_EQ(subscribe->quotes.size(), 2u);
}

// ---- extended data and weights ----

namespace {

class ExtProbe : public ExtDataDPParser {
public:
    int GetTemplateID() const override { return 99; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<ExtProbe>(); }
};

PacketTemplate ProbeTemplate()
{
    PacketTemplate t;
    t.id = 99;
    t.mask = false;
    auto scalar = [&](int type, int id) {
        TemplateItem item;
        item.type = type;
        item.id = id;
        t.items.push_back(item);
    };
    scalar(kTypeAnsiText, 10);
    scalar(kTypeInt16, 11);
    scalar(kTypeUtf16Text, 3);
    scalar(kTypeInt8, 5);
    scalar(kTypeInt32, 6);
    scalar(kTypeFloat, 7);
    scalar(kTypeDouble, 8);
    for (const wchar_t* name : { L"A", L"B" }) {
        TemplateItem array;
        array.name = name;
        array.type = kTypeArray;
        array.mask = false;
        array.fields = { { L"", kTypeInt32, 11, L"" }, { L"", kTypeAnsiText, 10, L"" } };
        t.items.push_back(array);
    }
    return t;
}

}  // namespace

TEST(ExtDataAnswer, FieldsAsJsonByWireTypeAndOnlyArraysWithRecords)
{
    const PacketTemplate t = ProbeTemplate();
    ExtProbe probe;
    probe.SetTemplate(t);
    probe.BuildTables();
    Veko::Sim::TemplateBodyWriter writer(t);
    writer.Set(10, std::string("\xB2\xE2"));  // GBK for 测
    writer.Set(11, I(65535));
    writer.Set(3, std::u16string(u"名称"));
    writer.Set(5, I(200));
    writer.Set(6, I(-5));
    writer.Set(7, 1.5);
    writer.Set(8, 2.25);
    writer.AddRecord(L"B", { { 11, I(7) }, { 10, std::string("x") } });
    const Bytes body = writer.Build();
    // Shift the body by one byte so every field sits off its natural alignment.
    Bytes shifted(body.size() + 1);
    std::memcpy(shifted.data() + 1, body.data(), body.size());
    ASSERT_TRUE(probe.Walk(shifted.data() + 1, static_cast<int>(body.size()), false));

    EXPECT_EQ(probe.Code(), L"测");
    EXPECT_EQ(probe.MarketID(), 65535);
    const Json::Value& f = probe.Fields();
    EXPECT_EQ(f[L"3"].asString(), L"名称");
    EXPECT_EQ(f[L"5"].asInt(), 200);
    EXPECT_EQ(f[L"6"].asInt(), -5);
    EXPECT_TRUE(f[L"7"].isDouble());
    EXPECT_EQ(f[L"7"].asDouble(), 1.5);
    EXPECT_EQ(f[L"8"].asDouble(), 2.25);
    EXPECT_FALSE(f.isMember(L"10"));
    EXPECT_FALSE(f.isMember(L"11"));
    // Array A was empty: B's records are the first entry.
    ASSERT_EQ(probe.Arrays().size(), 1u);
    const Json::Value& record = probe.Arrays()[0u][0u];
    EXPECT_EQ(record[L"11"].asInt(), 7);
    EXPECT_EQ(record[L"10"].asString(), L"x");

    // A second walk starts afresh.
    const Bytes empty = Veko::Sim::TemplateBodyWriter(t).Build();
    ASSERT_TRUE(probe.Walk(empty.data(), static_cast<int>(empty.size()), false));
    EXPECT_EQ(probe.Arrays().size(), 0u);
    EXPECT_EQ(probe.Code(), L"");
}

TEST_F(QuoteAnswerTest, WeightAnswerStoresItsRecordsAndPushesTheRecord)
{
    auto weights = Ready<WeightDPParser>();
    const FieldValues stock { { 10, std::string("rb2405") }, { 11, I(2000) } };
    ASSERT_EQ(Parse(*weights, Body(14, stock, L"Weights", { { { 1004, I(20240329) }, { 1005, I(5000) } }, { { 1004, I(20230329) } } })),
              1);
    ASSERT_EQ(data->extRecords.size(), 1u);
    const auto& [key, value] = data->extRecords[0];
    EXPECT_EQ(key.Stock, Veko::STKPTR(2000, kCode));
    EXPECT_EQ(key.DataType, L"WeightData");
    EXPECT_EQ(key.Param, L"");
    EXPECT_EQ(key.Date, L"");
    EXPECT_TRUE(data->extSaves[0]);
    ASSERT_EQ(value[L"DataValue"].size(), 2u);
    EXPECT_EQ(value[L"DataValue"][0u][L"1004"].asInt(), 20240329);
    EXPECT_EQ(value[L"DataValue"][0u][L"1005"].asInt(), 5000);
    EXPECT_EQ(value[L"DataValue"][1u][L"1004"].asInt(), 20230329);
    ASSERT_EQ(subscribe->records.size(), 1u);
    EXPECT_EQ(subscribe->records[0], Veko::STKPTR(2000, kCode));

    // An empty array, or an unknown stock: nothing stored, 0.
    EXPECT_EQ(Parse(*weights, Body(14, stock)), 0);
    EXPECT_EQ(Parse(*weights, Body(14, { { 10, std::string("zz") }, { 11, I(2000) } }, L"Weights", { { { 1004, I(1) } } })), 0);
    EXPECT_EQ(data->extRecords.size(), 1u);
    EXPECT_EQ(subscribe->records.size(), 1u);
}

TEST(QuoteAnswerRegistry, RowsMakeTheirParsers)
{
    for (int id : { 10, 11, 12, 13, 14, 16 }) {
        const auto& rows = QuoteParserRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QuoteParserRow& r) { return r.key == id; });
        ASSERT_NE(row, rows.end());
        ASSERT_TRUE(row->make) << id;
        const auto parser = row->make();
        EXPECT_EQ(parser->GetTemplateID(), id);
        EXPECT_FALSE(parser->HasTemplate());
        EXPECT_EQ(parser->Clone()->GetTemplateID(), id);
    }
}
