// Output records from evaluated series: the columns each drawing kind is read by, with the
// value types the readers expect (type 2 where they read an integer, 5 for texts, 4 else).
#pragma once

#include <vector>

#include "Evaluator.h"
#include "Program.h"

class _outputdata;

namespace qrcalc {

// Writes the record of `output` for `count` bars. Rows before `from` of the per-bar columns
// are kept when the record already has the same layout (they were written from the same
// values); the constant parameters of the kind are rewritten from the last bar every time.
void WriteRecord(_outputdata& record, const Program& program, const Output& output,
                 const std::vector<NodeSeries>& series, int count, int from);

}  // namespace qrcalc
