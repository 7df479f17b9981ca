/*
 * Feeds hand-built packets into the receive buffer of a running connection and checks what the
 * record loop makes of them and what the parsers do to the fake services. A test frames its
 * records with lengths, puts them behind a packet header and appends the bytes; the worker puts
 * the packet together and hands it to the sink, which runs the loop and keeps the result. The test
 * thread has to wait for the number of results to rise before it looks at them or at the fake
 * data, because the worker writes both.
 */
#include "quotecom/quote/answer_records.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "../connect/connect_support.h"
#include "../support/base_data_service.h"
#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "../support/subscribe_service.h"
#include "quotecom/template_parser.h"
#include "sdk/quote/FundAndVolumeRecords.h"
#include "simcodec/template_body_writer.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace answer_records_test {

using namespace quotetest;
using namespace Veko::QuoteCom;
using Veko::Sim::FieldValues;
using Veko::Sim::TemplateBodyWriter;

namespace {

// The static makes the load run once, while the expectation sits outside it, so a failed load is
// reported by each test that gets here and not just by the first.
const TemplateParser& Store()
{
    static const bool loaded = GetTemplateParser().LoadOnce(ShippedTemplateFile());
    EXPECT_TRUE(loaded);
    return GetTemplateParser();
}

// Runs the record loop on every packet the worker delivers.
class RecordSink : public ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<VekoConnect>&, int, const Json::Value&) override { }
    // Called on the worker's thread. The result is stored after the loop has finished, so once
    // Count has risen the effects on the fake services are in place too.
    void OnPacket(const Handle<VekoConnect>& connection, const std::uint8_t* bytes, std::size_t length) override
    {
        auto* quote = dynamic_cast<QuoteConnect*>(connection.get());
        const AnswerRecordsResult result = ParseAnswerRecords(*quote, bytes, length);
        std::lock_guard<std::mutex> guard(lock);
        results.push_back(result);
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return results.size();
    }
    std::mutex lock;
    std::vector<AnswerRecordsResult> results;
};

// The length is four bytes in host byte order and leaves itself out. On a little-endian machine
// the record 99 0 1 2 3 becomes 5 0 0 0 99 0 1 2 3.
Bytes Framed(const Bytes& record)
{
    Bytes out(4);
    const auto length = static_cast<std::uint32_t>(record.size());
    std::memcpy(out.data(), &length, 4);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// Twelve bytes, with two-byte numbers low byte first. Count and index keep just their low byte, so
// they must stay below 256; a body length of 300 is split into 44 and 1.
Bytes Header(std::uint16_t count, std::uint16_t index, std::uint16_t bodyLength, std::uint8_t flags)
{
    return Bytes { 0x40, 183, static_cast<std::uint8_t>(count), 0, static_cast<std::uint8_t>(index), 0,
                   static_cast<std::uint8_t>(bodyLength), static_cast<std::uint8_t>(bodyLength >> 8), 9, 0, flags, 0 };
}

std::int64_t I(long long v) { return v; }

class AnswerRecordsTest : public ::testing::Test {
protected:
    // Services and owner are in place before StartWorker, since packets are parsed on the worker
    // from then on. Market 7 begins with Status 1 and InitState 2, so that a status record
    // carrying 2 moves it to InitState 3.
    AnswerRecordsTest()
    {
        // The connection was made before the store was first loaded.
        Store();
        connection->ReinitTemplateParser();
        stage.Add(log);
        stage.Add(subscribe);
        stage.Add(data);
        data->AddStock(2000, L"rb2405");
        Veko::BaseMarketData market;
        market.MarketID = 7;
        market.Status = 1;
        market.InitState = 2;
        data->markets[7] = market;
        connection->SetOwner(sink);
        connection->StartWorker();
    }
    // The worker has to end here, while the sink and the fake services still exist; the members
    // are destroyed after this body.
    ~AnswerRecordsTest() override { connection->Close(); }

    Bytes Record(int templateId, const FieldValues& scalars, int rows = 0)
    {
        TemplateBodyWriter writer(*Store().Find(templateId));
        for (const auto& [id, value] : scalars) writer.Set(id, value);
        for (int r = 0; r < rows; ++r) writer.AddRecord(L"PriceVolume", { { 29, I(3500 + r) }, { 66, I(r) } });
        return writer.Build();
    }
    // One unfragmented packet of the given records.
    void Send(const Bytes& records)
    {
        // The length field has 16 bits, so the records together must stay below 65536 bytes.
        Bytes packet = Header(1, 0, static_cast<std::uint16_t>(records.size()), 0);
        packet.insert(packet.end(), records.begin(), records.end());
        connection->RecvBuf().Append(packet.data(), packet.size());
    }
    bool Await(std::size_t n) { return Eventually([&] { return sink->Count() >= n; }); }

    ServiceStage stage;
    Handle<RecordingLog> log { new RecordingLog };
    Handle<RecordingSubscribeSvc> subscribe { new RecordingSubscribeSvc };
    Handle<DataServiceFake> data { new DataServiceFake };
    Handle<RecordSink> sink { new RecordSink };
    Handle<QuoteConnect> connection { new QuoteConnect };
};

}  // namespace

TEST_F(AnswerRecordsTest, EachRecordReachesTheParserOfItsTemplate)
{
    Bytes records = Framed(Record(20, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 44, I(12) } }));
    const Bytes unknown = Framed({ 99, 0, 1, 2, 3 });
    records.insert(records.end(), unknown.begin(), unknown.end());
    const Bytes status = Framed(Record(23, { { 11, I(7) }, { 80, I(2) } }));
    records.insert(records.end(), status.begin(), status.end());
    const Bytes volume = Framed(Record(24, { { 10, std::string("rb2405") }, { 11, I(2000) } }, 3));
    records.insert(records.end(), volume.begin(), volume.end());

    // In two fragments, the second zlib-compressed.
    const std::size_t half = records.size() / 2;
    // The cut goes by byte count and ignores record borders, so the loop can get whole records
    // only if the fragments are joined, the second one inflated, before it runs.
    const Bytes front(records.begin(), records.begin() + static_cast<long>(half));
    const Bytes back(records.begin() + static_cast<long>(half), records.end());
    uLongf size = compressBound(static_cast<uLong>(back.size()));
    Bytes packed(size);
    compress(packed.data(), &size, back.data(), static_cast<uLong>(back.size()));
    packed.resize(size);
    Bytes wire = Header(2, 0, static_cast<std::uint16_t>(front.size()), 0);
    wire.insert(wire.end(), front.begin(), front.end());
    // The header carries the compressed size, as that many bytes follow on the wire; flag 0x10
    // marks the fragment as compressed.
    const Bytes second = Header(2, 1, static_cast<std::uint16_t>(packed.size()), 0x10);
    wire.insert(wire.end(), second.begin(), second.end());
    wire.insert(wire.end(), packed.begin(), packed.end());
    connection->RecvBuf().Append(wire.data(), wire.size());

    ASSERT_TRUE(Await(1));
    // Four records went in, and the one with template id 99 is stepped over without being counted.
    // lastPositive reflects the volume record at the end, which holds 3 rows.
    EXPECT_EQ(sink->results[0].records, 3);
    EXPECT_TRUE(sink->results[0].lastPositive);
    Veko::MainFundRecord fund;
    std::memcpy(&fund, data->mainFund[{ 2000, L"rb2405" }].data(), sizeof fund);
    EXPECT_EQ(fund.Value44, 12);
    EXPECT_EQ(data->markets[7].InitState, 3);
    ASSERT_EQ(data->merges.size(), 1u);
    EXPECT_EQ(data->merges[0].count, 3);
}

TEST_F(AnswerRecordsTest, ForgedRecordsNeverReachPastThePacket)
{
    const Bytes fund = Framed(Record(20, { { 10, std::string("rb2405") }, { 11, I(2000) }, { 44, I(1) } }));
    Bytes negative = Record(24, { { 10, std::string("rb2405") }, { 11, I(2000) } }, 2);
    // The count follows the 2-byte template id, the 7 bytes of "rb2405" with its terminator and
    // the 2-byte market, so it starts at offset 11.
    std::memset(negative.data() + 2 + 7 + 2, 0xFF, 4);  // bigarray count 0xFFFFFFFF

    Bytes pastEnd = fund;
    pastEnd[0] = static_cast<std::uint8_t>(pastEnd[0] + 1);  // one byte more than the packet holds
    // A length of 1 cannot hold the 2-byte template id. Its case puts a good record behind it, and
    // the expected 0 shows that the loop stops instead of looking further.
    const Bytes tooShort { 1, 0, 0, 0, 20 };
    Bytes cutHeader = fund;
    cutHeader.resize(3);

    struct Case {
        const char* what;
        Bytes records;
        int parsed;
        bool positive;
    };
    const Case cases[] = {
        { "length past the packet", pastEnd, 0, false },
        { "length below 2 ends the loop", [&] { Bytes b = tooShort; b.insert(b.end(), fund.begin(), fund.end()); return b; }(), 0, false },
        { "length field cut", cutHeader, 0, false },
        { "bigarray count 0xFFFFFFFF: no records", Framed(negative), 1, false },
        { "good record behind an unknown one", [&] { Bytes b = Framed({ 0xEE, 0xEE }); b.insert(b.end(), fund.begin(), fund.end()); return b; }(), 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sink->Count();
        Send(c.records);
        ASSERT_TRUE(Await(before + 1));
        EXPECT_EQ(sink->results.back().records, c.parsed);
        EXPECT_EQ(sink->results.back().lastPositive, c.positive);
    }
    // Among the cases only the forged count gets as far as a merge, and it merges an empty
    // distribution.
    ASSERT_EQ(data->merges.size(), 1u);
    EXPECT_EQ(data->merges[0].count, 0);

    // Scrambled packets of all three kinds: the worker survives and stays in step.
    Bytes mixed = fund;
    const Bytes status = Framed(Record(23, { { 11, I(7) }, { 80, I(2) }, { 20, I(20240329) } }));
    const Bytes volume = Framed(Record(24, { { 10, std::string("rb2405") }, { 11, I(2000) } }, 4));
    mixed.insert(mixed.end(), status.begin(), status.end());
    mixed.insert(mixed.end(), volume.begin(), volume.end());
    std::mt19937 random(31);
    const std::size_t before = sink->Count();
    for (int round = 0; round < 300; ++round) {
        Bytes scrambled = mixed;
        // Hits can fall on record lengths, template ids or contents, but not on the packet header,
        // which Send adds afterwards.
        for (int k = 0; k < 4; ++k) scrambled[random() % scrambled.size()] = static_cast<std::uint8_t>(random());
        Send(scrambled);
    }
    Send(fund);
    // The framing is untouched, so every packet arrives, the good one last.
    ASSERT_TRUE(Await(before + 301));
    EXPECT_EQ(sink->results.back().records, 1);
    EXPECT_TRUE(sink->results.back().lastPositive);
    // A parser that gives up on a damaged record must still release what it locked.
    EXPECT_EQ(data->locks, data->unlocks);
}

}  // namespace answer_records_test
