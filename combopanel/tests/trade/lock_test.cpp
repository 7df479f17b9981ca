// The trade screen lock over the stand-in's engine and configuration: counting wrong passwords
// down to the forced exit, the limit switched off, wrong codes and empty passwords, the stored
// count, both faces, the keys, a success, bad passwords and options, and missing services.
#include <climits>

#include "TradeStage.h"

namespace lock_test {

using namespace tradetest;

namespace {

// Every test starts with one active account, a lock that is on and the base fixture's limit of 3.
// All of it is in place before a lock window is made.
class LockTest : public TradeTest {
protected:
    LockTest()
    {
        AddAccount(L"acct-1", L"pass-1", 11);
        Activate(L"acct-1");
        engine->SetProperty(L"Lock", 1);
    }

    // Keeps the order of writing, so comparing the whole list also proves that no further entry
    // went to that account.
    std::vector<std::wstring> LogTexts(int logId) const
    {
        std::vector<std::wstring> texts;
        for (const auto& record : log->records)
            if (record.id == logId) texts.push_back(record.entry);
        return texts;
    }
};

}  // namespace

TEST_F(LockTest, WrongPasswordsCountDownAndTheOneAfterTheLastChanceLeavesTrading)
{
    AddAccount(L"acct-2", L"pass-2", 22);
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    std::vector<std::wstring> statuses;
    // Two of these are near misses, the real password cut short and made longer, and the attempt
    // after the loop differs only in case. The password has to match as a whole and exactly.
    for (const wchar_t* wrong : { L"a", L"pass-", L"pass-11" }) {
        Attempt(lock, wrong);
        statuses.push_back(Status(lock));
    }
    // With a limit of 3 the counts 1, 2 and 3 leave 3 - 1 = 2, 3 - 2 = 1 and 3 - 3 = 0 chances.
    // Reaching the limit does not force anything yet; the next wrong password does.
    EXPECT_EQ(statuses, (std::vector<std::wstring> { Chances(2), Chances(1), Chances(0) }));
    EXPECT_EQ(Property(L"UnLockFailTimes"), 3);
    EXPECT_TRUE(user.Texts().empty()) << "a wrong password shows no box";
    EXPECT_TRUE(instructions->executedJson.empty());

    Attempt(lock, L"PASS-1");
    ASSERT_EQ(user.Texts().size(), 1u);
    EXPECT_EQ(user.Texts()[0], L"您输错密码的次数已超过系统的限制！为了保护账号的安全，交易将被强制关闭！");
    ASSERT_EQ(instructions->executedJson.size(), 3u);
    const auto& calls = instructions->executedJson;
    EXPECT_EQ(calls[0].first, L"HideFrameCW");
    EXPECT_EQ(calls[0].second[L"FrameCW"].asString(), L"CWVKTFrame");
    EXPECT_EQ(calls[1].first, L"HideFrameCW");
    EXPECT_EQ(calls[1].second[L"FrameCW"].asString(), L"VKTTradeMini");
    EXPECT_EQ(calls[2].first, L"ExitTrade");
    EXPECT_TRUE(calls[2].second[L"NoConform"].isBool() && calls[2].second[L"NoConform"].asBool());
    // The forced exit clears the count in the engine and in the lock, so the next round of
    // attempts begins with all its chances.
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
    EXPECT_EQ(lock.FailureCount(), 0);
    EXPECT_EQ(Property(L"Lock"), 1) << "leaving trading is not unlocking";

    // Each wrong attempt to the active account, then the forced exit to every account.
    EXPECT_EQ(LogTexts(11), (std::vector<std::wstring> { Chances(2), Chances(1), Chances(0), Chances(0),
                                                         L"交易解锁密码次数超限，交易被强制退出" }));
    // The active account's list has Chances(0) twice, as the attempt past the limit logs 0 and not
    // -1. The other account hears nothing of the single attempts, only of the exit, in words of
    // its own.
    EXPECT_EQ(LogTexts(22), (std::vector<std::wstring> { L"其他交易账号解锁密码次数超限，交易被强制退出" }));
    for (const auto& record : log->records) {
        EXPECT_EQ(record.level, 40);
        EXPECT_EQ(record.tag, 11);
        EXPECT_EQ(record.module, L"交易锁定解锁");
        EXPECT_TRUE(record.text.empty()) << "no third text";
        // Neither the stored password nor a mistyped one may turn up in the log. These two
        // fragments cover the real password and the variants built from it.
        for (const wchar_t* secret : { L"pass", L"PASS" }) EXPECT_EQ(record.entry.find(secret), std::wstring::npos);
    }
}

TEST_F(LockTest, WithTheLimitOffNothingCounts)
{
    // A limit of 1 would force the exit at the second wrong password if it were in force, so the
    // four attempts below show that the switch overrides the number.
    UseConfig(LockConfig(false, 1));
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    for (int i = 0; i < 4; ++i) {
        Attempt(lock, L"wrong");
        EXPECT_EQ(Status(lock), L"您输入的密码不正确，请重新输入！");
    }
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99) << "never written";
    EXPECT_TRUE(instructions->executedJson.empty());
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_TRUE(log->records.empty());
}

TEST_F(LockTest, AWrongCodeOrAnEmptyPasswordIsRefusedBeforeThePasswordIsChecked)
{
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    const std::wstring code = lock.Verify().GetCode();
    // Picks a code that surely differs from the one showing: "0000", or "1111" when the lock
    // happens to show "0000".
    const std::wstring wrongCode = code == L"0000" ? L"1111" : L"0000";
    Attempt(lock, L"pass-1", wrongCode.c_str());
    ASSERT_EQ(user.Texts(), (std::vector<std::wstring> { L"验证码不正确！" }));
    EXPECT_EQ(Property(L"Lock"), 1) << "the right password behind a wrong code unlocks nothing";
    // Six is the length of "pass-1": a wrong code costs the user the code only, not the password.
    EXPECT_EQ(lock.PasswordEdit().GetSafeTextLength(), 6) << "the password stays";
    CString typedCode;
    lock.CodeEdit().GetWindowText(typedCode);
    EXPECT_TRUE(typedCode.IsEmpty());
    EXPECT_NE(std::wstring(lock.Verify().GetCode()), L"");

    // An empty code is a wrong code too, and a wrong password behind it never counts.
    Attempt(lock, L"wrong", L"");
    EXPECT_EQ(user.Texts().size(), 2u);
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99);

    // Attempt fills in the right code here, so the refusal is due to the empty password alone. It
    // gets a box and the focus, but is not counted.
    Attempt(lock, L"");
    ASSERT_EQ(user.Texts().size(), 3u);
    EXPECT_EQ(user.Texts()[2], L"请输入解锁密码！");
    EXPECT_EQ(::GetFocus(), lock.PasswordEdit().GetSafeHwnd());
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99);
    EXPECT_TRUE(log->records.empty());
}

TEST_F(LockTest, TheStoredCountStartsAgainAtOneAndNeverOverflows)
{
    // Each row gives the count stored beforehand, the count after one wrong password, and whether
    // that forces the exit. Negative counts are taken as 0, so -3 and INT_MIN both become 1. A
    // stored 2 becomes 3, which the limit still allows. The two largest values are past the limit
    // and end at 0 after the forced exit; adding 1 to INT_MAX would overflow an int.
    const struct {
        int stored, counted;
        bool forced;
    } cases[] = { { -3, 1, false }, { 0, 1, false }, { INT_MIN, 1, false }, { 2, 3, false }, { INT_MAX - 1, 0, true },
                  { INT_MAX, 0, true } };
    for (const auto& c : cases) {
        CDlgLock& lock = MakeLock();
        BoxAnswerer user;
        // The recorder of instructions is shared by all passes, so a forced exit in one would
        // otherwise be counted in the next.
        instructions->executedJson.clear();
        // Written after the lock was made, so the expected results hold only if the attempt itself
        // reads the engine's count.
        engine->SetProperty(L"UnLockFailTimes", c.stored);
        Attempt(lock, L"wrong");
        EXPECT_EQ(Property(L"UnLockFailTimes"), c.counted) << c.stored;
        EXPECT_EQ(instructions->executedJson.size(), c.forced ? 3u : 0u) << c.stored;
        if (!c.forced) {
            // For a stored 2 the new count is 3, so this expects Chances(0).
            EXPECT_EQ(Status(lock), Chances(3 - c.counted)) << c.stored;
        }
    }
}

TEST_F(LockTest, TheRightPasswordUnlocksAndLogsToEveryAccount)
{
    // Its password differs from the one typed below: only the active account's password is
    // checked, while the success is logged to both accounts.
    AddAccount(L"acct-2", L"other", 22);
    // Starts above 0 so that the reset by the successful unlock can be seen.
    engine->SetProperty(L"UnLockFailTimes", 2);
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    Attempt(lock, L"pass-1");
    EXPECT_EQ(Property(L"Lock"), 0);
    EXPECT_FALSE(engine->IsTradeLocked());
    EXPECT_EQ(Property(L"UnLockFailTimes"), 0);
    EXPECT_EQ(Posted(Veko::Interface::TradeWindowsShowMsg), 1);
    EXPECT_EQ(lock.PasswordEdit().GetSafeTextLength(), 0);
    EXPECT_TRUE(Status(lock).empty());
    EXPECT_TRUE(user.Texts().empty());
    EXPECT_EQ(LogTexts(11), (std::vector<std::wstring> { L"交易解锁成功" }));
    EXPECT_EQ(LogTexts(22), (std::vector<std::wstring> { L"其他交易账号解锁成功" }));
}

TEST_F(LockTest, UnusualPasswordsUnlockOnlyWhenTheyAreTheStoredOne)
{
    const std::wstring longText(1000, L'k');
    const std::wstring surrogates = L"a\U0001F600b\U00020000";
    // Five characters: x, 0x01, a tab, y and 0x7F. The second row that uses it leaves out only the
    // 0x01, so a comparison that skipped control characters would unlock there by mistake.
    const std::wstring control = L"x\x01\ty\x7f";
    const struct {
        std::wstring stored, typed;
        bool unlocks;
    } cases[] = {
        // The edit refuses a text that long, and keeps characters outside its code page only
        // as substitutes: neither ever matches.
        { longText, longText, false },     { longText, longText.substr(1), false },
        { surrogates, surrogates, false }, { surrogates, L"a\U0001F600b", false },
        { control, control, true },        { control, L"x\ty\x7f", false },
        { L"pass-1", L"pass-1", true },
    };
    for (const auto& c : cases) {
        // Only the stored password changes. It is scrambled under the account's unchanged id, so a
        // refusal comes from the text and not from a wrong key.
        accounts->accounts.front()->options[L"58"] = Scramble(c.stored, L"acct-1");
        // An earlier row may have unlocked, and its 0 would make the next row look like a success.
        engine->SetProperty(L"Lock", 1);
        CDlgLock& lock = MakeLock();
        BoxAnswerer user;
        Attempt(lock, c.typed);
        EXPECT_EQ(Property(L"Lock") == 0, c.unlocks) << c.typed.size();
    }
}

TEST_F(LockTest, AnAccountWithoutAKeyOrStoredPasswordNeverUnlocks)
{
    const struct {
        const wchar_t* missing;
        Json::Value replacement;
    } cases[] = { { L"249", Json::Value() }, { L"58", Json::Value() }, { L"249", Json::Value(L"") },
                  { L"58", Json::Value(L"") }, { L"58", Json::Value(7) } };
    // Each pass starts from this copy, so exactly one option is damaged at a time.
    const Json::Value original = accounts->accounts.front()->options;
    for (const auto& c : cases) {
        Json::Value options = original;
        // A null replacement means that the option is taken out altogether. The other rows keep
        // the option but make it empty, or a number where a text belongs.
        if (c.replacement.isNull()) {
            options.removeMember(c.missing);
        } else {
            options[c.missing] = c.replacement;
        }
        accounts->accounts.front()->options = options;
        engine->SetProperty(L"UnLockFailTimes", 0);
        CDlgLock& lock = MakeLock();
        BoxAnswerer user;
        Attempt(lock, L"pass-1");
        // An empty stored password must not be matched by an empty typed one. This attempt is
        // refused before the check, so of the two attempts only the first counts and the total is
        // 1.
        Attempt(lock, L"");
        EXPECT_EQ(Property(L"Lock"), 1) << c.missing;
        EXPECT_EQ(Property(L"UnLockFailTimes"), 1) << c.missing << ": a refused check counts";
    }
}

TEST_F(LockTest, WithoutTheEngineOrTheConfigurationAnAttemptFailsWithoutCounting)
{
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    // The lock was made while both services were there, so the refusal shows that it does not go
    // on using a configuration that has left the registry.
    stage.registry->UnregisterAPI(config);
    Attempt(lock, L"pass-1");
    EXPECT_EQ(Status(lock), L"您输入的密码不正确，请重新输入！");
    EXPECT_EQ(Property(L"Lock"), 1);
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99);
    // Put back before the engine is taken out, so each service is missing on its own and the
    // refusals can be told apart.
    stage.registry->RegisterAPI(config);

    stage.registry->UnregisterAPI(engine);
    Attempt(lock, L"wrong");
    Attempt(lock, L"pass-1");
    stage.registry->RegisterAPI(engine);
    EXPECT_EQ(Property(L"Lock"), 1);
    EXPECT_EQ(Property(L"UnLockFailTimes"), -99);
    EXPECT_TRUE(instructions->executedJson.empty());

    // The same lock window works again without being remade, so a service that was away for a time
    // does no lasting harm.
    Attempt(lock, L"pass-1");
    EXPECT_EQ(Property(L"Lock"), 0) << "back with both, the right password unlocks";
}

TEST_F(LockTest, EnterInThePasswordMovesToTheCodeAndEscapeClosesNothing)
{
    CDlgLock& lock = MakeLock();
    BoxAnswerer user;
    // Both fields are filled in correctly, so that an Enter which tried to unlock would succeed
    // and show up as Lock 0.
    lock.PasswordEdit().SetSafeText(L"pass-1", 1);
    lock.CodeEdit().SetWindowText(lock.Verify().GetCode());
    lock.PasswordEdit().SetFocus();
    MSG enter { lock.PasswordEdit().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    // The message is handed over directly instead of through a message loop. True means that the
    // lock has used the key up; the Escape and F4 presses below return false and are left alone.
    EXPECT_TRUE(lock.PreTranslateMessage(&enter));
    hl::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), lock.CodeEdit().GetSafeHwnd());
    EXPECT_EQ(Property(L"Lock"), 1) << "nothing was tried";

    for (const WPARAM key : { WPARAM(VK_ESCAPE), WPARAM(VK_F4) }) {
        MSG press { lock.CodeEdit().GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {} };
        EXPECT_FALSE(lock.PreTranslateMessage(&press));
    }
    // Escape normally reaches a dialog as this command, so it is sent as well to show that the
    // window stays.
    lock.SendMessage(WM_COMMAND, IDCANCEL, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(lock.GetSafeHwnd()));
    EXPECT_TRUE(lock.IsWindowVisible());

    // Enter in the code edit tries to unlock.
    lock.PasswordEdit().SetSafeText(L"pass-1", 1);
    lock.CodeEdit().SetWindowText(lock.Verify().GetCode());
    lock.CodeEdit().SetFocus();
    MSG codeEnter { lock.CodeEdit().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {} };
    EXPECT_TRUE(lock.PreTranslateMessage(&codeEnter));
    hl::PumpUntilIdle();
    EXPECT_EQ(Property(L"Lock"), 0);
}

TEST_F(LockTest, WithoutAnActiveAccountOnlyTheLoginAndMinimiseButtonsShow)
{
    // Takes back the fixture's active account before the lock is made, because the lock chooses
    // its face when it is shown.
    engine->SetActiveAccount(Json::Value());
    CDlgLock& lock = MakeLock();
    // A control that does not exist also counts as not visible here, since GetDlgItem then gives a
    // null handle.
    const auto visible = [&](UINT id) { return bool(::IsWindowVisible(::GetDlgItem(lock.GetSafeHwnd(), static_cast<int>(id)))); };
    for (const UINT id : { vktframe::trade::LockPasswordId, vktframe::trade::LockCodeId, vktframe::trade::LockUnlockId,
                           vktframe::trade::LockExitId, vktframe::trade::LockStatusId, vktframe::trade::LockHeadlineId })
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_TRUE(visible(vktframe::trade::LockLoginId));
    EXPECT_TRUE(visible(vktframe::trade::LockMinimiseId));
    lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockLoginId, BN_CLICKED), 0);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowTrade");
    EXPECT_TRUE(instructions->executed[0].params.empty());

    // Minimising without an account hides the panel and shows no money bar.
    lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockMinimiseId, BN_CLICKED), 0);
    // The list keeps growing through the test: one login, then one entry for this minimise. With
    // an account the same button adds two, which makes four.
    ASSERT_EQ(instructions->executed.size(), 2u);
    EXPECT_EQ(instructions->executed[1].name, L"HideFrameCW");

    // Logged in again, the locked face shows at the next show.
    Activate(L"acct-1");
    lock.ShowWindow(SW_HIDE);
    lock.ShowWindow(SW_SHOW);
    EXPECT_TRUE(visible(vktframe::trade::LockPasswordId));
    EXPECT_FALSE(visible(vktframe::trade::LockLoginId));
    lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockMinimiseId, BN_CLICKED), 0);
    ASSERT_EQ(instructions->executed.size(), 4u);
    EXPECT_EQ(instructions->executed[2].name, L"HideFrameCW");
    EXPECT_EQ(instructions->executed[2].params.at(L"FrameCW"), L"CWVKTFrame");
    EXPECT_EQ(instructions->executed[3].name, L"ShowFrameCW");
    EXPECT_EQ(instructions->executed[3].params.at(L"FrameCW"), L"CWMiniMoneyBar");

    // "退出" asks through "ExitTrade" with null parameters.
    lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockExitId, BN_CLICKED), 0);
    // These calls are recorded in a list apart from the plain instructions, hence the size of 1.
    // The null parameters set this exit apart from the forced one, which passes "NoConform" as
    // true.
    ASSERT_EQ(instructions->executedJson.size(), 1u);
    EXPECT_EQ(instructions->executedJson[0].first, L"ExitTrade");
    EXPECT_TRUE(instructions->executedJson[0].second.isNull());
}

}  // namespace lock_test
