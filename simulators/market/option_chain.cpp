#include "market/option_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "market/calendar.h"
#include "sdk/quote/OptionFormulas.h"

namespace sim::market {
namespace {

constexpr const char* kChainVariety = "auo";
constexpr const char* kUnderlyingVariety = "au";
constexpr int kFuturesModel = 1;
constexpr double kDaysAYear = 365;

// The 25th of the month before the underlying's month (yymm read from its code).
int ExpiryBefore(const std::string& underlying)
{
    const std::size_t digit = underlying.find_first_of("0123456789");
    const int yymm = digit == std::string::npos ? 0 : std::atoi(underlying.c_str() + digit);
    int year = 2000 + yymm / 100, month = yymm % 100 - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    return year * 10000 + month * 100 + 25;
}

std::string StrikeText(int strike)
{
    return std::to_string(strike);
}

const double* NumberOf(const std::map<int, std::variant<double, std::string>>& fields, int id)
{
    const auto found = fields.find(id);
    return found == fields.end() ? nullptr : std::get_if<double>(&found->second);
}

}  // namespace

std::optional<std::string> AddOptionChain(Universe& u)
{
    const auto au = std::find_if(u.varieties.begin(), u.varieties.end(),
                                 [](const Variety& v) { return v.code == kUnderlyingVariety && IsDatedFlag(v.group.flag); });
    if (au == u.varieties.end())
        return std::string("options: no au variety for the option chain");
    for (const char* month : kChainUnderlyings)
        if (std::find(au->contracts.begin(), au->contracts.end(), month) == au->contracts.end())
            return std::string("options: au lacks ") + month + ", an underlying of the option chain";
    const Market* market = u.FindMarket(au->market);
    if (!market)
        return std::string("options: no market ") + std::to_string(au->market) + " for au";

    Variety chain;
    chain.code = kChainVariety;
    chain.name = au->name + "期权";
    chain.market = au->market;
    chain.tick = au->tick;
    chain.multiplier = au->multiplier;
    chain.deci = au->deci;
    chain.limitPercent = 10;
    // The model's walk gives the volumes only; the prices come from the underlying.
    chain.basePrice = au->tick * 1000;
    chain.group.flag = kFlagOption;
    chain.group.askBidCount = 5;
    chain.group.sessions = au->group.sessions;
    chain.pricedFromUnderlying = true;
    const std::string family = au->name.empty() ? au->code : au->name;
    for (const char* underlying : kChainUnderlyings) {
        const std::string month = std::string(underlying).substr(au->code.size());
        for (int strike : kChainStrikes)
            for (int put = 0; put < 2; ++put) {
                if (put && strike == kChainStrikes[std::size(kChainStrikes) - 1] && month == "2706")
                    continue;
                const std::string code = underlying + std::string(put ? "P" : "C") + StrikeText(strike);
                chain.contracts.push_back(code);
                chain.contractNames[code] = family + month + (put ? "沽" : "购") + StrikeText(strike);
                chain.baseData[code] = { { 3001, std::string(underlying) + "." + market->code },
                                         { 3003, 0.0 },
                                         { 3004, double(strike) },
                                         { 3005, double(ExpiryBefore(underlying)) },
                                         { 3006, 100.0 },
                                         { 3007, double(put) },
                                         { 6, kChainSigma } };
            }
    }
    // The panels' au options (or a chain a universe file brought) give way.
    std::erase_if(u.varieties, [](const Variety& v) { return v.code == kChainVariety && v.group.flag == kFlagOption; });
    int group = 0;
    for (const Variety& v : u.varieties)
        group = std::max(group, v.group.id);
    chain.group.id = group + 1;
    u.varieties.push_back(std::move(chain));
    u.Reindex();
    if (const auto fault = CheckUniverse(u))
        return "options: " + *fault;
    return std::nullopt;
}

std::optional<OptionTerms> OptionTermsOf(const Contract& contract)
{
    if (!contract.variety || !contract.variety->pricedFromUnderlying)
        return std::nullopt;
    const auto found = contract.variety->baseData.find(contract.code);
    if (found == contract.variety->baseData.end())
        return std::nullopt;
    const auto& fields = found->second;
    const auto subject = fields.find(3001);
    const std::string* text = subject == fields.end() ? nullptr : std::get_if<std::string>(&subject->second);
    const double* strike = NumberOf(fields, 3004);
    if (!text || text->empty() || !strike || !(*strike > 0))
        return std::nullopt;
    OptionTerms terms;
    terms.underlying = text->substr(0, text->find('.'));
    terms.strike = *strike;
    if (const double* side = NumberOf(fields, 3007))
        terms.put = *side == 1;
    if (const double* expiry = NumberOf(fields, 3005); expiry && IsValidDate(int(*expiry)))
        terms.expiry = int(*expiry);
    if (const double* sigma = NumberOf(fields, 6); sigma && std::isfinite(*sigma))
        terms.sigma = *sigma;
    return terms;
}

OptionPricer::OptionPricer(const Contract& option, const OptionTerms& terms, const Contract& underlying,
                           int tradingDay)
    : m_option(option), m_terms(terms), m_underlying(underlying)
{
    if (terms.expiry > 0 && IsValidDate(tradingDay))
        m_years = double(DayNumber(terms.expiry) - DayNumber(tradingDay)) / kDaysAYear;
}

int OptionPricer::PriceUnits(int underlyingUnits) const
{
    if (underlyingUnits <= 0)
        return 0;
    const double S = double(underlyingUnits) / m_underlying.priceRate;
    const double K = m_terms.strike;
    double value = -1;
    if (m_years > 0 && m_terms.sigma > 0)
        value = Veko::OptionTheoreticalPrice(m_terms.put, kFuturesModel, S, K, m_terms.sigma, kChainRate, m_years);
    if (!(value >= 0))
        value = std::max(0.0, m_terms.put ? K - S : S - K);
    const int tick = m_option.tickUnits;
    const long long ticks = std::llround(value * m_option.priceRate / tick);
    return int(std::max(1LL, std::min(ticks, 1000000000LL / tick))) * tick;
}

OptionLimits OptionPricer::Limits(int underlyingSettlement, int underlyingLimit) const
{
    OptionLimits limits;
    const int tick = m_option.tickUnits;
    limits.settlement = PriceUnits(underlyingSettlement);
    if (limits.settlement == 0)
        limits.settlement = tick;
    // The limit amount in the option's units, on its tick.
    const double amount = double(std::max(0, underlyingLimit)) / m_underlying.priceRate * m_option.priceRate;
    const int span = std::max(tick, int(amount / tick) * tick);
    limits.upper = limits.settlement + span;
    limits.lower = std::max(tick, limits.settlement - span);
    return limits;
}

int OptionPricer::Within(int units, const OptionLimits& limits)
{
    return units == 0 ? 0 : std::clamp(units, limits.lower, limits.upper);
}

}  // namespace sim::market
