// The figures of "模拟交易": a position's floating profit at a price as the fund answer reckons it,
// the decimals of a tick, and the money and price texts.
#include <gtest/gtest.h>

#include <cmath>

#include "TradeFigures.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace Veko::TradeStandIn;

TEST(TradeFigures, APositionGainsWhatThePriceMovedItsWayTimesLotsAndMultiplier)
{
    // The second row is a short: (3400 - 3390) x 2 x 10 = 200, a gain as the price falls. The
    // third gives 300 x (13.12 - 13.02) = 30; reckoned from "136" it would be 3636.
    const struct {
        const wchar_t* position;
        double price;
        double multiplier;
        bool stock;
        double profit;
    } cases[] = {
        // rb2705 long 3 at 3404.333333, ten tonnes a lot: 19 ticks down.
        { LR"({"63": "rb2705", "112": "0", "135": "3", "136": "3404.333333"})", 3398, 10, false, -190.0 },
        { LR"({"63": "rb2705", "112": "1", "135": "2", "136": "3400"})", 3390, 10, false, 200.0 },
        // A stock account reckons from "139".
        { LR"({"63": "000651", "112": "0", "135": "300", "136": "1", "139": "13.02"})", 13.12, 1, true, 30.0 },
        { LR"({"63": "CL2702", "112": "0", "135": "2", "136": "74.17"})", 74.17, 1000, false, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PositionFloatingProfit(ParseJsonText(c.position), c.price, c.multiplier, c.stock), c.profit, 0.005)
            << platform::WideToUtf8(c.position);
    // A missing cost, a side that is neither "0" nor "1", lots that are no number and a cost of
    // "nan" each give NaN, which MoneyText shows as empty instead of a false zero.
    for (const wchar_t* broken : { LR"({"63": "rb2705", "112": "0", "135": "3"})",
                                   LR"({"63": "rb2705", "112": "2", "135": "3", "136": "3400"})",
                                   LR"({"63": "rb2705", "112": "0", "135": "x", "136": "3400"})",
                                   LR"({"63": "rb2705", "112": "0", "135": "3", "136": "nan"})" })
        EXPECT_TRUE(std::isnan(PositionFloatingProfit(ParseJsonText(broken), 3400, 10, false))) << platform::WideToUtf8(broken);
    // The position's numbers are good here; the infinite price alone must make the result NaN.
    EXPECT_TRUE(std::isnan(PositionFloatingProfit(ParseJsonText(LR"({"112": "0", "135": "1", "136": "1"})"), INFINITY, 10, false)));
}

TEST(TradeFigures, TicksGiveTheirDecimalsAndFiguresTheirTexts)
{
    // Trailing zeros do not count: "0.010" has 2 decimals and "0.2000" has 1. An empty tick gives
    // 0.
    const std::pair<const wchar_t*, int> ticks[] = { { L"1", 0 }, { L"1.000000", 0 }, { L"0.5", 1 }, { L"0.010", 2 }, { L"", 0 }, { L"0.2000", 1 } };
    for (const auto& [tick, decimals] : ticks) EXPECT_EQ(TickDecimals(tick), decimals) << platform::WideToUtf8(tick);
    EXPECT_EQ(DecimalText(3404.333333, 1), L"3404.3");
    EXPECT_EQ(DecimalText(74.17, 3), L"74.170");
    EXPECT_EQ(MoneyText(999810.0), L"999810.00");
    // Rounds to zero and must then lose its minus sign, or the text would be "-0.00".
    EXPECT_EQ(MoneyText(-0.001), L"0.00");
    EXPECT_EQ(MoneyText(NAN), L"");
}

}  // namespace
