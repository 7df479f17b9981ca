// The close call the function hosts make to a trade add-in's function service.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/VKTI.h"
#include "sdk/core/Handle.h"

namespace zrctrls {

// The trade function service "Veko.Platform.Service." + `serviceName` through the API registry;
// empty without the registry or such a service.
Veko::Utility::Handle<Veko::Interface::VKTI> FindFunctionService(const std::wstring& serviceName);

// Looks up "Veko.Platform.Service." + `serviceName` through the API registry and, when it is a
// trade function service, calls it with a copy of `record` carrying `window` and command 1003,
// the parameters and two null values; answers its result, or -1 when there is no registry or
// no such service.
int NotifyFunctionClosing(const std::wstring& serviceName, const Veko::Interface::VKTFunctionRecord& record,
                          std::uint32_t window, const Json::Value& parameters);

}  // namespace zrctrls
