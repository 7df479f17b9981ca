/*
 * Builds the cloud condition order that closes a position at its stop-loss or take-profit
 * settings. PositionStopDocument joins the re-order's record with the account details in the
 * context and touches nothing else; PositionStopRequest then wraps that document as text in the
 * body to be posted. The caller fills the context beforehand, including the creation time from
 * ConditionCreateTime.
 */
#include "smartorder/reorder/PositionStopOrder.h"

#include <ctime>

#include "platform/format.h"
#include "smartorder/JsonRead.h"

namespace Veko::AutoOrder {

// Shifting by eight hours and then splitting as UTC gives UTC+8 clock time whatever zone the
// machine is set to: 20:30:00 UTC comes out as 04:30:00 of the next day.
std::wstring ConditionCreateTime(std::chrono::system_clock::time_point now)
{
    const std::time_t shifted = std::chrono::system_clock::to_time_t(now + std::chrono::hours(8));
    std::tm parts {};
    gmtime_r(&shifted, &parts);
    return platform::FormatW(L"%4d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                             parts.tm_hour, parts.tm_min, parts.tm_sec);
}

Json::Value PositionStopDocument(const Json::Value& record, const PositionStopContext& context)
{
    const Json::Value& order = At(record, { L"Order" });
    const Json::Value& contract = At(order, { L"Contract" });
    const std::wstring hedge = ReadText(At(order, { L"HedgeFlag" }));
    const std::wstring direction = ReadText(At(order, { L"Direction" }));
    const std::int32_t volume = ReadInt(At(order, { L"Volume" }));
    const Json::Value& stop = At(record, { L"PositionStop" });

    Json::Value document(Json::objectValue);
    document[L"Contracts"].append(contract);
    // An unknown trade date is left out rather than sent as empty text.
    if (!context.tradeDate.empty()) document[L"TradeDate"] = context.tradeDate;
    document[L"CreateTime"] = context.createTime;
    document[L"TimeCondition"] = 1;
    document[L"SuspendTimeToOpen"] = true;
    document[L"CancelFrozenEnable"] = false;
    document[L"ConditionChoiced"] = 2;
    document[L"CustomerId"] = context.customerId;
    document[L"Name"] = ReadText(At(contract, { L"ContractCode" })) + L"的止损止盈单";
    document[L"Version"] = context.version;

    Json::Value closing(Json::objectValue);
    closing[L"EAccountId"] = context.accountId;
    closing[L"Contract"] = contract;
    closing[L"Volume"] = volume;
    closing[L"HedgeFlag"] = hedge;
    // The closing order runs against the opening one: "0" turns into "1" and anything else into
    // "0". The attached position further down keeps the opening direction.
    closing[L"Direction"] = direction == L"0" ? L"1" : L"0";
    closing[L"OffsetFlag"] = L"6";
    closing[L"PriceType"] = L"2";
    closing[L"IgnoreAccidentCancel"] = false;
    closing[L"UserAccountID"] = context.userAccountId;
    closing[L"MiniPriceTick"] = ReadInt(At(stop, { L"MiniPriceTick" }));
    // This is a reference into closing, and closing is copied into the smart order below, so every
    // field has to be set before that copy.
    Json::Value& fields = closing[L"ExtRawData"];
    fields = Json::Value(Json::objectValue);
    fields[L"119"] = hedge;
    fields[L"40"] = L"2";
    fields[L"41"] = L"3";
    fields[L"42"] = At(order, { L"ExtRawData", L"42" });
    fields[L"495"] = L"1";
    fields[L"683"] = L"0";
    // These two come from the trade account row in the context, which stays unset when the
    // caller's query brought no row.
    fields[L"52"] = FieldText(context.tradeAccount, L"52");
    fields[L"161"] = FieldText(context.tradeAccount, L"161");
    Json::Value& smart = document[L"OrderAction"];
    smart[L"ActionType"] = 1;
    Json::Value& item = smart[L"SmartOrder"];
    item[L"SplitOrderEnable"] = false;
    item[L"ReorderEnable"] = false;
    item[L"CancelOrderEnable"] = false;
    item[L"CancelOrder"] = Json::Value();
    item[L"Reorder"] = Json::Value();
    item[L"SplitOrder"] = Json::Value();
    item[L"Order"] = closing;

    Json::Value attached(Json::objectValue);
    attached[L"Contract"] = contract;
    attached[L"Direction"] = direction;
    attached[L"Volume"] = volume;
    attached[L"OpenPrice"] = 0;
    attached[L"HedgeFlag"] = hedge;
    attached[L"TodayFlag"] = L"2";
    attached[L"EAccountId"] = context.accountId;
    document[L"AttachObject"].append(attached);

    // Two entries go into the list: the stop settings as the record holds them, and a preset that
    // ties the condition to the order number of the opening order.
    Json::Value condition(Json::objectValue);
    condition[L"PositionStop"] = stop;
    document[L"ConditionList"].append(condition);
    Json::Value preset(Json::objectValue);
    preset[L"PresetStopOrder"][L"AttachPresetOrderID"] = context.orderId;
    preset[L"PresetStopOrder"][L"PresetBasePriceType"] = 0;
    preset[L"PresetStopOrder"][L"PresetBasePrice"] = 0.0;
    document[L"ConditionList"].append(preset);
    return document;
}

Json::Value PositionStopRequest(const Json::Value& document, const std::wstring& bindId)
{
    Json::Value body(Json::objectValue);
    // The document travels as one text value inside the body, not as nested JSON.
    body[L"conditionValue"] = CompactText(document);
    body[L"bindID"] = bindId;
    body[L"type"] = L"2";
    body[L"subType"] = L"a";
    // PositionStopDocument puts exactly one contract in the array, so the first names the whole
    // condition.
    body[L"contractName"] = ReadText(At(document, { L"Contracts" })[0u][L"ContractCode"]);
    body[L"name"] = document[L"Name"];
    return body;
}

}  // namespace Veko::AutoOrder
