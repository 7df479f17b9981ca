// BaseVirtualAccount: what every virtual account has: its id, its local store with the options
// record, the broker accounts bound to it, its trade actions and two recursive locks. It binds
// broker accounts (each change posted as 58007132 and logged), runs and lists trade actions,
// dispatches Invoke for order insertion and the process's stop positions and condition orders,
// hands out the options record, trade plans and position details under its data lock, and
// answers every other operation with a fixed default. The store keeps nothing on disk here.
//
// Threads: any thread. m_idLock is a leaf held only while GetAccountID copies the id. m_dataLock
// guards the options record and the store's containers; the Lock operations return with it
// held (see the guards in VirtualAccountI.h). Lock order: data lock, then id lock. Binding and
// trade-action operations take no lock of the account, and every post happens with none held;
// ExecuteTradeAction must not be called while the caller holds the data lock, since an
// executor's Cancel joins a thread that may wait for it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/component/VirtualAccountI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "virtual/account/EntityAccountMng.h"
#include "virtual/actions/TradeActionMgr.h"
#include "virtual/storage/LocalAccountStorage.h"

namespace Veko::Account {

class TimedOrderSet;

class BaseVirtualAccount : public virtual Interface::VirtualAccountI, public virtual Utility::Shared {
public:
    BaseVirtualAccount();
    ~BaseVirtualAccount() override;

    // Nothing in the base; the manager calls Open(true) after creation and Close on deletion.
    virtual void Close() {}
    virtual void Open(bool load) { (void)load; }
    // Called once by the manager, under its lock, before the account is handed out.
    virtual void SetAccountID(const Json::Value& id) { m_accountId = id; }

    Json::Value GetAccountID() override;
    Json::Value GetAccountInfo() override;
    void SetOptions(const Json::Value& options) override;
    void SaveData(const Json::Value&) override {}
    void LoadData(const Json::Value&) override {}
    Json::Value GetStorageStatus(const Json::Value& unused) override;
    void DetachAllEntityAccounts() override;
    void DetachEntityAccount(Utility::Handle<Interface::EntityAccountI> account) override;
    void DetachEntityAccount(const Json::Value& id) override;
    void AttachEntityAccount(Utility::Handle<Interface::EntityAccountI> account) override;
    void AttachEntityAccount(const Json::Value& id) override;
    bool IsEntityAccountAttached(Utility::Handle<Interface::EntityAccountI> account) override;
    bool IsEntityAccountAttached(const Json::Value& id) override;
    void SetEntityAccounts(const IdSet& ids) override;
    IdSet GetEntityAccounts(const Json::Value& unused) override;
    Json::Value GetFund(const Json::Value&) override { return {}; }
    Json::Value GetTradeDetails(const Json::Value&) override { return {}; }
    RecordSet GetOrders(const Json::Value&) override { return {}; }
    RecordSet GetPositionDetails(const Json::Value&) override { return {}; }
    Json::Value GetData(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value Reserved20(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value GetOrder(const Json::Value&, const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value CreateTradePlanID() override;
    Json::Value GetTradePlanID(const Json::Value&) override { return {}; }
    Json::Value GetTradePlans(const Json::Value&) override { return {}; }
    void DeleteTradePlan(const Json::Value&, const Json::Value&) override {}
    void SetTradePlan(const Json::Value&, const Json::Value&) override {}
    Json::Value GetTradePlan(const Json::Value&, const Json::Value&) override { return {}; }
    Json::Value DeletePositionDetail(const Json::Value&) override { return Json::Value(false); }
    Json::Value AddPositionDetail(const Json::Value&, const Json::Value&) override { return {}; }
    // The same, for a caller that holds the broker account of the detail's "EntityAccountID"
    // already (a smart order found it by that id): it is not looked up again.
    virtual Json::Value AddPositionDetailFor(const Utility::Handle<Interface::EntityAccountI>& account,
                                             const Json::Value& detail, const Json::Value& options)
    {
        (void)account;
        return AddPositionDetail(detail, options);
    }
    Json::Value ModifyPositionDetail(const Json::Value&, const Json::Value&) override { return Json::Value(false); }
    Json::Value GetStrategyOrderDetail(const Json::Value& actionId, const Json::Value& options) override;
    Json::Value GetTradeAction(const Json::Value& planId, const Json::Value& unused) override;
    Json::Value ExecuteTradeAction(const Json::Value& planId, const Json::Value& type, const Json::Value& data,
                                   const Json::Value& option) override;
    void Reserved35(const Json::Value&) override {}
    void Refresh(const Json::Value& unused) override;
    Json::Value Invoke(const std::wstring& function, const Json::Value& parameters, const Json::Value& unused) override;
    Json::Value Reserved38(const Json::Value&) override { return {}; }
    Json::Value Reserved39(const Json::Value&, const Json::Value&) override { return {}; }
    void UnlockData() override;
    Json::Value* LockData() override;
    void UnlockTradePlan(const Json::Value& planId, const Json::Value& unused) override;
    Json::Value& LockTradePlan(const Json::Value& planId, const Json::Value& unused) override;
    void UnlockPositionDetail(const Json::Value& detailId, const Json::Value& unused) override;
    Json::Value& LockPositionDetail(const Json::Value& detailId, const Json::Value& unused) override;
    bool MovePositionDetail(const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }

    // Whether the calling thread holds the data lock through one of the Lock operations.
    bool HoldsDataLock() const { return m_lockHolder.load() == std::this_thread::get_id(); }

protected:
    LocalAccountStorage& Store() { return m_store; }
    LocalAccountStorage::DataMutex& DataLock() { return m_dataLock; }
    EntityAccountMng& EntityAccounts() { return m_entityAccounts; }
    TradeActionMgr& TradeActions() { return m_tradeActions; }

private:
    void EnterHandedLock();
    void LeaveHandedLock();
    void AnnounceBinding(const wchar_t* comment, const wchar_t* verb, const Json::Value* entityAccountId);
    Json::Value InsertOrder(const Json::Value& parameters);
    Json::Value StopPositionCommand(const std::wstring& function, const Json::Value& parameters);
    Json::Value ConditionOrderCommand(const std::wstring& function, const Json::Value& parameters);

    // Declared first so that it outlives the store, whose save thread may still try it.
    LocalAccountStorage::DataMutex m_dataLock;
    Json::Value m_accountId;
    LocalAccountStorage m_store;
    EntityAccountMng m_entityAccounts;
    TradeActionMgr m_tradeActions;
    Utility::RecMutex m_idLock;
    // The thread that holds the data lock through a Lock operation, and how deep; written under it.
    std::atomic<std::thread::id> m_lockHolder {};
    int m_lockDepth { 0 };
};

}  // namespace Veko::Account
