// The formula engine's period codes 0 to 19 and the K-line cycle names they stand for, both
// ways, and the component's record limit that every series handed to the engine is cut at.
//
// A table apart from the chart tables' CalcCycleCodes: the engine's own numbering, with the
// forward-only names "KLine_10Min" and "KLine_15Second". Plain functions; the record limit is
// process-wide, set once at start-up and read on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace Veko {
class DataKey;
}

// Kinds of a period code.
inline constexpr int EnginePeriodKindNone = 0;
inline constexpr int EnginePeriodKindSeconds = 5;
inline constexpr int EnginePeriodKindMinutes = 6;
inline constexpr int EnginePeriodKindDays = 7;
// The code callers preset before ToEnginePeriod: days.
inline constexpr std::uint16_t EnginePeriodDay = 7;

// The DataType (and, for the "any" cycles, Param) of `key` as kind, multiplier and code. A
// DataType outside the table (compared exactly) leaves all three untouched.
void ToEnginePeriod(const Veko::DataKey& key, int& kind, int& multiplier, std::uint16_t& code);
// The code back as kind, multiplier and DataType; the "any" cycles take `anyCount` as their
// multiplier. Outside the table: kind 0, multiplier 1, no name.
void FromEnginePeriod(int code, int anyCount, int& kind, int& multiplier, std::wstring& dataType);
bool IsKnownPeriod(int code);
// Whether the code's series carries the any-count as its Param (codes 6, 10 and 19).
bool IsAnyLengthPeriod(int code);

// The record limit ("jpath://KRLP/Veko/System/Data/Parameters/MaxDataRecords"); 30000 until
// the instruction provider sets it. A value below 1 is refused.
inline constexpr int DefaultMaxDataRecords = 30000;
int GetMaxDataRecords();
void SetMaxDataRecords(int limit);
