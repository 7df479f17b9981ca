// The post-login work against the real components: the staged ZRSvc, ZRCom and ZRData loaded
// by the kernel's container from a scratch installation written by the quote simulator, whose
// served download list the test extends with two configuration files and one block file. The
// test plays the host (data tree, "MemDataTree") and the login dialog (its window, the server
// record and the login it starts).
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../support/Journal.h"
#include "../support/KeptServices.h"
#include "../support/LoginStage.h"
#include "../support/ReportTexts.h"
#include "../support/StagedInstallation.h"
#include "component/ThisComponent.h"
#include "kernel/Container.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/windlg.h"
#include "quote/fixture.h"
#include "quote/quote_sim.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LoginI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginInterface.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using logintest::Eventually;
using logintest::ReportWindow;
using logintest::StagedInstallation;
using Veko::Utility::Handle;

const char* const User = "tester";
const char* const Password = "739204";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the centres deliver of the work's announcements, in order of arrival.
class Announcements : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t msgId, void*, const Json::Value&) override { seen.Add(std::to_wstring(msgId)); }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId == Veko::Login::MsgLoginStep) seen.Add(payload[L"Step"].asString());
        else seen.Add(std::to_wstring(msgId) + L" " + payload[L"State"].asString() + (payload.isMember(L"Relogin") ? L" Relogin" : L""));
    }

    logintest::Journal seen;
};

class AssembledLogin : public ::testing::Test {
protected:
    AssembledLogin()
    {
        m_installation.Link("libZRSvc.so");
        m_installation.Link("ZRCom");
        m_installation.Link("ZRData");
        m_installation.WriteList({ "ZRCom", "ZRData" });
    }
    ~AssembledLogin() override
    {
        Veko::Login::SetLoginDialogRunner({});
        if (component) component->Stop();
        if (container) container->Stop();
        if (component) logintest::ForgetKeptServices();
        component = {};
        container = {};
        if (sim) sim->Stop();
    }

    const fs::path& Root() const { return m_installation.Root(); }

    // The simulator with its installation files, the served list extended by two configuration
    // files and one block file.
    void StartSim()
    {
        using namespace sim::market;
        model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        options.accounts = { { User, Password } };
        options.templatePath = (StagedInstallation::Stage() / "Cfg" / "vktransclnt.xml").string();
        options.filesRoot = sim::quote::ServedFilesRoot(Root().string());
        sim = std::make_unique<sim::quote::QuoteSim>(model, clock, options);
        ASSERT_TRUE(sim->Start(0, 0));
        sim::quote::FixtureOptions fixture;
        fixture.root = Root().string();
        fixture.port = sim->Port();
        fixture.pushPort = sim->PushPort();
        fixture.templateSource = options.templatePath;
        std::string error;
        ASSERT_TRUE(sim::quote::WriteInstallRoot(fixture, model->GetUniverse(), &error)) << error;

        const fs::path served = fs::path(options.filesRoot) / "public";
        std::string list = ReadFile(served / "mbsysdnlst.ini");
        list.replace(list.find("[MBDATAFILE]\r\n"), 14, "File3=LoginTestA.json\r\nFile4=LoginTestB.ini\r\n\r\n[MBDATAFILE]\r\nBlock1=LoginTestBlock.ini\r\n");
        WriteFile(served / "mbsysdnlst.ini", list);
        WriteFile(served / "LoginTestA.json", "{\"a\": 1}\n");
        WriteFile(served / "LoginTestB.ini", "[B]\r\nx=1\r\n");
        WriteFile(served / "LoginTestBlock.ini", "[Block]\r\nName=测试板块\r\n");
    }

    // The host's part: the business data in the tree, the shared data unit, the container's
    // start; then the login component, started as the container would.
    void StartComponents()
    {
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"List.xml";
        container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        Json::Value business;
        Json::Reader().parseUtf8(ReadFile(Root() / "Cfg" / "Business.json"), business);
        ASSERT_TRUE(business.isObject());
        container->SetJPathValue(L"jpath://KRLP", business);
        container->RegisterService(L"MemDataTree", Handle<Veko::Utility::Shared>(new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue))));
        container->Start();
        component = Handle<Veko::Login::ThisComponent>(new Veko::Login::ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())));
        ASSERT_TRUE(component->Start());
        service = Service<Veko::Interface::LoginI>(L"Veko.Platform.Service.LoginUI");
        ASSERT_TRUE(service);
        for (const std::uint32_t id : { Veko::Login::MsgLoginStep, Veko::Login::MsgQuoteLoginState })
            Service<Veko::Interface::MsgCenterI>(NormalMsgCenterName)->Register(id, announcements);
        Service<Veko::Interface::HPMsgCenterI>(HPMsgCenterName)->Register(Veko::Login::MsgLoginBusinessDone, announcements);
    }

    template <class I>
    Handle<I> Service(const std::wstring& name)
    {
        return Handle<I>::DynamicCast(container->GetService(name));
    }

    // The record of the simulator's server, with the account.
    Json::Value ServerRecord()
    {
        Json::Value server;
        Service<Veko::Interface::ServerManageSvcI>(L"Veko.Platform.Service.ServerManageSvc")->GetRTDataServer(L"", server);
        server[L"Username"] = platform::Utf8ToWide(User);
        server[L"Password"] = platform::Utf8ToWide(Password);
        return server;
    }

    // Pumps the window's reports (ReportReader) until `done` holds of them or two minutes
    // have passed.
    bool PumpReports(const std::function<bool(const std::vector<std::wstring>&)>& done)
    {
        if (!m_reportReader) m_reportReader = std::make_unique<logintest::ReportReader>(window, *container);
        return Eventually2m([&] {
            for (std::wstring& report : m_reportReader->Take()) reports.push_back(std::move(report));
            return done(reports);
        });
    }
    static bool Ended(const std::vector<std::wstring>& reports)
    {
        return !reports.empty() && (reports.back() == L"done" || reports.back().starts_with(L"error"));
    }
    static bool Eventually2m(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The dialog's part of a login: its window and server, the login, the wait for the end.
    void PlayTheDialog()
    {
        Veko::Login::SetLoginDialogRunner([this](Veko::Login::LoginInterface& login, const Json::Value&) {
            login.SetLoginDialogWindow(window.Handle());
            const Json::Value server = ServerRecord();
            login.SetCurrentServer(server);
            Service<Veko::Interface::ServerManageSvcI>(L"Veko.Platform.Service.ServerManageSvc")->SetBackupServerCount(0);
            login.StartQuoteLogin(server);
            return PumpReports(Ended) && reports.back() == L"done" ? INT_PTR(IDOK) : INT_PTR(IDCANCEL);
        });
    }

    // The progress steps without those of files and markets.
    static std::vector<int> Skeleton(const std::vector<std::wstring>& reports)
    {
        std::vector<int> steps;
        for (const std::wstring& r : reports) {
            if (r == L"done" || r.starts_with(L"error")) continue;
            const int step = std::stoi(r);
            if (step != 9 && step != 18 && step != 5) steps.push_back(step);
        }
        return steps;
    }
    static std::vector<std::wstring> FilesOf(const std::vector<std::wstring>& reports)
    {
        std::vector<std::wstring> files;
        for (const std::wstring& r : reports)
            if (r.starts_with(L"9 ")) files.push_back(r.substr(2));
        return files;
    }

    std::shared_ptr<sim::market::MarketModel> model;
    std::shared_ptr<sim::market::MarketClock> clock;
    std::unique_ptr<sim::quote::QuoteSim> sim;
    Handle<Veko::Kernel::Container> container;
    Handle<Veko::Login::ThisComponent> component;
    Handle<Veko::Interface::LoginI> service;
    Handle<Announcements> announcements { new Announcements };
    ReportWindow window;
    std::vector<std::wstring> reports;

private:
    StagedInstallation m_installation { "login_assembled" };
    std::unique_ptr<logintest::ReportReader> m_reportReader;
};

TEST_F(AssembledLogin, ANormalRunFetchesTheListedFilesLoadsTheMarketsAndGivesTheSessionBack)
{
    StartSim();
    StartComponents();
    PlayTheDialog();
    ASSERT_TRUE(service->ShowLoginDialog(Json::Value())) << (reports.empty() ? "no report" : platform::WideToUtf8(reports.back()));

    // The dialog saw the steps in their order, each listed file, and every market.
    EXPECT_EQ(Skeleton(reports), (std::vector<int> { 1, 8, 16, 3, 17, 4, 15, 19, 11, 7, 10, 12, 20, 13, 6 }));
    EXPECT_EQ(reports.back(), L"done");
    EXPECT_EQ(FilesOf(reports), (std::vector<std::wstring> { L"UserMarket.xml", L"CNFuturesInfo.json", L"LoginTestA.json",
                                                             L"LoginTestB.ini", L"LoginTestBlock.ini" }));
    EXPECT_EQ(ReadFile(Root() / "Cfg" / "LoginTestB.ini"), "[B]\r\nx=1\r\n");
    EXPECT_EQ(ReadFile(Root() / "Cfg" / "Block" / "LoginTestBlock.ini"), "[Block]\r\nName=测试板块\r\n");
    // The operator's own list replaced the public one.
    EXPECT_EQ(ReadFile(Root() / "Cfg" / "mbsysdnlst.ini"), "[MBSYSCFG]\r\n\r\n[MBDATAFILE]\r\n");

    const auto data = Service<Veko::Interface::BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
    const std::vector<std::int32_t> markets = data->GetMarketIDs();
    ASSERT_FALSE(markets.empty());
    std::vector<std::wstring> marketReports;
    for (const std::int32_t id : markets) {
        marketReports.push_back(L"18 " + std::to_wstring(id));
        EXPECT_EQ(data->GetMarketData(id)->InitState, 2) << id;
        EXPECT_GT(data->GetItemCount(id), 0) << id;
    }
    std::vector<std::wstring> seenMarkets;
    for (const std::wstring& r : reports)
        if (r.starts_with(L"18 ")) seenMarkets.push_back(r);
    EXPECT_EQ(seenMarkets, marketReports);

    // The announcements, then the login state; 40004 exactly once.
    ASSERT_TRUE(Eventually2m([&] {
        const auto seen = announcements->seen.Entries();
        return std::count(seen.begin(), seen.end(), L"10000103 Login") == 1;
    }));
    std::vector<std::wstring> steps;
    int done = 0;
    for (const std::wstring& s : announcements->seen.Entries()) {
        if (s == L"40004") ++done;
        else if (!s.starts_with(L"10000103")) steps.push_back(s);
    }
    EXPECT_EQ(steps, (std::vector<std::wstring> { L"DownloadFilesOK", L"DownloadMkInfosOK", L"DownloadNameTablesOK", L"BlockAllOK", L"DataAllOK" }));
    EXPECT_EQ(done, 1);

    // The session is back in its normal mode and its business is declared complete.
    const auto session = Service<Veko::Interface::SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr")->GetDefaultSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetSessionInfo()[L"LoginBusinessOK"], Json::Value(true));

    // One futures base-data request per market of the "期货" collection, with only the market.
    const Json::Value futures = container->GetJPathValue(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货", Json::Value());
    std::multiset<std::string> expected;
    for (const Json::Value& id : futures)
        if (std::find(markets.begin(), markets.end(), id.asInt()) != markets.end()) expected.insert(std::to_string(id.asInt()));
    ASSERT_FALSE(expected.empty());
    std::multiset<std::string> requested;
    for (const sim::LoggedRequest& r : sim->Log()->Snapshot()) {
        if (r.type != 183 || r.fields.empty() || r.fields[0] != std::pair<int, std::string>(1, "103")) continue;
        std::vector<int> numbers;
        for (const auto& [number, value] : r.fields) numbers.push_back(number);
        EXPECT_EQ(numbers, (std::vector<int> { 1, 2, 3 }));
        if (r.fields.size() == 3) requested.insert(r.fields[2].second);
    }
    EXPECT_EQ(requested, expected);

    // A relogin run does not load the stored summaries first.
    reports.clear();
    announcements->seen.Clear();
    const Handle<Veko::Login::LoginThread> relogin(new Veko::Login::LoginThread(window.Handle(), true, false));
    component->PutLoginThread(relogin);
    relogin->Start();
    ASSERT_TRUE(PumpReports(Ended));
    EXPECT_EQ(reports.back(), L"done");
    const std::vector<int> again = Skeleton(reports);
    ASSERT_GE(again.size(), 3u);
    EXPECT_EQ(again[0], 8);
    EXPECT_EQ(again[1], 3);
    ASSERT_TRUE(Eventually2m([&] {
        const auto seen = announcements->seen.Entries();
        return std::count(seen.begin(), seen.end(), L"10000103 Login Relogin") == 1;
    }));

    // With the login component gone, the session reconnects by itself after a break.
    component->Stop();
    sim->DropAll();
    EXPECT_TRUE(Eventually2m([&] { return session->GetStatus() != 5; }));
    EXPECT_TRUE(Eventually2m([&] { return session->GetStatus() == 5; }));
}

TEST_F(AssembledLogin, AStopWhileAnAnswerIsSlowReturnsOnceItIsInAndAsksNothingMore)
{
    StartSim();
    StartComponents();
    const auto manager = Service<Veko::Interface::SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr");
    Json::Value parameters(Json::objectValue);
    parameters[L"Default"] = true;
    parameters[L"SessionType"] = L"QuoteSession";
    const auto session = manager->CreateSession(parameters);
    ASSERT_TRUE(session);
    session->Login(ServerRecord());
    ASSERT_TRUE(Eventually2m([&] { return session->GetStatus() == 5; }));

    // Every answer late from now on; the public list names no file, so the list is the one
    // request of its step.
    WriteFile(fs::path(sim::quote::ServedFilesRoot(Root().string())) / "public" / "mbsysdnlst.ini", "[MBSYSCFG]\r\n[MBDATAFILE]\r\n");
    sim->SlowAnswers(true);
    const auto snapshot = sim->Log()->Snapshot();
    const std::uint64_t before = snapshot.empty() ? 0 : snapshot.back().sequence;
    const Handle<Veko::Login::LoginThread> run(new Veko::Login::LoginThread(window.Handle(), false, false));
    component->PutLoginThread(run);
    run->Start();
    const auto isFile = [](const sim::LoggedRequest& r) { return r.type == 182; };
    ASSERT_TRUE(sim->Log()->WaitFor(isFile, 60s));

    auto stopped = std::async(std::launch::async, [&] { return component->Stop(); });
    if (stopped.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "Stop did not return";
        std::_Exit(1);
    }
    EXPECT_TRUE(stopped.get());
    EXPECT_FALSE(run->IsRunning());
    // The run stopped at its next check: the list was the only file it asked for.
    std::this_thread::sleep_for(200ms);
    int files = 0;
    for (const sim::LoggedRequest& r : sim->Log()->Snapshot()) files += r.sequence > before && isFile(r) ? 1 : 0;
    EXPECT_EQ(files, 1);
    EXPECT_EQ(session->GetSessionInfo()[L"LoginBusinessOK"], Json::Value(false));
    sim->SlowAnswers(false);
}

}  // namespace
