// Business settings the simulator's installation carries: the notice address goes in only
// when a notice simulator runs, under the member the host copies at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "quote/fixture.h"
#include "quote_client.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"

namespace sim::quote {
namespace {

Json::Value ReadBusiness(const std::string& root)
{
    std::ifstream in(root + "/Cfg/Business.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parseUtf8(s.str(), value));
    return value;
}

TEST(QuoteFixture, NoticeAddressOnlyWithANoticePort)
{
    char pattern[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::string error;

    FixtureOptions options { root, 4100, 4101, testing::TemplatePath() };
    ASSERT_TRUE(WriteInstallRoot(options, market::DefaultUniverse(), &error)) << error;
    Json::Value without = ReadBusiness(root);
    EXPECT_FALSE(without[L"Veko"].isMember(L"System"));
    EXPECT_TRUE(without[L"Veko"][L"Trade"][L"Common"].isMember(L"ExchangeMap"));

    options.noticePort = 4102;
    ASSERT_TRUE(WriteInstallRoot(options, market::DefaultUniverse(), &error)) << error;
    const Json::Value quote = ReadBusiness(root)[L"Veko"][L"System"][L"Quote"];
    EXPECT_EQ(quote[L"NoticeServerIP"].asString(), L"127.0.0.1");
    EXPECT_EQ(quote[L"NoticePort"].asInt(), 4102);

    std::system(("rm -rf " + root).c_str());
}

// The market blocks carry the ids the terminal's default report tabs open and the title its
// column layouts look up.
TEST(QuoteFixture, MarketBlocksAsTheReportsDefaultsName)
{
    char pattern[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::string error;
    ASSERT_TRUE(WriteInstallRoot({ root, 4100, 4101, testing::TemplatePath() }, market::DefaultUniverse(), &error))
        << error;
    std::ifstream in(root + "/Cfg/UserMarket.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string xml = s.str();
    for (const char* id : { "SYSBLK_SHFE_ALL", "SYSBLK_DLCE_ALL", "SYSBLK_CZCE_ALL", "SYSBLK_ZJS_ALL", "SYSBLK_INE_ALL" })
        EXPECT_NE(xml.find(std::string("<Block Identity=\"") + id + "\" Title=\"期货\">"), std::string::npos) << id;
    EXPECT_EQ(xml.find("MARKET_"), std::string::npos);
    EXPECT_EQ(MarketBlockId({ 1000, "IDX", "指数" }), "SYSBLK_IDX_ALL");
    std::system(("rm -rf " + root).c_str());
}

}  // namespace
}  // namespace sim::quote
