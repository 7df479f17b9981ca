// What the neighbouring test library exports: objects made with its own copy of the SDK.
#pragma once

#include <cstdint>

#include "sdk/core/Shared.h"

#define NEIGHBOUR_EXPORT extern "C" __attribute__((visibility("default")))

// The message a neighbour filter lists and lets pass.
inline constexpr std::uint32_t NeighbourMsgId = 424242;

// A service "Veko.Platform.Service.Neighbour", version 1, unreferenced.
using MakeNeighbourServiceFn = Veko::Utility::Shared* (*)();
// A message filter listing NeighbourMsgId on the normal centre and passing it, unreferenced.
using MakeNeighbourFilterFn = Veko::Utility::Shared* (*)();
