// The custom-block dialogs' slots of ToolsMakers: the name prompt, the manager, add-to-block,
// the block picker and the batch operation.
#pragma once

namespace zrtools {

struct ToolsMakers;
void FillBlockDialogSlots(ToolsMakers& makers);

}  // namespace zrtools
