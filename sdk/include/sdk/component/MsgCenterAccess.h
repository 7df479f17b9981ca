// The two message centres as a component sees them, and the posting and sending functions.
//
// The getters keep the centre while the container runs and look it up afresh while it does
// not; without a container they answer an empty handle. Every function here quietly does
// nothing when its centre is missing (a posted payload is then dropped, and high-performance
// data is not recycled). The JSON functions name no sender unless given one, so every
// registered handler receives the message.
#pragma once

#include <cstdint>

#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "sdk/kernel/MsgCenterI.h"

inline constexpr const wchar_t* NormalMsgCenterName = L"Veko.MsgCenter.Normal";
inline constexpr const wchar_t* HPMsgCenterName = L"Veko.MsgCenter.HighPerformance";

Veko::Utility::Handle<Veko::Interface::MsgCenterI> GetNormalMsgCenter();
Veko::Utility::Handle<Veko::Interface::HPMsgCenterI> GetHPMsgCenter();

// Queued on the normal centre with a copy of the payload.
void PostJsonMsg(std::uint32_t msgId, const Json::Value& payload);
// Queued on the normal centre, taking the payload over.
void PostJsonMsgMove(std::uint32_t msgId, Json::Value&& payload);
// The same, not delivered back to `sender`.
void PostJsonMsgMove(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender);
// Whether a post on the normal centre now would reach a handler; false without the centre,
// whose posts are dropped.
bool IsJsonMsgListened(std::uint32_t msgId);
// Delivered to every handler on the caller's thread before it returns.
void SendJsonMsg(std::uint32_t msgId, const Json::Value& payload);
// Queued on the high-performance centre; after the last handler the recycler frees the data.
void PostHPMsg(std::uint32_t msgId, void* data, Veko::Interface::MsgHandlerI* sender,
               Veko::Utility::Handle<Veko::Interface::MsgRecycleI> recycler);
