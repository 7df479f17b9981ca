// The id of a broker account: a JSON object whose "Type" is the text "EAccountID", made from a
// UUID at creation ("Generator" "UUID") and from the login answer's key elements after login
// ("Generator" "KeyElements", with "67", "249" and "879").
#pragma once

#include "sdk/json/value.h"

namespace Veko::Account {

// Also called IsEntityAccountID by the manager's callers.
bool IsEAccountID(const Json::Value& id);

}  // namespace Veko::Account
