// The login dialog run modally over fakes, played through headless input.
#include <gtest/gtest.h>

#include "../support/IniText.h"
#include "../support/LoginShot.h"
#include "DialogStage.h"
#include "dialog/AccountMemory.h"
#include "dialog/LoginProgressTexts.h"
#include "platform/ini.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/kernel/JPath.h"
#include "service/LoginMessages.h"
#include "templates/LoginTemplates.h"

namespace {

using namespace logintest;
using Veko::Login::CDlgLogin;

bool Enabled(CWnd& window) { return ::IsWindowEnabled(window.GetSafeHwnd()) != FALSE; }

// Each dialog test queues its steps and hands them to RunModalScript, which returns the dialog's
// end code: IDCANCEL after a close, IDOK after WM_LOGIN_DONE. Values read off the controls are
// usually copied into locals while the dialog is open and compared after the run.
class LoginDialog : public DialogStage {
protected:
    // Asked for anew at each call, because the steps are built before the dialog has its windows.
    // That is why ClickOn is given a lambda and not a handle.
    HWND AccountEdit() { return dialog.AccountInput().Edit().GetSafeHwnd(); }
    HWND PasswordEdit() { return dialog.PasswordInput().Edit().GetSafeHwnd(); }
    fs::path ServerIni() const { return root / "Cfg" / "Server.ini"; }
    ModalStep Close()
    {
        // Posted, not sent, so that the step has returned before the dialog acts on the command
        // and ends.
        return Do([this] { dialog.PostMessage(WM_COMMAND, Veko::Login::IDC_LOGIN_CLOSE, 0); });
    }
    // Posts a report and waits for the dialog to have handled it.
    ModalStep Report(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The arguments are captured by value: the step runs long after Report has returned.
        return Do([=, this] { dialog.SendMessage(message, wParam, lParam); });
    }

    CDlgLogin dialog;
};

// WPARAM names a text held by the container, with 0 standing for the general network error. LPARAM
// decides about the controls: the report with 1 turns the login button on, and the next one with 0
// turns it off again.
TEST_F(LoginDialog, ErrorReportsNameTheServerAndComeBackWithTheControls)
{
    login->SetCurrentServer(Json::Value());
    Json::Value named(Json::objectValue);
    named[L"Name"] = L"主站";
    struct Seen {
        std::wstring text;
        bool loginEnabled;
    };
    std::vector<Seen> seen;
    const auto keep = [&] { seen.push_back({ dialog.StatusText(), Enabled(dialog.LoginButton()) }); };
    const auto sessionError = [&](int code, const wchar_t* description) {
        Json::Value body(Json::objectValue);
        body[L"ErrorCode"] = code;
        body[L"ErrorDescription"] = description;
        // The notification comes from a thread other than the dialog's. The join holds the
        // dialog's thread until OnVekoNotify returns, so that call must not wait for the dialog.
        // Its effect shows only later, which is why an empty step or a WaitFor follows each use.
        std::thread([&, body] { dialog.OnVekoNotify(Veko::Login::MsgSessionError, body, Json::Value()); }).join();
    };
    // The number travels as WPARAM and the dialog takes the text out of the container when it
    // handles the report. The last check of the test therefore finds nothing under it; a text left
    // behind would mean that the report did not use it up.
    const std::int32_t timeout = container->AddString(L"超时");
    // The order of the three session errors matters. Code 0 and the empty description must leave
    // the line of the report before them, so there is nothing to wait for and an empty step gives
    // the dialog its turn. Only the third changes the text and can be waited for.
    std::deque<ModalStep> steps {
        Do([&] { login->SetCurrentServer(named); }),
        Do([&] { dialog.EnableControls(false); }),
        Report(Veko::Login::WM_LOGIN_ERROR, static_cast<WPARAM>(timeout), 1), Do(keep),
        Report(Veko::Login::WM_LOGIN_ERROR, 0, 0), Do(keep),
        Do([&] { sessionError(0, L"无关"); }), Do([] {}), Do(keep),
        Do([&] { sessionError(5, L""); }), Do([] {}), Do(keep),
        Do([&] { sessionError(5, L"坏"); }), WaitFor([&] { return dialog.StatusText() == L"登录 主站 坏"; }), Do(keep),
        Do([&] { login->SetCurrentServer(Json::Value()); }),
        Report(Veko::Login::WM_LOGIN_ERROR, 0, 1), Do(keep),
        Close(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].text, L"登录 主站 超时");
    EXPECT_TRUE(seen[0].loginEnabled);
    EXPECT_EQ(seen[1].text, L"登录 主站 网络错误");
    EXPECT_FALSE(seen[1].loginEnabled);
    // Code 0, or no description: nothing changes.
    EXPECT_EQ(seen[2].text, L"登录 主站 网络错误");
    EXPECT_EQ(seen[3].text, L"登录 主站 网络错误");
    EXPECT_EQ(seen[4].text, L"登录 主站 坏");
    EXPECT_TRUE(seen[4].loginEnabled);
    // The current server was emptied just before, so the fixed name 行情服务器 stands in for the
    // missing one.
    EXPECT_EQ(seen[5].text, L"登录 行情服务器 网络错误");
    EXPECT_TRUE(container->TakeString(timeout).empty());
}

// Steps 1 to 20 have a text that is not empty. The neighbours 0 and 21, and -1, give no value at
// all, which is not the same as an empty text.
TEST(LoginProgressTexts, EachStepHasItsTextAndOthersNone)
{
    Veko::Login::ProgressArguments arguments;
    arguments.serverName = L"主站";
    arguments.marketId = 2000;
    arguments.fileName = L"UserMarket.xml";
    EXPECT_EQ(Veko::Login::ProgressStepText(1, arguments), L"正在登录: 主站");
    EXPECT_EQ(Veko::Login::ProgressStepText(5, arguments), L"正在加载码表信息: 2000 下载中...");
    EXPECT_EQ(Veko::Login::ProgressStepText(9, arguments), L"正在下载配置文件: UserMarket.xml");
    EXPECT_EQ(Veko::Login::ProgressStepText(18, arguments), L"正在加载码表信息: 2000");
    EXPECT_EQ(Veko::Login::ProgressStepText(20, arguments), L"正在下载期货基本数据");
    // Until a name is known the market's number stands in for it: steps 5 and 18 showed 2000 above
    // and show 上期所 from here on.
    arguments.marketName = L"上期所";
    EXPECT_EQ(Veko::Login::ProgressStepText(5, arguments), L"正在加载码表信息: 上期所 下载中...");
    EXPECT_EQ(Veko::Login::ProgressStepText(18, arguments), L"正在加载码表信息: 上期所");
    for (const int step : { 0, 21, -1 }) EXPECT_FALSE(Veko::Login::ProgressStepText(step, arguments)) << step;
    for (int step = 1; step <= 20; ++step) EXPECT_FALSE(Veko::Login::ProgressStepText(step, arguments)->empty()) << step;
    // With false the server name x does not appear, and the empty description falls back to 网络错误;
    // the blank in front of it stays.
    EXPECT_EQ(Veko::Login::LoginErrorLine(false, L"x", L""), L" 网络错误");
}

// Three Tabs lead from the account to the password, to the login button and back to the account,
// so the ring has three stops and the check box is not one of them.
TEST_F(LoginDialog, TabCyclesAndThePasswordShowsItsPlaceholderInClear)
{
    std::vector<HWND> focus;
    HWND account {}, password {}, button {};
    // Both flags start as the opposite of what is expected, so a step that never ran makes the
    // test fail.
    bool placeholderEchoed = true, typedEchoed = false;
    std::wstring typed;
    std::deque<ModalStep> steps {
        Do([&] {
            dialog.SetForegroundWindow();
            dialog.AccountInput().Edit().SetFocus();
            // The handles are kept here because the comparison with the recorded focus comes after
            // the run.
            account = AccountEdit();
            password = PasswordEdit();
            button = dialog.LoginButton().GetSafeHwnd();
        }),
        Do([&] {
            placeholderEchoed = dialog.PasswordInput().Edit().GetPasswordChar() != 0;
            focus.push_back(::GetFocus());
        }),
        Press(VK_TAB), Do([&] { focus.push_back(::GetFocus()); }),
        Press(VK_TAB), Do([&] { focus.push_back(::GetFocus()); }),
        Press(VK_TAB), Do([&] { focus.push_back(::GetFocus()); }),
        // Typed after a Tab, the text follows the placeholder, which only a click takes away.
        Type(L"ab"), Do([&] { typed = dialog.AccountInput().GetText(); }),
        ClickOn([&] { return PasswordEdit(); }), Type(L"x1"),
        Do([&] { typedEchoed = dialog.PasswordInput().Edit().GetPasswordChar() == L'*'; }),
        Close(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    ASSERT_EQ(focus.size(), 4u);
    EXPECT_EQ(focus[0], account);
    EXPECT_EQ(focus[1], password);
    EXPECT_EQ(focus[2], button);
    EXPECT_EQ(focus[3], account);
    EXPECT_FALSE(placeholderEchoed);
    EXPECT_TRUE(typedEchoed);
    EXPECT_EQ(typed, std::wstring(Veko::Login::AccountPlaceholder) + L"ab");
}

// Tabbed into, the password panel takes its first typed key or paste as the start of the
// password: the placeholder goes and the text echoes as "*".
TEST_F(LoginDialog, KeysTypedOverThePasswordPlaceholderStartThePassword)
{
    struct Seen {
        std::wstring text;
        bool placeholder;
        wchar_t echo;
    };
    std::vector<Seen> seen;
    const auto keep = [&] {
        seen.push_back({ dialog.PasswordInput().GetText(), dialog.PasswordInput().ShowsPlaceholder(),
                         static_cast<wchar_t>(dialog.PasswordInput().Edit().GetPasswordChar()) });
    };
    // The four looks come after the Tab, the typed keys, the emptying and the paste. SetText with
    // an empty text brings the placeholder back, so the paste meets it just as the first key did.
    std::deque<ModalStep> steps {
        Do([&] { dialog.SetForegroundWindow(); dialog.AccountInput().Edit().SetFocus(); }),
        Press(VK_TAB), Do(keep), Type(L"k9"), Do(keep),
        Do([&] { dialog.PasswordInput().SetText(L""); }), Do(keep),
        Do([&] {
            platform::SetClipboardText(dialog.GetSafeHwnd(), L"p4");
            dialog.PasswordInput().Edit().Paste();
        }),
        Do(keep), Close(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].text, Veko::Login::PasswordPlaceholder);
    EXPECT_TRUE(seen[0].placeholder);
    // An echo character of 0 means that the edit shows its text in clear, as the placeholder must
    // be readable.
    EXPECT_EQ(seen[0].echo, 0);
    EXPECT_EQ(seen[1].text, L"k9");
    EXPECT_FALSE(seen[1].placeholder);
    EXPECT_EQ(seen[1].echo, L'*');
    EXPECT_TRUE(seen[2].placeholder);
    EXPECT_EQ(seen[3].text, L"p4");
    EXPECT_EQ(seen[3].echo, L'*');
}

// Plays several attempts in one dialog: one without a password, which ends in a hint, then a full
// login, a reported failure and a second login from the same input. The dialog stays open through
// the failure and ends only with WM_LOGIN_DONE.
TEST_F(LoginDialog, TypedAccountLogsInToTheChosenServerAndTheListLoadsOnce)
{
    // One answer for the one box expected, the hint about the missing password; the count of boxes
    // is checked after the run.
    platform::ScriptDialogAnswers({ { IDOK } });
    std::vector<std::wstring> statuses;
    std::deque<ModalStep> steps {
        ClickOn([&] { return AccountEdit(); }), Type(L"demo"),
        // No password yet: refused with a hint, nothing started.
        Press(VK_TAB), Press(VK_TAB), Press(VK_RETURN),
        WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        ClickOn([&] { return PasswordEdit(); }), Type(L"123456"),
        ClickOn([&] { return dialog.RememberCheck().GetSafeHwnd(); }),
        Press(VK_TAB), Press(VK_RETURN),
        WaitFor([&] { return !dialog.StatusText().empty(); }), Do([&] { statuses.push_back(dialog.StatusText()); }),
        Do([&] { EXPECT_FALSE(Enabled(dialog.LoginButton())); }),
        // A failure brings the controls back; a second login loads no second list.
        Report(Veko::Login::WM_LOGIN_ERROR, 0, 1), ClickOn([&] { return dialog.LoginButton().GetSafeHwnd(); }),
        WaitFor([&] { return sessions->Session()->Logins().size() == 2; }),
        Report(Veko::Login::WM_LOGIN_DONE, 0, 0),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDOK);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请输入密码");
    EXPECT_EQ(boxes[0].caption, L"提示");
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], L"正在登录: 测试服务器");
    // The fallbacks, an empty text here and -1 for the broker below, differ from the expected
    // values, so a path that was never written cannot pass.
    EXPECT_EQ(GetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", L""), L"demo");
    EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/System/Quote/QuoteBrokerID", -1), 0);
    ASSERT_EQ(sessions->Session()->Logins().size(), 2u);
    EXPECT_EQ(sessions->Session()->Logins()[0][L"Password"], Json::Value(L"123456"));
    EXPECT_EQ(Veko::Login::SecondComponentListState().load(), Veko::Login::SecondListLoaded);
    EXPECT_EQ(options->tree[L"行情配置"][L"系统.自动登录"], Json::Value(false));

    EXPECT_EQ(IniText(ServerIni(), L"LoginInfo", L"Username"), L"demo");
    const std::wstring stored = IniText(ServerIni(), L"LoginInfo", L"Password");
    // Both checks are needed: this one alone would accept any garbage, and the next one alone
    // would accept the typed text if UnprotectText handed it back as it is.
    EXPECT_NE(stored, L"123456");
    EXPECT_EQ(Veko::Utility::UnprotectText(stored), L"123456");
    // Only the remember box was ticked, so automatic login is stored as off, here as well as in
    // the option tree above.
    EXPECT_EQ(IniText(ServerIni(), L"LoginInfo", L"AutoLogin"), L"0");
}

TEST_F(LoginDialog, AutoLoginStartsHalfASecondAfterTheDialogOpens)
{
    // The password is written in the protected form, the same form in which a login stores it.
    WriteCfg("Server.ini", "[LoginInfo]\r\nUsername=demo\r\nPassword=" +
                               platform::WideToUtf8(Veko::Utility::ProtectText(L"123456")) + "\r\n");
    options->tree[L"行情配置"][L"系统.自动登录"] = true;
    options->tree[L"行情配置"][L"系统.更新.启动时检查更新"] = false;
    // 99 is neither of the expected counts, so a step that was skipped cannot pass for a result.
    std::size_t before = 99, after = 99;
    Json::Value user;
    bool remembered = false;
    // The dialog's timer runs on the virtual clock from the start.
    platform::headless::AdvanceClock(0);
    // The clock goes to 490 ms, where no login may have started, and then to 510 ms, just past the
    // half second. The login need not have reached the session when the clock step returns, so the
    // count is read only after the first one has arrived.
    std::deque<ModalStep> steps {
        Do([&] { remembered = dialog.RememberCheck().GetCheck() == BST_CHECKED; }),
        Do([] { platform::headless::AdvanceClock(490); }), Do([&] { before = sessions->Session()->Logins().size(); }),
        Do([] { platform::headless::AdvanceClock(20); }),
        WaitFor([&] { return !sessions->Session()->Logins().empty(); }),
        Do([&] {
            after = sessions->Session()->Logins().size();
            user = sessions->Session()->Logins().at(0)[L"Username"];
        }),
        Close(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    EXPECT_TRUE(remembered);
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(after, 1u);
    EXPECT_EQ(user, Json::Value(L"demo"));
}

// A list of one leaves nothing to choose, so the box is hidden, but its entry still counts as the
// chosen one. No login is played: the report WM_LOGIN_DONE alone makes the dialog save.
TEST_F(LoginDialog, OneOrganisationIsHiddenYetSaved)
{
    WriteCfg("OrgList.json", R"([{"1024": "甲机构"}])");
    bool hidden = false;
    std::deque<ModalStep> steps {
        Do([&] { hidden = !dialog.OrgList().IsWindowVisible(); }),
        Report(Veko::Login::WM_LOGIN_DONE, 0, 0),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDOK);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(IniText(ServerIni(), L"LoginInfo", L"VKOrgCode"), L"1024");
    EXPECT_EQ(IniText(ServerIni(), L"LoginInfo", L"VKOrgName"), L"甲机构");
    // The tree gives the code as a number, while the ini holds it as text.
    EXPECT_EQ(GetJPathInt(L"jpath://KRLT/Veko/Global/VKOrgCode", -1), 1024);
    // Nothing was remembered: both placeholders showed.
    EXPECT_EQ(IniText(ServerIni(), L"LoginInfo", L"Username"), L"");
}

// Code 7 stands at positions 0 and 2, and 2 is selected, so a later match replaces an earlier one.
// With more than one entry the box is visible.
TEST_F(LoginDialog, TheLaterOfTwoOrganisationsWithTheSavedCodeIsChosen)
{
    WriteCfg("Server.ini", "[LoginInfo]\r\nVKOrgCode=7\r\n");
    WriteCfg("OrgList.json", R"([{"7": "甲"}, {"8": "乙"}, {"7": "丙"}])");
    int selected = -1;
    bool visible = false;
    std::deque<ModalStep> steps {
        Do([&] {
            selected = dialog.OrgList().GetCurSel();
            visible = dialog.OrgList().IsWindowVisible() != FALSE;
        }),
        Close(),
    };
    RunModalScript(dialog, steps);
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(visible);
}

TEST(OrgList, BadListsGiveWhatCanBeRead)
{
    Json::Value list(Json::arrayValue);
    list.append(Json::Value(Json::objectValue));
    list.append(Json::Value(L"text"));
    Json::Value nonDigits(Json::objectValue);
    nonDigits[L"12ab"] = 5;
    list.append(nonDigits);
    Json::Value huge(Json::objectValue);
    huge[L"99999999999"] = L"大";
    list.append(huge);
    // Two of the four entries survive. The empty object and the plain text give nothing. "12ab" is
    // read up to its first non-digit as 12, and its value 5, not being a text, leaves the name
    // empty. 99999999999 does not fit an int and is held at 2147483647.
    const auto parsed = Veko::Login::ParseOrgList(list);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].code, 12);
    EXPECT_EQ(parsed[0].name, L"");
    EXPECT_EQ(parsed[1].code, 2147483647);
    // An object in place of the array gives an empty list, and choosing from an empty list gives
    // -1.
    EXPECT_TRUE(Veko::Login::ParseOrgList(Json::Value(Json::objectValue)).empty());
    EXPECT_EQ(Veko::Login::ChooseOrganisation({}, L"1"), -1);
}

// The offline start loads the second list like a login does and keeps the login button disabled,
// so the dialog is busy when the close arrives.
TEST_F(LoginDialog, ClosingDuringALoginLogsOutAndOfflineStartsTheLocalWork)
{
    std::size_t logoutsAtClose = 0;
    std::deque<ModalStep> steps {
        ClickOn([&] { return dialog.GetDlgItem(Veko::Login::IDC_LOGIN_OFFLINE)->GetSafeHwnd(); }),
        WaitFor([&] { return Veko::Login::SecondComponentListState().load() == Veko::Login::SecondListLoaded; }),
        Do([&] { EXPECT_FALSE(Enabled(dialog.LoginButton())); }),
        Do([&] { logoutsAtClose = normal->Of(Veko::Login::MsgQuoteLoginState).size(); }),
        Close(),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    // The offline start asked for the item records, and the close logged out once more.
    EXPECT_EQ(normal->Of(Veko::Login::MsgReloadItemRecords).size(), 1u);
    // The count was taken just before the close, because logouts may have been sent earlier; only
    // the difference belongs to the close.
    EXPECT_EQ(normal->Of(Veko::Login::MsgQuoteLoginState).size(), logoutsAtClose + 1);
}

TEST_F(LoginDialog, OfflineOnlyClosesWhileTheMainFrameRuns)
{
    ReportWindow mainWindow;
    frame->mainWindow = mainWindow.Handle();
    // There is no closing step: with a main window present the offline click itself has to end the
    // dialog. The second list then stays unloaded, which shows that no local work was started.
    std::deque<ModalStep> steps {
        ClickOn([&] { return dialog.GetDlgItem(Veko::Login::IDC_LOGIN_OFFLINE)->GetSafeHwnd(); }),
    };
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(20)), IDCANCEL);
    EXPECT_EQ(Veko::Login::SecondComponentListState().load(), Veko::Login::SecondListNotLoaded);
    // The frame lives until the stage is torn down, but the window ends with this test body, so
    // the handle is taken back first.
    frame->mainWindow = HWND();
}

// A click dispatched while the list loads starts a nested load, which returns at once; a quit
// message the load took is posted again.
TEST(SecondComponentList, ANestedLoadReturnsAtOnceAndAQuitIsKept)
{
    // No stage here: the scope makes this container the global one for the test, and the shared
    // state is reset by hand at the start and at the end.
    Handle<ListContainer> list(new ListContainer);
    componenttest::ContainerGlobalScope scope(list.get());
    auto& state = Veko::Login::SecondComponentListState();
    state = Veko::Login::SecondListNotLoaded;
    int nestedStates = -1;
    std::size_t nestedLists = 0;
    // The quit is posted before the first callback so that the load finds it in the queue. The
    // nested call then meets the state "loading" and must return without asking the container; if
    // it did ask, this function would call itself without end.
    list->load = [&](Veko::Interface::ContainerI::LoadCallback callback) {
        PostQuitMessage(7);
        callback(0);
        Veko::Login::LoadSecondComponentList();
        nestedStates = state.load();
        nestedLists = list->lists.size();
        callback(0);
    };
    Veko::Login::LoadSecondComponentList();
    EXPECT_EQ(nestedStates, Veko::Login::SecondListLoading);
    EXPECT_EQ(nestedLists, 1u);
    EXPECT_EQ(list->lists, std::vector<std::wstring> { L"ComponentList2.xml" });
    EXPECT_EQ(state.load(), Veko::Login::SecondListLoaded);
    MSG message {};
    // Taking the message out does two things: it proves that the quit came back with its code 7,
    // and it keeps the quit from ending the message loop of a later test.
    ASSERT_TRUE(PeekMessageW(&message, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
    state = Veko::Login::SecondListNotLoaded;
}

TEST_F(LoginDialog, LooksAsTheThemeDrawsIt)
{
    // The theme has to be there before the dialog starts, because the dialog takes its height from
    // the background picture, 322 rows in AddTheme.
    AddTheme();
    // Name and version are set by the test, so a picture that shows them does not change with the
    // product's own values.
    SetTree(L"jpath://KRLP/Veko/Product/Info/Name", Json::Value(L"维科"));
    SetTree(L"jpath://KRLP/Veko/Product/Info/Version", Json::Value(L"1.0.0.1"));
    const platform::PixelBuffer shot = ShotOfStartedDialog(dialog);
    ASSERT_FALSE(shot.empty());
    // The dialog took the background's height.
    EXPECT_EQ(shot.height, 322);
    ExpectShotLikeGolden(shot, "login_dialog.png");
}

}  // namespace
