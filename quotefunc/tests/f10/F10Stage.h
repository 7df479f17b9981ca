// What the F10 tests share: a scratch installation root whose bin/ is the program folder (so
// "..\cfg\F10Info.ini" and Data/ are its own), a registry of its own (XDG_CONFIG_HOME) for the
// proxy settings, and the F10 server settings emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ShellStage.h"
#include "f10/F10Servers.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace f10test {

class F10Folder {
public:
    explicit F10Folder(const std::string& name) : scratch(name)
    {
        std::filesystem::create_directories(Root() / "bin");
        std::filesystem::create_directories(scratch.Path() / "config");
        const char* previous = ::getenv("XDG_CONFIG_HOME");
        m_previousConfig = previous ? previous : "";
        m_hadConfig = previous != nullptr;
        ::setenv("XDG_CONFIG_HOME", (scratch.Path() / "config").c_str(), 1);
        platform::SetProgramFolderForTesting((Root() / "bin").wstring());
        zrfunc::ResetF10ServerSettingsForTesting();
    }
    ~F10Folder()
    {
        zrfunc::ResetF10ServerSettingsForTesting();
        platform::SetProgramFolderForTesting(L"");
        if (m_hadConfig) ::setenv("XDG_CONFIG_HOME", m_previousConfig.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }

    // The installation root; the information simulator writes its Cfg/ here too.
    std::filesystem::path Root() const { return scratch.Path() / "root"; }
    std::filesystem::path Settings() const { return Root() / "Cfg" / "F10Info.ini"; }
    void WriteSettings(const std::string& text) const { scratch.Write("root/Cfg/F10Info.ini", text); }

    // The user's proxy as Internet Explorer keeps it.
    static void SetProxy(DWORD enabled, const std::wstring& server)
    {
        HKEY key {};
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  0);
        RegSetValueExW(key, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), sizeof enabled);
        RegSetValueExW(key, L"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                       static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    frametest::ScratchFolder scratch;

private:
    std::string m_previousConfig;
    bool m_hadConfig { false };
};

}  // namespace f10test
