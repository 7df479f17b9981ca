// "Veko.Platform.Service.UserMgrSvc": where the client keeps per-user files. Callable from
// any thread; the arguments marked "not read" are kept for the callers' sake.
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// The slot order is shared by every library: never reorder.
class UserMgrSvcI : public virtual ServiceInterfaceI {
public:
    // <data folder>/<product>/SysUserPath/<broker>/<program>, made when missing; empty without
    // the system information service.
    virtual std::wstring GetSysUserPath() = 0;
    // The user data path; neither argument is read.
    virtual std::wstring GetUserDataPathFor(const Json::Value& userInfo = Json::Value(),
                                            const Json::Value& option = Json::Value()) = 0;
    virtual std::wstring GetUserDataPath() = 0;
    // <data folder>/TradeUserPath; empty on failure. The argument is not read.
    virtual std::wstring GetTradeUserPath(const Json::Value& option = Json::Value()) = 0;
    // Always false: nothing sets a user id. The argument is not read.
    virtual bool IsUserSet(const Json::Value& option = Json::Value()) = 0;
    // {"Type": "UserInfo", "Identity": program name, "Name": "TestName", "UserId": ""}.
    virtual Json::Value GetUserInfo(const Json::Value& option = Json::Value()) = 0;
    // Copies the user data folder to `path`, then uses it, re-points "UserDir.lnk" and writes
    // "userpath.ini"; nothing changes when the copy cannot be made.
    virtual void SetUserDataPath(const std::wstring& path) = 0;
};

}  // namespace Veko::Interface
