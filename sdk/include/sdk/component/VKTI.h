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

struct MSG;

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

// The fields the chart panels fill for the order and trade windows, by byte offset into the same
// record (the name at 144 stays zero): a sub-command after the command, the caller's tag
// "-<caller id>-@" in 128 UTF-16LE units at 272 and the requesting panel "id:<panel>" in 256 units
// at 528, each cut to fit with its terminator.
inline constexpr std::size_t VKTRecordSubCommandOffset = 8;
inline constexpr std::size_t VKTRecordCallerOffset = 272;
inline constexpr std::size_t VKTRecordCallerUnits = 128;
inline constexpr std::size_t VKTRecordPanelOffset = 528;
inline constexpr std::size_t VKTRecordPanelUnits = 256;
static_assert(offsetof(VKTFunctionRecord, reserved) == 4 + 4);
static_assert(VKTRecordSubCommandOffset + 4 <= offsetof(VKTFunctionRecord, name));
static_assert(VKTRecordCallerOffset >= offsetof(VKTFunctionRecord, name) + 2);
static_assert(VKTRecordPanelOffset == VKTRecordCallerOffset + 2 * VKTRecordCallerUnits);
static_assert(VKTRecordPanelOffset + 2 * VKTRecordPanelUnits == sizeof(VKTFunctionRecord));

// Zeroes the record and writes window, command, sub-command and the two texts.
void WriteTradeRequest(VKTFunctionRecord& record, std::uint32_t window, std::int32_t command, std::int32_t subCommand,
                       int callerId, int panelId);
// Writes `text` (null: none) as UTF-16LE into `units` units at `offset`, the rest of the field
// zero; the text is cut so that its terminator fits, never inside a surrogate pair. A field
// that does not lie in the record's text area is left alone.
void WriteRecordText(VKTFunctionRecord& record, std::size_t offset, std::size_t units, const wchar_t* text);
// The text of such a field up to its terminator.
std::wstring ReadRecordText(const VKTFunctionRecord& record, std::size_t offset, std::size_t units);

inline constexpr std::int32_t VKTFunctionHostClosing = 1003;

class VKTI : public virtual ServiceInterfaceI {
public:
    // Makes the function's window (its handle is the answer) or, with command 1003, hears that
    // its host closes.
    virtual int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                               Json::Value& extra) = 0;
    // A window message of a window the function made, before it is dispatched; 1: consumed.
    virtual int PreTranslateMessage(MSG* /*message*/) { return 0; }
};

}  // namespace Veko::Interface
