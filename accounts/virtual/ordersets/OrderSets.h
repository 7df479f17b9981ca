// The order sets: the account component's view of the databases in which smart orders,
// re-orders, combination orders, condition orders and stop positions are kept, one unit per
// JSON record named by its "Id". The first three are memory databases that the smart-order
// plug-in writes; condition orders and stop positions are persistent.
//
// Threads: any thread. The database service guards each unit; m_statusLock (one per set) keeps
// the read, change and write of a record's status whole, so two status changes never interleave.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "virtual/ordersets/DbProxy.h"

namespace Veko::Account {

// What all five sets share.
class OrderRecordSet : public virtual Utility::Shared {
public:
    ~OrderRecordSet() override = default;

    Json::Value GetRecord(const std::wstring& id);
    Json::Value GetRecordStatus(const std::wstring& id);
    // Null (not an empty array) when the database lists no unit.
    Json::Value GetAllRecords();
    Json::Value GetFirstContract(const std::wstring& id);
    void GetContractCodes(const std::wstring& id, std::wstring& exchangeCode, std::wstring& contractCode);
    // Stores nothing when no record has the id.
    void SetRecordStatus(const std::wstring& id, const Json::Value& status);
    void Remove(const std::wstring& id);

    const DbProxy& Proxy() const { return *m_proxy; }
    // Held across a read and a change of one record, so that the two see one version of it.
    std::recursive_mutex& StatusLock() { return m_statusLock; }

protected:
    OrderRecordSet(const wchar_t* databaseName, bool persistent);

    std::recursive_mutex m_statusLock;

private:
    std::unique_ptr<DbProxy> m_proxy;
};

// Condition orders and stop positions: records bound to a trading day, with running and valid flags.
class TimedOrderSet : public OrderRecordSet {
public:
    void SetRunning(const std::wstring& id, bool running);
    // Sets "IsValid" false.
    void SetValid(const std::wstring& id);
    // Invalidates the valid records of "TimeCondition" 1 whose "TradeDate" is not their broker
    // account's current trading day.
    void CheckTradeDates();
    // Member "75" of the broker account's status; false without the manager, the account or a date.
    static bool GetEntityAccountTradeDate(const Json::Value& entityAccountId, std::wstring& date);

protected:
    using OrderRecordSet::OrderRecordSet;
    // The line written before a status change; none by default.
    virtual void LogStatusChange(const std::wstring&, const wchar_t*, bool) {}

private:
    void SetFlag(const std::wstring& id, const wchar_t* member, bool value);
};

class SmartOrderItemSet : public OrderRecordSet {
public:
    SmartOrderItemSet() : OrderRecordSet(L"SmartOrderList", false) {}
};

class ReorderItemSet : public OrderRecordSet {
public:
    ReorderItemSet() : OrderRecordSet(L"ReorderList", false) {}
};

class ComboOrderItemSet : public OrderRecordSet {
public:
    ComboOrderItemSet() : OrderRecordSet(L"ComboOrderList", false) {}
};

class ConditionOrderSet : public TimedOrderSet {
public:
    ConditionOrderSet() : TimedOrderSet(L"ConditionList", true) {}

protected:
    void LogStatusChange(const std::wstring& id, const wchar_t* member, bool value) override;
};

class StopPositionSet : public TimedOrderSet {
public:
    StopPositionSet() : TimedOrderSet(L"StopPositionList", true) {}
};

}  // namespace Veko::Account
