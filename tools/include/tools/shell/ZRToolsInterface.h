// ZRToolsInterface ("Veko.Platform.Service.ZRTools", version 1, {"Text": "报价牌"}): the tools
// component's own service, which others look up to learn that the component runs. It has no
// operation of its own. Any thread.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/ZRToolsI.h"

namespace zrtools {

inline constexpr const wchar_t* ZRToolsServiceName = L"Veko.Platform.Service.ZRTools";

class ZRToolsInterface : public Veko::Kernel::ServiceInterface, public Veko::Interface::ZRToolsI {
public:
    ZRToolsInterface();

    std::map<std::wstring, std::wstring> MakeProperties() override;
};

}  // namespace zrtools
