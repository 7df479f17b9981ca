/*
 * Chooses one source file name, from the edition table first and the user settings second, and
 * replaces the active market list with that file's bytes. The name is checked before anything is
 * read, and the source is read completely before the target is touched. Failures are logged and
 * not returned, so the login goes on with the list already in place.
 */
#include "business/EditionMarketFile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "business/BusinessRun.h"
#include "component/LoginLog.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/kernel/JPath.h"

namespace Veko::Login {

namespace {

constexpr const wchar_t* SoftwareIdAddress = L"jpath://KRLP/Veko/Product/Info/SoftwareID";
constexpr DWORD SettingBufferSize = 1024;

void LogEditionLine(const std::wstring& text) { LogLine(LogLevelInfo, LoginThreadTag, LoginModule, text); }

std::wstring ReadUserMarketSetting()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"UserSetting.ini");
    std::vector<wchar_t> buffer(SettingBufferSize, 0);
    // The returned length excludes the terminator; a value too long for the buffer is cut to 1023
    // characters.
    const DWORD length =
        GetPrivateProfileStringW(L"Parameter", L"UserMarketXml", L"", buffer.data(), SettingBufferSize, file.c_str());
    return std::wstring(buffer.data(), length);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps line ends and encoding as they are. An empty file gives an empty string,
    // not nullopt, and is still copied.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The overload with an error code turns a missing or unreadable path into false instead of an
    // exception.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

const std::vector<EditionMarketFile>& ShippedEditionMarkets()
{
    static const std::vector<EditionMarketFile> editions;
    return editions;
}

void ApplyEditionMarketFile(const std::vector<EditionMarketFile>& editions)
{
    // An absent identifier reads as 0, so a table row with softwareId 0 would then match.
    const int softwareId = GetJPathInt(SoftwareIdAddress, 0);
    std::wstring name;
    for (const EditionMarketFile& edition : editions) {
        if (edition.softwareId != softwareId) continue;
        name = edition.fileName;
        break;
    }
    // A matching row with an empty file name also ends up here and falls back to the user setting.
    if (name.empty()) {
        name = ReadUserMarketSetting();
        if (name.empty()) return;
    }
    // The setting names a file of the configuration folder and nothing outside it.
    const std::wstring cfg = platform::GetCfgFolder();
    const std::filesystem::path source = platform::ToFileSystemPath(platform::JoinPath(cfg, name));
    // Names from the table pass the same check as the user's, and the disk is asked only once the
    // name has passed.
    if (!platform::IsSafeFileName(name) || !IsFile(source)) {
        LogEditionLine(platform::FormatW(L"常规|%s不存在", name.c_str()));
        return;
    }
    const std::optional<std::string> bytes = ReadFileBytes(source);
    const std::string target = platform::ToFileSystemPath(platform::JoinPath(cfg, L"UserMarket.xml")).string();
    if (!bytes || !platform::ReplaceFileBytes(target, *bytes, platform::FileReplacement::Wait::Yes))
        LogEditionLine(platform::FormatW(L"常规|%s转UserMarket.xml失败", name.c_str()));
}

}  // namespace Veko::Login
