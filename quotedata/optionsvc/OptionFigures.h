// The figures of one option worked out from its prices and its record's terms: intrinsic and
// time value, leverage, moneyness and premium, its short name and its exercise days. Pure
// functions; the options calculator gathers their inputs.
//
// Prices are doubles already divided by their instruments' price rates. Call/put is -1 for a
// call, 1 for a put; 0 (no side) fails every figure, as does a subject or option price of
// exactly 0. A negative price enters the formulas unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/quote/VirDate.h"

namespace Veko::OptionFigures {

inline constexpr std::int32_t Call = -1;
inline constexpr std::int32_t Put = 1;

// Call S - K, put K - S: negative when out of the money.
std::optional<double> IntrinsicValue(double subjectPrice, double strike, std::int32_t callPut);
// The sign (+1, 0, -1) of the intrinsic value.
std::optional<std::int32_t> Moneyness(double subjectPrice, double strike, std::int32_t callPut);
// What the price holds beyond the non-negative intrinsic value; never negative.
std::optional<double> TimeValue(double subjectPrice, double strike, std::int32_t callPut, double optionPrice);
// S / (divisor x P); fails for divisor 0.
std::optional<double> Leverage(double subjectPrice, std::int32_t divisor, double optionPrice);
// How far, in percent of S, the subject must move to reach the strike: call (K - S) / S x 100,
// put (S - K) / S x 100.
std::optional<double> MoneynessPercent(double subjectPrice, double strike, std::int32_t callPut);
// What buying the option and exercising it costs beyond the subject, in percent of S; fails
// for divisor 0.
std::optional<double> PremiumPercent(double subjectPrice, double strike, std::int32_t callPut,
                                     std::int32_t divisor, double optionPrice);

// "C" or "P" and the strike in whole price units; for stock-index options (kind 112) led by the
// last two characters of the underlying code ("03C3800" for IO2403 at 3800). A price rate of 0
// names the strike integer as it stands. "" for call/put 0.
std::wstring ShortName(std::int32_t kind, const std::wstring& underlyingCode, std::int32_t strikeInteger,
                       std::int32_t priceRate, std::int32_t callPut);

// Style 0: the start date's day; styles 1 and 2: any time from start to end, all seven fields
// compared; other styles never.
bool IsExerciseDate(std::int32_t style, const Utility::VirDate& start, const Utility::VirDate& end,
                    const Utility::VirDate& date);

}  // namespace Veko::OptionFigures
