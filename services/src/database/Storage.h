// Storage: a storage database of the database service. Its folder holds "Index.sdb", which maps
// each unit's file ID to its name, and one "<file ID>.sdb" per unit that holds a value.
//
// A unit's file is written by the flush that follows its change announcement; a flush writes
// the index when it changed and the files of the units marked as changed. An index or file
// write that fails is tried again by the next flush. A large unit the flush wrote is then
// held packed until it is next used (NamedDataUnit). A database whose folder cannot be made,
// or whose existing index cannot be read, keeps its units in memory and writes nothing, so a
// wrong secret or a damaged index never costs the stored units.
//
// Threads: any thread may call. Locks, taken in this order:
//   m_flushLock   one flush (or load) at a time, so an older value never wins a race
//   m_unitLock    (UnitDatabase's) m_units, m_nameIndex, m_fileIndex, m_indexChanged, m_folder
//   m_secretLock  m_secret, m_cipher
//   m_pendingLock m_pending
// m_queueLock, held alone, guards m_flushQueued: a flush waits for m_flushLock and has not yet
// taken the pending names, so it will take ours too and a second waiter is not needed.
// A unit's own lock is taken with none of them held but the flush lock, which no holder of a
// unit's lock waits for; GetUnits without "ExtThreadSafe" takes it under m_unitLock.
#pragma once

#include <set>
#include <string>

#include "database/StorageFiles.h"
#include "database/UnitDatabase.h"

namespace Veko::Platform {

class Storage : public UnitDatabase {
public:
    // `folder` is where the database keeps its files; Load makes it.
    Storage(const std::wstring& name, std::wstring folder);
    // Flushes.
    ~Storage() override;

    // Makes the unit and its file ID; no file is written yet.
    Utility::Handle<Utility::JsonDataUnit> OpenUnit(const std::wstring& name, const Json::Value& options) override;
    // Deletes the unit's file at once; the index entry goes at the next flush.
    void RemoveUnit(const std::wstring& name, const Json::Value& unused) override;
    // The next flush writes an empty index; the unit files stay.
    void Clear(const Json::Value& unused) override;

    // The same secret changes nothing; an empty one makes later writes plain.
    void SetLocalSecret(const std::wstring& secret);
    // Reads the index and every unit file into a fresh unit table.
    void Load();
    void ClearPending();
    void MarkUnitChanged(const std::wstring& name);
    // Writes what changed; returns at once when a waiting flush will write it instead.
    void Flush();

private:
    struct TakenUnit {
        std::wstring name;
        Utility::Handle<NamedDataUnit> unit;
        std::wstring fileId;
    };

    StorageCipher Cipher();
    std::wstring UnitPath(const std::wstring& fileId) const;
    std::wstring IndexPath() const;
    // Reads the index into m_fileIndex; false leaves the database without a folder.
    bool LoadIndex(const StorageCipher& cipher);
    void LoadUnits(const StorageCipher& cipher);
    void WriteIndexIfChanged(const StorageCipher& cipher);
    std::vector<TakenUnit> TakePendingUnits();
    // False when the unit's file could not be brought up to date.
    bool WriteUnit(const TakenUnit& taken, const StorageCipher& cipher);

    const std::wstring m_wantedFolder;

    Utility::Mutex m_flushLock;
    Utility::Mutex m_queueLock;
    bool m_flushQueued { false };

    Json::Value m_nameIndex;  // unit name -> file ID
    Json::Value m_fileIndex;  // file ID -> unit name, as "Index.sdb" holds it
    bool m_indexChanged { false };
    std::wstring m_folder;    // empty: nothing is written

    Utility::Mutex m_secretLock;
    std::wstring m_secret;
    StorageCipher m_cipher;

    Utility::Mutex m_pendingLock;
    std::set<std::wstring> m_pending;
};

}  // namespace Veko::Platform
