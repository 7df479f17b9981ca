/*
 * Checks that a universe written as JSON reads back equal, that a bad file is refused with the
 * field named, and that the built-in universe holds the listed markets and varieties. Round trips
 * go from UniverseToJson through ParseUniverse and compare the dumps of both sides. ParseUniverse
 * returns nothing on failure and puts the reason in the string it is pointed to; that pointer may
 * be null.
 */
#include <gtest/gtest.h>

#include "market/dump.h"
#include "market/universe_file.h"

namespace sim::market {
namespace {

TEST(UniverseFile, DefaultRoundTripsThroughJson)
{
    std::string error;
    const auto loaded = ParseUniverse(UniverseToJson(DefaultUniverse()), &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(DumpUniverse(*loaded), DumpUniverse(DefaultUniverse()));
    // Equal dumps could still hide a field the dump leaves out, so a day is also generated from
    // both with one seed.
    MarketModel a(*loaded, 7), b(DefaultUniverse(), 7);
    EXPECT_EQ(DumpDay(a, "au2702", 20261217), DumpDay(b, "au2702", 20261217));
}

TEST(UniverseFile, AStockVarietyKeepsItsVolumeUnitThroughTheFile)
{
    Universe u = DefaultUniverse();
    // The market has to be listed, as a variety that names an unknown one is refused.
    u.markets.push_back({ 1100, "SZSE", "深圳证券交易所" });
    // Copying rb brings its sessions and book depth along; the lines below set what differs for
    // the stock.
    Variety stock = u.varieties.front();
    stock.code = "szstock";
    stock.market = 1100;
    stock.tick = 0.01;
    stock.multiplier = 1;
    stock.deci = 2;
    stock.limitPercent = 10;
    stock.basePrice = 12;
    stock.volumeUnit = 100;
    stock.group.id = 99;
    stock.group.flag = 1;
    stock.contracts = { "000001", "300750" };
    u.varieties.push_back(stock);
    const std::string text = UniverseToJson(u);
    EXPECT_NE(text.find("\"VolumeUnit\""), std::string::npos);
    // A unit of 0 means not set: it is not written, and a file without the key reads back as 0.
    // Written out, 0 is refused, as the bad-file cases show.
    EXPECT_EQ(UniverseToJson(DefaultUniverse()).find("VolumeUnit"), std::string::npos);
    std::string error;
    const auto loaded = ParseUniverse(text, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->FindContract("300750")->variety->volumeUnit, 100);
    EXPECT_EQ(loaded->FindContract("rb2701")->variety->volumeUnit, 0);
    EXPECT_EQ(DumpUniverse(*loaded), DumpUniverse(u));
}

TEST(UniverseFile, BadFilesNameTheField)
{
    const std::string good = R"({"Markets":[{"MarketID":2000,"Code":"SHFE"}],
        "Varieties":[{"Code":"rb","Market":2000,"Tick":1,"Multiplier":10,"Deci":0,"Limit":7,"BasePrice":3500,
        "Group":{"GroupID":1,"Flag":100,"AskBidCount":5,"Sessions":[[900,1130],[1330,1500]]},
        "Contracts":["rb2701"]}]})";
    // Each case below edits one spot of this text, so it must parse as it stands; otherwise a
    // refusal would prove nothing about the edit.
    ASSERT_TRUE(ParseUniverse(good, nullptr).has_value());
    struct Case {
        std::string from, to;
        const char* field;
    };
    // Some cases break the JSON type, others only the sense: cu2701 is a string but sits under rb,
    // and 2100 is a number but no listed market.
    const Case cases[] = {
        { "\"Tick\":1", "\"Tick\":\"1\"", "Varieties[0].Tick" },
        { "\"Multiplier\":10,", "", "Varieties[0].Multiplier" },
        { "\"MarketID\":2000", "\"MarketID\":1.5", "Markets[0].MarketID" },
        { "[900,1130]", "[900]", "Varieties[0].Sessions[0]" },
        { "\"GroupID\":1", "\"GroupID\":null", "Varieties[0].Group.GroupID" },
        { "\"rb2701\"", "\"cu2701\"", "Varieties[0].Contracts" },
        { "\"Market\":2000", "\"Market\":2100", "Varieties[0].Market" },
        { "\"Contracts\":[\"rb2701\"]}]}", "\"Contracts\":[\"rb2701\"]}],\"Holidays\":[\"x\"]}", "Holidays[0]" },
        { "{\"Markets\"", "[{\"Markets\"", "not valid JSON" },
        { "\"Limit\":7", "\"Limit\":7,\"VolumeUnit\":0", "Varieties[0].VolumeUnit" },
        { "\"Limit\":7", "\"Limit\":7,\"VolumeUnit\":-100", "Varieties[0].VolumeUnit" },
        { "\"Limit\":7", "\"Limit\":7,\"VolumeUnit\":1.5", "Varieties[0].VolumeUnit" },
        { "\"Limit\":7", "\"Limit\":7,\"VolumeUnit\":\"100\"", "Varieties[0].VolumeUnit" },
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // If a case no longer matches the text, this stops before replace is given npos, which
        // would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(ParseUniverse(text, &error).has_value()) << c.field;
        EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(LoadUniverseFile("/nonexistent/universe.json", &error));
    EXPECT_FALSE(error.empty());
    // Deep nesting must come back as a plain refusal and not exhaust the stack.
    EXPECT_FALSE(ParseUniverse(std::string(5000, '['), &error));
}

}  // namespace
}  // namespace sim::market

namespace sim::market {
namespace {

TEST(DefaultUniverseTest, MarketsVarietiesAndGroups)
{
    const Universe u = DefaultUniverse();
    const std::pair<int, const char*> markets[] = { { 2000, "SHFE" }, { 2100, "DCE" }, { 2200, "CZCE" },
                                                    { 2300, "CFFEX" }, { 2400, "INE" } };
    ASSERT_EQ(u.markets.size(), std::size(markets));
    for (const auto& [id, code] : markets)
        EXPECT_EQ(u.FindMarket(id)->code, code);
    struct Row {
        const char* code;
        int market;
        double tick;
        int multiplier;
        int priceRate;
        bool night;
    };
    const Row rows[] = {
        { "rb", 2000, 1, 10, 1, true },     { "cu", 2000, 10, 5, 1, true },   { "au", 2000, 0.02, 1000, 100, true },
        { "i", 2100, 0.5, 100, 10, true },  { "m", 2100, 1, 10, 1, true },    { "TA", 2200, 2, 5, 1, true },
        { "SR", 2200, 1, 10, 1, true },     { "IF", 2300, 0.2, 300, 10, false }, { "sc", 2400, 0.1, 1000, 10, true },
    };
    // The rows are matched by index, so the order of the varieties is fixed too, and the sizes
    // must agree before the loop.
    ASSERT_EQ(u.varieties.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Variety& v = u.varieties[i];
        const Row& r = rows[i];
        EXPECT_EQ(v.code, r.code);
        EXPECT_EQ(v.market, r.market) << r.code;
        EXPECT_DOUBLE_EQ(v.tick, r.tick) << r.code;
        EXPECT_EQ(v.multiplier, r.multiplier) << r.code;
        EXPECT_GE(v.contracts.size(), 3u);
        EXPECT_LE(v.contracts.size(), 4u);
        EXPECT_EQ(v.group.flag, 100);
        EXPECT_EQ(v.group.askBidCount, v.code == "cu" ? 10 : 5);  // one ten-level book
        EXPECT_LE(v.group.sessions.size(), 4u);
        // Night groups write their day sessions past 2400.
        EXPECT_EQ(v.group.sessions.back().end, r.night ? 3900 : 1500) << r.code;
        for (const auto& code : v.contracts) {
            const auto c = *u.FindContract(code);
            // priceRate turns a price into whole units: au's tick of 0.02 at 100 is 2, and i's
            // tick of 0.5 at 10 is 5.
            EXPECT_EQ(c.priceRate, r.priceRate) << code;
            // The month is the code without the variety's letters: rb2701 gives 2701.
            EXPECT_EQ(c.contractMonth, std::stoi(code.substr(v.code.size()))) << code;
        }
    }
}

}  // namespace
}  // namespace sim::market
