// The history-data cache: K-line bars, trend points, ticks and an information object per data
// key, kept in memory and, for K-line and history-trend keys, in ".his" files under the data
// folder. K-line files are written by HisDataSaveThread from a queue of keys.
//
// Threads: any thread may call any operation. cacheLock guards seriesInfo, seriesData and every
// file access and is held for the whole of each operation; trendDateLock guards trendDates and is
// only ever taken inside cacheLock (DropSeries) or alone; saveThreadLock guards the thread handle.
// The file primitives take no lock of their own beyond the one of the data-folder memo.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Monitor.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

// The layout of a ".his" file header; the body follows it.
struct HisFileHeader {
    static constexpr std::size_t Size = 9744;
    static constexpr std::size_t VersionOffset = 8;
    static constexpr std::size_t MarketIdOffset = 12;
    static constexpr std::size_t CodeOffset = 16;
    static constexpr std::size_t DataTypeOffset = 528;
    static constexpr std::size_t DateOffset = 1040;
    static constexpr std::size_t InfoOffset = 1552;
    // In UTF-16 units, the NUL included.
    static constexpr std::size_t FieldUnits = 256;
    static constexpr std::size_t InfoUnits = 4096;
};

// What reading a ".his" file found: it was read (a short or foreign file reads empty), there is
// none, or it is there but could not be opened or read.
enum class HisReadStatus { Read, Missing, Failed };

// First in, first out; duplicates stay. A closed queue answers at once with a key of market -1.
class HisSaveQueue {
public:
    void Push(const DataKey& key);
    DataKey Pop();
    void Close();
    void Reopen();
    // From now on Pop hands out no key until the queue is closed, so keys wait for the stop.
    void HoldForTesting();
    // Every key still queued, each once, in first-queued order; the queue is left empty.
    std::vector<DataKey> TakeAll();

private:
    Utility::Monitor<Utility::RecMutex> m_monitor;
    std::deque<DataKey> m_keys;
    bool m_closed { false };
    bool m_held { false };
};

class HisDataCache;

class HisDataSaveThread : public Utility::Thread {
public:
    explicit HisDataSaveThread(HisDataCache& cache) : m_cache(cache) {}
    void run() override;
    void Stop() { m_running = false; }

private:
    HisDataCache& m_cache;
    std::atomic<bool> m_running { true };
};

class HisDataCache {
public:
    static HisDataCache& Instance();

    HisDataCache() = default;
    ~HisDataCache() { StopSaveThread(); }
    HisDataCache(const HisDataCache&) = delete;
    HisDataCache& operator=(const HisDataCache&) = delete;

    Json::Value GetSeriesInfo(const DataKey& key);
    bool SetSeriesInfo(const DataKey& key, const Json::Value& info);
    void GetSeries(const DataKey& key, Bytes& out);
    // The series' size in bytes, with its first `len` bytes copied into `buf` when one is given:
    // a series held in memory is read in place, without a copy of its own.
    std::size_t CopySeries(const DataKey& key, void* buf, std::size_t len);
    void MergeSeries(const DataKey& key, const Bytes& data, int mode);
    // The same; data handed over becomes the series without a copy where it replaces it whole.
    void MergeSeries(const DataKey& key, Bytes&& data, int mode);
    void DropSeries(const DataKey& key, bool keepFile);
    // The key's cached series becomes `data`; a file kind is queued for saving.
    void ReplaceSeries(const DataKey& key, Bytes data);
    void ClearMarket(int marketId);
    // Forgets every series, series information and trend date held in memory; the files stay.
    void ForgetAll();
    void ClearTrendDates(int marketId);
    void RecordTrendRequest(const DataKey& key);
    bool IsTrendRequestNeeded(const DataKey& key);
    std::vector<DataKey> ListKeys(const std::wstring& dataType);
    void SaveSeries(const DataKey& key);

    bool StartSaveThread();
    // Ends the thread, then writes every key still queued (each once).
    void StopSaveThread();
    HisSaveQueue& SaveQueue() { return m_saveQueue; }

    static bool IsHisFileKind(const DataKey& key);
    static std::wstring HisFilePath(const DataKey& key);
    static std::wstring ReadHisInfo(const std::wstring& path);
    static Bytes ReadHisBody(const std::wstring& path);
    static bool WriteHisHeader(const DataKey& key, const std::wstring& info);
    static bool WriteHisBody(const std::wstring& path, const Bytes& body);

    // Tests set a fake; empty looks the service up by name.
    void SetTimeService(Utility::Handle<Interface::TimeServiceI> service);

private:
    Utility::VirDate TradingDayOf(const DataKey& key);
    Bytes LoadBody(const DataKey& key);
    // Codes match whatever the case of A-Z, but each spelling names its own file: the key as
    // spelled when the cache's entry for it was made (the series entry first), else `key`.
    const DataKey& FileKeyOf(const DataKey& key) const;
    void Merge(const DataKey& key, const Bytes& data, Bytes* handedOver, int mode);
    static std::wstring ReadInfo(const std::wstring& path, HisReadStatus* status);
    static Bytes ReadBody(const std::wstring& path, HisReadStatus* status);
    // `expectNoFile` only chooses the cheaper way; the result is the same either way.
    static bool WriteBody(const std::wstring& path, const Bytes& body, bool expectNoFile);

    // Working room of the in-memory merges, kept from one merge to the next so that a merge
    // of a long series takes no fresh memory. Under m_cacheLock.
    template <class Record>
    struct MergeRoom {
        std::vector<Record> held;
        std::vector<Record> arriving;
        std::vector<Record> merged;
        // Room beyond this is given back after the merge that needed it.
        static constexpr std::size_t KeptBytes = std::size_t { 16 } << 20;
        void Trim();
    };

    MergeRoom<KLineBar> m_barRoom;
    MergeRoom<TrendPoint> m_pointRoom;
    MergeRoom<TickRecord> m_tickRoom;
    std::map<DataKey, Json::Value> m_seriesInfo;
    std::map<DataKey, Bytes> m_seriesData;
    std::map<DataKey, Utility::VirDate> m_trendDates;
    // Keys whose file was missing when their series was loaded and that have not been saved since.
    std::set<DataKey> m_noFileKeys;
    // Keys whose stored file was there but could not be read when their series was loaded: kept
    // in memory, never saved over that file.
    std::set<DataKey> m_unreadKeys;
    Utility::RecMutex m_cacheLock;
    Utility::RecMutex m_trendDateLock;

    Utility::Handle<HisDataSaveThread> m_saveThread;
    Utility::ThreadControl m_saveThreadControl;
    Utility::RecMutex m_saveThreadLock;
    HisSaveQueue m_saveQueue;

    Utility::RecMutex m_timeServiceLock;
    Utility::Handle<Interface::TimeServiceI> m_timeService;
};

}  // namespace Veko
