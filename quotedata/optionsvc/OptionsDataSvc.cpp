#include "optionsvc/OptionsDataSvc.h"

#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"

#if __has_include("options/OptionInfo.h")
#include "options/OptionInfo.h"
#else
namespace Veko {
struct OptionInfo {};
}  // namespace Veko
#endif

namespace Veko {
namespace {

// The rate the options centre starts with; also the answer without one.
constexpr double DefaultRiskFreeRate = 3.5;

}  // namespace

OptionsDataSvc::OptionsDataSvc() : OptionsDataSvc(DataCenterRegistry::Instance(), CalculatorRegistry::Instance()) {}

OptionsDataSvc::OptionsDataSvc(DataCenterRegistry& centres, CalculatorRegistry& calculators)
    : ServiceInterface(ServiceName, 1), m_centres(centres), m_calculators(calculators)
{
}

void OptionsDataSvc::ResetDataCenters() { m_centres.ReinitAll(); }

void OptionsDataSvc::RecreateDataCenter(std::int32_t type) { m_centres.Recreate(type); }

std::vector<std::wstring> OptionsDataSvc::GetGroupsOfKind(std::int32_t /*kind*/)
{
    return {};
}

std::vector<std::wstring> OptionsDataSvc::GetAllGroups()
{
    return {};
}

std::vector<std::wstring> OptionsDataSvc::GetGroupsOfKinds(const std::vector<std::int32_t>& /*kinds*/)
{
    return {};
}

std::vector<std::wstring> OptionsDataSvc::GetGroupMonths(const std::wstring& /*group*/)
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetSeriesOptionsOf(const std::wstring& /*group*/, const std::wstring& /*month*/)
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetSeriesOptions(const std::wstring& /*seriesKey*/)
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetSubjects()
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetOptionsOfSubject(const STKPTR& /*subject*/)
{
    return {};
}

std::shared_ptr<STKPTR> OptionsDataSvc::GetSubjectStock(const STKPTR& /*option*/)
{
    return {};
}

std::shared_ptr<STKPTR> OptionsDataSvc::FindSeriesSubjectOf(const std::wstring& /*group*/, const std::wstring& /*month*/)
{
    return {};
}

std::shared_ptr<STKPTR> OptionsDataSvc::FindSeriesSubject(const std::wstring& /*seriesKey*/)
{
    return {};
}

std::wstring OptionsDataSvc::GetSeriesKeyOfOption(const STKPTR& /*option*/)
{
    return {};
}

OptionInfo OptionsDataSvc::GetOptionInfo(const STKPTR& /*option*/)
{
    return OptionInfo();
}

void OptionsDataSvc::SetOptionData(const STKPTR& /*option*/, const void* /*data*/, std::int32_t /*offset*/, std::int32_t /*length*/)
{
}

void OptionsDataSvc::SetExpiryDates(const STKPTR& /*option*/, const Utility::VirDate& /*date*/)
{
}

bool OptionsDataSvc::IsOption(const STKPTR& /*stock*/)
{
    return false;
}

bool OptionsDataSvc::IsOptionSubject(const STKPTR& /*stock*/)
{
    return false;
}

std::int32_t OptionsDataSvc::GetCallPut(const STKPTR& /*option*/)
{
    return 0;
}

std::int32_t OptionsDataSvc::GetStrikeValue(const STKPTR& /*option*/)
{
    return 0;
}

double OptionsDataSvc::GetStrikePrice(const STKPTR& /*option*/)
{
    return 0;
}

bool OptionsDataSvc::GetExpiryDate(const STKPTR& /*option*/, Utility::VirDate& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetExerciseStartDate(const STKPTR& /*option*/, Utility::VirDate& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetExerciseEndDate(const STKPTR& /*option*/, Utility::VirDate& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetExerciseStyle(const STKPTR& /*option*/, std::int32_t& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetPriceDivisor(const STKPTR& /*option*/, std::int32_t& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetMoneyness(const STKPTR& /*option*/, std::int32_t& /*out*/)
{
    return false;
}

std::int32_t OptionsDataSvc::GetSubjectMarket(const STKPTR& /*option*/)
{
    return 0;
}

bool OptionsDataSvc::GetIntrinsicValue(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetNonNegativeIntrinsicValue(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetTimeValue(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetLeverage(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetMoneynessPercent(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetPremiumPercent(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetBaseVolatility(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetImpliedVolatility(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetPreCloseImpliedVolatility(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetDelta(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetEffectiveLeverage(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetGamma(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetRho(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetTheta(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::GetVega(const STKPTR& /*option*/, double& /*out*/)
{
    return false;
}

std::wstring OptionsDataSvc::GetOptionShortName(const STKPTR& /*option*/)
{
    return {};
}

std::wstring OptionsDataSvc::GetSeriesKey(const STKPTR& /*option*/)
{
    return {};
}

bool OptionsDataSvc::GetSeriesExpiryDate(const std::wstring& /*group*/, const std::wstring& /*month*/, Utility::VirDate& /*out*/)
{
    return false;
}

bool OptionsDataSvc::IsOptionMarket(std::int32_t /*marketId*/)
{
    return false;
}

bool OptionsDataSvc::IsExerciseDate(const STKPTR& /*option*/, const Utility::VirDate& /*date*/)
{
    return false;
}

double OptionsDataSvc::GetOptionRiskFreeRate()
{
    return DefaultRiskFreeRate;
}

void OptionsDataSvc::BuildDeliverableBondBlocks()
{
}

std::vector<STKPTR> OptionsDataSvc::GetBondFuturesList()
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetDeliverableBonds(const STKPTR& /*futures*/)
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetAllDeliverableBonds()
{
    return {};
}

std::vector<STKPTR> OptionsDataSvc::GetBondFutures(const STKPTR& /*bond*/)
{
    return {};
}

std::shared_ptr<STKPTR> OptionsDataSvc::FindBondFutures(const std::wstring& /*product*/, const std::wstring& /*month*/)
{
    return {};
}

double OptionsDataSvc::GetConversionFactor(const STKPTR& /*bond*/, const STKPTR& /*futures*/)
{
    return 0;
}

std::shared_ptr<BondRecord> OptionsDataSvc::GetBondRecord(const STKPTR& /*stock*/)
{
    return {};
}

void OptionsDataSvc::SetBondRecordBytes(const STKPTR& /*stock*/, const void* /*data*/, std::int32_t /*offset*/, std::int32_t /*length*/)
{
}

bool OptionsDataSvc::HasBondRecord(const STKPTR& /*stock*/)
{
    return false;
}

bool OptionsDataSvc::HasDeliverableBonds(const STKPTR& /*futures*/)
{
    return false;
}

void OptionsDataSvc::CalcBondFields(BondRecord& /*record*/, const SYSTEMTIME& /*now*/, bool /*schedule*/)
{
}

std::int32_t OptionsDataSvc::DaysBetweenDates(const Utility::VirDate& /*from*/, const Utility::VirDate& /*to*/)
{
    return 0;
}

bool OptionsDataSvc::CalcParDuration(const BondRecord& /*record*/, double& /*out*/)
{
    return false;
}

bool OptionsDataSvc::CalcDurationConvexity(const BondRecord& /*record*/, double /*price*/, bool /*notional*/, double& /*duration*/, double& /*convexity*/)
{
    return false;
}

std::int32_t OptionsDataSvc::GetPrevCouponDate(const BondRecord& /*record*/, const Utility::VirDate& /*today*/, bool /*asDate*/)
{
    return 0;
}

std::int32_t OptionsDataSvc::GetNextCouponDate(std::int32_t /*previous*/, const BondRecord& /*record*/, const Utility::VirDate& /*today*/, bool /*asDate*/)
{
    return 0;
}

double OptionsDataSvc::CalcYieldToday(const BondRecord& /*record*/, double /*price*/)
{
    return 0;
}

double OptionsDataSvc::CalcNotionalYield(const STKPTR& /*futures*/, double /*futuresPrice*/)
{
    return 0;
}

double OptionsDataSvc::CalcYieldAt(const BondRecord& /*record*/, double /*price*/, const Utility::VirDate& /*date*/)
{
    return 0;
}

double OptionsDataSvc::CalcYieldToMaturityOf(const BondRecord& /*record*/, const BondRecord& /*other*/, double /*price*/)
{
    return 0;
}

double OptionsDataSvc::CalcNotionalYield2(const STKPTR& /*futures*/, double /*futuresPrice*/)
{
    return 0;
}

double OptionsDataSvc::CalcNotionalPrice(double /*face*/, double /*coupon*/, double /*yield*/)
{
    return 0;
}

double OptionsDataSvc::CalcPriceAtYield(double /*face*/, double /*couponRate*/, double /*yield*/, std::int32_t /*daysToNextCoupon*/, std::int32_t /*frequency*/, std::int32_t /*payments*/)
{
    return 0;
}

double OptionsDataSvc::CalcNetBasis(const STKPTR& /*bond*/, const STKPTR& /*futures*/, std::int32_t /*price*/, std::int32_t /*price2*/)
{
    return 0;
}

double OptionsDataSvc::CalcImpliedRepo(const STKPTR& /*bond*/, const STKPTR& /*futures*/, std::int32_t /*price*/, std::int32_t /*price2*/)
{
    return 0;
}

bool OptionsDataSvc::IsBondMarket(std::int32_t /*marketId*/)
{
    return false;
}

void OptionsDataSvc::BuildOptionStockMap(const std::wstring& /*group*/, const std::wstring& /*month*/, std::vector<OptionTQuoteRow>* /*rows*/)
{
}

}  // namespace Veko
