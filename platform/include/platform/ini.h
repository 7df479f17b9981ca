// Private-profile (INI) files with Windows' rules.
//
// Section and key names compare case-insensitively and ignore surrounding blanks; the first
// of duplicate sections or keys wins; a value loses surrounding blanks and one pair of matching
// quotes. A line starting with '[' names a section up to its last ']' (without one it is an
// ordinary line); a line without '=' is a key with an empty value; lines starting with ';' are
// comments. Text from a NUL to the end of its line is ignored.
//
// Files are UTF-16LE with a byte-order mark, UTF-8 with a byte-order mark, or the ANSI code
// page (GBK); a rewrite keeps the file's encoding and every line it does not change byte for
// byte, and goes through a temporary file and a rename. A new file is written in the ANSI
// code page, as Windows does. File names use either separator; a bare name lives in the
// user's configuration folder (where Windows would use its own folder).
//
// Every call may come from any thread; one process-wide lock serialises file access.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wintypes.h"

DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returned,
                               DWORD size, LPCWSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR appName, LPCWSTR keyName, INT defaultValue, LPCWSTR fileName);
DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returned, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR returned, DWORD size, LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR value, LPCWSTR fileName);
BOOL WritePrivateProfileSectionW(LPCWSTR appName, LPCWSTR keyValues, LPCWSTR fileName);

namespace platform {

// One section as the readers above answer it: its keys in file order, each with the value
// GetPrivateProfileStringW gives.
struct IniSection {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> keys;
};

// The sections of a file's bytes, read by the same rules, for bytes that are no file.
std::vector<IniSection> ReadIniBytes(std::string_view bytes);

}  // namespace platform
