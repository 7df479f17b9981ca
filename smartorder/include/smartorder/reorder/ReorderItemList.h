// ReorderItemList: the chase engine's re-order records, one unit each of the process's
// in-memory database "ReorderList" named by its ReorderId, read and edited key by key, and the
// request index that leads the trade engine's request numbers and order ids back to their
// re-order.
//
// Threads: any. Each read copies the record under its unit's recursive lock, each write edits
// it in place under that lock; a sequence of accessors is not atomic. The request index has one
// mutex of its own, never held together with a unit lock. Timer ids are also kept in a
// process-wide index beside the records (their writers are these accessors), so that a timer's
// re-order is found without copying every record ever made.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "sdk/json/value.h"
#include "smartorder/DbProxy.h"

namespace Veko::AutoOrder {

inline constexpr const wchar_t* ReorderListName = L"ReorderList";

class ReorderItemList {
public:
    ReorderItemList();
    virtual ~ReorderItemList();
    ReorderItemList(const ReorderItemList&) = delete;
    ReorderItemList& operator=(const ReorderItemList&) = delete;

    // The record stored whole, replacing what the unit held.
    void PutRecord(const std::wstring& id, const Json::Value& record);
    Json::Value GetRecord(const std::wstring& id);

    Json::Value GetVAccountInfo(const std::wstring& id);
    std::wstring GetSmartOrderId(const std::wstring& id);
    Json::Value GetEAccountId(const std::wstring& id);
    std::int32_t GetOrderVolume(const std::wstring& id);
    bool IsIgnoreAccidentCancel(const std::wstring& id);
    std::int32_t GetReorderTimeOut(const std::wstring& id);
    std::int32_t GetRepeatTotal(const std::wstring& id);
    bool IsCancelOrderEnabled(const std::wstring& id);
    std::int32_t GetCancelOrderTimeOut(const std::wstring& id);
    bool IsKillReorder(const std::wstring& id);
    bool IsKillReorderCancel(const std::wstring& id);
    void SetKillReorder(const std::wstring& id, bool kill);
    void SetKillReorderCancel(const std::wstring& id, bool cancel);

    Json::Value GetStatus(const std::wstring& id);
    std::int32_t GetState(const std::wstring& id);
    void SetState(const std::wstring& id, std::int32_t state);
    std::wstring GetTimerId(const std::wstring& id);
    // "" clears it.
    void SetTimerId(const std::wstring& id, const std::wstring& timerId);
    std::int32_t GetRepeatDone(const std::wstring& id);
    void IncreaseRepeatDone(const std::wstring& id);
    double GetFirstPrice(const std::wstring& id);
    void SetFirstPrice(const std::wstring& id, double price);
    bool IsReorderDone(const std::wstring& id);
    void SetReorderDone(const std::wstring& id);
    bool IsReorderDoneMsg(const std::wstring& id);
    void SetReorderDoneMsg(const std::wstring& id);
    // Sets ReorderDoneMsg; true when it was not set before (one test-and-set under the lock).
    bool TakeReorderDoneMsg(const std::wstring& id);

    // The last attempt's members. The three text and state setters write element 0 when there is
    // no attempt; SetAttemptResult and SetStopLossProfitAdded then change nothing.
    std::wstring GetOrderId(const std::wstring& id);
    void SetOrderId(const std::wstring& id, const std::wstring& orderId);
    std::int32_t GetFinishState(const std::wstring& id);
    void SetFinishState(const std::wstring& id, std::int32_t finishState);
    std::wstring GetFinishMsg(const std::wstring& id);
    void SetFinishMsg(const std::wstring& id, const std::wstring& text);
    void SetAttemptResult(const std::wstring& id, std::int32_t traded, std::int32_t total, std::int32_t finishState);
    bool IsStopLossProfitAdded(const std::wstring& id);
    void SetStopLossProfitAdded(const std::wstring& id);

    // The sum of CurrentVolTraded over the attempts; Update stores it as Status.VolumeTraded.
    std::int32_t GetVolumeTraded(const std::wstring& id);
    void UpdateVolumeTraded(const std::wstring& id);

    // The last request number of the last attempt.
    std::wstring GetRequestNo(const std::wstring& id);
    // Records a request just sent: with newAttempt it opens the next attempt.
    void AddRequestNo(const std::wstring& id, const std::wstring& requestNo, bool newAttempt);
    // Found once: the entry goes.
    std::wstring TakeReorderIdByRequestNo(const std::wstring& requestNo, const Json::Value& account);
    std::wstring FindReorderIdByOrderId(const std::wstring& orderId, const Json::Value& account);
    // The first record, in the database's listing order, whose Status.TimerId is the id.
    std::wstring FindReorderIdByTimerId(const std::wstring& timerId);
    // The re-orders of the account, not finished, whose last insert has a request number but no
    // order id yet.
    void CollectPendingRequests(const Json::Value& account, std::set<std::wstring>& requestNos,
                                std::set<std::wstring>& ids);
    // "完成|id|exchange|contract|volume|traded|finish state|finish text".
    std::wstring FormatFinishLine(const std::wstring& id);

    // The request index.
    void AddRequest(const Json::Value& account, const std::wstring& requestNo, const std::wstring& id);
    void AddOrder(const Json::Value& account, const std::wstring& orderId, const std::wstring& id);
    std::wstring FindByRequestNo(const Json::Value& account, const std::wstring& requestNo);
    std::wstring FindByOrderId(const Json::Value& account, const std::wstring& orderId);
    void RemoveRequest(const Json::Value& account, const std::wstring& requestNo);

private:
    template <class Edit>
    void Change(const std::wstring& id, Edit edit);
    std::wstring ScanForTimerId(const std::wstring& timerId);

    struct AccountIndex {
        std::map<std::wstring, std::wstring> byRequestNo;
        std::map<std::wstring, std::wstring> byOrderId;
    };
    std::map<Json::Value, AccountIndex> m_index;
    std::mutex m_indexLock;
    std::unique_ptr<DbProxy> m_db;
};

// The sum of CurrentVolTraded over the record's attempts (0 without an attempt list).
std::int32_t VolumeTradedOf(const Json::Value& record);
// The record's last attempt; null without one.
const Json::Value& LastAttemptOf(const Json::Value& record);

}  // namespace Veko::AutoOrder
