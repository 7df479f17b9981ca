// Prices, implied volatility and the sensitivities of European options, shared by the quote
// data (ZRData) and the quote windows (ZRFunc).
//
// model 0 is Black-Scholes without dividends; any other value is Black (1976) for options on
// futures. S underlying price, K strike, sigma volatility and r rate (annual fractions), T
// years to expiry. Theta is per calendar day, vega and rho per percentage point. Pure
// functions; any thread.
#pragma once

#include <cmath>

namespace Veko {

// The standard normal distribution by the polynomial of Abramowitz and Stegun 26.2.17.
double NormalCdf(double x);

// -1 when S, K, T or sigma is not above 0.
double OptionTheoreticalPrice(bool isPut, int model, double S, double K, double sigma, double r, double T);

// 0 when no volatility prices (S, K or T not above 0).
double CalcImpliedVolatility(bool isPut, int model, double S, double K, double sigma0, double r, double T, double price);
// Always the Black model. An input that prices nothing counts as the price -1 and the search
// runs on, so the answer is then sigma0, a midpoint or the last bracket value, never 0.
double ImpliedVolatility(bool isPut, double S, double K, double sigma0, double r, double T, double price);
// The probability that the underlying ends between lower and upper; 0 when S, a bound, sigma or
// T is not above 0, and when upper is not above lower.
double PriceRangeProbability(double S, double upper, double lower, double sigma, double r, double T);
// 1 when S, K, T or sigma is not above 0.
double CalcDelta(bool isPut, int model, double S, double K, double sigma, double r, double T);
// The four below give 0 when S, K, T or sigma is not above 0.
double CalcTheta(bool isPut, int model, double S, double K, double sigma, double r, double T);
double CalcGamma(int model, double S, double K, double sigma, double r, double T);
double CalcVega(int model, double S, double K, double sigma, double r, double T);
double CalcRho(bool isPut, int model, double S, double K, double sigma, double r, double T);

// The five above at once, from shared terms.
struct OptionSensitivities {
    double delta;
    double theta;
    double gamma;
    double vega;
    double rho;
};
OptionSensitivities CalcSensitivities(bool isPut, int model, double S, double K, double sigma, double r, double T);

// Widens the bracket from sigma0 towards the price and bisects it, q0 being the price at
// sigma0. The bracket is widened upwards at most 31 times and bisected at most 100 times.
template <class PriceOfSigma>
double BisectImpliedVolatility(PriceOfSigma&& priceOf, double sigma0, double q0, double price)
{
    constexpr double Step = 0.0001;
    constexpr int MaxWidenings = 31;
    constexpr int MaxBisections = 100;

    double lo = sigma0;
    double hi = sigma0;
    if (price < q0) {
        lo = Step;
    } else if (price > q0) {
        int widenings = 0;
        double q = q0;
        do {
            hi = hi * 2 + Step;
            q = priceOf(hi);
        } while (price > q && ++widenings < MaxWidenings);
    } else {
        return sigma0;
    }

    double mid = (lo + hi) / 2;
    for (int step = 0; step < MaxBisections; ++step) {
        mid = (lo + hi) / 2;
        // Selects rather than a branch: which half holds the price is a coin toss each step.
        const bool above = price > priceOf(mid);
        lo = above ? mid : lo;
        hi = above ? hi : mid;
        const double next = (lo + hi) / 2;
        if (std::fabs(next - mid) <= Step) break;
    }
    return mid;
}

// The search behind CalcImpliedVolatility over any price function of sigma (-1 meaning no
// price).
template <class PriceOfSigma>
double SearchImpliedVolatility(PriceOfSigma&& priceOf, double sigma0, double price)
{
    const double q0 = priceOf(sigma0);
    // Without a price every bracket would widen to its end; no volatility is better than that.
    if (q0 == -1.0) return 0.0;
    return BisectImpliedVolatility(priceOf, sigma0, q0, price);
}

}  // namespace Veko
