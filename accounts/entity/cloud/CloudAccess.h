// How a broker account reaches the cloud service: the service itself (empty while no component
// provides it) and the account's binding to the cloud account.
#pragma once

#include <string>

#include "sdk/component/CloudServiceI.h"
#include "sdk/core/Handle.h"

namespace Veko::Account::CloudOrders {

Utility::Handle<Interface::CloudServiceI> CloudService();
// The binding of the first table, else of the second; empty without one or without the service.
std::wstring BindingOfAccount(const Json::Value& accountId);

}  // namespace Veko::Account::CloudOrders
