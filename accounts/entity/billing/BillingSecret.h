// The billing store's local secret: 16 letters and digits, a setting in the user's registry
// store, made from the system's random source on first use and kept from then on (a store is
// read only with the secret it was written under). The store's file is kept with mode 0600.
// The secret is never logged. Any thread may call; the first use is serialised.
#pragma once

#include <string>

namespace Veko::Account {

// Empty only when no secret could be made or kept.
std::wstring BillingLocalSecret();

}  // namespace Veko::Account
