// The per-option read-outs and figures of the option calculator.
#include "options/OptionsCalculator.h"

#include "centres/DataCenterRegistry.h"
#include "options/OptionKinds.h"
#include "options/OptionsDataCenter.h"

namespace Veko {

std::int32_t OptionsCalculator::GetCallPut(const STKPTR& /*option*/) const { return 0; }
std::int32_t OptionsCalculator::GetStrikeValue(const STKPTR& /*option*/) const { return 0; }
double OptionsCalculator::GetStrikePrice(const STKPTR& /*option*/) const { return 0; }
bool OptionsCalculator::HasExpiryFromData(const STKPTR& /*option*/) const { return false; }
bool OptionsCalculator::GetExpiryDate(const STKPTR& /*option*/, VirDate& /*out*/) const { return false; }
bool OptionsCalculator::GetExerciseStartDate(const STKPTR& /*option*/, VirDate& /*out*/) const { return false; }
bool OptionsCalculator::GetExerciseEndDate(const STKPTR& /*option*/, VirDate& /*out*/) const { return false; }
bool OptionsCalculator::GetExerciseStyle(const STKPTR& /*option*/, std::int32_t& /*out*/) const { return false; }
bool OptionsCalculator::GetPriceDivisor(const STKPTR& /*option*/, std::int32_t& /*out*/) const { return false; }
bool OptionsCalculator::GetBaseVolatility(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetImpliedVolatility(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetPreCloseImpliedVolatility(const STKPTR& /*option*/, double& /*out*/) const
{
    return false;
}
bool OptionsCalculator::GetDelta(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetGamma(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetRho(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetTheta(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetVega(const STKPTR& /*option*/, double& /*out*/) const { return false; }

bool OptionsCalculator::GetMoneyness(const STKPTR& /*option*/, std::int32_t& /*out*/) const { return false; }
bool OptionsCalculator::GetIntrinsicValue(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetNonNegativeIntrinsicValue(const STKPTR& /*option*/, double& /*out*/) const
{
    return false;
}
bool OptionsCalculator::GetTimeValue(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetLeverage(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetEffectiveLeverage(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetMoneynessPercent(const STKPTR& /*option*/, double& /*out*/) const { return false; }
bool OptionsCalculator::GetPremiumPercent(const STKPTR& /*option*/, double& /*out*/) const { return false; }

std::int32_t OptionsCalculator::GetSubjectMarket(const STKPTR& /*option*/) const { return 0; }
std::wstring OptionsCalculator::GetOptionShortName(const STKPTR& /*option*/) const { return {}; }
std::wstring OptionsCalculator::GetSeriesKey(const STKPTR& /*option*/) const { return {}; }
bool OptionsCalculator::GetSeriesExpiryDate(const std::wstring& /*group*/, const std::wstring& /*month*/,
                                            VirDate& /*out*/) const
{
    return false;
}
bool OptionsCalculator::IsExerciseDate(const STKPTR& /*option*/, const VirDate& /*date*/) const { return false; }

bool OptionsCalculator::IsOptionMarket(std::int32_t marketId) const { return OptionKinds::IsOptionMarketId(marketId); }

bool OptionsCalculator::HasSubjectsInMarket(std::int32_t marketId) const
{
    const auto centre = DataCenterRegistry::Instance().Get(DataCenterRegistry::OptionsType);
    const auto* options = dynamic_cast<const OptionsDataCenter*>(centre.get());
    return options && options->HasSubjectsInMarket(marketId);
}

}  // namespace Veko
