// A drawing on a chart: its identity, type, display name, state bits and owning chart key, with
// everything geometric delegated to its implementation. State bits: 1 selected (never stored),
// 0x100 locked, 0x200 hidden. The slot order is fixed.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::LineKit {

class CanvasI;
class EntityImplI;

inline constexpr int EntitySelected = 0x1;
inline constexpr int EntityLocked = 0x100;
inline constexpr int EntityHidden = 0x200;

class EntityI {
public:
    using Transform = Utility::Handle<CoordTransI>;

    virtual std::shared_ptr<EntityImplI> CreateImpl() = 0;
    virtual Json::Value ToJson() = 0;
    virtual bool FromJson(const Json::Value& record) = 0;
    virtual std::wstring GetIdentity() = 0;
    virtual std::wstring GetType() = 0;
    virtual void ModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) = 0;
    virtual void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode) = 0;
    // 1 with `anchor` set when an anchor was hit, 2 when the body was, else 0.
    virtual int HitTest(const Transform& transform, const gePoint& point, int& anchor) = 0;
    virtual void Move(const Transform& transform, double dx, double dy) = 0;
    virtual void LeftDblDown() = 0;
    virtual unsigned OnAllAnchorsSet() = 0;
    virtual ~EntityI() = default;
    virtual std::shared_ptr<EntityI> Clone() = 0;
    virtual std::shared_ptr<EntityImplI> GetImpl() = 0;
    virtual void SetType(const std::wstring& type) = 0;
    virtual void SetIdentity(const std::wstring& identity) = 0;
    virtual void SetName(const std::wstring& name) = 0;
    virtual std::wstring GetName() = 0;
    virtual void SetOwnerChart(const std::wstring& chartKey) = 0;
    virtual std::wstring GetOwnerChart() = 0;
};

}  // namespace Veko::LineKit
