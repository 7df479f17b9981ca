// The indicator e-mail page: its row in the tree, the switch that enables the fields, the load
// and the save that writes only what differs, the password sealed at rest and opened on screen,
// restore, and the test mail against the staged `vksim smtp` with its scripted replies.
#include "support/SettingsStage.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/net/SmtpClient.h"
#include "settings/pages/DlgSettingEmail.h"
#include "veko_mail_server.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingEmail;

// The dialog is told which page to open by two texts, here main tab 0 and sub tab 4.
const InstructParams EmailPage { { L"MainTab", L"0" }, { L"SubTab", L"4" } };
// Plain ASCII, so the same bytes serve three uses: widened for the password field, searched for in
// the stored files, and measured in Base64 for the mail login.
constexpr const char* Typed = "Typed-Secret-42";

// The fields that follow the enable switch. The test button follows it too but is checked apart,
// because the restore test reads a text out of each id listed here.
const int Fields[] = { CDlgSettingEmail::ServerField,   CDlgSettingEmail::PortField,  CDlgSettingEmail::AccountField,
                       CDlgSettingEmail::PasswordField, CDlgSettingEmail::SenderField, CDlgSettingEmail::RecipientField };

class EmailPageTest : public testing::Test {
protected:
    static CDlgSettingEmail& Page(CDlgMain& d) { return d.SystemContainer().EmailPageObject(); }

    // Two steps go to the dialog: the first works on the page, the second presses the button that
    // ends it. With IDOK what the page shows is saved; IDCANCEL leaves it unsaved. The step is
    // held by reference, so it has to run before this call returns.
    bool Run(const std::function<void(CDlgSettingEmail&)>& step, int end = IDOK)
    {
        return RunSettings(EmailPage, { [&](CDlgMain& d) { step(Page(d)); }, [end](CDlgMain& d) { PressButton(d, end); } });
    }
    // The user's file with this "指标电邮设置".
    void WriteMail(const std::string& mail) { stage.WriteUserOptions(R"({"行情配置": {"指标电邮设置": )" + mail + "}}"); }
    // Taken from the user's file and not from the page, so it shows a change once a run has ended
    // with OK.
    Json::Value StoredMail() const { return stage.UserFile()[L"行情配置"][L"指标电邮设置"]; }

    // A mail server on its own port, plain (no certificate: the login on 127.0.0.1 may go in clear).
    std::unique_ptr<vekotest::MailServer> StartServer(const std::vector<std::string>& args = {})
    {
        // The count goes on across tests, giving smtp1.json, smtp2.json and so on. Servers alive
        // at the same time therefore never share a file, as happens when the scripted ones start
        // beside the first.
        static int n = 0;
        return std::make_unique<vekotest::MailServer>(vekotest::StagedVksim(), stage.Root() / ("smtp" + std::to_string(++n) + ".json"),
                                                      args);
    }
    // The account on screen for a server on `port`, the test button pressed; the boxes shown.
    std::vector<std::wstring> SendTest(const std::wstring& port)
    {
        // Callers compare the whole list of boxes with a single expected text, so boxes left from
        // an earlier send must not be counted again. One answer is scripted because one box is
        // expected.
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        // Ends with Cancel, so the values typed here are not stored and the next send starts from
        // the same file. The check is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(Run([&](CDlgSettingEmail& p) {
            // A click toggles the box. Clicking one that is already ticked would switch the fields
            // and the test button off.
            if (!IsTicked(p, CDlgSettingEmail::EnableBox)) Click(p, CDlgSettingEmail::EnableBox);
            p.SetDlgItemText(CDlgSettingEmail::ServerField, L"127.0.0.1");
            p.SetDlgItemText(CDlgSettingEmail::PortField, port.c_str());
            p.SetDlgItemText(CDlgSettingEmail::AccountField, L"alert.user@example.cn");
            p.SetDlgItemText(CDlgSettingEmail::PasswordField, platform::Utf8ToWide(Typed).c_str());
            p.SetDlgItemText(CDlgSettingEmail::RecipientField, L"trader@example.cn");
            Click(p, CDlgSettingEmail::TestButton);
        }, IDCANCEL));
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // The test framework builds the fixture anew for each test, so files and posted messages do
    // not pass from one test to the next.
    SettingsStage stage { "email_page" };
};

TEST_F(EmailPageTest, TheSwitchEnablesTheFieldsAndAMissingPortShows25)
{
    stage.WriteUserOptions("{}");
    ASSERT_TRUE(Run([](CDlgSettingEmail& p) {
        EXPECT_FALSE(IsTicked(p, CDlgSettingEmail::EnableBox));
        for (const int id : Fields) EXPECT_FALSE(IsEnabled(p, id)) << id;
        EXPECT_FALSE(IsEnabled(p, CDlgSettingEmail::TestButton));
        EXPECT_EQ(TextIn(p, CDlgSettingEmail::PortField), L"25");
        // The sender field is enabled and disabled with the others although it is not shown, which
        // is why it can stand in the list of fields.
        EXPECT_FALSE(IsShown(p, CDlgSettingEmail::SenderField));
        Click(p, CDlgSettingEmail::EnableBox);
        for (const int id : Fields) EXPECT_TRUE(IsEnabled(p, id)) << id;
        EXPECT_TRUE(IsEnabled(p, CDlgSettingEmail::TestButton));
    }));
    // The save compares what is shown with what is stored. The missing port differs from the shown
    // 25 and is written, as a text; the other fields are empty, which equals a missing key, so
    // they add nothing.
    EXPECT_EQ(StoredMail(), ParseJson(R"({"启用": true, "SMTP服务器端口": "25"})")) << "the shown port counts as new";
}

TEST_F(EmailPageTest, OnlyWhatDiffersIsStoredAndThePlainLoginSwitchStays)
{
    // The seal is made once and put into the file by hand, so that later a kept seal can be told
    // from a new one.
    const std::wstring sealed = Veko::Utility::ProtectText(L"stored-secret");
    WriteMail(R"({"启用": true, "SMTP服务器地址": "smtp.example.cn", "SMTP服务器端口": "465", "电邮登录账号": "a@example.cn",
                  "电邮账号密码": ")" + platform::WideToUtf8(sealed) + R"(", "发件人邮箱": "a@example.cn", "收件人邮箱": "b@example.cn",
                  "允许明文登录": true})");
    // The raw text is kept, not the parsed values, so even a rewrite with equal content would show
    // if it changed the layout.
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(Run([](CDlgSettingEmail& p) {
        EXPECT_TRUE(IsEnabled(p, CDlgSettingEmail::ServerField));
        EXPECT_EQ(TextIn(p, CDlgSettingEmail::PasswordField), L"stored-secret") << "shown opened";
        EXPECT_EQ(TextIn(p, CDlgSettingEmail::PortField), L"465");
    }));
    EXPECT_EQ(ReadText(stage.UserOptionsFile()), before) << "a fresh seal of the same password would differ";
    EXPECT_FALSE(zrconfig::ConfigApp().SettingsChanged);

    ASSERT_TRUE(Run([](CDlgSettingEmail& p) { p.SetDlgItemText(CDlgSettingEmail::RecipientField, L"c@example.cn"); }));
    // The expectation is the old record with one value replaced. It still holds the old seal, so
    // sealing the untouched password again would fail here too.
    Json::Value expected = ParseJson(before)[L"行情配置"][L"指标电邮设置"];
    expected[L"收件人邮箱"] = L"c@example.cn";
    EXPECT_EQ(StoredMail(), expected) << "the recipient alone changed; 允许明文登录 kept";
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
}

TEST_F(EmailPageTest, APasswordIsStoredSealedAndNeverInClear)
{
    struct Case {
        const char* name;
        std::string stored;  // "电邮账号密码" as the file holds it
        const wchar_t* shown;
    };
    std::wstring broken = Veko::Utility::ProtectText(L"x");
    // Changes exactly one character in the middle and keeps the length: an A becomes B, anything
    // else becomes A. Writing a fixed letter could leave the text as it was.
    broken[broken.size() / 2] = broken[broken.size() / 2] == L'A' ? L'B' : L'A';
    // What the page shows for a stored password: nothing for an empty one, the text itself if it
    // was never sealed, and an empty field if the seal cannot be opened.
    const Case cases[] = {
        { "none", "", L"" },
        { "plain, from an older file", "old-plain", L"old-plain" },
        { "a seal that does not open", platform::WideToUtf8(broken), L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMail(R"({"启用": true, "电邮账号密码": ")" + c.stored + R"("})");
        ASSERT_TRUE(Run([&](CDlgSettingEmail& p) {
            EXPECT_EQ(TextIn(p, CDlgSettingEmail::PasswordField), c.shown);
            p.SetDlgItemText(CDlgSettingEmail::PasswordField, platform::Utf8ToWide(Typed).c_str());
        }));
        const std::wstring stored = StoredMail()[L"电邮账号密码"].asString();
        EXPECT_NE(stored, platform::Utf8ToWide(Typed));
        // Being different from the typed text is not enough, as a damaged value would be different
        // too. Opening the seal must give the password back.
        EXPECT_EQ(Veko::Utility::UnprotectText(stored), platform::Utf8ToWide(Typed));
        std::error_code error;
        // The search covers the whole stage folder, so a copy of the options file in another
        // folder is checked as well as the user's own.
        for (const auto& entry : fs::recursive_directory_iterator(stage.Root(), error)) {
            if (entry.path().filename() != "GlobalOptions.json") continue;
            EXPECT_EQ(ReadText(entry.path()).find(Typed), std::string::npos) << entry.path();
        }
        // Opened again, it shows the typed password; saved unchanged, the seal stays as it is.
        ASSERT_TRUE(Run([](CDlgSettingEmail& p) {
            EXPECT_EQ(TextIn(p, CDlgSettingEmail::PasswordField), platform::Utf8ToWide(Typed));
        }));
        EXPECT_EQ(StoredMail()[L"电邮账号密码"].asString(), stored);
    }
}

TEST_F(EmailPageTest, RestoreEmptiesTheFieldsAndStoresNothingBeforeOk)
{
    WriteMail(R"({"启用": true, "SMTP服务器地址": "smtp.example.cn", "SMTP服务器端口": "465", "收件人邮箱": "b@example.cn"})");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(Run([&](CDlgSettingEmail& p) {
        // The restore button belongs to the main dialog, two windows above the page: the page's
        // parent is its container, and the container's parent is the dialog.
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        for (const int id : Fields) EXPECT_EQ(TextIn(p, id), id == CDlgSettingEmail::PortField ? L"25" : L"") << id;
        EXPECT_FALSE(IsTicked(p, CDlgSettingEmail::EnableBox));
        EXPECT_FALSE(IsEnabled(p, CDlgSettingEmail::ServerField));
        // Read while the dialog is still open, which shows that restore changes the controls and
        // leaves the file to the OK that follows.
        EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
    }));
    // Keys that were in the file are overwritten with empty texts, not removed. Account, password
    // and sender were not in it and are still empty, so they do not appear.
    EXPECT_EQ(StoredMail(), ParseJson(R"({"启用": false, "SMTP服务器地址": "", "SMTP服务器端口": "25", "收件人邮箱": ""})"));
}

TEST_F(EmailPageTest, TheTestMailTakesTheValuesOnScreenAndShowsTheServersAnswer)
{
    stage.WriteUserOptions("{}");
    auto server = StartServer();
    ASSERT_GT(server->port, 0);
    EXPECT_EQ(SendTest(std::to_wstring(server->port)), (std::vector<std::wstring> { L"邮件已投递！请注意查收!" }));
    EXPECT_EQ(server->Count("\"command\":\"AUTH LOGIN\""), 1);
    // No sender is typed for the test, so the account's address is the one used in the envelope.
    EXPECT_EQ(server->Count("\"command\":\"MAIL FROM: <alert.user@example.cn>\""), 1);
    EXPECT_EQ(server->Count("\"command\":\"RCPT TO: <trader@example.cn>\""), 1);
    const std::string encoded = SmtpClient::EncodeBase64(reinterpret_cast<const unsigned char*>(Typed), std::strlen(Typed));
    // The server's record gives the length of the login password, not its text. The 15 bytes of
    // the typed password become 20 Base64 characters, so the record must hold 20, and the closing
    // brace keeps 20 from matching 200.
    EXPECT_EQ(server->Count("\"auth\":{\"pass\":" + std::to_string(encoded.size()) + "}"), 1);
    EXPECT_FALSE(stage.UserFile().isMember(L"行情配置")) << "the test stores nothing";

    struct Case {
        std::vector<std::string> args;
        const wchar_t* shown;
    };
    // A scripted reply names the login step it answers. A refusal of the user and one of the
    // password must lead to different messages.
    const Case cases[] = {
        { { "--reply", "user=550 5.7.1 unknown user" }, L"错误2: 用户名错误,请核对!" },
        { { "--reply", "pass=535 5.7.8 bad password" }, L"错误3: 用户密码错误，请核对!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto scripted = StartServer(c.args);
        ASSERT_GT(scripted->port, 0);
        EXPECT_EQ(SendTest(std::to_wstring(scripted->port)), (std::vector<std::wstring> { c.shown }));
    }
    // No number, zero, a value above 65535 and a negative one all end in the same message. Cut to
    // 16 bits, 70000 would turn into port 4464, so the range has to be checked before any such
    // conversion.
    for (const wchar_t* port : { L"abc", L"0", L"70000", L"-1" }) {
        SCOPED_TRACE(platform::WideToUtf8(port));
        EXPECT_EQ(SendTest(port), (std::vector<std::wstring> { L"错误1: 由于网络不畅通，发送失败!" }));
    }
    // The first server is still running and still has the one login from the start of the test.
    EXPECT_EQ(server->Count("\"command\":\"AUTH LOGIN\""), 1) << "no bad port reached a server";
}

}  // namespace
}  // namespace settingstest
