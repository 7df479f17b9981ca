#include <gtest/gtest.h>

#include "common/framing.h"
#include "common/lzw_link.h"
#include "quotecom/lzw_decoder.h"

namespace sim {
namespace {

std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

TEST(LzwFragments, SharedEncoderForm)
{
    const std::pair<std::string, std::string> cases[] = {
        { "AAA", "57 4D 43 31 35 20 C0 E0 00" },
        { "ABAB", "57 4D 43 31 35 20 90 A0 70 00" },
        { "", "57 4D 43 31 35" },
    };
    for (const auto& [in, expected] : cases) {
        std::string out;
        ASSERT_TRUE(LzwCompress(in, out));
        EXPECT_EQ(Hex(out), expected) << in;
    }
}

TEST(LzwFragments, FragmentsStayBelowTheDecodersLimit)
{
    std::string body(20000, '\0');
    unsigned x = 1;
    for (auto& c : body) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);  // hardly compressible, so the encoder output is large too
    }
    FragmentOptions options;
    options.compression = Compression::Lzw;
    const auto fragments = QuoteAnswer(183, 3, body, options);
    ASSERT_EQ(fragments.size(), 3u);  // 8187 + 8187 + 3626
    Veko::QuoteCom::LzwDecoder decoder;
    std::string joined;
    for (const auto& fragment : fragments) {
        Frame f;
        ASSERT_EQ(ReadQuoteFrame(fragment, 65535, f).status, ReadStatus::Ok);
        EXPECT_EQ(f.flags, kQuoteFlagLzw);
        std::uint8_t out[kQuoteFragmentMax];
        std::size_t length = 0;
        ASSERT_EQ(decoder.Decompress(reinterpret_cast<const std::uint8_t*>(f.body.data()), f.body.size(), out,
                                     sizeof out, &length),
                  0);
        joined.append(reinterpret_cast<const char*>(out), length);
    }
    EXPECT_EQ(joined, body);
}

}  // namespace
}  // namespace sim
