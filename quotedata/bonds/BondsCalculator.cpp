#include "bonds/BondsCalculator.h"

namespace Veko {

void BondsCalculator::CalcBondFields(BondRecord&, const SYSTEMTIME&, bool) const {}

std::int32_t BondsCalculator::DaysBetweenDates(const VirDate&, const VirDate&) const { return 0; }

bool BondsCalculator::CalcParDuration(const BondRecord&, double&) const { return false; }

bool BondsCalculator::CalcDurationConvexity(const BondRecord&, double, bool, double&, double&) const { return false; }

std::int32_t BondsCalculator::GetPrevCouponDate(const BondRecord&, const VirDate&, bool) const { return 0; }

std::int32_t BondsCalculator::GetNextCouponDate(std::int32_t, const BondRecord&, const VirDate&, bool) const
{
    return 0;
}

double BondsCalculator::CalcYieldToday(const BondRecord&, double) const { return 0.0; }

double BondsCalculator::CalcNotionalYield(const STKPTR&, double) const { return 0.0; }

double BondsCalculator::CalcNotionalYield2(const STKPTR& futures, double price) const
{
    return CalcNotionalYield(futures, price);
}

double BondsCalculator::CalcYieldAt(const BondRecord&, double, const VirDate&) const { return 0.0; }

double BondsCalculator::CalcYieldToMaturityOf(const BondRecord&, const BondRecord&, double) const { return 0.0; }

double BondsCalculator::CalcNotionalPrice(double, double, double) const { return 0.0; }

double BondsCalculator::CalcPriceAtYield(double, double, double, std::int32_t, std::int32_t, std::int32_t) const
{
    return 0.0;
}

double BondsCalculator::CalcNetBasis(const STKPTR&, const STKPTR&, std::int32_t, std::int32_t) const { return 0.0; }

double BondsCalculator::CalcImpliedRepo(const STKPTR&, const STKPTR&, std::int32_t, std::int32_t) const
{
    return 0.0;
}

bool BondsCalculator::IsBondMarket(std::int32_t) const { return false; }

}  // namespace Veko
