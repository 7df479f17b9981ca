// ZRSvc and ZRGraph staged, started by the kernel's container in an installation of the test's
// own that sees the staged libraries through links. Test thread only.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/kernel/ContainerAccess.h"

namespace graphstaged {

using Veko::Utility::Handle;
namespace fs = std::filesystem;

// ZRSvc and ZRGraph, and the program folder's libraries, seen through links.
class GraphInstallation {
public:
    GraphInstallation() : m_root(fs::temp_directory_path() / ("graph_component_staged_" + std::to_string(::getpid())))
    {
        const fs::path stage(VEKO_STAGE_BIN_DIR);
        fs::create_directories(m_root / "bin" / "Components");
        fs::copy(VEKO_STAGE_CFG_DIR, m_root / "Cfg", fs::copy_options::recursive);
        fs::create_symlink(stage / "Components" / "libZRSvc.so", m_root / "bin" / "Components" / "libZRSvc.so");
        fs::create_directory_symlink(stage / "Components" / "ZRGraph", m_root / "bin" / "Components" / "ZRGraph");
        for (const char* library : { "libZRCtrls.so", "libQRCalc.so" })
            fs::create_symlink(stage / library, m_root / "bin" / library);
        std::ofstream(m_root / "bin" / "Components" / "GraphList.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root version=\"2\">\n  <VekoComponents>\n"
               "    <VekoComponent Identity=\"ZRSvc\" FileName=\"ZRSvc.dll\"><Name>ZRSvc</Name></VekoComponent>\n"
               "    <VekoComponent Identity=\"ZRGraph\" FileName=\"ZRGraph.dll\" Dir=\"ZRGraph\"><Name>ZRGraph</Name></VekoComponent>\n"
               "  </VekoComponents>\n</Root>\n";
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"GraphList.xml";
        m_container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_previous = Veko::Kernel::ExchangeContainer(m_container.get());
        m_container->Start();
    }
    ~GraphInstallation()
    {
        m_container->Stop();
        Veko::Kernel::ExchangeContainer(m_previous);
        m_container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    GraphInstallation(const GraphInstallation&) = delete;
    GraphInstallation& operator=(const GraphInstallation&) = delete;

    Veko::Kernel::Container& Container() { return *m_container; }

private:
    fs::path m_root;
    Handle<Veko::Kernel::Container> m_container;
    Veko::Interface::ContainerI* m_previous { nullptr };
};

}  // namespace graphstaged
