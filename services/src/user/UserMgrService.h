// Where the client keeps per-user files: the user data folder (from "userpath.ini", else the
// system user path), the trade folder, the current user's description, and the "UserDir.lnk"
// link in the program folder that points at the user data folder.
//
// Construction runs on the thread that starts the platform services; every other call on its
// caller's thread. m_lock guards m_userDataPath, and SetUserDataPath holds it for its whole
// run so that two moves never interleave. The other calls read files and services only.
#pragma once

#include <map>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class UserMgrService : public Kernel::ServiceInterface, public Interface::UserMgrSvcI {
public:
    UserMgrService();

    std::wstring GetSysUserPath() override;
    std::wstring GetUserDataPathFor(const Json::Value& userInfo, const Json::Value& option) override;
    std::wstring GetUserDataPath() override;
    std::wstring GetTradeUserPath(const Json::Value& option) override;
    bool IsUserSet(const Json::Value& option) override;
    Json::Value GetUserInfo(const Json::Value& option) override;
    void SetUserDataPath(const std::wstring& path) override;

    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    Utility::RecMutex m_lock;
    std::wstring m_userDataPath;
    const std::wstring m_userId;  // nothing sets it
};

}  // namespace Veko::Platform
