// ZRSvc and the staged ZRTools, started by the kernel's container in an installation of the
// test's own: the component's types, instructions and services in the platform's own services,
// its exports, and the unloading that withdraws its providers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>

#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ZRToolsI.h"
#include "veko_staged_component.h"

namespace staged_tools_component_test {

using Veko::Utility::Handle;

class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override { setenv("VEKO_HEADLESS", "1", 1); }
};
const auto* const g_headlessScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

TEST(StagedToolsComponent, TheLoadedComponentServesUntilItIsUnloaded)
{
    vekotest::StagedComponentInstallation installation("ZRTools");
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    std::set<std::wstring> types = vekotest::ListedWindowTypes(*windows);
    for (const wchar_t* type : { L"LogUI", L"LogUI6", L"Web", L"WebNews", L"Search", L"CEFWeb", L"CEFWebNews" })
        EXPECT_TRUE(types.count(type)) << type;

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    for (const wchar_t* name : { L"AlertSwitch", L"ScreenCapture", L"DragAndModifyAlarmOrder" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;

    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const auto tools = registry->GetAPI(L"Veko.Platform.Service.ZRTools", 1);
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->GetProperties()[L"Text"], L"报价牌");
    EXPECT_TRUE(Handle<Veko::Interface::ZRToolsI>::DynamicCast(tools)) << "the interface across the library's edge";
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.SearchUIInterface", 1));
    EXPECT_TRUE(::FindWindowW(L"UserGuideWnd", L"UserGuide_MSG_Wnd")) << "the instruction provider's window";
    EXPECT_TRUE(vekotest::ExportsTakeANullComponent("ZRTools"));

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRTools"));
    types = vekotest::ListedWindowTypes(*windows);
    EXPECT_FALSE(types.count(L"LogUI"));
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"AlertSwitch"));
    EXPECT_FALSE(::FindWindowW(L"UserGuideWnd", L"UserGuide_MSG_Wnd"));
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ZRTools", 1)) << "its own service stays until the container goes";
}

}  // namespace staged_tools_component_test
