// The wall clock's local date and time in Windows' shape, apart from the virtual clock.
#include <gtest/gtest.h>

#include <time.h>

#include "platform/clock.h"

namespace {

TEST(LocalTime, GivesTheLocalCalendarFieldsOfNowAndIgnoresTheVirtualClock)
{
    platform::UseVirtualClock(true, 0);
    platform::AdvanceVirtualClock(86'400'000);
    SYSTEMTIME got;
    // time() reads a coarse clock that may still show the last second: read the fine one.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t before = now.tv_sec;
    GetLocalTime(&got);
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t after = now.tv_sec;
    platform::UseVirtualClock(false);

    // One of the two seconds around the call, field by field.
    bool matched = false;
    for (const time_t second : { before, after }) {
        tm local {};
        ::localtime_r(&second, &local);
        matched = matched || (got.wYear == local.tm_year + 1900 && got.wMonth == local.tm_mon + 1 &&
                              got.wDay == local.tm_mday && got.wDayOfWeek == local.tm_wday &&
                              got.wHour == local.tm_hour && got.wMinute == local.tm_min && got.wSecond == local.tm_sec);
    }
    EXPECT_TRUE(matched) << got.wYear << "-" << got.wMonth << "-" << got.wDay << " " << got.wHour << ":" << got.wMinute
                         << ":" << got.wSecond;
    EXPECT_LT(got.wMilliseconds, 1000);
    GetLocalTime(nullptr);
}

}  // namespace
