// The requests of a broker account: the general STEP request with its preparation per function,
// insertion and cancellation, the paced queries through the dispatcher and its timer, the
// blocking requests, the full refresh, the trade accounts and the two stock requests.
#include <string>
#include <utility>

#include "common/AccountLog.h"
#include "entity/BaseEntityAccount.h"
#include "entity/billing/BillingHandOff.h"
#include "entity/books/BookRecords.h"
#include "platform/crt.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"

namespace Veko::Account {

namespace {

constexpr int InsertOrderFunction = 6021;
constexpr int CancelOrderFunction = 6022;
constexpr int TradeDetailFunction = 6013;
constexpr int CancelEvent = 523;
// "1" of a request refused before anything is sent.
constexpr const wchar_t* RefusedCode = L"-2";
// "Result" of a query type that names no function.
constexpr int RefusedQuery = -2;

// Answered once by the first identical request in flight, never sent twice.
bool IsSentOnce(int function) { return function == 6044 || function == 6078 || function == 6079; }

// The cancellation's fields from the first matching trade account, then from the order.
constexpr const wchar_t* CancelAccountFields[] = { L"52", L"161" };
constexpr const wchar_t* CancelOrderFields[] = { L"44", L"54", L"63", L"65", L"160", L"162", L"818", L"7007", L"7008" };

constexpr const wchar_t* Stock7026Fields[] = { L"7026", L"54", L"162", L"44", L"63", L"981" };
constexpr const wchar_t* Stock65Fields[] = { L"65", L"54", L"162", L"44" };

struct QueryName {
    const wchar_t* name;
    int function;
};
constexpr QueryName QueryNames[] = {
    { L"Contract", 6018 }, { L"Fund", 6012 }, { L"Order", 6019 }, { L"Position", 6014 }, { L"TradeDetail", 6013 },
};

bool IsNonNegativeCode(const Json::Value& result)
{
    const std::wstring code = FieldText(result, L"1");
    return !code.empty() && _wtoi(code.c_str()) >= 0;
}

void TraceOrder(Interface::LogServiceI* log, int kind, int node)
{
    if (log) log->AddOrderTraceNode(kind, 0, node);
}

Json::Value Refused()
{
    Json::Value result(Json::objectValue);
    result[L"1"] = RefusedCode;
    return result;
}

}  // namespace

Json::Value BaseEntityAccount::Request(const Json::Value& function, const Json::Value& parameters, const Json::Value&)
{
    if (!function.isInt() || function.asInt() <= 0) return Refused();
    if (!parameters.isNull() && !parameters.isArray()) return Refused();
    const int f = function.asInt();
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    const bool traced = f == InsertOrderFunction && log;
    if (traced) TraceOrder(log.get(), 11, 20);

    Json::Value copy = parameters;
    std::wstring cancelled;
    if (f == CancelOrderFunction) {
        if (const auto behaviour = Kernel::GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->CountEvent(CancelEvent);
        const std::wstring orderNo = copy.size() > 1 ? FieldText(copy[1u], L"65") : std::wstring();
        cancelled = orderNo;
        Matrix::CAutoLock guard(accountLock);
        copy[1u] = Json::Value();
        OrderEntry entry {};
        Json::Value order;
        if (!orderNo.empty() && FindOrderEntry(orderNo, entry, &order)) {
            const Json::Value accounts = GetTradeAccounts(order);
            const Json::Value first = accounts.isArray() && !accounts.empty() ? accounts[0u] : Json::Value();
            Json::Value record(Json::objectValue);
            for (const wchar_t* name : CancelAccountFields) record[name] = FieldText(first, name);
            for (const wchar_t* name : CancelOrderFields) record[name] = FieldText(order, name);
            copy[1u] = std::move(record);
        }
    } else if (f == TradeDetailFunction) {
        if (copy.size() < 2 || !copy[1u].isObject()) copy[1u] = Json::Value(Json::objectValue);
        copy[1u][L"7012"] = L"1";
    }

    Json::Value result;
    {
        // Held across the send, so that an answer on the callback thread finds its request filed.
        Matrix::CAutoLock guard(pendingLock);
        if (IsSentOnce(f)) {
            std::vector<Json::Value>& inFlight = pendingByFunction[f];
            for (const Json::Value& each : inFlight) {
                if (each != copy) continue;
                if (const auto filed = pendingResults.find(copy); filed != pendingResults.end()) return filed->second;
            }
            inFlight.push_back(copy);
        }
        if (traced) {
            TraceOrder(log.get(), 10, 5);
            TraceOrder(log.get(), 11, 21);
        }
        result = tradeApi.SendRequest(copy, f);
        if (traced) {
            TraceOrder(log.get(), 11, 22);
            TraceOrder(log.get(), 10, 6);
        }
        // A request the library could not send is no request in flight: nothing answers it, and
        // billing counts no order that never went.
        if (!IsNonNegativeCode(result)) {
            if (const auto list = pendingByFunction.find(f); list != pendingByFunction.end()) {
                std::erase(list->second, copy);
                if (list->second.empty()) pendingByFunction.erase(list);
            }
            return result;
        }
        pendingResults.try_emplace(copy, result);
        const std::wstring number = result.isObject() && result.isMember(L"5") ? FieldText(result, L"5") : L"-1";
        pendingByNumber.try_emplace(number, copy);
        if (!cancelled.empty()) cancelsByNumber.insert_or_assign(number, cancelled);
        // Still under the lock that the answer's dispatch takes first, so billing always has the
        // request before its answer.
        if (billingEnabled && f == InsertOrderFunction && GetBillingModule()) {
            Json::Value billed = copy;
            if (!billed[0u].isObject()) billed[0u] = Json::Value(Json::objectValue);
            billed[0u][L"3"] = L"6021";
            if (result.isObject() && result.isMember(L"5")) billed[0u][L"5"] = result[L"5"];
            HandToBilling(billed, *this);
        }
    }

    if (ServerHasNoPush && f == CancelOrderFunction && copy.size() > 1 && IsNonNegativeCode(result)) {
        const std::wstring orderNo = FieldText(copy[1u], L"65");
        if (!orderNo.empty()) MarkOrderForRecheck(orderNo);
    }
    if (traced) TraceOrder(log.get(), 11, 23);
    return result;
}

Json::Value BaseEntityAccount::InsertOrder(const Json::Value& parameters, const Json::Value& options)
{
    return Request(Json::Value(InsertOrderFunction), parameters, options);
}

Json::Value BaseEntityAccount::CancelOrder(const Json::Value& parameters, const Json::Value& options)
{
    return Request(Json::Value(CancelOrderFunction), parameters, options);
}

Json::Value BaseEntityAccount::RefreshData(const Json::Value& type, const Json::Value& parameters,
                                           const Json::Value& options)
{
    Json::Value result;
    if (type.isString()) {
        for (const QueryName& query : QueryNames)
            if (type.asString() == query.name) result = dispatcher.Request(query.function, parameters);
    }
    if (result.isNull()) {
        // Function 0 would wait in the queue for ever: the drain never sends it.
        if (!type.isInt() || type.asInt() <= 0) {
            result = Json::Value(Json::objectValue);
            result[L"Result"] = RefusedQuery;
            return result;
        }
        const Json::Value cacheResult = options.isObject() ? options.get(L"CacheResult", Json::Value()) : Json::Value();
        if (cacheResult.isBool() && cacheResult.asBool()) {
            Matrix::CAutoLock guard(accountLock);
            resultCache.try_emplace(type, Json::Value(true));
        }
        result = dispatcher.Request(type.asInt(), parameters);
    }

    const Json::Value code = result.isObject() ? result.get(L"Result", Json::Value(-3)) : Json::Value(-3);
    const int r = code.isInt() ? code.asInt() : -3;
    if (r != -1 && r <= 0) return result;
    const auto time = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!time) return result;
    Matrix::CAutoLock guard(accountLock);
    if (dispatchTimerId.isNull()) {
        const std::int32_t period = std::max<std::int32_t>(dispatcher.GetMinQueryInterval(), 1);
        Json::Value timer(Json::objectValue);
        timer[L"DueTime"] = period;
        timer[L"Period"] = period;
        dispatchTimerId = time->CreateTimer(timer);
    }
    if (!dispatchTimerId.isNull() && !dispatchTimerStarted) {
        // TimeServiceI::ChangeTimer.
        time->StartTimer(dispatchTimerId);
        dispatchTimerStarted = true;
    }
    return result;
}

Json::Value BaseEntityAccount::SendBlocking(int function)
{
    bool answered = false;
    return blockTable.SendAndWait([&] { return tradeApi.SendRequest(Json::Value(), function); }, answered);
}

bool BaseEntityAccount::RefreshAllData(const Json::Value& parameters)
{
    if (!loggedIn) return false;
    const Json::Value blockMode = parameters.isObject() ? parameters.get(L"BlockMode", Json::Value()) : Json::Value();
    if (blockMode.isBool() && blockMode.asBool()) {
        RefreshAll({});
        return true;
    }
    Matrix::CAutoLock guard(refreshThreadLock);
    if (refreshThread && !refreshThread->IsRunning()) {
        try {
            refreshThread->GetThreadControl().Join();
        } catch (...) {
            // A thread that never started has nothing to join.
        }
        refreshThread->SetAccount({});
        refreshThread = {};
    }
    if (!refreshThread) {
        refreshThread = new RefreshThread();
        refreshThread->SetAccount(Utility::Handle<FiledEntityAccountI>(this));
        refreshThread->Start();
    }
    return true;
}

Json::Value BaseEntityAccount::GetTradeAccounts(const Json::Value& filter)
{
    Matrix::CAutoLock guard(accountLock);
    if (filter.isNull()) return tradeAccountCache;
    const std::wstring f119 = FieldText(filter, L"119"), f54 = FieldText(filter, L"54"), f168 = FieldText(filter, L"168");
    Json::Value accounts(Json::arrayValue);
    if (!tradeAccountCache.isArray() && !tradeAccountCache.isObject()) return accounts;
    for (const Json::Value& record : tradeAccountCache) {
        if (!f54.empty() && f54 != FieldText(record, L"54")) continue;
        const std::wstring own119 = FieldText(record, L"119");
        if (!own119.empty() && !f119.empty() && own119 != f119) continue;
        if (!f168.empty() && f168 != FieldText(record, L"168")) continue;
        accounts.append(record);
    }
    return accounts;
}

namespace {

// The caller's record as a stock request: the listed fields as texts, then "52" and "161" of the
// first trade account; null without one.
template <std::size_t N>
Json::Value StockRequest(const Json::Value& record, const wchar_t* const (&fields)[N], const Json::Value& accounts)
{
    if (!accounts.isArray() || accounts.empty()) return {};
    Json::Value request(Json::objectValue);
    for (const wchar_t* name : fields) request[name] = FieldText(record, name);
    for (const wchar_t* name : CancelAccountFields) request[name] = FieldText(accounts[0u], name);
    Json::Value parameters(Json::arrayValue);
    parameters.append(Json::Value());
    parameters.append(std::move(request));
    return parameters;
}

}  // namespace

Json::Value BaseEntityAccount::RequestStock7026(const Json::Value& record)
{
    const Json::Value parameters = StockRequest(record, Stock7026Fields, GetTradeAccounts(record));
    return parameters.isNull() ? Json::Value() : Request(Json::Value(6120), parameters, Json::Value());
}

Json::Value BaseEntityAccount::RequestStock65(const Json::Value& record)
{
    const Json::Value parameters = StockRequest(record, Stock65Fields, GetTradeAccounts(record));
    return parameters.isNull() ? Json::Value() : Request(Json::Value(6101), parameters, Json::Value());
}

void BaseEntityAccount::MarkOrderForRecheck(const std::wstring& orderNo)
{
    if (orderNo.empty()) return;
    Matrix::CAutoLock guard(accountLock);
    OrderEntry entry {};
    if (!FindOrderEntry(orderNo, entry) || entry.index <= 0) return;
    recheckSet.insert(entry.index);
    // A cancelled order that traded nothing more would otherwise wait for a new trade's answer
    // (which runs the check at once) for ever.
    MarkTaskDue(&BaseEntityAccount::CheckExistingOrders);
}

}  // namespace Veko::Account
