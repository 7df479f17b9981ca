#include "virtual/account/BaseVirtualAccount.h"

#include <cassert>
#include <cstdint>

#include "executors/ActionThreads.h"
#include "executors/StrategyOrderExecutor.h"
#include "common/TradePlanID.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/TextFormat.h"
#include "virtual/account/VirtualAccountMessages.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"
#include "virtual/ordersets/OrderSetRegistry.h"

namespace Veko::Account {

namespace {

inline constexpr const wchar_t* OrderSetLogCategory = L"VAccountMgr2";
inline constexpr int ConditionOrderTag = 2001;
inline constexpr int StopPositionTag = 2002;
inline constexpr std::int32_t InsertOrderFunction = 6021;

void WriteOrderSetLine(int tag, const std::wstring& text)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->WriteLog(1000, 40, tag, OrderSetLogCategory, text, std::wstring());
}

void PostBody(std::uint32_t msgId, Json::Value&& body) { PostJsonMsgMove(msgId, std::move(body)); }

Json::Value IdBody(const std::wstring& id)
{
    Json::Value body(Json::objectValue);
    body[L"Id"] = id;
    return body;
}

enum class SetStep { Remove, Suspend, Resume, Enum, Query };

struct SetCommand {
    const wchar_t* name;
    SetStep step;
    bool conditionOrders;  // else stop positions
    std::uint32_t message;  // 0: none
};

constexpr SetCommand SetCommands[] = {
    { L"RemoveStopPosition", SetStep::Remove, false, 0 },
    { L"SuspendStopPosition", SetStep::Suspend, false, StopPositionSuspendedMsg },
    { L"ResumeStopPosition", SetStep::Resume, false, StopPositionResumedMsg },
    { L"EnumStopPosition", SetStep::Enum, false, 0 },
    { L"QueryStopPosition", SetStep::Query, false, 0 },
    { L"RemoveConditionOrder", SetStep::Remove, true, ConditionOrderRemovedMsg },
    { L"SuspendConditionOrder", SetStep::Suspend, true, ConditionOrderSuspendedMsg },
    { L"ResumeConditionOrder", SetStep::Resume, true, ConditionOrderResumedMsg },
    { L"EnumConditionOrder", SetStep::Enum, true, 0 },
    { L"QueryConditionOrder", SetStep::Query, true, 0 },
};

const SetCommand* FindSetCommand(const std::wstring& function)
{
    for (const SetCommand& command : SetCommands)
        if (function == command.name) return &command;
    return nullptr;
}

const wchar_t* LineFormat(SetStep step)
{
    switch (step) {
    case SetStep::Remove: return L"删除|%s|%s|%s";
    case SetStep::Suspend: return L"暂停|%s|%s|%s";
    default: return L"恢复|%s|%s|%s";
    }
}

Json::Value RunSetCommand(const SetCommand& command, const Json::Value& parameters)
{
    const Utility::Handle<TimedOrderSet> set =
        command.conditionOrders ? Utility::Handle<TimedOrderSet>(OrderSetRegistry::ConditionOrders())
                                : Utility::Handle<TimedOrderSet>(OrderSetRegistry::StopPositions());
    if (!set) return {};
    const Json::Value idMember = MemberOf(parameters, L"Id");
    const std::wstring id = idMember.isString() ? idMember.asString() : std::wstring();

    switch (command.step) {
    case SetStep::Enum:
        set->CheckTradeDates();
        return set->GetAllRecords();
    case SetStep::Query: return set->GetRecord(id);
    default: break;
    }

    std::wstring exchangeCode, contractCode;
    {
        // The codes in the line are those of the record this step changed.
        std::lock_guard guard(set->StatusLock());
        set->GetContractCodes(id, exchangeCode, contractCode);
        if (command.step == SetStep::Remove)
            set->Remove(id);
        else
            set->SetRunning(id, command.step == SetStep::Resume);
    }
    if (command.message != 0) PostBody(command.message, IdBody(id));
    WriteOrderSetLine(command.conditionOrders ? ConditionOrderTag : StopPositionTag,
                      FormatText(LineFormat(command.step), id.c_str(), exchangeCode.c_str(), contractCode.c_str()));
    return {};
}

// The fixed answers of the base's Invoke; null for every other name.
Json::Value FixedAnswer(const std::wstring& function)
{
    if (function == L"BeginFollowOrder" || function == L"PreEstablishPosition") return Json::Value(true);
    if (function == L"AskValidPosition" || function == L"FreezePosition" || function == L"UnfreezePosition")
        return Json::Value(-1);
    if (function == L"CreateStopPosition") return Json::Value(0);
    return {};
}

const Json::Value& VAccountIDType()
{
    static const Json::Value type(L"VAccountID");
    return type;
}

bool IsVirtualAccountIDValue(const Json::Value& id)
{
    // Read in place: the id is asked for by nearly every message an account posts.
    return id.isObject() && MemberEquals(id, L"Type", VAccountIDType());
}

}  // namespace

BaseVirtualAccount::BaseVirtualAccount()
{
    m_tradeActions.SetOwner(this);
    std::lock_guard guard(m_dataLock);
    m_store.SetOwner(this);
    m_store.SetDataLock(&m_dataLock);
    m_store.SetPersistent(false);
}

BaseVirtualAccount::~BaseVirtualAccount() = default;

Json::Value BaseVirtualAccount::GetAccountID()
{
    std::lock_guard guard(m_idLock);
    return IsVirtualAccountIDValue(m_accountId) ? m_accountId : Json::Value();
}

Json::Value BaseVirtualAccount::GetAccountInfo()
{
    std::lock_guard guard(m_dataLock);
    return m_store.UserData;
}

void BaseVirtualAccount::SetOptions(const Json::Value& options)
{
    {
        std::lock_guard guard(m_dataLock);
        m_store.UserData = options;
    }
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = GetAccountID();
    PostBody(VAccountOptionsChangedMsg, std::move(body));
}

Json::Value BaseVirtualAccount::GetStorageStatus(const Json::Value&)
{
    std::lock_guard guard(m_dataLock);
    Json::Value status(Json::objectValue);
    m_store.GetStorageStatus(status);
    return status;
}

// ---- bound broker accounts

void BaseVirtualAccount::AnnounceBinding(const wchar_t* comment, const wchar_t* verb, const Json::Value* entityAccountId)
{
    const Json::Value accountId = GetAccountID();
    if (verb) {
        std::wstring text = L"虚拟账号[" + accountId.toFastString() + L"] " + verb;
        if (entityAccountId) text += L"[" + entityAccountId->toFastString() + L"]";
        WriteVAccountLine(40, text);
    }
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = accountId;
    body[L"Comment"] = comment;
    if (entityAccountId) body[L"EntityAccountID"] = *entityAccountId;
    PostBody(VAccountEntityAccountsChangedMsg, std::move(body));
}

void BaseVirtualAccount::DetachAllEntityAccounts()
{
    m_entityAccounts.DetachAll();
    AnnounceBinding(L"DetachAllEntityAccounts", L"解绑所有实体账号", nullptr);
}

void BaseVirtualAccount::DetachEntityAccount(Utility::Handle<Interface::EntityAccountI> account)
{
    if (!m_entityAccounts.Detach(account)) return;
    const Json::Value entityAccountId = account->GetAccountID();
    AnnounceBinding(L"DetachEntityAccount", L"解绑实体账号", &entityAccountId);
}

void BaseVirtualAccount::DetachEntityAccount(const Json::Value& id)
{
    if (!m_entityAccounts.DetachByID(id)) return;
    AnnounceBinding(L"DetachEntityAccount", L"解绑实体账号", &id);
}

void BaseVirtualAccount::AttachEntityAccount(Utility::Handle<Interface::EntityAccountI> account)
{
    if (!m_entityAccounts.Attach(account)) return;
    const Json::Value entityAccountId = account->GetAccountID();
    AnnounceBinding(L"AttachEntityAccount", L"绑定实体账号", &entityAccountId);
}

void BaseVirtualAccount::AttachEntityAccount(const Json::Value& id)
{
    if (!m_entityAccounts.AttachByID(id)) return;
    AnnounceBinding(L"AttachEntityAccount", L"绑定实体账号", &id);
}

bool BaseVirtualAccount::IsEntityAccountAttached(Utility::Handle<Interface::EntityAccountI> account)
{
    return m_entityAccounts.IsAttached(account);
}

bool BaseVirtualAccount::IsEntityAccountAttached(const Json::Value& id) { return m_entityAccounts.IsAttachedByID(id); }

void BaseVirtualAccount::SetEntityAccounts(const IdSet& ids)
{
    m_entityAccounts.SetIDs(ids);
    AnnounceBinding(L"SetEntityAccounts", nullptr, nullptr);
}

BaseVirtualAccount::IdSet BaseVirtualAccount::GetEntityAccounts(const Json::Value&) { return m_entityAccounts.GetIDs(); }

Json::Value BaseVirtualAccount::CreateTradePlanID()
{
    // A plan is made for the action that follows at once: its kept thread wakes meanwhile, so
    // that the action's start hands it over awake.
    ActionThreads::Instance().WakeAhead();
    return NewTradePlanID();
}

// ---- trade actions

Json::Value BaseVirtualAccount::GetStrategyOrderDetail(const Json::Value& actionId, const Json::Value& options)
{
    const auto executor = m_tradeActions.FindTradeAction(actionId);
    if (!executor) return {};
    Json::Value record = executor->GetActionData();
    const Json::Value wanted = MemberOf(options, L"StrategyOrderDetail");
    if (!wanted.isBool() || !wanted.asBool()) return record;
    if (auto* strategy = dynamic_cast<StrategyOrderExecutor*>(executor.get()))
        record[L"StrategyOrderDetail"] = strategy->GetStrategyOrderDetail();
    return record;
}

Json::Value BaseVirtualAccount::GetTradeAction(const Json::Value& planId, const Json::Value&)
{
    Json::Value actionIds;
    for (const auto& executor : m_tradeActions.ListTradeActions()) {
        const Json::Value record = executor->GetActionData();
        if (MemberOf(record, L"TradePlanID") != planId) continue;
        if (actionIds.isNull()) actionIds = Json::Value(Json::arrayValue);
        actionIds.append(MemberOf(record, L"ActionID"));
    }
    return actionIds;
}

Json::Value BaseVirtualAccount::ExecuteTradeAction(const Json::Value& planId, const Json::Value& type,
                                                   const Json::Value& data, const Json::Value& option)
{
    // An executor's Cancel joins its thread, which may be waiting for the data lock.
    assert(!HoldsDataLock());
    static const Json::Value cancelOrders(L"CancelOrder2"), cancelAction(L"CancelAction");
    if (type == cancelOrders) {
        Json::Value body(Json::objectValue);
        body[L"PlanId"] = planId;
        body[L"OrderIdList"] = MemberOf(data, L"OrderIdList");
        PostBody(TradeActionCancelMsg, std::move(body));
        return Json::Value(false);
    }
    if (type == cancelAction) {
        const auto executor = m_tradeActions.FindTradeAction(data);
        if (!executor) return Json::Value(false);
        executor->Cancel(option);
        return Json::Value(true);
    }
    // The action's record on a copy of its members in place (one block, no name looked up), its
    // status already "Init"; the registry gives it its "ActionID".
    static const Json::Value blank = [] {
        Json::Value members(Json::objectValue);
        for (const wchar_t* name : { L"ActionData", L"ActionID", L"ActionStatus", L"TradePlanID" })
            members[name] = Json::Value();
        members[L"ActionStatus"] = L"Init";
        return members;
    }();
    Json::Value record = blank;
    record[L"TradePlanID"] = planId;
    record[L"ActionData"] = data;
    const auto executor = m_tradeActions.CreateTradeAction(type, std::move(record));
    if (!executor || !executor->CanStart()) return Json::Value(false);
    // Read before the start, while only this thread knows the executor: once started, its own
    // thread takes the executor lock at once for its first status.
    Json::Value actionId = executor->GetActionID();
    executor->Start();
    return actionId;
}

void BaseVirtualAccount::Refresh(const Json::Value&)
{
    Close();
    Open(true);
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = GetAccountID();
    body[L"Comment"] = L"";
    PostJsonMsgMove(VAccountRefreshedMsg, std::move(body), dynamic_cast<Interface::MsgHandlerI*>(this));
}

// ---- Invoke

Json::Value BaseVirtualAccount::Invoke(const std::wstring& function, const Json::Value& parameters, const Json::Value&)
{
    if (function == L"InsertOrder") return InsertOrder(parameters);
    if (const SetCommand* command = FindSetCommand(function)) return RunSetCommand(*command, parameters);
    return FixedAnswer(function);
}

Json::Value BaseVirtualAccount::InsertOrder(const Json::Value& parameters)
{
    const auto account = FindEntityAccountOf(MemberOf(parameters, L"EntityAccountID"));
    if (!account) return {};
    Json::Value request(Json::arrayValue);
    request.append(Json::Value());
    request.append(MemberOf(parameters, L"RawOrder"));
    return account->Request(Json::Value(InsertOrderFunction), request, Json::Value());
}

// ---- the data lock handed to callers

void BaseVirtualAccount::EnterHandedLock()
{
    m_dataLock.lock();
    if (m_lockDepth++ == 0) m_lockHolder.store(std::this_thread::get_id());
}

void BaseVirtualAccount::LeaveHandedLock()
{
    // An unlock by a thread that holds no handed lock would free another thread's lock.
    if (!HoldsDataLock()) return;
    if (--m_lockDepth == 0) m_lockHolder.store(std::thread::id());
    m_dataLock.unlock();
}

void BaseVirtualAccount::UnlockData() { LeaveHandedLock(); }

Json::Value* BaseVirtualAccount::LockData()
{
    EnterHandedLock();
    return &m_store.UserData;
}

void BaseVirtualAccount::UnlockTradePlan(const Json::Value&, const Json::Value&) { LeaveHandedLock(); }

Json::Value& BaseVirtualAccount::LockTradePlan(const Json::Value& planId, const Json::Value&)
{
    EnterHandedLock();
    return m_store.TradePlans[planId];
}

void BaseVirtualAccount::UnlockPositionDetail(const Json::Value& detailId, const Json::Value&)
{
    if (!HoldsDataLock()) return;
    m_store.TouchPositionDetail(detailId);
    LeaveHandedLock();
}

Json::Value& BaseVirtualAccount::LockPositionDetail(const Json::Value& detailId, const Json::Value&)
{
    EnterHandedLock();
    return m_store.PositionDetails[detailId];
}

}  // namespace Veko::Account
