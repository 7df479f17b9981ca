// A container with a real service registry and a shared data tree kept in a map.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "sdk/json/value.h"

namespace datatest {

class TreeContainer : public componenttest::FakeContainer {
public:
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        std::lock_guard guard(m_treeLock);
        // A lookup with find adds nothing to the tree, so asking for an unknown address leaves no
        // empty entry behind.
        const auto found = m_tree.find(address);
        return found == m_tree.end() ? defaultValue : found->second;
    }
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        // Only forwards, and takes no lock itself: the other overload locks m_treeLock, and a
        // std::mutex must not be locked twice by one thread. The value is copied, not moved.
        return SetJPathValue(address, static_cast<const Json::Value&>(value));
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        std::lock_guard guard(m_treeLock);
        m_tree[address] = value;
        return true;
    }

private:
    std::mutex m_treeLock;
    std::map<std::wstring, Json::Value> m_tree;
};

}  // namespace datatest
