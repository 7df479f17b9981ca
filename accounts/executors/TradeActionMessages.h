// What every trade-action executor posts on the normal message centre (JSON bodies, no sender).
#pragma once

#include <cstdint>

namespace Veko::Account {

// {"Status", "TradePlanID", "ExitCode", "Option"}: the action ended; comes before its final status.
inline constexpr std::uint32_t TradeActionExitMsg = 58007140;
// {"AccountID", "TradePlanID", "TradeActionID", "ActionStatus", ["TradeInfo"] when not null}
inline constexpr std::uint32_t TradeActionStatusMsg = 58007142;
// {"AccountID", "TradePlanID", "TradeActionID"}: an action's Cancel is done.
inline constexpr std::uint32_t TradeActionCancelDoneMsg = 58007143;

}  // namespace Veko::Account
