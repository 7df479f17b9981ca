// What the tests of the Python routines share: the interpreter of the program, code run in a
// module of its own, and the name of the pending error's type.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <gtest/gtest.h>

#include <string>

#include "PythonTestEnvironment.h"

namespace vekopythontest {

inline const testing::Environment* const Interpreter = PythonTestEnvironment::Register();

// The pending error's type name, cleared; empty without one. The caller holds the GIL.
inline std::string TakeErrorType()
{
    PyObject* type = PyErr_Occurred();
    if (!type) return {};
    std::string name = reinterpret_cast<PyTypeObject*>(type)->tp_name;
    PyErr_Clear();
    return name;
}

// Runs the code as the module file `file` and answers its globals (a new reference), or null
// with the error pending. The caller holds the GIL.
inline PyObject* RunModuleCode(const char* code, const char* file = "<test>")
{
    PyObject* compiled = Py_CompileString(code, file, Py_file_input);
    if (!compiled) return nullptr;
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyEval_EvalCode(compiled, globals, globals);
    Py_DECREF(compiled);
    if (!result) {
        Py_DECREF(globals);
        return nullptr;
    }
    Py_DECREF(result);
    return globals;
}

// The value of a Python expression (a new reference), or null with the error pending.
inline PyObject* Evaluate(const char* expression)
{
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(expression, Py_eval_input, globals, globals);
    Py_DECREF(globals);
    return result;
}

}  // namespace vekopythontest
