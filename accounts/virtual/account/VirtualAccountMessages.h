// What the virtual accounts themselves post on the normal message centre (JSON bodies).
#pragma once

#include <cstdint>

namespace Veko::Account {

// {"AccountID", "Comment": the binding operation's name, ["EntityAccountID"] for one attach or detach}
inline constexpr std::uint32_t VAccountEntityAccountsChangedMsg = 58007132;
// {"AccountID", "Comment": ""}, the account as the sender where it handles messages
inline constexpr std::uint32_t VAccountRefreshedMsg = 58007141;
// {"AccountID"}
inline constexpr std::uint32_t VAccountOptionsChangedMsg = 58007145;
// {"PlanId", "OrderIdList"}: the smart-order plug-in cancels those orders
inline constexpr std::uint32_t TradeActionCancelMsg = 58007178;
// {"Id"} of a stop position or condition order whose running state the account changed
inline constexpr std::uint32_t StopPositionSuspendedMsg = 58007193;
inline constexpr std::uint32_t StopPositionResumedMsg = 58007155;
inline constexpr std::uint32_t ConditionOrderRemovedMsg = 58007180;
inline constexpr std::uint32_t ConditionOrderSuspendedMsg = 58007174;
inline constexpr std::uint32_t ConditionOrderResumedMsg = 58007158;

}  // namespace Veko::Account
