// Folders of the installation and of the user, and the joining of Windows-style paths.
//
// The program folder is the folder of the running executable; the installation root is its
// parent, holding "Cfg", "log", "Dump" and "bin/Components". The user's folders follow XDG
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME, else ~/.local/share and ~/.config) under "veko".
// Paths come back as wide texts with '/' separators and no trailing separator.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::wstring GetProgramFolder();
std::wstring GetInstallRoot();
std::wstring GetCfgFolder();
std::wstring GetLogFolder();
std::wstring GetDumpFolder();
std::wstring GetComponentsFolder();

std::wstring GetUserDataFolder();
std::wstring GetUserConfigFolder();
// Where Windows' "APPDATA" points: $XDG_DATA_HOME, else $HOME/.local/share (no "veko" below
// it); empty when neither is set.
std::wstring GetAppDataFolder();

// Tests point the program folder elsewhere; an empty text goes back to the executable's.
void SetProgramFolderForTesting(std::wstring_view folder);

// The running program's full path (the executable's, not a library's).
std::wstring GetProgramPath();
// Tests fake the program's path; its folder becomes the program folder. Empty goes back.
void SetProgramPathForTesting(std::wstring_view path);

// Joins `relative` (which may use '\', start with "\" or ".\", and hold "..") to `base`.
// Each step that does not exist as spelled is matched case-insensitively against the folder's
// entries, so "Cfg" and "cfg" are both found; a missing "cfg" step is spelled "Cfg".
std::wstring JoinPath(std::wstring_view base, std::wstring_view relative);

// A path of the Windows-shaped interfaces (either separator) as a file-system path, with the
// same case-insensitive matching as JoinPath. Relative paths stay relative to the current folder.
std::filesystem::path ToFileSystemPath(std::wstring_view path);

// True when a name that came from outside stays in its folder: not empty, no separator,
// no drive, not "." or "..", no NUL.
bool IsSafeFileName(std::wstring_view name);

}  // namespace platform
