// The ids the accounts make for what they create (broker and virtual accounts, trade actions):
// {"Type": type, "Generator": "UUID", "Identity": a new lower-case GUID text}.
#pragma once

#include "sdk/json/value.h"

namespace Veko::Account {

Json::Value NewUuidID(const wchar_t* type);

}  // namespace Veko::Account
