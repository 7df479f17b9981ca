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
    // Logs the quote session in with the request (normally a server record), completed from
    // the shared data tree and the settings; the session reports back through its states.
    virtual void StartQuoteLogin(const Json::Value& request) = 0;
    // Offline browsing: runs the post-login work without a session. The argument is not read.
    virtual void RestartLoginThread(const Json::Value& unused) = 0;
    // Stops the login work and takes the quote session down. The argument is not read.
    virtual void QuoteLogout(const Json::Value& unused) = 0;
};

}  // namespace Veko::Interface
