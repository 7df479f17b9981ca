// The forms of the drawing implementation that scripts reach with Python objects. Boost.Python
// comes first, so this file compiles alone, outside the batches.
#include <boost/python.hpp>

#include "drawing/entity/EntityImplBase.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyJson.h"

namespace Veko::LineKit {

namespace {

// Null (with the error reported) when the object does not convert.
bool ToJsonValue(PyObject* object, Json::Value& out)
{
    if (!object) return false;
    try {
        out = Python::PythonToJson(object);
        return true;
    } catch (const boost::python::error_already_set&) {
        Python::ReportPythonError();
        return false;
    }
}

}  // namespace

PyObject* EntityImplBase::PyToJson()
{
    if (!Python::InterpreterRuns()) return nullptr;
    Python::GilGuard gil;
    return Python::JsonToPython(ToJson());
}

bool EntityImplBase::PyFromJson(PyObject* record)
{
    if (!Python::InterpreterRuns()) return false;
    Json::Value value;
    {
        Python::GilGuard gil;
        if (!ToJsonValue(record, value)) return false;
    }
    return FromJson(value);
}

void EntityImplBase::CallInstruct(PyObject* name, PyObject* params, PyObject* extra)
{
    if (!Python::InterpreterRuns()) return;
    Json::Value instruction, paramsJson, extraJson;
    {
        Python::GilGuard gil;
        if (!ToJsonValue(name, instruction) || !instruction.isString()) return;
        ToJsonValue(params, paramsJson);
        ToJsonValue(extra, extraJson);
    }
    const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    Interface::InstructParams paramsMap, extraMap;
    JsonObjectToStringMap(paramsJson, paramsMap);
    JsonObjectToStringMap(extraJson, extraMap);
    instructions->Execute(instruction.asString(), paramsMap, extraMap);
}

}  // namespace Veko::LineKit
