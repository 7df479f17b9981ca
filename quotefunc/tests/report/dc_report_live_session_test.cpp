// The report window on a page against the quote simulator (`vksim quote` on 127.0.0.1, a
// generated universe): the staged ZRCom and ZRData with a default quote session, the report's
// pushes coming back through the page window, and the report closed in the middle of a stream.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "PriceInsideLimits.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "controls/CustomGrid.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/headless.h"
#include "report/DCReport.h"
#include "report/WReport.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "shell/ZRFuncCW.h"
#include "support/ZRFuncStage.h"

extern char** environ;

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportsessionlivetest {

using namespace std::chrono_literals;
namespace hl = platform::headless;
using Veko::Utility::Handle;

// `vksim universe --instruments 200` into a file; false when it did not run well.
bool SessionLiveUniverse(const std::filesystem::path& file)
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

// Pumps the page until `done` or the time runs out.
template <class Done>
bool PumpUntil(Done done, std::chrono::seconds limit = 20s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        hl::PumpUntilIdle();
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    hl::PumpUntilIdle();
    return done();
}

// A simulator, a logged-in default session with the name tables, and the first thirty
// instruments of the universe (rb2701 first) as the block "LIVE_SESSION".
class DCReportSessionLive : public testing::Test {
protected:
    void Start(std::vector<std::string> options)
    {
        const auto universeFile = installation.Root() / "universe.json";
        ASSERT_TRUE(SessionLiveUniverse(universeFile));
        options.insert(options.end(), { "--universe", universeFile.string() });
        simulator = std::make_unique<frametest::QuoteSimulator>(installation.Root(), "0", options);
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator->Ports();
        ASSERT_GT(ports.first, 0);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5);

        std::ifstream in(universeFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value universe;
        Json::Reader().parseUtf8(bytes, universe);
        std::set<int> markets;
        for (const auto& variety : universe[L"Varieties"])
            for (const auto& code : variety[L"Contracts"]) {
                all.emplace_back(variety[L"Market"].asInt(), code.asString());
                markets.insert(variety[L"Market"].asInt());
            }
        ASSERT_GT(all.size(), 31u);
        ASSERT_EQ(all[0].VKCode, L"rb2701");
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        for (const int market : markets) EXPECT_TRUE(session->CheckNameTable(market, sync)) << market;
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        quotes->GetOrCreateBlock(L"LIVE_SESSION")->SetStocks({ all.begin(), all.begin() + 30 });

        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 900,
                       HWND(), HMENU());
        desktop = std::make_unique<CDlgDesktop>();
        ASSERT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 780, 880);
        const std::wstring page = std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd()));
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", page } };
        window = provider->CreateContentWindow(L"ReportChart", params);
        auto* made = dynamic_cast<zrfunc::CWReport*>(window.get());
        ASSERT_TRUE(made);
        report = made->Report();
        report->Move(0, 0, 700, 700);
        report->ShowBlockRows(L"LIVE_SESSION");
        // Code, name and the last price: a grid with columns shows its page of rows.
        report->columnLayout.entries.clear();
        for (const int id : { 0, 1, 4 }) {
            zrfunc::UserColumnEntry entry;
            entry.id = id;
            entry.width = 8;
            report->columnLayout.entries.push_back(entry);
        }
        report->grid->SetCols(3, 1);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        desktop.reset();
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // The last price of the instrument's row as the report holds it; -1 without the row.
    long long LastPriceOf(const Veko::STKPTR& stock) const
    {
        for (const auto& row : report->rows)
            if (row.key == stock) return static_cast<long long>(row.quote.Now);
        return -1;
    }

    frametest::StagedInstallation installation { "quotefunc_report_session_live", { "ZRCom", "ZRData" } };
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    std::vector<Veko::STKPTR> all;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<Veko::Interface::ContentWindowI> window;
    zrfunc::CDCReport* report { nullptr };
};

TEST_F(DCReportSessionLive, AFixedPriceReachesItsRowThroughThePage)
{
    Start({ "--clock", "manual" });
    ASSERT_TRUE(report);
    ASSERT_EQ(report->rows.size(), 30u);
    ASSERT_TRUE(PumpUntil([&] { return report->GetSubscriber() && report->GetSubscriber()->IsStockWanted(all[0], false); }));

    ASSERT_TRUE(PumpUntil([&] { return frametest::PriceInsideLimits(*quotes, { all[0] }, 1) > 0; })) << "no limits for rb2701";
    int fixed = frametest::PriceInsideLimits(*quotes, { all[0] }, 1);
    if (LastPriceOf(all[0]) == fixed) ++fixed;
    // The price goes out once, to the push subscriptions the simulator holds by then; the
    // report's may still be on its way, so the line is repeated until one arrives.
    int rounds = 0;
    EXPECT_TRUE(PumpUntil([&] {
        if (rounds++ % 50 == 0) simulator->Say("price rb2701 " + std::to_string(fixed));
        return LastPriceOf(all[0]) == fixed;
    }, 60s)) << "the pushed price reaches the row";
}

TEST_F(DCReportSessionLive, ClosingWhilePricesStreamInLeavesNothingBehind)
{
    Start({ "--push-rate", "2000" });
    ASSERT_TRUE(report);
    // Some pushes have come through the page to the rows.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& row : report->rows)
            if (row.quote.Now != 0) return true;
        return false;
    }));

    // Closed in the middle of the stream; the notices and texts still on their way go with it.
    std::this_thread::sleep_for(50ms);
    window->PreDestroy({});
    report = nullptr;
    hl::PumpUntilIdle();
    std::this_thread::sleep_for(200ms);
    hl::PumpUntilIdle();
    EXPECT_EQ(window->GetRef(), 1) << "no hand-off holds the window";
    window = {};
}

}  // namespace dcreportsessionlivetest
