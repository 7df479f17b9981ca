#include <utility>

#include "kernel/Container.h"
#include "sdk/core/Lock.h"
#include "sdk/data/JPathWrite.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::Kernel {

using Utility::LockT;
using Utility::RecMutex;

Json::Value Container::GetJPathValue(const std::wstring& address, const Json::Value& defaultValue)
{
    const JPathAddress parsed = ParseJPathAddress(address);
    LockT<RecMutex> lock(m_treeLocks[parsed.tree]);
    return GetJsonByPath(m_trees[parsed.tree], parsed.memberPath, defaultValue);
}

bool Container::SetJPathValue(const std::wstring& address, Json::Value&& value)
{
    const JPathAddress parsed = ParseJPathAddress(address);
    LockT<RecMutex> lock(m_treeLocks[parsed.tree]);
    return SetJPathValueMove(m_trees[parsed.tree], parsed.memberPath, std::move(value), Json::Value::null);
}

bool Container::SetJPathValue(const std::wstring& address, const Json::Value& value)
{
    const JPathAddress parsed = ParseJPathAddress(address);
    LockT<RecMutex> lock(m_treeLocks[parsed.tree]);
    return SetJPathValueCopy(m_trees[parsed.tree], parsed.memberPath, value, Json::Value::null);
}

}  // namespace Veko::Kernel
