#include "servermgr/ServerManageSvc.h"

#include <ctime>

#include "platform/crt.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "servermgr/ProxySettings.h"
#include "servermgr/ServerListFiles.h"
#include "servermgr/ServerListPassPhrase.h"

namespace Veko::Platform {

namespace {

constexpr int KindNotFound = -1;
constexpr int KindWrong = -2;

std::wstring CfgFile(const wchar_t* name) { return GetCfgFolder() + L"/" + name; }
std::wstring ScoresPath() { return CfgFile(L"SvrDynInfo.xml"); }

template <class Store>
std::shared_ptr<Store> ProcessStoreOrOwn()
{
    auto store = Store::Instance();
    return store ? store : std::make_shared<Store>();
}

// A group or server found: 0 with its JSON in out; -1 when none was.
template <class Record>
std::int32_t Answer(const Record* found, Json::Value& out)
{
    if (!found) return KindNotFound;
    out = found->ToJson();
    return 0;
}

Utility::Handle<Interface::TimeServiceI> FindTimeService()
{
    return Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
}

}  // namespace

ServerManageSvc::ServerManageSvc()
    : ServerManageSvc(ProcessStoreOrOwn<ServerRegistry>(), ProcessStoreOrOwn<ServerChoice>(), DefaultSpeedTestHooks())
{
}

ServerManageSvc::ServerManageSvc(std::shared_ptr<ServerRegistry> registry, std::shared_ptr<ServerChoice> choice,
                                 SpeedTestHooks hooks)
    : ServiceInterface(ServiceName, 1), m_registry(std::move(registry)), m_choice(std::move(choice)),
      m_hooks(std::move(hooks))
{
}

ServerManageSvc::~ServerManageSvc() { DetachHandler(); }

void ServerManageSvc::OnStart()
{
    m_choice->Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    {
        std::lock_guard lock(m_timerLock);
        m_timerId = Json::Value();
    }
    LoadServerLists();
    if (m_msgHandler) m_msgHandler->AddMsg(Interface::MsgTimerFired);

    const auto timeService = FindTimeService();
    if (!timeService) return;
    Json::Value options(Json::objectValue);
    options[L"DueTime"] = 5000;
    options[L"Period"] = 5000;
    const Json::Value timerId = timeService->CreateTimer(options);
    {
        std::lock_guard lock(m_timerLock);
        m_timerId = timerId;
    }
    timeService->StartTimer(timerId);
}

void ServerManageSvc::OnStop()
{
    Json::Value timerId;
    {
        std::lock_guard lock(m_timerLock);
        timerId = m_timerId;
    }
    if (!timerId.isNull()) {
        if (const auto timeService = FindTimeService()) {
            timeService->DeleteTimer(timerId);
            std::lock_guard lock(m_timerLock);
            m_timerId = Json::Value();
        }
    }
    if (m_msgHandler) m_msgHandler->RemoveMsg(Interface::MsgTimerFired);
}

void ServerManageSvc::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Interface::MsgTimerFired) return;
    {
        std::lock_guard lock(m_timerLock);
        if (m_timerId.isNull() || !payload.isObject() || payload[L"TimerID"] != m_timerId) return;
    }
    RunSpeedTest();
    LoadServerScores();
}

std::int32_t ServerManageSvc::LoadServerLists()
{
    const bool encrypted =
        GetJPathInt(L"jpath://KRLP/Veko/Product/Info/SoftwareID", 0) == EncryptedListsSoftwareID;
    // A setting whose default is the edition's built-in phrase, so shipped lists stay readable.
    const std::wstring passPhrase =
        encrypted ? ClientIniFiles::Instance()->GetString(ClientIniFile::Server, L"ServerList", L"PassPhrase",
                                                          ServerListPassPhrase)
                  : std::wstring();

    SvrGroupMap groups;
    // Only the public list is limited to the permitted clusters.
    const auto permitted =
        ClientIniFiles::Instance()->GetStringList(L"PublicCRTDS", L"ClusterID", L"", L",");
    MergeGroups(groups, ReadServerListFile(CfgFile(L"PublicCRTDS.xml"), passPhrase), permitted);
    MergeGroups(groups, ReadServerListFile(CfgFile(L"PrivateCRTDS.xml"), passPhrase), {});

    auto lists = std::make_shared<ServerLists>(std::move(groups));
    lists->ApplyScores(ReadScoresFile(ScoresPath()));
    return m_registry->Install(std::move(lists));
}

Json::Value ServerManageSvc::GetServerList(std::int32_t svcType)
{
    Json::Value list(Json::arrayValue);
    const auto lists = m_registry->Lists();
    for (const SvrGroup* group : lists->GetGroupsOfKind(svcType))
        if (!group->servers.empty()) list.append(group->ToJson());
    return list;
}

std::int32_t ServerManageSvc::GetServerGroup(const std::wstring& identity, Json::Value& out)
{
    return Answer(m_registry->Lists()->FindGroupOfServer(identity), out);
}

std::int32_t ServerManageSvc::LoadServerScores()
{
    m_registry->LoadScores(ScoresPath());
    return 0;
}

std::int32_t ServerManageSvc::SetServerScore(const std::wstring& identity, std::int32_t score)
{
    const auto lists = m_registry->Lists();
    CloudSvr* server = lists->Find(identity);
    if (!server) return KindNotFound;
    server->Score = score;
    return SaveServerScores();
}

std::int32_t ServerManageSvc::SaveServerScores() { return m_registry->SaveScores(ScoresPath()); }

std::int32_t ServerManageSvc::AnswerQuoteServer(const CloudSvr* server, Json::Value& out)
{
    if (server && !dynamic_cast<const RTDataSvr*>(server)) return KindWrong;
    return Answer(server, out);
}

TravelCostWeights ServerManageSvc::ReadWeights()
{
    const auto ini = ClientIniFiles::Instance();
    const auto weight = [&](const wchar_t* key, const wchar_t* defaultText) {
        return _wtof(ini->GetCachedRosterString(L"TravelCost", key, defaultText).c_str());
    };
    return { weight(L"ClusterLeavingFee", L"500"), weight(L"ClusterRoamingFee", L"500"),
             weight(L"ISPRoamingFee", L"100000") };
}

CloudSvr* ServerManageSvc::PickServer(const ServerLists& lists, const CloudSvr* from)
{
    return m_choice->PickServer(lists, from, ReadWeights());
}

std::int32_t ServerManageSvc::GetRTDataServer(const std::wstring& identity, Json::Value& out)
{
    const auto lists = m_registry->Lists();
    CloudSvr* server = lists->Find(identity);
    if (!server) server = PickServer(*lists, nullptr);
    return AnswerQuoteServer(server, out);
}

std::int32_t ServerManageSvc::GetNextRTDataServer(const std::wstring& identity, Json::Value& out)
{
    const auto lists = m_registry->Lists();
    return AnswerQuoteServer(PickServer(*lists, lists->Find(identity)), out);
}

std::int32_t ServerManageSvc::GetServers(Json::Value& out)
{
    const auto lists = m_registry->Lists();
    if (lists->Index().empty()) return KindNotFound;
    if (!out.isArray()) out = Json::Value(Json::arrayValue);
    for (const auto& [identity, server] : lists->Index()) out.append(server->ToJson());
    return 0;
}

std::int32_t ServerManageSvc::ResetServerScores()
{
    const auto lists = m_registry->Lists();
    for (const auto& [identity, server] : lists->Index()) server->Score = 0;
    return SaveServerScores();
}

std::int32_t ServerManageSvc::GetCloudServer(const std::wstring& identity, Json::Value& out)
{
    return Answer<CloudSvr>(m_registry->Lists()->Find(identity), out);
}

bool ServerManageSvc::RunSpeedTest() { return RunSpeedTestSchedule(*ClientIniFiles::Instance(), *m_choice, m_hooks); }

std::int32_t ServerManageSvc::GetCurrentRTDataServer(Json::Value& out)
{
    const std::wstring current = ClientIniFiles::Instance()->GetString(ClientIniFile::Server, L"Quote", L"CurSvr", L"");
    const auto lists = m_registry->Lists();
    const CloudSvr* server = lists->Find(current);
    return AnswerQuoteServer(server, out) == 0 ? 0 : KindNotFound;
}

std::int32_t ServerManageSvc::ReportServerFailure(const std::wstring& identity, std::int32_t kind)
{
    if (identity.empty()) return 0;
    const auto lists = m_registry->Lists();
    CloudSvr* server = lists->Find(identity);
    if (!server) return KindNotFound;
    if (kind < 1 || kind > 3) return KindWrong;
    server->Score = 0;
    SaveServerScores();
    return 0;
}

std::int32_t ServerManageSvc::SelectServer(const std::wstring& identity)
{
    if (identity.empty()) return KindWrong;
    const auto lists = m_registry->Lists();
    if (!dynamic_cast<const RTDataSvr*>(lists->Find(identity))) return KindNotFound;
    ClientIniFiles::Instance()->SetString(L"Quote", L"CurSvr", identity);
    return 0;
}

Json::Value ServerManageSvc::GetProxySettings() { return ReadProxySettings(*ClientIniFiles::Instance()); }

void ServerManageSvc::SetProxySettings(const Json::Value& settings)
{
    if (WriteProxySettings(*ClientIniFiles::Instance(), settings)) return;
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, L"代理服务器密码无法加密保存，保留原来的密码", L"", L"ServerManage");
}

void ServerManageSvc::SetBackupServerCount(std::int32_t count)
{
    const int value =
        count >= 0 ? ClientIniFiles::Instance()->GetInt(ClientIniFile::Server, L"Option", L"BackupServerCount", 5)
                   : count;
    m_registry->BackupServerCount.exchange(value);
}

std::int32_t ServerManageSvc::GetBackupServerCount() { return m_registry->BackupServerCount.load(); }

void ServerManageSvc::DecreaseBackupServerCount(std::int32_t n)
{
    if (n > 0) m_registry->BackupServerCount.fetch_sub(n);
}

}  // namespace Veko::Platform
