// The registry: an INI-backed store in the user's configuration folder ("registry.ini").
//
// Each key is a section named by its full path ("HKEY_CURRENT_USER\Software\..."), compared
// case-insensitively; each value is one line "name=type:data" ("@" for the default value).
// REG_SZ and REG_EXPAND_SZ data are wide texts, their sizes counted in bytes of wchar_t as
// callers measure their buffers with sizeof. Tests seed values with RegSetValueExW or write
// the file, whose path RegistryStorePath gives. Any thread may call; handles are process-wide.
#pragma once

#include <filesystem>

#include "platform/wintypes.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;
using LSTATUS = LONG;

inline constexpr HKEY HKEY_CLASSES_ROOT { 0x80000000u };
inline constexpr HKEY HKEY_CURRENT_USER { 0x80000001u };
inline constexpr HKEY HKEY_LOCAL_MACHINE { 0x80000002u };
inline constexpr HKEY HKEY_USERS { 0x80000003u };

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM desired,
                        void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
LSTATUS RegCloseKey(HKEY key);

namespace platform {

std::filesystem::path RegistryStorePath();

}  // namespace platform
