#include "drawing/entity/EntlImplAngleLine.h"

#include <cmath>

#include "drawing/engine/CanvasI.h"
#include "drawing/engine/CanvasImplI.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/format.h"
#include "sdk/json/json_helpers.h"

namespace Veko::LineKit {

namespace {

// The radius of the angle mark's arc and the length of its base, in canvas pixels.
constexpr double MarkRadius = 50;

// A finite number within [low, high), else nothing.
bool ReadNumber(const Json::Value& record, const wchar_t* name, double low, double high, double& out)
{
    const Json::Value& value = JsonGetMember(record, name);
    if (!value.isIntegral() && !value.isDouble()) return false;
    const double number = value.asDouble();
    if (!std::isfinite(number) || number < low || number >= high) return false;
    out = number;
    return true;
}

}  // namespace

Json::Value EntlImplAngleLine::ToJson()
{
    Json::Value record = EntityImplBase::ToJson();
    record[L"Angle"] = m_angle;
    record[L"Length"] = m_length;
    return record;
}

bool EntlImplAngleLine::FromJson(const Json::Value& record)
{
    EntityImplBase::FromJson(record);
    ReadNumber(record, L"Angle", 0, TwoPi, m_angle);
    ReadNumber(record, L"Length", 0, HUGE_VAL, m_length);
    return true;
}

unsigned EntlImplAngleLine::CopyFrom(EntityImplBase& other)
{
    if (const auto* line = dynamic_cast<EntlImplAngleLine*>(&other)) {
        m_angle = line->m_angle;
        m_length = line->m_length;
    }
    return EntityImplBase::CopyFrom(other);
}

bool EntlImplAngleLine::StartInCanvas(const Transform& transform, gePoint& start)
{
    gePoint bar;
    if (!GetAnchorPoint(transform, 0, bar)) return false;
    start = ToCanvas(transform, bar);
    return true;
}

bool EntlImplAngleLine::EndInCanvas(const Transform& transform, gePoint& end)
{
    gePoint start;
    if (!StartInCanvas(transform, start)) return false;
    end = GetPointByPal(start, m_angle, m_length);
    return true;
}

void EntlImplAngleLine::UpdateAngle(const Transform& transform, const gePoint& point)
{
    gePoint start;
    if (!StartInCanvas(transform, start)) return;
    const gePoint end = ToCanvas(transform, point);
    m_angle = Angle(start, end);
    m_length = Distance(start, end);
}

void EntlImplAngleLine::OnSetCurrPoint(const Transform& transform, const gePoint& point)
{
    m_currPoint = point;
    if (m_currStep == 1) UpdateAngle(transform, point);
}

void EntlImplAngleLine::OnAcceptPoint(const Transform& transform, const gePoint& point)
{
    if (m_currStep == 0)
        AppendAnchor(transform, point);
    else if (m_currStep == 1)
        UpdateAngle(transform, point);
}

void EntlImplAngleLine::OnModifyAnchor(const Transform& transform, unsigned index, const gePoint& point)
{
    if (index == 0)
        SetAnchorPoint(transform, 0, point);
    else if (index == 1)
        UpdateAngle(transform, point);
}

int EntlImplAngleLine::HitTestOnAnchor(const Transform& transform, const gePoint& point)
{
    const int start = EntityImplBase::HitTestOnAnchor(transform, point);
    if (start >= 0) return start;
    gePoint end;
    if (!EndInCanvas(transform, end)) return -1;
    return Distance(end, ToCanvas(transform, point)) < HitTolerance ? 1 : -1;
}

bool EntlImplAngleLine::HitTestOnEntity(const Transform& transform, const gePoint& point)
{
    gePoint start, end;
    if (!EndInCanvas(transform, end) || !StartInCanvas(transform, start)) return false;
    unsigned width = 0, height = 0;
    transform->GetDimension(width, height);
    return IsNearLine(start, end, ToCanvas(transform, point), SegmentPlain, HitTolerance, width, height);
}

void EntlImplAngleLine::Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode)
{
    gePoint start;
    if (!canvas || (m_currStep != 1 && m_currStep != 2) || !GetAnchorPoint(transform, 0, start)) return;
    if (m_currStep == 1) {
        DrawAngleMark(transform, canvas, start, m_angle);
        DrawLine(transform, canvas, start, m_currPoint, 0, L"default");
        return;
    }
    gePoint endCanvas, end;
    EndInCanvas(transform, endCanvas);
    transform->Cvs2Bar(endCanvas, end);
    DrawAngleMark(transform, canvas, start, m_angle);
    DrawLine(transform, canvas, start, end, 0, L"default");
    DrawAnchor(transform, canvas, end, anchorMode);
}

void EntlImplAngleLine::DrawAngleMark(const Transform& transform, const std::shared_ptr<CanvasI>& canvas,
                                      const gePoint& start, double angle)
{
    const std::shared_ptr<CanvasImplI> impl = canvas->GetImpl();
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    if (!impl || !manager) return;
    const gePoint centre = ToCanvas(transform, start);
    if (const PenHandle pen = manager->GetPen(L"3")) {
        impl->DrawLine(pen, centre, centre + gePoint(MarkRadius, 0), 0);
        impl->DrawArc(pen, centre, MarkRadius, MarkRadius, 0, angle);
    }
    const double degrees = std::trunc(angle * 180 / M_PI);
    const std::wstring label = platform::FormatW(L"%d°", std::isfinite(degrees) ? static_cast<int>(degrees) : 0);
    const gePoint at(centre.x + MarkRadius * std::cos(angle / 2) + 4, centre.y + MarkRadius * std::sin(angle / 2) + 6);
    const FontHandle font = manager->GetFont(L"1");
    const BrushHandle brush = manager->GetBrush(L"3");
    if (font && brush) impl->DrawText(brush, font, label, at);
}

}  // namespace Veko::LineKit
