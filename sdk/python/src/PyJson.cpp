#include <boost/python.hpp>

#include <strings.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "vekopython/PyJson.h"

namespace Veko::Python {

namespace {

namespace bp = boost::python;

// A text of code points; one that holds no character (beyond U+10FFFF) is made of what it can.
PyObject* TextToPython(const std::wstring& text)
{
    PyObject* result = PyUnicode_FromWideChar(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (result) return result;
    PyErr_Clear();
    std::wstring fixed = text;
    for (wchar_t& c : fixed)
        if (static_cast<std::uint32_t>(c) > 0x10FFFF) c = 0xFFFD;
    return PyUnicode_FromWideChar(fixed.data(), static_cast<Py_ssize_t>(fixed.size()));
}

std::wstring TextFromPython(PyObject* text)
{
    Py_ssize_t size = 0;
    wchar_t* chars = PyUnicode_AsWideCharString(text, &size);
    if (!chars) {
        PyErr_Clear();
        return {};
    }
    std::wstring result(chars, static_cast<std::size_t>(size));
    PyMem_Free(chars);
    return result;
}

// Bytes read as UTF-8; what is not becomes U+FFFD.
std::wstring BytesFromPython(PyObject* bytes)
{
    PyObject* text = PyUnicode_DecodeUTF8(PyBytes_AS_STRING(bytes), PyBytes_GET_SIZE(bytes), "replace");
    if (!text) {
        PyErr_Clear();
        return {};
    }
    std::wstring result = TextFromPython(text);
    Py_DECREF(text);
    return result;
}

bool IsBoolNamed(PyObject* object)
{
    const char* name = Py_TYPE(object)->tp_name;
    return name && strcasecmp(name, "bool") == 0;
}

bool FitsInt32(const Json::Value& value)
{
    switch (value.type()) {
    case Json::intValue:
        return value.asInt64() >= INT_MIN && value.asInt64() <= INT_MAX;
    case Json::uintValue:
        return value.asUInt64() <= static_cast<Json::UInt64>(INT_MAX);
    case Json::realValue: {
        const double number = value.asDouble();
        return std::trunc(number) == number && number >= INT_MIN && number <= INT_MAX;
    }
    default:
        return false;
    }
}

PyObject* ToPython(const Json::Value& value, int depth)
{
    if (depth > JsonDepthLimit) Py_RETURN_NONE;
    switch (value.type()) {
    case Json::booleanValue:
        return PyBool_FromLong(value.asBool() ? 1 : 0);
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        if (FitsInt32(value)) return PyLong_FromLong(static_cast<long>(value.asDouble()));
        return PyFloat_FromDouble(value.asDouble());
    case Json::stringValue:
        return TextToPython(value.asString());
    case Json::arrayValue: {
        PyObject* list = PyList_New(static_cast<Py_ssize_t>(value.size()));
        if (!list) return nullptr;
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            PyObject* item = ToPython(value[i], depth + 1);
            if (!item) {
                Py_DECREF(list);
                return nullptr;
            }
            PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
        }
        return list;
    }
    case Json::objectValue: {
        PyObject* dict = PyDict_New();
        if (!dict) return nullptr;
        for (auto member = value.begin(); member != value.end(); ++member) {
            PyObject* key = TextToPython(member.name());
            PyObject* item = ToPython(*member, depth + 1);
            const bool stored = key && item && PyDict_SetItem(dict, key, item) == 0;
            Py_XDECREF(key);
            Py_XDECREF(item);
            if (!stored) {
                Py_DECREF(dict);
                return nullptr;
            }
        }
        return dict;
    }
    default:
        Py_RETURN_NONE;
    }
}

Json::Value FromPython(PyObject* object, int depth)
{
    if (!object || depth > JsonDepthLimit) return Json::Value();
    if (PyUnicode_Check(object)) return Json::Value(TextFromPython(object));
    if (PyBytes_Check(object)) return Json::Value(BytesFromPython(object));
    if (IsBoolNamed(object)) return Json::Value(PyObject_IsTrue(object) == 1);
    if (PyLong_Check(object)) {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(object, &overflow);
        if (number == -1 && PyErr_Occurred()) bp::throw_error_already_set();
        if (overflow != 0 || number < INT_MIN || number > INT_MAX) {
            PyErr_SetString(PyExc_OverflowError, "integer out of the 32-bit range");
            bp::throw_error_already_set();
        }
        return Json::Value(static_cast<Json::Int64>(number));
    }
    if (PyFloat_Check(object)) return Json::Value(PyFloat_AS_DOUBLE(object));
    if (PyList_Check(object)) {
        Json::Value array(Json::arrayValue);
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object); ++i) {
            // A borrowed element may go with the list's next change: held while converted.
            PyObject* item = PyList_GET_ITEM(object, i);
            Py_INCREF(item);
            try {
                array.append(FromPython(item, depth + 1));
            } catch (...) {
                Py_DECREF(item);
                throw;
            }
            Py_DECREF(item);
        }
        return array;
    }
    if (PyDict_Check(object)) {
        Json::Value dict(Json::objectValue);
        // The keys first: converting a value may run code that changes the dict.
        PyObject* keys = PyDict_Keys(object);
        if (!keys) bp::throw_error_already_set();
        bp::handle<> held(keys);
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys); ++i) {
            PyObject* key = PyList_GET_ITEM(keys, i);
            std::wstring name;
            if (PyUnicode_Check(key)) name = TextFromPython(key);
            else if (PyBytes_Check(key)) name = BytesFromPython(key);
            else continue;
            PyObject* item = PyDict_GetItemWithError(object, key);
            if (!item) {
                if (PyErr_Occurred()) bp::throw_error_already_set();
                continue;
            }
            bp::handle<> itemHeld(bp::borrowed(item));
            dict[name] = FromPython(item, depth + 1);
        }
        return dict;
    }
    return Json::Value();
}

struct JsonToPythonConverter {
    static PyObject* convert(const Json::Value& value)
    {
        PyObject* object = ToPython(value, 0);
        if (!object) bp::throw_error_already_set();
        return object;
    }
};

void* JsonConvertible(PyObject* object) { return PyList_Check(object) || PyDict_Check(object) ? object : nullptr; }

void JsonConstruct(PyObject* object, bp::converter::rvalue_from_python_stage1_data* data)
{
    void* storage = reinterpret_cast<bp::converter::rvalue_from_python_storage<Json::Value>*>(data)->storage.bytes;
    Json::Value value = FromPython(object, 0);
    new (storage) Json::Value(std::move(value));
    data->convertible = storage;
}

void* BytesConvertible(PyObject* object) { return PyBytes_Check(object) ? object : nullptr; }

void BytesConstruct(PyObject* object, bp::converter::rvalue_from_python_stage1_data* data)
{
    void* storage = reinterpret_cast<bp::converter::rvalue_from_python_storage<std::wstring>*>(data)->storage.bytes;
    new (storage) std::wstring(BytesFromPython(object));
    data->convertible = storage;
}

}  // namespace

PyObject* JsonToPython(const Json::Value& value)
{
    PyObject* object = ToPython(value, 0);
    if (!object) bp::throw_error_already_set();
    return object;
}

Json::Value PythonToJson(PyObject* object) { return FromPython(object, 0); }

void RegisterJsonConverters()
{
    const bp::converter::registration* json = bp::converter::registry::query(bp::type_id<Json::Value>());
    if (json && json->m_to_python) return;
    bp::to_python_converter<Json::Value, JsonToPythonConverter>();
    bp::converter::registry::insert(&JsonConvertible, &JsonConstruct, bp::type_id<Json::Value>());
    bp::converter::registry::insert(&BytesConvertible, &BytesConstruct, bp::type_id<std::wstring>());
}

}  // namespace Veko::Python
