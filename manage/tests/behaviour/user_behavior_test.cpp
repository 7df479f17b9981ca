// The user-behaviour records: counts, texts up to the limit, value sets and timings, through the
// registered service and from many threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "manage/behaviour/UserBehaviorRecorder.h"
#include "manage/behaviour/UserBehaviorSvc.h"
#include "sdk/core/Handle.h"

namespace {

using zrmanage::UserBehaviorRecorder;
using Texts = std::vector<std::wstring>;

TEST(UserBehaviorRecorder, LargeEventIdsAreCountedAndListedOnceEachUpToTheLimit)
{
    UserBehaviorRecorder recorder;
    recorder.CountEvent(218);
    recorder.CountEvent(218);
    EXPECT_EQ(recorder.EventCount(218), 2);
    EXPECT_EQ(recorder.Texts(24), Texts { L"218" });

    recorder.CountEvent(600);
    recorder.CountEvent(50);
    EXPECT_EQ(recorder.EventCount(600), 1);
    EXPECT_EQ(recorder.EventCount(50), 1);
    EXPECT_EQ(recorder.Texts(25), Texts { L"600" });
    EXPECT_EQ(recorder.Texts(24), Texts { L"218" }) << "50 is not listed";

    // Eleven ids of 51-499 in all keep ten; a higher limit lets the next ones in.
    for (int id = 300; id < 310; ++id) recorder.CountEvent(id);
    EXPECT_EQ(recorder.Texts(24).size(), 10u);
    EXPECT_EQ(recorder.Texts(24).back(), L"308");
    EXPECT_EQ(recorder.EventCount(309), 1) << "counted though not listed";
    recorder.SetLimit(20);
    recorder.CountEvent(400);
    EXPECT_EQ(recorder.Texts(24).back(), L"400");
}

TEST(UserBehaviorRecorder, TextsKeepDuplicatesOnlyWhenAllowedAndValuesAreASet)
{
    const struct {
        bool allowDuplicates;
        std::size_t kept;
    } cases[] = { { true, 3u }, { false, 1u } };
    for (const auto& c : cases) {
        UserBehaviorRecorder recorder;
        for (int i = 0; i < 3; ++i) recorder.RecordText(7, L"a", c.allowDuplicates);
        EXPECT_EQ(recorder.Texts(7), Texts(c.kept, L"a")) << c.allowDuplicates;
    }

    UserBehaviorRecorder recorder;
    recorder.RecordValue(17, L"v");
    recorder.RecordValue(17, L"v");
    recorder.RecordValue(17, L"w");
    EXPECT_EQ(recorder.Values(17), (std::set<std::wstring> { L"v", L"w" }));
    recorder.CountText(3, L"x");
    recorder.CountText(3, L"x");
    EXPECT_EQ(recorder.TextCount(3, L"x"), 2);
    recorder.SetProperty(9, L"one");
    recorder.SetProperty(9, L"two");
    EXPECT_EQ(recorder.Property(9), L"two");

    // A limit of 0 or below still keeps the first text of an id.
    recorder.SetLimit(-1);
    recorder.RecordText(8, L"first", true);
    recorder.RecordText(8, L"second", true);
    EXPECT_EQ(recorder.Texts(8), Texts { L"first" });
}

TEST(UserBehaviorRecorder, TimingsMeasureFromTheLastStartToTheFirstStop)
{
    std::int32_t now = 1000;
    UserBehaviorRecorder recorder([&] { return now; });
    UserBehaviorRecorder::Timing timing;

    recorder.RecordFirstTime(18, L"x", true);
    EXPECT_FALSE(recorder.FindTiming(18, L"x", timing)) << "a stop before any start does nothing";

    recorder.RecordFirstTime(18, L"x", false);
    now += 3;
    recorder.RecordFirstTime(18, L"x", true);
    ASSERT_TRUE(recorder.FindTiming(18, L"x", timing));
    EXPECT_EQ(timing.elapsed, 3);
    EXPECT_EQ(timing.start, 0);

    now += 10;
    recorder.RecordFirstTime(18, L"x", true);
    ASSERT_TRUE(recorder.FindTiming(18, L"x", timing));
    EXPECT_EQ(timing.elapsed, 3) << "a second stop leaves the time as it was";

    recorder.RecordFirstTime(18, L"x", false);
    now += 1;
    recorder.RecordFirstTime(18, L"x", false);
    now += 2;
    recorder.RecordFirstTime(18, L"x", true);
    ASSERT_TRUE(recorder.FindTiming(18, L"x", timing));
    EXPECT_EQ(timing.elapsed, 2) << "measured from the last start";
}

TEST(UserBehaviorRecorder, CountsFromEightThreadsAtOnceAreExact)
{
    UserBehaviorRecorder recorder;
    constexpr int perThread = 100000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                recorder.CountEvent(100);
                recorder.CountEvent(1000 + t);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(recorder.EventCount(100), 8 * perThread);
    for (int t = 0; t < 8; ++t) EXPECT_EQ(recorder.EventCount(1000 + t), perThread);
    EXPECT_EQ(recorder.Texts(24), Texts { L"100" });
    EXPECT_EQ(recorder.Texts(25).size(), 8u);
}

TEST(UserBehaviorSvc, ServesTheProcesssRecorderUnderItsName)
{
    const Veko::Utility::Handle<Veko::Service::UserBehaviorSvc> service(new Veko::Service::UserBehaviorSvc());
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.UserBehavior.1");
    EXPECT_EQ(service->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"用户行为管理" } }));
    service->OnStop();
    const std::int32_t before = UserBehaviorRecorder::Instance().EventCount(7001);
    service->CountEvent(7001);
    service->OnAppExit();
    EXPECT_EQ(UserBehaviorRecorder::Instance().EventCount(7001), before + 1);
    service->RecordText(7002, L"t", true);
    EXPECT_EQ(UserBehaviorRecorder::Instance().Texts(7002).back(), L"t");
}

}  // namespace
