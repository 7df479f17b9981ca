// The trade frame service, "Veko.Platform.Service.VKTFrame": the combination trade panel's entry
// for the main frame. No library of the terminal provides it yet; callers look it up through the
// API registry at every use and skip their call when it is missing. User-interface thread. The
// slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include "sdk/component/ServiceInterface.h"

struct MSG;

namespace Veko::Interface {

class VKTFrameI : public virtual ServiceInterfaceI {
public:
    // A wheel message the frame's windows left; not 0 when the panel consumed it.
    virtual int HandleMessage(MSG* message) = 0;
};

}  // namespace Veko::Interface
