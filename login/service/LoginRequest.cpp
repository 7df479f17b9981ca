/*
 * Builds the request object for a quote login. CompleteLoginRequest works on a copy of the
 * caller's JSON, fills gaps in the account and then overwrites the product, retry and proxy
 * members. ProxyRequestMembers turns the stored proxy settings into the two members merged last.
 * No state is kept between calls.
 */
#include "service/LoginRequest.h"

#include "sdk/codec/ProtectedText.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "service/LoginSettings.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* QuoteTree = L"jpath://KRLT/Veko/System/Quote/";
constexpr const wchar_t* ProductTree = L"jpath://KRLP/Veko/Product/Info/";

bool HasText(const Json::Value& request, const wchar_t* name) { return !JsonGetWString(request, name, L"").empty(); }

// Missing, null or an empty text.
bool LacksValue(const Json::Value& request, const wchar_t* name)
{
    // Only null and an empty text count as lacking, so a BrokerID of 0 given by the caller stays
    // and the tree is not asked.
    const Json::Value& value = request[name];
    return value.isNull() || (value.isString() && value.asString().empty());
}

}  // namespace

Json::Value ProxyRequestMembers(const Json::Value& proxyCfg)
{
    Json::Value server(Json::objectValue);
    server[L"Type"] = JsonGetInt(proxyCfg, L"ProxyType", 1);
    server[L"Address"] = JsonGetWString(proxyCfg, L"ProxyAddress", L"");
    server[L"Port"] = JsonGetInt(proxyCfg, L"ProxyPort", 0);
    server[L"Auth"] = JsonGetBool(proxyCfg, L"UseUserPwd", false);
    server[L"Username"] = JsonGetWString(proxyCfg, L"ProxyUser", L"");
    server[L"Password"] = Utility::UnprotectText(JsonGetWString(proxyCfg, L"ProxyPwd", L""));
    Json::Value members(Json::objectValue);
    members[L"EnableProxy"] = JsonGetBool(proxyCfg, L"UseProxyServer", false);
    // The server record goes in whether or not the proxy is enabled; EnableProxy alone carries
    // that choice.
    members[L"ProxyServer"] = std::move(server);
    return members;
}

Json::Value CompleteLoginRequest(const Json::Value& request)
{
    // A null or non-object request becomes an empty object, so the member accesses below are valid
    // and the account comes wholly from the tree.
    Json::Value completed = request.isObject() ? request : Json::Value(Json::objectValue);
    const std::wstring quote = QuoteTree;
    if (!HasText(completed, L"Username")) completed[L"Username"] = GetJPathString(quote + L"QuoteLoginID", L"");
    if (!HasText(completed, L"Password")) completed[L"Password"] = GetJPathString(quote + L"QuoteLoginPwd", L"");
    if (LacksValue(completed, L"BrokerID")) completed[L"BrokerID"] = GetJPathInt(quote + L"QuoteBrokerID", 0);
    const std::wstring product = ProductTree;
    completed[L"SoftwareID"] = GetJPathInt(product + L"SoftwareID", 0);
    completed[L"SoftwareVersion"] = GetJPathInt(product + L"SoftwareVersion", 0);
    completed[L"RetryConnectTimes"] = ReconnectCounter();
    const Json::Value proxy = ProxyRequestMembers(ReadProxyCfg());
    completed[L"EnableProxy"] = proxy[L"EnableProxy"];
    completed[L"ProxyServer"] = proxy[L"ProxyServer"];
    return completed;
}

}  // namespace Veko::Login
