#include "msgproxy/MsgProxyMgrSvc.h"

#include "msgproxy/MsgProxy.h"
#include "sdk/core/Lock.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::Platform {

using Interface::MsgProxyI;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

MsgProxyMgrSvc::MsgProxyMgrSvc() : ServiceInterface(L"Veko.Platform.Service.MsgProxyMgr", 1) {}

std::map<std::wstring, std::wstring> MsgProxyMgrSvc::MakeProperties()
{
    return {
        { L"Name", L"消息代理管理" },
        { L"Description",
          L"创建、访问及管理消息代理。消息代理可以实现消息的定向转发。主要用于支持消息的订阅和响应分开进行的需求。" },
    };
}

Handle<MsgProxyI> MsgProxyMgrSvc::CreateMsgProxy(const Json::Value&)
{
    LockT<RecMutex> lock(m_lock);
    const std::wstring id = CreateGuidString();
    Handle<MsgProxyI> proxy(new MsgProxy(Json::Value(id)));
    m_proxies[id] = proxy;
    return proxy;
}

Handle<MsgProxyI> MsgProxyMgrSvc::GetMsgProxy(const Json::Value& id)
{
    if (!id.isString()) return {};
    LockT<RecMutex> lock(m_lock);
    const auto found = m_proxies.find(id.asString());
    return found == m_proxies.end() ? Handle<MsgProxyI>() : found->second;
}

void MsgProxyMgrSvc::RemoveMsgProxy(const Json::Value& id)
{
    if (!id.isString()) return;
    Handle<MsgProxyI> removed;
    LockT<RecMutex> lock(m_lock);
    const auto found = m_proxies.find(id.asString());
    if (found == m_proxies.end()) return;
    removed = std::move(found->second);
    m_proxies.erase(found);
}

void MsgProxyMgrSvc::OnStop()
{
    std::map<std::wstring, Handle<MsgProxyI>> proxies;
    {
        LockT<RecMutex> lock(m_lock);
        proxies.swap(m_proxies);
    }
    for (const auto& entry : proxies) entry.second->UnregisterAll();
}

}  // namespace Veko::Platform
