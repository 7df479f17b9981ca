// FullVirtualAccount: the virtual account that keeps trading data of its own (orders it sent,
// position details, trade plans) in its persistent local data. Beside the queries and edits of
// that data it routes orders to a bound broker account (Invoke "InsertOrder"), decides the trade
// plan and position detail of each order beforehand, and follows the broker's answers and
// pushes (message 58007020), and the order and trade books it reads after a login, into the
// local data.
//
// Threads: any thread calls the interface; the normal centre's workers call OnVekoNotify,
// several at once. The base's recursive data lock guards the local data, m_parked, m_early and
// m_doubtfulLinks, m_doubtBooks;
// lock order: this account's data lock, then the broker account's. "InsertOrder" holds the data
// lock across the broker request, so an answer that overtakes the request waits for the
// pre-order instead of being dropped; the trade-API library never answers from inside a call.
// An order that its sender files after sending ("BeginFollowOrder") finds the answer kept and
// what its pushes booked in the broker account's own books.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "sdk/component/MsgHandler.h"
#include "virtual/account/BaseVirtualAccount.h"

namespace Veko::Account {

class FullVirtualAccount : public virtual BaseVirtualAccount, public Kernel::MsgHandler {
public:
    // Order and trade pushes kept per broker account while they name an order id not yet filed.
    static constexpr std::size_t MaxParkedPushes = 1000;
    // Insertion answers kept per broker account while no pre-order has their request number, for
    // an order whose sender files it ("BeginFollowOrder") only after the answer came.
    static constexpr std::size_t MaxEarlyAnswers = 1000;

    FullVirtualAccount();
    ~FullVirtualAccount() override;

    void Close() override;
    void Open(bool load) override;
    // A binding is a login: its first order book is checked again.
    void AttachEntityAccount(Utility::Handle<Interface::EntityAccountI> account) override;
    void AttachEntityAccount(const Json::Value& id) override;

    void SetOptions(const Json::Value& options) override;
    void SaveData(const Json::Value& unused) override;
    void LoadData(const Json::Value& unused) override;
    RecordSet GetOrders(const Json::Value& filter) override;
    RecordSet GetPositionDetails(const Json::Value& filter) override;
    Json::Value GetData(const Json::Value& type, const Json::Value& parameter) override;
    Json::Value GetPositionDetail(const Json::Value& positionDetailId, const Json::Value& filter) override;
    Json::Value GetOrder(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value&) override;
    Json::Value GetTradePlanID(const Json::Value& query) override;
    Json::Value GetTradePlans(const Json::Value& unused) override;
    void DeleteTradePlan(const Json::Value& tradePlanId, const Json::Value& options) override;
    void SetTradePlan(const Json::Value& tradePlanId, const Json::Value& plan) override;
    Json::Value GetTradePlan(const Json::Value& tradePlanId, const Json::Value&) override;
    Json::Value DeletePositionDetail(const Json::Value& query) override;
    Json::Value AddPositionDetail(const Json::Value& detail, const Json::Value& options) override;
    Json::Value AddPositionDetailFor(const Utility::Handle<Interface::EntityAccountI>& account,
                                     const Json::Value& detail, const Json::Value& options) override;
    Json::Value ModifyPositionDetail(const Json::Value& detail, const Json::Value& options) override;
    void Refresh(const Json::Value& unused) override;
    Json::Value Invoke(const std::wstring& function, const Json::Value& parameters, const Json::Value& extra) override;
    void UnlockTradePlan(const Json::Value& tradePlanId, const Json::Value& unused) override;
    Json::Value& LockTradePlan(const Json::Value& tradePlanId, const Json::Value& unused) override;
    void UnlockPositionDetail(const Json::Value& positionDetailId, const Json::Value& unused) override;
    Json::Value& LockPositionDetail(const Json::Value& positionDetailId, const Json::Value& unused) override;
    bool MovePositionDetail(const Json::Value& positionDetailId, const Json::Value& tradePlanId,
                            const Json::Value& unused) override;

    // Decides the plan and detail of an order (both may be replaced); false: the given detail
    // does not fit the order and the order must not be sent.
    bool ResolveOrderPosition(const Json::Value& entityAccountId, const Json::Value& rawOrder, Json::Value& tradePlanId,
                              Json::Value& positionDetailId, bool merge);

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // How many pushes wait for their order id under the broker account.
    std::size_t ParkedPushCount(const Json::Value& entityAccountId);
    // How many insertion answers wait for their pre-order under the broker account.
    std::size_t EarlyAnswerCount(const Json::Value& entityAccountId);

private:
    struct ParkedPush {
        int function { 0 };
        Json::Value orderId;
        Json::Value record;
    };

    struct EarlyAnswer {
        int code { 0 };
        Json::Value orderId;
    };

    Json::Value InsertOrder(const Json::Value& parameters);
    Json::Value BeginFollowOrder(const Json::Value& parameters);
    void WriteLine(const wchar_t* middle, const Json::Value& objectId);
    void WriteLineOf(const Json::Value& accountId, const wchar_t* middle, const Json::Value& objectId);
    void HandleRawAnswer(const Json::Value& body);
    void HandleInsertAnswer(const Json::Value& entityAccountId, const Json::Value& answer);
    void HandleCancelAnswer(const Json::Value& entityAccountId, const Json::Value& answer, const Json::Value& orderId);
    // Held working orders whose cancel the broker refused and whose book is asked for again:
    // the orders it does not list are ended.
    void EndOrdersTheBookLacks(const Json::Value& entityAccountId, const Json::Value& answer);
    void HandlePush(const Json::Value& entityAccountId, const Json::Value& head, const Json::Value& record,
                    int function);
    void HandleBookAnswer(const Json::Value& entityAccountId, const Json::Value& answer, int pushed);
    bool AcceptAndReplay(const Json::Value& entityAccountId, int requestNo, const Json::Value& orderId);
    void RememberEarlyAnswer(const Json::Value& entityAccountId, int requestNo, int code, const Json::Value& orderId);
    bool ClaimEarlyAnswer(const Json::Value& entityAccountId, int requestNo, EarlyAnswer& claimed);
    void CatchUpFromBroker(const Json::Value& entityAccountId, const Json::Value& orderId);
    void PostRequestFailed(const Json::Value& entityAccountId, int requestNo, const std::wstring& text = std::wstring());
    void DropParkedWithoutPreOrders(const Json::Value& entityAccountId);
    bool TakeOrPark(const Json::Value& entityAccountId, const Json::Value& head, int function,
                    const Json::Value& orderId, const Json::Value& record);
    void ApplyOrderPush(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& record);
    void ApplyTradePush(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& record);
    bool HasPreOrders(const Json::Value& entityAccountId);
    // A lost link: the broker account's pre-orders may have reached the broker or not.
    void MarkPreOrdersInDoubt(const Json::Value& entityAccountId);
    void ResolvePreOrdersInDoubt(const Json::Value& entityAccountId, const Json::Value& answer);
    // Whether a pre-order sent since the link came back still waits for its answer.
    bool HasFreshPreOrders(const Json::Value& entityAccountId);
    // Resolves the pre-orders in doubt against the book kept for them once no fresh one waits.
    void ResolveKeptDoubts(const Json::Value& entityAccountId);
    static bool PreOrderMatches(const Json::Value& preOrder, const Json::Value& record);
    void DropParked(const Json::Value& entityAccountId);
    void ParkBookRecord(const Json::Value& entityAccountId, int function, const Json::Value& orderId,
                        const Json::Value& record);

    // Under the data lock.
    std::map<Json::Value, std::deque<ParkedPush>> m_parked;
    // By request number, which a broker account counts upwards: the lowest is the oldest.
    std::map<Json::Value, std::map<int, EarlyAnswer>> m_early;
    // Broker accounts whose link was lost with pre-orders in doubt.
    std::set<Json::Value> m_doubtfulLinks;
    // The order book read after the login, kept while fresh pre-orders wait: an order of theirs
    // in it has no id filed yet and must not be taken for an order in doubt.
    std::map<Json::Value, Json::Value> m_doubtBooks;
    // Broker accounts whose order book since the last (re)login was checked for a book that
    // went back, and for the others the orders accepted meanwhile (the book may not list them).
    std::set<Json::Value> m_checkedBooks;
    std::map<Json::Value, std::set<Json::Value>> m_acceptedUnchecked;
    // By broker account, the held working orders whose cancel the broker refused, until the
    // next order book says whether it holds them.
    std::map<Json::Value, std::set<Json::Value>> m_refusedCancels;
};

}  // namespace Veko::Account
