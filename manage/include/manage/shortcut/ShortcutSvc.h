// ShortcutSvc: the shortcut service, "Veko.Platform.Service.ShortcutSvc". It holds nothing of
// its own: every operation goes to the process's ShortcutStore, which outlives it. Made, it
// loads the scheme of the global option "行情配置"."快捷键方案" ("系统方案" without one); later
// the settings page loads the scheme the user picks.
//
// Threads: meant for the user-interface thread, as the store is. HandleKey runs the matched
// instruction after the store's lock is released, so an instruction that saves shortcuts
// does not wait on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/ShortcutSvcI.h"

namespace Veko::Service {

inline constexpr const wchar_t* ShortcutServiceName = L"Veko.Platform.Service.ShortcutSvc";

class ShortcutSvc : public Kernel::ServiceInterface, public Interface::ShortcutSvcI {
public:
    ShortcutSvc();

    void LoadScheme(std::wstring scheme) override;
    void AddShortcut(const wchar_t* instruct, std::int32_t keyCode, const std::map<std::wstring, std::wstring>& params,
                     const std::map<std::wstring, std::wstring>& extra) override;
    void UpdateShortcut(const Interface::ShortcutItem& item) override;
    void UpdateSearchShortcut(const Interface::ShortcutItem& item) override;
    const Interface::ShortcutList& GetSearchShortcuts() override;
    void SaveSearchShortcuts(const Interface::ShortcutList& items) override;
    const Interface::ShortcutList& GetShortcuts() override;
    void SaveShortcuts(const Interface::ShortcutList& items) override;
    // Runs the matched shortcut's instruction with its parameters (never its extra marks);
    // true also without the instruction service.
    bool HandleKey(std::uint32_t virtualKey, std::uint32_t modifiers) override;
    std::wstring GetShortcutHelpNotification() override;
    std::wstring FormatMenuText(std::wstring name, std::wstring defaultKeyText, std::wstring separator) override;
    std::wstring GetShortcutText(std::wstring name) override;

    // The scheme the global options name, "系统方案" without one.
    static std::wstring ConfiguredScheme();
};

}  // namespace Veko::Service
