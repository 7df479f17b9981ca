// The key of one quote data request: an instrument, a kind of data, its parameter and a date.
//
// DataType is a K-line period name ("KLine_..."), "Trend", "HisTrend", "Tick", "PartTick" or
// "FullTick". Param is the bar length of the custom periods ("KLine_AnySecond", "KLine_AnyMin",
// "KLine_AnyDay") as decimal text. Kinds, periods and member names compare exactly; only the
// code ignores case. A plain value; nothing is locked.
#pragma once

#include <string>
#include <utility>

#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class DataKey {
public:
    bool operator==(const DataKey& other) const;
    bool operator!=(const DataKey& other) const { return !(*this == other); }
    // Market, code ignoring case, DataType, Param, Date.
    bool operator<(const DataKey& other) const;
    bool operator>(const DataKey& other) const { return other < *this; }

    // "Stock" and "DataType" always; "Param" and "Date" only when not empty.
    Json::Value ToJson() const;
    // A value that is not an object changes nothing.
    void FromJson(const Json::Value& value);
    std::wstring ToText() const;
    // Text that does not parse to an object changes nothing.
    void FromText(const std::wstring& text);

    std::wstring GetParam() const { return Param; }
    std::wstring GetDate() const { return Date; }
    // DataType and Param together.
    void SetDataType(const std::pair<std::wstring, std::wstring>& typeAndParam);

    bool IsTrend() const { return DataType == L"Trend"; }
    bool IsHisTrend() const { return DataType == L"HisTrend"; }
    bool IsTick() const { return DataType == L"Tick"; }
    bool IsPartTick() const { return DataType == L"PartTick"; }
    bool IsFullTick() const { return DataType == L"FullTick"; }
    bool IsKLine() const { return DataType.starts_with(L"KLine_"); }

    bool IsSecondKLine() const;
    bool IsDayOrLonger() const;
    // The seven periods whose series are stored; the others are built from them.
    bool IsStoredKLinePeriod() const;
    bool IsCustomPeriod() const;

    // Whether bars of this period can be built from bars of the period named `source`.
    bool CanBuildFrom(const std::wstring& source) const;
    // The request whose series this period is built from.
    DataKey GetBaseKey() const;
    // How many base bars make one bar of this period.
    int GetBaseRatio() const;
    // The bar length in minutes; 0 for kinds that are not minute or hour periods.
    int GetPeriodMinutes() const;

    STKPTR Stock;
    std::wstring DataType;
    std::wstring Param;
    std::wstring Date;

private:
    int ParamNumber() const;
};

}  // namespace Veko
