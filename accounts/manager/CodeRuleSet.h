// CodeRuleSet: named regular expressions (ECMAScript grammar, wide characters). The stock
// account decides with them, one rule "ExchangeCodeRule_" + exchange code each, which exchange
// a security code belongs to: the rule must match the whole code.
//
// Threads: any thread; m_lock (recursive) guards the map for each whole operation.
#pragma once

#include <memory>
#include <string>

#include "sdk/core/RecMutex.h"

namespace Veko::Account {

class CodeRuleSet {
public:
    CodeRuleSet();
    ~CodeRuleSet();
    CodeRuleSet(const CodeRuleSet&) = delete;
    CodeRuleSet& operator=(const CodeRuleSet&) = delete;

    // Compiles the pattern and files it under the name. An invalid pattern raises
    // std::regex_error and leaves the rule of that name as it was.
    void SetRule(const std::wstring& name, const std::wstring& pattern);
    // False when no rule has the name; else whether the rule matches the whole text.
    bool Match(const std::wstring& text, const std::wstring& name);

private:
    // The compiled rules by name; <regex> stays out of this header.
    struct Rules;

    Utility::RecMutex m_lock;
    std::unique_ptr<Rules> m_rules;
};

}  // namespace Veko::Account
