// The staged LineKit and ZRManage started and stopped twice in one process and one interpreter,
// as the test panel's container start and stop do: both modules are made once and found again,
// the shipped drawing scripts load at each start, and no class or conversion is registered twice.
#include <Python.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PythonTestEnvironment.h"
#include "StagedInstallation.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/LineKitSvcI.h"
#include "vekopython/Gil.h"

// The installation of the program's other test.
frametest::StagedInstallation& StagedLineKitInstallation();

namespace {

const testing::Environment* const interpreter = vekopythontest::PythonTestEnvironment::Register();

// The value of an expression as text, "<error>" when it raises.
std::string Eval(const char* expression)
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
    std::string result = text ? PyUnicode_AsUTF8(text) : "<error>";
    Py_XDECREF(text);
    Py_DECREF(value);
    return result;
}

TEST(StagedScripts, LineKitAndZRManageStartTwiceInOneInterpreter)
{
    namespace fs = std::filesystem;
    auto& container = StagedLineKitInstallation().Container();
    const auto registry = GetAPIMgr();
    ASSERT_TRUE(registry);
    const fs::path bin = StagedLineKitInstallation().Root() / "bin";
    std::error_code exists;
    for (const char* folder : { "script", "Strategy" })
        if (!fs::exists(bin / folder, exists)) fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / folder, bin / folder);

    testing::internal::CaptureStderr();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(container.LoadComponent(L"ZRManage"));
        ASSERT_TRUE(container.LoadComponent(L"LineKit"));
        EXPECT_TRUE(registry->GetAPI(L"Veko.Platform.Service.LineKitSvr", 1));
        EXPECT_EQ(Eval("__import__('sys').modules['LineKit'] is __import__('LineKit')"), "True");
        EXPECT_EQ(Eval("'StrategyManage' in __import__('sys').modules"), "True");
        // The shipped types, registered by the scripts this start loaded.
        for (const char* type : { "线段", "射线", "箭头线段", "直线", "水平线", "垂直线", "矩形", "标注" }) {
            const std::string made = std::string("__import__('LineKit').CreateEmtityImpl('") + type + "') is not None";
            EXPECT_EQ(Eval(made.c_str()), "True") << type;
        }
        ASSERT_TRUE(container.UnloadComponent(L"LineKit"));
        ASSERT_TRUE(container.UnloadComponent(L"ZRManage"));
        EXPECT_EQ(Eval("__import__('LineKit').CreateEmtityImpl('线段') is None"), "True") << "no manager after the stop";
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.find("already registered"), std::string::npos) << output;
    EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;
}

}  // namespace
