// The staged ZRSvc and one staged component, started by the kernel's container in an
// installation of the test's own: a copy of the staged Cfg/, the component's folder and the
// program folder's libraries seen through links, and the data and configuration folders inside
// it. The container is this library's container while the installation lives. The test program
// links the kernel and registers VEKO_STAGE_BIN_DIR and VEKO_STAGE_CFG_DIR. Test thread only.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/kernel/ComponentI.h"
#include "sdk/kernel/ContainerAccess.h"

namespace vekotest {

class StagedComponentInstallation {
public:
    // `component` names the staged component folder; `libraries` the program folder's libraries
    // it links.
    explicit StagedComponentInstallation(const std::string& component,
                                         const std::vector<std::string>& libraries = { "libZRCtrls.so" })
        : m_root(std::filesystem::temp_directory_path() /
                 (component + "_component_staged_" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        const fs::path stage(VEKO_STAGE_BIN_DIR);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin" / "Components");
        fs::copy(VEKO_STAGE_CFG_DIR, m_root / "Cfg", fs::copy_options::recursive);
        fs::create_symlink(stage / "Components" / "libZRSvc.so", m_root / "bin" / "Components" / "libZRSvc.so");
        fs::create_directory_symlink(stage / "Components" / component, m_root / "bin" / "Components" / component);
        for (const std::string& library : libraries) fs::create_symlink(stage / library, m_root / "bin" / library);
        std::ofstream(m_root / "bin" / "Components" / "StagedList.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root version=\"2\">\n  <VekoComponents>\n"
               "    <VekoComponent Identity=\"ZRSvc\" FileName=\"ZRSvc.dll\"><Name>ZRSvc</Name></VekoComponent>\n"
               "    <VekoComponent Identity=\""
            << component << "\" FileName=\"" << component << ".dll\" Dir=\"" << component << "\"><Name>" << component
            << "</Name></VekoComponent>\n  </VekoComponents>\n</Root>\n";
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"StagedList.xml";
        m_container = Veko::Utility::Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_previous = Veko::Kernel::ExchangeContainer(m_container.get());
        m_container->Start();
    }
    ~StagedComponentInstallation()
    {
        m_container->Stop();
        Veko::Kernel::ExchangeContainer(m_previous);
        m_container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    StagedComponentInstallation(const StagedComponentInstallation&) = delete;
    StagedComponentInstallation& operator=(const StagedComponentInstallation&) = delete;

    Veko::Kernel::Container& Container() { return *m_container; }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    Veko::Utility::Handle<Veko::Kernel::Container> m_container;
    Veko::Interface::ContainerI* m_previous { nullptr };
};

// The "Type" of every record the content-window service lists.
inline std::set<std::wstring> ListedWindowTypes(Veko::Interface::ContentWindowSvcI& windows)
{
    std::set<std::wstring> types;
    if (const auto listed = windows.GetWindowTypes())
        for (const auto& record : *listed)
            if (record.count(L"Type")) types.insert(record.at(L"Type"));
    return types;
}

// Whether the staged library, which the container loaded, exports both functions and its destroy
// function takes a null component without harm.
inline bool ExportsTakeANullComponent(const std::string& component)
{
    const std::filesystem::path library =
        std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Components" / component / ("lib" + component + ".so");
    void* loaded = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!loaded) return false;
    using DestroyFunction = void (*)(Veko::Interface::ComponentI*);
    const auto destroy = reinterpret_cast<DestroyFunction>(::dlsym(loaded, "DestroyComponent"));
    const bool creates = ::dlsym(loaded, "CreateComponent") != nullptr;
    if (destroy) destroy(nullptr);
    ::dlclose(loaded);
    return destroy && creates;
}

}  // namespace vekotest
