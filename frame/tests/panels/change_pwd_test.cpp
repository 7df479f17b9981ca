// The change-password dialog: the checks of the three boxes, the 15-character limit, the keys
// that move the focus, the request through the instruction service (with the quote login id)
// and the answers of the quote session that end the dialog or keep it open.
#include "dialogs/DialogFixture.h"
#include "frame/panels/DlgChangePwd.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace change_pwd_test {

namespace {

using namespace frametest;
using ChangePwd = Stepped<CDlgChangePwd>;

// The tests play both neighbours of the dialog: the recording instruction service takes its
// request, and Answer speaks for the quote session.
class ChangePassword : public DialogTest {
protected:
    ChangePassword()
    {
        // The dialog takes the login id from here, both for its user box and for the request, so
        // it is set before a dialog is made.
        stage.kit.container->SetJPathValue(std::wstring(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID"), Json::Value(L"demo"));
    }

    static void Fill(ChangePwd& d, const wchar_t* old, const wchar_t* fresh, const wchar_t* confirm)
    {
        d.SetDlgItemText(CDlgChangePwd::IdOld, old);
        d.SetDlgItemText(CDlgChangePwd::IdNew, fresh);
        d.SetDlgItemText(CDlgChangePwd::IdConfirm, confirm);
    }
    static HWND Box(ChangePwd& d, int id) { return d.GetDlgItem(id)->GetSafeHwnd(); }
    // Deliver hands the message out within the same step, so the dialog has reacted before the
    // next step runs.
    void Answer(const Json::Value& body)
    {
        stage.kit.normal->Post(CDlgChangePwd::MsgQuoteLoginStep, body, nullptr);
        stage.kit.normal->Deliver();
    }

    Handle<RecordingInstructSvc> instructions { stage.Add<RecordingInstructSvc>() };
};

TEST_F(ChangePassword, RefusalsNameTheBoxToMendAndSendNothing)
{
    struct Case {
        const wchar_t *old, *fresh, *confirm, *text;
        int focus;
    };
    // Each case gets past the checks before its own. "abcde" has five characters, one short of the
    // six that are accepted, and "abcdeF" differs from "abcdef" by case alone, which counts as
    // different.
    const Case cases[] = {
        { L"", L"abcdef", L"abcdef", L"请输入旧密码！", CDlgChangePwd::IdOld },
        { L"demo", L"", L"abcdef", L"请输入新密码！", CDlgChangePwd::IdNew },
        { L"demo", L"abcde", L"abcde", L"新密码太短，请重新输入！", CDlgChangePwd::IdNew },
        { L"demo", L"abcdef", L"", L"请输入确认密码！", CDlgChangePwd::IdConfirm },
        { L"demo", L"abcdef", L"abcdeF", L"新密码和确认密码不一致，请检查！", CDlgChangePwd::IdConfirm },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.text));
        platform::ClearDialogAnswers();
        // One OK is prepared for the one prompt expected. Clearing first keeps answers and prompts
        // of the previous case out of this one.
        platform::ScriptDialogAnswers({ { IDOK } });
        ChangePwd dialog;
        dialog.steps.push_back([&](ChangePwd& d) {
            Fill(d, c.old, c.fresh, c.confirm);
            PressButton(d, CDlgChangePwd::IdSubmit);
        });
        // The focus is checked in a second step, after the prompt has been answered. That this
        // step runs also shows the refusal left the dialog open.
        dialog.steps.push_back([&](ChangePwd& d) {
            EXPECT_EQ(::GetFocus(), Box(d, c.focus));
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(ExpectOnePrompt(c.text) & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
    // Checked once after the loop, so it covers all five refusals.
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(ChangePassword, SixCharactersAreSentWithTheLoginIdAndTheDialogWaits)
{
    ChangePwd dialog;
    // Becomes true only if the second step finds the window alive, which shows that sending the
    // request doesn't close the dialog.
    bool open = false;
    dialog.steps.push_back([](ChangePwd& d) {
        EXPECT_EQ(TextOf(Box(d, CDlgChangePwd::IdUser)), L"demo");
        Fill(d, L"demo", L"abcdef", L"abcdef");
        PressButton(d, CDlgChangePwd::IdSubmit);
    });
    dialog.steps.push_back([&](ChangePwd& d) {
        open = ::IsWindow(d.GetSafeHwnd()) != 0;
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ChangeQuotePassword");
    // The recorded copy is the instruction service's; the dialog's own were wiped.
    EXPECT_EQ(instructions->executed[0].params.at(L"Username"), L"demo");
    EXPECT_EQ(instructions->executed[0].params.at(L"OldPassword"), L"demo");
    EXPECT_EQ(instructions->executed[0].params.at(L"NewPassword"), L"abcdef");
}

TEST_F(ChangePassword, ASixteenthCharacterCannotBeTypedIntoAnyPasswordBox)
{
    ChangePwd dialog;
    dialog.steps.push_back([](ChangePwd& d) {
        for (const int id : { CDlgChangePwd::IdOld, CDlgChangePwd::IdNew, CDlgChangePwd::IdConfirm }) {
            ::SetFocus(Box(d, id));
            // Sixteen letters, a to p, of which the last must be missing. They are typed because
            // the limit of an edit box holds for typing and not for text set by the program.
            hl::TypeText(L"abcdefghijklmnop");
            hl::PumpUntilIdle();
            EXPECT_EQ(TextOf(Box(d, id)), L"abcdefghijklmno") << id;
        }
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(ChangePassword, EnterTabAndTheArrowsMoveAroundTheThreeBoxesAndEnterInTheLastSubmits)
{
    ChangePwd dialog;
    std::vector<int> focus;
    // Gives the id of the password box with the focus, or 0 if the focus is somewhere else.
    const auto where = [&](ChangePwd& d) {
        const HWND at = ::GetFocus();
        for (const int id : { CDlgChangePwd::IdOld, CDlgChangePwd::IdNew, CDlgChangePwd::IdConfirm })
            if (at == Box(d, id)) return id;
        return 0;
    };
    dialog.steps.push_back([&](ChangePwd& d) {
        Fill(d, L"demo", L"abcdef", L"abcdef");
        focus.push_back(where(d));
        // From the old password: Enter goes to the new one, Down to the confirmation, Tab wraps
        // round to the old one, Up wraps back to the confirmation, and Up again reaches the new
        // one.
        for (const int key : { VK_RETURN, VK_DOWN, VK_TAB, VK_UP, VK_UP }) {
            hl::PressKey(key);
            PumpTranslated();
            focus.push_back(where(d));
        }
        EXPECT_TRUE(instructions->executed.empty()) << "Enter outside the confirmation sends nothing";
        ::SetFocus(Box(d, CDlgChangePwd::IdConfirm));
        // The walk ended in the new-password box, so the focus was moved to the confirmation
        // first. Enter submits from there and just moves on elsewhere.
        hl::PressKey(VK_RETURN);
        PumpTranslated();
        EXPECT_EQ(instructions->executed.size(), 1u);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // Six entries: the focus at the start and one after each of the five keys.
    const std::vector<int> expected { CDlgChangePwd::IdOld,     CDlgChangePwd::IdNew, CDlgChangePwd::IdConfirm,
                                      CDlgChangePwd::IdOld,     CDlgChangePwd::IdConfirm, CDlgChangePwd::IdNew };
    EXPECT_EQ(focus, expected);
}

TEST_F(ChangePassword, AnswersEndTheDialogOnlyWithSuccessOrADescription)
{
    struct Case {
        const char* body;
        INT_PTR result;
        const wchar_t* shown;
    };
    // An answer counts when it is an object with ReqType 189 and holds either ErrorCode 0 or a
    // description. An error with a description also ends the dialog with IDOK, after showing that
    // text. The last three cases lack one of these and leave it waiting.
    const Case cases[] = {
        { R"({"ReqType": 189, "ErrorCode": 0})", IDOK, L"密码修改成功！" },
        { R"({"ReqType": 189, "ErrorCode": 1004, "ErrorDescription": "原密码错误"})", IDOK, L"原密码错误" },
        { R"({"ReqType": 189, "ErrorDescription": "失败"})", IDOK, L"失败" },
        { R"({"ReqType": 189})", IDCANCEL, nullptr },
        { R"({"ReqType": 188, "ErrorCode": 0})", IDCANCEL, nullptr },
        { R"([189])", IDCANCEL, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Json::Value body;
        ASSERT_TRUE(Json::Reader().parseUtf8(std::string(c.body), body));
        ChangePwd dialog;
        dialog.steps.push_back([&](ChangePwd&) { Answer(body); });
        // Takes effect only if the answer left the dialog open, so a result of IDCANCEL means the
        // answer was ignored.
        dialog.steps.push_back([](ChangePwd& d) { d.EndDialog(IDCANCEL); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        if (c.shown) ExpectOnePrompt(c.shown);
        else EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    }
}

}  // namespace

}  // namespace change_pwd_test
