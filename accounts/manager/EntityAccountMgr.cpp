#include "manager/EntityAccountMgr.h"

#include <utility>
#include <vector>

#include "common/AccountMessages.h"
#include "common/EAccountID.h"
#include "entity/BaseEntityAccount.h"
#include "manager/AccountKinds.h"
#include "manager/ExchangeMgr.h"
#include "sdk/core/Lock.h"
#include "sdk/json/value_hash.h"

namespace Veko::Account {

namespace {

using Guard = Utility::LockT<Utility::RecMutex>;

// The folder part of "796" the trade-middleware table is read from.
constexpr std::size_t MaxConfigFolderLength = 1023;
constexpr std::int32_t DefaultAccountLogId = 1000;
// The platform-information request sent at creation.
constexpr int PlatformInfoFunction = 10100;

// A string or number member as its text; missing (or an object or array, which have no such
// text) the empty text.
std::wstring LoginText(const Json::Value& login, const wchar_t* name)
{
    const Json::Value& member = login[name];
    if (!member.isNull() && !member.isArray() && !member.isObject()) return member.asString();
    return {};
}

// An integer member that fits an int; a real, even a whole one, is not.
bool IsWholeNumber(const Json::Value& value)
{
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

// A member that is missing or not a string reads as the empty text.
std::wstring StringMember(const Json::Value& id, const wchar_t* name)
{
    const Json::Value& member = id[name];
    return member.isString() ? member.asString() : std::wstring();
}

// Alike for ids the map holds as one key: a container by its members' values in order (equal ids
// have the same names too), a real by nothing, since the map's order takes a NaN as equal to
// every real.
std::uint64_t IdHash(const Json::Value& id)
{
    if (id.isArray() || id.isObject()) {
        std::uint64_t h = Json::hashOf(id);
        for (const Json::Value& member : id) h = (h ^ IdHash(member)) * 0x9E3779B97F4A7C15u;
        return h ^ (h >> 31);
    }
    return id.type() == Json::realValue ? 0x5A17u : Json::hashOf(id);
}

}  // namespace

EntityAccountMgr::EntityAccountMgr() : ServiceInterface(ServiceName, ServiceVersion) {}

bool EntityAccountMgr::RebindEntityAccount(Utility::Handle<Interface::EntityAccountI> account)
{
    const auto filed = AccountHandle::DynamicCast(account);
    if (!filed) return false;
    Guard guard(m_userLock);
    for (auto entry = m_byUser.begin(); entry != m_byUser.end(); ++entry) {
        if (entry->second == filed) {
            m_byUser.erase(entry);
            break;
        }
    }
    m_byUser[filed->GetUserHandle()] = filed;
    return true;
}

void EntityAccountMgr::DestroyEntityAccount(const Json::Value& id)
{
    // The log-out runs before any lock is taken: it closes the library's user, which may wait
    // for a running answer that needs the user lock.
    if (const AccountHandle account = FindFiled(id)) {
        account->Logout(Json::Value());
        Guard guard(m_idLock);
        std::erase_if(m_byId, [&](const auto& entry) { return entry.second == account; });
        IndexIds();
    }
    Guard guard(m_userLock);
    for (auto entry = m_byUser.begin(); entry != m_byUser.end(); ++entry) {
        if (entry->second->GetAccountID() == id) {
            m_byUser.erase(entry);
            break;
        }
    }
}

Utility::Handle<Interface::EntityAccountI> EntityAccountMgr::FindEntityAccount(const std::wstring& field67,
                                                                               const std::wstring& field249,
                                                                               const std::wstring& field879)
{
    return FindByKeyFields(field67, field249, field879);
}

bool EntityAccountMgr::HasEntityAccount(const std::wstring& field67, const std::wstring& field249,
                                        const std::wstring& field879)
{
    return bool(FindByKeyFields(field67, field249, field879));
}

EntityAccountMgr::AccountHandle EntityAccountMgr::FindByKeyFields(const std::wstring& field67,
                                                                  const std::wstring& field249,
                                                                  const std::wstring& field879)
{
    Guard guard(m_idLock);
    for (const auto& [id, account] : m_byId) {
        if (StringMember(id, L"67") == field67 && StringMember(id, L"249") == field249 &&
            StringMember(id, L"879") == field879)
            return account;
    }
    return {};
}

Utility::Handle<Interface::EntityAccountI> EntityAccountMgr::GetEntityAccount(const Json::Value& id)
{
    return FindFiled(id);
}

EntityAccountMgr::AccountHandle EntityAccountMgr::FindFiled(const Json::Value& id)
{
    Guard guard(m_idLock);
    const auto [first, last] = m_idIndex.equal_range(IdHash(id));
    if (first == last) return {};
    for (auto entry = first; entry != last; ++entry)
        if (entry->second->first == id) return entry->second->second;
    // Held as one key by the map's order without being equal (a NaN member): the map decides.
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? AccountHandle() : found->second;
}

void EntityAccountMgr::IndexIds()
{
    m_idIndex.clear();
    for (auto entry = m_byId.cbegin(); entry != m_byId.cend(); ++entry) m_idIndex.emplace(IdHash(entry->first), entry);
}

std::set<Json::Value> EntityAccountMgr::GetEntityAccountIDs()
{
    std::set<Json::Value> ids;
    Guard guard(m_idLock);
    for (const auto& [id, account] : m_byId) ids.insert(account->GetAccountID());
    return ids;
}

std::set<std::wstring> EntityAccountMgr::GetExchangeList(std::int32_t market)
{
    return ExchangeMgr::Instance().GetExchangeList(market);
}

// The account's own steps go by other names in the manager's description: SetLogger is
// SetLogTarget, SetLoginRecord SetKeyRecord, SetOptions with ApplyCreationOptions SetLoginInfo;
// Config::Find is FindTradeApiDll and IsEAccountID IsEntityAccountID.
Utility::Handle<Interface::EntityAccountI> EntityAccountMgr::CreateEntityAccount(const Json::Value& login,
                                                                                 const Json::Value& id)
{
    if (!login.isObject()) return {};
    const Json::Value& kind = login[L"67"];
    if (kind.isNull()) return {};
    const std::wstring configFolder = LoginText(login, L"796");

    Guard guard(m_idLock);
    m_platforms.Load(configFolder.substr(0, MaxConfigFolderLength));
    const Json::Value accountId = IsEAccountID(id) ? id : NewEAccountID();
    if (const AccountHandle filed = FindFiled(accountId)) return filed;
    const std::wstring library = ChooseTradeApiDll(LoginText(login, L"795"));

    const Utility::Handle<BaseEntityAccount> account = MakeEntityAccountOfKind(AccountKindNumber(kind));
    if (!account) return {};
    const Json::Value& logId = login[L"LogID"];
    const Json::Value& logPath = login[L"LogPath"];
    const std::wstring logPathText = logPath.isString() ? logPath.asString() : std::wstring();
    account->SetLogger(IsWholeNumber(logId) ? logId.asInt() : DefaultAccountLogId, logPathText);

    Json::Value keyRecord(Json::objectValue);
    for (const wchar_t* key : { L"795", L"796", L"67" }) keyRecord[key] = login[key];
    account->SetLoginRecord(keyRecord);
    account->GetTradeApi().Init(library, configFolder);
    account->SetOptions(login);
    account->ApplyCreationOptions(login);

    const Json::Value& userConfig = login[L"MidwareUserCfg"];
    Json::Value platformInfo = userConfig.isObject() ? userConfig : Json::Value(Json::objectValue);
    platformInfo[L"992"] = L"1";
    platformInfo[L"993"] = logPathText;
    Json::Value records(Json::arrayValue);
    records.append(Json::Value());
    records.append(std::move(platformInfo));
    account->SetOption(L"PlatformInfo", records);
    account->Request(Json::Value(PlatformInfoFunction), records, Json::Value());

    AddEntityAccount(Utility::Handle<Interface::EntityAccountI>(account.get()), accountId);
    return Utility::Handle<Interface::EntityAccountI>(account.get());
}

std::wstring EntityAccountMgr::ChooseTradeApiDll(const std::wstring& platformType)
{
    std::wstring library;
    Guard guard(m_idLock);
    if (m_platforms.Find(platformType, library)) return library;
    if (FindBuiltInTradeApiDll(platformType, library)) return library;
    return DefaultTradeApiDll;
}

void EntityAccountMgr::AddEntityAccount(Utility::Handle<Interface::EntityAccountI> account, const Json::Value& id)
{
    const auto filed = AccountHandle::DynamicCast(account);
    if (!filed || !IsEAccountID(id)) return;
    const std::int32_t user = filed->GetUserHandle();
    {
        Guard idGuard(m_idLock);
        m_byId[id] = filed;
        IndexIds();
        Guard userGuard(m_userLock);
        m_byUser[user] = filed;
    }
    filed->AddAccountID(id);
}

int EntityAccountMgr::DispatchStepResponse(int user, int response)
{
    AccountHandle account;
    {
        Guard guard(m_userLock);
        const auto found = m_byUser.find(user);
        if (found == m_byUser.end()) return -1;
        account = found->second;
    }
    // Without the lock: the account may ask the manager, and other answers must not wait.
    return account->OnStepResponse(response);
}

void EntityAccountMgr::OnStart()
{
    AddMsg(EAccountRenamedMsg);
    AddMsg(EAccountRemovedMsg);
}

void EntityAccountMgr::OnStop()
{
    RemoveAllMsgs();
    // One log-out per id entry, made after the walk: a log-out may wait for an answer in
    // flight, and that answer may look an account up.
    std::vector<AccountHandle> entries;
    {
        Guard guard(m_idLock);
        for (const auto& [id, account] : m_byId) entries.push_back(account);
    }
    for (const auto& account : entries) account->Logout(Json::Value());
}

void EntityAccountMgr::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == EAccountRenamedMsg)
        OnRenamed(payload);
    else if (msgId == EAccountRemovedMsg)
        OnRemoved(payload);
}

void EntityAccountMgr::OnRenamed(const Json::Value& payload)
{
    if (!payload.isObject()) return;
    const Json::Value& newId = payload[L"NewAccountID"];
    if (!IsEAccountID(newId)) return;
    const Json::Value& oldId = payload[L"AccountID"];
    Guard guard(m_idLock);
    const auto found = m_byId.find(oldId);
    if (found == m_byId.end()) return;
    AccountHandle account = std::move(found->second);
    m_byId.erase(found);
    m_byId[newId] = std::move(account);
    IndexIds();
}

void EntityAccountMgr::OnRemoved(const Json::Value& payload)
{
    if (!payload.isObject()) return;
    const Json::Value& id = payload[L"AccountID"];
    if (!IsEAccountID(id)) return;
    Guard guard(m_idLock);
    m_byId.erase(id);
    IndexIds();
}

}  // namespace Veko::Account
