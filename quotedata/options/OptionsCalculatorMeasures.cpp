// The per-option read-outs and figures of the option calculator. Records are read under the
// options data centre's lock and copied out before any price is asked for, so no service call
// runs under the centre's lock.
#include <algorithm>
#include <mutex>
#include <optional>

#include "centres/DataCenterRegistry.h"
#include "options/OptionKinds.h"
#include "options/OptionsCalculator.h"
#include "options/OptionsDataCenter.h"
#include "optionsvc/OptionFigures.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// The market that stock-index options (group kind 112) name as their subject market.
constexpr std::int32_t IndexOptionsMarket = 2300;

// The cast gives null for a missing centre and for one of another type, so each caller tests the
// handle.
Utility::Handle<OptionsDataCenter> OptionsCentre()
{
    const DataCenterRegistry::CentreHandle centre = DataCenterRegistry::Instance().Get(DataCenterRegistry::OptionsType);
    return Utility::Handle<OptionsDataCenter>(dynamic_cast<OptionsDataCenter*>(centre.get()));
}

// Runs `read` on the option's record under the centre's lock; false without centre or record.
template <class Read>
bool ReadRecord(const STKPTR& option, Read&& read)
{
    const auto centre = OptionsCentre();
    if (!centre) return false;
    // FindOptionRecord returns a pointer into the centre's table, so the lock must span the lookup
    // and the read. The lookup takes the same lock again, which works because the mutex is
    // recursive.
    Guard guard(centre->GetLock());
    const OptionInfo* record = centre->FindOptionRecord(option);
    if (!record) return false;
    // Runs with the lock held: keep `read` to copying fields or plain arithmetic, and ask services
    // only after ReadRecord has returned.
    read(*record);
    return true;
}

// The strike as a price; a record without a price rate holds the strike as it stands.
double StrikeOf(const OptionInfo& record)
{
    const std::int32_t rate = record.PriceRate();
    // A strike of 2500 with rate 1000 gives 2.5. Without the cast the integer division would give
    // 2, and a rate of 0 must not reach the division.
    return rate == 0 ? record.StrikeValue() : static_cast<double>(record.StrikeValue()) / rate;
}

// The terms of an option and the last price of its subject: what every figure starts from.
struct Pricing {
    // -1 call, 1 put, as stored in the record.
    std::int32_t callPut { 0 };
    // Used by the leverage and premium figures; it is separate from the price rate that scales the
    // strike.
    std::int32_t divisor { 0 };
    // The strike before scaling, kept so that the percentage figures can refuse a strike of 0.
    std::int32_t strikeValue { 0 };
    double strike { 0 };
    // Not 0 in a Pricing that PricingOf has returned.
    double subjectPrice { 0 };
    // Carried along so that a figure can ask the same service for the option's own price; not null
    // once PricingOf succeeds.
    Utility::Handle<Interface::AdvanceDataSvcI> prices;
};

// Fails without the record, a subject with a MarketID, the advanced data service or a subject
// price other than 0.
std::optional<Pricing> PricingOf(const STKPTR& option)
{
    Pricing pricing;
    STKPTR subject;
    // Everything needed from the record is copied in one go, so these four values belong to the
    // same state of the record.
    const bool found = ReadRecord(option, [&](const OptionInfo& record) {
        pricing.callPut = record.CallPut();
        pricing.divisor = record.PriceDivisor();
        pricing.strikeValue = record.StrikeValue();
        pricing.strike = StrikeOf(record);
    });
    if (!found) return std::nullopt;
    // The subject is read under a separate lock, so the tables may have changed since the record
    // was copied. A subject that has gone by now is caught by the MarketID test.
    if (const auto centre = OptionsCentre()) subject = centre->GetSubjectStock(option);
    if (subject.MarketID < 0) return std::nullopt;
    pricing.prices = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!pricing.prices) return std::nullopt;
    pricing.subjectPrice = pricing.prices->GetLastPrice(subject);
    // A price of 0 is taken as no price, so no figure is worked out from it.
    if (pricing.subjectPrice == 0) return std::nullopt;
    return pricing;
}

// The option's own instrument record; null without it or the base quote data service.
std::shared_ptr<BaseItemData> InstrumentOf(const STKPTR& option)
{
    // The percentage figures use this only to test that the instrument exists; GetOptionShortName
    // also takes its price rate.
    const auto base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    return base ? base->GetItemData(option) : nullptr;
}

// Turns an optional result into the bool and `out` form of the public methods. `out` is written
// only when there is a value, which keeps the rule that a failed figure leaves it alone.
template <class T>
bool Deliver(const std::optional<T>& value, T& out)
{
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace

// Read-outs.

std::int32_t OptionsCalculator::GetCallPut(const STKPTR& option) const
{
    // The result of ReadRecord is ignored on purpose: without a record the initial 0 is the
    // answer, which is neither call nor put.
    std::int32_t callPut = 0;
    ReadRecord(option, [&](const OptionInfo& record) { callPut = record.CallPut(); });
    return callPut;
}

// The strike as stored, without the price rate: 2500 here where GetStrikePrice gives 2.5 for rate
// 1000.
std::int32_t OptionsCalculator::GetStrikeValue(const STKPTR& option) const
{
    std::int32_t strike = 0;
    ReadRecord(option, [&](const OptionInfo& record) { strike = record.StrikeValue(); });
    return strike;
}

// Goes through StrikeOf, the same conversion the figures use, so both agree on the strike.
double OptionsCalculator::GetStrikePrice(const STKPTR& option) const
{
    double strike = 0;
    ReadRecord(option, [&](const OptionInfo& record) { strike = StrikeOf(record); });
    return strike;
}

// False means either that there is no record or that its expiry is not marked as given;
// GetExpiryDate can still return a date in the second case.
bool OptionsCalculator::HasExpiryFromData(const STKPTR& option) const
{
    bool given = false;
    ReadRecord(option, [&](const OptionInfo& record) { given = record.ExpiryGiven() != 0; });
    return given;
}

// True says that a record was found, not that the data supplied the date; HasExpiryFromData
// answers that.
bool OptionsCalculator::GetExpiryDate(const STKPTR& option, VirDate& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.ExpiryDate(); });
}

// May succeed with a default date: OptionsDataCenter::SetExpiryDates resets the start to VirDate()
// for exercise style 1.
bool OptionsCalculator::GetExerciseStartDate(const STKPTR& option, VirDate& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.ExerciseStartDate(); });
}

// SetExpiryDates gives this the same date as the expiry for styles 0, 1 and 2.
bool OptionsCalculator::GetExerciseEndDate(const STKPTR& option, VirDate& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.ExerciseEndDate(); });
}

// The stored number is passed on without mapping or checking; SetExpiryDates acts on the values 0,
// 1 and 2.
bool OptionsCalculator::GetExerciseStyle(const STKPTR& option, std::int32_t& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.ExerciseStyle(); });
}

// A stored 0 is returned with true, so test the value before dividing by it.
bool OptionsCalculator::GetPriceDivisor(const STKPTR& option, std::int32_t& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.PriceDivisor(); });
}

// This and the volatility and sensitivity read-outs below hand back what the record holds; nothing
// is calculated from prices at the time of the call.
bool OptionsCalculator::GetBaseVolatility(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.BaseVolatility(); });
}

bool OptionsCalculator::GetImpliedVolatility(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.ImpliedVolatility(); });
}

bool OptionsCalculator::GetPreCloseImpliedVolatility(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.PreCloseVolatility(); });
}

// Also one of the two factors of GetEffectiveLeverage.
bool OptionsCalculator::GetDelta(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.Delta(); });
}

bool OptionsCalculator::GetGamma(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.Gamma(); });
}

bool OptionsCalculator::GetRho(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.Rho(); });
}

bool OptionsCalculator::GetTheta(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.Theta(); });
}

bool OptionsCalculator::GetVega(const STKPTR& option, double& out) const
{
    return ReadRecord(option, [&](const OptionInfo& record) { out = record.Vega(); });
}

// Figures from current prices.

bool OptionsCalculator::GetMoneyness(const STKPTR& option, std::int32_t& out) const
{
    // The scaled strike is used, so that it can be compared with the subject's price; the raw
    // value would be off by the price rate.
    const std::optional<Pricing> pricing = PricingOf(option);
    if (!pricing) return false;
    return Deliver(OptionFigures::Moneyness(pricing->subjectPrice, pricing->strike, pricing->callPut), out);
}

// The result is handed on without a lower limit; GetNonNegativeIntrinsicValue adds the floor at 0.
bool OptionsCalculator::GetIntrinsicValue(const STKPTR& option, double& out) const
{
    const std::optional<Pricing> pricing = PricingOf(option);
    if (!pricing) return false;
    return Deliver(OptionFigures::IntrinsicValue(pricing->subjectPrice, pricing->strike, pricing->callPut), out);
}

bool OptionsCalculator::GetNonNegativeIntrinsicValue(const STKPTR& option, double& out) const
{
    double value = 0;
    // Works on a local value, so `out` keeps its content when the figure cannot be given.
    if (!GetIntrinsicValue(option, value)) return false;
    // A value of -0.3 becomes 0, while 0.2 stays 0.2.
    out = std::max(0.0, value);
    return true;
}

bool OptionsCalculator::GetTimeValue(const STKPTR& option, double& out) const
{
    const std::optional<Pricing> pricing = PricingOf(option);
    if (!pricing) return false;
    // PricingOf has checked the subject's price but not this one. It goes to OptionFigures as it
    // is, and an empty result there becomes false.
    const double optionPrice = pricing->prices->GetLastPrice(option);
    return Deliver(OptionFigures::TimeValue(pricing->subjectPrice, pricing->strike, pricing->callPut, optionPrice),
                   out);
}

// Takes the divisor and both prices; strike and call/put side play no part.
bool OptionsCalculator::GetLeverage(const STKPTR& option, double& out) const
{
    const std::optional<Pricing> pricing = PricingOf(option);
    if (!pricing) return false;
    const double optionPrice = pricing->prices->GetLastPrice(option);
    return Deliver(OptionFigures::Leverage(pricing->subjectPrice, pricing->divisor, optionPrice), out);
}

bool OptionsCalculator::GetEffectiveLeverage(const STKPTR& option, double& out) const
{
    double leverage = 0;
    double delta = 0;
    // Both inputs are fetched into locals before `out` is written. They come from separate reads,
    // so a refresh in between can pair a new delta with the earlier leverage.
    if (!GetLeverage(option, leverage) || !GetDelta(option, delta)) return false;
    // A leverage of 20 with a delta of 0.5 gives 10; the sign of the delta carries over.
    out = leverage * delta;
    return true;
}

bool OptionsCalculator::GetMoneynessPercent(const STKPTR& option, double& out) const
{
    const std::optional<Pricing> pricing = PricingOf(option);
    // The order matters: `pricing` must be known to hold a value before its strike is read. The
    // instrument is needed only to exist, as no field of it enters the figure.
    if (!pricing || pricing->strikeValue == 0 || !InstrumentOf(option)) return false;
    return Deliver(OptionFigures::MoneynessPercent(pricing->subjectPrice, pricing->strike, pricing->callPut), out);
}

bool OptionsCalculator::GetPremiumPercent(const STKPTR& option, double& out) const
{
    const std::optional<Pricing> pricing = PricingOf(option);
    // The same conditions as for GetMoneynessPercent, tested before the option's price is asked
    // for.
    if (!pricing || pricing->strikeValue == 0 || !InstrumentOf(option)) return false;
    const double optionPrice = pricing->prices->GetLastPrice(option);
    return Deliver(OptionFigures::PremiumPercent(pricing->subjectPrice, pricing->strike, pricing->callPut,
                                                 pricing->divisor, optionPrice),
                   out);
}

// Names, series and tests.

std::int32_t OptionsCalculator::GetSubjectMarket(const STKPTR& option) const
{
    // The empty reader makes this a plain test that the option has a record.
    if (!ReadRecord(option, [](const OptionInfo&) {})) return 0;
    const auto base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return 0;
    const std::shared_ptr<BaseItemData> item = base->GetItemData(option);
    if (!item) return 0;
    // The kind comes from the group of the option's own instrument, not from the record that
    // GetOptionShortName reads it from.
    const std::int32_t kind = base->GetGroup(item->MarketID, item->GroupID).Flag;
    // Index options get a fixed market without a look at their subject.
    if (kind == OptionKinds::IndexOptions) return IndexOptionsMarket;
    // For kinds other than index and futures options the answer is 0, the same as for a missing
    // record, service or instrument.
    if (kind != OptionKinds::FuturesOptions) return 0;
    const auto centre = OptionsCentre();
    const STKPTR subject = centre ? centre->GetSubjectStock(option) : STKPTR();
    // The record keeps a market in 16 bits; so does this answer.
    return subject.MarketID < 0 ? 0 : static_cast<std::int16_t>(subject.MarketID);
}

std::wstring OptionsCalculator::GetOptionShortName(const STKPTR& option) const
{
    // Filled under the lock and used after it is released, since the instrument is then asked from
    // another service.
    std::int32_t kind = 0;
    std::int32_t strike = 0;
    std::int32_t callPut = 0;
    std::wstring underlying;
    const bool found = ReadRecord(option, [&](const OptionInfo& record) {
        kind = record.Kind();
        strike = record.StrikeValue();
        callPut = record.CallPut();
        underlying = record.UnderlyingCode;
    });
    if (!found) return {};
    const std::shared_ptr<BaseItemData> item = InstrumentOf(option);
    if (!item) return {};
    // The strike goes in unscaled together with the instrument's price rate, so it must not be
    // converted with StrikeOf first.
    return OptionFigures::ShortName(kind, underlying, strike, item->PriceRate, callPut);
}

std::wstring OptionsCalculator::GetSeriesKey(const STKPTR& option) const
{
    // Copies the series text held in the record; OptionsDataCenter::GetSeriesKeyOfOption instead
    // searches the series tables.
    std::wstring series;
    ReadRecord(option, [&](const OptionInfo& record) { series = record.SeriesText; });
    return series;
}

bool OptionsCalculator::GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, VirDate& out) const
{
    const auto centre = OptionsCentre();
    if (!centre) return false;
    // One lock spans the list and the lookups, so the options and their records come from the same
    // state of the tables and the record pointers stay valid.
    Guard guard(centre->GetLock());
    const OptionsDataCenter::StockList options = centre->GetSeriesOptionsOf(group, month);
    // Also protects options.front() below, which needs at least one element.
    if (options.empty()) return false;
    for (const STKPTR& option : options) {
        const OptionInfo* record = centre->FindOptionRecord(option);
        // A date marked as given wins over the others: if only the second of three options has
        // one, the second's date is returned.
        if (record && record->ExpiryGiven() != 0) {
            out = record->ExpiryDate();
            return true;
        }
    }
    // No option has a given date, so the date stored for the first one stands in for the series.
    const OptionInfo* first = centre->FindOptionRecord(options.front());
    if (!first) return false;
    out = first->ExpiryDate();
    return true;
}

bool OptionsCalculator::IsExerciseDate(const STKPTR& option, const VirDate& date) const
{
    bool exercisable = false;
    // The test runs on the record's own dates under the lock, so style, start and end belong
    // together. Without a record the answer stays false.
    ReadRecord(option, [&](const OptionInfo& record) {
        exercisable = OptionFigures::IsExerciseDate(record.ExerciseStyle(), record.ExerciseStartDate(),
                                                    record.ExerciseEndDate(), date);
    });
    return exercisable;
}

bool OptionsCalculator::IsOptionMarket(std::int32_t marketId) const { return OptionKinds::IsOptionMarketId(marketId); }

bool OptionsCalculator::HasSubjectsInMarket(std::int32_t marketId) const
{
    const auto centre = OptionsCentre();
    // No lock is taken here because the centre's method takes it; a missing centre reads as no
    // subjects.
    return centre && centre->HasSubjectsInMarket(marketId);
}

}  // namespace Veko
