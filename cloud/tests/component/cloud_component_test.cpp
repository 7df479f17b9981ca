// The cloud component against the cloud simulator's server in-process (with the trade
// simulator's broker beside it, whose account 8001 has the password "trade-pw"): the token
// login at the frame's start and the chain after every cloud login (push session, the trade
// service's key, the user's bindings, one query per logged-in trade account, the re-sent
// binding), a refused token login, the push session's status, and answers the server should
// never give.
#include <gtest/gtest.h>

#include "../../../simulators/tests/cloud/cloud_client.h"
#include "../support/CloudAccounts.h"
#include "../support/CloudStage.h"
#include "../support/FakeSessions.h"
#include "TradeStandIn.h"
#include "app/ZRCloudApp.h"
#include "component/ThisComponent.h"
#include "platform/image.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

namespace simcloud = sim::cloud;
using simcloud::testing::BindBody;
using simcloud::testing::CloudReply;
using simcloud::testing::CloudClient;
using simcloud::testing::EncryptedPassword;

// Phone and refresh token of the one user the simulated server knows. RememberUser writes the same
// pair into the store by default, so the token login finds a match; a test that wants a refusal
// passes another token.
constexpr const char* kPhone = "13800000001";
constexpr const char* kRefresh = "Refresh7";

// Fixture that joins the component to a real server in the same process. The constructor only
// builds the simulators; SetUp starts the server and registers the services, and each test decides
// itself when to call StartComponent, so that it can first prepare the store, the server or a
// route.
class CloudComponentTest : public ::testing::Test {
protected:
    CloudComponentTest()
    {
        model = std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7);
        clock = std::make_shared<sim::market::MarketClock>(sim::market::ClockMode::Manual, model->GetCalendar());
        broker = std::make_shared<sim::trade::Broker>(std::make_shared<sim::trade::ModelSource>(model, clock),
                                                      std::vector<sim::trade::AccountLogin> { { "8001", "trade-pw", 8 } });
        simcloud::CloudOptions options;
        options.users = { { kPhone, "secret-1", kRefresh } };
        options.broker = broker;
        server = std::make_unique<simcloud::CloudServer>(options);
    }
    void SetUp() override
    {
        // Port 0 asks the system for a free port, so the real numbers are read through Port() and
        // MsgPort() only after this call.
        std::string error;
        ASSERT_TRUE(server->Start(0, 0, &error)) << error;
        // The temporary stream closes at the end of the statement, so the certificate is
        // completely on disk before anything connects.
        std::ofstream(stage.install / "Cfg" / "CloudCA.pem") << server->CaPem();
        client = std::make_unique<CloudClient>(server->Port(), server->CaPem());
        std::vector<Json::Value> groups;
        // The seat groups are built from the ports just opened; they lead the component to this
        // server and, for the push session, to its message port.
        const Json::Value seatFile = simcloud::SeatConfigFile({ server->Port(), server->MsgPort() });
        for (const Json::Value& g : seatFile[L"SeatGroups"]) groups.push_back(g);
        stage.seats->Set(groups);
        // The handles have different types, so each is turned into the common service interface to
        // make one list.
        for (const auto& service : { Handle<Veko::Interface::ServiceInterfaceI>(accounts.get()),
                                     Handle<Veko::Interface::ServiceInterfaceI>(engine.get()),
                                     Handle<Veko::Interface::ServiceInterfaceI>(sessions.get()),
                                     Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()) })
            stage.Add(service);
        // Registered before the component exists, so no early notification is missed when the
        // tests count them.
        for (const std::uint32_t id : { Veko::Interface::CloudBindingsUpdatedMsg, Veko::Interface::CloudAccountBoundMsg,
                                        Veko::Interface::CloudLoggedInMsg })
            stage.centre->Register(id, stage.heard);
        // The password equals the broker's for 8001; the server's "match" on a re-sent binding
        // depends on that.
        account = accounts->Add(L"8001", L"trade-pw");
    }
    void TearDown() override
    {
        // The component may be null when a test ends before StartComponent. It is stopped and
        // released while the server still runs, and the server goes last.
        if (component) component->Stop();
        component = {};
        server->Stop();
    }

    // The terminal's store as a run that ended logged in by the refresh token leaves it.
    void RememberUser(const std::string& rtoken = kRefresh)
    {
        // The token is left empty, so the refresh token is what can log this user in. Tests write
        // the file before they start the component.
        fs::create_directories(stage.UserFolder());
        std::ofstream(stage.UserFolder() / "CloudAccountInfo.json")
            << R"({"Users":[{"CloudBrokerID":"VKCLOUD","PublicCfg":{"UUID":"dev-1"},"Accounts":[{"loginName":")" << kPhone
            << R"(","userId":"100001","token":"","rtoken":")" << rtoken
            << R"("}]}],"LastLogin":{"CloudBrokerID":"VKCLOUD","loginName":")" << kPhone << R"("},"AutoLogin":true})";
    }
    // The account 8001 bound on the server as the account manager would bind it.
    std::int64_t BindOnServer()
    {
        // The order is fixed by the data: the login identifies the user, the registration's answer
        // holds the public key, and the trade password can be encrypted for the bind only with
        // that key.
        const auto login = client->LogIn(kPhone, "secret-1");
        const std::string key =
            client->Trade("POST", "//registration//detail", login, std::string("{\"mobile\":\"") + kPhone + "\"}")
                .Text(L"publicKey");
        const CloudReply bound =
            client->Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, "trade-pw")));
        // The caller checks that the id is above 0 before building a path from it.
        return bound.Json()[L"bindID"].asInt64();
    }
    void StartComponent()
    {
        component = Handle<zrcloud::ThisComponent>(
            new zrcloud::ThisComponent(Handle<Veko::Interface::ContainerI>(stage.container.get())));
        // A gtest ASSERT needs a void function and leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(component->Start());
    }
    // The request log's trade and certification paths with their methods, in order.
    std::vector<std::string> Requests()
    {
        std::vector<std::string> seen;
        for (const sim::LoggedRequest& e : server->Log()->Snapshot()) {
            // Log entries without a method are no HTTP requests and would disturb the ordered
            // comparison.
            if (e.method.empty()) continue;
            std::string query;
            // The first pair is put after "?", later ones after "&": account=8001 and loginType=8
            // give "?account=8001&loginType=8". Values are appended as logged, without escaping
            // them again.
            for (const auto& [name, value] : e.query) query += (query.empty() ? "?" : "&") + name + "=" + value;
            seen.push_back(e.method + " " + e.path + query);
        }
        return seen;
    }
    // Polls every 10 ms until the condition holds. The condition is tried before the deadline, so
    // one that already holds returns at once; the limit bounds a failure and does not slow a
    // passing test. The steady clock keeps the limit independent of changes to the system time.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    Handle<Veko::Interface::CloudServiceI> Cloud()
    {
        // Looked up by name in the container, the way another component would reach it, rather
        // than taken from the component under test.
        return Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    }

    std::shared_ptr<sim::market::MarketModel> model;
    std::shared_ptr<sim::market::MarketClock> clock;
    std::shared_ptr<sim::trade::Broker> broker;
    std::unique_ptr<simcloud::CloudServer> server;
    std::unique_ptr<CloudClient> client;
    // Member initializers run before the constructor's body, and the test info is already set
    // while gtest constructs the fixture.
    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    Handle<CloudAccounts> accounts { new CloudAccounts };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<FakeSessions> sessions { new FakeSessions };
    Handle<RecordingInstructions> instructions { new RecordingInstructions };
    Handle<CloudAccount> account;
    // Null until StartComponent; TearDown relies on that.
    Handle<zrcloud::ThisComponent> component;
};

// Follows the whole chain of one successful token login: first the requests in their order, then
// the binding on the server, the local binding, the notifications, the push session and finally
// the log.
TEST_F(CloudComponentTest, ATokenLoginAtTheFramesStartBindsTheLoggedInTradeAccount)
{
    const std::int64_t bindId = BindOnServer();
    ASSERT_GT(bindId, 0);
    // The preparation above made requests of its own; clearing them leaves just the component's in
    // the list compared below.
    server->Log()->Clear();
    RememberUser();
    StartComponent();
    PostJsonMsg(zrcloud::FrameStartedMsg, Json::Value());
    // The re-sent binding is the chain's last request, so seeing it means the earlier ones are in
    // the log too.
    const std::string put = "PUT /trade//PC//VKCLOUD//binding//detail//" + std::to_string(bindId);
    ASSERT_TRUE(WaitFor([&] {
        const auto seen = Requests();
        return std::find(seen.begin(), seen.end(), put) != seen.end();
    })) << ::testing::PrintToString(Requests());
    // The complete list is compared, so a repeated, missing or reordered request fails as well as
    // a wrong one.
    EXPECT_EQ(Requests(), (std::vector<std::string> {
                              "POST /cert//login",
                              "POST /trade//PC//VKCLOUD//registration//detail",
                              "GET /trade//PC//VKCLOUD//binding//list",
                              "GET /trade//PC//VKCLOUD//binding//list?account=8001&accountType=VKSIM&loginType=8&seatNum=VKSIM01",
                              put,
                          }));
    // The server found the password of the re-sent binding the trade password. The request is
    // logged before the server has booked it: the dump is read once the change shows.
    Json::Value dump;
    EXPECT_TRUE(WaitFor([&] {
        dump = server->Dump();
        return dump[L"bindings"].size() == 1u && dump[L"bindings"][0u][L"modified"].asInt() >= 1;
    })) << dump.toStyledString();
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(dump[L"bindings"].size(), 1u);
    const Json::Value binding = dump[L"bindings"][0u];
    EXPECT_EQ(binding[L"pwdCheck"].asString(), L"match");
    // The wait above accepts 1 or more; exactly 1 shows that the binding was re-sent once.
    EXPECT_EQ(binding[L"modified"].asInt(), 1);
    EXPECT_TRUE(binding[L"clientInfo"].asBool());

    const auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->IsLoggedIn());
    const auto bindings = cloud->GetBindings();
    ASSERT_EQ(bindings.size(), 1u);
    // The local record files account, loginType and type under "249", "67" and "53", and the
    // single seat as an array in SeatSet. The expected values come from the server's dump, so both
    // sides are held against each other rather than against constants.
    const Json::Value& local = bindings.begin()->second;
    EXPECT_EQ(bindings.begin()->first, std::to_wstring(bindId));
    EXPECT_EQ(local[L"249"].asString(), binding[L"account"].asString());
    EXPECT_EQ(local[L"67"].asString(), binding[L"loginType"].asString());
    EXPECT_EQ(local[L"53"].asString(), binding[L"type"].asString());
    EXPECT_EQ(local[L"SeatGroup"].asString(), binding[L"seatGroup"].asString());
    EXPECT_EQ(local[L"SeatSet"], ParseJsonText(L"[\"VKSIM01\"]"));
    EXPECT_EQ(cloud->GetBindingIDOfAccount(account->id), std::to_wstring(bindId));
    // Waiting for the bound notification first lets the counts below be read without polling.
    ASSERT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudAccountBoundMsg, 1, 10s));
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudBindingsUpdatedMsg).size(), 1u);
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudAccountBoundMsg).size(), 1u);
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudAccountBoundMsg)[0][L"bindID"].asString(), std::to_wstring(bindId));
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudLoggedInMsg).size(), 1u);
    EXPECT_EQ(component->PendingBindingQueries(), 0u);

    // The push session logs in with the new token, on the message port.
    const std::wstring token = cloud->GetLoginUser()[L"token"].asString();
    ASSERT_EQ(token.size(), 32u);
    std::vector<Json::Value> logins;
    {
        // The session's list of logins is shared, so it is copied under its lock, and the lock is
        // released before the checks.
        std::lock_guard guard(sessions->session->lock);
        logins = sessions->session->logins;
    }
    // More than one login is expected, since the session logs in again once the token is there;
    // the last one is what counts.
    ASSERT_GE(logins.size(), 2u);
    const Json::Value last = logins.back();
    EXPECT_EQ(last[L"token"].asString(), token);
    EXPECT_EQ(last[L"userId"].asString(), L"100001");
    EXPECT_EQ(last[L"Port"].asInt(), server->MsgPort());
    EXPECT_EQ(last[L"PushPort"], last[L"Port"]);
    EXPECT_EQ(last[L"RetryConnectTimes"].asInt(), 10);
    EXPECT_EQ(last[L"BrokerID"].asString(), L"VKCLOUD");
    EXPECT_EQ(last[L"UUID"].asString(), L"dev-1");
    EXPECT_EQ(last[L"Address"].asString(), L"127.0.0.1");
    EXPECT_EQ(instructions->Count(L"StartMsgReceiveSvc"), 1u);

    // No secret in the log: token, refresh token, trade password, its scrambled form.
    const std::wstring all = stage.log->All();
    // Finding the success text first proves that the log was filled. Without it the searches for
    // secrets would also pass on an empty log.
    EXPECT_NE(all.find(L"云服务token登录成功"), std::wstring::npos);
    for (const std::wstring& secret : { token, std::wstring(L"Refresh7"), std::wstring(L"trade-pw"),
                                        account->GetOption(L"58").asString() })
        EXPECT_EQ(all.find(secret), std::wstring::npos) << platform::WideToUtf8(secret);
    // The first request is the token login, and Requests() includes the query, so this covers the
    // whole request line.
    EXPECT_EQ(Requests()[0].find("Refresh7"), std::string::npos);
}

TEST_F(CloudComponentTest, ARefusedTokenLoginAsksOnceForAManualRelogin)
{
    // "Expired9" differs from the refresh token the server holds for this user, so the login is
    // refused.
    RememberUser("Expired9");
    StartComponent();
    PostJsonMsg(zrcloud::FrameStartedMsg, Json::Value());
    ASSERT_TRUE(WaitFor([&] { return instructions->Count(L"RequireManualReloginCloud") > 0; }));
    // The wait above ends at the first instruction. The pause gives a second one time to arrive,
    // so that the count of 1 means once and not merely once so far.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(instructions->Count(L"RequireManualReloginCloud"), 1u);
    // Checked on each recorded instruction, not just on the relogin request.
    for (const RecordingInstructions::Run& run : instructions->Runs()) EXPECT_TRUE(run.extra[L"CallLater"].asBool());
    const auto cloud = Cloud();
    EXPECT_FALSE(cloud->IsLoggedIn());
    // The refusal leaves no login user behind, although the store named one.
    EXPECT_TRUE(cloud->GetLoginUser().isNull());
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudLoggedInMsg).size(), 0u);
    EXPECT_NE(stage.log->All().find(L"云交易服务token登录失败"), std::wstring::npos);
}

TEST_F(CloudComponentTest, WithoutASavedUserOnlyThePushSessionStarts)
{
    StartComponent();
    // The handler is called directly instead of through a posted message, so it has returned
    // before the checks and nothing needs to be polled.
    component->OnVekoNotify(zrcloud::FrameStartedMsg, Json::Value(), Json::Value());
    // Edition 0: the push session logs in with the seat configuration's cloud, without a user.
    std::lock_guard guard(sessions->session->lock);
    ASSERT_EQ(sessions->session->logins.size(), 1u);
    EXPECT_FALSE(sessions->session->logins[0].isMember(L"token"));
    EXPECT_EQ(sessions->session->logins[0][L"BrokerID"].asString(), L"VKCLOUD");
    EXPECT_TRUE(component->LoginUser().isNull());
    // No saved user means no refresh token, hence no token login on the server.
    for (const sim::LoggedRequest& e : server->Log()->Snapshot()) EXPECT_NE(e.path, "/cert//login");
}

TEST_F(CloudComponentTest, TheAuthenticatedPushSessionRefreshesTheBoundAccountsOrders)
{
    // 8002 is logged in but has no binding. It is the counterexample that shows the refresh is
    // limited to bound accounts.
    const Handle<CloudAccount> other = accounts->Add(L"8002", L"x");
    StartComponent();
    const auto cloud = Cloud();
    // The login user and the binding are set straight on the service, so this test depends on no
    // server answer. The list gives the binding id as the number 5, the bind record as the text
    // "5".
    Json::Value user(Json::objectValue);
    user[L"loginName"] = platform::Utf8ToWide(kPhone);
    cloud->SetLoginUser(user);
    cloud->UpdateBindingList(
        ParseJsonText(L"[{\"bindID\":5,\"account\":\"8001\",\"loginType\":\"8\",\"seatGroup\":\"VKSIM01\"}]"));
    Json::Value bind(Json::objectValue);
    for (const auto& [name, value] : { std::pair { L"bindID", L"5" }, { L"account", L"8001" }, { L"loginType", L"8" },
                                       { L"seatNum", L"VKSIM01" } })
        bind[name] = value;
    cloud->BindTradeAccount(bind);
    Veko::Interface::SessionStatusRecord record { sessions->session->GetSessionID(), L"MsgSession", 3, 4 };
    // A session that is no push session, then the push session itself.
    Veko::Interface::SessionStatusRecord quote { Json::Value(L"other"), L"QuoteSession", 3, 4 };
    // Same states as the push session's record but another id and name. The count of 1 below
    // therefore comes from the second call alone.
    component->OnHPMsg(Veko::Interface::MsgSessionStatus, &quote, Json::Value());
    component->OnHPMsg(Veko::Interface::MsgSessionStatus, &record, Json::Value());
    EXPECT_EQ(account->Refreshes(), 1);
    EXPECT_EQ(other->Refreshes(), 0);
    // A drop without an open login dialog logs nothing in again; with one it does.
    const std::size_t before = sessions->session->logins.size();
    record.newState = 0;
    component->OnHPMsg(Veko::Interface::MsgSessionStatus, &record, Json::Value());
    EXPECT_EQ(sessions->session->logins.size(), before);
    // Any non-null handle makes the dialog count as open. It is reset right after the call because
    // the application object is one instance for the process and would carry the state into later
    // tests.
    zrcloud::CZRCloudApp::Instance().SetOpenLoginDlgWnd(HWND(7u));
    component->OnHPMsg(Veko::Interface::MsgSessionStatus, &record, Json::Value());
    zrcloud::CZRCloudApp::Instance().SetOpenLoginDlgWnd(HWND());
    EXPECT_EQ(sessions->session->logins.size(), before + 1);
}

// Answers the cloud's trade service should never give: the component stays up and files nothing.
TEST_F(CloudComponentTest, AnswersOfTheWrongShapeChangeNothingAndThrowNothing)
{
    // The route's handler captures these locals by reference, so the test must not end while a
    // query can still reach it; the waits for zero pending queries serve that too.
    std::vector<std::string> lists;
    std::mutex lock;
    std::size_t next = 0;
    // Takes over both the full list and the query for one account, which share the path and differ
    // by the query string.
    server->AddTradeRoute("GET", "//binding//list", [&](const simcloud::TradeCall& call) {
        // In turn: an id as text, an array where an object belongs, a fractional id beyond 32
        // bits, an object instead of the array, a numeric code instead of the text "0", and a bare
        // array.
        static const wchar_t* const kResults[] = {
            L"{\"code\":\"0\",\"result\":[{\"bindID\":\"12\",\"account\":\"8001\"}]}",
            L"{\"code\":\"0\",\"result\":[[1]]}",
            L"{\"code\":\"0\",\"result\":[{\"bindID\":1099511627776.5}]}",
            L"{\"code\":\"0\",\"result\":{\"a\":{\"bindID\":3}}}",
            L"{\"code\":0,\"result\":[{\"bindID\":3}]}",
            L"[1,2]",
        };
        std::lock_guard guard(lock);
        lists.push_back(call.query.empty() ? "all" : "account");
        // The index wraps at the table's end: calls 0 to 5 get the six shapes, call 6 the first
        // again.
        return simcloud::TradeAnswer { 200, ParseJsonText(kResults[next++ % std::size(kResults)]), {} };
    });
    RememberUser();
    StartComponent();
    const auto cloud = Cloud();
    PostJsonMsg(zrcloud::FrameStartedMsg, Json::Value());
    ASSERT_TRUE(WaitFor([&] { return cloud->IsLoggedIn(); }));
    // One trade login after another: each query answered with another wrong shape.
    for (int i = 0; i < 6; ++i) {
        Json::Value loggedIn(Json::objectValue);
        loggedIn[L"EAccountID"] = account->id;
        PostJsonMsg(zrcloud::TradeLoggedInMsg, loggedIn);
    }
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(lock);
        // Seven calls are one more than there are shapes, so every shape has been answered at
        // least once. No pending query means the component has also dealt with the answers.
        return lists.size() >= 7 && component->PendingBindingQueries() == 0;
    }));
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudAccountBoundMsg).size(), 0u);
    // The component's own handlers, with payloads no centre should carry.
    for (const wchar_t* payload :
         { L"null", L"[1]", L"{\"MsgId\":77,\"MsgContent\":7}", L"{\"MsgId\":5,\"MsgContent\":\"{\\\"code\\\":\\\"0\\\","
           L"\\\"publicKey\\\":[1]}\"}", L"{\"MsgId\":9,\"Uuid\":[],\"MsgContent\":\"{}\"}",
           L"{\"MsgId\":10,\"MsgContent\":\"{\\\"code\\\":\\\"0\\\",\\\"result\\\":7}\"}",
           // The login dialog's answer, after the dialog no longer counts as open.
           L"{\"MsgId\":0,\"Uuid\":\"dialogs\",\"MsgContent\":\"{\\\"loginUser\\\":{\\\"returnFlag\\\":\\\"0\\\","
           L"\\\"token\\\":\\\"other\\\"}}\"}" })
        component->OnVekoNotify(Veko::Interface::CloudHttpResultMsg, ParseJsonText(payload), Json::Value());
    // A text where an object is expected, then an object without the account key, then a null
    // record: the handlers have to check the shape before they read from it.
    component->OnVekoNotify(zrcloud::TradeLoggedInMsg, Json::Value(L"no key"), Json::Value());
    component->OnVekoNotify(zrcloud::TradeLoggedInMsg, Json::Value(Json::objectValue), Json::Value());
    component->OnHPMsg(Veko::Interface::MsgSessionStatus, nullptr, Json::Value());
    // Only the answer to the component's own token login counts as one: none of these logs the
    // user out or replaces the token.
    EXPECT_TRUE(cloud->IsLoggedIn());
    // "other" is the token in the last payload above; finding it here would mean an unrelated
    // answer had been taken for the component's own login.
    EXPECT_NE(cloud->GetLoginUser()[L"token"].asString(), L"other");
    // The user still logged in, the keyless trade login above queried once more: its answer
    // comes before the route's state goes.
    EXPECT_TRUE(WaitFor([&] { return component->PendingBindingQueries() == 0; }));
    // Repeated, because the first check came before the handlers were called directly.
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudAccountBoundMsg).size(), 0u);
}

TEST(CloudDialogsShare, NumericTextsAndPictures)
{
    // The accepted form is an optional sign, digits, and optionally a point with digits on both
    // sides. So "1." and ".5" fail, as do an exponent, an empty text, a leading space and
    // full-width digits.
    const struct {
        const wchar_t* text;
        bool numeric;
    } cases[] = { { L"12", true },   { L"-3.50", true }, { L"+7", true }, { L"1.", false },
                  { L".5", false },  { L"1e3", false },  { L"", false },  { L" 1", false },
                  { L"１２", false }, { L"1.2.3", false } };
    for (const auto& c : cases) EXPECT_EQ(zrcloud::CZRCloudApp::IsNumericText(c.text), c.numeric) << platform::WideToUtf8(c.text);

    // Width and height differ, so an exchange of the two would show in the checks after the round
    // trip through PNG and Base64.
    platform::PixelBuffer pixels = platform::PixelBuffer::Transparent(6, 4);
    pixels.pixels.assign(pixels.pixels.size(), 0xFF336699);
    std::string png;
    ASSERT_TRUE(platform::EncodeImage(pixels, platform::ImageFormat::Png, png));
    const auto image = zrcloud::CZRCloudApp::ImageFromBase64(Veko::Utility::Base64EncodeString(png));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 6u);
    EXPECT_EQ(image->GetHeight(), 4u);
    // Both a text that holds no picture and an empty one give a null image instead of an
    // exception.
    EXPECT_FALSE(zrcloud::CZRCloudApp::ImageFromBase64("not a picture"));
    EXPECT_FALSE(zrcloud::CZRCloudApp::ImageFromBase64(""));
}

}  // namespace
}  // namespace cloudtest
