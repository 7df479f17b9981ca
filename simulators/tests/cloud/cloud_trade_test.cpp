// The cloud trade service of the simulator: registration with its key, bindings checked
// against the trade simulator's password, the token check of every trade path, and the routes
// that later endpoints add.
#include <gtest/gtest.h>

#include "cloud_client.h"

namespace sim::cloud::testing {
namespace {

using CloudTrade = CloudFixture;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. The binding is
// returned by value, so a caller may pass a temporary dump.
Json::Value OnlyBinding(const Json::Value& dump)
{
    EXPECT_EQ(dump[L"bindings"].size(), 1u);
    return dump[L"bindings"][0u];
}

TEST_F(CloudTrade, RegistrationGivesAnRsaKeyOfTwoThousandBits)
{
    const auto login = LogIn();
    // The key arrives as Base64 of DER. d2i_PublicKey with EVP_PKEY_RSA reads the bare RSA key
    // structure, not one wrapped with an algorithm identifier. It moves the pointer it is given,
    // hence the separate `at`.
    const std::string der = Veko::Utility::Base64DecodeString(PublicKey(login));
    const unsigned char* at = reinterpret_cast<const unsigned char*>(der.data());
    EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &at, long(der.size()));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(EVP_PKEY_get_bits(key), 2048);
    EVP_PKEY_free(key);
    // A user can register only the mobile of the login; another number and a body that is not JSON
    // both get "1".
    EXPECT_EQ(client->Trade("POST", "//registration//detail", login, "{\"mobile\":\"13911111111\"}").Text(L"code"), "1");
    EXPECT_EQ(client->Trade("POST", "//registration//detail", login, "not json").Text(L"code"), "1");
}

TEST_F(CloudTrade, BindWithTheTradePasswordIsKeptAsMatching)
{
    const auto login = LogIn();
    const std::string key = PublicKey(login);
    const CloudReply bound = client->Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)));
    EXPECT_EQ(bound.Text(L"code"), "0");
    // The id is a JSON number here, not text, and must be the same value in the answer, the dump
    // and the list.
    ASSERT_TRUE(bound.Json()[L"bindID"].isIntegral());
    const Json::Value binding = OnlyBinding(Dump());
    EXPECT_EQ(binding[L"pwdCheck"].asString(), L"match");
    EXPECT_EQ(binding[L"bindID"], bound.Json()[L"bindID"]);
    EXPECT_EQ(binding[L"seatGroupName"].asString(), L"模拟期货云席位");
    EXPECT_TRUE(binding[L"clientInfo"].asBool());

    // The list is what a client sees of the binding, so it is checked apart from the dump, which
    // also shows the result of the password check.
    const Json::Value list = client->Trade("GET", "//binding//list", login).Json();
    EXPECT_EQ(TextMember(list, L"code"), "0");
    ASSERT_EQ(list[L"result"].size(), 1u);
    const Json::Value entry = list[L"result"][0u];
    EXPECT_EQ(entry[L"bindID"], bound.Json()[L"bindID"]);
    for (const auto& [member, value] : { std::pair { L"account", L"8001" }, { L"loginType", L"8" }, { L"type", L"VKSIM" },
                                         { L"seatGroup", L"VKSIM01" } })
        EXPECT_EQ(entry[member].asString(), value) << platform::WideToUtf8(member);
    // The same account on the same seat group again.
    EXPECT_EQ(client->Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)))
                  .Text(L"code"),
              "98");
}

// Each known field of the query narrows the result, and all the given ones must match: account
// 8001 with seat VKSIM02 finds nothing. A field the service doesn't know, as in "?a=1", doesn't
// filter.
TEST_F(CloudTrade, ListFiltersOnTheQueryOfOneTradeAccount)
{
    const auto login = LogIn();
    const std::string key = PublicKey(login);
    client->Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)));
    const struct {
        const char* query;
        std::size_t found;
    } cases[] = {
        { "", 1 },
        { "?account=8001&accountType=VKSIM&loginType=8&seatNum=VKSIM01", 1 },
        { "?account=8002", 0 },
        { "?account=8001&seatNum=VKSIM02", 0 },
        { "?account=8001&loginType=9", 0 },
        { "?a=1", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(client->Trade("GET", std::string("//binding//list") + c.query, login).Json()[L"result"].size(), c.found)
            << c.query;
}

TEST_F(CloudTrade, WrongOrUnreadablePasswordsBindNothing)
{
    const auto login = LogIn();
    const std::string key = PublicKey(login);
    // Code "2" means that a password was read but doesn't fit the account, or that the account is
    // unknown; "1" means the request couldn't be read. A 2048-bit key makes ciphertexts of 256
    // bytes, so 100 bytes have the wrong length, while 256 equal bytes have the right length and
    // still hold no password.
    const struct {
        std::string body;
        const char* code;
    } cases[] = {
        { BindBody(EncryptedPassword(key, "not-the-password")), "2" },
        { BindBody(EncryptedPassword(key, kTradePassword), "9999"), "2" },  // no such trade account
        { BindBody("@@@not base64@@@"), "1" },
        { BindBody(Veko::Utility::Base64EncodeString(std::string(100, 'x'))), "1" },
        { BindBody(Veko::Utility::Base64EncodeString(std::string(256, 'x'))), "1" },
        { BindBody(""), "1" },
        { BindBody(EncryptedPassword(key, kTradePassword), kTradeAccount, ""), "1" },
        { "not json", "1" },
        { "[1,2]", "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(client->Trade("POST", "//binding//detail", login, c.body).Text(L"code"), c.code) << c.body.substr(0, 60);
    // Checked once after all cases, so it covers each refusal above.
    EXPECT_EQ(Dump()[L"bindings"].size(), 0u);
}

TEST_F(CloudTrade, ChangeChecksThePasswordAgainAndUnbindRemoves)
{
    const auto login = LogIn();
    const std::string key = PublicKey(login);
    // The id is a number in the answer but part of the path in later requests, so it is turned
    // into text.
    const std::string id = std::to_string(
        client->Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)))
            .Json()[L"bindID"]
            .asInt64());
    // Sends a new password and a new seat group together, so that the test can see whether a
    // refused change still alters a part of the binding.
    auto change = [&](const std::string& password, const std::string& seat) {
        return client
            ->Trade("PUT", "//binding//detail//" + id, login,
                    "{\"clientInfo\":{},\"pwd\":\"" + EncryptedPassword(key, password) + "\",\"seatNum\":\"" + seat + "\"}")
            .Text(L"code");
    };
    // A wrong password is recorded as a mismatch, but the seat group and the count of
    // modifications stay as they were. Only the accepted change below moves the binding to VKSIM02
    // and the count from 0 to 1.
    EXPECT_EQ(change("wrong", "VKSIM02"), "2");
    Json::Value binding = OnlyBinding(Dump());
    EXPECT_EQ(binding[L"pwdCheck"].asString(), L"mismatch");
    EXPECT_EQ(binding[L"modified"].asInt(), 0);
    EXPECT_EQ(binding[L"seatGroup"].asString(), L"VKSIM01");

    EXPECT_EQ(change(kTradePassword, "VKSIM02"), "0");
    binding = OnlyBinding(Dump());
    EXPECT_EQ(binding[L"pwdCheck"].asString(), L"match");
    EXPECT_EQ(binding[L"modified"].asInt(), 1);
    EXPECT_EQ(binding[L"seatGroup"].asString(), L"VKSIM02");

    // An id that was never given out, one that isn't a number and one already removed are all
    // answered with "1", so deleting twice does no harm and is reported.
    EXPECT_EQ(client->Trade("PUT", "//binding//detail//77", login, "{}").Text(L"code"), "1");
    EXPECT_EQ(client->Trade("DELETE", "//binding//detail//abc", login).Text(L"code"), "1");
    EXPECT_EQ(client->Trade("DELETE", "//binding//detail//" + id, login).Text(L"code"), "0");
    EXPECT_EQ(client->Trade("DELETE", "//binding//detail//" + id, login).Text(L"code"), "1");
    EXPECT_EQ(Dump()[L"bindings"].size(), 0u);
}

TEST_F(CloudTrade, WithoutATradeSimulatorThePasswordStaysUnchecked)
{
    // A second server beside the fixture's, started without a trade simulator to ask. A bind is
    // accepted with any password then, and the dump says "unchecked" instead of claiming a match.
    CloudServer alone;
    ASSERT_TRUE(alone.Start());
    alone.Users().Put({ kPhone, kPassword, "" });
    CloudClient other(alone.Port(), alone.CaPem());
    const auto login = other.LogIn(kPhone, kPassword);
    const std::string key =
        other.Trade("POST", "//registration//detail", login, "{\"mobile\":\"13800000001\"}").Text(L"publicKey");
    EXPECT_EQ(other.Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, "anything"))).Text(L"code"),
              "0");
    EXPECT_EQ(alone.Dump()[L"bindings"][0u][L"pwdCheck"].asString(), L"unchecked");
}

TEST_F(CloudTrade, TradePathsNeedALiveTokenOfTheirUser)
{
    const auto login = LogIn();
    // Calls the path with freely chosen headers, so that each case can leave out or change one
    // part of the login.
    auto code = [&](const Headers& headers) {
        return client->Send("GET", "/trade//PC//VKCLOUD//binding//list", {}, headers).Text(L"code");
    };
    EXPECT_EQ(code(CloudClient::TradeHeaders(login)), "0");
    // The token and the user id must both be present and belong together. The cases are no
    // headers, a token alone, a token with another user's id, and a token of the right length
    // whose first character is changed. Each gets the same "1000".
    EXPECT_EQ(code({}), "1000");
    EXPECT_EQ(code({ { "sid", login.token } }), "1000");
    EXPECT_EQ(code({ { "sid", login.token }, { "uid", "100002" } }), "1000");
    EXPECT_EQ(code({ { "sid", "x" + login.token.substr(1) }, { "uid", login.userId } }), "1000");
    const Json::Value refused = client->Trade("GET", "//binding//list", {}).Json();
    EXPECT_EQ(TextMember(refused, L"msg"), "登录信息失效，需要重新登录");

    Say("cloud expire-tokens");
    EXPECT_EQ(code(CloudClient::TradeHeaders(login)), "1000");
    // The custom service makes the same token check but reports it in retHead, not in code.
    EXPECT_EQ(client->Send("GET", "/custom//lastUpdate//info", {}, CloudClient::CustomHeaders(login)).Text(L"retHead"),
              "1000");
    // Expiry ends the refresh token too, so only a login with the password helps. It hands out a
    // new refresh token as well as a new token.
    EXPECT_EQ(client->LogIn(kPhone, "%E2%80%8B" + login.rtoken).flag, "1");
    // A password login gives new tokens that work.
    const auto again = LogIn();
    EXPECT_EQ(again.flag, "0");
    EXPECT_NE(again.rtoken, login.rtoken);
    EXPECT_EQ(code(CloudClient::TradeHeaders(again)), "0");
}

TEST_F(CloudTrade, UnknownBrokersPathsAndTailsAre404)
{
    const auto login = LogIn();
    const Headers headers = CloudClient::TradeHeaders(login);
    // A tail must match up to a separator: "listing" doesn't count as "list" with more text behind
    // it. The login is valid throughout, so 404 comes from the path and not from the token check.
    for (const char* path : { "/trade//PC//OTHER//binding//list", "/trade//PC//VKCLOUD//nothing",
                              "/trade//PC//VKCLOUD//binding//listing", "/trade//PC//VKCLOUD//binding//../x", "/nowhere",
                              "/trade//PC//VKCLOUD" })
        EXPECT_EQ(client->Send("GET", path, {}, headers).status, 404) << path;
    // "%zz" is no valid percent escape, so the request itself is refused with 400 although its
    // path exists.
    EXPECT_EQ(client->Send("GET", "/trade//PC//VKCLOUD//binding//list?a=%zz", {}, headers).status, 400);
    // The terms are served without any login headers.
    const CloudReply terms = client->Send("GET", "/terms");
    EXPECT_EQ(terms.status, 200);
    EXPECT_NE(terms.body.find("云服务注册条款"), std::string::npos);
}

TEST_F(CloudTrade, LongestRoutedTailGetsTheCallWithItsIdQueryAndUser)
{
    std::vector<TradeCall> calls;
    std::mutex lock;
    // Makes a handler that notes the call and answers with its own name. `which` is captured by
    // value because it is a parameter of the outer lambda and is gone once that returns; `calls`
    // and `lock` outlive the requests and are captured by reference.
    auto record = [&](const char* which) {
        return [&, which](const TradeCall& call) {
            std::lock_guard guard(lock);
            calls.push_back(call);
            Json::Value body(Json::objectValue);
            body[L"code"] = L"0";
            body[L"which"] = FromUtf8(which);
            return TradeAnswer { 200, body, {} };
        };
    };
    server->AddTradeRoute("GET", "//probe", record("short"));
    // Both routes fit "//probe//list", and the longer one must win although the shorter was added
    // first.
    server->AddTradeRoute("GET", "//probe//list", record("long"));
    const auto login = LogIn();
    // The id is what follows the matched route, without the separator and the query:
    // "//probe//list//17" gives "17", while "//probe//detail//5" falls back to the short route and
    // gives "detail//5". A trailing separator gives an empty id.
    const struct {
        const char* tail;
        const char* which;
        const char* id;
    } cases[] = {
        { "//probe//list//?start=2&type=3", "long", "" },
        { "//probe//list?start=2", "long", "" },
        { "//probe//list//17", "long", "17" },
        { "//probe//detail//5", "short", "detail//5" },
        { "//probe", "short", "" },
    };
    for (const auto& c : cases) {
        const CloudReply reply = client->Trade("GET", c.tail, login);
        EXPECT_EQ(reply.Text(L"which"), c.which) << c.tail;
        // Taken only after the reply is there. The handler locks the same mutex, so holding it
        // during the request would keep the handler waiting.
        std::lock_guard guard(lock);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().id, c.id) << c.tail;
        EXPECT_EQ(calls.back().user.userId, login.userId);
        EXPECT_EQ(calls.back().clock, clock);
    }
    std::lock_guard guard(lock);
    // The first call is the first case, the one whose query has two fields.
    EXPECT_EQ(PairValue(calls.front().query, "start"), "2");
    EXPECT_EQ(PairValue(calls.front().query, "type"), "3");
    // The lock is still held, which works only because this request reaches no handler: both
    // routes were added for GET.
    EXPECT_EQ(client->Trade("POST", "//probe//list", login).status, 404);  // another method
}

TEST_F(CloudTrade, AControlADumpMemberAndAMarketHookJoinTheServer)
{
    std::vector<std::string> ticked;
    // A control returns its error text, empty on success, and puts what it prints into `output`.
    // It gets the rest of the line after its name, so "cloud hello world" passes "world".
    server->AddControl("hello", [](const std::string& rest, std::string& output) {
        output = "hello " + rest;
        return rest.empty() ? std::string("hello takes a name") : std::string();
    });
    server->AddDumpMember("extra", [] { return Json::Value(L"here"); });
    server->AddMarketHook([&](const std::string& code) { ticked.push_back(code); });
    std::string output;
    EXPECT_EQ(server->Control("cloud hello world", output), "");
    EXPECT_EQ(output, "hello world");
    EXPECT_NE(server->Control("cloud hello", output), "");
    EXPECT_NE(server->Control("cloud nothing-such", output), "");
    EXPECT_EQ(Dump()[L"extra"].asString(), L"here");
    // The hooks run within OnMarket, so the list can be compared at once. An empty code is passed
    // on like any other.
    server->OnMarket("rb2705");
    server->OnMarket("");
    EXPECT_EQ(ticked, (std::vector<std::string> { "rb2705", "" }));
}

}  // namespace
}  // namespace sim::cloud::testing
