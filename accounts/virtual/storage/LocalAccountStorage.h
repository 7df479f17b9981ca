// LocalAccountStorage: a virtual account's local data with persistence. It writes and reads
// the containers of LocalAccount and the account's options record as the seven units of one
// storage database of "Veko.Platform.Service.Database", named after the owner's account id;
// the service writes the unit files itself. While persistence is on, a SaveThread saves after
// every change. A save copies and writes into the units only the records its containers marked
// as changed (SavedSections), and every save is still whole: one generation with all seven units.
//
// Threads: the owner calls everything under its recursive data lock (SetDataLock), and the
// LocalAccount operations that change data run under it too. The save thread's Save copies
// the changed records under that lock, waited for a while at a time so that it never blocks a stopping
// owner who holds it (it looks for the stop between the waits), and writes them outside it; m_saveLock keeps two saves' writes in the order of
// their copies (lock order: data lock, then m_saveLock). m_databaseLock guards m_database.
// A subclass that overrides Save must switch persistence off in its own destructor.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/core/Handle.h"
#include "sdk/component/DatabaseI.h"
#include "sdk/json/value.h"
#include "virtual/localdata/LocalAccount.h"
#include "virtual/storage/SaveThread.h"
#include "virtual/storage/SavedSections.h"

namespace Veko::Account {

class LocalAccountStorage : public virtual LocalAccount {
public:
    // The owner's data lock: timed, so that the save thread waits on it and still sees a stop.
    using DataMutex = std::recursive_timed_mutex;
    static constexpr std::size_t SectionCount = 7;
    // How long the save thread waits on the data lock before it looks for a stop again.
    static constexpr int SaveLockWaitMs = 100;
    // In the order they are written and read.
    static const std::array<const wchar_t*, SectionCount> SectionNames;
    // The unit holding each save whole: its generation and, as one compact JSON text, an object
    // of the seven units' values by name (files of an earlier form hold that object's members
    // beside the generation instead).
    static const wchar_t* const WholeSaveName;
    static const wchar_t* const GenerationName;
    static const wchar_t* const SectionsTextName;

    LocalAccountStorage() = default;
    ~LocalAccountStorage() override;

    // The owner's data lock, held by every caller but the save thread; none means no lock.
    void SetDataLock(DataMutex* lock) { m_dataLock = lock; }

    void SetPersistent(bool on);
    bool IsPersistent() const { return m_persistent.load(); }
    void Load() override;
    void Save() override;
    void OnDataChangedOf(const Json::Value& ownerId) override;
    // Sets "SaveFlag" and "LastSaveTime" while a save thread exists, and always
    // "ReconcileStatus" false and "DataTradeDate" 0.
    void GetStorageStatus(Json::Value& status) const;
    // The next save copies and writes every section whole, as the first one after a load does.
    void RewriteAll();

    // How often the save thread's wait for the data lock ran out (each a look for a stop).
    std::uint32_t SaveLockWaits() const { return m_saveLockWaits.load(); }
    // "VAccount_" and the MD5 of the owner's id as it stands now.
    std::wstring DatabaseName() const;
    // The member name standing for a key: Base64 of the UTF-16LE bytes of its compact text.
    static std::wstring KeyName(const Json::Value& key);
    // The key a member name stands for; false (and a null key) when it is not one.
    static bool KeyFromName(const std::wstring& name, Json::Value& key);

    Json::Value UserData;

private:
    using Sections = std::array<Json::Value, SectionCount>;

    Utility::Handle<Interface::DatabaseI> Database();
    Utility::Handle<Utility::JsonDataUnit> OpenSection(const std::wstring& name);
    // Takes the data lock for a save; false when the save thread gave up for a stop.
    bool LockForSave();
    // The last whole save's units; false (nothing changed) where there is none to take.
    bool ReadWholeSave(Sections& sections);
    // False when some records of the unit could not each keep a key of their own.
    bool LoadSection(std::size_t index, const Json::Value& value);
    bool IsWellFormed(std::size_t index, const Json::Value& value) const;
    void KeepDamaged(const std::wstring& section, const Json::Value& value, bool partlyRead);
    void RebuildPlanDetailIndex();
    void DropAcceptedPreOrders();
    void DropDanglingWatches();
    Json::Value ReadKey(const std::wstring& name) const;
    std::wstring LinePrefix() const;

    DataMutex* m_dataLock { nullptr };
    std::atomic<std::uint32_t> m_saveLockWaits { 0 };
    std::mutex m_databaseLock;
    Utility::Handle<Interface::DatabaseI> m_database;
    Utility::Handle<SaveThread> m_saveThread;
    std::atomic<bool> m_persistent { false };
    // The last save's generation (under m_saveLock, or the owner's lock at load).
    std::uint64_t m_generation { 0 };
    std::mutex m_saveLock;
    // Under m_saveLock: what the saves copied, the units it went to, and whether the next save
    // writes everything again.
    SavedSections m_saved;
    SavedSections::Units m_units;
    bool m_rewriteAll { false };
};

}  // namespace Veko::Account
