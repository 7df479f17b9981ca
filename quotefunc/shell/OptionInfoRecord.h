// The option contract record's two routines as the option windows use them: back to the state
// of a record without an option, and a field-by-field copy.
//
// Threads: any; the records are plain values.
#pragma once

#include "../../quotedata/options/OptionInfo.h"

namespace zrfunc {

// Empty texts, no market (0xFFFF), exercise style -1, every other number zero.
void OptionInfoInit(Veko::OptionInfo& record);
// The source's fields into the target; the target. A record assigned to itself stays as it was.
Veko::OptionInfo& OptionInfoAssign(Veko::OptionInfo& target, const Veko::OptionInfo& source);

}  // namespace zrfunc
