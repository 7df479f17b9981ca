/*
 * Fetches from the quote server the files that an ini list names, one call of the session's
 * "DownloadFile" function per file. DownloadSystemFiles first renews the list itself and then
 * works through its section; DownloadSpecialBlockFiles reads whatever list is on disk, so it
 * should follow the former when current names matter. Both share DownloadSection, which reads a
 * name, filters it and downloads it before going to the next.
 */
#include "reinit/DownloadList.h"

#include <vector>

#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/util/ProfileLists.h"

namespace Veko {

namespace {

constexpr const wchar_t* ListFileName = L"mbsysdnlst.ini";
// Windows' read of a value into a buffer of 520 characters.
constexpr DWORD ValueBufferSize = 520;
constexpr std::size_t NameLimitUnits = 32;

std::size_t Utf16Units(const std::wstring& text)
{
    std::size_t units = text.size();
    // Where wchar_t has 32 bits, a character above 0xFFFF counts as two, as it needs a surrogate
    // pair in UTF-16. Where it has 16 bits, nothing is added.
    for (const wchar_t c : text) units += static_cast<std::uint32_t>(c) > 0xFFFF;
    return units;
}

bool DownloadFile(Interface::SessionI& session, const std::wstring& name, const std::wstring& folder,
                  bool publicFile)
{
    Json::Value params(Json::objectValue);
    params[L"FileName"] = name;
    params[L"SavePath"] = folder;
    params[L"PublicFile"] = publicFile;
    return CallSessionFunction(session, L"DownloadFile", params, Json::Value(Json::objectValue));
}

std::wstring ReadValue(const std::wstring& path, const std::wstring& section, const std::wstring& key)
{
    std::vector<wchar_t> buffer(ValueBufferSize, 0);
    // The call keeps one place for the terminating NUL, so at most 519 characters arrive. A
    // missing key gives the empty default, which the name check then drops.
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(), ValueBufferSize, path.c_str());
    return std::wstring(buffer.data());
}

bool DownloadSection(Interface::SessionI& session, const std::wstring& section, const std::wstring& folder,
                     bool publicFile, std::wstring& error)
{
    const std::wstring path = DownloadListPath();
    for (const std::wstring& key : Utility::ReadProfileKeyNames(path, section)) {
        const std::wstring value = ReadValue(path, section, key);
        // A refused name is passed over without an error, so it does not keep the rest of the
        // section from being downloaded.
        if (!IsDownloadableName(value)) continue;
        if (!DownloadFile(session, value, folder, publicFile)) {
            error = L"下载" + value + L"失败";
            return false;
        }
    }
    return true;
}

}  // namespace

std::wstring DownloadListPath() { return platform::JoinPath(SystemFilesFolder(), ListFileName); }

std::wstring SystemFilesFolder() { return platform::GetCfgFolder(); }

std::wstring SpecialBlockFilesFolder() { return platform::JoinPath(platform::GetCfgFolder(), L"Block"); }

bool IsDownloadableName(const std::wstring& value)
{
    // 31 units pass and 32 do not; 16 characters above 0xFFFF already make 32.
    return Utf16Units(value) < NameLimitUnits && platform::IsSafeFileName(value);
}

bool DownloadSystemFiles(const SessionHandle& session, bool publicFile, std::wstring& error)
{
    if (!session) {
        error = L"下载配置文件失败";
        return false;
    }
    // Must come before the section is read, since DownloadSection takes the names from this file
    // on disk. If it fails, the names of an older list are not used.
    if (!DownloadFile(*session, ListFileName, SystemFilesFolder(), publicFile)) {
        error = L"下载mbsysdnlst.ini失败";
        return false;
    }
    return DownloadSection(*session, L"MBSYSCFG", SystemFilesFolder(), publicFile, error);
}

bool DownloadSpecialBlockFiles(const SessionHandle& session, bool publicFile, std::wstring& error)
{
    if (!session) {
        error = L"下载特色板块失败";
        return false;
    }
    return DownloadSection(*session, L"MBDATAFILE", SpecialBlockFilesFolder(), publicFile, error);
}

}  // namespace Veko
