#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ServerTestSupport.h"
#include "platform/process.h"
#include "servermgr/ServerListFiles.h"
#include "servermgr/SpeedTest.h"

using namespace srvtest;
using Veko::Platform::SpawnTester;
using Veko::Platform::StartTester;

namespace {

const VirDate Now(2026, 12, 17, 14, 30, 5);

class SpeedTestTest : public testing::Test {
protected:
    std::wstring Value(const wchar_t* key) const { return m_install.UserValue("Server.ini", L"SpeedTest", key); }
    void WriteSchedule(const std::string& server, const std::string& roster = "")
    {
        m_install.Write("Server.ini", "[SpeedTest]\r\n" + server);
        m_install.Write("SvcRoster.ini", "[SpeedTest]\r\n" + roster);
    }

    ServerInstall m_install;
    shellkit::ContainerScope m_kit;
    ServiceUnderTest m_svc { Now };
};

TEST_F(SpeedTestTest, FirstRunStartsTheTesterAndWritesTheSchedule)
{
    m_install.Write("Default/Server.ini", "[SpeedTest]\r\nLastDate=0\r\nTesterPath=LinkProbe.exe\r\n");
    EXPECT_TRUE(m_svc.service->RunSpeedTest());
    EXPECT_EQ(m_svc.tester->started, std::vector<std::wstring> { L"LinkProbe.exe" });
    EXPECT_EQ(Value(L"LastDate"), L"20261217");
    EXPECT_EQ(Value(L"DateExp"), L"20261228");
    EXPECT_EQ(Value(L"LastTime"), L"143000");
    // Within the same minute nothing more is due.
    EXPECT_FALSE(m_svc.service->RunSpeedTest());
    EXPECT_EQ(m_svc.tester->started.size(), 1u);
}

TEST_F(SpeedTestTest, ATesterThatDoesNotStartGivesFalseWithTheScheduleWritten)
{
    m_svc.tester->result = false;
    EXPECT_FALSE(m_svc.service->RunSpeedTest());
    EXPECT_EQ(Value(L"LastDate"), L"20261217");
    EXPECT_EQ(Value(L"LastTime"), L"143000");
}

TEST_F(SpeedTestTest, DaySchedule)
{
    struct Case {
        const char* server;
        const char* roster;
        bool runs;
        const wchar_t* dateExpAfter;
    };
    const Case cases[] = {
        // Not due yet: nothing is written.
        { "LastDate=20261210\r\nDateExp=20261218\r\n", "", false, L"20261218" },
        // Due, with every chance: runs.
        { "LastDate=20261210\r\nDateExp=20261217\r\n", "DayPro=100\r\n", true, L"20261228" },
        { "LastDate=20261210\r\nDateExp=20261201\r\n", "DayPro=0\r\nDayDiff=2\r\n", true, L"20261220" },
        // Due, but with almost no chance: put off to tomorrow.
        { "LastDate=20261210\r\nDateExp=20261217\r\n", "DayPro=1\r\n", false, L"20261218" },
        // Dates that are not eight characters or not valid count as never tested.
        { "LastDate=2026121\r\nDateExp=20261230\r\n", "DayDiff=-4\r\n", true, L"20261217" },
        { "LastDate=20261310\r\nDateExp=20261230\r\n", "", true, L"20261228" },
    };
    for (const Case& c : cases) {
        WriteSchedule(c.server, c.roster);
        m_svc.tester->started.clear();
        // Seed 7's first draw is above 1 per cent.
        m_svc.choice->Seed(7);
        EXPECT_EQ(m_svc.service->RunSpeedTest(), c.runs) << c.server << c.roster;
        EXPECT_EQ(m_svc.tester->started.size(), c.runs ? 1u : 0u) << c.server;
        EXPECT_EQ(Value(L"DateExp"), c.dateExpAfter) << c.server << c.roster;
    }
}

TEST_F(SpeedTestTest, SameDaySchedule)
{
    struct Case {
        const char* lastTime;
        const char* roster;
        std::uint32_t lastCheck;
        bool runs;
    };
    const Case cases[] = {
        // 30 minutes ago, but tests are an hour apart.
        { "140000", "TimePro=100\r\n", 0, false },
        { "140000", "TimeDiff=1000\r\nTimePro=100\r\n", 0, true },
        { "140000", "TimeDiff=0\r\nTimePro=100\r\n", 0, false },
        // The last check that let a test through was too recent.
        { "140000", "TimeDiff=1000\r\nTimeDiffCheck=1000\r\nTimePro=100\r\n", 4'500'000, false },
        { "140000", "TimeDiff=1000\r\nTimePro=1\r\n", 0, false },
        // A time that is not six characters starts the tester.
        { "-1", "TimeDiff=1000\r\n", 4'999'999, true },
    };
    for (const Case& c : cases) {
        WriteSchedule(std::string("LastDate=20261217\r\nDateExp=20261228\r\nLastTime=") + c.lastTime + "\r\n", c.roster);
        m_svc.tester->started.clear();
        m_svc.choice->LastSpeedTestCheck = c.lastCheck;
        m_svc.choice->Seed(7);
        EXPECT_EQ(m_svc.service->RunSpeedTest(), c.runs) << c.lastTime << " " << c.roster;
        EXPECT_EQ(Value(L"LastTime"), c.runs ? L"143000" : platform::Utf8ToWide(c.lastTime)) << c.roster;
    }
}

TEST_F(SpeedTestTest, TesterLinesThatNameNoProgramStartNothing)
{
    for (const wchar_t* line : { L"", L"   ", L"\"LinkProbe.exe", L"NoSuchTester.exe", L"/no/such/tester --x" })
        EXPECT_EQ(SpawnTester(line), -1) << line;
    EXPECT_FALSE(StartTester(L"NoSuchTester.exe"));
}

TEST_F(SpeedTestTest, ABareNameIsFoundInTheProgramFolderWithoutItsExeEnding)
{
    const auto script = m_install.Root() / "bin" / "Tester";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > \"$2\"\n";
    ::chmod(script.c_str(), 0755);
    const std::string mark = (m_install.Root() / "mark").string();
    const int pid = SpawnTester(L"Tester.exe 'quoted word' " + platform::Utf8ToWide(mark));
    ASSERT_GT(pid, 0);
    int exitCode = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, 20000, exitCode));
    EXPECT_EQ(exitCode, 0);
    std::ifstream in(mark);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "quoted word");
}

TEST_F(SpeedTestTest, TheStandInScoresTheListedServers)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::listen(listener, 4);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    m_install.Write("PrivateCRTDS.xml", ListXml(ServiceXml("RTData", "Private", { { "p", { { "127.0.0.1", port } } } })));
    WriteSchedule(std::string("TesterPath=") + LINKPROBE_PATH + " " + m_install.Cfg().string() + "\r\n");
    int pid = -1;
    const Handle<Veko::Platform::ServerManageSvc> service(new Veko::Platform::ServerManageSvc(
        m_svc.registry, m_svc.choice,
        { [] { return Now; }, [] { return 0u; }, [&pid](const std::wstring& line) {
             pid = SpawnTester(line);
             return pid > 0;
         } }));
    EXPECT_TRUE(service->RunSpeedTest());
    ASSERT_GT(pid, 0);
    int exitCode = -1;
    ASSERT_TRUE(platform::WaitProcess(pid, 30000, exitCode));
    EXPECT_EQ(exitCode, 0);
    const auto records = Veko::Platform::ReadScoresFile((m_install.Cfg() / "SvrDynInfo.xml").wstring());
    ::close(listener);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetIdentity(), platform::Utf8ToWide("127.0.0.1:" + port));
    EXPECT_GT(records[0]->Score.load(), 0);
}

}  // namespace
