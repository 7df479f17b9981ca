// The cloud simulator's message port: every login opens the user's private channel to its
// token, and injections and the server's own pushes reach the subscribers of that channel.
#include <gtest/gtest.h>

#include "cloud_client.h"

namespace sim::cloud::testing {
namespace {

using CloudPush = CloudFixture;

// Both clients name the same user and differ only in the token. Waiting for the subscription
// before counting makes the single subscriber meaningful, and the double space in the content
// shows that the text arrives unchanged.
TEST_F(CloudPush, AnInjectionReachesTheClientOfTheLoginsTokenOnly)
{
    const auto login = LogIn();
    PrivateClient wrong(server->MsgPort(), login.userId, "not-the-token");
    PrivateClient right(server->MsgPort(), login.userId, login.token);
    ASSERT_TRUE(Subscribed(server->Push(), login.userId));
    EXPECT_EQ(server->Push().SubscriberCount({ "VKCLOUD", login.userId }), 1u);
    Say("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"" + login.userId +
        "\",\"message\":{\"msg_type\":\"1\",\"content\":\"你好  云\"}}");
    const Json::Value got = right.Next(2s);
    EXPECT_EQ(TextMember(got, L"content"), "你好  云");
    // Asked only after the right client has its message, so the short wait is enough to show that
    // nothing was sent here.
    EXPECT_TRUE(wrong.Next(300ms).isNull());

    // The server's own push takes the same channel without a control line. The lambda is called on
    // the spot and only builds the message.
    server->PushToUser(login.userId, [] {
        Json::Value m(Json::objectValue);
        m[L"msg_type"] = L"5";
        m[L"par"] = L"24,7";
        return m;
    }());
    EXPECT_EQ(TextMember(right.Next(2s), L"par"), "24,7");
}

TEST_F(CloudPush, TheMessagePortLogsIntoTheCloudsLogWithTheTokenMasked)
{
    const auto login = LogIn();
    ASSERT_EQ(&server->Push().Log(), server->Log().get());
    PrivateClient right(server->MsgPort(), login.userId, login.token);
    LoggedRequest subscription;
    // The entry is copied out while the log is searched, so the checks below work on their own
    // copy. Frame type 2 is the subscription.
    ASSERT_TRUE(server->Log()->WaitFor([&](const LoggedRequest& e) {
        if (e.server != "push" || e.type != 2) return false;
        subscription = e;
        return true;
    }, 5s));
    EXPECT_NE(subscription.text.find("\"user_id\":\"" + login.userId + "\""), std::string::npos) << subscription.text;
    EXPECT_EQ(subscription.text.find(login.token), std::string::npos) << subscription.text;
    // The member's name stays in the log and only its value is masked.
    EXPECT_NE(subscription.text.find("auth_token"), std::string::npos) << subscription.text;

    // The full-text query of a cut message is logged with the id it asks for.
    ASSERT_TRUE(Subscribed(server->Push(), login.userId));
    Say("cloud inject {\"orgcode\":\"VKCLOUD\",\"user_id\":\"" + login.userId +
        "\",\"message\":{\"msg_type\":\"1\",\"msg_id\":\"m-9\",\"cut\":\"1\",\"content\":\"整篇的文字\"}}");
    ASSERT_EQ(TextMember(right.Next(2s), L"cut"), "1");
    // The message came with cut "1", so the client asks for the full text with a frame of type 8
    // that carries the message's id.
    right.wire.Send(PushFrame(2, 8, "{\"msg_id\":\"m-9\"}\n", false));
    EXPECT_TRUE(server->Log()->WaitFor([](const LoggedRequest& e) {
        return e.server == "push" && e.type == 8 && e.text.find("\"msg_id\":\"m-9\"") != std::string::npos;
    }, 5s));
}

// Private subscriptions the message port refused so far.
std::size_t Refusals(PushServer& push)
{
    std::size_t n = 0;
    // Counts over the whole log since the server started, so the number only grows: a test expects
    // 1 after its first refusal and 2 after its second.
    for (const LoggedRequest& e : push.Log().Snapshot())
        n += e.server == "push" && e.note.find("refused") != std::string::npos;
    return n;
}

// Polls up to 200 times at 10 ms, about two seconds. The final comparison is for equality, so one
// refusal too many fails as well.
bool WaitRefusals(PushServer& push, std::size_t count)
{
    for (int i = 0; i < 200 && Refusals(push) < count; ++i)
        std::this_thread::sleep_for(10ms);
    return Refusals(push) == count;
}

TEST_F(CloudPush, ANewLoginsTokenReplacesTheOldAndExpiredTokensOpenNothing)
{
    const auto first = LogIn();
    const auto second = client->LogIn(kPhone, "%E2%80%8B" + first.rtoken);
    // The second login has replaced this token, so the message port refuses it although it was
    // valid a moment ago.
    PrivateClient stale(server->MsgPort(), first.userId, first.token);
    EXPECT_TRUE(WaitRefusals(server->Push(), 1));
    PrivateClient fresh(server->MsgPort(), second.userId, second.token);
    ASSERT_TRUE(Subscribed(server->Push(), first.userId));
    Say("cloud expire-tokens");
    PrivateClient expired(server->MsgPort(), second.userId, second.token);
    EXPECT_TRUE(WaitRefusals(server->Push(), 2));
    // Expiry refuses new subscriptions but leaves the open one of `fresh` in place, so the count
    // is still 1.
    EXPECT_EQ(server->Push().SubscriberCount({ "VKCLOUD", first.userId }), 1u);
}

}  // namespace
}  // namespace sim::cloud::testing
