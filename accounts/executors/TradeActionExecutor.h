// TradeActionExecutor: what every executor of a trade action shares: the action record
// {"TradePlanID", "ActionData", "ActionStatus", "ActionID"}, the owning virtual account's id and
// the exit code; the status, exit and cancel messages.
//
// Threads: any thread. m_lock (recursive) guards m_record; every message is posted after it is
// released. The account id never changes and is read without the lock. m_exitCode is atomic.
// Start, CanStart and Cancel run on the caller's thread with no lock of the virtual account held.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "executors/TradeActionMessages.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Account {

class BaseVirtualAccount;

class TradeActionExecutor : public virtual Utility::Shared {
public:
    TradeActionExecutor(Json::Value accountId, Json::Value record);
    ~TradeActionExecutor() override = default;

    virtual void Start() = 0;
    virtual bool CanStart() { return true; }
    // Posts the cancel-done message; the option is not read here.
    virtual void Cancel(const Json::Value& option);
    virtual void OnBeforeExit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option);
    virtual void OnAfterExit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option);

    Json::Value GetActionData();
    // The record's "ActionData", null when absent.
    Json::Value GetActionRecordData();
    Json::Value GetActionID();
    const Json::Value& GetAccountID() const { return m_accountId; }
    std::int32_t GetExitCode() const { return m_exitCode; }

    // The executor lock, for callers that change the record in place through ActionRecord().
    bool Lock();
    void Unlock();
    // Only between Lock and Unlock.
    Json::Value& ActionRecord() { return m_record; }

    // Sets "ActionStatus" and posts the status message, when the centre has a handler for it;
    // a null trade info is left out of it.
    void SetActionStatus(const std::wstring& status, const Json::Value& tradeInfo);
    // The exit message, then the final status, then the exit code; OnAfterExit comes last, and on
    // a thread executor's own thread it does not return.
    void Exit(const std::wstring& status, std::int32_t exitCode, const Json::Value& option);

    // The owning account from "Veko.Platform.Service.VirtualAccountMgr"; empty when the service
    // or the account is missing or the account is no BaseVirtualAccount.
    Utility::Handle<BaseVirtualAccount> GetVirtualAccount();

private:
    // Under m_lock: the status into the record.
    void RecordStatus(Json::Value&& text);

    const Json::Value m_accountId;
    Utility::RecMutex m_lock;
    Json::Value m_record;
    std::atomic<std::int32_t> m_exitCode { 0 };
};

}  // namespace Veko::Account
