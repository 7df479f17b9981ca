#include "sdk/util/DownloadList.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>

#include "platform/crt.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/component/SessionI.h"
#include "sdk/json/value.h"
#include "sdk/util/ProfileLists.h"

namespace Veko::Utility {

namespace {

// A value counts only when a read into a buffer of 520 characters would take it whole.
constexpr DWORD ValueBufferSize = 520;
constexpr std::size_t NameLimitUnits = 32;

struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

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
    // One read of the whole section, in a buffer as large as the file: a list of many thousand
    // entries is neither read again per key nor grown a little at a time.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(platform::ToFileSystemPath(path), error);
    const std::size_t step = error ? 1024 : std::max<std::size_t>(1024, static_cast<std::size_t>(bytes) + 2);
    std::vector<std::wstring> names;
    std::set<std::wstring, NoCaseLess> keys;
    for (const std::wstring& line : ReadProfileSectionLines(path, section, step)) {
        const std::size_t equals = line.find(L'=');
        // The first entry of a key is the one a read by its name finds; a bare key has no value.
        if (!keys.insert(line.substr(0, equals)).second || equals == std::wstring::npos) continue;
        std::wstring value = UnquoteProfileValue(line.substr(equals + 1));
        if (value.size() >= ValueBufferSize - 1) continue;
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
