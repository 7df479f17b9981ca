// ShortcutStore: the process's key shortcuts (a key with modifiers running an instruction) and
// search shortcuts (a code typed into the search box), as a scheme of the shortcut file gives
// them, the index from command names to key texts that menus show, and the file's help text.
// Edited lists are saved into the user's copy of the file, announced with MsgShortcutsChanged
// (10000855) and loaded again from the custom scheme.
//
// Threads: meant for the user-interface thread, but safe from any: the recursive m_lock guards
// both lists, the index and the help text. A load reads and builds outside the lock and swaps
// its list in under it; a save holds it across its file access and the reload. Instructions
// (SetScreenCapture) run outside the lock. The references KeyList and SearchList hand out stay
// valid until the next load or save of that list and may only be read on the thread that
// loads and saves; other threads take copies (CopySearchList).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/component/ShortcutSvcI.h"
#include "sdk/core/RecMutex.h"

namespace zrmanage {

enum class ShortcutListKind {
    Key = 1,
    Search = 2,
};

class ShortcutStore {
public:
    using ShortcutItem = Veko::Interface::ShortcutItem;
    using ShortcutList = Veko::Interface::ShortcutList;
    using TextMap = std::map<std::wstring, std::wstring>;

    // The process's store, made on first use and kept until the process ends.
    static ShortcutStore& Instance();

    ShortcutStore();

    // Replaces the list of that kind with the scheme's ("系统方案" and "备用方案" read the
    // installation's copy, any other name the user's). A key list always ends with Esc bound
    // to "UndoCW"; a document without "shortcut search" leaves the search list as it was.
    void LoadSchemeList(ShortcutListKind kind, const std::wstring& scheme);
    // Replace the list, write it into the user's copy (keeping the document's other members),
    // post MsgShortcutsChanged and load the list again from "自定义方案". Without a user folder
    // to write into, the list stays as given and nothing is written: the installation's copy
    // is never overwritten.
    void SaveKeyList(const ShortcutList& items);
    void SaveSearchList(const ShortcutList& items);

    // Replaces the key shortcut of the same KeyCode in its place, or appends; a "ScreenCapture"
    // shortcut first runs "SetScreenCapture" {"Key": its code}.
    void PutKeyShortcut(const ShortcutItem& item);
    // A key shortcut without text; nothing unless the name is not empty and the key's low
    // word is not 0.
    void AddKeyShortcut(const wchar_t* instruct, std::int32_t keyCode, const TextMap& params, const TextMap& extra);
    // Replaces the search shortcut of the same Text and NameShow in its place, or appends.
    void PutSearchShortcut(const ShortcutItem& item);
    // The first key shortcut of (modifiers << 16 | the key's low word), copied out; false and
    // `item` untouched when there is none.
    bool FindByKey(std::uint32_t key, std::uint32_t modifiers, ShortcutItem& item) const;

    const ShortcutList& KeyList() const { return m_keyList; }
    const ShortcutList& SearchList() const { return m_searchList; }
    ShortcutList CopyKeyList() const;
    ShortcutList CopySearchList() const;

    // name + separator + (the name's key text, or the default).
    std::wstring FormatMenuText(const std::wstring& name, const std::wstring& defaultKeyText,
                                const std::wstring& separator) const;
    // Empty when no key shortcut shows that name.
    std::wstring GetKeyText(const std::wstring& name) const;
    std::wstring GetShortcutHelpNotification() const;

private:
    using Guard = std::lock_guard<Veko::Utility::RecMutex>;

    void SaveList(ShortcutListKind kind, const ShortcutList& items);
    void RebuildKeyTextsLocked();
    static void RunScreenCapture(std::int32_t keyCode);

    mutable Veko::Utility::RecMutex m_lock;
    ShortcutList m_keyList;
    ShortcutList m_searchList;
    // NameShow -> Text, from the key list; a later item of the same name wins.
    std::map<std::wstring, std::wstring> m_keyTexts;
    std::wstring m_helpText;
};

}  // namespace zrmanage
