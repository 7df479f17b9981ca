#include "common/hooks.h"

#include <algorithm>

namespace sim {

bool Matches(const ScenarioRule& rule, const RequestInfo& request)
{
    if (!rule.server.empty() && rule.server != request.server)
        return false;
    if (rule.connection >= 0 && rule.connection != request.connection)
        return false;
    if (rule.packetType >= 0 && rule.packetType != request.type)
        return false;
    for (const auto& [number, value] : rule.fields) {
        if (!request.fields)
            return false;
        const auto all = request.fields->GetAll(number);
        if (std::find(all.begin(), all.end(), value) == all.end())
            return false;
    }
    return true;
}

int ScenarioHooks::Add(ScenarioRule rule)
{
    std::lock_guard guard(m_lock);
    m_rules.emplace_back(m_nextId, std::move(rule));
    return m_nextId++;
}

bool ScenarioHooks::Remove(int id)
{
    std::lock_guard guard(m_lock);
    const auto it = std::find_if(m_rules.begin(), m_rules.end(), [id](const auto& r) { return r.first == id; });
    if (it == m_rules.end())
        return false;
    m_rules.erase(it);
    return true;
}

void ScenarioHooks::Clear()
{
    std::lock_guard guard(m_lock);
    m_rules.clear();
}

std::optional<ScenarioRule> ScenarioHooks::Take(const RequestInfo& request)
{
    std::lock_guard guard(m_lock);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (!Matches(it->second, request))
            continue;
        ScenarioRule rule = it->second;
        if (it->second.times > 0 && --it->second.times == 0)
            m_rules.erase(it);
        return rule;
    }
    return std::nullopt;
}

}  // namespace sim
