// The trade login tool, "Veko.TradeTool.LoginTool", found in the API registry (GetAPIMgr) under
// that name as it stands (not under the service prefix). Provided outside the terminal; callers
// skip their call when it is missing. The slot order is shared by every library: extend only at
// the end, never reorder.
#pragma once

#include <functional>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

inline constexpr const wchar_t* VKTLoginToolName = L"Veko.TradeTool.LoginTool";

class VKTLoginToolI : public virtual ServiceInterfaceI {
public:
    virtual void Reserved0() = 0;
    // Whether every instrument can be traded now by a logged-in account. Callers pass two zeros.
    virtual bool CheckLogin(const std::vector<STKPTR>& instruments, int flags, int options) = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    // Asks the user to log in for those of the instruments that no account trades yet.
    // Callers pass 0 as `flags`.
    virtual void RequestLogin(const std::vector<STKPTR>& instruments, int flags) = 0;
    // RequestLogin, then `then` on the UI thread once the user logged in (never when the login
    // is given up or another request replaces this one): a click that needed the login goes on
    // to what it asked for. A tool without it only asks for the login.
    virtual void RequestLoginThen(const std::vector<STKPTR>& instruments, int flags, std::function<void()> then)
    {
        (void)then;
        RequestLogin(instruments, flags);
    }
};

}  // namespace Veko::Interface
