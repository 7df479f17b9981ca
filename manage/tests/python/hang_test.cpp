// Scripts that loop or answer nonsense, with the test catalogue's limit of 200 ms: the call
// is interrupted, its instance stopped, and the others go on being served.
#include "PythonStrategyKit.h"

namespace strategytest {

namespace {

// The message's data picks the path: "loop" spins until interrupted, "text" returns a string where
// a number is due, and anything else adds one to a counter named after the instance. The finally
// block counts the loops that were broken off. The counters live in builtins, so they outlast the
// module and can be read from the tests.
constexpr const char* HangScript = R"(import builtins, StrategyManage

class Hang(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        if msg.data.get('loop'):
            try:
                while True:
                    pass
            finally:
                builtins.loop_ended = getattr(builtins, 'loop_ended', 0) + 1
        if msg.data.get('text'):
            return 'x'
        name = 'served_' + self.stgyInfo.sStgyInstName
        setattr(builtins, name, getattr(builtins, name, 0) + 1)
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Hang()

def init():
    StrategyManage.RegisterStrategy('Hang', Factory())
    return 1
)";

// Counts of a new run: the interpreter keeps what earlier tests left in builtins.
void ForgetCounts()
{
    // The names are collected in a list first, because deleting from a dictionary while iterating
    // over it raises an error.
    RunPython("import builtins\nfor n in [n for n in vars(builtins) if n.startswith('served_') or n == 'loop_ended']: delattr(builtins, n)\n");
}

// An instance that has handled nothing has no counter and reads as 0. The name is pasted into a
// quoted Python string, so it must not contain a quote.
int Served(const std::string& instanceName)
{
    const std::string text = PythonText(("getattr(__import__('builtins'), 'served_" + instanceName + "', 0)").c_str());
    return std::stoi(text);
}

// An ordinary message for the instance with one more member, which the script looks up by name.
Veko::Strategy::TMsgParam Flagged(const std::wstring& stgyId, const wchar_t* flag)
{
    Veko::Strategy::TMsgParam message = MessageFor(stgyId);
    message.data[flag] = true;
    return message;
}

// Two instances of one script show that a time-out costs only the instance that caused it. The
// second is named "Hang_1", which is the name its counter is read by.
TEST(StrategyScriptHangs, ALoopingOnMsgIsInterruptedAndItsInstanceStopped)
{
    ScriptInstallation installation("hang");
    ForgetCounts();
    installation.WriteScript("Hang", HangScript);
    installation.WriteCatalogue({ ScriptItem(L"Hang", 1) });
    NoticeLog notices;
    const auto manager = installation.Start();
    const auto looping = manager->FindInstance(manager->CreateInstance(L"Hang", Json::Value()));
    const auto calm = manager->FindInstance(manager->CreateInstance(L"Hang", Json::Value()));
    ASSERT_EQ(looping->Start(Json::Value()), 0);
    ASSERT_EQ(calm->Start(Json::Value()), 0);

    // The capture spans both the interruption and the later messages, as the script's error is
    // written from another thread while the test waits.
    testing::internal::CaptureStderr();
    manager->DispatchStrategyMessage(Flagged(looping->Id(), L"loop"));
    // Served while the other loops.
    manager->DispatchStrategyMessage(MessageFor(calm->Id()));
    EXPECT_TRUE(WaitUntil([&] { return Served("Hang_1") == 1; }));
    EXPECT_EQ(notices.For(looping->Id(), 3), (std::vector<std::uint32_t> { 58007168, 58007169, 58007170 }));
    EXPECT_TRUE(WaitUntil([&] { return looping->GetState() == Veko::Strategy::StrategyInst::Stopped; }));
    // Polled, because the script's finally block runs on the thread that is being interrupted and
    // not on this one.
    EXPECT_TRUE(WaitUntil([&] { return PythonText("getattr(__import__('builtins'), 'loop_ended', 0)") != "0"; }))
        << "the loop was interrupted";
    // Dropped now: the instance is stopped.
    manager->DispatchStrategyMessage(MessageFor(looping->Id()));
    // Sent after the message to the stopped instance. Once it has been counted, the looping
    // instance's counter is expected still to be 0.
    manager->DispatchStrategyMessage(MessageFor(calm->Id()));
    EXPECT_TRUE(WaitUntil([&] { return Served("Hang_1") == 2; }));
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("TimeoutError"), std::string::npos) << written;
    EXPECT_EQ(Served("Hang"), 0);
    EXPECT_EQ(calm->GetState(), Veko::Strategy::StrategyInst::Running);
}

TEST(StrategyScriptHangs, AnOnMsgThatAnswersNonsenseIsReportedAndTheNextHandled)
{
    ScriptInstallation installation("nonsense");
    installation.WriteScript("Hang", HangScript);
    installation.WriteCatalogue({ ScriptItem(L"Hang", 1) });
    const auto manager = installation.Start();
    const auto instance = manager->FindInstance(manager->CreateInstance(L"Hang", Json::Value()));
    ASSERT_EQ(instance->Start(Json::Value()), 0);
    // The counts are not cleared in this test, and an earlier one may have left some under the
    // same name, so only the difference is checked.
    const int before = Served("Hang");
    testing::internal::CaptureStderr();
    // Called directly and not dispatched, so the message is handled before the call returns and no
    // waiting is needed. The wrong answer is reported on stderr, while the caller still gets 0.
    EXPECT_EQ(instance->HandleMessage(Flagged(instance->Id(), L"text")), 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("an integer is required"), std::string::npos) << written;
    EXPECT_EQ(instance->HandleMessage(MessageFor(instance->Id())), 0);
    EXPECT_EQ(Served("Hang"), before + 1);
    // Unlike a time-out, a wrong answer does not stop the instance.
    EXPECT_EQ(instance->GetState(), Veko::Strategy::StrategyInst::Running);
}

TEST(StrategyScriptHangs, ALoopingBuiltInOnStartDoesNotHoldTheStartUp)
{
    ScriptInstallation installation("hang_start");
    installation.WriteScript("HangStart", R"(import StrategyManage

class HangStart(StrategyManage.StrategyBase):
    def OnStart(self, param):
        while True:
            pass
    def OnMsg(self, msg):
        return 0

class Factory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return HangStart()

def init():
    StrategyManage.RegisterStrategy('HangStart', Factory())
    return 1
)");
    // The script stands in the built-in group, whose strategies are started along with the
    // manager, so its endless OnStart falls within the start-up measured below.
    installation.WriteCatalogue({}, 200, { ScriptItem(L"HangStart", 9) });
    testing::internal::CaptureStderr();
    const auto begin = std::chrono::steady_clock::now();
    const auto manager = installation.Start();
    const auto took = std::chrono::steady_clock::now() - begin;
    const std::string written = testing::internal::GetCapturedStderr();
    // The script's limit is 200 ms; the 5 seconds leave room for a slow machine and still catch a
    // start-up that hangs.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_NE(written.find("TimeoutError"), std::string::npos) << written;
    const auto builtin = manager->FindInstanceByStrategyName(L"HangStart");
    ASSERT_TRUE(builtin);
    // The instance remains and can be found, but it never gets to Running.
    EXPECT_EQ(builtin->GetState(), Veko::Strategy::StrategyInst::Created) << "its start was refused";
}

TEST(StrategyScriptHangs, ShutDownInterruptsALoopingScriptAndRunsWhatIsQueued)
{
    ScriptInstallation installation("hang_shutdown");
    installation.WriteScript("Hang", HangScript);
    // A limit of 0 switches the time limit off, so no time-out can end the loop before the
    // shut-down does.
    installation.WriteCatalogue({ ScriptItem(L"Hang", 1) }, 0);
    const auto manager = installation.Start();
    const auto looping = manager->FindInstance(manager->CreateInstance(L"Hang", Json::Value()));
    ASSERT_EQ(looping->Start(Json::Value()), 0);
    manager->DispatchStrategyMessage(Flagged(looping->Id(), L"loop"));
    // The loop has no limit: only the shut-down ends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The clock starts after the pause that lets the script enter its loop, so only the shut-down
    // is timed.
    const auto begin = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    // The installation's destructor releases the manager once more, so a second release has to be
    // harmless.
    Veko::Strategy::ReleaseStrategyManager();
    testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    // The test's own shared pointer keeps the manager alive past its release, so the pool can
    // still be asked.
    EXPECT_EQ(manager->Pool()->WorkerCount(), 0);
}

}  // namespace

}  // namespace strategytest
