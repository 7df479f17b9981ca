#include "options/UserFolder.h"

#if __has_include("sdk/component/UserMgrSvcI.h")
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#define VEKO_HAS_USER_SERVICE 1
#endif

namespace Veko::Platform {

std::wstring LookUpUserDataFolder()
{
#ifdef VEKO_HAS_USER_SERVICE
    const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    return users->GetUserDataPathFor(users->GetUserInfo(), Json::Value());
#else
    return {};
#endif
}

}  // namespace Veko::Platform
