#include "clientini/ClientIniFiles.h"

#include <array>
#include <vector>

#include "platform/format.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/Folders.h"
#include "sdk/util/TextSplit.h"

namespace Veko::Platform {

namespace {

std::mutex g_instanceLock;
std::shared_ptr<ClientIniFiles> g_instance;

const wchar_t* FileName(ClientIniFile file)
{
    static constexpr std::array<const wchar_t*, 4> names { L"SvcRoster.ini", L"UserPath.ini", L"Server.ini",
                                                           L"AuthSites.ini" };
    const auto index = static_cast<std::size_t>(file);
    return index < names.size() ? names[index] : L"";
}

// Relative folders lie below the program folder, where Windows would take the current one.
std::wstring ResolveFolder(const std::wstring& folder)
{
    if (folder.empty() || folder.front() == L'/') return folder;
    return platform::JoinPath(platform::GetProgramFolder(), folder);
}

std::wstring ReadWhole(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       const std::wstring& defaultValue)
{
    if (path.empty()) return defaultValue;
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD got = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                                   size, path.c_str());
        // A value that fills the buffer may have been cut.
        if (got < size - 1) return std::wstring(buffer.data(), got);
        buffer.resize(buffer.size() * 2);
    }
}

// A key whose value is empty counts as absent.
bool HasKey(const std::wstring& path, const std::wstring& section, const std::wstring& key)
{
    if (path.empty()) return false;
    wchar_t probe[20] {};
    return GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", probe, 20, path.c_str()) > 0;
}

}  // namespace

std::shared_ptr<ClientIniFiles> ClientIniFiles::Instance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) g_instance = std::make_shared<ClientIniFiles>();
    return g_instance;
}

void ClientIniFiles::Destroy()
{
    std::shared_ptr<ClientIniFiles> dropped;
    std::lock_guard lock(g_instanceLock);
    dropped.swap(g_instance);
}

void ClientIniFiles::SetFolder(const std::wstring& folder)
{
    std::lock_guard lock(m_lock);
    m_folder = folder;
}

std::wstring ClientIniFiles::GetFolder() const
{
    std::lock_guard lock(m_lock);
    return m_folder;
}

std::wstring ClientIniFiles::FolderPath() const
{
    std::lock_guard lock(m_lock);
    return ResolveFolder(m_folder);
}

void ClientIniFiles::EnsureFolders() const
{
    const std::wstring cfg = ResolveFolder(L"..\\cfg");
    CreateDirectoryPath(cfg);
    CreateDirectoryPath(cfg + L"/backup");
    if (const std::wstring folder = FolderPath(); !folder.empty()) CreateDirectoryPath(folder);
}

std::wstring ClientIniFiles::UserCopyPath(ClientIniFile file) const
{
    const std::wstring name = FileName(file);
    if (name.empty()) return {};
    const std::wstring folder = FolderPath();
    return folder.empty() ? name : folder + L"/" + name;
}

std::wstring ClientIniFiles::DefaultsCopyPath(ClientIniFile file)
{
    const std::wstring name = FileName(file);
    if (name.empty()) return {};
    return platform::JoinPath(GetCfgFolder(), L"Default/" + name);
}

std::wstring ClientIniFiles::ReadCopyPath(ClientIniFile file, const std::wstring& section, const std::wstring& key) const
{
    const std::wstring user = UserCopyPath(file);
    return HasKey(user, section, key) ? user : DefaultsCopyPath(file);
}

int ClientIniFiles::GetInt(ClientIniFile file, const std::wstring& section, const std::wstring& key,
                           int defaultValue) const
{
    const std::wstring path = ReadCopyPath(file, section, key);
    if (path.empty()) return defaultValue;
    return static_cast<int>(GetPrivateProfileIntW(section.c_str(), key.c_str(), defaultValue, path.c_str()));
}

std::wstring ClientIniFiles::GetString(ClientIniFile file, const std::wstring& section, const std::wstring& key,
                                       const std::wstring& defaultValue) const
{
    return ReadWhole(ReadCopyPath(file, section, key), section, key, defaultValue);
}

void ClientIniFiles::SetInt(const std::wstring& section, const std::wstring& key, int value)
{
    const std::wstring defaults = DefaultsCopyPath(ClientIniFile::Server);
    const std::wstring user = UserCopyPath(ClientIniFile::Server);
    if (HasKey(defaults, section, key) &&
        static_cast<int>(GetPrivateProfileIntW(section.c_str(), key.c_str(), 0, defaults.c_str())) == value) {
        WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, user.c_str());
        return;
    }
    WritePrivateProfileStringW(section.c_str(), key.c_str(), platform::FormatW(L"%d", value).c_str(), user.c_str());
}

void ClientIniFiles::SetString(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    const std::wstring defaults = ReadWhole(DefaultsCopyPath(ClientIniFile::Server), section, key, L"");
    const std::wstring user = UserCopyPath(ClientIniFile::Server);
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value == defaults ? nullptr : value.c_str(),
                               user.c_str());
}

std::wstring ClientIniFiles::GetCachedRosterString(const std::wstring& section, const std::wstring& key,
                                                   const std::wstring& defaultValue)
{
    const std::wstring cacheKey = DefaultsCopyPath(ClientIniFile::SvcRoster) + L"\\" + section + L"\\" + key;
    {
        std::lock_guard lock(m_lock);
        if (const auto found = m_rosterCache.find(cacheKey); found != m_rosterCache.end()) return found->second;
    }
    std::wstring value = GetString(ClientIniFile::SvcRoster, section, key, defaultValue);
    std::lock_guard lock(m_lock);
    // A racing first read keeps the value stored first.
    return m_rosterCache.emplace(cacheKey, std::move(value)).first->second;
}

std::vector<std::wstring> ClientIniFiles::GetStringList(const std::wstring& section, const std::wstring& key,
                                                        const std::wstring& defaultValue,
                                                        const std::wstring& separators) const
{
    std::vector<std::wstring> items;
    SplitQuoted(GetString(ClientIniFile::AuthSites, section, key, defaultValue), separators, items);
    return items;
}

}  // namespace Veko::Platform
