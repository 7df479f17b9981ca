// DatabaseService, "Veko.Platform.Service.Database": the tables of open memory and storage
// databases, and the writer of changed storage units, which it hears of through 10000002.
//
// Threads: any thread may open and close; announcements arrive on the normal centre's worker
// threads. m_memLock guards m_memDBs and m_storageLock guards m_storages; the two never wait
// for each other. A database is released, and a storage flushed, only after its table lock.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "database/MemDB.h"
#include "database/Storage.h"
#include "options/UserFolder.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class DatabaseService : public Kernel::ServiceInterface, public Kernel::MsgHandler, public Interface::DatabaseServiceI {
public:
    // Storage folders lie in "<user data folder>/Storage", or "<root folder>/Storage" when
    // `userFolder` answers nothing.
    explicit DatabaseService(UserFolderSource userFolder = LookUpUserDataFolder);

    Utility::Handle<Interface::DatabaseI> OpenMemDB(const std::wstring& name, const Json::Value& options) override;
    void CloseMemDB(const std::wstring& name, const Json::Value& unused) override;
    Utility::Handle<Utility::JsonDataUnit> OpenMemDBUnit(const std::wstring& name, const std::wstring& unit,
                                                         const Json::Value& options) override;
    Utility::Handle<Interface::DatabaseI> OpenStorage(const std::wstring& name, const Json::Value& options) override;
    void CloseStorage(const std::wstring& name, const Json::Value& unused) override;
    Utility::Handle<Utility::JsonDataUnit> OpenStorageUnit(const std::wstring& name, const std::wstring& unit,
                                                           const Json::Value& options) override;

    // Listens to 10000002.
    void OnStart() override;
    // Closes every database and stops listening.
    void OnStop() override;
    // A storage unit's change: marks it and flushes its database, when that is open.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    template <class Table>
    static void CloseAll(Table& table, Utility::RecMutex& lock);
    template <class Table>
    static void CloseOne(Table& table, Utility::RecMutex& lock, const std::wstring& name);

    std::wstring StorageFolder(const std::wstring& name) const;
    Utility::Handle<Storage> FindStorage(const std::wstring& name);

    const UserFolderSource m_userFolder;

    Utility::RecMutex m_memLock;
    std::unordered_map<std::wstring, Utility::Handle<MemDB>> m_memDBs;

    Utility::RecMutex m_storageLock;
    std::unordered_map<std::wstring, Utility::Handle<Storage>> m_storages;
};

}  // namespace Veko::Platform
