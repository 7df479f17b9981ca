#include "sdk/quote/UnitConversion.h"

#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

bool ConvertQuoteUnit(const wchar_t* key, double& rate, int& decimals, std::wstring& localUnit,
                      std::wstring& foreignUnit)
{
    const Json::Value table = GetJPathValue(L"jpath://KRLT/Veko/System/Quote/UnitConversion", Json::Value());
    const Json::Value entry = JsonGetValue(table, key ? key : L"", Json::Value());
    if (entry.isNull()) {
        rate = 1.0;
        decimals = 1;
        localUnit.clear();
        foreignUnit.clear();
        return false;
    }
    rate = JsonGetDouble(entry, L"ConversionRate", 1.0);
    const std::wstring currency = JsonGetWString(entry, L"ConversionType", std::wstring());
    foreignUnit = JsonGetWString(entry, L"ForeignUnit", std::wstring());
    localUnit = JsonGetWString(entry, L"LocalUnit", std::wstring());
    decimals = JsonGetInt(entry, L"ConversionDeci", 1);

    if (currency.empty()) return true;
    const Json::Value forex = GetJPathValue(L"jpath://KRLT/Veko/System/Quote/ForexRate", Json::Value());
    rate *= JsonGetDouble(forex, currency, 1.0);
    return true;
}

std::wstring GetField2004Text(const Json::Value& record) { return JsonGetWString(record, L"2004", std::wstring()); }
