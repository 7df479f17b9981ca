#include "executors/SmartOrder2Executor.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "common/TradePlanID.h"
#include "sdk/component/MsgCenterAccess.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {
namespace {

constexpr unsigned char SmartOrder2LogLevel = 30;

void SmartOrder2Log(const std::wstring& text) { WriteVAccountLine(SmartOrder2LogLevel, text); }

// The compact JSON text of a value, without the writer's closing line break.
std::wstring SmartOrder2Json(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

bool SmartOrder2True(const Json::Value& record, const wchar_t* member)
{
    const Json::Value value = MemberOf(record, member);
    return value.isBool() && value.asBool();
}

}  // namespace

std::wstring SmartOrder2Executor::ItemText(const Json::Value& record, const wchar_t* member)
{
    const Json::Value value = MemberOf(record, member);
    return value.isString() ? value.asString() : StepText(record, member);
}

std::int32_t ScaledSplitVolume(std::int32_t volume, double rate)
{
    if (!std::isfinite(rate) || rate < 0.0) rate = 0.0;
    double product = static_cast<double>(volume) * rate;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (product < low) product = low;
    if (product > high) product = high;
    const auto split = static_cast<std::int32_t>(product);
    return split < 1 ? 1 : split;
}

SmartOrder2Executor::SmartOrder2Executor(Json::Value accountId, Json::Value record)
    : TradeActionExecutor(std::move(accountId), std::move(record)),
      StrategyOrderExecutor(GetAccountID(), Json::Value()),
      m_items(std::make_unique<SmartOrderItemSet>()),
      m_reorders(std::make_unique<ReorderItemSet>())
{
}

SmartOrder2Executor::~SmartOrder2Executor() = default;

bool SmartOrder2Executor::CheckPriceType(const Json::Value& item)
{
    std::wstring priceType = ItemText(MemberOf(item, L"Order"), L"PriceType");
    if (priceType.empty()) priceType = L"0";
    if (priceType != L"1" || !SmartOrder2True(item, L"ReorderEnable")) return true;
    SmartOrder2Log(L"市价单不能有追单!");
    return false;
}

bool SmartOrder2Executor::GetMiniPriceTick(const Json::Value& entityAccountId, const Json::Value& contract, double& tick)
{
    if (!HasEntityAccountMgr()) {
        SmartOrder2Log(L"找不到实体账号管理服务！");
        return false;
    }
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) {
        SmartOrder2Log(L"找不到实体账号:" + SmartOrder2Json(entityAccountId));
        return false;
    }
    const Json::Value rec = account->FindContract(contract);
    if (!rec.isObject() || !rec.isMember(L"245")) {
        SmartOrder2Log(L"找不到最小变动价位:" + SmartOrder2Json(rec));
        return false;
    }
    tick = StepReal(rec, L"245");
    // A non-finite tick counts as none, so no infinity reaches the item.
    if (!std::isfinite(tick)) tick = 0.0;
    return tick > 2.220446049250313e-16;
}

bool SmartOrder2Executor::FillMiniPriceTick(const Json::Value& item, double& tick)
{
    const Json::Value order = MemberOf(item, L"Order");
    if (order.isObject() && order.isMember(L"MiniPriceTick")) return false;
    if (GetMiniPriceTick(MemberOf(order, L"EAccountId"), MemberOf(order, L"Contract"), tick)) return true;
    SmartOrder2Log(L"找不到最小变动价位");
    return false;
}

bool SmartOrder2Executor::GetCloseTodayPositions(const Json::Value& item, std::int32_t& today, std::int32_t& yesterday)
{
    const Json::Value order = MemberOf(item, L"Order");
    if (ItemText(order, L"OffsetFlag") != L"6") return false;
    const Json::Value contract = MemberOf(order, L"Contract");
    std::wstring direction = ItemText(order, L"Direction");
    if (direction == L"0") direction = L"1";
    else if (direction == L"1") direction = L"0";
    Json::Value key(Json::objectValue);
    key[L"54"] = ItemText(contract, L"ExchangeCode");
    key[L"63"] = ItemText(contract, L"ContractCode");
    key[L"112"] = direction;
    key[L"119"] = ItemText(MemberOf(order, L"ExtRawData"), L"119");
    if (!HasEntityAccountMgr()) {
        SmartOrder2Log(L"找不到实体账号管理服务！");
        return false;
    }
    const Json::Value accountId = MemberOf(order, L"EAccountId");
    const auto account = FindEntityAccountOf(accountId);
    if (!account) {
        SmartOrder2Log(L"找不到实体账号:" + SmartOrder2Json(accountId));
        return false;
    }
    const Json::Value volumes = account->Invoke(Json::Value(L"GroupPositionVolumeByToday"), key, Json::Value());
    today = StepInt(volumes, L"Today");
    const std::int64_t rest = std::int64_t(StepInt(volumes, L"Total")) - today;
    yesterday = static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(),
                                                                 std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), rest)));
    return true;
}

bool SmartOrder2Executor::CompleteItem(Json::Value& item, bool refuseEmpty, bool& changed)
{
    changed = false;
    if (!CheckPriceType(item)) return false;
    if (!item.isObject()) return true;
    double tick = 0.0;
    if (FillMiniPriceTick(item, tick)) {
        item[L"Order"][L"MiniPriceTick"] = tick;
        changed = true;
    }
    Json::Value split = MemberOf(item, L"SplitOrder");
    if (SmartOrder2True(item, L"SplitOrderEnable") && StepInt(split, L"Mode") == 3) {
        const Json::Value scale = MemberOf(split, L"ScaleSplit");
        split[L"Mode"] = 1;
        split[L"FixSplit"][L"Volume"] = ScaledSplitVolume(StepInt(MemberOf(item, L"Order"), L"Volume"), StepReal(scale, L"Rate"));
        split[L"FixSplit"][L"Threshold"] = StepInt(scale, L"Threshold");
        item[L"SplitOrder"] = split;
        changed = true;
    }
    std::int32_t today = 0, yesterday = 0;
    if (!GetCloseTodayPositions(item, today, yesterday)) return true;
    if (refuseEmpty && today < 1 && yesterday < 1) {
        SmartOrder2Log(L" SplitOrder: 平今优先,没有仓位了。");
        return false;
    }
    if (!SmartOrder2True(item, L"SplitOrderEnable")) {
        item[L"SplitOrderEnable"] = true;
        split[L"Mode"] = 0;
    }
    const Json::Value parallelism = MemberOf(split, L"Parallelism");
    split[L"Parallelism"] = parallelism.isNull() ? Json::Value(2) : parallelism;
    split[L"TodayPos"] = today;
    split[L"YesterdayPos"] = yesterday;
    item[L"SplitOrder"] = split;
    changed = true;
    return true;
}

void SmartOrder2Executor::StoreActionMember(const wchar_t* member, const Json::Value& value)
{
    Lock();
    ActionRecord()[L"ActionData"][member] = value;
    Unlock();
}

bool SmartOrder2Executor::Prepare()
{
    Json::Value item = MemberOf(GetActionRecordData(), L"SmartOrderItem");
    bool changed = false;
    if (!CompleteItem(item, true, changed)) return false;
    if (changed) StoreActionMember(L"SmartOrderItem", item);
    return true;
}

Json::Value SmartOrder2Executor::HandOver(const Json::Value& id, Json::Value info)
{
    SetStrategyData(id);
    Json::Value plan;
    Lock();
    plan = ActionRecord()[L"TradePlanID"];
    ActionRecord()[L"StrategyOrderID"] = id;
    Unlock();
    if (!info.isObject()) info = Json::Value(Json::objectValue);
    if (IsValidTradePlanID(plan)) info[L"TradePlanID"] = plan;
    info[L"VAccountID"] = GetAccountID();
    return info;
}

void SmartOrder2Executor::PostHandOver(const wchar_t* member, std::uint32_t msgId, Json::Value body)
{
    Json::Value item = MemberOf(GetActionRecordData(), member);
    const Json::Value id(ItemText(item, L"Id"));
    const Json::Value info = HandOver(id, MemberOf(item, L"VAccountInfo"));
    if (!item.isObject()) item = Json::Value(Json::objectValue);
    item[L"VAccountInfo"] = info;
    if (!body.isObject()) body = Json::Value(Json::objectValue);
    body[L"Action"] = 2;
    body[member] = std::move(item);
    PostJsonMsgMove(msgId, std::move(body));
    SetActionStatus(L"Started", Json::Value());
}

void SmartOrder2Executor::PostCancel(int type, const Json::Value& option)
{
    Json::Value body(Json::objectValue);
    body[L"Type"] = type;
    body[L"Id"] = GetStrategyData();
    body[L"CancelOrder"] = SmartOrder2True(option, L"CancelOrder");
    PostJsonMsgMove(SmartOrderCancelMsg, std::move(body));
    TradeActionExecutor::Cancel(option);
}

void SmartOrder2Executor::Start() { PostHandOver(L"SmartOrderItem", SmartOrderItemMsg, Json::Value()); }

void SmartOrder2Executor::Cancel(const Json::Value& option) { PostCancel(1, option); }

Json::Value SmartOrder2Executor::GetItemDetail(const Json::Value& itemId)
{
    if (!m_items || !m_reorders) return {};
    Json::Value item = m_items->GetRecord(itemId.isString() ? itemId.asString() : std::wstring());
    if (!item.isObject()) return {};
    if (!item.isMember(L"ReorderList")) return item;
    Json::Value& reorders = item[L"ReorderList"];
    if (!reorders.isArray()) return item;
    for (Json::ArrayIndex i = 0; i < reorders.size(); ++i) {
        Json::Value& element = reorders[i];
        const std::wstring reorderId = ItemText(element, L"ReorderId");
        if (reorderId.empty() || !element.isObject()) continue;
        const Json::Value reorder = m_reorders->GetRecord(reorderId);
        element[L"Status"] = reorder.isObject() ? reorder : Json::Value();
    }
    return item;
}

TradeActionMgr::ExecutorHandle MakeSmartOrder2Executor(Json::Value&& accountId, Json::Value&& record)
{
    return TradeActionMgr::ExecutorHandle(new SmartOrder2Executor(std::move(accountId), std::move(record)));
}

}  // namespace Veko::Account
