// The server manager's four client INI files: "SvcRoster.ini", "UserPath.ini", "Server.ini"
// and "AuthSites.ini". Each has a user copy in the store's folder and may have a shipped
// defaults copy in the installation's "Cfg/Default" folder. A read takes the user copy's
// value when it has a non-empty one, else the defaults copy's; a write keeps in the user copy
// only values that differ from the defaults copy.
//
// One store per process, made on first use (Instance) and dropped by the platform services'
// stop (Destroy); a use after that makes a new, empty store. A relative folder, such as the
// "..\cfg" the component sets, lies below the program folder.
//
// Threads: any thread may call any operation; m_lock guards the folder and the cache, and the
// platform's INI layer serialises the file accesses themselves.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Veko::Platform {

enum class ClientIniFile {
    SvcRoster = 0,
    UserPath = 1,
    Server = 2,
    AuthSites = 3,
};

class ClientIniFiles {
public:
    static std::shared_ptr<ClientIniFiles> Instance();
    static void Destroy();

    void SetFolder(const std::wstring& folder);
    std::wstring GetFolder() const;
    // Makes "..\cfg", "..\cfg\backup" and, when set, the store's folder.
    void EnsureFolders() const;

    // Empty for a type outside the four files.
    std::wstring UserCopyPath(ClientIniFile file) const;
    static std::wstring DefaultsCopyPath(ClientIniFile file);

    int GetInt(ClientIniFile file, const std::wstring& section, const std::wstring& key, int defaultValue) const;
    // The whole value, however long.
    std::wstring GetString(ClientIniFile file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue) const;
    // Both write the user copy of "Server.ini", and remove the key there when the value equals
    // the defaults copy's.
    void SetInt(const std::wstring& section, const std::wstring& key, int value);
    void SetString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // A "SvcRoster.ini" value, read once and then kept, whatever default a later call gives.
    std::wstring GetCachedRosterString(const std::wstring& section, const std::wstring& key,
                                       const std::wstring& defaultValue);
    // An "AuthSites.ini" value cut at any of the separators; quotes group, empty items drop.
    std::vector<std::wstring> GetStringList(const std::wstring& section, const std::wstring& key,
                                            const std::wstring& defaultValue, const std::wstring& separators) const;

private:
    // The copy a read takes the key from.
    std::wstring ReadCopyPath(ClientIniFile file, const std::wstring& section, const std::wstring& key) const;
    std::wstring FolderPath() const;

    mutable std::mutex m_lock;
    std::wstring m_folder;
    std::unordered_map<std::wstring, std::wstring> m_rosterCache;
};

}  // namespace Veko::Platform
