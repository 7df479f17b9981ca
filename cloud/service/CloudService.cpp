#include "service/CloudService.h"
#include "service/MemberText.h"

#include "platform/paths.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"
#include "store/AccountStore.h"
#include "store/StoreFiles.h"
#include "thread/CloudThread.h"

namespace Veko::Service {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;
using Interface::CloudRequest;

using zrcloud::MemberText;

Utility::Handle<Interface::SeatCfgSvcI> SeatService()
{
    return Kernel::GetNamedService<Interface::SeatCfgSvcI, L"SeatCfgSvc">();
}

// An account entry of the broker table from a login user's members.
Json::Value AccountEntry(const Json::Value& user)
{
    Json::Value entry(Json::objectValue);
    for (const wchar_t* name : { L"rtoken", L"token", L"userId", L"loginName", L"LastPrivateMsgID", L"SeatGroup" })
        entry[name] = MemberText(user, name);
    return entry;
}

}  // namespace

CloudService::CloudService(zrcloud::MessageStore::Clock now)
    : ServiceInterface(L"Veko.Platform.Service.CloudService", 1), m_messages(std::move(now))
{
}

CloudService::~CloudService()
{
    if (m_thread) m_thread->Stop();
}

// ---- start and stop ---------------------------------------------------------------------------

void CloudService::OnStart()
{
    Lock lock(m_lock);
    LoadAccounts();
    {
        Lock queue(m_queueLock);
        if (!m_thread) {
            m_sink = std::make_unique<zrcloud::CloudThread>(*this, zrcloud::CloudThread::InstalledAuthority());
            m_thread = Utility::Handle<Matrix::CThread>(new Matrix::CThread());
            m_thread->Start(m_sink.get());
            // Requests queued before the start are taken at the first wake-up.
            if (!m_queue.empty()) m_thread->SetWakeEvent();
        }
    }
    m_messages.Load();
}

void CloudService::OnStop()
{
    {
        Lock lock(m_lock);
        SaveAccounts();
    }
    Utility::Handle<Matrix::CThread> thread;
    {
        Lock queue(m_queueLock);
        thread = m_thread;
        m_thread = {};
    }
    if (thread) thread->Stop();
    m_sink.reset();
    m_messages.Save();
}

void CloudService::LoadAccounts()
{
    m_cfg = m_loginUser = m_lastCfg = m_lastLoginUser = Json::Value();
    // Without the user manager's folder or the seat configuration nothing is read; and what was
    // never read is never written back over the file (OnStop).
    const std::wstring folder = zrcloud::StoreFolder();
    const auto seats = SeatService();
    if (folder.empty() || !seats) return;
    const Json::Value root = zrcloud::ReadStore(platform::JoinPath(folder, zrcloud::AccountStoreName),
                                                [](const Json::Value& v) { return v.isObject(); });
    zrcloud::StoredAccounts stored = zrcloud::ReadAccountStore(root, [&](const std::wstring& id) {
        Json::Value cfg;
        seats->GetCloudConfigOfBroker(cfg, id);
        return cfg;
    });
    m_messages.SetAutoLogin(stored.autoLogin);
    m_messages.SetAddToHistory(stored.addToHistory);
    m_lastCfg = stored.lastCfg;
    if (!m_lastCfg.isNull()) m_cfg = m_lastCfg;
    m_lastLoginUser = stored.lastLoginUser;
    m_brokers = std::move(stored.brokers);
    m_accountsLoaded = true;
}

void CloudService::SaveAccounts()
{
    if (!m_accountsLoaded) return;
    zrcloud::AccountsToSave accounts;
    accounts.brokers = m_brokers;
    accounts.cloudBrokerId = MemberText(m_cfg.isNull() ? m_lastCfg : m_cfg, L"CloudBrokerID");
    accounts.loginName = MemberText(m_loginUser.isNull() ? m_lastLoginUser : m_loginUser, L"loginName");
    accounts.loggedIn = !m_loginUser.isNull();
    zrcloud::WriteStore(zrcloud::StoreFolder(), zrcloud::AccountStoreName, zrcloud::AccountStoreRoot(accounts));
}

// ---- configurations and users ---------------------------------------------------------------

Json::Value CloudService::GetLastCloudConfig()
{
    Lock lock(m_lock);
    return m_lastCfg;
}

Json::Value CloudService::GetLastLoginUser()
{
    Lock lock(m_lock);
    return m_lastLoginUser;
}

bool CloudService::SetCloudConfig(const Json::Value& cfg)
{
    if (cfg.isNull()) return false;
    Lock lock(m_lock);
    m_cfg = cfg;
    const std::wstring id = MemberText(cfg, L"CloudBrokerID");
    if (id.empty()) return false;
    Json::Value& broker = m_brokers[id];
    if (!broker.isObject()) {
        broker = Json::Value(Json::objectValue);
        broker[L"CloudBrokerID"] = id;
    }
    if (!broker[L"PublicCfg"].isObject()) broker[L"PublicCfg"] = Json::Value(Json::objectValue);
    // An installation keeps its device id for a broker once it has one.
    if (MemberText(broker[L"PublicCfg"], L"UUID").empty()) broker[L"PublicCfg"][L"UUID"] = CreateGuidString();
    return true;
}

void CloudService::KeepCloudConfig(const Json::Value& cfg)
{
    Lock lock(m_lock);
    m_keptCfg = cfg;
}

void CloudService::RestoreCloudConfig()
{
    Lock lock(m_lock);
    m_cfg = m_keptCfg;
}

Json::Value CloudService::GetCloudConfig()
{
    Lock lock(m_lock);
    return m_cfg;
}

Json::Value CloudService::SetLoginUser(const Json::Value& user)
{
    Lock lock(m_lock);
    m_loginUser = user;
    const std::wstring id = MemberText(m_cfg, L"CloudBrokerID");
    if (id.empty()) return m_loginUser;
    const auto found = m_brokers.find(id);
    if (found == m_brokers.end() && !m_cfg.isNull() && !m_loginUser.isNull()) {
        Json::Value broker(Json::objectValue);
        broker[L"Accounts"].append(AccountEntry(m_loginUser));
        broker[L"CloudBrokerID"] = id;
        m_brokers[id] = broker;
    } else if (found != m_brokers.end()) {
        Json::Value& accounts = found->second[L"Accounts"];
        Json::Value* match = nullptr;
        if (accounts.isArray())
            for (Json::Value& account : accounts)
                if (MemberText(account, L"loginName") == MemberText(m_loginUser, L"loginName") &&
                    MemberText(account, L"userId") == MemberText(m_loginUser, L"userId")) {
                    match = &account;
                    break;
                }
        if (match) {
            for (const wchar_t* name : { L"rtoken", L"token", L"SeatGroup" }) (*match)[name] = MemberText(m_loginUser, name);
            // The stored id wins: the store knows which messages were taken already.
            m_loginUser[L"LastPrivateMsgID"] = MemberText(*match, L"LastPrivateMsgID");
        } else {
            accounts.append(AccountEntry(m_loginUser));
        }
    }
    if (m_loginUser.isObject()) {
        m_loginUser[L"AutoLogin"] = true;
        m_loginUser[L"AddToHistory"] = true;
    }
    return m_loginUser;
}

Json::Value CloudService::GetLoginUser()
{
    Lock lock(m_lock);
    return m_loginUser;
}

Json::Value CloudService::GetPublicCfg(const Json::Value& cfg)
{
    const std::wstring id = MemberText(cfg, L"CloudBrokerID");
    Lock lock(m_lock);
    const auto found = m_brokers.find(id);
    if (id.empty() || found == m_brokers.end()) return {};
    return JsonGetValue(found->second, L"PublicCfg", Json::Value());
}

void CloudService::SetLastPrivateMsgID(const Json::Value& cfg, const Json::Value& user, const std::wstring& msgId)
{
    if (msgId.empty()) return;
    Lock lock(m_lock);
    const auto found = m_brokers.find(MemberText(cfg, L"CloudBrokerID"));
    if (found == m_brokers.end()) return;
    Json::Value& accounts = found->second[L"Accounts"];
    if (!accounts.isArray()) return;
    for (Json::Value& account : accounts) {
        if (MemberText(account, L"loginName") != MemberText(user, L"loginName")) continue;
        if (MemberText(account, L"LastPrivateMsgID") < msgId) account[L"LastPrivateMsgID"] = msgId;
        return;
    }
}

bool CloudService::SetLastPublicMsgID(const Json::Value& cfg, const std::wstring& msgId)
{
    const std::wstring id = MemberText(cfg, L"CloudBrokerID");
    if (msgId.empty() || id.empty()) return false;
    Lock lock(m_lock);
    const auto found = m_brokers.find(id);
    if (found == m_brokers.end()) return false;
    Json::Value& broker = found->second;
    if (!broker[L"PublicCfg"].isObject()) broker[L"PublicCfg"] = Json::Value(Json::objectValue);
    broker[L"PublicCfg"][L"LastPublicMsgID"] = msgId;
    return true;
}

bool CloudService::Logout(const Json::Value& options)
{
    if (const auto sessions = Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">()) {
        if (const auto session = sessions->FindSessionByType(L"MsgSession")) {
            session->Logout(options);
            if (JsonGetBool(options, L"DestroyMsgSession", false)) sessions->DestroySession(session->GetSessionID());
        }
    }
    {
        Lock lock(m_lock);
        m_lastCfg = m_cfg;
        m_lastLoginUser = m_loginUser;
        if (m_lastLoginUser.isObject()) m_lastLoginUser[L"AutoLogin"] = false;
        m_loginUser = Json::Value();
        m_publicKey.clear();
        m_bindings.clear();
        m_bindings2.clear();
    }
    PostJsonMsg(Interface::CloudLoggedOutMsg, Json::Value());
    return true;
}

bool CloudService::IsLoggedIn()
{
    Lock lock(m_lock);
    return !m_loginUser.isNull() && !MemberText(m_loginUser, L"loginName").empty();
}

bool CloudService::IsCloudServiceEnabled(const Json::Value& account)
{
    const auto seats = SeatService();
    if (account.isNull()) {
        if (!seats) return false;
        std::vector<Json::Value> groups;
        seats->GetSeatConfigs(groups);
        return !groups.empty() && !JsonGetValue(groups.front(), L"CloudCfg", Json::Value()).isNull();
    }
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager || !seats) return true;
    const auto entity = manager->GetEntityAccount(JsonGetValue(account, L"EAccountID", Json::Value()));
    if (!entity) return true;
    const std::wstring seatGroup = MemberText(entity->GetOption(L""), L"SeatGroup");
    if (seatGroup.empty()) return false;
    Json::Value cfg;
    seats->GetSeatGroupConfig(cfg, seatGroup);
    return !cfg.isNull();
}

bool CloudService::IsCloudBrokerAccount(const std::wstring& account)
{
    if (account.empty() || !IsLoggedIn()) return false;
    const auto seats = SeatService();
    if (!seats) return false;
    std::wstring id;
    seats->GetCloudBrokerIDOfAccount(id, account);
    const std::wstring current = GetCloudBrokerID();
    return !id.empty() && id == current;
}

std::wstring CloudService::GetCloudBrokerID()
{
    Lock lock(m_lock);
    return MemberText(m_cfg, L"CloudBrokerID");
}

std::wstring CloudService::GetBuildDate()
{
    return L"2021-11-19";
}

// ---- the request queue ----------------------------------------------------------------------

std::wstring CloudService::AddRequest(const CloudRequest& request)
{
    Lock queue(m_queueLock);
    m_queue.push_back(request);
    m_queue.back().uuid = CreateGuidString();
    if (m_thread) {
        m_thread->SetWakeEvent();
        m_sink->Wake();
    }
    return m_queue.back().uuid;
}

std::vector<CloudRequest> CloudService::TakePendingRequests()
{
    Lock queue(m_queueLock);
    return std::exchange(m_queue, {});
}

bool CloudService::SetPublicKey(const std::wstring& key)
{
    Lock lock(m_lock);
    m_publicKey = key;
    return true;
}

std::wstring CloudService::GetPublicKey()
{
    Lock lock(m_lock);
    return m_publicKey;
}

// ---- the message store ----------------------------------------------------------------------

void CloudService::AddMessages(const Json::Value& messages) { m_messages.Add(messages); }
Json::Value CloudService::GetMessage(int index) { return m_messages.At(index); }
int CloudService::GetMessageCount(bool pruneExpired) { return m_messages.Count(pruneExpired); }
std::vector<Json::Value> CloudService::GetMessages() { return m_messages.All(); }
bool CloudService::RemoveMessage(const std::wstring& msgId) { return m_messages.Remove(msgId); }
bool CloudService::RemoveMessageAt(int index) { return m_messages.RemoveAt(index); }
void CloudService::SaveMessages() { m_messages.Save(); }
void CloudService::LoadMessages() { m_messages.Load(); }
void CloudService::SetAddToHistory(bool add) { m_messages.SetAddToHistory(add); }
bool CloudService::GetAddToHistory() { return m_messages.GetAddToHistory(); }
void CloudService::SetAutoLogin(bool autoLogin) { m_messages.SetAutoLogin(autoLogin); }
bool CloudService::GetAutoLogin() { return m_messages.GetAutoLogin(); }

}  // namespace Veko::Service
