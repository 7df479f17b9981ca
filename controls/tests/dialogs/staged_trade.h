// The staged platform services and the staged trade component in a started kernel container,
// with a user home of their own, made the library's container while it lives. Dialogs run
// modally wait for their scripted steps meanwhile.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/ZRCtrlsApp.h"
#include "kernel/Container.h"
#include "platform/headless.h"
#include "platform/paths.h"

namespace stagedtest {

class StagedTrade {
public:
    explicit StagedTrade(const std::string& name)
        : m_home(std::filesystem::temp_directory_path() / (name + "_home_" + std::to_string(::getpid())))
    {
        ::setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
        platform::headless::SetUnattended(false);
        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = L"TradeTestPlatformList.xml";
        container = Veko::Utility::Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        container->Start();
        loaded = container->LoadComponent(L"VKTrade");
        SetControlsContainer(container);
    }
    ~StagedTrade()
    {
        SetControlsContainer({});
        container->Stop();
        container = {};
        platform::headless::SetUnattended(true);
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    StagedTrade(const StagedTrade&) = delete;
    StagedTrade& operator=(const StagedTrade&) = delete;

    Veko::Utility::Handle<Veko::Kernel::Container> container;
    bool loaded { false };

private:
    std::filesystem::path m_home;
};

}  // namespace stagedtest
