// The bindings of "LineKit". Script classes reach the drawing tools through wrappers that look
// their methods up by name; the module's own methods never count as overrides. Every call from
// LineKit into a script takes the GIL and runs under the watchdog's limit; the functions that
// scripts call run with the GIL their script holds.
#include <boost/python.hpp>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "drawing/engine/CanvasI.h"
#include "drawing/engine/EntityImplI.h"
#include "drawing/engine/ParameterSetI.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntityBase.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/geometry/Geometry.h"
#include "drawing/manager/DrawingSettings.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/python/LineKitModule.h"
#include "drawing/view/ChartView.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "vekopython/Gil.h"
#include "vekopython/PyErrors.h"
#include "vekopython/PyJson.h"
#include "vekopython/ScriptWatchdog.h"
#include "vekopython/SharedFromPython.h"

// Boost.Python holds native transforms by their counted handle.
namespace Veko::Utility {
// Boost.Python calls get_pointer on a holder to reach the object inside; it is declared in the
// handle's own namespace so that argument lookup finds it. Ownership does not change: the pointer
// is valid while some handle still counts the object.
template <class T>
T* get_pointer(const Handle<T>& handle)
{
    return handle.get();
}
}  // namespace Veko::Utility

namespace boost::python {
// Tells Boost.Python which class a Handle points to. The pointer_holder in TransformConverters
// needs this and get_pointer together.
template <class T>
struct pointee<Veko::Utility::Handle<T>> {
    using type = T;
};
}  // namespace boost::python

namespace Veko::LineKit {

namespace {

namespace bp = boost::python;
using Python::SharedFromPython;
using Transform = EntityImplI::Transform;
using CanvasPtr = std::shared_ptr<CanvasI>;

// Where a script's key-value files go, below the user's data folder.
constexpr std::size_t MaxLocalFolderLength = 255;

// Sets the Python error and then throws, so it must run with the GIL held. Inside Guarded the
// exception is caught and reported; in a function that a script called, Boost.Python turns it back
// into the Python exception of that type.
[[noreturn]] void Raise(PyObject* type, const std::string& text)
{
    PyErr_SetString(type, text.c_str());
    throw bp::error_already_set();
}

[[noreturn]] void RaisePureVirtual()
{
    Raise(PyExc_RuntimeError, "Pure virtual function called");
}

template <class... Args>
bp::object Call(const bp::override& method, const Args&... args)
{
    // Plain values such as points are copied into new Python objects. A caller that wants the
    // script to write into its own object passes bp::ptr instead, as the transform wrapper does
    // with its out points. Asking for a bp::object result leaves the conversion to the caller.
    return bp::call<bp::object>(method.ptr(), args...);
}

bool ToBool(const bp::object& value)
{
    // Python truth decides, not the type: 1 or a filled list is true, None or 0 is false. A
    // negative answer means that the test itself raised, and that error is passed on.
    const int truth = PyObject_IsTrue(value.ptr());
    if (truth < 0) bp::throw_error_already_set();
    return truth != 0;
}

std::vector<gePoint> PointList(const bp::object& list)
{
    std::vector<gePoint> points;
    const Py_ssize_t count = bp::len(list);
    points.reserve(static_cast<std::size_t>(count));
    // An item that is no gePoint makes the extraction throw, so a script gets a TypeError instead
    // of a shortened list.
    for (Py_ssize_t i = 0; i < count; ++i) points.push_back(bp::extract<gePoint>(list[i])());
    return points;
}

bp::list ToPointList(const gePoint* points, int count)
{
    bp::list list;
    // A null array gives an empty list whatever the count says. The points are copied, so a script
    // that alters the list does not touch the native array.
    for (int i = 0; points && i < count; ++i) list.append(points[i]);
    return list;
}

// A new reference handed over to Boost.Python; None for null.
bp::object Owned(PyObject* reference)
{
    // bp::handle<> throws for null, so the test comes first. It also takes over the reference
    // without counting it up; a borrowed pointer has to go through bp::borrowed instead, or its
    // object would lose one reference too many.
    if (!reference) return bp::object();
    return bp::object(bp::handle<>(reference));
}

std::uint32_t LimitMs()
{
    // Read afresh at each guarded call, so a changed limit holds from the next call on.
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    return manager ? manager->ScriptTimeLimitMs() : DefaultScriptTimeLimitMs;
}

// The wrapper of a script class derived from an interface: every operation calls the script's
// method of the same name, which it must have.
template <class Interface>
class ScriptWrapper : public bp::wrapper<Interface> {
protected:
    bp::override Method(const char* name) const
    {
        // The lookup sees a method only when the script class defines it, not the one this module
        // registered. The error is raised here, so Call never receives an empty override from this
        // helper.
        bp::override method = this->get_override(name);
        if (!method) RaisePureVirtual();
        return method;
    }
};

// The chart's transform handed to scripts, or one a script derived: held by its count, given
// back as the object it came from.
struct TransformConverters {
    static void* Convertible(PyObject* object)
    {
        // None must be accepted too, yet a null result would mean that the object does not fit.
        // The object itself therefore stands as the mark for None, and Construct recognises it by
        // the same comparison.
        if (object == Py_None) return object;
        return bp::converter::get_lvalue_from_python(object, bp::converter::registered<CoordTransI>::converters);
    }
    static void Construct(PyObject* object, bp::converter::rvalue_from_python_stage1_data* data)
    {
        // Builds the handle in the storage that Boost.Python set aside and destroys later.
        // convertible first holds the result of Convertible and must end up pointing at the
        // finished handle, since that is where the argument is read from.
        void* storage = reinterpret_cast<bp::converter::rvalue_from_python_storage<Transform>*>(data)->storage.bytes;
        if (data->convertible == object) new (storage) Transform();
        else new (storage) Transform(static_cast<CoordTransI*>(data->convertible));
        data->convertible = storage;
    }
    static PyObject* convert(const Transform& transform)
    {
        if (!transform) Py_RETURN_NONE;
        // A transform written in a script goes back as its own Python object, so identity and the
        // attributes the script added survive. The extra reference is the caller's.
        if (PyObject* owner = bp::detail::wrapper_base_::owner(transform.get())) {
            Py_INCREF(owner);
            return owner;
        }
        // A native transform gets a new Python object that holds a counted handle of its own, so a
        // script that keeps it also keeps the transform alive. execute takes a non-const argument,
        // hence the copy.
        Transform copy = transform;
        return bp::objects::make_ptr_instance<CoordTransI, bp::objects::pointer_holder<Transform, CoordTransI>>::execute(copy);
    }
};

// Lets a script class act as a transform. Points are written through bp::ptr: the script receives
// a reference to the caller's gePoint and fills in x and y, and must not keep it after the call.
// The wrapper takes no GIL and catches no error, so both are the caller's concern.
class CoordTransIWrap : public CoordTransI, public ScriptWrapper<CoordTransI> {
public:
    // The Python object owns it; native handles never delete it.
    CoordTransIWrap() { SetNoDelete(true); }

    void GetDimension(unsigned& width, unsigned& height) override { Call(Method("GetDimension"), width, height); }
    void Cvs2Scs(const gePoint& in, gePoint& out) override { Call(Method("Cvs2Scs"), in, bp::ptr(&out)); }
    void Scs2Cvs(const gePoint& in, gePoint& out) override { Call(Method("Scs2Cvs"), in, bp::ptr(&out)); }
    void Bar2Cvs(const gePoint& in, gePoint& out) override { Call(Method("Bar2Cvs"), in, bp::ptr(&out)); }
    void Cvs2Bar(const gePoint& in, gePoint& out) override { Call(Method("Cvs2Bar"), in, bp::ptr(&out)); }
    void Scs2Bar(const gePoint& in, gePoint& out) override { Call(Method("Scs2Bar"), in, bp::ptr(&out)); }
    void Bar2Scs(const gePoint& in, gePoint& out) override { Call(Method("Bar2Scs"), in, bp::ptr(&out)); }
    // User points and dates have no Python form: a script transform cannot answer them.
    void Bar2Ucs(const gePoint&, Interface::UsrPoint&) override { NoForm("Bar2Ucs"); }
    void Ucs2Bar(const Interface::UsrPoint&, gePoint&) override { NoForm("Ucs2Bar"); }
    gePoint Bar2CvsEx(const gePoint& in) override
    {
        // The script's Bar2Cvs is asked, so a script has to write just that one. If it sets
        // nothing, the point is returned as it was constructed.
        gePoint out;
        Call(Method("Bar2Cvs"), in, bp::ptr(&out));
        return out;
    }
    Utility::VirDate GetNearDateTime(const Utility::VirDate&) override { NoForm("GetNearDateTime"); }
    // The temporary object gives up its reference at the end of the statement. incref leaves one
    // for the caller, who must release it; HisData does so through Owned.
    PyObject* GetHisData(int index) override { return bp::incref(Call(Method("GetHisData"), index).ptr()); }
    PyObject* GetMiniMaxa(int first, int last) override
    {
        return bp::incref(Call(Method("GetMiniMaxa"), first, last).ptr());
    }
    void EnableMagnetic(unsigned char on) override { Call(Method("EnableMagnetic"), on); }
    void Ucs2NearBar(const Interface::UsrPoint&, gePoint&) override { NoForm("Ucs2NearBar"); }

private:
    // The script's method when it has one, but what it would take has no Python form.
    [[noreturn]] void NoForm(const char* name) const
    {
        // Method comes first: a class without the method gets the pure-virtual error, one that has
        // it gets the TypeError.
        Method(name);
        Raise(PyExc_TypeError, std::string(name) + " takes a value that has no Python form");
    }
};

class CanvasIWrap : public CanvasI, public ScriptWrapper<CanvasI> {
public:
    // No native canvas stands behind a script's canvas, so code that asks for the implementation
    // must cope with null.
    std::shared_ptr<CanvasImplI> GetImpl() override { return nullptr; }
    // A result that does not fit unsigned, such as a text, throws out of the extraction; the
    // canvas wrapper does not catch it.
    unsigned GetWidth() override { return bp::extract<unsigned>(Call(Method("GetWidth")))(); }
    unsigned GetHeigh() override { return bp::extract<unsigned>(Call(Method("GetHeigh")))(); }
    void DrawLine(const gePoint& p1, const gePoint& p2, int style, const std::wstring& pen) override
    {
        Call(Method("DrawLine"), p1, p2, style, pen);
    }
    void DrawRay(const gePoint& point, double angle, const std::wstring& pen) override
    {
        Call(Method("DrawRay"), point, angle, pen);
    }
    void DrawHeroLine(const gePoint& point, const std::wstring& pen) override { Call(Method("DrawHeroLine"), point, pen); }
    void DrawVertLine(const gePoint& point, const std::wstring& pen) override { Call(Method("DrawVertLine"), point, pen); }
    void DrawArc(const gePoint& centre, double rx, double ry, double start, double sweep, const std::wstring& pen) override
    {
        Call(Method("DrawArc"), centre, rx, ry, start, sweep, pen);
    }
    void DrawCircle(const gePoint& centre, double radius, const std::wstring& pen) override
    {
        Call(Method("DrawCircle"), centre, radius, pen);
    }
    void DrawEllipse(const gePoint& centre, double rx, double ry, const std::wstring& pen) override
    {
        Call(Method("DrawEllipse"), centre, rx, ry, pen);
    }
    void DrawRect(const gePoint& p1, const gePoint& p2, const std::wstring& pen) override { Call(Method("DrawRect"), p1, p2, pen); }
    void DrawText(const std::wstring& text, const gePoint& point, const std::wstring& font) override
    {
        Call(Method("DrawText"), text, point, font);
    }
    void DrawLabelText(const std::wstring& text, const gePoint& point, const std::wstring& font) override
    {
        Call(Method("DrawLabelText"), text, point, font);
    }
    void DrawAngleText(const std::wstring& text, const gePoint& point, const std::wstring& font, int raw) override
    {
        Call(Method("DrawAngleText"), text, point, font, raw);
    }
    void DrawNumber(double value, unsigned char decimals, const gePoint& point, const std::wstring& font) override
    {
        Call(Method("DrawNumber"), value, static_cast<int>(decimals), point, font);
    }
    void FillRect(const gePoint& p1, const gePoint& p2, const std::wstring& brush) override { Call(Method("FillRect"), p1, p2, brush); }
    void FillEllipse(const gePoint& centre, double rx, double ry, const std::wstring& brush) override
    {
        Call(Method("FillEllipse"), centre, rx, ry, brush);
    }
    void FillPie(const gePoint& centre, double rx, double ry, double start, double sweep, const std::wstring& brush) override
    {
        Call(Method("FillPie"), centre, rx, ry, start, sweep, brush);
    }
    void DrawPLine(const gePoint* points, int count, const std::wstring& pen) override
    {
        // The native array travels as a Python list. The overload that already has a Python list
        // and the Py-prefixed methods below end in the same script methods, so a script writes
        // each of them once.
        Call(Method("DrawPLine"), ToPointList(points, count), pen);
    }
    void DrawPolygon(const gePoint* points, int count, const std::wstring& pen) override
    {
        Call(Method("DrawPolygon"), ToPointList(points, count), pen);
    }
    void FillPolygon(const gePoint* points, int count, const std::wstring& brush) override
    {
        Call(Method("FillPolygon"), ToPointList(points, count), brush);
    }
    void DrawPLine(PyObject* points, const std::wstring& pen) override
    {
        // The caller keeps its reference, so bp::borrowed adds one for the object built here and
        // the count comes out even.
        Call(Method("DrawPLine"), bp::object(bp::borrowed(points)), pen);
    }
    void PyDrawPolygon(PyObject* points, const std::wstring& pen) override
    {
        Call(Method("DrawPolygon"), bp::object(bp::borrowed(points)), pen);
    }
    void PyFillPolygon(PyObject* points, const std::wstring& brush) override
    {
        Call(Method("FillPolygon"), bp::object(bp::borrowed(points)), brush);
    }
    void DrawAnchor(const gePoint& point, const std::wstring& pen) override { Call(Method("DrawAnchor"), point, pen); }
    void DrawLabel(const gePoint& p1, const gePoint& p2, const std::wstring& text, const std::wstring& font,
                   const std::wstring& pen, const std::wstring& brush, int shape) override
    {
        Call(Method("DrawLabel"), p1, p2, text, font, pen, brush, shape);
    }
    void DrawImage(const gePoint& point, const std::wstring& image) override { Call(Method("DrawImage"), point, image); }
    int GetDPILen(int length) override { return bp::extract<int>(Call(Method("GetDPILen"), length))(); }
};

// Calls of LineKit into a script: under the GIL and the watchdog, an error reported and the
// caller's fallback answered instead.
template <class Result, class Attempt, class Fallback>
Result Guarded(bool& stalled, Attempt attempt, Fallback fallback)
{
    // The caller must already hold the GIL. The guard's limit covers the whole attempt, with the
    // conversion of the result.
    Python::ScriptCallGuard guard(LimitMs());
    try {
        return attempt();
    } catch (const bp::error_already_set&) {
        Python::ReportPythonError();
        // Only a call that raised can mark the script as stalled; an ordinary error leaves the
        // flag alone and the next call runs the script again. The mark is not cleared here, so
        // after one expired call the drawing wrappers stop asking this object's script.
        if (guard.Expired()) stalled = true;
        return fallback();
    }
}

// A script class derived from EntityImplI itself: every operation is the script's.
class EntityImplIWrap : public EntityImplI, public ScriptWrapper<EntityImplI> {
public:
    Json::Value ToJson() override
    {
        return Script<Json::Value>([&] { return Python::PythonToJson(Call(Method("ToJson")).ptr()); }, Json::Value());
    }
    bool FromJson(const Json::Value& record) override
    {
        return Script<bool>([&] { return ToBool(Call(Method("FromJson"), Owned(Python::JsonToPython(record)))); }, false);
    }
    PyObject* PyToJson() override
    {
        // The GIL is taken out here as well, because the bp::object that Script returns is counted
        // down after Script has released its own guard. The result is a new reference, None when
        // the call fails.
        Python::GilGuard gil;
        return bp::incref(Script<bp::object>([&] { return Call(Method("PyToJson")); }, bp::object()).ptr());
    }
    bool PyFromJson(PyObject* record) override
    {
        return Script<bool>([&] { return ToBool(Call(Method("PyFromJson"), bp::object(bp::borrowed(record)))); }, false);
    }
    void InitParameters() override { Void([&] { Call(Method("InitParameters")); }); }
    bool IsIndefinite() override { return Script<bool>([&] { return ToBool(Call(Method("IsIndefinite"))); }, false); }
    void SetIndefinite(bool indefinite) override { Void([&] { Call(Method("SetIndefinite"), indefinite); }); }
    unsigned GetTotalSteps() override
    {
        // A wrong result type counts as an error too: a GetTotalSteps that returns a text is
        // reported, and the answer is the fallback 0.
        return Script<unsigned>([&] { return bp::extract<unsigned>(Call(Method("GetTotalSteps")))(); }, 0u);
    }
    void SetTotalSteps(unsigned steps) override { Void([&] { Call(Method("SetTotalSteps"), steps); }); }
    void IncreaseStep() override { Void([&] { Call(Method("IncreaseStep")); }); }
    void Move(const Transform& transform, double dx, double dy) override
    {
        Void([&] { Call(Method("Move"), transform, dx, dy); });
    }
    void LeftDblDown() override { Void([&] { Call(Method("LeftDblDown")); }); }
    void CallInstruct(PyObject* name, PyObject* params, PyObject* extra) override
    {
        Void([&] {
            Call(Method("CallInstruct"), bp::object(bp::borrowed(name)), bp::object(bp::borrowed(params)),
                 bp::object(bp::borrowed(extra)));
        });
    }
    unsigned OnAllAnchorsSet() override
    {
        return Script<unsigned>([&] { return bp::extract<unsigned>(Call(Method("OnAllAnchorsSet")))(); }, 0u);
    }
    void OnSetCurrPoint(const Transform& transform, const gePoint& point) override
    {
        Void([&] { Call(Method("OnSetCurrPoint"), transform, point); });
    }
    void OnAcceptPoint(const Transform& transform, const gePoint& point) override
    {
        Void([&] { Call(Method("OnAcceptPoint"), transform, point); });
    }
    void OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) override
    {
        Void([&] { Call(Method("OnModifyAnchor"), transform, index, point); });
    }
    int HitTestOnAnchor(const Transform& transform, const gePoint& point) override
    {
        return Script<int>([&] { return bp::extract<int>(Call(Method("HitTestOnAnchor"), transform, point))(); }, -1);
    }
    bool HitTestOnEntity(const Transform& transform, const gePoint& point) override
    {
        return Script<bool>([&] { return ToBool(Call(Method("HitTestOnEntity"), transform, point)); }, false);
    }
    void Draw(const Transform& transform, const CanvasPtr& canvas, int anchorMode) override
    {
        Void([&] { Call(Method("Draw"), transform, canvas, anchorMode); });
    }
    void PyOnSaveParam(Json::Value& record) override
    {
        // The script receives a converted copy; what it changes is not carried back into record.
        Void([&] { Call(Method("PyOnSaveParam"), Owned(Python::JsonToPython(record))); });
    }
    void OnKeyDown(unsigned key, unsigned flags) override { Void([&] { Call(Method("OnKeyDown"), key, flags); }); }
    unsigned CopyFrom(EntityImplBase&) override { return 0; }

private:
    template <class Result, class Attempt>
    Result Script(Attempt attempt, Result fallback)
    {
        // The GIL is taken before m_stalled is read, so the flag is read and written under one
        // lock. Once it is set, each operation answers its fallback at once and the script is not
        // entered again.
        Python::GilGuard gil;
        if (m_stalled) return fallback;
        return Guarded<Result>(m_stalled, attempt, [&] { return fallback; });
    }
    template <class Attempt>
    void Void(Attempt attempt)
    {
        // Guarded needs a result type, so a void call is wrapped to return an unused 0.
        Script<int>([&] {
            attempt();
            return 0;
        }, 0);
    }

    bool m_stalled { false };
};

// A script's EntImplBase: an operation runs the script's override when the class has one, else
// the native base behaviour; a hook that fails answers as the dispatch table has it.
class EntityImplBaseWrap : public EntityImplBase, public bp::wrapper<EntityImplBase> {
public:
    explicit EntityImplBaseWrap(unsigned steps) : EntityImplBase(steps) {}

    PyObject* PyToJson() override
    {
        Python::GilGuard gil;
        // Each way out gives the caller a new reference: the base's own result, the override's
        // result counted up before its temporary goes, or None counted up by hand.
        return Hook<PyObject*>(
            "PyToJson", [&] { return EntityImplBase::PyToJson(); },
            [&](const bp::override& m) { return bp::incref(Call(m).ptr()); }, [] { return bp::incref(Py_None); });
    }
    bool PyFromJson(PyObject* record) override
    {
        return Hook<bool>(
            "PyFromJson", [&] { return EntityImplBase::PyFromJson(record); },
            [&](const bp::override& m) { return ToBool(Call(m, bp::object(bp::borrowed(record)))); }, [] { return false; });
    }
    void InitParameters() override
    {
        VoidHook("InitParameters", [&] { EntityImplBase::InitParameters(); }, [&](const bp::override& m) { Call(m); });
    }
    bool IsIndefinite() override
    {
        // The base's answer also serves when the override fails, so the drawing still has a usable
        // state. The other operations that pass native twice, such as GetTotalSteps and
        // IncreaseStep, work the same way; those without it, such as Move, do nothing or give a
        // fixed value after an error.
        const auto native = [&] { return EntityImplBase::IsIndefinite(); };
        return Hook<bool>("IsIndefinite", native, [&](const bp::override& m) { return ToBool(Call(m)); }, native);
    }
    void SetIndefinite(bool indefinite) override
    {
        const auto native = [&] { EntityImplBase::SetIndefinite(indefinite); };
        VoidHook("SetIndefinite", native, [&](const bp::override& m) { Call(m, indefinite); }, native);
    }
    unsigned GetTotalSteps() override
    {
        const auto native = [&] { return EntityImplBase::GetTotalSteps(); };
        return Hook<unsigned>(
            "GetTotalSteps", native,
            [&](const bp::override& m) { return static_cast<unsigned>(Python::ToInt32(Call(m).ptr())); }, native);
    }
    void IncreaseStep() override
    {
        const auto native = [&] { EntityImplBase::IncreaseStep(); };
        VoidHook("IncreaseStep", native, [&](const bp::override& m) { Call(m); }, native);
    }
    void Move(const Transform& transform, double dx, double dy) override
    {
        // When the override fails the base is not run afterwards, so points that the override had
        // already shifted are not shifted again.
        VoidHook("Move", [&] { EntityImplBase::Move(transform, dx, dy); },
                 [&](const bp::override& m) { Call(m, transform, dx, dy); });
    }
    void LeftDblDown() override
    {
        VoidHook("LeftDblDown", [&] { EntityImplBase::LeftDblDown(); }, [&](const bp::override& m) { Call(m); });
    }
    unsigned OnAllAnchorsSet() override
    {
        return Hook<unsigned>(
            "OnAllAnchorsSet", [&] { return EntityImplBase::OnAllAnchorsSet(); },
            [&](const bp::override& m) { return static_cast<unsigned>(Python::ToInt32(Call(m).ptr())); }, [] { return 0u; });
    }
    void OnSetCurrPoint(const Transform& transform, const gePoint& point) override
    {
        const auto native = [&] { EntityImplBase::OnSetCurrPoint(transform, point); };
        VoidHook("OnSetCurrPoint", native, [&](const bp::override& m) { Call(m, transform, point); }, native);
    }
    void OnAcceptPoint(const Transform& transform, const gePoint& point) override
    {
        VoidHook("OnAcceptPoint", [&] { EntityImplBase::OnAcceptPoint(transform, point); },
                 [&](const bp::override& m) { Call(m, transform, point); });
    }
    void OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) override
    {
        VoidHook("OnModifyAnchor", [&] { EntityImplBase::OnModifyAnchor(transform, index, point); },
                 [&](const bp::override& m) { Call(m, transform, index, point); });
    }
    int HitTestOnAnchor(const Transform& transform, const gePoint& point) override
    {
        return Hook<int>(
            "HitTestOnAnchor", [&] { return EntityImplBase::HitTestOnAnchor(transform, point); },
            [&](const bp::override& m) { return Python::ToInt32(Call(m, transform, point).ptr()); }, [] { return -1; });
    }
    bool HitTestOnEntity(const Transform& transform, const gePoint& point) override
    {
        return Hook<bool>(
            "HitTestOnEntity", [&] { return EntityImplBase::HitTestOnEntity(transform, point); },
            [&](const bp::override& m) { return ToBool(Call(m, transform, point)); }, [] { return false; });
    }
    // Always the script's: a type without Draw fails here, and is reported.
    void Draw(const Transform& transform, const CanvasPtr& canvas, int anchorMode) override
    {
        Python::GilGuard gil;
        // There is no native drawing to fall back on, so a stalled type simply draws nothing.
        if (m_stalled) return;
        Guarded<int>(
            m_stalled,
            [&] {
                bp::override method = get_override("Draw");
                // Raised inside the guarded part, so a class without Draw is reported as a script
                // error and does not throw into the native caller.
                if (!method) RaisePureVirtual();
                Call(method, transform, canvas, anchorMode);
                return 0;
            },
            [] { return 0; });
    }
    // The script sees a copy: what it changes does not reach the stored record.
    void PyOnSaveParam(Json::Value& record) override
    {
        VoidHook("PyOnSaveParam", [] {}, [&](const bp::override& m) { Call(m, Owned(Python::JsonToPython(record))); });
    }

    // Python's PyOnSaveParam of the base: the script's override when it has one.
    void PyOnSaveParamFromPython(const bp::object& value)
    {
        // Runs when a script calls PyOnSaveParam on the base. The value goes on unchanged, not as
        // a copy, and an error is reported here instead of reaching the calling script. Without an
        // override nothing happens.
        bp::override method = get_override("PyOnSaveParam");
        if (!method) return;
        try {
            Call(method, value);
        } catch (const bp::error_already_set&) {
            Python::ReportPythonError();
        }
    }
    // The base behaviour, for Python's calls through EntImplBase.
    void DefaultInitParameters() { return EntityImplBase::InitParameters(); }
    // The qualified names in this group skip virtual dispatch. Without them a script's
    // IsIndefinite that asks the base for its answer would land in the wrapper, find the override
    // again and recurse without end.
    bool DefaultIsIndefinite() { return EntityImplBase::IsIndefinite(); }
    void DefaultSetIndefinite(bool a) { return EntityImplBase::SetIndefinite(a); }
    unsigned DefaultGetTotalSteps() { return EntityImplBase::GetTotalSteps(); }
    void DefaultIncreaseStep() { return EntityImplBase::IncreaseStep(); }
    void DefaultMove(const Transform& t, double dx, double dy) { return EntityImplBase::Move(t, dx, dy); }
    void DefaultOnSetCurrPoint(const Transform& t, const gePoint& p) { return EntityImplBase::OnSetCurrPoint(t, p); }
    void DefaultOnAcceptPoint(const Transform& t, const gePoint& p) { return EntityImplBase::OnAcceptPoint(t, p); }
    void DefaultOnModifyAnchor(const Transform& t, unsigned i, const gePoint& p) { return EntityImplBase::OnModifyAnchor(t, i, p); }
    int DefaultHitTestOnAnchor(const Transform& t, const gePoint& p) { return EntityImplBase::HitTestOnAnchor(t, p); }
    bool DefaultHitTestOnEntity(const Transform& t, const gePoint& p) { return EntityImplBase::HitTestOnEntity(t, p); }
    unsigned DefaultOnAllAnchorsSet() { return EntityImplBase::OnAllAnchorsSet(); }
    // Whether the watchdog stopped one of its calls: it is drawn no more.
    bool Stalled() const { return m_stalled; }

private:
    template <class Result, class Native, class Attempt, class Fallback>
    Result Hook(const char* name, Native native, Attempt attempt, Fallback onError)
    {
        // The order matters. Without an interpreter there is no GIL to take, so the base runs
        // alone. The stalled flag and the override lookup follow under the GIL. A stalled script
        // falls back to native behaviour here, where EntityImplIWrap can answer just fixed values.
        if (!Python::InterpreterRuns()) return native();
        Python::GilGuard gil;
        if (m_stalled) return native();
        bp::override method = get_override(name);
        if (!method) return native();
        return Guarded<Result>(m_stalled, [&] { return attempt(method); }, onError);
    }
    template <class Native, class Attempt>
    void VoidHook(const char* name, Native native, Attempt attempt)
    {
        // Without a handler of its own a failed void hook does nothing.
        VoidHook(name, native, attempt, [] {});
    }
    template <class Native, class Attempt, class Fallback>
    void VoidHook(const char* name, Native native, Attempt attempt, Fallback onError)
    {
        Hook<int>(
            name, [&] { native(); return 0; }, [&](const bp::override& m) { attempt(m); return 0; },
            [&] { onError(); return 0; });
    }

    // Set by Guarded when the time limit ran out during a call of this object; nothing in the
    // class clears it.
    bool m_stalled { false };
};

// A script factory: LineKit's Create is the script's CreateObj, whose result must be a drawing
// implementation.
class EntityImplFactoryIWrap : public EntityImplFactoryI, public bp::wrapper<EntityImplFactoryI> {
public:
    std::shared_ptr<EntityImplI> Create() override
    {
        Python::GilGuard gil;
        // The flag is local, so a factory that ran out of time once is tried again at the next
        // Create. Errors give a null pointer.
        bool stalled = false;
        return Guarded<std::shared_ptr<EntityImplI>>(
            stalled,
            [&] {
                // NoCreateObj, which the module binds under the same name, does not count as an
                // override, so a class without CreateObj is refused here.
                bp::override method = get_override("CreateObj");
                if (!method) Raise(PyExc_AttributeError, "the factory has no CreateObj");
                bp::object made = Call(method);
                auto shared = SharedFromPython<EntityImplI>(made.ptr());
                if (!shared) Raise(PyExc_TypeError, "CreateObj returned no EntityImplI");
                return shared;
            },
            [] { return std::shared_ptr<EntityImplI>(); });
    }
};

bp::object NoCreateObj(EntityImplFactoryI&)
{
    Raise(PyExc_NotImplementedError, "the factory class defines no CreateObj");
}

// The module functions.

void RegisterEntityImplFromPython(const std::wstring& type, const bp::object& factory)
{
    // The factory is taken as a plain object and converted by hand, so a wrong argument gets a
    // message with its type: passing 5 ends in "not int". Without a manager a valid factory is
    // accepted and nothing is registered.
    auto shared = SharedFromPython<EntityImplFactoryI>(factory.ptr());
    if (!shared) {
        Raise(PyExc_TypeError, std::string("RegisterEntityImpl takes an EntityImplFactoryI, not ") +
                                   Py_TYPE(factory.ptr())->tp_name);
    }
    if (LineKitMgr* const manager = LineKitMgr::PeekInstance()) manager->RegisterEntityImpl(type, std::move(shared));
}

std::shared_ptr<EntityImplI> CreateEmtityImpl(const std::wstring& type)
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    return manager ? manager->CreateEntityImpl(type) : nullptr;
}

unsigned GetCanvasWidth()
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    return manager ? manager->GetCanvasWidth() : 0;
}

unsigned GetCanvasHeigh()
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    return manager ? manager->GetCanvasHeight() : 0;
}

int TestInCpp()
{
    // Has an effect beyond a test: with a current chart view, a new HLine drawing with its first
    // point at (0, 0) is added to that chart.
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    if (!manager || !manager->CreateEntityImpl(L"HLine")) return 1;
    const auto view = manager->GetCurrentChartView();
    if (!view) return 1;
    auto drawing = std::make_shared<EntGeneral>(L"HLine");
    if (const auto impl = drawing->GetImpl()) impl->OnAcceptPoint(view->GetCoordTrans(), gePoint(0, 0));
    manager->AddEntity(view->GetChartKey(), drawing);
    return 1;
}

void Trace(const std::wstring& text)
{
    Python::DebugPrintText("\r\n================== " + platform::WideToUtf8(text) + "\r\n");
}

// gePoint's operators.

gePoint AddPoint(const gePoint& p, const gePoint& q) { return p + q; }
gePoint SubPoint(const gePoint& p, const gePoint& q) { return p - q; }
gePoint AddNumber(const gePoint& p, double d) { return p + d; }
gePoint SubNumber(const gePoint& p, double d) { return p - d; }
gePoint MulNumber(const gePoint& p, double d) { return p * d; }
gePoint DivNumber(const gePoint& p, double d) { return p / d; }

// The transform's answers that are Python values.
bp::object HisData(CoordTransI& transform, unsigned index)
{
    // An index above INT_MAX would turn negative in the cast, so it yields None before the
    // transform is asked. Owned takes over the new reference that GetHisData returns.
    if (index > static_cast<unsigned>(INT_MAX)) return bp::object();
    return Owned(transform.GetHisData(static_cast<int>(index)));
}

bp::object MiniMaxa(CoordTransI& transform, unsigned first, unsigned last)
{
    if (first > static_cast<unsigned>(INT_MAX) || last > static_cast<unsigned>(INT_MAX)) return bp::object();
    return Owned(transform.GetMiniMaxa(static_cast<int>(first), static_cast<int>(last)));
}

// EntImplBase's members.

void BaseAddParam(EntityImplBase& self, const bp::object& item)
{
    const Json::Value json = Python::PythonToJson(item.ptr());
    // The type is checked before the member is read, and a bad item fails in the script that
    // passed it. Nothing is added then.
    if (!json.isObject() || !JsonGetMember(json, L"Id").isString())
        Raise(PyExc_TypeError, "AddParam takes a dict whose \"Id\" is a text");
    if (const auto parameters = self.GetParameterSet()) parameters->Add(json);
}

bp::object BaseGetParam(EntityImplBase& self, const std::wstring& name)
{
    return Owned(Python::JsonToPython(self.GetParam(name)));
}

gePoint BaseAnchorPoint(EntityImplBase& self, const Transform& transform, unsigned index)
{
    gePoint point;
    self.GetAnchorPoint(transform, index, point);
    return point;
}

void BaseSetAnchorPoint(EntityImplBase& self, const Transform& transform, unsigned index, const gePoint& point)
{
    // The qualified call goes past the wrapper's hook. A script that calls SetAnchorPoint from its
    // own OnModifyAnchor would otherwise be called back from here without end. BaseAppendAnchor
    // does the same for OnAcceptPoint.
    self.EntityImplBase::OnModifyAnchor(transform, index, point);
}

void BaseAppendAnchor(EntityImplBase& self, const Transform& transform, const gePoint& point)
{
    self.EntityImplBase::OnAcceptPoint(transform, point);
}

bool IsStraightLineType(const std::wstring& type)
{
    // The type names are matched whole: segment, ray, arrow segment and straight line.
    return type == L"线段" || type == L"射线" || type == L"箭头线段" || type == L"直线";
}

// With Shift held while a straight line is placed or its end dragged, the end keeps the start's
// price.
void BaseDrawLine(EntityImplBase& self, const Transform& transform, const CanvasPtr& canvas, const gePoint& p1,
              const gePoint& p2, int style, const std::wstring& pen)
{
    EntityI* const owner = self.GetOwnerEntity();
    const std::wstring type = owner ? owner->GetType() : std::wstring();
    const bool shiftStyle = style == 0 || style == 1 || style == 2 || style == 3 || style == 512;
    // The test for more than 0 steps protects the subtraction below: the count is unsigned, and 0
    // - 1 would wrap to 4294967295.
    if (IsStraightLineType(type) && shiftStyle && self.GetTotalSteps() > 0) {
        gePoint last;
        self.GetAnchorPoint(transform, self.GetTotalSteps() - 1, last);
        // A finished drawing whose end is the stored last anchor is left as it is, so holding
        // Shift does not level lines that are merely being repainted.
        const bool placedEnd = self.GetCurrStep() == self.GetTotalSteps() && p2 == last;
        if (!placedEnd && ::GetKeyState(VK_SHIFT) < 0) {
            // For p1 (10, 5) and p2 (30, 8) the end becomes (30, 5). It is stored as anchor 1
            // before drawing, so that the stored end and the drawn line agree; the qualified call
            // skips the script's OnModifyAnchor.
            const gePoint level(p2.x, p1.y);
            self.EntityImplBase::OnModifyAnchor(transform, 1, level);
            self.DrawLine(transform, canvas, p1, level, style, pen);
            return;
        }
    }
    self.DrawLine(transform, canvas, p1, p2, style, pen);
}

void BaseDrawText(EntityImplBase& self, const Transform& transform, const CanvasPtr& canvas, const std::wstring& text,
              const gePoint& point, const std::wstring& font, const std::wstring&)
{
    self.DrawText(transform, canvas, text, point, font);
}

bool BaseHitTestOnLine(EntityImplBase& self, const Transform& transform, const gePoint& p1, const gePoint& p2,
                   const gePoint& pt, int kind)
{
    return self.HitTestOnLine(transform, p1, p2, pt, kind);
}

bool BaseHitTestOnLinePlain(EntityImplBase& self, const Transform& transform, const gePoint& p1, const gePoint& p2,
                        const gePoint& pt)
{
    return self.HitTestOnLine(transform, p1, p2, pt, SegmentPlain);
}

bool BaseHitTestOnPolygon(EntityImplBase& self, const Transform& transform, const bp::object& list, const gePoint& pt, int)
{
    const std::vector<gePoint> points = PointList(list);
    // An empty list hits nothing and does not reach the hit test.
    return !points.empty() && self.HitTestOnPolygon(transform, points, pt);
}

bool BaseHitTestOnPLineInCvs(EntityImplBase&, const bp::object& list, const gePoint& pt)
{
    return EntityImplBase::HitTestOnPLineInCvs(PointList(list), pt);
}

void BaseFillPolygon(EntityImplBase& self, const Transform& transform, const CanvasPtr& canvas, const bp::object& list,
                 const std::wstring& brush)
{
    self.FillPolygon(transform, canvas, PointList(list), brush);
}

void BasePyOnSaveParam(EntityImplBase& self, const bp::object& value)
{
    // A drawing that is not script-made has no override to call, so the cast fails and nothing
    // happens.
    if (auto* script = dynamic_cast<EntityImplBaseWrap*>(&self)) script->PyOnSaveParamFromPython(value);
}

// Gives the base's own record. A script's PyToJson may call it to start from that record; the
// qualified call keeps this from coming back to the same override.
bp::object BaseToJson(EntityImplBase& self) { return Owned(self.EntityImplBase::PyToJson()); }

bool BaseFormJson(EntityImplBase& self, const bp::object& value) { return self.EntityImplBase::PyFromJson(value.ptr()); }

void BaseCallInstruct(EntityImplBase& self, const bp::object& name, const bp::object& params, const bp::object& extra)
{
    self.EntityImplBase::CallInstruct(name.ptr(), params.ptr(), extra.ptr());
}

// The file of a script's key below the user's data folder; empty when there is no user folder
// or the key is no plain file name.
std::filesystem::path LocalParamFile(const std::wstring& key)
{
    // The key comes from a script and has to name a file directly in the LineKit folder. The names
    // . and .. are refused by hand because they mean the folder itself and its parent.
    if (key.empty() || key == L"." || key == L".." || !platform::IsSafeFileName(key)) return {};
    const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    // An empty path is the callers' sign to do nothing: saving returns quietly and reading gives
    // None.
    if (!users) return {};
    const std::wstring data = users->GetUserDataPathFor(users->GetUserInfo());
    if (data.empty()) return {};
    return std::filesystem::path(data + L"/LineKit") / key;
}

void BaseSaveLocalParam(EntityImplBase&, const std::wstring& key, const bp::object& value)
{
    const std::filesystem::path file = LocalParamFile(key);
    // The limit is checked on the folder alone, without the file name; a longer one means that
    // nothing is saved.
    if (file.empty() || file.parent_path().native().size() > MaxLocalFolderLength) return;
    // Converted before the folder is made, so a value whose conversion raises leaves nothing on
    // disk.
    const Json::Value json = Python::PythonToJson(value.ptr());
    std::error_code failed;
    std::filesystem::create_directories(file.parent_path(), failed);
    if (failed) return;
    Utility::WriteJsonFile(file.wstring(), json, {});
}

bp::object BaseReadLocalParam(EntityImplBase&, const std::wstring& key)
{
    const std::filesystem::path file = LocalParamFile(key);
    if (file.empty()) return bp::object();
    std::error_code failed;
    // With the error code the check gives false instead of throwing, so a key that was never saved
    // reads as None. A saved null reads the same.
    if (!std::filesystem::is_regular_file(file, failed)) return bp::object();
    const Json::Value json = Utility::ReadJsonFile(file.wstring(), {});
    if (json.isNull()) return bp::object();
    return Owned(Python::JsonToPython(json));
}

bp::object BaseGetStockInfo(EntityImplBase& self)
{
    const auto* owner = dynamic_cast<const EntityBase*>(self.GetOwnerEntity());
    // Deci is therefore never negative: a script gets None when there is no EntityBase owner or
    // its precision is below 0.
    if (!owner || owner->GetPrecision() < 0) return bp::object();
    bp::dict info;
    info["Deci"] = owner->GetPrecision();
    return info;
}

void DefineModule()
{
    // Runs inside the module's init: bp::def and bp::class_ add to the module that is current at
    // that moment. The converters go into a registry shared by the process; EnsureLineKitModule
    // keeps the finished module, so they are not registered a second time.
    Python::RegisterJsonConverters();
    using bp::pure_virtual;

    bp::def("RegisterEntityImpl", &RegisterEntityImplFromPython);
    bp::def("CreateEmtityImpl", &CreateEmtityImpl);
    bp::def("GetCanvasWidth", &GetCanvasWidth);
    bp::def("GetCanvasHeigh", &GetCanvasHeigh);
    bp::def("Distance", &Distance);
    bp::def("DistancePL", &DistancePL);
    bp::def("Angle", &Angle);
    bp::def("GetPointByPal", &GetPointByPal);
    bp::def("TestInCpp", &TestInCpp);
    bp::def("DTTRACE", &Trace);

    bp::class_<gePoint>("gePoint")
        .def(bp::init<double, double>())
        .def("Move", &gePoint::Move)
        .def("__add__", &AddPoint)
        .def("__sub__", &SubPoint)
        .def("__add__", &AddNumber)
        .def("__sub__", &SubNumber)
        .def("__mul__", &MulNumber)
        .def("__truediv__", &DivNumber)
        .def_readwrite("x", &gePoint::x)
        .def_readwrite("y", &gePoint::y);

    // pure_virtual sends the call to a native transform's method and raises for a script class
    // that lacks one. GetHisData and GetMiniMaxa go through free functions, which settle who owns
    // the returned reference.
    bp::class_<CoordTransIWrap, boost::noncopyable>("CoordTransI")
        .def("GetDimension", pure_virtual(&CoordTransI::GetDimension))
        .def("Scs2Bar", pure_virtual(&CoordTransI::Scs2Bar))
        .def("Bar2Scs", pure_virtual(&CoordTransI::Bar2Scs))
        .def("Bar2Ucs", pure_virtual(&CoordTransI::Bar2Ucs))
        .def("Ucs2Bar", pure_virtual(&CoordTransI::Ucs2Bar))
        .def("Bar2Cvs", pure_virtual(&CoordTransI::Bar2Cvs))
        .def("Cvs2Bar", pure_virtual(&CoordTransI::Cvs2Bar))
        .def("Cvs2Scs", pure_virtual(&CoordTransI::Cvs2Scs))
        .def("Scs2Cvs", pure_virtual(&CoordTransI::Scs2Cvs))
        .def("Bar2CvsEx", pure_virtual(&CoordTransI::Bar2CvsEx))
        .def("GetNearDateTime", pure_virtual(&CoordTransI::GetNearDateTime))
        .def("GetHisData", &HisData)
        .def("GetMiniMaxa", &MiniMaxa);
    // The handle needs both directions: insert registers the two stages from Python, the next
    // statement the way back.
    bp::converter::registry::insert(&TransformConverters::Convertible, &TransformConverters::Construct,
                                    bp::type_id<Transform>());
    bp::to_python_converter<Transform, TransformConverters>();

    using PyLine = void (CanvasI::*)(PyObject*, const std::wstring&);
    // Scripts see one DrawPLine, so the cast picks the overload that takes a Python list;
    // DrawPolygon and FillPolygon are bound to their Py-prefixed methods for the same reason.
    bp::class_<CanvasIWrap, std::shared_ptr<CanvasIWrap>, boost::noncopyable>("CanvasI")
        .def("GetWidth", pure_virtual(&CanvasI::GetWidth))
        .def("GetHeigh", pure_virtual(&CanvasI::GetHeigh))
        .def("DrawLine", pure_virtual(&CanvasI::DrawLine))
        .def("DrawRay", pure_virtual(&CanvasI::DrawRay))
        .def("DrawHeroLine", pure_virtual(&CanvasI::DrawHeroLine))
        .def("DrawVertLine", pure_virtual(&CanvasI::DrawVertLine))
        .def("DrawArc", pure_virtual(&CanvasI::DrawArc))
        .def("DrawCircle", pure_virtual(&CanvasI::DrawCircle))
        .def("DrawEllipse", pure_virtual(&CanvasI::DrawEllipse))
        .def("DrawRect", pure_virtual(&CanvasI::DrawRect))
        .def("DrawText", pure_virtual(&CanvasI::DrawText))
        .def("DrawLabelText", pure_virtual(&CanvasI::DrawLabelText))
        .def("DrawAngleText", pure_virtual(&CanvasI::DrawAngleText))
        .def("DrawNumber", pure_virtual(&CanvasI::DrawNumber))
        .def("DrawPolygon", pure_virtual(&CanvasI::PyDrawPolygon))
        .def("DrawPLine", pure_virtual(static_cast<PyLine>(&CanvasI::DrawPLine)))
        .def("FillRect", pure_virtual(&CanvasI::FillRect))
        .def("FillPolygon", pure_virtual(&CanvasI::PyFillPolygon))
        .def("FillEllipse", pure_virtual(&CanvasI::FillEllipse))
        .def("FillPie", pure_virtual(&CanvasI::FillPie))
        .def("DrawAnchor", pure_virtual(&CanvasI::DrawAnchor))
        .def("DrawLabel", pure_virtual(&CanvasI::DrawLabel))
        .def("DrawImage", pure_virtual(&CanvasI::DrawImage))
        .def("GetDPILen", pure_virtual(&CanvasI::GetDPILen));
    Python::RegisterSharedPtrConverters<CanvasI>();

    // ToJson, FromJson, LeftDblDown and PyOnSaveParam are not bound here, yet EntityImplIWrap
    // looks for them by name in a script class derived from EntityImplI.
    bp::class_<EntityImplIWrap, std::shared_ptr<EntityImplIWrap>, boost::noncopyable>("EntityImplI")
        .def("PyToJson", pure_virtual(&EntityImplI::PyToJson))
        .def("PyFromJson", pure_virtual(&EntityImplI::PyFromJson))
        .def("InitParameters", pure_virtual(&EntityImplI::InitParameters))
        .def("IsIndefinite", pure_virtual(&EntityImplI::IsIndefinite))
        .def("SetIndefinite", pure_virtual(&EntityImplI::SetIndefinite))
        .def("GetTotalSteps", pure_virtual(&EntityImplI::GetTotalSteps))
        .def("SetTotalSteps", pure_virtual(&EntityImplI::SetTotalSteps))
        .def("IncreaseStep", pure_virtual(&EntityImplI::IncreaseStep))
        .def("OnSetCurrPoint", pure_virtual(&EntityImplI::OnSetCurrPoint))
        .def("OnAcceptPoint", pure_virtual(&EntityImplI::OnAcceptPoint))
        .def("OnModifyAnchor", pure_virtual(&EntityImplI::OnModifyAnchor))
        .def("HitTestOnAnchor", pure_virtual(&EntityImplI::HitTestOnAnchor))
        .def("HitTestOnEntity", pure_virtual(&EntityImplI::HitTestOnEntity))
        .def("Draw", pure_virtual(&EntityImplI::Draw))
        .def("Move", pure_virtual(&EntityImplI::Move))
        .def("OnAllAnchorsSet", pure_virtual(&EntityImplI::OnAllAnchorsSet))
        .def("CallInstruct", pure_virtual(&EntityImplI::CallInstruct))
        .def("OnKeyDown", pure_virtual(&EntityImplI::OnKeyDown));
    Python::RegisterSharedPtrConverters<EntityImplI>();

    bp::class_<EntityImplFactoryIWrap, std::shared_ptr<EntityImplFactoryIWrap>, boost::noncopyable>("EntityImplFactoryI")
        .def("Create", pure_virtual(&EntityImplFactoryI::Create))
        .def("CreateObj", &NoCreateObj);
    Python::RegisterSharedPtrConverters<EntityImplFactoryI>();

    using Base = EntityImplBase;
    using Wrap = EntityImplBaseWrap;
    // EntityImplI has to be registered before this class names it as a base. Where a method comes
    // with a second function, that Default one answers a script's explicit call of the base.
    // GetCurrPoint returns a reference into the drawing: writing its x changes the drawing, and
    // the Python point keeps the drawing alive. HitTestOnLine is bound twice, with and without the
    // kind.
    bp::class_<Wrap, std::shared_ptr<Wrap>, bp::bases<EntityImplI>, boost::noncopyable>("EntImplBase", bp::init<unsigned>())
        .def("AddParam", &BaseAddParam)
        .def("GetParam", &BaseGetParam)
        .def("ToPublicId", &Base::ToPublicId)
        .def("GetCurrStep", &Base::GetCurrStep)
        .def("GetCurrPoint", &Base::GetCurrPoint, bp::return_internal_reference<>())
        .def("GetAnchorCounter", &Base::GetAnchorCounter)
        .def("GetAnchorPoint", &BaseAnchorPoint)
        .def("SetAnchorPoint", &BaseSetAnchorPoint)
        .def("AppendAnchor", &BaseAppendAnchor)
        .def("DrawAllAnchor", &Base::DrawAllAnchor)
        .def("DrawLine", &BaseDrawLine)
        .def("DrawRay", &Base::DrawRay)
        .def("DrawHeroLine", &Base::DrawHeroLine)
        .def("DrawVertLine", &Base::DrawVertLine)
        .def("DrawText", &BaseDrawText)
        .def("DrawTriangle", &Base::DrawTriangle)
        .def("DrawAnchor", &Base::DrawAnchor)
        .def("HitTestOnLine", &BaseHitTestOnLine)
        .def("HitTestOnLine", &BaseHitTestOnLinePlain)
        .def("HitTestOnHLine", &Base::HitTestOnHLine)
        .def("HitTestOnVLine", &Base::HitTestOnVLine)
        .def("HitTestOnRay", &Base::HitTestOnRay)
        .def("HitTestOnEllipse", &Base::HitTestOnEllipse)
        .def("HitTestOnArc", &Base::HitTestOnArc)
        .def("HitTestOnPolygon", &BaseHitTestOnPolygon)
        .def("HitTestOnLabel", &Base::HitTestOnLabel)
        .def("HitTestOnImage", &Base::HitTestOnImage)
        .def("HitTestOnPLineInCvs", &BaseHitTestOnPLineInCvs)
        .def("PyOnSaveParam", &BasePyOnSaveParam)
        .def("FillPolygon", &BaseFillPolygon)
        .def("ToJson", &BaseToJson)
        .def("FormJson", &BaseFormJson)
        .def("InitParameters", &Base::InitParameters, &Wrap::DefaultInitParameters)
        .def("IsIndefinite", &Base::IsIndefinite, &Wrap::DefaultIsIndefinite)
        .def("SetIndefinite", &Base::SetIndefinite, &Wrap::DefaultSetIndefinite)
        .def("GetTotalSteps", &Base::GetTotalSteps, &Wrap::DefaultGetTotalSteps)
        .def("IncreaseStep", &Base::IncreaseStep, &Wrap::DefaultIncreaseStep)
        .def("Move", &Base::Move, &Wrap::DefaultMove)
        .def("OnSetCurrPoint", &Base::OnSetCurrPoint, &Wrap::DefaultOnSetCurrPoint)
        .def("OnAcceptPoint", &Base::OnAcceptPoint, &Wrap::DefaultOnAcceptPoint)
        .def("OnModifyAnchor", &Base::OnModifyAnchor, &Wrap::DefaultOnModifyAnchor)
        .def("HitTestOnAnchor", &Base::HitTestOnAnchor, &Wrap::DefaultHitTestOnAnchor)
        .def("HitTestOnEntity", &Base::HitTestOnEntity, &Wrap::DefaultHitTestOnEntity)
        .def("Draw", pure_virtual(&EntityImplI::Draw))
        .def("SaveLocalParam", &BaseSaveLocalParam)
        .def("ReadLocalParam", &BaseReadLocalParam)
        .def("GetStockInfo", &BaseGetStockInfo)
        .def("OnAllAnchorsSet", &Base::OnAllAnchorsSet, &Wrap::DefaultOnAllAnchorsSet)
        .def("CallInstruct", &BaseCallInstruct)
        .def("LeftDblDown", pure_virtual(&EntityImplI::LeftDblDown));
}

}  // namespace

}  // namespace Veko::LineKit

// Also defines PyInit_LineKit, which EnsureLineKitModule calls itself, so no LineKit file has to
// be found on the search path.
BOOST_PYTHON_MODULE(LineKit)
{
    Veko::LineKit::DefineModule();
}

namespace Veko::LineKit {

void EnsureLineKitModule()
{
    // Kept for the process: a start after someone dropped it from sys.modules enters it again.
    static PyObject* made = nullptr;
    PyObject* modules = PyImport_GetModuleDict();
    if (PyDict_GetItemString(modules, "LineKit")) return;
    // A failed init leaves made null, so the next call tries again.
    if (!made) made = PyInit_LineKit();
    if (!made) return Python::ReportPythonError();
    // The dict counts its own reference, so made stays valid even after the entry is removed.
    if (PyDict_SetItemString(modules, "LineKit", made) != 0) Python::ReportPythonError();
}

std::string GetProgramFolderAnsi()
{
    // The text is UTF-8. Trailing slashes go so that callers can add /script directly: /opt/app//
    // becomes /opt/app, while a lone / is kept.
    std::string folder = platform::WideToUtf8(platform::GetProgramFolder());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Veko::LineKit
