// "Veko.Platform.Service.UniversalService": one process-wide flag; while it is set the
// account component stops its loops and ignores trade-interface callbacks. Any thread.
#pragma once

#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class UniversalServiceI : public virtual ServiceInterfaceI {
public:
    virtual bool GetFlag() = 0;
    virtual void SetFlag(bool flag) = 0;
};

}  // namespace Veko::Interface
