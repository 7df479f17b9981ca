// SmartOrderItemList: the smart-order engine's smart orders, one record each of the in-memory
// table "SmartOrderList" keyed by its Id: the account side's order template and split, chase and
// cancel settings, and in Status the engine's run state with one summary per child re-order. A
// read of an id the table lacks leaves an empty record of it behind.
//
// Threads: any; each read copies the record under its unit's lock, each write edits it in place
// under that lock (read and write together for SetReorderResult and MarkReorderPlaced). The lock
// may be taken again by the thread holding it, so the engine can hold it around a sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/json/value.h"
#include "smartorder/RecordTable.h"

namespace Veko::AutoOrder {

inline constexpr const wchar_t* SmartOrderListName = L"SmartOrderList";

class SmartOrderItemList {
public:
    SmartOrderItemList() : m_table(SmartOrderListName) {}
    virtual ~SmartOrderItemList() = default;

    Json::Value Get(const std::wstring& id);
    void Put(const std::wstring& id, const Json::Value& record);
    Json::Value GetVAccountInfo(const std::wstring& id);
    Json::Value GetStatus(const std::wstring& id);
    Json::Value GetOrder(const std::wstring& id);
    Json::Value GetSplitOrder(const std::wstring& id);
    Json::Value GetReorderList(const std::wstring& id);
    bool GetSplitOrderEnable(const std::wstring& id);
    bool GetReorderEnable(const std::wstring& id);
    bool GetIgnoreFetalInSuspendTime(const std::wstring& id);
    std::int32_t GetSmartOrderState(const std::wstring& id);
    void SetSmartOrderState(const std::wstring& id, std::int32_t state);
    std::int32_t GetOrderVolume(const std::wstring& id);
    void SetVolumes(const std::wstring& id, std::int32_t total, std::int32_t remain);
    void GetVolumes(const std::wstring& id, std::int32_t& total, std::int32_t& remain);
    void SetVolumeRemain(const std::wstring& id, std::int32_t remain);
    std::int32_t GetSplitMode(const std::wstring& id);
    // FixSplit (mode 1) or RandomSplit (2), else empty, with MiniTradeUnitVol and TimeSpan.
    Json::Value GetSplitParams(const std::wstring& id, std::int32_t mode);
    std::int32_t GetParallelism(const std::wstring& id);
    void GetPositionSplit(const std::wstring& id, std::int32_t& today, std::int32_t& yesterday, bool& todayFirst);
    std::wstring GetSplitOrderTimerId(const std::wstring& id);
    void SetSplitOrderTimerId(const std::wstring& id, const std::wstring& timerId);
    std::wstring GetComboOrderId(const std::wstring& id);
    Json::Value GetEAccountId(const std::wstring& id);
    void SetPositionDetailID(const std::wstring& id, const Json::Value& value);

    void AddReorder(const std::wstring& id, const std::wstring& reorderId, std::int32_t volume, const std::wstring& text);
    void AppendReorder(const std::wstring& id, const Json::Value& element);
    Json::Value FindReorder(const std::wstring& id, const std::wstring& reorderId);
    void StoreReorder(const std::wstring& id, const std::wstring& reorderId, const Json::Value& element);
    // Counts the re-order as ended once, whatever the number of results it reports.
    void SetReorderResult(const std::wstring& id, const std::wstring& reorderId, std::int32_t traded, std::int32_t code,
                          const std::wstring& text);
    void MarkReorderPlaced(const std::wstring& id, const std::wstring& reorderId);
    bool AllReordersEnded(const std::wstring& id);
    bool AllReordersPlaced(const std::wstring& id);
    std::int32_t GetVolumeTraded(const std::wstring& id);
    bool IsFullyTraded(const std::wstring& id);
    // The highest code of 1000 or more (the latest among equals), else the latest ended child's;
    // 0 and "Dump" with no child ended (false then).
    bool GetFinalResult(const std::wstring& id, std::int32_t& code, std::wstring& text);
    std::size_t GetAllIds(std::vector<std::wstring>& ids);
    std::wstring FindByTimerId(const std::wstring& timerId);

    // The re-order record of a child of `volume`; null without the database.
    Json::Value BuildReorderRequest(const std::wstring& id, const std::wstring& reorderId, std::int32_t volume);
    std::wstring FormatFinishedLine(const std::wstring& id, std::int32_t code, const std::wstring& text);

private:
    RecordTable m_table;
};

// "新增|id|exchange|contract|volume|direction|offset|price type|limit price type|offset|limit
// price|split|reorder|cancel".
std::wstring FormatAddedLine(const Json::Value& record);

}  // namespace Veko::AutoOrder
