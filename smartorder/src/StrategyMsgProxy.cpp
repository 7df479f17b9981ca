/*
 * Holds one message proxy of the platform's manager for a strategy, from Init to Uninit. Messages
 * go to the container's delegate service, set as the proxy's client.
 */
#include "smartorder/StrategyMsgProxy.h"

#include "sdk/component/MsgProxyMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/MsgHandlerI.h"

namespace Veko::AutoOrder {

namespace {

constexpr const wchar_t* MsgDelegateName = L"Veko.StrategyManage.MsgDelegate";

Utility::Handle<Interface::MsgProxyMgrI> ProxyManager()
{
    return Kernel::GetNamedService<Interface::MsgProxyMgrI, L"MsgProxyMgr">();
}

}  // namespace

StrategyMsgProxy::StrategyMsgProxy(const Json::Value& userData) : m_userData(userData) {}

StrategyMsgProxy::~StrategyMsgProxy() { Uninit(); }

bool StrategyMsgProxy::Init()
{
    const auto manager = ProxyManager();
    if (!manager) return false;
    m_proxy = manager->CreateMsgProxy(Json::Value());
    if (!m_proxy) return false;
    m_proxy->SetUserData(m_userData);
    // Without a container the proxy stays without a client, yet Init succeeds.
    if (const auto container = GetContainer())
        m_proxy->SetClient(Utility::Handle<Interface::MsgHandlerI>::DynamicCast(container->GetService(MsgDelegateName)));
    return true;
}

// Can be called repeatedly, as the destructor calls it too. The handle is cleared last because the
// manager needs its id for the removal.
void StrategyMsgProxy::Uninit()
{
    if (!m_proxy) return;
    m_proxy->UnregisterAll();
    if (const auto manager = ProxyManager()) manager->RemoveMsgProxy(m_proxy->GetID());
    m_proxy = Utility::Handle<Interface::MsgProxyI>();
}

}  // namespace Veko::AutoOrder
