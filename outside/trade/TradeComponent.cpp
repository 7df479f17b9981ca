#include "TradeComponent.h"

#include <filesystem>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring ConfigPath(const Json::Value& configuration)
{
    const std::filesystem::path module(configuration[L"ModuleFilePath"].asString());
    return (module.parent_path() / L"TradeStandIn.json").wstring();
}

}  // namespace

TradeComponent::TradeComponent(Utility::Handle<Interface::ContainerI> container) : Component(std::move(container)) {}

bool TradeComponent::Start()
{
    m_engine = Utility::Handle<TradeEngine>(new TradeEngine());
    m_config = Utility::Handle<TradeConfig>(new TradeConfig(TradeConfig::ReadDocument(ConfigPath(GetConfig()))));
    m_function = Utility::Handle<DemoFunction>(new DemoFunction());
    if (const auto registry = GetAPIMgr()) {
        registry->RegisterAPI(m_engine);
        registry->RegisterAPI(m_config);
        registry->RegisterAPI(m_function);
    }
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">()) {
        m_provider = Utility::Handle<ShowLoginProvider>(new ShowLoginProvider());
        instructions->RegisterProvider(m_provider, {});
    }
    return true;
}

bool TradeComponent::Stop()
{
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">(); m_provider && instructions)
        instructions->UnregisterProvider(m_provider, {});
    if (const auto registry = GetAPIMgr()) {
        if (m_function) registry->UnregisterAPI(m_function);
        if (m_config) registry->UnregisterAPI(m_config);
        if (m_engine) registry->UnregisterAPI(m_engine);
    }
    m_provider = {};
    m_function = {};
    m_config = {};
    m_engine = {};
    return true;
}

}  // namespace Veko::TradeStandIn
