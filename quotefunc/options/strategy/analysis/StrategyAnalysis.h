// The payoff analysis of a strategy's legs: the profit as a function of the underlying's price
// sampled over a range about its price, the breakevens, the profit and loss ranges, the trend
// beyond the range and the trade analysis text; and the per-strategy summary values the
// strategy list shows (price slippage, net premium, expected profit).
//
// Profits are in price units times quantities. An analysis starts from the options' earliest
// expiry date: the legs that expire then are valued at their payoff, the later ones at their
// theoretical value with the volatility given (unscaled). The user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options/strategy/legs/OrderLeg.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/ItemData.h"

namespace zrfunc::stgy {

inline constexpr double AnalysisRiskFreeRate = 0.04;
inline constexpr double AnalysisDaysPerYear = 365;
// The summary values of a strategy row.
inline constexpr int SummaryExpectedProfit = 0;
inline constexpr int SummarySlippage = 1;
inline constexpr int SummaryNetPremium = 2;

struct PriceRange {
    std::int32_t Kind { 1 };
    double Start { 0 };
    double End { -1 };  // -1: no upper end
};

// What an analysis finds besides the samples and the text.
struct AnalysisFindings {
    std::vector<double> Breakevens;  // as stored among the samples (single precision)
    std::vector<PriceRange> ProfitRanges;
    std::vector<PriceRange> LossRanges;
    double Maximum { 0 };
    double Minimum { 0 };
    int Trend { 0 };  // 1 rising, -1 falling, 0 flat
};

// N + 1 samples plus a zero at every crossing into X and Y (empty on entry), the analysis text
// appended to `lines`; the number of samples, 0 when nothing could be computed (fewer samples
// than legs + 2, no option leg, no price).
int AnalyseStrategy(const std::vector<OrderLeg>& legs, int samples, double sigma, std::vector<float>& X,
                    std::vector<float>& Y, std::vector<std::wstring>& lines, AnalysisFindings* findings = nullptr);

// The strategy's profit at the underlying price x, quote block i for leg i; `date` the expiry
// that settles.
double StrategyProfitAt(const std::vector<OrderLeg>& legs, const std::vector<Veko::DynItemData>& quotes,
                        const Veko::Utility::VirDate& date, double x, double sigma);
// A zero between a and b by at most 15 halvings; the last midpoint also without a sign change.
double FindBreakeven(const std::vector<OrderLeg>& legs, const std::vector<Veko::DynItemData>& quotes,
                     const Veko::Utility::VirDate& date, double a, double b, double sigma);
// A call for sign -1, a put otherwise; direction '0' buys.
double OptionExpiryPayoff(char direction, int sign, double strike, double premium, double x, double n);
// -10 without an option record; 0 where the formula cannot price.
double OptionValueAt(const OrderLeg& leg, double x, double sigma);
double UnderlyingRangeProbability(const OrderLeg& leg, double underlying, double high, double low, double sigma);
void FormatTradeAnalysis(bool profitBounded, bool lossBounded, const std::vector<double>& breakevens,
                         const std::vector<PriceRange>& profitRanges, const std::vector<PriceRange>& lossRanges,
                         std::vector<std::wstring>& lines, const OrderLeg* leg, double maximum, double minimum, double sigma);

// The expected profit of n of the option at prices about its own, weighted by the chance of the
// underlying ending near each; 0 without an option record.
double LegExpectedProfit(const ContractKey& key, char direction, double sigma, int n);
void ComputeStrategySummary(StrategyRecord& record, double sigma);

}  // namespace zrfunc::stgy
