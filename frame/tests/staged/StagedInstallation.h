// An installation of a test suite's own, started by the kernel's container: the staged ZRSvc,
// frame and control libraries seen through links (and the component folders asked for, to be loaded by
// name), a copy of the staged Cfg/ with the test's private options, and the data and
// configuration folders inside it. The container is this library's container while the
// installation lives.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../FreshTempPath.h"
#include "kernel/Container.h"
#include "platform/paths.h"
#include "sdk/component/LoggerBinding.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerAccess.h"

namespace frametest {

// The system log, which the host, the login and the frame write.
inline constexpr int SystemLogId = 1000;

class StagedInstallation {
public:
    // `list` names the component list of the fixtures the container loads.
    explicit StagedInstallation(const std::string& name, const std::vector<std::string>& componentFolders = {},
                                const std::string& list = "FrameTestList.xml")
        : m_root(FreshTempPath(name))
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_root / "bin" / "Components" / "ZRFrame");
        fs::copy(VEKO_STAGE_CFG_DIR, m_root / "Cfg", fs::copy_options::recursive);
        const fs::path fixtures(FRAME_STAGED_FIXTURES);
        fs::copy_file(fixtures / "PrivateCfg.json", m_root / "Cfg" / "PrivateCfg.json");
        fs::copy_file(fixtures / list, m_root / "bin" / "Components" / list);
        const fs::path stage(VEKO_STAGE_BIN_DIR);
        fs::create_symlink(stage / "Components" / "libZRSvc.so", m_root / "bin" / "Components" / "libZRSvc.so");
        fs::create_symlink(stage / "Components" / "ZRFrame" / "libZRFrame.so",
                           m_root / "bin" / "Components" / "ZRFrame" / "libZRFrame.so");
        fs::create_symlink(stage / "Components" / "ZRFrame" / "Component.xml",
                           m_root / "bin" / "Components" / "ZRFrame" / "Component.xml");
        // The frame library finds the control library and the formula engine in the program
        // folder, as installed.
        fs::create_symlink(stage / "libZRCtrls.so", m_root / "bin" / "libZRCtrls.so");
        fs::create_symlink(stage / "libQRCalc.so", m_root / "bin" / "libQRCalc.so");
        // The F10 pages' rich-edit library, loaded by name from the program folder.
        fs::create_symlink(stage / "libRichEdit.so", m_root / "bin" / "libRichEdit.so");
        for (const std::string& folder : componentFolders)
            fs::create_directory_symlink(stage / "Components" / folder, m_root / "bin" / "Components" / folder);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());

        Json::Value configuration(Json::objectValue);
        configuration[L"ComponentListFile"] = std::wstring(list.begin(), list.end());
        m_container = Veko::Utility::Handle<Veko::Kernel::Container>(new Veko::Kernel::Container(configuration));
        m_previous = Veko::Kernel::ExchangeContainer(m_container.get());
        m_container->Start();
    }
    ~StagedInstallation()
    {
        m_container->Stop();
        // While the stopped container is still this program's, the getters of the program's
        // own copy of the kit drop what they kept of it (its message centres, its registry),
        // so a later installation of the process is asked afresh.
        GetNormalMsgCenter();
        GetHPMsgCenter();
        GetAPIMgr();
        // The system log ends with the program, as the host closes it: ZRSvc's logger manager
        // lives on with the library, and a later installation's frame would write into this
        // one's removed folder.
        if (Veko::Interface::LoggerMgrI* const logs = Veko::Logging::LoadLoggerMgr()) logs->CloseLogger(SystemLogId);
        Veko::Kernel::ExchangeContainer(m_previous);
        m_container = {};
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    StagedInstallation(const StagedInstallation&) = delete;
    StagedInstallation& operator=(const StagedInstallation&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    Veko::Kernel::Container& Container() { return *m_container; }

private:
    std::filesystem::path m_root;
    Veko::Utility::Handle<Veko::Kernel::Container> m_container;
    Veko::Interface::ContainerI* m_previous { nullptr };
};

}  // namespace frametest
