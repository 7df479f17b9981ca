// AlarmSvc ("Veko.Platform.Service.AlarmSvc"): the client's copy of the cloud account's price
// alarms, which are condition orders the server evaluates. It holds the current orders and those
// whose deletion the server confirmed since the last cloud login or logout, as alarm records
// identified by their integer "ConditionID"; merges the server's replies and pushes into them;
// posts MsgConditionOrdersChanged when a list changed and MsgAlarmTriggered when a fetched order
// shows it fired. The requests and the routing of the answers to here are ConditionOrderRequests
// and CloudRouting.
//
// A list is null until it first holds a record, an empty array once emptied. Records are
// merged by "ConditionID" (-1 when absent): a record of the same number is replaced whole, else
// appended. The current list keeps an index of numbers beside it, in list order.
//
// Threads: any thread; every operation holds m_lock (recursive) for its whole run, including
// the requests it hands to the cloud service, so the lock order is this service, then the cloud
// service. Messages are posted under the lock; their receivers run later on other threads.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace zrtools {

class AlarmSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmSvcI {
public:
    AlarmSvc();

    void DeleteConditionOrdersOfStock(const Json::Value& params) override;
    void DeleteConditionOrder(const std::wstring& conditionId, int window) override;
    void ClearConditionOrders() override;
    Json::Value GetConditionOrders(const Json::Value& filter, bool deleted) override;
    Json::Value Reserved4() override;
    void Reserved5() override;
    void Reserved6() override;
    void UpdateStatus(const Json::Value& params) override;
    void OnQueryReply(const Json::Value& reply) override;
    void OnOrderReply(const Json::Value& reply) override;
    void OnCodeReply(const Json::Value& reply) override;
    void OnStatusReply(const Json::Value& reply) override;
    void OnPushMessage(const Json::Value& push) override;
    void OnStatusChanged(const Json::Value& reply) override;

    // The number of current records.
    std::size_t CurrentCount();

protected:
    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    // One list of records with its index of numbers (first record of a number).
    class RecordList {
    public:
        bool Made() const { return m_made; }
        std::size_t Size() const { return m_records.size(); }
        Json::Value* Find(int number);
        void Merge(Json::Value record);
        void Append(Json::Value record);
        void Remove(int number);
        void Clear();
        Json::Value ToJson(const Json::Value& filter) const;

    private:
        void Reindex();

        std::vector<Json::Value> m_records;
        std::unordered_map<int, std::size_t> m_index;
        bool m_made { false };
    };

    // Sets the status of the held order, or removes it for "26"; false when it is not held.
    bool ApplyStatus(int number, const std::wstring& status);

    RecordList m_current;
    RecordList m_deleted;
    Veko::Utility::RecMutex m_lock;
};

// The slot's maker: a new service.
Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeAlarmSvc();

}  // namespace zrtools
