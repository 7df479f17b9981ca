// The services the trade-API gateway looks up, as doubles in a fake container that is this
// library's own while the stage lives: a log that keeps every Reserved9 line, the universal
// flag, and the entity-account manager as the callback's answer sink (the control tests'
// FakeAccountMgr is one that is no sink). The container does not run, so every look-up asks the
// registry afresh and a service that leaves the registry is missing at once.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "../../../controls/tests/account_fakes.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "gateway/StepResponseSinkI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/UniversalServiceI.h"

namespace accounttest {

using Veko::Utility::Handle;

// What Reserved9 was given.
struct LogLine {
    std::int32_t code { 0 };
    Json::Value record;
    std::wstring text;
    std::wstring detail;
    std::wstring tag;
};

class RecordingLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogServiceI {
public:
    RecordingLog() : ServiceInterface(L"Veko.Platform.Service.Log", 1) {}

    std::vector<LogLine> Lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_lines.clear();
    }

    void Reserved9(std::int32_t code, const Json::Value& record, const std::wstring& text, const std::wstring& detail,
                   const std::wstring& tag) override
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back({ code, record, text, detail, tag });
    }
    int CreateLogger(const Json::Value&) override { return 0; }
    void WriteLog(int id, unsigned char level, int, const std::wstring& module, const std::wstring& text,
                  const std::wstring&) override
    {
        std::lock_guard guard(m_lock);
        m_written.push_back({ id, level, module + L": " + text });
    }
    // The lines written to loggers: logger, level and "module: text".
    std::vector<std::tuple<int, int, std::wstring>> Written()
    {
        std::lock_guard guard(m_lock);
        return m_written;
    }
    void CloseLogger(int) override {}
    unsigned char GetLogLevel(int) override { return 0; }
    void StartOrderTrace() override {}
    void StopOrderTrace() override {}
    void SaveOrderTrace(const wchar_t*) override {}
    void AddOrderTraceNode(int kind, int newRound, int node) override
    {
        std::lock_guard guard(m_lock);
        m_nodes.push_back({ kind, newRound, node });
    }
    void AddOrderTraceRecord(int, const Veko::Interface::OrderTraceInfo&) override {}
    void WriteToSystemLog(int, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    // The order-trace nodes so far: kind, new round, node.
    std::vector<std::array<int, 3>> Nodes()
    {
        std::lock_guard guard(m_lock);
        return m_nodes;
    }

private:
    std::vector<std::tuple<int, int, std::wstring>> m_written;
    std::mutex m_lock;
    std::vector<LogLine> m_lines;
    std::vector<std::array<int, 3>> m_nodes;
};

// One for the process: the getter of this service keeps the first one it finds.
class FlagService : public Veko::Kernel::ServiceInterface, public Veko::Interface::UniversalServiceI {
public:
    static Handle<FlagService> Instance()
    {
        // Never destroyed: the getter's cache may hold it until the program ends.
        static Handle<FlagService>* const instance = new Handle<FlagService>(new FlagService());
        return *instance;
    }
    bool GetFlag() override { return m_flag; }
    void SetFlag(bool flag) override { m_flag = flag; }

private:
    FlagService() : ServiceInterface(L"Veko.Platform.Service.UniversalService", 1) {}
    std::atomic<bool> m_flag { false };
};

// The manager as the answer sink: each answer goes to the handler, on the library's thread;
// the deliveries are counted for waiting tests.
class SinkManager : public FakeAccountMgr, public Veko::Account::StepResponseSinkI {
public:
    using Handler = std::function<int(int user, int response)>;

    void SetHandler(Handler handler)
    {
        std::lock_guard guard(m_lock);
        m_handler = std::move(handler);
    }
    int DispatchStepResponse(int user, int response) override
    {
        Handler handler;
        {
            std::lock_guard guard(m_lock);
            handler = m_handler;
        }
        const int result = handler ? handler(user, response) : 0;
        {
            std::lock_guard guard(m_lock);
            ++m_deliveries;
        }
        m_delivered.notify_all();
        return result;
    }
    int Deliveries()
    {
        std::lock_guard guard(m_lock);
        return m_deliveries;
    }
    // Once `count` deliveries came, or what came within the time.
    int WaitFor(int count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        m_delivered.wait_for(guard, wait, [&] { return m_deliveries >= count; });
        return m_deliveries;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_delivered;
    Handler m_handler;
    int m_deliveries { 0 };
};

// The registry stage with the universal flag in it, cleared.
class GatewayStage : public componenttest::ServiceRegistryStage {
public:
    GatewayStage()
    {
        FlagService::Instance()->SetFlag(false);
        Add(FlagService::Instance());
    }
    ~GatewayStage() { FlagService::Instance()->SetFlag(false); }
};

}  // namespace accounttest
