// The bond operations: bond data from the bonds data centre, bond arithmetic from the bonds
// calculator.
#include "bonds/BondRecord.h"
#include "bonds/BondsCalculator.h"
#include "bonds/BondsDataCenter.h"
#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"
#include "optionsvc/OptionsDataSvc.h"

namespace Veko {

// Asks the registry for the bonds centre afresh on each call and casts it to the bonds type. The
// result is empty when the registry holds nothing under that type or an object of another class,
// so the bond data operations below test it before use.
Utility::Handle<BondsDataCenter> OptionsDataSvc::BondsCentre()
{
    // The registry's handle stays in scope until the typed handle has been built from its raw
    // pointer.
    const DataCenterRegistry::CentreHandle centre = m_centres.Get(DataCenterRegistry::BondsType);
    return Utility::Handle<BondsDataCenter>(dynamic_cast<BondsDataCenter*>(centre.get()));
}

// The calculator counterpart of BondsCentre. It hands out a plain pointer, null when the lookup or
// the cast fails; the methods below use it within one call and neither store nor delete it.
BondsCalculator* OptionsDataSvc::BondsCalc()
{
    return dynamic_cast<BondsCalculator*>(m_calculators.Get(CalculatorRegistry::BondsType));
}

// Without the centre nothing is built, and the caller gets no sign of it.
void OptionsDataSvc::BuildDeliverableBondBlocks()
{
    if (const auto centre = BondsCentre()) centre->BuildDeliverableBondBlocks();
}

// An empty list may mean that the centre is absent, so it does not prove that there are no bond
// futures. The other list operations here share this.
std::vector<STKPTR> OptionsDataSvc::GetBondFuturesList()
{
    const auto centre = BondsCentre();
    return centre ? centre->GetBondFuturesList() : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetDeliverableBonds(const STKPTR& futures)
{
    const auto centre = BondsCentre();
    return centre ? centre->GetDeliverableBonds(futures) : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetAllDeliverableBonds()
{
    const auto centre = BondsCentre();
    return centre ? centre->GetAllDeliverableBonds() : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetBondFutures(const STKPTR& bond)
{
    const auto centre = BondsCentre();
    return centre ? centre->GetBondFutures(bond) : std::vector<STKPTR> {};
}

// Null covers the absent centre, so the pointer must be tested before it is read.
std::shared_ptr<STKPTR> OptionsDataSvc::FindBondFutures(const std::wstring& product, const std::wstring& month)
{
    const auto centre = BondsCentre();
    return centre ? centre->FindBondFutures(product, month) : nullptr;
}

// The fallback is 0, so a caller that divides by the factor must test it first.
double OptionsDataSvc::GetConversionFactor(const STKPTR& bond, const STKPTR& futures)
{
    const auto centre = BondsCentre();
    return centre ? centre->GetConversionFactor(bond, futures) : 0;
}

std::shared_ptr<BondRecord> OptionsDataSvc::GetBondRecord(const STKPTR& stock)
{
    const auto centre = BondsCentre();
    return centre ? centre->GetBondRecord(stock) : nullptr;
}

// The bytes, offset and length go to the centre as given. Without a centre the write is dropped
// silently; HasBondRecord then answers false for the same stock.
void OptionsDataSvc::SetBondRecordBytes(const STKPTR& stock, const void* data, std::int32_t offset,
                                        std::int32_t length)
{
    if (const auto centre = BondsCentre()) centre->SetBondRecordBytes(stock, data, offset, length);
}

// The left side of the && is evaluated first, so an empty handle is never followed. False covers
// both a missing record and a missing centre.
bool OptionsDataSvc::HasBondRecord(const STKPTR& stock)
{
    const auto centre = BondsCentre();
    return centre && centre->HasBondRecord(stock);
}

bool OptionsDataSvc::HasDeliverableBonds(const STKPTR& futures)
{
    const auto centre = BondsCentre();
    return centre && centre->HasDeliverableBonds(futures);
}

// The record is filled in place; without the calculator it keeps the values it came with.
void OptionsDataSvc::CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule)
{
    if (const BondsCalculator* calc = BondsCalc()) calc->CalcBondFields(record, now, schedule);
}

// Since 0 is also the fallback, a zero alone does not prove that the two dates are equal.
std::int32_t OptionsDataSvc::DaysBetweenDates(const Utility::VirDate& from, const Utility::VirDate& to)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->DaysBetweenDates(from, to) : 0;
}

// Read out only after a true result; without the calculator it still holds what the caller put
// there.
bool OptionsDataSvc::CalcParDuration(const BondRecord& record, double& out)
{
    const BondsCalculator* calc = BondsCalc();
    return calc && calc->CalcParDuration(record, out);
}

// One result covers both outputs, and without the calculator neither duration nor convexity is
// written.
bool OptionsDataSvc::CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration,
                                           double& convexity)
{
    const BondsCalculator* calc = BondsCalc();
    return calc && calc->CalcDurationConvexity(record, price, notional, duration, convexity);
}

// The fallback is 0 whichever value asDate has, so test for it before using the result as a date.
std::int32_t OptionsDataSvc::GetPrevCouponDate(const BondRecord& record, const Utility::VirDate& today, bool asDate)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->GetPrevCouponDate(record, today, asDate) : 0;
}

std::int32_t OptionsDataSvc::GetNextCouponDate(std::int32_t previous, const BondRecord& record,
                                               const Utility::VirDate& today, bool asDate)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->GetNextCouponDate(previous, record, today, asDate) : 0;
}

double OptionsDataSvc::CalcYieldToday(const BondRecord& record, double price)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcYieldToday(record, price) : 0;
}

// This and CalcNotionalYield2 take the same arguments but go to different calculator methods, so
// one must not be swapped for the other.
double OptionsDataSvc::CalcNotionalYield(const STKPTR& futures, double futuresPrice)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcNotionalYield(futures, futuresPrice) : 0;
}

double OptionsDataSvc::CalcYieldAt(const BondRecord& record, double price, const Utility::VirDate& date)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcYieldAt(record, price, date) : 0;
}

// Two records of the same type are passed in the order record, other; exchanging them would still
// compile.
double OptionsDataSvc::CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcYieldToMaturityOf(record, other, price) : 0;
}

double OptionsDataSvc::CalcNotionalYield2(const STKPTR& futures, double futuresPrice)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcNotionalYield2(futures, futuresPrice) : 0;
}

double OptionsDataSvc::CalcNotionalPrice(double face, double coupon, double yield)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcNotionalPrice(face, coupon, yield) : 0;
}

// The arguments are three doubles followed by three integers, and C++ converts between the two
// silently, so a wrong order would compile. Keep the order the same here and in the call below.
double OptionsDataSvc::CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon,
                                        std::int32_t frequency, std::int32_t payments)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcPriceAtYield(face, couponRate, yield, daysToNextCoupon, frequency, payments) : 0;
}

// Both prices are integers, unlike the double prices of the yield operations. A double passed here
// loses its fraction: 101.35 arrives as 101.
double OptionsDataSvc::CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                    std::int32_t price2)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcNetBasis(bond, futures, price, price2) : 0;
}

double OptionsDataSvc::CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                       std::int32_t price2)
{
    const BondsCalculator* calc = BondsCalc();
    return calc ? calc->CalcImpliedRepo(bond, futures, price, price2) : 0;
}

// Without the calculator the answer is false for every market id.
bool OptionsDataSvc::IsBondMarket(std::int32_t marketId)
{
    const BondsCalculator* calc = BondsCalc();
    return calc && calc->IsBondMarket(marketId);
}

}  // namespace Veko
