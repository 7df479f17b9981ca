#include <gtest/gtest.h>

#include <string>

#include "FakeContainer.h"
#include "platform/paths.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgCenterI.h"

using kerneltest::FakeContainer;
using Veko::Interface::ContainerI;
using Veko::Interface::MsgRecycleI;
using Veko::Utility::Handle;

namespace {

// Points the container global at an object for the life of the scope, as a component does.
struct ContainerGlobalScope {
    explicit ContainerGlobalScope(ContainerI* container) { Veko::Kernel::g_container = container; }
    ~ContainerGlobalScope() { Veko::Kernel::g_container = nullptr; }
};

struct ProgramPathScope {
    explicit ProgramPathScope(const wchar_t* path) { platform::SetProgramPathForTesting(path); }
    ~ProgramPathScope()
    {
        platform::SetProgramPathForTesting(L"");
        platform::SetProgramFolderForTesting(L"");
    }
};

}  // namespace

TEST(ContainerAccess, GetContainerIsEmptyWithoutComponentAndCountsWhileSet)
{
    EXPECT_FALSE(GetContainer());

    Handle<FakeContainer> container(new FakeContainer);
    {
        ContainerGlobalScope scope(container.get());
        Handle<ContainerI> got = GetContainer();
        ASSERT_TRUE(got);
        EXPECT_EQ(got.get(), container.get());
        EXPECT_EQ(container->GetRef(), 2);
    }
    EXPECT_EQ(container->GetRef(), 1);
    EXPECT_FALSE(GetContainer());
}

TEST(ContainerAccess, ObjectWithTwoInterfacesHasOneCount)
{
    auto* raw = new FakeContainer;
    Handle<MsgRecycleI> recycler(raw);
    {
        Handle<ContainerI> container(raw);
        EXPECT_EQ(raw->GetRef(), 2);
    }
    // The recycler handle alone keeps the object alive.
    EXPECT_EQ(raw->GetRef(), 1);
    recycler->Recycle(10005, nullptr);
    EXPECT_EQ(raw->calls.back(), "Recycle");
}

TEST(ContainerAccess, DoubledOperationsReachTheirOwnSlots)
{
    Handle<FakeContainer> fake(new FakeContainer);
    Handle<ContainerI> container(fake);

    std::wstring text = L"name";
    container->AddString(text);
    container->AddString(std::move(text));
    const std::wstring name = L"svc";
    container->RegisterService(name, Handle<Veko::Utility::Shared>());
    container->RegisterService(std::wstring(L"svc2"), Handle<Veko::Utility::Shared>());
    const Json::Value value(1);
    container->SetJPathValue(L"jpath://KRLT/a", value);
    container->SetJPathValue(L"jpath://KRLT/b", Json::Value(2));

    const std::vector<std::string> expected { "AddString(copy)", "AddString(take)", "RegisterService(copy)",
                                              "RegisterService(take)", "SetJPathValue(copy)", "SetJPathValue(take)" };
    EXPECT_EQ(fake->calls, expected);
}

namespace {

struct RecordingCenter : Veko::Interface::MsgCenterI {
    std::vector<std::string> calls;
    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Unregister(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Post(std::uint32_t, Json::Value&&, Veko::Interface::MsgHandlerI*) override { calls.push_back("take"); }
    void Post(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { calls.push_back("copy"); }
    void Send(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override { calls.push_back("send"); }
};

}  // namespace

TEST(ContainerAccess, PostFormsAreDistinct)
{
    Handle<RecordingCenter> center(new RecordingCenter);
    Handle<Veko::Interface::MsgCenterI> asInterface(center);
    const Json::Value payload(Json::objectValue);
    asInterface->Post(1, payload, nullptr);
    asInterface->Post(1, Json::Value(Json::objectValue), nullptr);
    asInterface->Send(1, payload, nullptr);
    EXPECT_EQ(center->calls, (std::vector<std::string> { "copy", "take", "send" }));
}

TEST(ContainerAccess, FoldersFollowTheProgramPath)
{
    ProgramPathScope scope(L"/opt/v/bin/Veko");
    EXPECT_EQ(GetRootFolder(), L"/opt/v");
    EXPECT_EQ(GetCfgFolder(), L"/opt/v/Cfg");
    EXPECT_EQ(GetDataFolder(), L"/opt/v/Data");
    EXPECT_EQ(GetModuleFileTitle(), L"Veko");
}

TEST(ContainerAccess, ModuleFileTitleDropsOnlyTheLastExtension)
{
    const struct {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        { L"/opt/v/bin/Veko.exe", L"Veko" },
        { L"/opt/v/bin/Veko.test.bin", L"Veko.test" },
        { L"/opt/v.d/bin/Veko", L"Veko" },
    };
    for (const auto& c : cases) {
        ProgramPathScope scope(c.path);
        EXPECT_EQ(GetModuleFileTitle(), c.title);
    }
}

TEST(ContainerAccess, RealProgramPathNamesThisTestProgram)
{
    EXPECT_EQ(GetModuleFileTitle(), L"sdk_kernel_tests");
    EXPECT_EQ(GetRootFolder() + L"/tests", platform::GetProgramFolder());
}
