// Error texts, the debugger output and the search path.
#include "PythonTestKit.h"

#include <boost/python/errors.hpp>

#include <filesystem>

#include "platform/codec.h"
#include "veko_scratch_folder.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyObjects.h"
#include "vekopython/SysPath.h"

namespace vekopythontest {

namespace {

using Veko::Python::GilGuard;

// The error of calling `f` of the code, run as the file, as ReportPythonError writes it.
std::string ReportOfCalling(const char* code, const char* file)
{
    GilGuard gil;
    PyObject* globals = RunModuleCode(code, file);
    EXPECT_TRUE(globals);
    if (!globals) return TakeErrorType();
    PyObject* result = PyObject_CallObject(PyDict_GetItemString(globals, "f"), nullptr);
    Py_XDECREF(result);
    Py_DECREF(globals);
    testing::internal::CaptureStderr();
    Veko::Python::ReportPythonError();
    return testing::internal::GetCapturedStderr();
}

TEST(PythonErrors, TextIsTheValueThenEachLevelOutermostFirst)
{
    const std::string report = ReportOfCalling("def f():\n    g()\n\n"
                                               "def g():\n    h()\n\n"
                                               "def h():\n    raise ValueError('bad value')\n",
                                               "/scripts/m.py");
    EXPECT_EQ(report, "bad value\nf: /scripts/m.py(line 2)\ng: /scripts/m.py(line 5)\nh: /scripts/m.py(line 8)\n");

    // Nothing pending: nothing written.
    GilGuard gil;
    testing::internal::CaptureStderr();
    Veko::Python::ReportPythonError();
    EXPECT_EQ(Veko::Python::GetPythonErrorText(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PythonErrors, CutsLongLinesAndReplacesWhatIsNotUtf8)
{
    const std::string name(600, 'n');
    const std::string code = "def f():\n    " + name + "()\n\ndef " + name + "():\n    raise ValueError('\\udcff!')\n";
    const std::string report = ReportOfCalling(code.c_str(), "/s/long.py");
    const auto firstEnd = report.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(report.substr(0, firstEnd), "?!");
    const auto secondEnd = report.find('\n', firstEnd + 1);
    const auto third = report.substr(secondEnd + 1, report.find('\n', secondEnd + 1) - secondEnd - 1);
    EXPECT_EQ(third.size(), 511u);
    EXPECT_EQ(third.substr(0, 10), std::string(10, 'n'));
}

TEST(PythonErrors, DebugPrintWritesAtMost1023Characters)
{
    const std::string text(2000, 'x');
    testing::internal::CaptureStderr();
    Veko::Python::DebugPrint("%s|%d", text.c_str(), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(1023, 'x'));
    testing::internal::CaptureStderr();
    Veko::Python::DebugPrint("%s %d\n", "short", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "short 7\n");
}

TEST(PythonErrors, IntegersComeOnlyFromIntsAndBoolsInRange)
{
    GilGuard gil;
    const std::vector<std::pair<const char*, std::string>> cases {
        { "5", "5" }, { "True", "1" }, { "-2**31", "-2147483648" }, { "2**40", "!OverflowError" },
        { "'x'", "!TypeError" }, { "None", "!TypeError" }, { "1.0", "!TypeError" },
    };
    for (const auto& [expression, expected] : cases) {
        Veko::Python::wrobj value(Evaluate(expression));
        std::string answer;
        try {
            answer = std::to_string(value.ToInt());
        } catch (const boost::python::error_already_set&) {
            answer = "!" + TakeErrorType();
        }
        EXPECT_EQ(answer, expected) << expression;
    }
}

TEST(PythonSysPath, AddsFoldersAsTextsAndReportsMissingOnes)
{
    vekotest::ScratchFolder scratch(std::filesystem::current_path(), "python_sys_path");
    const std::filesystem::path quoted = scratch.Path() / "it's here";
    std::filesystem::create_directories(quoted);
    GilGuard gil;
    Veko::Python::AddSysPath(quoted.string());
    Veko::Python::AddSysPath(quoted.string());
    PyObject* searchPath = PySys_GetObject("path");
    PyObject* entry = PyUnicode_FromString(quoted.string().c_str());
    Py_ssize_t found = 0;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(searchPath); ++i)
        if (PyObject_RichCompareBool(PyList_GET_ITEM(searchPath, i), entry, Py_EQ) == 1) ++found;
    Py_DECREF(entry);
    EXPECT_EQ(found, 2) << "each call appends";

    const Py_ssize_t before = PyList_GET_SIZE(searchPath);
    testing::internal::CaptureStderr();
    Veko::Python::AddSysPath("\\no\\such\\folder");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "无法访问的目录:/no/such/folder\n");
    EXPECT_EQ(PyList_GET_SIZE(searchPath), before);
}

}  // namespace

}  // namespace vekopythontest
