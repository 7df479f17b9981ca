#include "executors/TradeActionExecutor.h"

#include <mutex>
#include <typeinfo>
#include <utility>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "virtual/account/BaseVirtualAccount.h"
#include "virtual/account/FullVirtualAccount.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

TradeActionExecutor::TradeActionExecutor(Json::Value accountId, Json::Value record)
    : m_accountId(std::move(accountId)), m_record(std::move(record))
{
}

void TradeActionExecutor::OnBeforeExit(const std::wstring&, std::int32_t, const Json::Value&) {}

void TradeActionExecutor::OnAfterExit(const std::wstring&, std::int32_t, const Json::Value&) {}

Json::Value TradeActionExecutor::GetActionData()
{
    std::lock_guard guard(m_lock);
    return m_record;
}

Json::Value TradeActionExecutor::GetActionRecordData()
{
    std::lock_guard guard(m_lock);
    return MemberOf(m_record, L"ActionData");
}

Json::Value TradeActionExecutor::GetActionID()
{
    std::lock_guard guard(m_lock);
    return MemberOf(m_record, L"ActionID");
}

bool TradeActionExecutor::Lock()
{
    m_lock.lock();
    return true;
}

void TradeActionExecutor::Unlock()
{
    m_lock.unlock();
}

void TradeActionExecutor::SetActionStatus(const std::wstring& status, const Json::Value& tradeInfo)
{
    // The text is made once, for the record and the message alike.
    Json::Value text(status);
    // Most actions run with no window following their statuses: the record takes each one
    // all the same, but a message is made only for a handler that would receive it.
    if (!IsJsonMsgListened(TradeActionStatusMsg)) {
        std::lock_guard guard(m_lock);
        RecordStatus(std::move(text));
        return;
    }
    // Members in their key order, mostly: each one lands at the end.
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = m_accountId;
    body[L"ActionStatus"] = text;
    {
        std::lock_guard guard(m_lock);
        RecordStatus(std::move(text));
        body[L"TradeActionID"] = MemberIn(m_record, L"ActionID");
        body[L"TradePlanID"] = MemberIn(m_record, L"TradePlanID");
    }
    if (!tradeInfo.isNull()) body[L"TradeInfo"] = tradeInfo;
    PostJsonMsgMove(TradeActionStatusMsg, std::move(body));
}

void TradeActionExecutor::RecordStatus(Json::Value&& text)
{
    // A record that is some other JSON kind keeps its shape; the message does not read it.
    if (m_record.isObject() || m_record.isNull()) m_record[L"ActionStatus"] = std::move(text);
}

void TradeActionExecutor::Exit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option)
{
    OnBeforeExit(status, exitCode, option);
    // Set before the messages go out: a handler that asks for it on the exit or the status
    // message gets this code, not the one before.
    m_exitCode = exitCode;
    Json::Value body(Json::objectValue);
    body[L"Status"] = status;
    body[L"TradePlanID"] = MemberOf(GetActionData(), L"TradePlanID");
    body[L"ExitCode"] = exitCode;
    body[L"Option"] = option;
    PostJsonMsgMove(TradeActionExitMsg, std::move(body));
    SetActionStatus(status, Json::Value());
    OnAfterExit(status, exitCode, option);
}

void TradeActionExecutor::Cancel(const Json::Value&)
{
    const Json::Value record = GetActionData();
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = m_accountId;
    body[L"TradePlanID"] = MemberOf(record, L"TradePlanID");
    body[L"TradeActionID"] = MemberOf(record, L"ActionID");
    PostJsonMsgMove(TradeActionCancelDoneMsg, std::move(body));
}

namespace {

// The manager makes full accounts: their class is tested first, in one read of the object's class
// record, where a cast through the virtual bases searches the whole tree of classes.
BaseVirtualAccount* AsBaseAccount(Interface::VirtualAccountI* account)
{
    if (!account) return nullptr;
    if (typeid(*account) == typeid(FullVirtualAccount))
        return static_cast<FullVirtualAccount*>(dynamic_cast<void*>(account));
    return dynamic_cast<BaseVirtualAccount*>(account);
}

}  // namespace

Utility::Handle<BaseVirtualAccount> TradeActionExecutor::GetVirtualAccount()
{
    const auto manager = Kernel::GetNamedService<Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    if (!manager) return {};
    const auto account = manager->GetVirtualAccount(m_accountId);
    return Utility::Handle<BaseVirtualAccount>(AsBaseAccount(account.get()));
}

}  // namespace Veko::Account
