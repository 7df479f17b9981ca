/*
 * Reads login settings from disk and turns missing or malformed values into defaults.
 * ReadServerIniInt parses what ReadServerIniText returns, and the named getters on top of it
 * choose section, key and default. For the proxy, the folder is settled first and the file read
 * from it.
 */
#include "service/LoginSettings.h"

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <vector>

#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"

namespace Veko::Login {

std::wstring ServerIniPath() { return platform::GetCfgFolder() + L"/Server.ini"; }

std::wstring ReadServerIniText(const wchar_t* section, const wchar_t* key)
{
    std::vector<wchar_t> buffer(1024, L'\0');
    const std::wstring file = ServerIniPath();
    GetPrivateProfileStringW(section, key, L"", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    return buffer.data();
}

int ReadServerIniInt(const wchar_t* section, const wchar_t* key, int defaultValue)
{
    const std::wstring text = ReadServerIniText(section, key);
    const wchar_t* begin = text.c_str();
    while (std::iswspace(*begin)) ++begin;
    const wchar_t* digits = begin + (*begin == L'-' || *begin == L'+' ? 1 : 0);
    // Tested before the conversion because wcstol returns 0 for text without digits, which would
    // hide the default. " -12abc" gives -12; "abc" and "-" give the default.
    if (*digits < L'0' || *digits > L'9') return defaultValue;
    errno = 0;
    const long value = std::wcstol(begin, nullptr, 10);
    // ERANGE catches what does not fit a long, the comparisons what fits a 64-bit long but not an
    // int.
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

int LeadingDecimal(const std::wstring& text)
{
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        value = value * 10 + (c - L'0');
        // Leaving at the first excess keeps the sum far from overflowing, however long the text
        // is: "3000000000" gives 2147483647, "12ab" gives 12.
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int ReconnectCounter() { return ReadServerIniInt(L"Option", L"ReconnectCounter", DefaultReconnectCounter); }

int ChangeServerInterval()
{
    const int interval = ReadServerIniInt(L"Option", L"ChangeServerInterval", DefaultChangeServerInterval);
    return interval < 1 ? 1 : interval;
}

bool IsServerLocked()
{
    return ReadServerIniInt(L"Server", L"LockServerOnly", 0) != 0 && !ReadServerIniText(L"Server", L"LockedOnServer").empty();
}

std::wstring ProxyCfgPath()
{
    std::wstring folder;
    if (const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">())
        folder = users->GetUserDataPathFor(users->GetUserInfo(), Json::Value());
    // Also reached when the user manager returns an empty path. Whether the file exists is not
    // tested, so a user folder without it does not lead back to the configuration folder.
    if (folder.empty()) folder = platform::GetCfgFolder();
    return folder + L"/ProxyCfg.json";
}

Json::Value ReadProxyCfg()
{
    const Json::Value file = Utility::ReadJsonFile(ProxyCfgPath(), {});
    return file.isObject() ? file.get(L"ProxyCfg", Json::Value()) : Json::Value();
}

}  // namespace Veko::Login
