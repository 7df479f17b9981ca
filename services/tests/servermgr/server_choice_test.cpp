#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ServerTestSupport.h"
#include "servermgr/ServerListFiles.h"

using namespace srvtest;
using Veko::Platform::CloudSvr;
using Veko::Platform::RTDataSvr;
using Veko::Platform::SvrGroup;
using Veko::Platform::TravelCost;
using Veko::Platform::TravelCostWeights;

namespace {

class ServerChoiceTest : public testing::Test {
protected:
    void Load(const std::string& publicServices, const std::string& privateServices)
    {
        m_install.Write("PublicCRTDS.xml", ListXml(publicServices));
        m_install.Write("PrivateCRTDS.xml", ListXml(privateServices));
        ASSERT_GT(m_svc.service->LoadServerLists(), 0);
    }
    void Score(const std::wstring& identity, int score) { ASSERT_GE(m_svc.service->SetServerScore(identity, score), 0); }
    std::wstring Pick(const std::wstring& from = L"")
    {
        Json::Value out;
        const int result = from.empty() ? m_svc.service->GetRTDataServer(L"", out)
                                        : m_svc.service->GetNextRTDataServer(from, out);
        return result == 0 ? out[L"Identity"].asString() : L"result " + std::to_wstring(result);
    }

    ServerInstall m_install;
    shellkit::ContainerScope m_kit;
    ServiceUnderTest m_svc;
};

TEST_F(ServerChoiceTest, EveryEquallyScoredServerGetsPicked)
{
    Load("", ServiceXml("RTData", "Private", { { "p1", { { "h1", "1" }, { "h2", "2" } } },
                                               { "p2", { { "h3", "3" }, { "h4", "4" } } } }));
    for (const wchar_t* id : { L"h1:1", L"h2:2", L"h3:3", L"h4:4" }) Score(id, 100);
    std::set<std::wstring> picked;
    for (int draw = 0; draw < 200; ++draw) picked.insert(Pick());
    EXPECT_EQ(picked, (std::set<std::wstring> { L"h1:1", L"h2:2", L"h3:3", L"h4:4" }));
}

TEST_F(ServerChoiceTest, EqualScoresPreferPrivateAndOtherKindsAreNeverChosen)
{
    Load(ServiceXml("RTData", "Public", { { "pub", { { "pub", "1" } } } }),
         ServiceXml("RTData", "Private", { { "priv", { { "priv", "1" } } } }) +
             ServiceXml("News", "Private", { { "news", { { "news", "1" } } } }));
    Score(L"pub:1", 50);
    Score(L"priv:1", 50);
    Score(L"news:1", 100);
    for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(Pick(), L"priv:1");
    // Named explicitly, a news server is found but is not a quote server.
    Json::Value out;
    EXPECT_EQ(m_svc.service->GetRTDataServer(L"news:1", out), -2);
    EXPECT_EQ(m_svc.service->GetRTDataServer(L"pub:1", out), 0);
    EXPECT_EQ(out[L"Identity"].asString(), L"pub:1");
}

TEST_F(ServerChoiceTest, NextServerIsNeverTheOneGivenAndStaysWithItsOperator)
{
    Load("", ServiceXml("RTData", "Private", { { "a1", { { "a1", "1" } }, "A" }, { "a2", { { "a2", "1" } }, "A" },
                                               { "b1", { { "b1", "1" } }, "B" } }));
    Score(L"a1:1", 10);
    Score(L"a2:1", 10);
    Score(L"b1:1", 100);
    // Roaming to the other operator costs far more than the score difference.
    EXPECT_EQ(Pick(L"a1:1"), L"a2:1");
    EXPECT_EQ(Pick(L""), L"b1:1");
}

TEST_F(ServerChoiceTest, OnlyServerHasNoNextAndAnEmptyListHasNoServer)
{
    Json::Value out;
    EXPECT_EQ(m_svc.service->GetRTDataServer(L"", out), -1);
    Load("", ServiceXml("RTData", "Private", { { "p", { { "only", "1" } } } }));
    EXPECT_EQ(Pick(L"only:1"), L"result -1");
    EXPECT_EQ(Pick(L"unknown:1"), L"only:1");
}

TEST_F(ServerChoiceTest, AServerThatCostsNothingIsNotDisplacedByADearerOne)
{
    Load("", ServiceXml("RTData", "Private", { { "p", { { "free", "1" }, { "dear", "2" } } } }));
    // From no server, a private server scored 101 costs exactly 0.
    Score(L"free:1", 101);
    Score(L"dear:2", 50);
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(Pick(), L"free:1");
}

TEST(TravelCost, AddsScoreClusterPublicAndOperatorFees)
{
    SvrGroup publicA { L"pa", L"", L"A", 1, 1, {} };
    SvrGroup privateA { L"ra", L"", L"A", 2, 1, {} };
    SvrGroup privateB { L"rb", L"", L"B", 2, 1, {} };
    RTDataSvr fromA(&privateA), samePrivate(&privateA), otherPublic(&publicA), otherOperator(&privateB);
    for (RTDataSvr* server : { &samePrivate, &otherPublic, &otherOperator }) server->Score = 61;
    const TravelCostWeights weights { 500, 700, 100000 };
    struct Case {
        const CloudSvr* from;
        const CloudSvr* to;
        double cost;
    };
    const Case cases[] = {
        { nullptr, &samePrivate, 40 },
        { nullptr, &otherPublic, 40 + 700 },
        { &fromA, &samePrivate, 40 },
        { &fromA, &otherPublic, 40 + 500 + 700 },
        { &fromA, &otherOperator, 40 + 500 + 100000 },
        { &samePrivate, &samePrivate, 0 },
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TravelCost(c.from, *c.to, weights), c.cost);
}

TEST_F(ServerChoiceTest, WeightsComeFromTheRosterAndNonNumericOnesReadZero)
{
    m_install.Write("SvcRoster.ini", "[TravelCost]\r\nClusterRoamingFee=abc\r\n");
    Load(ServiceXml("RTData", "Public", { { "pub", { { "pub", "1" } } } }),
         ServiceXml("RTData", "Private", { { "priv", { { "priv", "1" } } } }));
    Score(L"pub:1", 60);
    Score(L"priv:1", 50);
    // Without the public roaming fee the better score wins.
    for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(Pick(), L"pub:1");
}

class ScoresTest : public ServerChoiceTest {
protected:
    void LoadPair()
    {
        Load("", ServiceXml("RTData", "Private", { { "p", { { "h1", "1" }, { "h2", "2" } } } }));
    }
    std::map<std::wstring, int> Scores()
    {
        std::map<std::wstring, int> scores;
        Json::Value all;
        m_svc.service->GetServers(all);
        for (const auto& server : all) scores[server[L"Identity"].asString()] = server[L"Score"].asInt();
        return scores;
    }
};

TEST_F(ScoresTest, FailureKindsTwoZeroesTheScoreAndRewritesTheFileOtherKindsDoNot)
{
    LoadPair();
    Score(L"h1:1", 80);
    Score(L"h2:2", 70);
    EXPECT_EQ(m_svc.service->ReportServerFailure(L"h1:1", 4), -2);
    EXPECT_EQ(Scores()[L"h1:1"], 80);
    EXPECT_EQ(m_svc.service->ReportServerFailure(L"nowhere:1", 1), -1);
    EXPECT_EQ(m_svc.service->ReportServerFailure(L"", 1), 0);

    std::filesystem::remove(m_install.Cfg() / "SvrDynInfo.xml");
    EXPECT_EQ(m_svc.service->ReportServerFailure(L"h1:1", 2), 0);
    EXPECT_EQ(Scores()[L"h1:1"], 0);
    const std::string file = m_install.Read("SvrDynInfo.xml");
    EXPECT_EQ(file,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root>\r\n\t<Servers>\r\n"
              "\t\t<Server>\r\n\t\t\t<Address port=\"1\"><![CDATA[h1]]></Address>\r\n\t\t\t<Score>0</Score>\r\n"
              "\t\t</Server>\r\n"
              "\t\t<Server>\r\n\t\t\t<Address port=\"2\"><![CDATA[h2]]></Address>\r\n\t\t\t<Score>70</Score>\r\n"
              "\t\t</Server>\r\n\t</Servers>\r\n</Root>\r\n");
}

TEST_F(ScoresTest, ScoresFileIsTakenUpAndGarbageLeavesScoresAlone)
{
    LoadPair();
    Score(L"h1:1", 10);
    m_install.Write("SvrDynInfo.xml", "<Root><Servers><Server><Address port=\"2\">h2</Address><Score>42</Score>"
                                      "</Server><Server><Address port=\"9\">other</Address><Score>5</Score>"
                                      "</Server></Servers></Root>");
    EXPECT_EQ(m_svc.service->LoadServerScores(), 0);
    EXPECT_EQ(Scores(), (std::map<std::wstring, int> { { L"h1:1", 10 }, { L"h2:2", 42 } }));

    m_install.Write("SvrDynInfo.xml", "\x01\x02 not xml <<<");
    EXPECT_EQ(m_svc.service->LoadServerScores(), 0);
    EXPECT_EQ(Scores(), (std::map<std::wstring, int> { { L"h1:1", 10 }, { L"h2:2", 42 } }));

    EXPECT_EQ(m_svc.service->ResetServerScores(), 2);
    EXPECT_EQ(Scores(), (std::map<std::wstring, int> { { L"h1:1", 0 }, { L"h2:2", 0 } }));
    // A reload of the lists takes the saved scores up again.
    Score(L"h2:2", 33);
    EXPECT_EQ(m_svc.service->LoadServerLists(), 1);
    EXPECT_EQ(Scores()[L"h2:2"], 33);
}

TEST_F(ScoresTest, AddressesWithCDataEndsAndLongAddressesSurviveTheScoresFile)
{
    const std::string strange = "a]]>b";
    const std::string long_(2000, 'z');
    Load("", ServiceXml("RTData", "Private", { { "p", { { "a]]&gt;b", "1" }, { long_, "2" } } } }));
    Score(L"a]]>b:1", 11);
    // The identity is cut at 1023 characters; the address is not.
    Score(std::wstring(1023, L'z'), 12);
    const auto records = Veko::Platform::ReadScoresFile((m_install.Cfg() / "SvrDynInfo.xml").wstring());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->GetAddress(), L"a]]>b");
    EXPECT_EQ(records[0]->Score.load(), 11);
    EXPECT_EQ(records[1]->GetAddress().size(), 2000u);
    EXPECT_EQ(records[1]->Score.load(), 12);
}

TEST_F(ScoresTest, ScoresThatCannotBeSavedReportMinusOne)
{
    LoadPair();
    std::filesystem::create_directories(m_install.Cfg() / "SvrDynInfo.xml" / "blocked");
    EXPECT_EQ(m_svc.service->SetServerScore(L"h1:1", 5), -1);
    EXPECT_EQ(m_svc.service->SaveServerScores(), -1);
    EXPECT_EQ(m_svc.service->SetServerScore(L"nowhere:1", 5), -1);
    EXPECT_EQ(Scores()[L"h1:1"], 5);
}

TEST_F(ScoresTest, SelectedServerIsTheCurrentOne)
{
    Load("", ServiceXml("RTData", "Private", { { "p", { { "h1", "1" } } } }) +
                 ServiceXml("News", "Private", { { "n", { { "news", "1" } } } }));
    Json::Value out;
    EXPECT_EQ(m_svc.service->GetCurrentRTDataServer(out), -1);
    EXPECT_EQ(m_svc.service->SelectServer(L""), -2);
    EXPECT_EQ(m_svc.service->SelectServer(L"news:1"), -1);
    EXPECT_EQ(m_svc.service->SelectServer(L"nowhere:1"), -1);
    EXPECT_EQ(m_svc.service->SelectServer(L"h1:1"), 0);
    EXPECT_EQ(m_install.UserValue("Server.ini", L"Quote", L"CurSvr"), L"h1:1");
    EXPECT_EQ(m_svc.service->GetCurrentRTDataServer(out), 0);
    EXPECT_EQ(out[L"Identity"].asString(), L"h1:1");
}

TEST_F(ServerChoiceTest, BackupServerCounter)
{
    struct Step {
        int set;
        int expected;
    };
    for (const Step step : { Step { 7, 5 }, Step { 0, 5 }, Step { 100, 5 }, Step { -1, -1 } }) {
        m_svc.service->SetBackupServerCount(step.set);
        EXPECT_EQ(m_svc.service->GetBackupServerCount(), step.expected) << step.set;
    }
    m_install.Write("Server.ini", "[Option]\r\nBackupServerCount=3\r\n");
    m_svc.service->SetBackupServerCount(1);
    m_svc.service->DecreaseBackupServerCount(0);
    m_svc.service->DecreaseBackupServerCount(-3);
    EXPECT_EQ(m_svc.service->GetBackupServerCount(), 3);
    m_svc.service->DecreaseBackupServerCount(2);
    m_svc.service->DecreaseBackupServerCount(2);
    EXPECT_EQ(m_svc.service->GetBackupServerCount(), -1);
}

}  // namespace
