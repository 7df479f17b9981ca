// A fresh installation folder for one test: <temp>/bin is made the program folder, so that
// the configuration folder is <temp>/Cfg, and the user's folders lie below <temp> too.
// Removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "platform/paths.h"

namespace shellkit {

class InstallFolder {
public:
    // The root's name starts with `prefix`.
    explicit InstallFolder(const std::string& prefix = "svcshell_")
    {
        static int counter = 0;
        m_root = std::filesystem::temp_directory_path() /
                 (prefix + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "Cfg");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        Redirect("XDG_DATA_HOME", m_dataHome, m_root / "data");
        Redirect("XDG_CONFIG_HOME", m_configHome, m_root / "config");
    }
    ~InstallFolder()
    {
        platform::SetProgramFolderForTesting(L"");
        Restore("XDG_DATA_HOME", m_dataHome);
        Restore("XDG_CONFIG_HOME", m_configHome);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    void WriteCfgFile(const std::string& name, const std::string& content) const
    {
        std::ofstream(m_root / "Cfg" / name, std::ios::binary) << content;
    }
    std::filesystem::path Root() const { return m_root; }

private:
    struct Saved {
        bool present { false };
        std::string value;
    };
    static void Redirect(const char* name, Saved& saved, const std::filesystem::path& to)
    {
        if (const char* value = ::getenv(name)) saved = { true, value };
        ::setenv(name, to.c_str(), 1);
    }
    static void Restore(const char* name, const Saved& saved)
    {
        if (saved.present)
            ::setenv(name, saved.value.c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path m_root;
    Saved m_dataHome;
    Saved m_configHome;
};

}  // namespace shellkit
