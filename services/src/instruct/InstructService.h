// InstructService, "Veko.Platform.Service.InstructSvc": routes each instruction to the provider
// that registered it last, and defers calls to the user-interface thread through the frame.
//
// Threads: any thread may execute and look up; providers run on the calling thread, outside
// the index lock, except GetInstructs while indexing. Three recursive locks: m_providerLock
// (m_providerSet, m_providers), m_indexLock (m_index), m_deferredLock (both deferred stores and
// m_nextCallId). Order: m_providerLock before m_indexLock; m_deferredLock is never held with
// another lock.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Platform {

class InstructService : public Interface::InstructSvcI, public Kernel::ServiceInterface {
public:
    // Reads the translate set from "InstructToTranslate.json" in the configuration folder.
    InstructService();

    void RegisterProvider(Utility::Handle<Interface::InstructProviderI> provider,
                          const Interface::InstructParams& options) override;
    void UnregisterProvider(Utility::Handle<Interface::InstructProviderI> provider,
                            const Interface::InstructParams& options) override;
    void ReloadInstructs(const Interface::InstructParams& unused) override;
    std::shared_ptr<Interface::InstructRecords> GetInstructList() override;
    Utility::Handle<Interface::InstructProviderI> GetInstructProvider(const std::wstring& name) override;
    bool HasInstruct(const std::wstring& name) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
    void RunDeferredCall(std::uint32_t id) override;

private:
    struct IndexEntry {
        Interface::InstructRecord record;
        Utility::Handle<Interface::InstructProviderI> provider;
    };
    struct MapCall {
        std::wstring name;
        Interface::InstructParams params;
        Interface::InstructParams extra;
    };
    struct JsonCall {
        std::wstring name;
        Json::Value params;
        Json::Value extra;
    };

    // Under m_indexLock: the provider's records replace entries of the same names.
    void Index(const Utility::Handle<Interface::InstructProviderI>& provider);
    // Takes the next id under m_deferredLock, stores the call and hands the id to the frame.
    template <class Call, class Store>
    void Defer(Call&& call, Store& store);

    std::set<Utility::Handle<Interface::InstructProviderI>> m_providerSet;
    std::vector<Utility::Handle<Interface::InstructProviderI>> m_providers;
    Utility::RecMutex m_providerLock;

    std::unordered_map<std::wstring, IndexEntry> m_index;
    Utility::RecMutex m_indexLock;

    std::unordered_map<std::uint32_t, MapCall> m_mapCalls;
    std::unordered_map<std::uint32_t, JsonCall> m_jsonCalls;
    std::uint32_t m_nextCallId { 0 };
    Utility::RecMutex m_deferredLock;

    std::unordered_set<std::wstring> m_translateSet;
};

}  // namespace Veko::Platform
