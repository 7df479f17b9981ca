// The login request as the session receives it, through StartQuoteLogin and a recording
// session manager.
#include <gtest/gtest.h>

#include "../support/LoginStage.h"
#include "sdk/codec/ProtectedText.h"
#include "service/LoginInterface.h"
#include "service/LoginMessages.h"
#include "service/LoginRequest.h"

namespace {

using namespace logintest;
using Veko::Login::LoginInterface;

// Fills the state tree with account and software values, so a test names only what it changes.
// Sent runs a request through a new service and returns what the recording session's last Login
// received. The proxy comes from ProxyCfg.json and the retry count from Server.ini, both written
// by the tests.
class LoginRequest : public LoginStage {
protected:
    LoginRequest()
    {
        AddEverything();
        SetTree(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", Json::Value(L"u1"));
        SetTree(L"jpath://KRLT/Veko/System/Quote/QuoteLoginPwd", Json::Value(L"p1"));
        SetTree(L"jpath://KRLT/Veko/System/Quote/QuoteBrokerID", Json::Value(7));
        SetTree(L"jpath://KRLP/Veko/Product/Info/SoftwareID", Json::Value(2090001));
        SetTree(L"jpath://KRLP/Veko/Product/Info/SoftwareVersion", Json::Value(3));
    }
    // What the session's Login received for the request.
    Json::Value Sent(const Json::Value& request)
    {
        // A new service for each request keeps state of an earlier login out of the result. The
        // recording session manager is shared, which is why the last recorded login is the one to
        // read.
        const Handle<LoginInterface> service(new LoginInterface);
        service->StartQuoteLogin(request);
        const auto logins = sessions->Session()->Logins();
        // A null value stands for "no login reached the session", so the member comparisons fail
        // instead of reading past an empty list.
        return logins.empty() ? Json::Value() : logins.back();
    }
    void WriteProxy(const std::string& text) { WriteCfg("ProxyCfg.json", text); }
};

TEST_F(LoginRequest, TakesTheAccountFromTheTreeAndTheProxyFromItsFile)
{
    // The file must hold the password in sealed form, made here at run time. The login has to
    // receive the plain "b" again.
    const std::wstring sealed = Veko::Utility::ProtectText(L"b");
    ASSERT_FALSE(sealed.empty());
    // ProxyAddress and ProxyUser are left out on purpose: the expected proxy object below has
    // empty texts for them.
    WriteProxy(R"({"ProxyCfg": {"UseProxyServer": true, "ProxyType": 3, "ProxyPort": 1080, "UseUserPwd": true, "ProxyPwd": ")" +
               platform::WideToUtf8(sealed) + R"("}})");
    Json::Value server(Json::objectValue);
    server[L"Identity"] = L"127.0.0.1:7709";
    server[L"Address"] = L"127.0.0.1";
    const Json::Value sent = Sent(server);

    EXPECT_EQ(sent[L"Username"], Json::Value(L"u1"));
    EXPECT_EQ(sent[L"Password"], Json::Value(L"p1"));
    EXPECT_EQ(sent[L"BrokerID"], Json::Value(7));
    EXPECT_EQ(sent[L"SoftwareID"], Json::Value(2090001));
    EXPECT_EQ(sent[L"SoftwareVersion"], Json::Value(3));
    EXPECT_EQ(sent[L"RetryConnectTimes"], Json::Value(3));
    EXPECT_EQ(sent[L"EnableProxy"], Json::Value(true));
    EXPECT_EQ(sent[L"Address"], Json::Value(L"127.0.0.1"));
    Json::Value proxy(Json::objectValue);
    proxy[L"Type"] = 3;
    proxy[L"Address"] = L"";
    proxy[L"Port"] = 1080;
    proxy[L"Auth"] = true;
    proxy[L"Username"] = L"";
    proxy[L"Password"] = L"b";
    // Comparing the whole object also catches a member too many, not just a wrong value.
    EXPECT_EQ(sent[L"ProxyServer"], proxy) << sent[L"ProxyServer"].toStyledString();
    // The session was made as the default quote session, once.
    EXPECT_EQ(sessions->Journal(), std::vector<std::wstring> { L"CreateSession " + FakeSessionMgr::DefaultQuoteSession().toFastString() });
}

TEST_F(LoginRequest, GivenAccountValuesStayAndTheRestIsAlwaysWritten)
{
    // Zero is a real setting here. It must arrive as 0 and not be taken for a missing counter,
    // which would give 3.
    WriteCfg("Server.ini", "[Option]\r\nReconnectCounter=0\r\n");
    Json::Value request(Json::objectValue);
    // The first three members are kept when the caller gives them. The other four are overwritten
    // from the tree and the files: 1 becomes 2090001, 9 becomes 0, and the proxy is off because no
    // proxy file was written.
    request[L"Username"] = L"given";
    request[L"Password"] = L"secret";
    request[L"BrokerID"] = 12;
    request[L"SoftwareID"] = 1;
    request[L"RetryConnectTimes"] = 9;
    request[L"EnableProxy"] = true;
    request[L"ProxyServer"] = L"kept?";
    const Json::Value sent = Sent(request);
    EXPECT_EQ(sent[L"Username"], Json::Value(L"given"));
    EXPECT_EQ(sent[L"Password"], Json::Value(L"secret"));
    EXPECT_EQ(sent[L"BrokerID"], Json::Value(12));
    EXPECT_EQ(sent[L"SoftwareID"], Json::Value(2090001));
    EXPECT_EQ(sent[L"RetryConnectTimes"], Json::Value(0));
    EXPECT_EQ(sent[L"EnableProxy"], Json::Value(false));
    EXPECT_TRUE(sent[L"ProxyServer"].isObject());

    // Empty texts count as missing.
    request[L"Username"] = L"";
    // A number is no password text, so it is replaced from the tree just like an empty one.
    request[L"Password"] = Json::Value(5);
    request[L"BrokerID"] = L"";
    const Json::Value filled = Sent(request);
    EXPECT_EQ(filled[L"Username"], Json::Value(L"u1"));
    EXPECT_EQ(filled[L"Password"], Json::Value(L"p1"));
    EXPECT_EQ(filled[L"BrokerID"], Json::Value(7));
}

TEST_F(LoginRequest, BadSettingsGiveTheDefaults)
{
    Json::Value defaults(Json::objectValue);
    defaults[L"Type"] = 1;
    defaults[L"Address"] = L"";
    defaults[L"Port"] = 0;
    defaults[L"Auth"] = false;
    defaults[L"Username"] = L"";
    defaults[L"Password"] = L"";
    // The null entry has to stay first: no pass deletes ProxyCfg.json, so "no file" holds only
    // before the first write.
    const char* const proxyFiles[] = {
        nullptr,                                     // no file
        "{not json",                                 // malformed
        R"([1, 2])",                                 // not an object
        R"({"Other": {}})",                          // no "ProxyCfg"
        R"({"ProxyCfg": "text"})",                   // "ProxyCfg" of another kind
        R"({"ProxyCfg": {"UseProxyServer": "true", "ProxyType": "3", "ProxyPort": 1.5, "UseUserPwd": 1,
            "ProxyAddress": 7, "ProxyUser": false, "ProxyPwd": 9}})",  // every member of another kind
    };
    for (const char* file : proxyFiles) {
        if (file) {
            // A good file first, so that a reader that kept an earlier file would be caught.
            WriteProxy(R"({"ProxyCfg": {"UseProxyServer": true}})");
            ASSERT_EQ(Sent(Json::Value())[L"EnableProxy"], Json::Value(true));
            WriteProxy(file);
        }
        // A null request is valid input; the service builds the complete login from the tree and
        // the files.
        const Json::Value sent = Sent(Json::Value());
        EXPECT_EQ(sent[L"EnableProxy"], Json::Value(false)) << (file ? file : "(none)");
        // Values of the wrong kind are not converted: the text "3" gives type 1, the port 1.5
        // gives 0, and the number 1 for UseUserPwd gives false.
        EXPECT_EQ(sent[L"ProxyServer"], defaults) << (file ? file : "(none)");
    }
    for (const char* counter : { "abc", "", "  ", "x5" }) {
        WriteCfg("Server.ini", std::string("[Option]\r\nReconnectCounter=") + counter + "\r\n");
        EXPECT_EQ(Sent(Json::Value())[L"RetryConnectTimes"], Json::Value(3)) << counter;
    }
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // this gives 4, while "x5" above has no leading number and gives 3.
    WriteCfg("Server.ini", "[Option]\r\nReconnectCounter=  4 tries\r\n");
    EXPECT_EQ(Sent(Json::Value())[L"RetryConnectTimes"], Json::Value(4));
}

TEST_F(LoginRequest, ProxyFileOfTheUsersFolderComesFirst)
{
    const fs::path users = root / "user";
    fs::create_directories(users);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(users / "ProxyCfg.json") << R"({"ProxyCfg": {"UseProxyServer": true, "ProxyAddress": "proxy.local"}})";
    // The two files disagree about UseProxyServer, which shows which one was read.
    WriteProxy(R"({"ProxyCfg": {"UseProxyServer": false}})");
    const Handle<quotetest::FolderUsers> folder(new quotetest::FolderUsers(platform::Utf8ToWide(users.string())));
    Add(folder);
    const Json::Value sent = Sent(Json::Value());
    EXPECT_EQ(sent[L"EnableProxy"], Json::Value(true));
    EXPECT_EQ(sent[L"ProxyServer"][L"Address"], Json::Value(L"proxy.local"));

    // A user manager without a folder falls back to the configuration folder.
    Remove(folder);
    Add(Handle<quotetest::FolderUsers>(new quotetest::FolderUsers(L"")));
    EXPECT_EQ(Sent(Json::Value())[L"EnableProxy"], Json::Value(false));
}

TEST_F(LoginRequest, WithoutTheManagerOrASessionTheControlsComeBack)
{
    ReportWindow window;
    const Handle<LoginInterface> service(new LoginInterface);
    service->SetLoginDialogWindow(window.Handle());
    // The first attempt finds a manager that refuses to create a session, the second finds no
    // manager. Both must post the same pair of messages, so the four messages are checked two by
    // two.
    sessions->refuseCreate = true;
    service->StartQuoteLogin(Json::Value());
    Remove(sessions);
    service->StartQuoteLogin(Json::Value());
    const auto messages = window.Messages();
    ASSERT_EQ(messages.size(), 4u);
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(messages[i].message, Veko::Login::WM_LOGIN_PROGRESS);
        EXPECT_EQ(messages[i].wParam, 1u);
        EXPECT_EQ(messages[i + 1].message, Veko::Login::WM_LOGIN_ENABLE);
        EXPECT_EQ(messages[i + 1].lParam, 1);
    }
    // The started flag remains set after both failures, although the log line for the beginning of
    // the login was never written.
    EXPECT_TRUE(service->IsLoginStarted());
    EXPECT_FALSE(logger.Has(L"行情|开始行情登录"));
}

}  // namespace
