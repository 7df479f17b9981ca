#include "quotecom/zlib_inflate.h"

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Its own namespace: the folder's tests are compiled together in batches.
namespace zlib_body_inflater_test {

using namespace Veko::QuoteCom;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Zlib(const Bytes& plain, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level);
    out.resize(size);
    return out;
}

// Text with repeats far back, so that matches reach across the whole output.
Bytes Plain(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = i >= 3000 && random() % 3 == 0 ? out[i - 3000 + random() % 7] : static_cast<std::uint8_t>(random() % 40);
    return out;
}

}  // namespace

// Whatever the body, the one stream kept for every body answers as uncompress does: the same
// success and the same bytes, also right after a body that failed.
TEST(ZlibBodyInflater, AnswersAsUncompressForWholeCutCorruptAndOversizedBodies)
{
    const Bytes whole = Zlib(Plain(8000, 1));
    Bytes corrupt = whole;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    Bytes badCheck = whole;
    badCheck.back() ^= 1;
    struct Case {
        std::string what;
        Bytes body;
        std::size_t room;
    };
    std::vector<Case> cases {
        { "whole", whole, 8192 },
        { "exactly the room", Zlib(Plain(8192, 2)), 8192 },
        { "one byte over the room", Zlib(Plain(8193, 3)), 8192 },
        { "stored blocks", Zlib(Plain(5000, 4), 0), 8192 },
        { "empty stream", Zlib({}), 8192 },
        { "no room", Zlib(Plain(10, 5)), 0 },
        { "corrupt", corrupt, 8192 },
        { "wrong check value", badCheck, 8192 },
        { "not zlib", Bytes(40, 0xFF), 8192 },
        { "empty body", {}, 8192 },
        { "trailing bytes", whole, 8192 },
    };
    cases.back().body.insert(cases.back().body.end(), { 1, 2, 3 });
    // The header's method, window size, check bits and preset-dictionary flag.
    const auto header = [&](std::uint8_t method, std::uint8_t flags) {
        Bytes body = whole;
        body[0] = method;
        body[1] = flags;
        return body;
    };
    cases.push_back({ "smallest window", header(0x08, 0x1D), 8192 });
    cases.push_back({ "largest window", header(0x78, 0x01), 8192 });
    cases.push_back({ "window too large", header(0x88, 0x1C), 8192 });
    cases.push_back({ "not deflate", header(0x79, 0x1F - (0x79 * 256 % 31)), 8192 });
    cases.push_back({ "header check off", header(0x78, 0x9D), 8192 });
    cases.push_back({ "preset dictionary", header(0x78, 0xBB), 8192 });
    // Check values over long runs of the largest bytes and of every length around a step.
    cases.push_back({ "64 KiB of 0xFF", Zlib(Bytes(65536, 0xFF), 0), 65536 });
    cases.push_back({ "64 KiB of text", Zlib(Plain(65536, 6)), 65536 });
    for (std::size_t n = 5520; n < 5560; ++n) cases.push_back({ std::to_string(n) + " bytes", Zlib(Plain(n, 7 + n)), 8192 });
    for (std::size_t cut : { std::size_t { 1 }, std::size_t { 2 }, whole.size() / 2, whole.size() - 4, whole.size() - 1 })
        cases.push_back({ "cut to " + std::to_string(cut), Bytes(whole.begin(), whole.begin() + cut), 8192 });

    ZlibBodyInflater inflater;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Bytes expected(c.room + 1), got(c.room + 1);
            uLongf size = static_cast<uLongf>(c.room);
            const bool expectedOk =
                uncompress(expected.data(), &size, c.body.data(), static_cast<uLong>(c.body.size())) == Z_OK;
            std::size_t written = 0;
            const bool ok = inflater.Inflate(c.body.data(), c.body.size(), got.data(), c.room, written);
            ASSERT_EQ(ok, expectedOk);
            if (!ok) continue;
            ASSERT_EQ(written, size);
            expected.resize(size);
            got.resize(written);
            EXPECT_EQ(got, expected);
        }
    }
}

}  // namespace zlib_body_inflater_test
