// The condition-order requests of the price alarms, built here and queued on the cloud service,
// which sends them on its own thread and answers each with CloudHttpResultMsg (and window
// message 40098 to the window a request names). Nothing here waits for an answer.
//
//   id  request      method  address after the function's path      body
//   27  add          POST    -                                      the add / modify body
//   28  modify       PUT     "//" ConditionID                       the add / modify body
//   29  stop         PUT     "//" number (none for -1)              {"command": "stop", "type": "3"}
//   30  start        PUT     "//" number (none for -1)              {"command": "start", "type": "3"}
//   31  query one    GET     "//" number "?type=" type              -
//   32  query all    GET     "?start=" page "&size=20&type=" type "&bindid=-1"
//   33  delete       PUT     "//" number                            {"command": "delete", "type": "3"}
//   34  delete all   DELETE  "?type=3&status="                      -
//
// Threads: any thread; callers that hold the alarm service's lock take the cloud service's
// lock after it, never the other way round.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {
struct BaseItemData;
}

namespace zrtools {

inline constexpr int AddConditionOrderRequest = 27;
inline constexpr int ModifyConditionOrderRequest = 28;
inline constexpr int StopConditionOrderRequest = 29;
inline constexpr int StartConditionOrderRequest = 30;
inline constexpr int QueryConditionOrderRequest = 31;
inline constexpr int QueryAllConditionOrdersRequest = 32;
inline constexpr int DeleteConditionOrderRequest = 33;
inline constexpr int DeleteAllConditionOrdersRequest = 34;
// Entries a list page holds at most.
inline constexpr int ConditionOrderPageSize = 20;
inline constexpr const wchar_t* DefaultAlarmSound = L"./Sound/alarm.wav";

// Mode 0 adds the alarm of `alarm` for the stock as a new condition order, mode 1 changes the
// order its "ConditionID" names (0 without one); any other mode sends nothing, as does a stock
// whose item the quote tables do not know or a missing cloud service. `baseUrl` is the
// condition-order address; `window` (0: none) gets the answer too.
void SendAddOrModifyConditionOrder(const Veko::STKPTR& stock, const Json::Value& alarm, const std::wstring& baseUrl,
                                   HWND window, int mode);
// Number -1 asks for the page of all orders of the type, any other number for that one order;
// false when the cloud service is missing, logged out or without configuration.
bool SendQueryConditionOrder(int number, const std::wstring& type, int page);
void SendStartStopConditionOrder(bool start, int number);
// Sent whenever the cloud service exists; `window` (0: none) gets the answer too.
void SendDeleteConditionOrder(int number, HWND window);
// Every alarm of the account at the condition-order address; sent whenever the cloud service
// exists, the answer going to `window` too.
void SendDeleteAllConditionOrders(const std::wstring& baseUrl, HWND window);

// The condition value the add and modify requests carry for the item, from the alarm given.
Json::Value MakeConditionValue(const Veko::BaseItemData& item, const Json::Value& alarm);

}  // namespace zrtools
