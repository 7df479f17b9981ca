// The tools service, "Veko.Platform.Service.VekoTools": the tools component's entry for the
// main frame. No library of the terminal provides it yet; callers look it up at every use and
// skip their call when it is missing. User-interface thread. The slot order is shared by every
// library: extend only at the end, never reorder.
#pragma once

#include "sdk/component/ServiceInterface.h"

struct MSG;

namespace Veko::Interface {

class ZRToolsI : public virtual ServiceInterfaceI {
public:
    // A key message while the trade shortcuts are on; 1 when the service consumed it.
    virtual int HandleKeyMessage(MSG* message) = 0;
};

}  // namespace Veko::Interface
