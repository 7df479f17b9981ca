#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ServerTestSupport.h"
#include "servermgr/ServerListFiles.h"

using namespace srvtest;
using Veko::Platform::ReadScoresFile;
using Veko::Platform::SvrGroupMap;
using Veko::Platform::SvrListParser;

namespace {

std::set<std::wstring> Identities(const Json::Value& groups)
{
    std::set<std::wstring> identities;
    for (const auto& group : groups) identities.insert(group[L"Identity"].asString());
    return identities;
}

SvrGroupMap Parse(const std::string& document)
{
    ServerInstall install;
    install.Write("list.xml", document);
    return Veko::Platform::ReadServerListFile((install.Cfg() / "list.xml").wstring());
}

class ServerListsTest : public testing::Test {
protected:
    void WriteLists(const std::string& publicList, const std::string& privateList)
    {
        m_install.Write("PublicCRTDS.xml", publicList);
        m_install.Write("PrivateCRTDS.xml", privateList);
    }

    ServerInstall m_install;
    shellkit::ContainerScope m_kit;
    ServiceUnderTest m_svc;
};

TEST_F(ServerListsTest, PermittedClustersLimitThePublicListAloneAndPrivateClustersReplacePublicOnes)
{
    WriteLists(ListXml(ServiceXml("RTData", "Public",
                                  { { "c1", { { "10.0.0.1", "80" } } },
                                    { "c2", { { "10.0.0.2", "80" } } },
                                    { "c3", { { "10.0.0.3", "80" } } } })),
               ListXml(ServiceXml("RTData", "Private",
                                  { { "c3", { { "10.1.0.3", "81" } } }, { "p9", { { "10.1.0.9", "81" } } } })));
    m_install.Write("AuthSites.ini", "[PublicCRTDS]\r\nClusterID=c1,c3\r\n");

    // The installation's own path holds "Public": the private list is not filtered for it.
    ASSERT_NE(m_install.CfgW().find(L"Public"), std::wstring::npos);
    EXPECT_EQ(m_svc.service->LoadServerLists(), 3);
    const Json::Value groups = m_svc.service->GetServerList(1);
    EXPECT_EQ(Identities(groups), (std::set<std::wstring> { L"c1", L"c3", L"p9" }));
    for (const auto& group : groups) {
        if (group[L"Identity"].asString() != L"c3") continue;
        EXPECT_EQ(group[L"Category"].asInt(), 2);
        EXPECT_EQ(group[L"Servers"][0][L"Identity"].asString(), L"10.1.0.3:81");
    }
}

TEST_F(ServerListsTest, WithoutPermittedClustersEveryPublicClusterLoads)
{
    WriteLists(ListXml(ServiceXml("RTData", "Public", { { "c1", { { "10.0.0.1", "80" } } },
                                                        { "c2", { { "10.0.0.2", "80" } } } })),
               "");
    m_install.Write("AuthSites.ini", "[PublicCRTDS]\r\nClusterID=\r\n");
    EXPECT_EQ(m_svc.service->LoadServerLists(), 2);
}

TEST(SvrListParser, KeepsOnlyClustersWithServersThatHaveAnIdentity)
{
    const std::string document = ListXml(
        ServiceXml("RTData", "Private",
                   { { "empty", {} },
                     { "noport", { { "10.0.0.1", "" }, { "10.0.0.2", "0" }, { "10.0.0.3", "x80" } } },
                     { "good", { { "10.0.0.4", "80", "first" }, { "", "80" }, { "10.0.0.5", "81" } } } }) +
        // An unknown type keeps the kind before it; an unknown category keeps the category.
        ServiceXml("Weather", "Elsewhere", { { "carried", { { "10.0.0.6", "82" } } } }) +
        ServiceXml("News", "Public", { { "news", { { "10.0.0.7", "83" } } } }) +
        "<Service type=\"F10\"><CustomServers><ServerGroup ISP=\"x\"><Servers><Server><Address port=\"9\">h"
        "</Address></Server></Servers></ServerGroup></CustomServers></Service>");
    const SvrGroupMap groups = Parse(document);

    std::set<std::wstring> ids;
    for (const auto& [id, group] : groups) ids.insert(id);
    EXPECT_EQ(ids, (std::set<std::wstring> { L"good", L"carried", L"news" }));
    const auto& good = *groups.at(L"good");
    ASSERT_EQ(good.servers.size(), 2u);
    EXPECT_EQ(good.Name, L"good name");
    EXPECT_EQ(good.ISP, L"Tel");
    EXPECT_EQ(good.servers[0]->Name, L"first");
    EXPECT_EQ(good.servers[0]->GetIdentity(), L"10.0.0.4:80");
    const Json::Value quote = good.servers[0]->ToJson();
    EXPECT_EQ(quote[L"PushPort"].asInt(), 7000);
    EXPECT_EQ(quote[L"Address"].asString(), L"10.0.0.4");
    EXPECT_EQ(groups.at(L"carried")->SvcType, 1);
    EXPECT_EQ(groups.at(L"carried")->Category, 2);
    EXPECT_EQ(groups.at(L"news")->SvcType, 2);
    // News servers are plain servers: no address or push port in their JSON.
    EXPECT_FALSE(groups.at(L"news")->servers[0]->ToJson().isMember(L"PushPort"));
}

TEST(SvrListParser, KindZeroBeforeTheFirstServiceDropsClustersAndALaterClusterOfOneIdWins)
{
    const SvrGroupMap dropped = Parse(ListXml(ServiceXml("Weather", "Public", { { "a", { { "h", "1" } } } })));
    EXPECT_TRUE(dropped.empty());

    const SvrGroupMap twice = Parse(ListXml(ServiceXml(
        "RTData", "Public", { { "a", { { "first", "1" } } }, { "a", { { "second", "2" } } } })));
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice.at(L"a")->servers[0]->GetIdentity(), L"second:2");
}

TEST(SvrListParser, MalformedXmlKeepsWhatCameBefore)
{
    const std::string good = ServiceXml("RTData", "Public", { { "a", { { "h", "1" } } } });
    const SvrGroupMap groups = Parse("<Root>" + good + "<Service type=\"RTData\"><CloudService <<<");
    EXPECT_EQ(groups.size(), 1u);
}

TEST(SvrListParser, LongAddressesCutTheIdentityAt1023Characters)
{
    const std::string address(2000, 'a');
    const SvrGroupMap groups = Parse(ListXml(ServiceXml("RTData", "Public", { { "a", { { address, "80" } } } })));
    ASSERT_EQ(groups.size(), 1u);
    const auto& server = *groups.at(L"a")->servers[0];
    EXPECT_EQ(server.GetAddress().size(), 2000u);
    EXPECT_EQ(server.GetIdentity().size(), 1023u);
}

// Cut and changed documents never crash a reader, and whatever they keep is whole.
TEST(ServerFileReaders, SurviveCutAndScrambledDocuments)
{
    const std::string list = ListXml(ServiceXml("RTData", "Public", { { "a", { { "h1", "1" }, { "h2", "2" } } },
                                                                      { "b", { { "h3", "3" } } } }));
    const std::string scores = "<Root><Servers><Server><Address port=\"1\"><![CDATA[h1]]></Address><Score>5"
                               "</Score></Server></Servers></Root>";
    ServerInstall install;
    std::mt19937 random(12345);
    for (const std::string& document : { list, scores }) {
        for (int round = 0; round < 400; ++round) {
            std::string changed = document.substr(0, random() % (document.size() + 1));
            for (int flips = round % 4; flips > 0 && !changed.empty(); --flips)
                changed[random() % changed.size()] = static_cast<char>(random() % 256);
            install.Write("fuzz.xml", changed);
            const std::wstring path = (install.Cfg() / "fuzz.xml").wstring();
            for (const auto& [id, group] : Veko::Platform::ReadServerListFile(path)) {
                ASSERT_FALSE(group->servers.empty());
                for (const auto& server : group->servers) ASSERT_FALSE(server->GetIdentity().empty());
            }
            for (const auto& record : ReadScoresFile(path)) ASSERT_FALSE(record->GetIdentity().empty());
        }
    }
}

class EncryptedListsTest : public ServerListsTest {
protected:
    const std::string m_public = ListXml(ServiceXml("RTData", "Public", { { "c1", { { "10.0.0.1", "80" } } } }));
    const std::string m_private = ListXml(ServiceXml("News", "Private", { { "n1", { { "10.0.0.9", "90" } } } }));
    void SetSoftwareID(int id)
    {
        m_kit.container->tree[L"jpath://KRLP/Veko/Product/Info/SoftwareID"] = Json::Value(id);
    }
};

TEST_F(EncryptedListsTest, EncryptedListsOfTheEditionGiveWhatPlainListsGiveOthers)
{
    WriteLists(m_public, m_private);
    SetSoftwareID(1);
    ASSERT_EQ(m_svc.service->LoadServerLists(), 2);
    const Json::Value plainQuotes = m_svc.service->GetServerList(1);
    const Json::Value plainNews = m_svc.service->GetServerList(2);

    WriteLists(Encrypt(m_public, DefaultPassPhrase), Encrypt(m_private, DefaultPassPhrase));
    SetSoftwareID(2090004);
    ASSERT_EQ(m_svc.service->LoadServerLists(), 2);
    EXPECT_EQ(m_svc.service->GetServerList(1), plainQuotes);
    EXPECT_EQ(m_svc.service->GetServerList(2), plainNews);
    // Other editions read the same files as XML, which they are not.
    SetSoftwareID(1);
    EXPECT_EQ(m_svc.service->LoadServerLists(), 0);
}

TEST_F(EncryptedListsTest, PlainOrCutOrWronglyKeyedListsGiveTheEditionNothing)
{
    SetSoftwareID(2090004);
    const std::string encrypted = Encrypt(m_public, DefaultPassPhrase);
    for (const std::string& file : { m_public, encrypted.substr(0, encrypted.size() - 5),
                                     Encrypt(m_public, L"another phrase of thirty chars") }) {
        WriteLists(file, "");
        EXPECT_EQ(m_svc.service->LoadServerLists(), 0) << file.size();
    }
}

TEST_F(EncryptedListsTest, APassPhraseSetInServerIniTakesThePlaceOfTheBuiltInOne)
{
    SetSoftwareID(2090004);
    const std::wstring phrase = L"another phrase of thirty chars";
    WriteLists(Encrypt(m_public, phrase), Encrypt(m_private, phrase));
    EXPECT_EQ(m_svc.service->LoadServerLists(), 0);
    m_install.Write("Server.ini", "[ServerList]\r\nPassPhrase=another phrase of thirty chars\r\n");
    EXPECT_EQ(m_svc.service->LoadServerLists(), 2);
}

TEST_F(ServerListsTest, GroupAndServerLookUps)
{
    WriteLists(ListXml(ServiceXml("RTData", "Public",
                                  { { "c1", { { "10.0.0.1", "80" }, { "10.0.0.2", "80" }, { "10.0.0.3", "80" } } } }) +
                       ServiceXml("News", "Public", { { "n1", { { "10.0.0.9", "90" } } } })),
               "");
    Json::Value none;
    EXPECT_EQ(m_svc.service->GetServers(none), -1);
    ASSERT_EQ(m_svc.service->LoadServerLists(), 2);

    // A group of three servers is listed once.
    EXPECT_EQ(m_svc.service->GetServerList(1).size(), 1u);
    EXPECT_EQ(m_svc.service->GetServerList(3).size(), 0u);
    Json::Value all;
    EXPECT_EQ(m_svc.service->GetServers(all), 0);
    EXPECT_EQ(all.size(), 4u);

    Json::Value group;
    EXPECT_EQ(m_svc.service->GetServerGroup(L"10.0.0.2:80", group), 0);
    EXPECT_EQ(group[L"Identity"].asString(), L"c1");
    EXPECT_EQ(m_svc.service->GetServerGroup(L"10.0.0.2:81", group), -1);

    Json::Value server;
    EXPECT_EQ(m_svc.service->GetCloudServer(L"10.0.0.9:90", server), 0);
    EXPECT_EQ(server[L"Name"].asString(), L"s");
    EXPECT_EQ(m_svc.service->GetCloudServer(L"", server), -1);
    EXPECT_EQ(m_svc.service->GetCloudServer(L"10.0.0.9:91", server), -1);
}

}  // namespace
