// The customised service of the cloud simulator: custom blocks backed up and fetched again
// with their time, under the headers of the block requests.
#include <gtest/gtest.h>

#include <regex>

#include "cloud_client.h"

namespace sim::cloud::testing {
namespace {

using CloudBlocks = CloudFixture;

constexpr const char* kBlocks =
    "[{\"plateid\":\"7\",\"plateName\":\"我的\",\"data\":[{\"code\":\"rb2705\",\"marketid\":\"1\"},"
    "{\"code\":\"au2706\",\"marketid\":\"2\"}]},{\"plateid\":\"8\",\"plateName\":\"空\",\"data\":[{\"code\":\"\","
    "\"marketid\":\"\"}]}]";

TEST_F(CloudBlocks, UploadedBlocksComeBackWithTheirTime)
{
    clock->Set(1735698605000);  // 2025-01-01 02:30:05 exchange time
    const auto login = LogIn();
    const Headers headers = CloudClient::CustomHeaders(login);
    const Json::Value before = client->Send("GET", "/custom//lastUpdate//info", {}, headers).Json();
    EXPECT_EQ(TextMember(before, L"retHead"), "0");
    EXPECT_EQ(TextMember(before[L"data"], L"updatetime"), "");

    const Json::Value up = client->Send("POST", "/custom//optional//list", kBlocks, headers).Json();
    EXPECT_EQ(TextMember(up, L"retHead"), "0");
    EXPECT_EQ(TextMember(up, L"timstamp"), "20250101023005");

    const Json::Value down = client->Send("GET", "/custom//optional//list", {}, headers).Json();
    EXPECT_EQ(TextMember(down, L"retHead"), "0");
    EXPECT_TRUE(std::regex_match(TextMember(down, L"timstamp").value_or(""), std::regex("[0-9]{14}")));
    Json::Value sent;
    ASSERT_TRUE(ParseUtf8Json(kBlocks, sent));
    EXPECT_EQ(down[L"data"], sent);
    EXPECT_EQ(TextMember(client->Send("GET", "/custom//lastUpdate//info", {}, headers).Json()[L"data"], L"updatetime"),
              "2025-01-01 02:30:05");
    EXPECT_EQ(Dump()[L"blocks"][0u][L"data"], sent);
}

TEST_F(CloudBlocks, BlockPathsNeedTokenUserAndBroker)
{
    const auto login = LogIn();
    Headers headers = CloudClient::CustomHeaders(login);
    EXPECT_EQ(client->Send("GET", "/custom//optional//list", {}, {}).Text(L"retHead"), "1000");
    EXPECT_EQ(client->Send("GET", "/custom//optional//list", {}, CloudClient::TradeHeaders(login)).Text(L"retHead"),
              "1000");
    headers[2].second = "OTHER";  // orgNumber
    EXPECT_EQ(client->Send("GET", "/custom//optional//list", {}, headers).Text(L"retHead"), "1000");
    EXPECT_EQ(client->Send("GET", "/custom//nothing", {}, CloudClient::CustomHeaders(login)).status, 404);
    EXPECT_EQ(client->Send("PUT", "/custom//optional//list", "[]", CloudClient::CustomHeaders(login)).status, 404);
}

TEST_F(CloudBlocks, AnUploadThatIsNoListOfBlocksKeepsTheOldOne)
{
    const auto login = LogIn();
    const Headers headers = CloudClient::CustomHeaders(login);
    ASSERT_EQ(client->Send("POST", "/custom//optional//list", kBlocks, headers).Text(L"retHead"), "0");
    std::string many = "[";
    for (int i = 0; i < 10000; ++i)
        many += std::string(i ? "," : "") + "{\"plateid\":\"" + std::to_string(i) + "\",\"data\":[]}";
    many += "]";
    for (const std::string& body : { std::string("{\"plateid\":\"1\"}"), std::string("not json"), std::string("[1]"),
                                     many })
        EXPECT_EQ(client->Send("POST", "/custom//optional//list", body, headers).Text(L"retHead"), "1")
            << body.substr(0, 40);
    Json::Value sent;
    ParseUtf8Json(kBlocks, sent);
    EXPECT_EQ(client->Send("GET", "/custom//optional//list", {}, headers).Json()[L"data"], sent);
}

}  // namespace
}  // namespace sim::cloud::testing
