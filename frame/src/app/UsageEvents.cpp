#include "frame/app/UsageEvents.h"

#include "sdk/component/ServiceGetter.h"

Veko::Utility::Handle<Veko::Interface::UserBehaviorSvcI> UserBehaviour()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">();
}

void CountUsageEvent(std::int32_t id)
{
    if (const auto behaviour = UserBehaviour()) behaviour->CountEvent(id);
}
