// Two instances of a test strategy on the real strategy platform (its delegate and pool), each
// with a message proxy and timer set of its own: a message one proxy subscribed reaches only its
// instance's OnMsg, each set's timer message only its own strategy, and an instance's end takes
// its timers out of the time service.
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>

#include "PlugInStage.h"
#include "manage/strategy/StrategyManager.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/StrategyI.h"
#include "sdk/component/TimeServiceI.h"
#include "smartorder/StrategyMsgProxy.h"
#include "smartorder/TimerSet.h"

namespace smartordertest {

namespace {

using namespace Veko::AutoOrder;
using Veko::Strategy::StrategyManager;
using Veko::Strategy::TMsgParam;

// The first instance subscribes 58009101 and the second 58009102, so a message delivered to the
// wrong instance shows by its number.
constexpr std::uint32_t FirstOwnMsg = 58009101;

// What each instance heard: its id to the (message, timer id) pairs, in order.
class Heard {
public:
    // Called from OnMsg while the test may be waiting, so the list changes under the lock and each
    // entry wakes the waiter to test its condition again.
    void Add(const std::wstring& instance, std::uint32_t msg, const std::wstring& timer)
    {
        std::lock_guard lock(m_lock);
        m_heard[instance].emplace_back(msg, timer);
        m_changed.notify_all();
    }
    // Returns a copy, which the caller can read without the lock. An instance that heard nothing
    // gets an empty list.
    std::vector<std::pair<std::uint32_t, std::wstring>> Of(const std::wstring& instance)
    {
        std::lock_guard lock(m_lock);
        return m_heard[instance];
    }
    // Returns false if the condition does not hold within ten seconds. The condition runs with the
    // lock held and must read the map it is given; calling Of from inside it would lock the same
    // mutex twice.
    template <class Done>
    bool Wait(Done done)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, 10s, [&] { return done(m_heard); });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::wstring, std::vector<std::pair<std::uint32_t, std::wstring>>> m_heard;
};

// Subscribes its own message number (FirstOwnMsg + its index) and arms one timer on start.
class RoutedStrategy : public Veko::Strategy::StrategyI {
public:
    RoutedStrategy(Heard& heard, int index) : m_heard(heard), m_index(index) {}
    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }
    // Needs SetStrategyInst to have been called, since the id comes from the instance. The proxy
    // is made before the timer set, which is given a plain pointer to it.
    std::int32_t OnInitialize(const Json::Value&) override
    {
        m_id = m_instance->GetStgyInfo().StgyId;
        Json::Value user(Json::objectValue);
        user[L"StrategyID"] = m_id;
        user[L"Comment"] = L"Routed";
        m_proxy = std::make_unique<StrategyMsgProxy>(user);
        m_proxy->Init();
        m_timers = std::make_unique<TimerSet>(m_proxy.get());
        if (const auto proxy = m_proxy->GetMsgProxy()) proxy->AddMsg(FirstOwnMsg + m_index, Json::Value());
        return 0;
    }
    std::int32_t OnDestroy(const Json::Value&) override
    {
        // The timer set goes first, because it was given a pointer to the proxy and must not
        // outlive it.
        m_timers.reset();
        m_proxy.reset();
        return 0;
    }
    std::int32_t OnStart(const Json::Value&) override
    {
        Json::Value params(Json::objectValue);
        // One set of parameters serves two single-shot timers: the first is due almost at once,
        // the second long after the test has ended.
        params[L"Period"] = 0;
        params[L"DueTime"] = 20;
        timerId = m_timers->AddTimer(params);
        params[L"DueTime"] = 600000;
        laterId = m_timers->AddTimer(params);
        return 0;
    }
    std::int32_t OnStop(const Json::Value&) override { return 0; }
    std::int32_t OnMsg(const TMsgParam& message) override
    {
        // A message without a TimerID gives a null value here, so the instance's own message is
        // recorded with an empty timer id.
        const Json::Value& timer = message.data[L"TimerID"];
        m_heard.Add(m_id, static_cast<std::uint32_t>(message.type), timer.isString() ? timer.asString() : L"");
        return 0;
    }

    // The timer that fires at once, and one that waits.
    std::wstring timerId;
    std::wstring laterId;

private:
    // Held by reference, so the Heard object must outlive the strategies; the test declares it
    // before the factory.
    Heard& m_heard;
    int m_index;
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
    std::wstring m_id;
    std::unique_ptr<StrategyMsgProxy> m_proxy;
    std::unique_ptr<TimerSet> m_timers;
};

class RoutedFactory : public Veko::Strategy::StrategyFactoryI {
public:
    explicit RoutedFactory(Heard& heard) : m_heard(heard) {}
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        // The number of strategies made so far becomes the index: 0 for the first instance, 1 for
        // the second.
        auto strategy = std::make_shared<RoutedStrategy>(m_heard, static_cast<int>(made.size()));
        made.push_back(strategy);
        return strategy;
    }
    // Keeps the strategies reachable, so the test can read the timer ids they stored on start.
    std::vector<std::shared_ptr<RoutedStrategy>> made;

private:
    Heard& m_heard;
};

TEST(StrategyRouting, EachInstanceHearsItsOwnMessagesAndItsOwnTimers)
{
    PlugInStage stage("smartorder_routing");
    // Written before InitStrategyManager, with the name Routed that the factory and CreateInstance
    // also use. The stream is a temporary, so the file is closed by the end of the statement.
    std::ofstream(stage.installation.Root() / "Cfg" / "Strategy" / "stgyCfg.json", std::ios::trunc)
        << R"({"StgyGroupList": [{"GroupName": "测试", "StgyItems": [
              {"Name": "Routed", "Index": 1, "Type": 0, "FileType": 0, "FileName": ""}]}]})";
    Heard heard;
    auto factory = std::make_shared<RoutedFactory>(heard);
    const auto manager = StrategyManager::Instance();
    manager->RegisterStrategyFactory(L"Routed", factory);
    manager->InitStrategyManager();
    const std::wstring a = manager->CreateInstance(L"Routed", Json::Value());
    const std::wstring b = manager->CreateInstance(L"Routed", Json::Value());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(factory->made.size(), 2u);
    manager->StartInstance(a, Json::Value());
    manager->StartInstance(b, Json::Value());
    const std::wstring timerA = factory->made[0]->timerId, timerB = factory->made[1]->timerId;
    ASSERT_FALSE(timerA.empty());
    ASSERT_FALSE(timerB.empty());

    PostJsonMsg(FirstOwnMsg, Json::Value(Json::objectValue));
    PostJsonMsg(FirstOwnMsg + 1, Json::Value(Json::objectValue));
    // Each instance should hear two things, its own message and its first timer. The map is read
    // through the argument, as the lock is held.
    ASSERT_TRUE(heard.Wait([&](auto& all) { return all[a].size() >= 2 && all[b].size() >= 2; }))
        << heard.Of(a).size() << " " << heard.Of(b).size();
    using Heards = std::vector<std::pair<std::uint32_t, std::wstring>>;
    // The posted message and the timer may arrive in either order, so both sides are sorted before
    // the comparison.
    auto sorted = [](Heards h) {
        std::sort(h.begin(), h.end());
        return h;
    };
    EXPECT_EQ(sorted(heard.Of(a)), sorted(Heards { { FirstOwnMsg, L"" }, { Veko::Interface::MsgTimerFired, timerA } }));
    EXPECT_EQ(sorted(heard.Of(b)), sorted(Heards { { FirstOwnMsg + 1, L"" }, { Veko::Interface::MsgTimerFired, timerB } }));

    // The ids are copied while both instances are running, so that they can still be looked up
    // after the instances have gone.
    const std::wstring laterA = factory->made[0]->laterId, laterB = factory->made[1]->laterId;
    EXPECT_TRUE(TimeServiceHolds(laterA));
    manager->StopInstance(a, Json::Value());
    manager->RemoveInstance(a);
    // Polled, since the timer need not be gone by the time RemoveInstance returns.
    EXPECT_TRUE(WaitFor([&] { return !TimeServiceHolds(laterA); })) << "the instance's end took its timer";
    EXPECT_TRUE(TimeServiceHolds(laterB));
    // Instance b was neither stopped nor removed, so releasing the manager alone must end it and
    // take its timer.
    Veko::Strategy::ReleaseStrategyManager();
    EXPECT_FALSE(TimeServiceHolds(laterB));
}

}  // namespace

}  // namespace smartordertest
