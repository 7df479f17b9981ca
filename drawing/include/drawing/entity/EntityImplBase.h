// EntityImplBase: the base of every drawing type, built in or scripted. It keeps the creation
// steps, the anchors (a date-time and price each, with the bar position last computed from
// them), the point under the mouse while the drawing is made, the Shift-constrained end point
// (auxiliary key 1) and the parameter set, and offers drawing and hit-testing in bar points that
// name styles by the owning drawing's public ids ("<identity>.<name>").
//
// Points are bar points unless named canvas points. Without a transform every conversion does
// nothing: operations answer false, -1 or nothing. With either cross-period option of the
// manager on, anchors are placed on the nearest bar of the chart shown (its date may be of
// another period).
//
// The record ("EntImpl" of the drawing record): {"Indefinite", "nTotalSteps", "nCurrStep",
// "anchorList": [{"DateTime", "Y"}] or null, "ParamSet": [items] or null}.
//
// User-interface thread only; the Python forms take the interpreter's lock themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/engine/EntityImplI.h"
#include "drawing/geometry/Geometry.h"

namespace Veko::LineKit {

class EntityI;
class ParameterSetI;
class ParameterSet;

class EntityImplBase : public EntityImplI {
public:
    explicit EntityImplBase(unsigned totalSteps);
    ~EntityImplBase() override;

    Json::Value ToJson() override;
    bool FromJson(const Json::Value& record) override;
    PyObject* PyToJson() override;
    bool PyFromJson(PyObject* record) override;
    void InitParameters() override {}
    bool IsIndefinite() override { return m_indefinite; }
    void SetIndefinite(bool indefinite) override { m_indefinite = indefinite; }
    unsigned GetTotalSteps() override { return m_totalSteps; }
    void SetTotalSteps(unsigned steps) override { m_totalSteps = steps; }
    void IncreaseStep() override { ++m_currStep; }
    void Move(const Transform& transform, double dx, double dy) override;
    void LeftDblDown() override {}
    void CallInstruct(PyObject* name, PyObject* params, PyObject* extra) override;
    unsigned OnAllAnchorsSet() override { return 0; }
    void OnSetCurrPoint(const Transform& transform, const gePoint& point) override;
    void OnAcceptPoint(const Transform& transform, const gePoint& point) override;
    void OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point) override;
    int HitTestOnAnchor(const Transform& transform, const gePoint& point) override;
    // The consecutive segments between the anchors, within 8 pixels.
    bool HitTestOnEntity(const Transform& transform, const gePoint& point) override;
    // Between the two, the handles' test and the body's test of one point share the anchors'
    // canvas points (the drawing's hit test brackets them; nothing can move in between).
    void BeginHitPass()
    {
        m_hitPass.active = true;
        m_hitPass.filled = false;
    }
    void EndHitPass() { m_hitPass.active = m_hitPass.filled = false; }
    void PyOnSaveParam(Json::Value&) override {}
    void OnKeyDown(unsigned, unsigned) override {}
    unsigned CopyFrom(EntityImplBase& other) override;

    // The drawing that holds this implementation (not owned); set by the drawing.
    void SetOwnerEntity(EntityI* owner) { m_owner = owner; }
    EntityI* GetOwnerEntity() const { return m_owner; }
    // "<owner identity>.<name>", or the name alone without an owner.
    std::wstring ToPublicId(const std::wstring& name) const;
    // A copy of the parameter item of that "Id"; null when none.
    Json::Value GetParam(const std::wstring& id) const;
    std::shared_ptr<ParameterSetI> GetParameterSet() const;

    unsigned GetCurrStep() const { return m_currStep; }
    // The point itself, so that a script changing it changes the drawing's.
    gePoint& GetCurrPoint() { return m_currPoint; }
    unsigned GetAnchorCounter() const { return static_cast<unsigned>(m_anchors.size()); }
    // The anchor's bar point; false without a transform or for an index past the last.
    bool GetAnchorPoint(const Transform& transform, unsigned index, gePoint& point);
    void SetAnchorPoint(const Transform& transform, unsigned index, const gePoint& point);
    void AppendAnchor(const Transform& transform, const gePoint& point);
    void SetAuxPoint(const Transform& transform, const gePoint& point);
    bool GetAuxPoint(const Transform& transform, gePoint& point);
    // The stored anchors, for the editors; a replaced anchor whose bar is (-1, -1) is placed again
    // from its date-time and price at its next use.
    const std::vector<geAnchor>& GetAnchors() const { return m_anchors; }
    void ReplaceAnchor(unsigned index, const geAnchor& anchor);

    // Drawing: modes 1 to 3 draw the anchor marks, any other none.
    void DrawAllAnchor(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int mode);
    void DrawAnchor(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& point, int mode);
    void DrawLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& p1,
                  const gePoint& p2, int style, const std::wstring& pen);
    void DrawRay(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& point, double angle,
                 const std::wstring& pen);
    void DrawHeroLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& point,
                      const std::wstring& pen);
    void DrawVertLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& point,
                      const std::wstring& pen);
    // The second name is not used.
    void DrawText(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const std::wstring& text,
                  const gePoint& point, const std::wstring& font, const std::wstring& unused = {});
    // The pen name goes to the canvas as it is, without the public id.
    void DrawTriangle(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& p1,
                      const gePoint& p2, const gePoint& p3, const std::wstring& pen);
    void FillPolygon(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                     const std::vector<gePoint>& points, const std::wstring& brush);

    // The scripts' hit tests, within 8 canvas pixels; false without a transform.
    bool HitTestOnLine(const Transform& transform, const gePoint& p1, const gePoint& p2, const gePoint& pt,
                       int kind = SegmentPlain);
    bool HitTestOnHLine(const Transform& transform, const gePoint& p, const gePoint& pt);
    bool HitTestOnVLine(const Transform& transform, const gePoint& p, const gePoint& pt);
    bool HitTestOnRay(const Transform& transform, const gePoint& p, double angle, const gePoint& pt);
    bool HitTestOnEllipse(const Transform& transform, const gePoint& p1, const gePoint& p2, const gePoint& pt);
    bool HitTestOnArc(const Transform& transform, const gePoint& p1, const gePoint& p2, double start, double sweep,
                      const gePoint& pt);
    bool HitTestOnPolygon(const Transform& transform, const std::vector<gePoint>& points, const gePoint& pt);
    bool HitTestOnLabel(const Transform& transform, const gePoint& p1, const gePoint& p2, const std::wstring& text,
                        const std::wstring& font, int kind, const gePoint& pt);
    // The image's rectangle as the canvas draws it: natural size, its top-left corner at the point.
    bool HitTestOnImage(const Transform& transform, const gePoint& point, const std::wstring& image, const gePoint& pt);
    // Canvas points; the open polyline.
    static bool HitTestOnPLineInCvs(const std::vector<gePoint>& points, const gePoint& pt);

protected:
    // The anchor's bar point: its nearest bar with cross-period display on, else its cached
    // position refreshed from its date-time and price.
    gePoint AnchorBar(const Transform& transform, geAnchor& anchor);
    geAnchor FromBarPoint(const Transform& transform, const gePoint& point) const;
    static gePoint RefreshBarPosition(const Transform& transform, geAnchor& anchor);
    static gePoint ToCanvas(const Transform& transform, const gePoint& bar);

    // The canvas points of one hit pass: the point's and the anchors', filled by the first test.
    struct HitPass {
        bool active { false };
        bool filled { false };
        const CoordTransI* transform { nullptr };
        gePoint point;
        gePoint target;
        std::vector<gePoint> anchors;
    };
    // The pass's points for this transform and point; null outside a pass.
    const HitPass* PassPoints(const Transform& transform, const gePoint& point);

    EntityI* m_owner { nullptr };
    bool m_indefinite { false };
    unsigned m_totalSteps { 0 };
    unsigned m_currStep { 0 };
    gePoint m_currPoint;
    std::vector<geAnchor> m_anchors;
    std::map<int, geAnchor> m_auxPoints;
    std::shared_ptr<ParameterSet> m_parameters;
    HitPass m_hitPass;
};

// True when the manager shows drawings of other periods in either direction.
bool CrossPeriodDisplayOn();

}  // namespace Veko::LineKit
