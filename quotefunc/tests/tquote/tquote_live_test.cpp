// The option T-quote window on the staged data services logged in to `vksim quote --options
// --clock manual`: the ladder of the au chain, the change marks a fixed option price sets and
// the flash ticks clear, and the nearest-strike row following the underlying's fixed price.
#include "support/OptionChainLive.h"

#include <algorithm>

#include "options/tquote/DlgTReport.h"
#include "options/tquote/WTReport.h"

namespace tquotetest {
namespace {

using namespace optionlive;

using Veko::STKPTR;
namespace hl = platform::headless;

class TQuoteLive : public OptionWindowLive {
protected:
    TQuoteLive() : OptionWindowLive("quotefunc_tquote_live") {}

    void SetUp() override
    {
        OptionWindowLive::SetUp();
        if (HasFatalFailure()) return;
        window = dynamic_cast<zrfunc::CWTReport*>(OpenWindow(L"OptionTReportChart"));
        ASSERT_TRUE(window && window->Dialog());
        // The ticks come from the test: a timer of real time would clear marks at its own pace.
        Dialog().KillTimer(zrfunc::TQuoteFlashTimer);
        ASSERT_TRUE(WaitFor([&] { return Dialog().rows.size() == 7 && Dialog().underlyingItem.quote.RiseLimit > 0; }))
            << "the au2704 ladder never came with its underlying's quote";
    }
    zrfunc::CDlgTReport& Dialog() { return *window->Dialog(); }
    zrfunc::OptionTQuoteRow& RowOf(int strike) { return Dialog().rows.at(strike * 100); }
    int DisplayOf(int key)
    {
        const auto& order = Dialog().rowOrder;
        return static_cast<int>(std::find(order.begin(), order.end(), key) - order.begin());
    }

    zrfunc::CWTReport* window { nullptr };
};

TEST_F(TQuoteLive, AFixedOptionPriceMarksWhatChangedAndTheMarksClearSixteenTicksLater)
{
    zrfunc::QuoteItem& call = RowOf(600).call.row;
    ASSERT_TRUE(WaitFor([&] { return call.quote.Now > 0; })) << "no quote of au2704C600";
    call.flashBits = 0;
    const Veko::DynItemData before = call.quote;
    // Inside the option's own limits, away from its price.
    const int price = before.Now + 10 <= before.RiseLimit ? before.Now + 10 : before.Now - 10;
    ASSERT_GE(price, before.FallLimit);
    ASSERT_TRUE(FixPrice(call.key, price));
    ASSERT_TRUE(WaitFor([&] { return call.quote.Now == price; })) << "the fixed price never reached the row";
    const std::int32_t expected = zrfunc::QuoteChangeMarks(before, call.quote);
    EXPECT_EQ(call.flashBits, expected) << "exactly the fields that changed";
    EXPECT_NE(expected & zrfunc::TQuoteMarkLast, 0);
    for (int tick = 1; tick <= 16; ++tick) {
        ::SendMessageW(Dialog().GetSafeHwnd(), WM_TIMER, zrfunc::TQuoteFlashTimer, 0);
        if (tick == 15) {
            EXPECT_EQ(call.flashBits, expected) << "live for 15 ticks";
        }
    }
    EXPECT_EQ(call.flashBits, 0) << "cleared at the 16th";
}

TEST_F(TQuoteLive, TheNearestStrikeRowFollowsTheUnderlyingsFixedPrice)
{
    const STKPTR au2704 = Dialog().underlyingItem.key;
    ASSERT_EQ(au2704.VKCode, L"au2704");
    const Veko::DynItemData day = Dialog().underlyingItem.quote;
    std::vector<int> inside;
    for (const int key : Dialog().rowOrder)
        if (key >= day.FallLimit && key <= day.RiseLimit) inside.push_back(key);
    ASSERT_GE(inside.size(), 2u) << "two strikes inside " << day.FallLimit << " to " << day.RiseLimit;
    const int first = inside[0], second = inside[1];
    // The underlying's quote and its options' reach the rows as posts of their own: the calls
    // are read once each has left the price it had before the fix, not when the nearest row moved.
    std::map<int, int> calls;
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& [key, row] : Dialog().rows) calls[key] = row.call.row.quote.Now;
        return std::all_of(calls.begin(), calls.end(), [](const auto& call) { return call.second > 0; });
    })) << "a call of the ladder has no quote";
    const std::map<int, int> unfixed = calls;
    ASSERT_TRUE(FixPrice(au2704, first));
    ASSERT_TRUE(WaitFor([&] {
        if (Dialog().nearestStrikeRow != DisplayOf(first)) return false;
        for (const auto& [key, row] : Dialog().rows)
            if (row.call.row.quote.Now == unfixed.at(key)) return false;
        return true;
    })) << "the nearest row or a call's price stayed where it was before the fix";
    for (const auto& [key, row] : Dialog().rows) calls[key] = row.call.row.quote.Now;
    ASSERT_TRUE(FixPrice(au2704, second));
    ASSERT_TRUE(WaitFor([&] { return Dialog().nearestStrikeRow == DisplayOf(second); }))
        << "the nearest row stayed at " << Dialog().nearestStrikeRow;
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& [key, row] : Dialog().rows)
            if (row.call.row.quote.Now <= calls[key]) return false;
        return true;
    })) << "the re-priced calls' rows did not change";
}

}  // namespace
}  // namespace tquotetest
