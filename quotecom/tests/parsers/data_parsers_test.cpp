/*
 * Feeds single records straight to the parsers for templates 20, 23 and 24, with no connection or
 * packet around them, and checks the returned number together with the effect on fake services. A
 * test writes record bytes from a shipped template, readies a parser with that same template,
 * parses, and then reads the fake data service, the subscribers told and the log. Services are
 * found through a stage and are not passed in, so a test takes one away by opening a second,
 * emptier stage. Parsing happens on the test's own thread, so its effects can be read as soon as
 * Parse returns.
 */
#include "quotecom/parsers/data_parsers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "../support/base_data_service.h"
#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "../support/subscribe_service.h"
#include "quotecom/template_parser.h"
#include "simcodec/template_body_writer.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace data_parsers_test {

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::MainFundRecord;
using Veko::PriceVolumeRecord;
using Veko::Sim::FieldValues;
using Veko::Sim::TemplateBodyWriter;
using Veko::Utility::VirDate;

namespace {

using Bytes = std::vector<std::uint8_t>;

const TemplateParser& Templates()
{
    return ShippedTemplates();
}

// Gives the parser the template it names by its own id, then builds its tables, and both must be
// done before the first Parse. The id has to be among the shipped templates, because the result of
// Find is dereferenced without a check.
template <class Parser>
std::unique_ptr<Parser> Ready()
{
    auto parser = std::make_unique<Parser>();
    parser->SetTemplate(*Templates().Find(parser->GetTemplateID()));
    parser->BuildTables();
    return parser;
}

std::int64_t I(long long v) { return v; }

class ParserTest : public ::testing::Test {
protected:
    // The stage has to hold the services before a parser runs. Stock rb2405 in market 2000 is the
    // one the fixture adds; tests use other codes such as "xx" to get a failed lookup.
    ParserTest()
    {
        stage.Add(log);
        stage.Add(subscribe);
        stage.Add(data);
        data->AddStock(2000, L"rb2405");
    }

    // Fields missing from scalars are never set in the writer, which is how tests build partial
    // records. With no rows the array is not named at all, so templates without a "PriceVolume"
    // array can use this too.
    Bytes Record(int templateId, const FieldValues& scalars, const std::vector<FieldValues>& records = {})
    {
        TemplateBodyWriter writer(*Templates().Find(templateId));
        for (const auto& [id, value] : scalars) writer.Set(id, value);
        for (const FieldValues& r : records) writer.AddRecord(L"PriceVolume", r);
        return writer.Build();
    }

    template <class Parser>
    int Parse(const std::unique_ptr<Parser>& parser, const Bytes& record)
    {
        return parser->Parse(record.data(), static_cast<int>(record.size()));
    }

    // The fake keeps the record as raw bytes, so it is copied out into a real object instead of
    // being read through a cast pointer.
    MainFundRecord StoredFund()
    {
        MainFundRecord r;
        std::memcpy(&r, data->mainFund[{ 2000, L"rb2405" }].data(), sizeof r);
        return r;
    }

    ServiceStage stage;
    Handle<RecordingLog> log { new RecordingLog };
    Handle<RecordingSubscribeSvc> subscribe { new RecordingSubscribeSvc };
    Handle<DataServiceFake> data { new DataServiceFake };
};

}  // namespace

TEST_F(ParserTest, MainFundRecordKeepsTheFiguresTheRecordLeavesOut)
{
    MainFundRecord stored;
    stored.Value44 = 44;
    // 3500000000 is above the signed 32-bit maximum of 2147483647, so a figure cut to 32 bits on
    // its way through would show.
    stored.Value35 = 3500000000LL;
    // The empty braces stand for the member between First and Second. Each group gets its own
    // numbers, such as 103, 203 and 303 for group 3, so a mix-up between groups cannot go
    // unnoticed.
    for (int g = 0; g < MainFundRecord::GroupCount; ++g) stored.Groups[g] = { 100 + g, {}, 200 + g, 300 + g };
    stored.Stamp = VirDate(2024, 3, 28, 15, 0, 0);
    std::memcpy(data->mainFund[{ 2000, L"rb2405" }].data(), &stored, sizeof stored);

    auto parser = Ready<DynMFDPParser>();
    // Field 1100 is the only figure sent, so Groups[0].First goes from 100 to -7 and everything
    // else has to survive from the stored record. The stamp survives as well, because neither
    // field 21 nor field 22 is present.
    EXPECT_EQ(Parse(parser, Record(20, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 1100, I(-7) } })), 1);
    const MainFundRecord after = StoredFund();
    EXPECT_EQ(after.Groups[0].First, -7);
    EXPECT_EQ(after.Groups[0].Second, 200);
    EXPECT_EQ(after.Value44, 44);
    EXPECT_EQ(after.Value35, 3500000000LL);
    for (int g = 1; g < MainFundRecord::GroupCount; ++g) EXPECT_EQ(after.Groups[g].Third, 300 + g) << g;
    EXPECT_EQ(after.Stamp, stored.Stamp);
    // The stored record is changed under one lock, which is released again before Parse returns.
    EXPECT_EQ(data->locks, 1);
    EXPECT_EQ(data->unlocks, 1);
    ASSERT_EQ(subscribe->quotes.size(), 1u);
    EXPECT_EQ(subscribe->quotes[0].stock, Veko::STKPTR(2000, L"rb2405"));
    EXPECT_TRUE(subscribe->quotes[0].flags[L"IsMainFund"].asBool());
    EXPECT_FALSE(subscribe->quotes[0].withQuote);
}

TEST_F(ParserTest, MainFundFieldsLandInTheirGroupsWithTheStamp)
{
    FieldValues fields { { 10, std::string("rb2405") }, { 11, I(2000) }, { 21, I(20240329) }, { 22, I(93015250) },
                         { 44, I(-44) }, { 35, I(1LL << 40) } };
    // The ids run in triples of First, Second and Third. The first of a triple gets its id as
    // value, the other two a value beyond 32 bits: 1100 stays 1100, while 1101 becomes
    // 1101000000000.
    for (int id = 1100; id <= 1123; ++id) fields[id] = (id - 1100) % 3 == 0 ? I(id) : I(id * 1000000000LL);
    auto parser = Ready<DynMFDPParser>();
    ASSERT_EQ(Parse(parser, Record(20, fields)), 1);
    const MainFundRecord r = StoredFund();
    EXPECT_EQ(r.Value44, -44);
    EXPECT_EQ(r.Value35, 1LL << 40);
    // Groups do not follow the order of the ids. Groups 0 to 3 take every second triple, from 1100
    // in steps of 6, and groups 4 to 7 take the ones between, so 1103 lands in group 4 and not in
    // group 1.
    const int firsts[MainFundRecord::GroupCount] = { 1100, 1106, 1112, 1118, 1103, 1109, 1115, 1121 };
    for (int g = 0; g < MainFundRecord::GroupCount; ++g) {
        EXPECT_EQ(r.Groups[g].First, firsts[g]) << g;
        EXPECT_EQ(r.Groups[g].Second, (firsts[g] + 1) * 1000000000LL) << g;
        EXPECT_EQ(r.Groups[g].Third, (firsts[g] + 2) * 1000000000LL) << g;
    }
    // Field 22 was 93015250, which is 9:30:15 followed by three more digits; those three do not
    // reach the stamp.
    EXPECT_EQ(r.Stamp, VirDate(2024, 3, 29, 9, 30, 15));
}

TEST_F(ParserTest, MainFundFailsWithoutServiceOrStock)
{
    auto parser = Ready<DynMFDPParser>();
    // The unknown stock is turned down before the data is locked, hence no lock and no unlock to
    // pair with it.
    EXPECT_EQ(Parse(parser, Record(20, { { 10, std::string("xx") }, { 11, I(2000) }, { 1100, I(1) } })), 0);
    EXPECT_EQ(data->locks, 0);

    // While it is in scope this stage takes the place of the fixture's. It has subscribers but no
    // data service, so a valid record fails too and nobody is told of a change.
    ServiceStage bare;
    bare.Add(subscribe);
    EXPECT_EQ(Parse(parser, Record(20, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 1100, I(1) } })), 0);
    EXPECT_EQ(data->locks, 0);
    EXPECT_TRUE(subscribe->quotes.empty());
    EXPECT_FALSE(Veko::QuoteCom::DynMFDPParser().Clone()->HasTemplate());
}

namespace {

// One status record against one stored market: marketStatus and state are what the market holds
// before, received is the value of field 80, and line tells whether a log line is expected.
struct StatusCase {
    const char* what;
    int marketStatus, state, received;
    int stateAfter;
    bool line;
};

}  // namespace

TEST_F(ParserTest, StatusChangeToTwoMarksTheMarketOnce)
{
    // The market moves to state 3 only when its status goes from 1 to 2 while the state is 1 or 2.
    // State 3 is already marked, so it gets no second log line, and state 0 is left alone. The
    // received status is stored in all of these cases.
    const StatusCase cases[] = {
        { "1 -> 2 in state 2", 1, 2, 2, 3, true },   { "1 -> 2 in state 1", 1, 1, 2, 3, true },
        { "1 -> 2 in state 3", 1, 3, 2, 3, false },  { "1 -> 2 in state 0", 1, 0, 2, 0, false },
        { "2 -> 2 in state 2", 2, 2, 2, 2, false },  { "2 -> 1 in state 2", 2, 2, 1, 2, false },
    };
    auto parser = Ready<NameTableStatusDPParser>();
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Veko::BaseMarketData market;
        market.MarketID = 7;
        market.Status = c.marketStatus;
        market.InitState = c.state;
        data->markets[7] = market;
        // The log gathers lines over all the cases, so each case compares with the number it
        // found.
        const std::size_t before = log->Lines(L"QuoteSession", 5).size();
        EXPECT_EQ(Parse(parser, Record(23, { { 11, I(7) }, { 80, I(c.received) } })), 1);
        EXPECT_EQ(data->markets[7].InitState, c.stateAfter);
        EXPECT_EQ(data->markets[7].Status, c.received);
        const auto lines = log->Lines(L"QuoteSession", 5);
        ASSERT_EQ(lines.size(), before + (c.line ? 1 : 0));
        if (c.line) {
            EXPECT_EQ(lines.back(), L"市场状态变更导致重新初始化2|7|OLD(" + std::to_wstring(c.marketStatus)
                                        + L")|NEW(2)|LOCAL(3)");
        }
    }
}

TEST_F(ParserTest, TradingDateAndMarketTime)
{
    Veko::BaseMarketData market;
    market.MarketID = 7;
    market.InitState = 2;
    market.TradeDate = VirDate(2024, 3, 28);
    data->markets[7] = market;
    auto parser = Ready<NameTableStatusDPParser>();
    // Field 20 is the trading date, while 82 and 83 are the date and time of the market's clock:
    // 85959 reads as 8:59:59. The later trading date alone moves the state from 2 to 3, as the
    // status of 0 is no change.
    Parse(parser, Record(23, { { 11, I(7) }, { 80, I(0) }, { 82, I(20240329) }, { 83, I(85959) }, { 20, I(20240329) } }));
    EXPECT_EQ(data->markets[7].InitState, 3);
    EXPECT_EQ(data->markets[7].TradeDate, VirDate(2024, 3, 29));
    EXPECT_EQ(data->marketTimes[7], VirDate(2024, 3, 29, 8, 59, 59));
    const auto lines = log->Lines(L"QuoteSession", 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"市场交易日变更导致重新初始化|7|OLD(20240328) | NEW(20240329)");

    // The same date again changes nothing; an unknown market only gets its time.
    data->markets[7].InitState = 2;
    Parse(parser, Record(23, { { 11, I(7) }, { 20, I(20240329) } }));
    EXPECT_EQ(data->markets[7].InitState, 2);
    // The writes are counted because an unknown market must not be stored by accident. The last
    // check uses count, since reading markets[8] would itself create the entry.
    const int writes = data->marketWrites;
    Parse(parser, Record(23, { { 11, I(8) }, { 82, I(20240401) }, { 83, I(0) }, { 20, I(20240401) } }));
    EXPECT_EQ(data->marketTimes[8], VirDate(2024, 4, 1));
    EXPECT_EQ(data->marketWrites, writes);
    EXPECT_FALSE(data->markets.count(8));
}

TEST_F(ParserTest, NameTableCheckAgainstTheResume)
{
    Json::Value resume(Json::objectValue);
    resume[L"CheckSum"] = 0x1234;
    resume[L"UpdateDate"] = 20240329;
    resume[L"UpdateTime"] = 80000;
    data->resumes[7] = resume;
    // The state goes from 1 to 2 when the checksum equals the resume's and the two stamps are at
    // most 7200 s apart, in either direction. Against 80000, which is 8:00:00, both 100000 and
    // 60000 are exactly 7200 s away and match, while 100001 is 7201 s away and leaves the state at
    // 1. A zero date and time never match.
    const struct {
        const char* what;
        int checksum, date, time;
        int stateAfter;
    } cases[] = {
        { "same stamp and checksum", 0x1234, 20240329, 80000, 2 },
        { "7200 s later", 0x1234, 20240329, 100000, 2 },
        { "7200 s earlier, over midnight", 0x1234, 20240329, 60000, 2 },
        { "7201 s later", 0x1234, 20240329, 100001, 1 },
        { "other checksum", 0x1235, 20240329, 80000, 1 },
        { "no stamp", 0x1234, 0, 0, 1 },
    };
    auto parser = Ready<NameTableStatusDPParser>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Veko::BaseMarketData market;
        market.MarketID = 7;
        market.InitState = 1;
        data->markets[7] = market;
        Parse(parser, Record(23, { { 11, I(7) }, { 21, I(c.date) }, { 22, I(c.time) }, { 100, I(c.checksum) } }));
        EXPECT_EQ(data->markets[7].InitState, c.stateAfter);
    }

    // A new trading day this record announces is not undone by its own matching resume.
    Veko::BaseMarketData market;
    market.MarketID = 7;
    market.InitState = 2;
    market.TradeDate = VirDate(2024, 3, 28);
    data->markets[7] = market;
    // Taken alone, the matching stamp and checksum would lead to state 2, so the expected 3 shows
    // that the new trading date wins within one record.
    Parse(parser, Record(23, { { 11, I(7) }, { 20, I(20240329) }, { 21, I(20240329) }, { 22, I(80000) }, { 100, I(0x1234) } }));
    EXPECT_EQ(data->markets[7].InitState, 3);
}

TEST_F(ParserTest, StatusWithoutDataServiceDecodesAndChangesNothing)
{
    ServiceStage bare;
    bare.Add(log);
    Veko::BaseMarketData market;
    market.MarketID = 7;
    market.Status = 1;
    market.InitState = 2;
    data->markets[7] = market;
    auto parser = Ready<NameTableStatusDPParser>();
    // Unlike the other two parsers, this one returns 1 without a data service: the result says
    // that the record was decoded, not that a market was changed.
    EXPECT_EQ(Parse(parser, Record(23, { { 11, I(7) }, { 80, I(2) } })), 1);
    EXPECT_EQ(data->markets[7].InitState, 2);
    EXPECT_TRUE(log->Lines(L"QuoteSession", 5).empty());
}

TEST_F(ParserTest, PriceVolumeMergesTheWholeDistribution)
{
    auto parser = Ready<PriceAndVolDPParser>();
    const FieldValues stock { { 10, std::string("rb2405") }, { 11, I(2000) } };
    // A record without rows is still a valid, empty distribution. It returns 0 but is merged with
    // count 0 and no data, and the subscribers are told, so a result of 0 does not mean that
    // nothing happened.
    EXPECT_EQ(Parse(parser, Record(24, stock)), 0);
    ASSERT_EQ(data->merges.size(), 1u);
    EXPECT_EQ(data->merges[0].count, 0);
    EXPECT_TRUE(data->merges[0].nullData);
    ASSERT_EQ(subscribe->requests.size(), 1u);

    std::vector<FieldValues> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({ { 29, I(3500 + i) }, { 66, I(5000000000LL + i) }, { 67, I(i) }, { 68, I(-i) }, { 69, I(69) } });
    EXPECT_EQ(Parse(parser, Record(24, stock, rows)), 3);
    ASSERT_EQ(data->merges.size(), 2u);
    const auto& merge = data->merges[1];
    EXPECT_EQ(merge.key.DataType, L"PriceVolumeDistribution");
    EXPECT_EQ(merge.key.Stock, Veko::STKPTR(2000, L"rb2405"));
    EXPECT_TRUE(merge.key.Param.empty() && merge.key.Date.empty());
    EXPECT_EQ(merge.count, 3);
    EXPECT_EQ(merge.mode, 1);
    // Three rows of 40 bytes lie one after the other without gaps, so row i begins at byte 40 * i.
    ASSERT_EQ(merge.bytes.size(), 120u);
    for (int i = 0; i < 3; ++i) {
        PriceVolumeRecord r;
        std::memcpy(&r, merge.bytes.data() + 40 * i, 40);
        EXPECT_EQ(r.Price, 3500 + i);
        EXPECT_EQ(r.BuyVolume, 5000000000LL + i);
        EXPECT_EQ(r.SellVolume, i);
        EXPECT_EQ(r.Reserved1, -i);
        EXPECT_EQ(r.Reserved2, 69);
    }
    ASSERT_EQ(subscribe->requests.size(), 2u);
    EXPECT_EQ(subscribe->requests[1], merge.key);

    // Unknown stock, then no data service: nothing merged, nobody told.
    EXPECT_EQ(Parse(parser, Record(24, { { 10, std::string("zz") }, { 11, I(2000) } }, rows)), 0);
    ServiceStage bare;
    bare.Add(subscribe);
    // Failures return 0 as well, just like the empty distribution above; here the unchanged
    // numbers of merges and requests tell the two apart.
    EXPECT_EQ(Parse(parser, Record(24, stock, rows)), 0);
    EXPECT_EQ(data->merges.size(), 2u);
    EXPECT_EQ(subscribe->requests.size(), 2u);
}

TEST_F(ParserTest, PriceVolumeForgedCountsReadNothingPastTheRecord)
{
    auto parser = Ready<PriceAndVolDPParser>();
    const FieldValues stock { { 10, std::string("rb2405") }, { 11, I(2000) } };
    std::vector<FieldValues> rows(2, FieldValues { { 29, I(1) }, { 66, I(2) } });
    const Bytes good = Record(24, stock, rows);
    const std::size_t countAt = 2 + 7 + 2;  // id, "rb2405\0", market

    // Each case overwrites a few bytes of a good record with 2 rows. Byte 0x10 at countAt + 3 is
    // the top of the little-endian count and makes it 0x10000002, about 268 million. The 5
    // replaces the low byte and announces three rows too many. The bytes at countAt + 4 turn the
    // first row's length into 0x7FFF, or 32767.
    const struct {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        bool merged;  // an empty distribution
    } cases[] = {
        { "count 0xFFFFFFFF reads as negative: no records", countAt, { 0xFF, 0xFF, 0xFF, 0xFF }, true },
        { "count beyond what the bytes can hold: no array", countAt + 3, { 0x10 }, true },
        { "more records announced than present", countAt, { 5 }, false },
        { "a record length past the end", countAt + 4, { 0xFF, 0x7F }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        data->merges.clear();
        // The result is 0 either way. A count that cannot be used is taken as no rows and merged
        // as empty, while rows that break off midway drop the whole record, so no partial
        // distribution is stored.
        EXPECT_EQ(Parse(parser, bad), 0);
        ASSERT_EQ(data->merges.size(), c.merged ? 1u : 0u);
        if (c.merged) {
            EXPECT_EQ(data->merges[0].count, 0);
        }
    }
}

TEST_F(ParserTest, TruncatedAndScrambledRecordsNeverCrash)
{
    std::vector<FieldValues> rows(3, FieldValues { { 29, I(1) }, { 66, I(2) }, { 69, I(3) } });
    FieldValues fund { { 10, std::string("rb2405") }, { 11, I(2000) }, { 21, I(20240329) }, { 22, I(1) } };
    for (int id = 1100; id <= 1123; ++id) fund[id] = I(id);
    const std::pair<int, Bytes> records[] = {
        { 20, Record(20, fund) },
        { 23, Record(23, { { 11, I(7) }, { 80, I(2) }, { 20, I(20240329) }, { 100, I(5) } }) },
        { 24, Record(24, { { 10, std::string("rb2405") }, { 11, I(2000) } }, rows) },
    };
    // One parser per template serves all the rounds, so each record is decoded over whatever a
    // damaged one before it left behind.
    auto fundParser = Ready<DynMFDPParser>();
    auto statusParser = Ready<NameTableStatusDPParser>();
    auto volumeParser = Ready<PriceAndVolDPParser>();
    auto parse = [&](int id, const Bytes& bytes) {
        // Each try gets its own heap copy, so a read past its end is a read past the block.
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[std::max<std::size_t>(bytes.size(), 1)]);
        // The empty cut still gets a block of one byte, so the parser sees a valid pointer with
        // length 0.
        if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
        const int n = static_cast<int>(bytes.size());
        if (id == 20) return fundParser->Parse(copy.get(), n);
        if (id == 23) return statusParser->Parse(copy.get(), n);
        return volumeParser->Parse(copy.get(), n);
    };
    std::mt19937 random(28);
    for (const auto& [id, full] : records) {
        // Tries each length from nothing up to the full record, so a cut falls inside every field
        // once.
        for (std::size_t cut = 0; cut <= full.size(); ++cut) parse(id, Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
        for (int round = 0; round < 2000; ++round) {
            Bytes scrambled = full;
            // The first two bytes hold the template id and are spared, since the parser is picked
            // by id and damage belongs in the fields behind it.
            for (int k = 0; k < 3; ++k) scrambled[2 + random() % (scrambled.size() - 2)] = static_cast<std::uint8_t>(random());
            const int result = parse(id, scrambled);
            EXPECT_GE(result, 0);
        }
    }
    EXPECT_EQ(data->locks, data->unlocks);
}

}  // namespace data_parsers_test
