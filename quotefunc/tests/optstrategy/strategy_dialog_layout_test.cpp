// The option strategy dialog's layout for a client size and its header's days text.
#include <gtest/gtest.h>

#include "options/strategy/DlgOptStgyLayout.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace strategydialoglayouttest {

using zrfunc::stgy::LayOutStrategyDialog;

// Gives left, top, width and height instead of the four edges, so the expected lists read as a
// place and a size.
std::vector<LONG> At(const RECT& r) { return { r.left, r.top, r.right - r.left, r.bottom - r.top }; }

// The parts fit with one-pixel gaps. Across, the catalogue ends at 200, the middle runs from 201
// to 901, and the right column from 902 to 1200. Down the middle, 31 + 334 = 365, the order list
// runs from 366 to 523, the strip to 553 and the query window to 700. On the right a band of 30
// lies above each part: 276 to 306 and 523 to 553.
TEST(StrategyDialogLayout, AClientOf1200By700At96DpiPlacesEveryPart)
{
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    const auto l = LayOutStrategyDialog({ 1200, 700 });
    EXPECT_EQ(At(l.topBlock), (std::vector<LONG> { 201, 31, 700, 334 }));
    EXPECT_EQ(At(l.orderList), (std::vector<LONG> { 201, 366, 700, 157 }));
    EXPECT_EQ(At(l.payoffHost), (std::vector<LONG> { 902, 60, 298, 216 }));
    EXPECT_EQ(At(l.probabilityHost), (std::vector<LONG> { 902, 306, 298, 217 }));
    EXPECT_EQ(At(l.analysisBox), (std::vector<LONG> { 902, 553, 298, 146 }));
    EXPECT_EQ(At(l.orderStrip), (std::vector<LONG> { 201, 523, 701, 30 }));
    EXPECT_EQ(At(l.queryWindow), (std::vector<LONG> { 201, 553, 700, 147 }));
    EXPECT_EQ(At(l.catalogue), (std::vector<LONG> { 0, 31, 200, 667 }));
    EXPECT_EQ(At(l.filterButton), (std::vector<LONG> { 1200 - 5 - 88 - 298, 5, 70, 20 }));

    // "自选策略" chosen: the block starts at 60 and is shorter.
    const auto saved = LayOutStrategyDialog({ 1200, 700, true, true });
    EXPECT_EQ(At(saved.topBlock), (std::vector<LONG> { 201, 60, 700, 320 }));
    // Without the catalogue the block counts as 0 high at the top.
    const auto bare = LayOutStrategyDialog({ 1200, 700, false });
    // The one-pixel gap under the block remains: 0 + 0 + 1 = 1, just as 31 + 334 + 1 = 366 with
    // the catalogue.
    EXPECT_EQ(bare.orderList.top, 1);
}

// A known count of 400 is past the limit and becomes dashes. The rise colour marks 5 and the
// negative -3 but not 10, and a passed expiry keeps its count. With no known expiry the number is
// ignored and the plain text colour is asked for.
TEST(StrategyDialogLayout, TheDaysTextCountsUnder370DaysAndShowsNoCountWithoutAnExpiry)
{
    struct Case {
        bool known;
        int days;
        const wchar_t* text;
        bool rise, textColour;
    };
    const Case cases[] = {
        { true, 400, L"剩余 -- 天", false, false }, { true, 5, L"剩余 5 天", true, false },
        { true, 10, L"剩余 10 天", false, false },  { true, -3, L"剩余 -3 天", true, false },
        { false, -739000, L"剩余 -- 天", false, true },
    };
    for (const Case& c : cases) {
        const auto shown = zrfunc::stgy::MakeDaysText(c.known, c.days);
        EXPECT_EQ(shown.text, c.text) << c.days;
        EXPECT_EQ(shown.rise, c.rise) << c.days;
        EXPECT_EQ(shown.textColour, c.textColour) << c.days;
    }
}

TEST(StrategyDialogLayout, TheHeaderWorksOutWhatItCanAndShowsDashesForTheRest)
{
    using zrfunc::stgy::HeaderColour;
    // Prices are whole numbers scaled by priceRate: 60050 / 100 = 600.50 against 590.00. The
    // change is 1050 / 100, shown with one decimal more than the price as 10.500, and 1050 / 59000
    // gives 1.78%. Flag 100 makes the last item the open interest, 77.
    zrfunc::stgy::HeaderQuote quote;
    quote.known = true;
    quote.name = L"黄金2704";
    quote.priceRate = 100;
    quote.decimals = 2;
    quote.volumeUnit = 1;
    quote.previousSettlement = 59000;
    quote.last = 60050;
    quote.volume = 1234;
    quote.openInterest = 77;
    quote.amount = 999;
    quote.groupFlag = 100;
    struct Expected {
        const wchar_t* label;
        const wchar_t* value;
        HeaderColour colour;
    };
    // The size is asserted before the loop because the loop indexes both lists. A failed assert
    // leaves this lambda alone, and the test goes on with its next check.
    const auto check = [](const zrfunc::stgy::HeaderQuote& q, const std::vector<Expected>& expected) {
        const auto items = zrfunc::stgy::StrategyHeaderItems(q);
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].label, expected[i].label) << i;
            EXPECT_EQ(items[i].value, expected[i].value) << i;
            EXPECT_EQ(items[i].colour, expected[i].colour) << i;
        }
    };
    check(quote, { { L"标的名称:", L"黄金2704", HeaderColour::Text },
                   { L"最新价:", L"600.50", HeaderColour::Rise },
                   { L"涨跌:", L"10.500", HeaderColour::Rise },
                   { L"幅度:", L"1.78%", HeaderColour::Rise },
                   { L"成交量:", L"1234", HeaderColour::Text },
                   { L"持仓:", L"77", HeaderColour::Text } });
    // Another kind of market shows the amount; no previous settlement leaves the change unknown.
    quote.groupFlag = 3;
    // With 0 there is nothing to compare or divide by, so change and percentage become dashes,
    // while the last price still shows in the rise colour.
    quote.previousSettlement = 0;
    // A unit of 0 must give the same volume text as a unit of 1.
    quote.volumeUnit = 0;
    check(quote, { { L"标的名称:", L"黄金2704", HeaderColour::Text },
                   { L"最新价:", L"600.50", HeaderColour::Rise },
                   { L"涨跌:", L"--", HeaderColour::Text },
                   { L"幅度:", L"--", HeaderColour::Text },
                   { L"成交量:", L"1234", HeaderColour::Text },
                   { L"金额:", L"999", HeaderColour::Text } });
    // Without an underlying every value is "--".
    check({}, { { L"标的名称:", L"--", HeaderColour::Text },
                { L"最新价:", L"--", HeaderColour::Text },
                { L"涨跌:", L"--", HeaderColour::Text },
                { L"幅度:", L"--", HeaderColour::Text },
                { L"成交量:", L"--", HeaderColour::Text },
                { L"金额:", L"--", HeaderColour::Text } });
}

}  // namespace strategydialoglayouttest
