// A session manager with one push-message session that records what the cloud asks of it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/idle_session.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionMgrI.h"

namespace cloudtest {

// Both recording lists are filled under lock, so calls may come from another thread. They are
// public, so code that reads them while such calls can still arrive has to hold lock too.
class RecordingSession : public quotetest::IdleSession {
public:
    Json::Value GetSessionID() override { return Json::Value(L"msg-session-1"); }
    Json::Value GetInfoValue(const std::wstring& selector) override
    {
        Json::Value info(Json::objectValue);
        info[L"SessionType"] = L"MsgSession";
        return selector == L"SessionInfo" ? info : Json::Value();
    }
    void Logout(const Json::Value& options) override
    {
        std::lock_guard guard(lock);
        // The text of toFastString is added unaltered, including a line break at its end if it
        // writes one.
        calls.push_back(L"Logout " + options.toFastString());
    }
    bool CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(lock);
        // Calls and logouts share one list, so a test can check their order relative to each
        // other. The third argument is not recorded.
        calls.push_back(L"Call " + function.asString() + L" " + parameters.toFastString());
        return true;
    }
    bool Login(const Json::Value& parameters, const Json::Value&) override
    {
        std::lock_guard guard(lock);
        logins.push_back(parameters);
        return true;
    }

    std::mutex lock;
    std::vector<std::wstring> calls;
    std::vector<Json::Value> logins;
};

// Starts out with a live session, so lookups succeed without a CreateSession call.
class FakeSessions : public Veko::Kernel::ServiceInterface, public Veko::Interface::SessionMgrI {
public:
    FakeSessions() : ServiceInterface(L"Veko.Platform.Service.QuoteSessionMgr", 1) {}

    void DestroySession(const Json::Value& id) override
    {
        // The id is noted but not compared: whatever it is, the one session goes, and lookups
        // return an empty handle until CreateSession runs.
        destroyed.push_back(id);
        session = {};
    }
    Veko::Utility::Handle<Veko::Interface::SessionI> CreateSession(const Json::Value&) override
    {
        // A live session is handed out again with its recorded calls. Only after DestroySession
        // does a new one with empty lists appear.
        if (!session) session = Veko::Utility::Handle<RecordingSession>(new RecordingSession);
        return session;
    }
    void SetDefaultSession(const Veko::Utility::Handle<Veko::Interface::SessionI>&, const Json::Value&) override {}
    Veko::Utility::Handle<Veko::Interface::SessionI> GetDefaultSession() override { return {}; }
    Veko::Utility::Handle<Veko::Interface::SessionI> GetSession(const Json::Value& id) override
    {
        // The handle is tested first, because GetSessionID is called through it.
        if (session && id == session->GetSessionID()) return session;
        return {};
    }
    Json::Value GetSessionList() override { return {}; }
    Veko::Utility::Handle<Veko::Interface::SessionI> FindSessionByType(const std::wstring& type) override
    {
        return type == L"MsgSession" ? Veko::Utility::Handle<Veko::Interface::SessionI>(session)
                                     : Veko::Utility::Handle<Veko::Interface::SessionI>();
    }

    Veko::Utility::Handle<RecordingSession> session { new RecordingSession };
    std::vector<Json::Value> destroyed;
};

}  // namespace cloudtest
