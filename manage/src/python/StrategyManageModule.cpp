// The bindings of "StrategyManage". Script classes reach the platform through wrappers that
// look their methods up by name: the module's own methods never count as overrides. Every
// call from the platform into a script object comes with the GIL held by the platform's
// caller; the functions that scripts call take a guard of their own where the module says so.
#include <boost/python.hpp>

#include <algorithm>

#include "manage/python/StrategyManageModule.h"
#include "manage/strategy/StrategyManager.h"
#include "platform/codec.h"
#include "sdk/component/StgyParamSetI.h"
#include "sdk/component/StrategyI.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyJson.h"
#include "vekopython/SharedFromPython.h"

namespace Veko::Strategy {

namespace {

namespace bp = boost::python;
using Python::SharedFromPython;

[[noreturn]] void Raise(PyObject* type, const std::string& text)
{
    PyErr_SetString(type, text.c_str());
    throw bp::error_already_set();
}

void WriteLine(const std::wstring& text)
{
    std::wstring line = text;
    if (!line.empty() && line.back() == L'\n') line.pop_back();
    Python::DebugPrintText(platform::WideToUtf8(line) + "\n");
}

template <class... Args>
bp::object Call(const bp::override& method, const Args&... args)
{
    return bp::call<bp::object>(method.ptr(), args...);
}

// The wrapper of a script class derived from an interface: every operation calls the script's
// method of the same name, which it must have.
template <class Interface>
class ScriptWrapper : public bp::wrapper<Interface> {
protected:
    bp::override Method(const char* name) const
    {
        bp::override method = this->get_override(name);
        if (!method) Raise(PyExc_AttributeError, std::string("the script class has no method ") + name);
        return method;
    }
    // A factory's "CreateObj": without an override, Python's error for calling None.
    bp::object CallCreateObj(const Json::Value& param) const
    {
        bp::override method = this->get_override("CreateObj");
        if (!method) return bp::call<bp::object>(Py_None, param);
        return Call(method, param);
    }
};

// A JSON result: a list or a dict only.
Json::Value JsonResult(const bp::object& result)
{
    bp::extract<Json::Value> json(result);
    if (!json.check()) Raise(PyExc_TypeError, "a list or dict is required");
    return json();
}

// A shared reference of a class bound as T; None gives an empty one.
template <class T>
std::shared_ptr<T> SharedResult(const bp::object& result, const char* what)
{
    if (result.is_none()) return nullptr;
    auto shared = SharedFromPython<T>(result.ptr());
    if (!shared) Raise(PyExc_TypeError, std::string("the result is no ") + what);
    return shared;
}

StrategyInstI* InstanceResult(const bp::object& result)
{
    if (result.is_none()) return nullptr;
    bp::extract<StrategyInstI*> instance(result);
    if (!instance.check()) Raise(PyExc_TypeError, "the result is no StrategyInstI");
    return instance();
}

DataKey DataKeyResult(const bp::object& result)
{
    DataKey key;
    key.FromJson(JsonResult(result));
    return key;
}

// The native part of StrategyBase: the instance it was given, and the defaults of its hooks.
class StrategyBase : public StrategyI {
public:
    void SetStrategyInst(StrategyInstI* instance) override { m_instance = instance; }
    StrategyInstI* GetStrategyInst() override { return m_instance; }
    std::int32_t OnInitialize(const Json::Value&) override { return 0; }
    std::int32_t OnDestroy(const Json::Value&) override { return 0; }
    std::int32_t OnStart(const Json::Value&) override { return 0; }
    std::int32_t OnStop(const Json::Value&) override { return 0; }

    StrategyInstI* Instance() const { return m_instance; }

private:
    StrategyInstI* m_instance { nullptr };
};

// A script's StrategyBase: its overrides run when it has them. Errors in the hooks are
// reported and answered with -1 (or no action); OnMsg's go to the platform's caller.
class StrategyBaseWrap : public StrategyBase, public bp::wrapper<StrategyBase> {
public:
    void SetStrategyInst(StrategyInstI* instance) override
    {
        bp::override method = get_override("SetStrategyInst");
        if (!method) return StrategyBase::SetStrategyInst(instance);
        try {
            Call(method, bp::ptr(instance));
        } catch (const bp::error_already_set&) {
            Python::ReportPythonError();
        }
    }
    StrategyInstI* GetStrategyInst() override
    {
        bp::override method = get_override("GetStrategyInst");
        if (!method) return StrategyBase::GetStrategyInst();
        try {
            return InstanceResult(Call(method));
        } catch (const bp::error_already_set&) {
            Python::ReportPythonError();
            return nullptr;
        }
    }
    std::int32_t OnInitialize(const Json::Value& param) override
    {
        return Hook("OnInitialize", param, [&] { return StrategyBase::OnInitialize(param); });
    }
    std::int32_t OnDestroy(const Json::Value& param) override
    {
        return Hook("OnDestroy", param, [&] { return StrategyBase::OnDestroy(param); });
    }
    std::int32_t OnStart(const Json::Value& param) override
    {
        return Hook("OnStart", param, [&] { return StrategyBase::OnStart(param); });
    }
    std::int32_t OnStop(const Json::Value& param) override
    {
        return Hook("OnStop", param, [&] { return StrategyBase::OnStop(param); });
    }
    std::int32_t OnMsg(const TMsgParam& message) override
    {
        bp::override method = get_override("OnMsg");
        if (!method) Raise(PyExc_RuntimeError, "Pure virtual function called");
        return Python::ToInt32(Call(method, message).ptr());
    }

    void DefaultSetStrategyInst(StrategyInstI* instance) { StrategyBase::SetStrategyInst(instance); }
    StrategyInstI* DefaultGetStrategyInst() { return StrategyBase::GetStrategyInst(); }
    std::int32_t DefaultOnInitialize(const Json::Value& param) { return StrategyBase::OnInitialize(param); }
    std::int32_t DefaultOnDestroy(const Json::Value& param) { return StrategyBase::OnDestroy(param); }
    std::int32_t DefaultOnStart(const Json::Value& param) { return StrategyBase::OnStart(param); }
    std::int32_t DefaultOnStop(const Json::Value& param) { return StrategyBase::OnStop(param); }

private:
    template <class Default>
    std::int32_t Hook(const char* name, const Json::Value& param, Default fallback)
    {
        bp::override method = get_override(name);
        if (!method) return fallback();
        try {
            return Python::ToInt32(Call(method, param).ptr());
        } catch (const bp::error_already_set&) {
            Python::ReportPythonError();
            return -1;
        }
    }
};

// Script classes derived from the interfaces themselves: every operation is the script's.
class StrategyIWrap : public StrategyI, public ScriptWrapper<StrategyI> {
public:
    void SetStrategyInst(StrategyInstI* instance) override { Call(Method("SetStrategyInst"), bp::ptr(instance)); }
    StrategyInstI* GetStrategyInst() override { return InstanceResult(Call(Method("GetStrategyInst"))); }
    std::int32_t OnInitialize(const Json::Value& param) override { return IntOf("OnInitialize", param); }
    std::int32_t OnDestroy(const Json::Value& param) override { return IntOf("OnDestroy", param); }
    std::int32_t OnStart(const Json::Value& param) override { return IntOf("OnStart", param); }
    std::int32_t OnStop(const Json::Value& param) override { return IntOf("OnStop", param); }
    std::int32_t OnMsg(const TMsgParam& message) override
    {
        return Python::ToInt32(Call(Method("OnMsg"), message).ptr());
    }

private:
    std::int32_t IntOf(const char* name, const Json::Value& param) { return Python::ToInt32(Call(Method(name), param).ptr()); }
};

class CanvasIWrap : public CanvasI, public ScriptWrapper<CanvasI> {
public:
    void DrawLine(const std::wstring& name, const Json::Value& data, std::uint8_t kind, std::uint8_t width,
                  std::uint32_t colour, std::uint8_t lineOption) override
    {
        Call(Method("DrawLine"), name, data, kind, width, colour, lineOption);
    }
    void DrawKLine(const std::wstring& name, const Json::Value& data) override { Call(Method("DrawKLine"), name, data); }
    void DrawBarLine(const std::wstring& name, const Json::Value& data) override { Call(Method("DrawBarLine"), name, data); }
    void DrawText(const std::wstring& name, const Json::Value& data, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                  std::uint32_t d) override
    {
        Call(Method("DrawText"), name, data, a, b, c, d);
    }
    void DrawNumber(const std::wstring& name, const Json::Value& data, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                    std::uint32_t d) override
    {
        Call(Method("DrawNumber"), name, data, a, b, c, d);
    }
    void DrawBmp(const std::wstring& name, const Json::Value& data) override { Call(Method("DrawBmp"), name, data); }
    void DrawIcon(const std::wstring& name, const Json::Value& data) override { Call(Method("DrawIcon"), name, data); }
};

class StgyParamSetIWrap : public StgyParamSetI, public ScriptWrapper<StgyParamSetI> {
public:
    std::uint32_t Size() override { return static_cast<std::uint32_t>(Python::ToInt32(Call(Method("Size")).ptr())); }
    Json::Value GetItem(std::uint32_t position) override { return JsonResult(Call(Method("GetItem"), position)); }
    Json::Value GetParam(const std::wstring& key) override { return JsonResult(Call(Method("GetParam"), key)); }
    void AddParam(const Json::Value& item) override { Call(Method("AddParam"), item); }
    void ModifyParam(const Json::Value& item) override { Call(Method("ModifyParam"), item); }
    void RemoveParam(const std::wstring& key) override { Call(Method("RemoveParam"), key); }
    Json::Value ToVekoVar() override { return JsonResult(Call(Method("ToVekoVar"))); }
    void FromVekoVar(const Json::Value& items) override { Call(Method("FromVekoVar"), items); }
};

class StrategyInstIWrap : public StrategyInstI, public ScriptWrapper<StrategyInstI> {
public:
    std::shared_ptr<StrategyI> GetStrategy() override
    {
        return SharedResult<StrategyI>(Call(Method("GetStrategy")), "StrategyI");
    }
    std::shared_ptr<StgyParamSetI> GetStgyParamSet() override
    {
        return SharedResult<StgyParamSetI>(Call(Method("GetStgyParamSet")), "StgyParamSetI");
    }
    StrategyInfo GetStgyInfo() override
    {
        bp::extract<StrategyInfo> info(Call(Method("GetStgyInfo")));
        if (!info.check()) Raise(PyExc_TypeError, "the result is no StrategyInfo");
        return info();
    }
    void SetStgyInfo(const StrategyInfo& info) override { Call(Method("SetStgyInfo"), info); }
    std::shared_ptr<CanvasI> GetCanvas() override { return SharedResult<CanvasI>(Call(Method("GetCanvas")), "CanvasI"); }
    std::uint32_t GetDataKeyCounter() override
    {
        return static_cast<std::uint32_t>(Python::ToInt32(Call(Method("GetDataKeyCounter")).ptr()));
    }
    DataKey GetDataKey(std::uint32_t index) override { return DataKeyResult(Call(Method("GetDataKey"), index)); }
    std::vector<DataKey> GetDataKeyList() override
    {
        const Json::Value list = JsonResult(Call(Method("GetDataKeyList")));
        std::vector<DataKey> keys;
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
            DataKey key;
            key.FromJson(list[i]);
            keys.push_back(std::move(key));
        }
        return keys;
    }
    void WriteRunningInfo(const Json::Value& info) override { Call(Method("WriteRunningInfo"), info); }
};

// A script factory: the platform's Create is the script's CreateObj, whose result must be a
// strategy (or None); Python's CreateObj of the base takes a guard of its own.
class StrategyFactoryIWrap : public StrategyFactoryI, public ScriptWrapper<StrategyFactoryI> {
public:
    using Made = StrategyI;
    static constexpr const char* MadeName = "StrategyI";
    std::shared_ptr<StrategyI> Create(const Json::Value& param) override
    {
        return SharedResult<StrategyI>(CallCreateObj(param), MadeName);
    }
    bp::object CreateObj(const Json::Value& param)
    {
        Python::GilGuard gil;
        return CallCreateObj(param);
    }
};

class StrategyInstFactoryIWrap : public StrategyInstFactoryI, public ScriptWrapper<StrategyInstFactoryI> {
public:
    using Made = StrategyInstI;
    static constexpr const char* MadeName = "StrategyInstI";
    std::shared_ptr<StrategyInstI> Create(const Json::Value& param) override
    {
        return SharedResult<StrategyInstI>(CallCreateObj(param), MadeName);
    }
    bp::object CreateObj(const Json::Value& param)
    {
        Python::GilGuard gil;
        return CallCreateObj(param);
    }
};

// Python's Create: a script factory answers the very object its CreateObj made, once it is
// what the platform's Create would accept.
template <class Factory, class Wrapper>
bp::object CreateFromPython(Factory& factory, const Json::Value& param)
{
    if (auto* script = dynamic_cast<Wrapper*>(&factory)) {
        bp::object made = script->CreateObj(param);
        SharedResult<typename Wrapper::Made>(made, Wrapper::MadeName);
        return made;
    }
    return bp::object(factory.Create(param));
}

// The module functions.

void Log(const std::wstring& text, unsigned) { WriteLine(text); }
void LogText(const std::wstring& text) { WriteLine(text); }

void RegisterStrategy(const bp::object& name, const bp::object& factory)
{
    Python::GilGuard gil;
    try {
        bp::extract<std::wstring> text(name);
        if (!text.check()) Raise(PyExc_TypeError, "RegisterStrategy takes a name");
        std::shared_ptr<StrategyFactoryI> shared;
        if (!factory.is_none()) {
            shared = SharedFromPython<StrategyFactoryI>(factory.ptr());
            if (!shared) Raise(PyExc_TypeError, "RegisterStrategy takes a StrategyFactoryI");
        }
        StrategyManager::Instance()->RegisterStrategyFactory(text(), std::move(shared));
    } catch (const bp::error_already_set&) {
        Python::ReportPythonError();
    }
}

void AddStrategy(const std::wstring&, const StrategyInfo&, bool) { Python::GilGuard gil; }

TMsgParam TestInCpp(const TMsgParam& message)
{
    WriteLine(message.data.toFastString());
    return message;
}

Json::Value TestVekoVar(const Json::Value& value)
{
    WriteLine(value.toFastString());
    return value;
}

bp::object TestVekoVar2(const Json::Value* value)
{
    if (!value) return bp::object();
    return bp::object(TestVekoVar(*value));
}

StrategyInfo TestStgInfo(const StrategyInfo& info)
{
    WriteLine(info.Item.Name);
    return info;
}

// Members of the records.

Json::Value MessageData(const TMsgParam& message) { return message.data; }
void SetMessageData(TMsgParam& message, const Json::Value& data) { message.data = data; }
Json::Value MessageOption(const TMsgParam& message) { return message.option; }
void SetMessageOption(TMsgParam& message, const Json::Value& option) { message.option = option; }
Json::Value ItemDesc(const StrategyItem& item) { return item.Desc; }
void SetItemDesc(StrategyItem& item, const Json::Value& desc) { item.Desc = desc; }
std::wstring InfoId(const StrategyInfo& info) { return info.StgyId; }
Json::Value InfoProperties(const StrategyInfo& info) { return info.Properties; }
std::wstring InfoName(const StrategyInfo& info) { return info.Item.Name; }

// StrategyInstI's data key, as the dict of its JSON form.
Json::Value InstanceDataKey(StrategyInstI& instance, std::uint32_t index) { return instance.GetDataKey(index).ToJson(); }

// StrategyBase's members over its instance.

std::wstring BaseId(StrategyBase& base) { return base.Instance() ? base.Instance()->GetStgyInfo().StgyId : std::wstring(); }
StrategyInfo BaseInfo(StrategyBase& base) { return base.Instance() ? base.Instance()->GetStgyInfo() : StrategyInfo(); }
std::shared_ptr<CanvasI> BaseCanvas(StrategyBase& base) { return base.Instance() ? base.Instance()->GetCanvas() : nullptr; }
Json::Value BaseDataKey(StrategyBase& base) { return (base.Instance() ? base.Instance()->GetDataKey(0) : DataKey()).ToJson(); }
Json::Value BaseDataKeyList(StrategyBase& base)
{
    Json::Value list(Json::arrayValue);
    if (base.Instance())
        for (const DataKey& key : base.Instance()->GetDataKeyList()) list.append(key.ToJson());
    return list;
}
std::shared_ptr<StgyParamSetI> BaseParams(StrategyBase& base)
{
    return base.Instance() ? base.Instance()->GetStgyParamSet() : nullptr;
}
void BaseAddParam(StrategyBase& base, const Json::Value& item)
{
    if (const auto params = BaseParams(base)) params->AddParam(item);
}
Json::Value BaseGetParam(StrategyBase& base, const std::wstring& key)
{
    const auto params = BaseParams(base);
    return params ? params->GetParam(key) : Json::Value();
}
void BaseModifyParam(StrategyBase& base, const Json::Value& item)
{
    if (const auto params = BaseParams(base)) params->ModifyParam(item);
}
void BaseWriteRunningInfo(StrategyBase& base, const Json::Value& info)
{
    if (base.Instance()) base.Instance()->WriteRunningInfo(info);
}

void DefineModule()
{
    Python::RegisterJsonConverters();
    using bp::arg;
    using bp::pure_virtual;
    const auto existing = bp::return_value_policy<bp::reference_existing_object>();

    bp::def("LOG", &Log);
    bp::def("LOG", &LogText);
    bp::def("RegisterStrategy", &RegisterStrategy, (arg("name") = bp::object(), arg("factory") = bp::object()));
    bp::def("AddStrategy", &AddStrategy);
    bp::def("TestInCpp", &TestInCpp);
    bp::def("TestVekoVar", &TestVekoVar);
    bp::def("TestVekoVar2", &TestVekoVar2);
    bp::def("TestStgInfo", &TestStgInfo);

    bp::class_<TMsgParam>("TMsgParam")
        .def_readwrite("type", &TMsgParam::type)
        .add_property("data", &MessageData, &SetMessageData)
        .add_property("option", &MessageOption, &SetMessageOption);

    bp::class_<CanvasIWrap, std::shared_ptr<CanvasIWrap>, boost::noncopyable>("CanvasI")
        .def("DrawLine", pure_virtual(&CanvasI::DrawLine))
        .def("DrawKLine", pure_virtual(&CanvasI::DrawKLine))
        .def("DrawBarLine", pure_virtual(&CanvasI::DrawBarLine))
        .def("DrawText", pure_virtual(&CanvasI::DrawText))
        .def("DrawNumber", pure_virtual(&CanvasI::DrawNumber))
        .def("DrawBmp", pure_virtual(&CanvasI::DrawBmp))
        .def("DrawIcon", pure_virtual(&CanvasI::DrawIcon));
    Python::RegisterSharedPtrConverters<CanvasI>();

    bp::class_<StrategyItem>("StrategyItem")
        .def_readwrite("nType", &StrategyItem::Type)
        .def_readwrite("sGroup", &StrategyItem::GroupName)
        .def_readwrite("sName", &StrategyItem::Name)
        .def_readwrite("nFileType", &StrategyItem::FileType)
        .def_readwrite("sFileName", &StrategyItem::FileName)
        .add_property("vDesc", &ItemDesc, &SetItemDesc);

    bp::class_<StrategyInfo>("StrategyInfo")
        .add_property("sStgyId", &InfoId)
        .def_readwrite("sStgyInstName", &StrategyInfo::InstName)
        .add_property("stgyItem", bp::make_getter(&StrategyInfo::Item, bp::return_internal_reference<>()))
        .add_property("vStgyProptery", &InfoProperties)
        .add_property("stgyName", &InfoName);

    bp::class_<StgyParamSetIWrap, std::shared_ptr<StgyParamSetIWrap>, boost::noncopyable>("StgyParamSetI")
        .def("Size", pure_virtual(&StgyParamSetI::Size))
        .def("GetItem", pure_virtual(&StgyParamSetI::GetItem))
        .def("GetParam", pure_virtual(&StgyParamSetI::GetParam))
        .def("AddParam", pure_virtual(&StgyParamSetI::AddParam))
        .def("ModifyParam", pure_virtual(&StgyParamSetI::ModifyParam))
        .def("RemoveParam", pure_virtual(&StgyParamSetI::RemoveParam))
        .def("ToVekoVar", pure_virtual(&StgyParamSetI::ToVekoVar))
        .def("FromVekoVar", pure_virtual(&StgyParamSetI::FromVekoVar));
    Python::RegisterSharedPtrConverters<StgyParamSetI>();

    bp::class_<StrategyIWrap, std::shared_ptr<StrategyIWrap>, boost::noncopyable>("StrategyI")
        .def("SetStrategyInst", pure_virtual(&StrategyI::SetStrategyInst))
        .def("GetStrategyInst", pure_virtual(&StrategyI::GetStrategyInst), existing)
        .def("OnInitialize", pure_virtual(&StrategyI::OnInitialize))
        .def("OnDestroy", pure_virtual(&StrategyI::OnDestroy))
        .def("OnStart", pure_virtual(&StrategyI::OnStart))
        .def("OnStop", pure_virtual(&StrategyI::OnStop))
        .def("OnMsg", pure_virtual(&StrategyI::OnMsg));
    Python::RegisterSharedPtrConverters<StrategyI>();

    bp::class_<StrategyFactoryIWrap, std::shared_ptr<StrategyFactoryIWrap>, boost::noncopyable>("StrategyFactoryI")
        .def("Create", &CreateFromPython<StrategyFactoryI, StrategyFactoryIWrap>)
        .def("CreateObj", &StrategyFactoryIWrap::CreateObj);
    Python::RegisterSharedPtrConverters<StrategyFactoryI>();

    bp::class_<StrategyInstIWrap, std::shared_ptr<StrategyInstIWrap>, boost::noncopyable>("StrategyInstI")
        .def("GetStrategy", pure_virtual(&StrategyInstI::GetStrategy))
        .def("GetStgyParamSet", pure_virtual(&StrategyInstI::GetStgyParamSet))
        .def("GetStgyInfo", pure_virtual(&StrategyInstI::GetStgyInfo))
        .def("SetStgyInfo", pure_virtual(&StrategyInstI::SetStgyInfo))
        .def("GetCanvas", pure_virtual(&StrategyInstI::GetCanvas))
        .def("GetDataKeyCounter", pure_virtual(&StrategyInstI::GetDataKeyCounter))
        .def("GetDataKey", &InstanceDataKey)
        .def("WriteRunningInfo", pure_virtual(&StrategyInstI::WriteRunningInfo));
    Python::RegisterSharedPtrConverters<StrategyInstI>();

    bp::class_<StrategyInstFactoryIWrap, std::shared_ptr<StrategyInstFactoryIWrap>, boost::noncopyable>("StrategyInstFactoryI")
        .def("Create", &CreateFromPython<StrategyInstFactoryI, StrategyInstFactoryIWrap>)
        .def("CreateObj", &StrategyInstFactoryIWrap::CreateObj);
    Python::RegisterSharedPtrConverters<StrategyInstFactoryI>();

    bp::class_<StrategyBaseWrap, std::shared_ptr<StrategyBaseWrap>, bp::bases<StrategyI>, boost::noncopyable>("StrategyBase")
        .add_property("stgyId", &BaseId)
        .add_property("stgyInfo", &BaseInfo)
        .add_property("canvas", &BaseCanvas)
        .add_property("dataKey", &BaseDataKey)
        .add_property("dataKeyList", &BaseDataKeyList)
        .def("AddParam", &BaseAddParam)
        .def("GetParam", &BaseGetParam)
        .def("ModifyParam", &BaseModifyParam)
        .def("GetCanvas", &BaseCanvas)
        .def("WriteRunningInfo", &BaseWriteRunningInfo)
        .def("SetStrategyInst", &StrategyBase::SetStrategyInst, &StrategyBaseWrap::DefaultSetStrategyInst)
        .def("GetStrategyInst", &StrategyBase::GetStrategyInst, &StrategyBaseWrap::DefaultGetStrategyInst, existing)
        .def("OnInitialize", &StrategyBase::OnInitialize, &StrategyBaseWrap::DefaultOnInitialize)
        .def("OnDestroy", &StrategyBase::OnDestroy, &StrategyBaseWrap::DefaultOnDestroy)
        .def("OnStart", &StrategyBase::OnStart, &StrategyBaseWrap::DefaultOnStart)
        .def("OnStop", &StrategyBase::OnStop, &StrategyBaseWrap::DefaultOnStop)
        .def("OnMsg", pure_virtual(&StrategyI::OnMsg));
}

}  // namespace

}  // namespace Veko::Strategy

BOOST_PYTHON_MODULE(StrategyManage)
{
    Veko::Strategy::DefineModule();
}

namespace Veko::Strategy {

void EnsureStrategyManageModule()
{
    PyObject* modules = PyImport_GetModuleDict();
    if (PyDict_GetItemString(modules, "StrategyManage")) return;
    PyObject* module = PyInit_StrategyManage();
    if (!module) return Python::ReportPythonError();
    if (PyDict_SetItemString(modules, "StrategyManage", module) != 0) Python::ReportPythonError();
    Py_DECREF(module);
}

}  // namespace Veko::Strategy
