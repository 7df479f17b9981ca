#include "HostPython.h"

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace Veko::Host {

namespace {

enum class Held { None, FromStart, FromEnsure };

Held g_held = Held::None;
PyGILState_STATE g_ensured {};

}  // namespace

void HostPython::Start()
{
    if (g_held != Held::None) return;
    if (!Py_IsInitialized()) {
        // No signal handlers of its own: the host's crash handlers stay in force.
        Py_InitializeEx(0);
        g_held = Held::FromStart;
        return;
    }
    g_ensured = PyGILState_Ensure();
    g_held = Held::FromEnsure;
}

void HostPython::Release()
{
    if (g_held == Held::FromStart) PyEval_SaveThread();
    if (g_held == Held::FromEnsure) PyGILState_Release(g_ensured);
    g_held = Held::None;
}

void HostPython::Finalize()
{
    if (!Py_IsInitialized()) return;
    if (g_held == Held::None) PyGILState_Ensure();
    g_held = Held::None;
    Py_FinalizeEx();
}

}  // namespace Veko::Host
