#include <gtest/gtest.h>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "ServerTestSupport.h"
#include "ServiceTable.h"
#include "ThisComponent.h"
#include "servermgr/ServerChoice.h"
#include "servermgr/ServerRegistry.h"
#include "time/TimeService.h"

using namespace srvtest;

namespace {

class ProxyTest : public testing::Test {
protected:
    std::wstring Stored(const wchar_t* key) const { return m_install.UserValue("Server.ini", L"ProxyServer", key); }

    ServerInstall m_install;
    shellkit::ContainerScope m_kit;
    ServiceUnderTest m_svc;
};

TEST_F(ProxyTest, PasswordIsStoredProtectedAndReadBackPlain)
{
    m_install.Write("Default/Server.ini", "[ProxyServer]\r\nUseProxy=0\r\nPort=0\r\n");
    Json::Value settings(Json::objectValue);
    settings[L"ProxyType"] = 1;
    settings[L"Address"] = L"127.0.0.1";
    settings[L"Port"] = 1080;
    settings[L"CertUser"] = 1;
    settings[L"Username"] = L"u";
    settings[L"Password"] = L"p";
    m_svc.service->SetProxySettings(settings);

    EXPECT_EQ(Stored(L"UseProxy"), L"1");
    EXPECT_EQ(Stored(L"Port"), L"1080");
    const std::wstring stored = Stored(L"Password");
    EXPECT_NE(stored, L"p");
    EXPECT_NE(stored, L"<none>");
    EXPECT_EQ(m_install.Read("Server.ini").find("=p\r"), std::string::npos);
    EXPECT_EQ(m_svc.service->GetProxySettings(), settings);

    // Back to no proxy: values equal to the defaults leave the user copy.
    m_svc.service->SetProxySettings(Json::Value(Json::objectValue));
    EXPECT_EQ(Stored(L"UseProxy"), L"<none>");
    EXPECT_EQ(Stored(L"Port"), L"<none>");
    EXPECT_EQ(Stored(L"Password"), L"<none>");
    Json::Value none(Json::objectValue);
    none[L"ProxyType"] = 0;
    EXPECT_EQ(m_svc.service->GetProxySettings(), none);
}

TEST_F(ProxyTest, APasswordWrittenByHandReadsAsItIs)
{
    for (const std::string clear : { "p", "secret12", "c2VjcmV0MTIzNDU2Nzg5MA==" }) {
        m_install.Write("Server.ini", "[ProxyServer]\r\nUseProxy=2\r\nCertUser=1\r\nUsername=me\r\nPassword=" + clear +
                                          "\r\n");
        const Json::Value settings = m_svc.service->GetProxySettings();
        EXPECT_EQ(settings[L"Password"].asString(), platform::Utf8ToWide(clear));
        EXPECT_EQ(settings[L"Username"].asString(), L"me");
        EXPECT_EQ(settings[L"Port"].asInt(), 0);
    }
}

TEST_F(ProxyTest, WithoutCertificationNoUserIsKept)
{
    Json::Value settings(Json::objectValue);
    settings[L"ProxyType"] = 2;
    settings[L"Username"] = L"u";
    settings[L"Password"] = L"p";
    m_svc.service->SetProxySettings(settings);
    EXPECT_EQ(Stored(L"Username"), L"<none>");
    const Json::Value read = m_svc.service->GetProxySettings();
    EXPECT_FALSE(read.isMember(L"Username"));
    EXPECT_EQ(read[L"CertUser"].asInt(), 0);
}

TEST_F(ProxyTest, APasswordThatCannotBeProtectedLeavesTheStoredOne)
{
    m_install.Write("Server.ini", "[ProxyServer]\r\nUseProxy=1\r\nCertUser=1\r\nUsername=me\r\nPassword=kept\r\n");
    // A key folder below a regular file can never be made, so no key exists to protect with.
    m_install.Write("not-a-folder", "");
    platform::SetProtectionKeyFolder((m_install.Cfg() / "not-a-folder" / "keys").string());
    Json::Value settings(Json::objectValue);
    settings[L"ProxyType"] = 1;
    settings[L"Port"] = 1080;
    settings[L"CertUser"] = 1;
    settings[L"Username"] = L"you";
    settings[L"Password"] = L"new";
    m_svc.service->SetProxySettings(settings);
    platform::SetProtectionKeyFolder((m_install.Root() / "keys").string());

    EXPECT_EQ(Stored(L"Password"), L"kept");
    EXPECT_EQ(Stored(L"Username"), L"you");
    EXPECT_EQ(Stored(L"Port"), L"1080");
    EXPECT_EQ(m_install.Read("Server.ini").find("new"), std::string::npos);
}

using Veko::Platform::ServerChoice;
using Veko::Platform::ServerRegistry;
using Veko::Platform::ServiceRowId;
using Veko::Platform::ThisComponent;

class ServiceLifeTest : public testing::Test {
protected:
    ServiceLifeTest()
    {
        m_kit.container->RegisterService(L"Veko.Platform.Service.APIMgr", m_registry);
        m_registry->RegisterAPI(m_time);
    }
    ~ServiceLifeTest() override { m_registry->UnregisterAPI(m_time); }

    Json::Value Tick(const Json::Value& timerId)
    {
        Json::Value payload(Json::objectValue);
        payload[L"TimerID"] = timerId;
        return payload;
    }

    ServerInstall m_install;
    shellkit::ContainerScope m_kit;
    Handle<componenttest::CountingAPIMgr> m_registry { new componenttest::CountingAPIMgr(*m_kit.container) };
    Handle<Veko::Platform::TimeService> m_time { new Veko::Platform::TimeService };
    ServiceUnderTest m_svc;
};

TEST_F(ServiceLifeTest, TheTimerOfTheTimeServiceRunsTheScheduleAndTakesUpTheScores)
{
    m_install.Write("PrivateCRTDS.xml", ListXml(ServiceXml("RTData", "Private", { { "p", { { "h1", "1" } } } })));
    m_svc.service->OnStart();
    const Json::Value timers = m_time->GetTimers();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(m_kit.normal->Registrations(10000003), 1u);

    m_install.Write("SvrDynInfo.xml", "<Root><Servers><Server><Address port=\"1\">h1</Address><Score>77</Score>"
                                      "</Server></Servers></Root>");
    m_kit.normal->Send(10000003, Tick(Json::Value(L"another timer")), nullptr);
    Json::Value server;
    ASSERT_EQ(m_svc.service->GetCloudServer(L"h1:1", server), 0);
    EXPECT_EQ(server[L"Score"].asInt(), 0);
    EXPECT_TRUE(m_svc.tester->started.empty());

    m_kit.normal->Send(10000003, Tick(timers[0]), nullptr);
    ASSERT_EQ(m_svc.service->GetCloudServer(L"h1:1", server), 0);
    EXPECT_EQ(server[L"Score"].asInt(), 77);
    EXPECT_EQ(m_svc.tester->started.size(), 1u);

    m_svc.service->OnStop();
    EXPECT_EQ(m_time->GetTimers().size(), 0u);
    EXPECT_EQ(m_kit.normal->Registrations(10000003), 0u);
}

TEST(ServerManagerInComponent, StartMakesTheStoresAndStopDropsThem)
{
    ServerInstall install;
    shellkit::ContainerScope kit;
    ClientIniFiles::Destroy();
    const Handle<ThisComponent> component(
        new ThisComponent(Handle<Veko::Interface::ContainerI>(kit.container.get())));
    ASSERT_TRUE(component->Start());
    EXPECT_TRUE(std::filesystem::is_directory(install.Cfg() / "backup"));
    EXPECT_EQ(ClientIniFiles::Instance()->GetFolder(), L"..\\cfg");
    ASSERT_TRUE(ServerRegistry::Instance());
    ASSERT_TRUE(ServerChoice::Instance());
    const auto service = Handle<Veko::Interface::ServerManageSvcI>::DynamicCast(
        kit.container->GetService(L"Veko.Platform.Service.ServerManageSvc.1"));
    ASSERT_TRUE(service);
    service->SetBackupServerCount(-4);
    EXPECT_EQ(ServerRegistry::Instance()->BackupServerCount.load(), -4);

    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(ServerRegistry::Instance());
    EXPECT_FALSE(ServerChoice::Instance());
    EXPECT_EQ(ClientIniFiles::Instance()->GetFolder(), L"");
}

}  // namespace
