#include "platform/registry.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Open keys: slot index + 1 in the low 16 bits, the slot's generation above it, so a
// closed handle is detected and never collides with the predefined keys (top bit set).
struct Slot {
    std::uint32_t generation { 1 };
    bool used { false };
    std::wstring path;
};

std::mutex g_handleLock;
std::vector<Slot> g_slots;

std::optional<std::wstring> PathOf(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT) return L"HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER) return L"HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return L"HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS) return L"HKEY_USERS";
    const std::uint32_t index = (key.value & 0xFFFF) - 1;
    std::lock_guard lock(g_handleLock);
    if ((key.value & 0x80000000u) || index >= g_slots.size()) return std::nullopt;
    const Slot& slot = g_slots[index];
    if (!slot.used || slot.generation != (key.value >> 16)) return std::nullopt;
    return slot.path;
}

HKEY NewHandle(std::wstring path)
{
    std::lock_guard lock(g_handleLock);
    size_t index = 0;
    while (index < g_slots.size() && g_slots[index].used) ++index;
    if (index == g_slots.size()) {
        if (g_slots.size() >= 0xFFFF) return HKEY();
        g_slots.emplace_back();
    }
    Slot& slot = g_slots[index];
    slot.used = true;
    slot.path = std::move(path);
    return HKEY(static_cast<std::uint32_t>(index + 1) | (slot.generation << 16));
}

std::wstring StorePath() { return GetUserConfigFolder() + L"/registry.ini"; }

// The store's folder is made on the first write.
std::wstring WritableStorePath()
{
    std::error_code ec;
    std::filesystem::create_directories(ToFileSystemPath(GetUserConfigFolder()), ec);
    return StorePath();
}

std::optional<std::wstring> JoinKey(HKEY key, LPCWSTR subKey)
{
    std::optional<std::wstring> path = PathOf(key);
    if (!path) return std::nullopt;
    std::wstring step;
    for (const wchar_t* p = subKey ? subKey : L""; ; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == 0) {
            if (!step.empty()) *path += L"\\" + step;
            step.clear();
            if (*p == 0) break;
        } else {
            step += *p;
        }
    }
    return path;
}

// Reads a whole profile answer, growing the buffer until it fits.
template <class Read>
std::wstring ReadGrowing(Read read, DWORD slack)
{
    std::vector<wchar_t> buf(1024);
    for (;;) {
        const DWORD n = read(buf.data(), static_cast<DWORD>(buf.size()));
        if (n + slack < buf.size()) return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

bool KeyExists(const std::wstring& path)
{
    const std::wstring store = StorePath();
    const std::wstring names = ReadGrowing(
        [&](wchar_t* b, DWORD size) { return GetPrivateProfileSectionNamesW(b, size, store.c_str()); }, 2);
    for (size_t at = 0; at < names.size();) {
        const size_t end = names.find(L'\0', at);
        const std::wstring name = names.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (name.size() >= path.size()) {
            const bool same = _wcsnicmp(name.c_str(), path.c_str(), path.size()) == 0;
            if (same && (name.size() == path.size() || name[path.size()] == L'\\')) return true;
        }
        if (end == std::wstring::npos) break;
        at = end + 1;
    }
    return false;
}

// Escapes what the INI line would lose: backslashes, control characters, '=' in names,
// and a blank at either end.
std::wstring Escape(std::wstring_view text, bool isName)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool edge = (i == 0 || i + 1 == text.size()) && (c == L' ' || c == L'\t');
        const bool special = c < 0x20 || c == L'\\' || edge ||
                             (isName && (c == L'=' || (i == 0 && (c == L'[' || c == L';' || c == L'@'))));
        if (special) out += FormatW(L"\\x%02x", static_cast<unsigned>(c));
        else out += c;
    }
    return out;
}

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::wstring Unescape(std::wstring_view text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 3 < text.size() && text[i + 1] == L'x' && HexDigit(text[i + 2]) >= 0 &&
            HexDigit(text[i + 3]) >= 0) {
            out += static_cast<wchar_t>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += text[i];  // a lone backslash is literal, so seeded Windows paths read as written
        }
    }
    return out;
}

std::wstring ValueName(LPCWSTR name) { return name && *name ? Escape(name, true) : L"@"; }

struct Value {
    DWORD type { REG_NONE };
    std::vector<BYTE> bytes;
};

std::wstring EncodeValue(DWORD type, const BYTE* data, DWORD size)
{
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (size >= sizeof(wchar_t)) std::memcpy(text.data(), data, text.size() * sizeof(wchar_t));
        const size_t nul = text.find(L'\0');
        if (nul != std::wstring::npos) text.resize(nul);
        return (type == REG_SZ ? L"sz:" : L"expand_sz:") + Escape(text, false);
    }
    if (type == REG_DWORD) {
        DWORD v = 0;
        std::memcpy(&v, data, sizeof(v));
        return FormatW(L"dword:%08x", v);
    }
    std::wstring out = type == REG_BINARY ? L"hex:" : FormatW(L"hex(%u):", type);
    for (DWORD i = 0; i < size; ++i) out += FormatW(i ? L",%02x" : L"%02x", data[i]);
    return out;
}

std::optional<Value> DecodeValue(const std::wstring& stored)
{
    Value v;
    auto startsWith = [&](const wchar_t* prefix) { return stored.rfind(prefix, 0) == 0; };
    auto setText = [&](std::wstring_view body) {
        const std::wstring text = Unescape(body);
        v.bytes.resize((text.size() + 1) * sizeof(wchar_t));
        std::memcpy(v.bytes.data(), text.c_str(), v.bytes.size());
    };
    if (startsWith(L"sz:")) {
        v.type = REG_SZ;
        setText(std::wstring_view(stored).substr(3));
    } else if (startsWith(L"expand_sz:")) {
        v.type = REG_EXPAND_SZ;
        setText(std::wstring_view(stored).substr(10));
    } else if (startsWith(L"dword:")) {
        v.type = REG_DWORD;
        const DWORD d = static_cast<DWORD>(std::wcstoul(stored.c_str() + 6, nullptr, 16));
        v.bytes.resize(sizeof(d));
        std::memcpy(v.bytes.data(), &d, sizeof(d));
    } else if (startsWith(L"hex")) {
        const size_t colon = stored.find(L':');
        if (colon == std::wstring::npos) return std::nullopt;
        v.type = colon == 3 ? REG_BINARY : static_cast<DWORD>(std::wcstoul(stored.c_str() + 4, nullptr, 10));
        int high = -1;
        for (size_t i = colon + 1; i < stored.size(); ++i) {
            const int d = HexDigit(stored[i]);
            if (d < 0) continue;
            if (high < 0) {
                high = d;
            } else {
                v.bytes.push_back(static_cast<BYTE>(high * 16 + d));
                high = -1;
            }
        }
    } else {
        return std::nullopt;
    }
    return v;
}

LSTATUS OpenOrCreate(HKEY key, LPCWSTR subKey, PHKEY result, bool create, LPDWORD disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = HKEY();
    const std::optional<std::wstring> path = JoinKey(key, subKey);
    if (!path) return ERROR_INVALID_HANDLE;
    const bool exists = path->find(L'\\') == std::wstring::npos || KeyExists(*path);
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (!exists && !WritePrivateProfileSectionW(path->c_str(), L"", WritableStorePath().c_str())) return ERROR_ACCESS_DENIED;
    if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(*path);
    return *result ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

std::filesystem::path RegistryStorePath() { return ToFileSystemPath(StorePath()); }

}  // namespace platform

using namespace platform;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result)
{
    return OpenOrCreate(key, subKey, result, false, nullptr);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, PHKEY result,
                        LPDWORD disposition)
{
    return OpenOrCreate(key, subKey, result, true, disposition);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    const std::optional<std::wstring> path = PathOf(key);
    if (!path) return ERROR_INVALID_HANDLE;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    const std::wstring store = StorePath();
    const std::wstring name = ValueName(valueName);
    const std::wstring stored = ReadGrowing(
        [&](wchar_t* b, DWORD size) {
            return GetPrivateProfileStringW(path->c_str(), name.c_str(), L"", b, size, store.c_str());
        },
        1);
    const std::optional<Value> value = DecodeValue(stored);
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    const auto needed = static_cast<DWORD>(value->bytes.size());
    if (!data) {
        if (dataSize) *dataSize = needed;
        return ERROR_SUCCESS;
    }
    const DWORD room = *dataSize;
    *dataSize = needed;
    if (room < needed) return ERROR_MORE_DATA;
    if (needed) std::memcpy(data, value->bytes.data(), needed);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    const std::optional<std::wstring> path = PathOf(key);
    if (!path) return ERROR_INVALID_HANDLE;
    if ((!data && dataSize) || (type == REG_DWORD && dataSize != sizeof(DWORD))) return ERROR_INVALID_PARAMETER;
    const std::wstring text = EncodeValue(type, data, dataSize);
    if (!WritePrivateProfileStringW(path->c_str(), ValueName(valueName).c_str(), text.c_str(),
                                    WritableStorePath().c_str()))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    const std::optional<std::wstring> path = PathOf(key);
    if (!path) return ERROR_INVALID_HANDLE;
    DWORD size = 0;
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
    if (!WritePrivateProfileStringW(path->c_str(), ValueName(valueName).c_str(), nullptr, StorePath().c_str()))
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS)
        return ERROR_SUCCESS;
    if (!PathOf(key)) return ERROR_INVALID_HANDLE;
    std::lock_guard lock(g_handleLock);
    Slot& slot = g_slots[(key.value & 0xFFFF) - 1];
    slot.used = false;
    slot.path.clear();
    slot.generation = slot.generation % 0x7FFF + 1;
    return ERROR_SUCCESS;
}
