// The staged installation end to end (AssembledHost.h): the components serve the simulated
// market, the login dialog logs in, the frame runs and the host ends cleanly.
#include "AssembledHost.h"

#include "../SanitizerRuntime.h"
#include "../../../login/tests/support/IniText.h"
#include "platform/image.h"
#include "platform/protect.h"
#include "sdk/codec/base64.h"

namespace {

using namespace assembledhost;

}  // namespace

TEST_F(AssembledTerminal, StagedComponentsServeTheSimulatedMarket)
{
    using sim::market::TimeOf;
    const std::int64_t morning = TimeOf(m_day, 10 * 60);
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(morning));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    EXPECT_GT(Number(Ask("tables", 180s), "markets"), 0);

    // The session logs in, and the market and its name table arrive and load.
    Facts state = StateWhen([&](Facts& f) {
        // A loaded name table leaves state 2; the first trading date the status answer brings then
        // marks the market for a re-initialisation (3).
        return Is(f, "status", "5") && (Is(f, "initstate", "2") || Is(f, "initstate", "3")) && Is(f, "item", Code) &&
               f["time"].rfind(std::to_string(m_day), 0) == 0;
    });
    EXPECT_GT(Number(state, "markets"), 0);
    EXPECT_GT(Number(state, "items"), 0);

    // The time service reads the market through the data service: the simulator's sessions,
    // clock and trading day.
    const auto [begins, ends] = SimSessions();
    EXPECT_EQ(state["begins"], begins);
    EXPECT_EQ(state["ends"], ends);
    EXPECT_EQ(Number(state, "minutes"), MinutesBefore(48 * 60));
    EXPECT_TRUE(Is(state, "crosses", "1"));
    EXPECT_TRUE(Is(state, "date", std::to_string(m_day)));
    EXPECT_TRUE(Is(state, "tradingdate", std::to_string(m_day)));
    EXPECT_TRUE(Is(state, "insession", "1")) << Describe(state);
    EXPECT_TRUE(Is(state, "workday", "1"));
    // The market clock runs on from 10:00, which a night market's trading day counts as 34:00.
    EXPECT_EQ(Number(state, "index"), MinutesBefore(MinuteOfDay(state) + 24 * 60)) << Describe(state);

    // A subscriber gets the model's quote and the daily bars.
    Ask("subscribe " + std::to_string(Market) + " " + Code);
    const sim::market::Tick tick = TickAt(m_day, morning);
    const int yesterday = m_model.GetCalendar().PrevTradingDay(m_day);
    const std::string yesterdayBar = "bar" + std::to_string(yesterday);
    state = StateWhen([&](Facts& f) { return Number(f, "pushes") > 0 && f.count(yesterdayBar) != 0; });
    EXPECT_EQ(Number(state, "now"), tick.price) << Describe(state);
    EXPECT_EQ(std::atoll(state["volume"].c_str()), static_cast<long long>(tick.volume));
    const auto bar = m_model.DayBar(Code, yesterday);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(state[yesterdayBar], std::to_string(bar->open) + ":" + std::to_string(bar->high) +
                                                          ":" + std::to_string(bar->low) + ":" +
                                                          std::to_string(bar->close))
        << Describe(state);

    // A push message and a notice sent by their servers reach their receivers. The push server
    // keeps no message for a subscriber that comes later, so it sends until one arrives.
    const int pushPort = StartScenarioServer("push", m_push);
    const int noticePort = StartScenarioServer("notice", m_notice);
    EXPECT_TRUE(Is(Ask("push " + std::to_string(pushPort)), "session", "1"));
    EXPECT_TRUE(Is(Ask("notice " + std::to_string(noticePort)), "session", "1"));
    m_notice->Say(R"(notice {"notice": {"id": "91", "title": "assembled notice"}})");
    auto nextSend = std::chrono::steady_clock::now();
    state = StateWhen([&](Facts& f) {
        if (Number(f, "pushmessages") > 0) return true;
        if (std::chrono::steady_clock::now() >= nextSend) {
            m_push->Say(R"(inject {"orgcode": "0", "message": {"msg_type": "1", "title": "assembled push"}})");
            nextSend = std::chrono::steady_clock::now() + 2s;
        }
        return false;
    });
    EXPECT_TRUE(Is(state, "pushtitle", "assembled push")) << Describe(state);
    state = StateWhen([&](Facts& f) { return Number(f, "notices") > 0; });
    EXPECT_TRUE(Is(state, "noticetitle", "assembled notice")) << Describe(state);

    // The clock crosses into the night session, which belongs to the next trading day.
    const std::int64_t night = TimeOf(m_day, 21 * 60 + 5);
    ASSERT_NO_FATAL_FAILURE(SetClock(night));
    const auto atNight = [&](Facts& f) {
        return f["time"].rfind(std::to_string(m_day) + " ", 0) == 0 && MinuteOfDay(f) >= 21 * 60 + 5;
    };
    state = StateWhen(atNight);
    EXPECT_TRUE(Is(state, "date", std::to_string(m_nextDay))) << Describe(state);
    EXPECT_TRUE(Is(state, "tradingdate", std::to_string(m_nextDay))) << Describe(state);
    EXPECT_TRUE(Is(state, "insession", "1")) << Describe(state);
    EXPECT_EQ(Number(state, "index"), MinuteOfDay(state) - 21 * 60) << Describe(state);

    // The simulator goes away and comes back on the same ports a minute later: the session
    // reconnects and the subscriber sees quotes again.
    EXPECT_TRUE(Is(Ask("relogin"), "session", "1"));
    const int pushes = Number(state, "pushes");
    m_quotePort = std::atoi(ReadFile(m_base / "quote.port").c_str());
    m_pushPort = std::atoi(ReadFile(m_base / "push.port").c_str());
    m_quote->Kill();
    ASSERT_NO_FATAL_FAILURE(StartQuote(night + 60 * 1000));
    state = StateWhen([&](Facts& f) { return Is(f, "status", "5") && Number(f, "pushes") > pushes; }, 300s);
    EXPECT_EQ(Number(state, "now"), TickAt(m_nextDay, night + 60 * 1000).price) << Describe(state);
    QuitHost();
}

// Without the data component the time service has no markets: every market question gets the
// missing-market answer, and nothing raises.
TEST_F(AssembledTerminal, WithoutTheDataComponentMarketsAreMissing)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    const Facts state = Ask("state " + std::to_string(Market) + " " + Code);
    EXPECT_TRUE(Is(state, "data", "0"));
    EXPECT_TRUE(Is(state, "time", "0 0"));
    EXPECT_TRUE(Is(state, "date", "0"));
    EXPECT_TRUE(Is(state, "minutes", "0"));
    EXPECT_TRUE(Is(state, "crosses", "0"));
    EXPECT_TRUE(Is(state, "index", "-1"));
    EXPECT_TRUE(Is(state, "workday", "0"));
    EXPECT_TRUE(Is(state, "friday", "0"));
    QuitHost();
}

// The shipped list holds the login component: the host asks its login service before it runs
// the frame, and the service opens the login dialog. Headless and unattended, the dialog takes
// its default answer (the login button, refused without an account) and is then closed, so the
// frame never runs.
TEST_F(AssembledTerminal, StagedLoginServiceRunsBeforeTheFrame)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartHost(true));
    ASSERT_NO_FATAL_FAILURE(EndHost());
    EXPECT_TRUE(Logged(L"行情|弹出登录对话框"));
    EXPECT_NE(m_host->Output().find("行情登录]"), std::string::npos) << m_host->Output();
    EXPECT_NE(m_host->Output().find("请输入账号"), std::string::npos) << m_host->Output();
    EXPECT_FALSE(fs::exists(m_base / "frame.started"));
}

// The staged frame component in the probe's place: the host finds its frame service and runs
// the main frame, whose dialog loop, headless with nobody to answer, takes its default answer
// and ends at once; the host ends as after a user's exit, with the frame's services stopped
// cleanly.
TEST_F(AssembledTerminal, TheStagedFrameComponentRunsTheMainFrameAndTheHostEndsWithIt)
{
    MakeTree(false, true);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(EndHost());
    EXPECT_NE(m_host->Output().find("启动组件ZRFrame"), std::string::npos) << m_host->Output();
    EXPECT_FALSE(fs::exists(m_base / "frame.started"));
}

// The shipped list starts the account component after the login and before the functions, the
// charts and the frame, whose trade look-ups then find its managers.
TEST_F(AssembledTerminal, TheHostStartsTheAccountComponentAfterTheLoginAndBeforeTheFrame)
{
    MakeTree(false, true);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(EndHost());
    const std::string output = m_host->Output();
    const auto started = [&](const char* name) { return output.find(std::string("启动组件") + name); };
    ASSERT_NE(started("ZRAccount"), std::string::npos) << output;
    EXPECT_LT(started("ZRLogin"), started("ZRAccount")) << output;
    for (const char* later : { "ZRFunc", "ZRGraph", "ZRFrame" }) EXPECT_GT(started(later), started("ZRAccount")) << later;
}

// The shipped list loads the combination panel component after the charts: its start registers
// its four window types with the content-window service, and the host stops it with the rest.
TEST_F(AssembledTerminal, TheCombinationPanelComponentStartsWithItsWindowTypesAndStops)
{
    MakeTree(false);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    const Facts windows = Ask("windows");
    const std::string& types = windows.count("types") ? windows.at("types") : std::string();
    const std::size_t loader = types.find("CWComplexPanelLoader");
    ASSERT_NE(loader, std::string::npos) << types;
    EXPECT_NE(types.find("CWComplexPanelLoader,CWVKTFrame,CWComboPanel,CWMiniMoneyBar"), std::string::npos) << types;
    QuitHost();
    const std::string output = m_host->Output();
    const auto started = [&](const char* name) { return output.find(std::string("启动组件") + name); };
    ASSERT_NE(started("VKTFrame"), std::string::npos) << output;
    EXPECT_GT(started("VKTFrame"), started("ZRGraph")) << output;
}

// The login dialog starts the updater; the login component's exit work ends it with the host,
// although nothing frees the component's library before the process ends.
TEST_F(AssembledTerminal, AnUpdaterStartedByTheLoginDialogEndsWithTheHost)
{
    MakeTree(false);
    const fs::path started = m_base / "updater.started";
    const fs::path updater = Root() / "bin" / "UpdRunner";
    fs::remove(updater);
    WriteFile(updater, "#!/bin/sh\necho \"$@\" > '" + started.string() + "'\nexec sleep 600\n");
    fs::permissions(updater, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_NO_FATAL_FAILURE(StartHost(true));
    ASSERT_NO_FATAL_FAILURE(EndHost());  // fails while the updater, carrying the host's mark, lives on
    EXPECT_EQ(ReadFile(started), "-AutoStartup\n");
}

// The staged host's login dialog, played by the probe (probe/login_player.h): it shows with the
// shipped theme, the typed account logs in to the simulator, the post-login work runs, and the
// frame then finds the quote session logged in; the remembered password is stored protected.
TEST_F(AssembledTerminal, TheLoginDialogLogsInToTheSimulatorAndTheFrameRuns)
{
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    WriteFile(m_base / "login.txt", std::string(User) + "\n" + Password + "\n");
    ASSERT_NO_FATAL_FAILURE(StartHost(true));
    ASSERT_TRUE(Eventually([&] { return fs::exists(m_base / "frame.started"); }, 180s)) << m_host->Output();
    const Facts state = StateWhen([&](Facts& f) { return Is(f, "status", "5") && Number(f, "markets") > 0; });
    EXPECT_GT(Number(state, "items"), 0) << Describe(state);
    // The desktop was made after the login's name tables: the search index has the instruments,
    // also from this fresh user folder.
    EXPECT_TRUE(FindsRb2705()) << m_host->Output();

    // The dialog as it opened: the theme's background picture sets its height and fills its left.
    const platform::PixelBuffer shown = platform::LoadImageFile((m_base / "login.png").string());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.height, 322);
    const std::uint32_t left = shown.at(10, 160), right = shown.at(shown.width - 20, 160);
    EXPECT_GT(left & 0xFF, (left >> 16 & 0xFF) + 60) << std::hex << left;
    EXPECT_EQ(right & 0xFFFFFF, 0xFFFFFFu) << std::hex << right;

    const auto read = [&](const wchar_t* key) { return logintest::IniText(Root() / "Cfg" / "Server.ini", L"LoginInfo", key); };
    EXPECT_EQ(read(L"Username"), platform::Utf8ToWide(User));
    EXPECT_EQ(read(L"AutoLogin"), L"0");
    const std::wstring stored = read(L"Password");
    platform::SetProtectionKeyFolder((m_base / "config" / "veko").string());
    const std::vector<char> blob = Veko::Utility::Base64DecodeBytes(std::string(stored.begin(), stored.end()));
    std::string plain;
    EXPECT_TRUE(platform::UnprotectData(std::string_view(blob.data(), blob.size()), plain)) << platform::WideToUtf8(stored);
    platform::SetProtectionKeyFolder("");
    EXPECT_EQ(platform::Utf16LEToWide(plain), platform::Utf8ToWide(Password));
    QuitHost();
    EXPECT_TRUE(Logged(L"行情|弹出登录对话框"));
}

// With the simulator's option instruments (--panels), the login's post-login work downloads the
// option market's base data and rebuilds the options service: the au options have their records
// and subjects once the frame runs.
TEST_F(AssembledTerminal, TheLoginBringsTheSimulatorsAuOptionsIntoTheOptionsService)
{
    m_quoteExtra = { "--panels" };
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    WriteFile(m_base / "login.txt", std::string(User) + "\n" + Password + "\n");
    ASSERT_NO_FATAL_FAILURE(StartHost(true));
    ASSERT_TRUE(Eventually([&] { return fs::exists(m_base / "frame.started"); }, 180s)) << m_host->Output();
    StateWhen([&](Facts& f) { return Is(f, "status", "5") && Number(f, "markets") > 0; });
    for (const auto& [code, strike] : { std::pair { "au2704C600", "600" }, { "au2704P620", "620" } }) {
        SCOPED_TRACE(code);
        Facts option;
        EXPECT_TRUE(Eventually([&] { return Is(option = Ask("option 2000 " + std::string(code)), "option", "1"); }, 120s))
            << Describe(option);
        EXPECT_TRUE(Is(option, "subject", "au2704")) << Describe(option);
        EXPECT_TRUE(Is(option, "strike", strike)) << Describe(option);
    }
    EXPECT_TRUE(Is(Ask("option 2000 au2704"), "option", "0")) << "the subject is no option";
    QuitHost();
}

// The demo's user (simulators/demo/demo_driver.cpp), preloaded into the staged host on the
// desktop backend under Xvfb: it logs in to the simulator, finds the frame connected with
// ticker prices, opens the futures page, sees the report's rows and a pushed price reach them,
// keeps the three pictures, double-clicks rb2705's row and sees the combined window's
// time-sharing chart with its price line and price scale (the shipped settings), and ends the
// program through the frame's "Exit".
TEST_F(AssembledTerminal, TheDemoDriverLogsInOnTheDesktopAndEndsTheProgram)
{
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    MakeTree(true, true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    std::vector<std::string> environment;
    for (const std::string& entry : Environment(true))
        if (!entry.starts_with("VEKO_HEADLESS=")) environment.push_back(entry);
    m_host = std::make_unique<Child>(
        std::vector<std::string> { "/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1600x900x24", "/usr/bin/env",
                                   hosttest::PreloadEntry(DEMO_DRIVER), std::string("VEKO_DEMO_ACCOUNT=") + User,
                                   std::string("VEKO_DEMO_PASSWORD=") + Password, "VEKO_DEMO_OUT=" + m_base.string(),
                                   (Root() / "bin" / "Veko").string(), "--List=AssembledList.xml" },
        environment, m_base / "host.txt");
    ASSERT_TRUE(m_host->Running());
    // The manual clock moves no price: the push comes from here, once the report shows rows,
    // and the report may say it saw one only after that.
    ASSERT_TRUE(Eventually([&] {
        const std::string said = m_host->Output();
        return said.find("driver: the quote report sh") != std::string::npos ||
               said.find("driver: the quote report's rows") != std::string::npos;
    }, 240s)) << m_host->Output();
    ASSERT_NE(m_host->Output().find("driver: the quote report shows "), std::string::npos) << m_host->Output();
    EXPECT_EQ(m_host->Output().find("driver: a pushed price reached the report"), std::string::npos) << m_host->Output();
    // The day's upper limit: a fixed figure falls outside the limits on some trading days.
    m_quote->Say("limit rb2705 up");
    const auto code = m_host->Wait(240s);
    ASSERT_TRUE(code.has_value()) << m_host->Output();
    EXPECT_EQ(*code, 1) << m_host->Output();
    const std::string said = m_host->Output();
    for (const char* line : { "driver: logging in", "driver: the status bar says 正常", "driver: the ticker shows prices",
                              "driver: a pushed price reached the report",
                              "driver: double-clicking rb2705's row of the report",
                              "driver: the combined window shows ", "driver: exit confirmed" })
        EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
    const platform::PixelBuffer login = platform::LoadImageFile((m_base / "login.png").string());
    EXPECT_EQ(login.height, 322);
    const platform::PixelBuffer frame = platform::LoadImageFile((m_base / "frame.png").string());
    EXPECT_EQ(frame.width, 1600);
    EXPECT_EQ(frame.height, 900);
    const platform::PixelBuffer report = platform::LoadImageFile((m_base / "report.png").string());
    EXPECT_EQ(report.width, 1600);
    EXPECT_EQ(report.height, 900);
}

// The login component's instructions in the running terminal: a login while the quote session
// exists does nothing, neither does a name in other letter case, and the logout, once
// confirmed (headless, the question takes its default answer, OK), takes the session down.
TEST_F(AssembledTerminal, LoginInstructionsActOnTheRunningSession)
{
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    EXPECT_TRUE(Is(Ask("instruct QuoteLogin"), "known", "1"));
    Ask("instruct quotelogout");
    EXPECT_TRUE(Is(Ask("state " + std::to_string(Market) + " " + Code), "status", "5"));
    EXPECT_TRUE(Is(Ask("instruct QuoteLogout"), "known", "1"));
    StateWhen([&](Facts& f) { return Is(f, "status", "-1"); });
    EXPECT_NE(m_host->Output().find("断开与服务器的链接？"), std::string::npos) << m_host->Output();
    QuitHost();
    EXPECT_TRUE(Logged(L"行情|手动断开指令"));
}

// The quote server's notices end the session: the tools' collector logs the quote session out,
// destroys it and tells the user once in "网络提示", however many notices come meanwhile (headless,
// the box takes its default answer and reports on standard error).
TEST_F(AssembledTerminal, TwoServerNoticesEndTheQuoteSessionWithOneDisconnectBox)
{
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(sim::market::TimeOf(m_day, 10 * 60)));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    for (int i = 0; i < 2; ++i) m_quote->Say("notice 系统维护");
    const std::string box = "网络连接已断开";
    ASSERT_TRUE(Eventually([&] { return m_host->Output().find(box) != std::string::npos; }, 120s)) << m_host->Output();
    StateWhen([&](Facts& f) { return Is(f, "status", "-1"); });
    const std::string output = m_host->Output();
    EXPECT_EQ(output.find(box), output.rfind(box)) << "one box for both notices:\n" << output;
    EXPECT_NE(output.find("网络提示"), std::string::npos) << output;
    QuitHost();
}
