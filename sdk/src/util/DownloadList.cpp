#include "sdk/util/DownloadList.h"

#include <cstdint>

#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/component/SessionI.h"
#include "sdk/json/value.h"
#include "sdk/util/ProfileLists.h"

namespace Veko::Utility {

namespace {

// The value is read as Windows reads it into a buffer of 520 characters; only a value read
// whole counts.
constexpr DWORD ValueBufferSize = 520;
constexpr std::size_t NameLimitUnits = 32;

std::size_t Utf16Units(const std::wstring& text)
{
    std::size_t units = text.size();
    for (const wchar_t c : text) units += static_cast<std::uint32_t>(c) > 0xFFFF;
    return units;
}

bool DownloadFile(Interface::SessionI& session, const std::wstring& name, const std::wstring& folder, bool publicFile)
{
    Json::Value params(Json::objectValue);
    params[L"FileName"] = name;
    params[L"SavePath"] = folder;
    params[L"PublicFile"] = publicFile;
    return session.CallFunction(Json::Value(L"DownloadFile"), params, Json::Value());
}

bool DownloadSection(Interface::SessionI& session, const std::wstring& section, const std::wstring& folder,
                     bool publicFile, std::wstring& error, const DownloadReport& report)
{
    for (const std::wstring& name : ReadDownloadList(section)) {
        if (report) report(name);
        if (!DownloadFile(session, name, folder, publicFile)) {
            error = L"下载" + name + L"失败";
            return false;
        }
    }
    return true;
}

}  // namespace

std::wstring DownloadListPath() { return platform::JoinPath(ConfigFilesFolder(), DownloadListName); }

std::wstring ConfigFilesFolder() { return platform::GetCfgFolder(); }

std::wstring BlockFilesFolder() { return platform::JoinPath(platform::GetCfgFolder(), L"Block"); }

bool IsDownloadableName(const std::wstring& value)
{
    // A wildcard would make the session fetch a whole listing of files.
    return Utf16Units(value) < NameLimitUnits && platform::IsSafeFileName(value) &&
           value.find_first_of(L"*?") == std::wstring::npos;
}

std::vector<std::wstring> ReadDownloadList(const std::wstring& section)
{
    const std::wstring path = DownloadListPath();
    std::vector<std::wstring> names;
    std::vector<wchar_t> buffer(ValueBufferSize, 0);
    for (const std::wstring& key : ReadProfileKeyNames(path, section)) {
        buffer.assign(ValueBufferSize, 0);
        const DWORD length =
            GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(), ValueBufferSize, path.c_str());
        if (length >= ValueBufferSize - 1) continue;
        std::wstring value(buffer.data(), length);
        if (IsDownloadableName(value)) names.push_back(std::move(value));
    }
    return names;
}

bool DownloadConfigFiles(const Handle<Interface::SessionI>& session, bool publicFile, std::wstring& error,
                         const DownloadReport& report)
{
    if (!session) {
        error = L"下载配置文件失败";
        return false;
    }
    if (!DownloadFile(*session, DownloadListName, ConfigFilesFolder(), publicFile)) {
        error = L"下载mbsysdnlst.ini失败";
        return false;
    }
    return DownloadSection(*session, ConfigFilesSection, ConfigFilesFolder(), publicFile, error, report);
}

bool DownloadBlockFiles(const Handle<Interface::SessionI>& session, bool publicFile, std::wstring& error,
                        const DownloadReport& report)
{
    if (!session) {
        error = L"下载特色板块失败";
        return false;
    }
    return DownloadSection(*session, BlockFilesSection, BlockFilesFolder(), publicFile, error, report);
}

}  // namespace Veko::Utility
