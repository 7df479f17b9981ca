// EntGeneral: the one concrete drawing. Its implementation comes from the factory the manager
// holds for its type (the built-in angle line or a script's); without one it draws nothing, is
// never hit and its record has no "EntImpl".
//
// The record: {"Type", "Identity", "Name", "State" (bit 0 cleared), "EntImpl"}. Reading takes each
// member present with its own kind (texts, an integer "State", an object "EntImpl") and leaves the
// others; reading never rebuilds the implementation.
//
// User-interface thread only; making the implementation holds the interpreter's lock.
#pragma once

#include <memory>
#include <string>

#include "drawing/entity/EntityBase.h"
#include "sdk/component/CoordTransI.h"

namespace Veko::LineKit {

class EntityImplBase;

class EntGeneral : public EntityBase {
public:
    EntGeneral() = default;
    // A new drawing: a fresh identity (also its name) and an implementation.
    explicit EntGeneral(const std::wstring& type);
    ~EntGeneral() override;

    std::shared_ptr<EntityImplI> CreateImpl() override;
    Json::Value ToJson() override;
    bool FromJson(const Json::Value& record) override;
    void ModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) override;
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode) override;
    int HitTest(const Transform& transform, const gePoint& point, int& anchor) override;
    void Move(const Transform& transform, double dx, double dy) override;
    void LeftDblDown() override;
    unsigned OnAllAnchorsSet() override;
    // A new identity, the same state, anchors and parameters, no owner chart.
    std::shared_ptr<EntityI> Clone() override;
    std::shared_ptr<EntityImplI> GetImpl() override { return m_impl; }
    // Sets the type, makes its implementation and names the drawing by its identity.
    void SetType(const std::wstring& type) override;

    unsigned GetAnchorCount() const;
    // All zeros without such an anchor.
    Interface::UsrPoint GetAnchorAt(unsigned index) const;
    // The toolbar's pen for every pen of the drawing.
    void ApplyPenStyle(unsigned color, int width, int style);

    // "<type>_<n>" with the next NextId that no loaded drawing (and no unread stored row) has.
    static std::wstring MakeIdentity(const std::wstring& type);

private:
    EntityImplBase* BaseImpl() const { return m_base; }

    std::shared_ptr<EntityImplI> m_impl;
    // The implementation as the base, when it is one (found once when it is made).
    EntityImplBase* m_base { nullptr };
};

}  // namespace Veko::LineKit
