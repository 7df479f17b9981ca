// The post-login work against the real components: the staged ZRSvc, ZRCom and ZRData loaded
// by the kernel's container from a scratch installation written by the quote simulator, whose
// served download list the test extends with two configuration files and one block file. The
// test plays the host (data tree, "MemDataTree") and either the login dialog (its window, the
// server record and the login it starts) or, through headless input, the dialog's user.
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

#include "../support/IniText.h"
#include "../support/Journal.h"
#include "../support/KeptServices.h"
#include "../support/LoginStage.h"
#include "../support/ModalScript.h"
#include "../support/ReportTexts.h"
#include "../support/StagedInstallation.h"
#include "component/ThisComponent.h"
#include "controls/ZRCtrlsApp.h"
#include "dialog/DlgLogin.h"
#include "dialog/SecondComponentList.h"
#include "kernel/Container.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/headless.h"
#include "platform/protect.h"
#include "platform/windlg.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/component/GlobalOptionSvcI.h"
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

// What the centres deliver of the work's announcements, in order of arrival. The centres'
// workers deliver posts in no fixed order, so a step's arrival says nothing of its place
// among the others; what it does say is what the work had done before it was posted, which
// `Progress` measures as the step arrives.
class Announcements : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t msgId, void*, const Json::Value&) override { seen.Add(std::to_wstring(msgId)); }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId == Veko::Login::MsgLoginStep) {
            const std::wstring step = payload[L"Step"].asString();
            // Before the step itself: a test that sees the step finds its measure too.
            if (const std::function<int()> progress = Progress()) reached.Add(step + L" " + std::to_wstring(progress()));
            seen.Add(step);
        }
        else seen.Add(std::to_wstring(msgId) + L" " + payload[L"State"].asString() + (payload.isMember(L"Relogin") ? L" Relogin" : L""));
    }

    void SetProgress(std::function<int()> progress)
    {
        std::lock_guard guard(m_lock);
        m_progress = std::move(progress);
    }

    logintest::Journal seen;
    logintest::Journal reached;  // "<step> <progress on arrival>"

private:
    std::function<int()> Progress()
    {
        std::lock_guard guard(m_lock);
        return m_progress;
    }

    std::mutex m_lock;
    std::function<int()> m_progress;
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
        platform::headless::SetUnattended(false);
        // A login dialog handed the control library this container.
        SetControlsContainer({});
        platform::SetProtectionKeyFolder("");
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
    const auto data = Service<Veko::Interface::BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
    const Json::Value futures = container->GetJPathValue(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/期货", Json::Value());
    // How far the work has gone, as the count of these, in the order the run reaches them,
    // that hold one after the other: the listed files are in place, the market information is
    // in, every market has its name table, every futures market's base data was asked for.
    const auto progress = [this, data, futures] {
        if (!fs::exists(Root() / "Cfg" / "LoginTestB.ini") || !fs::exists(Root() / "Cfg" / "Block" / "LoginTestBlock.ini")) return 0;
        const std::vector<std::int32_t> known = data->GetMarketIDs();
        if (known.empty()) return 1;
        for (const std::int32_t id : known)
            if (data->GetItemCount(id) < 1) return 2;
        std::set<std::string> asked;
        for (const sim::LoggedRequest& r : sim->Log()->Snapshot())
            if (r.type == 183 && r.fields.size() == 3 && r.fields[0] == std::pair<int, std::string>(1, "103")) asked.insert(r.fields[2].second);
        for (const Json::Value& id : futures)
            if (std::find(known.begin(), known.end(), id.asInt()) != known.end() && !asked.contains(std::to_string(id.asInt()))) return 3;
        return 4;
    };
    ASSERT_EQ(progress(), 0);
    announcements->SetProgress(progress);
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

    // The announcements, then the login state; 40004 exactly once. The centres deliver on
    // workers of their own, in no fixed order, so any may come in last.
    const std::vector<std::wstring> posted { L"DownloadFilesOK", L"DownloadMkInfosOK", L"DownloadNameTablesOK", L"BlockAllOK", L"DataAllOK" };
    ASSERT_TRUE(Eventually2m([&] {
        const auto seen = announcements->seen.Entries();
        return std::count(seen.begin(), seen.end(), L"10000103 Login") == 1 && std::count(seen.begin(), seen.end(), L"40004") >= 1 &&
               std::all_of(posted.begin(), posted.end(), [&](const std::wstring& step) { return std::count(seen.begin(), seen.end(), step) >= 1; });
    }));
    announcements->SetProgress({});
    std::vector<std::wstring> steps;
    int done = 0;
    for (const std::wstring& s : announcements->seen.Entries()) {
        if (s == L"40004") ++done;
        else if (!s.starts_with(L"10000103")) steps.push_back(s);
    }
    // Each step once, and each posted only once the work before it was done: the files before
    // the first, the market information before the second, the name tables before the third and
    // the fourth, the base data before the last.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::wstring> { L"BlockAllOK", L"DataAllOK", L"DownloadFilesOK", L"DownloadMkInfosOK", L"DownloadNameTablesOK" }));
    const std::map<std::wstring, int> least { { L"DownloadFilesOK", 1 }, { L"DownloadMkInfosOK", 2 }, { L"DownloadNameTablesOK", 3 },
                                              { L"BlockAllOK", 3 }, { L"DataAllOK", 4 } };
    for (const std::wstring& entry : announcements->reached.Entries()) {
        const std::wstring step = entry.substr(0, entry.find(L' '));
        const auto wanted = least.find(step);
        ASSERT_NE(wanted, least.end()) << platform::WideToUtf8(entry);
        EXPECT_GE(std::stoi(entry.substr(step.size() + 1)), wanted->second) << platform::WideToUtf8(entry);
    }
    EXPECT_EQ(announcements->reached.Entries().size(), posted.size());
    EXPECT_EQ(done, 1);

    // The session is back in its normal mode and its business is declared complete.
    const auto session = Service<Veko::Interface::SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr")->GetDefaultSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetSessionInfo()[L"LoginBusinessOK"], Json::Value(true));

    // One futures base-data request per market of the "期货" collection, with only the market.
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

// The login dialog itself, typed into: the simulator refuses the first login, which brings
// the controls back; a click logs in, and the remembered account and the auto-login option
// make the next dialog log in by itself.
TEST_F(AssembledLogin, TheTypedDialogLogsInAfterARefusalAndTheNextLogsInByItself)
{
    StartSim();
    StartComponents();
    platform::SetProtectionKeyFolder((Root() / "keys").string());
    Veko::Login::SetLoginDialogRunner({});
    platform::headless::SetUnattended(false);
    Veko::Login::SecondComponentListState() = Veko::Login::SecondListNotLoaded;
    const std::wstring serverName = ServerRecord()[L"Name"].asString();
    ASSERT_FALSE(serverName.empty());

    Veko::Login::CDlgLogin* dialog = nullptr;
    const auto isDialog = [&](HWND window) {
        dialog = dynamic_cast<Veko::Login::CDlgLogin*>(CWnd::FromHandlePermanent(window));
        return dialog != nullptr;
    };
    std::vector<std::wstring> statuses;
    const auto keepStatus = [&](const std::function<bool(const std::wstring&)>& wanted) {
        return logintest::WaitFor([&, wanted] {
            if (!wanted(dialog->StatusText())) return false;
            statuses.push_back(dialog->StatusText());
            return true;
        });
    };
    bool enabledAfterRefusal = false;
    using namespace logintest;
    sim->RefuseLogins(1);
    int spy = PlayModalScript(isDialog, {
        ClickOn([&] { return dialog->AccountInput().Edit().GetSafeHwnd(); }), Type(platform::Utf8ToWide(User)),
        Press(VK_TAB), Type(platform::Utf8ToWide(Password)),
        ClickOn([&] { return dialog->RememberCheck().GetSafeHwnd(); }), Press(VK_TAB), Press(VK_RETURN),
        keepStatus([](const std::wstring& s) { return !s.empty(); }),
        keepStatus([&](const std::wstring& s) { return s.starts_with(L"登录 ") && ::IsWindowEnabled(dialog->LoginButton().GetSafeHwnd()); }),
        Do([&] { enabledAfterRefusal = ::IsWindowEnabled(dialog->AccountInput().Edit().GetSafeHwnd()); }),
        ClickOn([&] { return dialog->LoginButton().GetSafeHwnd(); }),
    }, 120s);
    EXPECT_TRUE(service->ShowLoginDialog(Json::Value()));
    platform::headless::RemoveMessageSpy(spy);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], L"正在登录: " + serverName);
    EXPECT_EQ(statuses[1].rfind(L"登录 " + serverName + L" ", 0), 0u) << platform::WideToUtf8(statuses[1]);
    EXPECT_TRUE(enabledAfterRefusal);
    EXPECT_EQ(Veko::Login::SecondComponentListState().load(), Veko::Login::SecondListLoaded);

    const auto remembered = [&](const wchar_t* key) { return logintest::IniText(Root() / "Cfg" / "Server.ini", L"LoginInfo", key); };
    EXPECT_EQ(remembered(L"Username"), platform::Utf8ToWide(User));
    EXPECT_NE(remembered(L"Password"), platform::Utf8ToWide(Password));
    EXPECT_EQ(Veko::Utility::UnprotectText(remembered(L"Password")), platform::Utf8ToWide(Password));
    EXPECT_EQ(remembered(L"AutoLogin"), L"0");

    // The next dialog, with the option on, logs in with what it remembered and no input.
    const auto options = Service<Veko::Interface::GlobalOptionSvcI>(L"Veko.Platform.Service.GlobalOptionSvc");
    ASSERT_TRUE(options);
    Json::Value tree = options->GetOptions();
    tree[L"行情配置"][L"系统.自动登录"] = true;
    options->SetOptions(tree);
    statuses.clear();
    spy = PlayModalScript(isDialog, { keepStatus([](const std::wstring& s) { return !s.empty(); }) }, 120s);
    EXPECT_TRUE(service->ShowLoginDialog(Json::Value()));
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(statuses, std::vector<std::wstring> { L"正在登录: " + serverName });
    EXPECT_EQ(remembered(L"AutoLogin"), L"1");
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
