/*
 * Keeps extra instrument data in memory as one JSON unit per market and kind, with members keyed
 * by VKCode, and moves each unit to and from its own file. LoadExtData merges a kind's file in
 * once, and QueueSave leaves the writing to the save thread by way of ExtSaveQueue. The locks nest
 * in one order, m_saveThreadLock, then m_tableLock, then a unit's own lock; taking them the other
 * way round could deadlock.
 */
#include "extdata/ExtDataMgr.h"

#include <mutex>

#include "extdata/ExtFileNames.h"
#include "extdata/LazyInstance.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using MonitorGuard = std::lock_guard<Utility::Monitor<Utility::RecMutex>>;

const Utility::JsonFileOptions PlainJson;

LazyInstance<ExtDataMgr> g_extDataMgr;

// Holds a unit's lock for one scope.
class UnitLock {
public:
    // The reference that Value() gives may be used only while this object lives. Declare it after
    // the UnitHandle, so that the unit is unlocked before the handle lets it go.
    explicit UnitLock(Utility::JsonDataUnit& unit) : m_unit(unit), m_value(*unit.Lock()) {}
    ~UnitLock() { m_unit.Unlock(); }
    UnitLock(const UnitLock&) = delete;
    UnitLock& operator=(const UnitLock&) = delete;
    Json::Value& Value() { return m_value; }

private:
    Utility::JsonDataUnit& m_unit;
    Json::Value& m_value;
};

// The result points into the object, so it is good only while the unit stays locked and the object
// unchanged. It is null for a missing member and for a value that is not an object.
const Json::Value* MemberOf(const Json::Value& object, const std::wstring& name)
{
    if (!object.isObject()) return nullptr;
    return object.find(name.data(), name.data() + name.size());
}

// The file fills what the unit lacks; what was set before the first load is newer.
void FillMissingMembers(Json::Value& unit, const Json::Value& document)
{
    // With the unit {"A":1} and the file {"A":2,"B":3}, the unit becomes {"A":1,"B":3}. A null
    // unit takes the document whole, whatever its type.
    if (unit.isNull()) {
        unit = document;
        return;
    }
    if (!unit.isObject() || !document.isObject()) return;
    for (auto member = document.begin(); member != document.end(); ++member) {
        const std::wstring name = member.name();
        if (!unit.isMember(name)) unit[name] = *member;
    }
}

}  // namespace

// ---- save queue and thread ------------------------------------------------------------------

void ExtSaveQueue::Push(const Json::Value& task)
{
    MonitorGuard guard(m_monitor);
    // Between Close and Reopen new tasks are dropped.
    if (m_closed) return;
    m_tasks.push_back(task);
    m_monitor.notify();
}

Json::Value ExtSaveQueue::Pop()
{
    MonitorGuard guard(m_monitor);
    while (!m_closed && m_tasks.empty()) m_monitor.wait();
    // Closing outranks waiting tasks: they stay in m_tasks for TakeAll, and the null answer sends
    // the save thread back to its test of m_running.
    if (m_closed) return Json::Value();
    Json::Value task = std::move(m_tasks.front());
    m_tasks.pop_front();
    return task;
}

void ExtSaveQueue::Close()
{
    MonitorGuard guard(m_monitor);
    m_closed = true;
    m_monitor.notifyAll();
}

void ExtSaveQueue::Reopen()
{
    MonitorGuard guard(m_monitor);
    // Tasks that are still queued are kept and can be popped again.
    m_closed = false;
}

std::deque<Json::Value> ExtSaveQueue::TakeAll()
{
    MonitorGuard guard(m_monitor);
    return std::exchange(m_tasks, {});
}

void ExtDataSaveThread::run()
{
    while (m_running) {
        const Json::Value task = m_store.SaveQueue().Pop();
        if (!task.isNull()) m_store.ExecuteSaveTask(task);
    }
}

// ---- the store ------------------------------------------------------------------------------

ExtDataMgr& ExtDataMgr::Instance() { return g_extDataMgr.Get(); }

void ExtDataMgr::DestroyInstance() { g_extDataMgr.Reset(); }

ExtDataMgr::~ExtDataMgr()
{
    // Stopping runs the saves still queued, and these write from m_units, so Clear has to come
    // second.
    StopSaveThread();
    Clear();
}

std::wstring ExtDataMgr::ExtDataFilePath(int marketId, const std::wstring& kind)
{
    // The kind becomes a file name: "Notes" of market 1 ends in "Notes.json" in that market's
    // "1/ExtData" folder. For a name that is not plain the path is empty, and callers then read or
    // write nothing.
    if (!IsPlainFileName(kind)) return {};
    const std::wstring folder = MarketTable::GetDataSubfolder(std::to_wstring(marketId) + L"/ExtData");
    if (folder.empty()) return {};
    return folder + L"/" + kind + L".json";
}

ExtDataMgr::UnitHandle ExtDataMgr::FindUnit(int marketId, const std::wstring& kind) const
{
    // Takes no lock itself: the caller must hold m_tableLock, as for UnitFor.
    const auto market = m_units.find(marketId);
    if (market == m_units.end()) return {};
    const auto unit = market->second.find(kind);
    return unit == market->second.end() ? UnitHandle() : unit->second;
}

ExtDataMgr::UnitHandle ExtDataMgr::UnitFor(int marketId, const std::wstring& kind)
{
    UnitHandle& unit = m_units[marketId][kind];
    if (!unit) unit = new Utility::JsonDataUnit();
    return unit;
}

Json::Value ExtDataMgr::FindExtDataValue(const DataKey& key)
{
    Guard table(m_tableLock);
    const UnitHandle unit = FindUnit(key.Stock.MarketID, key.DataType);
    if (!unit) return {};
    UnitLock locked(*unit);
    const Json::Value* member = MemberOf(locked.Value(), key.Stock.VKCode);
    // The copy is made while both locks are still held, so the caller's value is independent of
    // later changes.
    return member ? *member : Json::Value();
}

Json::Value ExtDataMgr::LoadExtData(const DataKey& key)
{
    const int marketId = key.Stock.MarketID;
    const std::wstring path = ExtDataFilePath(marketId, key.DataType);
    if (path.empty()) return {};
    {
        Guard table(m_tableLock);
        // A kind already loaded gives an empty answer even if the instrument has a value;
        // FindExtDataValue is the way to that. The lock is let go before the file is read, so the
        // store stays usable meanwhile.
        if (m_loadedKinds[marketId][key.DataType]) return {};
    }
    const Json::Value document = Utility::ReadJsonFile(path, PlainJson);
    Guard table(m_tableLock);
    // Another thread may have read the file while this one did.
    bool& loaded = m_loadedKinds[marketId][key.DataType];
    if (loaded) return {};
    // Set even when the file gave nothing, so a missing file is not tried again at each request.
    loaded = true;
    if (document.isNull()) return {};
    const UnitHandle unit = UnitFor(marketId, key.DataType);
    UnitLock locked(*unit);
    FillMissingMembers(locked.Value(), document);
    const Json::Value* member = MemberOf(locked.Value(), key.Stock.VKCode);
    return member ? *member : Json::Value();
}

bool ExtDataMgr::GetExtDataRecord(const DataKey& key, ExtDataRecord& record)
{
    Guard table(m_tableLock);
    const UnitHandle unit = FindUnit(key.Stock.MarketID, key.DataType);
    if (!unit) return false;
    UnitLock locked(*unit);
    const Json::Value* stock = MemberOf(locked.Value(), key.Stock.VKCode);
    if (!stock) return false;
    // A member that is missing or of another type leaves the caller's value in record as it was,
    // so true says only that the instrument has an entry.
    if (const Json::Value* value = MemberOf(*stock, L"1002"); value && value->isInt()) record.Member1002 = value->asInt();
    for (std::size_t i = 0; i < record.Reals.size(); ++i) {
        const Json::Value* value = MemberOf(*stock, ExtDataRecord::RealMembers[i]);
        if (value && (value->isDouble() || value->isIntegral())) record.Reals[i] = value->asDouble();
    }
    return true;
}

ExtDataMgr::UnitHandle ExtDataMgr::GetExtDataUnit(const DataKey& key)
{
    Guard table(m_tableLock);
    // This is the live unit, not a copy: the caller must lock it before touching its value.
    return FindUnit(key.Stock.MarketID, key.DataType);
}

void ExtDataMgr::SetExtDataValue(const DataKey& key, const Json::Value& value)
{
    Guard table(m_tableLock);
    const UnitHandle unit = UnitFor(key.Stock.MarketID, key.DataType);
    UnitLock locked(*unit);
    Json::Value& object = locked.Value();
    // A kind whose file held something other than an object starts again as an object.
    if (!object.isObject()) object = Json::Value(Json::objectValue);
    object[key.Stock.VKCode] = value;
}

void ExtDataMgr::RemoveExtDataValue(const DataKey& key)
{
    Guard table(m_tableLock);
    const UnitHandle unit = FindUnit(key.Stock.MarketID, key.DataType);
    if (!unit) return;
    UnitLock locked(*unit);
    // Taking out the last member leaves an empty object, which a save still writes, as only null
    // units are skipped. The file keeps the old value until that save.
    if (locked.Value().isObject()) locked.Value().removeMember(key.Stock.VKCode);
}

void ExtDataMgr::QueueSave(const DataKey& key)
{
    // The task names the market and kind but neither instrument nor value: the whole unit is
    // written as it stands when the task runs.
    Json::Value task(Json::objectValue);
    task[L"Type"] = L"SaveTask";
    task[L"Object"] = L"ExtData";
    task[L"Market"] = key.Stock.MarketID;
    task[L"DataType"] = key.DataType;
    PushTask(task);
}

void ExtDataMgr::PushTask(const Json::Value& task) { m_saveQueue.Push(task); }

void ExtDataMgr::ExecuteSaveTask(const Json::Value& task)
{
    if (JsonGetWString(task, L"Type", L"") != L"SaveTask" || JsonGetWString(task, L"Object", L"") != L"ExtData") return;
    const int market = JsonGetInt(task, L"Market", 0);
    const std::wstring kind = JsonGetWString(task, L"DataType", L"");
    // Held while the files are written, so other users of the store wait for the disk.
    Guard table(m_tableLock);
    // A market of 0 or less matches every market and an empty kind every kind: market 0 with
    // "Notes" writes "Notes" for each market that holds it.
    for (const auto& [marketId, kinds] : m_units) {
        if (market > 0 && market != marketId) continue;
        for (const auto& [kindName, unit] : kinds) {
            if (!kind.empty() && kind != kindName) continue;
            UnitLock locked(*unit);
            if (locked.Value().isNull()) continue;
            const std::wstring path = ExtDataFilePath(marketId, kindName);
            if (!path.empty()) Utility::WriteJsonFile(path, locked.Value(), PlainJson);
        }
    }
}

void ExtDataMgr::Clear()
{
    Guard table(m_tableLock);
    m_units.clear();
}

bool ExtDataMgr::StartSaveThread()
{
    Guard guard(m_saveThreadLock);
    if (m_saveThread) return true;
    // Must precede the thread's start: on a closed queue Pop returns null at once, and the thread
    // would spin.
    m_saveQueue.Reopen();
    m_saveThread = new ExtDataSaveThread(*this);
    m_saveThreadControl = m_saveThread->Start();
    return true;
}

void ExtDataMgr::StopSaveThread()
{
    Guard guard(m_saveThreadLock);
    if (!m_saveThread) return;
    // Stop comes before Close so that the thread, woken with a null task, finds it should end and
    // does not go round again. The caller must not hold m_tableLock, which a running save may need
    // before Join can return.
    m_saveThread->Stop();
    m_saveQueue.Close();
    m_saveThreadControl.Join();
    m_saveThread = nullptr;
    // A set with save before the stop must still reach the disk.
    for (const Json::Value& task : m_saveQueue.TakeAll()) ExecuteSaveTask(task);
}

}  // namespace Veko
