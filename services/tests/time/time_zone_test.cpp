/*
 * Checks hour shifts between offsets, the daylight rule on its own, and the loading and lookup of
 * rules from an ini file. The first two work on plain values, while the loading tests write a
 * scratch file and load it into a TimeZoneSvc.
 */
#include <gtest/gtest.h>

#include <random>

#include "TimeTestSupport.h"
#include "time/TimeZoneSvc.h"

using Veko::Platform::DaylightRule;
using Veko::Platform::ShiftHours;
using Veko::Platform::TimeZoneSvc;
using Veko::Utility::VirDate;

TEST(ShiftHours, CrossesAsManyDaysAsTheShiftTakes)
{
    // The difference of the offsets is added to the hour, and whole days are then carried. 47:05
    // plus 24 is 71:05, two days on at 23:05; 1:00 minus 50 is -49, three days back at 23:00. An
    // hour of 30 is carried even when the offsets are equal.
    struct Case {
        VirDate from;
        int fromOffset, toOffset;
        VirDate to;
    } const cases[] = {
        { VirDate(2024, 3, 10, 23, 30, 15), 8, 9, VirDate(2024, 3, 11, 0, 30, 15) },
        { VirDate(2024, 3, 1, 1, 0, 0), 0, -3, VirDate(2024, 2, 29, 22, 0, 0) },
        { VirDate(2024, 3, 10, 30, 0, 0), 8, 8, VirDate(2024, 3, 11, 6, 0, 0) },
        { VirDate(2024, 12, 31, 47, 5, 0), 0, 24, VirDate(2025, 1, 2, 23, 5, 0) },
        { VirDate(2024, 3, 10, 1, 0, 0), 10, -40, VirDate(2024, 3, 7, 23, 0, 0) },
        { VirDate(2024, 3, 10, 12, 0, 0), 0, 0, VirDate(2024, 3, 10, 12, 0, 0) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftHours(c.from, c.fromOffset, c.toOffset), c.to) << c.from.Hour << " " << c.fromOffset << "->"
                                                                       << c.toOffset;
}

TEST(DaylightRule, AppliesFromItsBeginUntilBeforeItsEndWithBias60Only)
{
    const DaylightRule rule { 20240310, 20241103, 60 };
    // True adds the hour and false takes it off, which may cross midnight. The begin day is inside
    // the range and the end day outside.
    EXPECT_EQ(rule.Apply(VirDate(2024, 3, 10, 8, 0, 0), true), VirDate(2024, 3, 10, 9, 0, 0));
    EXPECT_EQ(rule.Apply(VirDate(2024, 3, 10, 8, 0, 0), false), VirDate(2024, 3, 10, 7, 0, 0));
    EXPECT_EQ(rule.Apply(VirDate(2024, 3, 10, 0, 0, 0), false), VirDate(2024, 3, 9, 23, 0, 0));
    EXPECT_EQ(rule.Apply(VirDate(2024, 11, 3, 8, 0, 0), true), VirDate(2024, 11, 3, 8, 0, 0));
    EXPECT_EQ(rule.Apply(VirDate(2024, 3, 9, 8, 0, 0), true), VirDate(2024, 3, 9, 8, 0, 0));
    const DaylightRule negative { 20240310, 20241103, -60 };
    EXPECT_EQ(negative.Apply(VirDate(2024, 5, 1, 8, 0, 0), true), VirDate(2024, 5, 1, 8, 0, 0));
    // Hour 60 is out of range, so the date comes back untouched.
    const VirDate invalid(2024, 5, 1, 60, 0, 0);
    EXPECT_EQ(rule.Apply(invalid, true), invalid);
}

TEST(TimeZones, RulesAreFoundExactlyThenIgnoringCase)
{
    timetest::ScratchFolder folder;
    folder.Write(L"daylight.ini",
                 "[cme]\nbegin=20240310\nend=20241103\nbias=60\n[NYMEX]\nbegin=20240310\nend=20241103\n[x]\nbias=60\n");
    TimeZoneSvc zones;
    zones.Load(folder.File(L"daylight.ini"));
    // Stops the test on a null rule, since the next line reads through the pointer. Keys missing
    // from a section load as 0.
    ASSERT_NE(zones.FindRule(L"CME"), nullptr);
    EXPECT_EQ(zones.FindRule(L"CME")->Begin, 20240310);
    EXPECT_EQ(zones.FindRule(L"NYMEX")->Bias, 0);
    EXPECT_EQ(zones.FindRule(L"x")->Begin, 0);
    EXPECT_EQ(zones.FindRule(L"LME"), nullptr);
}

TEST(TimeZones, GarbageAndMissingFilesLoadEmptyOrHarmless)
{
    timetest::ScratchFolder folder;
    TimeZoneSvc zones;
    zones.Load(folder.File(L"missing.ini"));
    EXPECT_EQ(zones.FindRule(L"CME"), nullptr);

    // The fixed seed makes a failing round repeatable. The alphabet holds the brackets, digits and
    // key letters, so that some texts come close to real sections.
    std::mt19937 random(11);
    const std::string alphabet = "[]=\n-0123456789beginendbias";
    for (int round = 0; round < 100; ++round) {
        std::string text;
        for (int i = 0, n = static_cast<int>(random() % 200); i < n; ++i) text += alphabet[random() % alphabet.size()];
        folder.Write(L"daylight.ini", text);
        zones.Load(folder.File(L"daylight.ini"));
        // The result is ignored on purpose: the round passes if neither loading nor applying
        // crashes.
        if (const DaylightRule* rule = zones.FindRule(L"begin")) rule->Apply(VirDate(2024, 5, 1, 8, 0, 0), true);
    }
}
