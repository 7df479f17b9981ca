// The payoff analysis over the strategy stage: a bought call and a bull call spread sampled
// about the underlying, a strategy that never gains, a ladder of forty breakevens kept whole on
// one line, the analyses that cannot start, the expiry payoffs, and the strategy row's summary
// values.
#include <gtest/gtest.h>

#include <numeric>

#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "support/StrategyChainStage.h"

namespace strategyanalysistest {

using zrfunc::stgy::ContractKey;
using zrfunc::stgy::OrderLeg;
using Veko::STKPTR;
using Veko::Utility::VirDate;

OrderLeg Leg(const wchar_t* code, char side, int volume = 1)
{
    OrderLeg leg;
    leg.Key = ContractKey(2000, code);
    leg.BS = side;
    leg.Volume = volume;
    return leg;
}

std::wstring Joined(const std::vector<std::wstring>& lines) { return std::accumulate(lines.begin(), lines.end(), std::wstring()); }

class StrategyAnalysis : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    StrategyAnalysis()
    {
        // An underlying priced in four decimals, with one call at 3.0.
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = item.Name = L"510050";
        item.PriceRate = 10000;
        item.Deci = 4;
        item.GroupID = FuturesGroupId;
        quotes.AddItem(item, Veko::DynItemData());
        AddMonth(L"50ETF", L"50ETF2703", L"510050", VirDate(2027, 3, 25), { { 3, 'C' } }, 10000);
        SetLast(STKPTR(2000, L"510050"), 30000);
        SetLast(STKPTR(2000, L"510050C3"), 1000);
    }

    int Analyse(const std::vector<OrderLeg>& legs, int samples = 300)
    {
        X.clear();
        Y.clear();
        lines.clear();
        return zrfunc::stgy::AnalyseStrategy(legs, samples, 0.25, X, Y, lines, &found);
    }

    std::vector<float> X, Y;
    std::vector<std::wstring> lines;
    zrfunc::stgy::AnalysisFindings found;
};

TEST_F(StrategyAnalysis, OneBoughtCallBreaksEvenAtStrikePlusPremiumAndGainsWithoutLimit)
{
    const int count = Analyse({ Leg(L"510050C3", '0') });
    EXPECT_EQ(count, 302) << "301 samples and the crossing";
    ASSERT_EQ(X.size(), Y.size());
    EXPECT_FLOAT_EQ(X.front(), 1.5f);
    EXPECT_NEAR(X.back(), 4.5f, 1e-5);
    EXPECT_NEAR(Y.front(), -0.1f, 1e-6);
    ASSERT_EQ(found.Breakevens.size(), 1u);
    EXPECT_NEAR(found.Breakevens[0], 3.1, 1e-4);
    EXPECT_EQ(found.Trend, 1);
    EXPECT_NEAR(found.Minimum, -0.1, 1e-9);
    ASSERT_EQ(found.ProfitRanges.size(), 1u);
    EXPECT_LT(found.ProfitRanges[0].End, 0);
    const std::wstring text = Joined(lines);
    EXPECT_EQ(lines[0], L"\t交易分析\r\n\r\n");
    EXPECT_EQ(lines[1], L"\t盈亏平衡点: 3.1000, \r\n\r\n");
    EXPECT_EQ(lines[2], L"\t最大盈利:无限\r\n");
    EXPECT_EQ(lines[3], L"\t盈利区间:3.1000以上");
    EXPECT_NE(text.find(L"\t最大亏损:-0.1000\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"\t亏损区间:[0.0010 ~ 3.1000], "), std::wstring::npos) << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), L"\r\n"), 5) << text;
    // Both probability lines, adding up to all.
    std::vector<double> chances;
    for (const std::wstring& line : lines)
        if (line.rfind(L"\t概率:", 0) == 0) chances.push_back(std::wcstod(line.c_str() + 4, nullptr));
    ASSERT_EQ(chances.size(), 2u) << text;
    EXPECT_NEAR(chances[0] + chances[1], 100, 0.011);
}

TEST_F(StrategyAnalysis, ABullCallSpreadHasOneBreakevenAndBoundedProfitAndLoss)
{
    SetLast(STKPTR(2000, L"au2704"), 59000);
    SetLast(STKPTR(2000, L"au2704C580"), 2500);
    SetLast(STKPTR(2000, L"au2704C600"), 1200);
    Analyse({ Leg(L"au2704C580", '0'), Leg(L"au2704C600", '1') });
    ASSERT_EQ(found.Breakevens.size(), 1u);
    EXPECT_NEAR(found.Breakevens[0], 593, 0.01);
    EXPECT_EQ(found.Trend, 0);
    EXPECT_NEAR(found.Maximum, 7, 1e-9);
    EXPECT_NEAR(found.Minimum, -13, 1e-9);
    ASSERT_EQ(found.LossRanges.size(), 1u);
    EXPECT_DOUBLE_EQ(found.LossRanges[0].Start, 0.001);
    EXPECT_NEAR(found.LossRanges[0].End, 593, 0.01);
    EXPECT_EQ(lines[2], L"\t最大盈利:7.0000\r\n");
    EXPECT_EQ(lines[3], L"\t盈利区间:593.00以上");
    const std::wstring text = Joined(lines);
    EXPECT_NE(text.find(L"\t最大亏损:-13.0000"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"\t亏损区间:[0.00 ~ 593.00], "), std::wstring::npos) << text;
    // The range is symmetric about the underlying's 590: strikes 580 to 600 give 280 to 900.
    EXPECT_FLOAT_EQ(X.front(), 280.0f);
    EXPECT_NEAR(X.back(), 900.0f, 1e-3);
}

TEST_F(StrategyAnalysis, AStrategyThatNeverGainsHasNoProfitRangeAndNoProbability)
{
    SetLast(STKPTR(2000, L"au2704C580"), 3000);
    SetLast(STKPTR(2000, L"au2704C600"), 500);
    // A bull call spread bought too dear: 25 lost below 580, 5 above 600.
    Analyse({ Leg(L"au2704C580", '0'), Leg(L"au2704C600", '1') });
    EXPECT_NEAR(found.Maximum, -5, 1e-9);
    EXPECT_TRUE(found.ProfitRanges.empty());
    EXPECT_EQ(lines[2], L"\t最大盈利:--\r\n");
    EXPECT_EQ(lines[3], L"\t盈利区间:--");
    for (const std::wstring& line : lines) EXPECT_EQ(line.find(L"概率"), std::wstring::npos) << line;
}

TEST_F(StrategyAnalysis, FortyBreakevensStayOnOneWholeLine)
{
    // Calls every 100 from 10000 to 14000 on the four-decimal underlying, bought and sold by
    // turns: twenty peaks above a loss of 20, each crossing zero twice.
    std::vector<std::pair<int, char>> strikes;
    for (int k = 10000; k <= 14000; k += 100) strikes.emplace_back(k, 'C');
    AddMonth(L"梯", L"梯2703", L"510050", VirDate(2027, 3, 25), strikes, 10000);
    std::vector<OrderLeg> legs;
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        const std::wstring code = L"510050C" + std::to_wstring(strikes[i].first);
        SetLast(STKPTR(2000, code), i == 0 ? 300000 : 100000);
        const bool last = i + 1 == strikes.size();
        legs.push_back(Leg(code.c_str(), i % 2 == 0 ? '0' : '1', i == 0 || last ? 1 : 2));
    }
    SetLast(STKPTR(2000, L"510050"), 120000000);
    // No sample lands on a zero: a sample of exactly 0 is no crossing.
    Analyse(legs, 2999);
    EXPECT_EQ(found.Breakevens.size(), 40u) << testing::PrintToString(found.Breakevens);
    const std::wstring& line = lines[1];
    EXPECT_GT(line.size(), 511u);
    std::size_t commas = 0;
    for (std::size_t at = 0; (at = line.find(L", ", at)) != std::wstring::npos; at += 2) ++commas;
    EXPECT_EQ(commas, 40u);
    EXPECT_NE(line.find(L" 13980.0000, "), std::wstring::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 4), L"\r\n\r\n");
}

TEST_F(StrategyAnalysis, NothingIsComputedWithoutAnOptionAPriceOrEnoughSamples)
{
    SetLast(STKPTR(2000, L"au2704"), 59000);
    EXPECT_EQ(Analyse({ Leg(L"au2704", '0', 100) }), 0) << "no option leg";
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Analyse({ Leg(L"au2706C600", '0') }), 0) << "no price";
    EXPECT_TRUE(X.empty());
    EXPECT_EQ(Analyse({ Leg(L"510050C3", '0'), Leg(L"510050C3", '1') }, 3), 0) << "N below n + 2";
    EXPECT_EQ(Analyse({}), 0);
    EXPECT_GT(Analyse({ Leg(L"510050C3", '0') }, 3), 0) << "N = n + 2 computes";
    EXPECT_EQ(found.Trend, 0) << "fewer than ten samples";
    // An instrument the quote data does not know is worth nothing.
    EXPECT_GT(Analyse({ Leg(L"510050C3", '0'), Leg(L"zz9999", '0', 5) }), 0);
    EXPECT_NEAR(found.Minimum, -0.1, 1e-9);
}

TEST(StrategyPayoff, ExpiryPayoffsOfTheFourLegKinds)
{
    struct Case {
        char side;
        int sign;
        double x, value;
    };
    // K 10, premium 1, two contracts.
    const Case cases[] = {
        { '0', -1, 9, -2 }, { '0', -1, 10, -2 }, { '0', -1, 12, 2 },  { '0', 1, 11, -2 }, { '0', 1, 10, -2 },
        { '0', 1, 7, 4 },   { '1', -1, 10, 2 },  { '1', -1, 13, -4 }, { '1', 1, 10, 2 },  { '1', 1, 8, -2 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(zrfunc::stgy::OptionExpiryPayoff(c.side, c.sign, 10, 1, c.x, 2), c.value)
            << c.side << " " << c.sign << " at " << c.x;
}

TEST_F(StrategyAnalysis, LaterExpiriesAreValuedByTheFormulaAndLinearLegsByTheOptionsUnit)
{
    EXPECT_EQ(zrfunc::stgy::OptionValueAt(Leg(L"au2704", '0'), 600, 0.25), -10);
    const double value = zrfunc::stgy::OptionValueAt(Leg(L"au2706C600", '0'), 600, 0.25);
    EXPECT_GT(value, 0);
    EXPECT_EQ(zrfunc::stgy::OptionValueAt(Leg(L"au2706C600", '0'), 0, 0.25), 0) << "no price at an underlying of 0";

    SetLast(STKPTR(2000, L"au2704"), 59000);
    SetLast(STKPTR(2000, L"au2704C600"), 1000);
    SetLast(STKPTR(2000, L"au2706C600"), 2000);
    const std::vector<OrderLeg> legs { Leg(L"au2704C600", '1'), Leg(L"au2706C600", '0'), Leg(L"au2704", '0', 200) };
    std::vector<Veko::DynItemData> blocks(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) zrfunc::stgy::GetQuote(legs[i].Key, blocks[i]);
    const VirDate settles(2027, 3, 25);
    // Sold call at expiry +10 below 600, later call its value less 20, 200 units of the
    // underlying as 2 contracts of the options' unit of 100.
    const double at = zrfunc::stgy::StrategyProfitAt(legs, blocks, settles, 600, 0.25);
    EXPECT_NEAR(at, 10 + (value - 20) + 2 * (600 - 590), 1e-9);
    // The bisection finds where that crosses zero.
    const double a = 400, b = 600;
    const double r = zrfunc::stgy::FindBreakeven(legs, blocks, settles, a, b, 0.25);
    EXPECT_GT(r, a);
    EXPECT_LT(r, b);
    EXPECT_NEAR(zrfunc::stgy::StrategyProfitAt(legs, blocks, settles, r, 0.25), 0, 0.05);
}

TEST_F(StrategyAnalysis, TheSummaryAddsSlippagePremiumAndExpectedProfitOfTheOptionLegs)
{
    // A call whose contract multiple is 10.
    Veko::BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = item.Name = L"au2704C640";
    item.PriceRate = 100;
    item.GroupID = 1;
    item.ContractMultiple = 10;
    Veko::DynItemData quote;
    quote.Now = 1000;
    quote.Levels[0].AskPrice = 1020;
    quote.Levels[0].BidPrice = 990;
    quotes.AddItem(item, quote);
    options->options[L"au2704C640"] = { STKPTR(2000, L"au2704"), true, 64000, 100, VirDate(2027, 3, 25), 100 };
    SetLast(STKPTR(2000, L"au2704"), 59000);

    zrfunc::stgy::StrategyRecord record;
    record.LegCount = 3;
    record.Legs[0] = ContractKey(2000, L"au2704C640");
    record.BS[0] = '0';
    record.Volume[0] = 2;
    record.Legs[1] = ContractKey(2000, L"au2704");  // no option: left out
    record.BS[1] = '1';
    record.Volume[1] = 100;
    record.Legs[2] = ContractKey(2000, L"au2704C640");
    record.BS[2] = '1';
    record.Volume[2] = 1;
    record.Computed[zrfunc::stgy::SummarySlippage] = 99;
    zrfunc::stgy::ComputeStrategySummary(record, 0.25);
    // Buying at the ask 0.2 above the last, selling at the bid 0.1 below it: both cost.
    EXPECT_NEAR(record.Computed[zrfunc::stgy::SummarySlippage], 0.2 + 0.1, 1e-9);
    // (2 × -10 + 1 × 10) × a unit of 100 × a multiple of 10.
    EXPECT_NEAR(record.Computed[zrfunc::stgy::SummaryNetPremium], -10000, 1e-6);
    const double expected = zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"au2704C640"), '0', 0.25, 2) +
                            zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"au2704C640"), '1', 0.25, 1);
    EXPECT_DOUBLE_EQ(record.Computed[zrfunc::stgy::SummaryExpectedProfit], expected);
    // The weights are the chances of the underlying ending near multiples of the option's own
    // price: a call priced like its underlying of 3.0, bought below its strike, loses its price.
    SetLast(STKPTR(2000, L"510050C3"), 30000);
    const double bought = zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"510050C3"), '0', 0.25, 2);
    EXPECT_LT(bought, -5);
    EXPECT_GT(bought, -7);
    EXPECT_DOUBLE_EQ(zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"510050C3"), '1', 0.25, 2), -bought);
    // A leg without any price expects nothing; a record without legs keeps its values.
    EXPECT_EQ(zrfunc::stgy::LegExpectedProfit(ContractKey(2000, L"au2706C620"), '0', 0.25, 1), 0);
    zrfunc::stgy::StrategyRecord empty;
    empty.Computed[zrfunc::stgy::SummarySlippage] = 5;
    zrfunc::stgy::ComputeStrategySummary(empty, 0.25);
    EXPECT_EQ(empty.Computed[zrfunc::stgy::SummarySlippage], 5);
}

}  // namespace strategyanalysistest
