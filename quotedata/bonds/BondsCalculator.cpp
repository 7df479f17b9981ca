#include "bonds/BondsCalculator.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "bonds/BondMath.h"
#include "bonds/BondsDataCenter.h"
#include "bonds/CouponSchedule.h"
#include "centres/DataCenterRegistry.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/ItemData.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Utility::VirDate;
using TimeHandle = Utility::Handle<Interface::TimeServiceI>;

constexpr int MonthDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
// Coupon flows of a duration: at most ten years of monthly coupons.
constexpr int MaxDurationPayments = 120;
// Beyond any real schedule; only bounds the walk over a malformed one.
constexpr int MaxPayments = 12 * 1000;
constexpr int MaxTermYears = 10000;

TimeHandle TimeSvc() { return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">(); }

// The time service's day count; 0 without the service.
std::int32_t DaysBetween(const TimeHandle& time, std::int64_t from, std::int64_t to)
{
    if (!time) return 0;
    return time->DaysBetween(static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
}

// The schedule period of a bond at `today`; without a frequency its whole life is one period.
Bonds::CouponPeriod PeriodOf(const BondRecord& record, const VirDate& today, int paymentLimit)
{
    if (record.CouponsPerYear() == 0) return { record.InterestStartDate(), record.MaturityDate(), 1 };
    return Bonds::CouponPeriodAt(record.InterestStartDate(), record.CouponsPerYear(), record.MaturityDate(),
                                 Bonds::DateNumber(today), paymentLimit);
}

// The days from `today` to the period's next coupon; without a frequency on 365-day years.
std::int32_t DaysToNextCoupon(const BondsCalculator& calculator, const BondRecord& record,
                              const Bonds::CouponPeriod& period, const VirDate& today)
{
    if (record.CouponsPerYear() == 0) return calculator.DaysBetweenDates(today, Bonds::DateOf(period.next));
    return DaysBetween(TimeSvc(), Bonds::DateNumber(today), period.next);
}

int DayOfYear(const VirDate& date)
{
    const int months = std::clamp(date.Month - 1, 0, 12);
    int days = date.Day;
    for (int i = 0; i < months; ++i) days += MonthDays[i];
    return days;
}

bool Later(const VirDate& a, const VirDate& b)
{
    const std::int32_t fa[] = { a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second, a.Millisecond };
    const std::int32_t fb[] = { b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second, b.Millisecond };
    return std::lexicographical_compare(std::begin(fb), std::end(fb), std::begin(fa), std::end(fa));
}

// The yield of a bond paying `amount` once, `days` ahead.
double SinglePaymentYield(double amount, double price, std::int32_t days)
{
    if (days == 0) return std::pow(amount / price, 365.0) - 1;
    return std::pow(amount / price, 365.0 / days) - 1;
}

// The cash flows of a coupon bond from the days to its next coupon: the accrued part at t0, the
// coupons, then the last coupon with the redemption one step after.
template <class Visit>
void VisitCouponFlows(double face, double coupon, std::int32_t days, int frequency, int payments, const Visit& visit)
{
    const double t0 = days / 365.0;
    if (!visit(coupon * days / 365.0, t0)) return;
    double last = t0;
    for (int k = 1; k <= payments - 2; ++k) {
        last = t0 + static_cast<double>(k) / frequency;
        if (!visit(coupon / frequency, last)) return;
    }
    if (frequency > 0) visit(coupon / frequency + face, last + 1.0 / frequency);
}

struct FlowSums {
    double pv { 0 };
    double tpv { 0 };
    double ttpv { 0 };
};

// Sums the flows' present values until a flow and the next are both negligible.
class DurationSums {
public:
    explicit DurationSums(double yield) : m_base(1 + yield) {}
    bool Add(double amount, double t)
    {
        const double pv = amount / std::pow(m_base, t);
        if (m_pending && m_pendingPv <= 0.00001 && pv <= 0.00001) {
            m_pending = false;
            return false;
        }
        Commit();
        m_pending = true;
        m_pendingPv = pv;
        m_pendingT = t;
        return true;
    }
    FlowSums Finish()
    {
        Commit();
        return m_sums;
    }

private:
    void Commit()
    {
        if (!m_pending) return;
        m_sums.pv += m_pendingPv;
        m_sums.tpv += m_pendingT * m_pendingPv;
        m_sums.ttpv += m_pendingT * (m_pendingT + 1) * m_pendingPv;
        m_pending = false;
    }

    double m_base;
    bool m_pending { false };
    double m_pendingPv { 0 };
    double m_pendingT { 0 };
    FlowSums m_sums;
};

Utility::Handle<BondsDataCenter> BondsCentre()
{
    return Utility::Handle<BondsDataCenter>::DynamicCast(DataCenterRegistry::Instance().Get(DataCenterRegistry::BondsType));
}

// The inputs of the basis figures: the services, both items and quotes, and the prices.
struct BasisInputs {
    Utility::Handle<Interface::BaseQuoteDataSvcI> base;
    Utility::Handle<Interface::AdvanceDataSvcI> advance;
    TimeHandle time;
    std::shared_ptr<BaseItemData> bondItem;
    std::shared_ptr<BaseItemData> futuresItem;
    DynItemData bondQuote;
    DynItemData futuresQuote;

    bool LookUp()
    {
        base = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        time = TimeSvc();
        return base && advance && time;
    }
    void CopyQuotes(const STKPTR& bond, const STKPTR& futures)
    {
        base->CopyQuote(bond, &bondQuote, sizeof(bondQuote));
        base->CopyQuote(futures, &futuresQuote, sizeof(futuresQuote));
    }
    // Both prices 0: the bond's last and reference prices.
    void DefaultPrices(const STKPTR& bond, std::int32_t& price, std::int32_t& price2) const
    {
        if (price != 0 || price2 != 0) return;
        price = bondQuote.Now;
        price2 = advance->GetRefPriceInt(bond);
    }
    bool FuturesPriced(const STKPTR& futures) const
    {
        return futuresQuote.Now != 0 || advance->GetRefPriceInt(futures) != 0;
    }
    // The days from today to the futures' last trading day, plus one; 0 when that day is unknown.
    std::int32_t DaysToDelivery(const BondsCalculator& calculator, const STKPTR& futures) const
    {
        const VirDate last = time->GetLastTradingDate(futures, false);
        if (!last.IsValid()) return 0;
        return calculator.DaysBetweenDates(Bonds::ToVirDate(Bonds::LocalNow()), last) + 1;
    }
};

}  // namespace

void BondsCalculator::CalcBondFields(BondRecord& record, const SYSTEMTIME& now, bool schedule) const
{
    const std::int32_t today = Bonds::DateNumber(now);
    const VirDate nowDate = Bonds::ToVirDate(now);
    const TimeHandle time = TimeSvc();
    const std::int32_t maturity = record.MaturityDate();
    const double face = record.FaceValue();
    const double coupon = record.CouponRate();
    const auto count = [](std::int32_t days) { return static_cast<double>(static_cast<std::uint32_t>(days)); };

    if (time && record.InterestKind() == BondRecord::Periodic && schedule) {
        if (record.CouponsPerYear() == 0) record.SetCouponsPerYear(1);
        const Bonds::CouponPeriod period = PeriodOf(record, nowDate, MaxPayments);
        const std::int32_t previous = period.previous;
        const std::int32_t next = period.next;
        record.SetPrevCouponDate(previous);
        record.SetNextCouponDate(next);
        record.SetDaysToMaturity(DaysBetween(time, today, maturity));
        if (previous < record.InterestStartDate()) {
            record.SetPrevCouponDate(0);
            record.SetAccruedDays(0);
            record.SetAccruedInterest(0);
        } else {
            const std::int32_t accrued = DaysBetween(time, previous, std::min(today, maturity));
            record.SetAccruedDays(accrued);
            record.SetAccruedInterest(coupon == 0 ? 0 : face * coupon * 0.01 / 365 * count(accrued));
        }
        if (next <= maturity) {
            const std::int32_t days = DaysBetween(time, today, next);
            record.SetDaysToNextCoupon(days);
            record.SetRemainingPayments(period.payments);
            record.SetParPrice(coupon >= 0.0001 ? CalcPriceAtYield(face, coupon, coupon * 0.01, days,
                                                                   static_cast<std::int32_t>(record.CouponsPerYear()),
                                                                   record.RemainingPayments())
                                                : 0);
        } else {
            record.SetNextCouponDate(0);
            record.SetRemainingPayments(0);
            record.SetDaysToNextCoupon(0);
            record.SetParPrice(0);
        }
    } else if (record.InterestKind() == BondRecord::SinglePayment && schedule) {
        record.SetPrevCouponDate(0);
        record.SetAccruedDays(0);
        record.SetNextCouponDate(0);
        record.SetDaysToNextCoupon(0);
        record.SetDaysToMaturity(0);
        if (record.InterestStartDate() != 0) {
            record.SetPrevCouponDate(record.InterestStartDate());
            record.SetAccruedDays(DaysBetween(time, record.InterestStartDate(), today));
        }
        if (maturity != 0) {
            const std::int32_t days = DaysBetween(time, today, maturity);
            record.SetNextCouponDate(maturity);
            record.SetDaysToNextCoupon(days);
            record.SetDaysToMaturity(days);
        }
        record.SetRemainingPayments(1);
        record.SetAccruedInterest(coupon == 0 ? 0 : face * coupon * count(record.AccruedDays()) / 365 / 100);
        record.SetParPrice(0);
    } else {
        record.SetPrevCouponDate(0);
        record.SetNextCouponDate(0);
        record.SetAccruedDays(0);
        record.SetDaysToNextCoupon(0);
        record.SetRemainingPayments(0);
        record.SetAccruedInterest(0);
        record.SetParPrice(0);
        record.SetDaysToMaturity(maturity != 0 ? DaysBetween(time, today, maturity) : 0);
    }
    record.ClearDerivedReserve();
}

std::int32_t BondsCalculator::DaysBetweenDates(const VirDate& from, const VirDate& to) const
{
    if (!Later(to, from)) return 0;
    return 365 * (to.Year - from.Year) + DayOfYear(to) - DayOfYear(from);
}

bool BondsCalculator::CalcParDuration(const BondRecord& record, double& out) const
{
    if (record.CouponRate() == 0) {
        out = 0;
        return false;
    }
    const double rate = record.CouponRate() / 100;
    const double face = record.FaceValue();
    const double term = record.TermYears();
    const double coupon = rate * face;
    double s1 = 0;
    double s2 = 0;
    for (int i = 1; i - 1 < term && i <= MaxTermYears; ++i) {
        const double pv = coupon / std::pow(1 + rate, i);
        s1 += pv;
        s2 += i * pv;
    }
    const double discount = std::pow(1 + rate, term);
    out = (face * term / discount + s2) / (face / discount + s1);
    return true;
}

bool BondsCalculator::CalcDurationConvexity(const BondRecord& record, double price, bool notional, double& duration,
                                            double& convexity) const
{
    if (price < 0.00001) return false;
    if (record.CouponRate() == 0) {
        duration = 0;
        convexity = 0;
        return false;
    }
    double yield = 0;
    FlowSums sums;
    if (notional) {
        yield = CalcNotionalYield(STKPTR(), price);
        if (yield < 0.00001) return false;
        const double term = record.TermYears();
        const int years = std::isfinite(term) ? static_cast<int>(std::clamp(term, -1.0, double(MaxTermYears))) : 0;
        DurationSums flows(yield);
        for (int j = 1; j <= years; ++j) {
            if (!flows.Add(j == years ? 103.0 : 3.0, j)) break;
        }
        sums = flows.Finish();
    } else {
        const VirDate today = Bonds::ToVirDate(Bonds::LocalNow());
        yield = CalcYieldAt(record, price, today);
        if (yield < 0.00001) return false;
        const Bonds::CouponPeriod period = PeriodOf(record, today, MaxDurationPayments);
        if (period.previous == 0) return false;
        const int payments = period.payments;
        const std::int32_t days = DaysToNextCoupon(*this, record, period, today);
        DurationSums flows(yield);
        VisitCouponFlows(record.FaceValue(), record.CouponRate(), days, static_cast<int>(record.CouponsPerYear()),
                         payments, [&](double amount, double t) { return flows.Add(amount, t); });
        sums = flows.Finish();
    }
    if (sums.pv == 0) {
        duration = 0;
        convexity = 0;
        return false;
    }
    duration = sums.tpv / (1 + yield) / sums.pv;
    convexity = sums.ttpv / std::pow(1 + yield, 2) / sums.pv;
    return true;
}

std::int32_t BondsCalculator::GetPrevCouponDate(const BondRecord& record, const VirDate& today, bool asDate) const
{
    const std::int32_t start = record.InterestStartDate();
    if (record.CouponsPerYear() == 0) {
        if (asDate) return start;
        return DaysBetweenDates(Bonds::DateOf(start), today);
    }
    const std::int64_t todayNumber = Bonds::DateNumber(today);
    const std::int64_t previous = Bonds::PrevCouponDate(start, record.CouponsPerYear(), todayNumber);
    if (previous == 0) return 0;
    if (asDate) return static_cast<std::int32_t>(previous);
    return DaysBetween(TimeSvc(), previous, todayNumber);
}

std::int32_t BondsCalculator::GetNextCouponDate(std::int32_t previous, const BondRecord& record, const VirDate& today,
                                                bool asDate) const
{
    if (record.CouponsPerYear() == 0) {
        const std::int32_t maturity = record.MaturityDate();
        if (asDate) return maturity;
        return DaysBetweenDates(today, Bonds::DateOf(maturity));
    }
    const std::int64_t next = Bonds::NextCouponDate(previous, record.CouponsPerYear());
    if (asDate) return static_cast<std::int32_t>(next);
    return DaysBetween(TimeSvc(), Bonds::DateNumber(today), next);
}

double BondsCalculator::CalcYieldToday(const BondRecord& record, double price) const
{
    return CalcYieldAt(record, price, Bonds::ToVirDate(Bonds::LocalNow()));
}

double BondsCalculator::CalcNotionalYield(const STKPTR&, double price) const
{
    constexpr int MaxBracketSteps = 200;
    if (price < 0.00001) return 0;
    const auto priceAt = [this](double yield) { return CalcNotionalPrice(100, 3, yield); };
    double hi = 0.03;
    if (price < 100) {
        for (int i = 0; i < MaxBracketSteps && price < priceAt(hi); ++i) hi *= 2;
    }
    double lo = 0.03;
    if (price > 100) {
        for (int i = 0; i < MaxBracketSteps && price > priceAt(lo) && lo >= 0.0001; ++i) lo /= 2;
    }
    double x = 0.03;
    double previous = 0;
    for (int mids = 1;; ++mids) {
        if (price > priceAt(x)) {
            hi = x;
            x = lo;
        }
        const double mid = (x + hi) / 2;
        if (mids > 100 || std::fabs(mid - previous) < 0.000001) return mid;
        lo = x;
        x = mid;
        previous = mid;
    }
}

double BondsCalculator::CalcNotionalYield2(const STKPTR& futures, double price) const
{
    return CalcNotionalYield(futures, price);
}

double BondsCalculator::CalcYieldAt(const BondRecord& record, double price, const VirDate& date) const
{
    if (price < 0.00001) return 0;
    const double face = record.FaceValue();
    const double coupon = record.CouponRate();
    switch (record.InterestKind()) {
    case BondRecord::Discount:
        return SinglePaymentYield(face, price, record.DaysToMaturity());
    case BondRecord::SinglePayment: {
        if (coupon == 0) return 0;
        const std::int32_t days = record.DaysToMaturity();
        if (days == 0) return SinglePaymentYield(face, price, 0);
        return SinglePaymentYield(face + coupon * days / 365.0, price, days);
    }
    case BondRecord::Periodic: {
        if (coupon == 0) return 0;
        const Bonds::CouponPeriod period = PeriodOf(record, date, MaxPayments);
        if (period.previous == 0) return 0;
        const int payments = period.payments;
        if (payments == 0) return 0;
        const std::int32_t days = DaysToNextCoupon(*this, record, period, date);
        if (payments == 1) {
            if (days == 0) return SinglePaymentYield(face, price, 0);
            return SinglePaymentYield(face + coupon * days / 365.0, price, days);
        }
        const auto frequency = static_cast<std::int32_t>(record.CouponsPerYear());
        return Bonds::SearchYield(
            [&](double yield) { return CalcPriceAtYield(face, coupon, yield, days, frequency, payments); }, price,
            coupon / 100);
    }
    default:
        return 0;
    }
}

double BondsCalculator::CalcYieldToMaturityOf(const BondRecord& record, const BondRecord& other, double price) const
{
    BondRecord copy = record;
    copy.SetMaturityDate(other.MaturityDate());
    CalcBondFields(copy, Bonds::LocalNow(), true);
    return CalcYieldToday(copy, price);
}

double BondsCalculator::CalcNotionalPrice(double face, double coupon, double yield) const
{
    const double base = 1 + yield;
    double price = 0;
    double discount = 1;
    for (int year = 1; year <= 5; ++year) {
        discount *= base;
        price += (year == 5 ? face + coupon : coupon) / discount;
    }
    return price;
}

double BondsCalculator::CalcPriceAtYield(double face, double couponRate, double yield, std::int32_t daysToNextCoupon,
                                         std::int32_t frequency, std::int32_t payments) const
{
    // Without a frequency there is no period to discount over.
    if (couponRate < 0.0001 || frequency <= 0) return 0;
    const double base = 1 + yield / frequency;
    double price = 0;
    VisitCouponFlows(face, couponRate, daysToNextCoupon, frequency, payments, [&](double amount, double t) {
        price += amount / std::pow(base, frequency * t);
        return true;
    });
    return price;
}

double BondsCalculator::CalcNetBasis(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                     std::int32_t price2) const
{
    BasisInputs in;
    if (!in.LookUp()) return 0;
    in.bondItem = in.base->GetItemData(bond);
    in.futuresItem = in.base->GetItemData(futures);
    if (!in.bondItem || !in.futuresItem) return 0;
    const Utility::Handle<BondsDataCenter> centre = BondsCentre();
    if (!centre) return 0;
    const std::shared_ptr<BondRecord> record = centre->GetBondRecord(bond);
    const double factor = centre->GetConversionFactor(bond, futures);
    if (!record || factor == 0) return 0;

    in.CopyQuotes(bond, futures);
    in.DefaultPrices(bond, price, price2);
    if (!in.FuturesPriced(futures)) return 0;
    if (price == 0 && price2 == 0) return 0;
    if (in.bondItem->PriceRate <= 0 || in.futuresItem->PriceRate <= 0) return 0;
    const double bondPrice = static_cast<double>(in.advance->PickValidValue(price, price2)) / in.bondItem->PriceRate;
    const std::int32_t futuresLast =
        in.futuresQuote.Now != 0 ? in.futuresQuote.Now : in.advance->GetRefPriceInt(futures);
    const double futuresPrice =
        static_cast<double>(in.advance->PickValidValue(futuresLast, 0)) / in.futuresItem->PriceRate;
    const std::int32_t days = in.DaysToDelivery(*this, futures);
    if (days == 0) return 0;
    return bondPrice - futuresPrice * factor - days * record->CouponRate() / 365;
}

double BondsCalculator::CalcImpliedRepo(const STKPTR& bond, const STKPTR& futures, std::int32_t price,
                                        std::int32_t price2) const
{
    BasisInputs in;
    if (!in.LookUp()) return 0;
    in.CopyQuotes(bond, futures);
    in.DefaultPrices(bond, price, price2);
    if (!in.FuturesPriced(futures)) return 0;
    if (price == 0 && price2 == 0) return 0;
    const double basis = CalcNetBasis(bond, futures, price, price2);
    const std::int32_t days = in.DaysToDelivery(*this, futures);
    if (days == 0) return 0;
    return -basis * 365 / days;
}

bool BondsCalculator::IsBondMarket(std::int32_t marketId) const
{
    MarketTable& table = MarketTable::Instance();
    std::lock_guard guard(table.TableLock);
    const MarketRecord* market = table.FindMarket(marketId);
    if (!market) return false;
    for (const int groupId : market->GetGroupIDs()) {
        const int kind = market->GetGroupFlag(groupId);
        if (kind == 102 || kind == 202 || kind == 203) return true;
    }
    return false;
}

}  // namespace Veko
