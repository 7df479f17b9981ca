/*
 * Takes the cloud messages apart and hands them to the alarm service. Login clears the lists and
 * asks for the first page of orders; each full page that arrives may ask for the next, with `page`
 * counting across messages. Answers to single requests go by their request id to the matching
 * On... method. The page counter belongs to the caller and is atomic.
 */
#include "tools/alarms/CloudRouting.h"

#include "platform/crt.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "tools/alarms/AlarmSvc.h"
#include "tools/alarms/ConditionOrderRequests.h"

namespace zrtools {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

// Looked up anew for each use; empty when the service is missing, so every caller tests it.
Handle<Interface::AlarmSvcI> Alarms() { return Veko::Kernel::GetNamedService<Interface::AlarmSvcI, L"AlarmSvc">(); }

// The condition-order answers (and request 21) tell the user something in their "msg".
bool IsRoutedAnswer(int requestId) { return requestId == 21 || (requestId >= 27 && requestId <= 34); }

// The own service can count under its lock without copying; any other implementation of the
// interface is asked for the whole list.
std::size_t HeldCount(Interface::AlarmSvcI& alarms)
{
    if (auto* own = dynamic_cast<AlarmSvc*>(&alarms)) return own->CurrentCount();
    return alarms.GetConditionOrders(Json::Value(), false).size();
}

// After a page was merged: whether the list may hold more than what came so far.
bool WantsNextPage(const Json::Value& answer, Interface::AlarmSvcI& alarms, int page)
{
    const Json::Value result = JsonGetValue(answer, L"result", Json::Value());
    const Json::Value list = JsonGetValue(result, L"list", Json::Value());
    // A page shorter than the page size is the last one.
    if (!list.isArray() || list.size() != ConditionOrderPageSize) return false;
    // Ends the paging even if the server keeps sending full pages.
    if (page >= ConditionOrderPageLimit) return false;
    const Json::Value total = JsonGetValue(result, L"total", Json::Value());
    // With a total of exactly two pages, the second page is full but the held count has reached
    // the total, so no third, empty page is requested. Without a usable total the full page alone
    // decides.
    if (total.isInt64() && static_cast<std::int64_t>(HeldCount(alarms)) >= total.asInt64()) return false;
    return true;
}

// Both logs are written before the code is looked at, so refused requests are logged as well.
void OnAnswer(const Json::Value& payload, std::atomic<int>& page)
{
    const int requestId = JsonGetInt(payload, L"MsgId", -1);
    if (!IsRoutedAnswer(requestId)) return;
    const Json::Value answer = ParseJsonText(JsonGetWString(payload, L"MsgContent", L""));
    if (const auto log = Veko::Kernel::GetNamedService<Interface::LogUISvcI, L"LogUISvc">())
        log->AddLog(0, JsonGetWString(answer, L"msg", L""), L"");
    if (const auto log = Veko::Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, answer.toFastString(), L"", L"ZRTools");

    const std::wstring code = JsonGetWString(answer, L"code", L"");
    const std::wstring number = JsonGetWString(answer, L"conditionID", L"");
    switch (requestId) {
    case AddConditionOrderRequest:
    case ModifyConditionOrderRequest:
        // The order itself is not taken from this answer; it is queried by its number, and
        // OnOrderReply then stores the record.
        if (code == L"0") SendQueryConditionOrder(_wtoi(number.c_str()), L"3", 0);
        return;
    case StopConditionOrderRequest:
    case StartConditionOrderRequest:
        if (code == L"0" && !number.empty())
            if (const auto alarms = Alarms()) alarms->OnStatusChanged(answer);
        return;
    case QueryConditionOrderRequest:
        if (const auto alarms = Alarms()) alarms->OnOrderReply(answer);
        return;
    case QueryAllConditionOrdersRequest:
        if (const auto alarms = Alarms()) {
            // Merging comes first, since WantsNextPage compares the held count with the server's
            // total.
            alarms->OnQueryReply(answer);
            // The counter is raised before it is sent: the login asked for page 0, so the first
            // full page asks for page 1.
            if (WantsNextPage(answer, *alarms, page.load())) SendQueryConditionOrder(-1, L"3", ++page);
        }
        // Posted for each page, so the list shown can grow while later pages are still on their
        // way.
        PostJsonMsg(Interface::MsgConditionOrdersChanged, Json::Value());
        return;
    case DeleteConditionOrderRequest:
        if (code == L"0" && !number.empty())
            if (const auto alarms = Alarms()) alarms->OnStatusReply(answer);
        return;
    case DeleteAllConditionOrdersRequest:
        if (const auto alarms = Alarms()) alarms->OnCodeReply(answer);
        return;
    default: return;
    }
}

}  // namespace

void RouteCloudMessage(std::uint32_t msgId, const Json::Value& payload, std::atomic<int>& page)
{
    switch (msgId) {
    case Interface::CloudLoggedInMsg:
        // Reset before the query goes out, because its answer continues from this number. The old
        // orders are cleared as well, since merging never removes any.
        page = 0;
        if (const auto alarms = Alarms()) alarms->ClearConditionOrders();
        SendQueryConditionOrder(-1, L"3", 0);
        return;
    case Interface::CloudLoggedOutMsg:
        page = 0;
        if (const auto alarms = Alarms()) alarms->ClearConditionOrders();
        return;
    case Interface::CloudPushMsg:
        if (const auto alarms = Alarms()) alarms->OnPushMessage(payload);
        return;
    case Interface::CloudHttpResultMsg: OnAnswer(payload, page); return;
    default: return;
    }
}

}  // namespace zrtools
