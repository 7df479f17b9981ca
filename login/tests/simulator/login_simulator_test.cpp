// The login service and the password dialog against the quote simulator, with the platform
// services and the quote transport the host would load: the staged ZRSvc and ZRCom in the
// kernel's container of a scratch installation whose server list names the simulator. The
// login dialog is played by the dialog runner, doing what the dialog's login does.
#include <gtest/gtest.h>

#include <deque>

#include "../../../outside/linkprobe/tests/Listener.h"
#include "../support/KeptServices.h"
#include "../support/LoginStage.h"
#include "../support/StagedInstallation.h"
#include "component/ThisComponent.h"
#include "kernel/Container.h"
#include "market/clock.h"
#include "market/model.h"
#include "password/DlgQuotePassword.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "quote/quote_sim.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/MsgCenterI.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginInterface.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"

namespace {

using namespace logintest;
using Veko::Login::LoginInterface;
using Veko::Login::WM_LOGIN_ERROR;
using Veko::Login::WM_LOGIN_PROGRESS;

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort()
{
    // Opening a listener yields a port number that is free on this machine. Once it is closed, a
    // connection to that number is refused, which plays a server that is down.
    linkprobetest::Listener listener;
    listener.Close();
    return listener.Port();
}

// Builds one server entry of the list. The name goes in unescaped, so it must not contain markup
// characters.
std::string Server(const std::string& name, int port, int pushPort)
{
    return "<Server><Name>" + name + "</Name><Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address>" +
           "<PushPort port=\"" + std::to_string(pushPort) + "\"/></Server>";
}

// The quote login states as a watcher on the normal centre sees them.
class States : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        // States arrive on whichever thread posts them, while the test polls from its own. All()
        // therefore returns a copy made under the same lock.
        std::lock_guard lock(m_lock);
        m_states.push_back(payload);
    }
    std::vector<Json::Value> All()
    {
        std::lock_guard lock(m_lock);
        return m_states;
    }

private:
    std::mutex m_lock;
    std::vector<Json::Value> m_states;
};

// The constructor starts the simulator and writes a server list naming it; Start then brings up
// the container and the login component with a test's Server.ini. A login runs inside the dialog
// runner, and its outcome is read from the window's messages, the states seen on the normal centre
// and the log. The destructor takes things down in the reverse order.
class LoginAgainstSimulator : public ::testing::Test {
protected:
    LoginAgainstSimulator()
    {
        m_installation.Link("libZRSvc.so");
        m_installation.Link("ZRCom");
        m_installation.WriteList({ "ZRCom" });

        using namespace sim::market;
        m_model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        // With a manual clock, market time does not run on by itself during a test.
        m_clock = std::make_shared<MarketClock>(ClockMode::Manual, m_model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        // The one account the simulator accepts; DoLogin puts the same name and password into the
        // tree.
        options.accounts = { { "u1", "p1" } };
        options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
        sim = std::make_unique<sim::quote::QuoteSim>(m_model, m_clock, options);
        // Port 0 lets the system choose, so the real numbers are known only after this call. The
        // server list has to be written after it.
        EXPECT_TRUE(sim->Start(0, 0));
        closedPort = ClosedPort();
        // Both servers share one cluster, the closed port first and the simulator second. A login
        // that fails on the first can therefore move on to the second.
        std::ofstream(m_installation.Root() / "Cfg" / "PublicCRTDS.xml")
            << "<Root><Service type=\"RTData\"><CloudService category=\"Public\"><ClusterGroup ISP=\"本地\">"
               "<Cluster id=\"vksim\"><Name>模拟行情</Name><Servers>"
            << Server("关闭的端口", closedPort, closedPort) << Server("模拟行情服务器", sim->Port(), sim->PushPort())
            << "</Servers></Cluster></ClusterGroup></CloudService></Service></Root>";
    }
    ~LoginAgainstSimulator() override
    {
        // The runner and the logger are reached through global pointers to things this fixture or
        // its tests own, so both are cleared before anything is destroyed.
        Veko::Login::SetLoginDialogRunner({});
        Veko::Login::SetLoggerManager(nullptr);
        // The login component stops before the container whose services it uses, and both are
        // released before the simulator stops. The checks cover a test that ended before Start had
        // made them.
        if (login) login->Stop();
        if (container) container->Stop();
        if (login) ForgetKeptServices();
        login = {};
        container = {};
        if (sim) sim->Stop();
        platform::ClearDialogAnswers();
    }

    void Start(const std::string& serverIni)
    {
        // Written before the container starts, so that the services find it. Binary mode keeps the
        // line ends exactly as given.
        std::ofstream(m_installation.Root() / "Cfg" / "Server.ini", std::ios::binary) << serverIni;
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"List.xml";
        container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        container->Start();
        login = Handle<Veko::Login::ThisComponent>(new Veko::Login::ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())));
        // A fatal failure leaves only this method, so the tests call it within
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(login->Start());
        Veko::Login::SetLoggerManager(&logger);
        // Registered before any login, which makes the logout in front of the dialog the first
        // state recorded. StatesAfterTheDialogOpened relies on that.
        Centre()->Register(10000103, states);
    }
    Handle<Veko::Interface::MsgCenterI> Centre()
    {
        return Handle<Veko::Interface::MsgCenterI>::DynamicCast(container->GetService(NormalMsgCenterName));
    }
    template <class I>
    Handle<I> Service(const wchar_t* name)
    {
        return Handle<I>::DynamicCast(container->GetService(name));
    }
    Handle<Veko::Interface::LoginI> LoginService() { return Service<Veko::Interface::LoginI>(L"Veko.Platform.Service.LoginUI"); }
    Handle<Veko::Interface::ServerManageSvcI> Servers()
    {
        return Service<Veko::Interface::ServerManageSvcI>(L"Veko.Platform.Service.ServerManageSvc");
    }
    Handle<Veko::Interface::SessionMgrI> Sessions() { return Service<Veko::Interface::SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr"); }
    std::string Identity(int port) const { return "127.0.0.1:" + std::to_string(port); }

    // What the login dialog's login does with the account and the server of the identity.
    void DoLogin(LoginInterface& service, ReportWindow& window, int port)
    {
        service.SetLoginDialogWindow(window.Handle());
        // The account goes into the tree and not into the request: the service fills it in from
        // there.
        container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", Json::Value(L"u1"));
        container->SetJPathValue(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", Json::Value(L"p1"));
        Json::Value server;
        ASSERT_EQ(Servers()->GetRTDataServer(platform::Utf8ToWide(Identity(port)), server), 0);
        Servers()->SetBackupServerCount(0);
        service.SetCurrentServer(server);
        service.StartQuoteLogin(server);
    }
    // The dialog logs in to the simulator and closes once the login thread has announced its end.
    void LogInThroughTheDialog()
    {
        Veko::Login::SetLoginDialogRunner([&](LoginInterface& service, const Json::Value&) {
            ReportWindow window;
            DoLogin(service, window, sim->Port());
            // The window is local to the runner, so the runner waits for the login thread's
            // announcement before it lets the window go.
            EXPECT_TRUE(Eventually([&] { return !StatesAfterTheDialogOpened().empty(); }));
            return INT_PTR(IDCANCEL);
        });
        // The runner answers with a cancel, so the call returns false although the login
        // succeeded. The session stays for the test to use.
        EXPECT_FALSE(LoginService()->ShowLoginDialog(Json::Value()));
    }
    // The states after the logout before the dialog.
    std::vector<Json::Value> StatesAfterTheDialogOpened()
    {
        auto all = states->All();
        // With one state or none there is nothing after the logout, and the result is empty. This
        // is what the waiting loops test for.
        return all.size() > 1 ? std::vector<Json::Value>(all.begin() + 1, all.end()) : std::vector<Json::Value>();
    }

    std::unique_ptr<sim::quote::QuoteSim> sim;
    int closedPort { 0 };
    Handle<Veko::Kernel::Container> container;
    Handle<Veko::Login::ThisComponent> login;
    Handle<States> states { new States };
    RecordingLogger logger;

private:
    StagedInstallation m_installation { "login_sim" };
    std::shared_ptr<sim::market::MarketModel> m_model;
    std::shared_ptr<sim::market::MarketClock> m_clock;
};

TEST_F(LoginAgainstSimulator, AFailedServerIsReplacedByTheNextOfItsCluster)
{
    // The counter of 0 turns off the session's own reconnecting, so the failure reaches the
    // service quickly, and the next server follows after 50 ms.
    ASSERT_NO_FATAL_FAILURE(Start("[Option]\r\nReconnectCounter=0\r\nChangeServerInterval=50\r\n"));
    std::vector<ReportWindow::Message> messages;
    Veko::Login::SetLoginDialogRunner([&](LoginInterface& service, const Json::Value& parameter) {
        EXPECT_TRUE(parameter.isNull());
        ReportWindow window;
        DoLogin(service, window, closedPort);
        EXPECT_TRUE(Eventually([&] { return !StatesAfterTheDialogOpened().empty(); }));
        // Copied while the window still exists, as it ends with the runner.
        messages = window.Messages();
        return INT_PTR(IDCANCEL);
    });
    EXPECT_FALSE(LoginService()->ShowLoginDialog(Json::Value()));

    // Logging in, an error while the next server waits, logging in again.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_LOGIN_PROGRESS);
    EXPECT_EQ(messages[0].wParam, 1u);
    EXPECT_EQ(messages[1].message, WM_LOGIN_ERROR);
    EXPECT_EQ(messages[1].lParam, 0);
    const std::wstring error = container->TakeString(static_cast<std::int32_t>(messages[1].wParam));
    // The connection error's wording is not fixed here. The test asks for the retry suffix and, by
    // the length, for some text in front of it.
    EXPECT_TRUE(error.ends_with(L" 等待重试")) << platform::WideToUtf8(error);
    EXPECT_GT(error.size(), std::wstring(L" 等待重试").size());
    EXPECT_EQ(messages[2].message, WM_LOGIN_PROGRESS);
    EXPECT_EQ(messages[2].wParam, 1u);
    // The login thread ran on the simulator's session: its work is not there yet, so "Logout".
    const auto after = StatesAfterTheDialogOpened();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], Veko::Login::QuoteLoginState(false, false));
    EXPECT_TRUE(logger.Has(L"行情|设置更换服务器定时器|剩余次数5"));
    EXPECT_TRUE(logger.Has(L"行情|更换服务器|" + platform::Utf8ToWide(Identity(sim->Port())) + L"|剩余次数4"));
    EXPECT_TRUE(logger.Has(L"行情|会话已连接"));
}

TEST_F(LoginAgainstSimulator, ARefusedLoginEndsTheLoginWithTheSessionsError)
{
    ASSERT_NO_FATAL_FAILURE(Start("[Option]\r\nReconnectCounter=0\r\nChangeServerInterval=50\r\n"));
    sim->RefuseLogins(1);
    std::vector<ReportWindow::Message> messages;
    // Both variables start with the opposite of the expected result, so the checks fail if the
    // runner never sets them.
    Json::Value timer(L"?");
    bool sessionLeft = true;
    Veko::Login::SetLoginDialogRunner([&](LoginInterface& service, const Json::Value&) {
        ReportWindow window;
        DoLogin(service, window, sim->Port());
        EXPECT_TRUE(Eventually([&] {
            for (const auto& m : window.Messages())
                if (m.message == WM_LOGIN_ERROR) return true;
            return false;
        }));
        messages = window.Messages();
        timer = service.RetryTimerId();
        // Asked while the runner is still active: the session must already be gone because of the
        // refusal, not because of something done after the dialog.
        sessionLeft = static_cast<bool>(Sessions()->FindSessionByType(L"QuoteSession"));
        return INT_PTR(IDCANCEL);
    });
    LoginService()->ShowLoginDialog(Json::Value());
    // One progress step and one error. A retry would have added a second progress step, although
    // changes were left and the interval is short.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].message, WM_LOGIN_ERROR);
    EXPECT_EQ(messages[1].lParam, 1);
    EXPECT_EQ(container->TakeString(static_cast<std::int32_t>(messages[1].wParam)), L"登录被拒绝(1001)");
    EXPECT_TRUE(timer.isNull());
    EXPECT_FALSE(sessionLeft);
    EXPECT_TRUE(logger.Has(L"行情|不再尝试更换服务器"));
}

TEST_F(LoginAgainstSimulator, ALostConnectionAfterTheLoginIsAnnouncedWhenNoServerIsLeft)
{
    // With no changes configured, the first lost connection ends the login at once.
    ASSERT_NO_FATAL_FAILURE(Start("[Option]\r\nReconnectCounter=0\r\nChangeServerInterval=50\r\nBackupServerCount=0\r\n"));
    LogInThroughTheDialog();
    const auto session = Sessions()->FindSessionByType(L"QuoteSession");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetStatus(), 5);

    sim->DropAll();
    // The first state is the login thread's own announcement from the dialog; the break has to
    // come as the second.
    ASSERT_TRUE(Eventually([&] { return StatesAfterTheDialogOpened().size() >= 2; }));
    Json::Value broken(Json::objectValue);
    broken[L"SessionType"] = L"QuoteSession";
    broken[L"State"] = L"Logout";
    broken[L"BreakNotify"] = true;
    EXPECT_EQ(StatesAfterTheDialogOpened()[1], broken);
    EXPECT_FALSE(Sessions()->FindSessionByType(L"QuoteSession"));
}

// The password dialog on the session logged in to the simulator: the session answers the
// change (request 189) through its request result.
TEST_F(LoginAgainstSimulator, PasswordDialogShowsTheServersAnswers)
{
    ASSERT_NO_FATAL_FAILURE(Start("[Option]\r\nReconnectCounter=0\r\n"));
    LogInThroughTheDialog();
    ASSERT_TRUE(Sessions()->GetDefaultSession());

    platform::ClearDialogAnswers();
    // One answer for each expected message box, so that neither waits for a user.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    Veko::Login::CDlgQuotePassword dialog;
    using Step = std::function<bool(Veko::Login::CDlgQuotePassword&)>;
    const auto type = [](const wchar_t* current) {
        return [current](Veko::Login::CDlgQuotePassword& d) {
            SetDlgItemTextW(d, 5031, current);
            SetDlgItemTextW(d, 5032, L"p2p2p2");
            SetDlgItemTextW(d, 5033, L"p2p2p2");
            // Posted, not sent, so the step returns before the dialog handles the command. Sent
            // directly, the change would run inside the spy.
            d.PostMessage(WM_COMMAND, IDOK, 0);
            return true;
        };
    };
    // Waits (a step that stays until done) for the n-th message box.
    const auto shown = [](std::size_t n) {
        return [n](Veko::Login::CDlgQuotePassword& d) {
            const bool done = platform::ShownMessageBoxes().size() >= n;
            if (!done) std::this_thread::sleep_for(5ms);
            // The dialog goes idle again only after it has handled a message. This empty one
            // brings the next idle notice, so an unfinished step is tried again.
            d.PostMessage(WM_APP, 0, 0);
            return done;
        };
    };
    // The first change succeeds with the right password, the second is refused for a wrong one,
    // and then the dialog is cancelled. Waiting for the box count between them keeps the two
    // requests apart.
    std::deque<Step> steps { type(L"p1"), shown(1), type(L"wrong"), shown(2),
                             [](Veko::Login::CDlgQuotePassword& d) {
                                 d.PostMessage(WM_COMMAND, IDCANCEL, 0);
                                 return true;
                             } };
    const auto until = std::chrono::steady_clock::now() + 20s;
    // DoModal blocks this thread, so the steps run from within its message loop, one at each idle
    // notice of this dialog. Notices for other windows are passed over.
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || steps.empty() || !dialog.GetSafeHwnd() || r.hwnd != dialog.GetSafeHwnd()) return;
        // After 20 seconds the remaining steps are dropped and the dialog is cancelled. DoModal
        // then returns, and the box count below reports the failure instead of the test hanging.
        if (std::chrono::steady_clock::now() > until) {
            steps.clear();
            dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (steps.front()(dialog)) steps.pop_front();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The spy refers to locals of this test, so it is removed before they go.
    platform::headless::RemoveMessageSpy(spy);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"密码修改成功！");
    EXPECT_EQ(boxes[1].text, L"原密码错误");
    EXPECT_EQ(boxes[1].caption, L"提示");
}

}  // namespace
