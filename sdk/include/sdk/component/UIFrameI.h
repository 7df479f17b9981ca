// The frame component's user-interface frame service, "Veko.Platform.Service.UIFrame". The
// slot order is shared by every library: never reorder; the frame's further operations follow
// these two in its own order.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

class UIFrameI : public virtual ServiceInterfaceI {
public:
    // Runs the main window modally on the main thread; returns once it has closed.
    virtual void RunMainFrame(const std::map<std::wstring, std::wstring>& parameters) = 0;
    // Any thread: while the main window runs, posts window message 1027 with the id to it,
    // and the window has the instruction service run that deferred call; otherwise nothing.
    virtual void PostDeferredCall(std::uint32_t id) = 0;
};

}  // namespace Veko::Interface
