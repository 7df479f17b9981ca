// A virtual account: a strategy account that trades through the entity accounts bound to it.
//
// The slot order is shared by every library: never reorder.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "sdk/component/EntityAccountI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class VirtualAccountI : public virtual Utility::Shared {
public:
    using IdSet = std::set<Json::Value>;
    using RecordSet = std::set<Json::Value>;

    virtual Json::Value GetAccountID() = 0;
    virtual Json::Value GetAccountInfo() = 0;
    virtual void SetOptions(const Json::Value& options) = 0;
    virtual void SaveData(const Json::Value& unused) = 0;
    virtual void LoadData(const Json::Value& unused) = 0;
    virtual Json::Value GetStorageStatus(const Json::Value& unused) = 0;
    virtual void DetachAllEntityAccounts() = 0;
    virtual void DetachEntityAccount(Utility::Handle<EntityAccountI> account) = 0;
    virtual void DetachEntityAccount(const Json::Value& id) = 0;
    virtual void AttachEntityAccount(Utility::Handle<EntityAccountI> account) = 0;
    virtual void AttachEntityAccount(const Json::Value& id) = 0;
    virtual bool IsEntityAccountAttached(Utility::Handle<EntityAccountI> account) = 0;
    virtual bool IsEntityAccountAttached(const Json::Value& id) = 0;
    virtual void SetEntityAccounts(const IdSet& ids) = 0;
    virtual IdSet GetEntityAccounts(const Json::Value& unused) = 0;
    virtual Json::Value GetFund(const Json::Value& parameter) = 0;
    virtual Json::Value GetTradeDetails(const Json::Value& parameter) = 0;
    virtual RecordSet GetOrders(const Json::Value& filter) = 0;
    virtual RecordSet GetPositionDetails(const Json::Value& filter) = 0;
    virtual Json::Value GetData(const Json::Value& type, const Json::Value& parameter) = 0;
    virtual Json::Value Reserved20(const Json::Value& a, const Json::Value& b) = 0;
    virtual Json::Value GetPositionDetail(const Json::Value& detailId, const Json::Value& filter) = 0;
    virtual Json::Value GetOrder(const Json::Value& accountId, const Json::Value& orderId, const Json::Value& unused) = 0;
    virtual Json::Value CreateTradePlanID() = 0;
    virtual Json::Value GetTradePlanID(const Json::Value& query) = 0;
    virtual Json::Value GetTradePlans(const Json::Value& unused) = 0;
    virtual void DeleteTradePlan(const Json::Value& planId, const Json::Value& options) = 0;
    virtual void SetTradePlan(const Json::Value& planId, const Json::Value& plan) = 0;
    virtual Json::Value GetTradePlan(const Json::Value& planId, const Json::Value& unused) = 0;
    virtual Json::Value DeletePositionDetail(const Json::Value& query) = 0;
    virtual Json::Value AddPositionDetail(const Json::Value& detail, const Json::Value& options) = 0;
    virtual Json::Value ModifyPositionDetail(const Json::Value& detail, const Json::Value& options) = 0;
    virtual Json::Value GetStrategyOrderDetail(const Json::Value& actionId, const Json::Value& options) = 0;
    virtual Json::Value GetTradeAction(const Json::Value& planId, const Json::Value& unused) = 0;
    virtual Json::Value ExecuteTradeAction(const Json::Value& planId, const Json::Value& type, const Json::Value& data,
                                           const Json::Value& option) = 0;
    virtual void Reserved35(const Json::Value& unused) = 0;
    virtual void Refresh(const Json::Value& unused) = 0;
    virtual Json::Value Invoke(const std::wstring& function, const Json::Value& parameters, const Json::Value& unused) = 0;
    virtual Json::Value Reserved38(const Json::Value& unused) = 0;
    virtual Json::Value Reserved39(const Json::Value& a, const Json::Value& b) = 0;

    // The three Lock operations return with the account's data lock held: the record they hand
    // out may be read and changed in place until the matching Unlock on the same thread. The
    // lock is recursive. Prefer the guards below, which unlock on every way out of a scope.
    virtual void UnlockData() = 0;
    virtual Json::Value* LockData() = 0;
    virtual void UnlockTradePlan(const Json::Value& planId, const Json::Value& unused) = 0;
    virtual Json::Value& LockTradePlan(const Json::Value& planId, const Json::Value& unused) = 0;
    // Announces the detail as changed, then leaves the lock.
    virtual void UnlockPositionDetail(const Json::Value& detailId, const Json::Value& unused) = 0;
    virtual Json::Value& LockPositionDetail(const Json::Value& detailId, const Json::Value& unused) = 0;
    virtual bool MovePositionDetail(const Json::Value& detailId, const Json::Value& planId,
                                    const Json::Value& unused) = 0;
};

// The options record under the data lock for the guard's lifetime.
class LockedAccountData {
public:
    explicit LockedAccountData(VirtualAccountI& account) : m_account(account), m_record(account.LockData()) {}
    ~LockedAccountData() { m_account.UnlockData(); }
    LockedAccountData(const LockedAccountData&) = delete;
    LockedAccountData& operator=(const LockedAccountData&) = delete;

    // Null when the account keeps no options record.
    Json::Value* get() const { return m_record; }

private:
    VirtualAccountI& m_account;
    Json::Value* const m_record;
};

// A trade plan's record under the data lock for the guard's lifetime.
class LockedTradePlan {
public:
    LockedTradePlan(VirtualAccountI& account, Json::Value planId)
        : m_account(account), m_planId(std::move(planId)), m_record(account.LockTradePlan(m_planId, Json::Value()))
    {
    }
    ~LockedTradePlan() { m_account.UnlockTradePlan(m_planId, Json::Value()); }
    LockedTradePlan(const LockedTradePlan&) = delete;
    LockedTradePlan& operator=(const LockedTradePlan&) = delete;

    Json::Value& record() const { return m_record; }

private:
    VirtualAccountI& m_account;
    const Json::Value m_planId;
    Json::Value& m_record;
};

// A position detail's record under the data lock; leaving the scope announces it as changed.
class LockedPositionDetail {
public:
    LockedPositionDetail(VirtualAccountI& account, Json::Value detailId)
        : m_account(account),
          m_detailId(std::move(detailId)),
          m_record(account.LockPositionDetail(m_detailId, Json::Value()))
    {
    }
    ~LockedPositionDetail() { m_account.UnlockPositionDetail(m_detailId, Json::Value()); }
    LockedPositionDetail(const LockedPositionDetail&) = delete;
    LockedPositionDetail& operator=(const LockedPositionDetail&) = delete;

    Json::Value& record() const { return m_record; }

private:
    VirtualAccountI& m_account;
    const Json::Value m_detailId;
    Json::Value& m_record;
};

}  // namespace Veko::Interface
