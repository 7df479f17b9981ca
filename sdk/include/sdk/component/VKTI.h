// A trade function service, "Veko.Platform.Service." followed by the function's service name:
// one window-making function of the trade add-ins. Looked up through the API registry
// (GetAPIMgr) by that name; none of the terminal's libraries provides one. The slot order is
// shared by every library: extend only at the end, never reorder.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The function record the function hosts keep, 1040 bytes as the add-ins lay it out: field 1
// a 32-bit window handle, field 2 a command (1003: the host closes), and from byte 144 the
// function's name as NUL-terminated UTF-16LE text. The other bytes belong to the add-ins.
struct VKTFunctionRecord {
    std::uint32_t window { 0 };
    std::int32_t command { 0 };
    std::uint8_t reserved[136] {};
    char16_t name[448] {};
};
static_assert(sizeof(VKTFunctionRecord) == 1040);
static_assert(offsetof(VKTFunctionRecord, window) == 0);
static_assert(offsetof(VKTFunctionRecord, command) == 4);
static_assert(offsetof(VKTFunctionRecord, name) == 144);
static_assert(std::endian::native == std::endian::little, "the record's fields are little-endian");

// The name up to its terminator (or the record's end).
std::wstring GetFunctionName(const VKTFunctionRecord& record);
// Cut to fit with its terminator.
void SetFunctionName(VKTFunctionRecord& record, std::wstring_view name);

inline constexpr std::int32_t VKTFunctionHostClosing = 1003;

class VKTI : public virtual ServiceInterfaceI {
public:
    // Makes the function's window (its handle is the answer) or, with command 1003, hears that
    // its host closes.
    virtual int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                               Json::Value& extra) = 0;
};

}  // namespace Veko::Interface
