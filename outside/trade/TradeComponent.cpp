#include "TradeComponent.h"

#include <filesystem>

#include "controls/ZRCtrlsApp.h"
#include "platform/paths.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring ConfigPath(const Json::Value& configuration)
{
    const std::filesystem::path module(configuration[L"ModuleFilePath"].asString());
    return (module.parent_path() / L"TradeStandIn.json").wstring();
}

}  // namespace

TradeComponent::TradeComponent(Utility::Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

bool TradeComponent::Start()
{
    // The order window's base finds the trade services through the control library's
    // container, which no other component may have set yet when the first one opens.
    SetControlsContainer(GetContainer());
    m_engine = Utility::Handle<TradeEngine>(new TradeEngine());
    m_config = Utility::Handle<TradeConfig>(new TradeConfig(TradeConfig::ReadDocument(ConfigPath(GetConfig()))));
    m_seats = Utility::Handle<SeatConfig>(
        new SeatConfig((std::filesystem::path(platform::GetCfgFolder()) / L"SeatCfg.json").wstring()));
    m_contracts = Utility::Handle<TradeContracts>(new TradeContracts());
    m_function = Utility::Handle<DemoFunction>(new DemoFunction());
    if (const auto registry = GetAPIMgr()) {
        registry->RegisterAPI(m_engine);
        registry->RegisterAPI(m_config);
        registry->RegisterAPI(m_seats);
        registry->RegisterAPI(m_contracts);
        registry->RegisterAPI(m_function);
    }
    const auto check = std::make_shared<TradeLoginCheck>(m_engine, [this](std::function<void()> then) {
        TradeWindows* windows = Windows();
        if (!windows) return;
        if (then)
            windows->ShowLoginThen(std::move(then));
        else
            windows->ShowLogin();
    });
    m_loginTool = Utility::Handle<TradeLoginTool>(new TradeLoginTool(check));
    m_loginService = Utility::Handle<TradeLoginService>(new TradeLoginService(check));
    const std::wstring log = (std::filesystem::path(platform::GetLogFolder()) / L"VKTAddin.log").wstring();
    m_futureAddin = Utility::Handle<TradeAddin>(new TradeAddin(FutureAddinName, 1534, L"期货下单", log));
    m_foreignAddin = Utility::Handle<TradeAddin>(new TradeAddin(ForeignAddinName, 2206, L"外盘下单", log));
    m_publicAddin = Utility::Handle<ComboOrderAddin>(new ComboOrderAddin(m_engine, m_contracts, log));
    m_queryAddin = Utility::Handle<QueryAddin>(new QueryAddin(m_engine));
    m_vstocks = Utility::Handle<VStockManager>(new VStockManager());
    if (const auto registry = GetAPIMgr()) {
        registry->RegisterAPI(m_loginTool);
        registry->RegisterAPI(m_loginService);
        registry->RegisterAPI(m_futureAddin);
        registry->RegisterAPI(m_foreignAddin);
        registry->RegisterAPI(m_publicAddin);
        registry->RegisterAPI(m_queryAddin);
        registry->RegisterAPI(m_vstocks);
    }
    m_vstocks->Start();
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) {
        m_provider = Utility::Handle<ShowLoginProvider>(new ShowLoginProvider());
        m_provider->SetOpener([this](const std::wstring& instruct, const std::wstring& loginType) { Open(instruct, loginType); });
        instructions->RegisterProvider(m_provider, {});
        m_exitProvider = Utility::Handle<ExitTradeProvider>(new ExitTradeProvider());
        m_exitProvider->SetLeaver([this] { ExitTrade(); });
        instructions->RegisterProvider(m_exitProvider, {});
        m_orderInstructions = Utility::Handle<TradeOrderInstructions>(new TradeOrderInstructions([](const std::wstring& line) {
            if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
                log->WriteToSystemLog(15, L"VKTrade", line, L"VKTrade");
        }));
        instructions->RegisterProvider(m_orderInstructions, {});
    }
    if (const auto windows = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">()) {
        m_windowProvider = Utility::Handle<TradeWindowProvider>(new TradeWindowProvider());
        windows->RegisterProvider(m_windowProvider);
    }
    m_drawLinePanel = DrawLinePanelRegistration::Register();
    return true;
}

TradeWindows* TradeComponent::Windows()
{
    if (!m_windows) {
        auto entities = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
        auto virtuals = Kernel::GetNamedService<Interface::VirtualAccountMgrI, L"VirtualAccountMgr">();
        if (!entities || !virtuals) return nullptr;
        m_windows = std::make_unique<TradeWindows>(
            std::make_unique<TradeSession>(std::move(entities), std::move(virtuals), m_engine, platform::GetCfgFolder()));
    }
    return m_windows.get();
}

void TradeComponent::Open(const std::wstring& instruct, const std::wstring& loginType)
{
    TradeWindows* windows = Windows();
    if (!windows) return;
    if (instruct == ShowLoginInstruct && !windows->Session().LoggedIn())
        windows->ShowLogin(loginType);
    else
        windows->ShowTrade(loginType);
}

void TradeComponent::ExitTrade()
{
    const bool loggedOut = m_windows && m_windows->ExitTrade();
    // An account made active from elsewhere is let go as well, and the trade windows learn it.
    if (loggedOut) return;
    if (m_engine) {
        m_engine->SetActiveAccount(Json::Value());
        PostJsonMsg(Interface::TradeLockChangedMsg, Json::Value());
    }
    HideTradeCells();
}

bool TradeComponent::Stop()
{
    if (m_provider) m_provider->SetOpener({});
    if (m_exitProvider) m_exitProvider->SetLeaver({});
    m_drawLinePanel = {};
    if (m_loginTool) m_loginTool->DropWaiting();
    m_windows.reset();
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) {
        if (m_provider) instructions->UnregisterProvider(m_provider, {});
        if (m_exitProvider) instructions->UnregisterProvider(m_exitProvider, {});
        if (m_orderInstructions) instructions->UnregisterProvider(m_orderInstructions, {});
    }
    if (const auto windows = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">(); m_windowProvider && windows)
        windows->UnregisterProvider(m_windowProvider);
    m_windowProvider = {};
    // The hidden order entry goes with the component, whoever still holds the provider.
    if (m_orderInstructions) m_orderInstructions->Close();
    m_orderInstructions = {};
    if (m_futureAddin) m_futureAddin->CloseWindow();
    if (m_foreignAddin) m_foreignAddin->CloseWindow();
    if (m_queryAddin) m_queryAddin->CloseWindows();
    if (m_vstocks) m_vstocks->Stop();
    if (const auto registry = GetAPIMgr()) {
        if (m_vstocks) registry->UnregisterAPI(m_vstocks);
        if (m_queryAddin) registry->UnregisterAPI(m_queryAddin);
        if (m_publicAddin) registry->UnregisterAPI(m_publicAddin);
        if (m_foreignAddin) registry->UnregisterAPI(m_foreignAddin);
        if (m_futureAddin) registry->UnregisterAPI(m_futureAddin);
        if (m_loginService) registry->UnregisterAPI(m_loginService);
        if (m_loginTool) registry->UnregisterAPI(m_loginTool);
        if (m_function) registry->UnregisterAPI(m_function);
        if (m_contracts) registry->UnregisterAPI(m_contracts);
        if (m_seats) registry->UnregisterAPI(m_seats);
        if (m_config) registry->UnregisterAPI(m_config);
        if (m_engine) registry->UnregisterAPI(m_engine);
    }
    m_provider = {};
    m_exitProvider = {};
    m_foreignAddin = {};
    m_publicAddin = {};
    m_queryAddin = {};
    m_vstocks = {};
    m_futureAddin = {};
    m_loginService = {};
    m_loginTool = {};
    m_function = {};
    m_contracts = {};
    m_seats = {};
    m_config = {};
    m_engine = {};
    return true;
}

}  // namespace Veko::TradeStandIn
