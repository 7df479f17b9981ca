/*
 * Turns one-character trade codes into Chinese display names by scanning constant tables, and
 * picks the opposite direction and the closing flag for an order. Codes are compared as character
 * values, so '0' matches where the number 0 does not. A code absent from its table gets the
 * fallback its lookup function passes: an empty text, 未知 or 限价.
 */
#include "sdk/trade/TradeNames.h"

#include <cwchar>

namespace {

struct CodeName {
    int code;
    const wchar_t* name;
};

// N is deduced from the table, so a new row needs no count; the first matching row wins.
template <std::size_t N>
const wchar_t* FindName(const CodeName (&table)[N], int code, const wchar_t* otherwise)
{
    for (const CodeName& entry : table)
        if (entry.code == code) return entry.name;
    return otherwise;
}

constexpr CodeName DirectionNames[] = {
    { '0', L"买入" },     { '1', L"卖出" },     { 'a', L"融资买入" },   { 'b', L"融券卖出" },
    { 'c', L"买券还券" }, { 'd', L"卖券还款" }, { 'e', L"直接还券" },   { 'f', L"直接还款" },
    { 'g', L"担保品买入" }, { 'h', L"担保品卖出" }, { 'i', L"担保品划入" }, { 'j', L"担保品划出" },
};

constexpr CodeName OffsetFlagNames[] = {
    { '0', L"开仓" }, { '1', L"平仓" }, { '2', L"平今" },     { '3', L"净仓" },
    { '5', L"平昨" }, { '6', L"平仓" }, { 'y', L"平今优先" }, { 'z', L"平昨优先" },
};

constexpr CodeName HedgeFlagNames[] = { { '1', L"投机" }, { '2', L"套利" }, { '3', L"保值" } };

constexpr CodeName OrderPriceTypeNames[] = {
    { '1', L"市价" },
    { '3', L"市价" },
    { 'G', L"市价" },
    { 'a', L"最优5档剩余即撤" },
    { 'b', L"最优5档剩余转限" },
    { 'c', L"立即成交剩余撤单" },
    { 'd', L"全部成交否则撤单" },
    { 'e', L"对手方最优" },
    { 'f', L"本方最优" },
    { 'o', L"市价剩余转限GFD" },
    { 'p', L"市价IOC剩余即撤" },
    { 'q', L"限价FOK" },
    { 'r', L"市价FOK" },
    { 's', L"对手方最优" },
    { 't', L"本方最优" },
    { 'u', L"即时成交剩余撤销" },
    { 'v', L"最优五档即时成交剩余撤销" },
    { 'w', L"全额成交或撤销(深圳)" },
};

}  // namespace

std::wstring DirectionShortName(int code)
{
    constexpr CodeName names[] = { { '0', L"买" }, { '1', L"卖" } };
    return FindName(names, code, L"未知");
}

std::wstring DirectionName(int code) { return FindName(DirectionNames, code, L""); }

std::wstring OffsetFlagName(int code) { return FindName(OffsetFlagNames, code, L""); }

std::wstring HedgeFlagName(int code) { return FindName(HedgeFlagNames, code, L""); }

// '2', which GetOrderPrice answers for priced choices, has no row and so reads 限价.
const wchar_t* GetOrderPriceTypeName(wchar_t code) { return FindName(OrderPriceTypeNames, code, L"限价"); }

// Only the first character counts: "0" gives "1", while null, empty and any other text give "0".
const wchar_t* GetOppositeDirection(const wchar_t* direction)
{
    return direction && direction[0] == L'0' ? L"1" : L"0";
}

const wchar_t* GetCloseOffsetFlag(const wchar_t* positionKind)
{
    if (!positionKind) return L"1";
    const wchar_t first = positionKind[0];
    // A text not starting with a digit is taken as a displayed name, which must equal 今仓 in full
    // to give "2"; 昨仓 or an empty text gives "1".
    if (first < L'0' || first > L'9') return std::wcscmp(positionKind, L"今仓") == 0 ? L"2" : L"1";
    return first == L'2' ? L"2" : L"1";
}
