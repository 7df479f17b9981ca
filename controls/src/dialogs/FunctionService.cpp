#include "dialogs/FunctionService.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Exception.h"

namespace zrctrls {

Veko::Utility::Handle<Veko::Interface::VKTI> FindFunctionService(const std::wstring& serviceName)
{
    try {
        if (const auto registry = GetAPIMgr())
            return Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(
                registry->GetAPI(std::wstring(Veko::Kernel::ServiceNamePrefix) + serviceName, 1));
    } catch (const Veko::Utility::NullHandleException&) {
        // A registry left without its container: no service.
    }
    return {};
}

int NotifyFunctionClosing(const std::wstring& serviceName, const Veko::Interface::VKTFunctionRecord& record,
                          std::uint32_t window, const Json::Value& parameters)
{
    const auto service = FindFunctionService(serviceName);
    if (!service) return -1;
    Veko::Interface::VKTFunctionRecord copy = record;
    copy.window = window;
    copy.command = Veko::Interface::VKTFunctionHostClosing;
    Json::Value result, extra;
    return service->InvokeFunction(&copy, parameters, result, extra);
}

}  // namespace zrctrls
