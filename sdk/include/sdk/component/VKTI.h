// A trade function service, "Veko.Platform.Service." followed by the function's service name:
// one window-making function of the trade add-ins. Looked up through the API registry
// (GetAPIMgr) by that name; none of the terminal's libraries provides one. The slot order is
// shared by every library: extend only at the end, never reorder.
#pragma once

#include <cstdint>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The function record the function hosts keep, 1040 bytes: a window handle, a command (1003:
// the host closes), and the rest, which holds the function's name as UTF-16 text from byte 144.
struct VKTFunctionRecord {
    std::uint32_t window { 0 };
    std::int32_t command { 0 };
    std::uint8_t rest[1032] {};
};
static_assert(sizeof(VKTFunctionRecord) == 1040);

inline constexpr std::int32_t VKTFunctionHostClosing = 1003;

class VKTI : public virtual ServiceInterfaceI {
public:
    // Makes the function's window (its handle is the answer) or, with command 1003, hears that
    // its host closes.
    virtual int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                               Json::Value& extra) = 0;
};

}  // namespace Veko::Interface
