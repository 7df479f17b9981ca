#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../kernel/FakeContainer.h"
#include "platform/codec.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/ModuleInfo.h"

namespace {

// xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx in lower-case hexadecimal, y one of 8, 9, a, b.
bool IsVersionFourText(const std::wstring& text)
{
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const wchar_t c = text[i];
        if (hyphen != (c == L'-')) return false;
        if (!hyphen && !((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    }
    return text[14] == L'4' && std::wstring(L"89ab").find(text[19]) != std::wstring::npos;
}

}  // namespace

TEST(ModuleInfo, GuidTextsAreVersionFourLowerCaseAndNew)
{
    EXPECT_FALSE(IsVersionFourText(L"0123456789ab-cdef-4123-8123-0123456789ab"));
    std::set<std::wstring> seen;
    for (int i = 0; i < 100; ++i) {
        const std::wstring guid = CreateGuidString();
        EXPECT_TRUE(IsVersionFourText(guid)) << guid;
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
