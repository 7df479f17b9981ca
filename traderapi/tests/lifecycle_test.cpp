#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "TraderApiObject.h"
#include "support/RecordingSpi.h"

namespace {

using namespace Veko::TraderApi;
using namespace std::chrono_literals;
using traderapitest::RecordingSpi;
using traderapitest::SpiCall;

// Set once the object's destructor ran, with the thread it ran on.
class Freed {
public:
    void Set()
    {
        {
            std::lock_guard guard(m_lock);
            m_done = true;
            m_thread = std::this_thread::get_id();
        }
        m_changed.notify_all();
    }
    bool Done() const
    {
        std::lock_guard guard(m_lock);
        return m_done;
    }
    bool WaitFor(std::chrono::milliseconds deadline)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, deadline, [this] { return m_done; });
    }
    std::thread::id Thread() const
    {
        std::lock_guard guard(m_lock);
        return m_thread;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done { false };
    std::thread::id m_thread;
};

class ObservedApi : public TraderApiObject {
public:
    explicit ObservedApi(std::shared_ptr<Freed> freed) : m_freed(std::move(freed)) {}

protected:
    ~ObservedApi() override { m_freed->Set(); }

private:
    std::shared_ptr<Freed> m_freed;
};

// A gate a callback waits at until the test opens it.
class Gate {
public:
    void Open()
    {
        {
            std::lock_guard guard(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void Pass()
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open { false };
};

TEST(ApiLifecycle, ReleaseJoinsBothThreadsAndFreesTheObject)
{
    auto freed = std::make_shared<Freed>();
    auto* api = new ObservedApi(freed);
    RecordingSpi spi;
    api->RegisterSpi(&spi);
    std::string front = "tcp://127.0.0.1:9";
    api->RegisterFront(front.data());
    api->Init();
    CThostFtdcQryInvestorField query {};
    api->ReqQryInvestor(&query, 1);
    ASSERT_TRUE(spi.WaitForCalls(1));
    api->Release();
    // Freed before Release returned, by the host's own thread: both threads were joined.
    EXPECT_TRUE(freed->Done());
    EXPECT_EQ(freed->Thread(), std::this_thread::get_id());
}

TEST(ApiLifecycle, ReleaseWithoutInitFreesAtOnce)
{
    auto freed = std::make_shared<Freed>();
    auto* api = new ObservedApi(freed);
    CThostFtdcQryInvestorField query {};
    // Queued and never answered: freed with the object.
    api->ReqQryInvestor(&query, 1);
    api->Release();
    EXPECT_TRUE(freed->Done());
}

struct BlockedCase {
    const char* name;
    std::chrono::milliseconds wait;
};

class BlockedCallback : public testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedCallback, ReleaseGivesUpAndTheLastThreadFreesTheObject)
{
    auto freed = std::make_shared<Freed>();
    auto* api = new ObservedApi(freed);
    if (GetParam().wait != kReleaseWait) api->SetReleaseWait(GetParam().wait);
    RecordingSpi spi;
    Gate gate;
    spi.onCall = [&](const SpiCall& call) {
        if (call.requestId == 1) gate.Pass();
    };
    api->RegisterSpi(&spi);
    // Both in the thread's first batch.
    CThostFtdcQryInvestorField query {};
    api->ReqQryInvestor(&query, 1);
    api->ReqQryInvestor(&query, 2);
    api->Init();
    ASSERT_TRUE(spi.WaitForCalls(1));

    const auto start = std::chrono::steady_clock::now();
    api->Release();
    EXPECT_GE(std::chrono::steady_clock::now() - start, GetParam().wait);
    EXPECT_FALSE(freed->Done());

    // The callback returns: the thread answers the rest of its batch, ends, and frees the object.
    gate.Open();
    ASSERT_TRUE(freed->WaitFor(10s));
    EXPECT_NE(freed->Thread(), std::this_thread::get_id());
    const auto calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].requestId, 2);
}

INSTANTIATE_TEST_SUITE_P(Waits, BlockedCallback, testing::Values(
    BlockedCase { "Short", 300ms },
    BlockedCase { "Default", kReleaseWait }),
    [](const testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

TEST(ApiLifecycle, ReleaseFromACallbackFreesOnceTheCallbackReturns)
{
    auto freed = std::make_shared<Freed>();
    auto* api = new ObservedApi(freed);
    RecordingSpi spi;
    std::promise<bool> releasedInCallback;
    spi.onCall = [&](const SpiCall&) {
        api->Release();
        releasedInCallback.set_value(!freed->Done());
    };
    api->RegisterSpi(&spi);
    api->Init();
    CThostFtdcQryInvestorField query {};
    api->ReqQryInvestor(&query, 1);
    auto released = releasedInCallback.get_future();
    ASSERT_EQ(released.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(released.get());
    ASSERT_TRUE(freed->WaitFor(10s));
}

TEST(ApiLifecycle, JoinReturnsOnceAnotherThreadReleases)
{
    auto freed = std::make_shared<Freed>();
    auto* api = new ObservedApi(freed);
    api->Init();
    std::promise<int> joined;
    std::thread host([&] { joined.set_value(api->Join()); });
    auto result = joined.get_future();
    EXPECT_EQ(result.wait_for(100ms), std::future_status::timeout);
    api->Release();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    host.join();
    ASSERT_TRUE(freed->WaitFor(10s));
}

TEST(ApiLifecycle, JoinWithoutInitReturnsAtOnce)
{
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("flow/path/ignored");
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->Join(), 0);
    api->Release();
}

TEST(ApiObject, PublishedBasics)
{
    static_assert(!std::is_copy_constructible_v<CThostFtdcTraderApi> && !std::is_copy_assignable_v<CThostFtdcTraderApi>);
    static_assert(!std::is_copy_constructible_v<TraderApiObject> && !std::is_copy_assignable_v<TraderApiObject>);
    EXPECT_STREQ(CThostFtdcTraderApi::GetApiVersion(), "v6.6.2_P11_SM_20230713 14:52:04");
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->GetSMCertAddr(), nullptr);
    EXPECT_STREQ(api->GetTradingDay(), "");
    api->RegisterFensUserInfo(nullptr);
    EXPECT_EQ(api->SubmitUserSystemInfo(nullptr), 0);
    EXPECT_EQ(api->ReqUserAuthMethod(nullptr, 1), 0);
    EXPECT_EQ(api->ReqGenUserCaptcha(nullptr, 1), 0);
    EXPECT_EQ(api->ReqGenUserText(nullptr, 1), 0);
    EXPECT_EQ(api->ReqUserLoginWithCaptcha(nullptr, 1), 0);
    EXPECT_EQ(api->ReqUserLoginWithText(nullptr, 1), 0);
    EXPECT_EQ(api->ReqUserLoginWithOTP(nullptr, 1), 0);
    EXPECT_EQ(api->ReqUserLoginSM(nullptr, 1), 0);
    // Not connected to a front.
    CThostFtdcReqUserLoginField login {};
    EXPECT_EQ(api->ReqUserLogin(&login, 1), -1);
    CThostFtdcInputOrderField order {};
    EXPECT_EQ(api->ReqOrderInsert(&order, 2), -1);
    CThostFtdcQryTradingAccountField account {};
    EXPECT_EQ(api->ReqQryTradingAccount(&account, 3), -1);
    api->Release();
}

TEST(ApiObject, TopicsAreKept)
{
    auto* api = new TraderApiObject();
    EXPECT_EQ(api->PrivateResume(), THOST_TERT_RESTART);
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_RESUME);
    EXPECT_EQ(api->PrivateResume(), THOST_TERT_QUICK);
    EXPECT_EQ(api->PublicResume(), THOST_TERT_RESUME);
    api->Release();
}

TEST(ApiObject, TradingDayOfTheLastLoginAnswer)
{
    auto* api = new TraderApiObject();
    EXPECT_STREQ(api->GetTradingDay(), "");
    LoginTexts texts;
    std::strcpy(texts.TradingDay, "20240315");
    api->SetLoginTexts(texts);
    EXPECT_STREQ(api->GetTradingDay(), "20240315");
    api->Release();
}

CThostFtdcUserSystemInfoField SystemInfo(int length)
{
    CThostFtdcUserSystemInfoField info {};
    info.ClientSystemInfoLen = length;
    for (int i = 0; i < THOST_FTDC_SYSTEM_INFO_SIZE; ++i) info.ClientSystemInfo[i] = static_cast<char>(i * 7);
    std::strcpy(info.ClientPublicIP, "\t 203.0.113.7  ");
    std::strcpy(info.ClientAppID, (" " + std::string(40, 'a')).c_str());
    return info;
}

class RelayedInformation : public testing::TestWithParam<int> {};

TEST_P(RelayedInformation, LengthOutsideTheBlockStoresNothing)
{
    auto* api = new TraderApiObject();
    auto kept = SystemInfo(10);
    ASSERT_EQ(api->RegisterUserSystemInfo(&kept), 0);
    ASSERT_EQ(api->RelaySystemInfoLength(), 10);

    auto info = SystemInfo(GetParam());
    EXPECT_EQ(api->RegisterUserSystemInfo(&info), 0);
    EXPECT_EQ(api->RelaySystemInfoLength(), 0);
    EXPECT_STREQ(api->RelayPublicIP(), "");
    EXPECT_STREQ(api->AppID(), "");
    api->Release();
}

INSTANTIATE_TEST_SUITE_P(Lengths, RelayedInformation, testing::Values(0, 274, -1));

TEST(RelayedInformationKept, BytesAndTrimmedTexts)
{
    auto* api = new TraderApiObject();
    for (int length : { 1, 273 }) {
        auto info = SystemInfo(length);
        EXPECT_EQ(api->RegisterUserSystemInfo(&info), 0);
        EXPECT_EQ(api->RelaySystemInfoLength(), length);
        EXPECT_EQ(std::memcmp(api->RelaySystemInfo(), info.ClientSystemInfo, static_cast<std::size_t>(length)), 0);
        EXPECT_STREQ(api->RelayPublicIP(), "203.0.113.7");
        // The first 32 bytes, trimmed.
        EXPECT_EQ(std::string(api->AppID()), std::string(31, 'a'));
    }
    EXPECT_EQ(api->RegisterUserSystemInfo(nullptr), 0);
    EXPECT_EQ(api->RelaySystemInfoLength(), 0);

    // Authentication forgets the relay and keeps its own application id.
    auto info = SystemInfo(5);
    api->RegisterUserSystemInfo(&info);
    CThostFtdcReqAuthenticateField request {};
    std::strcpy(request.AppID, "app");
    EXPECT_EQ(api->ReqAuthenticate(&request, 1), 0);
    EXPECT_EQ(api->RelaySystemInfoLength(), 0);
    EXPECT_STREQ(api->RelayPublicIP(), "");
    EXPECT_STREQ(api->AppID(), "app");
    api->Release();
}

TEST(PendingLogin, CopiedInAndOutWholeWithItsRequestId)
{
    auto* api = new TraderApiObject();
    CThostFtdcReqUserLoginField login {};
    std::strcpy(login.BrokerID, "4040");
    std::strcpy(login.UserID, "880001");
    std::strcpy(login.Password, "secret");
    api->SetLoginField(login, 42);
    CThostFtdcReqUserLoginField saved {};
    api->GetLoginField(&saved);
    EXPECT_EQ(TraderApiObject::LoginFieldRequestId(saved), 42);
    EXPECT_STREQ(saved.UserID, "880001");
    EXPECT_STREQ(saved.Password, "secret");
    api->ZeroLoginField();
    api->GetLoginField(&saved);
    const CThostFtdcReqUserLoginField zero {};
    EXPECT_EQ(std::memcmp(&saved, &zero, sizeof(zero)), 0);
    api->GetLoginField(nullptr);
    api->Release();
}

TEST(PendingLogin, ReaderNeverSeesAHalfWrittenRecord)
{
    auto* api = new TraderApiObject();
    std::atomic<bool> done { false };
    std::thread writer([&] {
        CThostFtdcReqUserLoginField login {};
        for (int round = 0; round < 2000; ++round) {
            const char fill = static_cast<char>('a' + round % 26);
            std::memset(login.UserID, fill, sizeof(login.UserID) - 1);
            std::memset(login.Password, fill, sizeof(login.Password) - 1);
            api->SetLoginField(login, round);
            if (round % 3 == 0) api->ZeroLoginField();
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        CThostFtdcReqUserLoginField saved {};
        api->GetLoginField(&saved);
        if (saved.UserID[0] != saved.Password[0] || saved.UserID[0] != saved.Password[THOST_FTDC_TEXT_SIZE - 2]) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    api->Release();
}

}  // namespace
