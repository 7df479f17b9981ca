#include <gtest/gtest.h>

#include <ctime>

#include "HostData.h"
#include "HostLogger.h"
#include "HostScratch.h"
#include "kernel/Container.h"
#include "platform/paths.h"

using namespace Veko::Host;
using hosttest::HostScratch;
using Veko::Utility::Handle;

namespace {

class HostDataTest : public testing::Test {
protected:
    Json::Value At(const std::wstring& address) { return m_container->GetJPathValue(address, Json::Value()); }

    HostScratch m_scratch;
    Handle<Veko::Kernel::Container> m_container { new Veko::Kernel::Container };
};

}  // namespace

TEST_F(HostDataTest, BusinessFileBecomesTheKRLPTreeAndTheNoticeAddressIsCopied)
{
    m_scratch.Write("Cfg/Business.json",
                    "\xEF\xBB\xBF{\"Veko\": {\"System\": {\"Quote\": {\"NoticeServerIP\": \"127.0.0.1\", \"NoticePort\": 4711},"
                    " \"Parameters\": {\"Relogin\": true, \"AllowMultiProcess\": false}}}}");
    LoadBusinessData(m_container.get());
    EXPECT_EQ(At(L"jpath://KRLT/Veko/System/Quote/NoticeServerIP"), Json::Value(L"127.0.0.1"));
    EXPECT_EQ(At(L"jpath://KRLT/Veko/System/Quote/NoticePort"), Json::Value(4711));
    EXPECT_FALSE(ReadJPathBool(m_container.get(), L"jpath://KRLP/Veko/System/Parameters/AllowMultiProcess", true));
    // Only the frame asks for a restart: a stored request is dropped.
    EXPECT_EQ(At(L"jpath://KRLP/Veko/System/Parameters/Relogin"), Json::Value(false));
}

TEST_F(HostDataTest, MissingMalformedOrMistypedBusinessFileGivesTheDefaults)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
    };
    const Case cases[] = {
        { "missing", nullptr },
        { "malformed", "{\"Veko\": {\"System\": {\"Quote\": {\"NoticeServerIP\": \"127.0.0.1\"" },
        { "wrong kinds", "{\"Veko\": {\"System\": {\"Quote\": {\"NoticeServerIP\": 1, \"NoticePort\": \"4711\"}}}}" },
        { "not an object", "[1, 2]" },
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_scratch.Root() / "Cfg" / "Business.json");
        if (c.text) m_scratch.Write("Cfg/Business.json", c.text);
        LoadBusinessData(m_container.get());
        EXPECT_EQ(At(L"jpath://KRLT/Veko/System/Quote/NoticeServerIP"), Json::Value(L"")) << c.name;
        EXPECT_EQ(At(L"jpath://KRLT/Veko/System/Quote/NoticePort"), Json::Value(0)) << c.name;
        EXPECT_TRUE(ReadJPathBool(m_container.get(), L"jpath://KRLP/Veko/System/Parameters/AllowMultiProcess", true)) << c.name;
        EXPECT_FALSE(ReadJPathBool(m_container.get(), L"jpath://KRLP/Veko/System/Parameters/Relogin", false)) << c.name;
    }
    EXPECT_TRUE(ReadBusinessFile(m_scratch.RootText() + L"/Cfg/none.json").isNull());
}

TEST_F(HostDataTest, ProductInformationTakesAboutFileMembersOfTheRightKind)
{
    m_scratch.Write("Cfg/Help/about.json",
                    "{\"Name\": \"汀澜\", \"Contact\": 5, \"CopyRight\": [\"x\"], \"MainProcessName\": \"VekoMain\", \"QQ\": null}");
    PublishProductInfo(m_container.get(), platform::GetProgramPath(), 1700000000);
    // No version record in a program that is not there.
    EXPECT_EQ(At(L"jpath://KRLP/Veko/Product/Info/SoftwareVersion"), Json::Value(0));
    EXPECT_EQ(At(L"jpath://KRLP/Veko/Product/Info/Version"), Json::Value(L""));

    const std::wstring testProgram = std::filesystem::read_symlink("/proc/self/exe").wstring();
    PublishProductInfo(m_container.get(), testProgram, 1700000000);
    const std::wstring info = L"jpath://KRLP/Veko/Product/Info/";
    EXPECT_EQ(At(info + L"StartTime").asInt64(), 1700000000);
    EXPECT_EQ(At(info + L"SoftwareID"), Json::Value(2090007));
    EXPECT_EQ(At(info + L"SoftwareVersion"), Json::Value(10020003));
    EXPECT_EQ(At(info + L"Version"), Json::Value(L"1.2.3.4"));
    EXPECT_EQ(At(info + L"Identity"), Json::Value(L"Veko"));
    EXPECT_EQ(At(info + L"Name"), Json::Value(L"汀澜"));
    EXPECT_EQ(At(info + L"Contact"), Json::Value(ProductContactDefault));
    EXPECT_EQ(At(info + L"CopyRight"), Json::Value(ProductCopyRightDefault));
    EXPECT_EQ(At(info + L"MainProcessName"), Json::Value(L"VekoMain"));
    EXPECT_EQ(At(info + L"QQ"), Json::Value(L""));
}

TEST_F(HostDataTest, DisplayScaleIsTheScreenDpiOver96)
{
    PublishDisplayScale(m_container.get());
    EXPECT_TRUE(At(L"jpath://KRLP/Veko/System/Parameters/DPIX").isDouble());
    EXPECT_GT(At(L"jpath://KRLP/Veko/System/Parameters/DPIY").asDouble(), 0.0);
}

TEST_F(HostDataTest, LoggerConfigurationsNameTheInstallation)
{
    const Json::Value host = HostLoggerConfiguration();
    EXPECT_EQ(host[L"Id"], Json::Value(1000));
    EXPECT_EQ(host[L"Path"], Json::Value(m_scratch.RootText() + L"/log"));
    EXPECT_EQ(host[L"Name"], Json::Value(L"Veko"));
    EXPECT_EQ(host[L"Local"], Json::Value(true));
    EXPECT_EQ(host[L"MaxaSize"], Json::Value(100));
    EXPECT_EQ(host[L"TotalSize"], Json::Value(10000));
    EXPECT_EQ(host.size(), 12u);

    const Json::Value billing = BillingLoggerConfiguration();
    EXPECT_EQ(billing[L"Id"], Json::Value(1000001));
    EXPECT_EQ(billing[L"Local"], Json::Value(false));
    EXPECT_EQ(billing[L"SendRetryNbr"], Json::Value(3));
    // "cfg" of the design is the "Cfg" folder on disk.
    EXPECT_EQ(billing[L"PublicKey"], Json::Value(m_scratch.RootText() + L"/Cfg/vktrade.dat"));
    EXPECT_EQ(billing.size(), 9u);
}
