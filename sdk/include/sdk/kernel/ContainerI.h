// The container interface that every component receives when it is created.
//
// The slot order is part of the contract between the host and every library: never reorder.
// Where an operation comes twice, the form taking an rvalue takes the caller's text or value
// over, the other copies it. Calls run on the caller's thread; the registry, string table and
// data-tree operations may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class ContainerI : public virtual Utility::Shared {
public:
    // Called with 0 between components so that the caller's window stays responsive.
    using LoadCallback = void (*)(std::int32_t);

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void LoadComponentList(const std::wstring& listFile, LoadCallback callback) = 0;

    virtual std::int32_t AddString(std::wstring&& text) = 0;
    virtual std::int32_t AddString(const std::wstring& text) = 0;
    virtual void RemoveString(std::int32_t id) = 0;
    virtual std::wstring GetString(std::int32_t id) = 0;
    virtual std::int32_t GetServiceNameId(const std::wstring& name) = 0;
    virtual std::wstring TakeString(std::int32_t id) = 0;

    // The name's text is taken over only when the name is new.
    virtual std::int32_t RegisterService(std::wstring&& name, Utility::Handle<Utility::Shared> service) = 0;
    virtual std::int32_t RegisterService(const std::wstring& name, Utility::Handle<Utility::Shared> service) = 0;
    virtual void UnregisterService(const std::wstring& name) = 0;
    virtual Utility::Handle<Utility::Shared> GetService(const std::wstring& name) = 0;
    virtual std::wstring GetServiceName(Utility::Handle<Utility::Shared> service) = 0;
    virtual Utility::Handle<Utility::Shared> TakeService(const std::wstring& name) = 0;

    virtual Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) = 0;
    // The value is taken over only when the write succeeds.
    virtual bool SetJPathValue(const std::wstring& address, Json::Value&& value) = 0;
    virtual bool SetJPathValue(const std::wstring& address, const Json::Value& value) = 0;

    virtual bool IsRunning() = 0;
    virtual Utility::Handle<Utility::Shared> GetServiceAlias(const std::wstring& name) = 0;
    virtual bool LoadComponent(const std::wstring& folderName) = 0;
    virtual bool UnloadComponent(const std::wstring& folderName) = 0;
    virtual std::vector<Json::Value> GetComponentConfigs() = 0;
    virtual bool IsReady() = 0;
    virtual void SetProgressWindow(HWND window) = 0;
};

}  // namespace Veko::Interface
