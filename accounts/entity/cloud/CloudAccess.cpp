/*
 * Looks the cloud service up by name on each call, so one provided later is found, and asks its
 * second binding table only when the first answers with an empty text.
 */
#include "entity/cloud/CloudAccess.h"

#include "sdk/component/ServiceGetter.h"

namespace Veko::Account::CloudOrders {

Utility::Handle<Interface::CloudServiceI> CloudService()
{
    return Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">();
}

std::wstring BindingOfAccount(const Json::Value& accountId)
{
    const auto cloud = CloudService();
    if (!cloud) return {};
    std::wstring binding = cloud->GetBindingIDOfAccount(accountId);
    if (binding.empty()) binding = cloud->GetBindingIDOfAccount2(accountId);
    return binding;
}

}  // namespace Veko::Account::CloudOrders
