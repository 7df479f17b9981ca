// The trade tools service, "Veko.Platform.Service.VekoTools": the trade side's entry for the
// main frame's keys. No library of the terminal provides it yet; callers look it up at every
// use and skip their call when it is missing. User-interface thread. The slot order is shared
// by every library: extend only at the end, never reorder.
#pragma once

#include "sdk/component/ServiceInterface.h"

struct MSG;

namespace Veko::Interface {

class VekoToolsI : public virtual ServiceInterfaceI {
public:
    // A key message while the trade shortcuts are on; 1 when the service consumed it.
    virtual int HandleKeyMessage(MSG* message) = 0;
};

}  // namespace Veko::Interface
