#include "database/Storage.h"

#include <utility>

#include "platform/paths.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Platform {

using StorageLock = Utility::LockT<Utility::Mutex>;
using Utility::Handle;

namespace {

void LogUnreadableIndex(const std::wstring& name)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1, L"存储库\"" + name + L"\"的索引文件无法读取，本次运行只在内存中使用，不写入任何文件", L"",
                              L"Database");
}

}  // namespace

Storage::Storage(const std::wstring& name, std::wstring folder)
    : UnitDatabase(L"Storage", name), m_wantedFolder(std::move(folder))
{
}

Storage::~Storage()
{
    try {
        Flush();
    } catch (...) {
        // A destructor must not raise; what could not be written stays as it was on disk.
    }
}

Handle<Utility::JsonDataUnit> Storage::OpenUnit(const std::wstring& name, const Json::Value& options)
{
    const bool create = UnitOption(options, L"CreateAlways");
    StorageLock guard(m_unitLock);
    if (auto unit = FindUnit(name)) return unit;
    if (!create) return {};
    Handle<NamedDataUnit> unit = EnterUnit(name, Json::Value());
    const std::wstring fileId = CreateGuidString();
    m_nameIndex[name] = fileId;
    m_fileIndex[fileId] = name;
    m_indexChanged = true;
    return unit;
}

void Storage::RemoveUnit(const std::wstring& name, const Json::Value&)
{
    Handle<NamedDataUnit> removed;
    StorageLock guard(m_unitLock);
    removed = EraseUnit(name);
    const std::wstring id = JsonGetWString(m_nameIndex, name, L"");
    if (id.empty()) return;
    m_fileIndex.removeMember(id);
    m_nameIndex.removeMember(name);
    m_indexChanged = true;
    if (!m_folder.empty()) DeleteStorageFile(UnitPath(id));
}

void Storage::Clear(const Json::Value&)
{
    UnitTable removed;
    StorageLock guard(m_unitLock);
    removed.swap(m_units);
    m_nameIndex = Json::Value();
    m_fileIndex = Json::Value();
    m_indexChanged = true;
}

void Storage::SetLocalSecret(const std::wstring& secret)
{
    StorageLock guard(m_secretLock);
    if (secret == m_secret) return;
    m_cipher = MakeStorageCipher(secret);
    m_secret = secret;
}

StorageCipher Storage::Cipher()
{
    StorageLock guard(m_secretLock);
    return m_cipher;
}

std::wstring Storage::IndexPath() const { return m_folder + L"/Index.sdb"; }

std::wstring Storage::UnitPath(const std::wstring& fileId) const { return m_folder + L"/" + fileId + L".sdb"; }

void Storage::Load()
{
    StorageLock flushGuard(m_flushLock);
    const StorageCipher cipher = Cipher();
    UnitTable dropped;
    StorageLock guard(m_unitLock);
    dropped.swap(m_units);
    m_folder.clear();
    m_nameIndex = Json::Value();
    m_fileIndex = Json::Value();
    m_indexChanged = false;
    if (!CreateDirectoryPath(m_wantedFolder)) return;
    m_folder = m_wantedFolder;
    if (!LoadIndex(cipher)) return;
    LoadUnits(cipher);
}

bool Storage::LoadIndex(const StorageCipher& cipher)
{
    Json::Value index;
    switch (ReadStorageFile(IndexPath(), cipher, index)) {
    case StorageRead::Missing:
        return true;
    case StorageRead::Read:
        if (index.isObject()) {
            m_fileIndex = std::move(index);
            return true;
        }
        break;
    case StorageRead::Damaged:
        break;
    }
    // Rewriting this index would lose every stored unit.
    m_folder.clear();
    LogUnreadableIndex(m_name);
    return false;
}

void Storage::LoadUnits(const StorageCipher& cipher)
{
    std::vector<std::wstring> lost;
    for (auto member = m_fileIndex.begin(); member != m_fileIndex.end(); ++member) {
        // Members that are not texts are not units; they stay in the index as they are. So do
        // file IDs that would lead out of the folder: a unit's file is read, written and
        // deleted by its ID.
        if (!(*member).isString()) continue;
        const std::wstring fileId = member.name();
        if (!platform::IsSafeFileName(fileId)) continue;
        const std::wstring name = (*member).asString();
        Json::Value value;
        if (ReadStorageFile(UnitPath(fileId), cipher, value) != StorageRead::Read || value.isNull()) {
            lost.push_back(fileId);
            continue;
        }
        EnterUnit(name, value);
        m_nameIndex[name] = fileId;
    }
    for (const std::wstring& fileId : lost) m_fileIndex.removeMember(fileId);
    if (!lost.empty()) m_indexChanged = true;
}

void Storage::ClearPending()
{
    StorageLock guard(m_pendingLock);
    m_pending.clear();
}

void Storage::MarkUnitChanged(const std::wstring& name)
{
    StorageLock guard(m_pendingLock);
    m_pending.insert(name);
}

void Storage::Flush()
{
    {
        StorageLock queueGuard(m_queueLock);
        if (m_flushQueued) return;
        m_flushQueued = true;
    }
    StorageLock flushGuard(m_flushLock);
    {
        StorageLock queueGuard(m_queueLock);
        m_flushQueued = false;
    }
    const StorageCipher cipher = Cipher();
    WriteIndexIfChanged(cipher);
    for (const TakenUnit& taken : TakePendingUnits())
        if (!WriteUnit(taken, cipher)) MarkUnitChanged(taken.name);
}

void Storage::WriteIndexIfChanged(const StorageCipher& cipher)
{
    StorageLock guard(m_unitLock);
    if (!m_indexChanged || m_folder.empty()) return;
    // An empty index is written as {}, not null.
    const Json::Value index = m_fileIndex.isNull() ? Json::Value(Json::objectValue) : m_fileIndex;
    if (WriteStorageFile(IndexPath(), index, cipher)) m_indexChanged = false;
}

std::vector<Storage::TakenUnit> Storage::TakePendingUnits()
{
    std::vector<TakenUnit> taken;
    StorageLock guard(m_unitLock);
    StorageLock pendingGuard(m_pendingLock);
    for (const std::wstring& name : m_pending) {
        if (auto unit = FindUnit(name)) taken.push_back({ name, std::move(unit), JsonGetWString(m_nameIndex, name, L"") });
    }
    m_pending.clear();
    return taken;
}

bool Storage::WriteUnit(const TakenUnit& taken, const StorageCipher& cipher)
{
    if (taken.fileId.empty()) return true;
    std::uint64_t change = 0;
    const Json::Value value = taken.unit->Snapshot(change);
    {
        StorageLock guard(m_unitLock);
        if (m_folder.empty()) return true;
        // A unit removed or replaced since it was taken has no file of its own any more.
        if (FindUnit(taken.name).get() != taken.unit.get()) return true;
        const std::wstring path = UnitPath(taken.fileId);
        if (value.isNull()) return DeleteStorageFile(path);
        if (!WriteStorageFile(path, value, cipher)) return false;
    }
    // Its file holds it now; the unit's own lock is taken without the others.
    taken.unit->Pack(change, value);
    return true;
}

}  // namespace Veko::Platform
