/*
 * Runs the ZRCom component inside a kernel container and drives it through service interfaces,
 * once with the platform's services and once alone. The fixture supplies private data and config
 * folders, the container and, on request, a quote simulator to log in to. State queries are posted
 * as message 10000102, and their answers arrive on other threads as 10000103, where Answers stores
 * them for the waiting test. A container must be started before services are looked up, and the
 * answer handler registered before the first query. Handles kept past the container's stop show
 * what state the stop left behind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/Container.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/paths.h"
#include "quote/quote_sim.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace {

using namespace std::chrono_literals;
using Veko::Interface::InstructSvcI;
using Veko::Interface::SessionI;
using Veko::Interface::SessionMgrI;
using Veko::Utility::Handle;

// The name without a version suffix; the first test checks that adding ".1" leads to the same
// object.
const wchar_t* const kManagerName = L"Veko.Platform.Service.QuoteSessionMgr";

// Keeps what arrives for one message on the centre's workers.
class Answers : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override { }
    void OnVekoNotify(std::uint32_t, const Json::Value& payload, const Json::Value&) override
    {
        // Messages arrive while the test thread may be reading in Wait, so both sides take the
        // lock.
        std::lock_guard lock(m_lock);
        m_received.push_back(payload);
        m_changed.notify_all();
    }
    // The n-th answer (from 1), or null when it does not come in time.
    Json::Value Wait(std::size_t n)
    {
        // The predicate looks at the stored count, so an answer that came before the call is not
        // missed. Answers are never removed: n counts from registration, not from the last Wait.
        std::unique_lock lock(m_lock);
        if (!m_changed.wait_for(lock, 10s, [&] { return m_received.size() >= n; })) return {};
        return m_received[n - 1];
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Json::Value> m_received;
};

// The condition is tested before the deadline, so it gets at least one try and another after the
// last sleep. The steady clock keeps the ten seconds unaffected by changes to the system time.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class LoadedZRCom : public ::testing::Test {
protected:
    LoadedZRCom()
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders. The environment is set here, before a test can create a container.
        m_home = std::filesystem::temp_directory_path() / ("zrcom_home_" + std::to_string(::getpid()));
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
    }
    // The container stops and is released before the simulator, so a session still open is closed
    // while its server exists. Both may be missing if a test ended early. The error_code form of
    // remove_all reports failure without throwing, as an exception leaving a destructor would end
    // the process.
    ~LoadedZRCom() override
    {
        if (container) container->Stop();
        container = {};
        if (sim) sim->Stop();
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    void StartContainer(const wchar_t* list)
    {
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = list;
        container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        container->Start();
    }
    // The tests read a null handle as the service not being available under that key.
    template <class I>
    Handle<I> Service(const std::wstring& key)
    {
        return Handle<I>::DynamicCast(container->GetService(key));
    }
    bool StartSim()
    {
        using namespace sim::market;
        model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        // The account name has to match the Username in the test's login settings.
        options.accounts = { { "u", "" } };
        options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
        sim = std::make_unique<sim::quote::QuoteSim>(model, clock, options);
        // Both ports are passed as 0; the test reads the ones to connect to from Port and PushPort
        // after the start.
        return sim->Start(0, 0);
    }
    // Asks 10000102 with the body and waits for its n-th answer.
    Json::Value Ask(const Handle<Answers>& answers, std::size_t n, const Json::Value& body)
    {
        // The caller must have registered answers for 10000103 already, and n must be one more
        // than the answers received so far.
        Service<Veko::Interface::MsgCenterI>(NormalMsgCenterName)->Post(10000102, body, nullptr);
        return answers->Wait(n);
    }

    Handle<Veko::Kernel::Container> container;
    std::shared_ptr<sim::market::MarketModel> model;
    std::shared_ptr<sim::market::MarketClock> clock;
    std::unique_ptr<sim::quote::QuoteSim> sim;

private:
    std::filesystem::path m_home;
};

TEST_F(LoadedZRCom, LoadsThroughItsDescriptorRegistersItsServicesAndLogsOutAtStop)
{
    StartContainer(L"ZRComTestPlatformList.xml");
    ASSERT_TRUE(Service<InstructSvcI>(L"Veko.Platform.Service.InstructSvc"));
    ASSERT_TRUE(container->LoadComponent(L"ZRCom"));

    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT/Veko/System/Components/ZRCom/Version", Json::Value()),
              Json::Value(L"1.1.6.0"));
    const auto manager = Service<SessionMgrI>(kManagerName);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager, Service<SessionMgrI>(std::wstring(kManagerName) + L".1"));
    // The notice session is reached through its interface from outside the library.
    EXPECT_TRUE(Service<Veko::Interface::NoticeSessionI>(L"Veko.Platform.Service.NoticeSession.1"));
    const auto instructions = Service<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    instructions->ReloadInstructs({});
    for (const wchar_t* name : { L"TEST_CON", L"TEST_DIS", L"TEST_REINIT", L"TEST_RMSTK", L"ChangeQuotePassword" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;

    const Handle<Answers> answers(new Answers);
    // Registered once for the whole test, so the query before login is answer 1 and the one after
    // it answer 2.
    Service<Veko::Interface::MsgCenterI>(NormalMsgCenterName)->Register(10000103, answers);
    Json::Value body(Json::objectValue);
    body[L"x"] = 1;
    Json::Value logout(Json::objectValue);
    logout[L"State"] = L"Logout";
    // A query's body comes back under Data. The later query posts a null body, and its expected
    // answer has no Data member.
    logout[L"Data"] = body;
    EXPECT_EQ(Ask(answers, 1, body), logout);

    ASSERT_TRUE(StartSim());
    Json::Value parameters(Json::objectValue);
    parameters[L"SessionType"] = L"QuoteSession";
    parameters[L"Default"] = true;
    const auto session = manager->CreateSession(parameters);
    ASSERT_TRUE(session);
    Json::Value settings(Json::objectValue);
    settings[L"Address"] = L"127.0.0.1";
    settings[L"Port"] = sim->Port();
    settings[L"PushPort"] = sim->PushPort();
    settings[L"Username"] = L"u";
    settings[L"Password"] = L"";
    session->Login(settings);
    // Login finishes in the background, so the status is polled; on a timeout the session's own
    // information is printed.
    ASSERT_TRUE(WaitUntil([&] { return session->GetStatus() == 5; })) << session->GetSessionInfo().toStyledString();
    Json::Value login(Json::objectValue);
    login[L"State"] = L"Login";
    EXPECT_EQ(Ask(answers, 2, Json::Value()), login);

    // The container no longer gives out the services after this, but the handles held here keep
    // the manager and session alive. Through them the test sees the session closed, the list
    // emptied and the default session gone.
    container->Stop();
    EXPECT_FALSE(Service<SessionMgrI>(kManagerName));
    EXPECT_FALSE(Service<Veko::Interface::NoticeSessionI>(L"Veko.Platform.Service.NoticeSession"));
    EXPECT_EQ(session->GetStatus(), 0);
    EXPECT_EQ(session->GetCloseReason(), 1);
    EXPECT_EQ(manager->GetSessionList(), Json::Value(Json::arrayValue));
    EXPECT_FALSE(manager->GetDefaultSession());
}

TEST_F(LoadedZRCom, WithoutThePlatformServicesStartStillSucceeds)
{
    StartContainer(L"ZRComTestAloneList.xml");
    const auto configs = container->GetComponentConfigs();
    // Must hold before the first entry is read below.
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0][L"Identity"], Json::Value(L"ZRCom"));
    EXPECT_EQ(container->GetJPathValue(L"jpath://KRLT/Veko/System/Components/ZRCom/Version", Json::Value()),
              Json::Value(L"1.1.6.0"));
    EXPECT_FALSE(Service<SessionMgrI>(kManagerName));

    // The heartbeat tick without an id and the query are handled quietly.
    const auto centre = Service<Veko::Interface::MsgCenterI>(NormalMsgCenterName);
    const Handle<Answers> answers(new Answers);
    centre->Register(10000103, answers);
    // The tick goes first, so the answered query after it shows that messages are still being
    // served.
    centre->Post(10000003, Json::Value(Json::objectValue), nullptr);
    Json::Value logout(Json::objectValue);
    logout[L"State"] = L"Logout";
    EXPECT_EQ(Ask(answers, 1, Json::Value()), logout);
    container->Stop();
    // A repeated stop has to be harmless, and the fixture's destructor stops the container once
    // more.
    container->Stop();
}

}  // namespace
