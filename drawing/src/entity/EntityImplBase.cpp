#include "drawing/entity/EntityImplBase.h"

#include <cmath>

#include "drawing/engine/CanvasI.h"
#include "drawing/engine/EntityI.h"
#include "drawing/entity/ParameterSet.h"
#include "drawing/geometry/LabelGeometry.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/gdiplus.h"
#include "sdk/json/json_helpers.h"

namespace Veko::LineKit {

namespace {

// How far the pointer may be from an anchor, in canvas pixels.
constexpr double AnchorTolerance = 8.0;

// Closer than the tolerance, without the square root (the hit test runs over every drawing).
bool WithinAnchorTolerance(const gePoint& a, const gePoint& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < AnchorTolerance * AnchorTolerance;
}

// The nearest whole bar at or beyond 0 (x + 0.5 truncated), without the undefined cast of a value
// that fits no integer.
double SnapBar(double x)
{
    return std::isfinite(x) ? std::trunc(x + 0.5) : x;
}

bool SameDateTime(const Utility::VirDate& a, const Utility::VirDate& b)
{
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
           a.Second == b.Second && a.Millisecond == b.Millisecond;
}

bool ReadUnsigned(const Json::Value& record, const wchar_t* name, unsigned& out)
{
    const Json::Value& value = JsonGetMember(record, name);
    if (!value.isUInt()) return false;
    out = value.asUInt();
    return true;
}

// A price that is no finite number reads as missing.
double ReadPrice(const Json::Value& anchor)
{
    const Json::Value& y = JsonGetMember(anchor, L"Y");
    if (!y.isIntegral() && !y.isDouble()) return 0;
    const double price = y.asDouble();
    return std::isfinite(price) ? price : 0;
}

}  // namespace

bool CrossPeriodDisplayOn()
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    return manager && manager->CrossPeriodDisplayOn();
}

EntityImplBase::EntityImplBase(unsigned totalSteps)
    : m_totalSteps(totalSteps), m_parameters(std::make_shared<ParameterSet>())
{
}

EntityImplBase::~EntityImplBase() = default;

std::wstring EntityImplBase::ToPublicId(const std::wstring& name) const
{
    return m_owner ? m_owner->GetIdentity() + L"." + name : name;
}

Json::Value EntityImplBase::GetParam(const std::wstring& id) const
{
    return m_parameters->Find(id);
}

std::shared_ptr<ParameterSetI> EntityImplBase::GetParameterSet() const
{
    return m_parameters;
}

// Anchors.

geAnchor EntityImplBase::FromBarPoint(const Transform& transform, const gePoint& point) const
{
    geAnchor anchor;
    anchor.bar = gePoint(SnapBar(point.x), point.y);
    if (transform) transform->Bar2Ucs(anchor.bar, anchor.user);
    return anchor;
}

gePoint EntityImplBase::RefreshBarPosition(const Transform& transform, geAnchor& anchor)
{
    if (!transform) return anchor.bar;
    Interface::UsrPoint current;
    transform->Bar2Ucs(anchor.bar, current);
    if (!SameDateTime(current.DateTime, anchor.user.DateTime) || std::fabs(current.Price - anchor.user.Price) >= Eps)
        transform->Ucs2Bar(anchor.user, anchor.bar);
    return anchor.bar;
}

gePoint EntityImplBase::AnchorBar(const Transform& transform, geAnchor& anchor)
{
    if (transform && CrossPeriodDisplayOn()) {
        gePoint near;
        transform->Ucs2NearBar(anchor.user, near);
        return near;
    }
    return RefreshBarPosition(transform, anchor);
}

gePoint EntityImplBase::ToCanvas(const Transform& transform, const gePoint& bar)
{
    gePoint out;
    transform->Bar2Cvs(bar, out);
    return out;
}

bool EntityImplBase::GetAnchorPoint(const Transform& transform, unsigned index, gePoint& point)
{
    if (!transform || index >= m_anchors.size()) return false;
    point = AnchorBar(transform, m_anchors[index]);
    return true;
}

void EntityImplBase::SetAnchorPoint(const Transform& transform, unsigned index, const gePoint& point)
{
    if (!transform || index >= m_anchors.size()) return;
    m_anchors[index] = FromBarPoint(transform, point);
}

void EntityImplBase::AppendAnchor(const Transform& transform, const gePoint& point)
{
    if (transform) m_anchors.push_back(FromBarPoint(transform, point));
}

void EntityImplBase::SetAuxPoint(const Transform& transform, const gePoint& point)
{
    if (transform) m_auxPoints[1] = FromBarPoint(transform, point);
}

bool EntityImplBase::GetAuxPoint(const Transform& transform, gePoint& point)
{
    const auto found = m_auxPoints.find(1);
    if (!transform || found == m_auxPoints.end()) return false;
    point = RefreshBarPosition(transform, found->second);
    return true;
}

void EntityImplBase::ReplaceAnchor(unsigned index, const geAnchor& anchor)
{
    if (index < m_anchors.size()) m_anchors[index] = anchor;
}

void EntityImplBase::Move(const Transform& transform, double dx, double dy)
{
    if (!transform) return;
    for (geAnchor& anchor : m_anchors) {
        const gePoint moved = AnchorBar(transform, anchor) - gePoint(dx, dy);
        anchor.bar = gePoint(SnapBar(moved.x), moved.y);
        transform->Bar2Ucs(anchor.bar, anchor.user);
    }
}

// The creation steps and the handles.

void EntityImplBase::OnSetCurrPoint(const Transform&, const gePoint& point)
{
    m_currPoint = point;
}

void EntityImplBase::OnAcceptPoint(const Transform& transform, const gePoint& point)
{
    AppendAnchor(transform, point);
}

void EntityImplBase::OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point)
{
    SetAnchorPoint(transform, index, point);
}

const EntityImplBase::HitPass* EntityImplBase::PassPoints(const Transform& transform, const gePoint& point)
{
    if (!m_hitPass.active) return nullptr;
    if (m_hitPass.filled && m_hitPass.transform == transform.get() && m_hitPass.point.x == point.x &&
        m_hitPass.point.y == point.y && m_hitPass.anchors.size() == m_anchors.size())
        return &m_hitPass;
    m_hitPass.filled = true;
    m_hitPass.transform = transform.get();
    m_hitPass.point = point;
    m_hitPass.target = ToCanvas(transform, point);
    m_hitPass.anchors.clear();
    for (geAnchor& anchor : m_anchors) m_hitPass.anchors.push_back(ToCanvas(transform, RefreshBarPosition(transform, anchor)));
    return &m_hitPass;
}

int EntityImplBase::HitTestOnAnchor(const Transform& transform, const gePoint& point)
{
    if (!transform) return -1;
    if (const HitPass* const pass = PassPoints(transform, point)) {
        for (std::size_t i = 0; i < pass->anchors.size(); ++i)
            if (WithinAnchorTolerance(pass->anchors[i], pass->target)) return static_cast<int>(i);
        return -1;
    }
    const gePoint target = ToCanvas(transform, point);
    for (std::size_t i = 0; i < m_anchors.size(); ++i) {
        const gePoint anchor = ToCanvas(transform, RefreshBarPosition(transform, m_anchors[i]));
        if (WithinAnchorTolerance(anchor, target)) return static_cast<int>(i);
    }
    return -1;
}

bool EntityImplBase::HitTestOnEntity(const Transform& transform, const gePoint& point)
{
    if (!transform || m_anchors.size() < 2) return false;
    if (const HitPass* const pass = PassPoints(transform, point)) {
        unsigned width = 0, height = 0;
        transform->GetDimension(width, height);
        for (std::size_t i = 1; i < pass->anchors.size(); ++i)
            if (IsNearLine(pass->anchors[i - 1], pass->anchors[i], pass->target, SegmentPlain, HitTolerance, width,
                           height))
                return true;
        return false;
    }
    for (std::size_t i = 1; i < m_anchors.size(); ++i) {
        const gePoint from = RefreshBarPosition(transform, m_anchors[i - 1]);
        const gePoint to = RefreshBarPosition(transform, m_anchors[i]);
        if (HitTestOnLine(transform, from, to, point, SegmentPlain)) return true;
    }
    return false;
}

// The record.

Json::Value EntityImplBase::ToJson()
{
    Json::Value record(Json::objectValue);
    record[L"Indefinite"] = m_indefinite;
    record[L"nTotalSteps"] = Json::Value(static_cast<Json::UInt>(m_totalSteps));
    record[L"nCurrStep"] = Json::Value(static_cast<Json::UInt>(m_currStep));
    Json::Value anchors;
    for (const geAnchor& anchor : m_anchors) {
        Json::Value item(Json::objectValue);
        item[L"DateTime"] = anchor.user.DateTime.ToJson();
        item[L"Y"] = anchor.user.Price;
        anchors.append(item);
    }
    record[L"anchorList"] = anchors;
    Json::Value items;
    for (const Json::Value& item : m_parameters->Items()) items.append(item);
    record[L"ParamSet"] = items;
    return record;
}

bool EntityImplBase::FromJson(const Json::Value& record)
{
    const Json::Value& indefinite = JsonGetMember(record, L"Indefinite");
    if (indefinite.isBool()) m_indefinite = indefinite.asBool();
    ReadUnsigned(record, L"nTotalSteps", m_totalSteps);
    ReadUnsigned(record, L"nCurrStep", m_currStep);

    const Json::Value& anchors = JsonGetMember(record, L"anchorList");
    if (anchors.isArray()) {
        for (Json::ArrayIndex i = 0; i < anchors.size(); ++i) {
            const Json::Value& element = anchors[i];
            if (!element.isObject()) continue;
            geAnchor anchor;
            anchor.user.DateTime = Utility::VirDate();
            const Json::Value& dateTime = JsonGetMember(element, L"DateTime");
            if (dateTime.isObject()) anchor.user.DateTime.FromJson(dateTime);
            // The stored millisecond is not kept.
            anchor.user.DateTime.Millisecond = 0;
            anchor.user.Price = ReadPrice(element);
            m_anchors.push_back(anchor);
        }
    }

    const Json::Value& items = JsonGetMember(record, L"ParamSet");
    if (items.isArray())
        for (Json::ArrayIndex i = 0; i < items.size(); ++i) m_parameters->Update(items[i]);
    return true;
}

unsigned EntityImplBase::CopyFrom(EntityImplBase& other)
{
    m_indefinite = other.m_indefinite;
    m_totalSteps = other.m_totalSteps;
    m_currStep = other.m_currStep;
    m_currPoint = other.m_currPoint;
    m_anchors.insert(m_anchors.end(), other.m_anchors.begin(), other.m_anchors.end());
    const std::vector<Json::Value>& items = other.m_parameters->Items();
    for (const Json::Value& item : items) m_parameters->Update(item);
    return static_cast<unsigned>(items.size());
}

// Drawing.

void EntityImplBase::DrawAnchor(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                const gePoint& point, int mode)
{
    if (mode < 1 || mode > 3 || !transform || !canvas) return;
    const gePoint at = ToCanvas(transform, point);
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const PenHandle line = manager ? manager->GetPen(ToPublicId(L"Line")) : nullptr;
    if (!line) return canvas->DrawAnchor(at, L"");
    Gdiplus::Color color(255, 0, 0, 0);
    if (line->GetColor(&color) != Gdiplus::Ok) color = Gdiplus::Color(255, 0, 0, 0);
    // Exactly "Line_Anchor": its fall-back is "default", which recolouring would change for every
    // drawing drawn with it.
    if (const PenHandle marker = manager->FindPen(L"Line_Anchor"))
        marker->SetColor(color);
    else
        manager->AddPen(L"Line_Anchor", std::make_shared<Gdiplus::Pen>(color, 1.0f, Gdiplus::UnitWorld));
    canvas->DrawAnchor(at, L"Line_Anchor");
}

void EntityImplBase::DrawAllAnchor(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int mode)
{
    if (!transform) return;
    for (geAnchor& anchor : m_anchors) DrawAnchor(transform, canvas, AnchorBar(transform, anchor), mode);
}

void EntityImplBase::DrawLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& p1,
                              const gePoint& p2, int style, const std::wstring& pen)
{
    if (!transform || !canvas) return;
    canvas->DrawLine(ToCanvas(transform, p1), ToCanvas(transform, p2), style, ToPublicId(pen));
}

void EntityImplBase::DrawRay(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, const gePoint& point,
                             double angle, const std::wstring& pen)
{
    if (!transform || !canvas) return;
    const gePoint start = ToCanvas(transform, point);
    const gePoint along = ToCanvas(transform, GetPointByPal(point, angle, (point.x + point.y) / 2));
    canvas->DrawRay(start, Angle(start, along), ToPublicId(pen));
}

void EntityImplBase::DrawHeroLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                  const gePoint& point, const std::wstring& pen)
{
    if (transform && canvas) canvas->DrawHeroLine(ToCanvas(transform, point), ToPublicId(pen));
}

void EntityImplBase::DrawVertLine(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                  const gePoint& point, const std::wstring& pen)
{
    if (transform && canvas) canvas->DrawVertLine(ToCanvas(transform, point), ToPublicId(pen));
}

void EntityImplBase::DrawText(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                              const std::wstring& text, const gePoint& point, const std::wstring& font,
                              const std::wstring&)
{
    if (transform && canvas) canvas->DrawText(text, ToCanvas(transform, point), ToPublicId(font));
}

void EntityImplBase::DrawTriangle(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                  const gePoint& p1, const gePoint& p2, const gePoint& p3, const std::wstring& pen)
{
    if (!transform || !canvas) return;
    const gePoint a = ToCanvas(transform, p1), b = ToCanvas(transform, p2), c = ToCanvas(transform, p3);
    canvas->DrawLine(a, b, 0, pen);
    canvas->DrawLine(b, c, 0, pen);
    canvas->DrawLine(c, a, 0, pen);
}

void EntityImplBase::FillPolygon(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                 const std::vector<gePoint>& points, const std::wstring& brush)
{
    if (!transform || !canvas) return;
    std::vector<gePoint> converted;
    converted.reserve(points.size());
    for (const gePoint& point : points) converted.push_back(ToCanvas(transform, point));
    canvas->FillPolygon(converted.data(), static_cast<int>(converted.size()), ToPublicId(brush));
}

// The scripts' hit tests.

bool EntityImplBase::HitTestOnLine(const Transform& transform, const gePoint& p1, const gePoint& p2,
                                   const gePoint& pt, int kind)
{
    if (!transform) return false;
    unsigned width = 0, height = 0;
    transform->GetDimension(width, height);
    return IsNearLine(ToCanvas(transform, p1), ToCanvas(transform, p2), ToCanvas(transform, pt), kind, HitTolerance,
                      width, height);
}

bool EntityImplBase::HitTestOnHLine(const Transform& transform, const gePoint& p, const gePoint& pt)
{
    if (!transform) return false;
    return std::fabs(ToCanvas(transform, pt).y - ToCanvas(transform, p).y) < HitTolerance;
}

bool EntityImplBase::HitTestOnVLine(const Transform& transform, const gePoint& p, const gePoint& pt)
{
    if (!transform) return false;
    return std::fabs(ToCanvas(transform, pt).x - ToCanvas(transform, p).x) < HitTolerance;
}

bool EntityImplBase::HitTestOnRay(const Transform& transform, const gePoint& p, double angle, const gePoint& pt)
{
    if (!transform) return false;
    // A construction point 100 pixels along the ray, taken back to bars.
    const gePoint along = GetPointByPal(ToCanvas(transform, p), angle, 100);
    gePoint q;
    transform->Cvs2Bar(along, q);
    return HitTestOnLine(transform, p, q, pt, SegmentExtendEnd);
}

bool EntityImplBase::HitTestOnEllipse(const Transform& transform, const gePoint& p1, const gePoint& p2,
                                      const gePoint& pt)
{
    if (!transform) return false;
    return IsOnEllipseRing(ToCanvas(transform, p1), ToCanvas(transform, p2), ToCanvas(transform, pt));
}

bool EntityImplBase::HitTestOnArc(const Transform& transform, const gePoint& p1, const gePoint& p2, double start,
                                  double sweep, const gePoint& pt)
{
    if (!transform) return false;
    const gePoint a = ToCanvas(transform, p1);
    const gePoint centre = (a + ToCanvas(transform, p2)) / 2;
    return IsOnArc(std::fabs(a.x - centre.x), centre, ToCanvas(transform, pt), std::fabs(a.y - centre.y), start, sweep);
}

bool EntityImplBase::HitTestOnPolygon(const Transform& transform, const std::vector<gePoint>& points,
                                      const gePoint& pt)
{
    if (!transform || points.empty()) return false;
    std::vector<gePoint> converted;
    converted.reserve(points.size());
    for (const gePoint& point : points) converted.push_back(ToCanvas(transform, point));
    return IsOnPolygon(converted, ToCanvas(transform, pt), HitTolerance);
}

bool EntityImplBase::HitTestOnLabel(const Transform& transform, const gePoint& p1, const gePoint& p2,
                                    const std::wstring& text, const std::wstring& font, int kind, const gePoint& pt)
{
    if (!transform) return false;
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    std::vector<gePoint> outline;
    gePoint origin;
    LabelOutline(ToCanvas(transform, p1), ToCanvas(transform, p2), text, kind,
                 manager ? manager->GetFont(font) : nullptr, outline, origin);
    return IsOnPolygon(outline, ToCanvas(transform, pt), HitTolerance);
}

bool EntityImplBase::HitTestOnImage(const Transform& transform, const gePoint& point, const std::wstring& image,
                                    const gePoint& pt)
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    if (!transform || !manager) return false;
    const ImageHandle picture = manager->GetImage(ToPublicId(image));
    if (!picture) return false;
    // The canvas lays the picture out on the screen, its top-left corner at the point.
    gePoint corner, target;
    transform->Cvs2Scs(ToCanvas(transform, point), corner);
    transform->Cvs2Scs(ToCanvas(transform, pt), target);
    const double width = picture->GetWidth(), height = picture->GetHeight();
    return target.x > corner.x - HitTolerance && target.x < corner.x + width + HitTolerance &&
           target.y > corner.y - HitTolerance && target.y < corner.y + height + HitTolerance;
}

bool EntityImplBase::HitTestOnPLineInCvs(const std::vector<gePoint>& points, const gePoint& pt)
{
    return IsNearPolyline(HitTolerance, points, pt);
}

}  // namespace Veko::LineKit
