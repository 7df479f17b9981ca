// The cloud registration and the password reset, run modally and played through headless
// input against the cloud simulator's server: the whole road of a new phone (registered, logged
// in, its password reset and logged in with the new one), the SMS button's countdown, the
// registration's answers, the checks before a submit, the reset's answers and the terms link.
#include "DialogStage.h"
#include "dialogs/CloudTemplates.h"
#include "dialogs/RegisterCloudDlg.h"
#include "dialogs/SettingPasswordDlg.h"
#include "dialogs/ZRCloudDlg.h"
#include "platform/process.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "thread/CloudResult.h"

namespace cloudtest {
namespace {

using namespace logintest;
using zrcloud::CCloudCodeDlg;

// Shared by FillIn, LogsIn and the final user count, so the registration, the reset and the logins
// all speak of one account.
constexpr const char* NewPhone = "13700000077";
// The & here and the = in the second password are separators in a form-encoded body. Sent
// unescaped, this one would end at "First-pw" and the later login with the full text would no
// longer match.
constexpr const char* FirstPassword = "First-pw&1";
constexpr const char* SecondPassword = "Second=pw2";

// The terms address a test chooses, as the quote option "云服务注册条款地址"; nothing else.
class TermsOption : public Veko::Kernel::ServiceInterface, public Veko::Interface::GlobalOptionSvcI {
public:
    // Registers under the option service's name, so once a test adds this object to the stage the
    // code under test finds it there.
    TermsOption() : ServiceInterface(L"Veko.Platform.Service.GlobalOptionSvc", 1) {}

    // Any other key yields a null value, the same as an option that was never set.
    Json::Value GetQuoteOption(const std::wstring& key) override
    {
        return key == L"云服务注册条款地址" ? terms : Json::Value();
    }
    Json::Value GetOptions(const Json::Value&) override { return {}; }
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override { return {}; }
    void SetOptions(const Json::Value&, const Json::Value&) override {}
    Json::Value* GetOptionTree() override { return nullptr; }
    const Json::Value& GetQuoteConfig() override { return Json::Value::null; }
    // The typed getters hand back the caller's own default, so adding this service changes no
    // setting besides the terms address.
    bool GetBoolOption(const std::wstring&, bool value, const Json::Value&) override { return value; }
    int GetIntOption(const std::wstring&, int value, const Json::Value&) override { return value; }
    std::wstring GetStringOption(const std::wstring&, const std::wstring& value, const Json::Value&) override { return value; }
    std::vector<std::wstring> GetStringListOption(const std::wstring&, const std::vector<std::wstring>& value,
                                                  const Json::Value&) override
    {
        return value;
    }
    // The setters store nothing and answer false; a test changes the address through the field
    // below.
    bool SetBoolOption(const std::wstring&, bool, const Json::Value&) override { return false; }
    bool SetIntOption(const std::wstring&, int, const Json::Value&) override { return false; }
    bool SetStringOption(const std::wstring&, const std::wstring&, const Json::Value&) override { return false; }
    bool SetStringListOption(const std::wstring&, const std::vector<std::wstring>&, const Json::Value&) override { return false; }
    bool Reserved14(const Json::Value&) override { return false; }

    // A Json value and not a string, so a case can also store a wrong type, such as the number 7.
    // It is null until a test assigns it.
    Json::Value terms;
};

class CloudCodeDialogs : public DialogStage {
protected:
    // Looks the handle up on each call. Steps are built before the dialog has a window, so a
    // handle fetched at that time would be null.
    static HWND Item(CWnd& dialog, int id) { return ::GetDlgItem(dialog.GetSafeHwnd(), id); }
    // Clicks the item after moving the held clock on (no two clicks make a double click).
    static ModalStep ClickItem(CWnd& dialog, int id)
    {
        // The dialog is held by reference and used only when the step runs, so it must outlive the
        // script. The item's centre is also worked out at that moment, from its position then.
        return [&dialog, id] {
            platform::headless::AdvanceClock(1000);
            const POINT p = CentreOf(Item(dialog, id));
            platform::headless::Click(p.x, p.y);
            return true;
        };
    }
    // Takes a function because some texts do not exist yet when the steps are listed: the
    // picture's digits and the SMS code are made by the server while the dialog runs.
    static ModalStep TypeInto(CWnd& dialog, int id, std::function<std::wstring()> text)
    {
        return [&dialog, id, text] {
            platform::headless::AdvanceClock(1000);
            const POINT p = CentreOf(Item(dialog, id));
            platform::headless::Click(p.x, p.y);
            // Lets the click be handled first, so that the focus has moved to the item before the
            // characters are typed.
            platform::headless::PumpUntilIdle();
            platform::headless::TypeText(text());
            return true;
        };
    }
    static ModalStep TypeInto(CWnd& dialog, int id, const std::string& text)
    {
        // The text is copied into the lambda, since the caller's string may be gone by the time
        // the step runs.
        return TypeInto(dialog, id, [text] { return Wide(text); });
    }
    static ModalStep Close(CWnd& dialog)
    {
        // Posted, not sent, so the step returns before the dialog handles the cancel. A script
        // that ends this way makes the modal run return IDCANCEL.
        return Do([&dialog] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    }
    // The phone, the picture's digits and an SMS code asked for and come, the two passwords.
    std::deque<ModalStep> FillIn(CCloudCodeDlg& dialog, const std::string& password)
    {
        // The order matters: the picture code has to be in place before the SMS button is clicked,
        // and the wait for has_value() is what makes the later dereference of the optional valid.
        // The submit is left to the caller, because the registration needs its terms ticked first
        // and the reset does not.
        return {
            WaitFor([&dialog] { return dialog.HasCaptchaPicture(); }),
            TypeInto(dialog, zrcloud::IDC_CODE_PHONE, NewPhone),
            TypeInto(dialog, zrcloud::IDC_CODE_CAPTCHA, [this] { return Wide(server->Users().LastPictureDigits()); }),
            ClickItem(dialog, zrcloud::IDC_CODE_SMS_BUTTON),
            WaitFor([this] { return server->Users().SmsCode(NewPhone).has_value(); }),
            TypeInto(dialog, zrcloud::IDC_CODE_SMS, [this] { return Wide(*server->Users().SmsCode(NewPhone)); }),
            TypeInto(dialog, zrcloud::IDC_CODE_PASSWORD, password),
            TypeInto(dialog, zrcloud::IDC_CODE_PASSWORD_AGAIN, password),
        };
    }
    // Runs a login dialog of its own from start to end and tells whether it ended logged in. A
    // refusal gives false and not a test failure, so callers can expect either outcome.
    bool LogsIn(const std::string& password)
    {
        zrcloud::CZRCloudDlg login;
        const auto item = [&login](int id) { return ::GetDlgItem(login.GetSafeHwnd(), id); };
        // The wait on the length makes sure all characters have arrived before Return is pressed;
        // size() counts bytes, which equals the characters only for ASCII passwords such as these
        // of 10. The last wait also asks for a status text, because a dialog that has not yet
        // started its request is not busy either.
        std::deque<ModalStep> steps {
            Do([&] { login.PhoneEdit().SetSafeText(Wide(NewPhone).c_str(), 1); }),
            Do([&] {
                const POINT p = CentreOf(item(zrcloud::IDC_CLOUD_PASSWORD));
                platform::headless::Click(p.x, p.y);
                platform::headless::PumpUntilIdle();
                platform::headless::TypeText(Wide(password));
            }),
            WaitFor([&] { return login.PasswordEdit().GetSafeTextLength() == int(password.size()); }),
            Press(VK_RETURN),
            WaitFor([&] { return login.IsLoggedIn() || (!login.IsBusy() && !login.StatusText().empty()); }),
            Do([&] { login.PostMessage(WM_COMMAND, IDCANCEL, 0); }),
        };
        // The modal result is ignored: the script cancels the dialog after success and refusal
        // alike, so only IsLoggedIn() tells them apart.
        RunModalScript(login, steps);
        return login.IsLoggedIn();
    }
};

TEST_F(CloudCodeDialogs, ANewPhoneRegistersLogsInResetsItsPasswordAndLogsInWithTheNewOne)
{
    zrcloud::CRegisterCloudDlg registration;
    bool successShown = false, backShown = false;
    std::wstring successText;
    std::deque<ModalStep> steps = FillIn(registration, FirstPassword);
    // The wait ends on success or on a shown status, so a refused registration goes on to the
    // expectations below instead of waiting for a success that never comes.
    steps.insert(steps.end(), {
        ClickItem(registration, zrcloud::IDC_REGISTER_AGREE),
        ClickItem(registration, zrcloud::IDC_CODE_SUBMIT),
        WaitFor([&] { return registration.Registered() || registration.ItemShown(zrcloud::IDC_CODE_STATUS); }),
        Do([&] {
            // Read while the dialog is still open, as its items are gone once the modal run
            // returns.
            successShown = registration.ItemShown(zrcloud::IDC_CODE_SUCCESS);
            backShown = registration.ItemShown(zrcloud::IDC_CODE_BACK);
            successText = registration.ItemText(zrcloud::IDC_CODE_SUCCESS);
        }),
        ClickItem(registration, zrcloud::IDC_CODE_BACK),
    });
    // The back button, not a cancel, ends this dialog, hence IDOK.
    EXPECT_EQ(RunModalScript(registration, steps), IDOK);
    EXPECT_TRUE(registration.Registered());
    EXPECT_TRUE(successShown);
    EXPECT_TRUE(backShown);
    EXPECT_EQ(successText, L"手机号注册成功");
    const auto runs = instructions->Runs();
    // An assertion that stops the test, because the lines below index the first run. Going back
    // must have asked for the login dialog exactly once.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"PopZRCloudDlg");
    EXPECT_EQ(runs[0].extra[L"CallLater"], Json::Value(true));
    ASSERT_TRUE(LogsIn(FirstPassword));
    // Ends the login just made, so that the reset and the two logins after it start from a logged
    // out service.
    stage.service->Logout(Json::Value(Json::objectValue));

    zrcloud::CSettingPasswordDlg reset;
    std::deque<ModalStep> resetSteps = FillIn(reset, SecondPassword);
    // No terms to tick here, so the submit follows the filled fields directly. successText is used
    // again: if it were not overwritten, it would still hold the registration's words and fail the
    // comparison below.
    resetSteps.insert(resetSteps.end(), {
        ClickItem(reset, zrcloud::IDC_CODE_SUBMIT),
        WaitFor([&] { return reset.Reset() || reset.ItemShown(zrcloud::IDC_CODE_STATUS); }),
        Do([&] { successText = reset.ItemText(zrcloud::IDC_CODE_SUCCESS); }),
        Close(reset),
    });
    // The reset dialog stays open after its success and is closed by the script, so it returns
    // IDCANCEL although Reset() is true.
    EXPECT_EQ(RunModalScript(reset, resetSteps), IDCANCEL);
    EXPECT_TRUE(reset.Reset());
    EXPECT_EQ(successText, L"密码重置成功");
    // The old password must fail before the new one is tried; a login that succeeds with the new
    // one alone would not show that the old one was replaced.
    EXPECT_FALSE(LogsIn(FirstPassword));
    EXPECT_TRUE(LogsIn(SecondPassword));

    std::size_t listed = 0;
    const Json::Value dump = server->Dump();
    // Each comparison adds 0 or 1. A total of 1 shows that the reset changed the existing user and
    // did not add a second with the same phone.
    for (const Json::Value& user : dump[L"users"]) listed += user[L"phone"].asString() == Wide(NewPhone);
    EXPECT_EQ(listed, 1u);
    const std::string written = Written();
    // The heads of both passwords are searched too, because an escaped form would slip past the
    // full text: "First-pw%261" does not contain "First-pw&1" but does contain "First-pw".
    for (const std::string& secret : { std::string(FirstPassword), std::string(SecondPassword), std::string("First-pw"),
                                      std::string("Second") })
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    const std::string sms = server->Users().SmsCode(NewPhone).value_or("none");
    EXPECT_EQ(written.find("OTP=" + sms), std::string::npos);
    // The log is held to a stricter rule than the written text: no "OTP=" at all, whatever code
    // follows it.
    EXPECT_EQ(platform::WideToUtf8(stage.log->All()).find("OTP="), std::string::npos);
}

TEST_F(CloudCodeDialogs, TheSmsButtonCountsThirtySecondsAndStopsAtARefusal)
{
    zrcloud::CRegisterCloudDlg registration;
    // One answer for each of the two message boxes the script provokes, in order: the phone
    // refused by RequestSms, then the missing picture code at Submit.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    std::vector<std::wstring> texts;
    bool enabledAtEnd = false, disabledWhileCounting = false;
    std::wstring refusal;
    // The shape of a refused SMS request: a returnFlag other than "0", with the words to show
    // carried in loginName.
    Json::Value refused(Json::objectValue);
    refused[L"loginUser"][L"returnFlag"] = L"1";
    refused[L"loginUser"][L"loginName"] = L"发送过于频繁";
    // Notes the button's caption at four moments; their order is the order of the expected list
    // below.
    const auto keep = [&] { texts.push_back(registration.ItemText(zrcloud::IDC_CODE_SMS_BUTTON)); };
    // Ticks are sent by hand, so the countdown is tested without waiting for real seconds. The
    // empty steps give the dialog's loop a turn between a click or a posted answer and the reading
    // of its effect.
    std::deque<ModalStep> steps {
        WaitFor([&] { return registration.HasCaptchaPicture(); }),
        // 12 digits: refused by 点击获取, taken by 确定 (whose next check is the picture code).
        TypeInto(registration, zrcloud::IDC_CODE_PHONE, "137000000771"),
        Do([&] { registration.RequestSms(); }),
        Do([&] { registration.Submit(); }),
        Do([&] { registration.PhoneEdit().SetSafeText(Wide(NewPhone).c_str(), 1); }),
        TypeInto(registration, zrcloud::IDC_CODE_CAPTCHA, [this] { return Wide(server->Users().LastPictureDigits()); }),
        ClickItem(registration, zrcloud::IDC_CODE_SMS_BUTTON),
        Do([] {}),
        Do([&] {
            disabledWhileCounting = !::IsWindowEnabled(Item(registration, zrcloud::IDC_CODE_SMS_BUTTON));
            // SendMessage returns only after the tick is handled, so the caption can be read on
            // the next line. This first tick turns 30 into "29s".
            registration.SendMessage(WM_TIMER, zrcloud::SmsTimer, 0);
            keep();
            // 28 more ticks, i from 1 to 28, bring 29 down to "1s". The single tick after them is
            // the thirtieth and puts the caption back.
            for (int i = 1; i < 29; ++i) registration.SendMessage(WM_TIMER, zrcloud::SmsTimer, 0);
            keep();
            registration.SendMessage(WM_TIMER, zrcloud::SmsTimer, 0);
            keep();
            enabledAtEnd = ::IsWindowEnabled(Item(registration, zrcloud::IDC_CODE_SMS_BUTTON)) != FALSE;
        }),
        // A refusal stops a running countdown at once and shows the server's words.
        ClickItem(registration, zrcloud::IDC_CODE_SMS_BUTTON),
        Do([&] { registration.SendMessage(WM_TIMER, zrcloud::SmsTimer, 0); }),
        Do([&] { Post(registration, 4, Answer(refused.toFastString())); }),
        Do([] {}),
        Do([&] {
            keep();
            // A hidden status counts as empty, so the right words in an item the user cannot see
            // would still fail.
            refusal = registration.ItemShown(zrcloud::IDC_CODE_STATUS) ? registration.ItemText(zrcloud::IDC_CODE_STATUS) : L"";
        }),
        Close(registration),
    };
    EXPECT_EQ(RunModalScript(registration, steps), IDCANCEL);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|请输入正确的手机号码！", L"提示|请输入图形验证码！" }));
    EXPECT_TRUE(disabledWhileCounting);
    // The fourth caption is the one after the refusal: the second countdown had already ticked
    // once, yet the button is back to its idle words.
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"29s", L"1s", L"点击获取", L"点击获取" }));
    EXPECT_TRUE(enabledAtEnd);
    EXPECT_EQ(refusal, L"发送过于频繁");
    // The counter is back at its full value, so the next request would count from the start and
    // not from where the refusal stopped it.
    EXPECT_EQ(registration.Countdown(), zrcloud::SmsWait);
}

TEST_F(CloudCodeDialogs, TheRegistrationsAnswersShowTheOutcomeAndFreeTheSmsButton)
{
    // done tells which of two views is expected: the success text with the back button, or the
    // status line. text is what the shown one of them must say.
    struct Case {
        const char* name;
        std::wstring content;
        bool done;
        std::wstring text;
    };
    // Flag "5" also ends the registration as done. userId holds the words to show for flags "5"
    // and "3", with a fixed text when it is empty under "5"; under "0" it holds an id, which must
    // not be shown. The malformed answers must show the status line, with no words in it.
    const std::vector<Case> cases {
        { "already registered, no words", LR"({"checkOTP":{"returnFlag":"5","userId":""}})", true, L"该手机号已注册" },
        { "already registered, the server's words", LR"({"checkOTP":{"returnFlag":"5","userId":"已存在"}})", true, L"已存在" },
        { "registered", LR"({"checkOTP":{"returnFlag":"0","userId":"100009"}})", true, L"手机号注册成功" },
        { "refused", LR"({"checkOTP":{"returnFlag":"3","userId":"校验码错误"}})", false, L"校验码错误" },
        { "no checkOTP", LR"({"other":1})", false, L"" },
        { "checkOTP a text", LR"({"checkOTP":"5"})", false, L"" },
        { "checkOTP an array", LR"({"checkOTP":["5"]})", false, L"" },
        { "not JSON", L"<html>", false, L"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zrcloud::CRegisterCloudDlg registration;
        bool done = false, back = false, status = false, smsEnabled = false;
        std::wstring text;
        std::deque<ModalStep> steps {
            Do([&] {
                // Disabled by hand, so that finding it enabled afterwards can only be the work of
                // the answer's handling.
                registration.GetDlgItem(zrcloud::IDC_CODE_SMS_BUTTON)->EnableWindow(FALSE);
                // A result message with a zero lParam goes in ahead of the real answer. The dialog
                // has to survive it and still take the answer that follows.
                registration.PostMessage(zrcloud::WM_CLOUD_HTTP_RESULT, 1, 0);
                Post(registration, 1, Answer(c.content));
            }),
            Do([] {}),
            Do([&] {
                done = registration.ItemShown(zrcloud::IDC_CODE_SUCCESS);
                back = registration.ItemShown(zrcloud::IDC_CODE_BACK);
                status = registration.ItemShown(zrcloud::IDC_CODE_STATUS);
                text = registration.ItemText(done ? zrcloud::IDC_CODE_SUCCESS : zrcloud::IDC_CODE_STATUS);
                smsEnabled = ::IsWindowEnabled(Item(registration, zrcloud::IDC_CODE_SMS_BUTTON)) != FALSE;
            }),
            Close(registration),
        };
        EXPECT_EQ(RunModalScript(registration, steps), IDCANCEL);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(back, c.done);
        // Together with the two checks above, this demands that the success view and the status
        // line are never shown at once.
        EXPECT_EQ(status, !c.done);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(smsEnabled);
    }
}

TEST_F(CloudCodeDialogs, TheSubmitNeedsTheTermsTickedAndTwoEqualPasswords)
{
    zrcloud::CRegisterCloudDlg registration;
    platform::ScriptDialogAnswers({ { IDOK } });
    std::vector<bool> enabled;
    HWND focus {}, second {};
    const auto keep = [&] { enabled.push_back(::IsWindowEnabled(Item(registration, zrcloud::IDC_CODE_SUBMIT)) != FALSE); };
    // The state is kept once before any click and once after each of three, which gives false,
    // true, false, true. The odd number of clicks leaves the terms ticked for the submit. The
    // picture and SMS codes can be made up, as the unequal passwords stop the submit before
    // anything is sent.
    std::deque<ModalStep> steps {
        Do(keep),
        ClickItem(registration, zrcloud::IDC_REGISTER_AGREE), Do([] {}), Do(keep),
        ClickItem(registration, zrcloud::IDC_REGISTER_AGREE), Do([] {}), Do(keep),
        ClickItem(registration, zrcloud::IDC_REGISTER_AGREE), Do([] {}), Do(keep),
        TypeInto(registration, zrcloud::IDC_CODE_PHONE, NewPhone),
        TypeInto(registration, zrcloud::IDC_CODE_CAPTCHA, "1234"),
        TypeInto(registration, zrcloud::IDC_CODE_SMS, "654321"),
        TypeInto(registration, zrcloud::IDC_CODE_PASSWORD, "pw-one"),
        TypeInto(registration, zrcloud::IDC_CODE_PASSWORD_AGAIN, "pw-two"),
        ClickItem(registration, zrcloud::IDC_CODE_SUBMIT),
        WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([] {}),
        Do([&] {
            // Read after the message box has been answered, when the focus has returned to the
            // dialog, and before the dialog closes.
            focus = ::GetFocus();
            second = registration.SecondPasswordEdit().GetSafeHwnd();
        }),
        Close(registration),
    };
    EXPECT_EQ(RunModalScript(registration, steps), IDCANCEL);
    EXPECT_EQ(enabled, (std::vector<bool> { false, true, false, true }));
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|两次输入的密码不一致，请重新输入！" }));
    // Without this the next comparison could pass on two null handles.
    EXPECT_TRUE(second);
    EXPECT_EQ(focus, second);
    // The refusal is local: no registration form may have reached the server.
    EXPECT_TRUE(Forms("//checkRegister").empty());
}

TEST_F(CloudCodeDialogs, TheResetShowsATransportErrorAloneAndALaterRefusalHidesTheSuccess)
{
    zrcloud::CSettingPasswordDlg reset;
    platform::ScriptDialogAnswers({ { IDOK } });
    // A transport failure as the dialog receives it: empty content, with the reason in Error.
    Json::Value failed = Answer(L"");
    failed[L"Error"] = L"HTTP请求错误（28）";
    bool countingAfterError = false;
    std::vector<std::tuple<bool, bool, bool, std::wstring>> seen;
    const auto keep = [&] {
        // In order: success shown, back button shown, status shown, status text.
        seen.emplace_back(reset.ItemShown(zrcloud::IDC_CODE_SUCCESS), reset.ItemShown(zrcloud::IDC_CODE_BACK),
                          reset.ItemShown(zrcloud::IDC_CODE_STATUS), reset.ItemText(zrcloud::IDC_CODE_STATUS));
    };
    // The transport error comes first, while the countdown runs, and must appear in a message box.
    // The two answers are then posted directly, without a submit, so the second one finds the
    // success view already showing.
    std::deque<ModalStep> steps {
        WaitFor([&] { return reset.HasCaptchaPicture(); }),
        TypeInto(reset, zrcloud::IDC_CODE_PHONE, Phone),
        TypeInto(reset, zrcloud::IDC_CODE_CAPTCHA, [this] { return Wide(server->Users().LastPictureDigits()); }),
        ClickItem(reset, zrcloud::IDC_CODE_SMS_BUTTON),
        Do([] {}),
        Do([&] { Post(reset, 4, failed); }),
        WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([&] {
            // One tick by hand: "29s" shows that the countdown kept running through the error,
            // unlike after a refusal by the server.
            reset.SendMessage(WM_TIMER, zrcloud::SmsTimer, 0);
            countingAfterError = reset.ItemText(zrcloud::IDC_CODE_SMS_BUTTON) == L"29s";
        }),
        Do([&] { Post(reset, 2, Answer(LR"({"loginUser":{"returnFlag":"0","loginName":"x"}})")); }),
        Do([] {}), Do(keep),
        Do([&] { Post(reset, 2, Answer(LR"({"loginUser":{"returnFlag":"2","loginName":"校验码已失效"}})")); }),
        Do([] {}), Do(keep),
        Close(reset),
    };
    EXPECT_EQ(RunModalScript(reset, steps), IDCANCEL);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"错误|HTTP请求错误（28）" }));
    EXPECT_TRUE(countingAfterError);
    // Stops the test if a step did not run, since both entries are indexed below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(true, true, false, std::wstring()));
    // The refusal must take back the success text and the back button as well as show its own
    // words.
    EXPECT_EQ(seen[1], std::make_tuple(false, false, true, std::wstring(L"校验码已失效")));
}

TEST_F(CloudCodeDialogs, TheTermsLinkOpensOnlyAWebAddress)
{
    // The handle is kept after the service is added to the stage, so that each case can change the
    // address on the same object.
    Handle<TermsOption> options { new TermsOption };
    stage.Add(options);
    // Opens are recorded from here on, so the test can compare what the link asked for. Taking the
    // record once straight away empties it of earlier entries.
    platform::RecordDocumentOpens(true);
    platform::TakeRecordedOpens();
    const std::string https = "https://127.0.0.1:" + std::to_string(server->Port()) + "/terms";
    struct Case {
        const char* name;
        Json::Value address;
        bool opens;
    };
    // Only absolute http and https addresses may open. The others cover an empty text, a relative
    // path, something that reads as a command-line option, other schemes and a value that is not
    // text.
    const std::vector<Case> cases {
        { "the configured https address", Json::Value(Wide(https)), true },
        { "http", Json::Value(L"http://127.0.0.1/terms"), true },
        { "empty", Json::Value(L""), false },
        { "relative", Json::Value(L"terms.html"), false },
        { "an option", Json::Value(L"-x"), false },
        { "a file", Json::Value(L"file:///etc/passwd"), false },
        { "script", Json::Value(L"javascript:alert(1)"), false },
        { "a number", Json::Value(7), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, so the address is in place whenever the dialog asks for
        // it.
        options->terms = c.address;
        zrcloud::CRegisterCloudDlg registration;
        std::deque<ModalStep> steps { ClickItem(registration, zrcloud::IDC_REGISTER_TERMS), Do([] {}), Close(registration) };
        EXPECT_EQ(RunModalScript(registration, steps), IDCANCEL);
        const auto opened = platform::TakeRecordedOpens();
        // The list must hold the address exactly once and unchanged; taking the record also clears
        // it for the next case.
        if (c.opens) EXPECT_EQ(opened, (std::vector<std::wstring> { c.address.asString() }));
        else EXPECT_TRUE(opened.empty());
    }
    // Recording outlasts the dialogs, so it is switched off for the tests that follow. The checks
    // in the loop are EXPECTs, which do not leave the function on failure, so this line is still
    // reached.
    platform::RecordDocumentOpens(false);
}

}  // namespace
}  // namespace cloudtest
