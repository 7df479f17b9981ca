#include "component/ThisComponent.h"

#include <exception>
#include <vector>

#include "app/CloudCalls.h"
#include "app/CloudForm.h"
#include "app/ZRCloudApp.h"
#include "instruct/InstructProvider.h"
#include "messages/MsgPumpProvider.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonConvert.h"
#include "service/CloudService.h"
#include "service/MemberText.h"
#include "thread/CloudResult.h"

namespace zrcloud {

namespace {

using Veko::Utility::Handle;
using Lock = Veko::Utility::LockT<Veko::Utility::RecMutex>;
namespace Interface = Veko::Interface;

constexpr const wchar_t* kClientEdition = L"jpath://KRLP/Veko/Product/Info/ClientEdition";
// U+200B ZERO WIDTH SPACE in UTF-8: the mark of a token login's password.
constexpr const char kTokenMark[] = "\xE2\x80\x8B";

enum CloudKind { TokenLogin = 0, Registered = 5, BoundAccountsOfUser = 10, BoundAccountsOfAccount = 9 };

void Log(const std::wstring& text, const std::wstring& detail = {}, const wchar_t* module = L"ZRCloud")
{
    LogSystem(text, detail, module);
}

void RunLater(const wchar_t* name) { RunInstruction(name, true); }

bool Succeeded(const Json::Value& content, const wchar_t* member = L"code")
{
    return MemberText(content, member) == L"0";
}

// A whole number's decimal text; empty for anything else.
std::wstring WholeNumberText(const Json::Value& value)
{
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    if (value.isUInt64()) return std::to_wstring(value.asUInt64());
    return {};
}

Interface::CloudRequest Request(int method, const std::wstring& url, int msgId)
{
    Interface::CloudRequest request;
    request.method = method;
    request.url = platform::WideToAnsi(url);
    request.msgId = msgId;
    return request;
}

// Runs a handler; what escapes it is logged and goes no further.
template <class Body>
void Guarded(const wchar_t* what, Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        Log(std::wstring(what) + L": " + platform::Utf8ToWide(e.what()));
    } catch (...) {
        Log(std::wstring(what) + L": failed");
    }
}

}  // namespace

ThisComponent::ThisComponent(Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

ThisComponent::~ThisComponent() = default;

bool ThisComponent::Start()
{
    if (const auto registry = GetAPIMgr()) {
        m_service = Handle<Veko::Service::CloudService>(new Veko::Service::CloudService());
        registry->RegisterAPI(m_service);
        m_service->OnStart();
    }
    if (const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) {
        m_instructions = Handle<InstructProvider>(new InstructProvider());
        instructions->RegisterProvider(m_instructions, {});
    }
    if (const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        m_pumpProvider = Handle<MsgPumpProvider>(new MsgPumpProvider());
        windows->RegisterProvider(m_pumpProvider);
    }
    for (const std::uint32_t id :
         { Interface::CloudHttpResultMsg, FrameStartedMsg, TradeLoggedInMsg, Interface::CloudLoggedInMsg })
        AddMsg(id);
    AddHPMsg(Interface::MsgSessionStatus);
    return true;
}

bool ThisComponent::Stop()
{
    RemoveAllMsgs();
    if (const auto registry = GetAPIMgr(); registry && m_service) {
        registry->UnregisterAPI(m_service);
        m_service->OnStop();
    }
    m_service = {};
    if (const auto instructions = Veko::Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
        instructions && m_instructions)
        instructions->UnregisterProvider(m_instructions, {});
    m_instructions = {};
    if (const auto windows = Veko::Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
        windows && m_pumpProvider)
        windows->UnregisterProvider(m_pumpProvider);
    m_pumpProvider = {};
    return true;
}

Json::Value ThisComponent::LoginUser()
{
    Lock lock(m_lock);
    return m_loginUser;
}

std::size_t ThisComponent::PendingBindingQueries()
{
    Lock lock(m_lock);
    return m_pendingQueries.size();
}

// ---- the push session ---------------------------------------------------------------------------

bool ThisComponent::StartPushSession()
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return false;
    Json::Value user = cloud->GetLoginUser();
    if (user.isNull()) user = cloud->GetLastLoginUser();
    Json::Value cfg = cloud->GetCloudConfig();
    if (cfg.isNull()) {
        if (const auto seats = Veko::Kernel::GetNamedService<Interface::SeatCfgSvcI, L"SeatCfgSvc">()) {
            std::vector<Json::Value> groups;
            seats->GetSeatConfigs(groups);
            if (!groups.empty() && groups.front().isObject()) cfg = groups.front()[L"CloudCfg"];
        }
    }
    cloud->SetCloudConfig(cfg);
    cloud->KeepCloudConfig(cfg);
    {
        Lock lock(m_lock);
        m_loginUser = user;
        if (cfg.isNull()) return false;
        m_certUrl = MemberText(cfg, L"CloudCertificationURL");
        m_tradeUrl = MemberText(cfg, L"ConditionOrderURL");
    }
    const auto sessions = Veko::Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!sessions) return false;
    Handle<Interface::SessionI> session = sessions->FindSessionByType(L"MsgSession");
    if (session) {
        session->Logout(Json::Value());
    } else {
        Json::Value type(Json::objectValue);
        type[L"SessionType"] = L"MsgSession";
        session = sessions->CreateSession(type);
    }
    if (!session) return false;
    const Json::Value pub = cloud->GetPublicCfg(cfg);
    Json::Value parameters = user.isObject() ? user : Json::Value(Json::objectValue);
    const int port = JsonGetInt(cfg, L"CloudMsgSvcPort", 0);
    parameters[L"EnableProxy"] = false;
    parameters[L"Address"] = MemberText(cfg, L"CloudMsgSvcAddr");
    parameters[L"Port"] = port;
    // The push port is not configured apart.
    parameters[L"PushPort"] = port;
    parameters[L"EnableRelogin"] = true;
    parameters[L"RetryConnectTimes"] = 10;
    parameters[L"BrokerID"] = MemberText(cfg, L"CloudBrokerID");
    parameters[L"UUID"] = MemberText(pub, L"UUID");
    parameters[L"LastPublicMsgID"] = MemberText(pub, L"LastPublicMsgID");
    Log(LoggedText(parameters), L"", L"ZRCloudDlg");
    session->Login(parameters);
    return true;
}

// ---- messages -------------------------------------------------------------------------------

void ThisComponent::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    Guarded(L"ThisComponent::OnVekoNotify", [&] {
        if (msgId == FrameStartedMsg) OnFrameStarted();
        else if (msgId == Interface::CloudLoggedInMsg) OnCloudLoggedIn();
        else if (msgId == TradeLoggedInMsg) OnTradeLoggedIn(payload);
        else if (msgId == Interface::CloudHttpResultMsg) OnHttpResult(payload);
    });
}

void ThisComponent::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != Interface::MsgSessionStatus || !data) return;
    const auto* record = static_cast<const Interface::SessionStatusRecord*>(data);
    Guarded(L"ThisComponent::OnHPMsg", [&] { OnSessionStatus(record->sessionId, record->newState); });
}

void ThisComponent::OnFrameStarted()
{
    RunLater(L"StartMsgReceiveSvc");
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    Json::Value cfg0;
    if (cloud) {
        Lock lock(m_lock);
        m_loginUser = cloud->GetLastLoginUser();
        cfg0 = cloud->GetLastCloudConfig();
        cloud->KeepCloudConfig(cfg0);
    }
    const int edition = GetJPathInt(kClientEdition, 0);
    if (edition == 0 || !LoginUser().isNull()) {
        StartPushSession();
        if (cloud) cfg0 = cloud->GetCloudConfig();
    }
    const Json::Value user = LoginUser();
    if (!cloud || user.isNull() || !cloud->GetAutoLogin()) return;
    const std::wstring url = MemberText(cfg0, L"CloudCertificationURL");
    const std::wstring rtoken = MemberText(user, L"rtoken");
    if (!rtoken.empty()) {
        Interface::CloudRequest request = Request(1, url + L"//login", TokenLogin);
        request.body = CloudForm(MemberText(user, L"loginName"))
                           .AddBytes("pwd", kTokenMark + platform::WideToAnsi(rtoken))
                           .Tail(cloud->GetCloudBrokerID())
                           .Body();
        // Filed under the lock: an answer that comes at once finds its uuid.
        Lock lock(m_lock);
        m_tokenLogin = cloud->AddRequest(request);
    }
    Log(L"云服务token登录地址:" + url);
}

void ThisComponent::OnCloudLoggedIn()
{
    StartPushSession();
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    std::wstring tradeUrl;
    Json::Value mobile(Json::objectValue);
    {
        Lock lock(m_lock);
        tradeUrl = m_tradeUrl;
        mobile[L"mobile"] = MemberText(m_loginUser, L"loginName");
    }
    Interface::CloudRequest request = Request(3, cloud->MakeRequestURL(tradeUrl, L"Register", Json::Value()), Registered);
    request.headers = cloud->AddJsonHeaders(L"");
    request.body = platform::WideToAnsi(mobile.toFastString());
    cloud->AddRequest(request);
}

void ThisComponent::QueryAccountBindings(const Json::Value& key)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    const Json::Value query = BoundAccountsQuery(key);
    Lock lock(m_lock);
    Interface::CloudRequest request =
        Request(2, cloud->MakeRequestURL(m_tradeUrl, L"QueryBoundAccounts", query), BoundAccountsOfAccount);
    request.headers = cloud->AddJsonHeaders(L"");
    // Filed under the lock: an answer that comes at once finds its query.
    m_pendingQueries[cloud->AddRequest(request)] = query;
}

void ThisComponent::OnTradeLoggedIn(const Json::Value& payload)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud || !cloud->IsLoggedIn()) return;
    QueryAccountBindings(payload.isObject() ? payload[L"EAccountID"] : Json::Value());
}

void ThisComponent::OnHttpResult(const Json::Value& payload)
{
    if (CZRCloudApp::Instance().GetOpenLoginDlgWnd()) return;
    const Json::Value content = ParseJsonText(MemberText(payload, L"MsgContent"));
    switch (JsonGetInt(payload, L"MsgId", 0)) {
    case TokenLogin:
        // Only the answer to this component's own token login: the login dialog's answers come
        // on the centre too, and may come after the dialog no longer counts as open.
        if (TakeTokenLogin(MemberText(payload, L"Uuid"))) OnTokenLogin(content);
        break;
    case Registered: OnRegistered(content); break;
    case BoundAccountsOfUser: OnBindings(content); break;
    case BoundAccountsOfAccount: OnAccountBindings(MemberText(payload, L"Uuid"), content); break;
    default: break;
    }
}

bool ThisComponent::TakeTokenLogin(const std::wstring& uuid)
{
    Lock lock(m_lock);
    if (uuid.empty() || uuid != m_tokenLogin) return false;
    m_tokenLogin.clear();
    return true;
}

void ThisComponent::OnTokenLogin(const Json::Value& content)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    const Json::Value answer = content.isObject() ? content[L"loginUser"] : Json::Value();
    if (JsonGetWString(answer, L"returnFlag", L"-1") != L"0") {
        cloud->SetLoginUser(Json::Value());
        Log(L"云交易服务token登录失败", LoggedText(content));
        RunLater(L"RequireManualReloginCloud");
        return;
    }
    std::wstring tradeUrl;
    Json::Value user;
    {
        Lock lock(m_lock);
        user = m_loginUser.isObject() ? m_loginUser : Json::Value(Json::objectValue);
        tradeUrl = m_tradeUrl;
    }
    user[L"rtoken"] = MemberText(answer, L"rtoken");
    user[L"token"] = MemberText(answer, L"token");
    cloud->SetLoginUser(user);
    Log(L"云服务token登录成功:" + tradeUrl, LoggedText(content));
    PostJsonMsg(Interface::CloudLoggedInMsg, Json::Value());
}

void ThisComponent::OnRegistered(const Json::Value& content)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    Log(L"云交易服务token登录", LoggedText(content));
    if (!Succeeded(content)) return;
    cloud->SetPublicKey(MemberText(content, L"publicKey"));
    std::wstring tradeUrl;
    {
        Lock lock(m_lock);
        tradeUrl = m_tradeUrl;
    }
    Interface::CloudRequest request =
        Request(2, cloud->MakeRequestURL(tradeUrl, L"QueryBoundAccounts", Json::Value()), BoundAccountsOfUser);
    request.headers = cloud->AddJsonHeaders(L"");
    cloud->AddRequest(request);
}

void ThisComponent::OnBindings(const Json::Value& content)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud || !Succeeded(content)) return;
    cloud->UpdateBindingList(content[L"result"]);
    PostJsonMsg(Interface::CloudBindingsUpdatedMsg, Json::Value());
    {
        Lock lock(m_lock);
        m_pendingQueries.clear();
    }
    const auto manager = Veko::Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) return;
    for (const Json::Value& key : manager->GetEntityAccountIDs()) QueryAccountBindings(key);
}

void ThisComponent::OnAccountBindings(const std::wstring& uuid, const Json::Value& content)
{
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    Json::Value query;
    {
        Lock lock(m_lock);
        const auto found = m_pendingQueries.find(uuid);
        if (found == m_pendingQueries.end()) return;
        query = found->second;
        m_pendingQueries.erase(found);
    }
    if (!cloud || !Succeeded(content)) return;
    const Json::Value& result = content[L"result"];
    if (result.isArray() && result.size() > 0) {
        // A first binding whose id is no whole number is left alone: there is nothing to file it under.
        Json::Value binding = result[0u];
        const std::wstring bindId = binding.isObject() ? WholeNumberText(binding[L"bindID"]) : std::wstring();
        if (bindId.empty()) return;
        binding[L"bindID"] = bindId;
        for (const wchar_t* name : { L"seatNum", L"accountType", L"loginType" }) binding[name] = query[name];
        cloud->BindTradeAccount(binding);
        PostJsonMsg(Interface::CloudAccountBoundMsg, binding);
    } else if ((result.isArray() || result.isObject()) && result.size() == 0) {
        cloud->RemoveBinding(cloud->FindBindingID(MemberText(query, L"loginType"), MemberText(query, L"account"),
                                                  MemberText(query, L"seatNum")));
    }
}

void ThisComponent::OnSessionStatus(const Json::Value& sessionId, int newStatus)
{
    const auto sessions = Veko::Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">();
    const auto session = sessions ? sessions->GetSession(sessionId) : Handle<Interface::SessionI>();
    if (!session || MemberText(session->GetInfoValue(L"SessionInfo"), L"SessionType") != L"MsgSession") return;
    if (newStatus == 0) {
        if (CZRCloudApp::Instance().GetOpenLoginDlgWnd()) StartPushSession();
        return;
    }
    if (newStatus != 4) return;
    const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    const Json::Value cfg = cloud->GetCloudConfig();
    if (!cfg.isNull()) cloud->KeepCloudConfig(cfg);
    else cloud->RestoreCloudConfig();
    const auto manager = Veko::Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!cloud->IsLoggedIn() || !manager) return;
    for (const Json::Value& key : manager->GetEntityAccountIDs())
        if (const auto account = manager->GetEntityAccount(key); account && !cloud->GetBindingIDOfAccount(key).empty())
            account->RefreshConditionOrders();
}

}  // namespace zrcloud
