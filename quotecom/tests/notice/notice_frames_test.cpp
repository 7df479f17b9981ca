/*
 * Checks the notice wire format from both sides: the builders that make client frames, and the
 * splitter and body readers that take received bytes apart. Header, Frame and Deflate build input
 * by hand, apart from the code under test, and Split collects what the splitter hands over along
 * with the byte count it reports as used. The cases go from whole and partial frames through
 * lengths near 2^32 and compressed bodies to random bytes, where every view handed out has to stay
 * inside the buffer.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "quotecom/notice/notice_frames.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace notice_frames_test {

namespace {

using namespace Veko::QuoteCom;

// Six bytes: the length in little-endian order, then type and flag. The length is whatever the
// caller says, so a case can announce a body that is not there.
std::string Header(std::uint32_t length, std::uint8_t type, std::uint8_t flag = 0)
{
    std::string h;
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    h.push_back(static_cast<char>(type));
    h.push_back(static_cast<char>(flag));
    return h;
}

// The length counts the body alone: an 11-byte body gives a length of 11 and a frame of 17 bytes.
std::string Frame(std::uint8_t type, const std::string& body, std::uint8_t flag = 0)
{
    return Header(static_cast<std::uint32_t>(body.size()), type, flag) + body;
}

std::string Deflate(const std::string& bytes)
{
    // compressBound gives the worst case; compress then writes the real size back, and the resize
    // below cuts off the unused tail.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                       static_cast<uLong>(bytes.size())),
              Z_OK);
    out.resize(size);
    return out;
}

struct Seen {
    int type;
    std::string body;
};

std::pair<std::size_t, std::vector<Seen>> Split(const std::string& bytes)
{
    std::vector<Seen> seen;
    const std::size_t used = SplitNoticeFrames(bytes, [&](const NoticeFrame& f) {
        // The body is a view into the input, so it is copied to outlive the call.
        seen.push_back({ f.type, std::string(f.body) });
        return true;
    });
    return { used, seen };
}

TEST(NoticeFrames, ClientFramesCountTheirClosingNul)
{
    EXPECT_EQ(BuildNoticeHeartbeat(), std::string(6, '\0'));
    const std::string query = BuildNoticeFrame(NoticeQuery, "{\"Method\":2}");
    // The explicit 19 keeps the NULs in the literal: 6 header bytes, 12 characters of text and the
    // closing NUL. The length field is 13 (0x0D), as it counts that NUL.
    EXPECT_EQ(query, std::string("\x0D\x00\x00\x00\x0B\x00{\"Method\":2}\x00", 19));
    const std::string login = BuildNoticeFrame(NoticeLogin, std::string(300, 'a'));
    // 300 characters and the NUL make 301, which is 0x12D, so the bytes start 2D 01.
    EXPECT_EQ(login.substr(0, 6), std::string("\x2D\x01\x00\x00\x0A\x00", 6));
    EXPECT_EQ(login.size(), 6u + 301u);
    EXPECT_EQ(login.back(), '\0');
}

TEST(NoticeFrames, SplitHandsOverWholeFramesOnlyAndKeepsTheRest)
{
    const std::string a = Frame(12, std::string("{\"id\":\"1\"}\0", 11));
    const std::string b = Frame(13, "skip me");
    const std::string c = Frame(0, "");
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t used;
        std::vector<int> types;
    };
    // `used` is the size of the whole frames handed over. In "whole then part" the input has 17 +
    // 8 bytes and 17 are used; the 8 stay for the next read.
    const std::vector<Case> cases = {
        { "empty", "", 0, {} },
        { "header only in part", a.substr(0, 5), 0, {} },
        { "body in part", a.substr(0, a.size() - 1), 0, {} },
        { "two whole frames", a + c, a.size() + c.size(), { 12, 0 } },
        { "unknown type still advances", b + a, b.size() + a.size(), { 13, 12 } },
        { "whole then part", a + b.substr(0, 8), a.size(), { 12 } },
        // 0xFFFFFFFA + 6 wraps to 0 in 32 bits: the check must not be fooled.
        { "length that wraps", Header(0xFFFFFFFAu, 12) + "xxxxxx", 0, {} },
        { "length near 2^32", Header(0xFFFFFFFFu, 12) + std::string(100, 'x'), 0, {} },
        { "wrapping length after a frame", c + Header(0xFFFFFFFCu, 14) + "abcd", c.size(), { 0 } },
    };
    for (const auto& k : cases) {
        const auto [used, seen] = Split(k.bytes);
        EXPECT_EQ(used, k.used) << k.name;
        std::vector<int> types;
        for (const auto& s : seen) types.push_back(s.type);
        EXPECT_EQ(types, k.types) << k.name;
    }
}

TEST(NoticeFrames, SplitStopsWhenTheHandlerSaysSo)
{
    const std::string a = Frame(10, "x");
    int calls = 0;
    // The frame on which the handler returns false still counts as used, so a caller that stops
    // does not see it again.
    const std::size_t used = SplitNoticeFrames(a + a + a, [&](const NoticeFrame&) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(used, 2 * a.size());
}

TEST(NoticeFrames, BodiesAreInflatedWithinTheLimit)
{
    const std::string text = "{\"id\":\"z\"}" + std::string(1, '\0');
    const std::string exact(kNoticeBodyLimit, 'y');
    struct Case {
        const char* name;
        std::uint8_t flag;
        std::string body;
        bool readable;
        std::string expected;
    };
    // Flag 1 alone means zlib, and the limit is inclusive: kNoticeBodyLimit inflated bytes are
    // readable, one more is not. In the unreadable rows the expected text is not compared.
    const std::vector<Case> cases = {
        { "plain", 0, text, true, text },
        { "flag other than 1 is plain", 2, text, true, text },
        { "zlib", 1, Deflate(text), true, text },
        { "zlib to exactly the limit", 1, Deflate(exact), true, exact },
        { "zlib past the limit", 1, Deflate(exact + "y"), false, "" },
        { "zlib bomb", 1, Deflate(std::string(std::size_t(4) << 20, 'x')), false, "" },
        { "not zlib", 1, "this is no stream", false, "" },
        { "empty zlib body", 1, "", false, "" },
        { "cut zlib stream", 1, Deflate(std::string(5000, 'q')).substr(0, 10), false, "" },
    };
    for (const auto& k : cases) {
        const std::string frame = Frame(12, k.body, k.flag);
        // The view starts after the six header bytes and points into `frame`, which has to live as
        // long as `f` is used.
        NoticeFrame f { 12, k.flag, std::string_view(frame).substr(6) };
        const auto bytes = NoticeBodyBytes(f);
        ASSERT_EQ(bytes.has_value(), k.readable) << k.name;
        if (bytes) {
            EXPECT_EQ(*bytes, k.expected) << k.name;
        }
    }
}

TEST(NoticeFrames, ListBodiesAreReadWithinTheirBytes)
{
    // A 16-byte head, whose first four bytes are the count in little-endian order, then text that
    // ends at a NUL or at the end of the body. Cutting at 21 leaves the head and the five
    // characters of "[1,2]".
    const std::string full = std::string("\x02\x00\x00\x00", 4) + std::string(12, '\0') + "[1,2]" + '\0' + "junk";
    struct Case {
        const char* name;
        std::string body;
        std::uint32_t count;
        std::string text;
    };
    // The count needs only its own four bytes: 7 bytes still give 2, with empty text, while 3
    // bytes give 0.
    const std::vector<Case> cases = {
        { "whole", full, 2, "[1,2]" },
        { "no NUL", full.substr(0, 21), 2, "[1,2]" },
        { "head only", full.substr(0, 16), 2, "" },
        { "shorter than the head", full.substr(0, 7), 2, "" },
        { "shorter than the count", full.substr(0, 3), 0, "" },
        { "empty", "", 0, "" },
        { "count of 2^32-1", std::string("\xFF\xFF\xFF\xFF", 4) + std::string(12, '\0') + "[]", 0xFFFFFFFFu, "[]" },
    };
    for (const auto& k : cases) {
        EXPECT_EQ(NoticeListCount(k.body), k.count) << k.name;
        EXPECT_EQ(std::string(NoticeListText(k.body)), k.text) << k.name;
    }
    EXPECT_EQ(std::string(NoticeBodyText(std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(std::string(NoticeBodyText("abcd")), "abcd");
}

TEST(NoticeFrames, RandomBytesNeverReadPastTheBuffer)
{
    // The seed is fixed, so a failing round fails again in the next run.
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 200, '\0');
        for (auto& b : bytes) b = static_cast<char>(random());
        // Small lengths now and then, so whole frames occur too.
        if (bytes.size() >= 4 && random() % 2) {
            // With bytes 1 to 3 cleared, the little-endian length of the first frame is 0 to 39.
            bytes[0] = static_cast<char>(random() % 40);
            bytes[1] = bytes[2] = bytes[3] = '\0';
        }
        std::size_t total = 0;
        const std::size_t used = SplitNoticeFrames(bytes, [&](const NoticeFrame& f) {
            total += 6 + f.body.size();
            EXPECT_GE(f.body.data(), bytes.data());
            EXPECT_LE(f.body.data() + f.body.size(), bytes.data() + bytes.size());
            const auto body = NoticeBodyBytes(f);
            if (body) {
                // The results are dropped: these calls are here to walk whatever random body came
                // out.
                NoticeListCount(*body);
                NoticeListText(*body);
                NoticeBodyText(*body);
            }
            return true;
        });
        // Header and body sizes of the frames handed over have to add up to exactly what the
        // splitter says it used.
        EXPECT_EQ(used, total);
        EXPECT_LE(used, bytes.size());
    }
}

}  // namespace

}  // namespace notice_frames_test
