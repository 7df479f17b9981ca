// The extended-data store: per market and data kind one JSON object whose members are stock
// codes, read once from "<data folder>/<MarketID>/ExtData/<kind>.json" and written back by
// ExtDataSaveThread from a queue of save tasks:
//   {"Type": "SaveTask", "Object": "ExtData", "Market": id (<= 0 every market),
//    "DataType": kind (empty every kind)}
//
// Threads: any thread may call any operation. m_tableLock guards m_units and m_loadedKinds and
// is held while a unit's lock is taken (order: table lock, then unit lock); the save thread
// writes files under both, so a set, remove or get waits for a save in progress.
// m_saveThreadLock guards the thread handle and is taken only by start and stop.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "sdk/core/Handle.h"
#include "sdk/core/Monitor.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

namespace Veko {

// The numbers that extended data carries for a stock: the integer member "1002", and the
// numbers "1003", "1010", "1011", ... "1017" in that order. A member that is missing or of
// another kind leaves its field as the caller set it.
struct ExtDataRecord {
    static constexpr const wchar_t* RealMembers[9] = { L"1003", L"1010", L"1011", L"1012", L"1013",
                                                       L"1014", L"1015", L"1016", L"1017" };

    std::int32_t Member1002 { 0 };
    std::array<double, 9> Reals {};
};

// First in, first out; duplicates stay. A closed queue refuses pushes and answers a pop at
// once with a null task.
class ExtSaveQueue {
public:
    void Push(const Json::Value& task);
    Json::Value Pop();
    void Close();
    void Reopen();
    // Every task still queued, in order; the queue is left empty.
    std::deque<Json::Value> TakeAll();

private:
    Utility::Monitor<Utility::RecMutex> m_monitor;
    std::deque<Json::Value> m_tasks;
    bool m_closed { false };
};

class ExtDataMgr;

class ExtDataSaveThread : public Utility::Thread {
public:
    explicit ExtDataSaveThread(ExtDataMgr& store) : m_store(store) {}
    void run() override;
    void Stop() { m_running = false; }

private:
    ExtDataMgr& m_store;
    std::atomic<bool> m_running { true };
};

class ExtDataMgr {
public:
    using UnitHandle = Utility::Handle<Utility::JsonDataUnit>;

    // Made on first use; the component's uninitialisation destroys it.
    static ExtDataMgr& Instance();
    static void DestroyInstance();

    ExtDataMgr() = default;
    ~ExtDataMgr();
    ExtDataMgr(const ExtDataMgr&) = delete;
    ExtDataMgr& operator=(const ExtDataMgr&) = delete;

    // The key's Stock.MarketID picks the market, DataType the kind, Stock.VKCode the member.
    Json::Value FindExtDataValue(const DataKey& key);
    // Reads the kind's file the first time any stock of that market and kind asks; later
    // calls give null and the value comes from FindExtDataValue. The file only fills members
    // the unit does not hold yet, so values set before the first load stay.
    Json::Value LoadExtData(const DataKey& key);
    bool GetExtDataRecord(const DataKey& key, ExtDataRecord& record);
    UnitHandle GetExtDataUnit(const DataKey& key);
    void SetExtDataValue(const DataKey& key, const Json::Value& value);
    void RemoveExtDataValue(const DataKey& key);

    void QueueSave(const DataKey& key);
    void PushTask(const Json::Value& task);
    void ExecuteSaveTask(const Json::Value& task);
    void Clear();

    bool StartSaveThread();
    // Ends the thread, then carries out every task still queued, in order.
    void StopSaveThread();
    ExtSaveQueue& SaveQueue() { return m_saveQueue; }

    // Empty when the kind cannot be a file name (empty, a separator, "..", a drive, a NUL) or
    // the folder cannot be made.
    static std::wstring ExtDataFilePath(int marketId, const std::wstring& kind);

private:
    // The caller holds m_tableLock.
    UnitHandle FindUnit(int marketId, const std::wstring& kind) const;
    UnitHandle UnitFor(int marketId, const std::wstring& kind);

    std::unordered_map<int, std::unordered_map<std::wstring, UnitHandle>> m_units;
    std::unordered_map<int, std::unordered_map<std::wstring, bool>> m_loadedKinds;
    Utility::RecMutex m_tableLock;

    Utility::Handle<ExtDataSaveThread> m_saveThread;
    Utility::ThreadControl m_saveThreadControl;
    Utility::RecMutex m_saveThreadLock;
    ExtSaveQueue m_saveQueue;
};

}  // namespace Veko
