// The update-check instructions on the real time service of a temporary installation, its
// timers driven by the virtual clock: the check timer's period, what each tick and each
// "CheckUpdate" starts (a recording UpdRunner in the installation's program folder), and how
// option changes re-arm or delete the timer. The management component's routing of the
// timer's ticks and of the option changes is played by the test (the component tests run the
// real one).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "InstructRecording.h"
#include "ManageInstallation.h"
#include "manage/instruct/UpdateMgrInstruct.h"
#include "platform/clock.h"
#include "platform/timer_queue.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace update_check_test {

using namespace managetest;
using Veko::Utility::Handle;
using zrmanage::UpdateMgrInstruct;
using Lines = std::vector<std::string>;

const testing::Environment* const installation = ManageInstallation::Register("manage_update");

constexpr std::uint64_t Minute = 60000;

class UpdateCheck : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(options && time && instructions);
        saved = options->GetOptions();
        log = ManageInstallation::Get().Root() / "updater.log";
        fs::remove(log);
        WriteRecordingProgram(ManageInstallation::Get().Root() / "bin" / "UpdRunner", log);
        // The installation's own timers (the server lists' refresh) would tick thousands of
        // times while the clock jumps by hours: they wait, on the real clock, until the test ends.
        otherTimers = time->GetTimers();
        for (const Json::Value& id : otherTimers) time->StopTimer(id);
        platform::UseVirtualClock(true, platform::NowMs());
        timersBefore = TimerCount();
    }
    void TearDown() override
    {
        if (provider) {
            provider->DisarmCheckTimer();
            instructions->UnregisterProvider(Handle<Veko::Interface::InstructProviderI>(provider), { { L"AutoUpdate", L"true" } });
        }
        EXPECT_EQ(TimerCount(), timersBefore) << "no timer left behind";
        messages->RemoveAllMsgs();
        platform::UseVirtualClock(false);
        for (const Json::Value& id : otherTimers) time->StartTimer(id);
        options->SetOptions(saved);
        fs::remove(ManageInstallation::Get().Root() / "bin" / "UpdRunner");
    }

    // The provider as the component makes it: constructed, registered, armed.
    void Start(const Json::Value& quote)
    {
        SetQuoteConfig(quote);
        provider = Handle<UpdateMgrInstruct>(new UpdateMgrInstruct());
        instructions->RegisterProvider(Handle<Veko::Interface::InstructProviderI>(provider), { { L"AutoUpdate", L"true" } });
        EXPECT_TRUE(provider->ArmCheckTimer());
    }

    void SetQuoteConfig(const Json::Value& quote) { managetest::SetQuoteConfig(*options, quote); }
    Json::Value Quote(const wchar_t* key) const { return options->GetOptions()[L"行情配置"][key]; }

    int TimerCount() const { return static_cast<int>(time->GetTimers().size()); }
    bool HasTimer(const Json::Value& id) const
    {
        const Json::Value timers = time->GetTimers();
        return std::find(timers.begin(), timers.end(), id) != timers.end();
    }

    // Moves the clock on and lets every due timer fire; once the held timer's `expected` ticks
    // came (or, expecting none, once what was posted meanwhile has arrived), hands the provider
    // what the component would. The held timer's ticks.
    int Advance(std::uint64_t ms, int expected)
    {
        platform::AdvanceVirtualClock(ms);
        platform::SettleTimers();
        const Json::Value held = provider->HeldTimerId();
        const auto isTick = [&](const MessageLog::Message& m) {
            return m.id == Veko::Interface::MsgTimerFired && m.payload.get(L"TimerID", Json::Value()) == held;
        };
        std::vector<MessageLog::Message> came;
        if (expected > 0) {
            came = messages->TakeWhen([&](const auto& all) { return std::count_if(all.begin(), all.end(), isTick) >= expected; });
        } else {
            messages->Settled();
            came = messages->TakeWhen([](const auto&) { return true; });
        }
        Forward(came);
        return static_cast<int>(std::count_if(came.begin(), came.end(), isTick));
    }
    void Forward(const std::vector<MessageLog::Message>& came)
    {
        for (const auto& message : came) {
            if (message.id == Veko::Interface::MsgGlobalOptionChanged) provider->ReloadOptions();
            else provider->OnTimer(message.payload.get(L"TimerID", Json::Value()));
        }
    }

    // The updater's starts: once `count` came, or all that came by the deadline.
    Lines Started(std::size_t count)
    {
        Lines lines = WaitForLines(log, count);
        fs::remove(log);
        return lines;
    }
    // Every start but a manual check's own, made after them.
    Lines StartedBeforeAManualCheck()
    {
        instructions->Execute(L"CheckUpdate", {}, {});
        return LinesBeforeMark(log, "[-ManualStartup]");
    }

    // The instruction, and the option change it announces handed to the provider.
    void Run(const std::wstring& name, const Veko::Interface::InstructParams& params = {})
    {
        EXPECT_TRUE(instructions->Execute(name, params, {}).isNull());
        if (name == L"CheckUpdate") return;
        Forward(messages->TakeWhen([](const auto& all) {
            return std::any_of(all.begin(), all.end(),
                               [](const auto& m) { return m.id == Veko::Interface::MsgGlobalOptionChanged; });
        }));
    }

    const Handle<Veko::Interface::GlobalOptionSvcI> options =
        Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    const Handle<Veko::Interface::TimeServiceI> time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const Handle<Veko::Interface::InstructSvcI> instructions =
        Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const Handle<MessageLog> messages { new MessageLog({ Veko::Interface::MsgTimerFired, Veko::Interface::MsgGlobalOptionChanged }) };
    Handle<UpdateMgrInstruct> provider;
    Json::Value saved;
    Json::Value otherTimers;
    fs::path log;
    int timersBefore { 0 };
};

TEST_F(UpdateCheck, ByDefaultOneTimerOfFifteenMinutesStartsTheTimedCheckAtEachTick)
{
    Start(Json::Value(Json::objectValue));
    EXPECT_EQ(provider->Interval(), 15);
    EXPECT_TRUE(provider->Enabled());
    const Json::Value id = provider->HeldTimerId();
    ASSERT_TRUE(id.isString());
    EXPECT_TRUE(HasTimer(id));
    EXPECT_EQ(TimerCount(), timersBefore + 1) << "the constructor's arming and the component's leave one timer";

    EXPECT_EQ(Advance(15 * Minute - 1, 0), 0);
    EXPECT_EQ(Advance(1, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));
    EXPECT_EQ(Advance(15 * Minute, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));
}

TEST_F(UpdateCheck, ANewIntervalReplacesTheTimerAndAppliesOnceCheckingIsOn)
{
    Start(Json::Value(Json::objectValue));
    const Json::Value first = provider->HeldTimerId();

    Run(L"SetAutoCheckUpdateTask", { { L"Interval", L"30" } });
    EXPECT_EQ(Quote(zrmanage::AutoUpdateIntervalKey), Json::Value(30));
    const Json::Value second = provider->HeldTimerId();
    EXPECT_NE(second, first);
    EXPECT_FALSE(HasTimer(first));
    EXPECT_TRUE(HasTimer(second));
    EXPECT_EQ(TimerCount(), timersBefore + 1) << "never two";
    EXPECT_EQ(Advance(30 * Minute - 1, 0), 0);
    EXPECT_EQ(Advance(1, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));

    // Switched off, the timer goes; a new interval meanwhile waits for checking to come back.
    Run(L"DisableAutoCheckUpdate");
    EXPECT_EQ(Quote(zrmanage::AutoUpdateKey), Json::Value(false));
    EXPECT_TRUE(provider->HeldTimerId().isNull());
    EXPECT_FALSE(HasTimer(second));
    Run(L"SetAutoCheckUpdateTask", { { L"Interval", L"45" } });
    EXPECT_TRUE(provider->HeldTimerId().isNull());
    EXPECT_EQ(TimerCount(), timersBefore);
    Run(L"EnableAutoCheckUpdate");
    EXPECT_EQ(Quote(zrmanage::AutoUpdateKey), Json::Value(true));
    EXPECT_EQ(TimerCount(), timersBefore + 1);
    EXPECT_EQ(Advance(45 * Minute - 1, 0), 0);
    EXPECT_EQ(Advance(1, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));
}

TEST_F(UpdateCheck, WithCheckingOffAtStartTheTimerTicksInVainUntilCheckingIsSwitchedOn)
{
    Json::Value off(Json::objectValue);
    off[zrmanage::AutoUpdateKey] = false;
    Start(off);
    EXPECT_FALSE(provider->Enabled());
    EXPECT_EQ(Advance(15 * Minute, 1), 1);
    EXPECT_TRUE(StartedBeforeAManualCheck().empty()) << "a tick while checking is off";

    Run(L"EnableAutoCheckUpdate");
    EXPECT_EQ(TimerCount(), timersBefore + 1);
    EXPECT_EQ(Advance(15 * Minute, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));

    // Ticks that are not the held timer's start nothing.
    for (const Json::Value& other : { Json::Value(L"Veko.Timer.Other"), Json::Value(), Json::Value(7) }) provider->OnTimer(other);
    EXPECT_TRUE(StartedBeforeAManualCheck().empty());
}

TEST_F(UpdateCheck, CheckUpdateStartsTheCheckItsModeAsksForWhileCheckingIsOn)
{
    Start(Json::Value(Json::objectValue));
    const struct {
        bool on;
        const wchar_t* mode;  // null: none given
        const char* argument;
    } cases[] = {
        { true, L"Timing", "[-TimingStartup]" },  { true, L"Startup", "[-AutoStartup]" },
        { true, nullptr, "[-ManualStartup]" },    { true, L"Manual", "[-ManualStartup]" },
        { true, L"timing", "[-ManualStartup]" },  { false, L"Timing", "[-ManualStartup]" },
        { false, L"Startup", "[-ManualStartup]" }, { false, nullptr, "[-ManualStartup]" },
    };
    for (const auto& c : cases) {
        Run(c.on ? L"EnableAutoCheckUpdate" : L"DisableAutoCheckUpdate");
        Veko::Interface::InstructParams params;
        if (c.mode) params[L"Mode"] = c.mode;
        Run(L"CheckUpdate", params);
        EXPECT_EQ(Started(1), (Lines { c.argument })) << c.on << " " << (c.mode ? platform::WideToUtf8(c.mode) : "none");
    }
}

TEST_F(UpdateCheck, IntervalsOutOfRangeMakeATimerThatNeverStartsOrTheLongestOne)
{
    Json::Value quote(Json::objectValue);
    quote[zrmanage::AutoUpdateIntervalKey] = -5;
    Start(quote);
    EXPECT_TRUE(HasTimer(provider->HeldTimerId())) << "made";
    EXPECT_EQ(Advance(24 * 60 * Minute, 0), 0) << "never started";

    Run(L"SetAutoCheckUpdateTask", { { L"Interval", L"0" } });
    EXPECT_TRUE(HasTimer(provider->HeldTimerId()));
    EXPECT_EQ(Advance(24 * 60 * Minute, 0), 0);

    // 99999999 minutes are far beyond a 32-bit count of milliseconds: the longest period instead.
    Run(L"SetAutoCheckUpdateTask", { { L"Interval", L"99999999" } });
    EXPECT_EQ(provider->Interval(), 99999999);
    EXPECT_EQ(Advance(2147483646, 0), 0);
    EXPECT_EQ(Advance(1, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));
    EXPECT_EQ(TimerCount(), timersBefore + 1);
}

TEST_F(UpdateCheck, WithoutTheTimeServiceNoTimerIsArmedAndConcurrentArmingsLeaveOne)
{
    Start(Json::Value(Json::objectValue));
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const Handle<Veko::Interface::ServiceInterfaceI> service = registry->GetAPI(L"Veko.Platform.Service.TimeSvc", 1);
    ASSERT_TRUE(service);
    registry->UnregisterAPI(service);
    const Json::Value held = provider->HeldTimerId();
    EXPECT_FALSE(provider->ArmCheckTimer());
    provider->DisarmCheckTimer();
    EXPECT_EQ(provider->HeldTimerId(), held) << "nothing to delete it with";
    registry->RegisterAPI(service);

    // The centres' workers, the container and the instruction thread all arm and reload.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if ((i + t) % 3 == 0) provider->ReloadOptions();
                else provider->ArmCheckTimer();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(TimerCount(), timersBefore + 1);
    EXPECT_TRUE(HasTimer(provider->HeldTimerId()));
    EXPECT_EQ(Advance(15 * Minute, 1), 1);
    EXPECT_EQ(Started(1), (Lines { "[-TimingStartup]" }));
}

}  // namespace update_check_test
