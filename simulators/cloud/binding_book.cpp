#include "cloud/binding_book.h"

#include "push/json_text.h"

namespace sim::cloud {

std::optional<std::int64_t> BindingBook::Add(Binding binding)
{
    std::lock_guard guard(m_lock);
    for (const auto& [id, b] : m_bindings)
        if (b.account == binding.account && b.loginType == binding.loginType && b.seatGroup == binding.seatGroup)
            return std::nullopt;
    binding.id = m_next++;
    m_bindings[binding.id] = binding;
    return binding.id;
}

bool BindingBook::Remove(const std::string& userId, std::int64_t id)
{
    std::lock_guard guard(m_lock);
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end() || it->second.userId != userId)
        return false;
    m_bindings.erase(it);
    return true;
}

std::optional<Binding> BindingBook::Find(const std::string& userId, std::int64_t id) const
{
    std::lock_guard guard(m_lock);
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end() || it->second.userId != userId)
        return std::nullopt;
    return it->second;
}

bool BindingBook::Change(const std::string& userId, std::int64_t id, const std::function<void(Binding&)>& change)
{
    std::lock_guard guard(m_lock);
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end() || it->second.userId != userId)
        return false;
    change(it->second);
    return true;
}

std::vector<Binding> BindingBook::Of(const std::string& userId) const
{
    std::lock_guard guard(m_lock);
    std::vector<Binding> found;
    for (const auto& [id, b] : m_bindings)
        if (b.userId == userId)
            found.push_back(b);
    return found;
}

std::vector<Binding> BindingBook::All() const
{
    std::lock_guard guard(m_lock);
    std::vector<Binding> all;
    for (const auto& [id, b] : m_bindings)
        all.push_back(b);
    return all;
}

Json::Value BindingBook::Entry(const Binding& binding)
{
    Json::Value entry(Json::objectValue);
    entry[L"bindID"] = Json::Value(Json::Int64(binding.id));
    entry[L"account"] = FromUtf8(binding.account);
    entry[L"loginType"] = FromUtf8(binding.loginType);
    entry[L"type"] = FromUtf8(binding.type);
    entry[L"seatGroup"] = FromUtf8(binding.seatGroup);
    entry[L"seatGroupName"] = FromUtf8(binding.seatGroupName);
    return entry;
}

Json::Value BindingBook::Record(const Binding& binding)
{
    Json::Value record = Entry(binding);
    record[L"userId"] = FromUtf8(binding.userId);
    record[L"pwdCheck"] = FromUtf8(binding.pwdCheck);
    record[L"modified"] = binding.modified;
    record[L"clientInfo"] = binding.clientInfo;
    return record;
}

}  // namespace sim::cloud
