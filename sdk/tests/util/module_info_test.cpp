#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "../kernel/FakeContainer.h"
#include "platform/codec.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"

TEST(ModuleInfo, GuidTextsAreVersionFourLowerCaseAndNew)
{
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::wstring> seen;
    for (int i = 0; i < 100; ++i) {
        const std::wstring guid = CreateGuidString();
        EXPECT_TRUE(std::regex_match(platform::WideToUtf8(guid), shape)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(ModuleInfo, VersionIsTheOneThisProgramWasBuiltWith)
{
    EXPECT_EQ(GetModuleVersionString(), L"1.2.3.4");
}

TEST(ModuleInfo, SetJPathStringStoresAStringWhenThereIsAContainer)
{
    const std::wstring address = L"jpath://KRLT/Veko/System/Components/ZRAccount/Version";
    SetJPathString(address, L"1.0");  // no container: nothing happens

    Veko::Utility::Handle<kerneltest::FakeContainer> container(new kerneltest::FakeContainer);
    Veko::Kernel::g_container = container.get();
    SetJPathString(address, L"1.2.3.4");
    Veko::Kernel::g_container = nullptr;

    EXPECT_EQ(container->calls, std::vector<std::string> { "SetJPathValue(take)" });
    EXPECT_EQ(container->tree.at(address), Json::Value(L"1.2.3.4"));
}
