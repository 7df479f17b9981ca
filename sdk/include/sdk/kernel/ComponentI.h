// The component interface that the container drives through a library's life.
#pragma once

#include <cstdint>

#include "sdk/core/Shared.h"

namespace Veko::Interface {

class ComponentI : public virtual Utility::Shared {
public:
    // True keeps the component.
    virtual bool Initialize() = 0;
    // Called only when the component is unloaded at run time, never at shut-down.
    virtual bool Uninitialize() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // Not called by the container.
    virtual bool Hook(std::int32_t value) = 0;
};

}  // namespace Veko::Interface
