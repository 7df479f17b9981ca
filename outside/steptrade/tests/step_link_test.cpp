// The staged trade-API stand-in against `vksim trade` on 127.0.0.1: requests numbered per user,
// answers on the user's thread as the simulator sent them, and one 57003 for every link that is
// refused, dropped or sent a frame it cannot read.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "step_binding.h"

namespace steptrade::testing {
namespace {

using namespace std::chrono_literals;

class StepLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Api().bound, 39);
        Api().StepApi_Init();
        Callbacks::Instance().Clear();
        Callbacks::Instance().Register();
        sim = std::make_unique<simtest::SpawnedVksim>(
            std::vector<std::string> { "trade", "--clock", "manual", "--account", "demo:demo", "--account", "ana:pw" });
        ASSERT_TRUE(sim->Started());
        const std::string ready = sim->ReadLine(10s);
        ASSERT_EQ(ready.rfind("READY trade ", 0), 0u) << ready;
        address = "127.0.0.1:" + ready.substr(12);
    }
    void TearDown() override
    {
        for (int u : users)
            Api().StepApi_CloseUser(u);
        Callbacks::Instance().Clear();
        Api().StepApi_Release();
    }
    int Connected()
    {
        const int u = Api().StepApi_CreateUser();
        users.push_back(u);
        Api().StepApi_SetAddr(u, address.c_str());
        return u;
    }
    std::string Control(const std::string& line)
    {
        sim->Write(line + "\n");
        return sim->ReadLine();
    }
    // The deliveries of `user` that report its link (57003).
    std::size_t LinkReports(int user, std::size_t atLeast)
    {
        std::size_t reports = 0;
        for (const auto& d : Callbacks::Instance().Wait(user, atLeast))
            reports += Value(d.set.header, "3") == "57003";
        return reports;
    }

    std::unique_ptr<simtest::SpawnedVksim> sim;
    std::string address;
    std::vector<int> users;
};

TEST_F(StepLinkTest, TwoRequestsAreNumberedAndTheirAnswersComeOnAnotherThreadAsSent)
{
    const int u = Connected();
    const Sent login = SendRequest(u, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
    const Sent fund = SendRequest(u, 6012, {}, {});
    EXPECT_EQ(login.result, 0);
    EXPECT_EQ(login.number, 1);
    EXPECT_EQ(login.code, 0);
    EXPECT_EQ(fund.number, 2);
    const auto got = Callbacks::Instance().Wait(u, 2);
    ASSERT_EQ(got.size(), 2u);
    for (const auto& d : got)
        EXPECT_NE(d.thread, std::this_thread::get_id());
    // The header and the record as the simulator wrote them, field by field in its order.
    EXPECT_EQ(got[0].set.header,
              (Fields { { "1", "0" }, { "2", "" }, { "3", "6011" }, { "5", "1" }, { "6", "1" }, { "7", "1" } }));
    ASSERT_EQ(got[0].set.records.size(), 1u);
    const Fields& record = got[0].set.records[0];
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0], (std::pair<std::string, std::string> { "249", "demo" }));
    EXPECT_EQ(record[1], (std::pair<std::string, std::string> { "358", "0" }));
    EXPECT_EQ(record[2], (std::pair<std::string, std::string> { "67", "8" }));
    EXPECT_EQ(record[3].first, "75");
    EXPECT_EQ(Value(got[1].set.header, "5"), "2");
    EXPECT_EQ(Value(got[1].set.records.at(0), "93"), "1000000.00");
    // The one-way form of the password logs in as the clear one does.
    char encrypted[1024] = {};
    int size = 1024;
    ASSERT_EQ(Api().StepApi_VKSTEP_EncryptValueString(u, "pw", encrypted, &size, "ana"), 0);
    SendRequest(u, 6011, {}, { { { "249", "ana" }, { "58", encrypted } } });
    const auto again = Callbacks::Instance().Wait(u, 3);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(Value(again[2].set.header, "1"), "0");
}

TEST_F(StepLinkTest, ADropGivesExactlyOneLinkReportPerUserAndNoLinkAfter)
{
    const int a = Connected(), b = Connected();
    SendRequest(a, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
    SendRequest(b, 6011, {}, { { { "249", "ana" }, { "58", "pw" } } });
    ASSERT_EQ(Callbacks::Instance().Wait(a, 1).size(), 1u);
    ASSERT_EQ(Callbacks::Instance().Wait(b, 1).size(), 1u);
    EXPECT_EQ(Control("drop"), "DONE drop");
    EXPECT_EQ(LinkReports(a, 2), 1u);
    EXPECT_EQ(LinkReports(b, 2), 1u);
    const auto report = Callbacks::Instance().Of(a).back();
    EXPECT_LT(std::stoi(Value(report.set.header, "1")), 0);
    EXPECT_FALSE(Value(report.set.header, "2").empty());
    // Nothing reconnects: a request has no link, and no second report comes.
    const Sent lost = SendRequest(a, 6012, {}, {});
    EXPECT_EQ(lost.code, -1);
    EXPECT_EQ(lost.result, -1);
    EXPECT_EQ(Callbacks::Instance().Wait(a, 3, 300ms).size(), 2u);
    // The account decides: a new address links again.
    Api().StepApi_SetAddr(a, address.c_str());
    EXPECT_EQ(SendRequest(a, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } }).code, 0);
    EXPECT_EQ(Value(Callbacks::Instance().Wait(a, 3).at(2).set.header, "3"), "6011");
}

TEST_F(StepLinkTest, ARequestMadeRightAfterANewAddressIsAnsweredOnTheNewLink)
{
    const int u = Connected();
    SendRequest(u, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
    ASSERT_EQ(Callbacks::Instance().Wait(u, 1).size(), 1u);
    // The old link is still open when the request is made; it must not take the request along.
    for (std::size_t round = 1; round <= 5; ++round) {
        Api().StepApi_SetAddr(u, address.c_str());
        SendRequest(u, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
        const auto got = Callbacks::Instance().Wait(u, 1 + round);
        ASSERT_EQ(got.size(), 1 + round) << round;
        EXPECT_EQ(Value(got.back().set.header, "3"), "6011") << round;
        EXPECT_EQ(Value(got.back().set.header, "1"), "0") << round;
    }
}

TEST_F(StepLinkTest, AFrameTooLongOrNotJsonClosesTheLinkWithOneReport)
{
    for (const char* fault : { "huge-length", "garbage" }) {
        const int u = Connected();
        SendRequest(u, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
        ASSERT_EQ(Callbacks::Instance().Wait(u, 1).size(), 1u) << fault;
        EXPECT_EQ(Control(std::string("fault ") + fault), std::string("DONE fault ") + fault);
        SendRequest(u, 6012, {}, {});
        EXPECT_EQ(LinkReports(u, 2), 1u) << fault;
        EXPECT_EQ(Callbacks::Instance().Wait(u, 3, 300ms).size(), 2u) << fault;
        EXPECT_EQ(SendRequest(u, 6012, {}, {}).code, -1) << fault;
    }
}

// A server that stops in the middle of an answer: past the frame limit the link counts as lost,
// with one report, and the rest of the frame, when it comes at last, is read by no one.
TEST_F(StepLinkTest, AnAnswerThatStallsInItsMiddleEndsTheLinkWithOneReport)
{
    ::setenv("VKSTEP_FRAME_STALL_MS", "300", 1);
    const int u = Connected();
    ::unsetenv("VKSTEP_FRAME_STALL_MS");
    SendRequest(u, 6011, {}, { { { "249", "demo" }, { "58", "demo" } } });
    ASSERT_EQ(Callbacks::Instance().Wait(u, 1).size(), 1u);
    EXPECT_EQ(Control("stall-next 60000"), "DONE stall-next 60000");
    SendRequest(u, 6012, {}, {});
    EXPECT_EQ(LinkReports(u, 2), 1u);
    const auto report = Callbacks::Instance().Of(u).back();
    EXPECT_EQ(Value(report.set.header, "3"), "57003");
    EXPECT_EQ(SendRequest(u, 6012, {}, {}).code, -1);
    EXPECT_EQ(Callbacks::Instance().Wait(u, 3, 300ms).size(), 2u);
}

TEST_F(StepLinkTest, ABadOrRefusedAddressGivesNoLinkAndOneReport)
{
    // A port that was free a moment ago: nothing listens there.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t length = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &length);
    ::close(probe);
    const std::string refused = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    for (const std::string& bad : std::vector<std::string> { "", "h", "h:x", "h:99999", "127.0.0.1:0", refused }) {
        const int u = Api().StepApi_CreateUser();
        users.push_back(u);
        Api().StepApi_SetAddr(u, bad.c_str());
        EXPECT_EQ(LinkReports(u, 1), 1u) << bad;
        EXPECT_EQ(SendRequest(u, 6011, {}, {}).code, -1) << bad;
        EXPECT_EQ(Callbacks::Instance().Wait(u, 2, 200ms).size(), 1u) << bad;
    }
}

}  // namespace
}  // namespace steptrade::testing
