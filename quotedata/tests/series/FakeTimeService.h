// A time service whose market time the test sets; every other operation answers nothing.
#pragma once

#include "sdk/component/TimeServiceI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Most answers are `return {}`, which means false, zero, a null Json::Value, an empty container or
// a default VirDate. `override` on each signature turns a change in the interface into a compile
// error here. A test that depends on sessions, holidays or timers has to give those methods real
// answers first.
class FakeTimeService : public Veko::Interface::TimeServiceI {
public:
    using STKPTR = Veko::STKPTR;
    // Public so that a test can move the clock between two calls. It is read without a lock, so
    // change it only while no other thread is asking for the time.
    VirDate Now;

    // The stock is ignored, so all markets share this one clock.
    VirDate GetMarketTime(const STKPTR&) override { return Now; }
    // Answers -1, while GetFridayExtensionOfMarket below answers 0; code that compares the two
    // sees a difference.
    std::int32_t GetFridayExtension(const STKPTR&) override { return -1; }
    bool CrossesMidnight(const STKPTR&) override { return false; }
    std::int32_t GetMarketEndMinutes(const STKPTR&) override { return 0; }
    void ReloadCalendars() override {}
    bool IsHolidayEx(const STKPTR& stock, std::int32_t fridayExtension, std::int32_t marketEndMinutes, bool crossesMidnight, const VirDate& dateTime) override { return {}; }
    bool IsStockHoliday(const STKPTR& stock, const VirDate& dateTime) override { return {}; }
    bool IsExtraWorkday(const STKPTR& stock, const VirDate& date) override { return {}; }
    bool IsMarketWorkday(std::int32_t marketId, const VirDate& date) override { return {}; }
    // False for every date, and so are the holiday checks above: a day here is neither workday nor
    // holiday. A caller stepping day by day until it meets a workday would not stop.
    bool IsWorkday(const STKPTR& stock, const VirDate& date) override { return {}; }
    std::int32_t GetFridayExtensionOfMarket(std::int32_t marketId) override { return {}; }
    std::int32_t GetTradingMinutes(const STKPTR& stock) override { return {}; }
    VirDate GetTradingDate(const STKPTR& stock, const VirDate& dateTime) override { return {}; }
    VirDate GetMarketDate(const STKPTR& stock) override { return {}; }
    // Overload resolution picks this one for a changeable VirDate variable and the const form
    // above for constants and temporaries. Both give a default date, and `dateTime` is left as it
    // was.
    VirDate GetTradingDate(const STKPTR& stock, VirDate& dateTime) override { return {}; }
    VirDate PrevWorkday(const STKPTR& stock, const VirDate& date) override { return {}; }
    // Gives a default date, not one near `date`, so the result cannot be used to step through a
    // calendar.
    VirDate NextWorkday(const STKPTR& stock, const VirDate& date) override { return {}; }
    VirDate GetLastTradingDate(const STKPTR& stock, bool option) override { return {}; }
    bool IsBeforeOpen(const STKPTR& stock, const VirDate& dateTime) override { return {}; }
    bool IsInTradingHours(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) override { return {}; }
    bool IsMarketOpen(std::int32_t marketId, const VirDate& dateTime, bool workdayOnly) override { return {}; }
    bool IsInSession(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) override { return {}; }
    std::int32_t DaysBetween365(const VirDate& first, const VirDate& second) override { return {}; }
    std::int32_t DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD) override { return {}; }
    VirDate ConvertMarketTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset, bool daylightForward) override { return {}; }
    VirDate ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset) override { return {}; }
    VirDate ToZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset, bool daylightForward) override { return {}; }
    VirDate FromZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset, bool daylightForward) override { return {}; }
    VirDate GetTimeOfMinuteIndex(std::int32_t minuteIndex, const STKPTR& stock) override { return {}; }
    std::int32_t GetMinuteIndex(const VirDate& dateTime, const STKPTR& stock) override { return {}; }
    std::int32_t GetElapsedTradingSeconds(const VirDate& dateTime, const STKPTR& stock) override { return {}; }
    std::int32_t GetSecondsToClose(const VirDate& dateTime, const STKPTR& stock) override { return {}; }
    // The identifier is null and StartTimer answers false, so nothing ever ticks through this
    // service.
    Json::Value CreateTimer(const Json::Value& options) override { return {}; }
    bool StartTimer(const Json::Value& timerId) override { return {}; }
    bool StopTimer(const Json::Value& timerId) override { return {}; }
    void DeleteTimer(const Json::Value& timerId) override {}
    Json::Value GetTimers() override { return {}; }
    Json::Value AddSchedule(const Json::Value& options) override { return {}; }
    Json::Value GetSchedule(const Json::Value& scheduleId) override { return {}; }
    void StartSchedule(const Json::Value& scheduleId) override {}
    void StopSchedule(const Json::Value& scheduleId) override {}
    void RemoveSchedule(const Json::Value& scheduleId) override {}
    Json::Value GetSchedules() override { return {}; }
    std::int32_t DaysBetweenDates(const VirDate& first, const VirDate& second) override { return {}; }
    std::wstring GetName() override { return {}; }
    std::wstring GetFullName() override { return {}; }
    std::int32_t GetVersion() override { return {}; }
    std::map<std::wstring, std::wstring> GetProperties() override { return {}; }
    // Nothing is prepared or released here, so the object can be used without being started.
    void OnStart() override {}
    void OnStop() override {}
};

#pragma GCC diagnostic pop
