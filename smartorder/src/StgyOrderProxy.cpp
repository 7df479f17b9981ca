/*
 * Looks up, queries and cancels orders through the entity account that holds them, and sets up the
 * message and quote proxies an order proxy owns. The free functions keep no state: each fetches
 * its account from the manager service by id and then reads the account's order rows or sends it a
 * request. A missing service, account or row comes back as null, an empty text or a failed result.
 */
#include "smartorder/StgyOrderProxy.h"

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "platform/crt.h"
#include "smartorder/JsonRead.h"
#include "smartorder/StgyQuoteProxy.h"
#include "smartorder/StrategyMsgProxy.h"

namespace Veko::AutoOrder {

namespace {

constexpr int OrderQueryFunction = 6019;
constexpr int CancelFunction = 6022;

Json::Value OrderFilter(const std::wstring& orderId)
{
    Json::Value filter(Json::objectValue);
    filter[L"65"] = orderId;
    return filter;
}

// The account's rows for the order id; an answer without a first row reads as none.
Json::Value FirstOrderRow(Interface::EntityAccountI& account, const std::wstring& orderId)
{
    const Json::Value rows = account.GetOrders(OrderFilter(orderId), Json::Value());
    if (rows.isArray() && rows.size() > 0 && !rows[0u].isNull()) return rows[0u];
    return Json::Value();
}

// Goes through text, so a field stored as 100 or as "100" reads as 100; _wtoi drops a fraction,
// making "12.7" 12.
int FieldNumber(const Json::Value& row, const wchar_t* field, const wchar_t* fallback)
{
    return _wtoi(FieldText(row, field, fallback).c_str());
}

}  // namespace

StgyOrderProxy::StgyOrderProxy() = default;

StgyOrderProxy::~StgyOrderProxy()
{
    // The quote proxy goes first: its destructor still uses the message proxy to remove its
    // message number.
    m_quoteProxy.reset();
    m_msgProxy.reset();
}

bool StgyOrderProxy::Init()
{
    Json::Value userData(Json::objectValue);
    userData[L"StrategyID"] = L"StgyOrderProxy";
    userData[L"Comment"] = L"StgyConditionOrder";
    m_msgProxy = std::make_unique<StrategyMsgProxy>(userData);
    m_msgProxy->Init();
    m_quoteProxy = std::make_unique<StgyQuoteProxy>(m_msgProxy.get());
    // The result is the quote proxy's alone; whether the message proxy came up is not reported.
    return m_quoteProxy->Init();
}

Utility::Handle<Interface::EntityAccountI> GetEntityAccount(const Json::Value& eAccountId)
{
    const auto accounts = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    return accounts ? accounts->GetEntityAccount(eAccountId) : Utility::Handle<Interface::EntityAccountI>();
}

Utility::Handle<Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& vAccountId)
{
    const auto accounts = Kernel::GetNamedService<Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
    return accounts ? accounts->GetVirtualAccount(vAccountId) : Utility::Handle<Interface::VirtualAccountI>();
}

Json::Value FindOrder(const std::wstring& orderId, const Json::Value& eAccountId)
{
    const auto account = GetEntityAccount(eAccountId);
    return account ? FirstOrderRow(*account, orderId) : Json::Value();
}

std::wstring GetOrderStatus(const Json::Value& eAccountId, const std::wstring& orderId, std::wstring& statusCode,
                            int& orderVolume, int& tradedVolume)
{
    const Json::Value row = FindOrder(orderId, eAccountId);
    // The three output arguments stay untouched here, so a caller has to preset them. A row that
    // is found gives a text containing "--", so an empty return means no row.
    if (row.isNull()) return std::wstring();
    statusCode = FieldText(row, L"156");
    orderVolume = FieldNumber(row, L"130", L"0");
    tradedVolume = FieldNumber(row, L"113", L"0");
    return FieldText(row, L"157") + L"--" + FieldText(row, L"163");
}

// Unlike FindOrder, which takes the row from the account's order list, this sends the account a
// request and returns its answer unchanged.
Json::Value QueryOrder(const std::wstring& orderId, const Json::Value& eAccountId)
{
    const auto account = GetEntityAccount(eAccountId);
    if (!account) return Json::Value();
    // The accounts take a request as its rows, [header, fields]: an object alone is refused.
    Json::Value request(Json::arrayValue);
    request.append(Json::Value());
    request.append(OrderFilter(orderId));
    return account->Request(Json::Value(OrderQueryFunction), request, Json::Value());
}

Json::Value CancelOrder(const std::wstring& orderId, const Json::Value& eAccountId)
{
    Json::Value result(Json::objectValue);
    // Starts as a failure, so the early returns for a missing account or order need no more work:
    // "Status" false and code "-100".
    result[L"Status"] = false;
    result[L"5"] = L"";
    result[L"1"] = L"-100";
    const auto account = GetEntityAccount(eAccountId);
    if (!account) return result;
    const Json::Value row = FirstOrderRow(*account, orderId);
    if (row.isNull()) return result;
    Json::Value request(Json::arrayValue);
    request.append(Json::Value());
    // The order's whole row goes out as the request's fields, not just its id.
    request.append(row);
    const Json::Value answer = account->Request(Json::Value(CancelFunction), request, Json::Value());
    const std::wstring code = FieldText(answer, L"1", L"-100");
    result[L"1"] = code;
    // A code of 0 or more is success: an answer of "1":"0", "5":"77" gives "Status" true and
    // "5":"77", while "1":"-3" leaves "Status" false, "5" empty and the code "-3". An answer
    // without a code counts as "-100".
    if (_wtoi(code.c_str()) >= 0) {
        result[L"Status"] = true;
        result[L"5"] = FieldText(answer, L"5");
    }
    return result;
}

}  // namespace Veko::AutoOrder
