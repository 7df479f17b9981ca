#include "tools/tradelog/TradeLogTime.h"

#include <chrono>
#include <mutex>

#include "sdk/util/TextFormat.h"

namespace zrtools {

namespace {

constexpr std::int64_t ShiftMilliseconds = 8 * 3600 * 1000;

std::mutex g_clockLock;
TradeLogClock g_clock;

struct LogMoment {
    int year, month, day, hour, minute, second, millisecond;
};

// The civil date of a day count since 1970-01-01 (proleptic Gregorian).
LogMoment Broken(std::int64_t utcMilliseconds)
{
    const std::int64_t local = utcMilliseconds + ShiftMilliseconds;
    std::int64_t days = local / 86400000;
    std::int64_t rest = local % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    const std::chrono::year_month_day date { std::chrono::sys_days(std::chrono::days(days)) };
    LogMoment moment {};
    moment.year = static_cast<int>(date.year());
    moment.month = static_cast<int>(static_cast<unsigned>(date.month()));
    moment.day = static_cast<int>(static_cast<unsigned>(date.day()));
    moment.hour = static_cast<int>(rest / 3600000);
    moment.minute = static_cast<int>(rest / 60000 % 60);
    moment.second = static_cast<int>(rest / 1000 % 60);
    moment.millisecond = static_cast<int>(rest % 1000);
    return moment;
}

}  // namespace

std::int64_t TradeLogNow()
{
    {
        std::lock_guard guard(g_clockLock);
        if (g_clock) return g_clock();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetTradeLogClockForTesting(TradeLogClock clock)
{
    std::lock_guard guard(g_clockLock);
    g_clock = std::move(clock);
}

std::wstring FormatLogTimeAt(std::int64_t utcMilliseconds)
{
    const LogMoment m = Broken(utcMilliseconds);
    return FormatText(L"%4d-%02d-%02d %02d:%02d:%02d.%03d", m.year, m.month, m.day, m.hour, m.minute, m.second,
                      m.millisecond);
}

std::wstring FormatLogDateAt(std::int64_t utcMilliseconds)
{
    const LogMoment m = Broken(utcMilliseconds);
    return FormatText(L"%4d-%02d-%02d", m.year, m.month, m.day);
}

std::wstring FormatLogTime() { return FormatLogTimeAt(TradeLogNow()); }
std::wstring FormatLogDate() { return FormatLogDateAt(TradeLogNow()); }

bool IsLogDateText(const std::wstring& date)
{
    if (date.size() != 10 || date[4] != L'-' || date[7] != L'-') return false;
    for (std::size_t i = 0; i < date.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (date[i] < L'0' || date[i] > L'9') return false;
    }
    return true;
}

}  // namespace zrtools
