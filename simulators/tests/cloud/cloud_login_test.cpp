// The certification forms of the cloud simulator: password and token logins with the picture
// that three wrong passwords bring, SMS codes for a new account and a new password, and what
// the request log keeps of them.
#include <gtest/gtest.h>

#include "cloud_client.h"
#include "platform/image.h"

namespace sim::cloud::testing {
namespace {

using CloudLogin = CloudFixture;

TEST_F(CloudLogin, PictureIsAPngOfTheDigitsItsIdNames)
{
    const CloudReply reply = client->Form("//getCode", "");
    ASSERT_EQ(reply.code, CURLE_OK);
    const Json::Value image = reply.Json()[L"codeImage"];
    const std::string png = Veko::Utility::Base64DecodeString(TextMember(image, L"image").value_or(""));
    const platform::PixelBuffer picture = platform::DecodeImage(png);
    EXPECT_FALSE(picture.empty());
    EXPECT_GT(picture.width, picture.height);
    EXPECT_EQ(TextMember(image, L"id"), "1");
    EXPECT_EQ(Say("cloud captcha").size(), 4u);
    EXPECT_EQ(client->Form("//getCode", "").Json()[L"codeImage"][L"id"].asString(), L"2");
}

TEST_F(CloudLogin, WrongPasswordsBringThePictureWhoseDigitsLetTheRightOneIn)
{
    const auto right = LogIn();
    EXPECT_EQ(right.flag, "0");
    EXPECT_EQ(right.text, kPhone);
    EXPECT_EQ(right.userId, "100001");
    EXPECT_EQ(right.token.size(), 32u);
    EXPECT_EQ(right.rtoken.size(), 32u);
    EXPECT_NE(right.token, right.rtoken);

    const std::string flags[] = { "1", "1", "-1000", "-1000" };
    for (const std::string& flag : flags)
        EXPECT_EQ(client->LogIn(kPhone, "wrong").flag, flag);
    // From now on the right password alone is not enough.
    EXPECT_EQ(LogIn().flag, "-1000");
    client->Form("//getCode", "");
    EXPECT_EQ(client->LogIn(kPhone, kPassword, "&verifyCode=0000x&rand=1&tsp=1").flag, "-1000");
    client->Form("//getCode", "");
    const std::string second = Say("cloud captcha");
    const auto in = client->LogIn(kPhone, kPassword, "&verifyCode=" + second + "&rand=2&tsp=1");
    EXPECT_EQ(in.flag, "0") << in.text;
    EXPECT_NE(in.token, right.token);
    EXPECT_EQ(in.rtoken, right.rtoken);
    // A picture counts once, and the counting starts again after a login.
    EXPECT_EQ(client->LogIn(kPhone, "wrong").flag, "1");
}

TEST_F(CloudLogin, RefreshTokenAfterAZeroWidthSpaceLogsInWithANewToken)
{
    const auto first = LogIn();
    const auto again = client->LogIn(kPhone, "%E2%80%8B" + first.rtoken);
    EXPECT_EQ(again.flag, "0");
    EXPECT_NE(again.token, first.token);
    EXPECT_EQ(again.rtoken, first.rtoken);
    // The refresh token without its mark is a wrong password.
    EXPECT_EQ(client->LogIn(kPhone, first.rtoken).flag, "1");
    EXPECT_EQ(client->LogIn(kPhone, "%E2%80%8Bnot-it").flag, "1");

    Say("cloud user 13900000002:pw2:FixedRefresh77");
    const auto fixed = client->LogIn("13900000002", "%E2%80%8BFixedRefresh77");
    EXPECT_EQ(fixed.flag, "0");
    EXPECT_EQ(fixed.rtoken, "FixedRefresh77");
}

TEST_F(CloudLogin, AnEscapedAmpersandStaysInThePassword)
{
    Say("cloud user 13900000003:a&orgNumber=1");
    EXPECT_EQ(client->LogIn("13900000003", "a%26orgNumber%3D1").flag, "0");
    EXPECT_EQ(client->LogIn("13900000003", "a").flag, "1");
}

TEST_F(CloudLogin, AFormOfAnotherBrokerOrWithABadEscapeIsRefused)
{
    const Json::Value other = client->Form("//login", "loginName=13800000001&pwd=secret-1&orgNumber=ZZ").Json();
    EXPECT_EQ(other[L"loginUser"][L"returnFlag"].asString(), L"1");
    EXPECT_EQ(client->Form("//login", "loginName=1&pwd=%zz" + std::string(kTail)).status, 400);
    EXPECT_EQ(client->Form("//nothing", kTail).status, 404);
    EXPECT_EQ(client->Send("GET", "/cert//login").status, 405);
}

TEST_F(CloudLogin, SmsCodeOpensANewAccountAndChangesAPassword)
{
    const std::string phone = "13700000004";
    auto sms = [&] {
        const std::string id = TextMember(client->Form("//getCode", "").Json()[L"codeImage"], L"id").value_or("");
        const Json::Value user = client->Form("//registerByCode", "loginName=" + phone + "&code=" + Say("cloud captcha") +
                                                                      "&codeId=" + id + kTail)
                                     .Json()[L"loginUser"];
        EXPECT_EQ(TextMember(user, L"returnFlag"), "0");
        return Say("cloud sms " + phone);
    };
    const Json::Value badPicture =
        client->Form("//registerByCode", "loginName=" + phone + "&code=9999x&codeId=77" + kTail).Json();
    EXPECT_EQ(badPicture[L"loginUser"][L"returnFlag"].asString(), L"1");

    std::string code = sms();
    EXPECT_EQ(code.size(), 6u);
    auto check = [&](const std::string& otp) {
        return client->Form("//checkRegister", "loginName=" + phone + "&pwd=first&OTP=" + otp + kTail).Json()[L"checkOTP"];
    };
    EXPECT_EQ(TextMember(check("000000x"), L"returnFlag"), "1");
    const Json::Value made = check(code);
    EXPECT_EQ(TextMember(made, L"returnFlag"), "0");
    EXPECT_FALSE(TextMember(made, L"userId").value_or("").empty());
    EXPECT_EQ(TextMember(check(code), L"returnFlag"), "5");
    EXPECT_EQ(TextMember(check(code), L"userId"), "该手机号已注册");
    EXPECT_EQ(client->LogIn(phone, "first").flag, "0");

    code = sms();
    auto change = [&](const std::string& otp) {
        return TextMember(client->Form("//changePwd", "loginName=" + phone + "&pwd=second&OTP=" + otp + kTail)
                              .Json()[L"loginUser"],
                          L"returnFlag");
    };
    EXPECT_EQ(change("1"), "1");
    EXPECT_EQ(change(code), "0");
    EXPECT_EQ(change(code), "1");  // a code serves once
    EXPECT_EQ(client->LogIn(phone, "first").flag, "1");
    EXPECT_EQ(client->LogIn(phone, "second").flag, "0");
}

TEST_F(CloudLogin, RequestLogKeepsPasswordsCodesAndTokensAsLengths)
{
    const auto login = LogIn();
    client->Form("//getCode", "");
    const std::string digits = Say("cloud captcha");
    client->Form("//registerByCode", "loginName=13700000005&code=" + digits + "&codeId=1" + kTail);
    const std::string otp = Say("cloud sms 13700000005");
    client->Form("//checkRegister", "loginName=13700000005&pwd=brand-new-pw&OTP=" + otp + kTail);
    client->LogIn(kPhone, kPassword, "&verifyCode=" + digits + "&rand=1");
    client->Trade("GET", "//binding//list", login);
    client->Send("GET", "/custom//lastUpdate//info", {}, CloudClient::CustomHeaders(login));
    std::string all;
    for (const LoggedRequest& entry : server->Log()->Snapshot())
        all += JsonLine(entry) + "\n";
    for (const std::string& secret : { std::string(kPassword), std::string("brand-new-pw"), login.token,
                                       "code=" + digits, "verifyCode=" + digits, "OTP=" + otp })
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    for (const char* masked : { "pwd=<8 bytes>", "&code=<4 bytes>", "verifyCode=<4 bytes>", "OTP=<6 bytes>" })
        EXPECT_NE(all.find(masked), std::string::npos) << masked;
    EXPECT_NE(all.find("[\"sid\",\"<32 bytes>\"]"), std::string::npos);
    EXPECT_NE(all.find("[\"token\",\"<32 bytes>\"]"), std::string::npos);
    const std::string dump = Utf8JsonText(Dump());
    for (const std::string& secret : { std::string(kPassword), login.token, login.rtoken })
        EXPECT_EQ(dump.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace sim::cloud::testing
