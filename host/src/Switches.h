// The command-line switch table: one member per argument, the program path included.
// "name=value" (split at "=" with quotes honoured) is the text value; anything else is its
// own name with the value true, so "--NoLogin=1" is not the switch "--NoLogin" and "--List="
// is the boolean switch "--List=". A later argument replaces an earlier one of the same name.
//
// Threads: every read and write holds the application lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/Exception.h"
#include "sdk/json/value.h"

namespace Veko {

// Raised when two switches contradict each other ("--TestPanel" with "--NoTestPanel").
VEKO_DECLARE_EXCEPTION(ParamConflictException, Utility::Exception);

namespace Host {

class SwitchTable {
public:
    void Fill(const std::vector<std::wstring>& arguments);

    // On only as the boolean true.
    bool IsOn(const std::wstring& name) const;
    // The text value, or the default when the switch is absent or not a text.
    std::wstring Text(const std::wstring& name, const std::wstring& defaultValue) const;
    // "--TestPanel" and "--NoTestPanel" count when present, whatever their value; otherwise
    // the debugger decides. Raises ParamConflictException when both are present.
    bool WantsTestPanel(bool debuggerPresent) const;

private:
    bool Has(const std::wstring& name) const;

    Json::Value m_table { Json::objectValue };
    mutable std::recursive_mutex m_lock;
};

}  // namespace Host
}  // namespace Veko
