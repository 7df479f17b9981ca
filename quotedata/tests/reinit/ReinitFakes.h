// A stage for market re-initialisation runs: a scratch installation, a container with a shared
// data tree and two centres, quote sessions whose "DownloadFile" copies fixtures, and an
// environment that records every outside call. Everything lands in one ordered event list.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/idle_session.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "../support/ScratchRoot.h"
#include "../support/TreeContainer.h"
#include "platform/codec.h"
#include "reinit/MarketReinitThread.h"
#include "sdk/component/MsgCenterAccess.h"

namespace reinittest {

using Veko::Utility::Handle;

// One-line JSON without the writer's final line end.
inline std::wstring Compact(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

class EventLog {
public:
    void Add(std::wstring event)
    {
        std::lock_guard guard(m_lock);
        m_events.push_back(std::move(event));
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_events.clear();
    }
    std::vector<std::wstring> All() const
    {
        std::lock_guard guard(m_lock);
        return m_events;
    }
    // The events that start with `prefix`, in order.
    std::vector<std::wstring> Starting(const std::wstring& prefix) const
    {
        std::vector<std::wstring> out;
        for (const std::wstring& event : All()) {
            if (event.rfind(prefix, 0) == 0) out.push_back(event);
        }
        return out;
    }
    bool Has(const std::wstring& event) const
    {
        for (const std::wstring& e : All()) {
            if (e == event) return true;
        }
        return false;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_events;
};

using datatest::TreeContainer;

// Delivers at once: records "post <id> <payload>", then lets the recycler free the payload.
class HPCentre : public componenttest::RecordingCentreBase<Veko::Interface::HPMsgCenterI> {
public:
    explicit HPCentre(EventLog& events) : m_events(events) {}
    void PostAsync(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI*) override
    {
        std::wstring event = L"post " + std::to_wstring(msgId);
        if (data && (msgId == Veko::MsgMarketReinitStarted || msgId == Veko::MsgMarketReinitFinished)) {
            for (const int id : *static_cast<std::set<int>*>(data)) event += L" " + std::to_wstring(id);
        }
        m_events.Add(event);
        if (recycler) recycler->Recycle(msgId, data);
    }
    void Send(std::uint32_t msgId, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI* sender) override
    {
        PostAsync(msgId, data, recycler, sender);
    }

private:
    EventLog& m_events;
};

class NormalCentre : public componenttest::RecordingCentreBase<Veko::Interface::MsgCenterI> {
public:
    explicit NormalCentre(EventLog& events) : m_events(events) {}
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Post(msgId, static_cast<const Json::Value&>(payload), sender);
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        m_events.Add(L"post " + std::to_wstring(msgId) + L" " + Compact(payload));
    }
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Post(msgId, payload, sender);
    }

private:
    EventLog& m_events;
};

// "DownloadFile" copies the fixture of that name into the save folder; a name in `failing` or
// without a fixture fails. Other functions succeed.
class FakeSession : public quotetest::IdleSession {
public:
    FakeSession(EventLog& events, std::map<std::wstring, std::string>& fixtures, std::set<std::wstring>& failing)
        : m_events(events), m_fixtures(fixtures), m_failing(failing)
    {
    }

    std::function<void(int marketId)> onCheckNameTable;

    bool CheckNameTable(std::int32_t marketId, const Json::Value& options) override
    {
        m_events.Add(L"CheckNameTable " + std::to_wstring(marketId) + L" " + Compact(options));
        if (onCheckNameTable) onCheckNameTable(marketId);
        return true;
    }
    bool CallFunction(const Json::Value& function, const Json::Value& params, const Json::Value& options) override
    {
        const std::wstring name = function.asString();
        if (name != L"DownloadFile") {
            m_events.Add(name + L" " + Compact(params) + L" " + Compact(options));
            return true;
        }
        const std::wstring file = params[L"FileName"].asString();
        const std::wstring folder = params[L"SavePath"].asString();
        m_events.Add(L"DownloadFile " + file + L" " + (params[L"PublicFile"].asBool() ? L"public" : L"private") +
                     L" " + folder);
        const auto fixture = m_fixtures.find(file);
        if (fixture == m_fixtures.end() || m_failing.count(file)) return false;
        const std::filesystem::path path = std::filesystem::path(platform::WideToUtf8(folder)) / platform::WideToUtf8(file);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << fixture->second;
        return true;
    }

    int GetStatus() override { return 5; }

private:
    EventLog& m_events;
    std::map<std::wstring, std::string>& m_fixtures;
    std::set<std::wstring>& m_failing;
};

// Services are scripted and recorded; the component's stores are the real ones, recorded too.
class RecordingEnv : public Veko::ServiceReinitEnv {
public:
    explicit RecordingEnv(EventLog& events) : m_events(events) {}

    bool hasBase { true };
    bool hasSubscriptions { true };
    bool hasLog { true };
    bool hasOptionService { true };
    Json::Value globalOptions { Json::objectValue };
    std::set<int> calculators;
    std::set<int> optionUnderlyings;
    std::map<int, Handle<FakeSession>> sessions;

    void LookUpServices() override { m_events.Add(L"LookUpServices"); }
    bool HasBaseQuoteData() override { return hasBase; }
    Veko::SessionHandle MarketSession(int marketId) override
    {
        const auto found = sessions.find(marketId);
        return found == sessions.end() ? Veko::SessionHandle() : Veko::SessionHandle(found->second.get());
    }
    void RebuildAllBlocks() override { m_events.Add(L"RebuildAllBlocks"); }
    bool HasSubscriptions() override { return hasSubscriptions; }
    void ReinitSubscriptions(int marketId) override { m_events.Add(L"ReinitSubscriptions " + std::to_wstring(marketId)); }
    bool HasLog() override { return hasLog; }
    void TraceNode(int newRound, int value) override
    {
        if (hasLog) m_events.Add(L"trace " + std::to_wstring(newRound) + L" " + std::to_wstring(value));
    }
    void SystemLog(int level, const std::wstring& text) override
    {
        if (hasLog) m_events.Add(L"log " + std::to_wstring(level) + L" " + text);
    }
    bool ReadGlobalOptions(Json::Value& out) override
    {
        out = globalOptions;
        return hasOptionService;
    }
    bool HasCalculator(int kind) override { return calculators.count(kind) > 0; }
    bool HasOptionUnderlyingIn(int marketId) override { return optionUnderlyings.count(marketId) > 0; }
    void RecreateDataCenter(int type) override { m_events.Add(L"RecreateDataCenter " + std::to_wstring(type)); }
    void ClearQuotes(int marketId) override
    {
        m_events.Add(L"ClearQuotes " + std::to_wstring(marketId));
        ServiceReinitEnv::ClearQuotes(marketId);
    }
    void ClearCachedSeries(int marketId) override
    {
        m_events.Add(L"ClearCachedSeries " + std::to_wstring(marketId));
        ServiceReinitEnv::ClearCachedSeries(marketId);
    }
    void ReinitAgents(int marketId) override
    {
        m_events.Add(L"ReinitAgents " + std::to_wstring(marketId));
        ServiceReinitEnv::ReinitAgents(marketId);
    }
    void RefreshUserMarket(const std::set<int>& marketIds) override
    {
        std::wstring event = L"RefreshUserMarket";
        for (const int id : marketIds) event += L" " + std::to_wstring(id);
        m_events.Add(event);
    }
    void Print(const std::wstring& line) override { m_events.Add(L"out " + line); }

private:
    EventLog& m_events;
};

class ReinitStage : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        m_scope = std::make_unique<componenttest::ContainerGlobalScope>(container.get());
        container->RegisterService(HPMsgCenterName, Handle<Veko::Utility::Shared>(hpCentre.get()));
        container->RegisterService(NormalMsgCenterName, Handle<Veko::Utility::Shared>(normalCentre.get()));
        std::filesystem::create_directories(CfgPath("Block"));
    }
    void TearDown() override
    {
        container->UnregisterService(HPMsgCenterName);
        container->UnregisterService(NormalMsgCenterName);
        m_scope.reset();
        ScratchRoot::TearDown();
    }

    std::filesystem::path CfgPath(const std::string& relative) const { return m_root / "Cfg" / relative; }

    FakeSession& AddSession(int marketId)
    {
        Handle<FakeSession> session(new FakeSession(events, fixtures, failing));
        env->sessions[marketId] = session;
        return *session;
    }

    // Runs on the calling thread.
    Handle<Veko::MarketReinitThread> Run(std::set<int> markets)
    {
        Handle<Veko::MarketReinitThread> thread(new Veko::MarketReinitThread(std::move(markets), env));
        m_thread = thread.get();
        thread->Run();
        return thread;
    }
    Veko::MarketReinitThread* CurrentThread() const { return m_thread; }

    EventLog events;
    std::map<std::wstring, std::string> fixtures;
    std::set<std::wstring> failing;
    std::shared_ptr<RecordingEnv> env { std::make_shared<RecordingEnv>(events) };
    Handle<TreeContainer> container { new TreeContainer() };
    Handle<HPCentre> hpCentre { new HPCentre(events) };
    Handle<NormalCentre> normalCentre { new NormalCentre(events) };

private:
    std::unique_ptr<componenttest::ContainerGlobalScope> m_scope;
    Veko::MarketReinitThread* m_thread { nullptr };
};

}  // namespace reinittest
