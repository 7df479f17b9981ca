// The quote password dialog, run modally; a spy plays the user once the dialog idles, one
// step per idle, and scripted answers close the message boxes.
#include <gtest/gtest.h>

#include <deque>

#include "../support/LoginStage.h"
#include "instruct/InstructProvider.h"
#include "password/DlgQuotePassword.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace logintest;
using Veko::Login::CDlgQuotePassword;

Json::Value Result(int reqType, const Json::Value& code, const wchar_t* description)
{
    Json::Value result(Json::objectValue);
    result[L"ReqType"] = reqType;
    if (!code.isNull()) result[L"ErrorCode"] = code;
    if (description) result[L"ErrorDescription"] = description;
    return result;
}

TEST(PasswordAnswer, ShowsWhatTheAnswerSays)
{
    struct Case {
        Json::Value answer;
        std::wstring text;
    };
    const Case cases[] = {
        { Json::Value(L"服务器的话"), L"服务器的话" },
        { Result(189, 0, L"ignored"), L"密码修改成功！" },
        { Result(189, 1004, L"原密码错误"), L"原密码错误" },
        { Result(189, 3, L""), L"" },
        { Result(189, 3, nullptr), L"" },
        { Result(189, Json::Value(), L"无代码"), L"无代码" },
        { Result(183, 0, L"x"), L"" },
        { Json::Value(7), L"" },
        { Json::Value(), L"" },
    };
    for (const Case& c : cases) EXPECT_EQ(Veko::Login::PasswordAnswerText(c.answer), c.text) << c.answer.toFastString();
}

TEST(PasswordTemplate, IsTheRegisteredDialogResource)
{
    CDlgQuotePassword dialog;
    const auto* t = AfxFindResource<platform::DialogTemplate>(AfxResourceKind::Dialog, MAKEINTRESOURCEW(5010));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->caption, L"修改密码");
    EXPECT_EQ(t->cx, 147);
    EXPECT_EQ(t->cy, 166);
    EXPECT_EQ(t->fontFace, L"宋体");
    EXPECT_EQ(t->fontPointSize, 11);
    struct Item {
        int id;
        const wchar_t* text;
        short x, y, cx, cy;
        DWORD style;
    };
    const Item items[] = {
        { -1, L"用户名：", 10, 12, 33, 8, 0 },
        { 5022, L"", 10, 24, 130, 14, ES_READONLY },
        { -1, L"当前密码：", 10, 43, 41, 8, 0 },
        { 5031, L"", 10, 56, 130, 14, ES_PASSWORD },
        { -1, L"新密码（不少于6位）：", 10, 76, 85, 8, 0 },
        { 5032, L"", 10, 88, 130, 14, ES_PASSWORD },
        { -1, L"新密码确认：", 10, 109, 49, 8, 0 },
        { 5033, L"", 10, 124, 130, 14, ES_PASSWORD },
        { 1, L"确定", 22, 145, 50, 14, BS_DEFPUSHBUTTON },
        { 2, L"取消", 79, 145, 50, 14, 0 },
    };
    ASSERT_EQ(t->items.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const auto& got = t->items[i];
        const Item& want = items[i];
        EXPECT_EQ(got.id, want.id) << i;
        EXPECT_EQ(got.text, want.text) << i;
        EXPECT_EQ(got.x, want.x) << i;
        EXPECT_EQ(got.y, want.y) << i;
        EXPECT_EQ(got.cx, want.cx) << i;
        EXPECT_EQ(got.cy, want.cy) << i;
        EXPECT_EQ(got.style & want.style, want.style) << i;
    }
}

class PasswordDialog : public LoginStage {
protected:
    using Step = std::function<void(CDlgQuotePassword&)>;

    PasswordDialog()
    {
        AddCentres();
        platform::ClearDialogAnswers();
    }
    ~PasswordDialog() override { platform::ClearDialogAnswers(); }

    void WithSession(const wchar_t* user)
    {
        Add(sessions);
        Json::Value info(Json::objectValue);
        info[L"Username"] = user;
        sessions->Session()->SetInfo(info);
    }
    // Runs the dialog; each step at one idle of the dialog, then Cancel. The dialog's result.
    INT_PTR Run(std::deque<Step> steps)
    {
        CDlgQuotePassword dialog;
        steps.push_back([](CDlgQuotePassword& d) { d.PostMessage(WM_COMMAND, IDCANCEL, 0); });
        const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || steps.empty() || !dialog.GetSafeHwnd() || r.hwnd != dialog.GetSafeHwnd()) return;
            const Step step = steps.front();
            steps.pop_front();
            step(dialog);
        });
        const INT_PTR result = dialog.DoModal();
        platform::headless::RemoveMessageSpy(spy);
        EXPECT_TRUE(steps.empty());
        return result;
    }
    // The dialog's loop idles again only after a message that counts (not WM_NULL).
    static void Nudge(CDlgQuotePassword& d) { d.PostMessage(WM_APP, 0, 0); }
    static Step Type(std::wstring current, std::wstring fresh, std::wstring again)
    {
        return [=](CDlgQuotePassword& d) {
            SetDlgItemTextW(d, 5031, current.c_str());
            SetDlgItemTextW(d, 5032, fresh.c_str());
            SetDlgItemTextW(d, 5033, again.c_str());
            d.PostMessage(WM_COMMAND, IDOK, 0);
        };
    }
    // An answer as the centre's worker hands it over.
    static Step Answer(std::uint32_t msgId, Json::Value payload)
    {
        return [=](CDlgQuotePassword& d) {
            std::thread([&] { d.OnVekoNotify(msgId, payload, Json::Value()); }).join();
            Nudge(d);
        };
    }
    static std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) {
            EXPECT_EQ(box.caption, L"提示");
            EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(PasswordDialog, ChecksTheNewPasswordBeforeItSendsAndStaysOpen)
{
    WithSession(L"u1");
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK }, { IDOK }, { IDOK } });
    std::wstring account;
    bool openAfterSend = false;
    const INT_PTR result = Run({
        [&](CDlgQuotePassword& d) {
            wchar_t text[32] {};
            GetDlgItemTextW(d, 5022, text, 32);
            account = text;
            Nudge(d);
        },
        Type(L"old", L"12345", L"99999"),
        Type(L"old", L"123456", L"123457"),
        Type(L"old", L"Ab1234", L"ab1234"),
        Type(L"", L"123456", L"123456"),
        [&](CDlgQuotePassword& d) {
            openAfterSend = IsWindow(d);
            Nudge(d);
        },
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(account, L"u1");
    EXPECT_TRUE(openAfterSend);
    EXPECT_EQ(Shown(), (std::vector<std::wstring> { L"新密码不能少于6位", L"新密码前后输入不一致", L"新密码前后输入不一致" }));
    const auto& commands = sessions->Session()->commands;
    ASSERT_EQ(commands.size(), 1u);
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"ChangePassword";
    request[L"Username"] = L"u1";
    request[L"OldPassword"] = L"";
    request[L"NewPassword"] = L"123456";
    EXPECT_EQ(commands[0], request);
    // Registered for both answers while it lived.
    EXPECT_EQ(normal->Registrations(10000105), 0u);
    EXPECT_EQ(normal->Registrations(10000886), 0u);
}

TEST_F(PasswordDialog, ShowsEachAnswerInTurn)
{
    WithSession(L"u1");
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK }, { IDOK } });
    std::size_t registered105 = 0;
    std::size_t registered886 = 0;
    Run({
        [&](CDlgQuotePassword& d) {
            registered105 = normal->Registrations(10000105);
            registered886 = normal->Registrations(10000886);
            Nudge(d);
        },
        Answer(10000886, Result(189, 0, L"")),
        Answer(10000886, Result(183, 1, L"别的请求")),
        Answer(10000886, Result(189, 1004, L"原密码错误")),
        Answer(10000886, Result(189, 7, L"")),
        Answer(10000105, Json::Value(L"服务器的话")),
    });
    EXPECT_EQ(registered105, 1u);
    EXPECT_EQ(registered886, 1u);
    EXPECT_EQ(Shown(), (std::vector<std::wstring> { L"密码修改成功！", L"原密码错误", L"服务器的话" }));
}

TEST_F(PasswordDialog, WithoutADefaultSessionNothingIsSentOrAwaited)
{
    Add(sessions);
    std::wstring account = L"?";
    Run({
        [&](CDlgQuotePassword& d) {
            wchar_t text[32] {};
            GetDlgItemTextW(d, 5022, text, 32);
            account = text;
            Nudge(d);
        },
        Type(L"old", L"123456", L"123456"),
        [&](CDlgQuotePassword& d) { Nudge(d); },
    });
    EXPECT_EQ(account, L"");
    EXPECT_EQ(normal->Registrations(10000105), 0u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(sessions->Journal().empty());
}

TEST_F(PasswordDialog, TheInstructionRunsItModally)
{
    WithSession(L"u1");
    HWND seen {};
    std::wstring account;
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || seen) return;
        wchar_t text[32] {};
        GetWindowTextW(r.hwnd, text, 32);
        if (std::wstring(text) != L"修改密码") return;
        seen = r.hwnd;
        GetDlgItemTextW(r.hwnd, 5022, text, 32);
        account = text;
        PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(Veko::Login::InstructProvider().Execute(L"ShowQuoteModifyPwdDlg", {}, {}).isNull());
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(account, L"u1");
}

}  // namespace
