/*
 * Exercises an indicator laid over the price pane: it is painted, labelled and hit-tested there
 * and widens the price scale by its own values. The fixture joins one overlay to the recording
 * chart. Show() then sets the indicator, puts its item in the library and loads the data, in that
 * order, because SetIndicator is what fills the item. Clicks depend on state left by earlier
 * calls: the label rectangle from DrawLabels and the bar layout set by Show().
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "charts/layers/IndexInfo.h"
#include "charts/trendindex/GraphIndex2.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "platform/headless.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_index2_test {

using namespace trendindextest;

class GraphIndex2 : public TrendIndexTest {
protected:
    // The base fixture is set up first, since the overlay is attached to its chart. A price pane
    // 200 high with a title of 20 leaves the plot the rows 20 to 200.
    void SetUp() override
    {
        TrendIndexTest::SetUp();
        overlay.SetChart(&chart);
        chart.model.pricePane = { 0, 0, 300, 200 };
        chart.model.titleHeight = 20;
    }
    // The overlay showing `name` over 120 minutes rising from 3000; the price range 2990 to
    // 3130 over the plot {0, 20, 300, 200}.
    void Show(const std::wstring& name)
    {
        overlay.SetIndicator(name);
        SubStockItemSet items { overlay.GetItem() };
        chart.lib.SetDataKind(1);
        chart.lib.SetItems(items);
        Reload(Minutes(120, [](int i) { return 3000 + i; }));
        chart.model.scaleMin = 2990;
        chart.model.scaleMax = 3130;
        overlay.m_firstIndex = 0;
        overlay.m_positionCount = 120;
        overlay.m_visibleCount = 120;
        overlay.m_barWidth = 1;
        overlay.m_barGap = 1;
    }

    // The overlay takes the address of the host's record, so the host is declared before it and
    // destroyed after it.
    chartstest::HostWindow host;
    CGraphIndex2 overlay { &host.record, nullptr };
};

TEST_F(GraphIndex2, SetIndicatorFillsTheItemFromTheDescription)
{
    overlay.SetIndicator(L"MA");
    EXPECT_EQ(overlay.m_indicatorName, L"MA");
    EXPECT_EQ(overlay.GetItem().name, L"MA");
    EXPECT_EQ(overlay.GetItem().resultName, L"MA");
    EXPECT_EQ(overlay.GetItem().kind, 0);
    EXPECT_EQ(overlay.GetItem().indexId, QueryIndexInfo(L"MA")->id);
    EXPECT_EQ(overlay.GetItem().key.DataType, L"20261230");
    overlay.SetIndicator(L"NOSUCH");
    EXPECT_EQ(overlay.m_indicatorName, L"NOSUCH");
    EXPECT_EQ(overlay.GetItem().name, L"MA") << "no description: the item stays";
}

TEST_F(GraphIndex2, TheValueRangeCoversTheVisibleSpanOrIsNone)
{
    Show(L"MA");
    double minimum = 0;
    double maximum = 0;
    ASSERT_TRUE(overlay.GetValueRange(minimum, maximum));
    // MA5 starts at the fifth close; MA60 ends at the mean of the last 60.
    EXPECT_NEAR(minimum, 3002, 1e-9);
    // MA5 at the last bar is the mean of the closes 3115 to 3119, which is 3117; the minimum is
    // the mean of 3000 to 3004, at its first bar.
    EXPECT_NEAR(maximum, 3117, 1e-9);
    overlay.m_firstIndex = 500;
    EXPECT_FALSE(overlay.GetValueRange(minimum, maximum)) << "no values in the span";
    // With no values the results form an inverted range, so that taking minimum and maximum with
    // it leaves another range unchanged.
    EXPECT_EQ(minimum, DBL_MAX);
    EXPECT_EQ(maximum, -DBL_MAX);
    overlay.m_firstIndex = -1;
    EXPECT_FALSE(overlay.GetValueRange(minimum, maximum));
    overlay.m_firstIndex = 0;
    chart.withLibrary = false;
    EXPECT_FALSE(overlay.GetValueRange(minimum, maximum));
    chart.withLibrary = true;
    overlay.m_indicatorName.clear();
    EXPECT_FALSE(overlay.GetValueRange(minimum, maximum));
}

TEST_F(GraphIndex2, ThePriceScaleOfTheModelWidensByTheOverlay)
{
    Show(L"MA");
    chart.overlayRange = [this](double& minimum, double& maximum) { return overlay.GetValueRange(minimum, maximum); };
    double highest = 0;
    double lowest = 0;
    // The argument order differs from GetValueRange: here the highest comes first.
    ASSERT_TRUE(chart.GetMainOverlayRange(highest, lowest));
    EXPECT_NEAR(highest, 3117, 1e-9);
    EXPECT_NEAR(lowest, 3002, 1e-9);
    // The model without days of its own takes the overlay's range for its scale.
    chart.model.scaleMin = INT_MAX;
    chart.model.scaleMax = INT_MIN;
    chart.model.ComputePriceScale();
    EXPECT_LE(chart.model.scaleMin, 3002);
    EXPECT_GE(chart.model.scaleMax, 3117);
    // The overlay spans 115, so the limit leaves room for margins but fails if a stray value such
    // as 0 had entered the scale.
    EXPECT_LT(chart.model.scaleMax - chart.model.scaleMin, 400);
}

TEST_F(GraphIndex2, PaintDrawsTheLinesInThePriceScaleAndNeedsANameAndARecord)
{
    Show(L"MA");
    {
        Picture picture(300, 200);
        EXPECT_TRUE(overlay.Paint(picture.dc, nullptr));
        EXPECT_GT(picture.Count(Palette1, { 0, 20, 300, 200 }), 0) << "MA5 in the first palette colour";
        EXPECT_EQ(picture.InkedIn({ 0, 0, 300, 20 }), 0) << "nothing above the plot";
    }
    chart.itemData = nullptr;
    {
        Picture picture(300, 200);
        EXPECT_FALSE(overlay.Paint(picture.dc, nullptr));
        EXPECT_EQ(picture.Inked(), 0);
    }
    chart.itemData = quotes->GetItemData(rb);
    EXPECT_TRUE(overlay.OnMenuCommand(L"删除指标"));
    EXPECT_EQ(chart.mainRecalcs, 1);
    EXPECT_EQ(chart.priceRefreshes, 1);
    EXPECT_EQ(chart.repaints, 1);
    Picture picture(300, 200);
    EXPECT_FALSE(overlay.Paint(picture.dc, nullptr)) << "deleted";
    EXPECT_EQ(picture.Inked(), 0);
}

TEST_F(GraphIndex2, AnItemWithoutResultNameIsNotDrawnButPaintAnswersTrue)
{
    overlay.SetIndicator(L"NOSUCH");
    Picture picture(300, 200);
    // True says that name and record were there, not that anything was drawn: the name is set, but
    // the lookup failed and the item has no result name.
    EXPECT_TRUE(overlay.Paint(picture.dc, nullptr));
    EXPECT_EQ(picture.Inked(), 0);
}

TEST_F(GraphIndex2, LabelsNameTheParametersAndAClickOnThemSelectsWithEitherButton)
{
    Show(L"MA");
    Picture picture(300, 200);
    int width = 0;
    overlay.DrawLabels(picture.dc, { 10, 0, 290, 20 }, width);
    EXPECT_GT(width, 40);
    EXPECT_EQ(overlay.m_labelRect.left, 10);
    EXPECT_EQ(overlay.m_labelRect.right, 10 + width);
    EXPECT_GT(picture.Count(Palette1, { 10, 0, 290, 20 }), 0) << "MA5's label";
    EXPECT_EQ(picture.Count(Common, { 10, 0, 290, 20 }), 0) << "MA_P1_ names its parameter: no title";
    EXPECT_EQ(picture.InkedIn({ 0, 0, 10, 20 }), 0);

    EXPECT_EQ(overlay.OnRButtonDown(0, { 20, 10 }), 1);
    EXPECT_TRUE(overlay.m_selected) << "a right click selects like a left one";
    // Row 25 lies below the label strip, which ends at 20. A click that hits nothing takes the
    // selection away.
    EXPECT_EQ(overlay.OnLButtonDown(0, { 150, 25 }), 0) << "off the labels and lines";
    EXPECT_FALSE(overlay.m_selected);
    EXPECT_EQ(overlay.OnLButtonDown(0, { 20, 10 }), 1);
    EXPECT_TRUE(overlay.m_selected);
    EXPECT_TRUE(overlay.OnMenuCommand(L"删除指标"));
    EXPECT_FALSE(overlay.m_selected);
    int none = -1;
    // Starting from -1 shows that the width is written even when nothing is drawn.
    overlay.DrawLabels(picture.dc, { 10, 0, 290, 20 }, none);
    EXPECT_EQ(none, 0) << "no name: nothing drawn";
}

TEST_F(GraphIndex2, AClickOnALineSelectsInThePriceOrItsOwnScale)
{
    Show(L"CLOSE");
    // Close 3000 + i over 2990 to 3130 on the rows 20 to 200: bar 60 at about row 110.
    bool hit = false;
    // Close 3060 is halfway between 2990 and 3130, which gives row 110; scanning the rows keeps
    // the test independent of rounding and of how near a click must be.
    for (int y = 20; y < 200 && !hit; ++y) hit = overlay.HitTest({ 63, y });
    EXPECT_TRUE(hit);
    EXPECT_FALSE(overlay.HitTest({ 63, 25 }));
    overlay.m_ownScale = true;
    overlay.m_firstIndex = 500;
    // With its own scale the overlay needs a range from the visible bars, and from bar 500 on
    // there are none among 120.
    for (int y = 20; y < 200; ++y) EXPECT_FALSE(overlay.HitTest({ 63, y })) << "no own range: no hit";
    chart.withLibrary = false;
    overlay.m_firstIndex = 0;
    EXPECT_FALSE(overlay.HitTest({ 63, 110 }));
}

TEST_F(GraphIndex2, OtherCommandsAnswerByTheirText)
{
    overlay.SetIndicator(L"NOSUCH");
    EXPECT_TRUE(overlay.OnMenuCommand(L"用法介绍")) << "no description: nothing opens";
    EXPECT_TRUE(overlay.OnMenuCommand(L"修改公式"));
    EXPECT_TRUE(overlay.OnMenuCommand(L"指标参数"));
    EXPECT_FALSE(overlay.OnMenuCommand(L"未知"));
    EXPECT_EQ(chart.repaints, 0);
}

TEST_F(GraphIndex2, ItsParameterDialogOpensOnThePeriodItsCalculationUses)
{
    Show(L"TMAN");
    bool done = false;
    std::wstring shown;
    const bool unattended = platform::headless::IsUnattended();
    platform::headless::SetUnattended(false);
    // The lambda writes to locals of this test by reference, so the spy has to be removed before
    // the test returns.
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || done) return;
        wchar_t caption[64] {};
        GetWindowTextW(r.hwnd, caption, 64);
        if (std::wstring(caption) != L"指标参数") return;
        wchar_t value[64] {};
        GetWindowTextW(GetDlgItem(r.hwnd, 1030), value, 64);
        shown = value;
        done = true;
        PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(overlay.OnMenuCommand(L"指标参数"));
    platform::headless::RemoveMessageSpy(spy);
    platform::headless::SetUnattended(unattended);
    EXPECT_TRUE(done);
    // 8 is the value TMAN stores for days, although the loaded bars are minutes. The cancelled
    // dialog is still followed by one recalculation, price refresh and repaint.
    EXPECT_EQ(shown, L"8");
    EXPECT_EQ(chart.mainRecalcs, 1);
    EXPECT_EQ(chart.priceRefreshes, 1);
    EXPECT_EQ(chart.repaints, 1);
}

TEST_F(GraphIndex2, DestroyingTheElementFreesTheContext)
{
    EXPECT_NE(overlay.GetContext(), nullptr);
    overlay.OnDestroyElement();
    EXPECT_EQ(overlay.GetContext(), nullptr);
    Picture picture(300, 200);
    // From here the overlay has no context, and the calls below have to cope with that: the
    // queries answer false even after a name is set.
    overlay.SetIndicator(L"MA");
    EXPECT_FALSE(overlay.Paint(picture.dc, nullptr));
    double minimum = 0, maximum = 0;
    EXPECT_FALSE(overlay.GetValueRange(minimum, maximum));
    EXPECT_FALSE(overlay.HitTest({ 1, 1 }));
}

}  // namespace graph_index2_test
