// The time service "Veko.Platform.Service.TimeSvc": trading calendars, trading dates and
// sessions, time zones, minute positions, day counts, timers and schedules.
//
// The slot order is shared by every library: never reorder. Callers in other components know
// some operations under other names; they are the same slots:
//   ChangeTimer                                   -> StartTimer
//   GetContractExpiryDate                         -> GetLastTradingDate
//   DayCount, CompareDateTime                     -> DaysBetween365
//   GetMarketSwitchMinutes                        -> GetMarketEndMinutes
//   GetMinuteTime, AddTradingDays                 -> GetTimeOfMinuteIndex
//   GetElapsedMinutes, GetElapsedTradingMinutes,
//   GetStockSessionList, GetTradingMinutesAt      -> GetMinuteIndex
//   IsBeforeFirstSession, IsBeforeFirstPeriod     -> IsBeforeOpen
//   GetSessionIndex                               -> IsInSession
//   ConvertDisplayTime                            -> ConvertMarketTime
//   GetStockSessions                              -> GetTimeOfMinuteIndex with index 0: its one
//       use asks for the instrument's current trading date with a third argument of 0, and
//       minute 0 of the current trading day carries exactly that date.
//
// Date-times are in trading-day form where a market trades past midnight (hours 24 to 47
// belong to the trading day begun the evening before). Any thread may call any operation.
#pragma once

#include <cstdint>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko::Interface {

// Normal-centre messages of the service.
inline constexpr std::uint32_t MsgTimerFired = 10000003;     // {"TimerID", "TimerFuncDesc"}
inline constexpr std::uint32_t MsgScheduleFired = 10000004;  // the schedule id as a decimal text

class TimeServiceI : public virtual ServiceInterfaceI {
public:
    using VirDate = Utility::VirDate;

    // Calendars, trading dates and sessions.
    virtual void ReloadCalendars() = 0;
    virtual bool IsHolidayEx(const STKPTR& stock, std::int32_t fridayExtension, std::int32_t marketEndMinutes,
                             bool crossesMidnight, const VirDate& dateTime) = 0;
    virtual bool IsStockHoliday(const STKPTR& stock, const VirDate& dateTime) = 0;
    virtual bool IsExtraWorkday(const STKPTR& stock, const VirDate& date) = 0;
    // False without a market record or the base quote data service.
    virtual bool IsMarketWorkday(std::int32_t marketId, const VirDate& date) = 0;
    virtual bool IsWorkday(const STKPTR& stock, const VirDate& date) = 0;
    virtual bool CrossesMidnight(const STKPTR& stock) = 0;
    // 0 without a market record or the base quote data service, -1 without a Friday extension.
    virtual std::int32_t GetFridayExtensionOfMarket(std::int32_t marketId) = 0;
    // Minutes after Friday 00:00 at which Friday's night session ends; -1 for none.
    virtual std::int32_t GetFridayExtension(const STKPTR& stock) = 0;
    virtual std::int32_t GetTradingMinutes(const STKPTR& stock) = 0;
    virtual std::int32_t GetMarketEndMinutes(const STKPTR& stock) = 0;
    virtual VirDate GetMarketTime(const STKPTR& stock) = 0;
    virtual VirDate GetTradingDate(const STKPTR& stock, const VirDate& dateTime) = 0;
    virtual VirDate GetMarketDate(const STKPTR& stock) = 0;
    // The same operation again in a second slot; it differs only in taking a non-const date,
    // the one way a class can carry both.
    virtual VirDate GetTradingDate(const STKPTR& stock, VirDate& dateTime) = 0;
    virtual VirDate PrevWorkday(const STKPTR& stock, const VirDate& date) = 0;
    virtual VirDate NextWorkday(const STKPTR& stock, const VirDate& date) = 0;
    virtual VirDate GetLastTradingDate(const STKPTR& stock, bool option) = 0;
    virtual bool IsBeforeOpen(const STKPTR& stock, const VirDate& dateTime) = 0;
    virtual bool IsInTradingHours(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) = 0;
    virtual bool IsMarketOpen(std::int32_t marketId, const VirDate& dateTime, bool workdayOnly) = 0;
    virtual bool IsInSession(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) = 0;

    // Day counts.
    virtual std::int32_t DaysBetween365(const VirDate& first, const VirDate& second) = 0;
    virtual std::int32_t DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD) = 0;

    // Time zones: whole-hour offsets, -24 for none.
    virtual VirDate ConvertMarketTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t fromOffset,
                                      std::int32_t toOffset, bool daylightForward) = 0;
    virtual VirDate ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset) = 0;
    virtual VirDate ToZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset,
                               bool daylightForward) = 0;
    virtual VirDate FromZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset,
                                 bool daylightForward) = 0;

    // Minute positions on the instrument's current trading day.
    virtual VirDate GetTimeOfMinuteIndex(std::int32_t minuteIndex, const STKPTR& stock) = 0;
    virtual std::int32_t GetMinuteIndex(const VirDate& dateTime, const STKPTR& stock) = 0;
    virtual std::int32_t GetElapsedTradingSeconds(const VirDate& dateTime, const STKPTR& stock) = 0;
    virtual std::int32_t GetSecondsToClose(const VirDate& dateTime, const STKPTR& stock) = 0;

    // Timers: {"DueTime", "Period", "TimerFuncDesc"} in, the identifier text out; the others
    // take the identifier as a JSON string.
    virtual Json::Value CreateTimer(const Json::Value& options) = 0;
    virtual bool StartTimer(const Json::Value& timerId) = 0;
    virtual bool StopTimer(const Json::Value& timerId) = 0;
    virtual void DeleteTimer(const Json::Value& timerId) = 0;
    virtual Json::Value GetTimers() = 0;

    // Schedules: {"Time", "Type", "Deviation", "Repeat"} in, the id as a decimal text out; the
    // others take the id as a JSON string.
    virtual Json::Value AddSchedule(const Json::Value& options) = 0;
    virtual Json::Value GetSchedule(const Json::Value& scheduleId) = 0;
    virtual void StartSchedule(const Json::Value& scheduleId) = 0;
    virtual void StopSchedule(const Json::Value& scheduleId) = 0;
    virtual void RemoveSchedule(const Json::Value& scheduleId) = 0;
    virtual Json::Value GetSchedules() = 0;

    virtual std::int32_t DaysBetweenDates(const VirDate& first, const VirDate& second) = 0;
};

}  // namespace Veko::Interface
