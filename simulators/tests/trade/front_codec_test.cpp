// The trade front's codec and records as pure functions: key set-up, frames both ways against
// the test client's framing, the hello's key block, and the records it reads and writes.
#include <gtest/gtest.h>

#include <openssl/rand.h>

#include "front_fixture.h"
#include "trade/front/front_codec.h"
#include "trade/front/front_records.h"

namespace sim::trade::testing {
namespace {

using namespace sim::trade::front;

std::string RandomBytes(std::size_t n)
{
    std::string s(n, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(s.data()), int(n));
    return s;
}

// A block of 48 bytes with the link key text.
std::string KeyBlock(const std::string& text, char after = '\0')
{
    std::string block(kKeyBlockSize, '\0');
    block.replace(0, text.size(), text);
    block[kLinkKeyLength] = after;
    return block;
}

TEST(FrontCodec, TheCheckedSetUpRefusesWeakKeysAndWrongParity)
{
    EXPECT_FALSE(FrontCipher::FromKey(std::string(8, '\x01')));                       // weak
    EXPECT_FALSE(FrontCipher::FromKey(std::string("\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE", 8)));  // weak
    EXPECT_FALSE(FrontCipher::FromKey(std::string("\x00\x03\x05\x06\x09\x0A\x0C\x0F", 8)));  // even parity
    EXPECT_FALSE(FrontCipher::FromKey("short"));
    EXPECT_TRUE(FrontCipher::FromKey(std::string("\x13\x34\x57\x79\x9B\xBC\xDF\xF1", 8)));
    EXPECT_TRUE(FrontCipher::FromText("abcdefghijklmno"));
}

TEST(FrontCodec, FramesReadBackAndMatchTheClientsFraming)
{
    const auto cipher = *FrontCipher::FromText("0123456789abcde");
    for (std::size_t length : { 0, 1, 7, 8, 100, 4088 })
        for (bool random : { false, true }) {
            SCOPED_TRACE(std::to_string(length) + (random ? " random" : " compressible"));
            const std::string text = random ? RandomBytes(length) : std::string(length, 'a');
            const std::string frame = cipher.Frame(text);
            ASSERT_FALSE(frame.empty());
            ASSERT_LE(frame.size(), kFrameMax);
            std::string payload;
            std::uint8_t flag = 9;
            const ReadResult r = cipher.Read(frame, kRequestTextMax, payload, &flag);
            if (length == 0) {
                EXPECT_EQ(r.status, ReadStatus::Skip);
                EXPECT_EQ(frame, std::string(3, '\0'));
                continue;
            }
            ASSERT_EQ(r.status, ReadStatus::Ok) << r.why;
            EXPECT_EQ(r.used, frame.size());
            EXPECT_EQ(payload, text);
            EXPECT_EQ(flag, random || length < 16 ? 0 : 1);
            // A frame cut short needs more.
            EXPECT_EQ(cipher.Read(std::string_view(frame).substr(0, frame.size() - 1), kRequestTextMax, payload).status,
                      ReadStatus::NeedMore);
        }
    // 4089 bytes zlib cannot shorten fit no frame.
    EXPECT_EQ(cipher.Frame(RandomBytes(4089)), "");
    EXPECT_FALSE(cipher.Frame(std::string(20000, 'a')).empty());
}

TEST(FrontCodec, TheClientsFramesReadUnderTheSameLinkKey)
{
    // The client keys itself from the hello it makes; the front from the block it decrypts.
    FrontClient client(0);
    const std::string hello = client.MakeHello(FrontKeys().pub);
    ASSERT_EQ(hello.size(), kHelloSize);
    std::optional<FrontCipher> cipher;
    ASSERT_EQ(ReadHello(hello, *FrontKeys().priv, cipher).status, ReadStatus::Ok);
    ASSERT_TRUE(cipher);
    for (const std::string& text : { std::string("R||7|6038|"), std::string(3000, 'z'), RandomBytes(4000) }) {
        std::string payload;
        const std::string frame = client.Frame(text);
        ASSERT_EQ(cipher->Read(frame, kRequestTextMax, payload).status, ReadStatus::Ok);
        EXPECT_EQ(payload, text);
        EXPECT_EQ(client.Decode(cipher->Frame(text)).value_or(""), text);
    }
    // A hello that begins wrong is refused at its first byte; a whole one under another key too.
    EXPECT_EQ(ReadHello("VKTX", *FrontKeys().priv, cipher).status, ReadStatus::Bad);
    EXPECT_EQ(ReadHello("VKT", *FrontKeys().priv, cipher).status, ReadStatus::NeedMore);
    EXPECT_EQ(ReadHello(client.MakeHello(OtherKeys().pub), *FrontKeys().priv, cipher).status, ReadStatus::Bad);
}

TEST(FrontCodec, KeyBlocksOfOtherShapesAreRefused)
{
    struct Case {
        const char* name;
        std::string block;
        bool ok;
    };
    const Case cases[] = {
        { "fifteen printable characters", KeyBlock("abc~ 0123456789"), true },
        { "a control character", KeyBlock("abc\x1f" "0123456789ab"), false },
        { "a byte above 126", KeyBlock("abc\x7f" "0123456789ab"), false },
        { "no zero after the text", KeyBlock("abcdefghijklmno", 'p'), false },
        { "a short block", KeyBlock("abcdefghijklmno").substr(0, 47), false },
        { "a long block", KeyBlock("abcdefghijklmno") + "x", false },
    };
    for (const auto& test : cases) {
        std::string why;
        EXPECT_EQ(CipherOfKeyBlock(test.block, &why).has_value(), test.ok) << test.name << ": " << why;
    }
}

TEST(FrontRecords, LoginsReadTheirBlocksByLengthWithAndWithoutRelayedInformation)
{
    std::string why;
    const std::string block = std::string("VK|\0\x01|", 6);
    const auto plain = ParseRequest("R|MAC|5|6011|7||u1|p|prod|1|0|app|6|" + block + "|||cpu/3.0G|Linux|", why);
    ASSERT_TRUE(plain);
    EXPECT_EQ(why, "");
    EXPECT_EQ(plain->command, 6011);
    EXPECT_EQ(plain->id, 5);
    EXPECT_EQ(plain->Field(6), "u1");
    EXPECT_EQ(plain->block, block);
    EXPECT_EQ(plain->relayed, "");
    EXPECT_EQ(plain->processor, "cpu/3.0G");
    EXPECT_EQ(plain->product, "Linux");

    const auto relayed = ParseRequest("R|MAC|6|6011|7||u1|p|prod|1|0|app|0|10.0.0.1|3|a|b|cpu|OS|", why);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(why, "");
    EXPECT_EQ(relayed->relayAddress, "10.0.0.1");
    EXPECT_EQ(relayed->relayed, "a|b");
    EXPECT_EQ(relayed->product, "OS");

    for (const char* bad : { "R|MAC|6|6011|7||u1|p|prod|1|0|app|99|short|||c|o|",
                             "R|MAC|6|6011|7||u1|p|prod|1|0|app|x|",
                             "R|MAC|6|6011|7||u1|p|prod|1|0|app|0|1.2.3.4|50|ab|c|o|",
                             "R|MAC|6|6011|7||u1|p|prod|1|0|app|0||",
                             "R|MAC|6|6011|7||u1|p" }) {
        EXPECT_TRUE(ParseRequest(bad, why)) << bad;
        EXPECT_NE(why, "") << bad;
    }
    EXPECT_FALSE(ParseRequest("A|6011|1|", why));
    const auto other = ParseRequest("R||x|abc|||f6|", why);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->command, 0);
    EXPECT_FALSE(other->id);
    EXPECT_EQ(other->fields.size(), 7u);
}

TEST(FrontRecords, TheLogKeepsPasswordsAndBlocksAsTheirLengths)
{
    const std::string login = "R|MAC|5|6011|7||u1|s3cr3t|prod|1|0|app|4|\x01\x02\x03\x04|||cpu|OS|";
    EXPECT_EQ(LogTextOf(login), "R|MAC|5|6011|7||u1|<6 bytes>|prod|1|0|app|4|<4 bytes>|<0 bytes>|cpu|OS|");
    EXPECT_EQ(LogTextOf("R|MAC|6|6023|||u1|old1|new22|"), "R|MAC|6|6023|||u1|<4 bytes>|<5 bytes>|");
    EXPECT_EQ(LogTextOf("R|MAC|6|6024|||acc|old1|new22|"), "R|MAC|6|6024|||acc|<4 bytes>|<5 bytes>|");
    EXPECT_EQ(LogTextOf("R|MAC|6|6012|||" + Gbk("用户") + "||"), "R|MAC|6|6012|||用户||");
    EXPECT_EQ(LogTextOf("garbage"), "<7 bytes> that are no request record");
    // A login whose lengths are wrong still hides its password.
    EXPECT_EQ(LogTextOf("R|MAC|5|6011|7||u1|s3cr3t|prod|1|0|app|99|x").find("s3cr3t"), std::string::npos);
}

TEST(FrontRecords, WrittenFieldsAreGbkAndCannotEndEarly)
{
    RecordWriter w("A");
    w.Text("委托|已撤").Raw(std::string("ab\0cd", 5)).Number(-3).Empty(2);
    EXPECT_EQ(w.Done(), "A|" + Gbk("委托/已撤") + "|ab|-3|||");
    EXPECT_EQ(FailureRecord(6021, 4, "u1", -1, "资金不足"), "A|6021|4|u1|N|-1|" + Gbk("资金不足") + "|");

    std::vector<std::string> records(30, std::string(300, 'r'));
    const auto payloads = PackRecords(records);
    ASSERT_TRUE(payloads);
    std::size_t total = 0;
    for (const auto& p : *payloads) {
        EXPECT_LE(p.size(), kPayloadMax);
        EXPECT_EQ(p.back(), '\0');
        total += std::size_t(std::count(p.begin(), p.end(), '\0'));
    }
    EXPECT_EQ(total, records.size());
    EXPECT_EQ(payloads->size(), 3u);  // 13 records of 301 bytes a payload
    EXPECT_FALSE(PackRecords({ std::string(kPayloadMax, 'x') }));
}

}  // namespace
}  // namespace sim::trade::testing
