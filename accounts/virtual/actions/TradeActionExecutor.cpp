/*
 * Holds an action's record behind a lock and hands out copies of it, so a caller never works on
 * the shared record itself.
 */
#include "virtual/actions/TradeActionExecutor.h"

#include <mutex>

#include "sdk/component/MsgCenterAccess.h"
#include "virtual/localdata/StepFields.h"

namespace Veko::Account {

Json::Value TradeActionExecutor::GetActionData()
{
    std::lock_guard guard(m_lock);
    return m_record;
}

Json::Value TradeActionExecutor::GetActionID()
{
    std::lock_guard guard(m_lock);
    return MemberOf(m_record, L"ActionID");
}

void TradeActionExecutor::Cancel(const Json::Value&)
{
    // Works on a copy, so m_lock is no longer held by this call when the message is posted.
    const Json::Value record = GetActionData();
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = m_accountId;
    body[L"TradePlanID"] = MemberOf(record, L"TradePlanID");
    body[L"TradeActionID"] = MemberOf(record, L"ActionID");
    PostJsonMsgMove(TradeActionCancelDoneMsg, std::move(body));
}

}  // namespace Veko::Account
