/*
 * Answers calendar, session and time zone questions about instruments, and runs timers and
 * schedules that report by message. A calendar question first asks the quote data source for the
 * market's key or sessions and then takes m_calendarLock to read the calendar, so the source is
 * not called under that lock. Calendars and zone rules come from ReloadCalendars, which OnStart
 * runs; before that an empty calendar answers and daylight rules change nothing. Timers live in
 * the service container and fire through a timer queue under m_timerLock, while schedules are kept
 * by the shared TimerMgr.
 */
#include "time/TimeService.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/timer_queue.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "time/ContractDates.h"
#include "time/DayCounts.h"
#include "time/TimerMgr.h"

namespace Veko::Platform {
namespace {

// An offset of this value turns a zone conversion off: the time comes back as passed, without the
// daylight rule either.
constexpr std::int32_t NoZone = -24;
// AddSchedule stores these intervals and GetSchedule names a schedule's type by comparing with
// them, so both sides must use the same values.
constexpr std::int32_t EverydayMs = 86400000;
constexpr std::int32_t EveryMinuteMs = 60000;

// A deviation of 3000000 seconds becomes 3000000000 ms, for example, and is held at 2147483647
// instead of wrapping to a negative number.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// One "%02d" field of scanf: blanks, an optional sign and at most two characters in all.
bool ScanTwoDigitField(const wchar_t*& text, int& value)
{
    while (*text == L' ' || *text == L'\t' || *text == L'\n' || *text == L'\r' || *text == L'\v' || *text == L'\f')
        ++text;
    // Works on a copy, so the caller's position stays before the sign when no digit follows it.
    const wchar_t* at = text;
    bool negative = false;
    int width = 2;
    if (*at == L'+' || *at == L'-') {
        negative = *at == L'-';
        ++at;
        // The sign uses up one of the two characters: "-12" reads as -1 and leaves "2" unread.
        --width;
    }
    int digits = 0;
    int number = 0;
    for (; digits < width && *at >= L'0' && *at <= L'9'; ++digits, ++at) number = number * 10 + (*at - L'0');
    if (digits == 0) return false;
    value = negative ? -number : number;
    text = at;
    return true;
}

// "%02d:%02d:%02d": hours, minutes and seconds; the fields after the first that fails stay 0.
void ScanTimeOfDay(const std::wstring& text, int& hour, int& minute, int& second)
{
    hour = minute = second = 0;
    const wchar_t* at = text.c_str();
    int* fields[3] = { &hour, &minute, &second };
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // "9:30" gives 9, 30, 0, but "093000" gives 9, 0, 0, since the third character is not
            // a colon.
            if (*at != L':') return;
            ++at;
        }
        if (!ScanTwoDigitField(at, *fields[i])) return;
    }
}

// Schedule ids arrive as decimal texts; anything else is id 0, which no schedule has.
std::uint32_t ScheduleIdOf(const Json::Value& scheduleId)
{
    if (!scheduleId.isString()) return 0;
    return static_cast<std::uint32_t>(_wtoi(scheduleId.asString().c_str()));
}

std::wstring UnsignedText(std::uint32_t value) { return platform::FormatW(L"%u", value); }

std::tm LocalTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local {};
    localtime_r(&time, &local);
    return local;
}

// Rounds down for negative values too, given a positive divisor: -1 microsecond over 1000000 gives
// second -1, where plain division would give 0 and so a later second.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

// An empty quoteData lookup is allowed and means no data service; an empty cfgFolder means the
// folder from GetCfgFolder. No calendar is read here.
TimeService::TimeService(QuoteDataLookup quoteData, std::wstring cfgFolder)
    : ServiceInterface(ServiceName, 1), m_queue(CreateTimerQueue()), m_quoteData(std::move(quoteData)),
      m_cfgFolder(std::move(cfgFolder))
{
}

TimeService::~TimeService()
{
    // INVALID_HANDLE_VALUE makes the call wait until running callbacks have ended, so destroying
    // the service from inside a timer callback would deadlock.
    if (m_queue) DeleteTimerQueueEx(m_queue, INVALID_HANDLE_VALUE);
}

void TimeService::OnStart() { ReloadCalendars(); }

void TimeService::OnStop()
{
    // Works on a copy of the ids, because DeleteTimer erases from m_timerIds and would invalidate
    // an iterator running over it.
    std::set<std::wstring> ids;
    {
        Utility::LockT<Utility::RecMutex> lock(m_timerLock);
        ids = m_timerIds;
    }
    for (const std::wstring& id : ids) DeleteTimer(Json::Value(id));
}

// ---------------------------------------------------------------------------------------------
// Calendars, trading dates and sessions

void TimeService::ReloadCalendars()
{
    const std::wstring folder = m_cfgFolder.empty() ? GetCfgFolder() : m_cfgFolder;
    // The files are read into a new object outside the lock, so other threads go on using the old
    // calendar meanwhile. After the swap this pointer owns the old one, which is destroyed once
    // the lock has been released.
    auto calendar = std::make_unique<CWorkdayMgr>();
    calendar->Load(folder + L"/holidayX.ini", folder + L"/exwkdayx.ini", folder + L"/FridayEx.ini");
    {
        Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
        m_calendar.swap(calendar);
    }
    auto zones = std::make_unique<TimeZoneSvc>();
    zones->Load(folder + L"/daylight.ini");
    {
        Utility::LockT<Utility::RecMutex> lock(m_zoneLock);
        m_zones.swap(zones);
    }
}

// Call this with m_calendarLock held, and keep the lock as long as the reference is used:
// ReloadCalendars may otherwise destroy the calendar behind it.
const CWorkdayMgr& TimeService::Calendar() const
{
    static const CWorkdayMgr empty;
    return m_calendar ? *m_calendar : empty;
}

// Looked up afresh on each call, so callers with several questions keep the returned pointer to
// ask the same source throughout.
std::shared_ptr<QuoteDataSource> TimeService::QuoteData() { return m_quoteData ? m_quoteData() : nullptr; }

// Null stands for both a missing data service and a market without a record.
std::shared_ptr<MarketClock> TimeService::MarketOf(std::int32_t marketId)
{
    const auto source = QuoteData();
    return source ? source->GetMarketData(marketId) : nullptr;
}

std::wstring TimeService::CalendarKey(const STKPTR& stock)
{
    const auto market = MarketOf(stock.MarketID);
    return market ? market->Code : std::wstring();
}

// Goes from the instrument to its own market and group, and from there to the sessions. A missing
// service, instrument or group all end in nullopt, so a caller has one case to handle and can rely
// on sessions that are not empty.
std::optional<TradingSessions> TimeService::SessionsOf(const STKPTR& stock)
{
    const auto source = QuoteData();
    if (!source) return std::nullopt;
    const auto item = source->GetItemData(stock);
    if (!item || item->MarketID < 0) return std::nullopt;
    TradingSessions sessions = source->GetGroup(item->MarketID, item->GroupID);
    if (sessions.Empty()) return std::nullopt;
    return sessions;
}

// VirDate does the conversion; this gathers what it needs to know of the market. The end minutes
// are -1 when the market or instrument is unknown.
VirDate TimeService::ToTradingDayTime(const STKPTR& stock, const VirDate& dateTime)
{
    return dateTime.ToTradingDayTime(GetFridayExtension(stock), CrossesMidnight(stock), GetMarketEndMinutes(stock));
}

// The default date stands for the market's current time, converted to trading day time. A date the
// caller gives is used as it is, so it must already be in that form.
VirDate TimeService::DateTimeOrNow(const STKPTR& stock, const VirDate& dateTime)
{
    return dateTime == VirDate() ? ToTradingDayTime(stock, GetMarketTime(stock)) : dateTime;
}

bool TimeService::IsHolidayEx(const STKPTR& stock, std::int32_t fridayExtension, std::int32_t marketEndMinutes,
                              bool crossesMidnight, const VirDate& dateTime)
{
    const std::wstring key = CalendarKey(stock);
    const VirDate tradingTime = dateTime.ToTradingDayTime(fridayExtension, crossesMidnight, marketEndMinutes);
    // Both calendar calls run under one lock, so a reload cannot put the trading date and the
    // holiday test on different calendars.
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    const VirDate tradingDate = Calendar().NextTradingDate(key, crossesMidnight, tradingTime);
    return Calendar().IsHoliday(key, tradingDate, tradingTime);
}

bool TimeService::IsStockHoliday(const STKPTR& stock, const VirDate& dateTime)
{
    return IsHolidayEx(stock, GetFridayExtension(stock), GetMarketEndMinutes(stock), CrossesMidnight(stock), dateTime);
}

bool TimeService::IsExtraWorkday(const STKPTR& stock, const VirDate& date)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().IsExtraWorkday(key, date);
}

// Without the data service the market is missing, as for every other market question: a raise
// here would cross the caller's library and end the process.
bool TimeService::IsMarketWorkday(std::int32_t marketId, const VirDate& date)
{
    const auto market = MarketOf(marketId);
    if (!market) return false;
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().IsWorkday(market->Code, date);
}

// Unlike IsMarketWorkday, a missing market does not end the question here: the calendar is still
// asked, with an empty key.
bool TimeService::IsWorkday(const STKPTR& stock, const VirDate& date)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().IsWorkday(key, date);
}

// Unknown sessions count as not crossing midnight.
bool TimeService::CrossesMidnight(const STKPTR& stock)
{
    const auto sessions = SessionsOf(stock);
    return sessions && sessions->CrossesMidnight();
}

std::int32_t TimeService::GetFridayExtensionOfMarket(std::int32_t marketId)
{
    const auto market = MarketOf(marketId);
    if (!market) return 0;
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().GetFridayExtension(market->Code);
}

std::int32_t TimeService::GetFridayExtension(const STKPTR& stock)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().GetFridayExtension(key);
}

std::int32_t TimeService::GetTradingMinutes(const STKPTR& stock)
{
    const auto sessions = SessionsOf(stock);
    return sessions ? sessions->TradingMinutes() : 0;
}

// Uses the market of the instrument's record rather than the one in the STKPTR. -1 means unknown,
// which keeps it apart from 0, a day ending at midnight.
std::int32_t TimeService::GetMarketEndMinutes(const STKPTR& stock)
{
    const auto source = QuoteData();
    if (!source) return -1;
    const auto item = source->GetItemData(stock);
    if (!item || item->MarketID < 0) return -1;
    const auto market = source->GetMarketData(item->MarketID);
    if (!market) return -1;
    // 1500 becomes 0 + 15 * 60 = 900. Hours above 23 carry on past midnight: 2630 becomes 30 + 26
    // * 60 = 1590.
    return ClampToInt32(market->EndTime % 100 + static_cast<std::int64_t>(market->EndTime / 100) * 60);
}

VirDate TimeService::GetMarketTime(const STKPTR& stock)
{
    const auto market = MarketOf(stock.MarketID);
    if (!market) return {};
    VirDate time = market->MarketTime;
    if (market->Status == 2) {
        // Unsigned subtraction stays right when the tick counter wraps: stored at 4294967000 and
        // read at 704, it gives 1000 ms, so one second is added. Fractions of a second are
        // dropped.
        const DWORD elapsed = GetTickCount() - market->MarketTimeTicks;
        time.AddSeconds(static_cast<int>(elapsed / 1000));
    }
    return time;
}

VirDate TimeService::GetTradingDate(const STKPTR& stock, const VirDate& dateTime)
{
    const std::wstring key = CalendarKey(stock);
    // Resolved before the lock is taken, because it asks the quote data source.
    const bool crossesMidnight = CrossesMidnight(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return Calendar().NextTradingDate(key, crossesMidnight, dateTime);
}

VirDate TimeService::GetTradingDate(const STKPTR& stock, VirDate& dateTime)
{
    // The cast selects the const overload; without it this method would call itself without end.
    // The caller's date is not changed.
    return GetTradingDate(stock, static_cast<const VirDate&>(dateTime));
}

// Hands out the date stored in the market's record, whereas GetTradingDate works one out from the
// calendar.
VirDate TimeService::GetMarketDate(const STKPTR& stock)
{
    const auto market = MarketOf(stock.MarketID);
    return market ? market->MarketDate : VirDate();
}

VirDate TimeService::PrevWorkday(const STKPTR& stock, const VirDate& date)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    // The lock covers the whole walk, since the test reads the calendar for each day tried. The
    // given date itself is not a candidate, even when it is a workday.
    return StepToWorkday(date, false, [&](const VirDate& day) { return Calendar().IsWorkday(key, day); });
}

VirDate TimeService::NextWorkday(const STKPTR& stock, const VirDate& date)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    return StepToWorkday(date, true, [&](const VirDate& day) { return Calendar().IsWorkday(key, day); });
}

VirDate TimeService::GetLastTradingDate(const STKPTR& stock, bool option)
{
    const auto source = QuoteData();
    if (!source) return {};
    const auto item = source->GetItemData(stock);
    if (!item) return {};
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_calendarLock);
    // The contract month is read from the record's BRCode, while the rule is chosen by the market
    // in the STKPTR.
    return LastTradingDate(item->BRCode, stock.MarketID, option,
                           [&](const VirDate& day) { return Calendar().IsWorkday(key, day); });
}

bool TimeService::IsBeforeOpen(const STKPTR& stock, const VirDate& dateTime)
{
    const auto sessions = SessionsOf(stock);
    return sessions && sessions->IsBeforeOpen(DateTimeOrNow(stock, dateTime));
}

bool TimeService::IsInTradingHours(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly)
{
    const auto sessions = SessionsOf(stock);
    if (!sessions) return false;
    const VirDate time = DateTimeOrNow(stock, dateTime);
    // The workday test looks at the calendar day of the time as it stands, without asking for the
    // trading date as IsInSession does.
    if (workdayOnly && !IsWorkday(stock, time)) return false;
    return sessions->IsInTradingHours(time);
}

// Takes dateTime as given: the default date is not replaced by the market's current time here, as
// it is in the methods that take an instrument.
bool TimeService::IsMarketOpen(std::int32_t marketId, const VirDate& dateTime, bool workdayOnly)
{
    const auto source = QuoteData();
    if (!source) return false;
    if (workdayOnly && !IsMarketWorkday(marketId, dateTime)) return false;
    if (!source->GetMarketData(marketId)) return false;
    // One group in session is enough for the market to count as open.
    for (const std::int32_t groupId : source->GetGroupIDs(marketId))
        if (source->GetGroup(marketId, groupId).IsInSession(dateTime)) return true;
    return false;
}

bool TimeService::IsInSession(const STKPTR& stock, const VirDate& dateTime, bool workdayOnly)
{
    const auto sessions = SessionsOf(stock);
    if (!sessions) return false;
    // Here a date from the caller is converted to trading day time as well, not just the market's
    // current time as in DateTimeOrNow.
    const VirDate time = ToTradingDayTime(stock, dateTime == VirDate() ? GetMarketTime(stock) : dateTime);
    if (workdayOnly) {
        // Where sessions cross midnight, the trading date can differ from the calendar day of the
        // time, so the workday test is put to the trading date.
        const VirDate day = CrossesMidnight(stock) ? GetTradingDate(stock, time) : time;
        if (!IsWorkday(stock, day)) return false;
    }
    return sessions->IsInSession(time);
}

// ---------------------------------------------------------------------------------------------
// Day counts

std::int32_t TimeService::DaysBetween365(const VirDate& first, const VirDate& second)
{
    // The Platform qualifier is needed: inside the class the bare name finds this member, which
    // would call itself without end. The same holds for the two methods below and for ShiftHours.
    return Platform::DaysBetween365(first, second);
}

std::int32_t TimeService::DaysBetween(std::int32_t firstYYYYMMDD, std::int32_t secondYYYYMMDD)
{
    return Platform::DaysBetween(firstYYYYMMDD, secondYYYYMMDD);
}

std::int32_t TimeService::DaysBetweenDates(const VirDate& first, const VirDate& second)
{
    return Platform::DaysBetweenDates(first, second);
}

// ---------------------------------------------------------------------------------------------
// Time zones

VirDate TimeService::ApplyDaylight(const STKPTR& stock, const VirDate& dateTime, bool forward)
{
    const std::wstring key = CalendarKey(stock);
    Utility::LockT<Utility::RecMutex> lock(m_zoneLock);
    // The lock is kept until the rule has been applied, because a reload replaces the zones it was
    // found in. Without zones or a rule for the market the time passes through unchanged.
    const DaylightRule* rule = m_zones ? m_zones->FindRule(key) : nullptr;
    return rule ? rule->Apply(dateTime, forward) : dateTime;
}

VirDate TimeService::ConvertMarketTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t fromOffset,
                                       std::int32_t toOffset, bool daylightForward)
{
    if (toOffset == NoZone || fromOffset == NoZone) return dateTime;
    // The daylight rule sees the time as it was passed, before any hours are shifted. ToZoneTime
    // and FromZoneTime keep the same order.
    return ShiftHours(ApplyDaylight(stock, dateTime, daylightForward), fromOffset, toOffset);
}

VirDate TimeService::ShiftHours(const VirDate& dateTime, std::int32_t fromOffset, std::int32_t toOffset)
{
    Utility::LockT<Utility::RecMutex> lock(m_zoneLock);
    return Platform::ShiftHours(dateTime, fromOffset, toOffset);
}

// Shifts from offset 0 to the given one; FromZoneTime goes the opposite way. Neither derives the
// daylight direction from the shift, so the caller chooses it in both.
VirDate TimeService::ToZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset, bool daylightForward)
{
    if (offset == NoZone) return dateTime;
    return ShiftHours(ApplyDaylight(stock, dateTime, daylightForward), 0, offset);
}

VirDate TimeService::FromZoneTime(const STKPTR& stock, const VirDate& dateTime, std::int32_t offset,
                                  bool daylightForward)
{
    if (offset == NoZone) return dateTime;
    return ShiftHours(ApplyDaylight(stock, dateTime, daylightForward), offset, 0);
}

// ---------------------------------------------------------------------------------------------
// Minute positions

VirDate TimeService::GetTimeOfMinuteIndex(std::int32_t minuteIndex, const STKPTR& stock)
{
    // Without the data service the result is the empty date. With the service but no sessions it
    // is the current trading day with its time cleared.
    if (!QuoteData()) return {};
    VirDate tradingDay = ToTradingDayTime(stock, GetMarketTime(stock));
    tradingDay.ClearTime();
    const auto sessions = SessionsOf(stock);
    return sessions ? sessions->TimeOfMinuteIndex(minuteIndex, tradingDay) : tradingDay;
}

// Times are passed to the sessions unconverted, and -1 reports unknown sessions. The two methods
// below answer 0 in that case, so their callers cannot tell it from a real 0.
std::int32_t TimeService::GetMinuteIndex(const VirDate& dateTime, const STKPTR& stock)
{
    const auto sessions = SessionsOf(stock);
    return sessions ? sessions->MinuteIndex(dateTime) : -1;
}

std::int32_t TimeService::GetElapsedTradingSeconds(const VirDate& dateTime, const STKPTR& stock)
{
    const auto sessions = SessionsOf(stock);
    return sessions ? sessions->ElapsedTradingSeconds(dateTime) : 0;
}

std::int32_t TimeService::GetSecondsToClose(const VirDate& dateTime, const STKPTR& stock)
{
    const auto sessions = SessionsOf(stock);
    return sessions ? sessions->SecondsToClose(dateTime) : 0;
}

// ---------------------------------------------------------------------------------------------
// Timers

Json::Value TimeService::CreateTimer(const Json::Value& options)
{
    Utility::LockT<Utility::RecMutex> lock(m_timerLock);
    const auto container = GetContainer();
    // The empty text tells the caller that no timer was made; otherwise the timer is registered
    // but does not run until StartTimer is called.
    if (!container) return Json::Value(L"");
    Utility::Handle<VekoTimer> timer(new VekoTimer(JsonGetInt(options, L"DueTime", 0),
                                                   JsonGetInt(options, L"Period", 0),
                                                   JsonGetWString(options, L"TimerFuncDesc", L"")));
    const std::wstring id = timer->GetID();
    // The container's number for the id is kept because StartTimer gives it to the timer queue in
    // place of a pointer. OnTimerFired turns it back into the id and so does not touch a timer
    // that has since been deleted.
    timer->StringId = container->RegisterService(id, timer);
    m_timerIds.insert(id);
    return Json::Value(id);
}

// The container also holds other services, so the cast gives an empty handle for a name that
// belongs to something other than a timer.
Utility::Handle<VekoTimer> TimeService::FindTimer(const Json::Value& timerId)
{
    if (!timerId.isString()) return {};
    const auto container = GetContainer();
    if (!container) return {};
    return Utility::Handle<VekoTimer>::DynamicCast(container->GetService(timerId.asString()));
}

bool TimeService::StartTimer(const Json::Value& timerId)
{
    Utility::LockT<Utility::RecMutex> lock(m_timerLock);
    const auto timer = FindTimer(timerId);
    // A due time below 1 ms is refused, so a timer created without "DueTime" cannot be started.
    if (!timer || timer->DueTime < 1) return false;
    // A timer with a queue handle is not queued twice. The handle stays set after a one-shot timer
    // has fired, so one that is not deleted automatically needs StopTimer before it can start
    // again.
    if (timer->QueueTimer) return true;
    HANDLE queueTimer = nullptr;
    // A period of 0 makes the queue fire once; negative periods are treated the same way.
    const DWORD period = timer->Period > 0 ? static_cast<DWORD>(timer->Period) : 0;
    void* parameter = reinterpret_cast<void*>(static_cast<std::intptr_t>(timer->StringId));
    if (!CreateTimerQueueTimer(&queueTimer, m_queue, &TimeService::OnTimerFired, parameter,
                               static_cast<DWORD>(timer->DueTime), period, WT_EXECUTEDEFAULT))
        return false;
    // Stored while m_timerLock is still held, so a callback that fires at once and calls StopTimer
    // waits until it can find the handle.
    timer->QueueTimer = queueTimer;
    return true;
}

bool TimeService::StopTimer(const Json::Value& timerId)
{
    Utility::LockT<Utility::RecMutex> lock(m_timerLock);
    const auto timer = FindTimer(timerId);
    if (!timer || !timer->QueueTimer) return false;
    // Does not wait for a callback already running: it may be this timer's own.
    DeleteTimerQueueTimer(m_queue, timer->QueueTimer, nullptr);
    // Cleared so that StartTimer can queue the timer again and a second stop returns false.
    timer->QueueTimer = nullptr;
    return true;
}

// Only this service's own timers leave the container, whatever name the caller passes.
void TimeService::DeleteTimer(const Json::Value& timerId)
{
    // Stopping comes first because StopTimer finds the timer through the container; once
    // unregistered, its queue timer could no longer be cancelled.
    StopTimer(timerId);
    if (!timerId.isString()) return;
    const std::wstring id = timerId.asString();
    Utility::LockT<Utility::RecMutex> lock(m_timerLock);
    if (m_timerIds.erase(id) == 0) return;
    if (const auto container = GetContainer()) container->UnregisterService(id);
}

Json::Value TimeService::GetTimers()
{
    Utility::LockT<Utility::RecMutex> lock(m_timerLock);
    // Stays a null value, not an empty array, when there are no timers; the first append makes it
    // an array. GetSchedules behaves the same way.
    Json::Value ids;
    for (const std::wstring& id : m_timerIds) ids.append(Json::Value(id));
    return ids;
}

void TimeService::OnTimerFired(void* parameter, BOOLEAN fired)
{
    if (!fired) return;
    const auto container = GetContainer();
    if (!container) return;
    const std::wstring id = container->GetString(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(parameter)));
    // A timer deleted while its firing was queued has left the string table.
    if (id.empty()) return;
    // This handle keeps the timer object alive, so its TimerFuncDesc can still be read below after
    // the timer has been deleted.
    const auto timer = Utility::Handle<VekoTimer>::DynamicCast(container->GetService(id));
    if (timer && timer->Period == 0 && timer->AutoDelete) {
        // The callback has no object of its own, so it reaches the service by name and skips the
        // deletion when the service cannot be found.
        if (const auto service = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">()) {
            service->StopTimer(Json::Value(id));
            service->DeleteTimer(Json::Value(id));
        }
    }
    Json::Value message(Json::objectValue);
    message[L"TimerID"] = id;
    // The message carries the description just when there is one, so receivers must cope without
    // that member.
    if (timer && !timer->TimerFuncDesc.empty()) message[L"TimerFuncDesc"] = timer->TimerFuncDesc;
    PostJsonMsgMove(Interface::MsgTimerFired, std::move(message));
}

// ---------------------------------------------------------------------------------------------
// Schedules

Json::Value TimeService::AddSchedule(const Json::Value& options)
{
    // Adding is what creates the manager. The other schedule methods use Instance and do nothing,
    // or return a null value, while there is none.
    const std::shared_ptr<TimerMgr> manager = TimerMgr::InstanceOrCreate();
    // Today is taken from the manager's own clock, in microseconds, so that date and schedule
    // follow the same time.
    const std::tm today = LocalTime(FloorDiv(manager->NowMicros(), 1000000));
    // March 15, 2024 has tm_year 124 and tm_mon 2, which gives 20240000 + 300 + 15 = 20240315.
    const std::uint32_t date =
        static_cast<std::uint32_t>((today.tm_year + 1900) * 10000 + (today.tm_mon + 1) * 100 + today.tm_mday);

    int hour = 0;
    int minute = 0;
    int second = 0;
    ScanTimeOfDay(JsonGetWString(options, L"Time", L"00:00:00"), hour, minute, second);
    // "09:30:15" becomes 90000 + 3000 + 15 = 93015.
    const std::uint32_t time = static_cast<std::uint32_t>(hour * 10000 + minute * 100 + second);

    const std::wstring type = JsonGetWString(options, L"Type", L"");
    // The texts must match exactly; any other type gets interval 0, which GetSchedule later
    // reports as an empty type.
    const std::int32_t interval = type == L"Everyday" ? EverydayMs : type == L"Every Minute" ? EveryMinuteMs : 0;
    // Seconds become milliseconds, multiplied in 64 bits before clamping so that the product
    // cannot overflow.
    const std::int32_t deviation = ClampToInt32(static_cast<std::int64_t>(JsonGetInt(options, L"Deviation", 0)) * 1000);
    const std::int32_t repeat = JsonGetBool(options, L"Repeat", false) ? -1 : 0;

    const std::uint32_t id = manager->AddAbsolute(
        [](std::uint32_t fired) { PostJsonMsgMove(Interface::MsgScheduleFired, Json::Value(UnsignedText(fired))); },
        date, time, 0, interval, deviation, repeat, false);
    // Id 0 means nothing was added. The caller then receives "0", which the other methods read
    // back as the id no schedule has.
    if (id != 0) manager->Enable(id);
    return Json::Value(UnsignedText(id));
}

Json::Value TimeService::GetSchedule(const Json::Value& scheduleId)
{
    const auto manager = TimerMgr::Instance();
    ScheduleItem item;
    // An unknown id gives a null value, not an object with empty members.
    if (!manager || !manager->Get(ScheduleIdOf(scheduleId), item)) return {};
    const std::tm next = LocalTime(FloorDiv(item.Next, 1000000));
    Json::Value schedule(Json::objectValue);
    schedule[L"Type"] = item.Interval == EveryMinuteMs ? L"Every Minute" : item.Interval == EverydayMs ? L"Everyday" : L"";
    // The time reported is that of the next run in local time, computed from Next, and not the
    // text given to AddSchedule.
    schedule[L"Time"] = platform::FormatW(L"%02d:%02d:%02d", next.tm_hour, next.tm_min, next.tm_sec);
    // Turned back into the whole seconds that AddSchedule takes.
    schedule[L"Deviation"] = item.Deviation / 1000;
    schedule[L"Repeat"] = item.Repeat > 0 || item.Repeat == -1;
    schedule[L"Enabled"] = item.Enabled;
    return schedule;
}

void TimeService::StartSchedule(const Json::Value& scheduleId)
{
    if (const auto manager = TimerMgr::Instance()) manager->Enable(ScheduleIdOf(scheduleId));
}

void TimeService::StopSchedule(const Json::Value& scheduleId)
{
    if (const auto manager = TimerMgr::Instance()) manager->Disable(ScheduleIdOf(scheduleId), true);
}

void TimeService::RemoveSchedule(const Json::Value& scheduleId)
{
    if (const auto manager = TimerMgr::Instance()) manager->Remove(ScheduleIdOf(scheduleId));
}

Json::Value TimeService::GetSchedules()
{
    Json::Value ids;
    const auto manager = TimerMgr::Instance();
    if (!manager) return ids;
    std::vector<ScheduleItem> items;
    manager->List(items);
    // Ids go out as decimal texts, the form ScheduleIdOf requires when they come back.
    for (const ScheduleItem& item : items) ids.append(Json::Value(UnsignedText(item.Id)));
    return ids;
}

}  // namespace Veko::Platform
