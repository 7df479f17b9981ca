#include "sdk/quote/OptionFormulas.h"

#include <cmath>

namespace Veko {
namespace {

// Written with these digits, as the quote functions have it, so both give the same values.
const double SqrtTwoPi = std::sqrt(6.283185307178);

double NormalDensity(double x) { return std::exp(-x * x / 2) / SqrtTwoPi; }

bool IsBlackScholes(int model) { return model == 0; }

bool AllPositive(double S, double K, double sigma, double T) { return S > 0 && K > 0 && sigma > 0 && T > 0; }

// What does not depend on sigma; the implied-volatility search computes it once.
struct FixedTerms {
    double logMoneyness;
    double rootT;
    double discount;
};

struct Terms {
    double d1;
    double d2;
    double discount;
    double rootT;
};

// The caller has checked that S, K and T are above 0.
FixedTerms FixedTermsOf(double S, double K, double r, double T) { return { std::log(S / K), std::sqrt(T), std::exp(-r * T) }; }

// The caller has checked that sigma is above 0.
Terms TermsAt(int model, const FixedTerms& fixed, double sigma, double r, double T)
{
    const double drift = IsBlackScholes(model) ? (sigma * sigma / 2 + r) * T : sigma * sigma * T / 2;
    const double d1 = (fixed.logMoneyness + drift) / (sigma * fixed.rootT);
    return { d1, d1 - sigma * fixed.rootT, fixed.discount, fixed.rootT };
}

Terms TermsOf(int model, double S, double K, double sigma, double r, double T)
{
    return TermsAt(model, FixedTermsOf(S, K, r, T), sigma, r, T);
}

double PriceOf(bool isPut, int model, double S, double K, const Terms& t)
{
    if (IsBlackScholes(model)) {
        return isPut ? K * t.discount * NormalCdf(-t.d2) - S * NormalCdf(-t.d1)
                     : S * NormalCdf(t.d1) - K * t.discount * NormalCdf(t.d2);
    }
    return isPut ? t.discount * (K * NormalCdf(-t.d2) - S * NormalCdf(-t.d1))
                 : t.discount * (S * NormalCdf(t.d1) - K * NormalCdf(t.d2));
}

// The polynomial's tail beyond x, for x not below 0, without the density.
double TailSeries(double x)
{
    const double k = 1 / (1 + 0.2316419 * x);
    return k * (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
}

// The density at x and the distribution at x and at -x from one exponential, equal to what
// NormalDensity and NormalCdf give for each.
struct NormalAt {
    double density;
    double below;       // NormalCdf(x)
    double belowMinus;  // NormalCdf(-x)
};

NormalAt NormalOf(double x)
{
    const double density = NormalDensity(x);
    const double direct = 1 - density * TailSeries(x < 0 ? -x : x);
    if (x > 0) return { density, direct, 1 - direct };
    if (x < 0) return { density, 1 - direct, direct };
    return { density, direct, direct };
}

}  // namespace

double NormalCdf(double x) { return NormalOf(x).below; }

double OptionTheoreticalPrice(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return -1;
    return PriceOf(isPut, model, S, K, TermsOf(model, S, K, sigma, r, T));
}

double CalcImpliedVolatility(bool isPut, int model, double S, double K, double sigma0, double r, double T, double price)
{
    // Every sigma prices at -1, so the search would answer 0.
    if (!(S > 0 && K > 0 && T > 0)) return 0.0;
    // The same values as OptionTheoreticalPrice, without recomputing what sigma does not change.
    const FixedTerms fixed = FixedTermsOf(S, K, r, T);
    return SearchImpliedVolatility(
        [&](double sigma) { return sigma > 0 ? PriceOf(isPut, model, S, K, TermsAt(model, fixed, sigma, r, T)) : -1.0; },
        sigma0, price);
}

double ImpliedVolatility(bool isPut, double S, double K, double sigma0, double r, double T, double price)
{
    constexpr int Black = 1;
    const auto priceOf = [&](double sigma) { return OptionTheoreticalPrice(isPut, Black, S, K, sigma, r, T); };
    return BisectImpliedVolatility(priceOf, sigma0, priceOf(sigma0), price);
}

double PriceRangeProbability(double S, double upper, double lower, double sigma, double r, double T)
{
    if (S <= 0 || upper <= 0 || lower <= 0 || T <= 0 || sigma <= 0) return 0;
    const double spread = sigma * std::sqrt(T);
    const auto d = [&](double X) { return (std::log(S / X) + (sigma * sigma / 2 + r) * T) / spread; };
    const double p = std::fabs(NormalCdf(d(upper)) - 1) + std::fabs(NormalCdf(d(lower))) - 1;
    // NaN inputs land here too and give 0.
    return p > 0 ? p : 0;
}

double CalcDelta(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    return CalcSensitivities(isPut, model, S, K, sigma, r, T).delta;
}

double CalcGamma(int model, double S, double K, double sigma, double r, double T)
{
    // Gamma is the same for a call and a put.
    return CalcSensitivities(false, model, S, K, sigma, r, T).gamma;
}

double CalcVega(int model, double S, double K, double sigma, double r, double T)
{
    return CalcSensitivities(false, model, S, K, sigma, r, T).vega;
}

double CalcTheta(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    return CalcSensitivities(isPut, model, S, K, sigma, r, T).theta;
}

double CalcRho(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    return CalcSensitivities(isPut, model, S, K, sigma, r, T).rho;
}

OptionSensitivities CalcSensitivities(bool isPut, int model, double S, double K, double sigma, double r, double T)
{
    if (!AllPositive(S, K, sigma, T)) return { 1, 0, 0, 0, 0 };
    const Terms t = TermsOf(model, S, K, sigma, r, T);
    const NormalAt n1 = NormalOf(t.d1);
    const NormalAt n2 = NormalOf(t.d2);
    const double D = t.discount;
    const bool blackScholes = IsBlackScholes(model);
    OptionSensitivities out {};

    const double delta = isPut ? n1.below - 1 : n1.below;
    out.delta = blackScholes ? delta : D * delta;
    const double gamma = n1.density / (S * sigma * t.rootT);
    out.gamma = blackScholes ? gamma : D * gamma;
    const double vega = S * n1.density * t.rootT / 100;
    out.vega = blackScholes ? vega : D * vega;
    const double decay = -S * n1.density * sigma / (2 * t.rootT);
    if (blackScholes) {
        out.theta = isPut ? (decay + r * K * D * n2.belowMinus) / 365 : (decay - r * K * D * n2.below) / 365;
    } else {
        out.theta = isPut ? (decay * D - r * S * D * n1.belowMinus + r * K * D * n2.belowMinus) / 365
                          : (decay * D + r * S * D * n1.below - r * K * D * n2.below) / 365;
    }
    out.rho = isPut ? -K * T * D * n2.belowMinus / 100 : K * T * D * n2.below / 100;
    return out;
}

}  // namespace Veko
