#include <boost/python.hpp>

#include "manage/python/StrategyScriptHost.h"

#include "manage/python/StrategyManageModule.h"
#include "platform/codec.h"
#include "platform/windlg.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyObjects.h"
#include "vekopython/ScriptWatchdog.h"
#include "vekopython/SysPath.h"

namespace Veko::Strategy {

namespace {

constexpr const wchar_t* LoadFailedText = L"载入策略脚本失败: \r\n \r\n";

}  // namespace

bool AddStrategyScriptPaths(const std::wstring& programFolder)
{
    Python::GilGuard gil;
    // The program folder is no place for compiled caches: it may be read-only, and one
    // installation may serve several running programs.
    PySys_SetObject("dont_write_bytecode", Py_True);
    const std::string folder = platform::WideToUtf8(programFolder);
    Python::AddSysPath(folder + "/script");
    Python::AddSysPath(folder + "/Strategy");
    EnsureStrategyManageModule();
    return true;
}

std::shared_ptr<Python::pymodule> LoadScriptModule(const std::string& name, std::uint32_t limitMs)
{
    Python::GilGuard gil;
    Python::InvalidateImportCaches();
    PyObject* imported = PyImport_ImportModule(name.c_str());
    if (!imported) {
        const std::string text = Python::GetPythonErrorText();
        if (!text.empty()) {
            MessageBoxW(nullptr, (LoadFailedText + platform::Utf8ToWide(text)).c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK);
            return nullptr;
        }
    }
    Py_XDECREF(imported);
    auto module = std::make_shared<Python::pymodule>(name);
    // An edited script takes effect when the same name is loaded again.
    module->Reload();
    if (!module->HasAttr("init")) return nullptr;
    try {
        Python::ScriptCallGuard guard(limitMs);
        if (module->CallInit().ToInt() == 0) return nullptr;
    } catch (const boost::python::error_already_set&) {
        Python::ReportPythonError();
        return nullptr;
    }
    return module;
}

StrategyScriptHost::StrategyScriptHost(const std::wstring& programFolder, std::uint32_t limitMs) : m_limitMs(limitMs)
{
    AddStrategyScriptPaths(programFolder);
}

StrategyScriptHost::~StrategyScriptHost()
{
    Python::GilGuard gil;
    Clear();
}

bool StrategyScriptHost::LoadStrategyScript(const std::wstring& moduleName)
{
    std::shared_ptr<Python::pymodule> module = LoadScriptModule(platform::WideToUtf8(moduleName), m_limitMs);
    if (!module) return false;
    std::shared_ptr<Python::pymodule> replaced;
    {
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_modules[moduleName], std::move(module));
    }
    // The replaced module's reference goes here, outside the lock, with the GIL.
    Python::GilGuard gil;
    replaced.reset();
    return true;
}

void StrategyScriptHost::Clear()
{
    std::map<std::wstring, std::shared_ptr<Python::pymodule>> modules;
    {
        std::lock_guard lock(m_lock);
        modules.swap(m_modules);
    }
}

std::size_t StrategyScriptHost::ModuleCount()
{
    std::lock_guard lock(m_lock);
    return m_modules.size();
}

}  // namespace Veko::Strategy
