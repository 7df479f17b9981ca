// The JSON value and Python objects.
//
// JsonToPython: booleans to bool, numbers that are 32-bit integers (integral reals too) to
// int, other numbers to float, texts to str, arrays to lists, objects to dicts, null to None.
// PythonToJson, the first test that holds deciding: str (or bytes, read as UTF-8) to a text,
// a type named "bool" to a boolean, an int to an integer (OverflowError beyond 32 bits), a
// float to a real, a list to an array, a dict to an object (keys that are no text are
// skipped), anything else (None, tuples, other objects) to null. Both stop at
// JsonDepthLimit: what lies deeper is null (None), so a structure that holds itself ends.
//
// The caller holds the GIL. PythonToJson raises boost::python::error_already_set.
#pragma once

#include "sdk/json/value.h"
#include "vekopython/PyForward.h"

namespace Veko::Python {

inline constexpr int JsonDepthLimit = 512;

// A new reference.
PyObject* JsonToPython(const Json::Value& value);
Json::Value PythonToJson(PyObject* object);

// Boost.Python's conversions of the JSON value (to Python; from a list or dict, or an instance
// of a subclass of either; anything else is an argument mismatch) and of texts from bytes.
// The registry is the process's: the first library to start registers them, later ones find
// them there. The caller holds the GIL.
void RegisterJsonConverters();

}  // namespace Veko::Python
