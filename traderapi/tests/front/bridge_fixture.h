// The bridge's connection against real fronts: the trade simulator's two fronts in process over
// the broker fixture's market, under the build tree's key pair, and a recording sink and Spi on
// an API object whose clock and start front the test sets.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TraderApiObject.h"
#include "broker_fixture.h"
#include "common/request_log.h"
#include "scripted_front.h"
#include "support/RecordingSpi.h"
#include "trade/front/trade_front.h"

namespace traderapitest {

using namespace std::chrono_literals;
using Veko::TraderApi::PayloadSink;
using Veko::TraderApi::TraderApiObject;

struct SinkCall {
    bool push { false };
    std::string text;
    bool lastFront { false };
};

// Records what the connection thread hands on; answers give `answerResult` (1: go on).
class RecordingSink : public PayloadSink {
public:
    std::atomic<int> answerResult { 1 };

    int OnAnswer(const char* payload, bool lastFront) override
    {
        Add({ false, payload, lastFront });
        return answerResult.load();
    }
    void OnPush(const char* record) override { Add({ true, record, false }); }

    std::vector<SinkCall> Calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds deadline = 10s)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [&] { return m_calls.size() >= count; });
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_calls.clear();
    }

private:
    void Add(SinkCall call)
    {
        {
            std::lock_guard guard(m_lock);
            m_calls.push_back(std::move(call));
        }
        m_changed.notify_all();
    }
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SinkCall> m_calls;
};

// The API object with its login replay seen: the replayed login arrives here, not at a front.
class BridgeApi : public TraderApiObject {
public:
    struct Login {
        std::string user;
        int requestId { 0 };
    };
    // False: logins go to the front as the library sends them.
    std::atomic<bool> interceptLogin { true };

    int ReqUserLogin(CThostFtdcReqUserLoginField* login, int requestId) override
    {
        if (!interceptLogin) return TraderApiObject::ReqUserLogin(login, requestId);
        {
            std::lock_guard guard(m_lock);
            m_logins.push_back({ login ? login->UserID : "", requestId });
        }
        return 0;
    }
    std::vector<Login> Logins() const
    {
        std::lock_guard guard(m_lock);
        return m_logins;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Login> m_logins;
};

struct ReleaseApi {
    void operator()(TraderApiObject* api) const { api->Release(); }
};
using ApiHandle = std::unique_ptr<BridgeApi, ReleaseApi>;

inline std::shared_ptr<const sim::trade::front::FrontPrivateKey> BuildTreeKey()
{
    static const auto key = sim::trade::front::FrontPrivateKey::Load(FRONT_TEST_KEY_PEM, nullptr);
    return key;
}

// A port on 127.0.0.1 that nothing listens on.
inline std::uint16_t ClosedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// True once `condition` holds, looked at every few milliseconds until the deadline.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = 10s)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline std::string Tcp(std::uint16_t port) { return "tcp://127.0.0.1:" + std::to_string(port); }

class BridgeTest : public sim::trade::testing::BrokerTest {
protected:
    void SetUp() override
    {
#if !VEKO_FRONT_TEST_KEY_MADE
        GTEST_SKIP() << "an operator's key is embedded: the build tree has no test pair";
#endif
        ASSERT_TRUE(BuildTreeKey());
        BrokerTest::SetUp();
        log = std::make_shared<sim::RequestLog>();
        sim::trade::front::FrontSettings settings;
        settings.segmentPauseMs = 5;
        fronts = std::make_unique<sim::trade::front::TradeFront>(broker, clock, BuildTreeKey(), log, settings);
        ASSERT_TRUE(fronts->Start({ 0, 0 }));
    }
    void TearDown() override
    {
        api.reset();
        fronts.reset();
        BrokerTest::TearDown();
    }

    std::uint16_t FrontPort(int front) const { return fronts->Ports().at(std::size_t(front) - 1); }
    std::string Control(const std::string& line) { return fronts->Control(line); }

    // An API object on `addresses`, starting at the front of index `start`, on the test's clock;
    // Init is the test's.
    BridgeApi& MakeApi(const std::vector<std::string>& addresses, int start = 0)
    {
        api.reset(new BridgeApi());
        for (std::string address : addresses) api->RegisterFront(address.data());
        api->RegisterSpi(&spi);
        api->SetPayloadSink(&sink);
        api->SetStartFrontDraw([start](int) { return start; });
        api->SetTickSource([this] { return ticks.load(); });
        return *api;
    }

    // The names of the Spi's calls so far, with disconnection reasons.
    std::vector<std::string> SpiNames() const
    {
        std::vector<std::string> names;
        for (const SpiCall& call : spi.Calls())
            names.push_back(call.name == "OnFrontDisconnected" ? call.name + " " + std::to_string(call.reason) : call.name);
        return names;
    }

    std::shared_ptr<sim::RequestLog> log;
    std::unique_ptr<sim::trade::front::TradeFront> fronts;
    RecordingSpi spi;
    RecordingSink sink;
    std::atomic<std::uint64_t> ticks { 1'000'000 };
    ApiHandle api;
};

}  // namespace traderapitest
