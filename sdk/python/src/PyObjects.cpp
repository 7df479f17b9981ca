#include <boost/python.hpp>

#include <cassert>
#include <climits>
#include <utility>

#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyObjects.h"

namespace Veko::Python {

namespace {

// The Python error: raised to the native caller with the error pending.
[[noreturn]] void Raise(PyObject* type, const char* text)
{
    PyErr_SetString(type, text);
    throw boost::python::error_already_set();
}

PyObject* NewNone()
{
    if (!Py_IsInitialized()) return nullptr;
    GilGuard gil;
    Py_INCREF(Py_None);
    return Py_None;
}

}  // namespace

void InvalidateImportCaches()
{
    PyObject* importlib = PyImport_ImportModule("importlib");
    if (!importlib) return PyErr_Clear();
    PyObject* result = PyObject_CallMethod(importlib, "invalidate_caches", nullptr);
    if (!result) PyErr_Clear();
    Py_XDECREF(result);
    Py_DECREF(importlib);
}

void ReleaseWithGil(PyObject* object)
{
    if (!object || !Py_IsInitialized()) return;
    GilGuard gil;
    assert(PyGILState_Check());
    Py_DECREF(object);
}

std::int32_t ToInt32(PyObject* object)
{
    if (!object || !PyLong_Check(object)) Raise(PyExc_TypeError, "an integer is required");
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (value == -1 && PyErr_Occurred()) boost::python::throw_error_already_set();
    if (overflow != 0 || value < INT_MIN || value > INT_MAX) Raise(PyExc_OverflowError, "integer out of the 32-bit range");
    return static_cast<std::int32_t>(value);
}

wrobj::wrobj() : m_object(NewNone()) {}

wrobj::wrobj(PyObject* newReference) : m_object(newReference ? newReference : NewNone()) {}

wrobj wrobj::Borrowed(PyObject* object)
{
    if (object) {
        GilGuard gil;
        Py_INCREF(object);
    }
    return wrobj(object);
}

wrobj::wrobj(const wrobj& other) : m_object(other.m_object)
{
    if (!m_object) return;
    GilGuard gil;
    Py_INCREF(m_object);
}

wrobj::wrobj(wrobj&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

wrobj& wrobj::operator=(const wrobj& other)
{
    if (this == &other) return *this;
    GilGuard gil;
    Py_XINCREF(other.m_object);
    Py_XDECREF(std::exchange(m_object, other.m_object));
    return *this;
}

wrobj& wrobj::operator=(wrobj&& other) noexcept
{
    if (this == &other) return *this;
    ReleaseWithGil(std::exchange(m_object, std::exchange(other.m_object, nullptr)));
    return *this;
}

wrobj::~wrobj() { ReleaseWithGil(m_object); }

bool wrobj::IsNone() const { return !m_object || m_object == Py_None; }

std::int32_t wrobj::ToInt() const
{
    GilGuard gil;
    return ToInt32(m_object);
}

pymodule::pymodule(std::string name) : m_name(std::move(name))
{
    GilGuard gil;
    InvalidateImportCaches();
    PyObject* module = PyImport_ImportModule(m_name.c_str());
    if (!module) {
        ReportPythonError();
        return;
    }
    m_module = wrobj(module);
}

bool pymodule::HasAttr(const char* name) const
{
    if (!IsLoaded()) return false;
    GilGuard gil;
    return PyObject_HasAttrString(m_module.get(), name) != 0;
}

wrobj pymodule::CallInit() const
{
    if (!IsLoaded()) return wrobj();
    GilGuard gil;
    PyObject* result = PyObject_CallMethod(m_module.get(), "init", nullptr);
    if (!result) boost::python::throw_error_already_set();
    return wrobj(result);
}

bool pymodule::Reload()
{
    if (!IsLoaded()) return false;
    GilGuard gil;
    PyObject* reloaded = PyImport_ReloadModule(m_module.get());
    if (!reloaded) {
        ReportPythonError();
        return false;
    }
    Py_DECREF(reloaded);
    return true;
}

}  // namespace Veko::Python
