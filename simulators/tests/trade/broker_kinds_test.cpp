// The broker's account kinds and the orders that come from elsewhere: orders placed as if from
// another terminal, exercise orders, spread contracts, foreign futures' net positions and
// stocks, against its own `book` record.
#include <gtest/gtest.h>

#include <set>

#include "broker_fixture.h"
#include "market/option_chain.h"

namespace sim::trade::testing {
namespace {

// Trades as one contract but is held as two: buying one lot leaves rb2705 long 1 and rb2710 short
// 1, as the spread test below checks.
constexpr const char* kSpread = "SPrb2705&rb2710";

// Builds the record that `Place` takes directly, so the caller has to name the exchange and give
// the price as text already on the contract's grid, such as `Ask` returns. Direction '0' buys and
// '1' sells; offset '0' opens, '1' closes and '2' closes today's lots.
Json::Value PlainOrder(const std::string& exchange, const std::string& code, char direction, char offset, int volume,
                        const std::string& price)
{
    return Record({ { step::kExchange, exchange }, { step::kContract, code },
                    { step::kDirection, std::string(1, direction) }, { step::kOffset, std::string(1, offset) },
                    { step::kVolume, std::to_string(volume) }, { step::kPriceType, "2" }, { step::kLimitPrice, price } });
}

// Positions of a user by contract: long minus short.
std::map<std::string, long long> NetOf(const Result& positions)
{
    // A contract held long 3 and short 1 comes out as 2. Sides that cancel out leave an entry of
    // 0, while a contract with no record has no entry, so callers that use `[]` read 0 in both
    // cases.
    std::map<std::string, long long> net;
    for (const auto& p : positions.records)
        net[Text(p, step::kContract)] += (Text(p, step::kDirection) == "0" ? 1 : -1) * Int(p, step::kPositionVolume);
    return net;
}

// Adds the best opposite prices as order text. Both helpers read the book when called, so a price
// has to be taken again after the clock moves or a price is fixed.
class BrokerKindsTest : public BrokerTest {
protected:
    std::string Ask(const std::string& code) { return PriceOf(code, BookNow(code).ask[0]); }
    std::string Bid(const std::string& code) { return PriceOf(code, BookNow(code).bid[0]); }
};

TEST_F(BrokerKindsTest, AnOrderPlacedElsewhereTradesWithoutAnswerOrOrderPushesAndQueriesListIt)
{
    // The whole book as text, kept to show at the end that the placements did change it.
    const std::string before = broker->Book("demo");
    const long long available = Cents(Fund("demo"), step::kFundAvailable);
    // The last argument chooses whether the order's own events are marked as pushes. An empty
    // answer means that the placement was accepted.
    EXPECT_EQ(broker->Place("demo", PlainOrder("SHFE", "rb2701", '0', '0', 2, Ask("rb2701")), false), "");
    EXPECT_EQ(broker->Place("demo", PlainOrder("SHFE", "rb2701", '0', '0', 1, Ask("rb2701")), true), "");

    // The first went out without order pushes, the second with them; the fills of both.
    std::set<std::string> pushed;
    // A set, because one order gives an event for each status it passes through. Orders are
    // numbered from 1, so "2" is the placement made with pushes.
    for (const auto& e : events.orders)
        if (e.orderPush)
            pushed.insert(Text(e.order, step::kOrderNo));
    EXPECT_EQ(pushed, (std::set<std::string> { "2" }));
    for (const auto& e : events.orders)
        EXPECT_FALSE(e.refused);
    // Trades are told for both placements whatever the push flag was: 2 lots and 1 lot, in two
    // events.
    long long filled = 0;
    for (const auto& t : events.trades)
        filled += Int(t.trade, step::kTraded);
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(events.trades.size(), 2u);

    // The order without pushes is still in the list, first and fully traded, so a client that got
    // no push can find it by asking.
    const Result orders = Query("demo", step::kOrders);
    ASSERT_EQ(orders.records.size(), 2u);
    EXPECT_EQ(Text(orders.records[0], step::kStatus), "3");
    EXPECT_EQ(Text(orders.records[0], step::kTraded), "2");
    EXPECT_EQ(Query("demo", step::kChangedOrders).records.size(), 2u);
    const Json::Value book = Book("demo");
    // Both fills open the same side of the same contract, so they add up in one position of 3 lots
    // instead of making two.
    ASSERT_EQ(book[L"positions"].size(), 1u);
    EXPECT_EQ(Int(book[L"positions"][0u], step::kPositionVolume), filled);
    EXPECT_LT(Cents(Fund("demo"), step::kFundAvailable), available);
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });
    EXPECT_NE(broker->Book("demo"), before);
}

TEST_F(BrokerKindsTest, ARefusedPlacementBooksNothingAndSaysWhy)
{
    const std::string demo = broker->Book("demo");
    // Valid as it stands, so each case below fails through the one thing it changes.
    const Json::Value good = PlainOrder("SHFE", "rb2701", '0', '0', 1, Ask("rb2701"));
    struct Case {
        const char* name;
        std::string user;
        Json::Value record;
    };
    // Works on a copy, which keeps `good` unchanged for the cases that follow.
    auto with = [&](const wchar_t* field, const std::string& value) {
        Json::Value r = good;
        r[field] = Json::Value(platform::Utf8ToWide(value));
        return r;
    };
    const Case cases[] = {
        { "unknown user", "nobody", good },
        { "volume 0", "demo", with(step::kVolume, "0") },
        { "volume abc", "demo", with(step::kVolume, "abc") },
        { "unknown contract", "demo", with(step::kContract, "xx9999") },
        { "no object", "demo", Json::Value(Json::arrayValue) },
    };
    // The book is compared as its whole text, so a refusal that left a frozen amount or an order
    // behind in it would show here.
    for (const auto& c : cases) {
        EXPECT_NE(broker->Place(c.user, c.record, false), "") << c.name;
        EXPECT_EQ(broker->Book("demo"), demo) << c.name;
    }
    // Unlike a refused insert, which gives one event marked as refused, a refused placement gives
    // no event: the returned text is the only sign of it.
    EXPECT_TRUE(events.orders.empty());
    EXPECT_TRUE(events.trades.empty());
}

TEST_F(BrokerKindsTest, AnExerciseOrderIsKeptPushedAndReplacedByItsNumberAndFreezesNothing)
{
    // Two records made here differ in their status alone and share the number X1, which makes the
    // second one an update of the first.
    auto exec = [](const std::string& status) {
        return Record({ { step::kOrderNo, "X1" }, { step::kExchange, "SHFE" }, { step::kContract, "au2704" },
                        { step::kDirection, "0" }, { step::kStatus, status }, { step::kExecKind, "1" },
                        { step::kVolume, "3" } });
    };
    const Json::Value fund = Fund("demo");
    EXPECT_TRUE(Query("demo", step::kExecOrders).records.empty());
    EXPECT_EQ(broker->PutExecOrder("demo", exec("1")), "");
    EXPECT_EQ(broker->PutExecOrder("demo", exec("3")), "");
    // Each put is pushed with its full record, including the one that replaces an earlier state.
    ASSERT_EQ(events.execOrders.size(), 2u);
    EXPECT_EQ(events.execOrders[0].record, exec("1"));
    EXPECT_EQ(events.execOrders[1].record, exec("3"));
    EXPECT_EQ(events.execOrders[1].user, "demo");
    // One record is left after two puts, and it is the later one: the number is the key under
    // which an exercise order is kept.
    const Result kept = Query("demo", step::kExecOrders);
    ASSERT_EQ(kept.records.size(), 1u);
    EXPECT_EQ(kept.records[0], exec("3"));
    // Exercise orders are kept by user, so the other account sees none.
    EXPECT_TRUE(Query("other", step::kExecOrders).records.empty());
    // Compares the full fund record, so neither frozen money nor margin nor commission may move
    // for an exercise order.
    EXPECT_EQ(Fund("demo"), fund);
    EXPECT_TRUE(Query("demo", step::kPositions).records.empty());
    EXPECT_EQ(Book("demo")[L"execOrders"].size(), 1u);

    // Refusals keep nothing.
    auto with = [&](const wchar_t* field, const std::string& value) {
        Json::Value r = exec("1");
        // A number of its own matters here: a bad record that got through would be kept beside X1
        // and raise the count checked at the end, where X1 again would only replace it.
        r[L"65"] = Json::Value(L"X2");
        // An empty value takes the field out of the record, which is how the case without an order
        // number is made.
        if (value.empty())
            r.removeMember(field);
        else
            r[field] = Json::Value(platform::Utf8ToWide(value));
        return r;
    };
    // The last two cases carry a valid record with volume 1, so the user alone is the cause. An
    // empty user is refused because the broker has two accounts and the record does not say which
    // is meant.
    const struct {
        const char* name;
        std::string user;
        Json::Value record;
    } bad[] = {
        { "no object", "demo", Json::Value(Json::arrayValue) },
        { "no 65", "demo", with(step::kOrderNo, "") },
        { "unknown contract", "demo", with(step::kContract, "xx9999") },
        { "volume abc", "demo", with(step::kVolume, "abc") },
        { "volume 0", "demo", with(step::kVolume, "0") },
        { "unknown user", "nobody", with(step::kVolume, "1") },
        { "no user of two", "", with(step::kVolume, "1") },
    };
    for (const auto& c : bad)
        EXPECT_NE(broker->PutExecOrder(c.user, c.record), "") << c.name;
    // Both counts are those of the two accepted puts above.
    EXPECT_EQ(events.execOrders.size(), 2u);
    EXPECT_EQ(Query("demo", step::kExecOrders).records.size(), 1u);
}

// Follows one spread from opening to closing and checks both views of it: the trade pushed under
// the spread's own code, and the positions, margin and booked legs under the codes of the legs.
TEST_F(BrokerKindsTest, ASpreadTradesOnItsOwnBookAndBooksBothLegs)
{
    // Replaces the fixture's default setup. The number after the password is the account kind: in
    // these tests 8 trades futures, 9 foreign futures, and 0 and 5 stocks.
    Start(PanelUniverse(), { { "demo", "demo", 8 } });
    // Read before the order, because the trade price is compared with the book the order met.
    const BookQuote spread = BookNow(kSpread);
    ASSERT_TRUE(spread.hasTick);
    const Result contracts = Query("demo", step::kContracts);
    // Stays false both when the spread is not listed and when it is listed under another kind.
    bool listed = false;
    for (const auto& c : contracts.records)
        if (Text(c, step::kContract) == kSpread)
            listed = Text(c, step::kContractKind) == "3";
    EXPECT_TRUE(listed);

    ASSERT_EQ(Order("demo", kSpread, '0', '0', 1, Ask(kSpread)).code, 0);
    // One event for the spread as a whole; its legs appear only in the booked trade read below.
    ASSERT_EQ(events.trades.size(), 1u);
    EXPECT_EQ(Text(events.trades[0].trade, step::kContract), kSpread);
    EXPECT_EQ(Text(events.trades[0].trade, step::kPrice), PriceOf(kSpread, spread.ask[0]));
    EXPECT_EQ(NetOf(Query("demo", step::kPositions)),
              (std::map<std::string, long long> { { "rb2705", 1 }, { "rb2710", -1 } }));
    // The first leg is booked at its own ask and the second at whatever makes the difference equal
    // the spread's price. With a first leg of 3520 and a spread traded at 20, the second leg has
    // to be 3500.
    const Json::Value legs = Book("demo")[L"trades"][0u][L"legs"];
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(Text(legs[0u], step::kPrice), PriceOf("rb2705", BookNow("rb2705").ask[0]));
    EXPECT_EQ(std::stod(Text(legs[0u], step::kPrice)) - std::stod(Text(legs[1u], step::kPrice)),
              std::stod(PriceOf(kSpread, spread.ask[0])));
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });

    // Closing the spread closes each leg by the rules of its exchange: today's, on SHFE.
    EXPECT_NE(Order("demo", kSpread, '1', '1', 1, Bid(kSpread)).code, 0);
    // The refused close must not leave either leg's lots or money frozen, or the close that
    // follows would find too little.
    EXPECT_EQ(Cents(Fund("demo"), step::kFundFrozen), 0);
    ASSERT_EQ(Order("demo", kSpread, '1', '2', 1, Bid(kSpread)).code, 0);
    // Both legs are gone together and the margin is back at zero; a close that reached one leg
    // only would leave the other one here.
    EXPECT_TRUE(Query("demo", step::kPositions).records.empty());
    EXPECT_EQ(Cents(Fund("demo"), step::kFundMargin), 0);
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });
}

TEST_F(BrokerKindsTest, AnOptionTradesOnTheBookItsUnderlyingGivesIt)
{
    Universe u = DefaultUniverse();
    // The chain has to be in the universe before `Start`, which takes the universe over by move.
    ASSERT_FALSE(AddOptionChain(u));
    Start(std::move(u), { { "demo", "demo", 8 } });
    // Looping over `.records` of the returned value works because binding a reference to a member
    // keeps the whole temporary alive for the loop.
    bool listed = false;
    for (const auto& c : Query("demo", step::kContracts).records)
        if (Text(c, step::kContract) == "au2704C600")
            listed = Text(c, step::kContractKind) == "2";
    EXPECT_TRUE(listed);

    // The underlying fixed at the strike, then a tick above it: the call follows.
    const BookQuote underlying = BookNow("au2704");
    // The middle of the price range, with the distance from the lower limit cut down to an even
    // number of units to stay on a grid of two. With limits of 50000 and 57002 the distance is
    // 7002 / 2 = 3501, then 3500, giving 53500.
    const int middle = underlying.lowerLimit + (underlying.upperLimit - underlying.lowerLimit) / 2 / 2 * 2;
    ASSERT_EQ(source->FixPrice("au2704", PriceOf("au2704", middle)), "");
    const BookQuote at = BookNow("au2704C600");
    // Only the underlying is fixed. The call's quote is read after each fix, so the rise of its
    // last price can come from nothing but the underlying.
    ASSERT_EQ(source->FixPrice("au2704", PriceOf("au2704", middle + 400)), "");
    const BookQuote above = BookNow("au2704C600");
    ASSERT_TRUE(above.hasTick);
    EXPECT_GT(above.last, at.last);
    // The option's book is built around its last price, one tick to each side, and its lower limit
    // is at least one tick, so the range excludes a price of zero.
    EXPECT_EQ(above.ask[0], above.last + TickOf("au2704C600"));
    EXPECT_EQ(above.bid[0], above.last - TickOf("au2704C600"));
    EXPECT_GE(above.lowerLimit, TickOf("au2704C600"));

    ASSERT_EQ(Order("demo", "au2704C600", '0', '0', 1, PriceOf("au2704C600", above.ask[0])).code, 0);
    ASSERT_EQ(events.trades.size(), 1u);
    EXPECT_EQ(Text(events.trades[0].trade, step::kPrice), PriceOf("au2704C600", above.ask[0]));
    EXPECT_EQ(Book("demo")[L"trades"].size(), 1u);
    ExpectConsistent("demo", *broker, [&](int f) { return Query("demo", f); });
}

// The spread has one leg that can be traded and one that is not in the universe. The order has to
// fail as a whole, without keeping anything frozen for the leg that exists.
TEST_F(BrokerKindsTest, ASpreadWithoutItsLegsIsRefusedAndFreezesNothing)
{
    Universe u = PanelUniverse();
    // Taken by reference to change the variety in place. The list left behind has rb2705 but no
    // rb2710.
    for (Variety& v : u.varieties)
        if (v.code == "rb")
            v.contracts = { "rb2701", "rb2705" };
    Start(std::move(u), { { "demo", "demo", 8 } });
    EXPECT_LT(Order("demo", kSpread, '0', '0', 1, Ask(kSpread)).code, 0);
    EXPECT_EQ(Cents(Fund("demo"), step::kFundFrozen), 0);
    EXPECT_TRUE(Query("demo", step::kOrders).records.empty());
}

// An account of kind 9 holds one signed amount for a contract in place of a long and a short side,
// and the direction alone decides what an order does to it.
TEST_F(BrokerKindsTest, ForeignFuturesKeepOneNetPositionThatReducesAndReverses)
{
    Start(PanelUniverse(), { { "ff", "pw", 9 } });
    struct Trade {
        char direction;
        int lots;
        long long net;  // after it
    };
    // Buying 2 gives 2; selling 3 closes those 2 and opens 1 short, giving -1; buying 1 closes the
    // short and leaves nothing.
    const Trade trades[] = { { '0', 2, 2 }, { '1', 3, -1 }, { '0', 1, 0 } };
    long long traded = 0;
    std::string reversalPrice;
    for (const auto& t : trades) {
        const std::size_t before = events.trades.size();
        // "117" counts for nothing here: a close that opens, an open that closes.
        const std::string price = t.direction == '0' ? Ask("CL2702") : Bid("CL2702");
        ASSERT_EQ(Order("ff", "CL2702", t.direction, t.direction == '0' ? '1' : '0', t.lots, price).code, 0);
        ASSERT_EQ(events.trades.size(), before + 1);
        // Summed from the pushed trades, as a second count to hold against the position the query
        // answers.
        traded += (t.direction == '0' ? 1 : -1) * Int(events.trades.back().trade, step::kTraded);
        // The lot left after the reversal was opened by the reversing trade, so its open price has
        // to be that trade's price, with no share of the earlier long lots in it.
        if (t.net < 0)
            reversalPrice = Text(events.trades.back().trade, step::kPrice);
        const Result positions = Query("ff", step::kPositions);
        // Long and short never stand side by side here; a flat account has no record at all, and
        // `NetOf` then reads as 0.
        EXPECT_LE(positions.records.size(), 1u);
        EXPECT_EQ(NetOf(positions)["CL2702"], t.net);
        EXPECT_EQ(traded, t.net);
        if (t.net < 0) {
            ASSERT_EQ(positions.records.size(), 1u);
            EXPECT_EQ(std::stod(Text(positions.records[0], step::kOpenPrice)), std::stod(reversalPrice));
        }
        ExpectConsistent("ff", *broker, [&](int f) { return Query("ff", f); });
    }
    EXPECT_TRUE(Query("ff", step::kPositions).records.empty());
    EXPECT_EQ(Cents(Fund("ff"), step::kFundMargin), 0);
    EXPECT_EQ(Cents(Fund("ff"), step::kFundFrozen), 0);
}

TEST_F(BrokerKindsTest, StockAccountsTradeOnlyStocksInUnitsAndNeverShort)
{
    // Two stock accounts of different kinds and one futures account, so that orders can be sent to
    // the wrong kind of account in both directions.
    Start(StockUniverse(DefaultUniverse()), { { "stk", "pw", 0 }, { "fut", "pw", 8 }, { "stk5", "pw", 5 } });
    const BookQuote book = BookNow("000001");
    ASSERT_TRUE(book.hasTick);
    bool unit = false;
    for (const auto& c : Query("stk", step::kContracts).records)
        if (Text(c, step::kContract) == "000001")
            unit = Text(c, step::kVolumeUnit) == "100";
    EXPECT_TRUE(unit);

    // The offset says "close" on a buy and, further down, "open" on the sale. Both are accepted,
    // as a stock account goes by the direction.
    ASSERT_EQ(Order("stk", "000001", '0', '1', 100, Ask("000001")).code, 0);
    EXPECT_EQ(NetOf(Query("stk", step::kPositions))["000001"], 100);
    // At this point "stk" holds 100 of 000001 and no 300750. That makes 150 wrong for the unit of
    // 100, a sale of 200 larger than the holding, and a sale of 300750 a short one.
    const struct {
        const char* name;
        std::string user, code;
        char direction;
        int volume;
    } refused[] = {
        { "no multiple of the unit", "stk", "000001", '0', 150 },
        { "more than is held", "stk", "000001", '1', 200 },
        { "no short", "stk", "300750", '1', 100 },
        { "a futures account's stock", "fut", "000001", '0', 100 },
        { "a stock account's future", "stk", "rb2701", '0', 1 },
        { "kind 5 the same", "stk5", "rb2701", '0', 1 },
    };
    // Taken after the first buy, so the comparison after the loop covers that holding as well as
    // the funds and the orders.
    const std::string stk = broker->Book("stk");
    for (const auto& r : refused) {
        const Result answer =
            Order(r.user, r.code, r.direction, '0', r.volume, r.direction == '0' ? Ask(r.code) : Bid(r.code));
        EXPECT_LT(answer.code, 0) << r.name;
        EXPECT_EQ(Cents(Fund(r.user), step::kFundFrozen), 0) << r.name;
    }
    EXPECT_EQ(broker->Book("stk"), stk);
    // A buy can be sold the same day.
    ASSERT_EQ(Order("stk", "000001", '1', '0', 100, Bid("000001")).code, 0);
    EXPECT_TRUE(Query("stk", step::kPositions).records.empty());
    EXPECT_EQ(Cents(Fund("stk"), step::kFundMargin), 0);
    ASSERT_EQ(Order("stk5", "300750", '0', '0', 200, Ask("300750")).code, 0);
    // A stock holds its whole value.
    const Json::Value position = Query("stk5", step::kPositions).records.at(0);
    // A price unit of a stock is one cent, so units times shares is already in cents: an ask of
    // 20000 for 200 shares holds 4,000,000 cents, or 40,000.00.
    EXPECT_EQ(Cents(position, step::kMargin), std::llround(double(BookNow("300750").ask[0]) * 200));
    for (const std::string user : { "stk", "fut", "stk5" })
        ExpectConsistent(user, *broker, [&](int f) { return Query(user, f); });
}

TEST_F(BrokerKindsTest, TheMostLotsOpenableOfASpreadOrAStockIsWhatAnOrderMayTake)
{
    Start(StockUniverse(PanelUniverse(), { "000651", "300750" }), { { "fut", "pw", 8 }, { "stk", "pw", 0 } });
    // Under hold the accepted order works without filling, so the check is about what may be
    // frozen, not about what a fill takes.
    broker->Hold(true);
    const struct {
        std::string user, code;
        int step;  // the least step of a volume
    } cases[] = { { "fut", kSpread, 1 }, { "stk", "000651", 100 } };
    for (const auto& c : cases) {
        // Asks for a market order, price type "1", and so gives no limit price.
        const Result most = Query(c.user, step::kMaxOpen,
                                  Record({ { step::kContract, c.code }, { step::kDirection, "0" }, { step::kOffset, "0" },
                                           { step::kPriceType, "1" } }));
        ASSERT_EQ(most.code, 0) << c.code << " " << most.text;
        const long long lots = Int(most.records.at(0), step::kMaxVolume);
        ASSERT_GT(lots, 0) << c.code;
        EXPECT_EQ(lots % c.step, 0) << c.code;
        // The larger order goes first on purpose. Its refusal freezes nothing, so the exact
        // maximum still fits afterwards; in the other order the larger one would fail simply
        // because the funds were already taken.
        EXPECT_LT(Order(c.user, c.code, '0', '0', int(lots) + c.step, "market").code, 0) << c.code;
        EXPECT_EQ(Order(c.user, c.code, '0', '0', int(lots), "market").code, 0) << c.code;
        ExpectConsistent(c.user, *broker, [&](int f) { return Query(c.user, f); });
    }
}

// One step of a session: who does what.
struct KindStep {
    // `Partial` and `Reject` read `lots` as the size of a fill and the number of refusals, `Price`
    // needs only the code, and `Hold`, `Release`, `Whole` and `Roll` use no other field.
    enum Kind { Buy, Sell, CloseToday, Rest, CancelLast, Partial, Whole, Hold, Release, Reject, Roll, Price, Place };
    Kind kind {};
    std::string user {};
    std::string code {};
    int lots { 1 };
};

// Runs scripts over three account kinds and then settles accounts: start plus booked trades must
// equal the positions, and the booked trades must be exactly the pushed ones. The answers of the
// order steps are not checked, so a script may contain refusals, which have to move nothing.
TEST_F(BrokerKindsTest, SessionsOfEveryKindKeepEveryBookWhole)
{
    using K = KindStep::Kind;
    // In the stock script 300 are bought, the sale of 100 meets the ordered refusal and the sale
    // of 500 exceeds the holding, so all 300 go into the roll. In the net script a sale of 5
    // follows a buy of 3, which drives the position through zero while fills come two lots at a
    // time.
    const struct {
        const char* name;
        std::vector<KindStep> steps;
    } sequences[] = {
        { "spreads in parts", { { K::Partial, "", "", 1 }, { K::Buy, "fut", kSpread, 3 }, { K::Price, "", kSpread },
                                { K::CancelLast, "fut" }, { K::CloseToday, "fut", kSpread, 1 },
                                { K::Place, "fut", kSpread, 2 }, { K::Price, "", kSpread } } },
        { "net reversals in parts", { { K::Partial, "", "", 2 }, { K::Buy, "net", "CL2702", 3 },
                                      { K::Sell, "net", "CL2702", 5 }, { K::Price, "", "CL2702" },
                                      { K::Price, "", "CL2702" }, { K::Place, "net", "CL2702", 4 },
                                      { K::Price, "", "CL2702" }, { K::Price, "", "CL2702" } } },
        { "stocks held and rolled", { { K::Buy, "stk", "000651", 300 }, { K::Reject, "", "", 1 },
                                      { K::Sell, "stk", "000651", 100 }, { K::Sell, "stk", "000651", 500 },
                                      { K::Hold }, { K::Rest, "stk", "300750", 100 }, { K::Roll },
                                      { K::Release }, { K::Sell, "stk", "000651", 200 },
                                      { K::Buy, "stk", "300750", 100 } } },
        { "every kind under hold", { { K::Hold }, { K::Buy, "fut", kSpread, 1 }, { K::Sell, "net", "CL2703", 2 },
                                     { K::Buy, "stk", "300750", 100 }, { K::Buy, "fut", "rb2701", 2 },
                                     { K::CancelLast, "fut" }, { K::Release }, { K::Roll },
                                     { K::Buy, "net", "CL2703", 1 } } },
    };
    for (const auto& sequence : sequences) {
        // Each script starts afresh. The comparison of pushed and booked trades at the end depends
        // on no trade being left over from the script before.
        Start(StockUniverse(PanelUniverse(), { "000651", "300750" }), { { "fut", "pw", 8 }, { "net", "pw", 9 }, { "stk", "pw", 0 } });
        const std::vector<std::string> users { "fut", "net", "stk" };
        std::map<std::string, std::map<std::string, long long>> start, traded;
        std::map<std::string, std::string> lastOrder;
        std::set<std::string> seen;  // trade numbers taken from the books
        for (const auto& user : users)
            start[user] = NetOf(Query(user, step::kPositions));
        // What the books' trades moved, the legs of a spread each on its own.
        auto collect = [&] {
            // Can run after every step, because `seen` lets each trade number count once. That
            // relies on numbers being unique across the users, since they share the set.
            for (const auto& user : users) {
                // Kept in a local, as `book[L"trades"]` is a reference into it and the loop needs
                // the value to stay alive.
                const Json::Value book = Book(user);
                for (const auto& t : book[L"trades"]) {
                    if (!seen.insert(Text(t, step::kTradeNo)).second)
                        continue;
                    // A leg has its own direction but takes the lots of its trade: 3 spreads
                    // bought count as +3 of rb2705 and -3 of rb2710.
                    const long long lots = Int(t, step::kTraded);
                    if (t[L"legs"].isArray())
                        for (const auto& leg : t[L"legs"])
                            traded[user][Text(leg, step::kContract)] += (Text(leg, step::kDirection) == "0" ? 1 : -1) * lots;
                    else
                        traded[user][Text(t, step::kContract)] += (Text(t, step::kDirection) == "0" ? 1 : -1) * lots;
                }
            }
        };
        for (const auto& s : sequence.steps) {
            // With `away` at 0 this is the best opposite price, which can fill at once. A larger
            // `away` goes up from the ask for a buy and down from the bid for a sale.
            auto price = [&](bool buy, int away) {
                const BookQuote b = BookNow(s.code);
                return PriceOf(s.code, buy ? b.ask[0] + away * TickOf(s.code) : b.bid[0] - away * TickOf(s.code));
            };
            Result r;
            switch (s.kind) {
            case K::Buy: r = Order(s.user, s.code, '0', '0', s.lots, price(true, 0)); break;
            case K::Sell: r = Order(s.user, s.code, '1', '0', s.lots, price(false, 0)); break;
            case K::CloseToday: r = Order(s.user, s.code, '1', '2', s.lots, price(false, 0)); break;
            // A buy priced from the selling side: 40 ticks under the bid, far enough down to stay
            // working.
            case K::Rest: r = Order(s.user, s.code, '0', '0', s.lots, price(false, 40)); break;
            case K::CancelLast: Cancel(s.user, lastOrder[s.user]); break;
            case K::Partial: broker->SetPartial({ PartialFills::Mode::Lots, s.lots }); break;
            case K::Whole: broker->SetPartial({}); break;
            case K::Hold: broker->Hold(true); break;
            case K::Release: broker->Hold(false); break;
            case K::Reject: broker->RejectInserts(s.lots, "资金不足"); break;
            // The day's trades are taken from the books before the roll, which starts the next day
            // without them.
            case K::Roll: collect(); broker->Roll(); break;
            case K::Place: {
                // `Place` needs the exchange in the record, so it is looked up through the
                // contract's market. The order is a sale with an open offset, and since `r` stays
                // empty, `CancelLast` will not aim at it.
                const auto c = model->GetUniverse().FindContract(s.code);
                broker->Place(s.user,
                              PlainOrder(model->GetUniverse().FindMarket(c->market)->code, s.code, '1', '0', s.lots,
                                          price(false, 0)),
                              false);
                break;
            }
            case K::Price: {
                // Fixing the price where it already stands changes no level on purpose; it gives
                // the book a new tick, so that an order filling in parts can take its next part.
                // Without a last price, as on a day just begun, the previous settlement serves.
                const BookQuote b = BookNow(s.code);
                ASSERT_EQ(broker->FixPrice(s.code, PriceOf(s.code, b.last > 0 ? b.last : b.prevSettlement)), "");
                clock->Advance(1000);
                broker->MatchNow();
                break;
            }
            }
            // Refused orders answer without records, so the number kept is that of the user's last
            // accepted order.
            if (!r.records.empty())
                lastOrder[s.user] = Text(r.records[0], step::kOrderNo);
            collect();
        }
        // Compares both ways: a trade pushed twice fails the insert, and one that was booked but
        // not pushed, or pushed but not booked, fails the comparison of the sets.
        std::set<std::string> pushed;
        for (const auto& t : events.trades)
            EXPECT_TRUE(pushed.insert(Text(t.trade, step::kTradeNo)).second) << sequence.name;
        EXPECT_EQ(pushed, seen) << sequence.name;
        for (const auto& user : users) {
            // Not const, because `net[code]` below adds a 0 for contracts no longer held. The
            // codes come from all three maps, so a contract traded back to nothing is checked too.
            auto net = NetOf(Query(user, step::kPositions));
            std::set<std::string> codes;
            for (const auto* m : { &net, &start[user], &traded[user] })
                for (const auto& [c, v] : *m)
                    codes.insert(c);
            for (const auto& code : codes)
                EXPECT_EQ(net[code], start[user][code] + traded[user][code]) << sequence.name << " " << user << " " << code;
            // A spread may appear in trades but not as a position of its own.
            EXPECT_EQ(net.count(kSpread) ? net[kSpread] : 0, 0) << sequence.name;
            if (user == "net") {
                std::set<std::string> held;  // one net record a contract
                for (const auto& p : Query(user, step::kPositions).records)
                    EXPECT_TRUE(held.insert(Text(p, step::kContract)).second) << sequence.name;
            }
            ExpectConsistent(user, *broker, [&](int f) { return Query(user, f); });
        }
        // Without this a script whose orders were all refused would pass with nothing compared.
        EXPECT_FALSE(seen.empty()) << sequence.name;
    }
}

}  // namespace
}  // namespace sim::trade::testing
