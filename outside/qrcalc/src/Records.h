// Output records: their arrays and rooms, and the columns each drawing kind is read by, with the
// value types the readers expect (type 2 where they read an integer, 5 for texts, 4 else). The
// cells of a plain line (type 4 or empty) are written by the evaluator as its blocks are done.
#pragma once

#include <vector>

#include "Evaluator.h"
#include "Program.h"

class _outputdata;
struct CalcParam;

namespace qrcalc {

// The arrays the engine gave a record: room for `rows` rows per column, so that one more bar
// fits without new arrays. The rows after the record's count hold nothing yet: they are made
// empty as the count reaches them.
struct RecordRoom {
    const CalcParam* values { nullptr };
    const CalcParam* further { nullptr };
    int rows { 0 };
};

// Sets the record of `output` up for `count` bars and answers the first row to be written:
// rows before `from` of the per-bar columns are kept when the record already has the same
// layout (they were written from the same values). `lineWritten`: the output is a line whose
// every row from the answered one on the evaluator writes, so those rows are not made empty
// first; until they are written they hold whatever the allocator left. `room` describes the
// record's arrays when the engine made them (else rows 0) and is updated.
int PrepareRecord(_outputdata& record, const Program& program, const Output& output, int count, int from, bool lineWritten,
                  RecordRoom& room);

// The per-bar columns of a drawing from row `from`, and the kind's constant parameters from
// the last bar, from the series of its operands (per node, its value at bar 0).
void WriteDrawing(_outputdata& record, const Program& program, const Output& output,
                  const std::vector<const double*>& series, int count, int from);

}  // namespace qrcalc
