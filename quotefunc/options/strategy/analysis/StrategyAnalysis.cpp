/*
 * Computes the profit of a multi-leg position as a curve over the underlying's price, and from it
 * the breakevens, profit and loss ranges and report text. AnalyseStrategy reads quotes, takes the
 * earliest expiry as the analysis date and copies the legs into AnalysisLeg records. It then
 * samples AnalysisProfitAt over a price range, refines each sign change with AnalysisBisect and
 * hands the findings to FormatTradeAnalysis. ComputeStrategySummary is a separate path: it fills a
 * record's summary figures leg by leg, partly through LegExpectedProfit. No state is kept between
 * calls.
 */
#include "options/strategy/analysis/StrategyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/engine/PriceFormat.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/OptionFormulas.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc::stgy {

namespace {

using Veko::Utility::VirDate;

// Looked up afresh on each call and possibly null, so the callers test it before use.
auto AnalysisQuotes() { return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

// The CallPut() value of a call; any other value is priced as a put.
constexpr int AnalysisCallSign = -1;
constexpr int AnalysisStockOptionKind = 111;
// Fifteen halvings after the first midpoint leave an error of at most 1/65536 of the starting
// width, about 0.00005 for a bracket 3 wide.
constexpr int AnalysisBisectionSteps = 15;
constexpr int AnalysisTrendSamples = 10;
// Stands in for the missing upper end of an open range when its probability is worked out.
constexpr double AnalysisNoUpperEnd = 999999;

// Kinds whose profit moves one for one with x. A kind that is neither linear nor option adds
// nothing to the curve.
bool AnalysisIsLinearKind(int kind)
{
    return kind == 20 || (kind >= 30 && kind <= 33) || (kind >= 100 && kind <= 102);
}
bool AnalysisIsOptionKind(int kind) { return kind >= 110 && kind <= 112; }

// With atLeastOneDay a count of exactly 0 becomes 1, so a probability asked for on the expiry day
// still has some time to work with. Other counts are left as they are.
double AnalysisYears(const VirDate& maturity, bool atLeastOneDay)
{
    VirDate today;
    today.SetToday();
    int days = DayCount(today, maturity);
    if (atLeastOneDay && days == 0) days = 1;
    return days / AnalysisDaysPerYear;
}

// Values one option straight from its record; a negative model result is raised to 0. ValueAt does
// the same from an AnalysisLeg, without reading the record again.
double AnalysisTheoretical(const Veko::OptionInfo& info, double x, double sigma)
{
    const int rate = info.PriceRate();
    const double strike = rate != 0 ? static_cast<double>(info.StrikeValue()) / rate : info.StrikeValue();
    const double value = Veko::OptionTheoreticalPrice(info.CallPut() != AnalysisCallSign, info.Kind() != AnalysisStockOptionKind ? 1 : 0, x,
                                                      strike, sigma, AnalysisRiskFreeRate, AnalysisYears(info.ExpiryDate(), false));
    return value < 0 ? 0 : value;
}

// A stored 25000 with rate 10000 is a strike of 2.5. With rate 0 the stored number is used as it
// stands, unlike AnalysisInPrice, which then gives 0.
double AnalysisStrikeOf(const Veko::OptionInfo& info)
{
    const int rate = info.PriceRate();
    return rate != 0 ? static_cast<double>(info.StrikeValue()) / rate : info.StrikeValue();
}

// The price of a leg: last, else previous settlement, else previous close; 0 without a rate.
std::int32_t AnalysisRawLegPrice(const Veko::DynItemData& quote)
{
    if (quote.Now > 0) return quote.Now;
    if (quote.LastClear > 0) return quote.LastClear;
    return quote.LastClose;
}

double AnalysisInPrice(std::int32_t units, std::int32_t rate) { return rate != 0 ? static_cast<double>(units) / rate : 0.0; }

// What one evaluation needs of a leg; the records do not change while an analysis runs, so they
// are read once for all of its evaluations.
struct AnalysisLeg {
    OrderLeg leg;
    // A leg with an unknown key stays in the list but is skipped by AnalysisProfitAt.
    bool known { false };
    // -1 matches neither the linear nor the option kinds, so a leg whose group was not read adds
    // nothing.
    int groupKind { -1 };
    bool option { false };
    int sign { 0 };
    int model { 1 };
    double strike { 0 };
    double price { 0 };
    int unit { 0 };
    // The last exercise date, compared with the analysis date to choose between expiry payoff and
    // model value. The years below come from ExpiryDate() instead.
    VirDate expiry;
    double years { 0 };
};

// Gives one entry per leg in the same order, unknown legs included; AnalyseStrategy relies on this
// to get back from an entry to its leg. Quotes are matched by index, and a leg beyond the end of
// quotes gets an empty one.
std::vector<AnalysisLeg> AnalysisReadLegs(const std::vector<OrderLeg>& legs, const std::vector<Veko::DynItemData>& quotes)
{
    const auto service = AnalysisQuotes();
    std::vector<AnalysisLeg> data;
    data.reserve(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        AnalysisLeg d;
        d.leg = legs[i];
        d.known = IsKnownKey(d.leg.Key);
        const Veko::BaseItemData item = GetItemInfo(d.leg.Key);
        if (service && d.known) d.groupKind = service->GetGroup(item.MarketID, item.GroupID).Flag;
        const Veko::DynItemData quote = i < quotes.size() ? quotes[i] : Veko::DynItemData();
        d.price = AnalysisInPrice(AnalysisRawLegPrice(quote), item.PriceRate);
        const Veko::OptionInfo info = ReadOptionInfo(d.leg.Key);
        d.option = IsValidOptionInfo(info);
        if (d.option) {
            d.sign = info.CallPut();
            d.model = info.Kind() != AnalysisStockOptionKind ? 1 : 0;
            d.strike = AnalysisStrikeOf(info);
            d.unit = info.PriceDivisor();
            d.expiry = info.ExerciseEndDate();
            d.years = AnalysisYears(info.ExpiryDate(), false);
        }
        data.push_back(d);
    }
    return data;
}

double ValueAt(const AnalysisLeg& d, double x, double sigma)
{
    const double value = Veko::OptionTheoreticalPrice(d.sign != AnalysisCallSign, d.model, x, d.strike, sigma, AnalysisRiskFreeRate, d.years);
    return value < 0 ? 0 : value;
}

// Sums the legs' profit at underlying price x. Options expiring on date pay their intrinsic value,
// other options are valued by the model with sigma, and linear legs gain or lose the difference
// from their price.
double AnalysisProfitAt(const std::vector<AnalysisLeg>& legs, const VirDate& date, double x, double sigma)
{
    double total = 0;
    int unit = 0;
    for (const AnalysisLeg& d : legs) {
        if (!d.known) continue;
        const bool buys = d.leg.Buys();
        if (AnalysisIsLinearKind(d.groupKind)) {
            // Brings a linear volume to the scale of option volumes: with a unit of 10000, a
            // volume of 20000 counts as 2. The unit comes from the nearest option leg before this
            // one that has one; until then the volume is cut to its leading digit, so 20000 also
            // gives 2. Both divisions drop the remainder.
            std::int64_t q = d.leg.Volume;
            if (unit > 0) {
                q /= unit;
            } else {
                while (q >= 10 || q <= -10) q /= 10;
            }
            total += static_cast<double>(q) * (buys ? x - d.price : d.price - x);
        } else if (AnalysisIsOptionKind(d.groupKind) && d.option) {
            if (d.unit > 0) unit = d.unit;
            if (d.expiry == date) {
                total += OptionExpiryPayoff(d.leg.BS, d.sign, d.strike, d.price, x, d.leg.Volume);
            } else {
                const double value = ValueAt(d, x, sigma);
                total += d.leg.Volume * (buys ? value - d.price : d.price - value);
            }
        }
    }
    return total;
}

// Halves towards the sign change by the signs themselves: a product of two values near zero
// falls below any fixed tolerance and would stop the search at its first midpoint. Without a
// sign change the answer is that first midpoint.
double AnalysisBisect(const std::vector<AnalysisLeg>& legs, const VirDate& date, double a, double b, double sigma)
{
    const double fa = AnalysisProfitAt(legs, date, a, sigma);
    const double fb = AnalysisProfitAt(legs, date, b, sigma);
    double m = (a + b) * 0.5;
    if ((fa > 0 && fb > 0) || (fa < 0 && fb < 0)) return m;
    // The direction of the crossing tells which half to keep. With fa = -2 and fb = 3 the curve
    // rises, so a negative midpoint replaces a; on a falling curve a negative midpoint replaces b.
    const bool rising = fa < fb;
    double fm = AnalysisProfitAt(legs, date, m, sigma);
    for (int i = 0; i < AnalysisBisectionSteps && std::fabs(fm) > 1e-12; ++i) {
        if ((fm < 0) == rising) {
            a = m;
        } else {
            b = m;
        }
        m = (a + b) * 0.5;
        fm = AnalysisProfitAt(legs, date, m, sigma);
    }
    return m;
}

// The underlying's last price over its rate; 0 without an underlying or its item.
double AnalysisUnderlyingLast(const ContractKey& key)
{
    const auto underlying = GetUnderlyingKey(key);
    const auto service = AnalysisQuotes();
    if (!underlying || !service) return 0;
    const auto item = service->GetItemData(*underlying);
    if (!item) return 0;
    Veko::DynItemData quote;
    service->CopyQuote(*underlying, &quote, sizeof quote);
    // Uses the last price alone, with no fallback to settlement, so an underlying without a trade
    // reads as 0.
    return AnalysisInPrice(quote.Now, item->PriceRate);
}

// The result is used as a printf format for one double, so whatever supplies it must hold exactly
// one such field.
std::wstring AnalysisUnderlyingFormat(const OrderLeg* leg)
{
    if (!leg) return L"%.4lf";
    const auto underlying = GetUnderlyingKey(leg->Key);
    if (!underlying) return L"%.4lf";
    return PriceFormatOf(ContractKey(underlying->MarketID, underlying->VKCode));
}

// A negative End marks a range with no upper end: a start of 2.5 under four decimals prints as
// 2.5000以上. Several ranges begin on a new line, and an empty list prints "--".
std::wstring AnalysisRangesText(const std::vector<PriceRange>& ranges, const std::wstring& format)
{
    std::wstring text;
    if (ranges.size() > 1) text += L"\r\n";
    if (ranges.empty()) return text + L"--";
    for (const PriceRange& range : ranges) {
        if (range.End < 0) {
            text += FormatText(format.c_str(), range.Start) + L"以上";
        } else {
            text += L"[" + FormatText(format.c_str(), range.Start) + L" ~ " + FormatText(format.c_str(), range.End) + L"], ";
        }
    }
    return text;
}

// Gives the direction in which the curve leaves its right end, from the least-squares slope of the
// last ten points. One bought call well above its strike has slope 1 and gives 1; a flat end gives
// 0. With fewer than ten points it is 0, which AnalyseStrategy reports as bounded both ways.
int AnalysisTrendOf(const std::vector<float>& X, const std::vector<float>& Y)
{
    if (X.size() < AnalysisTrendSamples) return 0;
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (std::size_t i = X.size() - AnalysisTrendSamples; i < X.size(); ++i) {
        sx += X[i];
        sy += Y[i];
        sxy += static_cast<double>(X[i] * Y[i]);
        sxx += static_cast<double>(X[i] * X[i]);
    }
    const double mx = sx / AnalysisTrendSamples, my = sy / AnalysisTrendSamples;
    const double denominator = sxx - AnalysisTrendSamples * mx * mx;
    // Happens when the points share one x, where no slope exists.
    if (denominator == 0) return 0;
    const double slope = (sxy - AnalysisTrendSamples * mx * my) / denominator;
    if (slope > 0.01) return 1;
    if (slope < -0.01) return -1;
    return 0;
}

}  // namespace

// Profit at expiry for n units, premium included; '0' buys and any other direction sells. A call
// with strike 2.5 and premium 0.1 at x = 2.8 with n = 2 gives the buyer 2 * (2.8 - 2.5 - 0.1) =
// 0.4 and the seller -0.4. At the strike itself both branches agree.
double OptionExpiryPayoff(char direction, int sign, double strike, double premium, double x, double n)
{
    const bool buys = direction == '0';
    if (sign == AnalysisCallSign) {
        if (buys) return x <= strike ? -n * premium : n * (x - strike - premium);
        return x <= strike ? n * premium : n * (strike - x + premium);
    }
    if (buys) return x >= strike ? -n * premium : n * (strike - x - premium);
    return x >= strike ? n * premium : n * (x - strike + premium);
}

double OptionValueAt(const OrderLeg& leg, double x, double sigma)
{
    const Veko::OptionInfo info = ReadOptionInfo(leg.Key);
    // -10 cannot be mistaken for a value, since real results are never below 0.
    if (!IsValidOptionInfo(info)) return -10;
    return AnalysisTheoretical(info, x, sigma);
}

// The option record is not tested here, so the leg must be a valid option. Note the order of the
// arguments: high comes before low.
double UnderlyingRangeProbability(const OrderLeg& leg, double underlying, double high, double low, double sigma)
{
    const Veko::OptionInfo info = ReadOptionInfo(leg.Key);
    return Veko::PriceRangeProbability(underlying, high, low, sigma, AnalysisRiskFreeRate, AnalysisYears(info.ExpiryDate(), true));
}

double StrategyProfitAt(const std::vector<OrderLeg>& legs, const std::vector<Veko::DynItemData>& quotes, const VirDate& date,
                        double x, double sigma)
{
    return AnalysisProfitAt(AnalysisReadLegs(legs, quotes), date, x, sigma);
}

double FindBreakeven(const std::vector<OrderLeg>& legs, const std::vector<Veko::DynItemData>& quotes, const VirDate& date,
                     double a, double b, double sigma)
{
    // The legs are read once for all of the search's evaluations, up to 18 of them; calling
    // StrategyProfitAt in a loop would read them each time.
    return AnalysisBisect(AnalysisReadLegs(legs, quotes), date, a, b, sigma);
}

void FormatTradeAnalysis(bool profitBounded, bool lossBounded, const std::vector<double>& breakevens,
                         const std::vector<PriceRange>& profitRanges, const std::vector<PriceRange>& lossRanges,
                         std::vector<std::wstring>& lines, const OrderLeg* leg, double maximum, double minimum, double sigma)
{
    const std::wstring format = AnalysisUnderlyingFormat(leg);
    lines.push_back(L"\t交易分析\r\n\r\n");
    std::wstring line = L"\t盈亏平衡点:";
    for (const double breakeven : breakevens) line += L" " + FormatText(format.c_str(), breakeven) + L", ";
    lines.push_back(line + L"\r\n\r\n");
    // Tested before the bound: a curve that loses at every sampled price shows "--", whatever its
    // trend. The minimum below is treated the same way for a curve that gains throughout.
    if (maximum < 0) {
        lines.push_back(L"\t最大盈利:--\r\n");
    } else if (profitBounded) {
        lines.push_back(L"\t最大盈利:" + FormatText(L"%.4lf", maximum) + L"\r\n");
    } else {
        lines.push_back(L"\t最大盈利:无限\r\n");
    }
    lines.push_back(L"\t盈利区间:" + AnalysisRangesText(profitRanges, format));
    lines.push_back(L"\r\n");
    // Stays 0 without a leg or its underlying, which prints 0.00% for profit and 100.00% for loss.
    double p = 0;
    if (!profitRanges.empty()) {
        const double underlying = leg && GetUnderlyingKey(leg->Key) ? AnalysisUnderlyingLast(leg->Key) : 0;
        if (leg && GetUnderlyingKey(leg->Key))
            for (const PriceRange& range : profitRanges)
                p += UnderlyingRangeProbability(*leg, underlying, range.End < 0 ? AnalysisNoUpperEnd : range.End, range.Start, sigma);
        lines.push_back(FormatText(L"\t概率:%.2lf%%", 100 * p));
        lines.push_back(L"\r\n");
    }
    lines.push_back(L"\r\n");
    if (minimum > 0) {
        lines.push_back(L"\t最大亏损: --");
    } else if (lossBounded) {
        lines.push_back(L"\t最大亏损:" + FormatText(L"%.4lf", minimum));
    } else {
        lines.push_back(L"\t最大亏损:无限");
    }
    lines.push_back(L"\r\n");
    lines.push_back(L"\t亏损区间:" + AnalysisRangesText(lossRanges, format));
    lines.push_back(L"\r\n");
    // The loss probability is the complement of the profit one, not a sum over the loss ranges:
    // 37.25% above gives 62.75% here. Without a profit range neither is printed.
    if (!profitRanges.empty()) lines.push_back(FormatText(L"\t概率:%.2lf%%", 100 * (1 - p)));
}

// Returns the number of points in Y, inserted crossings included, or 0 with the outputs untouched
// if there are too few samples, no valid option or no priced leg. X and Y should come in empty:
// points are appended, and the first sample is compared with whatever Y already ends in.
int AnalyseStrategy(const std::vector<OrderLeg>& legs, int samples, double sigma, std::vector<float>& X, std::vector<float>& Y,
                    std::vector<std::wstring>& lines, AnalysisFindings* findings)
{
    const int n = static_cast<int>(legs.size());
    if (n == 0 || samples < n + 2) return 0;

    std::vector<Veko::DynItemData> quotes(legs.size());
    std::set<VirDate> expiries;
    bool priced = false;
    // Starting values that the first strike replaces.
    double lowest = 4294967295.0, highest = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        GetQuote(legs[i].Key, quotes[i]);
        if (AnalysisRawLegPrice(quotes[i]) > 0) priced = true;
        const Veko::OptionInfo info = ReadOptionInfo(legs[i].Key);
        // A leg that is no option sets no strike or date, though its price has already counted
        // towards priced.
        if (!IsValidOptionInfo(info)) continue;
        expiries.insert(info.ExerciseEndDate());
        lowest = std::min(lowest, AnalysisStrikeOf(info));
        highest = std::max(highest, AnalysisStrikeOf(info));
    }
    if (expiries.empty() || !priced) return 0;

    const std::vector<AnalysisLeg> data = AnalysisReadLegs(legs, quotes);
    // The set is ordered, so its first date is the earliest; options that run longer are valued by
    // the model.
    const VirDate date = *expiries.begin();
    const double S = AnalysisUnderlyingLast(legs.front().Key);
    // Widens the strikes by half and then centres the range on S by stretching the shorter side.
    // Strikes 2.4 and 2.6 give 1.2 to 3.9; with S = 2.5 the upper side is longer, so low becomes 5
    // - 3.9 = 1.1.
    double low = lowest * 0.5, high = highest * 1.5;
    if (high - S > S - low) {
        low = 2 * S - high;
    } else {
        high = 2 * S - low;
    }
    // Keeps the prices above zero. With S = 0 the step above makes low negative, and the range
    // then starts at 0.001.
    low = std::max(low, 0.001);
    const double step = (high - low) / samples;

    AnalysisFindings found;
    // The sign near a price of zero decides which range is open at the start; a profit of about
    // zero opens neither.
    const double y0 = AnalysisProfitAt(data, date, 0.001, sigma);
    found.Maximum = found.Minimum = y0;
    if (y0 > 1e-8) found.ProfitRanges.push_back({ 1, 0.001, -1 });
    if (y0 < -1e-7) found.LossRanges.push_back({ -1, 0.001, -1 });
    for (int i = 0; i <= samples; ++i) {
        const double x = low + i * step;
        const double y = AnalysisProfitAt(data, date, x, sigma);
        found.Maximum = std::max(found.Maximum, y);
        found.Minimum = std::min(found.Minimum, y);
        // The crossing goes in before the sample that revealed it, so X stays in rising order and
        // the curve touches zero there. The range that was open ends at the crossing and the
        // opposite one begins.
        if (!Y.empty() && Y.back() * y < 0) {
            const double r = AnalysisBisect(data, date, X.back(), x, sigma);
            X.push_back(static_cast<float>(r));
            Y.push_back(0);
            found.Breakevens.push_back(X.back());
            // The side the curve crossed into, however near zero the sample after the crossing
            // lies: a tolerance here would leave a bought call's gains without their range.
            if (y > 0) {
                if (!found.LossRanges.empty()) found.LossRanges.back().End = r;
                found.ProfitRanges.push_back({ 1, r, -1 });
            } else {
                if (!found.ProfitRanges.empty()) found.ProfitRanges.back().End = r;
                found.LossRanges.push_back({ 1, r, -1 });
            }
        }
        X.push_back(static_cast<float>(x));
        Y.push_back(static_cast<float>(y));
    }

    found.Trend = AnalysisTrendOf(X, Y);
    const double last = Y.back();
    // The curve ends on one side of zero but is heading for the other, as with last = -0.3 and a
    // rising trend, so the crossing is sought beyond the samples. From 3.5 the search runs to
    // 17.5. The result changes the ranges but is not added to Breakevens or to the curve.
    if (found.Trend != 0 && found.Trend * last < -1e-6 && X.size() >= AnalysisTrendSamples) {
        const double from = X[X.size() - AnalysisTrendSamples];
        const double r = AnalysisBisect(data, date, from, 5 * from, sigma);
        if (last > 1e-5) {
            if (!found.ProfitRanges.empty()) found.ProfitRanges.back().End = r;
            found.LossRanges.push_back({ 1, r, -1 });
        } else if (last < -1e-5) {
            if (!found.LossRanges.empty()) found.LossRanges.back().End = r;
            found.ProfitRanges.push_back({ 1, r, -1 });
        }
    }

    const OrderLeg* analysed = nullptr;
    for (const AnalysisLeg& d : data)
        if (d.option && d.expiry == date) {
            // The entry's position in data is its leg's position in legs. The loop variable must
            // stay a reference, or its address would not lie within data.
            analysed = &legs[static_cast<std::size_t>(&d - data.data())];
            break;
        }
    // A rising right end means unlimited profit and a falling one unlimited loss, as for a sold
    // call.
    FormatTradeAnalysis(found.Trend != 1, found.Trend != -1, found.Breakevens, found.ProfitRanges, found.LossRanges, lines,
                        analysed, found.Maximum, found.Minimum, sigma);
    if (findings) *findings = found;
    return static_cast<int>(Y.size());
}

// A weighted average of the leg's payoff at the present underlying price, taken over a set of
// assumed premiums around the current one. A key without a valid option record gives 0.
double LegExpectedProfit(const ContractKey& key, char direction, double sigma, int n)
{
    Veko::DynItemData quote;
    GetQuote(key, quote);
    const Veko::BaseItemData item = GetItemInfo(key);
    const double p = AnalysisInPrice(quote.Now > 0 ? quote.Now : ReferencePriceOf(quote), item.PriceRate);
    const Veko::OptionInfo info = ReadOptionInfo(key);
    if (!IsValidOptionInfo(info)) return 0;
    const double K = AnalysisStrikeOf(info);
    const double h = K * static_cast<double>(0.1f) * 0.5;
    const double S = GetUnderlyingPrice(key);
    const bool call = info.CallPut() == AnalysisCallSign;
    const bool buys = direction == '0';
    OrderLeg leg;
    leg.Key = key;

    // Multiples of the current price: 1.1 to 1.5, then 0.9 down to 0.5, then 1 itself. The
    // downward steps stop once the price is practically zero, so a price of 0 leaves six factors
    // instead of eleven.
    std::vector<float> factors;
    for (int i = 1; i <= 5; ++i) factors.push_back(1.0f + 0.1f * static_cast<float>(i));
    for (int i = 1; i <= 5; ++i) {
        const float f = 1.0f - 0.1f * static_cast<float>(i);
        if (f * p < 1e-6) break;
        factors.push_back(f);
    }
    factors.push_back(1.0f);

    double weights = 0, weighted = 0;
    for (const float f : factors) {
        const double o = f * p;
        const double w = UnderlyingRangeProbability(leg, S, o + h, o - h, sigma);
        double v = 0;
        if (call) {
            v = S <= K ? (buys ? -o * n : o * n) : (buys ? (S - K - o) * n : (K - S + o) * n);
        } else {
            v = S >= K ? (buys ? -o * n : o * n) : (buys ? (K - S - o) * n : (S - K + o) * n);
        }
        // Weights 0.2 and 0.6 with profits 1 and -1 give -0.4 / 0.8 = -0.5.
        weights += w;
        weighted += w * v;
    }
    // Avoids dividing by a total weight of practically zero.
    return weights < 1e-6 ? 0 : weighted / weights;
}

// Figures are summed over the option legs after being reset, so a repeated call does not add to
// the old ones. A record without legs keeps what it had.
void ComputeStrategySummary(StrategyRecord& record, double sigma)
{
    if (record.LegCount <= 0) return;
    record.Computed[SummaryExpectedProfit] = 0;
    record.Computed[SummarySlippage] = 0;
    record.Computed[SummaryNetPremium] = 0;
    const auto service = AnalysisQuotes();
    // Keeps the index within the record's fixed leg arrays, whatever LegCount says.
    const int count = std::min(record.LegCount, MaxStrategyLegs);
    for (int i = 0; i < count; ++i) {
        const ContractKey& key = record.Legs[i];
        if (!IsOptionKey(key)) continue;
        const Veko::OptionInfo info = ReadOptionInfo(key);
        if (!IsValidOptionInfo(info)) continue;
        const auto item = service ? service->GetItemData(key.ToStock()) : nullptr;
        // Without an item the rate is 0 and both prices below read as 0.
        const std::int32_t rate = item ? item->PriceRate : 0;
        Veko::DynItemData quote;
        GetQuote(key, quote);
        // Any value but '1' counts as a buy here, while OptionExpiryPayoff takes only '0' as one;
        // the call to LegExpectedProfit below therefore passes a plain '0' or '1'.
        const bool buys = record.BS[i] != '1';
        const double P = AnalysisInPrice(quote.Now > 0 ? quote.Now : quote.LastClear, rate);
        // A buyer pays the best ask and a seller gets the best bid. Buying at 0.105 with a last
        // price of 0.100 adds 0.005 of slippage, and selling at 0.098 adds 0.002; volume does not
        // scale it.
        const double O = AnalysisInPrice(buys ? quote.Levels[0].AskPrice : quote.Levels[0].BidPrice, rate);
        record.Computed[SummarySlippage] += buys ? O - P : P - O;
        const double multiple = item ? item->ContractMultiple : 1.0;
        // Premium paid is negative and premium received positive: buying 2 at 0.1 with a divisor
        // of 10000 and a multiple of 1 adds -2000.
        record.Computed[SummaryNetPremium] += record.Volume[i] * (buys ? -P : P) * info.PriceDivisor() * multiple;
        record.Computed[SummaryExpectedProfit] += LegExpectedProfit(key, buys ? '0' : '1', sigma, record.Volume[i]);
    }
}

}  // namespace zrfunc::stgy
