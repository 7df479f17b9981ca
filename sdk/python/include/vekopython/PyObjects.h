// Holders of Python objects for native code: wrobj holds one reference (None when given
// nothing) and takes the GIL to make, copy, assign and drop it, so it may live on any
// thread; pymodule is one imported script module, imported by name when it is made.
//
// Operations that call into Python raise boost::python::error_already_set with the error
// pending (catch it in a source that includes Boost.Python, then ReportPythonError).
#pragma once

#include <cstdint>
#include <string>

#include "vekopython/PyForward.h"

namespace Veko::Python {

class wrobj {
public:
    wrobj();
    // Takes the new reference over; null holds None.
    explicit wrobj(PyObject* newReference);
    // Takes a reference of its own.
    static wrobj Borrowed(PyObject* object);
    wrobj(const wrobj& other);
    wrobj(wrobj&& other) noexcept;
    wrobj& operator=(const wrobj& other);
    wrobj& operator=(wrobj&& other) noexcept;
    ~wrobj();

    PyObject* get() const { return m_object; }
    bool IsNone() const;
    // The held int or bool as a 32-bit integer; anything else, or an int out of range
    // (OverflowError), raises.
    std::int32_t ToInt() const;

private:
    PyObject* m_object { nullptr };
};

class pymodule {
public:
    // Imports the module under the GIL (after Python's import caches are invalidated, so a
    // script written since is found); an import error is reported and leaves None.
    explicit pymodule(std::string name);

    const std::string& Name() const { return m_name; }
    const wrobj& Module() const { return m_module; }
    bool IsLoaded() const { return !m_module.IsNone(); }
    bool HasAttr(const char* name) const;
    // The module's "init()" as it answers; None for a module that is not loaded. Raises.
    wrobj CallInit() const;
    // Re-runs the module's code in place; a failure is reported and the module stays as it was.
    bool Reload();

private:
    std::string m_name;
    wrobj m_module;
};

// Python's import caches forgotten, so that a module file written since is found. The caller
// holds the GIL.
void InvalidateImportCaches();

// Lets a new reference go with the GIL held; null is nothing.
void ReleaseWithGil(PyObject* object);

// The calling thread holds the GIL: the object's int or bool as a 32-bit integer. Raises for
// anything else, and OverflowError for an int out of range.
std::int32_t ToInt32(PyObject* object);

}  // namespace Veko::Python
