// The implied volatilities and measures the options data centre stores when quotes of an option
// or of its subject arrive.
#include <iterator>
#include <mutex>

#include "sdk/quote/OptionFormulas.h"
#include "options/OptionKinds.h"
#include "options/OptionsCalculator.h"
#include "options/OptionsDataCenter.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// Prices and volatilities at or below this are no value.
constexpr double Epsilon = 2.220446049250313e-16;
// Model codes handed to CalcImpliedVolatility and CalcSensitivities; PrepareValuation picks this
// one for StockOptions and Black76 for every other kind.
constexpr int BlackScholes = 0;
constexpr int Black76 = 1;

}  // namespace

// The services a refresh needs, looked up once per refresh.
class OptionsDataCenter::ValuationServices {
public:
    // All three services are looked up here by name; any that is not found leaves its member
    // empty, which Complete() reports, so nothing is dereferenced before that test.
    explicit ValuationServices(const OptionsDataCenter& centre)
        : calculator(centre.Calculator()),
          base(Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()),
          prices(Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()),
          calendar(Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">())
    {
    }
    bool Complete() const { return calculator && base && prices && calendar; }

    const OptionsCalculator* calculator;
    Utility::Handle<Interface::BaseQuoteDataSvcI> base;
    Utility::Handle<Interface::AdvanceDataSvcI> prices;
    Utility::Handle<Interface::TimeServiceI> calendar;
};

// The inputs of one calculation. record and subject point into the stored entry rather than
// copying it, so a Valuation is only usable while m_lock is held and the entry stays in
// m_optionRecords.
struct OptionsDataCenter::Valuation {
    OptionInfo* record { nullptr };
    const STKPTR* subject { nullptr };
    bool isPut { false };
    int model { Black76 };
    double strike { 0 };
    double rate { 0 };
    // The record's base volatility. It goes into the implied volatility calculation and is also
    // the volatility at which ComputeGreeks takes the measures; the implied volatility is not used
    // for them.
    double sigma0 { 0 };
    double years { 0 };

    // The implied volatility at the given prices; false when a price or input is no value.
    bool ImpliedVolatility(double subjectPrice, double optionPrice, double& out) const
    {
        // out is left untouched on false, so callers keep the volatility already stored in the
        // record. A strike of 0, which PrepareValuation sets when the price rate is 0, ends here
        // too.
        if (sigma0 <= Epsilon || subjectPrice <= Epsilon || optionPrice <= Epsilon || strike <= Epsilon) return false;
        out = CalcImpliedVolatility(isPut, model, subjectPrice, strike, sigma0, rate, years, optionPrice);
        return true;
    }
};

bool OptionsDataCenter::PrepareValuation(const ValuationServices& services, const STKPTR& option,
                                         Valuation& valuation)
{
    return PrepareValuation(services, option, FindRecordEntry(option), valuation);
}

// Takes an entry that is already found, so the loop over a subject's options does not search
// twice. A null entry or a negative subject market gives false, and the valuation must not be used
// then.
bool OptionsDataCenter::PrepareValuation(const ValuationServices& services, const STKPTR& option, RecordEntry* entry,
                                         Valuation& valuation)
{
    if (!services.Complete()) return false;
    if (!entry || entry->subject.MarketID < 0) return false;
    valuation.record = &entry->info;
    valuation.subject = &entry->subject;
    const OptionInfo& record = *valuation.record;
    // Calls are stored as -1 and puts as 1, so the sign decides; a record still holding the
    // default 0 would count as a put.
    valuation.isPut = record.CallPut() >= 0;
    valuation.model = record.Kind() == OptionKinds::StockOptions ? BlackScholes : Black76;
    // A strike value of 2500 at a price rate of 1000 gives 2.5. The rate is tested first because a
    // record may still hold 0 there.
    valuation.strike = record.PriceRate() != 0 ? static_cast<double>(record.StrikeValue()) / record.PriceRate() : 0.0;
    // The rate is kept in percent: 3 becomes 0.03.
    valuation.rate = m_riskFreeRate / 100;
    valuation.sigma0 = record.BaseVolatility();
    const std::int32_t days =
        services.calendar->DaysBetween365(services.calendar->GetMarketDate(option), record.ExpiryDate());
    // One day is added, so a day count of 0 still gives 1/365 of a year instead of no time at all;
    // a count of 29 gives 30/365.
    valuation.years = (days + 1) / 365.0;
    return true;
}

// Only writes the five measures. Setting MeasuresComputed is left to the caller, which
// RefreshOptionAnalytics relies on to decide whether they are due.
void OptionsDataCenter::ComputeGreeks(OptionInfo& record, const Valuation& valuation, double subjectPrice)
{
    // Gamma and vega are 0 for a subject price of 0 or below, as the sensitivities give.
    const OptionSensitivities measures = CalcSensitivities(valuation.isPut, valuation.model, subjectPrice, valuation.strike,
                                                           valuation.sigma0, valuation.rate, valuation.years);
    record.SetDelta(measures.delta);
    record.SetTheta(measures.theta);
    record.SetRho(measures.rho);
    record.SetGamma(measures.gamma);
    record.SetVega(measures.vega);
}

// Run for a quote of the option itself. The implied volatility is renewed each time, but the
// measures only while the record is not yet marked: they do not depend on the option's price, and
// RefreshSubjectOptions renews them when the subject moves.
void OptionsDataCenter::RefreshOptionAnalytics(const STKPTR& option)
{
    Guard guard(m_lock);
    const ValuationServices services(*this);
    Valuation valuation;
    if (!PrepareValuation(services, option, valuation)) return;
    const double subjectPrice = services.prices->GetLastPrice(*valuation.subject);
    const double optionPrice = services.prices->GetLastPrice(option);
    double volatility = 0;
    if (!valuation.ImpliedVolatility(subjectPrice, optionPrice, volatility)) return;
    valuation.record->SetImpliedVolatility(volatility);
    if (valuation.record->MeasuresComputed()) return;
    ComputeGreeks(*valuation.record, valuation, subjectPrice);
    valuation.record->SetMeasuresComputed(true);
}

// Run for a quote of the subject, whose price enters both the volatility and the measures, so both
// are recomputed for each option whatever MeasuresComputed says.
void OptionsDataCenter::RefreshSubjectOptions(const STKPTR& subject, const StockSet& options)
{
    Guard guard(m_lock);
    if (!m_subjectOptions.contains(subject)) return;
    const ValuationServices services(*this);
    if (!services.Complete()) return;
    // Read once, so all options in this pass are valued against the same subject price.
    const double subjectPrice = services.prices->GetLastPrice(subject);
    auto previous = m_optionRecords.end();
    for (const STKPTR& option : options) {
        // A subject's options mostly follow one another in the records as in the set: the
        // record after the previous one is tried before a search.
        auto found = previous == m_optionRecords.end() ? previous : std::next(previous);
        // The end test must come before the key comparison, since std::next may yield end(). With
        // records A, B, D and options A, B, D, only A is searched for; with options A, D the guess
        // B fails and D is searched.
        if (found == m_optionRecords.end() || found->first != option) found = m_optionRecords.find(option);
        if (found == m_optionRecords.end()) continue;
        previous = found;
        Valuation valuation;
        // The set comes from the caller, so an option recorded under another subject is skipped.
        // The order matters: valuation.subject is null until PrepareValuation has succeeded.
        if (!PrepareValuation(services, option, &found->second, valuation) || *valuation.subject != subject) continue;
        const double optionPrice = services.prices->GetLastPrice(option);
        double volatility = 0;
        // An option without a usable price keeps its earlier volatility and measures, and the pass
        // goes on with the next one.
        if (!valuation.ImpliedVolatility(subjectPrice, optionPrice, volatility)) continue;
        valuation.record->SetImpliedVolatility(volatility);
        ComputeGreeks(*valuation.record, valuation, subjectPrice);
        valuation.record->SetMeasuresComputed(true);
    }
}

// Same calculation on the previous closing prices of both instruments. Only the pre-close
// volatility is written; the live volatility, the measures and their flag stay as they are, and a
// missing price leaves the record unchanged.
void OptionsDataCenter::RefreshPreCloseVolatility(const STKPTR& option)
{
    Guard guard(m_lock);
    const ValuationServices services(*this);
    Valuation valuation;
    if (!PrepareValuation(services, option, valuation)) return;
    double subjectPrice = 0;
    double optionPrice = 0;
    if (!services.prices->GetPreClosePrice(*valuation.subject, subjectPrice) ||
        !services.prices->GetPreClosePrice(option, optionPrice)) {
        return;
    }
    double volatility = 0;
    if (valuation.ImpliedVolatility(subjectPrice, optionPrice, volatility)) {
        valuation.record->SetPreCloseVolatility(volatility);
    }
}

}  // namespace Veko
