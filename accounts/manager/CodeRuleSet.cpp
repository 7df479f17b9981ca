#include "manager/CodeRuleSet.h"

#include <map>
#include <regex>
#include <utility>

#include "sdk/core/Lock.h"

namespace Veko::Account {

struct CodeRuleSet::Rules {
    std::map<std::wstring, std::wregex> byName;
};

CodeRuleSet::CodeRuleSet() : m_rules(std::make_unique<Rules>()) {}

CodeRuleSet::~CodeRuleSet() = default;

void CodeRuleSet::SetRule(const std::wstring& name, const std::wstring& pattern)
{
    // Compiled before the lock, so a bad pattern raises with the old rule untouched.
    std::wregex rule(pattern, std::regex_constants::ECMAScript);
    Utility::LockT<Utility::RecMutex> guard(m_lock);
    m_rules->byName[name] = std::move(rule);
}

bool CodeRuleSet::Match(const std::wstring& text, const std::wstring& name)
{
    Utility::LockT<Utility::RecMutex> guard(m_lock);
    const auto found = m_rules->byName.find(name);
    return found != m_rules->byName.end() && std::regex_match(text, found->second);
}

}  // namespace Veko::Account
