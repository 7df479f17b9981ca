// Python.h must come first, so this file compiles alone, outside the batches.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "klinelayers_world.h"
#include "platform/winuser.h"
#include "sdk/component/ChartViewI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace coord_trans_test {

using namespace klinelayerstest;
using Veko::Interface::UsrPoint;
using Veko::LineKit::gePoint;

// 30 day bars from 2024-01-01 closing at 3000 + 10 i (high 2 above, low 2 below), a 300 x 200
// area over all of them, 4-pixel bars with 1 pixel between, values 2900 to 3400.
class CoordTrans : public KLayersTest {
protected:
    // SetRange comes last because it derives the value scale from m_height and the value span: 200
    // / (3400 - 2900) = 0.4 pixels a unit. The snap option is switched off so that conversions
    // give plain values unless a test asks for snapping.
    void SetUp() override
    {
        KLayersTest::SetUp();
        Load(days, DayBars(30, [](int i) { return 3000 + 10 * i; }));
        Snap(false);
        trans.m_lib = &lib;
        trans.m_dataKey = days;
        SubStockItem price;
        price.key = days;
        price.kind = 0;
        trans.m_items = { price };
        trans.m_width = 300;
        trans.m_height = 200;
        trans.m_spacing = 1;
        trans.m_barWidth = 4;
        trans.SetRange(0, 30, 2900, 3400);
    }
    // The option lives in the UI property manager, not in the transform, so it holds for every
    // transform until it is set again.
    static void Snap(bool on) { GetUIPropertyMgr()->settings.anchorSnap = on; }

    CCoordTrans trans;
};

TEST_F(CoordTrans, BarsAndValuesComeBackFromTheCanvasOnBothScales)
{
    struct Case {
        int scaleType;
        int bar;
        double price;
    };
    const Case cases[] = { { 1, 0, 2950 }, { 1, 7, 3000 }, { 1, 29, 3399 }, { 2, 3, 100 * 30.0 }, { 2, 12, 3100 },
                           { 2, 29, 2901 } };
    for (const Case& c : cases) {
        trans.m_scaleType = c.scaleType;
        // Assigning m_scaleType recomputes nothing, and SetRange with an unchanged range would not
        // either, so the scale has to be refreshed explicitly.
        trans.RecalcScale();
        gePoint canvas;
        trans.Bar2Cvs(gePoint(c.bar, c.price), canvas);
        // Bars stand 4 + 1 = 5 pixels apart: bar 7 lands on 35 + 2 + 3 = 40 and bar 29 on 150.
        EXPECT_DOUBLE_EQ(canvas.x, std::trunc(c.bar * 5 + 2.0) + 3) << c.bar;
        gePoint back;
        trans.Cvs2Bar(canvas, back);
        // The bar comes back as an exact whole index, while the price passes through
        // floating-point scaling and gets a tolerance.
        EXPECT_EQ(back.x, c.bar) << c.scaleType << " " << c.price;
        EXPECT_NEAR(back.y, c.price, 1e-6) << c.scaleType;
        gePoint screen, bar;
        trans.Bar2Scs(gePoint(c.bar, c.price), screen);
        // On the linear scale 2950 is 50 * 0.4 = 20 pixels up the canvas, so its screen y is 180.
        EXPECT_DOUBLE_EQ(screen.y, 200 - canvas.y);
        trans.Scs2Bar(screen, bar);
        EXPECT_EQ(bar.x, c.bar);
        EXPECT_NEAR(bar.y, c.price, 1e-6);
    }
    // Logarithmic with a range that holds 100: the value comes back through the powers of ten.
    trans.m_scaleType = 2;
    // The new range makes SetRange recompute the scale, so no RecalcScale is needed here. The logs
    // of 10, 100 and 1000 are 1, 2 and 3, which puts 100 halfway up the 200 pixels.
    trans.SetRange(0, 30, 10, 1000);
    gePoint canvas, back;
    trans.Bar2Cvs(gePoint(4, 100), canvas);
    EXPECT_NEAR(canvas.y, 100, 1e-9) << "the middle decade";
    trans.Cvs2Bar(canvas, back);
    EXPECT_NEAR(back.y, 100, 1e-9);
}

TEST_F(CoordTrans, TheCanvasIsTheScreenUpsideDownUnlessInverted)
{
    gePoint out;
    trans.Scs2Cvs(gePoint(12, 50), out);
    EXPECT_DOUBLE_EQ(out.x, 12);
    EXPECT_DOUBLE_EQ(out.y, 150);
    // The flag takes effect on the next conversion without a recalculation; y then passes through
    // as 50 instead of 200 - 50.
    trans.m_inverted = true;
    trans.Cvs2Scs(gePoint(12, 50), out);
    EXPECT_DOUBLE_EQ(out.y, 50);
    unsigned w = 0, h = 0;
    trans.GetDimension(w, h);
    EXPECT_EQ(w, 300u);
    EXPECT_EQ(h, 200u);
}

TEST_F(CoordTrans, TheCursorSnapsToAPriceOfTheBarWithinFifteenPixels)
{
    Snap(true);
    // Bar 5: high 3052, low 3048, open and close 3050; 200 / 500 = 0.4 pixels a unit.
    gePoint high;
    trans.Bar2Cvs(gePoint(5, 3052), high);
    // The high lies at 152 * 0.4 = 60.8, cut to pixel row 60. Canvas y grows with the price, so
    // adding dy puts the cursor above the whole candle and the high is its nearest price.
    const double highY = std::trunc(high.y);
    struct Case {
        double dy;
        bool snaps;
    };
    // The limit is inclusive: 15 rows above row 60 still snaps to 3052, while 20 rows above gives
    // the plain value 2900 + 80 / 0.4 = 3100.
    for (const Case c : { Case { 10, true }, Case { 15, true }, Case { 20, false }, Case { 40, false } }) {
        gePoint out;
        trans.Cvs2Bar(gePoint(high.x, highY + c.dy), out);
        EXPECT_EQ(out.x, 5);
        if (c.snaps) EXPECT_DOUBLE_EQ(out.y, 3052) << c.dy;
        else EXPECT_NEAR(out.y, 2900 + (highY + c.dy) / 0.4, 1e-9) << c.dy;
    }
    // Without the option the value is the plain one.
    Snap(false);
    gePoint out;
    // The same cursor that snapped to 3052 now reads 2900 + 70 / 0.4 = 3075.
    trans.Cvs2Bar(gePoint(high.x, highY + 10), out);
    EXPECT_NEAR(out.y, 2900 + (highY + 10) / 0.4, 1e-9);
    // A transform without items (the time-sharing bridge's) never moves a point.
    Snap(true);
    trans.m_items.clear();
    trans.Cvs2Bar(gePoint(high.x, highY + 10), out);
    EXPECT_NEAR(out.y, 2900 + (highY + 10) / 0.4, 1e-9);
}

TEST_F(CoordTrans, PointsFarOutsideTheChartStayOnTheVisibleBars)
{
    // Most of these values do not fit an int, and converting such a double is undefined in C++, so
    // x has to be limited before it becomes a bar index.
    for (const double x : { -1e300, -5.0, 0.0, 2.0, 1e12, 1e300, std::numeric_limits<double>::infinity() }) {
        gePoint out(-7, -7);
        trans.Cvs2Bar(gePoint(x, 1e300), out);
        EXPECT_GE(out.x, 0) << x;
        EXPECT_LE(out.x, 29) << x;
        UsrPoint user;
        // Nothing is expected of the user point; the call only has to return for an x that no
        // index can hold.
        trans.Bar2Ucs(gePoint(x, 1), user);
    }
    gePoint out;
    trans.Cvs2Bar(gePoint(1e9, 10), out);
    EXPECT_EQ(out.x, 29) << "past the last bar: the last visible one";
    // Without a library nothing is written.
    CCoordTrans bare;
    // The -7 is a marker no conversion here would produce, so finding it again proves the output
    // was left alone.
    gePoint untouched(-7, -7);
    bare.Cvs2Bar(gePoint(100, 100), untouched);
    EXPECT_EQ(untouched.x, -7);
    EXPECT_EQ(untouched.y, -7);
    UsrPoint user;
    bare.Ucs2Bar(user, untouched);
    EXPECT_EQ(untouched.x, -7);
}

TEST_F(CoordTrans, UserPointsMatchBarsByDateOnADailyChart)
{
    UsrPoint anchor;
    anchor.DateTime = VirDate(2024, 1, 6, 15, 0, 0);
    anchor.Price = 3055;
    gePoint out(-1, -1);
    trans.Ucs2Bar(anchor, out);
    EXPECT_EQ(out.x, 5) << "the stored time of day does not count";
    EXPECT_EQ(out.y, 3055);
    UsrPoint back;
    // The fraction is dropped, not rounded: 5.7 is still bar 5, which is 6 January.
    trans.Bar2Ucs(gePoint(5.7, 3055), back);
    EXPECT_EQ(back.DateTime, VirDate(2024, 1, 6, 0, 0, 0));
    // A date the axis does not hold leaves x as it was.
    anchor.DateTime = VirDate(2023, 6, 1, 0, 0, 0);
    // The earlier match left 5 in x, so the marker is put back before the lookup that must fail.
    out.x = -1;
    trans.Ucs2Bar(anchor, out);
    EXPECT_EQ(out.x, -1);

    struct Near {
        VirDate when;
        double x;
    };
    // Unlike Ucs2Bar, this lookup always gives a position here: dates before the axis give bar 0,
    // and dates after it give 30, one past the last index 29, so the result must be checked before
    // it is used to index a bar.
    for (const Near n : { Near { VirDate(2023, 6, 1, 0, 0, 0), 0 }, Near { VirDate(2024, 1, 3, 9, 0, 0), 2 },
                          Near { VirDate(2025, 1, 1, 0, 0, 0), 30 } }) {
        UsrPoint p;
        p.DateTime = n.when;
        gePoint o(-1, -1);
        trans.Ucs2NearBar(p, o);
        EXPECT_EQ(o.x, n.x) << n.when.Year;
    }
    EXPECT_EQ(trans.GetNearDateTime(VirDate(2024, 1, 3, 12, 0, 0)), VirDate(2024, 1, 3, 0, 0, 0));
    EXPECT_EQ(trans.GetNearDateTime(VirDate(2020, 1, 1, 0, 0, 0)), VirDate(2024, 1, 1, 0, 0, 0));
}

TEST_F(CoordTrans, SetRangeTakesACountOfZeroAsOne)
{
    trans.SetRange(3, 0, 2900, 3400);
    EXPECT_EQ(trans.m_firstBar, 3);
    EXPECT_EQ(trans.m_barCount, 1);
    trans.m_valueScale = 99;
    // The count of zero has to become one before it is compared with the stored range; otherwise
    // this repeat would look like a change and overwrite the 99.
    trans.SetRange(3, 0, 2900, 3400);
    EXPECT_EQ(trans.m_valueScale, 99) << "unchanged: nothing recomputed";
    // A span of zero is replaced by 1e-7, which avoids dividing by zero.
    trans.SetRange(3, 1, 3000, 3000);
    EXPECT_DOUBLE_EQ(trans.m_valueScale, 200 / 1e-7) << "a flat range";
    trans.m_scaleType = 2;
    trans.SetRange(3, 1, 0, 10);
    EXPECT_EQ(trans.m_valueScale, 0) << "log of 0: no scale";
    gePoint out;
    // With a scale of 0, a plain division by it would give infinity, so the way back needs its own
    // handling.
    trans.Cvs2Bar(gePoint(20, 20), out);
    EXPECT_TRUE(std::isfinite(out.y));
}

TEST_F(CoordTrans, ScriptsGetBarsAndRangesAsPythonObjects)
{
    // The interpreter belongs to the whole process, so it is started only when nothing has started
    // it yet.
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    PyObject* past = trans.GetHisData(30);
    EXPECT_EQ(past, Py_None);
    // GetHisData hands over a reference even for None, so the caller releases it on every path.
    Py_DECREF(past);
    PyObject* below = trans.GetHisData(-1);
    EXPECT_EQ(below, Py_None);
    Py_DECREF(below);

    PyObject* bar = trans.GetHisData(2);
    ASSERT_TRUE(PyDict_Check(bar));
    // PyDict_GetItemString returns borrowed references: they are not released here and stay valid
    // only while the dict lives.
    EXPECT_DOUBLE_EQ(PyFloat_AsDouble(PyDict_GetItemString(bar, "Close")), 3020);
    EXPECT_DOUBLE_EQ(PyFloat_AsDouble(PyDict_GetItemString(bar, "High")), 3022);
    PyObject* time = PyDict_GetItemString(bar, "DateTime");
    ASSERT_TRUE(time && PyDict_Check(time));
    EXPECT_EQ(PyLong_AsLong(PyDict_GetItemString(time, "Day")), 3);
    EXPECT_TRUE(PyLong_Check(PyDict_GetItemString(time, "Year")));
    Py_DECREF(bar);

    PyObject* range = trans.GetMiniMaxa(0, 10);
    ASSERT_TRUE(PyDict_Check(range));
    EXPECT_TRUE(PyFloat_Check(PyDict_GetItemString(range, "Min")));
    EXPECT_TRUE(PyFloat_Check(PyDict_GetItemString(range, "Max")));
    Py_DECREF(range);

    Json::Value all(Json::objectValue);
    all[L"none"] = Json::Value();
    all[L"yes"] = true;
    all[L"n"] = -3;
    all[L"text"] = L"价格";
    all[L"list"].append(1.5);
    PyObject* made = JsonToPython(all);
    EXPECT_EQ(PyDict_GetItemString(made, "none"), Py_None);
    // Comparing with the Py_True singleton tells a real bool from the integer 1.
    EXPECT_EQ(PyDict_GetItemString(made, "yes"), Py_True);
    EXPECT_EQ(PyLong_AsLong(PyDict_GetItemString(made, "n")), -3);
    PyObject* text = PyDict_GetItemString(made, "text");
    ASSERT_TRUE(PyUnicode_Check(text));
    // The length counts characters, so two shows that the wide text was decoded rather than passed
    // on as bytes.
    EXPECT_EQ(PyUnicode_GetLength(text), 2);
    PyObject* list = PyDict_GetItemString(made, "list");
    ASSERT_TRUE(PyList_Check(list));
    EXPECT_DOUBLE_EQ(PyFloat_AsDouble(PyList_GetItem(list, 0)), 1.5);
    Py_DECREF(made);
}

// Components load with RTLD_LOCAL and their own hidden SDK copies: the chart's transform must
// cast to the drawing tools' interface inside another library, and a view made there to the
// chart's view interface here.
TEST(CoordTransAcrossLibraries, TheTransformAndTheViewCastBothWays)
{
    void* library = dlopen(vekotest::Path("charts_klinelayers_tests", "KLINELAYERS_VIEW_LIB"), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using MakeFn = Veko::Utility::Shared* (*)();
    using CastFn = double (*)(Veko::Utility::Shared*);
    auto make = reinterpret_cast<MakeFn>(dlsym(library, "MakeLibraryView"));
    auto canvasX = reinterpret_cast<CastFn>(dlsym(library, "CanvasXThroughCast"));
    ASSERT_TRUE(make && canvasX);
    {
        // The inner block ends before dlclose, so the handles let go of the view while the library
        // holding its code is still loaded.
        Handle<CCoordTrans> trans(new CCoordTrans);
        trans->m_spacing = 1;
        trans->m_barWidth = 4;
        // A failed cast would give -1; bar 2 gives 15.
        EXPECT_EQ(canvasX(trans.get()), 2 * 5 + 2 + 3);
        Veko::Utility::Shared* made = make();
        Handle<Veko::Utility::Shared> object(made);
        // The maker returns the view with one reference already counted. The handle takes its own
        // first, so dropping the maker's cannot destroy the view.
        made->DecRef();
        const auto view = Handle<Veko::Interface::ChartViewI>::DynamicCast(object);
        ASSERT_TRUE(view);
        view->SetCoordTrans(trans);
        EXPECT_EQ(view->GetCoordTrans().get(), static_cast<Veko::LineKit::CoordTransI*>(trans.get()));
        EXPECT_FALSE(Handle<Veko::LineKit::CoordTransI>::DynamicCast(object)) << "a view is no transform";
    }
    dlclose(library);
}

TEST(LineKitMouseCapture, ConfinesTheCursorToItsRectangleAndFreesIt)
{
    CLineKitMouseCaptrue capture(RECT { 10, 20, 110, 220 });
    RECT whole {};
    // The clip in force beforehand is kept for comparison, so the test does not depend on the
    // screen size.
    GetClipCursor(&whole);
    capture.Capture();
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.left, 10);
    EXPECT_EQ(clip.bottom, 220);
    capture.Release();
    GetClipCursor(&clip);
    EXPECT_EQ(clip.left, whole.left);
    EXPECT_EQ(clip.right, whole.right);
}

}  // namespace coord_trans_test
