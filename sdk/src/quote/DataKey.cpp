/*
 * Identifies a data series by instrument, type, parameter and date, and relates K-line periods to
 * each other. Text conversion runs through the JSON form in both directions. For a K-line,
 * GetBaseKey picks the shorter period to build it from and GetBaseRatio tells how many of those
 * bars make one. Both sort KLine_AnyMin by its parameter in the same order, multiples of 60, then
 * of 5, then the rest, so they must be changed together.
 */
#include "sdk/quote/DataKey.h"

#include <initializer_list>

#include "platform/crt.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "sdk/util/JsonGetters.h"

namespace Veko {
namespace {

bool IsOneOf(const std::wstring& text, std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names)
        if (text == name) return true;
    return false;
}

// Zero counts as a multiple of any step, so KLine_AnyMin without a number in Param lands in the
// 60-minute case.
bool IsMultipleOf(int n, int step) { return n % step == 0; }

}  // namespace

bool DataKey::operator==(const DataKey& other) const
{
    return Stock == other.Stock && DataType == other.DataType && Param == other.Param && Date == other.Date;
}

// The code comparison ignores the case of A-Z, as STKPTR's equality does, so keys that are equal
// by operator== are also equivalent in an ordered container.
bool DataKey::operator<(const DataKey& other) const
{
    if (Stock.MarketID != other.Stock.MarketID) return Stock.MarketID < other.Stock.MarketID;
    if (const int code = CompareStockCode(Stock.VKCode, other.Stock.VKCode); code != 0) return code < 0;
    if (const int type = DataType.compare(other.DataType); type != 0) return type < 0;
    if (const int param = Param.compare(other.Param); param != 0) return param < 0;
    return Date < other.Date;
}

Json::Value DataKey::ToJson() const
{
    Json::Value json(Json::objectValue);
    json[L"Stock"] = Stock.ToJson();
    json[L"DataType"] = DataType;
    // Empty Param and Date are left out; FromJson reads a missing one back as empty.
    if (!Param.empty()) json[L"Param"] = Param;
    if (!Date.empty()) json[L"Date"] = Date;
    return json;
}

void DataKey::FromJson(const Json::Value& value)
{
    if (!value.isObject()) return;
    // find takes the key's begin and end, hence the + 5 for its five letters. Without a Stock
    // object the current Stock stays, while the three texts below are overwritten.
    if (const Json::Value* stock = value.find(L"Stock", L"Stock" + 5); stock && stock->isObject()) Stock.FromJson(*stock);
    DataType = JsonGetWString(value, L"DataType", std::wstring());
    Param = JsonGetWString(value, L"Param", std::wstring());
    Date = JsonGetWString(value, L"Date", std::wstring());
}

std::wstring DataKey::ToText() const
{
    Json::FastWriter writer;
    return writer.write(ToJson());
}

void DataKey::FromText(const std::wstring& text)
{
    Json::Value value;
    try {
        Json::Reader reader;
        // Text that does not parse leaves the key unchanged. The false tells the reader not to
        // collect comments.
        if (!reader.parse(text, value, false)) return;
    } catch (const Json::Exception&) {
        return;  // nesting beyond the reader's limit
    }
    FromJson(value);
}

void DataKey::SetDataType(const std::pair<std::wstring, std::wstring>& typeAndParam)
{
    DataType = typeAndParam.first;
    Param = typeAndParam.second;
}

bool DataKey::IsSecondKLine() const
{
    return IsOneOf(DataType, { L"KLine_Second", L"KLine_5Second", L"KLine_10Second", L"KLine_15Second",
                               L"KLine_30Second", L"KLine_AnySecond" });
}

bool DataKey::IsDayOrLonger() const
{
    return IsOneOf(DataType,
                   { L"KLine_Year", L"KLine_Season", L"KLine_Month", L"KLine_Week", L"KLine_Day", L"KLine_AnyDay" });
}

bool DataKey::IsStoredKLinePeriod() const
{
    return IsOneOf(DataType, { L"KLine_Day", L"KLine_Hour", L"KLine_5Min", L"KLine_Min", L"KLine_Second",
                               L"KLine_5Second", L"KLine_30Second" });
}

bool DataKey::IsCustomPeriod() const
{
    return IsOneOf(DataType, { L"KLine_AnyDay", L"KLine_AnyMin", L"KLine_AnySecond" });
}

// _wtoi reads the leading digits and gives 0 for empty or non-numeric text.
int DataKey::ParamNumber() const { return _wtoi(Param.c_str()); }

// Several sources can fit one key: KLine_AnyMin with 120 accepts hour, 5-minute and minute bars,
// with 15 the last two, and with 7 just KLine_Min. GetBaseKey picks the longest of them.
bool DataKey::CanBuildFrom(const std::wstring& source) const
{
    if (!IsKLine()) return false;
    const bool anyMin = DataType == L"KLine_AnyMin";
    if (IsDayOrLonger() && source == L"KLine_Day") return true;
    if ((IsOneOf(DataType, { L"KLine_4Hour", L"KLine_3Hour", L"KLine_2Hour" }) || (anyMin && IsMultipleOf(ParamNumber(), 60)))
        && source == L"KLine_Hour")
        return true;
    if ((IsOneOf(DataType, { L"KLine_30Min", L"KLine_20Min", L"KLine_15Min", L"KLine_10Min", L"KLine_5Min" })
         || (anyMin && IsMultipleOf(ParamNumber(), 5)))
        && source == L"KLine_5Min")
        return true;
    if ((DataType == L"KLine_3Min" || anyMin) && source == L"KLine_Min") return true;
    return IsSecondKLine();
}

DataKey DataKey::GetBaseKey() const
{
    if (!IsKLine()) return *this;
    const bool anyMin = DataType == L"KLine_AnyMin";
    const wchar_t* base = nullptr;
    // The tests run from the longest base to the shortest, and the first match wins, so 120
    // minutes gives KLine_Hour although 5 divides it too.
    if (IsOneOf(DataType, { L"KLine_Year", L"KLine_Season", L"KLine_Month", L"KLine_Week", L"KLine_AnyDay" }))
        base = L"KLine_Day";
    else if (IsOneOf(DataType, { L"KLine_4Hour", L"KLine_3Hour", L"KLine_2Hour" })
             || (anyMin && IsMultipleOf(ParamNumber(), 60)))
        base = L"KLine_Hour";
    else if (IsOneOf(DataType, { L"KLine_30Min", L"KLine_20Min", L"KLine_15Min", L"KLine_10Min", L"KLine_5Min" })
             || (anyMin && IsMultipleOf(ParamNumber(), 5)))
        base = L"KLine_5Min";
    else if (DataType == L"KLine_3Min" || anyMin)
        base = L"KLine_Min";
    else if (DataType == L"KLine_AnySecond")
        base = L"KLine_Second";
    // Periods with no shorter base, such as KLine_Day or KLine_10Second, are their own base and
    // keep their Param.
    if (!base) return *this;

    DataKey key;
    key.Stock = Stock;
    key.DataType = base;
    key.Date = Date;
    return key;
}

int DataKey::GetBaseRatio() const
{
    if (IsStoredKLinePeriod()) return 1;
    int n = ParamNumber();
    // The fixed hour periods are put in minutes so that they share the KLine_AnyMin arithmetic
    // below.
    if (DataType == L"KLine_4Hour") n = 240;
    else if (DataType == L"KLine_3Hour") n = 180;
    else if (DataType == L"KLine_2Hour") n = 120;

    if (IsOneOf(DataType, { L"KLine_4Hour", L"KLine_3Hour", L"KLine_2Hour", L"KLine_AnyMin" })) {
        int ratio = n;
        // 240 gives 4 hour bars, 90 gives 18 five-minute bars, and 7 stays 7 one-minute bars.
        if (IsMultipleOf(n, 60)) ratio = n / 60;
        else if (IsMultipleOf(n, 5)) ratio = n / 5;
        // Zero and negative parameters also end as 1, so this branch never returns a ratio below
        // 1.
        return ratio < 2 ? 1 : ratio;
    }
    // Three 5-minute bars for the first, three 1-minute bars for the second.
    if (DataType == L"KLine_15Min" || DataType == L"KLine_3Min") return 3;
    if (DataType == L"KLine_30Min") return 6;
    if (DataType == L"KLine_10Min") return 2;
    if (DataType == L"KLine_20Min") return 4;
    return n;
}

int DataKey::GetPeriodMinutes() const
{
    static const std::pair<const wchar_t*, int> minutes[] = {
        { L"KLine_4Hour", 240 }, { L"KLine_3Hour", 180 }, { L"KLine_2Hour", 120 }, { L"KLine_Hour", 60 },
        { L"KLine_30Min", 30 },  { L"KLine_20Min", 20 },  { L"KLine_15Min", 15 },  { L"KLine_10Min", 10 },
        { L"KLine_5Min", 5 },    { L"KLine_3Min", 3 },    { L"KLine_Min", 1 },
    };
    for (const auto& [name, length] : minutes)
        if (DataType == name) return length;
    // Day, second and non-K-line types have no length in minutes here and give 0.
    return DataType == L"KLine_AnyMin" ? ParamNumber() : 0;
}

}  // namespace Veko
