// The built library through its C functions, loaded by name as a caller loads it, over server
// lists written into a scratch installation.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../linkprobe/tests/Listener.h"
#include "SvcRoster.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "svcroster/SvcRosterInterface.h"

namespace {

namespace fs = std::filesystem;
using namespace svcroster;

using linkprobetest::Listener;

std::string Server(const std::string& name, int port, int pushPort)
{
    return "<Server><Name>" + name + "</Name><Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address>" +
           "<PushPort port=\"" + std::to_string(pushPort) + "\"/></Server>";
}

std::string Cluster(const std::string& type, const std::string& id, const std::string& name, const std::string& servers)
{
    return "<Service type=\"" + type + "\"><CloudService category=\"Public\"><ClusterGroup ISP=\"本地\"><Cluster id=\"" +
           id + "\"><Name>" + name + "</Name><Servers>" + servers + "</Servers></Cluster></ClusterGroup>" +
           "</CloudService></Service>";
}

class StandIn : public ::testing::Test {
protected:
    StandIn()
    {
        char pattern[] = "/tmp/svcroster-XXXXXX";
        m_root = ::mkdtemp(pattern);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
        m_library = ::dlopen(SVCROSTER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    }
    ~StandIn() override
    {
        if (m_library) Call<decltype(&SRI_Finalize)>("SRI_Finalize")();
        platform::SetProgramFolderForTesting(L"");
        fs::remove_all(m_root);
    }

    template <class F>
    F Call(const char* name)
    {
        return reinterpret_cast<F>(::dlsym(m_library, name));
    }
    void WriteCfg(const std::string& name, const std::string& text) { std::ofstream(m_root / "Cfg" / name) << text; }
    std::string ReadCfg(const std::string& name)
    {
        std::ifstream in(m_root / "Cfg" / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Two quote servers in one cluster (the second scored higher) and a news cluster.
    void WriteLists(int first, int second)
    {
        WriteCfg("PublicCRTDS.xml",
                 "<Root>" + Cluster("RTData", "q1", "模拟行情", Server("甲", first, first + 1) + Server("乙", second, 0)) +
                     Cluster("News", "n1", "资讯", Server("丙", 9, 0)) + "</Root>");
        WriteCfg("SvrDynInfo.xml", "<Root><Servers><Server><Address port=\"" + std::to_string(second) +
                                       "\">127.0.0.1</Address><Score>70</Score></Server></Servers></Root>");
    }
    std::string Identity(int port) { return "127.0.0.1:" + std::to_string(port); }

    fs::path m_root;
    void* m_library { nullptr };
};

using Record = std::unique_ptr<void, void (*)(void*)>;

TEST_F(StandIn, ExportsEveryFunctionOfVersionOne)
{
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    const char* const names[] = {
        "SRI_GetInterfaceVersion", "SRI_Initialize", "SRI_Finalize", "SRI_ReloadAllData", "SRI_GetSvrGroupsCount",
        "SRI_CreateSvrGroupArray", "SRI_GetSvrGroups", "SRI_FreeSvrGroupArray", "SRI_CreateSvrGroup",
        "SRI_FreeSvrGroup", "SRI_GetRTDataSvrCount", "SRI_CreateRTDataSvrObjArray", "SRI_GetRTDataSvrs",
        "SRI_FreeRTDataSvrObjArray", "SRI_CreateRTDataSvrObj", "SRI_FreeRTDataSvrObj", "SRI_ReloadDynData",
        "SRI_CreateSvrStatusObj", "SRI_GetSvrStatus", "SRI_FreeSvrStatusObj", "SRI_ClearSpeedReport",
        "SRI_BreakSpeedTest", "SRI_CreateProxyInfo", "SRI_FreeProxyInfo", "SRI_GetSvrGroupByServerID",
        "SRI_UpdateSvrDynData", "SRI_SaveDynData", "SRI_ReqRTDataSvr", "SRI_ChangeRTDataSvr",
        "SRI_CheckIntoRTDataSvr", "SRI_QueryCurrentRTDataSvr", "SRI_ReportSvrNotUsable", "SRI_SvrSpeedTest",
        "SRI_GetMacAddress", "SRI_GetProxyInfo", "SRI_UpdateProxyInfo", "SRI_CheckIfGreenWayServerExist",
    };
    EXPECT_EQ(std::size(names), 37u);
    for (const char* name : names) EXPECT_NE(::dlsym(m_library, name), nullptr) << name;
    EXPECT_EQ(Call<decltype(&SRI_GetInterfaceVersion)>("SRI_GetInterfaceVersion")(), 1);
    // The library's own helpers stay private.
    EXPECT_EQ(::dlsym(m_library, "_ZN9svcroster6Roster8InstanceEv"), nullptr);
}

TEST_F(StandIn, GroupsAreTheQuoteClustersWithTheirServersInGbk)
{
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    WriteLists(7001, 7002);
    ASSERT_EQ(Call<decltype(&SRI_Initialize)>("SRI_Initialize")("/tmp/user"), 0);

    EXPECT_EQ(Call<decltype(&SRI_GetSvrGroupsCount)>("SRI_GetSvrGroupsCount")(1), 1);
    Record groups(Call<decltype(&SRI_CreateSvrGroupArray)>("SRI_CreateSvrGroupArray")(2),
                  Call<decltype(&SRI_FreeSvrGroupArray)>("SRI_FreeSvrGroupArray"));
    ASSERT_EQ(Call<decltype(&SRI_GetSvrGroups)>("SRI_GetSvrGroups")(1, groups.get(), 2), 1);
    const auto* group = static_cast<const char*>(groups.get());
    EXPECT_STREQ(group + GroupKeyOffset, "q1");
    EXPECT_EQ(std::string(group + GroupNameOffset), platform::WideToGbk(L"模拟行情"));

    ASSERT_EQ(Call<decltype(&SRI_GetRTDataSvrCount)>("SRI_GetRTDataSvrCount")(group), 2);
    Record servers(Call<decltype(&SRI_CreateRTDataSvrObjArray)>("SRI_CreateRTDataSvrObjArray")(2),
                   Call<decltype(&SRI_FreeRTDataSvrObjArray)>("SRI_FreeRTDataSvrObjArray"));
    ASSERT_EQ(Call<decltype(&SRI_GetRTDataSvrs)>("SRI_GetRTDataSvrs")(group, servers.get(), 2), 2);
    const auto* server = static_cast<const char*>(servers.get());
    EXPECT_EQ(std::string(server + ServerNameOffset), platform::WideToGbk(L"甲"));
    EXPECT_EQ(std::string(server + ServerIdentityOffset), Identity(7001));
    EXPECT_EQ(GetInt(server, ServerPushPortOffset), 7002);
    EXPECT_EQ(std::string(server + ServerRecordSize + ServerIdentityOffset), Identity(7002));

    // A record naming no group holds no servers; a short array takes what fits.
    Record unknown(Call<decltype(&SRI_CreateSvrGroup)>("SRI_CreateSvrGroup")(), Call<decltype(&SRI_FreeSvrGroup)>("SRI_FreeSvrGroup"));
    EXPECT_EQ(Call<decltype(&SRI_GetRTDataSvrCount)>("SRI_GetRTDataSvrCount")(unknown.get()), 0);
    EXPECT_EQ(Call<decltype(&SRI_GetRTDataSvrs)>("SRI_GetRTDataSvrs")(group, servers.get(), 1), 1);
    EXPECT_EQ(Call<decltype(&SRI_GetSvrGroups)>("SRI_GetSvrGroups")(1, nullptr, 2), 0);
    EXPECT_EQ(Call<decltype(&SRI_GetSvrGroupByServerID)>("SRI_GetSvrGroupByServerID")(Identity(7002).c_str(), unknown.get()), 0);
    EXPECT_STREQ(static_cast<const char*>(unknown.get()), "q1");
}

TEST_F(StandIn, StatusScoresAndTheServerChoiceFollowTheScoresFile)
{
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    WriteLists(7001, 7002);
    Call<decltype(&SRI_Initialize)>("SRI_Initialize")("");

    Record status(Call<decltype(&SRI_CreateSvrStatusObj)>("SRI_CreateSvrStatusObj")(),
                  Call<decltype(&SRI_FreeSvrStatusObj)>("SRI_FreeSvrStatusObj"));
    const auto getStatus = Call<decltype(&SRI_GetSvrStatus)>("SRI_GetSvrStatus");
    ASSERT_EQ(getStatus(Identity(7002).c_str(), status.get()), 0);
    EXPECT_EQ(GetInt(status.get(), StatusScoreOffset), 70);
    EXPECT_EQ(getStatus("127.0.0.1:1", status.get()), -1);
    // A server the scores file does not name was never measured: no status, rather than a
    // score of 0 that reads as unreachable.
    EXPECT_EQ(getStatus(Identity(7001).c_str(), status.get()), -1);

    Record server(Call<decltype(&SRI_CreateRTDataSvrObj)>("SRI_CreateRTDataSvrObj")(),
                  Call<decltype(&SRI_FreeRTDataSvrObj)>("SRI_FreeRTDataSvrObj"));
    const auto* text = static_cast<const char*>(server.get()) + ServerIdentityOffset;
    ASSERT_EQ(Call<decltype(&SRI_ReqRTDataSvr)>("SRI_ReqRTDataSvr")(server.get()), 0);
    EXPECT_EQ(std::string(text), Identity(7002));
    ASSERT_EQ(Call<decltype(&SRI_ChangeRTDataSvr)>("SRI_ChangeRTDataSvr")(Identity(7002).c_str(), server.get()), 0);
    EXPECT_EQ(std::string(text), Identity(7001));

    // A failed server drops to 0, is saved and read back as such.
    ASSERT_EQ(Call<decltype(&SRI_ReportSvrNotUsable)>("SRI_ReportSvrNotUsable")(Identity(7002).c_str()), 0);
    EXPECT_EQ(Call<decltype(&SRI_SaveDynData)>("SRI_SaveDynData")(), 3);
    Call<decltype(&SRI_UpdateSvrDynData)>("SRI_UpdateSvrDynData")(Identity(7002).c_str(), 55);
    Call<decltype(&SRI_ReloadDynData)>("SRI_ReloadDynData")();
    getStatus(Identity(7002).c_str(), status.get());
    EXPECT_EQ(GetInt(status.get(), StatusScoreOffset), 0);

    EXPECT_EQ(Call<decltype(&SRI_CheckIntoRTDataSvr)>("SRI_CheckIntoRTDataSvr")(Identity(7001).c_str()), 0);
    EXPECT_EQ(Call<decltype(&SRI_CheckIntoRTDataSvr)>("SRI_CheckIntoRTDataSvr")("127.0.0.1:9"), -1);
    ASSERT_EQ(Call<decltype(&SRI_QueryCurrentRTDataSvr)>("SRI_QueryCurrentRTDataSvr")(server.get()), 0);
    EXPECT_EQ(std::string(text), Identity(7001));
}

TEST_F(StandIn, SpeedTestScoresReachableServersAndWritesTheScores)
{
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    Listener open;
    Listener closed;
    const int closedPort = closed.Port();
    closed.Close();
    WriteLists(open.Port(), closedPort);
    Call<decltype(&SRI_Initialize)>("SRI_Initialize")("");

    EXPECT_EQ(Call<decltype(&SRI_SvrSpeedTest)>("SRI_SvrSpeedTest")(), 3);
    Record status(Call<decltype(&SRI_CreateSvrStatusObj)>("SRI_CreateSvrStatusObj")(),
                  Call<decltype(&SRI_FreeSvrStatusObj)>("SRI_FreeSvrStatusObj"));
    Call<decltype(&SRI_GetSvrStatus)>("SRI_GetSvrStatus")(Identity(open.Port()).c_str(), status.get());
    EXPECT_GT(GetInt(status.get(), StatusScoreOffset), 0);
    Call<decltype(&SRI_GetSvrStatus)>("SRI_GetSvrStatus")(Identity(closedPort).c_str(), status.get());
    EXPECT_EQ(GetInt(status.get(), StatusScoreOffset), 0);
    EXPECT_NE(ReadCfg("SvrDynInfo.xml").find(std::to_string(open.Port())), std::string::npos);

    // A cleared report knows no speed until the next test.
    Call<decltype(&SRI_ClearSpeedReport)>("SRI_ClearSpeedReport")(0);
    EXPECT_EQ(Call<decltype(&SRI_GetSvrStatus)>("SRI_GetSvrStatus")(Identity(open.Port()).c_str(), status.get()), -1);
}

TEST_F(StandIn, ProxyRecordAndHardwareAddress)
{
    ASSERT_NE(m_library, nullptr) << ::dlerror();
    Record proxy(Call<decltype(&SRI_CreateProxyInfo)>("SRI_CreateProxyInfo")(), Call<decltype(&SRI_FreeProxyInfo)>("SRI_FreeProxyInfo"));
    ASSERT_EQ(Call<decltype(&SRI_GetProxyInfo)>("SRI_GetProxyInfo")(proxy.get()), 0);
    EXPECT_EQ(GetInt(proxy.get(), ProxyKindOffset), 0);
    PutInt(proxy.get(), ProxyKindOffset, 3);
    PutInt(proxy.get(), ProxyPortOffset, 8080);
    PutText(proxy.get(), ProxyAddressOffset, ProxyAddressSize, L"127.0.0.1");
    ASSERT_EQ(Call<decltype(&SRI_UpdateProxyInfo)>("SRI_UpdateProxyInfo")(proxy.get()), 0);
    Record again(Call<decltype(&SRI_CreateProxyInfo)>("SRI_CreateProxyInfo")(), Call<decltype(&SRI_FreeProxyInfo)>("SRI_FreeProxyInfo"));
    Call<decltype(&SRI_GetProxyInfo)>("SRI_GetProxyInfo")(again.get());
    EXPECT_EQ(GetInt(again.get(), ProxyPortOffset), 8080);
    EXPECT_EQ(GetText(again.get(), ProxyAddressOffset, ProxyAddressSize), L"127.0.0.1");

    char tiny[4] {};
    EXPECT_EQ(Call<decltype(&SRI_GetMacAddress)>("SRI_GetMacAddress")(tiny, sizeof(tiny)), -1);
    char buffer[32] {};
    if (Call<decltype(&SRI_GetMacAddress)>("SRI_GetMacAddress")(buffer, sizeof(buffer)) == 0) {
        EXPECT_EQ(std::string(buffer).size(), 17u);
    }
    EXPECT_EQ(Call<decltype(&SRI_CheckIfGreenWayServerExist)>("SRI_CheckIfGreenWayServerExist")(), 0);
}

}  // namespace
