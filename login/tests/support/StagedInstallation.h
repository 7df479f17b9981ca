// A scratch installation made from the staged one (STAGED_ROOT): the staged Cfg copied, staged
// components linked into its component folder, a component list "List.xml", and the program
// folder, the user's folders and the key folder of protected texts pointed into it while it
// lives. Its end closes the system log as the host's shut-down does, before the folder the
// log writes into goes.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/protect.h"
#include "sdk/component/LoggerMgrI.h"

namespace logintest {

class StagedInstallation {
public:
    explicit StagedInstallation(const std::string& name)
        : m_root(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin" / "Components");
        fs::copy(Stage() / "Cfg", m_root / "Cfg", fs::copy_options::recursive);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
        platform::SetProtectionKeyFolder((m_root / "keys").string());
    }
    ~StagedInstallation()
    {
        CloseSystemLog();
        platform::SetProtectionKeyFolder("");
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    StagedInstallation(const StagedInstallation&) = delete;
    StagedInstallation& operator=(const StagedInstallation&) = delete;

    static std::filesystem::path Stage() { return STAGED_ROOT; }
    const std::filesystem::path& Root() const { return m_root; }

    // A file or folder of the staged component folder, seen from this one.
    void Link(const std::string& entry)
    {
        std::filesystem::create_symlink(Stage() / "bin" / "Components" / entry, m_root / "bin" / "Components" / entry);
    }
    // ZRSvc, then each named component from its own folder.
    void WriteList(const std::vector<std::string>& folders)
    {
        std::ofstream list(m_root / "bin" / "Components" / "List.xml");
        list << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root version=\"2\"><VekoComponents>"
             << "<VekoComponent Identity=\"ZRSvc\" FileName=\"ZRSvc.dll\"><Name>ZRSvc</Name></VekoComponent>";
        for (const std::string& folder : folders)
            list << "<VekoComponent Identity=\"" << folder << "\" FileName=\"" << folder << ".dll\" Dir=\"" << folder
                 << "\"><Name>" << folder << "</Name></VekoComponent>";
        list << "</VekoComponents></Root>\n";
    }

private:
    // Logger 1000 of this installation's ZRSvc, when a component of the test loaded it; left
    // open, its writer would go on into a removed folder and on through the process's exit.
    void CloseSystemLog()
    {
        const std::string library = (m_root / "bin" / "Components" / "libZRSvc.so").string();
        void* zrsvc = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!zrsvc) return;
        if (const auto get = reinterpret_cast<GetLoggerMgrFn>(::dlsym(zrsvc, "GetLoggerMgr")))
            if (Veko::Interface::LoggerMgrI* manager = get()) manager->CloseLogger(1000);
        ::dlclose(zrsvc);
    }

    std::filesystem::path m_root;
};

}  // namespace logintest
