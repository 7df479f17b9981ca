// The broker's booking rules: fills, rests, partial fills, cancels, refusals, the roll and the
// queries, against its own `book` record.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "broker_fixture.h"
#include "sdk/codec/sha256.h"
#include "trade/broker_state.h"

namespace sim::trade::testing {
namespace {

// Cents of `lots` of a contract at `units` of price: the margin and the commission.
long long MarginOf(const Contract& c, int units, int lots)
{
    // Units over the price rate give the price. For rb at 3500 with 10 tons a lot and a rate of
    // 0.1, one lot is 3500 * 10 * 0.1 * 100 = 350,000 cents. The cast comes first so that the
    // division is not an integer one, and rounding happens once, over all the lots.
    return std::llround(double(units) / c.priceRate * c.variety->multiplier * lots * kMarginRate * 100);
}

// The part by money and the part by lot are rounded apart and then added. One lot of rb at 3500
// gives 3500 * 10 * 0.0001 * 100 = 350 cents, plus 100 cents at 1 a lot: 450.
long long CommissionOf(const Contract& c, int units, int lots)
{
    return std::llround(double(units) / c.priceRate * c.variety->multiplier * lots * kCommissionByMoney * 100) +
           std::llround(lots * kCommissionPerLot * 100);
}

// The basic fill, followed through each place it must appear in: the answer, the pushes, the
// position, the funds and the broker's own book.
TEST_F(BrokerTest, ABuyAtTheAskFillsAtOnceAndTakesMarginAndCommissionFromAvailable)
{
    const Contract rb = *model->GetUniverse().FindContract("rb2701");
    // Read before the order; the expected price, margin and commission all come from this one
    // quote.
    const BookQuote book = BookNow("rb2701");
    ASSERT_TRUE(book.hasTick);
    const long long before = Cents(Fund("demo"), step::kFundAvailable);

    const Result answer = Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", book.ask[0]));
    ASSERT_EQ(answer.code, 0) << answer.text;
    ASSERT_EQ(answer.records.size(), 1u);
    const std::string number = Text(answer.records[0], step::kOrderNo);
    EXPECT_FALSE(number.empty());
    // Statuses as these tests see them: 1 working, 2 partly traded, 3 traded, 4 cancelled after a
    // partial fill, 5 cancelled with nothing traded. Even an order that fills at once is first
    // pushed as working.
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "3" }));
    ASSERT_EQ(events.trades.size(), 1u);
    EXPECT_EQ(Text(events.trades[0].trade, step::kTraded), "2");
    EXPECT_EQ(Text(events.trades[0].trade, step::kPrice), PriceOf("rb2701", book.ask[0]));
    EXPECT_EQ(Text(events.trades[0].trade, step::kOrderNo), number);

    const Result positions = Query("demo", step::kPositions);
    ASSERT_EQ(positions.records.size(), 1u);
    EXPECT_EQ(Text(positions.records[0], step::kPositionVolume), "2");
    EXPECT_EQ(Text(positions.records[0], step::kPositionPart), "0");
    // Exact to the cent: available funds drop by the margin and the commission at the fill price,
    // and nothing may stay frozen besides.
    EXPECT_EQ(Cents(Fund("demo"), step::kFundAvailable),
              before - MarginOf(rb, book.ask[0], 2) - CommissionOf(rb, book.ask[0], 2));
    const Json::Value booked = Book("demo");
    // The fund query and the fund part of the book have to agree field by field, not just in the
    // available amount.
    EXPECT_EQ(booked[L"fund"], Fund("demo"));
    EXPECT_EQ(Text(booked[L"orders"][0u], step::kStatus), "3");
    EXPECT_EQ(Text(booked[L"positions"][0u], step::kTodayVolume), "2");
    // The other user saw nothing of it.
    for (const auto& e : events.orders)
        EXPECT_EQ(e.user, "demo");
    EXPECT_TRUE(Query("other", step::kOrders).records.empty());
}

// The word "market" stands in place of a price. The order sells, so the best bid read beforehand
// is the price expected.
TEST_F(BrokerTest, AMarketOrderFillsAtTheOppositeBest)
{
    const BookQuote book = BookNow("m2705");
    ASSERT_EQ(Order("demo", "m2705", '1', '0', 1, "market").code, 0);
    ASSERT_EQ(events.trades.size(), 1u);
    EXPECT_EQ(Text(events.trades[0].trade, step::kPrice), PriceOf("m2705", book.bid[0]));
}

// The first tick after now at which a buy at `limit` crosses: its ask at or below the limit, or
// its last price at or below it.
std::optional<market::Tick> FirstCrossing(MarketModel& model, const std::string& code, std::int64_t after, int limit)
{
    // Works out the expected tick from the model alone, independently of the broker's matching. An
    // ask of 0 means that side is empty and does not count, and a last price at the limit is
    // enough even when the ask is still above it. Ticks at exactly `after` are left out.
    for (const market::Tick& t : model.Ticks(code, kDay))
        if (t.timeMs > after && ((t.ask[0] > 0 && t.ask[0] <= limit) || t.price <= limit))
            return t;
    return std::nullopt;
}

// Checks both the moment and the price of a resting order's fill against a tick found in advance.
TEST_F(BrokerTest, ABuyBelowTheBidRestsUntilTheFirstCrossingTick)
{
    const BookQuote now = BookNow("rb2705");
    std::optional<market::Tick> crossing;
    int limit = 0;
    // Looks for the highest limit, from 2 to 39 ticks under the bid, that the rest of the day
    // still reaches. The loop ends before `limit` changes again, so `limit` and `crossing` belong
    // together when a tick was found.
    for (int ticks = 2; ticks < 40 && !crossing; ++ticks) {
        limit = now.bid[0] - ticks * TickOf("rb2705");
        crossing = FirstCrossing(*model, "rb2705", clock->NowMs(), limit);
    }
    ASSERT_TRUE(crossing);
    const Result answer = Order("demo", "rb2705", '0', '0', 1, PriceOf("rb2705", limit));
    ASSERT_EQ(answer.code, 0);
    const std::string number = Text(answer.records[0], step::kOrderNo);
    EXPECT_NE(Cents(Fund("demo"), step::kFundFrozen), 0);

    // One millisecond before the tick nothing may happen, and at the tick the fill must come. The
    // two checks together pin the fill to that tick.
    clock->Set(crossing->timeMs - 1);
    broker->MatchNow();
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1" }));
    clock->Set(crossing->timeMs);
    broker->MatchNow();
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "3" }));
    ASSERT_EQ(events.trades.size(), 1u);
    // A crossing ask is better than or equal to the limit and sets the price; if only the last
    // price crossed, the fill is at the limit. For a limit of 3490, an ask of 3489 fills at 3489,
    // while an ask of 3492 with a last price of 3490 fills at 3490.
    const int expected = crossing->ask[0] > 0 && crossing->ask[0] <= limit ? crossing->ask[0] : limit;
    EXPECT_EQ(Text(events.trades[0].trade, step::kPrice), PriceOf("rb2705", expected));
    EXPECT_EQ(Cents(Fund("demo"), step::kFundFrozen), 0);
}

TEST_F(BrokerTest, PartialFillsPushPartlyTradedBeforeTradedAndSumToTheVolume)
{
    // At most one lot is filled on a tick.
    broker->SetPartial({ PartialFills::Mode::Lots, 1 });
    const BookQuote book = BookNow("rb2701");
    // Five ticks above the ask leaves room for the fixed price used later, whose ask lies a tick
    // above it: the order still crosses then.
    const Result answer = Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", book.ask[0] + 5 * TickOf("rb2701")));
    const std::string number = Text(answer.records[0], step::kOrderNo);
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "2" }));
    // Matching again on the same tick takes no second fill.
    broker->MatchNow();
    broker->MatchNow();
    EXPECT_EQ(events.trades.size(), 1u);
    // The next tick fills the rest: a fixed price keeps the book crossing.
    ASSERT_EQ(broker->FixPrice("rb2701", PriceOf("rb2701", book.ask[0])), "");
    // No call to `MatchNow` comes between: fixing a price makes a tick and matches the working
    // orders against it.
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "2", "3" }));
    ASSERT_EQ(events.trades.size(), 2u);
    EXPECT_EQ(Int(events.trades[0].trade, step::kTraded) + Int(events.trades[1].trade, step::kTraded), 2);
    EXPECT_EQ(Text(Query("demo", step::kPositions).records.at(0), step::kPositionVolume), "2");
    const Json::Value order = Query("demo", step::kOrders).records.at(0);
    EXPECT_EQ(Text(order, step::kTraded), "2");
}

// In this mode a fill is limited by the volume shown at the best level. With 12 lots on offer an
// order for 15 trades 12 and stays working, partly traded, with 3 left.
TEST_F(BrokerTest, APartialFillOnAnotherLevelVolumeFillsThatLevelsDepth)
{
    broker->SetPartial({ PartialFills::Mode::Level, 0 });
    const BookQuote book = BookNow("rb2705");
    // An empty level would leave nothing to fill and make the expected volume meaningless.
    ASSERT_GT(book.askVolume[0], 0);
    const int lots = book.askVolume[0] + 3;
    const Result answer = Order("demo", "rb2705", '0', '0', lots, PriceOf("rb2705", book.ask[0]));
    ASSERT_EQ(answer.code, 0) << answer.text;
    ASSERT_EQ(events.trades.size(), 1u);
    EXPECT_EQ(Int(events.trades[0].trade, step::kTraded), book.askVolume[0]);
    EXPECT_EQ(events.StatusesOf(Text(answer.records[0], step::kOrderNo)).back(), "2");
}

TEST_F(BrokerTest, ACancelUnderHoldEndsCancelledAndGivesEveryCentBack)
{
    // The complete fund record, so that equality after the cancel covers all of its fields and not
    // only the frozen amount.
    const Json::Value start = Fund("demo");
    // Without the hold an order at the ask would fill at once and there would be nothing to
    // cancel.
    broker->Hold(true);
    const BookQuote book = BookNow("rb2701");
    const Result answer = Order("demo", "rb2701", '0', '0', 3, PriceOf("rb2701", book.ask[0]));
    const std::string number = Text(answer.records[0], step::kOrderNo);
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1" }));
    EXPECT_GT(Cents(Fund("demo"), step::kFundFrozen), 0);
    EXPECT_EQ(Cancel("demo", number).code, 0);
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "5" }));
    EXPECT_EQ(Fund("demo"), start);
    // The cancelled volume is the whole order, since none of it was traded.
    EXPECT_EQ(Text(Query("demo", step::kOrders).records.at(0), step::kCancelled), "3");
    // A cancel of a final, unknown or another's order fails and changes nothing.
    EXPECT_LT(Cancel("demo", number).code, 0);
    EXPECT_LT(Cancel("demo", "999").code, 0);
    // With matching on again, the next order has to be priced 20 ticks under the bid to stay
    // working while the other user tries to cancel it.
    broker->Hold(false);
    const Result mine = Order("demo", "rb2701", '0', '0', 1, PriceOf("rb2701", book.bid[0] - 20 * TickOf("rb2701")));
    EXPECT_LT(Cancel("other", Text(mine.records[0], step::kOrderNo)).code, 0);
    EXPECT_EQ(events.StatusesOf(Text(mine.records[0], step::kOrderNo)), (std::vector<std::string> { "1" }));
}

// A close freezes lots, where an open freezes money. The test follows those lots through a partial
// fill and a cancel.
TEST_F(BrokerTest, ACancelAfterAPartialFillEndsFourWithTheRestCancelledAndTheFrozenVolumeBack)
{
    // Two lots held, then a close of both that fills one and is cancelled.
    const BookQuote book = BookNow("rb2701");
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", book.ask[0])).code, 0);
    // Set only after the opening order, which had to fill both of its lots at once.
    broker->SetPartial({ PartialFills::Mode::Lots, 1 });
    const Result close = Order("demo", "rb2701", '1', '2', 2, PriceOf("rb2701", book.bid[0]));
    ASSERT_EQ(close.code, 0) << close.text;
    const std::string number = Text(close.records[0], step::kOrderNo);
    // Keeps the second lot of the close working from here to the cancel.
    broker->Hold(true);
    const Json::Value held = Query("demo", step::kPositions).records.at(0);
    // Of the 2 lots, one is closed and the other is still held but bound to the working order:
    // volume 1, frozen 1, available 0. The cancel then turns this into frozen 0 and available 1.
    EXPECT_EQ(Text(held, step::kPositionVolume), "1");
    EXPECT_EQ(Text(held, step::kFrozenVolume), "1");
    EXPECT_EQ(Text(held, step::kAvailable), "0");
    EXPECT_EQ(Cancel("demo", number).code, 0);
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "2", "4" }));
    // Index 1, because the opening order comes first in the list.
    const Json::Value order = Query("demo", step::kOrders).records.at(1);
    EXPECT_EQ(Text(order, step::kCancelled), "1");
    EXPECT_EQ(Text(order, step::kTraded), "1");
    const Json::Value after = Query("demo", step::kPositions).records.at(0);
    EXPECT_EQ(Text(after, step::kFrozenVolume), "0");
    EXPECT_EQ(Text(after, step::kAvailable), "1");
    EXPECT_EQ(Cents(Fund("demo"), step::kFundFrozen), 0);
}

// The fields are kept as text pairs so that a case can hold values which are no number at all.
struct RefusalCase {
    const char* name;
    std::vector<std::pair<const wchar_t*, std::string>> fields;
};

TEST_F(BrokerTest, RefusedOrdersFreezeNothingPushNothingAndBookNothing)
{
    const BookQuote book = BookNow("rb2701");
    const std::string ask = PriceOf("rb2701", book.ask[0]);
    // One tick beyond each limit: still on the price grid, so the limit is the only rule broken.
    const std::string upper = PriceOf("rb2701", book.upperLimit + TickOf("rb2701"));
    const std::string lower = PriceOf("rb2701", book.lowerLimit - TickOf("rb2701"));
    // Starts from an order that would be accepted and replaces the one field under test; a field
    // that is not among the six is added at the end.
    auto with = [&](const wchar_t* field, std::string value) {
        std::vector<std::pair<const wchar_t*, std::string>> f { { step::kExchange, "SHFE" }, { step::kContract, "rb2701" },
                                                                { step::kDirection, "0" }, { step::kOffset, "0" },
                                                                { step::kVolume, "1" }, { step::kLimitPrice, ask } };
        bool replaced = false;
        for (auto& [k, v] : f)
            if (std::wstring(k) == field) {
                v = value;
                replaced = true;
            }
        if (!replaced)
            f.emplace_back(field, value);
        return f;
    };
    // The case without volume sends an empty text, not a record lacking the field. The price off
    // the tick adds ".5" to a whole price, such as 3500.5, which lies inside the limits. The
    // closes fail because the account holds nothing.
    const RefusalCase cases[] = {
        { "unknown contract", with(step::kContract, "xx9999") },
        { "another exchange", with(step::kExchange, "DCE") },
        { "volume abc", with(step::kVolume, "abc") },
        { "volume 0", with(step::kVolume, "0") },
        { "volume -3", with(step::kVolume, "-3") },
        { "no volume", with(step::kVolume, "") },
        { "price nan", with(step::kLimitPrice, "nan") },
        { "price 1e999", with(step::kLimitPrice, "1e999") },
        { "price abc", with(step::kLimitPrice, "abc") },
        { "price off the tick", with(step::kLimitPrice, ask + ".5") },
        { "above the upper limit", with(step::kLimitPrice, upper) },
        { "below the lower limit", with(step::kLimitPrice, lower) },
        { "direction 2", with(step::kDirection, "2") },
        { "offset 9", with(step::kOffset, "9") },
        { "funds short", with(step::kVolume, "10000") },
        { "a close without a position", with(step::kOffset, "1") },
        { "a close of today without a position", with(step::kOffset, "2") },
    };
    const Json::Value start = Fund("demo");
    for (const auto& c : cases) {
        Json::Value record(Json::objectValue);
        for (const auto& [k, v] : c.fields)
            record[k] = Json::Value(platform::Utf8ToWide(v));
        // Cleared for each case, so the single event counted below belongs to this refusal.
        events.Clear();
        // Sends the record as it is, since the `Order` helper takes a typed direction and volume
        // and could not carry "abc".
        const Result r = Insert("demo", record);
        EXPECT_LT(r.code, 0) << c.name;
        EXPECT_FALSE(r.text.empty()) << c.name;
        EXPECT_TRUE(r.records.empty()) << c.name;
        // A refused insert is still told once, through an event marked as refused, but it is not
        // listed among the orders and has no number in its answer.
        ASSERT_EQ(events.orders.size(), 1u) << c.name;
        EXPECT_TRUE(events.orders[0].refused) << c.name;
        EXPECT_TRUE(events.trades.empty()) << c.name;
        EXPECT_EQ(Fund("demo"), start) << c.name;
        EXPECT_TRUE(Query("demo", step::kOrders).records.empty()) << c.name;
    }
}

// The same valid order is sent three times. The first two use up the count of refusals and the
// third goes through, which shows that the refusal depends on the count and not on the order.
TEST_F(BrokerTest, RejectRefusesTheNextOrdersWithItsText)
{
    broker->RejectInserts(2, "资金不足");
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    EXPECT_EQ(Order("demo", "rb2701", '0', '0', 1, ask).text, "资金不足");
    EXPECT_EQ(Order("demo", "rb2701", '0', '0', 1, ask).text, "资金不足");
    EXPECT_EQ(Order("demo", "rb2701", '0', '0', 1, ask).code, 0);
    EXPECT_EQ(Query("demo", step::kOrders).records.size(), 1u);
}

TEST_F(BrokerTest, RejectCancelRefusesTheNextCancelsAndTheOrdersKeepWorking)
{
    // Matching is held so that each order here stays working until it is cancelled.
    broker->Hold(true);
    const Result answer = Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", BookNow("rb2701").bid[0]));
    ASSERT_EQ(answer.code, 0);
    const std::string number = Text(answer.records[0], step::kOrderNo);
    // One refusal with its own code and text. It must answer the caller without touching the
    // order, which the unchanged status list shows.
    broker->RejectCancels(1, -7, "撤单被拒绝");
    const Result refused = Cancel("demo", number);
    EXPECT_EQ(refused.code, -7);
    EXPECT_EQ(refused.text, "撤单被拒绝");
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1" })) << "still working";
    EXPECT_EQ(Cancel("demo", number).code, 0) << "one refusal only";
    EXPECT_EQ(events.StatusesOf(number), (std::vector<std::string> { "1", "5" }));
    // The count is used up only by a cancel that could have worked. Cancelling the finished order
    // gives the ordinary text, so the refusal is still waiting when the next working order is
    // cancelled and answers it with -7.
    broker->RejectCancels(1, -7, "撤单被拒绝");
    EXPECT_EQ(Cancel("demo", number).text, "委托已完成，不能撤单") << "a refusal is kept for a working order";
    const Result next = Order("demo", "rb2701", '0', '0', 1, PriceOf("rb2701", BookNow("rb2701").bid[0]));
    EXPECT_EQ(Cancel("demo", Text(next.records[0], step::kOrderNo)).code, -7);
}

// Both contracts end up with 3 earlier lots and 2 of today, and the same kinds of close are then
// tried on each. On SHFE, rb2701 keeps the two groups apart, while m2701 takes a plain close from
// either.
TEST_F(BrokerTest, ClosesOfShfeTakeTodayOrEarlierOnlyAndOthersTakeEarlierFirst)
{
    const std::string rbAsk = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    const std::string mAsk = PriceOf("m2701", BookNow("m2701").ask[0]);
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 3, rbAsk).code, 0);
    ASSERT_EQ(Order("demo", "m2701", '0', '0', 3, mAsk).code, 0);
    // Turns the 3 lots of each contract into earlier ones.
    broker->Roll();
    // The new day has no tick yet: a fixed price gives it a book.
    ASSERT_EQ(broker->FixPrice("rb2701", rbAsk), "");
    ASSERT_EQ(broker->FixPrice("m2701", mAsk), "");
    // Read again, because fixing the price built a new book around it and the old ask is no longer
    // the ask.
    const std::string rb = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    const std::string rbSell = PriceOf("rb2701", BookNow("rb2701").bid[0]);
    const std::string m = PriceOf("m2701", BookNow("m2701").ask[0]);
    const std::string mSell = PriceOf("m2701", BookNow("m2701").bid[0]);
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 2, rb).code, 0);
    ASSERT_EQ(Order("demo", "m2701", '0', '0', 2, m).code, 0);

    // Both closes ask for less than the 5 lots held in all, yet each is refused, as it may draw on
    // its own group alone.
    EXPECT_EQ(Order("demo", "rb2701", '1', '2', 3, rbSell).text, "可平仓数量不足");  // today's are 2
    EXPECT_EQ(Order("demo", "rb2701", '1', '1', 4, rbSell).text, "可平仓数量不足");  // earlier ones are 3
    EXPECT_EQ(Order("demo", "rb2701", '1', '2', 2, rbSell).code, 0);
    EXPECT_EQ(Order("demo", "rb2701", '1', '1', 3, rbSell).code, 0);
    EXPECT_TRUE(Book("demo")[L"positions"].size() == 1u);  // only m2701 is left

    // All 5 lots count for m2701, so 6 are too many. Closing 4 takes the 3 earlier ones first and
    // then 1 of today, which leaves 0 earlier and 1 of today.
    EXPECT_EQ(Order("demo", "m2701", '1', '1', 6, mSell).text, "可平仓数量不足");
    EXPECT_EQ(Order("demo", "m2701", '1', '1', 4, mSell).code, 0);
    const Json::Value left = Book("demo")[L"positions"][0u];
    EXPECT_EQ(Text(left, step::kContract), "m2701");
    EXPECT_EQ(Text(left, step::kEarlierVolume), "0");
    EXPECT_EQ(Text(left, step::kTodayVolume), "1");
    // A working close holds its lots: a second close beyond what is left is refused.
    broker->Hold(true);
    // Only one lot is left. Under hold the first close keeps it frozen without trading it, and the
    // second finds none available.
    EXPECT_EQ(Order("demo", "m2701", '1', '1', 1, mSell).code, 0);
    EXPECT_EQ(Order("demo", "m2701", '1', '1', 1, mSell).text, "可平仓数量不足");
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });
}

// Prices are fixed on both sides of the trade, so the profit is known in advance instead of
// depending on the model's ticks.
TEST_F(BrokerTest, ClosingBooksTheProfitAndGivesTheMarginBack)
{
    const Contract rb = *model->GetUniverse().FindContract("rb2701");
    const Json::Value start = Fund("demo");
    // For rb2701 a fixed price p has its ask at p + 1 and its bid at p - 1. Buying at p + 1, then
    // fixing p + 11 and selling at its bid of p + 10, earns 9 a ton.
    const int p = BookNow("rb2701").last;
    ASSERT_EQ(broker->FixPrice("rb2701", PriceOf("rb2701", p)), "");
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", p + 1)).code, 0);  // the ask of a fixed p
    ASSERT_EQ(broker->FixPrice("rb2701", PriceOf("rb2701", p + 11)), "");
    ASSERT_EQ(Order("demo", "rb2701", '1', '2', 2, PriceOf("rb2701", p + 10)).code, 0);  // its bid
    const Json::Value fund = Fund("demo");
    EXPECT_EQ(Cents(fund, step::kCloseProfit), 2 * 9 * 10 * 100);  // 9 yuan a ton, 10 tons a lot
    EXPECT_EQ(Cents(fund, step::kFundMargin), 0);
    // Each side is charged at its own price, the open at p + 1 and the close at p + 10.
    EXPECT_EQ(Cents(fund, step::kCommission), CommissionOf(rb, p + 1, 2) + CommissionOf(rb, p + 10, 2));
    // With the margin back at zero, profit and commission are all that separate the funds from
    // their start.
    EXPECT_EQ(Cents(fund, step::kFundAvailable),
              Cents(start, step::kFundAvailable) + Cents(fund, step::kCloseProfit) - Cents(fund, step::kCommission));
    EXPECT_TRUE(Query("demo", step::kPositions).records.empty());
}

// Three orders enter the roll in different states, one filled, one untouched and one partly
// traded, and each has to end or carry over in its own way.
TEST_F(BrokerTest, TheRollCancelsWhatWorksAndStartsTheNextDay)
{
    const BookQuote book = BookNow("rb2701");
    const Result filled = Order("demo", "rb2701", '0', '0', 1, PriceOf("rb2701", book.ask[0]));
    const Result resting = Order("demo", "rb2701", '0', '0', 2, PriceOf("rb2701", book.bid[0] - 30 * TickOf("rb2701")));
    // Comes after the first two orders, so the first fills whole and only the third is split: 1 of
    // its 3 lots trades and 2 stay working.
    broker->SetPartial({ PartialFills::Mode::Lots, 1 });
    const Result partly = Order("demo", "rb2701", '0', '0', 3, PriceOf("rb2701", book.ask[0]));
    // Taken just before the roll, to be compared with the previous balance of the new day.
    const long long balance = Cents(Fund("demo"), step::kBalance);
    const int day = broker->TradingDay();

    broker->Roll();
    // The roll ends a working order as a cancel would: 5 if nothing was traded, 4 if a part was.
    EXPECT_EQ(events.StatusesOf(Text(resting.records[0], step::kOrderNo)).back(), "5");
    EXPECT_EQ(events.StatusesOf(Text(partly.records[0], step::kOrderNo)).back(), "4");
    ASSERT_EQ(events.rolls.size(), 1u);
    EXPECT_EQ(events.rolls[0].tradingDay, model->GetCalendar().NextTradingDay(day));
    EXPECT_EQ(broker->TradingDay(), events.rolls[0].tradingDay);
    // The login answer carries the trading day, so a client that logs in after the roll learns the
    // new one.
    const Result login = Login("demo", "demo");
    ASSERT_EQ(login.code, 0);
    EXPECT_EQ(Text(login.records[0], step::kTradingDay), DayText(events.rolls[0].tradingDay));
    EXPECT_TRUE(Query("demo", step::kTrades).records.empty());
    EXPECT_TRUE(Query("demo", step::kOrders).records.empty());
    const Json::Value fund = Fund("demo");
    // The day's commission starts again from zero, while the balance it was taken from carries
    // over whole.
    EXPECT_EQ(Cents(fund, step::kPreBalance), balance);
    EXPECT_EQ(Cents(fund, step::kCommission), 0);
    EXPECT_EQ(Cents(fund, step::kFundFrozen), 0);
    const Json::Value position = Query("demo", step::kPositions).records.at(0);
    // One lot from the filled order and one from the partly traded one, both of them now earlier
    // lots.
    EXPECT_EQ(Text(position, step::kEarlierVolume), "2");
    EXPECT_EQ(Text(position, step::kTodayVolume), "0");
    (void)filled;

    // The next day's trades are its own.
    ASSERT_EQ(broker->FixPrice("rb2701", PriceOf("rb2701", book.ask[0])), "");
    // Ends the partial fills, so that the next order trades whole.
    broker->SetPartial({ PartialFills::Mode::Off, 0 });
    // One tick above the fixed price is where its ask stands, so this fills at once.
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 1, PriceOf("rb2701", book.ask[0] + TickOf("rb2701"))).code, 0);
    EXPECT_EQ(Query("demo", step::kTrades).records.size(), 1u);
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });
}

// Nothing here calls `Roll`: moving the clock and matching is enough to close the sessions and to
// change the day.
TEST_F(BrokerTest, TheClockRollsTheDayAndClosesTheSessions)
{
    const BookQuote book = BookNow("rb2701");
    const Result resting = Order("demo", "rb2701", '0', '0', 1, PriceOf("rb2701", book.bid[0] - 30 * TickOf("rb2701")));
    broker->MatchNow();
    // Half past three in the afternoon, given as minutes of the day. The sessions are closed by
    // then, but the trading day has not changed.
    clock->Set(TimeOf(kDay, 15 * 60 + 30));
    broker->MatchNow();
    // State 4 is a closed session and state 2 an open one; the exchanges are collected because
    // each gets events of its own.
    std::set<std::string> closed;
    for (const auto& s : events.sessions)
        if (s.state == 4)
            closed.insert(s.exchange);
    EXPECT_TRUE(closed.count("SHFE"));
    EXPECT_TRUE(events.rolls.empty());
    // The night session's day begins before 21:00: the working order ends with the old day.
    clock->Set(TimeOf(kDay, 21 * 60 + 5));
    broker->MatchNow();
    ASSERT_EQ(events.rolls.size(), 1u);
    // The clock is still on the same calendar day, yet an evening session already belongs to the
    // next trading day.
    EXPECT_EQ(events.rolls[0].tradingDay, model->GetCalendar().NextTradingDay(kDay));
    EXPECT_EQ(events.StatusesOf(Text(resting.records[0], step::kOrderNo)).back(), "5");
    bool reopened = false;
    for (const auto& s : events.sessions)
        reopened = reopened || (s.exchange == "SHFE" && s.state == 2);
    EXPECT_TRUE(reopened);
}

TEST_F(BrokerTest, NewTradesAndChangedOrdersComeAfterTheirCursorInBatches)
{
    // One price serves all five orders, since the clock stands still between them.
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Order("demo", "rb2701", '0', '0', 1, ask).code, 0);
    // Without a cursor or a batch size the query answers from the beginning, here all five trades.
    const Result all = Query("demo", step::kNewTrades);
    ASSERT_EQ(all.records.size(), 5u);
    const std::string second = Text(all.records[1], step::kCursor);
    // A cursor names the last record already received. After the second trade, a batch of 2 brings
    // the third and the fourth and leaves the fifth for the next call.
    const Result later = Query("demo", step::kNewTrades, Record({ { step::kCursor, second }, { step::kBatch, "2" } }));
    ASSERT_EQ(later.records.size(), 2u);
    EXPECT_EQ(later.records[0], all.records[2]);
    EXPECT_EQ(later.records[1], all.records[3]);
    // A batch size is an upper bound, so a huge one simply gives what there is.
    EXPECT_EQ(Query("demo", step::kNewTrades, Record({ { step::kBatch, "999999999" } })).records.size(), 5u);
    EXPECT_TRUE(
        Query("demo", step::kNewTrades, Record({ { step::kCursor, Text(all.records[4], step::kCursor) } })).records.empty());
    // Changed orders are read in batches in the same way, and their records have the same form as
    // those of the plain order query.
    const Result orders = Query("demo", step::kChangedOrders, Record({ { step::kBatch, "3" } }));
    ASSERT_EQ(orders.records.size(), 3u);
    EXPECT_EQ(orders.records[0], Query("demo", step::kOrders).records[0]);
    // A batch that is zero, negative or no number is refused instead of being replaced by a
    // default, and so is a cursor that is no number.
    for (const char* bad : { "0", "-1", "abc" })
        EXPECT_LT(Query("demo", step::kNewTrades, Record({ { step::kBatch, bad } })).code, 0) << bad;
    EXPECT_LT(Query("demo", step::kChangedOrders, Record({ { step::kCursor, "x1" } })).code, 0);
    // Trade numbers are never given twice.
    std::set<std::string> numbers;
    for (const auto& r : all.records)
        EXPECT_TRUE(numbers.insert(Text(r, step::kTradeNo)).second);
}

TEST_F(BrokerTest, LoginTakesThePasswordOrItsOneWayFormAndObeysRefusals)
{
    EXPECT_EQ(Login("demo", "demo").code, 0);
    // The second form is "E1:" followed by the SHA-256 hex digest of two texts joined into one.
    // Changing half of the joined text is enough to be refused, with the same code as a wrong
    // plain password.
    EXPECT_EQ(Login("demo", "E1:" + Veko::Utility::Sha256Hex("demodemo")).code, 0);
    const Result wrongSecond = Login("demo", "E1:" + Veko::Utility::Sha256Hex("otherdemo"));
    EXPECT_EQ(wrongSecond.code, -3);
    const Result wrong = Login("demo", "x");
    EXPECT_EQ(wrong.code, -3);
    EXPECT_EQ(wrong.text, "密码错误");
    // An unknown user gets the same code as a wrong password.
    EXPECT_EQ(Login("nobody", "demo").code, -3);
    // Two logins are refused although their password is right; the third succeeds because the
    // count has run out.
    broker->RefuseLogins(-7, "系统维护", 2);
    EXPECT_EQ(Login("demo", "demo").code, -7);
    EXPECT_EQ(Login("demo", "demo").text, "系统维护");
    const Result ok = Login("demo", "demo");
    ASSERT_EQ(ok.code, 0);
    EXPECT_EQ(Text(ok.records.at(0), step::kLoginFlag), "0");
    EXPECT_EQ(Text(ok.records.at(0), step::kTradingDay), "2026-11-10");
    Result out;
    // The callback writes to a local that is read in the next line, so this relies on the answer
    // arriving before `Logout` returns.
    broker->Logout("demo", [&](const Result& r) { out = r; });
    EXPECT_EQ(out.code, 0);
    broker->Logout("nobody", [&](const Result& r) { out = r; });
    EXPECT_LT(out.code, 0);
}

TEST_F(BrokerTest, ContractsRatesTradeAccountsAndTheMostLotsOpenable)
{
    const Result contracts = Query("demo", step::kContracts);
    // Without a filter the query lists every contract of the universe, one record each.
    EXPECT_EQ(contracts.records.size(), model->GetUniverse().Contracts().size());
    // Checked after the loop, because the expectations inside it would be skipped silently if
    // au2702 were not listed.
    bool found = false;
    for (const auto& r : contracts.records)
        if (Text(r, step::kContract) == "au2702") {
            found = true;
            EXPECT_EQ(Text(r, step::kExchange), "SHFE");
            EXPECT_EQ(Text(r, step::kMultiplier), "1000");
            EXPECT_EQ(Text(r, step::kTick), "0.02");
            EXPECT_EQ(Text(r, step::kVolumeUnit), "1");
            EXPECT_FALSE(Text(r, step::kName).empty());
        }
    EXPECT_TRUE(found);
    // The rate queries narrow by the fields given: a contract code leaves one record, an exchange
    // those of its varieties.
    const Result commission = Query("demo", step::kCommissionRates, Record({ { step::kContract, "rb2701" } }));
    ASSERT_EQ(commission.records.size(), 1u);
    EXPECT_EQ(Text(commission.records[0], step::kOpenByMoney), "0.0001");
    EXPECT_EQ(Text(commission.records[0], step::kCloseTodayByVolume), "1");
    const Result margin = Query("demo", step::kMarginRates, Record({ { step::kExchange, "DCE" } }));
    EXPECT_EQ(margin.records.size(), 6u);
    EXPECT_EQ(Text(margin.records.at(0), step::kMarginRate), "0.1");
    EXPECT_EQ(Query("demo", step::kTradeAccounts).records.size(), model->GetUniverse().markets.size());
    // A query number the broker does not know is refused instead of being answered with an empty
    // list.
    EXPECT_LT(Query("demo", 6999).code, 0);

    const Contract rb = *model->GetUniverse().FindContract("rb2701");
    // Asks anew on each call, as the answer depends on the funds at that moment. The price is
    // fixed at 3500, so both calls divide by the same cost of a lot.
    auto openable = [&] {
        return Int(Query("demo", step::kMaxOpen,
                         Record({ { step::kExchange, "SHFE" }, { step::kContract, "rb2701" }, { step::kDirection, "0" },
                                  { step::kOffset, "0" }, { step::kLimitPrice, "3500" } }))
                       .records.at(0),
                   step::kMaxVolume);
    };
    const long long available = Cents(Fund("demo"), step::kFundAvailable);
    // Margin and commission together, 350,000 + 450 cents a lot. Integer division drops the part
    // of a lot: 100,000,000 cents available would allow 285.
    const long long perLot = MarginOf(rb, 3500, 1) + CommissionOf(rb, 3500, 1);
    EXPECT_EQ(openable(), available / perLot);
    ASSERT_EQ(Order("demo", "rb2701", '0', '0', 10, PriceOf("rb2701", BookNow("rb2701").ask[0])).code, 0);
    // The 10 lots bought took margin and commission, so fewer fit now.
    EXPECT_LT(openable(), available / perLot);
    EXPECT_GE(openable() * perLot, 0);
}

// One step of a scripted session: who does what.
struct Step {
    // As in the scripts for the account kinds, `lots` is the fill size for `Partial` and the
    // number of refusals for `Reject`; kinds that need no user or code leave them empty.
    enum Kind { Buy, Sell, CloseToday, Rest, CancelLast, Partial, Whole, Hold, Release, Reject, Roll, Price };
    Kind kind {};
    std::string user {};
    std::string code {};
    int lots { 1 };
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Follows two users through scripts and checks afterwards that positions equal what the pushed
// trades add up to, that no trade number occurs twice, and that each event went to the owner of
// its order.
TEST_F(BrokerTest, ScriptedSessionsOfTwoUsersKeepEveryBookWhole)
{
    using K = Step::Kind;
    // Some steps are meant to fail. With one cu2702 held, the buy of 2 meets the ordered refusal
    // and the close of 5 exceeds the holding, so demo ends with 1. In the script of holds and
    // rests, both orders are cancelled and no position may be left.
    const Sequence sequences[] = {
        { "opens and closes", { { K::Buy, "demo", "rb2701", 3 }, { K::Sell, "other", "rb2701", 2 },
                                { K::CloseToday, "demo", "rb2701", 2 }, { K::Buy, "demo", "m2705", 1 } } },
        { "partial fills and cancels", { { K::Partial, "", "", 1 }, { K::Buy, "demo", "rb2705", 3 },
                                         { K::Price, "", "rb2705" }, { K::CancelLast, "demo" },
                                         { K::Buy, "other", "rb2705", 2 }, { K::Price, "", "rb2705" },
                                         { K::Price, "", "rb2705" } } },
        { "refusals between fills", { { K::Buy, "demo", "cu2702", 1 }, { K::Reject, "", "", 1 },
                                      { K::Buy, "demo", "cu2702", 2 }, { K::CloseToday, "demo", "cu2702", 5 },
                                      { K::Sell, "other", "cu2702", 1 } } },
        { "holds and rests", { { K::Hold }, { K::Buy, "demo", "i2705", 2 }, { K::Rest, "other", "i2705", 1 },
                               { K::CancelLast, "demo" }, { K::Release }, { K::CancelLast, "other" } } },
        { "rolls with working orders", { { K::Partial, "", "", 1 }, { K::Buy, "demo", "TA2705", 4 },
                                         { K::Rest, "other", "TA2705", 1 }, { K::Roll },
                                         { K::Whole }, { K::Price, "", "TA2705" }, { K::Buy, "other", "TA2705", 1 },
                                         { K::CloseToday, "other", "TA2705", 1 } } },
    };
    for (const auto& sequence : sequences) {
        // The framework already runs `SetUp` before the test and `TearDown` after it. Calling them
        // again for each script gives it a fresh broker and empty events, and means that both have
        // to cope with being run repeatedly.
        SetUp();
        std::map<std::string, std::string> lastOrder;
        std::map<std::string, std::string> owner;  // order number -> the user who placed it
        std::map<std::string, std::map<std::string, long long>> startVolumes;  // user -> code -> long minus short
        // Long minus short for each contract, so a user who holds both sides shows the difference,
        // which is what trades signed by direction add up to.
        auto netVolumes = [&](const std::string& user) {
            std::map<std::string, long long> net;
            for (const auto& p : Query(user, step::kPositions).records)
                net[Text(p, step::kContract)] +=
                    (Text(p, step::kDirection) == "0" ? 1 : -1) * Int(p, step::kPositionVolume);
            return net;
        };
        std::map<std::string, std::map<std::string, long long>> traded;  // signed by direction
        for (const std::string user : { "demo", "other" })
            startVolumes[user] = netVolumes(user);
        for (const auto& s : sequence.steps) {
            // Marks where this step's events begin, so the loop after the switch adds each trade
            // once.
            const std::size_t before = events.trades.size();
            auto price = [&](bool buy, int away) {
                const BookQuote b = BookNow(s.code);
                return PriceOf(s.code, buy ? b.ask[0] + away * TickOf(s.code) : b.bid[0] - away * TickOf(s.code));
            };
            Result r;
            switch (s.kind) {
            case K::Buy: r = Order(s.user, s.code, '0', '0', s.lots, price(true, 0)); break;
            case K::Sell: r = Order(s.user, s.code, '1', '0', s.lots, price(false, 0)); break;
            case K::CloseToday: r = Order(s.user, s.code, '1', '2', s.lots, price(false, 0)); break;
            // A buy at 40 ticks under the bid, as `price` with false counts down from the bid: it
            // is meant to stay working.
            case K::Rest: r = Order(s.user, s.code, '0', '0', s.lots, price(false, 40)); break;
            case K::CancelLast: Cancel(s.user, lastOrder[s.user]); break;
            case K::Partial: broker->SetPartial({ PartialFills::Mode::Lots, s.lots }); break;
            // A default setting turns the partial fills off.
            case K::Whole: broker->SetPartial({}); break;
            case K::Hold: broker->Hold(true); break;
            case K::Release: broker->Hold(false); break;
            case K::Reject: broker->RejectInserts(s.lots, "资金不足"); break;
            case K::Roll: broker->Roll(); break;
            case K::Price: {
                // A day that has just begun may have no last price; the previous settlement then
                // stands in for it. The fix, the second that passes and the match let a partly
                // filled order take its next part.
                const BookQuote b = BookNow(s.code);
                ASSERT_EQ(broker->FixPrice(s.code, PriceOf(s.code, b.last > 0 ? b.last : b.prevSettlement)), "");
                clock->Advance(1000);
                broker->MatchNow();
                break;
            }
            }
            // Only accepted orders answer with a record, so a refusal changes neither the order to
            // cancel next nor the owners.
            if (!r.records.empty()) {
                lastOrder[s.user] = Text(r.records[0], step::kOrderNo);
                owner[lastOrder[s.user]] = s.user;
            }
            // Trades are credited to the user named in the event, not to the user of the step,
            // because a `Price` step has no user and can fill orders of both.
            for (std::size_t i = before; i < events.trades.size(); ++i) {
                const auto& t = events.trades[i];
                traded[t.user][Text(t.trade, step::kContract)] +=
                    (Text(t.trade, step::kDirection) == "0" ? 1 : -1) * Int(t.trade, step::kTraded);
            }
        }
        // One set for both users: trade numbers have to differ across accounts too.
        std::set<std::string> tradeNumbers;
        for (const auto& t : events.trades)
            EXPECT_TRUE(tradeNumbers.insert(Text(t.trade, step::kTradeNo)).second) << sequence.name;
        for (const std::string user : { "demo", "other" }) {
            // The codes come from the positions and from the trades, so a contract that was closed
            // out completely is still checked, with 0 held. For demo, 3 bought and 2 closed of
            // rb2701 must leave 1.
            const auto net = netVolumes(user);
            std::set<std::string> codes;
            for (const auto& [c, v] : net)
                codes.insert(c);
            for (const auto& [c, v] : traded[user])
                codes.insert(c);
            for (const auto& code : codes)
                EXPECT_EQ(net.count(code) ? net.at(code) : 0,
                          (startVolumes[user].count(code) ? startVolumes[user].at(code) : 0) +
                              (traded[user].count(code) ? traded[user].at(code) : 0))
                    << sequence.name << " " << user << " " << code;
            ExpectConsistent(user, *broker, [&](int f) { return Query(user, f); });
        }
        // Every event of an order went to the user who placed it, and only to that user.
        for (const auto& e : events.orders) {
            // Refused orders are left out, as they never entered `owner`. For a number that is not
            // in it the lookup gives an empty user, so the comparison fails instead of passing by
            // chance.
            if (!e.refused) {
                EXPECT_EQ(e.user, owner[Text(e.order, step::kOrderNo)]) << sequence.name;
            }
        }
        for (const auto& e : events.trades)
            EXPECT_EQ(e.user, owner[Text(e.trade, step::kOrderNo)]) << sequence.name;
        TearDown();
    }
}

// Each refused price breaks one rule: the grid of 0.02, being a number, a known contract, and the
// upper limit.
TEST_F(BrokerTest, FixedPricesStayOnTheGridAndWithinTheLimits)
{
    const BookQuote book = BookNow("au2702");
    EXPECT_NE(broker->FixPrice("au2702", "580.01"), "");
    EXPECT_NE(broker->FixPrice("au2702", "nan"), "");
    EXPECT_NE(broker->FixPrice("xx9999", "1"), "");
    EXPECT_NE(broker->FixPrice("au2702", PriceOf("au2702", book.upperLimit + TickOf("au2702"))), "");
    // With false the price goes to the lower limit. The bid would be a tick lower, outside the
    // range, so that side is empty and reads 0.
    EXPECT_EQ(broker->FixLimit("au2702", false), "");
    EXPECT_EQ(BookNow("au2702").last, book.lowerLimit);
    EXPECT_EQ(BookNow("au2702").bid[0], 0);  // nothing below the lower limit
    // The word "model" lifts the fix. The clock has not moved, so the last price is again the one
    // read at the start.
    EXPECT_EQ(broker->FixPrice("au2702", "model"), "");
    EXPECT_EQ(BookNow("au2702").last, book.last);
}

}  // namespace
}  // namespace sim::trade::testing
