// The options data service's option calculations: each goes one-to-one to the options
// calculator, and answers false (output untouched), 0 or "" without it.
#include "centres/CalculatorRegistry.h"
#include "options/OptionsCalculator.h"
#include "optionsvc/OptionsDataSvc.h"

namespace Veko {

// Looks the calculator up on each call and keeps no copy, so each operation below works with what
// the registry gives at that moment. The pointer is used within the call and is not deleted here.
OptionsCalculator* OptionsDataSvc::OptionsCalc()
{
    // The cast gives null both for a null lookup and for an object of another class, so one test
    // in each caller covers both cases.
    return dynamic_cast<OptionsCalculator*>(m_calculators.Get(CalculatorRegistry::OptionsType));
}

// A 0 may come from the fallback and not from the calculator, and the caller cannot tell which.
std::int32_t OptionsDataSvc::GetCallPut(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetCallPut(option) : 0;
}

// The integer strike has its own calculator method; it is not converted here from the double that
// GetStrikePrice returns.
std::int32_t OptionsDataSvc::GetStrikeValue(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetStrikeValue(option) : 0;
}

double OptionsDataSvc::GetStrikePrice(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetStrikePrice(option) : 0;
}

// The reference goes straight through, so the calculator writes into the caller's variable. The &&
// keeps a null pointer from being followed, and out has a meaning only after a true result.
bool OptionsDataSvc::GetExpiryDate(const STKPTR& option, Utility::VirDate& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetExpiryDate(option, out);
}

// The start and end of the exercise period are separate calls with separate results, so a caller
// that needs both must check both.
bool OptionsDataSvc::GetExerciseStartDate(const STKPTR& option, Utility::VirDate& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetExerciseStartDate(option, out);
}

bool OptionsDataSvc::GetExerciseEndDate(const STKPTR& option, Utility::VirDate& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetExerciseEndDate(option, out);
}

// The bool is the sign of failure here, not any particular value of out.
bool OptionsDataSvc::GetExerciseStyle(const STKPTR& option, std::int32_t& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetExerciseStyle(option, out);
}

// A caller that divides by out must check the result first: a variable set to 0 before a failed
// call is still 0 after it.
bool OptionsDataSvc::GetPriceDivisor(const STKPTR& option, std::int32_t& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetPriceDivisor(option, out);
}

// Gives an integer, while GetMoneynessPercent gives a double from another calculator method;
// neither is derived from the other here.
bool OptionsDataSvc::GetMoneyness(const STKPTR& option, std::int32_t& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetMoneyness(option, out);
}

// Unlike its neighbours this returns the value itself, so 0 has to be treated as no market found.
std::int32_t OptionsDataSvc::GetSubjectMarket(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetSubjectMarket(option) : 0;
}

bool OptionsDataSvc::GetIntrinsicValue(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetIntrinsicValue(option, out);
}

// Goes to its own calculator method; no clamp is applied here to the result of GetIntrinsicValue.
bool OptionsDataSvc::GetNonNegativeIntrinsicValue(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetNonNegativeIntrinsicValue(option, out);
}

// The value is not worked out here from the price and GetIntrinsicValue, so the two calls can
// succeed or fail separately.
bool OptionsDataSvc::GetTimeValue(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetTimeValue(option, out);
}

bool OptionsDataSvc::GetLeverage(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetLeverage(option, out);
}

bool OptionsDataSvc::GetMoneynessPercent(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetMoneynessPercent(option, out);
}

bool OptionsDataSvc::GetPremiumPercent(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetPremiumPercent(option, out);
}

bool OptionsDataSvc::GetBaseVolatility(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetBaseVolatility(option, out);
}

// The current and the previous-close volatility come from two calculator methods, and a failure of
// one is not made up for with the other.
bool OptionsDataSvc::GetImpliedVolatility(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetImpliedVolatility(option, out);
}

bool OptionsDataSvc::GetPreCloseImpliedVolatility(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetPreCloseImpliedVolatility(option, out);
}

// This and the other sensitivities below are fetched one at a time, each with its own lookup and
// result. A caller that shows them together must check each one and not infer the rest from the
// first.
bool OptionsDataSvc::GetDelta(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetDelta(option, out);
}

// Asks the calculator directly and does not combine GetLeverage and GetDelta here.
bool OptionsDataSvc::GetEffectiveLeverage(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetEffectiveLeverage(option, out);
}

bool OptionsDataSvc::GetGamma(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetGamma(option, out);
}

bool OptionsDataSvc::GetRho(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetRho(option, out);
}

bool OptionsDataSvc::GetTheta(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetTheta(option, out);
}

bool OptionsDataSvc::GetVega(const STKPTR& option, double& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetVega(option, out);
}

std::wstring OptionsDataSvc::GetOptionShortName(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetOptionShortName(option) : std::wstring();
}

// Without the calculator different options get the same empty key, so an empty key must not be
// taken as a sign of a shared series.
std::wstring OptionsDataSvc::GetSeriesKey(const STKPTR& option)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc ? calc->GetSeriesKey(option) : std::wstring();
}

// Works from the group and month strings, so no option key is needed.
bool OptionsDataSvc::GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, Utility::VirDate& out)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->GetSeriesExpiryDate(group, month, out);
}

bool OptionsDataSvc::IsOptionMarket(std::int32_t marketId)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->IsOptionMarket(marketId);
}

// The bool is the answer itself, so false means either that the date is no exercise date or that
// no calculator was there to ask.
bool OptionsDataSvc::IsExerciseDate(const STKPTR& option, const Utility::VirDate& date)
{
    const OptionsCalculator* calc = OptionsCalc();
    return calc && calc->IsExerciseDate(option, date);
}

}  // namespace Veko
