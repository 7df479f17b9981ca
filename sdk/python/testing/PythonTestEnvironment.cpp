#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdlib>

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
#if defined(__SANITIZE_ADDRESS__)
    // Python's own allocator keeps objects in mapped arenas that the leak checker does not
    // scan, so everything the interpreter holds would count as leaked; on plain malloc only an
    // object that nothing refers to any more is reported.
    ::setenv("PYTHONMALLOC", "malloc", 0);
#endif
    // No signal handlers of its own: the crash handlers of the tests stay in force.
    Py_InitializeEx(0);
    PyEval_SaveThread();
}

}  // namespace vekopythontest
