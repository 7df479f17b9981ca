// What the virtual account's local data posts on the normal message centre (JSON bodies).
#pragma once

#include <cstdint>

namespace Veko::Account {

// {"AccountID", "EntityAccountID", "TradePlanID", "PositionDetailID", ["ForeignKey"], "OrderID"}
inline constexpr std::uint32_t VAccountOrderTradedMsg = 58007131;
// {"AccountID", "EntityAccountID", "TradePlanID", "PositionDetailID", "RequestNo", ["ForeignKey"], "OrderID"}
inline constexpr std::uint32_t VAccountOrderAcceptedMsg = 58007134;
// The three position-detail changes: deleted {"AccountID", "PositionDetailID"}; added and changed
// {"AccountID", "TradePlanID", "EntityAccountID", "PositionDetailID"}.
inline constexpr std::uint32_t VAccountPositionDetailDeletedMsg = 58007137;
inline constexpr std::uint32_t VAccountPositionDetailAddedMsg = 58007138;
inline constexpr std::uint32_t VAccountPositionDetailChangedMsg = 58007139;
// {"AccountID", "TradePlanID"}
inline constexpr std::uint32_t VAccountTradePlanChangedMsg = 58007146;
// {"AccountID"}
inline constexpr std::uint32_t VAccountDataChangedMsg = 58007147;
// {"PositionKey", "Volume", "OpenCost", "ForeignKey", "AccountID", "TradePlanID", "EntityAccountID",
// "PositionDetailID"}
inline constexpr std::uint32_t VAccountEstablishWaitingMsg = 58007149;

}  // namespace Veko::Account
