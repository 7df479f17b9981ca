// ComboOrderItemList: the smart-order engine's combination orders, one record each of the
// in-memory table "ComboOrderList" keyed by its Id, with the run state of its member smart
// orders in Status. A read of an id the table lacks leaves an empty record of it behind.
//
// Threads: any; each read copies the record under its unit's lock, each write edits it in place
// under that lock. A sequence of accessors is not atomic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "smartorder/RecordTable.h"

namespace Veko::AutoOrder {

inline constexpr const wchar_t* ComboOrderListName = L"ComboOrderList";

class ComboOrderItemList {
public:
    ComboOrderItemList() : m_table(ComboOrderListName) {}
    virtual ~ComboOrderItemList() = default;

    Json::Value Get(const std::wstring& id);
    void Put(const std::wstring& id, const Json::Value& record);
    Json::Value GetVAccountInfo(const std::wstring& id);
    Json::Value GetSmartOrderIdList(const std::wstring& id);
    Json::Value GetStatus(const std::wstring& id);
    Json::Value GetSmartOrderStatusList(const std::wstring& id);
    std::int32_t GetParallelism(const std::wstring& id);
    std::int32_t GetTimeSpan(const std::wstring& id);
    std::int32_t GetState(const std::wstring& id);
    void SetState(const std::wstring& id, std::int32_t state);
    void AppendSmartOrderStatus(const std::wstring& id, const Json::Value& element);
    // {"Id": smartId, "State": 1, "Result": 0}.
    void AddSmartOrderStatus(const std::wstring& id, const std::wstring& smartId);
    void SetSmartOrderStatus(const std::wstring& id, const std::wstring& smartId, std::int32_t state, std::int32_t result);
    // The first member still waiting (State 1); empty when none.
    std::wstring GetWaitingSmartOrderId(const std::wstring& id);
    std::wstring GetNextSmartOrderTimerId(const std::wstring& id);
    void SetNextSmartOrderTimerId(const std::wstring& id, const std::wstring& timerId);
    std::size_t GetAllIds(std::vector<std::wstring>& ids);
    std::wstring FindByTimerId(const std::wstring& timerId);
    // Aborted or finished (State 3 or 4), or every member settled (3 or 5; none counts).
    bool IsSettled(const std::wstring& id);

private:
    RecordTable m_table;
};

}  // namespace Veko::AutoOrder
