#include "entity/billing/BillingModule.h"

#include <utility>

#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

namespace {

using MonitorLock = std::lock_guard<Utility::Monitor<Utility::RecMutex>>;

// The function number of a record set that billing counts; 0 for anything else.
int BilledFunction(const Json::Value& record)
{
    if (!record.isArray() || record.size() < 2 || !record[0u].isObject()) return 0;
    const Json::Value* number = record[0u].find(L"3", L"3" + 1);
    if (!number || !number->isString()) return 0;
    for (const int function : { 6013, 56006, 6021, 6011 })
        if (number->asString() == std::to_wstring(function)) return function;
    return 0;
}

}  // namespace

BillingModule::BillingModule(std::wstring secret) : m_secret(std::move(secret)) { m_name = L"BillingModule"; }

BillingModule::~BillingModule() = default;

void BillingModule::AddRecord(const Json::Value& record, Utility::Handle<Interface::EntityAccountI> account)
{
    MonitorLock guard(*this);
    if (stopping) return;
    queue.push_back({ std::move(account), record });
    if (waiting > 0) notify();
}

BillingModule::BillingItem BillingModule::TakeRecord()
{
    MonitorLock guard(*this);
    while (queue.empty()) {
        if (stopping) return {};
        ++waiting;
        wait();
        --waiting;
    }
    if (stopping) return {};
    BillingItem item = std::move(queue.front());
    queue.pop_front();
    return item;
}

void BillingModule::Stop()
{
    // The handles stay with the worker, which may be using them for the item it took last.
    MonitorLock guard(*this);
    m_keepRunning = false;
    stopping = true;
    notifyAll();
}

void BillingModule::run()
{
    while (m_keepRunning) {
        BillingItem item = TakeRecord();
        Process(item);
    }
    {
        // Dropped unprocessed; their account references go with them.
        MonitorLock guard(*this);
        queue.clear();
    }
    storage = {};
    log = {};
}

void BillingModule::Process(const BillingItem& item)
{
    const int function = BilledFunction(item.record);
    if (function == 0 || !item.account) return;
    PrepareServices();
    if (!log) return;
    const Json::Value login = item.account->GetLoginInfo();
    const Utility::Handle<Utility::JsonDataUnit> unit = OpenAccountUnit(login);
    if (!unit) return;
    Json::Value* value = unit->Lock();
    const std::vector<BillingLine> lines = ApplyBillingRule(function, item.record, login, *value);
    for (const BillingLine& line : lines)
        log->WriteLog(BillingLogId, BillingLogLevel, line.function, L"BillingModule", line.text, L"");
    // The unlock announces the change, and the store writes the unit.
    unit->Unlock();
}

void BillingModule::PrepareServices()
{
    if (!storage) {
        if (const auto service = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">()) {
            Json::Value options(Json::objectValue);
            options[L"LocalSecret"] = m_secret;
            storage = service->OpenStorage(BillingStoreName, options);
        }
    }
    if (!log) log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
}

Utility::Handle<Utility::JsonDataUnit> BillingModule::OpenAccountUnit(const Json::Value& login)
{
    const Json::Value* name = login.isObject() ? login.find(L"Name", L"Name" + 4) : nullptr;
    if (!storage || !name || !name->isString() || name->asString().empty()) return {};
    return storage->OpenUnit(name->asString(), Json::Value());
}

}  // namespace Veko::Account
