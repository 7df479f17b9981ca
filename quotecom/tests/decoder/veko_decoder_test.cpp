// The decoder: batch decoding inline and on workers, the worker's parser clones and its stop
// rules, and the base-data answers.
#include <atomic>
#include <random>

#include "decoder_support.h"
#include "quotecom/decoder/base_data_parsers.h"

using namespace decodertest;
using namespace Veko::QuoteCom;

namespace {

class DecoderTest : public ::testing::Test {
protected:
    DecoderTest()
    {
        stage.Add(log);
        stage.Add(data);
        data->AddStock(2000, L"rb2405");
        data->AddStock(1, L"600000");
        connection->SetState(StateReady);
    }
    ~DecoderTest() override { VekoDecoder::GetInstance().StopWorkers(); }

    Json::Value Decode(const Bytes& packet)
    {
        return VekoDecoder::GetInstance().Decode(packet.data(), packet.size(), Handle<VekoConnect>(connection.get()));
    }

    // The connection takes its parsers' templates from the store when it is made.
    TemplateParser& templates { Store() };
    quotetest::ServiceStage stage;
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<ExtDataRecorder> data { new ExtDataRecorder };
    Handle<QuoteConnect> connection { new QuoteConnect };
};

TEST_F(DecoderTest, TheDecoderIsTheProcessTemplateStore)
{
    EXPECT_EQ(&GetTemplateParser(), static_cast<TemplateParser*>(&VekoDecoder::GetInstance()));
    EXPECT_TRUE(VekoDecoder::GetInstance().Find(103));
}

TEST_F(DecoderTest, BatchesUpTo102400BytesAreDecodedByTheCaller)
{
    struct Case {
        std::size_t total;
        bool onWorker;
    };
    const Case cases[] = { { 500, false }, { 102400, false }, { 102401, true }, { 300000, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const std::size_t before = data->Count();
        const Bytes packet = Packet(183, { BaseRecord(2, "rb2405", 2000) }, c.total);
        ASSERT_EQ(packet.size(), c.total);
        const Json::Value result = Decode(packet);
        ASSERT_TRUE(Eventually([&] { return data->Count() == before + 1; }));
        EXPECT_EQ(data->Records().back().thread != std::this_thread::get_id(), c.onWorker);
        // Inline the result is the last record's (the filler has no parser); a worker's is true.
        EXPECT_EQ(result, Json::Value(true));
    }
    const auto logged = log->Lines(L"VekoDecoder");
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], L"102400字节数据需要处理");
}

TEST_F(DecoderTest, OtherPacketTypesAndShortPacketsDecodeToNull)
{
    const Bytes record = BaseRecord(2, "rb2405", 2000);
    EXPECT_TRUE(Decode(Packet(185, { record })).isNull());
    EXPECT_TRUE(Decode(Packet(185, { record }, 200000)).isNull());
    EXPECT_TRUE(Decode(Bytes { 0x40, 183, 1 }).isNull());
    EXPECT_EQ(data->Count(), 0u);
    EXPECT_EQ(VekoDecoder::GetInstance().WorkerCount(), 0u);

    // The other batch type decodes; a batch whose one record fails is false.
    EXPECT_EQ(Decode(Packet(184, { record })), Json::Value(true));
    EXPECT_EQ(Decode(Packet(183, { BaseRecord(2, "none", 2000) })), Json::Value(false));
    EXPECT_EQ(data->Count(), 1u);
}

TEST_F(DecoderTest, ADropMidBatchStopsAtTheNextRecord)
{
    data->onStore = [this] { connection->SetState(StateClosed); };
    for (const std::size_t total : { std::size_t { 0 }, std::size_t { 150000 } }) {
        SCOPED_TRACE(total);
        connection->SetState(StateReady);
        const std::size_t before = data->Count();
        Decode(Packet(183, { BaseRecord(2, "rb2405", 2000), BaseRecord(103, "rb2405", 2000) }, total));
        ASSERT_TRUE(Eventually([&] { return VekoDecoder::GetInstance().WorkerCount() == 0 || data->Count() > before; }));
        VekoDecoder::GetInstance().StopWorkers();
        EXPECT_EQ(data->Count(), before + 1);
    }
}

TEST_F(DecoderTest, LargeBatchesOfOneConnectionLandInArrivalOrder)
{
    Gate gate;
    std::atomic<int> stores { 0 };
    data->onStore = [&] {
        if (stores++ == 0) gate.Pass();
    };
    const auto batch = [](int mark) {
        return Packet(183, { BaseRecord(103, "rb2405", 2000, { { 2005, I(mark) } }) }, 120000);
    };
    Decode(batch(1));
    ASSERT_TRUE(gate.AwaitWaiter());
    Decode(batch(2));
    // Time for a second worker, if there were one, to overtake the first.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gate.Open();
    ASSERT_TRUE(Eventually([&] { return data->Count() == 2; }));
    const auto records = data->Records();
    EXPECT_EQ(records[0].data[L"2005"], Json::Value(1));
    EXPECT_EQ(records[1].data[L"2005"], Json::Value(2));
    EXPECT_EQ(records[0].thread, records[1].thread);
}

TEST_F(DecoderTest, StopWorkersEndsEachWorkerBeforeItsNextRecord)
{
    const Bytes twoRecords = Packet(183, { BaseRecord(2, "rb2405", 2000), BaseRecord(2, "600000", 1) }, 110000);
    {
        // The stop comes while the first record is being kept (here from the worker itself,
        // which is not waited for): the second is never decoded.
        ThreadEnd ended;
        std::atomic<int> stores { 0 };
        data->onStore = [&] {
            if (stores++ != 0) return;
            ended.ArmOnThisThread();
            VekoDecoder::GetInstance().StopWorkers();
        };
        Decode(twoRecords);
        ASSERT_TRUE(ended.Await());
        EXPECT_EQ(data->Count(), 1u);
        EXPECT_EQ(VekoDecoder::GetInstance().WorkerCount(), 0u);
    }
    {
        // From another thread, StopWorkers returns only once the worker has ended.
        ThreadEnd ended;
        Gate gate;
        std::atomic<int> stores { 0 };
        data->onStore = [&] {
            if (stores++ != 0) return;
            ended.ArmOnThisThread();
            gate.Pass();
        };
        Decode(twoRecords);
        ASSERT_TRUE(gate.AwaitWaiter());
        std::thread stopper([&] {
            VekoDecoder::GetInstance().StopWorkers();
            EXPECT_TRUE(ended.Ended());
        });
        gate.Open();
        stopper.join();
        EXPECT_EQ(VekoDecoder::GetInstance().WorkerCount(), 0u);
    }

    // With worker decoding switched off a large batch is decoded by the caller.
    data->onStore = nullptr;
    connection->SetWorkerDecoding(false);
    const std::size_t before = data->Count();
    Decode(Packet(183, { BaseRecord(2, "rb2405", 2000) }, 110000));
    EXPECT_EQ(data->Count(), before + 1);
    EXPECT_EQ(data->Records().back().thread, std::this_thread::get_id());
}

// ---- the worker ----

std::atomic<int> g_clones { 0 };
std::mutex g_parsedLock;
std::vector<std::pair<int, const DynPackageParser*>> g_parsed;

template <int Id>
class CountingParser : public DynPackageParser {
public:
    int GetTemplateID() const override { return Id; }
    std::unique_ptr<DynPackageParser> Clone() const override
    {
        ++g_clones;
        return std::make_unique<CountingParser>();
    }
    void OnField(int, const void*, int) override { }
    int Parse(const std::uint8_t*, int) override
    {
        std::lock_guard<std::mutex> guard(g_parsedLock);
        g_parsed.emplace_back(Id, this);
        return 1;
    }
};

template <class Parser>
std::unique_ptr<DynPackageParser> Make()
{
    return std::make_unique<Parser>();
}

Bytes Body(const Bytes& packet)
{
    return Bytes(packet.begin() + 12, packet.end());
}

TEST_F(DecoderTest, AWorkerClonesEachParserOnceAndReusesIt)
{
    Handle<QuoteConnect> fakes(new QuoteConnect(NetSettings(), { { 2, Make<CountingParser<2>> }, { 4, Make<CountingParser<4>> } }));
    fakes->SetState(StateReady);
    const Bytes two = Record(2, {}), four = Record(4, {});
    const Bytes packet = Packet(183, { two, four, two, four, Filler(30) });
    g_clones = 0;
    g_parsed.clear();

    Handle<VekoDecoder::WorkerThread> worker(new VekoDecoder::WorkerThread(fakes, Body(packet)));
    worker->run();
    EXPECT_TRUE(worker->Finished());
    EXPECT_EQ(g_clones.load(), 2);
    ASSERT_EQ(g_parsed.size(), 4u);
    EXPECT_EQ(g_parsed[0].second, g_parsed[2].second);
    EXPECT_EQ(g_parsed[1].second, g_parsed[3].second);
    EXPECT_NE(g_parsed[0].second, g_parsed[1].second);
    EXPECT_NE(g_parsed[0].second, fakes->FindParser(2));
    EXPECT_EQ(g_parsed[0].first, 2);
    EXPECT_TRUE(worker->GetParser(4)->HasTemplate());
    EXPECT_EQ(worker->GetParser(0xEEEE), nullptr);
    Bytes later = Body(packet);
    EXPECT_FALSE(worker->Append(later));  // an ended worker takes nothing
    EXPECT_EQ(later.size(), packet.size() - 12);
}

TEST_F(DecoderTest, AWorkerWalksNothingWhenStoppedOrDisconnected)
{
    const Bytes batch = Body(Packet(183, { BaseRecord(2, "rb2405", 2000) }));
    struct Case {
        const char* what;
        std::function<void(VekoDecoder::WorkerThread&)> before;
    };
    const Case cases[] = {
        { "stop asked", [](VekoDecoder::WorkerThread& w) { w.Stop(); } },
        { "connection not ready", [this](VekoDecoder::WorkerThread&) { connection->SetState(StateConnecting); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection->SetState(StateReady);
        Handle<VekoDecoder::WorkerThread> worker(new VekoDecoder::WorkerThread(connection, batch));
        c.before(*worker);
        worker->run();
        EXPECT_EQ(data->Count(), 0u);
    }
    Handle<VekoDecoder::WorkerThread> orphan(new VekoDecoder::WorkerThread(Handle<QuoteConnect>(), batch));
    orphan->run();
    EXPECT_EQ(orphan->GetParser(2), nullptr);
    EXPECT_EQ(data->Count(), 0u);
}

TEST_F(DecoderTest, WorkerStoresBaseDataByKindAndDropsUnknownInstruments)
{
    const Bytes packet = Packet(183, {
                                         BaseRecord(2, "zz9999", 2000),
                                         BaseRecord(2, "rb2405", 2000),
                                         BaseRecord(103, "rb2405", 2000, { { 2004, std::string("rb") }, { 2005, I(77) } }),
                                         BaseRecord(5, "600000", 1, { { 3001, std::string("510050.SH") }, { 3004, 2.75 } }),
                                     });
    Handle<VekoDecoder::WorkerThread> worker(new VekoDecoder::WorkerThread(connection, Body(packet)));
    worker->run();
    const auto records = data->Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].key.Stock, Veko::STKPTR(2000, L"rb2405"));
    EXPECT_EQ(records[0].key.DataType, L"StockBaseData");
    EXPECT_EQ(records[1].key.Stock, records[0].key.Stock);
    EXPECT_EQ(records[1].key.DataType, L"FuturesBaseData");
    EXPECT_EQ(records[1].data[L"2004"], Json::Value(L"rb"));
    EXPECT_EQ(records[1].data[L"2005"], Json::Value(77));
    EXPECT_FALSE(records[1].data.isMember(L"10"));
    EXPECT_FALSE(records[1].data.isMember(L"11"));
    EXPECT_EQ(records[2].key.DataType, L"OptionBaseData");
    EXPECT_EQ(records[2].data[L"3004"], Json::Value(2.75));
    EXPECT_EQ(records[2].key.Param, L"");
    EXPECT_EQ(records[2].key.Date, L"");
}

TEST_F(DecoderTest, EveryBaseDataKeyHasItsParser)
{
    struct Row {
        int key;
        int templateId;
        const wchar_t* kind;
    };
    const Row rows[] = { { 1, 1, L"CommonInfo" },    { 2, 2, L"StockBaseData" },   { 4, 4, L"BondInfoData" },
                         { 5, 5, L"OptionBaseData" }, { 205, 5, L"OptionBaseData" }, { 19, 19, L"BondValueData" },
                         { 103, 103, L"FuturesBaseData" } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        auto* parser = dynamic_cast<BaseDataDPParser*>(connection->FindParser(r.key));
        ASSERT_NE(parser, nullptr);
        EXPECT_EQ(parser->GetTemplateID(), r.templateId);
        EXPECT_STREQ(parser->KindName(), r.kind);
        EXPECT_NE(dynamic_cast<BaseDataDPParser*>(parser->Clone().get()), nullptr);
    }
    // A record keyed 205 is walked by the option template.
    Bytes record = BaseRecord(5, "600000", 1, { { 3007, I(1) } });
    record[0] = 205;
    EXPECT_EQ(Decode(Packet(183, { record })), Json::Value(true));
    ASSERT_EQ(data->Count(), 1u);
    EXPECT_EQ(data->Records()[0].data[L"3007"], Json::Value(1));
}

TEST_F(DecoderTest, BaseDataNeedsTheDataService)
{
    quotetest::ServiceStage bare;
    auto* parser = connection->FindParser(2);
    const Bytes record = BaseRecord(2, "rb2405", 2000);
    EXPECT_EQ(parser->Parse(record.data(), static_cast<int>(record.size())), 0);
    EXPECT_EQ(data->Count(), 0u);
}

TEST(FieldJsonTest, EachWireTypeHasItsJsonForm)
{
    const float f = 1.5f;
    const double d = -2.25;
    const std::int32_t negative = -5;
    std::uint8_t floatBytes[4], doubleBytes[8], intBytes[4];
    std::memcpy(floatBytes, &f, 4);
    std::memcpy(doubleBytes, &d, 8);
    std::memcpy(intBytes, &negative, 4);
    const std::uint8_t byte[] = { 0xFF };
    const std::uint8_t word[] = { 0xFF, 0xFF };
    const std::uint8_t gbk[] = { 0xD6, 0xD0, 'a', 0 };
    const std::uint8_t utf16[] = { 0x2D, 0x4E, 'b', 0, 0, 0 };
    struct Case {
        const void* bytes;
        int type;
        Json::Value expected;
    };
    const Case cases[] = {
        { byte, kTypeInt8, Json::Value(255) },        { word, kTypeInt16, Json::Value(65535) },
        { intBytes, kTypeInt32, Json::Value(-5) },    { floatBytes, kTypeFloat, Json::Value(1.5) },
        { doubleBytes, kTypeDouble, Json::Value(-2.25) }, { gbk, kTypeAnsiText, Json::Value(L"中a") },
        { utf16, kTypeUtf16Text, Json::Value(L"中b") }, { byte, kTypeArray, Json::Value() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ExtDataDPParser::FieldJson(c.bytes, c.type), c.expected);
    }
}

TEST_F(DecoderTest, ScrambledBatchesNeverReadPastThemselves)
{
    const Bytes good = Packet(183, { BaseRecord(2, "rb2405", 2000), BaseRecord(103, "rb2405", 2000),
                                     BaseRecord(4, "600000", 1, { { 8005, 3.5 } }) });
    std::mt19937 random(17);
    for (int round = 0; round < 400; ++round) {
        Bytes scrambled = good;
        scrambled.resize(12 + random() % (good.size() - 11));
        for (int k = 0; k < 6; ++k) scrambled[random() % scrambled.size()] = static_cast<std::uint8_t>(random());
        scrambled[1] = 183;
        Decode(scrambled);
        Handle<VekoDecoder::WorkerThread> worker(new VekoDecoder::WorkerThread(connection, Body(scrambled)));
        worker->run();
    }
    // Both paths still decode a good batch afterwards.
    const std::size_t before = data->Count();
    EXPECT_EQ(Decode(good), Json::Value(true));
    EXPECT_EQ(data->Count(), before + 3);
}

}  // namespace
