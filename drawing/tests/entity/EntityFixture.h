// What the drawing types' tests share: the charts' own transform over 40 fixed day bars from
// 2024-01-01 (10 canvas pixels a bar, bar i at x 10 i + 7; one price unit a pixel, 0 to 200 over
// a 400 × 200 canvas), the drawing manager started behind it, an owner drawing named 角度线_3, a
// canvas that records what it is asked with the names it is given, and a transform that answers
// NaN.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "charts/common/CoordTrans.h"
#include "charts/layers/DataLib.h"
#include "drawing/engine/CanvasI.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/entity/ParameterSet.h"
#include "support/DrawingFakes.h"

namespace entitytest {

using namespace Veko::LineKit;
using drawingtest::Handle;
using Veko::Utility::VirDate;

// Sets up a real coordinate transform without a chart window, so that drawing types can be tested
// with round numbers. FixedBars feeds CCoordTrans its dates, and EntityTest gives it the size, bar
// metrics and visible range. A test then hands the transform and a RecordingCanvas to a drawing,
// and compares the recorded calls with points it worked out itself. Segments is a minimal drawing
// that runs the base class's anchor and line code, and NaNTransform stands in for the chart when
// conversions have to yield no usable number.
class FixedBars : public DataLibI {
public:
    explicit FixedBars(int count)
    {
        VirDate day(2024, 1, 1);
        for (int i = 0; i < count; ++i, day.NextDay()) axis.push_back(day);
    }
    int GetTimeAxis(std::vector<VirDate>& out) override
    {
        out = axis;
        return static_cast<int>(out.size());
    }
    int GetSeries(const Veko::STKPTR&, const Veko::KLineBar*&) override { return 0; }
    // Offers no range of its own, so the prices shown are those the fixture passes to SetRange.
    bool GetValueRange(const SubStockItemSet&, int, int, double&, double&, bool, bool) override { return false; }

    std::vector<VirDate> axis;
};

// Every answer NaN.
class NaNTransform : public drawingtest::FlatTransform {
public:
    // NaN is unequal even to itself, so results have to be tested with std::isnan and not by
    // comparison.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    void Bar2Cvs(const gePoint&, gePoint& out) override { out = { nan, nan }; }
    void Cvs2Bar(const gePoint&, gePoint& out) override { out = { nan, nan }; }
    void Cvs2Scs(const gePoint&, gePoint& out) override { out = { nan, nan }; }
    // Only the price is spoiled; the other fields of the point keep what the caller put there.
    void Bar2Ucs(const gePoint&, Veko::Interface::UsrPoint& out) override { out.Price = nan; }
    void Ucs2Bar(const Veko::Interface::UsrPoint&, gePoint& out) override { out = { nan, nan }; }
    void Ucs2NearBar(const Veko::Interface::UsrPoint&, gePoint& out) override { out = { nan, nan }; }
};

struct CanvasCall {
    std::wstring op;
    std::wstring style;
    std::vector<gePoint> points;
};

// Keeps the calls in the order they were made, with the pen, brush or font name and the points as
// given. Only the methods that push into the list are recorded; the others have empty bodies, so a
// test cannot tell from the list that, say, DrawCircle was called.
class RecordingCanvas : public CanvasI {
public:
    std::vector<CanvasCall> calls;

    std::shared_ptr<CanvasImplI> GetImpl() override { return nullptr; }
    unsigned GetWidth() override { return 400; }
    unsigned GetHeigh() override { return 200; }
    // The unnamed int is not recorded, so a test cannot check it here.
    void DrawLine(const gePoint& p1, const gePoint& p2, int, const std::wstring& pen) override
    {
        calls.push_back({ L"DrawLine", pen, { p1, p2 } });
    }
    // The angle travels as the x of a second point, whose y is 0: look for it in points[1].x.
    void DrawRay(const gePoint& point, double angle, const std::wstring& pen) override
    {
        calls.push_back({ L"DrawRay", pen, { point, gePoint(angle, 0) } });
    }
    void DrawHeroLine(const gePoint& point, const std::wstring& pen) override
    {
        calls.push_back({ L"DrawHeroLine", pen, { point } });
    }
    void DrawVertLine(const gePoint& point, const std::wstring& pen) override
    {
        calls.push_back({ L"DrawVertLine", pen, { point } });
    }
    void DrawArc(const gePoint&, double, double, double, double, const std::wstring&) override {}
    void DrawCircle(const gePoint&, double, const std::wstring&) override {}
    void DrawEllipse(const gePoint&, double, double, const std::wstring&) override {}
    void DrawRect(const gePoint&, const gePoint&, const std::wstring&) override {}
    // The text is joined to the operation's name: writing 12.5 is recorded as DrawText:12.5, so
    // comparing with the bare name finds nothing.
    void DrawText(const std::wstring& text, const gePoint& point, const std::wstring& font) override
    {
        calls.push_back({ L"DrawText:" + text, font, { point } });
    }
    void DrawLabelText(const std::wstring&, const gePoint&, const std::wstring&) override {}
    void DrawAngleText(const std::wstring&, const gePoint&, const std::wstring&, int) override {}
    void DrawNumber(double, unsigned char, const gePoint&, const std::wstring&) override {}
    void FillRect(const gePoint&, const gePoint&, const std::wstring&) override {}
    void FillEllipse(const gePoint&, double, double, const std::wstring&) override {}
    void FillPie(const gePoint&, double, double, double, double, const std::wstring&) override {}
    void DrawPLine(const gePoint*, int, const std::wstring&) override {}
    void DrawPolygon(const gePoint*, int, const std::wstring&) override {}
    // Copies the points, as the caller's array may be gone by the time the test looks.
    void FillPolygon(const gePoint* points, int count, const std::wstring& brush) override
    {
        calls.push_back({ L"FillPolygon", brush, std::vector<gePoint>(points, points + count) });
    }
    void DrawPLine(PyObject*, const std::wstring&) override {}
    void PyDrawPolygon(PyObject*, const std::wstring&) override {}
    void PyFillPolygon(PyObject*, const std::wstring&) override {}
    void DrawAnchor(const gePoint& point, const std::wstring& pen) override
    {
        calls.push_back({ L"DrawAnchor", pen, { point } });
    }
    void DrawLabel(const gePoint&, const gePoint&, const std::wstring&, const std::wstring&, const std::wstring&,
                   const std::wstring&, int) override
    {
    }
    void DrawImage(const gePoint&, const std::wstring&) override {}
    // Lengths pass through unscaled, which keeps expected coordinates independent of the screen's
    // DPI.
    int GetDPILen(int length) override { return length; }
};

// The base with a drawing of its own: the segments between its anchors.
class Segments : public EntityImplBase {
public:
    explicit Segments(unsigned steps = 2) : EntityImplBase(steps) {}
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int) override
    {
        // Starts at 1 and looks back, so with no anchor or a single one nothing is drawn, and the
        // unsigned counter is never lowered below zero. Three anchors give the segments 0 to 1 and
        // 1 to 2.
        for (unsigned i = 1; i < GetAnchorCounter(); ++i) {
            gePoint a, b;
            GetAnchorPoint(transform, i - 1, a);
            GetAnchorPoint(transform, i, b);
            DrawLine(transform, canvas, a, b, 0, L"Line");
        }
    }
    std::shared_ptr<ParameterSet> Parameters() const { return m_parameters; }
};

class EntityTest : public testing::Test {
protected:
    EntityTest()
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        // The chart gets a bare pointer, which is why bars is declared before chart and so
        // destroyed after it.
        chart->m_lib = &bars;
        chart->m_dataKey.DataType = L"KLine_Day";
        chart->m_width = 400;
        chart->m_height = 200;
        // The gap of 1 and the bar's width of 9 make the 10 pixels a bar takes.
        chart->m_spacing = 1;
        chart->m_barWidth = 9;
        // 40 bars of 10 pixels fill the width of 400, and 200 price units the height of 200.
        chart->SetRange(0, 40, 0, 200);
    }

    // The canvas point of a bar point.
    gePoint Canvas(const gePoint& bar) const
    {
        gePoint out;
        chart->Bar2Cvs(bar, out);
        return out;
    }
    // The bar point of a canvas point: the nearest whole bar (10 pixels each) and the price.
    static gePoint Bar(const gePoint& canvas) { return { (canvas.x - 7) / 10, canvas.y }; }
    // Owned by 角度线_3, its parameters published under that identity.
    template <class T>
    void Own(T& impl)
    {
        // The owner comes first, so that the drawing already has its identity when the parameter
        // set is tied to it. The cast is unchecked: call this only for a drawing whose set really
        // is a ParameterSet. The drawing keeps the address of the fixture's owner.
        impl.SetOwnerEntity(&owner);
        std::static_pointer_cast<ParameterSet>(impl.GetParameterSet())->SetOwner(&impl);
    }

    // Declared first, so it is built before the other members and before the constructor's body
    // starts the manager, and is destroyed last.
    drawingtest::ManagerStage stage;
    LineKitMgr* manager { nullptr };
    FixedBars bars { 40 };
    Handle<CCoordTrans> chart { new CCoordTrans };
    EntityImplI::Transform transform { chart };
    drawingtest::NamedEntity owner { L"角度线_3" };
    std::shared_ptr<RecordingCanvas> canvas { std::make_shared<RecordingCanvas>() };
};

}  // namespace entitytest
