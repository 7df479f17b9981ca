// The tools component's service, "Veko.Platform.Service.ZRTools": it marks that the tools
// component runs and offers nothing beyond the service operations.
#pragma once

#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

class ZRToolsI : public virtual ServiceInterfaceI {};

}  // namespace Veko::Interface
