// The gateway with the staged trade-API stand-in (libVKTradeAPI_Sim.so), scripted and against
// the trade simulator on 127.0.0.1: what the library was asked, and answers that come back
// through StepApiCallback to the manager's sink and are read there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/GatewayStage.h"
#include "gateway/ScriptTradeAPI.h"
#include "gateway/TradeRequestDispatcher.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/module.h"
#include "sdk/json/reader.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "steptrade/step_script.h"

namespace stagedtrade_test {

using namespace std::chrono_literals;
using accounttest::GatewayStage;
using accounttest::RecordingLog;
using accounttest::SinkManager;
using Veko::Account::ScriptTradeAPI;
using Veko::Account::TradeApiOwnerI;
using Veko::Account::TradeRequestDispatcher;
using Veko::Utility::Handle;

constexpr const wchar_t* StandIn = L"VKTradeAPI_Sim.dll";

template <class F>
F ScriptEntry(const char* name)
{
    return reinterpret_cast<F>(::GetProcAddress(::GetModuleHandleW(StandIn), name));
}

// The account's side of the test: one trade-API user whose answers the sink reads into JSON.
class StagedTradeTest : public ::testing::Test, public TradeApiOwnerI {
protected:
    void SetUp() override
    {
        stage.Add(sink);
        stage.Add(log);
        api.Init(StandIn, L"");
        ASSERT_GT(api.GetUserHandle(), 0);
        sink->SetHandler([this](int user, int response) {
            const auto wrap = api.GetStepApiWrap();
            if (!wrap || user != api.GetUserHandle()) return -1;
            Json::Value answer;
            wrap->ReadResponse(response, answer);
            std::lock_guard guard(m_lock);
            answers.push_back(answer);
            return 0;
        });
    }
    void TearDown() override
    {
        api.Close();
        sink->SetHandler(nullptr);
    }
    ScriptTradeAPI& GetTradeApi() override { return api; }
    // A trade simulator with the account demo, its password s3cret.
    static std::vector<std::string> SimulatorArguments()
    {
        return { "trade", "--clock", "manual", "--account", "demo:s3cret" };
    }
    // Points the user at the started simulator and logs in (the login's answer is the first).
    void LogIn(simtest::SpawnedVksim& sim)
    {
        ASSERT_TRUE(sim.Started());
        const std::string ready = sim.ReadLine(10s);
        ASSERT_EQ(ready.rfind("READY trade ", 0), 0u) << ready;
        const std::string address = "127.0.0.1:" + ready.substr(12);
        api.SetAddress(L"TRADEIP", std::wstring(address.begin(), address.end()));
        const Json::Value login = api.SendRequest(ParseJsonText(LR"([null,{"249":"demo","58":"s3cret"}])"), 6011);
        ASSERT_EQ(login[L"1"], Json::Value(L"0"));
    }
    Json::Value Answer(std::size_t i)
    {
        std::lock_guard guard(m_lock);
        return i < answers.size() ? answers[i] : Json::Value();
    }

    GatewayStage stage;
    Handle<SinkManager> sink { new SinkManager };
    Handle<RecordingLog> log { new RecordingLog };
    ScriptTradeAPI api;
    std::mutex m_lock;
    std::vector<Json::Value> answers;
};

TEST_F(StagedTradeTest, TheScriptedStandInHoldsTheRequestAsTheUserSentIt)
{
    api.SetAddress(L"TRADEIP", L"script:");
    const Json::Value result = api.SendRequest(ParseJsonText(LR"([{"3":"x","52":"y"},{"63":"z","12":5}])"), 6012);
    EXPECT_EQ(result, ParseJsonText(LR"({"3":"6012","5":"1","1":"0"})"));
    const auto sent = ScriptEntry<decltype(&StepScript_Sent)>("StepScript_Sent");
    ASSERT_NE(sent, nullptr);
    EXPECT_STREQ(sent(api.GetUserHandle()), R"([[{"3":"6012","52":"y","6":"2","7":"2","5":"1"},{"63":"z"}]])");
}

TEST_F(StagedTradeTest, AScriptedAnswerReachesTheSinkOnceAndReadsAsJson)
{
    api.SetAddress(L"TRADEIP", L"script:");
    const auto deliver = ScriptEntry<decltype(&StepScript_Deliver)>("StepScript_Deliver");
    ASSERT_NE(deliver, nullptr);
    ASSERT_EQ(deliver(api.GetUserHandle(), R"([{"1":"0","3":"6012","5":"1"},{"93":"100.00","64":"螺纹钢"},{}])"), 0);
    ASSERT_EQ(sink->WaitFor(1), 1);
    EXPECT_EQ(Answer(0), ParseJsonText(LR"([{"1":"0","3":"6012","5":"1"},{"64":"螺纹钢","93":"100.00"},{}])"));
    ASSERT_EQ(deliver(api.GetUserHandle(), R"([{"3":"56005"}])"), 0);
    ASSERT_EQ(sink->WaitFor(2), 2);
    EXPECT_EQ(Answer(1), ParseJsonText(LR"([{"3":"56005"}])"));
}

// The stand-in's CloseUser waits for a running callback; that callback sends through the same
// user, as an account answering a login does. Close must not hold the user's lock meanwhile.
TEST_F(StagedTradeTest, ACloseWhileACallbackSendsThroughTheSameUserEndsAndTheSendFindsNoUser)
{
    api.SetAddress(L"TRADEIP", L"script:");
    const int user = api.GetUserHandle();
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    Json::Value sentMeanwhile;
    sink->SetHandler([&](int, int) {
        {
            std::lock_guard guard(lock);
            inside = true;
        }
        changed.notify_all();
        // Until the closing thread has begun (it empties the user first).
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (api.GetUserHandle() != 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        if (api.GetUserHandle() != 0) return -1;
        sentMeanwhile = api.SendRequest(Json::Value(), 6012);
        return 0;
    });
    const auto deliver = ScriptEntry<decltype(&StepScript_Deliver)>("StepScript_Deliver");
    ASSERT_EQ(deliver(user, R"([{"1":"0","3":"6011","5":"1"}])"), 0);
    {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 10s, [&] { return inside; }));
    }
    EXPECT_EQ(api.Close(), 1);
    EXPECT_EQ(sentMeanwhile, ParseJsonText(LR"({"3":"6012","1":"-8"})"));
    EXPECT_FALSE(api.GetStepApiWrap());
}

TEST_F(StagedTradeTest, ALoginAndAFundRefreshAgainstTheTradeSimulatorMatchItsBook)
{
    simtest::SpawnedVksim sim(SimulatorArguments());
    ASSERT_NO_FATAL_FAILURE(LogIn(sim));
    TradeRequestDispatcher dispatcher(*this);
    dispatcher.SetOptions(ParseJsonText(LR"({"MinQueryInterval": 50})"));
    const Json::Value fund = dispatcher.Request(6012, Json::Value());
    EXPECT_EQ(fund[L"Result"], Json::Value(0));
    EXPECT_EQ(fund[L"5"], Json::Value(L"2"));
    ASSERT_EQ(sink->WaitFor(2), 2);

    const Json::Value loggedIn = Answer(0);
    EXPECT_EQ(loggedIn[0u][L"3"], Json::Value(L"6011"));
    EXPECT_EQ(loggedIn[0u][L"1"], Json::Value(L"0"));
    const Json::Value answer = Answer(1);
    EXPECT_EQ(answer[0u][L"3"], Json::Value(L"6012"));
    EXPECT_EQ(answer[0u][L"5"], Json::Value(L"2"));
    ASSERT_EQ(answer.size(), 2u);

    // The simulator's own record of the account: every fund member it books, as answered.
    sim.Write("book demo\n");
    const std::string line = sim.ReadLine();
    Json::Value book;
    ASSERT_TRUE(Json::Reader().parseUtf8(line, book)) << line;
    const Json::Value& booked = book[L"fund"];
    ASSERT_TRUE(booked.isObject()) << line;
    for (const auto& field : booked.getMemberNames())
        EXPECT_EQ(answer[1u][field], booked[field]) << WideToUtf8(field);
    EXPECT_EQ(sim.ReadLine(), "DONE book demo");

    for (const auto& l : log->Lines())
        EXPECT_EQ(l.detail.find(L"s3cret"), std::wstring::npos);
}

// A paced account against the simulator: on the virtual clock the refreshes that wait go out
// in batches of SendSize once per interval, oldest first, and the ones a waiting refresh
// covered never reach the simulator.
TEST_F(StagedTradeTest, RefreshesThatWaitReachTheSimulatorInBatchesAndCoveredOnesNever)
{
    simtest::SpawnedVksim sim(SimulatorArguments());
    ASSERT_NO_FATAL_FAILURE(LogIn(sim));

    struct VirtualClock {
        VirtualClock() { platform::UseVirtualClock(true, 5'000'000); }
        ~VirtualClock() { platform::UseVirtualClock(false); }
    } clock;
    TradeRequestDispatcher dispatcher(*this);
    dispatcher.SetOptions(ParseJsonText(LR"({"MinQueryInterval": 50, "SendSize": 2})"));
    const Json::Value position = ParseJsonText(LR"([null,{"54":"SHFE","63":"rb2705"}])");
    const auto result = [&](int function, const Json::Value& data) {
        return dispatcher.Request(function, data)[L"Result"].asInt();
    };
    EXPECT_EQ(result(6012, Json::Value()), 0);
    EXPECT_EQ(result(6014, position), 1);
    EXPECT_EQ(result(6019, Json::Value()), 2);
    EXPECT_EQ(result(6014, position), -1);
    EXPECT_EQ(result(6040, Json::Value()), 3);
    EXPECT_EQ(result(6040, ParseJsonText(LR"([null,{"56":"other"}])")), -1);
    EXPECT_EQ(result(6012, Json::Value()), 4);

    const auto drain = [&] {
        const Json::Value batch = dispatcher.TakeBatch();
        for (Json::ArrayIndex i = 0; batch.isArray() && i < batch.size(); ++i)
            api.SendRequest(batch[i], _wtoi(batch[i][0u][L"3"].asCString()));
        return batch;
    };
    EXPECT_EQ(drain(), Json::Value(false));
    platform::AdvanceVirtualClock(50);
    EXPECT_EQ(drain().size(), 2u);
    EXPECT_EQ(drain(), Json::Value(false));
    platform::AdvanceVirtualClock(50);
    EXPECT_EQ(drain().size(), 2u);
    platform::AdvanceVirtualClock(50);
    EXPECT_EQ(drain(), Json::Value(true));

    // One more request sent straight after them: its answer comes last, so nothing else is on
    // its way.
    api.SendRequest(Json::Value(), 6040);
    ASSERT_EQ(sink->WaitFor(7), 7);
    std::vector<std::pair<int, std::wstring>> sent;
    for (std::size_t i = 0; i < 7; ++i) {
        const Json::Value header = Answer(i)[0u];
        EXPECT_EQ(header[L"1"], Json::Value(L"0")) << i;
        sent.emplace_back(_wtoi(header[L"5"].asCString()), header[L"3"].asString());
    }
    std::sort(sent.begin(), sent.end());
    std::vector<std::wstring> functions;
    for (const auto& [number, function] : sent) functions.push_back(function);
    EXPECT_EQ(functions, (std::vector<std::wstring> { L"6011", L"6012", L"6014", L"6019", L"6040", L"6012", L"6040" }));
    EXPECT_EQ(sink->Deliveries(), 7);
}

}  // namespace stagedtrade_test
