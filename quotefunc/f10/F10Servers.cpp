#include "f10/F10Servers.h"

#include <filesystem>
#include <random>
#include <vector>

#include "platform/crt.h"
#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr DWORD F10ServersSectionChars = 64 * 1024;
// The server table's field holds 19 characters and a terminator.
constexpr DWORD F10ServersAddressChars = 20;
constexpr DWORD F10ServersRequestChars = 256;

F10ServerSettings& F10ServersState()
{
    static F10ServerSettings settings;
    return settings;
}

std::wstring F10ServersRead(const wchar_t* section, const std::wstring& key, DWORD chars, const std::wstring& file)
{
    std::vector<wchar_t> buffer(chars, L'\0');
    const DWORD got = GetPrivateProfileStringW(section, key.c_str(), L"", buffer.data(), chars, file.c_str());
    return std::wstring(buffer.data(), got);
}

void F10ServersReadMarketMap(const std::wstring& file, std::map<std::uint16_t, std::uint16_t>& map)
{
    std::vector<wchar_t> section(F10ServersSectionChars, L'\0');
    const DWORD got = GetPrivateProfileSectionW(L"MktMap", section.data(), F10ServersSectionChars, file.c_str());
    for (DWORD at = 0; at < got && section[at];) {
        const std::wstring line(section.data() + at);
        at += static_cast<DWORD>(line.size()) + 1;
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) continue;
        const auto value = static_cast<std::uint16_t>(_wtoi(line.c_str() + equals + 1));
        if (value == 0) continue;
        map[static_cast<std::uint16_t>(_wtoi(line.substr(0, equals).c_str()))] = value;
    }
}

std::vector<std::wstring> F10ServersCandidates(const std::wstring& file)
{
    std::vector<std::wstring> candidates;
    for (int n = 0;; ++n) {
        const std::wstring address =
            F10ServersRead(L"Server", platform::FormatW(L"Address%d", n), F10ServersAddressChars, file);
        if (address.empty()) break;
        const std::wstring network = platform::FormatW(L"Network%d", n);
        if (GetPrivateProfileIntW(L"Server", network.c_str(), 1, file.c_str()) == 1) candidates.push_back(address);
    }
    return candidates;
}

}  // namespace

std::wstring F10ServerSettingsFile()
{
    return platform::JoinPath(platform::GetProgramFolder(), L"..\\cfg\\F10Info.ini");
}

bool LoadF10ServerSettings()
{
    const std::wstring file = F10ServerSettingsFile();
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::ToFileSystemPath(file), error);
    if (error || size == 0) return false;

    F10ServerSettings& settings = F10ServersState();
    F10ServersReadMarketMap(file, settings.marketMap);
    if (const std::vector<std::wstring> candidates = F10ServersCandidates(file); !candidates.empty()) {
        // The process's random choice among the servers, so terminals spread over them.
        static std::mt19937 chooser { std::random_device {}() };
        settings.address = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(chooser)];
    }
    settings.user = F10ServersRead(L"Request", L"user", F10ServersRequestChars, file);
    settings.license = F10ServersRead(L"Request", L"license", F10ServersRequestChars, file);
    return true;
}

const F10ServerSettings& GetF10ServerSettings() { return F10ServersState(); }

F10ServerSettings& F10ServerSettingsForTesting() { return F10ServersState(); }

void ResetF10ServerSettingsForTesting() { F10ServersState() = {}; }

}  // namespace zrfunc
