// Whether an order record can still be cancelled, from its status "156" or, without one, its
// cancellable flag "7024".
#pragma once

#include "sdk/json/value.h"

namespace Veko::Account {

// False for statuses that end an order: "3", "4", "5" and the failed "e" and "E"; true for any
// other status, an empty one included. Without a status: "7024" beginning with "1". False for
// anything that is not an object.
bool IsOrderCancellable(const Json::Value& order);

}  // namespace Veko::Account
