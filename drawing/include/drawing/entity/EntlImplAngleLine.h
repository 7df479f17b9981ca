// The angle line, the one built-in drawing type ("角度线"): a segment placed with two clicks and
// labelled with its angle to the horizontal. The start is its one anchor; the direction and the
// length are kept in canvas pixels, so the end follows the start when that is dragged.
//
// Its record is the base record with "Angle" (radians) and "Length" (pixels) added, so that a
// stored or copied line keeps its end. User-interface thread only.
#pragma once

#include <memory>

#include "drawing/entity/EntityImplBase.h"

namespace Veko::LineKit {

class EntlImplAngleLine : public EntityImplBase {
public:
    EntlImplAngleLine() : EntityImplBase(2) {}

    Json::Value ToJson() override;
    bool FromJson(const Json::Value& record) override;
    void OnSetCurrPoint(const Transform& transform, const gePoint& point) override;
    void OnAcceptPoint(const Transform& transform, const gePoint& point) override;
    void OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) override;
    // The start (0) and then the end (1).
    int HitTestOnAnchor(const Transform& transform, const gePoint& point) override;
    bool HitTestOnEntity(const Transform& transform, const gePoint& point) override;
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode) override;
    unsigned CopyFrom(EntityImplBase& other) override;

    // The angle and the length from the start to the point.
    void UpdateAngle(const Transform& transform, const gePoint& point);
    double GetAngle() const { return m_angle; }
    double GetLength() const { return m_length; }

private:
    // Canvas points; false without a transform or a start.
    bool StartInCanvas(const Transform& transform, gePoint& start);
    bool EndInCanvas(const Transform& transform, gePoint& end);
    void DrawAngleMark(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& start,
                       double angle);

    double m_angle { 0 };
    double m_length { 0 };
};

class EntlImplAngleLineFactory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override { return std::make_shared<EntlImplAngleLine>(); }
};

}  // namespace Veko::LineKit
