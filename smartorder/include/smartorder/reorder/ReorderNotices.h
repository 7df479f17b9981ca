// What the chase engine tells the rest of the system about its re-orders: one
// StgyReorderNotifyMsg (58007154) per step with its step line in the account's log, the
// ReorderStateMsg (58007200) when re-pricing is over (once) and with the result, and its own
// log lines. Every message goes on the normal centre, every line through the log service at
// level 40 with the module "AutoOrderStgy"; without the log service nothing is written.
//
// Threads: the engine's caller's; no lock of its own. A record's unit lock is held only while
// its values are read.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class ReorderItemList;

inline constexpr std::uint32_t StgyReorderNotifyMsg = 58007154;
inline constexpr std::uint32_t ReorderStateMsg = 58007200;
inline constexpr std::int32_t PlugInLogId = 1000;
inline constexpr std::int32_t ReorderLogTag = 2004;
inline constexpr const wchar_t* PlugInModule = L"AutoOrderStgy";
// Result codes from here on are failures.
inline constexpr std::int32_t FirstFailureCode = 25;

class ReorderNotices {
public:
    // The list is borrowed and outlives the notices.
    explicit ReorderNotices(ReorderItemList& list) : m_list(list) {}

    // One step (State, SubState); empty texts and a null order are left out of the message.
    void NotifyState(const std::wstring& reorderId, const std::wstring& orderId, std::int32_t state,
                     std::int32_t subState, std::int32_t errorCode, const std::wstring& errorMsg,
                     const std::wstring& requestNo, const Json::Value& order);
    // The result (State 5) from the stored record, then its final step (4, 3 or 4).
    void PostResult(const std::wstring& reorderId);
    // Re-pricing is over (State 6): posted once per re-order.
    void PostChaseEnded(const std::wstring& reorderId);

private:
    ReorderItemList& m_list;
};

// The log id of the entity account; 1000 without the manager or the account.
std::int32_t GetAccountLogId(const Json::Value& eAccountId);
// A line of the plug-in's own log: "常规|" (0), "警告|" (1) or "错误|" (2, any other level 0).
void LogText(int level, const std::wstring& text);
// A line about one re-order, to its entity account's log with the re-order tag.
void LogAccountLine(const Json::Value& eAccountId, const std::wstring& text, const std::wstring& extra);
// A line of the plug-in to the log `id` with the tag.
void LogTaggedLine(std::int32_t id, int tag, const std::wstring& text, const std::wstring& extra);
// Point `node` of the order trace.
void AddTraceNode(int node);

}  // namespace Veko::AutoOrder
