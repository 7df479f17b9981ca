// The quote session manager, "Veko.Platform.Service.QuoteSessionMgr": creates sessions by type,
// keeps them under their identity and remembers a default one.
//
// The slot order is shared by every library: never reorder. Other components know one slot
// under another name; it is the same slot:
//   GetSessionInfo (a session type) -> FindSessionByType
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class SessionMgrI : public virtual ServiceInterfaceI {
public:
    virtual void DestroySession(const Json::Value& sessionId) = 0;
    // {"SessionType": "QuoteSession" or "MsgSession"}.
    virtual Utility::Handle<SessionI> CreateSession(const Json::Value& parameters) = 0;
    // Options: "Default" (false).
    virtual void SetDefaultSession(const Utility::Handle<SessionI>& session, const Json::Value& options) = 0;
    // The default session, else the first one; empty when there is none.
    virtual Utility::Handle<SessionI> GetDefaultSession() = 0;
    virtual Utility::Handle<SessionI> GetSession(const Json::Value& sessionId) = 0;
    virtual Json::Value GetSessionList() = 0;
    virtual Utility::Handle<SessionI> FindSessionByType(const std::wstring& type) = 0;
};

}  // namespace Veko::Interface
