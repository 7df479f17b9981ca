// The cloud's account and message stores: what a run leaves in "CloudAccountInfo.json" and
// "CloudMsgs.json" and what the next one reads back, the protected tokens, older and broken
// files, and the messages' expiries on a clock the test sets.
#include <gtest/gtest.h>

#include "../support/CloudStage.h"
#include "platform/codec.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

constexpr const wchar_t* kBroker = L"VKCLOUD";

// By default the same broker as in Group(), so that the service's configuration and the seat
// configuration belong together.
Json::Value Config(const std::wstring& broker = kBroker)
{
    Json::Value cfg(Json::objectValue);
    cfg[L"CloudBrokerID"] = broker;
    cfg[L"CloudCertificationURL"] = L"https://127.0.0.1:1/cert";
    cfg[L"ConditionOrderURL"] = L"https://127.0.0.1:1/trade";
    return cfg;
}

Json::Value Group(const std::wstring& broker = kBroker)
{
    Json::Value group(Json::objectValue);
    group[L"SeatGroup"] = L"VKSIM01";
    group[L"CloudCfg"] = Config(broker);
    return group;
}

// Both tokens are unusual texts, so that a plain search of the stored file finds them if they were
// written in clear.
Json::Value User(const std::wstring& name, const std::wstring& token = L"tok-A1b2C3d4", const std::wstring& id = L"100001")
{
    Json::Value user(Json::objectValue);
    user[L"loginName"] = name;
    user[L"userId"] = id;
    user[L"token"] = token;
    user[L"rtoken"] = L"rtok-Z9y8X7w6";
    user[L"SeatGroup"] = L"VKSIM01";
    return user;
}

Json::Value Message(const std::wstring& id, const std::wstring& expiry, const std::wstring& content = L"text")
{
    Json::Value m(Json::objectValue);
    m[L"msg_id"] = id;
    m[L"expire_time"] = expiry;
    m[L"content"] = content;
    return m;
}

std::string ReadFile(const fs::path& path)
{
    // A file that does not exist gives an empty string and no error, so a test that searches for
    // missing text must first check that something was read. Binary mode keeps the bytes as they
    // are on disk.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CloudStores : public ::testing::Test {
protected:
    // The seat configuration has to stand before the first Run(), since the account store is not
    // read without it.
    void SetUp() override { stage.seats->Set({ Group() }); }

    // A start and a stop of the service, with `between` in the middle.
    void Run(const std::function<void(Veko::Service::CloudService&)>& between)
    {
        // The clock reads `now` through `this` at each call, so a test can move the time between
        // runs or in the middle of one.
        auto service = stage.Started([this] { return now; });
        between(*service);
        // The tests read the files after this stop, when the run has written its state.
        service->OnStop();
    }
    fs::path AccountFile() const { return stage.UserFolder() / "CloudAccountInfo.json"; }
    fs::path MessageFile() const { return stage.UserFolder() / "CloudMsgs.json"; }

    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    // Year to second in fourteen digits, the same form as the messages' "expire_time".
    std::string now { "20260301120000" };
};

TEST_F(CloudStores, ARunThatEndsLoggedInLogsInAgainWithItsProtectedTokens)
{
    Run([](Veko::Service::CloudService& s) {
        // There is no file yet in the first run, so there is nobody to log in again.
        EXPECT_FALSE(s.GetAutoLogin());
        s.SetCloudConfig(Config());
        // The run ends without a logout, and that is what leaves "AutoLogin" true in the file.
        s.SetLoginUser(User(L"13800000001"));
    });
    const std::string file = ReadFile(AccountFile());
    // Without this the two searches below would pass on a file that was not written.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find("tok-A1b2C3d4"), std::string::npos);
    EXPECT_EQ(file.find("rtok-Z9y8X7w6"), std::string::npos);
    const Json::Value root = ParseJsonText(platform::Utf8ToWide(file));
    EXPECT_TRUE(root[L"AutoLogin"].asBool());
    EXPECT_TRUE(root[L"AddToHistory"].asBool());
    EXPECT_EQ(root[L"LastLogin"][L"loginName"].asString(), L"13800000001");
    // The stored text is protected but can be turned back. The index is written 0u because a plain
    // 0 could also be taken as a null pointer to a member name.
    EXPECT_EQ(Veko::Utility::UnprotectText(root[L"Users"][0u][L"Accounts"][0u][L"token"].asString()), L"tok-A1b2C3d4");

    Run([](Veko::Service::CloudService& s) {
        EXPECT_TRUE(s.GetAutoLogin());
        // Nothing was set in this run: the configuration comes from the stored last login.
        EXPECT_EQ(s.GetCloudConfig(), Config());
        EXPECT_EQ(s.GetLastCloudConfig(), Config());
        const Json::Value last = s.GetLastLoginUser();
        EXPECT_EQ(last[L"token"].asString(), L"tok-A1b2C3d4");
        EXPECT_EQ(last[L"rtoken"].asString(), L"rtok-Z9y8X7w6");
        EXPECT_TRUE(last[L"AutoLogin"].asBool());
        // The stored user is only offered for a login. The service counts as logged in after
        // SetLoginUser, not after reading the file.
        EXPECT_FALSE(s.IsLoggedIn());
        s.SetLoginUser(last);
        // An explicit logout ends the automatic login, which the third run confirms from the file.
        s.Logout(Json::Value());
    });
    Run([](Veko::Service::CloudService& s) { EXPECT_FALSE(s.GetAutoLogin()); });
}

TEST_F(CloudStores, OlderFilesAreReadAndWrittenInTheNewForm)
{
    // An output stream creates a file but no folders, so the folder must be there before the
    // service has had a chance to make it.
    fs::create_directories(stage.UserFolder());
    // An earlier version: the broker under "CloudCfg", tokens in clear, a broker entry without id.
    std::ofstream(AccountFile()) << R"({"Users":[{"CloudBrokerID":"VKCLOUD","PublicCfg":{"UUID":"u-1"},
        "Accounts":[{"loginName":"13800000002","userId":"7","token":"clear-token-1","rtoken":"clear-rtoken-1"}]},
        {"Accounts":[{"loginName":"lost"}]}],
        "LastLogin":{"CloudCfg":{"CloudBrokerID":"VKCLOUD"},"loginName":"13800000002"},"AutoLogin":true})";
    Run([](Veko::Service::CloudService& s) {
        // "LastLogin" in the file has only the name and the broker. The token is found in the
        // account entry of that name under "Users".
        EXPECT_EQ(s.GetLastLoginUser()[L"token"].asString(), L"clear-token-1");
        EXPECT_EQ(s.GetPublicCfg(Config())[L"UUID"].asString(), L"u-1");
    });
    const std::string file = ReadFile(AccountFile());
    // The run changed nothing, yet the file was rewritten with the token no longer in clear.
    EXPECT_EQ(file.find("clear-token-1"), std::string::npos);
    EXPECT_EQ(file.find("lost"), std::string::npos);
    const Json::Value root = ParseJsonText(platform::Utf8ToWide(file));
    // The entry without a broker id is gone together with its account "lost", and the good one is
    // kept.
    EXPECT_EQ(root[L"Users"].size(), 1u);
    // The broker id has moved from inside "CloudCfg" to "LastLogin" itself.
    EXPECT_EQ(root[L"LastLogin"][L"CloudBrokerID"].asString(), kBroker);
    // The file said true, but nobody was logged in when this run ended.
    EXPECT_FALSE(root[L"AutoLogin"].asBool());
}

TEST_F(CloudStores, AFileThatIsNoStoreIsKeptAsBadAndReadAsEmpty)
{
    fs::create_directories(stage.UserFolder());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the service starts.
    std::ofstream(AccountFile()) << "{ not json";
    // Good JSON this time, but a text where a list is needed, so it counts as broken as well.
    std::ofstream(MessageFile()) << "\"a text\"";
    Run([](Veko::Service::CloudService& s) {
        EXPECT_TRUE(s.GetLastLoginUser().isNull());
        EXPECT_EQ(s.GetMessageCount(false), 0);
    });
    // The old content is kept unchanged beside the new file, which is a valid store with its
    // "Users" list again.
    EXPECT_EQ(ReadFile(AccountFile().string() + ".bad"), "{ not json");
    EXPECT_EQ(ReadFile(MessageFile().string() + ".bad"), "\"a text\"");
    EXPECT_TRUE(ParseJsonText(platform::Utf8ToWide(ReadFile(AccountFile())))[L"Users"].isArray());
}

TEST_F(CloudStores, WithoutUserManagerOrSeatServiceNothingIsReadNorWrittenOver)
{
    fs::create_directories(stage.UserFolder());
    const std::string kept = R"({"Users":[{"CloudBrokerID":"VKCLOUD","Accounts":[{"loginName":"a"}]}]})";
    std::ofstream(AccountFile()) << kept;
    stage.Drop(stage.seats);
    Run([](Veko::Service::CloudService& s) {
        EXPECT_TRUE(s.GetPublicCfg(Config()).isNull());
        // Gives the service something it could save, so the unchanged file shows that a store that
        // was not read is not written either.
        s.SetCloudConfig(Config(L"OTHER"));
    });
    EXPECT_EQ(ReadFile(AccountFile()), kept);
    // The messages need no seat configuration.
    EXPECT_TRUE(fs::remove(MessageFile()));
    // Swaps the two cases: the seat service is back and the user manager is missing.
    stage.Add(stage.seats);
    stage.Drop(stage.users);
    // Expires in 2099, so the missing file cannot be explained by a message that ran out.
    Run([](Veko::Service::CloudService& s) { s.AddMessages(Message(L"1", L"20991231235959")); });
    EXPECT_EQ(ReadFile(AccountFile()), kept);
    EXPECT_FALSE(fs::exists(MessageFile()));
}

TEST_F(CloudStores, MessagesFollowTheirExpiryOnTheClock)
{
    Run([&](Veko::Service::CloudService& s) {
        // All rows go to one service, so each count includes the rows before it. The clock stands
        // at 12:00:00: a message expiring at 12:00:01 is taken, one expiring at 12:00:00 is not.
        // An empty id is an id like any other here: the first such message is taken and the second
        // is a repeat.
        const struct {
            Json::Value record;
            int count;  // after adding it
        } cases[] = {
            { Message(L"1", L"20260301120001"), 1 },
            { Message(L"1", L"20260301130000", L"again"), 1 },  // a repeated id
            { Message(L"2", L"20260301120000"), 1 },            // expires now
            { Message(L"3", L"20260301115959"), 1 },
            { Message(L"4", L"20260301130000", L""), 1 },       // no content
            { Message(L"5", L"abc"), 1 },                       // no time
            { Message(L"6", L"19700101000000"), 1 },
            { Message(L"7", L"99991231235959"), 2 },
            { Message(L"", L"99991231235959"), 3 },
            { Message(L"", L"99991231235959", L"no id again"), 3 },
        };
        for (const auto& c : cases) {
            s.AddMessages(c.record);
            EXPECT_EQ(s.GetMessageCount(false), c.count) << platform::WideToUtf8(c.record.toFastString());
        }
        // The repeated id 1 came with the content "again"; the first record stays.
        EXPECT_EQ(s.GetMessage(0)[L"content"].asString(), L"text");
        // Three messages are held, so 0 to 2 are valid and both -1 and 3 must be caught, in
        // reading and in removing.
        EXPECT_TRUE(s.GetMessage(-1).isNull());
        EXPECT_TRUE(s.GetMessage(3).isNull());
        EXPECT_FALSE(s.RemoveMessageAt(-1));
        EXPECT_FALSE(s.RemoveMessageAt(3));
        // An expiry equal to now stays until a later pruning.
        now = "20260301120001";
        // With `true` expired messages are pruned before counting. Message 1 expires at exactly
        // this second and is still kept, although a new one with such an expiry would be refused.
        EXPECT_EQ(s.GetMessageCount(true), 3);
        now = "20260301120002";
        // Time alone removes nothing: with `false` message 1 is still counted a second after its
        // expiry, until the next line prunes it.
        EXPECT_EQ(s.GetMessageCount(false), 3);
        EXPECT_EQ(s.GetMessageCount(true), 2);
        // Already pruned, so there is nothing to remove.
        EXPECT_FALSE(s.RemoveMessage(L"1"));
        EXPECT_TRUE(s.RemoveMessage(L"7"));
        EXPECT_EQ(s.GetMessages().size(), 1u);
    });
    const Json::Value stored = ParseJsonText(platform::Utf8ToWide(ReadFile(MessageFile())));
    // Of the three messages 1 was pruned and 7 removed, which leaves the one with the empty id.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0u][L"msg_id"].asString(), L"");
    // A stored message that expired in between is gone at the next start.
    fs::remove(MessageFile());
    Run([](Veko::Service::CloudService& s) {
        // The clock still stands at 12:00:02, so both messages are accepted; the second run starts
        // at 12:00:10, between their two expiries.
        s.AddMessages(Message(L"8", L"20260301120005"));
        s.AddMessages(Message(L"9", L"20260301130000"));
    });
    now = "20260301120010";
    Run([](Veko::Service::CloudService& s) {
        // Counted with `false`, so the expired message 8 was dropped by the start itself and not
        // by this call.
        ASSERT_EQ(s.GetMessageCount(false), 1);
        EXPECT_EQ(s.GetMessage(0)[L"msg_id"].asString(), L"9");
        // In a removal the empty id does not look for a message with that id: it takes away
        // message 9 and leaves the list empty.
        EXPECT_TRUE(s.RemoveMessage(L""));
        EXPECT_EQ(s.GetMessageCount(false), 0);
    });
}

}  // namespace
}  // namespace cloudtest
