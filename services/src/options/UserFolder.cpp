#include "options/UserFolder.h"

#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"

namespace Veko::Platform {

std::wstring LookUpUserDataFolder()
{
    const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    return users->GetUserDataPathFor(users->GetUserInfo(), Json::Value());
}

}  // namespace Veko::Platform
