// Indicator descriptions and the readings of output lines that the layers and the renderer use:
// the description of an indicator by name or number (the formula engine's first, then a
// running strategy's), its parameters and their values by period code, and the values of an
// output record.
//
// The description record is one for the whole component: each query refills it and returns
// it, valid until the next query. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "qrcalc/CalcInterface.h"

#pragma pack(push, 1)
// The program's indicator description: a 32-bit id, then the engine's record.
struct IndexInfoRecord {
    std::int32_t id;
    tag_INDEXINFO info;
};
#pragma pack(pop)
static_assert(sizeof(IndexInfoRecord) == 4 + sizeof(tag_INDEXINFO));

// Indicator ids from this one up are strategies.
inline constexpr int FirstStrategyIndicatorId = 65537;

// All zero (id 0) when neither the engine nor a strategy knows the name.
IndexInfoRecord* QueryIndexInfo(const std::wstring& name);
IndexInfoRecord* QueryIndexInfoById(int number);
// The i-th parameter of the description; null past the parameter count.
const tag_INDEXPARAM* GetIndexParam(const std::wstring& name, int i);
// The parameter's value for a period code: its default when the table says so, else the
// stored value; 0 past the parameter count and for a hidden parameter.
double GetIndexParamValue(const std::wstring& name, int i, int periodCode);
// The drawing kind; 1 for a null record.
int GetOutputKind(const _outputdata* record);
// Series 0 is the main column, series s the s-th further one; an empty value for a null
// record and past the record's count or the further values' length.
const CalcParam* GetOutputValue(const _outputdata* record, int series, int index);

// The strategy manager's number for a catalogue strategy's name (the item's id); 0 without the
// service, its catalogue or a strategy of that name.
std::int32_t StrategyIndicatorIdOf(const std::wstring& name);

// Fills `record` as the description of a strategy (id, kind 1, lines, name cut to 16 bytes and
// title cut to 50, both GBK), every other byte 0.
void FillStrategyIndexInfo(IndexInfoRecord& record, std::int32_t id, int lineCount, const std::wstring& name,
                           const std::wstring& title);
