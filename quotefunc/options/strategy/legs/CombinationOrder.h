// The combination order of a strategy's legs: the kind-7 request record and the JSON body that
// the public trade add-in ("Veko.Platform.Service.VKTAddinPublic") takes, and the road that
// hands them over after the trade login tool's check. Quantities travel per copy; the copies
// go separately in "CombinationVolume". The user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "options/strategy/legs/OrderLeg.h"
#include "sdk/component/VKTI.h"
#include "sdk/json/value.h"

namespace zrfunc::stgy {

inline constexpr const wchar_t* PublicAddinName = L"Veko.Platform.Service.VKTAddinPublic";
inline constexpr const wchar_t* DefaultCombinationName = L"自定义策略";

struct CombinationRequest {
    Veko::Interface::VKTFunctionRecord record;
    Json::Value body;
};

// False when no leg has a market (nothing to order).
bool BuildCombinationRequest(const std::vector<OrderLeg>& legs, int copies, const std::wstring& name,
                             CombinationRequest& out);

// Sends nothing without a leg to order, the add-in, the login tool or its yes.
void PlaceCombinationOrder(const std::vector<OrderLeg>& legs, int copies, const std::wstring& name);

}  // namespace zrfunc::stgy
