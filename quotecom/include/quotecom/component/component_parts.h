// The process-wide parts ZRCom starts and stops around its services: the connection manager,
// the answer decoder with its workers, the packet templates and the notice session. The
// component reaches them only through this table, so each part is installed where it is
// written and the component's tests put recorders in their place. An empty entry does nothing.
//
// Threads: the component calls the entries on the container's thread (Start, Stop,
// Uninitialize) and `heartbeat` on the normal centre's workers; install before the component
// starts.
#pragma once

#include <functional>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

struct ComponentParts {
    // The connection manager: its threads and heartbeat timer, their end, and the object itself.
    std::function<void()> startConnections;
    std::function<void()> stopConnections;
    std::function<void()> destroyConnections;
    // The timer message's "TimerID" (null when absent).
    std::function<void(const Json::Value& timerId)> heartbeat;
    // The decoder: made when missing (with the answer decoders sessions copy), its workers
    // stopped and waited for, the object destroyed.
    std::function<void()> startDecoder;
    std::function<void()> stopDecoder;
    std::function<void()> destroyDecoder;
    // The packet templates from the installation's template file.
    std::function<void()> loadTemplates;
    // "Veko.Platform.Service.NoticeSession"; an empty handle registers nothing.
    std::function<Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>()> makeNoticeSession;
};

// The connection manager, the decoder with the session's and the packet decoders, the
// templates and the notice session of this library.
ComponentParts DefaultComponentParts();

// What the library's component uses; starts as the defaults.
ComponentParts& InstalledComponentParts();

}  // namespace Veko::QuoteCom
