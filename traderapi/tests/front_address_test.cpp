#include <gtest/gtest.h>

#include <string>

#include "FrontAddress.h"
#include "TraderApiObject.h"

namespace {

using namespace Veko::TraderApi;

struct FrontCase {
    const char* name;
    std::string address;
    bool kept;
    std::string host;
    int port;
    int scheme;
    std::string proxyHost;
    int proxyPort;
    std::string user;
    std::string password;
};

class FrontAddressTable : public testing::TestWithParam<FrontCase> {};

TEST_P(FrontAddressTable, ParsesIntoOneEntry)
{
    const FrontCase& c = GetParam();
    const FrontAddress entry = ParseFrontAddress(c.address.c_str());
    ASSERT_EQ(!entry.IsFree(), c.kept);
    if (!c.kept) {
        EXPECT_STREQ(entry.Host, "");
        return;
    }
    EXPECT_EQ(entry.Host, c.host);
    EXPECT_EQ(entry.Port, c.port);
    EXPECT_EQ(entry.Scheme, c.scheme);
    EXPECT_EQ(entry.ProxyHost, c.proxyHost);
    EXPECT_EQ(entry.ProxyPort, c.proxyPort);
    EXPECT_EQ(entry.ProxyUser, c.user);
    EXPECT_EQ(entry.ProxyPassword, c.password);
}

const std::string kLongHost(300, 'h');

FrontCase Refused(const char* name, const char* address) { return { name, address, false, "", 0, 0, "", 0, "", "" }; }

INSTANTIATE_TEST_SUITE_P(Addresses, FrontAddressTable, testing::Values(
    FrontCase { "Direct", "tcp://trade.example:41205", true, "trade.example", 41205, Direct, "", 0, "", "" },
    FrontCase { "Socks5WithoutUser", "socks5://10.0.0.1:41205/:@192.168.1.2:1080", true, "10.0.0.1", 41205, Socks5,
                "192.168.1.2", 1080, "", "" },
    FrontCase { "Socks5UserAndPasswordCut", "socks5://10.0.0.1:41205/abcdefghijklmnopq:0123456789ABCDEFG@192.168.1.2:1080",
                true, "10.0.0.1", 41205, Socks5, "192.168.1.2", 1080, "abcdefghijklmno", "0123456789ABCDE" },
    FrontCase { "Socks4", "socks4://10.0.0.1:7/:@127.0.0.1:9", true, "10.0.0.1", 7, Socks4, "127.0.0.1", 9, "", "" },
    FrontCase { "HttpConnect", "http://front:8/u:p@proxy:3128", true, "front", 8, HttpConnect, "proxy", 3128, "u", "p" },
    FrontCase { "SpacesTrimmed", "tcp:// host : 5 ", true, "host", 5, Direct, "", 0, "", "" },
    Refused("NoHost", "tcp://:5"),
    Refused("PortZero", "tcp://h:0"),
    Refused("OtherScheme", "ftp://h:1"),
    Refused("NoColon", "tcp://host"),
    Refused("PortTooLarge", "tcp://h:65541"),
    Refused("NegativePort", "tcp://h:-5"),
    Refused("ProxyWithoutSlashOrAt", "socks5://h:1"),
    Refused("ProxyWithoutPort", "socks5://h:1/:@p"),
    FrontCase { "LongHostCut", "tcp://" + kLongHost + ":5", true, std::string(63, 'h'), 5, Direct, "", 0, "", "" },
    FrontCase { "GbkLeadByteAtCut", "tcp://" + std::string(62, 'h') + "\xB5\xC7:5", true, std::string(62, 'h'), 5, Direct,
                "", 0, "", "" },
    Refused("Empty", "")),
    [](const testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

TEST(FrontAddress, NullTextLeavesNoEntry)
{
    EXPECT_TRUE(ParseFrontAddress(nullptr).IsFree());
}

class ApiObjectFronts : public testing::Test {
protected:
    ~ApiObjectFronts() override { m_api->Release(); }
    TraderApiObject* m_api { new TraderApiObject() };
};

TEST_F(ApiObjectFronts, SeventeenthFrontIsIgnored)
{
    for (int i = 1; i <= 17; ++i) {
        std::string address = "tcp://10.0.0." + std::to_string(i) + ":" + std::to_string(i);
        m_api->RegisterFront(address.data());
    }
    const FrontTable fronts = m_api->Fronts();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fronts[i].Port, i + 1);
    EXPECT_EQ(fronts[15].Host, std::string("10.0.0.16"));
}

TEST_F(ApiObjectFronts, UnusableAddressesTakeNoEntry)
{
    std::string bad[] = { "tcp://:5", "tcp://h:0", "ftp://h:1" };
    for (auto& address : bad) m_api->RegisterFront(address.data());
    std::string good = "tcp://h:1";
    m_api->RegisterNameServer(good.data());
    m_api->RegisterFront(nullptr);
    const FrontTable fronts = m_api->Fronts();
    EXPECT_EQ(fronts[0].Host, std::string("h"));
    EXPECT_TRUE(fronts[1].IsFree());
}

}  // namespace
