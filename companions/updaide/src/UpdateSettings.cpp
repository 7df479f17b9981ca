#include "updaide/UpdateSettings.h"

#include "platform/ini.h"
#include "platform/paths.h"

namespace updaide {

namespace {

constexpr DWORD IniBufferSize = 260;

}  // namespace

std::wstring ReadIniString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                           const std::wstring& file)
{
    wchar_t buffer[IniBufferSize] {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, IniBufferSize, file.c_str());
    return buffer;
}

int ReadStartMode(const std::wstring& file)
{
    return static_cast<int>(GetPrivateProfileIntW(L"START_MODE", L"StartMode", 0, file.c_str()));
}

UpdateSettings LoadUpdateSettings(const std::wstring& file)
{
    UpdateSettings settings;
    settings.clientFolder = ReadIniString(L"CLI_ROOTPATH", L"UpdateCliRoot", L".\\", file);
    settings.tempFolder = ReadIniString(L"UPDATE_TEMP_DIR", L"UpdateTempDir", L".\\updatefiles", file);
    settings.updaterName = ReadIniString(L"UPDATE_CLI_APP", L"UpdateCliApp", L"UpdRunner", file);
    return settings;
}

std::filesystem::path ResolveFolder(const std::wstring& base, const std::wstring& value)
{
    if (!value.empty() && value.front() == L'/') return platform::ToFileSystemPath(value);
    return platform::ToFileSystemPath(platform::JoinPath(base, value));
}

}  // namespace updaide
