// The platform services as the frame's windows meet them in tests: the shell kit's container
// (a real data tree, message centres that deliver when the test says so), not running, so
// that every getter looks its service up afresh, with a counting API registry and recording
// fakes of the services the frame's options and dialogs use.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "FreshTempPath.h"
#include "shellkit/ShellTestKit.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UserMgrSvcI.h"

namespace frametest {

// The global options as one working tree that GetOptions copies, SetOptions replaces and a
// data reference shows in place.
class OptionTreeSvc : public FakeGlobalOptionSvc {
public:
    int saves { 0 };

    Json::Value GetOptions(const Json::Value&) override { return tree; }
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override
    {
        return Handle<Veko::CGlobalOptionDataRef>(new OptionTreeReference(tree));
    }
    void SetOptions(const Json::Value& options, const Json::Value&) override
    {
        tree = options;
        ++saves;
    }
};

class FakeUserMgrSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    FakeUserMgrSvc() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}

    std::wstring dataFolder;

    std::wstring GetSysUserPath() override { return {}; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return dataFolder; }
    std::wstring GetUserDataPath() override { return dataFolder; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return {}; }
    void SetUserDataPath(const std::wstring&) override {}
};

// The shortcut store's two lists, with what was saved.
class RecordingShortcutSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ShortcutSvcI {
public:
    RecordingShortcutSvc() : ServiceInterface(L"Veko.Platform.Service.ShortcutSvc", 1) {}

    Veko::Interface::ShortcutList keys;
    Veko::Interface::ShortcutList search;
    std::vector<Veko::Interface::ShortcutList> searchSaves;

    void LoadScheme(std::wstring) override {}
    void AddShortcut(const wchar_t*, std::int32_t, const std::map<std::wstring, std::wstring>&,
                     const std::map<std::wstring, std::wstring>&) override {}
    void UpdateShortcut(const Veko::Interface::ShortcutItem&) override {}
    void UpdateSearchShortcut(const Veko::Interface::ShortcutItem&) override {}
    const Veko::Interface::ShortcutList& GetSearchShortcuts() override { return search; }
    void SaveSearchShortcuts(const Veko::Interface::ShortcutList& items) override
    {
        searchSaves.push_back(items);
        search = items;
    }
    const Veko::Interface::ShortcutList& GetShortcuts() override { return keys; }
    void SaveShortcuts(const Veko::Interface::ShortcutList& items) override { keys = items; }
    bool HandleKey(std::uint32_t, std::uint32_t) override { return false; }
    std::wstring GetShortcutHelpNotification() override { return {}; }
    std::wstring FormatMenuText(std::wstring name, std::wstring key, std::wstring separator) override
    {
        return name + separator + key;
    }
    std::wstring GetShortcutText(std::wstring) override { return {}; }
};

struct ShellKitHolder {
    shellkit::ContainerScope kit;
};

class ShellStage : public ShellKitHolder, public ServiceRegistrar {
public:
    ShellStage() : ServiceRegistrar(*kit.container) { kit.container->running = false; }

    Json::Value JPath(const std::wstring& address) { return kit.container->GetJPathValue(address, Json::Value()); }
};

// A folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(FreshTempPath(name))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }
    // Writes UTF-8 text, making the folders on the way.
    void Write(const std::filesystem::path& relative, const std::string& text) const
    {
        const auto path = m_path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace frametest
