// Date numbers and the yield search of coupon bonds, shared by the bond calculator and its
// benchmark. Dates are yyyymmdd integers; the coupon schedule's steps are in CouponSchedule.h.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/wintypes.h"
#include "sdk/quote/VirDate.h"

namespace Veko::Bonds {

// year x 10000 + month x 100 + day, in 64 bits so that no field overflows it.
inline std::int64_t DateNumber(const Utility::VirDate& date)
{
    return static_cast<std::int64_t>(date.Year) * 10000 + static_cast<std::int64_t>(date.Month) * 100 + date.Day;
}

inline std::int32_t DateNumber(const SYSTEMTIME& time)
{
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

inline Utility::VirDate ToVirDate(const SYSTEMTIME& time)
{
    Utility::VirDate date(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    date.Millisecond = time.wMilliseconds;
    return date;
}

// A date yyyymmdd as a VirDate with its time at 0.
inline Utility::VirDate DateOf(std::int32_t yyyymmdd)
{
    return Utility::VirDate(static_cast<unsigned>(yyyymmdd), 0U);
}

// The machine's local date and time.
SYSTEMTIME LocalNow();

// How many steps a yield search took.
struct SearchSteps {
    int bracketSteps { 0 };
    int mids { 0 };
};

// The yield at which a falling price function meets `price`: the bracket starts at `start`
// (doubled upwards while the price stays above, halved downwards while it stays below), then
// bisection until two mids differ by less than 0.000001, at most 101 mids.
template <class PriceAt>
double SearchYield(const PriceAt& priceAt, double price, double start, SearchSteps* steps = nullptr)
{
    constexpr int MaxBracketSteps = 200;
    constexpr int MaxMids = 101;
    SearchSteps counted;
    double hi = start;
    for (int i = 0; i < MaxBracketSteps && priceAt(hi) > price; ++i, ++counted.bracketSteps) hi *= 2;
    double lo = start;
    for (int i = 0; i < MaxBracketSteps && lo >= 0.000001 && priceAt(lo) < price; ++i, ++counted.bracketSteps) {
        lo /= 2;
    }
    double mid = 0;
    double previous = 0;
    for (int i = 0; i < MaxMids; ++i) {
        mid = (lo + hi) / 2;
        ++counted.mids;
        if (i > 0 && std::fabs(mid - previous) < 0.000001) break;
        if (priceAt(mid) < price) {
            hi = mid;
        } else {
            lo = mid;
        }
        previous = mid;
    }
    if (steps) *steps = counted;
    return mid;
}

}  // namespace Veko::Bonds
