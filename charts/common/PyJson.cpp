// Python.h must come first, so this file compiles alone, outside the batches.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "charts/common/CoordTrans.h"

namespace {

// The explicit length keeps embedded null characters.
PyObject* PyJsonText(const std::wstring& text)
{
    return PyUnicode_FromWideChar(text.data(), static_cast<Py_ssize_t>(text.size()));
}

}  // namespace

// Builds a new Python object by recursion and hands its reference to the caller, who must hold the
// GIL. Nested arrays and objects become lists and dicts.
PyObject* JsonToPython(const Json::Value& value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return PyBool_FromLong(value.asBool() ? 1 : 0);
    case Json::intValue:
        return PyLong_FromLongLong(value.asInt64());
    case Json::uintValue:
        // A separate case, because values above the signed 64-bit maximum would turn negative
        // through asInt64.
        return PyLong_FromUnsignedLongLong(value.asUInt64());
    case Json::realValue:
        return PyFloat_FromDouble(value.asDouble());
    case Json::stringValue:
        return PyJsonText(value.asString());
    case Json::arrayValue: {
        PyObject* list = PyList_New(0);
        if (!list) break;
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            PyObject* item = JsonToPython(value[i]);
            PyList_Append(list, item);
            // PyList_Append takes its own reference, so ours must be dropped or the item would
            // leak.
            Py_DECREF(item);
        }
        return list;
    }
    case Json::objectValue: {
        PyObject* dict = PyDict_New();
        if (!dict) break;
        for (const std::wstring& name : value.getMemberNames()) {
            PyObject* key = PyJsonText(name);
            PyObject* item = JsonToPython(value[name]);
            PyDict_SetItem(dict, key, item);
            // PyDict_SetItem does not steal references either, so both are released here.
            Py_DECREF(key);
            Py_DECREF(item);
        }
        return dict;
    }
    // JSON null ends up as None.
    default:
        break;
    }
    Py_RETURN_NONE;
}
