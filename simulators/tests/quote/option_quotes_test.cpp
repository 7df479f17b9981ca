// The au option chain of `--options` as the quote simulator serves it: quotes priced from the
// underlying as subscribers see it, pushed with it, fixed within their own limits; and the
// futures base data's class and month order.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "market/calendar.h"
#include "market/option_chain.h"
#include "quote/quote_sim.h"
#include "quote_client.h"

namespace sim::quote::optionquotestest {

using namespace sim::market;
using namespace sim::quote::testing;

// A Tuesday, 10:00: au trades its morning session.
constexpr int kDay = 20261110;
constexpr int kTick = 2;  // au moves by 0.02

// Prices are held in whole hundredths so that they compare exactly; this gives the text FixPrice
// takes, for example 60002 becomes "600.02".
std::string Units(int units)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", units / 100.0);
    return text;
}

// A missing field gives -1, which keeps it apart from the 0 that stands for "no price yet". Text
// that is not a number makes stoi throw.
int Field(const Walked& w, int id)
{
    const auto found = w.fields.find(id);
    return found == w.fields.end() ? -1 : std::stoi(found->second);
}

// Each test gets its own QuoteSim inside the test process, on a manual clock, and reaches it over
// real sockets. The model and the clock are shared with the simulator, so a test can read the
// universe directly or set the time under it. `main` is already logged in when a test body begins,
// and its token is what a push connection logs in with.
class OptionQuotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Universe u = DefaultUniverse();
        // The chain has to be in the universe before the next line moves it into the model.
        ASSERT_FALSE(AddOptionChain(u));
        model = std::make_shared<MarketModel>(std::move(u), 7);
        // The time is given in minutes after midnight: 600 is 10:00.
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(kDay, 600));
        QuoteSimOptions options;
        options.templatePath = TemplatePath();
        sim = std::make_unique<QuoteSim>(model, clock, options);
        std::string error;
        // No fixed ports are asked for; the ones in use are read back through Port() and
        // PushPort().
        ASSERT_TRUE(sim->Start(0, 0, &error)) << error;
        main = std::make_unique<QuoteClient>(sim->Port());
        ASSERT_TRUE(main->Login());
    }

    // The whole quotes of the codes of market 2000, by code.
    std::map<std::string, Walked> Quotes(const std::vector<std::string>& codes)
    {
        // Field 2 announces how many market and code pairs follow. Two codes a and b give
        // "1=10|2=2|3=2000|4=a|3=2000|4=b".
        std::string body = "1=10|2=" + std::to_string(codes.size());
        for (const auto& code : codes)
            body += "|3=2000|4=" + code;
        const Packet p = main->Ask(183, body);
        std::map<std::string, Walked> out;
        // Field 10 is the code. A code without an answer is simply absent from the map, so callers
        // check the size or let at() throw.
        for (const Walked& w : WalkBatch(p.body))
            out[w.fields.at(10)] = w;
        return out;
    }
    // The codes come from the universe and not from the simulator's answers, so they can serve as
    // the expected set. OptionTermsOf gives nothing for a future, hence the test of `terms` before
    // its underlying is read.
    std::vector<std::string> MonthOptions(const std::string& underlying)
    {
        std::vector<std::string> codes;
        for (const Contract& c : model->GetUniverse().Contracts())
            if (const auto terms = OptionTermsOf(c); terms && terms->underlying == underlying)
                codes.push_back(c.code);
        return codes;
    }
    // A strike of the chain inside au2704's limits today, with the next one up inside too.
    int StrikeInsideTheLimits()
    {
        const auto day = *model->Day("au2704", kDay);
        // Strikes are whole price units and limits are hundredths. Strike 600 qualifies when
        // lowerLimit is at most 60000 and upperLimit at least 62000; the extra 20 leaves room for
        // the test that moves the underlying from K to K + 20.
        for (int strike : kChainStrikes)
            if (strike * 100 >= day.lowerLimit && (strike + 20) * 100 <= day.upperLimit)
                return strike;
        // This marks the test as failed but lets the function go on to return a value, which a
        // fatal ASSERT could not do here.
        ADD_FAILURE() << "no strike inside " << day.lowerLimit << " to " << day.upperLimit;
        return 600;
    }

    std::shared_ptr<MarketModel> model;
    std::shared_ptr<MarketClock> clock;
    std::unique_ptr<QuoteSim> sim;
    std::unique_ptr<QuoteClient> main;
};

TEST_F(OptionQuotes, AtTheMoneyTheCallAndThePutMeetAndTheLadderRunsTheRightWay)
{
    const int K = StrikeInsideTheLimits();
    // The underlying is fixed exactly at the strike before the quotes are read, which puts that
    // strike's call and put at the money.
    ASSERT_EQ(sim->FixPrice("au2704", Units(K * 100)), "");
    const auto quotes = Quotes(MonthOptions("au2704"));
    ASSERT_EQ(quotes.size(), 14u);
    const Walked& call = quotes.at("au2704C" + std::to_string(K));
    const Walked& put = quotes.at("au2704P" + std::to_string(K));
    // For options on a future, call minus put follows the futures price minus the strike, which is
    // 0 here. Each price is rounded to a tick, so one tick of difference is allowed.
    EXPECT_LE(std::abs(Field(call, 29) - Field(put, 29)), kTick) << "put-call parity at the money";
    // The start values let the first strike pass. After it calls may not rise and puts may not
    // fall; equal neighbours are accepted, since cheap options can both rest on the lowest price.
    int lastCall = 1 << 30, lastPut = 0;
    for (int strike : kChainStrikes) {
        SCOPED_TRACE(strike);
        const Walked& c = quotes.at("au2704C" + std::to_string(strike));
        const Walked& p = quotes.at("au2704P" + std::to_string(strike));
        EXPECT_LE(Field(c, 29), lastCall);
        EXPECT_GE(Field(p, 29), lastPut);
        lastCall = Field(c, 29);
        lastPut = Field(p, 29);
        for (const Walked* side : { &c, &p }) {
            const int now = Field(*side, 29), fall = Field(*side, 31), rise = Field(*side, 30);
            // Field 29 is the price, 31 the lower limit and 30 the upper one. Even with a lower
            // limit of 0 the price is at least one tick, so the floor is the larger of the two.
            EXPECT_GE(now, std::max(kTick, fall));
            EXPECT_LE(now, rise);
            EXPECT_EQ(now % kTick, 0);
            ASSERT_FALSE(side->records.empty());
            // A side that would lie beyond a limit is 0. With the price at an upper limit of 500
            // the ask would be 502, so it has to read 0 while the bid reads 498.
            EXPECT_EQ(std::stoi(side->records[0].at(42)), now + kTick <= rise ? now + kTick : 0) << "the ask a tick above";
            EXPECT_EQ(std::stoi(side->records[0].at(40)), now - kTick >= fall ? now - kTick : 0) << "the bid a tick below";
        }
    }
}

TEST_F(OptionQuotes, APricedUnderlyingPushesItsMonthsOptionsInTheSameRound)
{
    const int K = StrikeInsideTheLimits();
    auto push = std::make_unique<QuoteClient>(sim->PushPort());
    // The push connection logs in with the token that `main` received, so `main` must have logged
    // in first.
    ASSERT_EQ(push->Ask(180, "1=1|6=" + std::to_string(main->token) + "|10=1511|11 = 0").type, 180);
    std::vector<std::string> codes = MonthOptions("au2704");
    const std::vector<std::string> other = MonthOptions("au2706");
    codes.insert(codes.end(), other.begin(), other.end());
    codes.push_back("au2704");
    std::string body = "1=" + std::to_string(codes.size());
    for (const auto& code : codes)
        body += "|2=2000|3=" + code;
    push->Send(184, body + "|7=1");
    // The subscription is answered with one record for each code. It has to be read here, or the
    // next Read would return it in place of the re-pricing.
    ASSERT_EQ(WalkBatch(push->Read().body).size(), codes.size());

    ASSERT_EQ(sim->FixPrice("au2704", Units(K * 100)), "");
    std::map<std::string, int> before;
    // Reading this push also clears the way for the one under test.
    for (const Walked& w : WalkBatch(push->Read().body))
        before[w.fields.at(10)] = Field(w, 29);
    const auto shown = Quotes(codes);
    // emplace keeps the prices already taken from the push and adds only the codes that it did not
    // carry.
    for (const auto& [code, w] : shown)
        before.emplace(code, Field(w, 29));

    ASSERT_EQ(sim->FixPrice("au2704", Units((K + 20) * 100)), "");
    std::set<std::string> pushed;
    for (const Walked& w : WalkBatch(push->Read().body)) {
        const std::string code = w.fields.at(10);
        pushed.insert(code);
        // The underlying itself has no option terms: it counts as pushed, but the direction checks
        // below do not apply to it.
        const auto terms = OptionTermsOf(*model->GetUniverse().FindContract(code));
        if (!terms)
            continue;
        SCOPED_TRACE(code);
        // Without this check a missing price would read as -1 and pass the comparison for a put.
        ASSERT_TRUE(w.fields.count(29)) << "a re-priced option carries its price";
        // The underlying has gone up by 20.00, so every put must have become cheaper and every
        // call dearer, by at least one unit.
        if (terms->put)
            EXPECT_LT(Field(w, 29), before.at(code));
        else
            EXPECT_GT(Field(w, 29), before.at(code));
    }
    const std::vector<std::string> month = MonthOptions("au2704");
    std::set<std::string> expected(month.begin(), month.end());
    expected.insert("au2704");
    // Comparing whole sets catches a missing option as well as one of au2706 that should have
    // stayed out.
    EXPECT_EQ(pushed, expected) << "the underlying and every option of its month, nothing of the other";
    const auto now = Quotes(other);
    for (const auto& code : other)
        EXPECT_EQ(Field(now.at(code), 29), before.at(code)) << code << " follows au2706, which stood still";
}

TEST_F(OptionQuotes, AFixedOptionPriceHoldsWithinTheOptionsOwnLimits)
{
    const Walked shown = Quotes({ "au2704C600" }).at("au2704C600");
    const int upper = Field(shown, 30), lower = Field(shown, 31);
    ASSERT_GT(upper, lower);
    // One tick above the upper limit is the nearest price that must be refused; FixPrice then
    // returns a text, and an empty string when it accepts.
    EXPECT_NE(sim->FixPrice("au2704C600", Units(upper + kTick)).find("outside the day's limits"), std::string::npos);
    // This is the middle of the range, rounded down to a whole tick. With limits 100 and 206, half
    // of 106 is 53, which becomes 26 ticks or 52, and the price is 152.
    const int inside = lower + (upper - lower) / 2 / kTick * kTick;
    ASSERT_EQ(sim->FixPrice("au2704C600", Units(inside)), "");
    EXPECT_EQ(Field(Quotes({ "au2704C600" }).at("au2704C600"), 29), inside);
    // The underlying goes to its own upper limit, so that an option still priced from it would
    // have to move.
    ASSERT_EQ(sim->FixPrice("au2704", Units(Field(Quotes({ "au2704" }).at("au2704"), 30))), "");
    EXPECT_EQ(Field(Quotes({ "au2704C600" }).at("au2704C600"), 29), inside) << "fixed until model";
    ASSERT_EQ(sim->FixPrice("au2704C600", "model"), "");
    // The underlying still stands at its limit, so the price worked out again differs from the
    // fixed one.
    EXPECT_NE(Field(Quotes({ "au2704C600" }).at("au2704C600"), 29), inside);
    ASSERT_EQ(sim->FixLimit("au2704C600", false), "");
    // `false` chooses the lower limit. The value read at the start still holds, as the limits
    // belong to the day and not to the moment.
    EXPECT_EQ(Field(Quotes({ "au2704C600" }).at("au2704C600"), 29), lower);
}

TEST_F(OptionQuotes, BeforeTheUnderlyingsFirstTradeTheOptionHasNoPrice)
{
    // 20:45 of the day before: the trading day has begun, its night session not yet.
    clock->Set(TimeOf(model->GetCalendar().PrevTradingDay(kDay), 20 * 60 + 45));
    const auto quotes = Quotes({ "au2704", "au2704C600", "au2706P540" });
    ASSERT_EQ(quotes.size(), 3u);
    // The case only means something while the underlying has no price, so this is checked first
    // and ends the test if it fails.
    ASSERT_EQ(Field(quotes.at("au2704"), 29), 0);
    for (const char* code : { "au2704C600", "au2706P540" }) {
        EXPECT_EQ(Field(quotes.at(code), 29), 0) << code;
        EXPECT_GT(Field(quotes.at(code), 24), 0) << code << ": the settlement is there";
    }
}

TEST_F(OptionQuotes, TheTradeBookOfAnOptionIsItsQuote)
{
    const auto contract = model->GetUniverse().FindContract("au2704C600");
    // The book is taken in the process and the quote over the socket. The manual clock is not
    // moved between the two, so they must agree exactly; index 0 is the first level, matching the
    // first array record.
    const auto book = sim->TradeBookOf(*contract, clock->NowMs());
    ASSERT_TRUE(book);
    const Walked shown = Quotes({ "au2704C600" }).at("au2704C600");
    EXPECT_EQ(book->last, Field(shown, 29));
    EXPECT_EQ(book->ask[0], std::stoi(shown.records.at(0).at(42)));
    EXPECT_EQ(book->upperLimit, Field(shown, 30));
    EXPECT_EQ(book->prevSettlement, Field(shown, 24));
}

TEST_F(OptionQuotes, FuturesBaseDataCarriesTheClassAndTheMonthOrder)
{
    const Packet p = main->Ask(183, "1=103|2=3|3=2000|4=rb2705|3=2300|4=IF2612|3=2000|4=au2704C600");
    const auto records = WalkBatch(p.body);
    // Three codes are asked for and two records come back: the option is left out without a
    // placeholder, and the others keep the order of the request.
    ASSERT_EQ(records.size(), 2u) << "an option has no futures base data";
    EXPECT_EQ(records[0].fields.at(10), "rb2705");
    EXPECT_EQ(records[0].fields.at(3015), "65");
    EXPECT_EQ(records[0].fields.at(5), "2");
    EXPECT_EQ(records[1].fields.at(10), "IF2612");
    EXPECT_EQ(records[1].fields.at(5), "1");
}

}  // namespace sim::quote::optionquotestest
