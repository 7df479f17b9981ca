#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "LinkProbe.h"
#include "Listener.h"
#include "servermgr/ServerListFiles.h"

namespace {

using linkprobetest::Listener;

class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/linkprobe-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~Scratch() { std::filesystem::remove_all(m_path); }
    std::wstring Path() const { return std::filesystem::path(m_path).wstring(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path + "/" + name) << text; }

private:
    std::string m_path;
};

std::string ListWith(const std::string& category, const std::string& servers)
{
    return "<Root><Service type=\"RTData\"><CloudService category=\"" + category +
           "\"><ClusterGroup ISP=\"x\"><Cluster id=\"" + category + "\"><Name>c</Name><Servers>" + servers +
           "</Servers></Cluster></ClusterGroup></CloudService></Service></Root>";
}

std::string Server(int port)
{
    return "<Server><Name>s</Name><Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address></Server>";
}

TEST(LinkProbe, ScoresReachableServersAboveZeroAndClosedPortsZero)
{
    Listener open;
    Listener closed;
    const int closedPort = closed.Port();
    closed.Close();
    Scratch cfg;
    cfg.Write("PublicCRTDS.xml", ListWith("Public", Server(open.Port())));
    cfg.Write("PrivateCRTDS.xml", ListWith("Private", Server(closedPort)));

    ASSERT_EQ(linkprobe::ProbeServerLists(cfg.Path()), 2);
    const auto records = Veko::Platform::ReadScoresFile(cfg.Path() + L"/SvrDynInfo.xml");
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        if (record->GetPort() == open.Port())
            EXPECT_GT(record->Score.load(), 0);
        else
            EXPECT_EQ(record->Score.load(), 0) << record->GetIdentity();
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cfg.Path()) / "SvrDynInfo.xml.tmp"));
}

TEST(LinkProbe, ScoreFallsWithConnectTime)
{
    const std::pair<int, int> cases[] = { { -1, 0 }, { 0, 100 }, { 9, 100 }, { 10, 99 }, { 985, 2 }, { 990, 1 },
                                          { 5000, 1 } };
    for (const auto& [milliseconds, score] : cases) EXPECT_EQ(linkprobe::ScoreOfConnectTime(milliseconds), score) << milliseconds;
}

TEST(LinkProbe, MissingListsWriteAnEmptyScoresFile)
{
    Scratch cfg;
    EXPECT_EQ(linkprobe::ProbeServerLists(cfg.Path()), 0);
    EXPECT_TRUE(Veko::Platform::ReadScoresFile(cfg.Path() + L"/SvrDynInfo.xml").empty());
    EXPECT_EQ(linkprobe::ProbeServerLists(cfg.Path() + L"/missing"), -1);
}

}  // namespace
