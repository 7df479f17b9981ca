// The login component's service, "Veko.Platform.Service.LoginUI". The slot order is shared by
// every library: never reorder; the login's further operations follow in its own order.
#pragma once

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class LoginI : public virtual ServiceInterfaceI {
public:
    // Runs the quote login dialog modally on the main thread, then waits until the second
    // component list has loaded; true when the user logged in.
    virtual bool ShowLoginDialog(const Json::Value& parameters) = 0;
};

}  // namespace Veko::Interface
