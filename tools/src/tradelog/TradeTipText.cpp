#include "tools/tradelog/TradeTipText.h"

#include <cmath>

#include "sdk/trade/TradeNames.h"
#include "sdk/util/JsonGetters.h"

namespace zrtools {

namespace {

// A member of a record as text; missing members and members of another kind read as empty.
std::wstring TipField(const Json::Value& record, const wchar_t* name, const wchar_t* fallback = L"")
{
    return JsonGetWString(record, name, fallback);
}

// The code's first character; 0 (no code) for an empty text.
int TipCode(const std::wstring& text) { return text.empty() ? 0 : static_cast<int>(text.front()); }

int TipAccountKind(const Json::Value& account) { return WStringToInt(TipField(account, L"67")); }

std::wstring TipNumber(double value) { return DoubleToWString(-1, value); }

// Numbers of the stop order: 0 when missing or not numeric.
double TipNumberOf(const Json::Value& object, const wchar_t* name) { return JsonGetDouble(object, name, 0.0); }

const Json::Value& TipFirstOf(const Json::Value& object, const wchar_t* name)
{
    const Json::Value& array = object.isObject() ? object[name] : Json::Value::null;
    return array.isArray() && !array.empty() ? array[0u] : Json::Value::null;
}

const Json::Value& TipMemberOf(const Json::Value& object, const wchar_t* name)
{
    return object.isObject() ? object[name] : Json::Value::null;
}

const wchar_t* TipStopPrefix(int state)
{
    switch (state) {
    case 1: return L"设置止损止盈：";
    case 2: return L"触发止损止盈：";
    case 5: return L"浮动止损价有变化：";
    default: return nullptr;
    }
}

}  // namespace

std::wstring CutTipText(std::wstring text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        units += static_cast<std::uint32_t>(text[i]) > 0xFFFF ? 2 : 1;
        if (units > TipTextLimit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

namespace {

// What tells an order report from a trade report: its fields of volume and price, whether a
// remark ends it, and the templates by account kind (6, 8, 9, any other).
struct ReportForm {
    const wchar_t* volume;
    const wchar_t* price;
    const wchar_t* remark;  // null: none
    const wchar_t* lots6;
    const wchar_t* lots8;
    const wchar_t* lots9;
    const wchar_t* plain;
};

constexpr ReportForm OrderForm { L"130", L"129", L"157",
                                 L"委托回报：%s，%s，%s，%s，%s张，%s，%s", L"委托回报：%s，%s，%s，%s，%s手，%s，%s",
                                 L"委托回报：%s，%s，%s，%s手，%s，%s", L"委托回报：%s，%s，%s，%s，%s，%s，%s" };
constexpr ReportForm TradeForm { L"113", L"114", nullptr,
                                 L"成交回报：%s，%s，%s，%s，%s张，%s", L"成交回报：%s，%s，%s，%s，%s手，%s",
                                 L"成交回报：%s，%s，%s，%s手，%s", L"成交回报：%s，%s，%s，%s，%s，%s" };

std::optional<std::wstring> ReportTipText(const Json::Value& account, const Json::Value& record, const ReportForm& form)
{
    if (!record.isObject()) return std::nullopt;
    const std::wstring number = TipField(account, L"249");
    const std::wstring code = TipField(record, L"63");
    const std::wstring direction = DirectionName(TipCode(TipField(record, L"112")));
    const std::wstring offset = OffsetFlagName(TipCode(TipField(record, L"117")));
    const std::wstring volume = TipField(record, form.volume, L"0");
    const std::wstring price = TipField(record, form.price);
    // A template without the remark's "%s" leaves the extra value unread.
    const std::wstring remark = form.remark ? TipField(record, form.remark) : std::wstring();
    switch (TipAccountKind(account)) {
    case 6: return FormatTipText(form.lots6, number, code, direction, offset, volume, price, remark);
    case 8: return FormatTipText(form.lots8, number, code, direction, offset, volume, price, remark);
    case 9: return FormatTipText(form.lots9, number, code, direction, volume, price, remark);
    default: return FormatTipText(form.plain, number, code, direction, offset, volume, price, remark);
    }
}

}  // namespace

std::optional<std::wstring> OrderTipText(const Json::Value& account, const Json::Value& record)
{
    return ReportTipText(account, record, OrderForm);
}

std::optional<std::wstring> TradeTipText(const Json::Value& account, const Json::Value& record)
{
    return ReportTipText(account, record, TradeForm);
}

std::optional<std::wstring> StopOrderTipText(const Json::Value& change)
{
    const wchar_t* prefix = TipStopPrefix(JsonGetInt(change, L"ChangeState", 0));
    if (!prefix) return std::nullopt;
    const Json::Value& detail = TipMemberOf(change, L"Detail");
    const Json::Value& attach = TipFirstOf(detail, L"AttachObject");
    const Json::Value& contract = TipFirstOf(detail, L"Contracts");
    const Json::Value& stop = TipMemberOf(TipFirstOf(detail, L"ConditionList"), L"PositionStop");
    const Json::Value& status = TipMemberOf(detail, L"Status");
    // A change that names no order it belongs to says nothing the user could place.
    if (!attach.isObject()) return std::nullopt;
    const Json::Value& account = TipMemberOf(attach, L"EAccountId");

    const int kind = TipAccountKind(account);
    const std::wstring side = DirectionShortName(TipCode(TipField(attach, L"Direction")));
    const std::wstring hedge = kind == 8 ? HedgeFlagName(TipCode(TipField(contract, L"HedgeFlag"))) + L"，" : L"";
    double stopLoss = TipNumberOf(stop, L"StopLossPrice");
    double stopProfit = TipNumberOf(stop, L"StopProfitPrice");
    if (!TipMemberOf(status, L"CurrStopLossPrice").isNull()) stopLoss = TipNumberOf(status, L"CurrStopLossPrice");
    if (!TipMemberOf(status, L"CurrStopProfitPrice").isNull()) stopProfit = TipNumberOf(status, L"CurrStopProfitPrice");

    std::wstring text = std::wstring(prefix) + TipField(account, L"249") + L"，" + TipField(contract, L"ContractCode") + L"，" +
                        side + L"，" + hedge + TipNumber(TipNumberOf(attach, L"Volume")) + L"手";
    const auto add = [&text](const wchar_t* label, double value) {
        if (std::fabs(value) > 1e-8) text += label + TipNumber(value);
    };
    add(L"，止损价：", stopLoss);
    add(L"，浮动：", TipNumberOf(stop, L"FlowPrice"));
    add(L"，止盈价：", stopProfit);
    add(L"，回落：", TipNumberOf(stop, L"Fallback"));
    text += JsonGetInt(detail, L"TimeCondition", 1) == 1 ? L"，当日有效" : L"，永久有效";
    return CutTipText(std::move(text));
}

}  // namespace zrtools
