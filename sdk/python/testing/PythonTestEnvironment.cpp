#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "PythonTestEnvironment.h"

namespace vekopythontest {

testing::Environment* PythonTestEnvironment::Register()
{
    static testing::Environment* const environment = testing::AddGlobalTestEnvironment(new PythonTestEnvironment());
    return environment;
}

void PythonTestEnvironment::SetUp()
{
    if (Py_IsInitialized()) return;
    // No signal handlers of its own: the crash handlers of the tests stay in force.
    Py_InitializeEx(0);
    PyEval_SaveThread();
}

}  // namespace vekopythontest
