// The request record that the option windows hand to the trade add-ins: the window, the
// command, the kind of window asked for and its name, over the SDK's 1040-byte record.
//
// The kinds and their names: 100 the order window of a quote window, "-<add-in number>-@";
// 7 the combination order, "-<703 + legs>-@" with at most 3 legs counted; 6 the query window,
// "-906_1-@".
#pragma once

#include <cstdint>
#include <string>

namespace Veko::Interface {
struct VKTFunctionRecord;
}

namespace zrfunc {

inline constexpr std::int32_t AddinKindOrderWindow = 100;
inline constexpr std::int32_t AddinKindCombination = 7;
inline constexpr std::int32_t AddinKindQuery = 6;

// The window name of a kind: `number` is the add-in's number for kind 100 and the count of legs
// with a market for kind 7 (unused for kind 6); empty for any other kind.
std::wstring AddinWindowName(std::int32_t kind, int number);

// Zeroes the record and writes the window at byte 0, the command at 4, the kind at 8 and
// `name` at 272, cut to 127 units and its terminator.
void FillAddinRecord(Veko::Interface::VKTFunctionRecord& record, std::uint32_t window, std::int32_t command,
                     std::int32_t kind, const std::wstring& name);

}  // namespace zrfunc
