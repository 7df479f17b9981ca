// The billing rules: what each login, insertion and trade record bills and what it changes in
// the account's unit {"TradeDate", "Orders", "PreOrders", "TradeDetails"}.
#include <string>
#include <vector>

#include "entity/billing/BillingModule.h"

namespace Veko::Account {

namespace {

constexpr const wchar_t* IdentityFields[] = { L"895", L"879", L"67", L"53", L"249" };
constexpr const wchar_t* RequestFields[] = { L"54", L"63", L"112", L"119", L"117", L"130" };
constexpr const wchar_t* TradeFields[] = { L"116", L"65", L"66", L"112", L"113" };

// A member that is missing or no text counts as the empty text.
std::wstring FieldOf(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject()) return {};
    const Json::Value* value = record.find(key, key + std::char_traits<wchar_t>::length(key));
    return value && value->isString() ? value->asString() : std::wstring();
}

// The unit's member as an object; one that is missing or of another kind is rewritten empty.
Json::Value& TableOf(Json::Value& unit, const wchar_t* key)
{
    Json::Value& table = unit[key];
    if (!table.isObject()) table = Json::Value(Json::objectValue);
    return table;
}

bool Holds(const Json::Value& unit, const wchar_t* table, const std::wstring& key)
{
    const Json::Value* found = unit.find(table, table + std::char_traits<wchar_t>::length(table));
    return found && found->isObject() && found->isMember(key);
}

// The trade number, "_" and the direction: T123 bought is "T123_0".
std::wstring TradeKey(const Json::Value& trade) { return FieldOf(trade, L"66") + L"_" + FieldOf(trade, L"112"); }

template <std::size_t N>
void AppendFields(std::wstring& text, const Json::Value& record, const wchar_t* const (&keys)[N])
{
    for (const wchar_t* key : keys) AppendBillingField(text, record, key);
}

std::wstring LineStart(const Json::Value& login)
{
    std::wstring text;
    AppendFields(text, login, IdentityFields);
    return text;
}

void BillLogin(const Json::Value& record, const Json::Value& login, Json::Value& unit, std::vector<BillingLine>& lines)
{
    const Json::Value& answer = record[1u];
    unit.removeMember(L"PreOrders");
    const std::wstring date = FieldOf(answer, L"75");
    if (date == FieldOf(unit, L"TradeDate")) return;
    unit = Json::Value(Json::objectValue);
    unit[L"TradeDate"] = date;
    std::wstring text = LineStart(login);
    AppendBillingField(text, answer, L"75");
    lines.push_back({ 6011, std::move(text) });
}

void BillInsertion(const Json::Value& record, const Json::Value& login, Json::Value& unit,
                   std::vector<BillingLine>& lines)
{
    const Json::Value& header = record[0u];
    const Json::Value& data = record[1u];
    const std::wstring requestNo = FieldOf(header, L"5");
    const std::wstring orderNo = FieldOf(data, L"65");
    Json::Value& preOrders = TableOf(unit, L"PreOrders");
    std::wstring text = LineStart(login);
    AppendBillingField(text, header, L"5");
    if (!data.isObject() || !data.isMember(L"65")) {
        if (preOrders.isMember(requestNo)) return;
        preOrders[requestNo] = data.isObject() ? data : Json::Value(Json::objectValue);
        AppendFields(text, data, RequestFields);
        lines.push_back({ 6021, std::move(text) });
        return;
    }
    Json::Value& orders = TableOf(unit, L"Orders");
    if (!preOrders.isMember(requestNo) || orders.isMember(orderNo)) return;
    Json::Value& preOrder = preOrders[requestNo];
    if (!preOrder.isObject()) preOrder = Json::Value(Json::objectValue);
    preOrder[L"65"] = orderNo;
    AppendBillingField(text, preOrder, L"65");
    AppendFields(text, preOrder, RequestFields);
    lines.push_back({ 6021, std::move(text) });
    orders[orderNo] = true;
    preOrders.removeMember(requestNo);
}

void BillTradePush(const Json::Value& record, const Json::Value& login, Json::Value& unit,
                   std::vector<BillingLine>& lines)
{
    const Json::Value& header = record[0u];
    const Json::Value& trade = record[1u];
    const bool ours =
        Holds(unit, L"Orders", FieldOf(trade, L"65")) || Holds(unit, L"PreOrders", FieldOf(header, L"5"));
    // A push that comes again (a repeated or re-sent push) finds its trade billed already.
    const std::wstring key = TradeKey(trade);
    if (!ours || Holds(unit, L"TradeDetails", key)) return;
    std::wstring text = LineStart(login);
    AppendBillingField(text, header, L"5");
    AppendFields(text, trade, TradeFields);
    lines.push_back({ 56006, std::move(text) });
    TableOf(unit, L"TradeDetails")[key] = true;
}

void BillTradeQuery(const Json::Value& record, const Json::Value& login, Json::Value& unit,
                    std::vector<BillingLine>& lines)
{
    for (Json::ArrayIndex i = 1; i < record.size(); ++i) {
        const Json::Value& trade = record[i];
        if (!trade.isObject()) continue;
        const std::wstring key = TradeKey(trade);
        if (Holds(unit, L"TradeDetails", key) || !Holds(unit, L"Orders", FieldOf(trade, L"65"))) continue;
        std::wstring text = LineStart(login);
        AppendFields(text, trade, TradeFields);
        lines.push_back({ 6013, std::move(text) });
        TableOf(unit, L"TradeDetails")[key] = trade;
    }
}

}  // namespace

void AppendBillingField(std::wstring& text, const Json::Value& record, const wchar_t* key)
{
    const std::wstring value = FieldOf(record, key);
    if (value.empty()) return;
    if (!text.empty()) text += L'|';
    text += key;
    text += L'=';
    text += value;
}

std::vector<BillingLine> ApplyBillingRule(int function, const Json::Value& record, const Json::Value& login,
                                          Json::Value& unit)
{
    std::vector<BillingLine> lines;
    if (!record.isArray() || record.size() < 2) return lines;
    // A unit of another kind (a damaged or foreign value) starts again empty.
    if (!unit.isObject()) unit = Json::Value(Json::objectValue);
    switch (function) {
    case 6011: BillLogin(record, login, unit, lines); break;
    case 6021: BillInsertion(record, login, unit, lines); break;
    case 56006: BillTradePush(record, login, unit, lines); break;
    case 6013: BillTradeQuery(record, login, unit, lines); break;
    default: break;
    }
    return lines;
}

}  // namespace Veko::Account
