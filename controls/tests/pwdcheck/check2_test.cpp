// The second-generation re-check through its functions: the scrambled comparison, counting in
// the engine down to the forced close (instructions, 40114, the red box), counting switched
// off, a stored negative count, bad accounts and options, the prompts, and counting in the
// process when there is no trade engine.
#include "controls/VKUIFunctions.h"
#include "inputs/PasswordCheckSteps.h"
#include "pwdcheck_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace check2_test {

using namespace pwdtest;

namespace {

class Check2 : public CheckStage {
protected:
    // "12" scrambled under "ab".
    Json::Value Account() { return AddAccount(Options(L"UABRAA==", L"ab")); }
};

}  // namespace

TEST_F(Check2, TheScrambledPasswordPassesAndClearsCountAndLock)
{
    const Json::Value record = Account();
    engine->SetProperty(L"UnLockFailTimes", 3);
    engine->SetProperty(L"Lock", 1);
    Driver user({ L"12" });
    EXPECT_TRUE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_TRUE(user.boxes.empty());
    EXPECT_TRUE(instructions->calls.empty());
}

TEST_F(Check2, WrongEntriesCountDownAndTheSixthShutsTradingDown)
{
    const Json::Value record = Account();
    engine->SetProperty(L"UnLockFailTimes", 0);
    Driver user({ L"1", L"21", L"13", L"x", L"", L"123" });
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    hl::PumpUntilIdle();

    EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(4), Chances(3), Chances(2), Chances(1), Chances(0) }));
    ASSERT_EQ(user.boxes.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(user.boxes[static_cast<size_t>(i)].caption, L"提示");
        EXPECT_FALSE(user.boxes[static_cast<size_t>(i)].red) << i;
    }
    EXPECT_TRUE(user.boxes[5].red) << "the forced close's box is red";
    EXPECT_EQ(user.boxes[5].type, static_cast<UINT>(MB_ICONINFORMATION));

    ASSERT_EQ(instructions->calls.size(), 3u);
    const auto& calls = instructions->calls;
    EXPECT_EQ(calls[0].name, L"HideFrameCW");
    EXPECT_EQ(calls[0].json[L"FrameCW"].asString(), L"VKTFrame");
    EXPECT_EQ(calls[1].name, L"HideFrameCW");
    EXPECT_EQ(calls[1].json[L"FrameCW"].asString(), L"VKTTradeMini");
    EXPECT_EQ(calls[2].name, L"ExitTrade");
    EXPECT_TRUE(calls[2].json[L"NoConform"].isBool() && calls[2].json[L"NoConform"].asBool());
    for (const auto& call : calls) EXPECT_TRUE(call.asJson && call.extraEmpty) << "a fresh empty result each";

    EXPECT_EQ(mainTrade.messages, (std::vector<UINT> { 40114 }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0) << "reset by the forced close";
}

TEST_F(Check2, WithoutTheInstructionServiceTheForcedCloseStillResetsAndTellsTheMainTradeWindow)
{
    const Json::Value record = Account();
    theme.stage.registry->UnregisterAPI(instructions);
    engine->SetProperty(L"UnLockFailTimes", 5);
    Driver user({ L"0" });
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    hl::PumpUntilIdle();
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_TRUE(user.boxes[0].red);
    EXPECT_TRUE(user.errorLines.empty()) << "the dialog ended at once";
    EXPECT_TRUE(instructions->calls.empty());
    EXPECT_EQ(mainTrade.messages, (std::vector<UINT> { 40114 }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
}

TEST_F(Check2, AStoredNegativeCountCountsAsNone)
{
    const Json::Value record = Account();
    engine->SetProperty(L"UnLockFailTimes", -3);
    Driver user({ L"99" });
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(4) }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 1);
}

TEST_F(Check2, WithCountingOffWrongEntriesNeverTouchTheEngine)
{
    const Json::Value record = Account();
    engine->SetProperty(L"UnLockFailTimes", 2);
    Driver user(std::vector<std::wstring>(8, L"wrong"));
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, false, 5));
    EXPECT_EQ(user.errorLines, std::vector<std::wstring>(8, WrongLine));
    EXPECT_EQ(user.boxes.size(), 8u);
    EXPECT_EQ(Property(L"UnLockFailTimes"), 2);
    EXPECT_EQ(Property(L"Lock"), -99) << "never set";
    EXPECT_TRUE(instructions->calls.empty());
    EXPECT_TRUE(mainTrade.messages.empty());
}

TEST_F(Check2, CancelEndsWithoutTouchingTheCounter)
{
    const Json::Value record = Account();
    engine->SetProperty(L"UnLockFailTimes", 4);
    Driver user({});
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 4);
}

TEST_F(Check2, BadAccountsAndOptionsFailAsAWrongPassword)
{
    const struct {
        const char* name;
        Json::Value options;
        const wchar_t* account;  // the record's identity; null: a record without "EAccountID"
        const wchar_t* typed;
        bool manager;
    } cases[] = {
        { "no option 58", Options(nullptr, L"ab"), L"A1", L"12", true },
        { "empty option 58", Options(L"", L"ab"), L"A1", L"12", true },
        { "option 58 not a text", Json::Value(Json::objectValue), L"A1", L"12", true },
        { "no key 249", Options(L"UABRAA=="), L"A1", L"12", true },
        { "empty key 249", Options(L"UABRAA==", L""), L"A1", L"12", true },
        { "empty typed password", Options(L"UABRAA==", L"ab"), L"A1", L"", true },
        { "unknown account", Options(L"UABRAA==", L"ab"), L"B2", L"12", true },
        { "no EAccountID", Options(L"UABRAA==", L"ab"), nullptr, L"12", true },
        { "no account manager", Options(L"UABRAA==", L"ab"), L"A1", L"12", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts->accounts.clear();
        Json::Value options = c.options;
        if (std::string(c.name) == "option 58 not a text") options[L"58"] = 12;
        AddAccount(options);
        if (!c.manager) theme.stage.registry->UnregisterAPI(accounts);
        const Json::Value record = c.account ? Record(c.account) : Json::Value(Json::objectValue);
        Driver user({ c.typed });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, false, 5));
        EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { WrongLine }));
        if (!c.manager) theme.stage.registry->RegisterAPI(accounts);
    }
    Driver user({ L"12" });
    EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(Json::Value(L"not an object"), false, 5)) << "a record that is no object";
}

TEST_F(Check2, ThePromptIsTheStandardOneAGivenOneOrTheTemplates)
{
    const Json::Value record = Account();
    const auto prompt = [&](std::function<void()> run) {
        std::wstring shown, title;
        Driver user({});
        user.atFirstIdle = [&](CDialog& d) {
            wchar_t text[512] {};
            ::GetDlgItemTextW(d.m_hWnd, 9055, text, 512);
            shown = text;
            ::GetWindowTextW(d.m_hWnd, text, 512);
            title = text;
        };
        run();
        EXPECT_EQ(title, L" 校验密码");
        return shown;
    };
    EXPECT_EQ(prompt([&] { VKUI_CheckPwdWhenTrade2(record, false, 5); }), CDlgCheckPwd2::DefaultPrompt);
    EXPECT_EQ(prompt([&] { VKUI_CheckPwd2(record, L"请再次输入交易密码", false, 5); }), L"请再次输入交易密码");
    const std::wstring kept = prompt([&] { VKUI_CheckPwd2(record, L"", false, 5); });
    EXPECT_EQ(kept.rfind(L"您启用了“每次交易校验密码”，需输入交易密码", 0), 0u) << "the template's";
    EXPECT_NE(kept.find(L"\r\n（您可在“参数设置”->“公共参数设置”->“安全设置”中重新设定此开关。）"), std::wstring::npos);
}

TEST_F(Check2, WithoutATradeEngineTheProcessCountsAndTheLimitStillHolds)
{
    const Json::Value record = Account();
    theme.stage.registry->UnregisterAPI(engine);
    Handle<RecordingLog> log(new RecordingLog);
    theme.stage.registry->RegisterAPI(log);
    zrctrls::pwdcheck::SetLocalFailureCountForTesting(0);
    {
        Driver user({ L"1", L"2" });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
        EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(4), Chances(3) }));
    }
    EXPECT_EQ(zrctrls::pwdcheck::LocalFailureCountForTesting(), 2) << "the count outlives the dialog";
    {
        Driver user({ L"3", L"4", L"5", L"6" });
        EXPECT_FALSE(VKUI_CheckPwdWhenTrade2(record, true, 5));
        EXPECT_EQ(user.errorLines, (std::vector<std::wstring> { Chances(2), Chances(1), Chances(0) }));
        ASSERT_EQ(user.boxes.size(), 4u);
        EXPECT_TRUE(user.boxes[3].red);
    }
    EXPECT_EQ(instructions->calls.size(), 3u) << "the trade frames still close";
    EXPECT_EQ(zrctrls::pwdcheck::LocalFailureCountForTesting(), 0);
    ASSERT_FALSE(log->lines.empty());
    EXPECT_NE(log->lines.front().find(L"no trade engine"), std::wstring::npos);
    for (const auto& line : log->lines) EXPECT_EQ(line.find(L"12"), std::wstring::npos) << "no password in the log";

    zrctrls::pwdcheck::SetLocalFailureCountForTesting(3);
    Driver user({ L"12" });
    EXPECT_TRUE(VKUI_CheckPwdWhenTrade2(record, true, 5)) << "the right password still passes";
    EXPECT_EQ(zrctrls::pwdcheck::LocalFailureCountForTesting(), 0);
    theme.stage.registry->UnregisterAPI(log);
}

TEST(FailureCount, StartsAgainBelowOneAndStopsAtTheLargestCount)
{
    const struct {
        int stored, next;
    } cases[] = { { -3, 1 }, { 0, 1 }, { 1, 2 }, { 5, 6 }, { INT_MAX, INT_MAX }, { INT_MIN, 1 } };
    for (const auto& c : cases) EXPECT_EQ(zrctrls::pwdcheck::NextFailureCount(c.stored), c.next) << c.stored;
}

}  // namespace check2_test
