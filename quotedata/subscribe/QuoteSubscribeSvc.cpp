#include "subscribe/QuoteSubscribeSvc.h"

#include <mutex>
#include <utility>

#include "agents/DataAgentMgr.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko {

using Utility::Handle;

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

QuoteSubscribeSvc::Environment DefaultEnvironment()
{
    QuoteSubscribeSvc::Environment env;
    env.dataCentre = [](int type) { return DataCenterRegistry::Instance().Get(type); };
    env.registerAgent = [](const DataKey& key) { DataAgentMgr::Instance()->Register(key); };
    env.unregisterAgent = [](const DataKey& key) { DataAgentMgr::Instance()->Unregister(key); };
    return env;
}

}  // namespace

QuoteSubscribeSvc::QuoteSubscribeSvc() : ServiceInterface(ServiceName, 1), m_env(DefaultEnvironment()) {}

QuoteSubscribeSvc::~QuoteSubscribeSvc() = default;

void QuoteSubscribeSvc::SetEnvironment(Environment env)
{
    if (env.dataCentre) m_env.dataCentre = std::move(env.dataCentre);
    if (env.registerAgent) m_env.registerAgent = std::move(env.registerAgent);
    if (env.unregisterAgent) m_env.unregisterAgent = std::move(env.unregisterAgent);
}

std::int32_t QuoteSubscribeSvc::AddSubscriber(SubscriberHandle, const Json::Value&) { return 0; }

std::int32_t QuoteSubscribeSvc::RemoveSubscriber(SubscriberHandle, const Json::Value&) { return 0; }

void QuoteSubscribeSvc::RefreshSubscriptions(const Json::Value&) {}

void QuoteSubscribeSvc::ReinitMarketSubscriptions(const Json::Value&) {}

bool QuoteSubscribeSvc::IsStockSubscribed(const STKPTR& stock)
{
    Guard guard(m_lock);
    return m_stocks.count(stock) != 0;
}

bool QuoteSubscribeSvc::IsRequestSubscribed(const DataKey& request)
{
    Guard guard(m_lock);
    return m_requests.count(request) != 0;
}

void QuoteSubscribeSvc::PushQuote(const STKPTR&, const Json::Value&, const DynItemData*) {}

void QuoteSubscribeSvc::PushRequestData(const DataKey&, const Json::Value&) {}

void QuoteSubscribeSvc::PushText(const std::wstring&, const Json::Value&) {}

void QuoteSubscribeSvc::PushRecord(const STKPTR&, const Json::Value&) {}

void QuoteSubscribeSvc::OnSessionStatus(const Json::Value&, const Json::Value&)
{
    ReinitMarketSubscriptions(Json::Value());
}

void QuoteSubscribeSvc::ReservedOp1(const Json::Value&, const Json::Value&, const Json::Value&) {}

void QuoteSubscribeSvc::ReservedOp2(const Json::Value&, const Json::Value&) {}

Handle<Interface::QuoteProxyI> QuoteSubscribeSvc::CreateProxy(const Json::Value&) { return {}; }

Handle<Interface::QuoteProxyI> QuoteSubscribeSvc::GetProxy(const std::wstring&) { return {}; }

void QuoteSubscribeSvc::ReleaseProxy(const std::wstring&) {}

void QuoteSubscribeSvc::OnStart() {}

void QuoteSubscribeSvc::OnStop() {}

std::map<std::wstring, std::wstring> QuoteSubscribeSvc::MakeProperties()
{
    return { { L"Name", L"行情订阅服务" }, { L"Description", L"订阅及请求行情，包括历史数据和扩展数据。" } };
}

void QuoteSubscribeSvc::Recycle(std::uint32_t, void*) {}

Handle<Interface::BaseQuoteDataSvcI> QuoteSubscribeSvc::BaseQuoteData() const
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace Veko
