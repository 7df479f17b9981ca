// The program Veko end to end: start-up paths, the logger's calls, the version check, the
// copies of the program, the relogin restart and the test panel.
#include <fcntl.h>

#include "HostProgram.h"

using namespace hostprogram;

namespace {

const char* const WithFrame = R"({"Frame": true, "Login": true})";

}  // namespace

TEST_F(HostProgramTest, NoLoginRunsTheFrameOnceWithoutLoggingIn)
{
    EXPECT_EQ(Run({ "--NoLogin" }, WithFrame), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "RunMainFrame 0"), 1);
    EXPECT_EQ(Count(events, "ShowLoginDialog"), 0);

    // A switch given with a value is not on.
    EXPECT_EQ(Run({ "--NoLogin=1" }, WithFrame), 1);
    const auto withLogin = EventsOf(m_lastPid);
    EXPECT_EQ(Count(withLogin, "ShowLoginDialog true"), 1);
    EXPECT_LT(IndexOf(withLogin, "ShowLoginDialog"), IndexOf(withLogin, "RunMainFrame"));
}

TEST_F(HostProgramTest, CancelledLoginEndsWithoutFrameOrRestart)
{
    // Even a restart stored in "Business.json" does not bring the program back.
    MakeTree();
    WriteFile(Root() / "Cfg" / "Business.json", R"({"Veko": {"System": {"Parameters": {"Relogin": true}}}})");
    EXPECT_EQ(Run({}, R"({"Frame": true, "Login": false})"), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "ShowLoginDialog false"), 1);
    EXPECT_EQ(Count(events, "RunMainFrame"), 0);
    EXPECT_EQ(Count(events, "Spawn"), 0);
}

TEST_F(HostProgramTest, ListSwitchNamesTheComponentList)
{
    MakeTree();
    WriteFile(Root() / "bin" / "Components" / "ComponentList.xml", EmptyList);
    WriteFile(Root() / "bin" / "Components" / "my list.xml", FixtureList);
    EXPECT_EQ(Run({ "--List=my list.xml" }, "{}"), 1);
    EXPECT_EQ(Count(EventsOf(m_lastPid), "Initialize"), 1);
    EXPECT_EQ(Run({ "--List" }, "{}"), 1);
    EXPECT_EQ(Count(EventsOf(m_lastPid), "Initialize"), 0);
}

TEST_F(HostProgramTest, HostLoggerOpensFirstAndClosesLast)
{
    EXPECT_EQ(Run({ "--NoLogin" }, WithFrame), 1);
    const auto events = EventsOf(m_lastPid);
    ASSERT_GE(events.size(), 2u);
    const std::string root = Root().string();
    EXPECT_EQ(events[0], "CreateLogger {\"Binary\":true,\"Encrypt\":true,\"Id\":1000,\"Level\":255,\"Local\":true,"
                         "\"MaxaSize\":100,\"Merge\":true,\"Name\":\"Veko\",\"Path\":\"" + root + "/log\","
                         "\"Sync\":false,\"TotalSize\":10000,\"Verify\":false}");
    EXPECT_EQ(events[1], "Write 1000 10 1 VekoApp 进程启动>>>>>>>>|");
    const int stop = IndexOf(events, "Stop ");
    const int finalized = IndexOf(events, "Py_FinalizeEx");
    const int closed = IndexOf(events, "CloseLogger 1000");
    ASSERT_GE(stop, 0);
    ASSERT_GE(finalized, 0);
    EXPECT_LT(stop, finalized);
    EXPECT_EQ(closed, static_cast<int>(events.size()) - 1);
    // Components start while the main thread holds the interpreter lock.
    EXPECT_EQ(Count(events, "Start python=held"), 1);
}

TEST_F(HostProgramTest, WithoutZRSvcThereIsNoLogAndNoMessage)
{
    MakeTree("root", false);
    EXPECT_EQ(Run({ "--NoLogin" }, WithFrame), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "RunMainFrame"), 1);
    EXPECT_EQ(Count(events, "CreateLogger"), 0);
    EXPECT_EQ(Count(events, "Write"), 0);
    EXPECT_EQ(Count(events, "CloseLogger"), 0);
    EXPECT_EQ(Count(events, "Dialog"), 0);
}

TEST_F(HostProgramTest, ComponentOlderThanItsMinimumSetsTheVersionError)
{
    struct Case {
        const char* accounts;
        const char* flag;
    };
    const Case cases[] = { { "1.4.6.9", "VersionError=1" }, { "1.4.10.0", "VersionError=-" }, { "1.4.7", "VersionError=1" } };
    for (const Case& c : cases) {
        const std::string script = std::string(R"({"Versions": {"VekoQuote": "1.0.5.0", "LogSvc": "1.0.2.0", "EAccountMgr": ")") +
                                   c.accounts + "\"}}";
        EXPECT_EQ(Run({}, script), 1);
        const auto events = EventsOf(m_lastPid);
        const int stop = IndexOf(events, "Stop ");
        ASSERT_GE(stop, 0);
        EXPECT_TRUE(events[stop].starts_with(std::string("Stop ") + c.flag)) << c.accounts << ": " << events[stop];
    }
}

TEST_F(HostProgramTest, SharedDataAndTheNoticeAddressArePublishedAtStartUp)
{
    MakeTree();
    EXPECT_EQ(Run({}, "{}"), 1);
    auto events = EventsOf(m_lastPid);
    int stop = IndexOf(events, "Stop ");
    ASSERT_GE(stop, 0);
    EXPECT_NE(events[stop].find("NoticeServerIP= NoticePort=0 DPIX=1 Contact=https://www.veko.example Version=1.0.0.1 RunLinkProbe=true"),
              std::string::npos)
        << events[stop];

    WriteFile(Root() / "Cfg" / "Business.json",
              R"({"Veko": {"System": {"Quote": {"NoticeServerIP": "127.0.0.1", "NoticePort": 40123}}}})");
    EXPECT_EQ(Run({}, "{}"), 1);
    events = EventsOf(m_lastPid);
    stop = IndexOf(events, "Stop ");
    ASSERT_GE(stop, 0);
    EXPECT_NE(events[stop].find("NoticeServerIP=127.0.0.1 NoticePort=40123"), std::string::npos);
}

TEST_F(HostProgramTest, CopiesFromOneFolderWarnWhileAnyOtherRuns)
{
    const fs::path root = MakeTree();
    const fs::path other = MakeTree("other");
    const std::string hold1 = (m_base / "release1").string();
    const std::string hold2 = (m_base / "release2").string();

    const pid_t first = Start(root, {}, R"({"Frame": true, "HoldFrame": ")" + hold1 + "\"}");
    ASSERT_TRUE(WaitForEvent(first, "RunMainFrame"));

    // OK without the tick ends the second copy before any component starts.
    const pid_t refused = Start(root, {}, R"({"Frame": true, "Warning": {"Tick": false, "Button": 1}})");
    EXPECT_EQ(Wait(refused), 1);
    EXPECT_EQ(Count(EventsOf(refused), "Dialog 提示"), 1);
    EXPECT_EQ(Count(EventsOf(refused), "Initialize"), 0);

    // A restarted copy and a copy of another folder never warn.
    const pid_t restarted = Start(root, { "ReLogin" }, R"({"Frame": true})");
    EXPECT_EQ(Wait(restarted), 1);
    EXPECT_EQ(Count(EventsOf(restarted), "Dialog"), 0);
    EXPECT_EQ(Count(EventsOf(restarted), "RunMainFrame"), 1);
    const pid_t elsewhere = Start(other, {}, R"({"Frame": true})");
    EXPECT_EQ(Wait(elsewhere), 1);
    EXPECT_EQ(Count(EventsOf(elsewhere), "Dialog"), 0);
    EXPECT_EQ(Count(EventsOf(elsewhere), "RunMainFrame"), 1);

    // Ticked and confirmed, a second copy runs; after the first ended it still holds the name.
    const pid_t second = Start(root, {}, R"({"Frame": true, "HoldFrame": ")" + hold2 + R"(", "Warning": {"Tick": true, "Button": 1}})");
    ASSERT_TRUE(WaitForEvent(second, "RunMainFrame"));
    WriteFile(hold1, "");
    EXPECT_EQ(Wait(first), 1);
    const pid_t third = Start(root, {}, R"({"Frame": true, "Warning": {"Tick": false, "Button": 1}})");
    EXPECT_EQ(Wait(third), 1);
    EXPECT_EQ(Count(EventsOf(third), "Dialog 提示"), 1);
    EXPECT_EQ(Count(EventsOf(third), "RunMainFrame"), 0);
    WriteFile(hold2, "");
    EXPECT_EQ(Wait(second), 1);
}

// Started headless with nobody to answer, a second copy takes the warning's default (OK, not
// ticked) and ends at once; its dialogs are told on standard error.
TEST_F(HostProgramTest, UnattendedCopiesTakeTheDialogsDefaultsAndSaySo)
{
    const fs::path root = MakeTree();
    const std::string hold = (m_base / "release").string();
    const pid_t first = Start(root, { "--TestPanel" }, R"({"Panel": [{"Edit": "", "Click": 1005}]})");
    ASSERT_TRUE(WaitForEvent(first, "Dialog 测试面板"));

    const pid_t second = Start(root, {}, R"({"Frame": true, "Unattended": true})");
    EXPECT_EQ(Wait(second, 30), 1);
    EXPECT_EQ(Count(EventsOf(second), "Dialog 提示"), 1);
    EXPECT_EQ(Count(EventsOf(second), "Initialize"), 0);
    const std::string said = LastStderr();
    EXPECT_NE(said.find("[提示] 同一目录下相同程序已启动"), std::string::npos) << said;
    EXPECT_NE(said.find("-> 确定"), std::string::npos) << said;

    // A message box says its caption and text, and takes its default button.
    const pid_t asking = Start(root, { "--WaitDebugger" }, R"({"Unattended": true})");
    EXPECT_EQ(Wait(asking, 30), 1);
    EXPECT_NE(LastStderr().find("[调试]"), std::string::npos) << LastStderr();
    ::kill(first, SIGTERM);
    Wait(first);
}

TEST_F(HostProgramTest, SingleCopyWhenMultipleProcessesAreNotAllowed)
{
    const fs::path root = MakeTree();
    WriteFile(root / "Cfg" / "Business.json", R"({"Veko": {"System": {"Parameters": {"AllowMultiProcess": false}}}})");
    const std::string hold = (m_base / "release").string();
    const pid_t first = Start(root, {}, R"({"Frame": true, "HoldFrame": ")" + hold + "\"}");
    ASSERT_TRUE(WaitForEvent(first, "RunMainFrame"));
    const pid_t second = Start(root, {}, R"({"Frame": true})");
    EXPECT_EQ(Wait(second), 1);
    EXPECT_EQ(Count(EventsOf(second), "Dialog"), 0);
    EXPECT_EQ(Count(EventsOf(second), "Initialize"), 0);
    WriteFile(hold, "");
    EXPECT_EQ(Wait(first), 1);
}

TEST_F(HostProgramTest, ReloginFromTheFrameRestartsOnceAfterShutDown)
{
    EXPECT_EQ(Run({}, R"({"Frame": true, "Login": true, "Relogin": true})"), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "Spawn "), 1);
    const int spawn = IndexOf(events, "Spawn ");
    ASSERT_GE(spawn, 0);
    EXPECT_EQ(events[spawn], "Spawn " + (Root() / "bin" / "Veko").string() + " ReLogin");
    EXPECT_LT(IndexOf(events, "Stop "), spawn);
    EXPECT_LT(IndexOf(events, "CloseLogger 1000"), spawn);
}

TEST_F(HostProgramTest, ForceUpdateStartsTheUpdaterOfTheProgramFolder)
{
    EXPECT_EQ(Run({ "--ForceUpdate" }, "{}"), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "Spawn " + (Root() / "bin" / "UpdRunner").string() + " -AutoStartup"), 1);
    EXPECT_LT(IndexOf(events, "Spawn "), IndexOf(events, "Initialize"));
}

TEST_F(HostProgramTest, TestPanelStartsAndStopsTheContainerByHand)
{
    const std::string panel = R"({"Frame": true, "Login": true, "Panel": [
        {"Click": 1000}, {"Click": 1001}, {"Click": 1000},
        {"Edit": "", "Click": 1005}, {"Edit": "打开 K线", "Click": 1005}, {"Click": 1004}, {"Click": 2}]})";
    EXPECT_EQ(Run({ "--TestPanel" }, panel), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "Dialog 测试面板"), 1);
    // The container starts once: a stopped container stays stopped. Its components stop at
    // the button and again at shut-down.
    EXPECT_EQ(Count(events, "Start python=held"), 1);
    EXPECT_EQ(Count(events, "Stop "), 2);
    EXPECT_EQ(Count(events, "ShowLoginDialog"), 0);
    EXPECT_EQ(Count(events, "RunMainFrame"), 0);
    EXPECT_EQ(Count(events, "ExecuteJson [] null"), 1);
    EXPECT_EQ(Count(events, "ExecuteJson [打开 K线] null"), 1);
    EXPECT_EQ(Count(events, "ExecuteJson [OpenConsole] null"), 1);
    // Each press of "启动容器" sets the billing logger up.
    EXPECT_EQ(Count(events, "CreateLogger {\"Binary\":true,\"Encrypt\":true,\"Id\":1000001,"), 2);
    EXPECT_EQ(Count(events, "Write 1000001 10 1 VekoApp start billing.|"), 2);
    EXPECT_EQ(Count(events, "CloseLogger 1000001"), 1);
    EXPECT_EQ(Count(events, "Py_FinalizeEx"), 1);
}

TEST_F(HostProgramTest, TestPanelWithoutZRSvcWritesNoBillingLine)
{
    MakeTree("root", false);
    EXPECT_EQ(Run({ "--TestPanel" }, R"({"Panel": [{"Click": 1000}, {"Click": 2}]})"), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "Initialize"), 1);
    EXPECT_EQ(Count(events, "CreateLogger"), 0);
    EXPECT_EQ(Count(events, "Write"), 0);
}

TEST_F(HostProgramTest, ConflictingPanelSwitchesAreReportedAndEndTheProgram)
{
    EXPECT_EQ(Run({ "--TestPanel", "--NoTestPanel" }, R"({"Frame": true, "Boxes": [1]})"), 1);
    const auto events = EventsOf(m_lastPid);
    EXPECT_EQ(Count(events, "Dialog 参数错误"), 1);
    EXPECT_EQ(Count(events, "Initialize"), 0);
    EXPECT_EQ(Count(events, "CloseLogger 1000"), 1);
    EXPECT_NE(LastStderr().find("ParamConflictException"), std::string::npos) << LastStderr();
}

TEST_F(HostProgramTest, WithoutADisplayTheProgramSaysSoAndFails)
{
    MakeTree();
    const pid_t pid = Start(Root(), {}, "{}", false);
    EXPECT_EQ(Wait(pid), 2);
    EXPECT_NE(LastStderr().find("no display"), std::string::npos) << LastStderr();
    EXPECT_TRUE(EventsOf(pid).empty());
}

TEST_F(HostProgramTest, WaitDebuggerAsksBeforeTheLoggerStarts)
{
    EXPECT_EQ(Run({ "--WaitDebugger" }, R"({"Boxes": [1]})"), 1);
    const auto events = EventsOf(m_lastPid);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "Dialog 调试");
    EXPECT_EQ(IndexOf(events, "CreateLogger"), 1);
}
