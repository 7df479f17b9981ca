// What a chart pane pays for its drawings: ChartView::Draw of 200 two-anchor drawings (a line
// extended both ways, with its anchor marks) on 1280 x 800 (two clears, the lines, two copies to
// a DC), against the same 200 segments drawn with Cairo directly on an ARGB surface of that size
// with the same two clears and two copies (target: "ratio" at most 1.5). And the hit test over
// those 200 drawings against a plain loop of the same Bar2Cvs conversions and near-line tests
// (target: "ratio" at most 2); the anchors' date checks are what the drawings add. And the same
// paint of 200 shipped "线段" drawings, each drawn by its script with the GIL taken per drawing,
// against 200 native segments (target: "ratio" at most 3).
#include <Python.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <vector>
#include <memory>

#include "drawing/engine/CanvasI.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/geometry/Geometry.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/python/LineKitModule.h"
#include "drawing/view/ChartView.h"
#include "platform/codec.h"
#include "platform/gdiplus.h"
#include "platform/wingdi.h"
#include "vekopython/Gil.h"
#include "vekopython/SysPath.h"

namespace {

using namespace Veko::LineKit;
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 800, kDrawings = 200;
const std::wstring kKey = L"2000,rb2705,KLine_Day,KLine";

// Bars 8 pixels apart, one price unit a pixel; a bar's date-time is the bar index in minutes and
// seconds, as cheap as a chart's look-up in its time axis.
class LinearTransform : public CoordTransI {
public:
    void GetDimension(unsigned& w, unsigned& h) override { w = kWidth, h = kHeight; }
    void Cvs2Scs(const gePoint& in, gePoint& out) override { out = { in.x, kHeight - in.y }; }
    void Scs2Cvs(const gePoint& in, gePoint& out) override { out = { in.x, kHeight - in.y }; }
    void Bar2Cvs(const gePoint& in, gePoint& out) override { out = { in.x * 8 + 4, in.y }; }
    void Cvs2Bar(const gePoint& in, gePoint& out) override { out = { (in.x - 4) / 8, in.y }; }
    void Scs2Bar(const gePoint& in, gePoint& out) override { Cvs2Bar(gePoint(in.x, kHeight - in.y), out); }
    void Bar2Scs(const gePoint& in, gePoint& out) override { Cvs2Scs(gePoint(in.x * 8 + 4, in.y), out); }
    void Bar2Ucs(const gePoint& in, Veko::Interface::UsrPoint& out) override
    {
        const int bar = static_cast<int>(in.x);
        out.DateTime = Veko::Utility::VirDate(2024, 1, 1, 0, bar / 60, bar % 60);
        out.Price = in.y;
    }
    void Ucs2Bar(const Veko::Interface::UsrPoint& in, gePoint& out) override
    {
        out = { static_cast<double>(in.DateTime.Minute * 60 + in.DateTime.Second), in.Price };
    }
    gePoint Bar2CvsEx(const gePoint& in) override
    {
        gePoint out;
        Bar2Cvs(in, out);
        return out;
    }
    Veko::Utility::VirDate GetNearDateTime(const Veko::Utility::VirDate& in) override { return in; }
    PyObject* GetHisData(int) override { return nullptr; }
    PyObject* GetMiniMaxa(int, int) override { return nullptr; }
    void EnableMagnetic(unsigned char) override {}
    void Ucs2NearBar(const Veko::Interface::UsrPoint& in, gePoint& out) override { Ucs2Bar(in, out); }
};

// A line through its two anchors, extended both ways, with their marks.
class ExtendedLine : public EntityImplBase {
public:
    ExtendedLine() : EntityImplBase(2) {}
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int) override
    {
        gePoint a, b;
        if (!GetAnchorPoint(transform, 0, a) || !GetAnchorPoint(transform, 1, b)) return;
        DrawLine(transform, canvas, a, b, 3, L"default");
        DrawAllAnchor(transform, canvas, 3);
    }
};

class ExtendedLineFactory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override { return std::make_shared<ExtendedLine>(); }
};

// A segment between its two anchors, as the shipped script draws it, natively.
class NativeSegment : public EntityImplBase {
public:
    NativeSegment() : EntityImplBase(2) {}
    void Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int) override
    {
        gePoint a, b;
        if (!GetAnchorPoint(transform, 0, a) || !GetAnchorPoint(transform, 1, b)) return;
        DrawLine(transform, canvas, a, b, 0, L"Line");
    }
};

class NativeSegmentFactory : public EntityImplFactoryI {
public:
    std::shared_ptr<EntityImplI> Create() override { return std::make_shared<NativeSegment>(); }
};

gePoint From(int i) { return { static_cast<double>(i % 150), 40.0 + 3 * i }; }
gePoint To(int i) { return { static_cast<double>(i % 150) + 5, 60.0 + 3 * i }; }

struct Stage {
    explicit Stage(const std::wstring& type = L"延长线", const std::wstring& key = kKey)
    {
        manager = LineKitMgr::GetInstance();
        manager->AddPen(L"default", std::make_shared<Gdiplus::Pen>(Gdiplus::Color(255, 250, 255, 248), 1.0f));
        manager->RegisterEntityImpl(L"延长线", std::make_shared<ExtendedLineFactory>());
        manager->RegisterEntityImpl(L"测试线段", std::make_shared<NativeSegmentFactory>());
        list = manager->GetChartDataList(key);
        for (int i = 0; i < kDrawings; ++i) {
            auto drawing = std::make_shared<EntGeneral>(type);
            for (const gePoint& p : { From(i), To(i) }) {
                drawing->GetImpl()->OnAcceptPoint(transform, p);
                drawing->GetImpl()->IncreaseStep();
            }
            list->Add(drawing);
        }
        view = manager->CreateChartView(this, key);
        view->SetRect(0, 0, kWidth, kHeight);
        view->SetCoordTrans(transform);
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(HWND(), screen);
        old = SelectObject(dc, bitmap);
    }
    ~Stage()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        view = {};
        if (release) LineKitMgr::ReleaseInstance();
    }
    bool release { true };

    LineKitMgr* manager { nullptr };
    EntityI::Transform transform { new LinearTransform };
    std::shared_ptr<ChartDataList> list;
    LineKitMgr::ViewHandle view;
    HDC dc {};
    HBITMAP bitmap {};
    HGDIOBJ old {};
};

// The same work with Cairo alone: two ARGB layers cleared, on the first the same lines (through
// their two anchors to the canvas border) and anchor circles (radius 5), both laid over an RGB
// target.
struct CairoPeer {
    CairoPeer()
    {
        for (cairo_surface_t*& layer : layers) layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    }
    ~CairoPeer()
    {
        for (cairo_surface_t* layer : layers) cairo_surface_destroy(layer);
        cairo_surface_destroy(target);
    }
    void Paint(LinearTransform& transform)
    {
        for (cairo_surface_t* layer : layers) {
            cairo_t* cr = cairo_create(layer);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_t* cr = cairo_create(layers[0]);
        cairo_set_source_rgba(cr, 250 / 255.0, 1, 248 / 255.0, 1);
        cairo_set_line_width(cr, 1);
        // Lines unsmoothed and the marks smoothed, as the canvas draws them.
        std::vector<gePoint> ends;
        for (int i = 0; i < kDrawings; ++i) {
            gePoint a, b;
            transform.Bar2Cvs(From(i), a);
            transform.Bar2Cvs(To(i), b);
            const geRect border { { 0, 0 }, kWidth, kHeight };
            if (LineRectCrossings({ a, b }, border, ends) == 2) {
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                cairo_move_to(cr, ends[0].x, kHeight - ends[0].y);
                cairo_line_to(cr, ends[1].x, kHeight - ends[1].y);
                cairo_stroke(cr);
            }
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
            for (const gePoint& anchor : { a, b }) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, anchor.x, kHeight - anchor.y, 5, 0, 2 * M_PI);
                cairo_stroke(cr);
            }
        }
        cairo_destroy(cr);
        cr = cairo_create(target);
        for (cairo_surface_t* layer : layers) {
            cairo_set_source_surface(cr, layer, 0, 0);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_surface_t* layers[2] {};
    cairo_surface_t* target {};
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void PaintDrawings(benchmark::State& state)
{
    Stage stage;
    CairoPeer peer;
    LinearTransform transform;
    Clock::duration ours {}, theirs {};
    for (auto _ : state) {
        auto start = Clock::now();
        stage.view->Draw(stage.dc);
        ours += Clock::now() - start;
        start = Clock::now();
        peer.Paint(transform);
        theirs += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_us"] = Microseconds(ours) / n;
    state.counters["cairo_us"] = Microseconds(theirs) / n;
    state.counters["ratio"] = Microseconds(ours) / std::max(Microseconds(theirs), 1e-9);
}
BENCHMARK(PaintDrawings)->Unit(benchmark::kMicrosecond);

void HitTestDrawings(benchmark::State& state)
{
    Stage stage;
    // A point no drawing is near, so that every drawing is tested; the plain loop goes over the
    // same anchors kept in an array.
    const gePoint point(140, 5);
    std::vector<std::pair<gePoint, gePoint>> anchors;
    for (int i = 0; i < kDrawings; ++i) anchors.emplace_back(From(i), To(i));
    Clock::duration ours {}, theirs {};
    for (auto _ : state) {
        std::shared_ptr<EntityI> hit;
        int anchor = -1;
        auto start = Clock::now();
        benchmark::DoNotOptimize(stage.list->HitTestAll(stage.transform, point, hit, anchor));
        ours += Clock::now() - start;
        start = Clock::now();
        // The conversions the hit test makes: the point and both anchors for the handles, again
        // for the body with the canvas size.
        bool any = false;
        for (const auto& [from, to] : anchors) {
            gePoint p, a, b;
            stage.transform->Bar2Cvs(point, p);
            stage.transform->Bar2Cvs(from, a);
            stage.transform->Bar2Cvs(to, b);
            any = Distance(a, p) < HitTolerance || Distance(b, p) < HitTolerance;
            unsigned w = 0, h = 0;
            stage.transform->GetDimension(w, h);
            stage.transform->Bar2Cvs(from, a);
            stage.transform->Bar2Cvs(to, b);
            stage.transform->Bar2Cvs(point, p);
            any = any || IsNearLine(a, b, p, SegmentPlain, HitTolerance, w, h);
            if (any) break;
        }
        benchmark::DoNotOptimize(any);
        theirs += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["hit_us"] = Microseconds(ours) / n;
    state.counters["loop_us"] = Microseconds(theirs) / n;
    state.counters["ratio"] = Microseconds(ours) / std::max(Microseconds(theirs), 1e-9);
}
BENCHMARK(HitTestDrawings)->Unit(benchmark::kMicrosecond);

// The interpreter as the host starts it, the module made and the shipped scripts loaded.
void StartScripts(LineKitMgr& manager)
{
    if (!Py_IsInitialized()) {
        Py_InitializeEx(0);
        PyEval_SaveThread();
    }
    Veko::Python::GilGuard gil;
    EnsureLineKitModule();
    Veko::Python::AddSysPath(DRAWING_SCRIPTS_DIR);
    manager.ImportScriptFolder(platform::Utf8ToWide(DRAWING_SCRIPTS_DIR));
}

void PaintScriptedDrawings(benchmark::State& state)
{
    StartScripts(*LineKitMgr::GetInstance());
    Stage scripted(L"线段", L"2000,rb2705,KLine_Day,KLine");
    scripted.release = false;
    Stage native(L"测试线段", L"2000,rb2705,KLine_Week,KLine");
    Clock::duration ours {}, theirs {};
    for (auto _ : state) {
        auto start = Clock::now();
        scripted.view->Draw(scripted.dc);
        ours += Clock::now() - start;
        start = Clock::now();
        native.view->Draw(native.dc);
        theirs += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["script_us"] = Microseconds(ours) / n;
    state.counters["native_us"] = Microseconds(theirs) / n;
    state.counters["ratio"] = Microseconds(ours) / std::max(Microseconds(theirs), 1e-9);
}
BENCHMARK(PaintScriptedDrawings)->Unit(benchmark::kMicrosecond);

}  // namespace
