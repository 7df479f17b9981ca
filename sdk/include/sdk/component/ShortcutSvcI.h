// The shortcut service, "Veko.Platform.Service.ShortcutSvc": the user's key shortcuts (a key
// with modifiers running an instruction) and search shortcuts (a code typed into the search
// box), both kept by one process-wide store behind it.
//
// The management component provides it. Meant for the user-interface thread. The slot order
// is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

// One shortcut of either kind; a value, copied whole.
struct ShortcutItem {
    // Key shortcuts only: the virtual key in bits 0-15, the modifiers 1 Alt, 2 Ctrl, 4 Shift
    // in bits 16-31. 0 in search shortcuts.
    std::int32_t KeyCode { 0 };
    // "text": the key text of a key shortcut ("Ctrl+F5"), the typed code of a search shortcut.
    std::wstring Text;
    std::wstring NameShow;
    std::wstring Instruct;
    std::map<std::wstring, std::wstring> InstructParam;
    // Stored with the entry, never handed to the instruction ("CustomCycle" = "1" marks a
    // search shortcut made for a user-defined K-line cycle).
    std::map<std::wstring, std::wstring> InstructParamEx;
};

using ShortcutList = std::vector<ShortcutItem>;

// Modifier bits of HandleKey.
inline constexpr std::uint32_t ShortcutModifierAlt = 1;
inline constexpr std::uint32_t ShortcutModifierCtrl = 2;
inline constexpr std::uint32_t ShortcutModifierShift = 4;

// Posted on the normal centre with a null body after either list was saved.
inline constexpr std::uint32_t MsgShortcutsChanged = 10000855;

class ShortcutSvcI : public virtual ServiceInterfaceI {
public:
    // Loads both lists of the scheme ("系统方案" and the second built-in scheme take the
    // installation's copy, any other name the user's).
    virtual void LoadScheme(std::wstring scheme) = 0;
    // A key shortcut without text; nothing unless the name is not empty and the key is not 0.
    virtual void AddShortcut(const wchar_t* instruct, std::int32_t keyCode,
                             const std::map<std::wstring, std::wstring>& params,
                             const std::map<std::wstring, std::wstring>& extra) = 0;
    // Replaces the key shortcut of the same KeyCode, or appends.
    virtual void UpdateShortcut(const ShortcutItem& item) = 0;
    // Replaces the search shortcut of the same Text and NameShow, or appends.
    virtual void UpdateSearchShortcut(const ShortcutItem& item) = 0;
    // Valid until the next load or save of that list; callers copy what they keep.
    virtual const ShortcutList& GetSearchShortcuts() = 0;
    // Replaces the search list, saves it to the user's "UICfg/Shortcut.json" and reloads it.
    virtual void SaveSearchShortcuts(const ShortcutList& items) = 0;
    virtual const ShortcutList& GetShortcuts() = 0;
    virtual void SaveShortcuts(const ShortcutList& items) = 0;
    // True when a key shortcut matched (and its instruction was run).
    virtual bool HandleKey(std::uint32_t virtualKey, std::uint32_t modifiers) = 0;
    virtual std::wstring GetShortcutHelpNotification() = 0;
    // name + separator + (the name's key text, or the default).
    virtual std::wstring FormatMenuText(std::wstring name, std::wstring defaultKeyText, std::wstring separator) = 0;
    // Empty when no key shortcut shows that name.
    virtual std::wstring GetShortcutText(std::wstring name) = 0;
};

}  // namespace Veko::Interface
