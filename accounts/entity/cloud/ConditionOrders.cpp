// A broker account's cloud condition orders: the requests it queues with the cloud service,
// the copies it hands out, the moving-stop poll and the cloud rows of its message handler.
#include <array>
#include <string>
#include <utility>

#include "common/AccountLog.h"
#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "entity/cloud/CloudAccess.h"
#include "entity/cloud/ConditionRecords.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonMerge.h"

namespace Veko::Account {

namespace {

constexpr int MethodGet = 2;
constexpr int MethodPost = 3;
constexpr int MethodPut = 4;
constexpr std::int32_t MovingStopPollMs = 10000;
constexpr std::int32_t MissingInfoLogId = 15;
constexpr unsigned char OperationLogLevel = 40;
constexpr int OperationLogTag = 2001;

// One row ties an operation's name to the kind its answer comes back with and to its request
// method. The name also goes into the request's address and headers.
struct CloudOperation {
    const wchar_t* name;
    int kind;
    int method;
    // The verb of the operation's log line; null for the queries, which write none.
    const wchar_t* verb;
};

constexpr std::array<CloudOperation, 8> CloudOperations { {
    { L"AddConditionOrder", 16, MethodPost, L"添加" },
    { L"ModifyConditionOrder", 17, MethodPut, L"修改" },
    { L"DeleteConditionOrder", 18, MethodPut, L"删除" },
    { L"StartConditionOrder", 19, MethodPut, L"运行" },
    { L"StopConditionOrder", 20, MethodPut, L"暂停" },
    { L"QueryAllConditionOrder", 23, MethodGet, nullptr },
    { L"QueryConditionOrder", 24, MethodGet, nullptr },
    { L"QueryTempInfo", 36, MethodGet, nullptr },
} };

// The pointer leads into the constant table and stays valid for the whole run; null means an
// unknown name. Names match exactly, including case.
const CloudOperation* FindOperation(const std::wstring& name)
{
    for (const CloudOperation& operation : CloudOperations)
        if (name == operation.name) return &operation;
    return nullptr;
}

// Each kind in this range needs a verb in the table, because AddHttpRequest appends it to the log
// line without testing for null.
bool ChangesAnOrder(int kind) { return kind >= 16 && kind <= 20; }

Utility::Handle<Interface::TimeServiceI> MovingStopTimers()
{
    return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
}

Utility::Handle<Interface::LogServiceI> CloudLog() { return Kernel::GetNamedService<Interface::LogServiceI, L"Log">(); }

// The terminal information with the login's look-through members, as the order-changing
// requests carry it.
Json::Value ClientInfo(Json::Value information, const Json::Value& loginInfo, Interface::CloudServiceI& cloud,
                       const Json::Value& publicCfg)
{
    if (!information.isObject()) information = Json::Value(Json::objectValue);
    // The login information must be an array of exactly two elements, with the data in element 1.
    // Otherwise the terminal information goes out as collected, without the added fields.
    if (!loginInfo.isArray() || loginInfo.size() != 2) return information;
    information[L"70"] = CloudOrders::TextOf(publicCfg, L"UUID");
    for (const wchar_t* name : { L"71", L"72", L"73", L"254", L"255" })
        information[name] = CloudOrders::TextOf(loginInfo[1u], name);
    information[L"281"] = CloudOrders::TextOf(cloud.GetLoginUser(), L"loginName");
    information[L"445"] = L"VeKo7";
    return information;
}

}  // namespace

// The result is an empty text whether or not a request went out. The request's identifier is filed
// in pendingCloudRequests, where OnCloudNotify looks for it when the result arrives.
std::wstring BaseEntityAccount::AddHttpRequest(const std::wstring& operationName, const Json::Value& body,
                                               const std::wstring& suffix, const Json::Value& parameters,
                                               std::int32_t window)
{
    // A name outside the table would go out with no method and no kind.
    const CloudOperation* operation = FindOperation(operationName);
    if (!operation) return {};
    const auto cloud = CloudOrders::CloudService();
    if (!cloud || !cloud->IsLoggedIn()) return {};
    if (cloud->GetBindingIDOfAccount(GetAccountID()).empty()) return {};
    const Json::Value cfg = cloud->GetCloudConfig();
    const Json::Value publicCfg = cloud->GetPublicCfg(cfg);
    const std::wstring base = CloudOrders::TextOf(cfg, L"ConditionOrderURL");
    if (base.empty()) return {};

    Interface::CloudRequest request;
    request.hwnd = window;
    // The suffix carries the order's identifier, the query, or both: for order 517 of type 2 the
    // address ends in "//517?type=2".
    const std::wstring url = cloud->MakeRequestURL(base, operationName, parameters) + L"//" + suffix;
    request.url = WideToAnsi(url.c_str());
    request.msgId = operation->kind;
    request.method = operation->method;
    // A null body, as the queries here pass, leaves request.body unset and writes no log line.
    if (!body.isNull()) {
        const std::wstring bodyText = body.toFastString();
        if (ChangesAnOrder(operation->kind)) {
            Json::Value information(Json::objectValue);
            // A request that changes an order is not sent without the terminal information: the
            // failure is logged and nothing is filed as pending.
            if (!QueryTransparentInfo(information)) {
                if (const auto log = CloudLog())
                    log->WriteToSystemLog(MissingInfoLogId,
                                          L"BaseEntityAccount::AddHttpRequest---穿透式信息获取失败, nRequestID= " +
                                              std::to_wstring(operation->kind),
                                          bodyText, AccountLogCategory);
                return {};
            }
            // The addition goes into a copy. bodyText was made before it, so the log line holds
            // the caller's body without "clientInfo".
            Json::Value sent = body;
            if (!sent.isObject()) sent = Json::Value(Json::objectValue);
            sent[L"clientInfo"] = ClientInfo(std::move(information), GetOption(L"LoginInfo"), *cloud, publicCfg);
            request.body = WideToUtf8(sent.toFastString());
            if (const auto log = CloudLog())
                log->WriteLog(GetLogID(), OperationLogLevel, OperationLogTag, L"VAccountMgr2",
                              std::wstring(L"条件单操作：") + operation->verb + L"，" + url, bodyText);
        } else {
            request.body = WideToUtf8(bodyText);
        }
    }
    request.headers = cloud->AddJsonHeaders(operationName);
    {
        // Held across the hand-over: a result that comes back at once waits until its
        // identifier is filed instead of being taken for another requester's.
        Matrix::CAutoLock guard(cloudRequestLock);
        AddPendingCloudRequest(cloud->AddRequest(request));
    }
    return {};
}

void BaseEntityAccount::AddPendingCloudRequest(const std::wstring& requestId)
{
    // An empty identifier names no request, and once filed it would match a result whose "Uuid" is
    // empty.
    if (requestId.empty()) return;
    // AddHttpRequest calls this while holding the same lock, so cloudRequestLock must let its
    // holder enter again.
    Matrix::CAutoLock guard(cloudRequestLock);
    pendingCloudRequests.insert(requestId);
}

void BaseEntityAccount::ForgetCloudRequests()
{
    // Results of the forgotten requests may still arrive; OnCloudNotify no longer finds their
    // identifiers and drops them.
    Matrix::CAutoLock guard(cloudRequestLock);
    pendingCloudRequests.clear();
}

// Hands out a copy made under the lock, which the caller may keep or change. With a filter, no
// match gives null instead of an empty array; without one, the converted table comes back even
// when empty. Raw records of deleted orders are not kept, so that combination gives null.
Json::Value BaseEntityAccount::GetConditionOrders(const Json::Value& filter, bool deleted, bool raw)
{
    Matrix::CAutoLock guard(conditionOrderLock);
    if (raw && deleted) return {};
    Json::Value source;
    if (raw) {
        if (conditionOrderRecords.empty()) return {};
        source = Json::Value(Json::arrayValue);
        for (const auto& [id, record] : conditionOrderRecords) source.append(record);
    } else {
        source = deleted ? deletedConditionOrders : conditionOrders;
    }
    if (filter.isNull()) return source;
    Json::Value matched(Json::arrayValue);
    if (source.isArray())
        for (const Json::Value& record : source)
            if (JsonMatches(filter, record)) matched.append(record);
    return matched.empty() ? Json::Value() : matched;
}

// Empties the tables and asks for the first page of both types; the answers request further pages
// themselves. The result is false in every case, as the orders arrive only later.
bool BaseEntityAccount::RefreshConditionOrders()
{
    {
        Matrix::CAutoLock guard(conditionOrderLock);
        conditionOrders = Json::Value(Json::arrayValue);
        deletedConditionOrders = Json::Value(Json::arrayValue);
    }
    {
        // Taken after conditionOrderLock has been released, and itself released before the
        // queries, so no lock of this method is held while requests are made.
        Matrix::CAutoLock guard(movingStopLock);
        movingStopIds.clear();
    }
    QueryConditionOrders(L"1", -1, 1, 0);
    QueryConditionOrders(L"2", -1, 1, 0);
    return false;
}

// A conditionId of -1 asks for a page of all orders of the type, any other value for that one
// order, where `page` is not used. Pages count from 1.
std::wstring BaseEntityAccount::QueryConditionOrders(const std::wstring& type, std::int32_t conditionId,
                                                     std::int32_t page, std::int32_t window)
{
    const auto cloud = CloudOrders::CloudService();
    if (!cloud) return {};
    const std::wstring binding = cloud->GetBindingIDOfAccount(GetAccountID());
    if (binding.empty()) return {};
    if (conditionId == -1)
        AddHttpRequest(L"QueryAllConditionOrder", Json::Value(),
                       L"?start=" + std::to_wstring(page) + L"&size=20&type=" + type + L"&bindId=" + binding,
                       Json::Value(), window);
    else
        AddHttpRequest(L"QueryConditionOrder", Json::Value(), std::to_wstring(conditionId) + L"?type=" + type,
                       Json::Value(), window);
    return {};
}

// Asks at once for the current stop prices and keeps a timer running for the next round, or ends
// the timer when no moving stop is left. True means that the timer was started. Callers may hold
// conditionOrderLock but need not hold movingStopLock, which is taken here.
bool BaseEntityAccount::PollMovingStops()
{
    Matrix::CAutoLock guard(movingStopLock);
    const auto time = MovingStopTimers();
    if (movingStopIds.empty()) {
        // Without the time service the identifier is kept, so a later call can still stop and
        // delete the timer.
        if (!conditionOrderTimerId.isNull() && time) {
            time->StopTimer(conditionOrderTimerId);
            // A stopped timer that is never deleted stays with the time service for good.
            time->DeleteTimer(conditionOrderTimerId);
            conditionOrderTimerId = Json::Value();
        }
        return false;
    }
    // One request covers all moving stops: identifiers 5 and 9 give "?type=2&conditionID=5,9".
    std::wstring suffix = L"?type=2&conditionID=";
    for (auto id = movingStopIds.begin(); id != movingStopIds.end(); ++id)
        suffix += (id == movingStopIds.begin() ? L"" : L",") + std::to_wstring(*id);
    AddHttpRequest(L"QueryTempInfo", Json::Value(), suffix, Json::Value(), 0);
    if (!time) return false;
    // An existing timer is used again; creating one on each call would lose the identifier of the
    // one before.
    if (conditionOrderTimerId.isNull()) {
        Json::Value timer(Json::objectValue);
        timer[L"DueTime"] = MovingStopPollMs;
        timer[L"Period"] = MovingStopPollMs;
        conditionOrderTimerId = time->CreateTimer(timer);
        // The query has already gone out by now, so only the repetition is missing; the next call
        // tries to create the timer again.
        if (conditionOrderTimerId.isNull()) return false;
    }
    // TimeServiceI::ChangeTimer.
    time->StartTimer(conditionOrderTimerId);
    return true;
}

// A tick of the account's own timer starts a new round. Any other tick only serves to remove a
// timer left over after the last moving stop went.
void BaseEntityAccount::OnMovingStopTick(const Json::Value& timerId)
{
    {
        Matrix::CAutoLock guard(movingStopLock);
        if (conditionOrderTimerId.isNull() || conditionOrderTimerId != timerId) {
            // Moving stops still need the held timer, and a null identifier leaves nothing to
            // stop.
            if (!movingStopIds.empty() || conditionOrderTimerId.isNull()) return;
            const auto time = MovingStopTimers();
            if (!time) return;
            time->StopTimer(conditionOrderTimerId);
            time->DeleteTimer(conditionOrderTimerId);
            conditionOrderTimerId = Json::Value();
            return;
        }
    }
    // The lock was released above; PollMovingStops takes it again and looks at the set afresh, so
    // a change in between is seen.
    PollMovingStops();
}

// True means the message is one of those handled here, even if it changed nothing; false leaves it
// to the caller.
bool BaseEntityAccount::OnCloudNotify(std::uint32_t msgId, const Json::Value& payload)
{
    switch (msgId) {
    case Interface::CloudLoggedOutMsg:
        {
            Matrix::CAutoLock guard(conditionOrderLock);
            conditionOrders = Json::Value(Json::arrayValue);
            deletedConditionOrders = Json::Value(Json::arrayValue);
            conditionOrderRecords.clear();
            Matrix::CAutoLock movingStopGuard(movingStopLock);
            // The timer is not stopped here: its next tick finds the set empty and removes it
            // through PollMovingStops.
            movingStopIds.clear();
        }
        PostAccountMsg(EAccountConditionOrdersMsg, GetAccountID());
        return true;
    case CloudAccountBoundMsg: {
        const auto cloud = CloudOrders::CloudService();
        if (!cloud) return true;
        const std::wstring bound = CloudOrders::TextOf(payload, L"bindID");
        // Only a binding equal to this account's own reloads the orders; messages for other
        // accounts end here.
        if (bound == cloud->GetBindingIDOfAccount(GetAccountID())) RefreshConditionOrders();
        return true;
    }
    case CloudHttpResultMsg: {
        {
            // Released before the result is applied. Applying it takes conditionOrderLock and may
            // send new requests, which need this lock after that one; holding it on would reverse
            // the order.
            Matrix::CAutoLock guard(cloudRequestLock);
            // Erased before it is applied, so that a result is applied at most once.
            if (pendingCloudRequests.erase(CloudOrders::TextOf(payload, L"Uuid")) == 0) return true;
        }
        // A result without a readable "MsgId" gets -1, which matches no kind and changes nothing.
        ApplyConditionOrderResult(CloudOrders::IntOf(payload, L"MsgId", -1), CloudOrders::TextOf(payload, L"MsgContent"));
        return true;
    }
    case CloudPushMsg: ApplyConditionOrderPush(payload); return true;
    default: return false;
    }
}

}  // namespace Veko::Account
