#include "instruct/InstructService.h"

#include <algorithm>
#include <optional>

#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/core/Lock.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/MapText.h"

namespace Veko::Platform {

using Interface::InstructParams;
using Interface::InstructProviderI;
using Interface::InstructRecords;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

namespace {

constexpr const wchar_t* CallLaterKey = L"CallLater";

std::unordered_set<std::wstring> ReadTranslateSet()
{
    // "..\cfg" of the program folder, never of the current folder.
    const Json::Value root =
        Utility::ReadJsonFile(platform::JoinPath(GetCfgFolder(), L"InstructToTranslate.json"), {});
    std::unordered_set<std::wstring> names;
    if (!root.isObject()) return names;
    const Json::Value& list = root[L"InstructsToTranslate"];
    if (!list.isArray()) return names;
    for (const Json::Value& element : list)
        if (element.isString()) names.insert(element.asString());
    return names;
}

bool WantsCallLater(const Json::Value& extra)
{
    if (!extra.isObject()) return false;
    const Json::Value& flag = extra[CallLaterKey];
    return flag.isBool() && flag.asBool();
}

}  // namespace

InstructService::InstructService()
    : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1), m_translateSet(ReadTranslateSet())
{
}

void InstructService::RegisterProvider(Handle<InstructProviderI> provider, const InstructParams& options)
{
    LockT<RecMutex> lock(m_providerLock);
    if (m_providerSet.insert(provider).second) m_providers.push_back(provider);
    if (!GetMapBool(options, L"AutoUpdate")) return;
    LockT<RecMutex> indexLock(m_indexLock);
    Index(provider);
}

void InstructService::UnregisterProvider(Handle<InstructProviderI> provider, const InstructParams& options)
{
    LockT<RecMutex> lock(m_providerLock);
    m_providerSet.erase(provider);
    std::erase(m_providers, provider);
    if (GetMapBool(options, L"AutoUpdate")) ReloadInstructs({});
}

void InstructService::ReloadInstructs(const InstructParams&)
{
    LockT<RecMutex> lock(m_providerLock);
    LockT<RecMutex> indexLock(m_indexLock);
    m_index.clear();
    for (const auto& provider : m_providers) Index(provider);
    PostJsonMsg(Interface::MsgInstructsReloaded, Json::Value());
}

void InstructService::Index(const Handle<InstructProviderI>& provider)
{
    const auto records = provider->GetInstructs({});
    if (!records) return;
    for (const auto& record : *records) {
        const auto name = record.find(L"Instruct");
        m_index[name == record.end() ? std::wstring() : name->second] = { record, provider };
    }
}

std::shared_ptr<InstructRecords> InstructService::GetInstructList()
{
    auto list = std::make_shared<InstructRecords>();
    LockT<RecMutex> lock(m_indexLock);
    list->reserve(m_index.size());
    for (const auto& entry : m_index) list->push_back(entry.second.record);
    return list;
}

Handle<InstructProviderI> InstructService::GetInstructProvider(const std::wstring& name)
{
    LockT<RecMutex> lock(m_indexLock);
    const auto found = m_index.find(name);
    return found == m_index.end() ? Handle<InstructProviderI>() : found->second.provider;
}

bool InstructService::HasInstruct(const std::wstring& name) { return static_cast<bool>(GetInstructProvider(name)); }

template <class Call, class Store>
void InstructService::Defer(Call&& call, Store& store)
{
    std::uint32_t id = 0;
    {
        LockT<RecMutex> lock(m_deferredLock);
        id = m_nextCallId++;
        store.emplace(id, std::forward<Call>(call));
    }
    // Without the frame the call stays stored and never runs.
    if (const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">()) frame->PostDeferredCall(id);
}

Json::Value InstructService::Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra)
{
    if (GetMapBool(extra, CallLaterKey)) {
        InstructParams laterExtra = extra;
        laterExtra.erase(CallLaterKey);
        Defer(MapCall { name, params, std::move(laterExtra) }, m_mapCalls);
        return {};
    }
    const auto provider = GetInstructProvider(name);
    if (!provider) return {};
    if (m_translateSet.count(name)) {
        Json::Value jsonExtra = WStringMapToJson(extra);
        provider->ExecuteJson(name, WStringMapToJson(params), jsonExtra);
        return {};
    }
    return provider->Execute(name, params, extra);
}

void InstructService::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra)
{
    if (WantsCallLater(extra)) {
        Json::Value laterExtra = extra;
        laterExtra.removeMember(CallLaterKey);
        Defer(JsonCall { name, params, std::move(laterExtra) }, m_jsonCalls);
        return;
    }
    if (const auto provider = GetInstructProvider(name)) provider->ExecuteJson(name, params, extra);
}

void InstructService::RunDeferredCall(std::uint32_t id)
{
    std::optional<MapCall> mapCall;
    {
        LockT<RecMutex> lock(m_deferredLock);
        if (const auto found = m_mapCalls.find(id); found != m_mapCalls.end()) {
            mapCall = std::move(found->second);
            m_mapCalls.erase(found);
        }
    }
    if (mapCall) {
        if (const auto provider = GetInstructProvider(mapCall->name))
            provider->Execute(mapCall->name, mapCall->params, mapCall->extra);
    }

    std::optional<JsonCall> jsonCall;
    {
        LockT<RecMutex> lock(m_deferredLock);
        if (const auto found = m_jsonCalls.find(id); found != m_jsonCalls.end()) {
            jsonCall = std::move(found->second);
            m_jsonCalls.erase(found);
        }
    }
    if (jsonCall) {
        if (const auto provider = GetInstructProvider(jsonCall->name))
            provider->ExecuteJson(jsonCall->name, jsonCall->params, jsonCall->extra);
    }
}

}  // namespace Veko::Platform
