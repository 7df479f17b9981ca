// A broker over the market model on a manual clock, with two accounts and a listener that
// records every event, for the tests of the trade simulator's core.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "market/calendar.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/codec.h"
#include "push/json_text.h"
#include "trade/broker.h"
#include "trade/model_source.h"
#include "trade/step_fields.h"
#include "stock_universe.h"

namespace sim::trade::testing {

using namespace sim::market;

// A Tuesday, 10:00: every default market is in its morning session.
constexpr int kDay = 20261110;

inline std::string Text(const Json::Value& record, const wchar_t* field)
{
    // Reading through a const reference gives a null value for a missing field and does not add
    // it, so missing and non-text fields both come out as an empty string.
    const Json::Value& v = record[field];
    return v.isString() ? platform::WideToUtf8(v.asString()) : std::string();
}

inline long long Int(const Json::Value& record, const wchar_t* field)
{
    const std::string t = Text(record, field);
    // A missing field counts as 0, but text that does not begin with a number makes std::stoll
    // throw.
    return t.empty() ? 0 : std::stoll(t);
}

// A money text ("1000.25") in cents.
inline long long Cents(const Json::Value& record, const wchar_t* field)
{
    const std::string t = Text(record, field);
    const auto dot = t.find('.');
    // The sign is taken from the text because the whole part can lose it: "-0.50" has a whole part
    // of 0, yet must give -50.
    const bool negative = !t.empty() && t[0] == '-';
    // Unlike Int, this needs a text that is present, as std::stoll throws on an empty one.
    const long long whole = std::llabs(std::stoll(t.substr(0, dot)));
    // Padding with zeros and cutting to two digits lets "1000.5" give 50 and so 100050 cents.
    // Digits after the second are dropped, not rounded.
    const long long part = dot == std::string::npos ? 0 : std::stoll((t.substr(dot + 1) + "00").substr(0, 2));
    return (negative ? -1 : 1) * (whole * 100 + part);
}

// Builds a record of texts from pairs.
inline Json::Value Record(std::initializer_list<std::pair<const wchar_t*, std::string>> fields)
{
    Json::Value r(Json::objectValue);
    // Every value is stored as text, numbers too, and a field given twice keeps its last value.
    for (const auto& [k, v] : fields)
        r[k] = Json::Value(platform::Utf8ToWide(v));
    return r;
}

// The money invariant and the book's agreement with the queries, for one user.
inline void ExpectConsistent(const std::string& user, Broker& broker, const std::function<Result(int)>& query)
{
    Json::Value book;
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(ParseUtf8Json(broker.Book(user), book));
    const Json::Value& fund = book[L"fund"];
    // Balance less margin less frozen money must equal the available money. In cents, 1000.00 with
    // 200.00 margin and 50.00 frozen must leave 100000 - 20000 - 5000 = 75000. Whole cents avoid
    // rounding errors in the comparison.
    EXPECT_EQ(Cents(fund, step::kBalance) - Cents(fund, step::kFundMargin) - Cents(fund, step::kFundFrozen),
              Cents(fund, step::kFundAvailable))
        << user;
    EXPECT_EQ(query(step::kFund).records.at(0), fund) << user;
    const Result orders = query(step::kOrders), trades = query(step::kTrades), positions = query(step::kPositions);
    // The sizes are checked first because the loop reads both lists by the same index. The query
    // and the book must also list the orders in the same sequence.
    ASSERT_EQ(orders.records.size(), book[L"orders"].size()) << user;
    for (Json::ArrayIndex i = 0; i < book[L"orders"].size(); ++i)
        for (const wchar_t* f : { step::kOrderNo, step::kStatus, step::kTraded, step::kVolume, step::kCancelled })
            EXPECT_EQ(orders.records[i][f], book[L"orders"][i][f]) << user;
    ASSERT_EQ(trades.records.size(), book[L"trades"].size()) << user;
    for (Json::ArrayIndex i = 0; i < book[L"trades"].size(); ++i)
        for (const wchar_t* f : { step::kTradeNo, step::kOrderNo, step::kTraded, step::kPrice })
            EXPECT_EQ(trades.records[i][f], book[L"trades"][i][f]) << user;
    ASSERT_EQ(positions.records.size(), book[L"positions"].size()) << user;
    long long margin = 0;
    for (Json::ArrayIndex i = 0; i < book[L"positions"].size(); ++i) {
        for (const wchar_t* f : { step::kPositionVolume, step::kTodayVolume, step::kEarlierVolume, step::kMargin })
            EXPECT_EQ(positions.records[i][f], book[L"positions"][i][f]) << user;
        // The volume is split by age without remainder: 3 lots may be 1 from today and 2 from
        // earlier.
        EXPECT_EQ(Int(positions.records[i], step::kPositionVolume),
                  Int(positions.records[i], step::kTodayVolume) + Int(positions.records[i], step::kEarlierVolume));
        margin += Cents(positions.records[i], step::kMargin);
    }
    // The margins of the single positions must add up to the margin in the fund record.
    EXPECT_EQ(margin, Cents(fund, step::kFundMargin)) << user;
}

// Keeps a copy of each event in a list for its kind. Order is preserved within a list, but not
// between an order event and a trade event, for instance.
struct Recorder : BrokerListener {
    std::vector<OrderEvent> orders;
    std::vector<TradeEvent> trades;
    std::vector<SessionEvent> sessions;
    std::vector<RollEvent> rolls;
    std::vector<ExecOrderEvent> execOrders;
    void OnExecOrder(const ExecOrderEvent& e) override { execOrders.push_back(e); }
    void OnOrder(const OrderEvent& e) override { orders.push_back(e); }
    void OnTrade(const TradeEvent& e) override { trades.push_back(e); }
    void OnSession(const SessionEvent& e) override { sessions.push_back(e); }
    void OnRoll(const RollEvent& e) override { rolls.push_back(e); }
    // The statuses pushed for an order, in order (refusals left out).
    std::vector<std::string> StatusesOf(const std::string& number) const
    {
        std::vector<std::string> s;
        // Refusals stay in the orders list, so a test that wants them has to read that list
        // itself.
        for (const auto& e : orders)
            if (!e.refused && Text(e.order, step::kOrderNo) == number)
                s.push_back(Text(e.order, step::kStatus));
        return s;
    }
    void Clear()
    {
        orders.clear();
        trades.clear();
        sessions.clear();
        rolls.clear();
        execOrders.clear();
    }
};

// Wires model, clock, source and broker together and records what the broker reports. The helpers
// take the user's name and return the broker's answer as a plain value, so tests read as a
// sequence of steps.
class BrokerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(DefaultUniverse(), { { "demo", "demo", 8 }, { "other", "pw", 8 } }); }
    void TearDown() override
    {
        // The broker was given a pointer to a member of this fixture, so the listener is taken off
        // before the fixture goes away. The check covers a fixture whose broker was never made.
        if (broker)
            broker->RemoveListener(&events);
    }
    // A fresh broker over `universe` with `accounts`, at 10:00 of kDay.
    void Start(Universe universe, std::vector<AccountLogin> accounts)
    {
        // A test may call Start again with another universe. The recorder is first detached from
        // the old broker and emptied, so it holds only events of the new one.
        TearDown();
        events.Clear();
        model = std::make_shared<MarketModel>(std::move(universe), 7);
        // The clock takes its calendar from the model, so the model must exist first. 600 is the
        // minute of the day, 10 * 60 for 10:00.
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(kDay, 600));
        source = std::make_shared<ModelSource>(model, clock);
        broker = std::make_shared<Broker>(source, std::move(accounts));
        broker->AddListener(&events);
    }

    Result Insert(const std::string& user, const Json::Value& record)
    {
        // The callback writes into this local by reference, so the broker has to answer before its
        // Insert returns. Without a call the caller gets a default Result. The other helpers with
        // a callback work the same way.
        Result out;
        broker->Insert(user, record, [&](const Result& r) { out = r; });
        return out;
    }
    // An order of `volume` lots of `code` at `price` (a market order for "market").
    Result Order(const std::string& user, const std::string& code, char direction, char offset, int volume,
                 const std::string& price)
    {
        const auto c = model->GetUniverse().FindContract(code);
        // A code the universe does not know gets a fixed exchange, so the order still reaches the
        // broker and a test can look at its answer.
        const std::string exchange = c ? model->GetUniverse().FindMarket(c->market)->code : "SHFE";
        // A market order has price type "1" and no limit price field at all; any other price text
        // is sent unchanged with type "2".
        if (price == "market")
            return Insert(user, Record({ { step::kExchange, exchange }, { step::kContract, code },
                                         { step::kDirection, std::string(1, direction) },
                                         { step::kOffset, std::string(1, offset) },
                                         { step::kVolume, std::to_string(volume) }, { step::kPriceType, "1" } }));
        return Insert(user, Record({ { step::kExchange, exchange }, { step::kContract, code },
                                     { step::kDirection, std::string(1, direction) },
                                     { step::kOffset, std::string(1, offset) }, { step::kVolume, std::to_string(volume) },
                                     { step::kPriceType, "2" }, { step::kLimitPrice, price } }));
    }
    Result Cancel(const std::string& user, const std::string& number)
    {
        Result out;
        broker->Cancel(user, Record({ { step::kOrderNo, number } }), [&](const Result& r) { out = r; });
        return out;
    }
    Result Query(const std::string& user, int function, const Json::Value& record = Json::Value(Json::objectValue))
    {
        Result out;
        broker->Query(user, function, record, [&](const Result& r) { out = r; });
        return out;
    }
    Result Login(const std::string& user, const std::string& password)
    {
        Result out;
        broker->Login(user, password, [&](const Result& r) { out = r; });
        return out;
    }
    // Throws if the query returns no record, which ends the test.
    Json::Value Fund(const std::string& user) { return Query(user, step::kFund).records.at(0); }
    Json::Value Book(const std::string& user)
    {
        Json::Value book;
        // EXPECT is used because ASSERT cannot return from a function that has a value. After a
        // failed parse the caller still gets a book.
        EXPECT_TRUE(ParseUtf8Json(broker->Book(user), book));
        return book;
    }
    // The book of a contract as the broker meets it now.
    BookQuote BookNow(const std::string& code)
    {
        // The code must be in the universe and the source must have a book for it at this moment,
        // as both results are dereferenced unchecked.
        return *source->BookOf(*model->GetUniverse().FindContract(code), clock->NowMs());
    }
    // A price in price units as the order text of the contract.
    std::string PriceOf(const std::string& code, int units)
    {
        const auto c = model->GetUniverse().FindContract(code);
        char text[32];
        // The price rate is the number of price units in 1.00 of price, and the variety gives the
        // decimals. With a rate of 100 and two decimals, 12345 units become "123.45".
        std::snprintf(text, sizeof text, "%.*f", c->variety->deci, double(units) / c->priceRate);
        return text;
    }
    // In the same units PriceOf takes, so adding it to a price there moves the price by one tick.
    int TickOf(const std::string& code) { return model->GetUniverse().FindContract(code)->tickUnits; }

    std::shared_ptr<MarketModel> model;
    std::shared_ptr<MarketClock> clock;
    std::shared_ptr<ModelSource> source;
    std::shared_ptr<Broker> broker;
    // Declared last and therefore destroyed before the broker pointer above, which is why TearDown
    // has to detach it.
    Recorder events;
};

}  // namespace sim::trade::testing
