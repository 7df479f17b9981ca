// The user information dialog where it meets the quote session: the staged ZRSvc and ZRCom in
// an installation of the test's own, a default quote session logged in to the quote simulator
// on 127.0.0.1 (the "demo" account of `vksim quote`), and the dialog reading the session's
// server, the login and the access's expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "StagedInstallation.h"
#include "dialogs/DialogFixture.h"
#include "frame/dialogs/DlgUserInfo.h"
#include "market/clock.h"
#include "market/model.h"
#include "quote/quote_sim.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"

namespace {

using namespace std::chrono_literals;
using namespace frametest;
using Info = Stepped<CDlgUserInfo>;

// The installation lasts for the suite, while each test gets its own simulator and switches the
// unattended mode for its own duration. A test must therefore destroy the sessions it creates, or
// they stay behind in the shared session manager.
class StagedUserInfo : public testing::Test {
protected:
    static void SetUpTestSuite() { s_installation = new StagedInstallation("frame_staged_quote", { "ZRCom" }); }
    static void TearDownTestSuite()
    {
        delete s_installation;
        s_installation = nullptr;
    }

    void SetUp() override
    {
        // The dialog runs modally here and is to be ended by the step's press of OK, not by the
        // unattended mode; the destructor sets the mode to true whatever it was before.
        hl::SetUnattended(false);
        // A fatal failure in SetUp keeps the test body from running, so a test can count on the
        // component being loaded.
        ASSERT_TRUE(s_installation->Container().LoadComponent(L"ZRCom"));
    }
    ~StagedUserInfo() override
    {
        // A test that stops at an early assertion has no simulator yet, hence the null check.
        if (sim) sim->Stop();
        hl::SetUnattended(true);
    }

    Handle<Veko::Interface::SessionMgrI> Sessions()
    {
        return Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            s_installation->Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    }
    // The texts of the server, user and expiry controls.
    std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> texts;
        Info dialog;
        // The step has to be queued before DoModal(), which returns only after the dialog closes.
        // It reads the controls while their windows exist and then presses OK; the texts come in
        // the order server, user, expiry.
        dialog.steps.push_back([&](Info& d) {
            for (const int id : { int(CDlgUserInfo::IdServer), int(CDlgUserInfo::IdUser), int(CDlgUserInfo::IdExpiry) })
                texts.push_back(TextOf(d.GetDlgItem(id)->GetSafeHwnd()));
            PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return texts;
    }
    bool StartSimulator()
    {
        using namespace sim::market;
        m_model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        // A manual clock set to a fixed moment keeps the simulator's market time independent of
        // when the test runs.
        m_clock = std::make_shared<MarketClock>(ClockMode::Manual, m_model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
        sim = std::make_unique<sim::quote::QuoteSim>(m_model, m_clock, options);
        // Port 0 leaves the choice of a free port to the system; the login settings take the
        // actual numbers from Port() and PushPort() afterwards.
        return sim->Start(0, 0);
    }

    static StagedInstallation* s_installation;
    std::unique_ptr<sim::quote::QuoteSim> sim;

private:
    std::shared_ptr<sim::market::MarketModel> m_model;
    std::shared_ptr<sim::market::MarketClock> m_clock;
};

StagedInstallation* StagedUserInfo::s_installation = nullptr;

TEST_F(StagedUserInfo, ShowsTheDefaultQuoteSessionsServerAfterALoginAndNothingBefore)
{
    const auto sessions = Sessions();
    ASSERT_TRUE(sessions);
    // The empty server text below is only meaningful while no default session exists.
    ASSERT_FALSE(sessions->GetDefaultSession());
    auto before = Shown();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], L"") << "no session yet";

    ASSERT_TRUE(StartSimulator());
    Json::Value parameters(Json::objectValue);
    parameters[L"SessionType"] = L"QuoteSession";
    // Marks the session as the default one, which is the one the dialog shows.
    parameters[L"Default"] = true;
    const auto session = sessions->CreateSession(parameters);
    ASSERT_TRUE(session);
    // What the login dialog stores for the account it logs in with.
    s_installation->Container().SetJPathValue(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", Json::Value(L"demo"));
    Json::Value settings(Json::objectValue);
    settings[L"Address"] = L"127.0.0.1";
    settings[L"Port"] = sim->Port();
    settings[L"PushPort"] = sim->PushPort();
    settings[L"Username"] = L"demo";
    settings[L"Password"] = L"demo";
    session->Login(settings);
    // The login completes in the background, so the status is polled every 10 ms for up to 20
    // seconds; the assertion after the loop tells success from a timeout.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (session->GetStatus() != 5 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();

    EXPECT_EQ(Shown(), (std::vector<std::wstring> { L"127.0.0.1", L"demo", L"2099年12月31日" }));
    // The session logs out while the simulator still runs, as the fixture stops it only after the
    // test body.
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());
}

}  // namespace
