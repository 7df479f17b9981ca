// The content-window service asks its providers in the order of their addresses. Where the
// chart component makes the same types as the test window kit, a page test that wants the kit's
// windows puts the kit's provider behind one in the program's static storage, which lies below
// every object of the heap and of the loaded libraries.
#pragma once

#include <memory>
#include <string>

#include "TestWindowKit.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/core/Handle.h"

namespace framepagestaged {

class KitFirstProvider : public Veko::Interface::ContentWindowProviderI {
public:
    Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> kit;

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override
    {
        return kit ? kit->CreateContentWindow(type, params) : Veko::Utility::Handle<Veko::Interface::ContentWindowI>();
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override
    {
        return kit ? kit->GetContentWindowTypes() : nullptr;
    }
};

// Asks the kit first from now on; false without the content-window service.
inline bool PutKitFirst(Veko::Interface::ContainerI& container, frametest::TestWindowKitI& kit)
{
    static KitFirstProvider first;
    const auto service = Veko::Utility::Handle<Veko::Interface::ContentWindowSvcI>::DynamicCast(
        container.GetService(L"Veko.Platform.Service.ContentWindowSvc"));
    if (!service) return false;
    first.SetNoDelete(true);
    const auto provider = kit.GetProvider();
    service->UnregisterProvider(provider);
    first.kit = provider;
    service->RegisterProvider(Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI>(&first));
    return true;
}

}  // namespace framepagestaged
