// The cloud simulator's faults and limits: the next answer's status, garbage, size, code and
// zero-width spaces, stalls and delays, a foreign certificate, oversized requests, clients that
// leave mid-handshake, and many requests at once.
#include <gtest/gtest.h>

#include <set>

#include "../push/wire_client.h"
#include "cloud_client.h"

namespace sim::cloud::testing {
namespace {

using CloudFaults = CloudFixture;

TEST_F(CloudFaults, OnlyTheTestAuthorityIsTrusted)
{
    EXPECT_EQ(client->Form("//getCode", "").code, CURLE_OK);
    EXPECT_EQ(client->Send("POST", "/cert//getCode", {}, {}, false).code, CURLE_PEER_FAILED_VERIFICATION);
    Say("cloud bad-cert");
    EXPECT_EQ(client->Form("//getCode", "").code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(client->Form("//getCode", "").code, CURLE_OK);
}

TEST_F(CloudFaults, OldTlsVersionsAreRefused)
{
    std::string body;
    curl_slist* list = nullptr;
    CURL* curl = MakeHandle(client->Base() + "/terms", "GET", {}, {}, client->Ca(), body, list);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_TLSv1_1));
    EXPECT_NE(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);
    EXPECT_EQ(client->Send("GET", "/terms").status, 200);
}

TEST_F(CloudFaults, EachFaultActsOnTheNextAnswerOnly)
{
    const auto login = LogIn();
    auto list = [&] { return client->Trade("GET", "//binding//list", login); };

    Say("cloud status 500");
    EXPECT_EQ(list().status, 500);
    EXPECT_EQ(list().status, 200);

    Say("cloud garbage");
    EXPECT_TRUE(list().Json().isNull());
    EXPECT_EQ(list().Text(L"code"), "0");

    Say("cloud code 1 失败");
    const CloudReply coded = list();
    EXPECT_EQ(coded.Text(L"code"), "1");
    EXPECT_EQ(coded.Text(L"msg"), "失败");
    EXPECT_EQ(list().Text(L"code"), "0");
    Say("cloud code 1000");
    EXPECT_EQ(client->Send("GET", "/custom//lastUpdate//info", {}, CloudClient::CustomHeaders(login)).Text(L"retHead"),
              "1000");
    Say("cloud code -1000 请输入验证码");
    EXPECT_EQ(LogIn().flag, "-1000");

    Say("cloud zwsp");
    const CloudReply spaced = list();
    EXPECT_NE(spaced.body.find("\xE2\x80\x8B"), std::string::npos);
    std::string cleaned = spaced.body;
    for (std::size_t at; (at = cleaned.find("\xE2\x80\x8B")) != std::string::npos;)
        cleaned.erase(at, 3);
    EXPECT_EQ(cleaned, list().body);

    Say("cloud huge 2");
    EXPECT_GE(list().body.size(), std::size_t(2) << 20);
    EXPECT_LT(list().body.size(), 1000u);
}

TEST_F(CloudFaults, WrongControlLinesSayWhy)
{
    std::string output;
    for (const char* line : { "cloud status 42", "cloud status x", "cloud huge 0", "cloud huge 9999", "cloud delay -1",
                              "cloud code", "cloud stall now", "cloud sms 100", "cloud user nobody", "cloud inject {",
                              "cloud fault nothing", "cloud", "cloudy day" })
        EXPECT_NE(server->Control(line, output), "") << line;
    EXPECT_NE(server->Control("cloud captcha", output), "");  // no picture yet
}

TEST_F(CloudFaults, StallAnswersNothingAndDelayAnswersLate)
{
    const auto login = LogIn();
    Say("cloud stall");
    {
        std::string body;
        curl_slist* list = nullptr;
        CURL* curl = MakeHandle(client->Base() + "/terms", "GET", {}, {}, client->Ca(), body, list);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 1500L);
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OPERATION_TIMEDOUT);
        curl_easy_cleanup(curl);
    }
    EXPECT_EQ(client->Send("GET", "/terms").status, 200);

    Say("cloud delay 300");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client->Trade("GET", "//binding//list", login).Text(L"code"), "0");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    Say("cloud delay 0");
}

TEST_F(CloudFaults, ManyRequestsAtOnceUnderADelayAreEachAnswered)
{
    const auto login = LogIn();
    Say("cloud delay 50");
    constexpr int kRequests = 200;
    CURLM* multi = curl_multi_init();
    struct Transfer {
        std::string body;
        curl_slist* list { nullptr };
        CURL* curl { nullptr };
    };
    std::vector<Transfer> transfers(kRequests);
    for (auto& t : transfers) {
        t.curl = MakeHandle(client->Base() + "/trade//PC//VKCLOUD//binding//list", "GET", {},
                            CloudClient::TradeHeaders(login), client->Ca(), t.body, t.list);
        curl_multi_add_handle(multi, t.curl);
    }
    int running = 0;
    const auto until = std::chrono::steady_clock::now() + 60s;
    do {
        curl_multi_perform(multi, &running);
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    } while (running > 0 && std::chrono::steady_clock::now() < until);
    int ok = 0;
    CURLMsg* message = nullptr;
    int left = 0;
    while ((message = curl_multi_info_read(multi, &left)))
        ok += message->msg == CURLMSG_DONE && message->data.result == CURLE_OK;
    int answered = 0;
    for (auto& t : transfers) {
        Json::Value answer;
        answered += ParseUtf8Json(t.body, answer) && TextMember(answer, L"code") == "0";
        curl_multi_remove_handle(multi, t.curl);
        curl_easy_cleanup(t.curl);
        curl_slist_free_all(t.list);
    }
    curl_multi_cleanup(multi);
    EXPECT_EQ(ok, kRequests);
    EXPECT_EQ(answered, kRequests);
}

TEST_F(CloudFaults, OversizedOrHalfRequestsAreRefusedAndServingGoesOn)
{
    EXPECT_EQ(client->Send("POST", "/cert//login", std::string((1 << 20) + 1, 'x')).status, 400);
    EXPECT_EQ(client->Send("GET", "/terms", {}, { { "X-Long", std::string(17000, 'y') } }).status, 400);
    {
        // Gone mid-handshake: a hello cut short, then the socket closes.
        simtest::WireClient gone(server->Port(), Wire::Http);
        gone.Send(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
    }
    {
        simtest::WireClient plain(server->Port(), Wire::Http);
        plain.Send("GET /terms HTTP/1.1\r\nHost: x\r\n\r\n");
        plain.ReadToClose(6s);
    }
    EXPECT_TRUE(server->Log()->WaitFor(
        [](const LoggedRequest& e) { return e.note.find("TLS handshake failed") != std::string::npos; }, 5s));
    EXPECT_EQ(client->Send("GET", "/terms").status, 200);
}

}  // namespace
}  // namespace sim::cloud::testing
