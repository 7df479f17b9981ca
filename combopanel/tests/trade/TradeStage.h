// What the trade windows' tests share: the docking container's stage with the trade stand-in's
// engine and configuration (its "Lock" section set by the test), a log that records each line,
// entity accounts whose options hold a scrambled password, and a user who answers every message
// box with OK and keeps its text.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "TradeConfig.h"
#include "TradeStandIn.h"
#include "combopanel/trade/ContainerDlg.h"
#include "combopanel/trade/DlgLock.h"
#include "combopanel/trade/MiniMoneyBar.h"
#include "combopanel/trade/MiniMoneyBarWindow.h"
#include "combopanel/trade/TradeServices.h"
#include "container/DockStage.h"
#include "platform/windlg.h"
#include "log_fakes.h"
#include "sdk/codec/scramble.h"
#include "sdk/component/EntityAccountMgrI.h"

namespace tradetest {

using namespace docktest;
using vktframe::trade::CDlgLock;

// The key must be the id of the account that will hold the result, because AddAccount stores that
// id beside the password. A test that swaps in another stored password scrambles it under the same
// id.
inline std::wstring Scramble(const std::wstring& text, const std::wstring& key)
{
    return Veko::Utility::ScrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(),
                                       static_cast<int>(key.size()));
}

// An account reduced to an id, a log id and a set of options. The fields are public so that a test
// can swap the options of an account that is already registered; the next GetOption call answers
// from the new ones.
class LockAccount : public Veko::Interface::EntityAccountI {
public:
    LockAccount(std::wstring id, int logId, Json::Value options) : id(std::move(id)), logId(logId), options(std::move(options)) {}
    Json::Value GetAccountID() override { return Json::Value(id); }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    // An empty key asks for the whole option object. A key that is not there gives a null value
    // instead of an error, and the non-const lookup leaves that null member behind in the options.
    Json::Value GetOption(const std::wstring& key) override { return key.empty() ? options : options[key]; }
    Json::Value GetTradeAccounts(const Json::Value&) override { return {}; }
    std::int32_t GetLogID() override { return logId; }

    std::wstring id;
    int logId;
    Json::Value options;
};

class LockAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::EntityAccountMgrI {
public:
    LockAccounts() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Handle<Veko::Interface::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&,
                                                              const std::wstring&) override
    {
        return {};
    }
    // Ids are compared as JSON values, so only a string id can match. The first match wins if an
    // id was added twice, and an unknown id gives an empty handle.
    Handle<Veko::Interface::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        for (const auto& account : accounts)
            if (Json::Value(account->id) == id) return account;
        return {};
    }
    // The set drops repeated ids and orders them by value, so callers do not see the order in
    // which accounts were added.
    std::set<Json::Value> GetEntityAccountIDs() override
    {
        std::set<Json::Value> ids;
        for (const auto& account : accounts) ids.insert(Json::Value(account->id));
        return ids;
    }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    Handle<Veko::Interface::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override
    {
        return {};
    }
    // Kept in the order of the AddAccount calls. Tests reach for front() to change the options of
    // the first account added.
    std::vector<Handle<LockAccount>> accounts;
};

// The message boxes shown from its making on: their texts, each with caption "提示" and the
// information icon (checked as they are read).
class BoxAnswerer {
public:
    // Clearing at both ends gives each test, or each pass of a loop that makes its own answerer, a
    // fresh start and leaves nothing behind for the next.
    BoxAnswerer() { platform::ClearDialogAnswers(); }
    ~BoxAnswerer() { platform::ClearDialogAnswers(); }
    // Reading does not use the boxes up: a later call returns the earlier texts again, so a test
    // that makes several attempts sees the size grow and finds the newest text last.
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) {
            EXPECT_EQ(box.caption, L"提示");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
            texts.push_back(box.text);
        }
        return texts;
    }
};

// The limit is the number of wrong passwords that are still tolerated. With 3, the first three
// leave 2, 1 and 0 chances, and the fourth forces the exit.
inline Json::Value LockConfig(bool limitOn, int limit, bool lockOnMinimise = false)
{
    Json::Value document(Json::objectValue);
    document[L"Lock"][L"PwdErrorLimitOn"] = limitOn;
    document[L"Lock"][L"PwdErrorLimit"] = limit;
    document[L"Lock"][L"LockOnMinimize"] = lockOnMinimise;
    return document;
}

// The engine and the log join the stage as the fields are initialised, before the constructor body
// registers the accounts and a default configuration with a limit of 3. Derived fixtures can
// therefore use all four services in their own constructors.
class TradeTest : public DockTest {
protected:
    TradeTest()
    {
        stage.registry->RegisterAPI(accounts);
        UseConfig(LockConfig(true, 3));
    }
    ~TradeTest() override
    {
        // The locks go first and their remaining messages are pumped while the services are still
        // registered, so that whatever a closing window still does finds them.
        locks.clear();
        hl::PumpUntilIdle();
        if (config) stage.registry->UnregisterAPI(config);
        stage.registry->UnregisterAPI(accounts);
    }

    void UseConfig(const Json::Value& document)
    {
        // The old configuration leaves the registry before the new one enters, so two are never
        // registered by this fixture at once. On the first call, from the constructor, there is
        // none to remove.
        if (config) stage.registry->UnregisterAPI(config);
        config = Handle<Veko::TradeStandIn::TradeConfig>(new Veko::TradeStandIn::TradeConfig(document));
        stage.registry->RegisterAPI(config);
    }

    // An account whose trade password is `password`, scrambled under its own id.
    Handle<LockAccount> AddAccount(const std::wstring& id, const std::wstring& password, int logId)
    {
        Json::Value options(Json::objectValue);
        // Option 249 supplies the key for the text in option 58, so the two have to agree. If
        // either is missing or empty, even the right password is refused.
        options[L"249"] = id;
        options[L"58"] = Scramble(password, id);
        accounts->accounts.emplace_back(new LockAccount(id, logId, options));
        return accounts->accounts.back();
    }
    // Only the id is set, and nobody checks that such an account was added: BarTest activates one
    // that has no account object.
    void Activate(const std::wstring& id)
    {
        Json::Value active(Json::objectValue);
        active[L"EAccountID"] = id;
        engine->SetActiveAccount(active);
    }

    // Each call adds a lock and keeps the earlier ones until the fixture ends, so a loop over
    // cases ends with several alive. The returned reference stays good as the vector grows,
    // because the vector holds pointers. Creation is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    CDlgLock& MakeLock()
    {
        locks.push_back(std::make_unique<CDlgLock>());
        CDlgLock& lock = *locks.back();
        EXPECT_TRUE(lock.Create(&main));
        lock.MoveWindow(0, 0, 700, 300);
        lock.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return lock;
    }

    // Types the password and the code (the right one unless given) and presses "解锁".
    void Attempt(CDlgLock& lock, const std::wstring& password, const wchar_t* code = nullptr)
    {
        lock.PasswordEdit().SetSafeText(password.c_str(), 1);
        // Only a null code stands for the right one, read from the lock at this moment. An empty
        // string is typed as it is, which lets a test try an empty code.
        lock.CodeEdit().SetWindowText(code ? code : lock.Verify().GetCode());
        lock.PasswordEdit().SetFocus();
        lock.SendMessage(WM_COMMAND, MAKEWPARAM(vktframe::trade::LockUnlockId, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }

    // The preset comes back when the property was never written, so -99 tells "never set" apart
    // from a stored 0.
    int Property(const wchar_t* name, int preset = -99) { return engine->GetProperty(name, &preset); }

    // Counts posted messages only, not sent ones. The log is not emptied between calls, so the
    // number covers the whole test so far.
    int Posted(std::uint32_t msgId) const
    {
        int count = 0;
        for (const shellkit::Message& message : stage.kit.normal->log)
            if (message.msgId == msgId && message.operation.starts_with("Post")) ++count;
        return count;
    }

    std::wstring Status(CDlgLock& lock) { return lock.StatusLine().GetText().GetString(); }

    Handle<Veko::TradeStandIn::TradeEngine> engine { stage.Add<Veko::TradeStandIn::TradeEngine>() };
    Handle<Veko::TradeStandIn::TradeConfig> config;
    Handle<LockAccounts> accounts { new LockAccounts };
    Handle<logtest::RecordingLog> log { stage.Add<logtest::RecordingLog>() };
    std::vector<std::unique_ptr<CDlgLock>> locks;
};

// Serves for both the status line and the log entries; Chances(2) ends in "[剩余2次机会]".
inline std::wstring Chances(int left) { return L"您输入的密码不正确，请重新输入！[剩余" + std::to_wstring(left) + L"次机会]"; }

}  // namespace tradetest
