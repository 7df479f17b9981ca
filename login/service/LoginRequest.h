// The quote login request as the session takes it: the caller's request (normally a server
// record) completed with the account from the shared data tree, the product from the product
// tree, the retry count from "Server.ini" and the proxy from "ProxyCfg.json".
//
// The account's three members are filled only when the request lacks them; the others are
// always written. Any thread.
#pragma once

#include "sdk/json/value.h"

namespace Veko::Login {

Json::Value CompleteLoginRequest(const Json::Value& request);

// {"EnableProxy", "ProxyServer": {"Type", "Address", "Port", "Auth", "Username", "Password"}}
// from the proxy settings object; a missing object or member, or one of another kind, gives
// the default.
Json::Value ProxyRequestMembers(const Json::Value& proxyCfg);

}  // namespace Veko::Login
