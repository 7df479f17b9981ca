#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>

#include "ContainerFixture.h"
#include "kernel/CrashReport.h"
#include "platform/codec.h"

using namespace containertest;
using Veko::Interface::ComponentI;
using Veko::Interface::ContainerI;
using Veko::Kernel::Component;

namespace {

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST_F(ContainerTest, StartLoadsTheListInTwoPassesAndSkipsAMissingLibrary)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    testing::internal::CaptureStderr();
    container->Start();
    const std::string debugOutput = testing::internal::GetCapturedStderr();
    EXPECT_NE(debugOutput.find("加载 KernelTestAlpha "), std::string::npos) << debugOutput;
    EXPECT_NE(debugOutput.find("加载 KernelTestBeta "), std::string::npos) << debugOutput;
    EXPECT_NE(debugOutput.find("启动组件Test.Beta "), std::string::npos) << debugOutput;
    EXPECT_EQ(debugOutput.find("KernelTestMissingLib"), std::string::npos) << debugOutput;

    EXPECT_EQ(s_progress, (Progress { { 1, 6 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 3, 4 }, { 3, 5 }, { 4, 0 } }));
    EXPECT_EQ(EventTexts(), (Texts { L"10001", L"10005 Test.Alpha", L"10006 Test.Alpha", L"10005 Test.Beta",
                                     L"10006 Test.Beta", L"10007 Test.Alpha", L"10008 Test.Alpha",
                                     L"10007 Test.Beta", L"10008 Test.Beta", L"10002" }));
    ExpectEveryPayloadRecycled(*container);
    EXPECT_TRUE(container->IsReady());
    EXPECT_TRUE(container->IsRunning());

    const auto configurations = container->GetComponentConfigs();
    ASSERT_EQ(Identities(configurations), (Texts { L"Test.Alpha", L"Test.Beta" }));
    EXPECT_EQ(configurations[0][L"Extra"], Json::Value(L"kept"));
    EXPECT_TRUE(EndsWith(configurations[0][L"ModuleFilePath"].asString(), L"/KernelTestAlpha/libFixture.so"));
    EXPECT_EQ(configurations[1][L"FileName"], Json::Value(L"Fixture.dll")) << "the child element wins";
    EXPECT_EQ(configurations[1][L"Name"], Json::Value(L"贝塔"));

    container->Start();
    EXPECT_EQ(m_recorder->events.size(), 10u) << "a second Start loads nothing";
    EXPECT_EQ(s_progress.size(), 7u);
}

TEST_F(ContainerTest, StopStopsInReverseOrderAndNothingStartsAgain)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    container->Start();
    const std::size_t started = m_recorder->events.size();
    container->Stop();

    EXPECT_EQ(EventTexts(started), (Texts { L"10003", L"10009 Test.Beta", L"10010 Test.Beta", L"10009 Test.Alpha",
                                            L"10010 Test.Alpha" }));
    ExpectEveryPayloadRecycled(*container);
    EXPECT_FALSE(container->IsReady());
    EXPECT_FALSE(container->IsRunning());
    EXPECT_EQ(container->GetComponentConfigs().size(), 2u) << "stopped components stay in the table";

    container->Start();
    EXPECT_EQ(m_recorder->events.size(), started + 5);
    EXPECT_FALSE(container->IsRunning());
}

TEST_F(ContainerTest, AContainerNeverStartedDoesNothing)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    container->Stop();
    container->LoadComponentList(L"KernelTestListThree.xml", nullptr);
    EXPECT_FALSE(container->LoadComponent(L"KernelTestGamma"));
    EXPECT_FALSE(container->UnloadComponent(L"KernelTestGamma"));
    EXPECT_TRUE(container->GetComponentConfigs().empty());
    EXPECT_FALSE(container->IsReady());
    EXPECT_FALSE(container->IsRunning());
    EXPECT_TRUE(s_progress.empty());
}

TEST_F(ContainerTest, AVersion2ListReadsNoDescriptorAndKeepsOnlyTheLibraryPath)
{
    auto container = MakeContainer(L"KernelTestListVersion2.xml");
    container->Start();

    const auto configurations = container->GetComponentConfigs();
    ASSERT_EQ(configurations.size(), 2u) << "unsafe folders and files, and entries lacking an attribute, are skipped";
    for (const Json::Value& configuration : configurations) EXPECT_EQ(configuration.getMemberNames().size(), 1u);
    EXPECT_TRUE(EndsWith(configurations[0][L"ModuleFilePath"].asString(), L"/KernelTestV2/libFixture.so"));
    EXPECT_TRUE(EndsWith(configurations[1][L"ModuleFilePath"].asString(), L"/KernelTestGamma/libFixture.so"));
    EXPECT_EQ(s_progress.front(), (std::pair<WPARAM, LPARAM>(1, 12)));
}

TEST_F(ContainerTest, BadEntriesAreSkippedSilentlyAndLaterEntriesStillLoad)
{
    auto container = MakeContainer(L"KernelTestListBad.xml");
    container->Start();

    // Only the component that answered Initialize with false got as far as an event.
    EXPECT_EQ(EventTexts(), (Texts { L"10001", L"10005 Test.InitFalse", L"10005 Test.Alpha", L"10006 Test.Alpha",
                                     L"10007 Test.Alpha", L"10008 Test.Alpha", L"10002" }));
    ExpectEveryPayloadRecycled(*container);
    const auto configurations = container->GetComponentConfigs();
    ASSERT_EQ(Identities(configurations), (Texts { L"Test.Alpha" }));
    EXPECT_EQ(configurations[0][L"Extra"], Json::Value(L"kept")) << "a repeated identity loads nothing";
    EXPECT_EQ(s_progress.size(), 1u + 11 + 1 + 1);
    EXPECT_EQ(s_progress.back(), (std::pair<WPARAM, LPARAM>(4, 0)));
    EXPECT_EQ(s_progress[s_progress.size() - 2], (std::pair<WPARAM, LPARAM>(3, 12)));

    const auto alive = FixtureSymbol<FixtureAliveFn>(L"KernelTestInitFalse", "FixtureAlive");
    ASSERT_NE(alive, nullptr);
    EXPECT_EQ(alive(), 0) << "an object whose Initialize answered false goes";
    const HMODULE notComponent = GetModuleHandleW(Components(L"/KernelTestNotComponent/NotComponent.dll").c_str());
    ASSERT_TRUE(notComponent) << "a library that was loaded stays loaded";
    const auto notComponentsAlive = reinterpret_cast<FixtureAliveFn>(GetProcAddress(notComponent, "FixtureAlive"));
    EXPECT_EQ(notComponentsAlive(), 0) << "an object that is not a Component is not kept";
}

TEST_F(ContainerTest, AMissingOrEarlyMalformedListStartsNothingButStillCompletes)
{
    for (const wchar_t* list : { L"KernelTestListAbsent.xml", L"KernelTestListMalformedEarly.xml" }) {
        m_recorder->events.clear();
        s_progress.clear();
        auto container = MakeContainer(list);
        container->Start();
        EXPECT_EQ(EventTexts(), (Texts { L"10001", L"10002" })) << list;
        EXPECT_EQ(s_progress, (Progress { { 1, 0 }, { 4, 0 } })) << list;
        EXPECT_TRUE(container->IsReady()) << list;
    }
}

TEST_F(ContainerTest, ALateMalformedListLoadsTheEntriesBeforeTheError)
{
    auto container = MakeContainer(L"KernelTestListMalformedLate.xml");
    container->Start();
    EXPECT_EQ(Identities(container->GetComponentConfigs()), (Texts { L"Test.Alpha", L"Test.Beta" }));
}

TEST_F(ContainerTest, AComponentStartThatThrowsLeavesTheTableLockFree)
{
    auto container = MakeContainer(L"KernelTestListThrows.xml");
    EXPECT_THROW(container->Start(), std::runtime_error);
    auto configurations = std::async(std::launch::async, [&] { return container->GetComponentConfigs(); });
    ASSERT_EQ(configurations.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(Identities(configurations.get()), (Texts { L"Test.Alpha", L"Test.StartThrows" }));
    EXPECT_FALSE(container->IsReady());
}

TEST_F(ContainerTest, ASecondListLoadsAtRunTimeWithoutEventsOrProgress)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    container->Start();
    const std::size_t events = m_recorder->events.size();
    const std::size_t progress = s_progress.size();

    static int calls;
    calls = 0;
    container->LoadComponentList(L"KernelTestListSecond.xml", [](std::int32_t value) {
        EXPECT_EQ(value, 0);
        ++calls;
    });
    // Gamma, InitFalse and StopFalse were created (Alpha is loaded already); two of them started.
    EXPECT_EQ(calls, 3 + 2);
    EXPECT_EQ(Identities(container->GetComponentConfigs()),
              (Texts { L"Test.Alpha", L"Test.Beta", L"Test.Gamma", L"Test.StopFalse" }));
    EXPECT_EQ(m_recorder->events.size(), events);
    EXPECT_EQ(s_progress.size(), progress);

    container->LoadComponentList(L"KernelTestListSecond.xml", nullptr);
    EXPECT_EQ(container->GetComponentConfigs().size(), 4u);
}

TEST_F(ContainerTest, LoadAndUnloadSingleComponents)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    container->Start();
    container->SetJPathValue(L"jpath://KRLP/Veko/System/Container/FreeLibraryNow", Json::Value(true));
    std::size_t seen = m_recorder->events.size();
    auto newEvents = [&] {
        Texts texts = EventTexts(seen);
        seen = m_recorder->events.size();
        return texts;
    };

    EXPECT_TRUE(container->LoadComponent(L"KernelTestGamma"));
    EXPECT_EQ(newEvents(), (Texts { L"10005 Test.Gamma", L"10006 Test.Gamma", L"10007 Test.Gamma", L"10008 Test.Gamma" }));
    for (const wchar_t* folder : { L"KernelTestAlpha", L"KernelTestDuplicate", L"KernelTestMissingLib",
                                   L"KernelTestNoIdentity", L"KernelTestNotComponent", L"../Components/KernelTestGamma",
                                   L"/tmp", L"" }) {
        EXPECT_FALSE(container->LoadComponent(folder)) << folder;
        EXPECT_TRUE(newEvents().empty()) << folder;
    }
    EXPECT_FALSE(container->LoadComponent(L"KernelTestInitFalse"));
    EXPECT_EQ(newEvents(), (Texts { L"10005 Test.InitFalse" }));

    EXPECT_TRUE(container->UnloadComponent(L"KernelTestGamma"));
    EXPECT_EQ(newEvents(), (Texts { L"10009 Test.Gamma", L"10010 Test.Gamma", L"10011 Test.Gamma", L"10012 Test.Gamma" }));
    EXPECT_TRUE(GetModuleHandleW(Components(L"/KernelTestGamma/Fixture.dll").c_str())) << "never unmapped";
    EXPECT_FALSE(container->UnloadComponent(L"KernelTestGamma"));
    EXPECT_FALSE(container->UnloadComponent(L"KernelTestStopFalse"));
    EXPECT_TRUE(newEvents().empty());

    EXPECT_TRUE(container->LoadComponent(L"KernelTestGamma"));
    EXPECT_TRUE(container->LoadComponent(L"KernelTestStopFalse"));
    newEvents();
    EXPECT_FALSE(container->UnloadComponent(L"KernelTestStopFalse"));
    EXPECT_EQ(newEvents(), (Texts { L"10009 Test.StopFalse" }));
    ExpectEveryPayloadRecycled(*container);

    container->Stop();
    EXPECT_EQ(newEvents(), (Texts { L"10003", L"10009 Test.StopFalse", L"10009 Test.Gamma", L"10010 Test.Gamma",
                                    L"10009 Test.Beta", L"10010 Test.Beta", L"10009 Test.Alpha", L"10010 Test.Alpha" }))
        << "a reloaded identity is stopped once";
}

TEST_F(ContainerTest, EachLibraryKeepsItsOwnGlobals)
{
    auto container = MakeContainer(L"KernelTestListThree.xml");
    container->Start();
    const auto alphaHasContainer = FixtureSymbol<FixtureHasContainerFn>(L"KernelTestAlpha", "FixtureHasContainer");
    const auto betaHasContainer = FixtureSymbol<FixtureHasContainerFn>(L"KernelTestBeta", "FixtureHasContainer");
    const auto alphaJPathInt = FixtureSymbol<FixtureJPathIntFn>(L"KernelTestAlpha", "FixtureJPathInt");
    ASSERT_TRUE(alphaHasContainer && betaHasContainer && alphaJPathInt);
    EXPECT_TRUE(alphaHasContainer());
    EXPECT_TRUE(betaHasContainer());

    container->SetJPathValue(L"jpath://KRLP/Test/Text", Json::Value(L"12"));
    container->SetJPathValue(L"jpath://KRLP/Test/Number", Json::Value(12));
    EXPECT_EQ(alphaJPathInt(L"jpath://KRLP/Test/Text", -1), -1);
    EXPECT_EQ(alphaJPathInt(L"jpath://KRLP/Test/Number", -1), 12);
    EXPECT_EQ(alphaJPathInt(L"jpath://KRLP/Test/Missing", 0), 0);

    // Unloading drops the table's handle, the last one: Alpha's object goes, Beta's stays.
    ASSERT_TRUE(container->UnloadComponent(L"KernelTestAlpha"));
    EXPECT_FALSE(alphaHasContainer());
    EXPECT_TRUE(betaHasContainer());
    EXPECT_EQ(alphaJPathInt(L"jpath://KRLP/Test/Number", -1), -1);
}

TEST_F(ContainerTest, ComponentsMadeInOtherLibrariesCastToComponent)
{
    Handle<ContainerI> container(MakeContainer(L"KernelTestListThree.xml"));
    auto create = [](const wchar_t* path) {
        const HMODULE library = LoadLibraryW(path);
        EXPECT_TRUE(library) << path;
        return library ? reinterpret_cast<CreateComponentFn>(GetProcAddress(library, "CreateComponent")) : nullptr;
    };
    const auto createAlpha = create(Components(L"/KernelTestAlpha/Fixture.dll").c_str());
    const auto createBeta = create(Components(L"/KernelTestBeta/Fixture.dll").c_str());
    const auto createBare = create(Components(L"/KernelTestNotComponent/NotComponent.dll").c_str());
    ASSERT_TRUE(createAlpha && createBeta && createBare);
    ASSERT_NE(createAlpha, createBeta) << "two libraries, not one";

    const Handle<ComponentI> alpha(createAlpha(container));
    const Handle<ComponentI> beta(createBeta(container));
    const Handle<ComponentI> bare(createBare(container));
    EXPECT_TRUE(Handle<Component>::DynamicCast(alpha));
    EXPECT_TRUE(Handle<Component>::DynamicCast(beta));
    EXPECT_TRUE(Handle<Veko::Interface::MsgHandlerI>::DynamicCast(beta));
    EXPECT_FALSE(Handle<Component>::DynamicCast(bare));
}

TEST_F(ContainerTest, TheComponentFolderIsFoundFromTheProgramNotTheCurrentFolder)
{
    // A list planted in the current folder names a component the staged list does not.
    const auto planted = std::filesystem::temp_directory_path() / ("veko_planted_" + std::to_string(getpid()));
    std::filesystem::create_directories(planted / "Components");
    std::ofstream(planted / "Components" / "KernelTestListThree.xml")
        << "<Root><VekoComponents><VekoComponent><Name>KernelTestGamma</Name></VekoComponent></VekoComponents></Root>";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(planted);

    auto relative = MakeContainer(L"KernelTestListThree.xml");
    relative->Start();
    EXPECT_EQ(Identities(relative->GetComponentConfigs()), (Texts { L"Test.Alpha", L"Test.Beta" }));

    Json::Value configuration;
    configuration[L"ComponentListFile"] = L"KernelTestListThree.xml";
    configuration[L"ComponentLibPath"] = vekotest::Widen(VEKO_TEST_COMPONENTS);
    platform::SetProgramFolderForTesting(platform::Utf8ToWide(planted.string()));
    Handle<RecordingContainer> absolute(new RecordingContainer(configuration));
    absolute->Start();
    EXPECT_EQ(Identities(absolute->GetComponentConfigs()), (Texts { L"Test.Alpha", L"Test.Beta" }));

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(planted);
}

TEST_F(ContainerTest, KernelEventsNeedTheKernelsCentre)
{
    EXPECT_FALSE(Veko::Kernel::GetKernelHPMsgCenter());
    auto container = MakeContainer(L"KernelTestListAbsent.xml");
    EXPECT_FALSE(Veko::Kernel::GetKernelHPMsgCenter()) << "no centre before Start";
    container->Start();
    const auto centre = Veko::Kernel::GetKernelHPMsgCenter();
    EXPECT_EQ(centre.get(), Veko::Kernel::GetKernelHPMsgCenter().get());
    EXPECT_EQ(Handle<Veko::Utility::Shared>(centre), container->GetService(L"Veko.MsgCenter.HighPerformance"));
    container = Handle<RecordingContainer>();
    EXPECT_FALSE(Veko::Kernel::GetKernelHPMsgCenter()) << "a container that goes is forgotten";
}

TEST_F(ContainerTest, CrashHandlersAreReassertedAfterComponentCode)
{
    // Earlier tests' centre workers may still be ending: start the child afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Veko::Kernel::InstallCrashHandlers();
            struct sigaction before {};
            sigaction(SIGSEGV, nullptr, &before);
            auto container = MakeContainer(L"KernelTestListAbsent.xml");
            container->Start();
            const bool loaded = container->LoadComponent(L"KernelTestTakesSegv");
            struct sigaction after {};
            sigaction(SIGSEGV, nullptr, &after);
            const int code = loaded && after.sa_sigaction == before.sa_sigaction ? 0 : 1;
            // std::exit runs no destructors of this frame: the container goes first, or the
            // leak checker at exit finds it.
            container = decltype(container)();
            std::exit(code);
        },
        testing::ExitedWithCode(0), "");
}
