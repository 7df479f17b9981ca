// A container with a registry, an API registry and a shared data tree for the platform
// services' tests, a scratch folder, and a scope that sets an environment variable.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "platform/codec.h"

namespace servicetest {

using componenttest::ContainerGlobalScope;
using componenttest::CountingAPIMgr;
using Veko::Utility::Handle;

// The fake container with a tree: an address holds what was set at it.
class TreeContainer : public componenttest::FakeContainer {
public:
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        std::lock_guard lock(m_treeLock);
        const auto found = m_tree.find(address);
        return found == m_tree.end() ? defaultValue : found->second;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        std::lock_guard lock(m_treeLock);
        m_tree[address] = value;
        return true;
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        return SetJPathValue(address, static_cast<const Json::Value&>(value));
    }

private:
    std::mutex m_treeLock;
    std::map<std::wstring, Json::Value> m_tree;
};

// A container and its API registry, installed as this library's container for the scope.
struct Platform {
    Handle<TreeContainer> container { new TreeContainer };
    Handle<CountingAPIMgr> registry { new CountingAPIMgr(*container) };
    ContainerGlobalScope scope { container.get() };

    Platform() { container->RegisterService(L"Veko.Platform.Service.APIMgr", registry); }
};

// Sets (or unsets, with nullopt) an environment variable; the old value comes back after.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvScope()
    {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vekosvc-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& relative) const { return m_path / relative; }
    static std::wstring Wide(const std::filesystem::path& path) { return platform::Utf8ToWide(path.string()); }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace servicetest
