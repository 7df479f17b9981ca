// What the drawing scripts' tests share: the drawing types' stage (the charts' own transform, the
// manager started with the interpreter of the program running), a script folder of the test's own
// on the search path, Python run in the interpreter, and the module "LineKit" made.
#pragma once

#include <boost/python.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "entity/EntityFixture.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/python/LineKitModule.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/SysPath.h"

namespace scripttest {

using namespace entitytest;
namespace bp = boost::python;
namespace fs = std::filesystem;

class ScriptTest : public EntityTest {
protected:
    ScriptTest()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("linekit-scripts-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        Veko::Python::GilGuard gil;
        EnsureLineKitModule();
        Veko::Python::AddSysPath(folder.string());
    }
    ~ScriptTest() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void WriteScript(const std::string& file, const std::string& code) const
    {
        std::ofstream(folder / file, std::ios::binary) << code;
    }
    bool ImportFolder() { return manager->ImportScriptFolder(folder.wstring()); }

    // Runs statements in the module "__main__"; false (the error reported) when they raise.
    static bool Run(const std::string& code)
    {
        Veko::Python::GilGuard gil;
        if (PyRun_SimpleString(code.c_str()) == 0) return true;
        return false;
    }
    // The text of an expression's value in "__main__"; "None" (the error reported) when it raises.
    static std::string Eval(const std::string& expression)
    {
        Veko::Python::GilGuard gil;
        try {
            bp::object main = bp::import("__main__");
            return Text(bp::eval(bp::str(expression), main.attr("__dict__")));
        } catch (const bp::error_already_set&) {
            Veko::Python::ReportPythonError();
            return "None";
        }
    }
    // A global of "__main__" bound to a native value.
    template <class T>
    static void Bind(const char* name, const T& value)
    {
        Veko::Python::GilGuard gil;
        bp::import("__main__").attr(name) = bp::object(value);
    }
    // The caller holds the GIL.
    static std::string Text(const bp::object& value) { return bp::extract<std::string>(bp::str(value))(); }
    // The manager's implementation of a type, and whether it exists.
    std::shared_ptr<EntityImplI> Make(const std::wstring& type) const
    {
        Veko::Python::GilGuard gil;
        return manager->CreateEntityImpl(type);
    }

    fs::path folder;
};

}  // namespace scripttest
