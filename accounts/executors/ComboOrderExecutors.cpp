#include "executors/ComboOrderExecutors.h"

#include "sdk/component/MsgCenterAccess.h"
#include "virtual/account/BaseVirtualAccount.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

ComboOrder2Executor::ComboOrder2Executor(Json::Value accountId, Json::Value record)
    : TradeActionExecutor(std::move(accountId), std::move(record)),
      SmartOrder2Executor(GetAccountID(), Json::Value()),
      m_combos(std::make_unique<ComboOrderItemSet>())
{
}

ComboOrder2Executor::~ComboOrder2Executor() = default;

bool ComboOrder2Executor::Prepare()
{
    const Json::Value list = MemberOf(GetActionRecordData(), L"SmartOrderList");
    if (!list.isArray()) return true;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        Json::Value item = list[i];
        bool changed = false;
        if (!CompleteItem(item, false, changed)) return false;
        if (!changed) continue;
        Lock();
        Json::Value& stored = ActionRecord()[L"ActionData"][L"SmartOrderList"];
        if (stored.isArray() && i < stored.size()) stored[i] = item;
        Unlock();
    }
    return true;
}

void ComboOrder2Executor::Start()
{
    Json::Value body(Json::objectValue);
    body[L"SmartOrderList"] = MemberOf(GetActionRecordData(), L"SmartOrderList");
    PostHandOver(L"ComboOrderItem", ComboOrderItemMsg, std::move(body));
}

void ComboOrder2Executor::Cancel(const Json::Value& option) { PostCancel(2, option); }

Json::Value ComboOrder2Executor::GetStrategyOrderDetail()
{
    if (!m_combos) return {};
    const Json::Value id = GetStrategyData();
    Json::Value status = m_combos->GetRecordStatus(id.isString() ? id.asString() : std::wstring());
    if (!status.isObject() || !status.isMember(L"SmartOrderStatusList")) return status;
    Json::Value& legs = status[L"SmartOrderStatusList"];
    if (!legs.isArray()) return status;
    for (Json::ArrayIndex i = 0; i < legs.size(); ++i) {
        const std::wstring legId = ItemText(legs[i], L"Id");
        if (legId.empty() || !legs[i].isObject()) continue;
        legs[i][L"Status"] = GetItemDetail(Json::Value(legId));
    }
    return status;
}

ComboOrderExecutor::ComboOrderExecutor(Json::Value accountId, Json::Value record)
    : TradeActionExecutor(std::move(accountId), std::move(record)), ThreadActionExecutor(GetAccountID(), Json::Value())
{
}

void ComboOrderExecutor::RunAction()
{
    SetActionStatus(L"Starting", Json::Value());
    if (!HasEntityAccountMgr()) Exit(L"Error", -1, Json::Value());
    const Json::Value record = GetActionData();
    const Json::Value orders = MemberOf(MemberOf(record, L"ActionData"), L"Orders");
    const Json::Value plan = MemberOf(record, L"TradePlanID");
    if (orders.isArray()) {
        for (Json::ArrayIndex i = 0; i < orders.size(); ++i) {
            const auto account = GetVirtualAccount();
            if (!account) break;
            account->ExecuteTradeAction(plan, Json::Value(L"InsertSmartOrder"), orders[i], Json::Value());
        }
    }
    Exit(L"Stop", 0, Json::Value());
}

TradeActionMgr::ExecutorHandle MakeComboOrder2Executor(Json::Value&& accountId, Json::Value&& record)
{
    return TradeActionMgr::ExecutorHandle(new ComboOrder2Executor(std::move(accountId), std::move(record)));
}

TradeActionMgr::ExecutorHandle MakeComboOrderExecutor(Json::Value&& accountId, Json::Value&& record)
{
    return TradeActionMgr::ExecutorHandle(new ComboOrderExecutor(std::move(accountId), std::move(record)));
}

}  // namespace Veko::Account
