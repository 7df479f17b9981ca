// The data a virtual account keeps of its own beside its broker accounts: the orders it sent
// (pre-orders until the broker gives an order id), its position details and trade plans, two
// indexes between plans and details, the orders still open on each detail, and the bookkeeping
// that turns order and trade pushes into detail volumes and opening costs.
//
// Threads: none of its own and no lock. Every call comes under the owning virtual account's
// data lock (broker events from the message-centre workers, callers, executors), which
// serialises them; the change messages it posts are delivered later by the centre.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "sdk/component/VirtualAccountI.h"
#include "sdk/json/value.h"
#include "virtual/localdata/CommonKVMgr.h"
#include "virtual/localdata/MarkedMap.h"

namespace Veko::Account {

class LocalAccount {
public:
    using KVMgr = CommonKVMgr<Json::Value, Json::Value>;
    using RecordSet = std::set<Json::Value>;
    using IdSet = std::set<Json::Value>;
    using OrderWatch = std::pair<Json::Value, Json::Value>;  // (EntityAccountID, RequestNo or OrderID)
    using EntityAccountHandle = Utility::Handle<Interface::EntityAccountI>;

    // Removes, from Orders, records of a trading day before their broker account's current one.
    class RetireOrderOperator : public KVMgr::BaseDataOperator {
    public:
        int Operate(const Json::Value& key, const Json::Value& order) override;
    };

    LocalAccount() = default;
    virtual ~LocalAccount() = default;
    LocalAccount(const LocalAccount&) = delete;
    LocalAccount& operator=(const LocalAccount&) = delete;

    // Storage reads and writes the containers; the base keeps nothing on disk.
    virtual void Load() {}
    virtual void Save() {}
    // Posts the data-changed message; storage wakes its writer first.
    void OnDataChanged() { OnDataChangedOf(OwnerAccountID()); }
    // The same, for a caller that holds the owner's id already.
    virtual void OnDataChangedOf(const Json::Value& ownerId);

    void SetOwner(Interface::VirtualAccountI* owner) { m_owner = owner; }
    Interface::VirtualAccountI* GetOwner() const { return m_owner; }

    // Orders.
    Json::Value GetOrder(const Json::Value& entityAccountId, const Json::Value& orderId) const;
    RecordSet GetAllOrders() const;
    RecordSet GetOrdersByTradePlan(const Json::Value& tradePlanId) const;
    RecordSet GetOrdersByPositionDetail(const Json::Value& positionDetailId) const;
    Json::Value GetTradePlanIDOf(const Json::Value& query) const;
    void RetireOrders();

    // Position details.
    Json::Value AddPositionDetail(const Json::Value& tradePlanId, const Json::Value& entityAccountId, int volume,
                                  const Json::Value& order, const Json::Value& userData);
    // The same, for a caller that already found the broker account of `entityAccountId` (or
    // found none) and holds the owner's id: the key is asked of it without looking it up again,
    // and the messages name `ownerId`.
    Json::Value AddPositionDetail(const EntityAccountHandle& account, const Json::Value& ownerId,
                                  const Json::Value& tradePlanId, const Json::Value& entityAccountId, int volume,
                                  const Json::Value& order, const Json::Value& userData);
    bool SetPosition(const Json::Value& positionDetailId, const Json::Value& record);
    // Puts a detail's own figures back in the kinds the account gives them ("OpenCost" a real,
    // "CreatedAt" a 64-bit integer, the volumes integers). A text gives a number back as the
    // least kind that holds it (0.0 as 0, a time past 2^31 as unsigned), so a detail read from a
    // save or handed in by a caller would otherwise reach readers and the next save in another
    // kind than the same detail made here. A number the kind cannot hold exactly stays as it is.
    static void KeepDetailKinds(Json::Value& detail);
    bool MovePositionDetail(const Json::Value& positionDetailId, const Json::Value& tradePlanId);
    bool DeletePositionDetail(const Json::Value& positionDetailId);
    bool DeleteTradePlanDetails(const Json::Value& tradePlanId);
    void TouchPositionDetail(const Json::Value& positionDetailId);
    Json::Value GetPositionDetail(const Json::Value& positionDetailId) const;
    RecordSet GetAllPositionDetails() const;
    RecordSet GetPlanDetails(const Json::Value& tradePlanId) const;
    IdSet GetPlanDetailIDs(const Json::Value& tradePlanId) const;
    Json::Value GetDetailTradePlanID(const Json::Value& positionDetailId) const;
    Json::Value FindDetailByKey(const Json::Value& tradePlanId, const Json::Value& positionKey) const;
    static Json::Value GetRecordPositionKey(const Json::Value& record);
    static Json::Value MakePositionKey(const Json::Value& entityAccountId, const Json::Value& order);
    static Json::Value MakePositionKey(const EntityAccountHandle& account, const Json::Value& order);
    int CompareDirection(const Json::Value& positionDetailId, const Json::Value& direction) const;

    // Trade plans.
    void SetTradePlan(const Json::Value& tradePlanId, const Json::Value& plan);
    Json::Value GetTradePlan(const Json::Value& tradePlanId) const;
    RecordSet GetTradePlans() const;

    // Bookkeeping from the broker's answers and pushes.
    void AddPreOrder(const Json::Value& entityAccountId, const Json::Value& requestNo, const Json::Value& orderData,
                     const Json::Value& tradePlanId, const Json::Value& positionDetailId,
                     const Json::Value& foreignKey);
    bool AcceptOrder(const Json::Value& entityAccountId, int requestNo, const Json::Value& orderId);
    void RejectPreOrder(const Json::Value& entityAccountId, const Json::Value& requestNo);
    void UpdateOrder(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& push);
    void AddTrade(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& trade);
    void FinishOrder(const Json::Value& entityAccountId, const Json::Value& orderId, const std::wstring& status);
    void ClearPreOrders(const Json::Value& entityAccountId);

    // Volume operations of one detail.
    bool IncreaseVolume(const Json::Value& positionDetailId, int volume);
    int ReduceVolume(const Json::Value& positionDetailId, int volume);
    int ReduceNetVolume(const Json::Value& positionDetailId, int volume);
    // What of `volume` the plan's details could not take.
    int ReducePlanVolume(const Json::Value& tradePlanId, const Json::Value& positionKey, int volume);
    // Takes closed lots from the broker account's details of the key, lots no other close holds
    // first, oldest details first; what no detail could take.
    int ReduceAccountVolume(const Json::Value& entityAccountId, const Json::Value& positionKey, int volume);
    // Books what an ended or traded close could not take yet, once an opening order it waited
    // for has filled (`requestNo` of that opening order).
    void BookWaitingCloses(const Json::Value& entityAccountId, const Json::Value& requestNo,
                           const Json::Value& positionKey);
    // The broker account's positions against the details: details of a key with no order of
    // the virtual account working on it are brought down to what the broker holds, and closes
    // still waiting on such a key are given up. Returns the lots taken off.
    int ReconcileWithBroker(const Json::Value& entityAccountId);
    bool AddOpenTrade(const Json::Value& positionDetailId, int volume, double price);
    bool AddNetTrade(const Json::Value& positionDetailId, int signedVolume, double price);
    int FreezeVolume(const Json::Value& positionDetailId, const std::wstring& member, int volume);
    bool UnfreezeVolume(const Json::Value& positionDetailId, const std::wstring& member, int volume);
    int GetValidVolume(const Json::Value& positionDetailId, bool ignoreFrozen) const;
    static int GetAccountAvailableVolume(const Json::Value& entityAccountId, const Json::Value& positionKey);
    static Json::Value OppositeDirection(const Json::Value& direction);

    // Establishment of a detail once its orders are done and its fills are in.
    void PreEstablish(const Json::Value& positionDetailId, const Json::Value& foreignKey);
    bool IsReadyToEstablish(const Json::Value& positionDetailId) const;
    bool IsVolumeComplete(const Json::Value& positionDetailId) const;
    void Establish(const Json::Value& positionDetailId);
    // Whether a known order is the one a pre-order became (its request, day and order data).
    static bool IsSameOrder(const Json::Value& order, const Json::Value& preOrder);
    void ForgetReusedOrder(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& order);
    // The broker's order book read after a (re)login against the orders held for its trading
    // day: its numbers below the highest held, or a held order missing from it, mean the
    // broker's book went back. `bookIds` are the book's order ids; `fresh` are orders accepted
    // since the book was asked for, which it may not hold yet. True when it went back.
    bool CheckBrokerBook(const Json::Value& entityAccountId, const std::set<Json::Value>& bookIds,
                         const std::set<Json::Value>& fresh);
    // One line saying what showed it, and the broker's positions asked for: their answer
    // reconciles the details.
    void NoteBookWentBack(const Json::Value& entityAccountId, const std::wstring& finding);
    // A held order of a book that went back: the broker's records of its id are another order's.
    bool IsOfGoneBook(const Json::Value& entityAccountId, const Json::Value& orderId) const;
    // A working held order the broker refused to cancel and does not list: it ends as cancelled
    // (failed), its frozen lots freed, nothing booked, its id taken by no later record; one line,
    // and the broker's positions asked for, which the reconcile skipped its details for.
    // False when it is not a working held order.
    bool EndLostOrder(const Json::Value& entityAccountId, const Json::Value& orderId);
    void RemoveOrderWatch(const Json::Value& entityAccountId, const Json::Value& orderKey,
                          const Json::Value& positionDetailId);

    static bool IsNotFailedStatus(const Json::Value& record);
    static bool IsFinalStatus(const Json::Value& record);

private:
    Interface::VirtualAccountI* m_owner { nullptr };
    // The last "CreatedAt" given, so that details made in one millisecond keep their order.
    std::int64_t m_lastCreated { 0 };

public:
    using RecordMap = MarkedMap<Json::Value, Json::Value>;
    using WatchMap = MarkedMap<Json::Value, std::set<OrderWatch>>;
    // The containers, for the storage and for the owner's locks (which hand out references).
    // The stored ones mark what is reached for change, and the storage saves only that again.
    KVMgr PreOrders;
    KVMgr Orders;
    RecordMap PositionDetails;
    RecordMap TradePlans;
    RecordMap DetailPlanIndex;
    // Plan ids hashed by their "Identity" text (equal ids have equal texts): every detail made
    // looks its plan up here, and an ordered map of a day's plans read several plan objects on
    // its way, each cold on the order's road.
    // Not noexcept, so that the map keeps each key's hash beside it: a search or a rehash then
    // reads no plan but those of the same hash.
    struct PlanIdHash {
        std::size_t operator()(const Json::Value& planId) const;
    };
    // Built from DetailPlanIndex at load, not stored, and read by plan only (never in order).
    std::unordered_map<Json::Value, IdSet, PlanIdHash> PlanDetailIndex;
    WatchMap OrderWatchs;

protected:
    Json::Value OwnerAccountID() const;
    void Post(std::uint32_t msgId, Json::Value&& body) const;
    void PostDetailChanged(const Json::Value& positionDetailId) const;
    void PostDetailChangedOf(const Json::Value& positionDetailId, const Json::Value& tradePlanId,
                             const Json::Value& entityAccountId) const;
    void PostDetailDeleted(const Json::Value& positionDetailId) const;
    Json::Value AddPositionDetailOf(const EntityAccountHandle& account, Json::Value ownerId,
                                    const Json::Value& tradePlanId, const Json::Value& entityAccountId, int volume,
                                    const Json::Value& order, const Json::Value& userData);
    void AddOrderWatch(const Json::Value& entityAccountId, const Json::Value& orderKey,
                       const Json::Value& positionDetailId);
    // For change: marks the detail.
    Json::Value* FindDetail(const Json::Value& positionDetailId);
    const Json::Value* FindDetail(const Json::Value& positionDetailId) const;
    // The const one, for reads inside the changing members.
    const Json::Value* ReadDetail(const Json::Value& positionDetailId) const { return FindDetail(positionDetailId); }
    void IndexDetail(const Json::Value& positionDetailId, const Json::Value& oldPlan, const Json::Value& newPlan);
    void EstablishIfReady(const Json::Value& positionDetailId);
    // Keeps the closed lots no detail could take on the order, for the opening orders of its key
    // still working; reported and dropped when there is none.
    void KeepUnbookedClose(const Json::Value& entityAccountId, const Json::Value& orderId, int volume);
    // An opening order ended: closes that waited only for it are reported and dropped.
    void SettleWaitingCloses(const Json::Value& entityAccountId, const Json::Value& requestNo);
    bool HasWorkingOrdersOn(const Json::Value& entityAccountId, const Json::Value& positionKey) const;
    // Whether an order of the broker account closes (open/close flag "1" or "2").
    static bool IsClosing(const Json::Value& orderData);
    static bool IsOpening(const Json::Value& orderData);
};

}  // namespace Veko::Account
