#include "quotecom/quote/quote_connect.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "../connect/connect_support.h"
#include "../support/service_stage.h"
#include "../support/shipped_templates.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "quotecom/template_parser.h"
#include "simcodec/lzw_encoder.h"

using namespace quotetest;
using namespace Veko::QuoteCom;

namespace {

class PacketSink : public ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<VekoConnect>&, int, const Json::Value&) override { }
    void OnPacket(const Handle<VekoConnect>&, const std::uint8_t* bytes, std::size_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        packets.emplace_back(bytes, bytes + length);
    }
    std::size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return packets.size();
    }
    std::mutex lock;
    std::vector<Bytes> packets;
};

Bytes Fragment(std::uint16_t count, std::uint16_t index, std::uint16_t id, std::uint8_t flags, const Bytes& body,
               std::uint8_t type = 183)
{
    const auto length = static_cast<std::uint16_t>(body.size());
    Bytes bytes { 0x40,
                  type,
                  static_cast<std::uint8_t>(count),
                  static_cast<std::uint8_t>(count >> 8),
                  static_cast<std::uint8_t>(index),
                  static_cast<std::uint8_t>(index >> 8),
                  static_cast<std::uint8_t>(length),
                  static_cast<std::uint8_t>(length >> 8),
                  static_cast<std::uint8_t>(id),
                  static_cast<std::uint8_t>(id >> 8),
                  flags,
                  0 };
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes Zlib(const Bytes& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()));
    out.resize(size);
    return out;
}

Bytes Filled(std::size_t n, std::uint8_t value) { return Bytes(n, value); }

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FramingTest : public ::testing::Test {
protected:
    FramingTest()
    {
        stage.Add(log);
        connection->SetOwner(sink);
        connection->StartWorker();
    }
    ~FramingTest() override { connection->Close(); }

    void Feed(const Bytes& bytes) { connection->RecvBuf().Append(bytes.data(), bytes.size()); }
    bool Await(std::size_t n) { return Eventually([&] { return sink->Count() >= n; }); }

    ServiceStage stage;
    Handle<RecordingLog> log { new RecordingLog };
    Handle<PacketSink> sink { new PacketSink };
    Handle<QuoteConnect> connection { new QuoteConnect };
};

class StubParser : public DynPackageParser {
public:
    explicit StubParser(int id) : m_id(id) { }
    int GetTemplateID() const override { return m_id; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<StubParser>(m_id); }
    void OnField(int, const void*, int) override { }

private:
    int m_id;
};

}  // namespace

TEST(QuoteHeader, RequestHeaderAndHeartbeat)
{
    Handle<QuoteConnect> connection { new QuoteConnect };
    const Bytes header = connection->BuildHeader(7, 183, 10);
    EXPECT_EQ(header, (Bytes { 0x40, 183, 1, 0, 0, 0, 0x0A, 0, 7, 0, 0, 0 }));
    connection->Close();
}

TEST_F(FramingTest, FragmentsAreJoinedAndDecompressedInOrder)
{
    Feed(Fragment(1, 0, 9, 0, {}, 1));
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(sink->packets[0], Fragment(1, 0, 9, 0, {}, 1));

    const Bytes first = Filled(100, 1), second = Filled(8192, 2);
    Bytes third(300);
    for (std::size_t i = 0; i < third.size(); ++i) third[i] = static_cast<std::uint8_t>(i * 7 % 13);
    const Bytes lzw = Veko::Sim::LzwEncoder().Compress(third.data(), third.size());
    Feed(Fragment(3, 0, 5, 0, first));
    Feed(Fragment(3, 1, 5, 0x10, Zlib(second)));
    Feed(Fragment(3, 2, 5, 0x80, lzw));
    ASSERT_TRUE(Await(2));
    const Bytes& packet = sink->packets[1];
    ASSERT_EQ(packet.size(), 12u + 100 + 8192 + 300);
    const Bytes last = Fragment(3, 2, 5, 0x80, lzw);
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 12), Bytes(last.begin(), last.begin() + 12));
    EXPECT_EQ(Bytes(packet.begin() + 12, packet.begin() + 112), first);
    EXPECT_EQ(Bytes(packet.begin() + 112, packet.begin() + 112 + 8192), second);
    EXPECT_EQ(Bytes(packet.begin() + 112 + 8192, packet.end()), third);
}

TEST_F(FramingTest, BadFragmentsDropTheirPacketAndKeepTheStreamInStep)
{
    const Bytes good = Filled(20, 7);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes corruptZlib = Zlib(Filled(50, 1));
    corruptZlib[corruptZlib.size() / 2] ^= 0xFF;
    const std::vector<Case> cases {
        { "raw fragment above 8192 bytes", Fragment(1, 0, 1, 0, Filled(65535, 1)) },
        { "zlib inflating past 8192 bytes", Fragment(1, 0, 2, 0x10, Zlib(Filled(8193, 1))) },
        { "corrupt zlib", Fragment(1, 0, 3, 0x10, corruptZlib) },
        { "corrupt LZW", Fragment(1, 0, 4, 0x80, Filled(40, 0xFF)) },
        { "dropped first of two", Join(Fragment(2, 0, 5, 0x10, corruptZlib), Fragment(2, 1, 5, 0, good)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sink->Count();
        Feed(c.bytes);
        Feed(Fragment(1, 0, 99, 0, good));
        // The worker reads the stream in order: once the good packet behind it is here, the bad one is settled.
        ASSERT_TRUE(Await(before + 1));
        ASSERT_EQ(sink->Count(), before + 1);
        EXPECT_EQ(sink->packets.back(), Fragment(1, 0, 99, 0, good));
    }
}

TEST_F(FramingTest, AFloodOfUndecodableFramesWritesOneLineASecondWithItsCount)
{
    platform::UseVirtualClock(true, 50000);
    const auto dropLines = [&] {
        std::vector<std::wstring> found;
        for (const auto& line : log->Lines())
            if (line.rfind(L"丢弃无法解压的数据包", 0) == 0) found.push_back(line);
        return found;
    };
    const Bytes good = Fragment(1, 0, 99, 0, Filled(4, 7));
    Bytes flood;
    for (int i = 0; i < 20000; ++i) {
        const Bytes bad = Fragment(1, 0, static_cast<std::uint16_t>(i), 0x80, Filled(40, 0xFF));
        flood.insert(flood.end(), bad.begin(), bad.end());
    }
    Feed(flood);
    Feed(good);
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(dropLines().size(), 1u);

    platform::AdvanceVirtualClock(1000);
    Feed(Fragment(1, 0, 1, 0x80, Filled(40, 0xFF)));
    Feed(good);
    ASSERT_TRUE(Await(2));
    const auto lines = dropLines();
    platform::UseVirtualClock(false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(L"另有19999条"), std::wstring::npos) << platform::WideToUtf8(lines[1]);
}

TEST_F(FramingTest, CountZeroAndIndexBeyondCountStayInsideThePacketLimit)
{
    connection->SetPacketLimit(12 + 3 * 8192);
    Feed(Fragment(0, 0, 1, 0, Filled(10, 1)));
    ASSERT_TRUE(Await(1));
    EXPECT_EQ(sink->packets[0].size(), 22u);
    // An index at or past the count ends the packet at once.
    Feed(Fragment(2, 5, 4, 0, Filled(3, 5)));
    ASSERT_TRUE(Await(2));
    EXPECT_EQ(sink->packets[1].size(), 15u);
    // A run of fragments past the limit is read to its end and dropped.
    for (int i = 0; i < 5; ++i) Feed(Fragment(9, static_cast<std::uint16_t>(i), 2, 0, Filled(8192, 1)));
    for (int i = 5; i < 9; ++i) Feed(Fragment(9, static_cast<std::uint16_t>(i), 2, 0, Filled(8192, 1)));
    Feed(Fragment(1, 0, 3, 0, Filled(4, 4)));
    ASSERT_TRUE(Await(3));
    ASSERT_EQ(sink->Count(), 3u);
    EXPECT_EQ(sink->packets[2].size(), 16u);
}

TEST(QuoteRegistry, KeysTemplatesAndClose)
{
    std::vector<QuoteParserRow> rows { { 15, [] { return std::make_unique<StubParser>(15); } },
                                       { 215, [] { return std::make_unique<StubParser>(15); } },
                                       { 24, [] { return std::make_unique<StubParser>(24); } } };
    TemplateSource templates = [](int id) -> std::optional<Json::Value> {
        if (id != 15) return std::nullopt;
        Json::Value t(Json::objectValue);
        t[L"ID"] = id;
        return t;
    };
    Handle<QuoteConnect> connection { new QuoteConnect(NetSettings(), rows, templates) };
    DynPackageParser* second = connection->FindParser(215);
    ASSERT_TRUE(second);
    EXPECT_NE(second, connection->FindParser(15));
    EXPECT_EQ(second->GetTemplateID(), 15);
    EXPECT_FALSE(connection->FindParser(24));  // no template
    EXPECT_FALSE(connection->FindParser(16));
    connection->Close();
    EXPECT_FALSE(connection->FindParser(215));
}

TEST(QuoteRegistry, RowsInTableOrderWithTheirParsers)
{
    const int keys[] = { 12, 11, 13, 16, 14, 10, 15, 215, 4, 2, 1, 5, 205, 24, 103, 20, 19, 23, 17 };
    const auto& rows = QuoteParserRows();
    ASSERT_EQ(rows.size(), std::size(keys));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].key, keys[i]) << i;
        if (!rows[i].make) continue;
        const auto parser = rows[i].make();
        // Keys 205 and 215 are second rows of the classes of templates 5 and 15.
        EXPECT_EQ(parser->GetTemplateID(), keys[i] > 200 ? keys[i] - 200 : keys[i]);
        EXPECT_FALSE(parser->HasTemplate());
    }
    for (int key : { 20, 23, 24, 1, 2, 4, 5, 205, 19, 103 }) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QuoteParserRow& r) { return r.key == key; });
        EXPECT_TRUE(row->make) << key;
    }

    // Templates from the process's store: none until it is loaded, then every row with a parser has one.
    Handle<QuoteConnect> before { new QuoteConnect };
    EXPECT_FALSE(before->FindParser(20));
    ASSERT_TRUE(GetTemplateParser().LoadOnce(ShippedTemplateFile()));
    before->ReinitTemplateParser();
    Handle<QuoteConnect> after { new QuoteConnect };
    for (int key : { 20, 23, 24 }) {
        EXPECT_TRUE(before->FindParser(key)) << key;
        EXPECT_TRUE(after->FindParser(key)) << key;
    }
    EXPECT_NE(before->FindParser(20), after->FindParser(20));
    before->Close();
    after->Close();
}
