// The trade simulator's market when it runs on its own (`vksim trade`): the market model's
// ticks at the clock's time, with fixed prices and the roll kept here.
//
// Threads: called only under the broker's lock; no lock of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "market/clock.h"
#include "market/live.h"
#include "market/model.h"
#include "market/option_chain.h"
#include "trade/market_source.h"

namespace sim::trade {

class ModelSource : public MarketSource {
public:
    ModelSource(std::shared_ptr<market::MarketModel> model, std::shared_ptr<market::MarketClock> clock);

    const market::Universe& GetUniverse() const override { return m_model->GetUniverse(); }
    const market::Calendar& GetCalendar() const override { return m_model->GetCalendar(); }
    std::int64_t NowMs() const override { return m_clock->NowMs(); }
    int TradingDay(int marketId, std::int64_t nowMs) override;
    std::optional<BookQuote> BookOf(const market::Contract& contract, std::int64_t nowMs) override;
    std::string FixPrice(const std::string& code, const std::string& price) override;
    std::string FixLimit(const std::string& code, bool up) override;
    void Roll() override;

private:
    // An option that follows its underlying takes its prices, limits and book from the
    // underlying's book (option_chain.h); the depths stay the model's.
    void FollowUnderlying(BookQuote& book, const market::Contract& option, const market::OptionTerms& terms,
                          std::int64_t nowMs);

    std::shared_ptr<market::MarketModel> m_model;
    std::shared_ptr<market::MarketClock> m_clock;
    std::map<std::pair<std::string, int>, market::DayCursor> m_cursors;
    std::map<std::string, int> m_fixed;    // code -> last price in price units
    std::map<int, int> m_rolledTo;         // market -> forced trading day
};

}  // namespace sim::trade
