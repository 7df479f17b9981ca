// A drawing type's implementation (built in or written as a script) and the factory the type is
// registered under. Points are bar points; the transform is the chart view's. The Python objects
// are new references or borrowed as the scripting module says; the caller holds the interpreter's
// lock around every call that takes or answers one. The slot orders are fixed.
#pragma once

#include <memory>

#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::LineKit {

class CanvasI;
class EntityImplBase;

class EntityImplI {
public:
    using Transform = Utility::Handle<CoordTransI>;

    virtual Json::Value ToJson() = 0;
    virtual bool FromJson(const Json::Value& record) = 0;
    virtual PyObject* PyToJson() = 0;
    virtual bool PyFromJson(PyObject* record) = 0;
    virtual void InitParameters() = 0;
    virtual bool IsIndefinite() = 0;
    virtual void SetIndefinite(bool indefinite) = 0;
    virtual unsigned GetTotalSteps() = 0;
    virtual void SetTotalSteps(unsigned steps) = 0;
    virtual void IncreaseStep() = 0;
    virtual void Move(const Transform& transform, double dx, double dy) = 0;
    virtual void LeftDblDown() = 0;
    virtual void CallInstruct(PyObject* name, PyObject* params, PyObject* extra) = 0;
    virtual unsigned OnAllAnchorsSet() = 0;
    virtual void OnSetCurrPoint(const Transform& transform, const gePoint& point) = 0;
    virtual void OnAcceptPoint(const Transform& transform, const gePoint& point) = 0;
    virtual void OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) = 0;
    // The index of the anchor hit, or -1.
    virtual int HitTestOnAnchor(const Transform& transform, const gePoint& point) = 0;
    virtual bool HitTestOnEntity(const Transform& transform, const gePoint& point) = 0;
    virtual void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode) = 0;
    // Called with the drawing's record just before it is stored.
    virtual void PyOnSaveParam(Json::Value& record) = 0;
    virtual void OnKeyDown(unsigned key, unsigned flags) = 0;
    virtual ~EntityImplI() = default;
    // Takes over the other's steps, current point, anchors and parameters; the other's item count.
    virtual unsigned CopyFrom(EntityImplBase& other) = 0;
};

class EntityImplFactoryI {
public:
    // Empty when no implementation could be made.
    virtual std::shared_ptr<EntityImplI> Create() = 0;
    virtual ~EntityImplFactoryI() = default;
};

}  // namespace Veko::LineKit
