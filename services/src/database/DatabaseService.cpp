#include "database/DatabaseService.h"

#include <utility>

#include "platform/paths.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Platform {

using Lock = Utility::LockT<Utility::RecMutex>;
using Utility::Handle;
using Utility::JsonDataUnit;

namespace {

// Raises NullHandleException without a container, after the database entered its table.
void RegisterById(Interface::IDObjI& database, Handle<Utility::Shared> shared)
{
    GetContainer()->RegisterService(database.GetID(), std::move(shared));
}

void UnregisterById(Interface::IDObjI& database)
{
    if (const auto container = GetContainer()) container->UnregisterService(database.GetID());
}

}  // namespace

DatabaseService::DatabaseService(UserFolderSource userFolder)
    : ServiceInterface(L"Veko.Platform.Service.Database", 1), m_userFolder(std::move(userFolder))
{
}

std::map<std::wstring, std::wstring> DatabaseService::MakeProperties()
{
    return {
        { L"Name", L"数据存储服务" },
        { L"Description", L"提供内存数据库MemDB，以及可以持久化存储的Storage两类NoSQL数据库服务。" },
    };
}

void DatabaseService::OnStart() { AddMsg(Interface::MsgDataUnitChanged); }

void DatabaseService::OnStop()
{
    CloseAll(m_memDBs, m_memLock);
    CloseAll(m_storages, m_storageLock);
    RemoveMsg(Interface::MsgDataUnitChanged);
}

// The databases end (and storages flush) after the lock, when callers hold no handle.
template <class Table>
void DatabaseService::CloseAll(Table& table, Utility::RecMutex& lock)
{
    Table closed;
    Lock guard(lock);
    closed.swap(table);
    for (const auto& entry : closed) UnregisterById(*entry.second);
}

template <class Table>
void DatabaseService::CloseOne(Table& table, Utility::RecMutex& lock, const std::wstring& name)
{
    typename Table::mapped_type closed;
    Lock guard(lock);
    const auto found = table.find(name);
    if (found == table.end()) return;
    closed = std::move(found->second);
    table.erase(found);
    UnregisterById(*closed);
}

Handle<Interface::DatabaseI> DatabaseService::OpenMemDB(const std::wstring& name, const Json::Value&)
{
    Lock guard(m_memLock);
    if (const auto found = m_memDBs.find(name); found != m_memDBs.end()) return found->second;
    Handle<MemDB> database(new MemDB(name));
    m_memDBs.emplace(name, database);
    RegisterById(*database, database);
    return database;
}

void DatabaseService::CloseMemDB(const std::wstring& name, const Json::Value&) { CloseOne(m_memDBs, m_memLock, name); }

Handle<JsonDataUnit> DatabaseService::OpenMemDBUnit(const std::wstring& name, const std::wstring& unit,
                                                    const Json::Value& options)
{
    const auto database = OpenMemDB(name, options);
    return database ? database->OpenUnit(unit, Json::Value()) : Handle<JsonDataUnit>();
}

std::wstring DatabaseService::StorageFolder(const std::wstring& name) const
{
    std::wstring base = m_userFolder ? m_userFolder() : std::wstring();
    if (base.empty()) base = GetRootFolder();
    return base + L"/Storage/" + name;
}

Handle<Interface::DatabaseI> DatabaseService::OpenStorage(const std::wstring& name, const Json::Value& options)
{
    // The name is a folder below "Storage" and must stay there.
    if (!platform::IsSafeFileName(name)) return {};
    const bool hasSecret = options.isObject() && options.isMember(L"LocalSecret");
    const std::wstring secret = JsonGetWString(options, L"LocalSecret", L"");
    Lock guard(m_storageLock);
    if (const auto found = m_storages.find(name); found != m_storages.end()) {
        if (hasSecret) found->second->SetLocalSecret(secret);
        return found->second;
    }
    Handle<Storage> database(new Storage(name, StorageFolder(name)));
    if (hasSecret) database->SetLocalSecret(secret);
    m_storages.emplace(name, database);
    RegisterById(*database, database);
    database->Load();
    database->ClearPending();
    return database;
}

void DatabaseService::CloseStorage(const std::wstring& name, const Json::Value&)
{
    CloseOne(m_storages, m_storageLock, name);
}

Handle<JsonDataUnit> DatabaseService::OpenStorageUnit(const std::wstring& name, const std::wstring& unit,
                                                      const Json::Value& options)
{
    const auto database = OpenStorage(name, options);
    return database ? database->OpenUnit(unit, options) : Handle<JsonDataUnit>();
}

Handle<Storage> DatabaseService::FindStorage(const std::wstring& name)
{
    Lock guard(m_storageLock);
    const auto found = m_storages.find(name);
    return found == m_storages.end() ? Handle<Storage>() : found->second;
}

void DatabaseService::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Interface::MsgDataUnitChanged || !payload.isObject()) return;
    const Json::Value& type = payload[L"DBType"];
    const Json::Value& name = payload[L"DBName"];
    const Json::Value& unit = payload[L"UnitName"];
    if (!type.isString() || type.asString() != L"Storage" || !name.isString() || !unit.isString()) return;
    // A closed database is not opened again: without its secret a flush could overwrite it.
    const auto storage = FindStorage(name.asString());
    if (!storage) return;
    storage->MarkUnitChanged(unit.asString());
    storage->Flush();
}

}  // namespace Veko::Platform
