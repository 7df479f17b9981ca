// The trade login service, "Veko.Platform.Service.TradeLogin": the trade add-ins' login window
// and their record of which instruments a logged-in account can trade. Provided outside the
// terminal; nothing here registers it, and callers skip what needs it when it is missing. The
// slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

class LoginUIInterface : public virtual ServiceInterfaceI {
public:
    // Opens the trade login at the screen point; options such as {"Relogin": "false",
    // "DisableMinimize": "true"}.
    virtual void ShowTradeLogin(int x, int y, const Json::Value& options) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    // True when a logged-in account can trade every one of the instruments. Callers pass 0, 0.
    virtual bool IsTradeLoggedIn(const std::vector<STKPTR>& instruments, int reserved1, int reserved2) = 0;
};

}  // namespace Veko::Interface
