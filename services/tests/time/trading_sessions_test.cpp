/*
 * Checks how TradingSessions converts between clock times and counts of trading minutes, and how
 * it tells open, break and closed times apart. Sessions come as two parallel vectors, begins and
 * ends, in minutes after midnight. One constant two-session day serves as the common schedule; a
 * night schedule and unpaired vectors cover the edges.
 */
#include <gtest/gtest.h>

#include "time/TradingSessions.h"

using Veko::Platform::TradingSessions;
using Veko::Utility::VirDate;

namespace {

// 09:00 to 11:30 and 13:30 to 15:00, so 150 + 90 = 240 trading minutes.
const TradingSessions DaySessions { { 540, 810 }, { 690, 900 } };

VirDate At(int hour, int minute, int second = 0) { return VirDate(2024, 3, 4, hour, minute, second); }

}  // namespace

TEST(TradingSessions, MinuteIndexSkipsTheBreakAtItsMiddle)
{
    // The break's middle is 12:30: until then the index stays at 149, the first session's last
    // minute, and from then on it is 150. Times outside the day clamp to 0 and 240.
    struct Case {
        int hour, minute, index;
    } const cases[] = {
        { 8, 0, 0 },    { 9, 0, 0 },    { 11, 29, 149 }, { 11, 30, 149 }, { 12, 29, 149 },
        { 12, 30, 150 }, { 13, 30, 150 }, { 13, 31, 151 }, { 15, 0, 240 },  { 20, 0, 240 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaySessions.MinuteIndex(At(c.hour, c.minute)), c.index) << c.hour << ":" << c.minute;
}

TEST(TradingSessions, TimeOfMinuteIndexEndsSessionsAtTheirEnd)
{
    // Index 150 fits both 11:30 and 13:30; the earlier session's end is expected.
    struct Case {
        int index, hour, minute;
    } const cases[] = {
        { 0, 9, 0 }, { 150, 11, 30 }, { 151, 13, 31 }, { 240, 15, 0 }, { 999, 15, 0 }, { -5, 9, 0 },
    };
    for (const Case& c : cases) {
        const VirDate time = DaySessions.TimeOfMinuteIndex(c.index, VirDate(2024, 3, 4, 10, 11, 12));
        EXPECT_EQ(time, VirDate(2024, 3, 4, c.hour, c.minute, 0)) << c.index;
    }
}

TEST(TradingSessions, NightSessionsCountPastMidnight)
{
    // 21:00 to 26:30 and 33:00 to 39:00. Hours run on past 24, so 26:00 is 1560 - 1260 = 300.
    const TradingSessions night { { 1260, 1980 }, { 1590, 2340 } };
    EXPECT_EQ(night.MinuteIndex(At(26, 0)), 300);
    EXPECT_TRUE(night.CrossesMidnight());
    EXPECT_FALSE(DaySessions.CrossesMidnight());
    EXPECT_EQ(night.TimeOfMinuteIndex(330, VirDate(2024, 3, 4)), VirDate(2024, 3, 4, 26, 30, 0));
    EXPECT_EQ(night.TradingMinutes(), 690);
}

TEST(TradingSessions, SecondsElapsedAndToTheClose)
{
    EXPECT_EQ(DaySessions.ElapsedTradingSeconds(At(13, 31, 30)), 9090);
    EXPECT_EQ(DaySessions.ElapsedTradingSeconds(At(8, 0)), 0);
    EXPECT_EQ(DaySessions.ElapsedTradingSeconds(At(12, 0)), 9000);
    EXPECT_EQ(DaySessions.SecondsToClose(At(14, 59, 0)), 60);
    EXPECT_EQ(DaySessions.SecondsToClose(At(15, 0, 1)), 0);
}

TEST(TradingSessions, SessionTestsTellBreaksApart)
{
    EXPECT_TRUE(DaySessions.IsInTradingHours(At(12, 0)));
    EXPECT_FALSE(DaySessions.IsInSession(At(12, 0)));
    EXPECT_TRUE(DaySessions.IsInSession(At(13, 30)));
    EXPECT_FALSE(DaySessions.IsInSession(At(15, 0)));
    EXPECT_TRUE(DaySessions.IsBeforeOpen(At(8, 59)));
    EXPECT_FALSE(DaySessions.IsBeforeOpen(At(9, 0)));
}

TEST(TradingSessions, UnequalOrEmptyVectorsUseTheShorter)
{
    // The third begin has no end and is ignored, so 22:00 counts as after the 15:00 close.
    const TradingSessions uneven { { 540, 810, 1260 }, { 690, 900 } };
    EXPECT_EQ(uneven.TradingMinutes(), 240);
    EXPECT_EQ(uneven.MinuteIndex(At(22, 0)), 240);
    EXPECT_EQ(uneven.SecondsToClose(At(14, 0)), 3600);
    EXPECT_EQ(uneven.TimeOfMinuteIndex(240, VirDate(2024, 3, 4)), VirDate(2024, 3, 4, 15, 0, 0));
    EXPECT_FALSE(uneven.IsInSession(At(21, 30)));

    // Without one full pair there are no sessions, and even "before open" is false.
    const TradingSessions endsOnly { {}, { 690 } };
    EXPECT_TRUE(endsOnly.Empty());
    EXPECT_EQ(endsOnly.MinuteIndex(At(10, 0)), 0);
    EXPECT_EQ(endsOnly.SecondsToClose(At(10, 0)), 0);
    EXPECT_FALSE(endsOnly.IsInTradingHours(At(10, 0)));
    EXPECT_FALSE(endsOnly.IsBeforeOpen(At(1, 0)));
    EXPECT_EQ(endsOnly.TimeOfMinuteIndex(5, VirDate(2024, 3, 4, 9, 0, 0)), VirDate(2024, 3, 4));
}
