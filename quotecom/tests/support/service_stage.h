// Services the connections and sessions look up, as fakes in a fake container: a log service
// that records lines, a user manager naming a scratch folder, and a time service that records
// its timers. The stage makes the container this library's own while it lives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserMgrSvcI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace quotetest {

using Veko::Utility::Handle;

// Stands in for the platform services during a test and keeps what the code under test did to
// them. ServiceStage owns a fake container and a registry; a test creates the fakes it needs and
// passes them to Add, after which they can be looked up. RecordingLog and RecordingTimeService
// store calls for later checks and guard their records with a mutex, while FolderUsers answers
// path queries with a fixed folder, which can come from ScratchFolder.
class RecordingLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    RecordingLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) { }

    // The lines written into the system log as logger `id` by `module`.
    std::vector<std::wstring> Lines(const std::wstring& module = L"VekoConnect", int id = 1)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::wstring> lines;
        for (const auto& [i, m, text] : m_lines)
            if (i == id && m == module) lines.push_back(text);
        return lines;
    }
    // Compares whole lines, not parts of them, and looks only at logger 1, the default id of
    // Lines. It takes no lock itself because Lines does, and std::mutex cannot be locked twice by
    // one thread.
    bool Has(const std::wstring& line, const std::wstring& module = L"VekoConnect")
    {
        for (const auto& l : Lines(module))
            if (l == line) return true;
        return false;
    }

    // Here the text comes before the module, while WriteLog has the module first. Both are wide
    // strings, so a mix-up would compile; the stored order is id, module, text.
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring&, const std::wstring& module) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.emplace_back(id, module, text);
    }
    int CreateLogger(const Json::Value&) override { return 0; }
    // Lines of other loggers are kept under their ids too.
    void WriteLog(int id, unsigned char, int, const std::wstring& module, const std::wstring& text, const std::wstring&) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.emplace_back(id, module, text);
    }
    void CloseLogger(int) override { }
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override { }
    void StopOrderTrace() override { }
    void SaveOrderTrace(const wchar_t*) override { }
    void AddOrderTraceNode(int, int, int) override { }
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override { }
    void Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override { }

private:
    std::mutex m_lock;
    std::vector<std::tuple<int, std::wstring, std::wstring>> m_lines;
};

// Every path query gives the folder set at construction, whatever user is asked for, so all files
// end up in one place. SetUserDataPath does not change it.
class FolderUsers : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    explicit FolderUsers(std::wstring folder) : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1), m_folder(std::move(folder)) { }

    std::wstring GetSysUserPath() override { return m_folder; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return m_folder; }
    std::wstring GetUserDataPath() override { return m_folder; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return m_folder; }
    bool IsUserSet(const Json::Value&) override { return false; }
    // An empty object rather than a null value, although IsUserSet reports that no user is set.
    Json::Value GetUserInfo(const Json::Value&) override { return Json::Value(Json::objectValue); }
    void SetUserDataPath(const std::wstring&) override { }

private:
    std::wstring m_folder;
};

// Timers are recorded; ids are "T1", "T2", ... A DueTime below 1 is refused, as the real
// service refuses it.
class RecordingTimeService : public Veko::Kernel::ServiceInterface, public Veko::Interface::TimeServiceI {
public:
    using STKPTR = Veko::STKPTR;

    RecordingTimeService() : ServiceInterface(L"Veko.Platform.Service.TimeSvc", 1) { }

    // The recorded state of one timer. Nothing here ever fires it; a test finds the timer and acts
    // in its place.
    struct Timer {
        Json::Value options;
        bool started { false };
        bool deleted { false };
    };
    // Deleted timers stay in the map with their flag set, so a test can still inspect their
    // options.
    std::map<std::wstring, Timer> timers;
    // Names of the timer calls in order, noted before the id is checked, so refused calls appear
    // as well.
    std::vector<std::string> calls;

    // Accepts any options; a bad DueTime is refused only by StartTimer. Ids are not reused,
    // because the counter only goes up.
    Json::Value CreateTimer(const Json::Value& options) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const std::wstring id = L"T" + std::to_wstring(++m_next);
        timers[id].options = options;
        calls.push_back("Create");
        return Json::Value(id);
    }
    bool StartTimer(const Json::Value& id) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        calls.push_back("Start");
        // An id that is not a string counts as unknown instead of being converted to text.
        auto found = id.isString() ? timers.find(id.asString()) : timers.end();
        if (found == timers.end() || found->second.deleted) return false;
        // A missing DueTime reads as 0 and is refused like an explicit 0; a value of 1 is the
        // smallest that starts.
        if (found->second.options.get(L"DueTime", Json::Value(0)).asInt() < 1) return false;
        found->second.started = true;
        return true;
    }
    bool StopTimer(const Json::Value& id) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        calls.push_back("Stop");
        auto found = id.isString() ? timers.find(id.asString()) : timers.end();
        if (found == timers.end()) return false;
        found->second.started = false;
        return true;
    }
    // Only marks the timer, and leaves `started` as it was. That is why StartedOneShot tests both
    // flags. Unknown ids are ignored, and a second delete changes nothing.
    void DeleteTimer(const Json::Value& id) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        calls.push_back("Delete");
        auto found = id.isString() ? timers.find(id.asString()) : timers.end();
        if (found != timers.end()) found->second.deleted = true;
    }
    Json::Value GetTimers() override { return {}; }
    // The id of a started one-shot timer with this due time, or null.
    Json::Value StartedOneShot(int dueTime)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Ids are visited in text order, so "T10" comes before "T2". If several timers match, the
        // first in that order is returned, which need not be the oldest. A timer with a Period
        // option is skipped whatever the option's value.
        for (const auto& [id, t] : timers)
            if (t.started && !t.deleted && !t.options.isMember(L"Period") &&
                t.options.get(L"DueTime", Json::Value(0)).asInt() == dueTime)
                return Json::Value(id);
        return Json::Value();
    }
    // Timers not deleted.
    int LiveTimers()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        // Timers that were created but never started count too.
        for (const auto& [id, t] : timers) n += t.deleted ? 0 : 1;
        return n;
    }

    // The calendar and schedule calls from here on do no work: workday, holiday and session
    // questions all answer false, and counts are 0. Code whose path depends on trading hours needs
    // a fake that overrides them.
    void ReloadCalendars() override { }
    bool IsHolidayEx(const STKPTR&, std::int32_t, std::int32_t, bool, const VirDate&) override { return {}; }
    bool IsStockHoliday(const STKPTR&, const VirDate&) override { return {}; }
    bool IsExtraWorkday(const STKPTR&, const VirDate&) override { return {}; }
    bool IsMarketWorkday(std::int32_t, const VirDate&) override { return {}; }
    bool IsWorkday(const STKPTR&, const VirDate&) override { return {}; }
    bool CrossesMidnight(const STKPTR&) override { return {}; }
    std::int32_t GetFridayExtensionOfMarket(std::int32_t) override { return {}; }
    std::int32_t GetFridayExtension(const STKPTR&) override { return {}; }
    std::int32_t GetTradingMinutes(const STKPTR&) override { return {}; }
    std::int32_t GetMarketEndMinutes(const STKPTR&) override { return {}; }
    VirDate GetMarketTime(const STKPTR&) override { return {}; }
    VirDate GetTradingDate(const STKPTR&, const VirDate&) override { return {}; }
    VirDate GetMarketDate(const STKPTR&) override { return {}; }
    VirDate GetTradingDate(const STKPTR&, VirDate&) override { return {}; }
    VirDate PrevWorkday(const STKPTR&, const VirDate&) override { return {}; }
    VirDate NextWorkday(const STKPTR&, const VirDate&) override { return {}; }
    VirDate GetLastTradingDate(const STKPTR&, bool) override { return {}; }
    bool IsBeforeOpen(const STKPTR&, const VirDate&) override { return {}; }
    bool IsInTradingHours(const STKPTR&, const VirDate&, bool) override { return {}; }
    bool IsMarketOpen(std::int32_t, const VirDate&, bool) override { return {}; }
    bool IsInSession(const STKPTR&, const VirDate&, bool) override { return {}; }
    std::int32_t DaysBetween365(const VirDate&, const VirDate&) override { return {}; }
    std::int32_t DaysBetween(std::int32_t, std::int32_t) override { return {}; }
    VirDate ConvertMarketTime(const STKPTR&, const VirDate&, std::int32_t, std::int32_t, bool) override { return {}; }
    VirDate ShiftHours(const VirDate&, std::int32_t, std::int32_t) override { return {}; }
    VirDate ToZoneTime(const STKPTR&, const VirDate&, std::int32_t, bool) override { return {}; }
    VirDate FromZoneTime(const STKPTR&, const VirDate&, std::int32_t, bool) override { return {}; }
    VirDate GetTimeOfMinuteIndex(std::int32_t, const STKPTR&) override { return {}; }
    std::int32_t GetMinuteIndex(const VirDate&, const STKPTR&) override { return {}; }
    std::int32_t GetElapsedTradingSeconds(const VirDate&, const STKPTR&) override { return {}; }
    std::int32_t GetSecondsToClose(const VirDate&, const STKPTR&) override { return {}; }
    Json::Value AddSchedule(const Json::Value&) override { return {}; }
    Json::Value GetSchedule(const Json::Value&) override { return {}; }
    void StartSchedule(const Json::Value&) override { }
    void StopSchedule(const Json::Value&) override { }
    void RemoveSchedule(const Json::Value&) override { }
    Json::Value GetSchedules() override { return {}; }
    std::int32_t DaysBetweenDates(const VirDate&, const VirDate&) override { return {}; }

private:
    std::mutex m_lock;
    int m_next { 0 };
};

// A scratch folder removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // A writable array, because mkdtemp replaces the X characters in place. The result points
        // into this local array, so it is copied into the string member before the constructor
        // ends.
        char pattern[] = "/tmp/vekonet-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~ScratchFolder()
    {
        // With an error code, a failed removal is not thrown out of the destructor, and the folder
        // may then be left behind.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::wstring Path() const { return std::filesystem::path(m_path).wstring(); }

private:
    std::string m_path;
};

// The fake container with its registry, made this library's container while the stage lives.
class ServiceStage {
public:
    // m_scope can use the container here because members are initialised in the order of their
    // declaration, and `container` comes first.
    ServiceStage() : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    }
    template <class T>
    void Add(const Handle<T>& service)
    {
        // T must convert to ServiceInterfaceI, as the fakes do through ServiceInterface. Call this
        // before the code under test looks the service up.
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    // Must stay below `container`, which its initialiser reads.
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };

private:
    // Declared last, so it is destroyed first: the scope ends while the container and the registry
    // are still held.
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace quotetest

#pragma GCC diagnostic pop
