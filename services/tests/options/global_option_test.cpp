#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "InstallFixture.h"
#include "options/GlobalOptionSvc.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "user/UserMgrService.h"

using Veko::Interface::GlobalOptionSvcI;
using Veko::Interface::MsgGlobalOptionChanged;
using Veko::Platform::GlobalOptionSvc;
using Veko::Utility::Handle;

namespace fs = std::filesystem;

namespace {

class GlobalOptions : public servicetest::InstallFixture {
protected:
    void Shipped(const std::string& text) { Write(Cfg("UICfg/GlobalOptions.json"), text); }
    void UserFile(const std::string& text) { Write(User("UICfg/GlobalOptions.json"), text); }
    void Private(const std::string& text) { Write(Cfg("PrivateCfg.json"), text); }

    // Started as the component starts it; seen through its interface, as callers see it.
    Handle<GlobalOptionSvcI> Start(bool withUserFolder = true)
    {
        const std::wstring folder = withUserFolder ? UserFolder() : std::wstring();
        Handle<GlobalOptionSvc> service(new GlobalOptionSvc([folder] { return folder; }));
        service->OnStart();
        return service;
    }
};

}  // namespace

TEST_F(GlobalOptions, IsFoundByNameThroughItsInterface)
{
    const Handle<GlobalOptionSvcI> service = Start();
    Handle<Veko::Interface::ServiceInterfaceI> asService(service.get());
    Handle<Veko::Utility::Shared> asShared(service.get());
    EXPECT_EQ(asService->GetFullName(), L"Veko.Platform.Service.GlobalOptionSvc.1");
    EXPECT_TRUE(asService->GetProperties().empty());
    EXPECT_EQ(Handle<GlobalOptionSvcI>::DynamicCast(asShared).get(), service.get());
}

TEST_F(GlobalOptions, NewerShippedReplaceReachesTheWorkingTreeAndTheFileOnlyOnSave)
{
    Shipped(R"({"LatestVersion": "2", "Replace": {"a": {"b": 1}}})");
    const std::string userText = R"({"a": {"b": 0, "c": 2}, "d": 3})";
    UserFile(userText);
    const auto service = Start();

    const Json::Value merged = Parse(R"({"a": {"b": 1, "c": 2}, "d": 3, "LatestVersion": "2"})");
    EXPECT_EQ(service->GetOptions(false), merged);
    EXPECT_EQ(ReadBytes(User("UICfg/GlobalOptions.json")), userText);

    service->SetOptions(service->GetOptions(false), Json::Value());
    EXPECT_EQ(ReadJson(User("UICfg/GlobalOptions.json")), merged);
}

TEST_F(GlobalOptions, VersionsDecideTheMerge)
{
    struct Case {
        const char* user;
        const char* shipped;
        bool merged;
    };
    const Case cases[] = {
        { "1.9", "1.10", true },
        { "1.10", "1.9", false },
        { "2", "2", false },
        { nullptr, "2", true },
        { "1", nullptr, false },
    };
    for (const Case& c : cases) {
        Json::Value shipped = Parse(R"({"Replace": {"k": 1}})");
        if (c.shipped) shipped[L"LatestVersion"] = platform::Utf8ToWide(c.shipped);
        Json::Value user = Parse(R"({"k": 0})");
        if (c.user) user[L"LatestVersion"] = platform::Utf8ToWide(c.user);
        Shipped(platform::WideToUtf8(shipped.toFastString()));
        UserFile(platform::WideToUtf8(user.toFastString()));

        EXPECT_EQ(Start()->GetIntOption(L"k", -1, false), c.merged ? 1 : 0)
            << (c.user ? c.user : "none") << " against " << (c.shipped ? c.shipped : "none");
    }
}

TEST_F(GlobalOptions, WithoutAUserFileOrFolderTheWorkingTreeIsTheDefaults)
{
    Shipped(R"({"LatestVersion": "2", "x": 1})");
    for (const bool withUserFolder : { true, false }) {
        const auto service = Start(withUserFolder);
        EXPECT_EQ(service->GetOptions(false), service->GetOptions(true));
        EXPECT_EQ(service->GetOptions(true), Parse(R"({"LatestVersion": "2", "x": 1})"));
    }
    // An unreadable user file counts as none.
    UserFile("{\"x\": ");
    EXPECT_EQ(Start()->GetOptions(false), Parse(R"({"LatestVersion": "2", "x": 1})"));
}

TEST_F(GlobalOptions, SaveNeedsAUserFolder)
{
    Shipped(R"({"x": 1})");
    Start(false)->SetOptions(Parse(R"({"x": 2})"), Json::Value());
    EXPECT_FALSE(fs::exists(m_root / "user"));

    // A file where the user folder should be: nothing is written, nothing raised.
    Write(m_root / "user", "in the way");
    const auto blocked = Start();
    blocked->SetOptions(Parse(R"({"x": 3})"), Json::Value());
    EXPECT_EQ(blocked->GetIntOption(L"x", 0, false), 3);
    EXPECT_EQ(ReadBytes(m_root / "user"), "in the way");
}

TEST_F(GlobalOptions, TypedReadsTakeOnlyTheirOwnKind)
{
    Shipped(R"({"whole": 3.0, "half": 3.5, "big": 4294967296, "flag": true, "low": -2147483648, "text": "3",
                "mixed": ["x", 1, "y"], "numbers": [1, 2], "empty": [], "one": "x"})");
    const auto service = Start();
    struct IntCase {
        const wchar_t* key;
        int expected;
    };
    for (const IntCase& c : { IntCase { L"whole", 3 }, IntCase { L"half", 9 }, IntCase { L"big", 9 },
                              IntCase { L"flag", 9 }, IntCase { L"low", -2147483647 - 1 }, IntCase { L"text", 9 },
                              IntCase { L"missing", 9 } }) {
        EXPECT_EQ(service->GetIntOption(c.key, 9, false), c.expected) << c.key;
        EXPECT_EQ(service->GetIntOption(c.key, 9, true), c.expected) << c.key;
    }
    const std::vector<std::wstring> fallback { L"d" };
    EXPECT_EQ(service->GetStringListOption(L"mixed", fallback, false), (std::vector<std::wstring> { L"x", L"y" }));
    for (const wchar_t* key : { L"numbers", L"empty", L"one", L"missing" }) {
        EXPECT_EQ(service->GetStringListOption(key, fallback, false), fallback) << key;
    }
    EXPECT_TRUE(service->GetBoolOption(L"flag", false, false));
    EXPECT_TRUE(service->GetBoolOption(L"whole", true, false));
    EXPECT_FALSE(service->GetBoolOption(L"whole", false, false));
    EXPECT_EQ(service->GetStringOption(L"text", L"d", false), L"3");
    EXPECT_EQ(service->GetStringOption(L"whole", L"d", false), L"d");
}

TEST_F(GlobalOptions, ReadsAddMissingKeysToTheWorkingTreeOnly)
{
    Shipped(R"({"x": 1})");
    const auto service = Start();
    EXPECT_EQ(service->GetIntOption(L"gone", 5, true), 5);
    EXPECT_EQ(service->GetOptions(true), Parse(R"({"x": 1})"));
    EXPECT_EQ(service->GetIntOption(L"gone", 5, false), 5);
    EXPECT_EQ(service->GetOptions(false), Parse(R"({"x": 1, "gone": null})"));
    EXPECT_TRUE(service->SetIntOption(L"gone", 6, Json::Value()));
    EXPECT_EQ(service->GetIntOption(L"gone", 5, false), 6);
}

TEST_F(GlobalOptions, TheDefaultsFlagIsReadAsABoolean)
{
    Shipped(R"({"x": 1})");
    UserFile(R"({"x": 2})");
    const auto service = Start();
    EXPECT_EQ(service->GetIntOption(L"x", 0, Json::Value()), 2);
    EXPECT_EQ(service->GetIntOption(L"x", 0, 7), 1);
    EXPECT_EQ(service->GetIntOption(L"x", 0, 0), 2);
    EXPECT_THROW(service->GetIntOption(L"x", 0, L"true"), Json::LogicError);
    EXPECT_THROW(service->GetOptions(Json::Value(Json::objectValue)), Json::LogicError);
}

TEST_F(GlobalOptions, TypedWritesKeepKindsAndAnnounceOnlyBoolIntAndString)
{
    Shipped(R"({"text": "a", "flag": false, "count": 3.0, "list": ["a"]})");
    const auto service = Start();

    EXPECT_FALSE(service->SetIntOption(L"text", 1, Json::Value()));
    EXPECT_EQ(service->GetStringOption(L"text", L"", false), L"a");
    EXPECT_TRUE(Posted(MsgGlobalOptionChanged).empty());

    EXPECT_TRUE(service->SetBoolOption(L"flag", true, Json::Value()));
    ASSERT_EQ(Posted(MsgGlobalOptionChanged).size(), 1u);
    EXPECT_TRUE(Posted(MsgGlobalOptionChanged)[0].isNull());

    EXPECT_TRUE(service->SetIntOption(L"count", 4, Json::Value()));
    EXPECT_TRUE(service->SetStringOption(L"text", L"b", Json::Value()));
    EXPECT_FALSE(service->SetStringOption(L"count", L"b", Json::Value()));
    EXPECT_FALSE(service->SetBoolOption(L"list", true, Json::Value()));
    EXPECT_EQ(Posted(MsgGlobalOptionChanged).size(), 3u);

    EXPECT_TRUE(service->SetStringListOption(L"list", { L"x", L"y" }, Json::Value()));
    EXPECT_FALSE(service->SetStringListOption(L"text", { L"x" }, Json::Value()));
    service->SetOptions(service->GetOptions(false), Json::Value());
    EXPECT_EQ(Posted(MsgGlobalOptionChanged).size(), 3u);

    EXPECT_EQ(service->GetOptions(false),
              Parse(R"({"text": "b", "flag": true, "count": 4, "list": ["x", "y"]})"));
    EXPECT_EQ(service->GetOptions(true), Parse(R"({"text": "a", "flag": false, "count": 3.0, "list": ["a"]})"));
    // Typed writes do not save; SetOptions did.
    EXPECT_EQ(ReadJson(User("UICfg/GlobalOptions.json")), service->GetOptions(false));
}

TEST_F(GlobalOptions, TreesThatAreNotObjectsGiveDefaultsAndRefuseWrites)
{
    Shipped(R"(["not", "options"])");
    for (const std::string user : { R"([1, 2])", R"("text")" }) {
        UserFile(user);
        const auto service = Start();
        EXPECT_EQ(service->GetIntOption(L"x", 5, false), 5);
        EXPECT_EQ(service->GetIntOption(L"x", 5, true), 5);
        EXPECT_FALSE(service->SetIntOption(L"x", 1, Json::Value()));
        EXPECT_EQ(service->GetOptions(false), Parse(user));
        EXPECT_TRUE(service->GetQuoteOption(L"k").isNull());
        EXPECT_TRUE(service->GetQuoteConfig().isNull());
    }
    EXPECT_TRUE(Posted(MsgGlobalOptionChanged).empty());
}

TEST_F(GlobalOptions, QuoteOptionsPreferThePrivateFileUnlessItHoldsNull)
{
    Shipped(R"({"行情配置": {"系统.系统时区": 8, "k": 1, "q": 3}})");
    UserFile(R"({"行情配置": {"k": 100}})");
    Private(R"({"行情配置": {"k": null, "p": 5}, "PrivateCfg": {}})");
    const auto service = Start();
    EXPECT_EQ(service->GetQuoteOption(L"k"), Json::Value(1));
    EXPECT_EQ(service->GetQuoteOption(L"p"), Json::Value(5));
    EXPECT_EQ(service->GetQuoteOption(L"系统.系统时区"), Json::Value(8));
    EXPECT_TRUE(service->GetQuoteOption(L"z").isNull());
    EXPECT_EQ(service->GetQuoteConfig(), Parse(R"({"系统.系统时区": 8, "k": 1, "q": 3})"));
    EXPECT_EQ(*service->GetOptionTree(), Parse(R"({"行情配置": {"k": null, "p": 5}, "PrivateCfg": {}})"));
}

TEST_F(GlobalOptions, ADataReferenceChangesTheTreeInPlaceAndHoldsOtherThreadsOff)
{
    Shipped(R"({"x": 1})");
    const auto service = Start();
    std::atomic<bool> read { false };
    std::thread other;
    {
        auto reference = service->GetOptionDataRef(false);
        (*reference->GetValue())[L"x"] = 2;
        // The holder's own thread goes on.
        EXPECT_EQ(service->GetIntOption(L"x", 0, false), 2);
        other = std::thread([&] {
            service->GetOptions(false);
            read = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(read);
    }
    other.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(service->GetOptions(false), Parse(R"({"x": 2})"));
    EXPECT_EQ(service->GetOptions(true), Parse(R"({"x": 1})"));
    EXPECT_TRUE(Posted(MsgGlobalOptionChanged).empty());
    EXPECT_FALSE(service->Reserved14(Json::Value()));
}

TEST_F(GlobalOptions, TheUserFolderComesFromTheUserService)
{
    Shipped(R"({"x": 1})");
    UserFile(R"({"x": 2})");
    Handle<componenttest::CountingAPIMgr> registry(new componenttest::CountingAPIMgr(*m_container));
    m_container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    {
        Handle<GlobalOptionSvc> alone(new GlobalOptionSvc);
        alone->OnStart();
        EXPECT_EQ(alone->GetIntOption(L"x", 0, false), 1);
    }

    Write(Cfg("userpath.ini"), "[PATH]\r\nuserdatapath=" + (m_root / "user").string() + "\r\n");
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(new Veko::Platform::UserMgrService));
    Handle<GlobalOptionSvc> service(new GlobalOptionSvc);
    service->OnStart();
    EXPECT_EQ(service->GetIntOption(L"x", 0, false), 2);
    service->SetOptions(Parse(R"({"x": 3})"), Json::Value());
    EXPECT_EQ(ReadJson(User("UICfg/GlobalOptions.json")), Parse(R"({"x": 3})"));
    m_container->UnregisterService(L"Veko.Platform.Service.APIMgr");
}
