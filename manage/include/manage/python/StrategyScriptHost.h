// StrategyScriptHost: the strategy manager's Python side. Made when the manager starts (with
// an interpreter running), it puts the script folders, the program folder's "script" then
// "Strategy", on the search path and makes the module "StrategyManage" once per process; it
// then loads script modules by name (import, reload, init) and keeps the ones whose init
// succeeded.
//
// Threads: loads on the threads that create instances; m_lock guards only the table, never
// held while calling into Python. The table is cleared (and the host freed) with the GIL held.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Veko::Python {
class pymodule;
}

namespace Veko::Strategy {

// The script folders on sys.path (and no compiled caches written beside the scripts), then the
// module; true, whatever failed (failures are reported).
bool AddStrategyScriptPaths(const std::wstring& programFolder);

// Imports (reporting a failure in a message box), reloads and runs init; the module when init
// answered a non-zero integer or True.
std::shared_ptr<Python::pymodule> LoadScriptModule(const std::string& name, std::uint32_t limitMs);

class StrategyScriptHost {
public:
    StrategyScriptHost(const std::wstring& programFolder, std::uint32_t limitMs);
    ~StrategyScriptHost();
    StrategyScriptHost(const StrategyScriptHost&) = delete;
    StrategyScriptHost& operator=(const StrategyScriptHost&) = delete;

    // Keeps the module under its name (replacing) when it loaded; false and the table as it was
    // otherwise.
    bool LoadStrategyScript(const std::wstring& moduleName);
    // Lets every module go; the caller holds the GIL.
    void Clear();
    std::size_t ModuleCount();

private:
    const std::uint32_t m_limitMs;
    std::mutex m_lock;
    std::map<std::wstring, std::shared_ptr<Python::pymodule>> m_modules;
};

}  // namespace Veko::Strategy
