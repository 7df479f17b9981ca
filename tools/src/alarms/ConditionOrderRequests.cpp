#include "tools/alarms/ConditionOrderRequests.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextSplit.h"

namespace zrtools {

namespace {

using Veko::Utility::Handle;
namespace Interface = Veko::Interface;

Handle<Interface::CloudServiceI> Cloud() { return Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">(); }

// The cloud service when it may send: there, logged in and configured.
Handle<Interface::CloudServiceI> LoggedInCloud()
{
    auto cloud = Cloud();
    if (!cloud || !cloud->IsLoggedIn() || cloud->GetCloudConfig().isNull()) return {};
    return cloud;
}

std::wstring ConfiguredBase(Interface::CloudServiceI& cloud)
{
    return JsonGetWString(cloud.GetCloudConfig(), L"ConditionOrderURL", L"");
}

// method: 2 GET, 3 POST, 4 PUT, 5 DELETE.
void Queue(Interface::CloudServiceI& cloud, int method, const std::wstring& url, const Json::Value& body, HWND window,
           int requestId)
{
    Interface::CloudRequest request;
    request.method = method;
    request.url = WideToAnsi(url.c_str());
    request.headers = cloud.AddJsonHeaders(L"");
    if (!body.isNull()) request.body = WideToUtf8(body.toFastString());
    request.hwnd = static_cast<int>(window);
    request.msgId = requestId;
    request.reportProgress = false;
    cloud.AddRequest(request);
}

Json::Value StatusCommand(const wchar_t* command)
{
    Json::Value body(Json::objectValue);
    body[L"command"] = command;
    body[L"type"] = L"3";
    return body;
}

Json::Value Limit(bool enabled, Json::Value value)
{
    Json::Value limit(Json::objectValue);
    limit[L"Enabled"] = enabled;
    limit[L"Value"] = std::move(value);
    return limit;
}

}  // namespace

Json::Value MakeConditionValue(const Veko::BaseItemData& item, const Json::Value& alarm)
{
    Json::Value stock(Json::objectValue);
    stock[L"MarketID"] = item.MarketID;
    stock[L"VKCode"] = item.VKCode;
    stock[L"ContractCode"] = item.BRCode;

    const Json::Value passedList = JsonGetValue(alarm, L"ConditionList", Json::Value());
    const Json::Value passed = passedList.isArray() && passedList.size() > 0 ? passedList[0u] : Json::Value();
    Json::Value conditions(Json::objectValue);
    for (const wchar_t* name : { L"PriceUpLimit", L"PriceDownLimit" }) {
        const Json::Value limit = JsonGetValue(passed, name, Json::Value());
        conditions[name] = Limit(JsonGetBool(limit, L"Enabled", false), JsonGetDouble(limit, L"Value", 0));
    }
    for (const wchar_t* name : { L"CurVolUpLimit", L"VolumeUpLimit", L"AmountUpLimit" }) {
        const Json::Value limit = JsonGetValue(passed, name, Json::Value());
        conditions[name] = Limit(JsonGetBool(limit, L"Enabled", false), JsonGetInt(limit, L"Value", 0));
    }
    Json::Value list(Json::arrayValue);
    list.append(std::move(conditions));

    const Json::Value sound = JsonGetValue(JsonGetValue(alarm, L"AlertAction", Json::Value()), L"PlaySound", Json::Value());
    Json::Value tips(Json::objectValue);
    tips[L"Enabled"] = true;
    tips[L"Msg"] = L"test";
    Json::Value play(Json::objectValue);
    play[L"Enabled"] = true;
    play[L"File"] = ReplaceAll(JsonGetWString(sound, L"File", DefaultAlarmSound), L"\\", L"/");
    Json::Value action(Json::objectValue);
    action[L"PopupTips"] = std::move(tips);
    action[L"PlaySound"] = std::move(play);

    const auto cloud = Cloud();
    Json::Value value(Json::objectValue);
    value[L"Stock"] = std::move(stock);
    value[L"ConditionChoiced"] = 1;
    value[L"Version"] = cloud ? cloud->GetBuildDate() : std::wstring();
    value[L"ConditionList"] = std::move(list);
    value[L"AlertAction"] = std::move(action);
    value[L"CustomerId"] = cloud ? cloud->GetCloudBrokerID() : std::wstring();
    return value;
}

void SendAddOrModifyConditionOrder(const Veko::STKPTR& stock, const Json::Value& alarm, const std::wstring& baseUrl,
                                   HWND window, int mode)
{
    if (mode != 0 && mode != 1) return;
    const auto cloud = Cloud();
    if (!cloud) return;
    const auto quotes = Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!item) return;

    const bool modify = mode == 1;
    std::wstring url = cloud->MakeRequestURL(baseUrl, modify ? L"ModifyConditionOrder" : L"AddConditionOrder", Json::Value());
    if (modify) url += L"//" + std::to_wstring(JsonGetInt(alarm, L"ConditionID", 0));

    Json::Value body(Json::objectValue);
    body[L"conditionValue"] = MakeConditionValue(*item, alarm).toFastString();
    body[L"bindID"] = L"";
    body[L"type"] = L"3";
    body[L"subType"] = L"a";
    body[L"contractName"] = item->Name;
    body[L"name"] = item->Name;
    Queue(*cloud, modify ? 4 : 3, url, body, window, modify ? ModifyConditionOrderRequest : AddConditionOrderRequest);
}

bool SendQueryConditionOrder(int number, const std::wstring& type, int page)
{
    const auto cloud = LoggedInCloud();
    if (!cloud) return false;
    const std::wstring base = ConfiguredBase(*cloud);
    if (number == -1) {
        const std::wstring url = cloud->MakeRequestURL(base, L"QueryAllConditionOrder", Json::Value()) + L"?start=" +
                                 std::to_wstring(page) + L"&size=" + std::to_wstring(ConditionOrderPageSize) +
                                 L"&type=" + type + L"&bindid=-1";
        Queue(*cloud, 2, url, Json::Value(), HWND(), QueryAllConditionOrdersRequest);
        return true;
    }
    const std::wstring url = cloud->MakeRequestURL(base, L"QueryConditionOrder", Json::Value()) + L"//" +
                             std::to_wstring(number) + L"?type=" + type;
    Queue(*cloud, 2, url, Json::Value(), HWND(), QueryConditionOrderRequest);
    return true;
}

void SendStartStopConditionOrder(bool start, int number)
{
    const auto cloud = LoggedInCloud();
    if (!cloud) return;
    std::wstring url =
        cloud->MakeRequestURL(ConfiguredBase(*cloud), start ? L"StartConditionOrder" : L"StopConditionOrder", Json::Value());
    if (number != -1) url += L"//" + std::to_wstring(number);
    Queue(*cloud, 4, url, StatusCommand(start ? L"start" : L"stop"), HWND(),
          start ? StartConditionOrderRequest : StopConditionOrderRequest);
}

void SendDeleteConditionOrder(int number, HWND window)
{
    const auto cloud = Cloud();
    if (!cloud) return;
    const std::wstring url =
        cloud->MakeRequestURL(ConfiguredBase(*cloud), L"DeleteConditionOrder", Json::Value()) + L"//" + std::to_wstring(number);
    Queue(*cloud, 4, url, StatusCommand(L"delete"), window, DeleteConditionOrderRequest);
}

void SendDeleteAllConditionOrders(const std::wstring& baseUrl, HWND window)
{
    const auto cloud = Cloud();
    if (!cloud) return;
    const std::wstring url = cloud->MakeRequestURL(baseUrl, L"BulkDeleteConditionOrders", Json::Value()) + L"?type=3&status=";
    Queue(*cloud, 5, url, Json::Value(), window, DeleteAllConditionOrdersRequest);
}

}  // namespace zrtools
