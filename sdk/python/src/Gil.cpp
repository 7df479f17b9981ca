#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "vekopython/Gil.h"

namespace Veko::Python {

GilGuard::GilGuard() : m_taken(Py_IsInitialized() != 0)
{
    if (m_taken) m_state = static_cast<int>(PyGILState_Ensure());
}

GilGuard::~GilGuard()
{
    if (m_taken) PyGILState_Release(static_cast<PyGILState_STATE>(m_state));
}

GilRelease::GilRelease()
{
    if (HoldsGil()) m_thread = PyEval_SaveThread();
}

GilRelease::~GilRelease()
{
    if (m_thread) PyEval_RestoreThread(static_cast<PyThreadState*>(m_thread));
}

bool HoldsGil() { return Py_IsInitialized() && PyGILState_Check(); }

bool InterpreterRuns() { return Py_IsInitialized() != 0; }

}  // namespace Veko::Python
