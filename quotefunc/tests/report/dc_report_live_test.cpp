// The report against the quote simulator run as its own program (`vksim quote` on 127.0.0.1,
// manual clock, a generated universe of 200 instruments): the staged ZRSvc, ZRCom and ZRData,
// a default quote session logged in as demo with its name tables, and the report's subscriber
// going through the real subscription service, so that the simulator's request log shows what
// the report subscribed.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "controls/CustomGrid.h"
#include "platform/headless.h"
#include "report/DCReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "support/ZRFuncStage.h"

extern char** environ;

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportlivetest {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::Utility::Handle;

// `vksim universe --instruments 200` into a file; false when it did not run well.
bool WriteUniverse(const std::filesystem::path& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args { FRAME_VKSIM, "universe", "--instruments", "200" };
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Json::Value ReadJson(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value value;
    Json::Reader().parseUtf8(bytes, value);
    return value;
}

// The instruments the push subscriptions of the log leave subscribed: field 7 "3" clears,
// "2" removes the listed pairs (2 = market, 3 = code), anything else adds them.
std::set<std::wstring> SubscribedInLog(const std::filesystem::path& log)
{
    std::set<std::wstring> codes;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Json::Value entry;
        if (!Json::Reader().parseUtf8(line, entry) || entry[L"type"].asInt() != 184) continue;
        std::wstring mode;
        std::vector<std::wstring> listed;
        for (const auto& field : entry[L"fields"]) {
            const int number = field[0].asInt();
            if (number == 7) mode = field[1].asString();
            if (number == 3) listed.push_back(field[1].asString());
        }
        if (mode == L"3") codes.clear();
        for (const auto& code : listed) {
            if (mode == L"2")
                codes.erase(code);
            else
                codes.insert(code);
        }
    }
    return codes;
}

TEST(DCReportLive, AFortyInstrumentBlockOnATwentyRowPageSubscribesTheVisibleCodesOnly)
{
    frametest::StagedInstallation installation("quotefunc_report_live", { "ZRCom", "ZRData" });
    const auto universeFile = installation.Root() / "universe.json";
    ASSERT_TRUE(WriteUniverse(universeFile));
    const auto logFile = installation.Root() / "requests.jsonl";
    frametest::QuoteSimulator simulator(installation.Root(), "0",
                                        { "--clock", "manual", "--universe", universeFile.string(), "--log-json",
                                          logFile.string() });
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();

    // The first forty instruments of the universe, in a block of the quote data.
    const Json::Value universe = ReadJson(universeFile);
    std::set<int> markets;
    std::vector<Veko::STKPTR> stocks;
    for (const auto& variety : universe[L"Varieties"])
        for (const auto& code : variety[L"Contracts"])
            if (stocks.size() < 40) {
                stocks.emplace_back(variety[L"Market"].asInt(), code.asString());
                markets.insert(variety[L"Market"].asInt());
            }
    ASSERT_EQ(stocks.size(), 40u);
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    for (const int market : markets) EXPECT_TRUE(session->CheckNameTable(market, sync)) << market;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    quotes->GetOrCreateBlock(L"LIVE_FORTY")->SetStocks(stocks);

    CWnd frame;
    frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 900, HWND(),
                   HMENU());
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    window->SetType(L"ReportChart");
    window->Attach();
    {
        zrfunc::CDCReport report(Handle<Veko::Interface::ContentWindowI>(window.get()), frame.GetSafeHwnd(), false);
        report.Create();
        report.Move(0, 0, 700, 300);
        report.ShowBlockRows(L"LIVE_FORTY");
        // A page of twenty rows.
        for (int height = 100; height < 900 && report.grid->GetShowRows() < 20; height += 2) report.Move(0, 0, 700, height);
        ASSERT_EQ(report.grid->GetShowRows(), 20);
        std::set<std::wstring> visible;
        for (int i = 0; i < 20; ++i) visible.insert(stocks[i].VKCode);

        std::set<std::wstring> subscribed;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until && (subscribed = SubscribedInLog(logFile)) != visible) {
            hl::PumpUntilIdle();
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(subscribed, visible);
        report.Teardown();
    }
    window->Detach();
    frame.DestroyWindow();
    hl::PumpUntilIdle();
}

}  // namespace dcreportlivetest
