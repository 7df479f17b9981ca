// Messages of fixed numbers on the normal message centre, for callers in other libraries.
// Each drops the message when the centre is missing.
#pragma once

#include <cstdint>

#include "sdk/json/value.h"

// The stop-profit-and-loss price mode changed; the payload is the mode button's checked state.
inline constexpr std::uint32_t MsgStopPriceModeChanged = 10000435;
// Custom blocks from the cloud were stored; the payload is {"BlockIDs": [...]}.
inline constexpr std::uint32_t MsgCloudBlocksStored = 58007104;
// The function-host popup is closing; the payload is {"Action": "Expand"}.
inline constexpr std::uint32_t MsgFunctionHostClosing = 10000429;

// Queued, taking the payload over.
void PostMsg10000435(Json::Value payload);
void PostMsg58007104(Json::Value payload);
// Sent: every handler has run on the caller's thread when it returns.
void SendMsg10000429(Json::Value payload);
