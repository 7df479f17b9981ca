// The numbered messages of the broker accounts and their manager on "Veko.MsgCenter.Normal".
#pragma once

#include <cstdint>

#include "sdk/component/CloudServiceI.h"

namespace Veko::Account {

// {"AccountID", "RawContent": the answer's records, "BlockRequest"}: each answer and push of an
// account's library, after the account handled it (also called EAccountAnswerMsg).
inline constexpr std::uint32_t EAccountRawAnswerMsg = 58007020;
// {"AccountID"}: a refresh thread finished the account's full refresh.
inline constexpr std::uint32_t EAccountRefreshedMsg = 58007119;
// {"AccountID"}: forget the account under this id.
inline constexpr std::uint32_t EAccountRemovedMsg = 58007121;
// {"AccountID": old id, "NewAccountID": new id}: an account changed its id.
inline constexpr std::uint32_t EAccountRenamedMsg = 58007122;
// {"AccountID", "DataType": "Fund", "TradeDetail", "Position" or "Order"}: a cache changed.
inline constexpr std::uint32_t EAccountDataUpdatedMsg = 58007123;
// {"AccountID", ...}: a position changed.
inline constexpr std::uint32_t EAccountPositionChangedMsg = 58007124;
// {"AccountID", "ErrorCode", "ErrorMsg"}: the library lost or refused the account's link.
inline constexpr std::uint32_t EAccountConnectErrorMsg = 58007125;
// {"EAccountID", "RawData": an answer array}: an answer for the account to dispatch as its own.
inline constexpr std::uint32_t EAccountRawPushMsg = 58007126;
inline constexpr std::uint32_t EAccountRawPushMsg2 = 58007128;
// {"AccountID", "TradeDate", "IsOpenTrade", "ExchangeCode", "ContractCode"}: a 56001 notice.
inline constexpr std::uint32_t EAccountOpenTradeMsg = 58007120;
// {"AccountID", "NewStatus", "Reason" (refusals only)}: the login answer's outcome.
inline constexpr std::uint32_t EAccountStatusChangedMsg = 58007127;
// The account's id: its connection status changed.
inline constexpr std::uint32_t EAccountStatusMsg = 58007129;

// The account's id: its condition orders changed, or were reset at the cloud's logout.
inline constexpr std::uint32_t EAccountConditionOrdersMsg = 58007026;
// {"StopLossProfitType"}: the cloud says a stop-loss or take-profit of the account was reached.
inline constexpr std::uint32_t StopLossProfitMsg = 58007159;

// The cloud's messages that an account's handler registers.
using Interface::CloudHttpResultMsg;
inline constexpr std::uint32_t CloudUnusedMsg = Interface::CloudBindingsUpdatedMsg;
using Interface::CloudAccountBoundMsg;
using Interface::CloudPushMsg;

}  // namespace Veko::Account
