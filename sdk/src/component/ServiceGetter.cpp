#include "sdk/component/ServiceGetter.h"

Veko::Utility::Handle<Veko::Interface::APIMgrI> GetAPIMgr()
{
    using Veko::Interface::APIMgrI;
    static Veko::Kernel::ServiceCache<APIMgrI> cache;
    static const std::wstring name = std::wstring(Veko::Kernel::ServiceNamePrefix) + L"APIMgr";
    const auto container = GetContainer();
    if (!container) return {};
    return Veko::Kernel::KeepWhileRunning(cache, *container, [&] {
        return Veko::Utility::Handle<APIMgrI>::DynamicCast(container->GetService(name));
    });
}
