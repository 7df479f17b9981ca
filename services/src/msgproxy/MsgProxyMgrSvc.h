// MsgProxyMgrSvc, "Veko.Platform.Service.MsgProxyMgr": makes message proxies, each with a new
// UUID for its id, and finds them again by that id.
//
// Threads: any thread; m_lock guards the map only.
#pragma once

#include <map>
#include <string>

#include "sdk/component/MsgProxyMgrI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class MsgProxyMgrSvc : public Interface::MsgProxyMgrI, public Kernel::ServiceInterface {
public:
    MsgProxyMgrSvc();

    Utility::Handle<Interface::MsgProxyI> CreateMsgProxy(const Json::Value& unused) override;
    Utility::Handle<Interface::MsgProxyI> GetMsgProxy(const Json::Value& id) override;
    void RemoveMsgProxy(const Json::Value& id) override;

    // After it left the registry: every proxy unregisters its ids, and the map is emptied.
    void OnStop() override;

protected:
    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    // Keyed by the id's text: every id is a string.
    std::map<std::wstring, Utility::Handle<Interface::MsgProxyI>> m_proxies;
    Utility::RecMutex m_lock;
};

}  // namespace Veko::Platform
