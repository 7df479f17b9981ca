#include "formulas/OptionFormulas.h"

#include <cmath>

namespace Veko {
namespace {

// Written with these digits, as the quote functions have it, so both give the same values.
const double SqrtTwoPi = std::sqrt(6.283185307178);

double NormalDensity(double x) { return std::exp(-x * x / 2) / SqrtTwoPi; }

bool IsBlackScholes(int model) { return model == 0; }

bool AllPositive(double S, double K, double sigma, double T) { return S > 0 && K > 0 && sigma > 0 && T > 0; }

struct Terms {
    double d1;
    double d2;
    double discount;
    double rootT;
};

// The caller has checked that S, K, sigma and T are above 0.
Terms TermsOf(int model, double S, double K, double sigma, double r, double T)
{
    const double rootT = std::sqrt(T);
    const double drift = IsBlackScholes(model) ? (sigma * sigma / 2 + r) * T : sigma * sigma * T / 2;
    const double d1 = (std::log(S / K) + drift) / (sigma * rootT);
    return { d1, d1 - sigma * rootT, std::exp(-r * T), rootT };
}

}  // namespace

double NormalCdf(double x)
{
    if (x < 0) return 1 - NormalCdf(-x);
    const double k = 1 / (1 + 0.2316419 * x);
    const double series =
        k * (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
    return 1 - NormalDensity(x) * series;
}

double OptionTheoreticalPrice(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return -1;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    if (IsBlackScholes(model)) {
        return isPut ? K * t.discount * NormalCdf(-t.d2) - S * NormalCdf(-t.d1)
                     : S * NormalCdf(t.d1) - K * t.discount * NormalCdf(t.d2);
    }
    return isPut ? t.discount * (K * NormalCdf(-t.d2) - S * NormalCdf(-t.d1))
                 : t.discount * (S * NormalCdf(t.d1) - K * NormalCdf(t.d2));
}

double CalcImpliedVolatility(bool isPut, int model, double S, double K, double sigma0, double r, double T, double price)
{
    return SearchImpliedVolatility(
        [&](double sigma) { return OptionTheoreticalPrice(isPut, model, S, K, sigma, r, T); }, sigma0, price);
}

double CalcDelta(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return 1;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    const double delta = isPut ? NormalCdf(t.d1) - 1 : NormalCdf(t.d1);
    return IsBlackScholes(model) ? delta : t.discount * delta;
}

double CalcGamma(int model, double S, double K, double sigma, double r, double T)
{
    // S is tested too: a price of 0 or below has no gamma, not a division by it.
    if (!AllPositive(S, K, sigma, T)) return 0;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    const double gamma = NormalDensity(t.d1) / (S * sigma * t.rootT);
    return IsBlackScholes(model) ? gamma : t.discount * gamma;
}

double CalcVega(int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return 0;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    const double vega = S * NormalDensity(t.d1) * t.rootT / 100;
    return IsBlackScholes(model) ? vega : t.discount * vega;
}

double CalcTheta(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return 0;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    const double decay = -S * NormalDensity(t.d1) * sigma / (2 * t.rootT);
    const double D = t.discount;
    if (IsBlackScholes(model)) {
        return isPut ? (decay + r * K * D * NormalCdf(-t.d2)) / 365 : (decay - r * K * D * NormalCdf(t.d2)) / 365;
    }
    return isPut ? (decay * D - r * S * D * NormalCdf(-t.d1) + r * K * D * NormalCdf(-t.d2)) / 365
                 : (decay * D + r * S * D * NormalCdf(t.d1) - r * K * D * NormalCdf(t.d2)) / 365;
}

double CalcRho(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return 0;
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    return isPut ? -K * T * t.discount * NormalCdf(-t.d2) / 100 : K * T * t.discount * NormalCdf(t.d2) / 100;
}

}  // namespace Veko
