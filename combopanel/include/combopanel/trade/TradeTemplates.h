// The trade windows' dialog templates, described in code: 4002 (the trade screen lock), 7002
// (the mini money bar), 7003 (its money dialog) and 7010 (the trade panel's container).
#pragma once

#include "platform/wintypes.h"

namespace platform {
class DialogTemplate;
}

namespace vktframe::trade {

inline constexpr UINT LockTemplateId = 4002;
inline constexpr UINT MiniMoneyBarTemplateId = 7002;
inline constexpr UINT MoneyTemplateId = 7003;
inline constexpr UINT ContainerTemplateId = 7010;

// The template of that identifier; null for any other.
const platform::DialogTemplate* TradeDialogTemplate(UINT id);

}  // namespace vktframe::trade
