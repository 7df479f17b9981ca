// The dialog templates of the library, described in code: 4003 (a pane's pop-out window), 7006
// (the docking container) and 7005 (the combination panel). The dialogs point at their template
// directly, so they find it from any caller's module.
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

namespace vktframe {

inline constexpr UINT DockContainerTemplateId = 7006;
inline constexpr UINT ComboPanelTemplateId = 7005;

// The template of that identifier; null for any other.
const platform::DialogTemplate* DockDialogTemplate(UINT id);

}  // namespace vktframe
