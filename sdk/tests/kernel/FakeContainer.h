// A container that records which slot each call reached, for tests of the SDK's kernel access.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace kerneltest {

using Veko::Utility::Handle;
using Veko::Utility::Shared;

class FakeContainer : public Veko::Interface::ContainerI, public Veko::Interface::MsgRecycleI {
public:
    std::vector<std::string> calls;
    std::map<std::wstring, Json::Value> tree;

    void Start() override { calls.push_back("Start"); }
    void Stop() override { calls.push_back("Stop"); }
    void LoadComponentList(const std::wstring&, LoadCallback) override { calls.push_back("LoadComponentList"); }
    std::int32_t AddString(std::wstring&& text) override
    {
        calls.push_back("AddString(take)");
        std::wstring taken = std::move(text);
        return 1;
    }
    std::int32_t AddString(const std::wstring&) override
    {
        calls.push_back("AddString(copy)");
        return 2;
    }
    void RemoveString(std::int32_t) override { calls.push_back("RemoveString"); }
    std::wstring GetString(std::int32_t) override { return {}; }
    std::int32_t GetServiceNameId(const std::wstring&) override { return 0; }
    std::wstring TakeString(std::int32_t) override { return {}; }
    std::int32_t RegisterService(std::wstring&& name, Handle<Shared>) override
    {
        calls.push_back("RegisterService(take)");
        std::wstring taken = std::move(name);
        return 1;
    }
    std::int32_t RegisterService(const std::wstring&, Handle<Shared>) override
    {
        calls.push_back("RegisterService(copy)");
        return 2;
    }
    void UnregisterService(const std::wstring&) override {}
    Handle<Shared> GetService(const std::wstring&) override { return {}; }
    std::wstring GetServiceName(Handle<Shared>) override { return {}; }
    Handle<Shared> TakeService(const std::wstring&) override { return {}; }
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        const auto it = tree.find(address);
        return it == tree.end() ? defaultValue : it->second;
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        calls.push_back("SetJPathValue(take)");
        tree[address] = std::move(value);
        return true;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        calls.push_back("SetJPathValue(copy)");
        tree[address] = value;
        return true;
    }
    bool IsRunning() override { return true; }
    Handle<Shared> GetServiceAlias(const std::wstring& name) override { return GetService(name); }
    bool LoadComponent(const std::wstring&) override { return false; }
    bool UnloadComponent(const std::wstring&) override { return false; }
    std::vector<Json::Value> GetComponentConfigs() override { return {}; }
    bool IsReady() override { return true; }
    void SetProgressWindow(HWND) override {}

    void Recycle(std::uint32_t, void*) override { calls.push_back("Recycle"); }
};

}  // namespace kerneltest
