// The time service "Veko.Platform.Service.TimeSvc": the TimeServiceI operations over the
// trading calendar, the time-zone table, the markets and instruments of the base quote data
// service, the timer queue and the process's schedule manager.
//
// Threads: any thread may call any operation. m_calendarLock guards m_calendar, m_zoneLock
// m_zones, m_timerLock the timer identifiers and every timer's queue handle; all three are
// recursive, so operations may call one another, and none is held while another of the three is
// taken except that calendar work may call the quote data source. Timer callbacks run on the
// platform's timer thread and take the timer lock only through StopTimer and DeleteTimer.
// Destroying the service cancels its timers and waits for a running timer callback.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "time/QuoteDataSource.h"
#include "time/TimeZoneSvc.h"
#include "time/TradingSessions.h"
#include "time/VekoTimer.h"
#include "time/WorkdayMgr.h"

namespace Veko::Platform {

class TimeService : public Interface::TimeServiceI, public Kernel::ServiceInterface {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.TimeSvc";

    // The calendar files are read from `cfgFolder`, or from the installation's Cfg folder when
    // it is empty.
    explicit TimeService(QuoteDataLookup quoteData = FindBaseQuoteData, std::wstring cfgFolder = {});
    ~TimeService() override;

    // Service hooks: start reloads the calendars, stop deletes every timer.
    void OnStart() override;
    void OnStop() override;

    void ReloadCalendars() override;
    bool IsHolidayEx(const STKPTR& stock, std::int32_t fridayExtension, std::int32_t marketEndMinutes,
                     bool crossesMidnight, const VirDate& dateTime) override;
    bool IsStockHoliday(const STKPTR& stock, const VirDate& dateTime) override;
    bool IsExtraWorkday(const STKPTR& stock, const VirDate& date) override;
    bool IsMarketWorkday(std::int32_t marketId, const VirDate& date) override;
    bool IsWorkday(const STKPTR& stock, const VirDate& date) override;
    bool CrossesMidnight(const STKPTR& stock) override;
    std::int32_t GetFridayExtensionOfMarket(std::int32_t marketId) override;
    std::int32_t GetFridayExtension(const STKPTR& stock) override;
    std::int32_t GetTradingMinutes(const STKPTR& stock) override;
    std::int32_t GetMarketEndMinutes(const STKPTR& stock) override;
    VirDate GetMarketTime(const STKPTR& stock) override;
    VirDate GetTradingDate(const STKPTR& stock, const VirDate& dateTime) override;
    VirDate GetMarketDate(const STKPTR& stock) override;
    VirDate GetTradingDate(const STKPTR& stock, VirDate& dateTime) override;
    VirDate PrevWorkday(const STKPTR& stock, const VirDate& date) override;
    VirDate NextWorkday(const STKPTR& stock, const VirDate& date) override;
    VirDate GetLastTradingDate(const STKPTR& stock, bool option) override;
    bool IsBeforeOpen(const STKPTR& stock, const VirDate& dateTime) override;
    bool IsInTradingHours(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) override;
    bool IsMarketOpen(std::int32_t marketId, const VirDate& dateTime, bool workdayOnly) override;
    bool IsInSession(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly) override;

    std::int32_t DaysBetween365(const VirDate& first, const VirDate& second) override;
    std::int32_t DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD) override;

    VirDate ConvertMarketTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t fromOffset,
                              std::int32_t toOffset, bool daylightForward) override;
    VirDate ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset) override;
    VirDate ToZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset,
                       bool daylightForward) override;
    VirDate FromZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset,
                         bool daylightForward) override;

    VirDate GetTimeOfMinuteIndex(std::int32_t minuteIndex, const STKPTR& stock) override;
    std::int32_t GetMinuteIndex(const VirDate& dateTime, const STKPTR& stock) override;
    std::int32_t GetElapsedTradingSeconds(const VirDate& dateTime, const STKPTR& stock) override;
    std::int32_t GetSecondsToClose(const VirDate& dateTime, const STKPTR& stock) override;

    Json::Value CreateTimer(const Json::Value& options) override;
    bool StartTimer(const Json::Value& timerId) override;
    bool StopTimer(const Json::Value& timerId) override;
    void DeleteTimer(const Json::Value& timerId) override;
    Json::Value GetTimers() override;

    Json::Value AddSchedule(const Json::Value& options) override;
    Json::Value GetSchedule(const Json::Value& scheduleId) override;
    void StartSchedule(const Json::Value& scheduleId) override;
    void StopSchedule(const Json::Value& scheduleId) override;
    void RemoveSchedule(const Json::Value& scheduleId) override;
    Json::Value GetSchedules() override;

    std::int32_t DaysBetweenDates(const VirDate& first, const VirDate& second) override;

private:
    // The quote data source, null while the data service is missing.
    std::shared_ptr<QuoteDataSource> QuoteData();
    // The market's record; null without the data service or the market.
    std::shared_ptr<MarketClock> MarketOf(std::int32_t marketId);
    // The market's Code; empty without the data service or the market.
    std::wstring CalendarKey(const STKPTR& stock);
    // The instrument's sessions; none without the data service, the instrument, a market id, or
    // sessions.
    std::optional<TradingSessions> SessionsOf(const STKPTR& stock);
    // The date-time itself, or the market time in trading-day form when it is the empty date.
    VirDate DateTimeOrNow(const STKPTR& stock, const VirDate& dateTime);
    VirDate ToTradingDayTime(const STKPTR& stock, const VirDate& dateTime);
    VirDate ApplyDaylight(const STKPTR& stock, const VirDate& dateTime, bool forward);
    // Under m_calendarLock: the calendar, or an empty one before the first reload.
    const CWorkdayMgr& Calendar() const;
    Utility::Handle<VekoTimer> FindTimer(const Json::Value& timerId);

    static void OnTimerFired(void* parameter, BOOLEAN fired);

    Utility::RecMutex m_timerLock;
    Utility::RecMutex m_calendarLock;
    Utility::RecMutex m_zoneLock;
    HANDLE m_queue { nullptr };
    std::set<std::wstring> m_timerIds;
    std::unique_ptr<CWorkdayMgr> m_calendar;
    std::unique_ptr<TimeZoneSvc> m_zones;
    const QuoteDataLookup m_quoteData;
    const std::wstring m_cfgFolder;
};

}  // namespace Veko::Platform
