// The script host's tests: an interpreter and a kernel container for the program, and an
// installation of a test's own whose "Strategy" folder holds the scripts the test writes.
// Module names are the tests' own: the interpreter keeps every module it imported.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include <condition_variable>

#include "PythonTestEnvironment.h"
#include "StrategyTestKit.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyTask.h"
#include "sdk/component/StgyParamSetI.h"
#include "platform/windlg.h"
#include "vekopython/Gil.h"

namespace strategytest {

std::string RunPython(const char* code);

// A test's installation with its script folders ("script" empty, "Strategy" for the scripts),
// a catalogue of script items and the process's manager over it, started by Start. At its end
// the interpreter forgets its folders and the modules it wrote, as a new process would not
// know them.
class ScriptInstallation {
public:
    explicit ScriptInstallation(const std::string& name) : folder(name)
    {
        fs::create_directories(folder.Bin() / "script");
        fs::create_directories(folder.Bin() / "Strategy");
    }
    ~ScriptInstallation()
    {
        Veko::Strategy::ReleaseStrategyManager();
        std::string forget = "import sys\n";
        for (const std::string& module : m_modules) forget += "sys.modules.pop('" + module + "', None)\n";
        for (const char* sub : { "script", "Strategy" })
            forget += "sys.path[:] = [p for p in sys.path if p != r'''" + (folder.Bin() / sub).string() + "''']\n";
        RunPython(forget.c_str());
    }

    void WriteScript(const std::string& module, const std::string& code)
    {
        WriteText(folder.Bin() / "Strategy" / (module + ".py"), code);
        m_modules.push_back(module);
    }
    // The catalogue: each item a script of its own name; `limitMs` the scripts' time limit.
    void WriteCatalogue(std::vector<Json::Value> items, int limitMs = 200, std::vector<Json::Value> builtins = {}) const
    {
        std::vector<Json::Value> groups { CatalogueGroup(L"脚本", std::move(items)) };
        if (!builtins.empty()) groups.push_back(CatalogueGroup(L"内置策略分组", std::move(builtins)));
        Json::Value file = Catalogue(std::move(groups));
        file[L"ScriptTimeLimitMs"] = limitMs;
        folder.WriteCatalogue(file);
    }
    std::shared_ptr<StrategyManager> Start()
    {
        manager = StrategyManager::Instance();
        manager->InitStrategyManager();
        return manager;
    }

    StrategyFolder folder;
    std::shared_ptr<StrategyManager> manager;

private:
    std::vector<std::string> m_modules;
};

// A script item (FileType 1) whose module has the item's name.
inline Json::Value ScriptItem(const std::wstring& name, int index, int type = 0)
{
    return CatalogueItem(name, index, type, 1, name);
}

// The value of a Python expression as UTF-8 text (str() of it), evaluated with the GIL.
inline std::string PythonText(const char* expression)
{
    Veko::Python::GilGuard gil;
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* value = PyRun_String(expression, Py_eval_input, globals, globals);
    Py_DECREF(globals);
    if (!value) {
        PyErr_Print();
        return "<error>";
    }
    PyObject* text = PyObject_Str(value);
    std::string result = PyUnicode_AsUTF8(text);
    Py_DECREF(text);
    Py_DECREF(value);
    return result;
}

// Runs statements at the interpreter's top level (in __main__), with the GIL; the error's
// type name, or empty.
inline std::string RunPython(const char* code)
{
    Veko::Python::GilGuard gil;
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    PyObject* result = PyRun_String(code, Py_file_input, globals, globals);
    if (result) {
        Py_DECREF(result);
        return {};
    }
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    std::string name = type ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "";
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return name;
}

template <class Done>
bool WaitUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(10))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A message for the instance, as the delegate queues it.
inline Veko::Strategy::TMsgParam MessageFor(const std::wstring& stgyId, int type = 10000851)
{
    Veko::Strategy::TMsgParam message;
    message.type = type;
    message.data[L"Stock"][L"VKCode"] = L"rb2705";
    message.option[L"UserData"][L"StrategyID"] = stgyId;
    return message;
}

}  // namespace strategytest
