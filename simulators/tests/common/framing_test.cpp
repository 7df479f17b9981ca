#include <gtest/gtest.h>

#include <random>

#include "common/framing.h"

namespace sim {
namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

TEST(QuoteFraming, ZlibAnswerOf20000BytesGoesOutAsThreeFragments)
{
    std::string body(20000, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 % 251);
    FragmentOptions options;
    options.compression = Compression::Zlib;
    const auto fragments = QuoteAnswer(183, 7, body, options);
    ASSERT_EQ(fragments.size(), 3u);
    const std::size_t sizes[] = { 8192, 8192, 3616 };
    std::string joined;
    for (std::size_t i = 0; i < 3; ++i) {
        Frame f;
        const ReadResult r = ReadQuoteFrame(fragments[i], 65535, f);
        ASSERT_EQ(r.status, ReadStatus::Ok);
        EXPECT_EQ(r.used, fragments[i].size());
        EXPECT_EQ(f.type, 183);
        EXPECT_EQ(f.fragmentCount, 3);
        EXPECT_EQ(f.fragmentIndex, i);
        EXPECT_EQ(f.requestId, 7u);
        EXPECT_EQ(f.flags, kQuoteFlagZlib);
        std::string plain;
        ASSERT_TRUE(ZlibUncompress(f.body, kQuoteFragmentMax, plain));
        EXPECT_EQ(plain.size(), sizes[i]);
        joined += plain;
    }
    EXPECT_EQ(joined, body);
}

TEST(QuoteFraming, HeartbeatEchoHeader)
{
    const auto fragments = QuoteAnswer(1, 7, {}, {});
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0], Bytes({ 0x40, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00 }));
}

TEST(QuoteFraming, ForcedFragmentSizeAndPlainBodies)
{
    FragmentOptions options;
    options.fragmentSize = 10;
    const auto fragments = QuoteAnswer(184, 0, std::string(25, 'x'), options);
    ASSERT_EQ(fragments.size(), 3u);
    Frame f;
    ASSERT_EQ(ReadQuoteFrame(fragments[2], 65535, f).status, ReadStatus::Ok);
    EXPECT_EQ(f.body, std::string(5, 'x'));
    EXPECT_EQ(f.requestId, 0u);
    EXPECT_EQ(f.flags, 0);
}

TEST(PushFraming, HeaderIsBigEndianAndFlagOneMeansZlib)
{
    const std::string plain = PushFrame(7, 8, std::string(100, 'a'), false);
    EXPECT_EQ(plain.substr(0, 10), Bytes({ 0, 0, 0, 7, 0, 0, 0, 0x64, 8, 0 }));
    const std::string packed = PushFrame(7, 1, std::string(300, 'b'), true);
    Frame f;
    ASSERT_EQ(ReadPushFrame(packed, 1 << 20, f).status, ReadStatus::Ok);
    EXPECT_EQ(f.flags, 1);
    std::string out;
    ASSERT_TRUE(ZlibUncompress(f.body, 65536, out));
    EXPECT_EQ(out, std::string(300, 'b'));
}

TEST(NoticeFraming, HeaderIsLittleEndian)
{
    const std::string frame = NoticeFrame(10, std::string("ab\0", 3), false);
    EXPECT_EQ(frame.substr(0, 6), Bytes({ 3, 0, 0, 0, 10, 0 }));
    Frame f;
    const ReadResult r = ReadNoticeFrame(frame, 1 << 20, f);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(f.type, 10);
    EXPECT_EQ(f.body.size(), 3u);
}

TEST(StepFraming, AFrameIsALittleEndianLengthAndItsBodyNamedByItsFunction)
{
    const std::string body = "[{\"5\":\"7\",\"3\":\"6021\"},{\"63\":\"rb2701\"}]";
    const std::string frame = StepFrame(body);
    ASSERT_EQ(frame.size(), body.size() + 4);
    EXPECT_EQ(frame.substr(0, 4), Bytes({ int(body.size()), 0, 0, 0 }));
    Frame f;
    const ReadResult r = ReadStepFrame(frame + "[", kStepBodyMax, f);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.used, frame.size());
    EXPECT_EQ(f.body, body);
    EXPECT_EQ(f.type, 6021);
    EXPECT_EQ(ReadStepFrame(StepFrame(std::string(kStepBodyMax, ' ')), kStepBodyMax, f).status, ReadStatus::Ok);
    EXPECT_EQ(ReadStepFrame(StepFrame("[]"), 1, f).status, ReadStatus::Bad);  // over the caller's limit
}

TEST(StepFraming, TheFunctionOfABodyIsItsHeadersTextOfDigits)
{
    const std::pair<const char*, int> cases[] = {
        { "[{\"3\":\"6011\"}]", 6011 },
        { " [ { \"1\" : 0 , \"x\":\"a\\\"b\", \"3\" : \"56005\" } ]", 56005 },
        { "[{\"3\":6011}]", 0 },
        { "[{\"3\":\"60x1\"}]", 0 },
        { "[{\"3\":\"\"}]", 0 },
        { "[{\"3\":\"1234567890\"}]", 0 },
        { "[{\"o\":{\"3\":\"6011\"}}]", 0 },
        { "[{}]", 0 },
        { "{\"3\":\"6011\"}", 0 },
        { "[{\"3\":\"6011", 0 },
        { "", 0 },
    };
    for (const auto& [body, function] : cases)
        EXPECT_EQ(StepFunctionOf(body), function) << body;
}

struct BadCase {
    Wire wire;
    std::string bytes;
    ReadStatus expected;
};

TEST(FrameReaders, BadAndShortInput)
{
    const BadCase cases[] = {
        { Wire::Quote, Bytes({ 0x41, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), ReadStatus::Bad },  // wrong magic
        { Wire::Quote, Bytes({ 0x40, 1, 1, 0 }), ReadStatus::NeedMore },                   // truncated header
        { Wire::Quote, Bytes({ 0x40, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), ReadStatus::Bad },  // no fragments
        { Wire::Quote, Bytes({ 0x40, 1, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 'a' }), ReadStatus::NeedMore },  // mid-body
        { Wire::Push, Bytes({ 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0 }), ReadStatus::Bad },  // 2^32-1
        { Wire::Push, Bytes({ 0, 0, 0 }), ReadStatus::NeedMore },
        { Wire::Notice, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 12, 0 }), ReadStatus::Bad },
        { Wire::Notice, Bytes({ 0xFA, 0xFF, 0, 0, 12, 0 }), ReadStatus::Bad },  // a frame of 64 KiB
        { Wire::Notice, Bytes({ 2, 0, 0, 0, 12, 0, 'x' }), ReadStatus::NeedMore },
        { Wire::Step, Bytes({ 0, 0, 0, 0 }), ReadStatus::Bad },           // length 0
        { Wire::Step, Bytes({ 1, 0, 0x10, 0 }), ReadStatus::Bad },        // 1 MiB and a byte
        { Wire::Step, Bytes({ 3, 0, 0 }), ReadStatus::NeedMore },
        { Wire::Step, Bytes({ 3, 0, 0, 0, '[', ']' }), ReadStatus::NeedMore },
    };
    for (const auto& c : cases) {
        Frame f;
        EXPECT_EQ(ReadFrame(c.wire, c.bytes, 1u << 20, f).status, c.expected) << int(c.wire) << " " << c.bytes.size();
    }
}

TEST(FrameReaders, FuzzedBytesNeverReadPastTheBuffer)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 20000; ++round) {
        const std::size_t size = rng() % 40;
        // Each buffer lives on its own in the heap so a sanitizer build sees any overrun.
        auto buffer = std::make_unique<char[]>(size);
        for (std::size_t i = 0; i < size; ++i)
            buffer[i] = char(rng() % 4 == 0 ? rng() % 3 : rng());
        if (size > 0 && rng() % 2)
            buffer[0] = char(kQuoteMagic);
        const std::string_view view(buffer.get(), size);
        for (Wire wire : { Wire::Quote, Wire::Push, Wire::Notice, Wire::Step, Wire::Http }) {
            Frame f;
            const ReadResult r = ReadFrame(wire, view, 64, f);
            if (r.status == ReadStatus::Ok) {
                EXPECT_LE(r.used, size);
                EXPECT_LE(f.body.size(), 64u);
            }
        }
    }
}

}  // namespace
}  // namespace sim
