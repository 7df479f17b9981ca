// The bond arithmetic: the schedule-derived fields of a bond record, day counts, accrued
// interest, yields from prices and prices from yields, duration and convexity, the 3%-coupon
// notional bond of the treasury futures and the basis figures between a deliverable bond and a
// futures contract.
//
// Yields are fractions (0.03 = 3%); prices are in the unit of the record's FaceValue. The
// calculator has no state: any thread may call any operation at once. A missing service gives 0
// or false, never an error.
#pragma once

#include <cstdint>

#include "bonds/BondRecord.h"
#include "centres/CommonCalculator.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko {

class BondsCalculator : public CommonCalculator {
public:
    using VirDate = Utility::VirDate;

    // Sets the derived fields for the date of `now`; without `schedule` only DaysToMaturity.
    void CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule) const;
    // Days on a calendar of 365-day years; 0 when `from` is not before `to`.
    std::int32_t DaysBetweenDates(const VirDate& from, const VirDate& to) const;
    bool CalcParDuration(const BondRecord& record, double& out) const;
    bool CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration,
                               double& convexity) const;
    // The last coupon date before `today` (yyyymmdd with asDate, else the days since it).
    std::int32_t GetPrevCouponDate(const BondRecord& record, const VirDate& today, bool asDate) const;
    // The coupon date after `previous` (yyyymmdd with asDate, else the days until it).
    std::int32_t GetNextCouponDate(std::int32_t previous, const BondRecord& record, const VirDate& today,
                                   bool asDate) const;
    double CalcYieldToday(const BondRecord& record, double price) const;
    // The yield of the notional bond at a futures price; the contract is not used.
    double CalcNotionalYield(const STKPTR& futures, double price) const;
    double CalcNotionalYield2(const STKPTR& futures, double price) const;
    double CalcYieldAt(const BondRecord& record, double price, const VirDate& date) const;
    // The yield of the record as if it matured with `other`; the record is not changed.
    double CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price) const;
    double CalcNotionalPrice(double face, double coupon, double yield) const;
    double CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon,
                            std::int32_t frequency, std::int32_t payments) const;
    // Prices are stored integers; both 0 take the bond's last and reference prices.
    double CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price, std::int32_t price2) const;
    double CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                           std::int32_t price2) const;
    // Whether the market holds a bond or treasury-futures group.
    bool IsBondMarket(std::int32_t marketId) const;
};

}  // namespace Veko
