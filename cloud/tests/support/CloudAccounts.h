// Trade accounts as the cloud sees them: the control tests' account fakes with the keys the
// trade login gives ({"Type": "EAccountID", "Generator": "KeyElements", "879", "67", "53",
// "249"}), the options the trade login sets ("SeatGroup", "249", the scrambled "58", "7043"),
// look-through information they have or fail to have, and counted condition-order refreshes;
// the manager finds them by their login fields as well. A recording instruction service.
// Options and counts under a lock: the cloud calls from the centres' workers.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "../../../controls/tests/account_fakes.h"
#include "sdk/codec/scramble.h"
#include "sdk/component/InstructSvcI.h"

namespace cloudtest {

using Veko::Utility::Handle;

// Builds the key an account is known by, with only the seat ("879") and the account ("249")
// varying: AccountKey(L"1001") gives "249" = "1001" and "879" = "VKSIM01". "67" is fixed at "8",
// so CloudAccounts::FindEntityAccount finds such an account only when asked for login type "8".
inline Json::Value AccountKey(const std::wstring& account, const std::wstring& seat = L"VKSIM01")
{
    Json::Value key(Json::objectValue);
    key[L"Type"] = L"EAccountID";
    key[L"Generator"] = L"KeyElements";
    key[L"879"] = seat;
    key[L"67"] = L"8";
    key[L"53"] = L"VKSIM";
    key[L"249"] = account;
    return key;
}

class CloudAccount : public accounttest::FakeAccount {
public:
    // The base starts with an empty options object and the body fills it without the lock, since
    // no other thread can hold the account before its constructor ends. Option "58" keeps what
    // ScrambleText makes of the password together with the account, not the clear password.
    CloudAccount(const std::wstring& account, const std::wstring& password, const std::wstring& seat = L"VKSIM01")
        : FakeAccount(AccountKey(account, seat), Json::Value(Json::objectValue))
    {
        options[L"SeatGroup"] = seat;
        options[L"249"] = account;
        options[L"58"] = Veko::Utility::ScrambleText(password.c_str(), int(password.size()), account.c_str(),
                                                     int(account.size()));
        options[L"7043"] = L"";
    }

    Json::Value GetOption(const std::wstring& key) override
    {
        // The value is copied out while the lock is held, so a SetOption on another thread cannot
        // change it halfway. The mutex is not recursive: code run under it must not come back
        // through GetOption, SetOption or Refreshes.
        std::lock_guard guard(lock);
        return FakeAccount::GetOption(key);
    }
    void SetOption(const std::wstring& key, const Json::Value& value) override
    {
        std::lock_guard guard(lock);
        options[key] = value;
    }
    bool QueryTransparentInfo(Json::Value& information) override
    {
        // With hasInfo false the caller's object is left untouched. The flag is read outside the
        // lock, so a test has to settle it before other threads can ask.
        if (!hasInfo) return false;
        information[L"2067"] = L"info-mac";
        information[L"486"] = L"info-486";
        return true;
    }
    bool RefreshConditionOrders() override
    {
        std::lock_guard guard(lock);
        ++refreshes;
        return true;
    }
    int Refreshes()
    {
        std::lock_guard guard(lock);
        return refreshes;
    }

    // Guards options and refreshes. Both can be reached directly, so while the cloud's threads
    // run, go through GetOption, SetOption and Refreshes instead.
    std::mutex lock;
    bool hasInfo { true };
    int refreshes { 0 };
};

class CloudAccounts : public accounttest::FakeAccountMgr {
public:
    // One object goes into both lists: cloudAccounts for the look-ups here, and the base's
    // accounts for what FakeAccountMgr does itself. An option changed through one handle is
    // therefore seen through the other. The seat is left at its default, "VKSIM01". Neither list
    // is locked, so accounts are to be added before other threads look them up.
    Handle<CloudAccount> Add(const std::wstring& account, const std::wstring& password)
    {
        Handle<CloudAccount> made(new CloudAccount(account, password));
        cloudAccounts.push_back(made);
        accounts.push_back(Handle<accounttest::FakeAccount>(made.get()));
        return made;
    }
    Handle<Veko::Interface::EntityAccountI> FindEntityAccount(const std::wstring& loginType, const std::wstring& account,
                                                              const std::wstring& seat) override
    {
        // All three fields have to match: after Add(L"1001", ...) only "8", "1001", "VKSIM01"
        // finds the account. Of two accounts with the same key the first added wins; with no match
        // the handle is empty.
        for (const auto& a : cloudAccounts)
            if (a->id[L"67"].asString() == loginType && a->id[L"249"].asString() == account &&
                a->id[L"879"].asString() == seat)
                return Handle<Veko::Interface::EntityAccountI>(a.get());
        return {};
    }
    std::set<Json::Value> GetEntityAccountIDs() override
    {
        // A set, so accounts added twice with the same key give one ID here, though cloudAccounts
        // holds both.
        std::set<Json::Value> ids;
        for (const auto& a : cloudAccounts) ids.insert(a->id);
        return ids;
    }

    std::vector<Handle<CloudAccount>> cloudAccounts;
};

// Every instruction run, with its extra argument; deferred or not, nothing runs.
class RecordingInstructions : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructions() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}

    struct Run {
        std::wstring name;
        Json::Value extra;
    };
    std::vector<Run> Runs()
    {
        std::lock_guard guard(m_lock);
        // Returned as a copy, so the caller can walk the list while other threads go on recording.
        return m_runs;
    }
    std::size_t Count(const std::wstring& name)
    {
        std::size_t n = 0;
        // Runs takes the lock, so Count must not hold it as well. Each comparison adds 0 or 1.
        for (const Run& r : Runs()) n += r.name == name;
        return n;
    }

    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override {}
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // Says no to every name, yet ExecuteJson and Execute below record any name they are given;
    // nothing has to be registered first.
    bool HasInstruct(const std::wstring&) override { return false; }
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value& extra) override
    {
        std::lock_guard guard(m_lock);
        // Keeps a copy of extra as it came in and leaves the caller's object unchanged. The other
        // JSON argument is not kept.
        m_runs.push_back({ name, extra });
    }
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams&,
                        const Veko::Interface::InstructParams&) override
    {
        std::lock_guard guard(m_lock);
        // This form has no extra argument, so the run is kept with a null one; its two parameter
        // sets are dropped.
        m_runs.push_back({ name, Json::Value() });
        return {};
    }
    void RunDeferredCall(std::uint32_t) override {}

private:
    std::mutex m_lock;
    std::vector<Run> m_runs;
};

}  // namespace cloudtest
