// "Veko.Platform.Service.SoundService": wave files played one after another on the service's
// own thread, so that callers never wait for a sound. Callable from any thread.
#pragma once

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class SoundServiceI : public virtual ServiceInterfaceI {
public:
    // {"SoundPath": file (".wav" is added when only that file exists), "SoundId": unsigned}.
    // At most 8 requests wait; a ninth, or one equal to a waiting one, is dropped.
    virtual void PlaySound(const Json::Value& request) = 0;
};

}  // namespace Veko::Interface
