// The cloud login dialog, run modally and played through headless input against the cloud
// simulator's server: the refusals before anything is sent, the busy flag, the picture code
// after three refusals, the success with its announcement and its close on the third tick, and
// answers the server should never give.
#include <chrono>

#include "DialogStage.h"
#include "app/ZRCloudApp.h"
#include "dialogs/CloudTemplates.h"
#include "dialogs/ZRCloudDlg.h"
#include "thread/CloudResult.h"

namespace cloudtest {
namespace {

using namespace logintest;
using zrcloud::CZRCloudDlg;

class CloudLoginDialog : public DialogStage {
protected:
    HWND Item(int id) { return ::GetDlgItem(dialog.GetSafeHwnd(), id); }
    // Clicks into the edit and types, as a user does.
    ModalStep TypeInto(int id, const std::wstring& text)
    {
        return [=, this] {
            const POINT p = CentreOf(Item(id));
            platform::headless::Click(p.x, p.y);
            platform::headless::PumpUntilIdle();
            platform::headless::TypeText(text);
            return true;
        };
    }
    // Clicks the login button; the held clock moves on first, so that a click after another at
    // the same point is no double click.
    ModalStep ClickLogin()
    {
        return [this] {
            platform::headless::AdvanceClock(1000);
            const POINT p = CentreOf(Item(zrcloud::IDC_CLOUD_LOGIN));
            platform::headless::Click(p.x, p.y);
            return true;
        };
    }
    // The answer to the `n`th login form has come (the dialog is idle again, or logged in).
    ModalStep Answered(std::size_t n)
    {
        return WaitFor([this, n] { return Forms("//login").size() >= n && (!dialog.IsBusy() || dialog.IsLoggedIn()); });
    }
    ModalStep Cancel()
    {
        return Do([this] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    }
    void PostAnswer(int msgId, const Json::Value& record) { Post(dialog, msgId, record); }

    CZRCloudDlg dialog;
};

TEST_F(CloudLoginDialog, RefusesAShortPhoneOrTheMissingPasswordBeforeSending)
{
    struct Case {
        const char* name;
        std::wstring phone;
        std::wstring password;
        std::vector<std::wstring> boxes;
        std::size_t forms;
    };
    const std::vector<Case> cases {
        { "ten characters", L"1380000000", L"pw", { L"提示|请输入正确的手机号码！" }, 0 },
        { "the password's placeholder", Wide(Phone), L"", { L"提示|请输入正确的密码！" }, 0 },
        // Only the length counts.
        { "eleven characters of any kind", L"abcdefghijk", L"pw", {}, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->Log()->Clear();
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        CZRCloudDlg run;
        const auto item = [&](int id) { return ::GetDlgItem(run.GetSafeHwnd(), id); };
        std::deque<ModalStep> steps {
            Do([&] {
                const POINT p = CentreOf(item(zrcloud::IDC_CLOUD_PHONE));
                platform::headless::Click(p.x, p.y);
                platform::headless::PumpUntilIdle();
                platform::headless::TypeText(c.phone);
                if (c.password.empty()) return;
                const POINT q = CentreOf(item(zrcloud::IDC_CLOUD_PASSWORD));
                platform::headless::Click(q.x, q.y);
                platform::headless::PumpUntilIdle();
                platform::headless::TypeText(c.password);
            }),
            ClickOn([&] { return item(zrcloud::IDC_CLOUD_LOGIN); }),
            WaitFor([&] { return !c.boxes.empty() || !run.IsBusy(); }),
            Do([&] { run.PostMessage(WM_COMMAND, IDCANCEL, 0); }),
        };
        EXPECT_EQ(RunModalScript(run, steps), IDCANCEL);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Forms("//login").size(), c.forms);
    }
}

TEST_F(CloudLoginDialog, ASecondLoginWhileOneIsOutSendsNothing)
{
    bool busyBetween = false;
    std::deque<ModalStep> steps {
        TypeInto(zrcloud::IDC_CLOUD_PHONE, Wide(Phone)),
        TypeInto(zrcloud::IDC_CLOUD_PASSWORD, L"wrong-1"),
        Do([&] {
            dialog.OnLogin();
            busyBetween = dialog.IsBusy();
            dialog.OnLogin();
        }),
        Answered(1),
        Cancel(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_TRUE(busyBetween);
    EXPECT_EQ(Forms("//login").size(), 1u);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CloudLoginDialog, ThreeRefusalsBringThePictureWhoseDigitsTheNextLoginCarries)
{
    std::vector<std::wstring> statuses;
    bool rowBefore = true;
    HWND focusAfterEnter {}, captchaEdit {};
    bool shownAfter = false;
    std::string picture;
    std::deque<ModalStep> steps { TypeInto(zrcloud::IDC_CLOUD_PHONE, Wide(Phone)),
                                  TypeInto(zrcloud::IDC_CLOUD_PASSWORD, L"wrong-1") };
    for (int i = 0; i < 3; ++i) {
        steps.push_back(Do([&] { rowBefore = rowBefore && !dialog.CaptchaShown(); }));
        steps.push_back(ClickLogin());
        steps.push_back(Answered(std::size_t(i + 1)));
        steps.push_back(Do([&] { statuses.push_back(dialog.StatusText()); }));
    }
    steps.insert(steps.end(), {
        WaitFor([&] { return dialog.HasCaptchaPicture(); }),
        // With the row shown, Enter in the password edit goes on to the picture's digits.
        Do([&] { dialog.PasswordEdit().SetSafeText(L"", 1); }),
        TypeInto(zrcloud::IDC_CLOUD_PASSWORD, Wide(Password)),
        WaitFor([&] { return dialog.PasswordEdit().GetSafeTextLength() == int(std::string(Password).size()); }),
        Press(VK_RETURN),
        WaitFor([&] {
            focusAfterEnter = ::GetFocus();
            return focusAfterEnter != dialog.PasswordEdit().GetSafeHwnd();
        }),
        Do([&] {
            captchaEdit = dialog.CaptchaEdit().GetSafeHwnd();
            shownAfter = dialog.CaptchaShown();
            picture = server->Users().LastPictureDigits();
            platform::headless::TypeText(Wide(picture));
        }),
        WaitFor([&] { return dialog.CaptchaEdit().GetSafeTextLength() == int(picture.size()); }),
        Press(VK_RETURN),
        WaitFor([&] { return dialog.IsLoggedIn() || (!dialog.IsBusy() && Forms("//login").size() == 4); }),
        Cancel(),
    });
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_TRUE(rowBefore);
    ASSERT_EQ(statuses.size(), 3u);
    for (const std::wstring& status : statuses) EXPECT_FALSE(status.empty());
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(focusAfterEnter, captchaEdit);
    EXPECT_EQ(Forms("//getCode").size(), 1u);
    EXPECT_FALSE(dialog.CaptchaId().empty());
    EXPECT_TRUE(dialog.IsLoggedIn()) << platform::WideToUtf8(dialog.StatusText());

    // The last form ends with the picture's fields: the digits (kept by the log as their
    // length), the picture's id and the time in milliseconds.
    const auto forms = Forms("//login");
    ASSERT_EQ(forms.size(), 4u);
    const std::string& body = forms.back().text;
    const std::size_t verify = body.find("&verifyCode=");
    const std::size_t rand = body.find("&rand=");
    const std::size_t tsp = body.find("&tsp=");
    ASSERT_NE(verify, std::string::npos) << body;
    ASSERT_NE(rand, std::string::npos) << body;
    ASSERT_NE(tsp, std::string::npos) << body;
    EXPECT_LT(body.find("&version=1.0.0.13"), verify);
    EXPECT_LT(verify, rand);
    EXPECT_LT(rand, tsp);
    EXPECT_EQ(body.substr(rand + 6, tsp - rand - 6), platform::WideToUtf8(dialog.CaptchaId()));
    const long long sent = std::stoll(body.substr(tsp + 5));
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LT(std::llabs(now - sent), 2000);
    EXPECT_EQ(Written().find(picture + "&"), std::string::npos);
    EXPECT_EQ(Written().find("verifyCode=" + picture), std::string::npos);
}

TEST_F(CloudLoginDialog, TheRightLoginAnnouncesItselfOnceAndClosesOnTheThirdTick)
{
    bool openAfterTwo = false;
    HWND registered {};
    std::deque<ModalStep> steps {
        Do([&] { registered = zrcloud::CZRCloudApp::Instance().GetOpenLoginDlgWnd(); }),
        TypeInto(zrcloud::IDC_CLOUD_PHONE, Wide(Phone)),
        TypeInto(zrcloud::IDC_CLOUD_PASSWORD, Wide(Password)),
        ClickLogin(),
        WaitFor([&] { return dialog.IsLoggedIn(); }),
        Do([&] {
            dialog.SendMessage(WM_TIMER, zrcloud::CloseTimer, 0);
            dialog.SendMessage(WM_TIMER, zrcloud::CloseTimer, 0);
            platform::headless::PumpUntilIdle();
            openAfterTwo = ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE;
        }),
        Do([&] { dialog.SendMessage(WM_TIMER, zrcloud::CloseTimer, 0); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDOK);
    EXPECT_TRUE(registered);
    EXPECT_TRUE(openAfterTwo);
    EXPECT_FALSE(zrcloud::CZRCloudApp::Instance().GetOpenLoginDlgWnd());
    ASSERT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudLoggedInMsg, 1, 10s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(stage.heard->Of(Veko::Interface::CloudLoggedInMsg).size(), 1u);
    EXPECT_TRUE(stage.service->IsLoggedIn());
    const Json::Value user = stage.service->GetLoginUser();
    EXPECT_EQ(user[L"loginName"].asString(), Wide(Phone));
    const std::string token = platform::WideToUtf8(user[L"token"].asString());
    ASSERT_FALSE(token.empty());
    // The password with "&" and "=" went as one value, and nothing secret was written.
    const std::string written = Written();
    for (const std::string& secret : { std::string(Password), token, std::string("Secret-1") })
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    EXPECT_NE(written.find("云服务登录成功"), std::string::npos);
}

TEST_F(CloudLoginDialog, AnswersTheServerShouldNeverGiveLeaveTheDialogUsable)
{
    struct Bad {
        const char* name;
        int msgId;
        Json::Value record;
    };
    Json::Value numericFlag(Json::objectValue);
    numericFlag[L"loginUser"][L"returnFlag"] = 0;
    numericFlag[L"loginUser"][L"loginName"] = L"x";
    Json::Value longRefusal(Json::objectValue);
    longRefusal[L"loginUser"][L"returnFlag"] = L"1";
    longRefusal[L"loginUser"][L"loginName"] = std::wstring(10 * 1024, L'错');
    Json::Value notAPicture(Json::objectValue);
    notAPicture[L"codeImage"][L"image"] = L"bm90IGEgcGljdHVyZQ==";
    notAPicture[L"codeImage"][L"id"] = L"p-1";
    const std::vector<Bad> bad {
        { "no loginUser", 0, Answer(L"{\"other\":1}") },
        { "a numeric returnFlag", 0, Answer(numericFlag.toFastString()) },
        { "not JSON", 0, Answer(L"<html>") },
        { "a refusal of 10 KiB", 0, Answer(longRefusal.toFastString()) },
        { "a picture that is none", 3, Answer(notAPicture.toFastString()) },
        { "another request's answer", 9, Answer(L"{\"code\":\"0\"}") },
    };
    std::deque<ModalStep> steps { Do([&] { dialog.PostMessage(zrcloud::WM_CLOUD_HTTP_RESULT, 0, 0); }) };
    for (const Bad& b : bad) steps.push_back(Do([&] { PostAnswer(b.msgId, b.record); }));
    steps.insert(steps.end(), {
        Do([] {}),
        Do([&] {
            EXPECT_FALSE(dialog.IsLoggedIn());
            EXPECT_FALSE(dialog.HasCaptchaPicture());
            EXPECT_TRUE(dialog.CaptchaId().empty());
            EXPECT_EQ(dialog.StatusText(), std::wstring(zrcloud::StatusLineMax, L'错'));
        }),
        TypeInto(zrcloud::IDC_CLOUD_PHONE, Wide(Phone)),
        TypeInto(zrcloud::IDC_CLOUD_PASSWORD, Wide(Password)),
        ClickLogin(),
        WaitFor([&] { return dialog.IsLoggedIn(); }),
        Cancel(),
    });
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_TRUE(dialog.IsLoggedIn());
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CloudLoginDialog, ATransportErrorIsShownUnderItsRequestsName)
{
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    Json::Value failed = Answer(L"");
    failed[L"Error"] = L"HTTP请求错误（7）";
    std::deque<ModalStep> steps {
        Do([&] { PostAnswer(3, failed); }),
        WaitFor([&] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([&] { PostAnswer(10, failed); }),
        WaitFor([&] { return platform::ShownMessageBoxes().size() == 2; }),
        Cancel(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"错误|获取图形验证码：HTTP请求错误（7）",
                                                        L"错误|请求账号绑定信息：HTTP请求错误（7）" }));
}

}  // namespace
}  // namespace cloudtest
