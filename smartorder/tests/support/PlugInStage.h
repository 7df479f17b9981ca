// What the plug-in's tests share: the staged platform services (ZRSvc: database, time, message
// proxies) in an installation of the test's own, a log that keeps what is written in place of
// the staged one, the account component's entity-account manager holding scripted broker
// accounts (the table kind of the account tests, answering requests from a script), and a
// catcher of normal-centre messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include <chrono>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MessageLog.h"
#include "StagedInstallation.h"
#include "TableKindAccount.h"
#include "manager/EntityAccountMgr.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/TimeServiceI.h"

namespace smartordertest {

using namespace std::chrono_literals;
using Veko::Utility::Handle;

// One line the plug-in wrote.
struct WrittenLine {
    int id { 0 };
    int level { 0 };
    int tag { 0 };
    std::wstring module;
    std::wstring text;
    std::wstring extra;
};

class KeptLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    KeptLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) {}
    std::vector<WrittenLine> Lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                  const std::wstring& extra) override
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back({ id, level, tag, module, text, extra });
    }
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int, int, int) override {}
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override {}
    void Reserved9(std::int32_t code, const Json::Value&, const std::wstring& text, const std::wstring&,
                   const std::wstring& module) override
    {
        std::lock_guard guard(m_lock);
        m_noted.push_back(std::to_wstring(code) + L" " + module + L" " + text);
    }
    // What Reserved9 was given: "code module text".
    std::vector<std::wstring> Noted()
    {
        std::lock_guard guard(m_lock);
        return m_noted;
    }
    void WriteToSystemLog(int, const std::wstring&, const std::wstring&, const std::wstring&) override {}

private:
    std::mutex m_lock;
    std::vector<WrittenLine> m_lines;
    std::vector<std::wstring> m_noted;
};

// A broker account whose requests are answered from a queue (null when it is empty) and kept.
class ScriptedAccount : public accounttest::TableKindAccount {
public:
    explicit ScriptedAccount(std::int32_t log) { logId = log; }
    struct Sent {
        Json::Value function;
        Json::Value parameters;
    };
    Json::Value Request(const Json::Value& function, const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(m_scriptLock);
        m_sent.push_back({ function, parameters });
        if (m_answers.empty()) return Json::Value();
        Json::Value answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Answer(const Json::Value& answer)
    {
        std::lock_guard guard(m_scriptLock);
        m_answers.push_back(answer);
    }
    std::vector<Sent> SentRequests()
    {
        std::lock_guard guard(m_scriptLock);
        return m_sent;
    }
    // Cloud requests are queued under "H1", "H2", ... unless `refuseHttp`; each is kept.
    std::wstring AddHttpRequest(const std::wstring& operation, const Json::Value& body, const std::wstring&,
                                const Json::Value&, std::int32_t) override
    {
        std::lock_guard guard(m_scriptLock);
        m_http.push_back({ Json::Value(operation), body });
        return refuseHttp ? std::wstring() : L"H" + std::to_wstring(m_http.size());
    }
    std::vector<Sent> HttpRequests()
    {
        std::lock_guard guard(m_scriptLock);
        return m_http;
    }
    bool refuseHttp { false };
    // Off: the account maps no contract, as before its code tables loaded.
    Veko::STKPTR FindSTKPTR(const Json::Value& key) override
    {
        return contractsKnown ? TableKindAccount::FindSTKPTR(key) : Veko::STKPTR(-1, L"");
    }
    std::atomic<bool> contractsKnown { true };
    // The account's own search of the quote data ("FindSTKPTR"), which finds the table's
    // contracts while `searchFinds`, mapped or not.
    Json::Value Invoke(const Json::Value& name, const Json::Value& argument, const Json::Value& second) override
    {
        if (name != Json::Value(L"FindSTKPTR")) return TableKindAccount::Invoke(name, argument, second);
        if (!searchFinds || !argument.isObject()) return {};
        const Json::Value& contract = argument[L"Contract"];
        Json::Value key(Json::objectValue);
        key[L"54"] = contract[L"ExchangeCode"];
        key[L"63"] = contract[L"ContractCode"];
        const Veko::STKPTR found = TableKindAccount::FindSTKPTR(key);
        return found.MarketID >= 0 ? found.ToJson() : Json::Value();
    }
    std::atomic<bool> searchFinds { false };

private:
    std::mutex m_scriptLock;
    std::deque<Json::Value> m_answers;
    std::vector<Sent> m_sent;
    std::vector<Sent> m_http;
};

class PlugInStage {
public:
    explicit PlugInStage(const std::string& name) : installation(name)
    {
        const auto apis = GetAPIMgr();
        if (const auto staged = apis->GetAPI(L"Veko.Platform.Service.Log")) apis->UnregisterAPI(staged);
        apis->RegisterAPI(log);
        apis->RegisterAPI(accounts);
    }
    ~PlugInStage()
    {
        const auto apis = GetAPIMgr();
        apis->UnregisterAPI(accounts);
        apis->UnregisterAPI(log);
    }

    // A broker account filed under `id` with the log id `logId`.
    Handle<ScriptedAccount> File(const Json::Value& id, std::int32_t logId)
    {
        Handle<ScriptedAccount> account(new ScriptedAccount(logId));
        accounts->AddEntityAccount(account, id);
        return account;
    }

    frametest::StagedInstallation installation;
    Handle<KeptLog> log { new KeptLog };
    Handle<Veko::Account::EntityAccountMgr> accounts { new Veko::Account::EntityAccountMgr };
};

// Whether the staged time service holds the timer.
inline bool TimeServiceHolds(const std::wstring& id)
{
    const auto times = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const Json::Value timers = times ? times->GetTimers() : Json::Value();
    for (Json::ArrayIndex i = 0; timers.isArray() && i < timers.size(); ++i)
        if (timers[i] == Json::Value(id)) return true;
    return false;
}

template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 10s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace smartordertest
