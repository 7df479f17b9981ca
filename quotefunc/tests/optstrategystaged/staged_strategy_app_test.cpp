// The staged ZRFunc carries the option strategy module's application object beside its own:
// both start with the library, the component's stays the one the framework finds under the
// library's module state, and both end at each last free of the library, which stays mapped and
// starts them again at its next load.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/module.h"
#include "platform/process.h"
#include "veko_staged_component.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_strategy_app_test {

std::string ClassOf(const CWinApp* app)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*app).name(), nullptr, nullptr, &status),
                                                       std::free);
    return status == 0 ? name.get() : typeid(*app).name();
}

std::vector<std::string> StartedClasses(HMODULE module)
{
    std::vector<std::string> classes;
    for (const CWinApp* app : platform::afx::StartedApplicationsOf(module)) classes.push_back(ClassOf(app));
    return classes;
}

const std::vector<std::string> BothApps { "zrfunc::CZRFuncApp", "zrfunc::stgy::COptionStrategyTradeV1App" };

std::wstring StagedLibrary()
{
    return (std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Components" / "ZRFunc" / "libZRFunc.so").wstring();
}

TEST(StagedStrategyApp, TheContainersZRFuncRunsBothObjectsAndTheFrameworkFindsTheComponentsOwn)
{
    vekotest::StagedComponentInstallation installation("ZRFunc");
    const HMODULE module = GetModuleHandleW(L"ZRFunc.dll");
    ASSERT_TRUE(module);
    EXPECT_EQ(StartedClasses(module), BothApps);
    AFX_MODULE_STATE* state = platform::afx::ModuleStateOf(module);
    ASSERT_NE(state, nullptr);
    AFX_MANAGE_STATE(state);
    ASSERT_NE(AfxGetApp(), nullptr);
    EXPECT_EQ(ClassOf(AfxGetApp()), "zrfunc::CZRFuncApp");
}

// In a process of its own, as the container above never frees what it loaded.
TEST(StagedStrategyAppDeathTest, LoadingAndFreeingTwiceEndsBothObjectsEachTimeAndTheExitIsClean)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int round = 0; round < 2; ++round) {
                const HMODULE module = LoadLibraryW(StagedLibrary().c_str());
                if (!module || StartedClasses(module) != BothApps) std::_Exit(10 + round);
                if (!FreeLibrary(module) || !StartedClasses(module).empty()) std::_Exit(20 + round);
            }
            // Loaded once more and left for the process end, which ends both.
            const HMODULE module = LoadLibraryW(StagedLibrary().c_str());
            if (!module || StartedClasses(module) != BothApps) std::_Exit(30);
            ExitProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace staged_strategy_app_test
