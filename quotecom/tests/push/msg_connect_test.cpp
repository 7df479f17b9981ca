// The push connection's wire: headers and heartbeats it sends, and how its reader cuts,
// inflates and delivers what the server sends.
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <random>
#include <thread>

#include "push_support.h"

using namespace pushtest;
using namespace Veko::QuoteCom;

namespace {

using qsessiontest::WaitUntil;

// An uncompressed packet put behind the bytes under test. Packets are delivered in order, so once
// it arrives the reader has dealt with everything before it.
Bytes Sentinel() { return Frame(9, 0, BytesOf("end")); }

// A pattern that repeats after 23 letters, from 'a' to 'w'. It compresses well, and lost or
// shifted bytes change it, which a run of one letter would hide.
Bytes Repeated(std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>('a' + i % 23);
    return bytes;
}

// The same seed gives the same bytes, so a failing case can be run again. Random bytes hardly
// compress and make a poor zlib stream.
Bytes Noise(std::size_t n, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

class PushWireTest : public ::testing::Test {
protected:
    PushWireTest() { stage.Add(log); }

    // What the reader delivers for a stream, up to a closing sentinel packet.
    std::vector<Bytes> Deliveries(const Bytes& stream, std::size_t limit = MsgConnect::kDefaultBodyLimit)
    {
        // The sentinel makes an empty answer meaningful: the reader got past the stream and
        // delivered none of it. The stream therefore has to end on a frame border; after a half
        // frame the sentinel would be read as body and the wait would fail.
        Handle<MsgConnect> connection(new MsgConnect());
        Handle<PacketSink> sink(new PacketSink);
        connection->SetOwner(sink);
        connection->SetBodyLimit(limit);
        connection->StartWorker();
        const Bytes all = Join(stream, Sentinel());
        EXPECT_TRUE(connection->RecvBuf().Append(all.data(), all.size()));
        EXPECT_TRUE(WaitUntil([&] {
            const auto packets = sink->Packets();
            return !packets.empty() && packets.back() == Sentinel();
        }));
        // The worker is stopped before the packets are taken, and the sentinel at the end is
        // removed from the answer.
        connection->Close();
        std::vector<Bytes> packets = sink->Packets();
        if (!packets.empty()) packets.pop_back();
        return packets;
    }

    quotetest::ServiceStage stage;
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
};

TEST_F(PushWireTest, HeadersAreBigEndianWithTypeAndAZeroFlag)
{
    Handle<MsgConnect> connection(new MsgConnect());
    // Ten bytes: four for the id, four for the body length, then type and flag. The arguments come
    // as id, type, length, but the length goes on the wire before the type; 100 is written as 0 0
    // 0 0x64.
    EXPECT_EQ(connection->BuildHeader(7, 1, 100), (Bytes { 0, 0, 0, 7, 0, 0, 0, 0x64, 1, 0 }));
    EXPECT_EQ(connection->BuildHeader(0xFFFF, 8, 0x01020304), (Bytes { 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 8, 0 }));

    // A request id 7 with 100 body bytes, and a heartbeat: id, four zero bytes, type 0, flag 0.
    connection->SetRequestId(6);
    ASSERT_TRUE(connection->SendPacket(connection->NextRequestId(), 2, Bytes(100, 'x')));
    connection->SendHeartbeat();
    // The connection was never opened, so what was sent stays in the buffer and Peek can show it:
    // 10 + 100 bytes for the request and 10 for the heartbeat, which took the next id, 8.
    const Bytes sent = connection->SendBuf().Peek(1000);
    ASSERT_EQ(sent.size(), 110u + 10u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 10), (Bytes { 0, 0, 0, 7, 0, 0, 0, 0x64, 2, 0 }));
    EXPECT_EQ(Bytes(sent.begin() + 110, sent.end()), (Bytes { 0, 0, 0, 8, 0, 0, 0, 0, 0, 0 }));
}

TEST_F(PushWireTest, HeartbeatsAndRequestsDrawIdsFromOneCounterThatSkipsZero)
{
    Handle<MsgConnect> connection(new MsgConnect());
    // From 65533 the counter gives 65534 to the caller and 65535 to the first heartbeat. It then
    // wraps, skips 0 and gives 1 to the caller and 2 to the second heartbeat. Drawing an id sends
    // nothing, so the buffer holds just the two heartbeats.
    connection->SetRequestId(65533);
    EXPECT_EQ(connection->NextRequestId(), 65534);
    connection->SendHeartbeat();
    EXPECT_EQ(connection->NextRequestId(), 1);
    connection->SendHeartbeat();
    const Bytes sent = connection->SendBuf().Peek(100);
    ASSERT_EQ(sent.size(), 20u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes { 0, 0, 0xFF, 0xFF }));
    EXPECT_EQ(Bytes(sent.begin() + 10, sent.begin() + 14), (Bytes { 0, 0, 0, 2 }));
}

TEST_F(PushWireTest, TheReaderDeliversHeaderAsReceivedAndTheBodyInflated)
{
    const Bytes plain300 = Repeated(300);
    const Bytes packed300 = Zlib(plain300);
    const Bytes large = Repeated(200000);  // past the old 64 KiB inflate buffer
    const Bytes packedLarge = Zlib(large);
    const Bytes notZlib = BytesOf("certainly not zlib");
    const Bytes longNotZlib = Noise(70000, 1);
    // Stored blocks cut before their end: what came through is passed on.
    const Bytes stored = Repeated(3000);
    // Level 0 stores the bytes unpacked, which makes the loss countable. The last 100 bytes are
    // the 4-byte checksum and 96 bytes of data, so 2904 of the 3000 bytes can still be read.
    Bytes cut = Zlib(stored, 0);
    cut.resize(cut.size() - 100);

    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> expected;
    };
    // Expected packets join the ten header bytes as sent with the inflated body. The length in a
    // delivered header is thus still the compressed one, and a handler has to take the real body
    // size from the packet.
    const auto header = [](const Bytes& frame) { return Bytes(frame.begin(), frame.begin() + 10); };
    // Only flag 1 leads to inflation. If that fails, the body becomes zeros of the compressed
    // length, 18 for the short text here; the 70000 bytes of noise lie above 64 KiB and are
    // dropped. A body that is empty, or inflates to nothing, is not delivered.
    const Case cases[] = {
        { "plain", Frame(2, 0, BytesOf("{\"a\":1}"), 5), { Frame(2, 0, BytesOf("{\"a\":1}"), 5) } },
        { "length 0 delivers nothing", Frame(1, 0, {}), {} },
        { "flag 2 is plain", Frame(3, 2, BytesOf("xyz")), { Frame(3, 2, BytesOf("xyz")) } },
        { "zlib keeps the wire header", Frame(1, 1, packed300),
          { Join(header(Frame(1, 1, packed300)), plain300) } },
        { "zlib past 64 KiB arrives whole", Frame(2, 1, packedLarge),
          { Join(header(Frame(2, 1, packedLarge)), large) } },
        { "failed inflate keeps the compressed length", Frame(1, 1, notZlib),
          { Join(header(Frame(1, 1, notZlib)), Bytes(notZlib.size(), 0)) } },
        { "failed inflate above 64 KiB delivers nothing", Frame(1, 1, longNotZlib), {} },
        { "zlib of nothing delivers nothing", Frame(1, 1, Zlib({})), {} },
        { "a cut stream gives what it held", Frame(1, 1, cut),
          { Join(header(Frame(1, 1, cut)), Bytes(stored.begin(), stored.end() - 96)) } },
        { "frames in one read keep their order",
          Join(Join(Frame(1, 0, BytesOf("1")), Frame(1, 0, {})), Frame(8, 0, BytesOf("2"))),
          { Frame(1, 0, BytesOf("1")), Frame(8, 0, BytesOf("2")) } },
    };
    for (const Case& c : cases) {
        const std::vector<Bytes> got = Deliveries(c.stream);
        // A wrong number of packets has to end the test here, because the loop below uses the same
        // index for both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.expected[i]) << c.name << " #" << i;
    }
}

TEST_F(PushWireTest, InflationStopsAtTheBodyLimitAndTheStreamStaysInStep)
{
    // The bomb is small on the wire (about 4 KiB) and far past the limit inflated.
    const std::size_t limit = 8000;
    const Bytes exact = Repeated(limit);
    const Bytes over = Repeated(limit + 1);
    const Bytes bomb = Zlib(Bytes(4u << 20, 'x'));
    // All the frames are small enough on the wire to be accepted, so the limit acts during
    // inflation. The 8000 bytes pass, while 8001 bytes and the 4 MiB of 'x' are dropped whole and
    // not cut to 8000. The plain frame at the end arrives only if the reader skipped exactly the
    // dropped bodies.
    const Bytes stream = Join(Join(Frame(1, 1, Zlib(exact)), Frame(1, 1, Zlib(over))), Join(Frame(2, 1, bomb), Frame(2, 0, exact)));
    const std::vector<Bytes> got = Deliveries(stream, limit);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), 10 + limit);
    EXPECT_EQ(got[1], Frame(2, 0, exact));
}

TEST_F(PushWireTest, ABodyLongerThanTheLimitDropsTheConnection)
{
    // The largest length the field can hold, and one byte more than the limit of 1000.
    for (const std::uint32_t length : { 0xFFFFFFFFu, 1001u }) {
        Handle<MsgConnect> connection(new MsgConnect());
        Handle<PacketSink> sink(new PacketSink);
        connection->SetOwner(sink);
        connection->SetBodyLimit(1000);
        connection->StartWorker();
        // The header is put together by hand so that it can announce a body that does not follow.
        // The reader has to decide from the length alone, before it waits for any of those bytes.
        Bytes header;
        PutBe32(header, 0);
        PutBe32(header, length);
        header.push_back(1);
        header.push_back(0);
        const Bytes stream = Join(header, Sentinel());
        connection->RecvBuf().Append(stream.data(), stream.size());
        EXPECT_TRUE(WaitUntil([&] { return connection->TakeCloseRequest(); })) << length;
        // The reader ended: what follows stays unread.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Just the ten header bytes were taken. The pause gives a reader that went on by mistake
        // time to eat into the sentinel, which would show in the size.
        EXPECT_EQ(connection->RecvBuf().Size(), Sentinel().size());
        EXPECT_EQ(sink->Count(), 0u);
        connection->Close();
    }
    EXPECT_FALSE(log->Lines().empty());
}

TEST_F(PushWireTest, CloseOnANeverConnectedConnectionOnlyForgetsTheTable)
{
    Handle<MsgConnect> connection(new MsgConnect());
    // The request table points back to its connection, and Close clears that pointer, so a request
    // added later finds nothing to send through.
    EXPECT_EQ(connection->Requests().GetConnection(), connection.get());
    connection->Close();
    EXPECT_EQ(connection->Requests().GetConnection(), nullptr);
    EXPECT_FALSE(connection->HasWorker());
    // Afterwards nothing is sent and no reader starts.
    connection->Requests().Add(1, 1, 0, BytesOf("{}"), false, nullptr, nullptr);
    EXPECT_EQ(connection->SendBuf().Size(), 0u);
    // Closing is final: a closed connection is not brought back by starting its worker again.
    connection->StartWorker();
    EXPECT_FALSE(connection->HasWorker());
}

TEST_F(PushWireTest, CloseWhileAReadWaitsAndFromTheReaderItselfBothEnd)
{
    // A reader waiting in the middle of a body.
    Handle<MsgConnect> waiting(new MsgConnect());
    waiting->StartWorker();
    const Bytes half = Frame(1, 0, Bytes(50, 'x'));
    // Of 60 bytes only 30 arrive: the header and 20 of the 50 body bytes. Close has to wake a
    // reader that would otherwise wait for the rest, or this test would hang.
    waiting->RecvBuf().Append(half.data(), 30);
    waiting->Close();
    EXPECT_FALSE(waiting->HasWorker());

    // The owner closes the connection from its packet handler, then lets it go there.
    Handle<MsgConnect> connection(new MsgConnect());
    Handle<PacketSink> sink(new PacketSink);
    Handle<MsgConnect> kept = connection;
    std::atomic<bool> released { false };
    // Runs on the reader's own thread, so Close must not wait for that thread to end. `kept` is
    // given up before `released` is set, which lets the test thread go on without both touching
    // the handle at once.
    sink->onPacket = [&kept, &released](const Handle<VekoConnect>& c) {
        static_cast<MsgConnect*>(c.get())->Close();
        kept = Handle<MsgConnect>();
        released = true;
    };
    connection->SetOwner(sink);
    connection->StartWorker();
    const Bytes two = Join(Frame(1, 0, BytesOf("a")), Frame(1, 0, BytesOf("b")));
    connection->RecvBuf().Append(two.data(), two.size());
    // From here `kept` is the test's last handle, so the handler's release can leave the reader
    // working on a connection that nobody else holds.
    connection = Handle<MsgConnect>();
    // The handler's release of `kept` is seen here before `kept` goes out of scope.
    ASSERT_TRUE(WaitUntil([&] { return released.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Two frames were in the buffer, but the second must not be delivered after the handler has
    // closed the connection.
    EXPECT_EQ(sink->Count(), 1u);
    // A connection dropped while its reader waits stops that reader as it goes.
    Handle<MsgConnect> dropped(new MsgConnect());
    dropped->StartWorker();
    dropped = Handle<MsgConnect>();
}

// Random and mutated streams: no packet passes the limit, and plain bodies keep their length.
TEST_F(PushWireTest, FuzzedStreamsNeverDeliverPastTheLimit)
{
    std::mt19937 random(35);
    const std::size_t limit = 64 * 1024;
    for (int round = 0; round < 150; ++round) {
        Bytes stream;
        const int frames = 1 + static_cast<int>(random() % 6);
        for (int f = 0; f < frames; ++f) {
            const std::uint8_t type = static_cast<std::uint8_t>(random() % 10);
            const std::uint8_t flag = static_cast<std::uint8_t>(random() % 3);
            Bytes body = Noise(random() % 300, static_cast<std::uint32_t>(random()));
            // About half of the flag 1 frames carry a real zlib stream of up to 199999 bytes,
            // which can go past the 64 KiB limit; the others are noise that has to fail or yield
            // little.
            if (flag == 1 && random() % 2) body = Zlib(Bytes(random() % 200000, 'q'));
            stream = Join(stream, Frame(type, flag, body));
        }
        for (int edits = static_cast<int>(random() % 4); edits > 0 && !stream.empty(); --edits) {
            const std::size_t at = random() % stream.size();
            // Flipping the top bit suits the length field: in its highest byte it makes the length
            // at least 2 to the power of 31, far above the limit, and the connection is dropped.
            stream[at] = random() % 2 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(stream[at] ^ 0x80);
        }
        Handle<MsgConnect> connection(new MsgConnect());
        Handle<PacketSink> sink(new PacketSink);
        connection->SetOwner(sink);
        connection->SetBodyLimit(limit);
        connection->StartWorker();
        connection->RecvBuf().Append(stream.data(), stream.size());
        // The result is ignored on purpose, as a changed length can leave the reader stopped or
        // waiting with bytes still unread. The checks below hold for whatever was delivered by
        // then.
        WaitUntil([&] { return connection->RecvBuf().Size() == 0; }, 10);
        connection->Close();
        for (const Bytes& packet : sink->Packets()) {
            ASSERT_GT(packet.size(), 10u);
            ASSERT_LE(packet.size() - 10, limit);
            const PushHeader header = ReadPushHeader(packet.data());
            // Inflated packets are left out because their header still states the compressed
            // length.
            if (header.flag != 1) {
                ASSERT_EQ(header.bodyLength, packet.size() - 10);
            }
        }
    }
}

TEST(PushBodies, FuzzedCompressedBodiesStayWithinTheLimit)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes body = Zlib(Repeated(random() % 5000));
        const int edits = static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const std::size_t at = random() % body.size();
            // About a third of the edits cut the body, possibly down to nothing, and the others
            // overwrite one byte, so both broken and still readable streams come up.
            if (random() % 3 == 0)
                body.resize(at);
            else
                body[at] = static_cast<std::uint8_t>(random());
        }
        const std::size_t limit = 1 + random() % 6000;
        const auto out = PushBodyFor(1, body.data(), body.size(), limit);
        if (out) {
            // A failed inflate can return zeros of the compressed length, so the bound is the
            // larger of the two: with a limit of 10 and a body of 40 bytes, up to 40 are accepted.
            ASSERT_LE(out->size(), std::max(limit, body.size()));
        }
        // With flag 0 the body comes back unchanged even if it is longer than the limit or empty.
        // The limit on plain bodies is the reader's task, which checks the announced length before
        // it reads the body.
        const auto plain = PushBodyFor(0, body.data(), body.size(), limit);
        ASSERT_TRUE(plain);
        ASSERT_EQ(*plain, body);
    }
}

}  // namespace
