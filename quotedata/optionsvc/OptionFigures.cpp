/*
 * Works out an option's figures by plain arithmetic on the values passed in, keeping no state and
 * taking no lock. The functions that return an optional test their inputs first and give no value
 * instead of dividing by zero. Moneyness and TimeValue both build on IntrinsicValue, so its tests
 * and its sign rule carry over to them.
 */
#include "optionsvc/OptionFigures.h"

#include <algorithm>

namespace Veko::OptionFigures {
namespace {

// Only this kind gets the code prefix in ShortName; kind 152, also on stock indices, is named by
// side and strike alone.
constexpr std::int32_t StockIndexKind = 112;

// Rejects every value other than -1 and 1, not just 0, so code after this test may treat "not
// Call" as a put.
bool HasSide(std::int32_t callPut) { return callPut == Call || callPut == Put; }

}  // namespace

std::optional<double> IntrinsicValue(double subjectPrice, double strike, std::int32_t callPut)
{
    if (!HasSide(callPut) || subjectPrice == 0) return std::nullopt;
    return callPut == Call ? subjectPrice - strike : strike - subjectPrice;
}

std::optional<std::int32_t> Moneyness(double subjectPrice, double strike, std::int32_t callPut)
{
    const std::optional<double> value = IntrinsicValue(subjectPrice, strike, callPut);
    if (!value) return std::nullopt;
    // Zero needs exact equality of the two doubles; the smallest difference already counts as in
    // or out of the money.
    return *value > 0 ? 1 : (*value < 0 ? -1 : 0);
}

std::optional<double> TimeValue(double subjectPrice, double strike, std::int32_t callPut, double optionPrice)
{
    const std::optional<double> value = IntrinsicValue(subjectPrice, strike, callPut);
    if (!value || optionPrice == 0) return std::nullopt;
    // The inner max makes an out-of-the-money option all time value: call S 100, K 105, price 2
    // gives 2. The outer one covers a price below intrinsic value: S 110, K 105, price 4 gives 0,
    // not -1.
    return std::max(0.0, optionPrice - std::max(0.0, *value));
}

std::optional<double> Leverage(double subjectPrice, std::int32_t divisor, double optionPrice)
{
    if (subjectPrice == 0 || divisor == 0 || optionPrice == 0) return std::nullopt;
    return subjectPrice / (divisor * optionPrice);
}

std::optional<double> MoneynessPercent(double subjectPrice, double strike, std::int32_t callPut)
{
    if (!HasSide(callPut) || subjectPrice == 0) return std::nullopt;
    // Positive while the strike is still to be reached, negative once in the money: call S 100, K
    // 105 gives 5 percent, the put -5.
    const double gap = callPut == Call ? strike - subjectPrice : subjectPrice - strike;
    return gap / subjectPrice * 100;
}

std::optional<double> PremiumPercent(double subjectPrice, double strike, std::int32_t callPut,
                                     std::int32_t divisor, double optionPrice)
{
    if (!HasSide(callPut) || subjectPrice == 0 || divisor == 0 || optionPrice == 0) return std::nullopt;
    const double premium = optionPrice / divisor;
    // With S 100, K 105, price 20 and divisor 10 the premium is 2: the call gives (107 / 100 - 1)
    // x 100 = 7, the put (1 - 103 / 100) x 100 = -3.
    if (callPut == Call) return ((premium + strike) / subjectPrice - 1) * 100;
    return (1 - (strike - premium) / subjectPrice) * 100;
}

// The strike is divided as integers, so a fraction is dropped: 2550 at rate 1000 is named 2.
std::wstring ShortName(std::int32_t kind, const std::wstring& underlyingCode, std::int32_t strikeInteger,
                       std::int32_t priceRate, std::int32_t callPut)
{
    if (!HasSide(callPut)) return {};
    // 64 bits, so that a rate of -1 cannot overflow the lowest strike.
    const std::int64_t units = priceRate == 0 ? strikeInteger : std::int64_t { strikeInteger } / priceRate;
    std::wstring name;
    if (kind == StockIndexKind) {
        // A code shorter than two characters is taken whole; without the min the start position
        // would wrap below zero and substr would throw.
        const std::size_t tail = std::min<std::size_t>(2, underlyingCode.size());
        name = underlyingCode.substr(underlyingCode.size() - tail);
    }
    name += callPut == Call ? L'C' : L'P';
    return name + std::to_wstring(units);
}

bool IsExerciseDate(std::int32_t style, const Utility::VirDate& start, const Utility::VirDate& end,
                    const Utility::VirDate& date)
{
    // The time of day and the end date play no part for this style.
    if (style == 0) return date.Year == start.Year && date.Month == start.Month && date.Day == start.Day;
    if (style == 1 || style == 2) return start <= date && date <= end;
    return false;
}

}  // namespace Veko::OptionFigures
