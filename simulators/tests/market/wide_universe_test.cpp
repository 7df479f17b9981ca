// The generated wide universe, the contract index and the tick stream that quotes a wide
// universe without holding its days.
#include <gtest/gtest.h>

#include <map>

#include "market/model.h"
#include "market/universe_file.h"

namespace sim::market {
namespace {

// Two runs with the same count and seed must give the same JSON text, and a change of seed alone
// must change it. The count covers the built-in contracts as well as the generated ones.
TEST(WideUniverse, SameArgumentsSameFileEvenMarketsNamedVarieties)
{
    const Universe a = GeneratedUniverse(200, 3);
    EXPECT_EQ(UniverseToJson(a), UniverseToJson(GeneratedUniverse(200, 3)));
    EXPECT_NE(UniverseToJson(a), UniverseToJson(GeneratedUniverse(200, 4)));
    EXPECT_EQ(CheckUniverse(a), std::nullopt);
    std::map<int, int> perMarket;
    for (const Contract& c : a.Contracts())
        ++perMarket[c.market];
    // The 200 contracts spread over five markets give 200 / 5 = 40 in each, with the built-in ones
    // inside that share and not on top of it.
    ASSERT_EQ(perMarket.size(), 5u);
    for (const auto& [market, count] : perMarket)
        EXPECT_EQ(count, 40) << market;
    for (const Variety& v : a.varieties)
        EXPECT_FALSE(v.name.empty()) << v.code;
    // The built-in instruments stay, so tests written for them run on a wide universe too.
    ASSERT_TRUE(a.FindContract("rb2705"));
    // The name is the variety's name with the rest of the code after its letters, so rb2705 keeps
    // 2705.
    EXPECT_EQ(ContractName(*a.FindContract("rb2705")->variety, "rb2705"), "螺纹钢2705");

    const Universe wide = GeneratedUniverse(5000, 3);
    EXPECT_EQ(wide.Contracts().size(), 5000u);
    EXPECT_EQ(CheckUniverse(wide), std::nullopt);
    std::string error;
    const auto back = ParseUniverse(UniverseToJson(wide), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(UniverseToJson(*back), UniverseToJson(wide));

    // Seven contracts cannot be split evenly over five markets, and the total must still be exact.
    const Universe few = GeneratedUniverse(7, 1);
    EXPECT_EQ(few.Contracts().size(), 7u);
    EXPECT_EQ(CheckUniverse(few), std::nullopt);
}

TEST(WideUniverse, TooManyVarietiesInAMarketOrACodeTwiceIsRefused)
{
    Universe u = DefaultUniverse();
    for (int i = 0; i < 300; ++i) {
        Variety v = u.varieties[0];
        // The codes must differ, or a repeated code could be reported in place of the full market.
        // For i = 27 the letters are z, b (27 / 26), b (27 % 26) and a (27 / 676), giving "zbba";
        // no two values below 300 share a code.
        v.code = std::string("z") + char('a' + i / 26 % 26) + char('a' + i % 26) + char('a' + i / 676);
        v.contracts = { v.code + "2701" };
        u.varieties.push_back(v);
    }
    const auto fault = CheckUniverse(u);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("more than 255 varieties in market 2000"), std::string::npos) << *fault;

    Universe twice = DefaultUniverse();
    twice.varieties[1].contracts.push_back("rb2701");
    ASSERT_TRUE(CheckUniverse(twice));
    EXPECT_NE(CheckUniverse(twice)->find("\"rb2701\""), std::string::npos);
}

TEST(WideUniverse, IndexFollowsCopiesAndAddedVarieties)
{
    Universe u = DefaultUniverse();
    ASSERT_TRUE(u.FindContract("cu2703"));
    const Universe copy = u;
    const auto found = copy.FindContract("cu2703");
    ASSERT_TRUE(found);
    // The result points into the universe that was asked. An index copied with pointers into the
    // source would lead back to u here.
    EXPECT_EQ(found->variety, &copy.varieties[1]);  // the copy's own variety
    EXPECT_EQ(found->contractMonth, 2703);
    EXPECT_FALSE(u.FindContract("zz2701"));
    Variety added = u.varieties[0];
    added.code = "zz";
    added.contracts = { "zz2701" };
    // Inserting at the front moves cu from position 1 to 2 and may reallocate the vector, so
    // variety pointers taken from u earlier must not be used again. The lookups below must see the
    // new positions.
    u.varieties.insert(u.varieties.begin(), added);
    EXPECT_TRUE(u.FindContract("zz2701"));
    ASSERT_TRUE(u.FindContract("cu2703"));
    EXPECT_EQ(u.FindContract("cu2703")->variety, &u.varieties[2]);
}

TEST(WideUniverse, StreamGivesTheDaysTicks)
{
    MarketModel model(DefaultUniverse(), 7);
    for (const char* code : { "au2702", "IF2701", "rb2710" }) {
        const auto ticks = model.Ticks(code, 20261110);
        auto stream = model.Stream(code, 20261110);
        ASSERT_TRUE(stream) << code;
        ASSERT_EQ(stream->Count(), ticks.size()) << code;
        Tick t;
        for (const Tick& expected : ticks) {
            ASSERT_TRUE(stream->Next(t));
            ASSERT_EQ(t.timeMs, expected.timeMs) << code << " " << expected.serial;
            ASSERT_EQ(t.price, expected.price);
            ASSERT_EQ(t.volume, expected.volume);
            ASSERT_EQ(t.openInterest, expected.openInterest);
            ASSERT_EQ(t.ask, expected.ask);
        }
        // The stream has to stop after exactly Count() ticks, with no extra one at the end.
        EXPECT_FALSE(stream->Next(t));
        EXPECT_EQ(model.ClosingInterest(code, 20261110), ticks.back().openInterest);
    }
    EXPECT_FALSE(model.Stream("au2702", 20261108));  // a Sunday
    EXPECT_EQ(model.ClosingInterest("xx2701", 20261110), 0);
}

TEST(PanelUniverse, RoundTripsThroughItsFileAndBadPanelsAreRefused)
{
    const Universe panels = PanelUniverse();
    EXPECT_EQ(CheckUniverse(panels), std::nullopt);
    std::string error;
    const auto back = ParseUniverse(UniverseToJson(panels), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(UniverseToJson(*back), UniverseToJson(panels));
    ASSERT_TRUE(back->FindContract("au2704C600"));
    // For an option the C in the code becomes the word for a call in the name, between the month
    // 2704 and the strike 600.
    EXPECT_EQ(ContractName(*back->FindContract("au2704C600")->variety, "au2704C600"), "黄金2704购600");
    EXPECT_EQ(ContractName(*back->FindContract("000016")->variety, "000016"), "上证50");
    EXPECT_EQ(back->foreign.at(0).currency, "USD");

    Universe foreignFutures = PanelUniverse();
    foreignFutures.foreign[0].variety = "rb";
    // If the universe were accepted, value_or gives an empty text, so the search fails as a normal
    // test failure and no empty optional is read.
    EXPECT_NE(CheckUniverse(foreignFutures).value_or("").find("group flag 130"), std::string::npos);
    Universe badText = PanelUniverse();
    badText.foreign[0].localUnit = "元|桶";
    EXPECT_TRUE(CheckUniverse(badText));
    Universe badCode = PanelUniverse();
    badCode.varieties.back().contracts.push_back("CL 2705");
    EXPECT_TRUE(CheckUniverse(badCode));  // a foreign future is named by month too
    Universe badOption = PanelUniverse();
    // The option variety is found by its flag, so the test does not depend on its position in the
    // panel universe.
    for (Variety& v : badOption.varieties)
        if (v.group.flag == kFlagOption)
            v.contracts.push_back("au/2704");
    EXPECT_NE(CheckUniverse(badOption).value_or("").find("au/2704"), std::string::npos);

    const std::string json = UniverseToJson(panels);
    std::string broken = json;
    // The replacement has the same six characters and leaves valid JSON, so the refusal must come
    // from reading the field id and not from a syntax error.
    broken.replace(broken.find("\"3004\""), 6, "\"x304\"");
    EXPECT_FALSE(ParseUniverse(broken, &error));
    EXPECT_NE(error.find("field id"), std::string::npos) << error;
}

}  // namespace
}  // namespace sim::market
