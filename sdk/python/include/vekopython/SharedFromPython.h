// Native shared references to script objects. A std::shared_ptr made from a Python object
// keeps the object alive and lets it go with the GIL held, whichever thread drops the last
// reference (Boost.Python's own deleter lets it go without). Converted back to Python, such a
// reference gives the very object it came from.
//
// For the sources that bind classes: this header includes Boost.Python.
#pragma once

#include <boost/python.hpp>

#include <memory>

#include "vekopython/PyObjects.h"

namespace Veko::Python {

// The deleter: owns one reference of the Python object.
class PyObjectKeeper {
public:
    // The caller holds the GIL.
    explicit PyObjectKeeper(PyObject* object) : m_object(object) { Py_XINCREF(m_object); }
    void operator()(const void*) const { ReleaseWithGil(m_object); }
    PyObject* Object() const { return m_object; }

private:
    PyObject* m_object;
};

// The native object of a Python object of a class bound as T, shared with it; empty for None
// and for an object that is no T (no error is set then). The caller holds the GIL.
template <class T>
std::shared_ptr<T> SharedFromPython(PyObject* object)
{
    if (!object || object == Py_None) return nullptr;
    void* native = boost::python::converter::get_lvalue_from_python(object, boost::python::converter::registered<T>::converters);
    if (!native) return nullptr;
    return std::shared_ptr<T>(static_cast<T*>(native), PyObjectKeeper(object));
}

template <class T>
struct SharedPtrConverters {
    static void* Convertible(PyObject* object)
    {
        if (object == Py_None) return object;
        return boost::python::converter::get_lvalue_from_python(object, boost::python::converter::registered<T>::converters);
    }
    static void Construct(PyObject* object, boost::python::converter::rvalue_from_python_stage1_data* data)
    {
        void* storage = reinterpret_cast<boost::python::converter::rvalue_from_python_storage<std::shared_ptr<T>>*>(data)->storage.bytes;
        if (data->convertible == object) new (storage) std::shared_ptr<T>();
        else new (storage) std::shared_ptr<T>(static_cast<T*>(data->convertible), PyObjectKeeper(object));
        data->convertible = storage;
    }
    static PyObject* convert(const std::shared_ptr<T>& shared)
    {
        if (!shared) Py_RETURN_NONE;
        if (const auto* keeper = std::get_deleter<PyObjectKeeper>(shared)) {
            Py_INCREF(keeper->Object());
            return keeper->Object();
        }
        if (PyObject* owner = boost::python::detail::wrapper_base_::owner(shared.get())) {
            Py_INCREF(owner);
            return owner;
        }
        std::shared_ptr<T> copy = shared;
        return boost::python::objects::make_ptr_instance<T, boost::python::objects::pointer_holder<std::shared_ptr<T>, T>>::execute(copy);
    }
};

// Both conversions of std::shared_ptr<T>, for a T already bound with class_: from Python
// ahead of Boost.Python's own, and to Python. The caller holds the GIL.
template <class T>
void RegisterSharedPtrConverters()
{
    using Converters = SharedPtrConverters<T>;
    boost::python::converter::registry::insert(&Converters::Convertible, &Converters::Construct,
                                               boost::python::type_id<std::shared_ptr<T>>());
    boost::python::to_python_converter<std::shared_ptr<T>, Converters>();
}

}  // namespace Veko::Python
