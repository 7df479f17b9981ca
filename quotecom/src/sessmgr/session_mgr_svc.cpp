#include "quotecom/sessmgr/session_mgr_svc.h"

#include <utility>
#include <vector>

#include "quotecom/push/msg_session.h"
#include "quotecom/qsession/quote_session.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

SessionMgrSvc::SessionHandle MakeSession(const std::wstring& type)
{
    if (type == L"QuoteSession") return SessionMgrSvc::SessionHandle(new QuoteSession());
    if (type == L"MsgSession") return SessionMgrSvc::SessionHandle(new MsgSession());
    return {};
}

// A session of this component is held by the message centre while it is registered there.
void Release(const SessionMgrSvc::SessionHandle& session)
{
    if (auto* own = dynamic_cast<Session*>(session.get())) own->Dispose();
}

}  // namespace

SessionMgrSvc::SessionMgrSvc() : ServiceInterface(L"Veko.Platform.Service.QuoteSessionMgr", 1) { }

SessionMgrSvc::~SessionMgrSvc() = default;

void SessionMgrSvc::Store(const SessionHandle& session, const Json::Value& options)
{
    const Json::Value id = session->GetSessionID();
    m_sessions[id] = session;
    if (JsonGetBool(options, L"Default", false)) m_defaultId = id;
}

void SessionMgrSvc::DestroySession(const Json::Value& sessionId)
{
    SessionHandle gone;
    {
        LockT<RecMutex> guard(m_lock);
        if (sessionId == m_defaultId) m_defaultId = Json::Value();
        const auto found = m_sessions.find(sessionId);
        if (found == m_sessions.end()) return;
        gone = std::move(found->second);
        m_sessions.erase(found);
    }
    Release(gone);
}

SessionMgrSvc::SessionHandle SessionMgrSvc::CreateSession(const Json::Value& parameters)
{
    LockT<RecMutex> guard(m_lock);
    const SessionHandle session = MakeSession(JsonGetWString(parameters, L"SessionType", L""));
    if (session) Store(session, parameters);
    return session;
}

void SessionMgrSvc::SetDefaultSession(const SessionHandle& session, const Json::Value& options)
{
    LockT<RecMutex> guard(m_lock);
    if (session) Store(session, options);
}

SessionMgrSvc::SessionHandle SessionMgrSvc::GetDefaultSession()
{
    LockT<RecMutex> guard(m_lock);
    if (!m_defaultId.isNull())
        if (const auto found = m_sessions.find(m_defaultId); found != m_sessions.end()) return found->second;
    return m_sessions.empty() ? SessionHandle() : m_sessions.begin()->second;
}

SessionMgrSvc::SessionHandle SessionMgrSvc::GetSession(const Json::Value& sessionId)
{
    LockT<RecMutex> guard(m_lock);
    const auto found = m_sessions.find(sessionId);
    return found == m_sessions.end() ? SessionHandle() : found->second;
}

Json::Value SessionMgrSvc::GetSessionList()
{
    LockT<RecMutex> guard(m_lock);
    Json::Value list(Json::arrayValue);
    for (const auto& entry : m_sessions) list.append(entry.first);
    return list;
}

SessionMgrSvc::SessionHandle SessionMgrSvc::FindSessionByType(const std::wstring& type)
{
    LockT<RecMutex> guard(m_lock);
    for (const auto& [id, session] : m_sessions)
        if (JsonGetWString(session->GetInfoValue(L"SessionInfo"), L"SessionType", L"") == type) return session;
    return {};
}

void SessionMgrSvc::OnStart()
{
    LockT<RecMutex> guard(m_lock);
    m_sessions.clear();
}

void SessionMgrSvc::OnStop()
{
    std::vector<SessionHandle> gone;
    {
        LockT<RecMutex> guard(m_lock);
        for (const auto& entry : m_sessions) {
            entry.second->Logout(Json::Value());
            gone.push_back(entry.second);
        }
        m_sessions.clear();
        m_defaultId = Json::Value();
    }
    for (const SessionHandle& session : gone) Release(session);
}

}  // namespace Veko::QuoteCom
