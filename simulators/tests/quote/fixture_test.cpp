// Business settings the simulator's installation carries: the notice address goes in only
// when a notice simulator runs, under the member the host copies at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "quote/fixture.h"
#include "platform/codec.h"
#include "quote_client.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"

namespace sim::quote {
namespace {

// Fills a fresh temporary folder through WriteInstallRoot in each test and compares the files
// found there with expected members or text. ReadBusiness parses the JSON settings, while
// ReadFixtureFile hands back raw bytes, so line ends and the code page count in those comparisons.
// The ports passed in are only numbers that may end up in the files; no simulator is started here.
Json::Value ReadBusiness(const std::string& root)
{
    std::ifstream in(root + "/Cfg/Business.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    Json::Value value;
    Json::Reader reader;
    // A parse error is recorded but does not stop the test: ASSERT_TRUE needs a function returning
    // void, and this one returns the value.
    EXPECT_TRUE(reader.parseUtf8(s.str(), value));
    return value;
}

TEST(QuoteFixture, NoticeAddressOnlyWithANoticePort)
{
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::string error;

    FixtureOptions options { root, 4100, 4101, testing::TemplatePath() };
    ASSERT_TRUE(WriteInstallRoot(options, market::DefaultUniverse(), &error)) << error;
    Json::Value without = ReadBusiness(root);
    EXPECT_FALSE(without[L"Veko"].isMember(L"System"));
    // A member that must be there in both cases shows that the missing "System" above does not
    // come from an empty document.
    EXPECT_TRUE(without[L"Veko"][L"Trade"][L"Common"].isMember(L"ExchangeMap"));

    // The second write goes into the same root with only the notice port changed, so the member's
    // appearance can come from nothing else.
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
    // Identity and title are searched as one string, so both must stand on the same element and in
    // this order.
    for (const char* id : { "SYSBLK_SHFE_ALL", "SYSBLK_DLCE_ALL", "SYSBLK_CZCE_ALL", "SYSBLK_ZJS_ALL", "SYSBLK_INE_ALL" })
        EXPECT_NE(xml.find(std::string("<Block Identity=\"") + id + "\" Title=\"期货\">"), std::string::npos) << id;
    EXPECT_EQ(xml.find("MARKET_"), std::string::npos);
    // Only the market's code enters the id: "IDX" gives "SYSBLK_IDX_ALL", without the number 1000
    // or the title.
    EXPECT_EQ(MarketBlockId({ 1000, "IDX", "指数" }), "SYSBLK_IDX_ALL");
    std::system(("rm -rf " + root).c_str());
}

// A file that cannot be opened reads as an empty string, so a search expecting npos would pass on
// it; the test below also searches the same file for text that must be there.
std::string ReadFixtureFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A foreign variety goes into the futures list, its parameters and its currency's rate, in
// the installation and among the files the terminal downloads.
TEST(QuoteFixture, AForeignVarietyWritesItsThreeFiles)
{
    char pattern[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::string error;
    ASSERT_TRUE(WriteInstallRoot({ root, 4100, 4101, testing::TemplatePath() }, market::PanelUniverse(), &error))
        << error;
    for (const std::string& folder : { root + "/Cfg/", root + "/served/public/" }) {
        EXPECT_NE(ReadFixtureFile(folder + "CNFuturesInfo.json").find("\"2004\": \"CL\""), std::string::npos);
        EXPECT_EQ(ReadFixtureFile(folder + "CNFuturesInfo.json").find("000001"), std::string::npos);
        // The whole file is compared, so an extra line fails too. The units are Chinese and need
        // the ANSI conversion; forex.ini below is plain ASCII and needs none.
        EXPECT_EQ(ReadFixtureFile(folder + "forfur.ini"),
                  platform::WideToAnsi(L"[PARAM]\r\nCL=1|美元/桶|元/桶|2|USD\r\n"));
        EXPECT_EQ(ReadFixtureFile(folder + "forex.ini"), "[FOREX]\r\nUSD=7.1\r\n");
    }
    // One search string for both entries makes them neighbours in this order.
    EXPECT_NE(ReadFixtureFile(root + "/served/public/mbsysdnlst.ini").find("File3=forfur.ini\r\nFile4=forex.ini"),
              std::string::npos);
    std::system(("rm -rf " + root).c_str());

    // The second half needs a root of its own, as it checks that a universe without a foreign
    // variety leaves forfur.ini out; access returns 0 only for a file that exists.
    char plain[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(plain), nullptr);
    ASSERT_TRUE(WriteInstallRoot({ plain, 4100, 4101, testing::TemplatePath() }, market::DefaultUniverse(), &error));
    EXPECT_NE(::access((std::string(plain) + "/Cfg/forfur.ini").c_str(), F_OK), 0);
    std::system(("rm -rf " + std::string(plain)).c_str());
}

// The collections name the domestic futures markets apart from the foreign ones, and the main
// contracts go to the "Special_1000" block file in the ANSI code page.
TEST(QuoteFixture, CollectionsSplitFuturesMarketsAndTheMainContractsMakeABlock)
{
    char pattern[] = "/tmp/vksim-fixture-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::string error;
    FixtureOptions options { root, 4100, 4101, testing::TemplatePath() };
    // The order given here becomes the numbering in the block file checked below: the first pair
    // gives "1=2000,rb2705", the second "2=2100,i2705".
    options.mainContracts = { { 2000, "rb2705" }, { 2100, "i2705" } };
    ASSERT_TRUE(WriteInstallRoot(options, market::DefaultUniverse(), &error)) << error;
    const Json::Value collections = ReadBusiness(root)[L"Veko"][L"Quote"][L"Common"][L"MarketCollections"];
    const Json::Value domestic = collections[L"国内期货"];
    // This is an ASSERT because the element at index 4 is read next; with the size fixed at five,
    // 2000 and 2400 are the first and the last entry.
    ASSERT_EQ(domestic.size(), 5u);
    EXPECT_EQ(domestic[0u].asInt(), 2000);
    EXPECT_EQ(domestic[4u].asInt(), 2400);
    EXPECT_EQ(collections[L"期货"], domestic);
    // Without a foreign market the collection is still written, as an empty array and not as a
    // missing member.
    EXPECT_TRUE(collections[L"外盘期货"].isArray());
    EXPECT_EQ(collections[L"外盘期货"].size(), 0u);
    EXPECT_EQ(ReadFixtureFile(root + "/Cfg/Block/1000.ini"),
              platform::WideToAnsi(L"[国内期货主力]\r\n1=2000,rb2705\r\n2=2100,i2705\r\n"));
    std::system(("rm -rf " + root).c_str());
}

}  // namespace
}  // namespace sim::quote
