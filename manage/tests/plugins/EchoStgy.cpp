// "EchoStgy": a strategy plug-in that hears quotes as a real one does. OnInitialize points a
// message proxy at the platform's delegate with the user data {"StrategyID": its instance}
// and lets it hear quote pushes; OnStart subscribes the stock of the instance's first data
// key; each quote push then comes back through the pool as 10000851, which OnMsg writes as
// the running information {"Title": "Echo", "Data": {"Code", "Now"}}. "EchoStgyLastNow" tells
// the test the last price it wrote for a code.
#include <atomic>
#include <mutex>
#include <string>

#include "PluginExport.h"
#include "sdk/component/MsgProxyMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/QuoteSubscriber.h"

namespace {

using Veko::Utility::Handle;

std::mutex g_seenLock;
std::wstring g_seenCode;
long long g_seenNow { -1 };

class EchoStrategy : public Veko::Strategy::StrategyI {
public:
    void SetStrategyInst(Veko::Strategy::StrategyInstI* instance) override { m_instance = instance; }
    Veko::Strategy::StrategyInstI* GetStrategyInst() override { return m_instance; }

    std::int32_t OnInitialize(const Json::Value&) override
    {
        const auto container = GetContainer();
        const auto proxies = Veko::Kernel::GetNamedService<Veko::Interface::MsgProxyMgrI, L"MsgProxyMgr">();
        if (!container || !proxies || !m_instance) return -1;
        const auto delegate = Handle<Veko::Interface::MsgHandlerI>::DynamicCast(
            container->GetService(L"Veko.StrategyManage.MsgDelegate"));
        m_proxy = proxies->CreateMsgProxy(Json::Value());
        if (!m_proxy) return -1;
        Json::Value userData(Json::objectValue);
        userData[L"StrategyID"] = m_instance->GetStgyInfo().StgyId;
        m_proxy->SetUserData(userData);
        m_proxy->SetClient(delegate);
        m_proxy->AddHPMsg(Veko::MsgQuoteUpdate, Json::Value());
        return 0;
    }
    std::int32_t OnDestroy(const Json::Value&) override
    {
        if (m_subscriber) m_subscriber->Unsubscribe();
        if (m_proxy) m_proxy->UnregisterAll();
        return 0;
    }
    std::int32_t OnStart(const Json::Value&) override
    {
        if (!m_instance || m_instance->GetDataKeyCounter() == 0) return -1;
        m_subscriber = Handle<Veko::Kernel::QuoteSubscriber>(new Veko::Kernel::QuoteSubscriber());
        m_subscriber->AddStock(m_instance->GetDataKey(0).Stock);
        m_subscriber->Subscribe();
        return 0;
    }
    std::int32_t OnStop(const Json::Value&) override
    {
        if (m_subscriber) m_subscriber->Unsubscribe();
        m_subscriber = {};
        return 0;
    }
    std::int32_t OnMsg(const Veko::Strategy::TMsgParam& message) override
    {
        if (message.type != 10000851 || !message.data.isMember(L"ExtData")) return 0;
        const std::wstring code = JsonGetWString(message.data[L"Stock"], L"VKCode", L"");
        const Json::Value& now = message.data[L"ExtData"][L"Now"];
        Json::Value info(Json::objectValue);
        info[L"Title"] = L"Echo";
        info[L"Data"][L"Code"] = code;
        info[L"Data"][L"Now"] = now;
        m_instance->WriteRunningInfo(info);
        std::lock_guard lock(g_seenLock);
        g_seenCode = code;
        g_seenNow = now.isInt() ? now.asInt() : -2;
        return 0;
    }

private:
    Veko::Strategy::StrategyInstI* m_instance { nullptr };
    Handle<Veko::Interface::MsgProxyI> m_proxy;
    Handle<Veko::Kernel::QuoteSubscriber> m_subscriber;
};

class EchoFactory : public Veko::Strategy::StrategyFactoryI {
public:
    std::shared_ptr<Veko::Strategy::StrategyI> Create(const Json::Value&) override
    {
        return std::make_shared<EchoStrategy>();
    }
};

std::atomic<bool> g_containerKept { false };

}  // namespace

STRATEGY_PLUGIN_EXPORT std::int32_t InitModule(const wchar_t*, Veko::Interface::ContainerI* container)
{
    // The first load's container is this library's for good: it is no component, so nothing
    // else points its copy of the SDK at the kernel.
    if (!g_containerKept.exchange(true)) Veko::Kernel::ExchangeContainer(container);
    return 0;
}

STRATEGY_PLUGIN_EXPORT void GetStrategyFactory(const wchar_t* name, std::shared_ptr<Veko::Strategy::StrategyFactoryI>& factory)
{
    if (std::wstring(name) == L"EchoStgy") factory = std::make_shared<EchoFactory>();
}

STRATEGY_PLUGIN_EXPORT std::int32_t ReleaseModule(const wchar_t*) { return 0; }

// The last price written for the code; -1 before one came.
STRATEGY_PLUGIN_EXPORT long long EchoStgyLastNow(const wchar_t* code)
{
    std::lock_guard lock(g_seenLock);
    return g_seenCode == code ? g_seenNow : -1;
}
