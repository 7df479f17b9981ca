// ZRSvc and the staged ZRFunc, started by the kernel's container in an installation of the
// test's own that sees the staged libraries through links: the component's services and
// providers in the platform's own services, the exported destroy function with a null
// component, and the stop and unloading that withdraw the providers.
#include <gtest/gtest.h>

#include <set>

#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "veko_staged_component.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_func_component_test {

TEST(StagedFuncComponent, TheLoadedComponentServesUntilItIsUnloaded)
{
    vekotest::StagedComponentInstallation installation("ZRFunc");
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    // The types whose windows the library makes; the others' rows come with their windows.
    std::set<std::wstring> types = vekotest::ListedWindowTypes(*windows);
    for (const wchar_t* type : { L"ReportChart", L"OptionTReportChart" }) EXPECT_TRUE(types.count(type)) << type;

    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(instructions);
    // "AutoUpdate": the service read the provider's list at the registration.
    for (const wchar_t* name : { L"HotSort", L"InsertCustomStock" })
        EXPECT_TRUE(instructions->HasInstruct(name)) << name;

    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ReportContractSvc", 1));
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ColumnSvc", 1));

    EXPECT_TRUE(vekotest::ExportsTakeANullComponent("ZRFunc"));

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRFunc"));
    types = vekotest::ListedWindowTypes(*windows);
    EXPECT_FALSE(types.count(L"ReportChart"));
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"HotSort"));
    // The services stay registered until the container goes.
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ReportContractSvc", 1));
}

}  // namespace staged_func_component_test
