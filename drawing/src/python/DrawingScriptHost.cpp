// The manager's drawing scripts: the search path, the folder scan, each module's import and init,
// reloads and unloads. Python's headers come first, so this file compiles alone.
#include <boost/python.hpp>

#include <filesystem>
#include <set>
#include <system_error>

#include "drawing/manager/LineKitMgr.h"
#include "drawing/python/LineKitModule.h"
#include "platform/codec.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyObjects.h"
#include "vekopython/ScriptWatchdog.h"
#include "vekopython/SysPath.h"

namespace Veko::LineKit {

namespace {

// What the folder pattern "*.py?" takes: .py and one more character or none (.pyc, .pyw, .pyd).
bool IsScriptFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return extension.size() >= 3 && extension.size() <= 4 && extension.compare(0, 3, ".py") == 0;
}

}  // namespace

bool LineKitMgr::LoadScripts()
{
    if (!Python::InterpreterRuns()) return false;
    Python::GilGuard gil;
    UnloadScripts();
    const std::string program = GetProgramFolderAnsi();
    // Appended: modules of the shared folder win over drawing scripts of the same name.
    Python::AddSysPath(program + "/script");
    Python::AddSysPath(program + "/script/LineKit");
    return ImportScriptFolder(platform::Utf8ToWide(program + "/script/LineKit"));
}

bool LineKitMgr::ImportScriptFolder(const std::wstring& folder)
{
    if (!Python::InterpreterRuns()) return false;
    std::error_code failed;
    std::filesystem::directory_iterator listing(std::filesystem::path(folder), failed);
    if (failed) return false;
    Python::GilGuard gil;
    Python::InvalidateImportCaches();
    std::set<std::string> seen;
    for (const std::filesystem::directory_entry& entry : listing) {
        if (!entry.is_regular_file(failed) || !IsScriptFile(entry.path())) continue;
        const std::string name = platform::WideToUtf8(entry.path().stem().wstring());
        if (!seen.insert(name).second) continue;
        if (auto module = ImportScriptModule(name)) m_scriptModules.push_back(std::move(module));
    }
    return true;
}

std::shared_ptr<Python::pymodule> LineKitMgr::ImportScriptModule(const std::string& name)
{
    if (!Python::InterpreterRuns()) return nullptr;
    Python::GilGuard gil;
    // A script that never returns from its code or its init would hold the start for ever.
    Python::ScriptCallGuard guard(m_scriptTimeLimitMs);
    auto module = std::make_shared<Python::pymodule>(name);
    if (!module->IsLoaded()) return nullptr;
    try {
        return module->CallInit().ToInt() != 0 ? module : nullptr;
    } catch (const boost::python::error_already_set&) {
        Python::ReportPythonError();
        return nullptr;
    }
}

void LineKitMgr::UnloadScripts()
{
    if (m_scriptModules.empty()) return;
    Python::GilGuard gil;
    m_scriptModules.clear();
}

void LineKitMgr::ReloadScripts()
{
    if (!Python::InterpreterRuns()) return;
    Python::GilGuard gil;
    for (const auto& module : m_scriptModules) module->Reload();
}

}  // namespace Veko::LineKit
