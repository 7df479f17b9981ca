// Output records from evaluated series: the columns each drawing kind is read by, with the
// value types the readers expect (type 2 where they read an integer, 5 for texts, 4 else).
#pragma once

#include <vector>

#include "Evaluator.h"
#include "Program.h"

class _outputdata;
struct CalcParam;

namespace qrcalc {

// The arrays the engine gave a record: room for `rows` rows per column, the rows after the
// record's count empty, so that one more bar fits without new arrays.
struct RecordRoom {
    const CalcParam* values { nullptr };
    const CalcParam* further { nullptr };
    int rows { 0 };
};

// Writes the record of `output` for `count` bars. Rows before `from` of the per-bar columns
// are kept when the record already has the same layout (they were written from the same
// values); the constant parameters of the kind are rewritten from the last bar every time.
// `room` describes the record's arrays when the engine made them (else rows 0) and is updated.
void WriteRecord(_outputdata& record, const Program& program, const Output& output,
                 const std::vector<NodeSeries>& series, int count, int from, RecordRoom& room);

}  // namespace qrcalc
