// The client side of the cloud simulator's tests: HTTPS requests through libcurl, trusting the
// server's test authority, with the terminal's header sets and form bodies; logins that keep
// what they got; a trade password encrypted under the registration key; and a server over a
// manual market with a trade simulator beside it, whose account 8001 has the password
// "trade-pw", and quotes of that market for the price alarms; a client of the message port;
// the bodies of price alarms.
#pragma once

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../push/wire_client.h"
#include "cloud/cloud_files.h"
#include "cloud/cloud_server.h"
#include "common/framing.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/codec.h"
#include "push/json_text.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/rsa.h"
#include "sdk/json/value.h"
#include "trade/broker.h"
#include "trade/model_source.h"

namespace sim::cloud::testing {

using namespace std::chrono_literals;

// The one user CloudFixture registers with the server; LogIn of the fixture uses the same pair.
constexpr const char* kPhone = "13800000001";
constexpr const char* kPassword = "secret-1";
// The login the fixture's broker knows, and the default account of BindBody.
constexpr const char* kTradeAccount = "8001";
constexpr const char* kTradePassword = "trade-pw";
// Starts with "&" because it is appended to a form that already has fields.
constexpr const char* kTail = "&deviceId=1&orgNumber=VKCLOUD&OS=WINDOWS&version=1.0.0.13";

// Keeps the transfer result apart from the HTTP status: a refused certificate shows in code, with
// status still 0 and no body.
struct CloudReply {
    CURLcode code { CURLE_OK };
    long status { 0 };
    std::string body;

    // Parses the body anew at each call and does not report a parse failure, so a test that reads
    // several members does better to keep the value.
    Json::Value Json() const
    {
        Json::Value value;
        ParseUtf8Json(body, value);
        return value;
    }
    // The marker for a missing member makes a failed comparison readable and keeps it apart from
    // an empty text.
    std::string Text(const wchar_t* member) const { return TextMember(Json(), member).value_or("<none>"); }
};

// libcurl may deliver one body in several pieces, hence the append. Returning any number other
// than the size received would make it abort the transfer.
inline std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// One easy handle set up as the terminal's transfers are, or without the authority.
inline CURL* MakeHandle(const std::string& url, const std::string& method, const std::string& body,
                        const Headers& headers, const std::string& caPem, std::string& out, curl_slist*& list)
{
    // The handle keeps pointers to out, body and list, so all three must outlive the transfer. The
    // caller cleans up the handle and frees the list.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
    // Keeps libcurl from using signals for its timeouts, which matters in a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Sends the path as written, without libcurl resolving "/./" or "/../" in it.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a certificate text, verification stays on but libcurl knows only its default
    // authorities, which is how a test shows that an untrusting client is refused.
    if (!caPem.empty()) {
        // The copy is needed: Send may pass a temporary string that is gone before the transfer
        // runs.
        curl_blob blob { const_cast<char*>(caPem.data()), caPem.size(), CURL_BLOB_COPY };
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A null list is how curl_slist_append starts a new one, and it is also what the caller frees
    // when there are no headers.
    list = nullptr;
    // The list copies each text, so the temporary may go. With an empty value libcurl sends no
    // such header at all, as for the token of a failed login.
    for (const auto& [name, value] : headers)
        list = curl_slist_append(list, (name + ":" + value).c_str());
    if (list)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl does not copy this text, it reads it during the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        // The explicit size lets a body contain zero bytes, which would otherwise end it early.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
        // Other methods go out like a POST with its body, with only the method word replaced.
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    return curl;
}

// Each request uses a handle of its own, so no connection, header or setting carries over from one
// to the next.
class CloudClient {
public:
    CloudClient(std::uint16_t port, std::string caPem) : m_base(CloudBaseAddress(port)), m_ca(std::move(caPem)) {}

    // With trusted false the authority is withheld, and the request is expected to fail in code
    // rather than in status.
    CloudReply Send(const std::string& method, const std::string& path, const std::string& body = {},
                    const Headers& headers = {}, bool trusted = true) const
    {
        CloudReply reply;
        curl_slist* list = nullptr;
        CURL* curl = MakeHandle(m_base + path, method, body, headers, trusted ? m_ca : std::string(), reply.body, list);
        reply.code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        // The handle goes first, as it still refers to the header list.
        curl_easy_cleanup(curl);
        curl_slist_free_all(list);
        return reply;
    }
    // Sets no Content-Type, so libcurl's default for a POST applies, the URL-encoded form.
    CloudReply Form(const std::string& form, const std::string& body) const { return Send("POST", kCertPath + form, body); }

    // Members missing from the reply are left empty, so a refused login can be checked through
    // flag and text without further tests.
    struct Login {
        std::string flag;
        // Filled from the reply's loginName member.
        std::string text;
        std::string userId;
        std::string token;
        std::string rtoken;
    };
    // Phone, password and extra go into the form without URL encoding, so characters such as "&",
    // "+" or "%" must be encoded by the caller. extra brings its own leading "&".
    Login LogIn(const std::string& phone, const std::string& pwd, const std::string& extra = {}) const
    {
        const Json::Value user = Form("//login", "loginName=" + phone + "&pwd=" + pwd + kTail + extra).Json()[L"loginUser"];
        return { TextMember(user, L"returnFlag").value_or(""), TextMember(user, L"loginName").value_or(""),
                 TextMember(user, L"userId").value_or(""), TextMember(user, L"token").value_or(""),
                 TextMember(user, L"rtoken").value_or("") };
    }
    // The trade paths expect the login's token under the name sid; CustomHeaders sends the same
    // token as "token".
    static Headers TradeHeaders(const Login& login)
    {
        return { { "Content-Type", "application/json" }, { "sid", login.token }, { "uid", login.userId } };
    }
    static Headers CustomHeaders(const Login& login)
    {
        return { { "Content-Type", "application/json" }, { "OS", "PC" },           { "orgNumber", kCloudBrokerId },
                 { "token", login.token },                { "uid", login.userId }, { "version", "1.0.0.1" } };
    }
    // The tail begins with its own slashes: "//registration//detail" follows directly after the
    // broker id.
    CloudReply Trade(const std::string& method, const std::string& tail, const Login& login,
                     const std::string& body = {}) const
    {
        return Send(method, std::string(kTradePath) + "//PC//" + kCloudBrokerId + tail, body, TradeHeaders(login));
    }
    const std::string& Base() const { return m_base; }
    const std::string& Ca() const { return m_ca; }

private:
    std::string m_base;
    std::string m_ca;
};

// Base64 of the trade password encrypted under the registration's public key, as a bind sends it.
inline std::string EncryptedPassword(const std::string& publicKeyBase64, const std::string& password)
{
    const std::string der = Veko::Utility::Base64DecodeString(publicKeyBase64);
    // d2i_PublicKey moves the pointer it is given, so it gets a separate variable while der keeps
    // the bytes alive.
    const unsigned char* at = reinterpret_cast<const unsigned char*>(der.data());
    // Reads the bare RSA public key structure, modulus and exponent, not the X.509 form that also
    // names the algorithm.
    EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &at, long(der.size()));
    const std::string block = Veko::Utility::RsaEncryptBlock(key, password, 0);
    EVP_PKEY_free(key);
    return Veko::Utility::Base64EncodeString(block);
}

// Pastes its arguments into the JSON without escaping. The Base64 of EncryptedPassword needs none,
// but a quote or backslash in another argument would break the body.
inline std::string BindBody(const std::string& pwd, const std::string& account = kTradeAccount,
                            const std::string& seat = "VKSIM01")
{
    return "{\"account\":\"" + account + "\",\"accountType\":\"VKSIM\",\"loginType\":\"8\",\"seatNum\":\"" + seat +
           "\",\"pwd\":\"" + pwd + "\",\"tradeToken\":\"\",\"clientInfo\":{\"1\":\"x\"}}";
}

// An alarm's conditionValue text on a contract, as the terminal writes it; `conditions` is
// ConditionList[0]'s JSON.
inline std::string AlarmValue(const std::string& conditions, const std::string& code = "rb2705")
{
    // The code is used for both VKCode and ContractCode. conditions must be complete JSON, such as
    // the result of AlarmLimit.
    return "{\"Stock\":{\"MarketID\":1,\"VKCode\":\"" + code + "\",\"ContractCode\":\"" + code +
           "\"},\"ConditionChoiced\":1,\"Version\":\"2021-11-19\",\"ConditionList\":[" + conditions +
           "],\"AlertAction\":{\"PopupTips\":{\"Enabled\":true,\"Msg\":\"test\"}},\"CustomerId\":\"VKCLOUD\"}";
}

// One limit of ConditionList[0]: {"NAME": {"Enabled", "Value"}}.
inline std::string AlarmLimit(const std::string& name, const std::string& value, bool enabled = true)
{
    // The value is not quoted here, so a number goes in plainly: a limit X of 3500 gives
    // {"X":{"Enabled":true,"Value":3500}}. A text has to bring its own quotes.
    return "{\"" + name + "\":{\"Enabled\":" + (enabled ? "true" : "false") + ",\"Value\":" + value + "}}";
}

// The body of an alarm's add or modify: conditionValue as text, unbound, type "3".
inline std::string AlarmAddBody(const std::string& conditionValue)
{
    Json::Value body(Json::objectValue);
    // Stored as a string member, so the writer escapes the inner JSON and the receiver has to
    // parse it a second time.
    body[L"conditionValue"] = FromUtf8(conditionValue);
    body[L"bindID"] = L"";
    body[L"type"] = L"3";
    body[L"subType"] = L"a";
    body[L"contractName"] = L"螺纹钢2705";
    body[L"name"] = L"螺纹钢2705";
    return Utf8JsonText(body);
}

// A client of the message port subscribed to one private channel.
struct PrivateClient {
    // Sends the subscription and returns without waiting for the server to handle it; Subscribed
    // does that waiting before a test causes a push.
    PrivateClient(std::uint16_t port, const std::string& userId, const std::string& token) : wire(port, Wire::Push)
    {
        Json::Value body(Json::objectValue);
        body[L"orgcode"] = L"VKCLOUD";
        body[L"user_id"] = FromUtf8(userId);
        body[L"auth_token"] = FromUtf8(token);
        wire.Send(PushFrame(1, 2, Utf8JsonText(body), false));
    }
    // The next pushed message of type 2, or null.
    Json::Value Next(std::chrono::milliseconds wait)
    {
        // A frame of another type is used up and also gives null, without waiting out the rest of
        // the time.
        const auto frame = wire.ReadFrame(wait);
        Json::Value message;
        if (frame && frame->type == 2)
            ParseUtf8Json(frame->body, message);
        return message;
    }
    simtest::WireClient wire;
};

// Polls up to 200 times with 10 ms between, about two seconds, and gives false if the subscriber
// has not appeared by then.
inline bool Subscribed(PushServer& push, const std::string& userId)
{
    for (int i = 0; i < 200; ++i) {
        if (push.SubscriberCount({ "VKCLOUD", userId }) > 0)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A cloud server over a manual market with the trade simulator's broker beside it.
class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = std::make_shared<market::MarketModel>(market::DefaultUniverse(), 7);
        clock = std::make_shared<market::MarketClock>(market::ClockMode::Manual, model->GetCalendar());
        // The broker and the alarms get separate sources, but over the same model and clock, so
        // both see the same market.
        broker = std::make_shared<trade::Broker>(std::make_shared<trade::ModelSource>(model, clock),
                                                 std::vector<trade::AccountLogin> { { kTradeAccount, kTradePassword, 8 } });
        quotes = std::make_shared<trade::ModelSource>(model, clock);
        CloudOptions options;
        options.users = { { kPhone, kPassword, "" } };
        options.model = model;
        options.clock = clock;
        options.quotes = quotes;
        options.broker = broker;
        server = std::make_unique<CloudServer>(options);
        std::string error;
        // Port 0 avoids clashes between test runs; the real port is asked for below. A failure
        // ends SetUp here, yet googletest still calls TearDown, which works because server was
        // created before.
        ASSERT_TRUE(server->Start(0, 0, &error)) << error;
        client = std::make_unique<CloudClient>(server->Port(), server->CaPem());
    }
    void TearDown() override { server->Stop(); }

    // Runs one control line that is expected to succeed. A refusal is recorded as a failure with
    // the line in question, and the test goes on.
    std::string Say(const std::string& line)
    {
        std::string output;
        const std::string why = server->Control(line, output);
        EXPECT_EQ(why, "") << line;
        return output;
    }
    CloudClient::Login LogIn() { return client->LogIn(kPhone, kPassword); }
    std::string PublicKey(const CloudClient::Login& login)
    {
        return client->Trade("POST", "//registration//detail", login, "{\"mobile\":\"" + std::string(kPhone) + "\"}\n")
            .Text(L"publicKey");
    }
    Json::Value Dump() { return server->Dump(); }

    // Members are destroyed in reverse order, so the client and the server go before the broker,
    // quotes, clock and model declared ahead of them.
    std::shared_ptr<market::MarketModel> model;
    std::shared_ptr<market::MarketClock> clock;
    std::shared_ptr<trade::ModelSource> quotes;  // the alarms' quotes
    std::shared_ptr<trade::Broker> broker;
    std::unique_ptr<CloudServer> server;
    std::unique_ptr<CloudClient> client;
};

}  // namespace sim::cloud::testing
