// Conversion of foreign futures quotes into the local currency and unit, from the two tables
// that the quote data service keeps in the shared data tree:
// "jpath://KRLT/Veko/System/Quote/UnitConversion" (one entry per conversion key) and
// "jpath://KRLT/Veko/System/Quote/ForexRate" (exchange rate per currency). Only read here; each
// table is copied once per call, so the two are read at two moments.
#pragma once

#include <string>

#include "sdk/json/value.h"

// True when the key has a usable entry: one whose rate (times its currency's) is a finite
// number above 0. The rate comes from downloaded files; a rate of 0, below 0 or not finite
// would turn prices into 0, negatives or infinities, so it counts as no entry. The outputs are always written: without an entry rate 1.0,
// decimals 1 and empty units. The entry's rate is multiplied by the rate of its currency
// ("ConversionType") when the ForexRate table has one.
bool ConvertQuoteUnit(const wchar_t* key, double& rate, int& decimals, std::wstring& localUnit,
                      std::wstring& foreignUnit);
// The variety part of a contract code: what comes before its first digit at index 1 or later
// ("rb" of "rb2105"); empty when no digit follows the first character.
std::wstring GetVarietyFromCode(const std::wstring& code);
// Member "2004" of a quote record (the conversion key) when it is a string, else empty.
std::wstring GetField2004Text(const Json::Value& record);
