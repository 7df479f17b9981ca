// The instruction service, "Veko.Platform.Service.InstructSvc": an index from instruction name
// to the provider that runs it, and deferral of a call to the user-interface thread through
// the frame. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/component/InstructProviderI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {

// Posted on the normal centre with a null payload after every reload of the index.
inline constexpr std::uint32_t MsgInstructsReloaded = 10000012;

class InstructSvcI : public virtual ServiceInterfaceI {
public:
    // With "AutoUpdate" = "true" (any case) the provider is indexed at once.
    virtual void RegisterProvider(Utility::Handle<InstructProviderI> provider, const InstructParams& options) = 0;
    // With "AutoUpdate" = "true" the index is rebuilt; otherwise the provider's names stay
    // indexed until the next reload.
    virtual void UnregisterProvider(Utility::Handle<InstructProviderI> provider, const InstructParams& options) = 0;
    virtual void ReloadInstructs(const InstructParams& unused) = 0;
    // A copy of every indexed record, in the index's own order.
    virtual std::shared_ptr<InstructRecords> GetInstructList() = 0;
    virtual Utility::Handle<InstructProviderI> GetInstructProvider(const std::wstring& name) = 0;
    virtual bool HasInstruct(const std::wstring& name) = 0;
    // With an extra object whose "CallLater" is the boolean true, the call is deferred.
    virtual void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) = 0;
    // With "CallLater" = "true" (any case) in the extra map, the call is deferred and null comes back.
    virtual Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) = 0;
    // Runs the deferred call with this id, at most once; the frame calls it on its thread.
    virtual void RunDeferredCall(std::uint32_t id) = 0;
};

}  // namespace Veko::Interface
