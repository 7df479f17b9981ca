// BillingModule: the usage billing of the account component. Accounts whose billing is on hand
// it their logins, order insertions (request and answer) and trades; its one worker thread
// writes one billing line per login day, two per order and one per trade to the billing log
// (logger 1000001) and remembers in the store "Kp3TzQ8m", one unit per account, what it billed,
// so that a trade that several answers report is billed once.
//
// Threads: AddRecord on any thread (it takes only the monitor lock and never waits); Stop on
// the component's thread; TakeRecord, PrepareServices, OpenAccountUnit and the rules only on the
// worker (run). The monitor's lock guards queue, waiting and stopping. storage and log belong to
// the worker: Stop only marks the module stopping, and the worker lets them go after its last
// item (the destructor, after the thread was joined, when it never ran).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "entity/billing/BillingHandOff.h"
#include "sdk/component/DatabaseI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Monitor.h"
#include "sdk/core/RecMutex.h"
#include "sdk/core/Thread.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/value.h"

namespace Veko::Account {

inline constexpr int BillingLogId = 1000001;
inline constexpr unsigned char BillingLogLevel = 40;
inline constexpr const wchar_t* BillingStoreName = L"Kp3TzQ8m";

// One line for the billing log: its tag is the function number.
struct BillingLine {
    int function { 0 };
    std::wstring text;
};

// Appends "|key=value" (no bar first) when the record's value for the key is a non-empty text.
void AppendBillingField(std::wstring& text, const Json::Value& record, const wchar_t* key);
// Applies the rule of the record's function to the account's unit (made an object when it is
// none) and gives the lines it bills. `function` is one of 6011, 6013, 6021 and 56006.
std::vector<BillingLine> ApplyBillingRule(int function, const Json::Value& record, const Json::Value& login,
                                          Json::Value& unit);

class BillingModule : public Utility::Monitor<Utility::RecMutex>, public Utility::Thread, public BillingSinkI {
public:
    struct BillingItem {
        Utility::Handle<Interface::EntityAccountI> account;
        Json::Value record;
    };

    // `secret` is the store's local secret.
    explicit BillingModule(std::wstring secret);
    ~BillingModule() override;

    // Queues a copy of the record unless the module is stopping.
    void AddRecord(const Json::Value& record, Utility::Handle<Interface::EntityAccountI> account) override;
    // The next item; an empty one once the module is stopping, queued items or not.
    BillingItem TakeRecord();
    // Marks the module stopping and wakes the worker; what is queued is dropped.
    void Stop();
    void run() override;
    // The store and the log service, each taken when it is still missing and its service is there.
    void PrepareServices();
    // The account's unit, named by "Name" of its login record; empty for an empty name or without a store.
    Utility::Handle<Utility::JsonDataUnit> OpenAccountUnit(const Json::Value& login);

private:
    void Process(const BillingItem& item);

    const std::wstring m_secret;
    std::deque<BillingItem> queue;
    std::int32_t waiting { 0 };
    bool stopping { false };
    std::atomic<bool> m_keepRunning { true };
    Utility::Handle<Interface::DatabaseI> storage;
    Utility::Handle<Interface::LogServiceI> log;
};

}  // namespace Veko::Account
