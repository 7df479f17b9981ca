/*
 * Looks up a unit conversion in configuration, scaling its rate by a currency rate where one is
 * named, and holds two small helpers that take text from a code and from a record.
 */
#include "sdk/quote/UnitConversion.h"

#include <cmath>

#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Resets all four outputs, so a failed conversion leaves the neutral rate of 1 and no units from a
// partly read entry.
bool UnitConversionNoEntry(double& rate, int& decimals, std::wstring& localUnit, std::wstring& foreignUnit)
{
    rate = 1.0;
    decimals = 1;
    localUnit.clear();
    foreignUnit.clear();
    return false;
}

}  // namespace

bool ConvertQuoteUnit(const wchar_t* key, double& rate, int& decimals, std::wstring& localUnit,
                      std::wstring& foreignUnit)
{
    const Json::Value table = GetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", Json::Value());
    const Json::Value entry = JsonGetValue(table, key ? key : L"", Json::Value());
    if (entry.isNull()) return UnitConversionNoEntry(rate, decimals, localUnit, foreignUnit);
    rate = JsonGetDouble(entry, L"ConversionRate", 1.0);
    const std::wstring currency = JsonGetWString(entry, L"ConversionType", std::wstring());
    foreignUnit = JsonGetWString(entry, L"ForeignUnit", std::wstring());
    localUnit = JsonGetWString(entry, L"LocalUnit", std::wstring());
    decimals = JsonGetInt(entry, L"ConversionDeci", 1);

    if (!currency.empty()) {
        const Json::Value forex = GetJPathValue(L"jpath://KRLT/Veko/System/Quote/ForexRate", Json::Value());
        // A currency with no rate counts as 1. An entry rate of 100 and a currency rate of 7 give
        // 700.
        rate *= JsonGetDouble(forex, currency, 1.0);
    }
    if (!std::isfinite(rate) || rate <= 0) return UnitConversionNoEntry(rate, decimals, localUnit, foreignUnit);
    return true;
}

std::wstring GetVarietyFromCode(const std::wstring& code)
{
    // Starting at 1 keeps the prefix from being empty: "cu2405" gives "cu". Without a digit after
    // the first character the result is empty.
    for (std::size_t i = 1; i < code.size(); ++i)
        if (code[i] >= L'0' && code[i] <= L'9') return code.substr(0, i);
    return {};
}

std::wstring GetField2004Text(const Json::Value& record) { return JsonGetWString(record, L"2004", std::wstring()); }
