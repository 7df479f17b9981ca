// The server functions the re-initialisation runs through a market's quote session.
#pragma once

#include <string>

#include "sdk/component/SessionI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko {

using SessionHandle = Utility::Handle<Interface::SessionI>;

// {"Sync": true}: the call returns once the server has answered.
Json::Value SyncOptions();

// Runs the named function; true only when the session reports success.
bool CallSessionFunction(Interface::SessionI& session, const std::wstring& name, const Json::Value& params,
                         const Json::Value& options);

// [{"MarketID": marketId}], the parameters of the base-data functions.
Json::Value MarketParams(int marketId);

}  // namespace Veko
