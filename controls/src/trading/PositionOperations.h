// What the cancel, close, lock and reverse operations of the order-operation controller read
// alike from trade records: members of records that may be no objects, lots of a volume member
// (text or number), the identity of a position, and the wording of a contract item's question.
// Internal to the control library's trading folder.
#pragma once

#include <cmath>
#include <string>

#include "platform/crt.h"
#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/trade/TradeNames.h"
#include "sdk/util/JsonGetters.h"

namespace positionops {

constexpr const wchar_t* PositionCategory = L"期货";
constexpr UINT InformationStyle = 0x40;
constexpr COLORREF RedText = 0xff;

inline bool IsContainer(const Json::Value& value) { return (value.isArray() || value.isObject()) && value.size() > 0; }

inline bool Has(const Json::Value& record, const wchar_t* key) { return record.isObject() && record.isMember(key); }

inline const Json::Value& Member(const Json::Value& record, const wchar_t* key)
{
    return Has(record, key) ? record[key] : Json::Value::null;
}

inline std::wstring Text(const Json::Value& record, const wchar_t* key, const wchar_t* fallback = L"")
{
    return JsonGetWString(record, key, fallback);
}

inline wchar_t First(const std::wstring& text) { return text.empty() ? L'\0' : text[0]; }

// Whole lots of a volume member: a decimal text or a number, 0 for anything else. A fraction is
// cut off, as no order can carry part of a lot.
inline long long Lots(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = Member(record, key);
    double lots = 0;
    if (value.isString()) lots = _wtof(value.asString().c_str());
    else if (value.isIntegral() || value.isDouble()) lots = value.asDouble();
    if (!std::isfinite(lots) || std::fabs(lots) > 1e9) return 0;
    return static_cast<long long>(lots);
}

// The members that tell one position from another: a position listed twice has the same.
inline std::wstring PositionIdentity(const Json::Value& position)
{
    std::wstring identity;
    for (const wchar_t* key : { L"54", L"63", L"112", L"119", L"742", L"125" })
        identity += Member(position, key).toFastString() + L"\x1f";
    return identity;
}

// "对合约" CODE "(" side "," hedge "," date ")" TAIL, each part only where the item holds it.
inline std::wstring ContractItemQuestion(const Json::Value& item, const wchar_t* tail)
{
    std::wstring question = L"对合约";
    if (Has(item, L"63")) question += Text(item, L"63");
    if (Has(item, L"112") || Has(item, L"119") || Has(item, L"742")) {
        std::wstring inside;
        const auto add = [&inside](const std::wstring& part) {
            if (part.empty()) return;
            if (!inside.empty()) inside += L",";
            inside += part;
        };
        if (Has(item, L"112")) add(DirectionShortName(First(Text(item, L"112"))));
        if (Has(item, L"119")) add(HedgeFlagName(First(Text(item, L"119"))));
        const wchar_t date = First(Text(item, L"742"));
        if (date == L'1' || date == L'2') add(PositionKindName(date));
        question += L"(" + inside + L")";
    }
    return question + tail;
}

}  // namespace positionops
