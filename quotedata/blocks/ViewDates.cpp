/*
 * Supplies the current date, writes dates as text and works out how many days old a date text is.
 * Today reads the local clock unless a test date is set, and a lock guards that date.
 */
#include "blocks/ViewDates.h"

#include <ctime>
#include <mutex>
#include <vector>

#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/util/TextSplit.h"

namespace Veko::ViewDates {
namespace {

std::mutex g_testDateLock;
std::optional<std::chrono::year_month_day> g_testDate;

}  // namespace

std::chrono::year_month_day Today()
{
    {
        std::lock_guard lock(g_testDateLock);
        if (g_testDate) return *g_testDate;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

// Passing nullopt returns Today to the clock.
void SetTodayForTesting(std::optional<std::chrono::year_month_day> date)
{
    std::lock_guard lock(g_testDateLock);
    g_testDate = date;
}

std::wstring Format(std::chrono::year_month_day date)
{
    return platform::FormatW(L"%4d-%02d-%02d", static_cast<int>(date.year()),
                             static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day())));
}

// Returns 0 for unreadable text as well as for today or a later date, so 0 does not prove the text
// was valid. Fields after the third are ignored.
int AgeInDays(const std::wstring& text, std::chrono::year_month_day today)
{
    std::vector<std::wstring> fields;
    if (!SplitText(text, L"-", fields, true) || fields.size() < 3) return 0;
    const int year = _wtoi(fields[0].c_str());
    const int month = _wtoi(fields[1].c_str());
    const int day = _wtoi(fields[2].c_str());
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    const std::chrono::year_month_day date(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day)));
    // Catches days that pass the range test but do not exist, such as 31 April.
    if (!date.ok() || date >= today) return 0;
    // Counting through sys_days handles month ends: 28 February to 2 March is 2 days, or 3 in a
    // leap year.
    return static_cast<int>((std::chrono::sys_days(today) - std::chrono::sys_days(date)).count());
}

}  // namespace Veko::ViewDates
