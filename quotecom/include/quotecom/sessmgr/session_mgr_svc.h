// SessionMgrSvc, "Veko.Platform.Service.QuoteSessionMgr": makes quote sessions by type, keeps
// every session under its identity (ordered as JSON values compare), remembers a default one
// and hands sessions out as SessionI handles.
//
// Threads: any thread. Every operation holds the manager's recursive lock for its whole run,
// sessions included (GetSessionID, GetInfoValue, Logout): a session must never call back into
// the manager from those.
//
// Life: the table's handles keep the sessions alive; a handle handed out keeps its session
// alive after it left the table. Leaving the table (DestroySession, OnStop) also takes a
// session of this component off the message centre and the time service, since the centre
// would otherwise hold it for ever.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

class SessionMgrSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::SessionMgrI {
public:
    using SessionHandle = Veko::Utility::Handle<Veko::Interface::SessionI>;

    SessionMgrSvc();
    ~SessionMgrSvc() override;

    void DestroySession(const Json::Value& sessionId) override;
    SessionHandle CreateSession(const Json::Value& parameters) override;
    void SetDefaultSession(const SessionHandle& session, const Json::Value& options) override;
    SessionHandle GetDefaultSession() override;
    SessionHandle GetSession(const Json::Value& sessionId) override;
    Json::Value GetSessionList() override;
    SessionHandle FindSessionByType(const std::wstring& type) override;

    // Empties the table; the default id stays.
    void OnStart() override;
    // Logs every session out in table order, then forgets them all and the default.
    void OnStop() override;

private:
    void Store(const SessionHandle& session, const Json::Value& options);

    Veko::Utility::RecMutex m_lock;
    Json::Value m_defaultId;
    std::map<Json::Value, SessionHandle> m_sessions;
};

}  // namespace Veko::QuoteCom
