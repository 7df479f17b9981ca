// The trade engine's order side over the real accounts: the entity account of a record's
// "EAccountID" (the active account's when the record has none) and the virtual account of its
// "VAccountID". Smart orders are built from order records and sent as the virtual account's
// trade action "InsertSmartOrder", combinations of them as "InsertComboOrder"; queries and
// requests go to the entity account. What cannot be a sound order (no volume, no finite price, a
// price off the contract's tick) is refused before anything is sent. Local stops are records of
// the process's stop list, built from a closing order and its stop and filed there for the
// virtual account ("CreateStopPosition"), which removes them itself.
#include <array>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "TradeContracts.h"
#include "TradeStandIn.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/crt.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/value_fill.h"
#include "sdk/json/value_text.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::TradeStandIn {

namespace {

// Views, so that an action's name is told apart by its length before its characters.
constexpr std::wstring_view SmartOrderAction = L"InsertSmartOrder";
constexpr std::wstring_view ComboOrderAction = L"InsertComboOrder";
constexpr std::wstring_view StopPositionAction = L"CreateStopPosition";
// The process's local stops, one unit per stop named by its "Id" (the virtual accounts' stop
// commands work on the same list).
constexpr const wchar_t* StopPositionList = L"StopPositionList";

std::wstring EngineText(const Json::Value& record, const wchar_t* key)
{
    const Json::Value* member = JsonFindMember(record, key);
    return member && member->isString() ? member->asString() : std::wstring();
}

// A whole number of lots of at least 1, in digits; 0 otherwise. Read where the order holds it.
int EngineVolume(const Json::Value& order)
{
    const Json::Value* member = JsonFindMember(order, L"130");
    Json::HeldText text;
    if (!member || !Json::ViewString(*member, text) || text.length == 0 || text.length > 9) return 0;
    int volume = 0;
    for (std::size_t i = 0; i < text.length; ++i) {
        const unsigned c = text.wide ? static_cast<unsigned>(text.wide[i]) : static_cast<unsigned char>(text.bytes[i]);
        if (c < '0' || c > '9') return 0;
        volume = volume * 10 + static_cast<int>(c - '0');
    }
    return volume;
}

// The price kinds that carry no limit price, read where the order holds its kind.
bool EngineMarketKind(const Json::Value& order)
{
    const Json::Value* kind = JsonFindMember(order, L"40");
    return kind && (IsTextValue(*kind, L"1") || IsTextValue(*kind, L"3") || IsTextValue(*kind, L"G"));
}

Json::Value EngineMember(const Json::Value& record, const wchar_t* key)
{
    return record.isObject() && record.isMember(key) ? record[key] : Json::Value();
}

// An order road that ends before anything is sent says so in the system log.
void EngineLogUnsent(const std::wstring& action, const std::wstring& why)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(15, action + L": " + why + L"，未发送", L"", L"VKTrade");
}

// A new text value of a text member's characters, made from them as they are held (no wide
// copy on the way); the member's comments and offsets stay behind.
Json::Value EngineTextValue(const Json::Value& text)
{
    Json::HeldText held;
    if (!Json::ViewString(text, held)) return Json::Value(L"");
    if (held.wide) return Json::Value(std::wstring(held.wide, held.length));
    Json::Value made;
    if (!Json::assignUtf8(made, std::string_view(held.bytes, held.length))) made = Json::Value(text.asString());
    return made;
}

// A smart order that BuildSmartOrder could have made: a volume of at least 1 and a market type
// or a finite positive limit price.
bool EngineSendable(const Json::Value& argument)
{
    const Json::Value* volume = JsonFindMember(argument, L"Volume");
    if (!volume || !volume->isInt() || volume->asInt() < 1) return false;
    const Json::Value* kind = JsonFindMember(argument, L"PriceType");
    if (kind && IsTextValue(*kind, L"市价")) return true;
    const Json::Value* price = JsonFindMember(argument, L"LimitPrice");
    return kind && IsTextValue(*kind, L"LimitPrice") && price && (price->isDouble() || price->isIntegral()) &&
           std::isfinite(price->asDouble()) && price->asDouble() > 0;
}

// A combination goes only when every leg could go: a lone leg of a reversal would double the
// position instead of turning it.
bool EngineSendableCombination(const Json::Value& argument)
{
    const Json::Value legs = EngineMember(argument, L"Orders");
    if (!legs.isArray() || legs.size() == 0) return false;
    for (const Json::Value& leg : legs)
        if (!EngineSendable(leg)) return false;
    return true;
}

// A side of a stop is sound when it is off, or on at a finite positive price; a stop needs one
// side on.
bool EngineStopSides(const Json::Value& stop)
{
    if (!stop.isObject()) return false;
    bool on = false;
    for (const auto& [flag, key] : { std::pair { L"AbsoluteStopLoss", L"StopLossPrice" },
                                     std::pair { L"AbsoluteStopProfit", L"StopProfitPrice" } }) {
        const Json::Value sw = EngineMember(stop, flag);
        if (!sw.isBool() || !sw.asBool()) continue;
        const Json::Value price = EngineMember(stop, key);
        if (!(price.isIntegral() || price.isDouble()) || !std::isfinite(price.asDouble()) || price.asDouble() <= 0)
            return false;
        on = true;
    }
    return on;
}

// A stop record the list can keep: an id, a contract, lots to close and a sound stop.
bool EngineStopRecord(const Json::Value& record)
{
    if (EngineText(record, L"Id").empty()) return false;
    const Json::Value contracts = EngineMember(record, L"Contracts");
    if (!contracts.isArray() || contracts.size() == 0 || EngineText(contracts[0u], L"ContractCode").empty()) return false;
    const Json::Value order = EngineMember(EngineMember(EngineMember(record, L"OrderAction"), L"SmartOrder"), L"Order");
    const Json::Value volume = EngineMember(order, L"Volume");
    if (!volume.isIntegral() || volume.asInt() < 1) return false;
    const Json::Value conditions = EngineMember(record, L"ConditionList");
    if (!conditions.isArray() || conditions.size() == 0) return false;
    return EngineStopSides(EngineMember(conditions[0u], L"PositionStop"));
}

// The positions of the contract a chart shows ({"STKPTR"}): the records carry the account's
// exchange and code, never the instrument key, so the key is turned into them first. A key the
// account cannot name has no positions (never all of them).
Json::Value EngineContractPositions(Interface::EntityAccountI& entity, const Json::Value& parameters)
{
    const Json::Value stock = EngineMember(parameters, L"STKPTR");
    if (stock.isNull()) return entity.GetPositions(parameters);
    Json::Value asked(Json::objectValue);
    asked[L"STKPTR"] = stock;
    const Json::Value contract = entity.GetData(Json::Value(L"ContractInfo"), asked);
    const std::wstring code = EngineText(contract, L"63");
    if (code.empty()) return Json::Value(Json::arrayValue);
    Json::Value filter(Json::objectValue);
    filter[L"54"] = EngineText(contract, L"54");
    filter[L"63"] = code;
    return entity.GetPositions(filter);
}

// A record of fixed members made once, which a record made for every order is a copy of: the
// copy finds no name and shares none again. Members lie in their names' order, so the one a copy
// sets is reached as the first.
Json::Value EngineBlank(std::initializer_list<std::pair<const wchar_t*, Json::Value>> members)
{
    Json::Value blank(Json::objectValue);
    for (const auto& [name, value] : members) blank[name] = value;
    return blank;
}

// GetOrderConfirmInfo's answer; its first member is "NeedConfirm".
const Json::Value& ConfirmInfoBlank()
{
    static const Json::Value blank = EngineBlank(
        { { L"NeedConfirm", Json::Value(true) }, { L"PositionStopEnable", Json::Value(false) }, { L"PositionStop", Json::Value() } });
    return blank;
}

// An order action's answer before its send; its one member is "AccountIdList".
const Json::Value& ActionAnswerBlank()
{
    static const Json::Value blank = EngineBlank({ { L"AccountIdList", Json::Value(Json::arrayValue) } });
    return blank;
}

// A smart order's record as BuildSmartOrder sets it, made once for each price form with its
// names and fixed texts: an order's record is a copy whose members are reached by their places,
// so that no name is looked up or shared again on every order. The places are found by name when
// the form is made; the copy has the form's members in the same places.
class SmartOrderForm {
public:
    struct Members {
        Json::Value* account { nullptr };
        Json::Value* exchange { nullptr };
        Json::Value* code { nullptr };
        Json::Value* direction { nullptr };
        Json::Value* offset { nullptr };
        Json::Value* volume { nullptr };
        Json::Value* price { nullptr };  // null in the market form
        Json::Value* hedge { nullptr };
        Json::Value* condition41 { nullptr };
        Json::Value* condition42 { nullptr };
    };

    static const SmartOrderForm& Of(bool market)
    {
        static const SmartOrderForm marketForm(true), limitForm(false);
        return market ? marketForm : limitForm;
    }

    const Json::Value& Record() const { return m_record; }

    // The members of `copy`, a copy of Record().
    Members MembersOf(Json::Value& copy) const
    {
        std::array<Json::Value*, TopCount> top {};
        Places(copy, top);
        std::array<Json::Value*, 3> contract {}, raw {};
        Places(*top[m_contract], contract);
        Places(*top[m_raw], raw);
        Members found;
        found.account = top[m_account];
        found.exchange = contract[m_exchange];
        found.code = contract[m_code];
        found.direction = top[m_direction];
        found.offset = top[m_offset];
        found.volume = top[m_volume];
        found.price = m_market ? nullptr : top[m_price];
        found.hedge = raw[m_hedge];
        found.condition41 = raw[m_condition41];
        found.condition42 = raw[m_condition42];
        return found;
    }

private:
    static constexpr std::size_t TopCount = 9;

    explicit SmartOrderForm(bool market) : m_market(market), m_record(Json::objectValue)
    {
        m_record[L"EntityAccountID"] = Json::Value();
        Json::Value& contract = m_record[L"Contract"];
        contract[L"ExchangeCode"] = Json::Value();
        contract[L"ContractCode"] = Json::Value();
        m_record[L"Direction"] = Json::Value();
        m_record[L"OffsetFlag"] = Json::Value();
        m_record[L"Volume"] = Json::Value();
        if (market) {
            m_record[L"PriceType"] = L"市价";
        } else {
            m_record[L"PriceType"] = L"LimitPrice";
            m_record[L"LimitPriceType"] = L"CustomPrice";
            m_record[L"LimitPrice"] = Json::Value();
        }
        Json::Value& raw = m_record[L"ExtRawData"];
        raw[L"119"] = Json::Value();
        raw[L"41"] = Json::Value();
        raw[L"42"] = Json::Value();
        m_account = PlaceOf(m_record, L"EntityAccountID");
        m_contract = PlaceOf(m_record, L"Contract");
        m_direction = PlaceOf(m_record, L"Direction");
        m_offset = PlaceOf(m_record, L"OffsetFlag");
        m_volume = PlaceOf(m_record, L"Volume");
        m_price = market ? 0 : PlaceOf(m_record, L"LimitPrice");
        m_raw = PlaceOf(m_record, L"ExtRawData");
        m_exchange = PlaceOf(contract, L"ExchangeCode");
        m_code = PlaceOf(contract, L"ContractCode");
        m_hedge = PlaceOf(raw, L"119");
        m_condition41 = PlaceOf(raw, L"41");
        m_condition42 = PlaceOf(raw, L"42");
    }

    static std::size_t PlaceOf(const Json::Value& record, std::wstring_view name)
    {
        std::size_t place = 0;
        for (auto it = record.begin(); it != record.end(); ++it, ++place)
            if (it.nameView() == name) return place;
        return place;
    }

    template <std::size_t Count>
    static void Places(Json::Value& record, std::array<Json::Value*, Count>& places)
    {
        std::size_t place = 0;
        for (auto it = record.begin(); it != record.end() && place < Count; ++it) places[place++] = &*it;
    }

    bool m_market;
    Json::Value m_record;
    std::size_t m_account {}, m_contract {}, m_direction {}, m_offset {}, m_volume {}, m_price {}, m_raw {};
    std::size_t m_exchange {}, m_code {}, m_hedge {}, m_condition41 {}, m_condition42 {};
};

}  // namespace

Json::Value TradeEngine::AccountOf(const Json::Value& account, const wchar_t* key)
{
    Json::Value kept;
    return AccountOf(account, key, kept);
}

const Json::Value& TradeEngine::AccountOf(const Json::Value& account, const wchar_t* key, Json::Value& kept)
{
    const Json::Value* own = JsonFindMember(account, key);
    if (own && !own->isNull()) return *own;
    kept = EngineMember(GetActiveAccount(), key);
    return kept;
}

Utility::Handle<Interface::EntityAccountI> TradeEngine::EntityOf(const Json::Value& account)
{
    const auto entities = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    Json::Value kept;
    const Json::Value& id = AccountOf(account, L"EAccountID", kept);
    if (!entities || id.isNull()) return {};
    return entities->GetEntityAccount(id);
}

Utility::Handle<Interface::VirtualAccountI> TradeEngine::VirtualOf(const Json::Value& account)
{
    const auto virtuals = Kernel::GetNamedService<Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    Json::Value kept;
    const Json::Value& id = AccountOf(account, L"VAccountID", kept);
    if (!virtuals || id.isNull()) return {};
    return virtuals->GetVirtualAccount(id);
}

bool TradeEngine::IsTradeConnected(const Json::Value& account, std::uint32_t window)
{
    const auto entity = EntityOf(account);
    // Asked before every order: the state alone, without a copy of the whole status record.
    static const std::wstring connectName = L"ConnectStatus";
    const Json::Value connect = entity ? entity->GetStatusMember(connectName) : Json::Value();
    if (IsTextValue(connect, L"OK")) return true;
    const std::wstring status = connect.isString() ? connect.asString() : std::wstring();
    // The window that asked is told why nothing goes, with the account's state.
    const HWND owner(window);
    if (window != 0 && ::IsWindow(owner)) {
        const std::wstring text = entity ? L"交易未连接（" + (status.empty() ? std::wstring(L"Unknown") : status) +
                                               L"），请重新登录交易"
                                         : std::wstring(L"交易未登录，请先登录交易");
        VKUI_MsgBox(CWnd::FromHandle(owner), text.c_str(), L"提示", 255, MB_OK | MB_ICONWARNING);
    }
    return false;
}

bool TradeEngine::GetOrderConfirmInfo(Json::Value& out, const Json::Value& account, const Json::Value&, int)
{
    const auto config = Kernel::GetNamedService<Interface::VKTConfigI, L"VKTConfig">();
    static const std::wstring noConfirmation = L"下单无需确认";
    const bool needConfirm = !(config && config->GetAccountOption(account, noConfirmation));
    out = ConfirmInfoBlank();
    *out.begin() = needConfirm;
    return true;
}

bool TradeEngine::BuildSmartOrder(Json::Value& out, const Json::Value& account, const Json::Value& order, int)
{
    out = Json::Value();
    const Json::Value* exchange = nullptr;
    const Json::Value* code = nullptr;
    ContractKeyMembers(order, exchange, code);
    const int volume = EngineVolume(order);
    const Json::Value* side = JsonFindMember(order, L"112");
    if (!code || !code->isString() || IsTextValue(*code, L"") || volume < 1 || !side ||
        !(IsTextValue(*side, L"0") || IsTextValue(*side, L"1")))
        return false;
    const bool market = EngineMarketKind(order);
    double price = 0;
    if (!market) {
        const Json::Value* text = JsonFindMember(order, L"129");
        if (!text || !NumberOfTextValue(*text, price)) return false;
        if (!std::isfinite(price) || price <= 0) return false;
        if (const auto entity = EntityOf(account)) {
            // The listed tick alone: the contract's record is not copied for it.
            const Json::Value tick = entity->FindListedContractMember(std::wstring(), code->asString(), true, L"245");
            if (tick.isString() && !IsTextValue(tick, L"")) {
                if (!IsPriceOnTick(price, WtofOfTextValue(tick))) return false;
            }
        }
    }

    const auto textOr = [&order](const wchar_t* key, const wchar_t* fallback) {
        const Json::Value* member = JsonFindMember(order, key);
        return member && member->isString() && !IsTextValue(*member, L"") ? EngineTextValue(*member) : Json::Value(fallback);
    };
    const SmartOrderForm& form = SmartOrderForm::Of(market);
    Json::Value built = form.Record();
    const auto members = form.MembersOf(built);
    *members.account = AccountOf(account, L"EAccountID");
    *members.exchange = exchange ? EngineTextValue(*exchange) : Json::Value(L"");
    *members.code = EngineTextValue(*code);
    *members.direction = EngineTextValue(*side);
    *members.offset = textOr(L"117", L"0");
    *members.volume = volume;
    if (!market) *members.price = price;
    *members.hedge = textOr(L"119", L"1");
    *members.condition41 = textOr(L"41", L"3");
    *members.condition42 = textOr(L"42", L"1");
    out = std::move(built);
    return true;
}

bool TradeEngine::CallAccountFunction(Json::Value& out, const Json::Value& account, const Json::Value& argument,
                                      const std::wstring& name)
{
    out = Json::Value();
    if (name == StopPositionAction) {
        // The stop lines' stop records belong to the virtual account, which answers them.
        const auto virtualAccount = VirtualOf(account);
        if (!virtualAccount) {
            EngineLogUnsent(name, L"无期货户");
            return false;
        }
        if (!EngineStopRecord(argument)) {
            EngineLogUnsent(name, L"止损止盈设置无效");
            return false;
        }
        // The virtual account answers the command but keeps no stop; the process's list does.
        virtualAccount->Invoke(name, argument, Json::Value());
        const auto database = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
        Utility::Handle<Interface::DatabaseI> list;
        if (database) list = database->OpenStorage(StopPositionList, Json::Value());
        Utility::Handle<Utility::JsonDataUnit> unit;
        if (list) unit = list->OpenUnit(EngineText(argument, L"Id"), Json::Value());
        if (!unit) {
            EngineLogUnsent(name, L"无止损止盈列表");
            return false;
        }
        unit->SetData(argument);
        out = Json::Value(EngineText(argument, L"Id"));
        return true;
    }
    if (name != SmartOrderAction && name != ComboOrderAction) return false;
    out = ActionAnswerBlank();
    // An order that BuildSmartOrder or BuildComboOrder could not have made is never sent.
    if (!(name == SmartOrderAction ? EngineSendable(argument) : EngineSendableCombination(argument))) return false;
    const auto virtualAccount = VirtualOf(account);
    if (!virtualAccount) {
        EngineLogUnsent(name, L"无期货户");
        return false;
    }
    Json::Value plan = virtualAccount->CreateTradePlanID();
    const Json::Value action = virtualAccount->ExecuteTradeAction(plan, Json::Value(name), argument, Json::Value());
    const std::wstring id = EngineText(action, L"Identity");
    if (id.empty()) return false;
    // The smart order's own thread runs beside this from here: nothing copied that can move.
    Json::Value entry(Json::objectValue);
    entry[L"SmartOrderId"] = id;
    entry[L"AccountId"] = AccountOf(account, L"EAccountID");
    out.begin()->append(std::move(entry));
    Guard guard(m_lock);
    m_smartOrderPlans.insert_or_assign(id, std::move(plan));
    return true;
}

// The local stop record of a position's closing order and its stop: what CallAccountFunction
// "CreateStopPosition" files. Nothing is built for a closing order without a contract, a side
// or lots, or for a stop without a sound side.
bool TradeEngine::BuildStopPositionAction(Json::Value& out, const Json::Value& account, const Json::Value& closingOrder,
                                          const Json::Value& stop)
{
    out = Json::Value();
    const Json::Value key = BuildContractKey(closingOrder);
    const std::wstring code = key[L"63"].asString();
    const std::wstring side = EngineText(closingOrder, L"112");
    const int volume = EngineVolume(closingOrder);
    if (code.empty() || volume < 1 || (side != L"0" && side != L"1") || !EngineStopSides(stop)) return false;
    const Json::Value position = EngineMember(stop, L"Position");
    std::wstring held = EngineText(position, L"112");
    if (held.empty()) held = side == L"0" ? L"1" : L"0";

    Json::Value record(Json::objectValue);
    record[L"Id"] = CreateGuidString();
    record[L"Type"] = L"2";
    Json::Value contract(Json::objectValue);
    contract[L"ExchangeCode"] = key[L"54"];
    contract[L"ContractCode"] = key[L"63"];
    record[L"Contracts"].append(contract);
    record[L"Status"][L"IsRunning"] = true;
    record[L"Status"][L"IsValid"] = true;
    Json::Value attached(Json::objectValue);
    attached[L"Direction"] = held;
    attached[L"HedgeFlag"] = EngineText(position, L"119");
    attached[L"TodayFlag"] = EngineText(position, L"742");
    record[L"AttachObject"].append(attached);
    Json::Value& order = record[L"OrderAction"][L"SmartOrder"][L"Order"];
    order[L"EAccountId"] = AccountOf(account, L"EAccountID");
    order[L"Contract"] = contract;
    order[L"Direction"] = side;
    order[L"OffsetFlag"] = EngineText(closingOrder, L"117");
    order[L"Volume"] = volume;
    Json::Value condition(Json::objectValue);
    condition[L"PositionStop"] = stop;
    record[L"ConditionList"].append(condition);
    record[L"TimeCondition"] = EngineMember(stop, L"TimeCondition");
    if (const auto entity = EntityOf(account)) record[L"TradeDate"] = EngineText(entity->GetStatus(), L"75");
    out = record;
    return true;
}

bool TradeEngine::BuildComboOrder(Json::Value& out, const Json::Value&, const Json::Value& legs,
                                  const Json::Value& options)
{
    out = Json::Value();
    if (!legs.isArray() || legs.size() == 0) return false;
    for (const Json::Value& leg : legs)
        if (!leg.isObject()) return false;
    out = Json::Value(Json::objectValue);
    out[L"Orders"] = legs;
    out[L"Parallelism"] = EngineMember(options, L"Parallelism");
    out[L"TimeSpan"] = EngineMember(options, L"TimeSpan");
    return true;
}

Json::Value TradeEngine::PlanOfSmartOrder(const std::wstring& smartOrderId)
{
    Guard guard(m_lock);
    const auto found = m_smartOrderPlans.find(smartOrderId);
    return found == m_smartOrderPlans.end() ? Json::Value() : found->second;
}

bool TradeEngine::GetContractPositions(Json::Value& out, const Json::Value& account, const Json::Value& filter)
{
    {
        // Positions a test set stand for the account's.
        Guard guard(m_lock);
        if (m_positionsSet) {
            out = m_contractPositions;
            return out.size() > 0;
        }
    }
    out = Json::Value(Json::arrayValue);
    const auto entity = EntityOf(account);
    if (!entity) return false;
    const Json::Value positions = entity->GetPositions(filter);
    if (positions.isArray()) out = positions;
    return out.size() > 0;
}

bool TradeEngine::QueryOrders(Json::Value& out, const Json::Value& account, const Json::Value& filter,
                              const Json::Value& options)
{
    out = Json::Value(Json::arrayValue);
    const auto entity = EntityOf(account);
    if (!entity) return false;
    const Json::Value orders = entity->GetOrders(filter, options);
    if (orders.isArray()) out = orders;
    return true;
}

bool TradeEngine::QueryRate(Json::Value& out, const Json::Value& account, const std::wstring& kind,
                            const Json::Value& parameters)
{
    out = Json::Value();
    const auto entity = EntityOf(account);
    if (!entity) return false;
    if (kind == L"MarginRate" || kind == L"CommissionRate")
        out = entity->GetExtData(Json::Value(kind), parameters);
    else if (kind == L"ContractInfo")
        out = entity->GetData(Json::Value(L"ContractInfo"), parameters);
    else if (kind == L"Position")
        out = EngineContractPositions(*entity, parameters);
    return !out.isNull();
}

bool TradeEngine::Request(Json::Value& out, const Json::Value& account, int function, const Json::Value& parameters,
                          const Json::Value&)
{
    out = Json::Value();
    const auto entity = EntityOf(account);
    if (!entity) return false;
    Json::Value request = parameters;
    if (!request.isArray()) {
        request = Json::Value(Json::arrayValue);
        request.append(Json::Value());
        request.append(parameters);
    }
    out = entity->Request(Json::Value(function), request, Json::Value());
    return out.isObject() && !EngineText(out, L"5").empty();
}

}  // namespace Veko::TradeStandIn
