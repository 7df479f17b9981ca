#include "trade/model_source.h"

#include <algorithm>

namespace sim::trade {

using namespace sim::market;

ModelSource::ModelSource(std::shared_ptr<MarketModel> model, std::shared_ptr<MarketClock> clock)
    : m_model(std::move(model)), m_clock(std::move(clock))
{
}

int ModelSource::TradingDay(int marketId, std::int64_t nowMs)
{
    const int day = MarketTradingDay(*m_model, marketId, nowMs);
    const auto forced = m_rolledTo.find(marketId);
    return forced != m_rolledTo.end() ? std::max(day, forced->second) : day;
}

std::optional<BookQuote> ModelSource::BookOf(const Contract& contract, std::int64_t nowMs)
{
    const int day = TradingDay(contract.market, nowMs);
    const auto values = m_model->Day(contract.code, day);
    if (!values)
        return std::nullopt;
    BookQuote book;
    book.tradingDay = day;
    book.upperLimit = values->upperLimit;
    book.lowerLimit = values->lowerLimit;
    book.prevSettlement = values->prevSettlement;
    const auto key = std::make_pair(contract.code, day);
    auto found = m_cursors.find(key);
    if (found == m_cursors.end() || found->second.IsPast(nowMs)) {
        auto fresh = DayCursor::Start(*m_model, contract.code, day);
        if (!fresh)
            return std::nullopt;
        // Days past are done with: a cursor per contract and day that is traded.
        std::erase_if(m_cursors, [&](const auto& entry) { return entry.first.first == contract.code; });
        found = m_cursors.emplace(key, std::move(*fresh)).first;
    }
    DayCursor& cursor = found->second;
    cursor.MoveTo(nowMs);
    if (cursor.hasCurrent) {
        const Tick& t = cursor.current;
        book.hasTick = true;
        book.tickMs = t.timeMs;
        book.last = t.price;
        book.lastVolume = t.lastVolume;
        book.volume = t.volume;
        book.openInterest = t.openInterest;
        book.bid = t.bid;
        book.bidVolume = t.bidVolume;
        book.ask = t.ask;
        book.askVolume = t.askVolume;
    }
    if (const auto terms = OptionTermsOf(contract))
        FollowUnderlying(book, contract, *terms, nowMs);
    if (const auto fixed = m_fixed.find(contract.code); fixed != m_fixed.end()) {
        // The day may have rolled since: the new day's limits hold.
        book.hasTick = true;
        book.last = std::clamp(fixed->second, book.lowerLimit, book.upperLimit);
        BookAround(book.bid, book.bidVolume, book.ask, book.askVolume, book.last, contract.tickUnits,
                   book.lowerLimit, book.upperLimit);
    }
    return book;
}

void ModelSource::FollowUnderlying(BookQuote& book, const Contract& option, const OptionTerms& terms,
                                   std::int64_t nowMs)
{
    const auto underlying = m_model->GetUniverse().FindContract(terms.underlying);
    const auto u = underlying ? BookOf(*underlying, nowMs) : std::nullopt;
    const OptionPricer pricer(option, terms, underlying ? *underlying : option, book.tradingDay);
    const OptionLimits limits = u ? pricer.Limits(u->prevSettlement, u->upperLimit - u->prevSettlement) : OptionLimits {};
    book.prevSettlement = limits.settlement;
    book.upperLimit = limits.upper;
    book.lowerLimit = limits.lower;
    if (!u || !u->hasTick || u->last <= 0) {
        // No price of the underlying yet: none of the option either.
        book.hasTick = false;
        book.last = 0;
        book.bid = book.bidVolume = book.ask = book.askVolume = {};
        return;
    }
    book.hasTick = true;
    book.tickMs = std::max(book.tickMs, u->tickMs);
    book.last = OptionPricer::Within(pricer.PriceUnits(u->last), limits);
    BookAround(book.bid, book.bidVolume, book.ask, book.askVolume, book.last, option.tickUnits, book.lowerLimit,
               book.upperLimit);
}

std::string ModelSource::FixPrice(const std::string& code, const std::string& price)
{
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract)
        return "unknown code " + code;
    if (price == "model") {
        m_fixed.erase(code);
        return {};
    }
    std::string why;
    const auto units = PriceUnitsOnGrid(*contract, price, &why);
    if (!units)
        return why;
    const auto book = BookOf(*contract, NowMs());
    if (!book)
        return "no trading day for " + code;
    if (*units < book->lowerLimit || *units > book->upperLimit)
        return "outside the day's limits " + std::to_string(book->lowerLimit) + " to " +
               std::to_string(book->upperLimit) + " (price units)";
    m_fixed[code] = *units;
    return {};
}

std::string ModelSource::FixLimit(const std::string& code, bool up)
{
    const auto contract = m_model->GetUniverse().FindContract(code);
    if (!contract)
        return "unknown code " + code;
    const auto book = BookOf(*contract, NowMs());
    if (!book)
        return "no trading day for " + code;
    m_fixed[code] = up ? book->upperLimit : book->lowerLimit;
    return {};
}

void ModelSource::Roll()
{
    const std::int64_t now = NowMs();
    for (const Market& m : m_model->GetUniverse().markets)
        m_rolledTo[m.id] = m_model->GetCalendar().NextTradingDay(TradingDay(m.id, now));
}

}  // namespace sim::trade
