/*
 * Checks the option formulas in three ways: against reference values, against each other, and
 * against slopes taken numerically from the price function. The price is the base of the rest: the
 * sensitivities are compared with its differences, and the volatility searches must recover the
 * volatility that produced a price. Two of the tests hand the search their own price function to
 * watch which volatilities it tries. Invalid inputs raise no error but give fixed results, a price
 * of -1 among them, and the searches have to cope with that price too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/quote/OptionFormulas.h"

using namespace Veko;

namespace {

// The values of the model argument; 0 selects Black-Scholes.
constexpr int BlackScholes = 0;
constexpr int Black76 = 1;

// The members stand in the order in which the formulas take them, so a braced list reads like an
// argument list. T is in years.
struct Inputs {
    double S, K, sigma, r, T;
};

// The prices run from 3.2 to 4000, so tolerances on amounts have to be scaled, and the last sample
// covers a zero rate.
const Inputs Samples[] = {
    { 100, 100, 0.2, 0.05, 1 },
    { 95, 110, 0.35, 0.03, 0.25 },
    { 3.2, 2.9, 0.18, 0.02, 40.0 / 365 },
    { 4000, 3600, 0.6, 0.0, 2 },
};

double Price(bool isPut, int model, const Inputs& in)
{
    return OptionTheoreticalPrice(isPut, model, in.S, in.K, in.sigma, in.r, in.T);
}

}  // namespace

TEST(OptionFormulasTest, NormalCdfFollowsThePolynomial)
{
    // The polynomial is an approximation, so even the middle is compared with a tolerance.
    EXPECT_NEAR(NormalCdf(0), 0.5, 1e-7);
    EXPECT_NEAR(NormalCdf(1.96), 0.9750021, 1e-6);
    EXPECT_NEAR(NormalCdf(-1), 0.1586553, 1e-6);
    // Holds to rounding only if the negative side is derived from the positive one.
    for (double x : { 0.1, 0.7, 2.5, 6.0 }) EXPECT_DOUBLE_EQ(NormalCdf(-x), 1 - NormalCdf(x));
    // So far out, the tail is smaller than a double can show next to 1.
    EXPECT_EQ(NormalCdf(40), 1.0);
}

TEST(OptionFormulasTest, BlackScholesReferenceValues)
{
    // Here d1 = (0.05 + 0.02) / 0.2 = 0.35 and d2 = 0.15. The put follows from parity: 10.4506 -
    // 100 + 100 * exp(-0.05) = 5.5735.
    EXPECT_NEAR(OptionTheoreticalPrice(false, BlackScholes, 100, 100, 0.2, 0.05, 1), 10.4506, 5e-5);
    EXPECT_NEAR(OptionTheoreticalPrice(true, BlackScholes, 100, 100, 0.2, 0.05, 1), 5.5735, 5e-5);
    EXPECT_NEAR(CalcDelta(false, BlackScholes, 100, 100, 0.2, 0.05, 1), 0.6368, 5e-5);
    EXPECT_NEAR(CalcDelta(true, BlackScholes, 100, 100, 0.2, 0.05, 1), -0.3632, 5e-5);
    // Black (1976) on a futures price of 100: the discounted undriven price.
    EXPECT_NEAR(OptionTheoreticalPrice(false, Black76, 100, 100, 0.2, 0.05, 1), 7.5771, 5e-5);
}

TEST(OptionFormulasTest, CallAndPutDeltasDifferByOneOrTheDiscount)
{
    for (const Inputs& in : Samples) {
        EXPECT_DOUBLE_EQ(CalcDelta(false, BlackScholes, in.S, in.K, in.sigma, in.r, in.T) -
                             CalcDelta(true, BlackScholes, in.S, in.K, in.sigma, in.r, in.T),
                         1.0);
        // Under Black (1976) both deltas carry the discount factor. The first sample gives
        // exp(-0.05), about 0.9512, and the last one, with its zero rate, gives 1.
        EXPECT_NEAR(CalcDelta(false, Black76, in.S, in.K, in.sigma, in.r, in.T) -
                        CalcDelta(true, Black76, in.S, in.K, in.sigma, in.r, in.T),
                    std::exp(-in.r * in.T), 1e-15);
        // Any model other than 0 is Black (1976).
        EXPECT_EQ(CalcDelta(false, 2, in.S, in.K, in.sigma, in.r, in.T), CalcDelta(false, Black76, in.S, in.K, in.sigma, in.r, in.T));
    }
}

TEST(OptionFormulasTest, SensitivitiesAreThePriceSlopesInTheirUnits)
{
    const double h = 1e-4;
    for (int model : { BlackScholes, Black76 }) {
        for (bool isPut : { false, true }) {
            for (const Inputs& in : Samples) {
                SCOPED_TRACE(testing::Message() << "model " << model << " put " << isPut << " S " << in.S);
                auto at = [&](Inputs changed) { return Price(isPut, model, changed); };
                // The step follows the price: 0.01 at 100 and 0.4 at 4000. A fixed step would be
                // far too coarse for the sample at 3.2 or get lost in rounding at 4000.
                const double dS = in.S * h;
                // Stepping to both sides cancels the error that is linear in the step, which
                // allows tight tolerances.
                const double delta = (at({ in.S + dS, in.K, in.sigma, in.r, in.T }) - at({ in.S - dS, in.K, in.sigma, in.r, in.T })) / (2 * dS);
                const double gamma = (at({ in.S + dS, in.K, in.sigma, in.r, in.T }) - 2 * Price(isPut, model, in) +
                                      at({ in.S - dS, in.K, in.sigma, in.r, in.T })) / (dS * dS);
                // Divided by 100, because vega is given per point of volatility.
                const double vega = (at({ in.S, in.K, in.sigma + h, in.r, in.T }) - at({ in.S, in.K, in.sigma - h, in.r, in.T })) / (2 * h) / 100;
                // T is the time left, so the passing of time lowers it, hence the minus sign.
                // Dividing by 365 gives the change per calendar day.
                const double theta = -(at({ in.S, in.K, in.sigma, in.r, in.T + h }) - at({ in.S, in.K, in.sigma, in.r, in.T - h })) / (2 * h) / 365;
                // Gamma shrinks as the price grows while the other amounts grow with it. At 4000
                // the scale is 40, so the gamma tolerance is divided by 40 and the others are
                // multiplied by it.
                const double scale = in.S / 100;
                EXPECT_NEAR(CalcDelta(isPut, model, in.S, in.K, in.sigma, in.r, in.T), delta, 1e-4);
                EXPECT_NEAR(CalcGamma(model, in.S, in.K, in.sigma, in.r, in.T), gamma, 1e-3 / scale);
                EXPECT_NEAR(CalcVega(model, in.S, in.K, in.sigma, in.r, in.T), vega, 1e-5 * scale);
                EXPECT_NEAR(CalcTheta(isPut, model, in.S, in.K, in.sigma, in.r, in.T), theta, 1e-5 * scale);
                // Under Black (1976) CalcRho is not the slope of the price, so that model is
                // checked against the closed form below.
                if (model == BlackScholes) {
                    const double rho = (at({ in.S, in.K, in.sigma, in.r + h, in.T }) - at({ in.S, in.K, in.sigma, in.r - h, in.T })) / (2 * h) / 100;
                    EXPECT_NEAR(CalcRho(isPut, model, in.S, in.K, in.sigma, in.r, in.T), rho, 1e-5 * scale);
                }
            }
        }
    }
    // Rho has the Black-Scholes form under both models, each with its own d2.
    const double d2 = (std::log(100.0 / 90) + 0.04 * 0.5 / 2) / (0.2 * std::sqrt(0.5)) - 0.2 * std::sqrt(0.5);
    // The rate is absent from this d2 and enters through the discount exp(-0.05 * 0.5) alone. The
    // numbers are d1 = (0.10536 + 0.01) / 0.14142 = 0.8157 and d2 = 0.6743.
    EXPECT_NEAR(CalcRho(false, Black76, 100, 90, 0.2, 0.05, 0.5), 90 * 0.5 * std::exp(-0.025) * NormalCdf(d2) / 100, 1e-12);
    EXPECT_NEAR(CalcRho(true, Black76, 100, 90, 0.2, 0.05, 0.5), -90 * 0.5 * std::exp(-0.025) * NormalCdf(-d2) / 100, 1e-12);
}

TEST(OptionFormulasTest, InvalidInputsGiveOneForDeltaAndZeroElsewhere)
{
    const Inputs invalid[] = {
        { 100, 100, 0.2, 0.05, 0 },  { 100, 100, 0.2, 0.05, -1 }, { 100, 100, 0, 0.05, 1 },
        { 100, 0, 0.2, 0.05, 1 },    { 0, 100, 0.2, 0.05, 1 },    { -5, 100, 0.2, 0.05, 1 },
    };
    for (const Inputs& in : invalid) {
        SCOPED_TRACE(testing::Message() << in.S << " " << in.K << " " << in.sigma << " " << in.T);
        for (int model : { BlackScholes, Black76 }) {
            for (bool isPut : { false, true }) {
                // Delta is 1 for puts as well, a value that a valid call can also come close to,
                // so delta alone does not reveal invalid input.
                EXPECT_EQ(CalcDelta(isPut, model, in.S, in.K, in.sigma, in.r, in.T), 1.0);
                EXPECT_EQ(CalcTheta(isPut, model, in.S, in.K, in.sigma, in.r, in.T), 0.0);
                EXPECT_EQ(CalcRho(isPut, model, in.S, in.K, in.sigma, in.r, in.T), 0.0);
                // A valid option price is not negative, so -1 can mark the absence of one.
                EXPECT_EQ(Price(isPut, model, in), -1.0);
            }
            EXPECT_EQ(CalcGamma(model, in.S, in.K, in.sigma, in.r, in.T), 0.0);
            EXPECT_EQ(CalcVega(model, in.S, in.K, in.sigma, in.r, in.T), 0.0);
        }
    }
}

TEST(OptionFormulasTest, ImpliedVolatilityFindsThePricedVolatility)
{
    for (int model : { BlackScholes, Black76 }) {
        for (bool isPut : { false, true }) {
            // The search starts at 0.2, so 0.05 makes it go down while 0.25 and 0.9 make it go up.
            for (double sigma : { 0.05, 0.25, 0.9 }) {
                SCOPED_TRACE(testing::Message() << "model " << model << " put " << isPut << " sigma " << sigma);
                const double price = OptionTheoreticalPrice(isPut, model, 100, 100, sigma, 0.05, 1);
                EXPECT_NEAR(CalcImpliedVolatility(isPut, model, 100, 100, 0.2, 0.05, 1, price), sigma, 3e-4);
            }
        }
    }
    // The search prices exactly as OptionTheoreticalPrice does: its own price at sigma0 is sigma0.
    for (int model : { BlackScholes, Black76 }) {
        for (bool isPut : { false, true }) {
            for (const Inputs& in : Samples) {
                const double atSigma0 = Price(isPut, model, in);
                // Compared exactly: the search returns its start only if its own price there
                // equals the target to the last bit.
                EXPECT_EQ(CalcImpliedVolatility(isPut, model, in.S, in.K, in.sigma, in.r, in.T, atSigma0), in.sigma);
            }
        }
    }
}

TEST(OptionFormulasTest, ImpliedVolatilityWithoutAPriceIsZero)
{
    // T = 0 (or any other invalid input) prices every sigma at -1.
    EXPECT_EQ(CalcImpliedVolatility(false, BlackScholes, 100, 100, 0.2, 0.05, 0, 3.0), 0.0);
    EXPECT_EQ(CalcImpliedVolatility(true, Black76, 0, 100, 0.2, 0.05, 1, 3.0), 0.0);
    // Here the start itself is the invalid input.
    EXPECT_EQ(CalcImpliedVolatility(false, BlackScholes, 100, 100, 0, 0.05, 1, 3.0), 0.0);
}

TEST(OptionFormulasTest, UnreachablePriceStopsWideningAfter31Steps)
{
    int calls = 0;
    double highest = 0;
    auto price = [&](double sigma) {
        ++calls;
        // Records how far the bracket was widened.
        highest = std::max(highest, sigma);
        return OptionTheoreticalPrice(false, BlackScholes, 100, 100, sigma, 0.05, 1);
    };
    // A call is never worth more than its underlying.
    const double sigma = SearchImpliedVolatility(price, 0.2, 150);
    double bound = 0.2;
    // Each step doubles the bound and adds 0.0001: 0.2, 0.4001, 0.8003 and so on. The same
    // arithmetic in the same order is what permits the exact comparison below.
    for (int i = 0; i < 31; ++i) bound = bound * 2 + 0.0001;
    EXPECT_EQ(highest, bound);
    EXPECT_GE(sigma, 0.2);
    EXPECT_LE(sigma, bound);
    // One price at the start, 31 while widening and at most 100 while halving.
    EXPECT_LE(calls, 1 + 31 + 100);
    EXPECT_GT(calls, 1 + 31);
}

TEST(OptionFormulasTest, SearchStopsWhenTheMidpointSettles)
{
    std::vector<double> asked;
    auto price = [&](double sigma) {
        asked.push_back(sigma);
        // With price and volatility equal, the right answer is the target itself.
        return sigma;  // a price that equals the volatility
    };
    const double found = SearchImpliedVolatility(price, 0.2, 0.0731);
    EXPECT_NEAR(found, 0.0731, 2.1e-4);
    ASSERT_GE(asked.size(), 3u);
    // Below the start the bracket is [0.0001, sigma0].
    EXPECT_EQ(asked[1], (0.0001 + 0.2) / 2);
    const double last = asked.back();
    const double before = asked[asked.size() - 2];
    // A midpoint that moved by no more than 0.0001 ends the search without being priced, so the
    // last two priced ones lie further apart than that.
    EXPECT_GT(std::fabs(last - before), 0.0001);
}

TEST(OptionFormulasTest, SensitivitiesAtOnceMatchBlackScholesReferenceValues)
{
    // At the money, one year, 20% volatility, 5% rate: theta per calendar day, vega and rho per point.
    const OptionSensitivities call = CalcSensitivities(false, BlackScholes, 100, 100, 0.2, 0.05, 1);
    const OptionSensitivities put = CalcSensitivities(true, BlackScholes, 100, 100, 0.2, 0.05, 1);
    EXPECT_NEAR(call.delta, 0.63683, 5e-5);
    EXPECT_NEAR(put.delta, -0.36317, 5e-5);
    // Gamma and vega are the same for a call and a put with equal inputs.
    for (const OptionSensitivities& side : { call, put }) {
        EXPECT_NEAR(side.gamma, 0.0187620, 1e-6);
        EXPECT_NEAR(side.vega, 0.375240, 1e-5);
    }
    EXPECT_NEAR(call.theta, -0.0175727, 1e-6);
    EXPECT_NEAR(put.theta, -0.0045421, 1e-6);
    EXPECT_NEAR(call.rho, 0.532325, 1e-5);
    EXPECT_NEAR(put.rho, -0.418905, 1e-5);
    const OptionSensitivities invalid = CalcSensitivities(false, BlackScholes, 0, 100, 0.2, 0.05, 1);
    // Follows the single functions: 1 for delta, 0 for the rest.
    EXPECT_EQ(invalid.delta, 1.0);
    EXPECT_EQ(invalid.gamma + invalid.vega + invalid.theta + invalid.rho, 0.0);
}

TEST(OptionFormulasTest, PricesVolatilitiesAndRangesAtTheirEdges)
{
    const double Rate = 0.045;
    const double callAt30 = OptionTheoreticalPrice(false, Black76, 3500, 3400, 0.3, Rate, 0.5);
    const double putAt30 = OptionTheoreticalPrice(true, Black76, 3500, 3400, 0.3, Rate, 0.5);
    // The d1 of Black-Scholes, written out again so that the range probability is checked
    // independently of the library's own d1.
    const auto d = [](double S, double X, double sigma, double r, double T) {
        return (std::log(S / X) + (sigma * sigma / 2 + r) * T) / (sigma * std::sqrt(T));
    };
    struct Case {
        const char* what;
        double got;
        double want;
        // 0 asks for exact equality.
        double tolerance;
    };
    // With a zero rate the two models coincide, so each can check the other. The range function
    // takes the upper bound before the lower one: for 110 and 90 the two d values are about 0.975
    // and -0.444, and the result is the difference of their N. An empty or reversed range, no time
    // left, or a NaN price gives 0.
    const Case cases[] = {
        { "N(0)", NormalCdf(0), 0.5, 1e-7 },
        { "N(-0.4) = 1 - N(0.4)", NormalCdf(-0.4), 1 - NormalCdf(0.4), 0 },
        { "N(-2.7) = 1 - N(2.7)", NormalCdf(-2.7), 1 - NormalCdf(2.7), 0 },
        { "T = 0, Black", OptionTheoreticalPrice(false, Black76, 100, 100, 0.2, Rate, 0), -1, 0 },
        { "T = 0, Black-Scholes put", OptionTheoreticalPrice(true, BlackScholes, 100, 100, 0.2, Rate, 0), -1, 0 },
        { "sigma = 0", OptionTheoreticalPrice(false, BlackScholes, 100, 100, 0, Rate, 1), -1, 0 },
        { "r = 0 call", OptionTheoreticalPrice(false, Black76, 95, 110, 0.35, 0, 0.25),
          OptionTheoreticalPrice(false, BlackScholes, 95, 110, 0.35, 0, 0.25), 1e-12 },
        { "r = 0 put", OptionTheoreticalPrice(true, Black76, 95, 110, 0.35, 0, 0.25),
          OptionTheoreticalPrice(true, BlackScholes, 95, 110, 0.35, 0, 0.25), 1e-12 },
        { "volatility at the call's price of sigma0", ImpliedVolatility(false, 3500, 3400, 0.3, Rate, 0.5, callAt30), 0.3, 0 },
        { "volatility at the put's price of sigma0", ImpliedVolatility(true, 3500, 3400, 0.3, Rate, 0.5, putAt30), 0.3, 0 },
        // Without a price the start prices at -1 too, and a target of -1 is the start.
        { "volatility without a price at target -1", ImpliedVolatility(false, 100, 100, 0.25, Rate, 0, -1), 0.25, 0 },
        { "range with upper = lower", PriceRangeProbability(100, 105, 105, 0.2, Rate, 0.5), 0, 0 },
        { "range with upper < lower", PriceRangeProbability(100, 95, 105, 0.2, Rate, 0.5), 0, 0 },
        { "range with T = 0", PriceRangeProbability(100, 110, 90, 0.2, Rate, 0), 0, 0 },
        { "range with a NaN price", PriceRangeProbability(std::nan(""), 110, 90, 0.2, Rate, 0.5), 0, 0 },
        { "range between 90 and 110",
          PriceRangeProbability(100, 110, 90, 0.2, Rate, 0.5),
          NormalCdf(d(100, 90, 0.2, Rate, 0.5)) - NormalCdf(d(100, 110, 0.2, Rate, 0.5)), 1e-15 },
    };
    for (const Case& c : cases) {
        if (c.tolerance == 0) EXPECT_EQ(c.got, c.want) << c.what;
        else EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
    }
}

TEST(OptionFormulasTest, ImpliedVolatilityUsesTheBlackModelAndNeverLandsOnZero)
{
    for (bool isPut : { false, true }) {
        for (double sigma : { 0.08, 0.3, 1.1 }) {
            SCOPED_TRACE(testing::Message() << "put " << isPut << " sigma " << sigma);
            const double black = OptionTheoreticalPrice(isPut, Black76, 480, 500, sigma, 0.045, 30.0 / 365);
            // This function takes no model argument, and a price made with Black (1976) leads back
            // to its volatility.
            EXPECT_NEAR(ImpliedVolatility(isPut, 480, 500, 0.25, 0.045, 30.0 / 365, black), sigma, 3e-4);
        }
    }
    // A stock option's Black-Scholes price read back under Black is another volatility.
    const double scholes = OptionTheoreticalPrice(false, BlackScholes, 100, 100, 0.2, 0.05, 1);
    // The rate lifts the Black-Scholes call to 10.4506, where Black gives 7.5771 at the same 0.2,
    // so the search has to settle on a higher volatility.
    EXPECT_GT(std::fabs(ImpliedVolatility(false, 100, 100, 0.3, 0.05, 1, scholes) - 0.2), 0.01);

    // Prices that nothing reaches: above, the bracket widens to its end; below, it closes on
    // its floor. Neither is the 0 of CalcImpliedVolatility.
    double bound = 0.2;
    for (int i = 0; i < 31; ++i) bound = bound * 2 + 0.0001;
    // With no time left each volatility prices at -1, which stays below the target 3, so the
    // search keeps moving up.
    const double above = ImpliedVolatility(false, 100, 100, 0.2, 0.05, 0, 3.0);
    EXPECT_GT(above, bound / 2);
    EXPECT_LE(above, bound);
    // A zero underlying also prices at -1, now above the target -3, so the search keeps halving
    // down towards 0.0001. It returns a midpoint, which is why the result lies just above that
    // floor.
    const double below = ImpliedVolatility(false, 0, 100, 0.2, 0.05, 1, -3.0);
    EXPECT_GT(below, 0.0001);
    EXPECT_LT(below, 0.001);
    // The same inputs as for the upper case, to show that the two functions answer differently.
    EXPECT_EQ(CalcImpliedVolatility(false, BlackScholes, 100, 100, 0.2, 0.05, 0, 3.0), 0.0);
}
