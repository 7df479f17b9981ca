// The shortcut file "UICfg/Shortcut.json": where its two copies are (the installation's in the
// configuration folder, the user's in the user's data folder), which document a scheme reads,
// and its entries as shortcut items and back.
//
// The document is a JSON object: "shortcut" (the key shortcuts), "shortcut search" (the search
// shortcuts), "LatestVersion" (compared as text), "Replace" (the installation's members that
// replace the user's when the user's version is older) and "ShortCut Help Notification". An
// entry is {"text", "name show", "instruct", "instruct param", "instruct paramEx"}; only JSON
// strings count as texts, and a member of the wrong kind counts as absent.
//
// Threads: pure functions over files and values; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/ShortcutSvcI.h"
#include "sdk/json/value.h"

namespace zrmanage {

inline constexpr const wchar_t* SystemShortcutScheme = L"系统方案";
// The second built-in scheme; the settings page offers it by this name too.
inline constexpr const wchar_t* SpareShortcutScheme = L"备用方案";
inline constexpr const wchar_t* CustomShortcutScheme = L"自定义方案";

inline constexpr const wchar_t* KeyListMember = L"shortcut";
inline constexpr const wchar_t* SearchListMember = L"shortcut search";

bool IsBuiltInShortcutScheme(const std::wstring& scheme);

// The installation's copy.
std::wstring BuiltInShortcutPath();
// The current user's data folder; empty without the user-manager service or a folder.
std::wstring UserDataFolder();
std::wstring UserShortcutPath(const std::wstring& userFolder);

// The file's object, or null when it is missing, empty, not JSON or not an object.
Json::Value ReadShortcutDocument(const std::wstring& path);

// The document a scheme's lists come from: a built-in scheme's is the installation's copy
// followed by the user's search shortcuts of user-defined cycles, any other scheme's the user's
// copy (the installation's when the user has none), brought up to the installation's version
// with its "Replace" members. Null when neither copy can be read.
Json::Value ReadSchemeDocument(const std::wstring& scheme);

// A member read as text: empty when absent or not a string.
std::wstring ShortcutText(const Json::Value& object, const wchar_t* key);

// A key shortcut to run when the list is loaded: the keys it binds, in list order.
struct KeyListReading {
    Veko::Interface::ShortcutList items;
    // The codes of the "ScreenCapture" entries, one per entry taken.
    std::vector<std::int32_t> screenCaptureKeys;
};

// The key list of a "shortcut" member (absent or not an array: none) followed by the fixed
// Esc entry: entries whose text names no key or with no instruction are left out, and a later
// entry of the same key replaces the earlier one in its place.
KeyListReading ReadKeyEntries(const Json::Value& entries);
// The search list of a "shortcut search" array: a later entry of the same text and name
// replaces the earlier one in its place.
Veko::Interface::ShortcutList ReadSearchEntries(const Json::Value& entries);
// The entries as the file writes them: empty parameter maps as null, no key codes.
Json::Value WriteEntries(const Veko::Interface::ShortcutList& items);

}  // namespace zrmanage
