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
    MarketModel a(*loaded, 7), b(DefaultUniverse(), 7);
    EXPECT_EQ(DumpDay(a, "au2702", 20261217), DumpDay(b, "au2702", 20261217));
}

TEST(UniverseFile, BadFilesNameTheField)
{
    const std::string good = R"({"Markets":[{"MarketID":2000,"Code":"SHFE"}],
        "Varieties":[{"Code":"rb","Market":2000,"Tick":1,"Multiplier":10,"Deci":0,"Limit":7,"BasePrice":3500,
        "Group":{"GroupID":1,"Flag":100,"AskBidCount":5,"Sessions":[[900,1130],[1330,1500]]},
        "Contracts":["rb2701"]}]})";
    ASSERT_TRUE(ParseUniverse(good, nullptr).has_value());
    struct Case {
        std::string from, to;
        const char* field;
    };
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
    };
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(ParseUniverse(text, &error).has_value()) << c.field;
        EXPECT_EQ(error.rfind(c.field, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(LoadUniverseFile("/nonexistent/universe.json", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseUniverse(std::string(5000, '['), &error));
}

}  // namespace
}  // namespace sim::market
