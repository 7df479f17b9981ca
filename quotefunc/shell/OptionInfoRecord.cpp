/*
 * Resets a record by assigning a default-built one, and copies records by plain assignment.
 */
#include "shell/OptionInfoRecord.h"

namespace zrfunc {

void OptionInfoInit(Veko::OptionInfo& record) { record = Veko::OptionInfo(); }

Veko::OptionInfo& OptionInfoAssign(Veko::OptionInfo& target, const Veko::OptionInfo& source)
{
    if (&target != &source) target = source;
    return target;
}

}  // namespace zrfunc
