// The trade simulator's market under `vksim quote --trade-port`: the quote simulator's own
// quotes, so that the broker fills at the prices the terminal is shown, and its roll and fixed
// prices.
//
// Threads: any; the quote simulator guards itself.
#pragma once

#include <memory>

#include "market/clock.h"
#include "market/model.h"
#include "quote/quote_sim.h"
#include "trade/market_source.h"

namespace sim::quote {

class QuoteSimSource : public trade::MarketSource {
public:
    QuoteSimSource(QuoteSim& sim, std::shared_ptr<market::MarketModel> model, std::shared_ptr<market::MarketClock> clock)
        : m_sim(sim), m_model(std::move(model)), m_clock(std::move(clock))
    {
    }

    const market::Universe& GetUniverse() const override { return m_model->GetUniverse(); }
    const market::Calendar& GetCalendar() const override { return m_model->GetCalendar(); }
    std::int64_t NowMs() const override { return m_clock->NowMs(); }
    int TradingDay(int marketId, std::int64_t nowMs) override { return m_sim.StateOf(marketId, nowMs).tradingDay; }
    std::optional<trade::BookQuote> BookOf(const market::Contract& contract, std::int64_t nowMs) override
    {
        return m_sim.TradeBookOf(contract, nowMs);
    }
    std::string FixPrice(const std::string& code, const std::string& price) override
    {
        return m_sim.FixPrice(code, price);
    }
    std::string FixLimit(const std::string& code, bool up) override { return m_sim.FixLimit(code, up); }
    void Roll() override { m_sim.RollNow(); }

private:
    QuoteSim& m_sim;
    std::shared_ptr<market::MarketModel> m_model;
    std::shared_ptr<market::MarketClock> m_clock;
};

}  // namespace sim::quote
