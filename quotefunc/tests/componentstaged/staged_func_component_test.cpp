// ZRSvc and the staged ZRFunc, started by the kernel's container in an installation of the
// test's own that sees the staged libraries through links: the component's services and
// providers in the platform's own services, the exported destroy function with a null
// component, and the stop and unloading that withdraw the providers.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerAccess.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_func_component_test {

using Veko::Utility::Handle;
namespace fs = std::filesystem;

// ZRSvc and ZRFunc, and the program folder's libraries, seen through links.
class FuncInstallation {
public:
    FuncInstallation() : m_root(fs::temp_directory_path() / ("func_component_staged_" + std::to_string(::getpid())))
    {
        const fs::path stage(VEKO_STAGE_BIN_DIR);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin" / "Components");
        fs::copy(VEKO_STAGE_CFG_DIR, m_root / "Cfg", fs::copy_options::recursive);
        fs::create_symlink(stage / "Components" / "libZRSvc.so", m_root / "bin" / "Components" / "libZRSvc.so");
        fs::create_directory_symlink(stage / "Components" / "ZRFunc", m_root / "bin" / "Components" / "ZRFunc");
        fs::create_symlink(stage / "libZRCtrls.so", m_root / "bin" / "libZRCtrls.so");
        std::ofstream(m_root / "bin" / "Components" / "FuncList.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root version=\"2\">\n  <VekoComponents>\n"
               "    <VekoComponent Identity=\"ZRSvc\" FileName=\"ZRSvc.dll\"><Name>ZRSvc</Name></VekoComponent>\n"
               "    <VekoComponent Identity=\"ZRFunc\" FileName=\"ZRFunc.dll\" Dir=\"ZRFunc\"><Name>ZRFunc</Name></VekoComponent>\n"
               "  </VekoComponents>\n</Root>\n";
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"FuncList.xml";
        m_container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_previous = Veko::Kernel::ExchangeContainer(m_container.get());
        m_container->Start();
    }
    ~FuncInstallation()
    {
        m_container->Stop();
        Veko::Kernel::ExchangeContainer(m_previous);
        m_container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    FuncInstallation(const FuncInstallation&) = delete;
    FuncInstallation& operator=(const FuncInstallation&) = delete;

    Veko::Kernel::Container& Container() { return *m_container; }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
    Handle<Veko::Kernel::Container> m_container;
    Veko::Interface::ContainerI* m_previous { nullptr };
};

std::set<std::wstring> ListedTypes(Veko::Interface::ContentWindowSvcI& windows)
{
    std::set<std::wstring> types;
    if (const auto listed = windows.GetWindowTypes())
        for (const auto& record : *listed)
            if (record.count(L"Type")) types.insert(record.at(L"Type"));
    return types;
}

TEST(StagedFuncComponent, TheLoadedComponentServesUntilItIsUnloaded)
{
    FuncInstallation installation;
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    // The types whose windows the library makes; the others' rows come with their windows.
    std::set<std::wstring> types = ListedTypes(*windows);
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

    // The library's destroy function ignores a null component.
    const fs::path library = fs::path(VEKO_STAGE_BIN_DIR) / "Components" / "ZRFunc" / "libZRFunc.so";
    void* loaded = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(loaded) << "the container loaded it";
    using DestroyFunction = void (*)(Veko::Interface::ComponentI*);
    const auto destroy = reinterpret_cast<DestroyFunction>(::dlsym(loaded, "DestroyComponent"));
    ASSERT_TRUE(destroy);
    EXPECT_TRUE(::dlsym(loaded, "CreateComponent"));
    destroy(nullptr);
    ::dlclose(loaded);

    ASSERT_TRUE(installation.Container().UnloadComponent(L"ZRFunc"));
    types = ListedTypes(*windows);
    EXPECT_FALSE(types.count(L"ReportChart"));
    instructions->ReloadInstructs({});
    EXPECT_FALSE(instructions->HasInstruct(L"HotSort"));
    // The services stay registered until the container goes.
    EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.ReportContractSvc", 1));
}

}  // namespace staged_func_component_test
