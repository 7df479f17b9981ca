// The staged management component's instructions, loaded by the kernel's container beside the
// staged platform services: both providers in the real instruction service until the component
// stops, and the update check's timer on the real time service, armed at the start or, when the
// time service comes later, once it is registered; its ticks and the option changes reach the
// provider through the component. The updater is a recording stand-in in the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "InstructRecording.h"
#include "ManageInstallation.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/TimeServiceI.h"

namespace instruct_component_test {

using namespace managetest;
using Veko::Utility::Handle;
using Timers = std::set<std::wstring>;

constexpr const wchar_t* TimeServiceName = L"Veko.Platform.Service.TimeSvc";

const wchar_t* const InstructionNames[] = {
    L"Beep",           L"CallEXE",      L"CallSystemCalculator", L"ChangeStock",     L"NextStock",
    L"PrevStock",      L"ChangeTimeZone", L"ZoomIn",             L"ZoomOut",         L"RefreshData",
    L"ClearData",      L"MakeCrash",    L"BeginTimeRecord",      L"EndTimeRecord",   L"SaveTimeRecord",
    L"CheckUpdate",    L"EnableAutoCheckUpdate", L"DisableAutoCheckUpdate", L"SetAutoCheckUpdateTask",
};

// Counts the high-performance centre's registrations of one service; a burst of sentinels
// tells when what was posted before them has come.
class RegistrationLog : public Veko::Kernel::MsgHandler {
public:
    static constexpr std::uint32_t Sentinel = 20001 + 7770000;

    explicit RegistrationLog(std::wstring name) : m_name(std::move(name))
    {
        AddHPMsg(Veko::Interface::MsgApiRegistered);
        AddHPMsg(Sentinel);
    }
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        if (msgId == Sentinel) ++m_sentinels;
        else if (data && static_cast<const Veko::Interface::ApiMsgRecord*>(data)->name == m_name) ++m_registrations;
        m_arrived.notify_all();
    }
    // Once `count` registrations came, and then a burst of sentinels.
    void Settled(int count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait_for(lock, 10s, [&] { return m_registrations >= count; });
        const int expected = m_sentinels + 20;
        lock.unlock();
        for (int i = 0; i < 20; ++i) PostHPMsg(Sentinel, nullptr, nullptr, {});
        lock.lock();
        m_arrived.wait_for(lock, 10s, [&] { return m_sentinels >= expected; });
    }

private:
    const std::wstring m_name;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    int m_registrations { 0 };
    int m_sentinels { 0 };
};

// A service that only has a name, to be registered.
class NamedService : public Veko::Kernel::ServiceInterface {
public:
    NamedService() : ServiceInterface(L"Veko.Platform.Service.NotTheTimeSvc", 1) {}
};

class ManageInstructions : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry);
        time = Handle<Veko::Interface::TimeServiceI>::DynamicCast(registry->GetAPI(TimeServiceName, 1));
        instructions = Handle<Veko::Interface::InstructSvcI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.InstructSvc", 1));
        options = Handle<Veko::Interface::GlobalOptionSvcI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.GlobalOptionSvc", 1));
        ASSERT_TRUE(time && instructions && options);
        saved = options->GetOptions();
        log = ManageInstallation::Get().Root() / "updater.log";
        fs::remove(log);
        WriteRecordingProgram(ManageInstallation::Get().Root() / "bin" / "UpdRunner", log);
        before = TimerIds();
    }
    void TearDown() override
    {
        if (!registry->GetAPI(TimeServiceName, 1)) registry->RegisterAPI(time);
        options->SetOptions(saved);
        fs::remove(ManageInstallation::Get().Root() / "bin" / "UpdRunner");
    }

    Timers TimerIds() const
    {
        Timers ids;
        for (const Json::Value& id : time->GetTimers()) ids.insert(id.asString());
        return ids;
    }
    // The timers made since the test began, once `done` says so (or at the deadline).
    template <class Done>
    Timers NewTimersWhen(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            Timers made;
            for (const std::wstring& id : TimerIds())
                if (!before.count(id)) made.insert(id);
            if (done(made) || std::chrono::steady_clock::now() > until) return made;
            std::this_thread::sleep_for(2ms);
        }
    }
    std::vector<std::wstring> Indexed()
    {
        instructions->ReloadInstructs({});
        std::vector<std::wstring> found;
        for (const wchar_t* name : InstructionNames)
            if (instructions->HasInstruct(name)) found.push_back(name);
        return found;
    }

    Veko::Kernel::Container& container = ManageInstallation::Get().Container();
    const Handle<Veko::Interface::APIMgrI> registry = GetAPIMgr();
    Handle<Veko::Interface::TimeServiceI> time;
    Handle<Veko::Interface::InstructSvcI> instructions;
    Handle<Veko::Interface::GlobalOptionSvcI> options;
    Json::Value saved;
    fs::path log;
    Timers before;
};

TEST_F(ManageInstructions, BothProvidersServeAndTheTimerTicksThroughTheComponentUntilItStops)
{
    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
    EXPECT_EQ(Indexed().size(), std::size(InstructionNames));
    const auto list = instructions->GetInstructList();
    ASSERT_TRUE(list);
    for (const auto& record : *list) {
        if (record.at(L"Instruct") == L"ClearData") { EXPECT_EQ(record.at(L"Name"), L"清除数据"); }
        if (record.at(L"Instruct") == L"SetAutoCheckUpdateTask") { EXPECT_EQ(record.at(L"Searchable"), L"false"); }
    }

    // One timer, armed at the start; its tick comes to the provider through the component.
    const Timers armed = NewTimersWhen([](const Timers& made) { return !made.empty(); });
    ASSERT_EQ(armed.size(), 1u);
    Json::Value tick(Json::objectValue);
    tick[L"TimerID"] = *armed.begin();
    PostJsonMsg(Veko::Interface::MsgTimerFired, tick);
    EXPECT_EQ(WaitForLines(log, 1), (std::vector<std::string> { "[-TimingStartup]" }));

    // A new interval: the option change reaches the provider, which replaces its timer.
    instructions->Execute(L"SetAutoCheckUpdateTask", { { L"Interval", L"30" } }, {});
    const Timers replaced = NewTimersWhen([&](const Timers& made) { return made.size() == 1 && made != armed; });
    EXPECT_EQ(replaced.size(), 1u);
    EXPECT_NE(replaced, armed);

    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
    EXPECT_EQ(TimerIds(), before) << "the timer goes with the component";
    EXPECT_TRUE(Indexed().empty());
}

TEST_F(ManageInstructions, ATimeServiceRegisteredAfterTheStartArmsTheTimerOnce)
{
    registry->UnregisterAPI(time);
    ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
    EXPECT_EQ(TimerIds(), before) << "nothing to arm it with yet";
    EXPECT_EQ(Indexed().size(), std::size(InstructionNames));

    // The notice of an earlier registration, come after the service went again: nothing to
    // arm with, and the component goes on listening.
    Veko::Interface::ApiMsgRecord late { TimeServiceName, 1 };
    GetHPMsgCenter()->Send(Veko::Interface::MsgApiRegistered, &late, {}, nullptr);
    EXPECT_EQ(TimerIds(), before);

    const Handle<RegistrationLog> registrations(new RegistrationLog(TimeServiceName));
    registry->RegisterAPI(time);
    const Timers armed = NewTimersWhen([](const Timers& made) { return !made.empty(); });
    EXPECT_EQ(armed.size(), 1u);

    // Announced again, and another service announced: the component no longer listens.
    registry->UnregisterAPI(time);
    registry->RegisterAPI(time);
    const Handle<NamedService> other(new NamedService);
    registry->RegisterAPI(other);
    registrations->Settled(2);
    EXPECT_EQ(NewTimersWhen([](const Timers&) { return true; }), armed);
    registry->UnregisterAPI(other);
    registrations->RemoveAllMsgs();

    ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
    EXPECT_EQ(TimerIds(), before);
}

}  // namespace instruct_component_test
