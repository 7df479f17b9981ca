#include "store/AccountStore.h"

#include "sdk/codec/ProtectedText.h"
#include "sdk/util/JsonGetters.h"

namespace zrcloud {
namespace {

constexpr const wchar_t* kSecrets[] = { L"token", L"rtoken" };

// Each account entry's tokens opened (`open`) or sealed.
Json::Value WithTokens(Json::Value broker, bool open)
{
    Json::Value& accounts = broker[L"Accounts"];
    if (!accounts.isArray()) return broker;
    for (Json::Value& account : accounts) {
        if (!account.isObject()) continue;
        for (const wchar_t* name : kSecrets) {
            const std::wstring value = JsonGetWString(account, name, L"");
            if (!account.isMember(name)) continue;
            account[name] = open ? Veko::Utility::UnprotectText(value) : Veko::Utility::ProtectText(value);
        }
    }
    return broker;
}

}  // namespace

StoredAccounts ReadAccountStore(const Json::Value& root, const BrokerConfig& configOf)
{
    StoredAccounts stored;
    stored.autoLogin = JsonGetBool(root, L"AutoLogin", false);
    stored.addToHistory = JsonGetBool(root, L"AddToHistory", false);
    const Json::Value last = JsonGetValue(root, L"LastLogin", Json::Value());
    std::wstring brokerId = JsonGetWString(last, L"CloudBrokerID", L"");
    if (brokerId.empty()) brokerId = JsonGetWString(JsonGetValue(last, L"CloudCfg", Json::Value()), L"CloudBrokerID", L"");
    if (configOf && !brokerId.empty()) stored.lastCfg = configOf(brokerId);
    const std::wstring loginName = JsonGetWString(last, L"loginName", L"");
    const Json::Value users = JsonGetValue(root, L"Users", Json::Value());
    if (!users.isArray()) return stored;
    for (const Json::Value& element : users) {
        const std::wstring id = JsonGetWString(element, L"CloudBrokerID", L"");
        if (id.empty()) continue;
        const Json::Value broker = WithTokens(element, true);
        if (stored.lastLoginUser.isNull() && !brokerId.empty() && !loginName.empty() && id == brokerId) {
            const Json::Value accounts = JsonGetValue(broker, L"Accounts", Json::Value());
            for (const Json::Value& account : accounts) {
                if (JsonGetWString(account, L"loginName", L"") != loginName) continue;
                stored.lastLoginUser = account;
                stored.lastLoginUser[L"AutoLogin"] = JsonGetBool(last, L"AutoLogin", true);
                break;
            }
        }
        stored.brokers[id] = broker;
    }
    return stored;
}

Json::Value AccountStoreRoot(const AccountsToSave& accounts)
{
    Json::Value root(Json::objectValue);
    root[L"Users"] = Json::Value(Json::arrayValue);
    for (const auto& [id, broker] : accounts.brokers) root[L"Users"].append(WithTokens(broker, false));
    root[L"LastLogin"][L"CloudBrokerID"] = accounts.cloudBrokerId;
    root[L"LastLogin"][L"loginName"] = accounts.loginName;
    root[L"AutoLogin"] = accounts.loggedIn;
    root[L"AddToHistory"] = true;
    return root;
}

}  // namespace zrcloud
