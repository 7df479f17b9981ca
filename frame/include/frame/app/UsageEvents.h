// The user-behaviour service as the frame's windows and instructions use it: looked up by its
// short name each time, since the component that registers it may come and go.
#pragma once

#include <cstdint>

#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/core/Handle.h"

// The registered service, or an empty handle.
Veko::Utility::Handle<Veko::Interface::UserBehaviorSvcI> UserBehaviour();
// Counts the event when the service is registered; nothing otherwise.
void CountUsageEvent(std::int32_t id);
