// Fixtures of the quote session tests: a container whose shared data tree keeps what is set,
// message centres that threads may post to, decoders for the simulator's login and error
// answers, and a running quote simulator with the account "u" (empty password).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "../support/service_stage.h"
#include "market/clock.h"
#include "market/model.h"
#include "platform/codec.h"
#include "quote/quote_sim.h"
#include "quotecom/net/connect_mgr.h"
#include "quotecom/qsession/quote_session.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SessionI.h"

namespace qsessiontest {

using Veko::Utility::Handle;

// Keeps every value set, by address; a read below a kept object walks into its members.
class TreeContainer : public componenttest::FakeContainer {
public:
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        std::lock_guard<std::mutex> guard(m_treeLock);
        if (const auto found = m_values.find(address); found != m_values.end()) return found->second;
        for (const auto& [key, value] : m_values) {
            if (address.rfind(key + L"/", 0) != 0 || !value.isObject()) continue;
            const std::wstring member = address.substr(key.size() + 1);
            if (value.isMember(member)) return value[member];
        }
        return defaultValue;
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        std::lock_guard<std::mutex> guard(m_treeLock);
        m_values[address] = std::move(value);
        return true;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        std::lock_guard<std::mutex> guard(m_treeLock);
        m_values[address] = value;
        return true;
    }
    bool Has(const std::wstring& address)
    {
        std::lock_guard<std::mutex> guard(m_treeLock);
        return m_values.count(address) > 0;
    }

private:
    std::mutex m_treeLock;
    std::map<std::wstring, Json::Value> m_values;
};

// Centres whose records are guarded, since sessions post from the connection threads.
class LockedMsgCenter : public componenttest::RecordingMsgCenter {
public:
    void Post(std::uint32_t id, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingMsgCenter::Post(id, std::move(payload), sender);
    }
    void Post(std::uint32_t id, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingMsgCenter::Post(id, payload, sender);
    }
    void Register(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingMsgCenter::Register(id, std::move(handler));
    }
    void Unregister(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingMsgCenter::Unregister(id, std::move(handler));
    }
    // The payloads posted under the id, in order.
    std::vector<Json::Value> Payloads(std::uint32_t id)
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Json::Value> found;
        for (const auto& c : calls)
            if (c.msgId == id && c.operation.rfind("Post", 0) == 0) found.push_back(c.payload);
        return found;
    }
    std::mutex lock;
};

class LockedHPMsgCenter : public componenttest::RecordingHPMsgCenter {
public:
    ~LockedHPMsgCenter() override { RecycleAll(); }
    void PostAsync(std::uint32_t id, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI* sender) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // The real centre holds the recycler until it has recycled.
        if (recycler) recyclers.push_back(recycler);
        RecordingHPMsgCenter::PostAsync(id, data, std::move(recycler), sender);
        if (id == Veko::Interface::MsgSessionStatus) states.push_back(static_cast<Veko::Interface::SessionStatusRecord*>(data)->newState);
    }
    void Register(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingHPMsgCenter::Register(id, std::move(handler));
    }
    void Unregister(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordingHPMsgCenter::Unregister(id, std::move(handler));
    }
    void RecycleAll()
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto& call : calls)
            if (call.operation == "PostAsync" && call.recycler && call.data) {
                call.recycler->Recycle(call.msgId, call.data);
                call.data = nullptr;
            }
    }
    std::vector<int> States()
    {
        std::lock_guard<std::mutex> guard(lock);
        return states;
    }
    std::mutex lock;
    std::vector<int> states;
    std::vector<Handle<Veko::Interface::MsgRecycleI>> recyclers;
};

inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::uint32_t Le32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The simulator's answers: a login answer leads with its type byte and the token; an error
// answer with two type bytes, the code and a terminated UTF-16 text.
inline Veko::QuoteCom::QuoteAnswerDecoders SimDecoders()
{
    Veko::QuoteCom::QuoteAnswerDecoders decoders;
    decoders.loginAnswer = [](const std::uint8_t* bytes, std::size_t length) {
        if (length < 12 + 5) return Json::Value();
        Json::Value answer(Json::objectValue);
        answer[L"Token"] = Le32(bytes + 13);
        answer[L"TokenCode"] = L"code";
        answer[L"UserType"] = 1;
        return answer;
    };
    decoders.errorAnswer = [](const std::uint8_t* bytes, std::size_t length) {
        if (length < 12 + 4) return Json::Value();
        Json::Value error(Json::objectValue);
        error[L"ErrorCode"] = bytes[14] | bytes[15] << 8;
        std::u16string text;
        for (std::size_t at = 16; at + 1 < length; at += 2) {
            const char16_t unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
            if (unit == 0) break;
            text.push_back(unit);
        }
        error[L"ErrorDescription"] = platform::Utf16ToWide(text);
        return error;
    };
    return decoders;
}

// The services, the connection manager and a simulator, for one test.
class SessionStage {
public:
    SessionStage()
        : m_scope(container.get())
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(log.get()));
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, hp);
    }

    bool StartSim()
    {
        using namespace sim::market;
        model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 600));
        sim::quote::QuoteSimOptions options;
        options.accounts = { { "u", "" }, { "demo", "123456" } };
        options.templatePath = std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
        quoteSim = std::make_unique<sim::quote::QuoteSim>(model, clock, options);
        std::string error;
        return quoteSim->Start(0, 0, &error);
    }

    Handle<TreeContainer> container { new TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<quotetest::RecordingTimeService> time { new quotetest::RecordingTimeService };
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<LockedMsgCenter> normal { new LockedMsgCenter };
    Handle<LockedHPMsgCenter> hp { new LockedHPMsgCenter };
    std::shared_ptr<sim::market::MarketModel> model;
    std::shared_ptr<sim::market::MarketClock> clock;
    std::unique_ptr<sim::quote::QuoteSim> quoteSim;

private:
    componenttest::ContainerGlobalScope m_scope;
};

inline std::string Joined(const sim::LoggedRequest& entry)
{
    std::string text;
    for (const auto& [number, value] : entry.fields) text += (text.empty() ? "" : "|") + std::to_string(number) + "=" + value;
    return text;
}

class QuoteSessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stage.StartSim());
        Veko::QuoteCom::ConnectMgr::Instance().Start();
        session = new Veko::QuoteCom::QuoteSession;
        session->SetDecoders(SimDecoders());
    }
    void TearDown() override
    {
        session->Logout(Json::Value());
        session->Dispose();
        Veko::QuoteCom::ConnectMgr::Instance().Stop();
        stage.quoteSim->Stop();
        stage.hp->RecycleAll();
    }

    Json::Value Settings(const std::wstring& user = L"u", const std::wstring& password = L"")
    {
        Json::Value settings(Json::objectValue);
        settings[L"Address"] = L"127.0.0.1";
        settings[L"Port"] = stage.quoteSim->Port();
        settings[L"PushPort"] = stage.quoteSim->PushPort();
        settings[L"Username"] = user;
        settings[L"Password"] = password;
        settings[L"BrokerID"] = 9;
        settings[L"SoftwareVersion"] = 1;
        settings[L"SoftwareID"] = 2;
        return settings;
    }
    std::vector<sim::LoggedRequest> Requests(const std::string& server, int type)
    {
        std::vector<sim::LoggedRequest> found;
        for (const auto& entry : stage.quoteSim->Log()->Snapshot())
            if (entry.server == server && entry.type == type) found.push_back(entry);
        return found;
    }
    // Logs in as "u" and waits for the active state.
    bool LoginActive()
    {
        return session->Login(Settings()) && WaitUntil([&] { return session->GetStatus() == 5; });
    }
    int ErrCode() { return session->GetSessionInfo().get(L"ErrCode", Json::Value(0)).asInt(); }
    std::wstring ErrMsg() { return session->GetSessionInfo().get(L"ErrMsg", Json::Value(L"")).asString(); }

    SessionStage stage;
    Handle<Veko::QuoteCom::QuoteSession> session;
};

}  // namespace qsessiontest
