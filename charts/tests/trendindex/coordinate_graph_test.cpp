/*
 * Checks how the coordinate graph divides a chart into title, price pane, volume pane and time
 * axis, how it paints and caches that frame, and how it handles its add and remove buttons, along
 * with the sub-index panes below it. A test chart owns both graphs: its fields are the answers
 * they get when they ask their parent, and the record of what they asked for. The fixture loads an
 * hour of minutes into the model, then a test lays out, paints into a memory picture and reads
 * single pixels or counts them by colour. Layout has to come before painting, since painting uses
 * the rectangles and grids it leaves behind. Colours, fonts and settings live in the shared UI
 * property manager, so the fixture sets them anew for each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "sdk/data/JsonDataUnit.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace coordinate_graph_test {

using trendindextest::Stage;
using Veko::TrendPoint;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// These colours, and the volume and open interest colours set in SetUp, each light a different
// combination of red, green and blue. InkOf tells colours apart by that combination alone, so a
// new colour must not reuse one.
constexpr COLORREF Up = RGB(255, 0, 0);
constexpr COLORREF Flat = RGB(0, 0, 255);
constexpr COLORREF Down = RGB(0, 255, 0);
constexpr COLORREF TimeText = RGB(255, 200, 0);

// A chart element that owns a coordinate graph and a sub-index graph, answers their questions
// from its fields and the coordinate graph's model, and records what they ask of it.
class FrameChart : public CBaseUI, public TrendChartI {
public:
    explicit FrameChart(ElementHost* host) : CBaseUI(host, nullptr) {}

    // The sub-index graph is given a raw pointer to the coordinate graph, so that one is made
    // first. As members are destroyed in reverse order, it also outlives the sub-index graph.
    void Build()
    {
        coordinate = std::make_unique<CoordinateGraph>(m_host, this);
        sub = std::make_unique<CSubIndexGraph>(m_host, this, coordinate.get());
    }

    // Returns false and leaves both out values untouched: this chart has no overlay range to
    // offer.
    bool GetMainOverlayRange(double&, double&) override { return false; }
    Veko::STKPTR GetChartStock() override { return coordinate->m_model.stock; }
    std::shared_ptr<Veko::BaseItemData> GetChartItemData() override { return itemData; }
    std::vector<Veko::Utility::VirDate> GetShownDays() override { return coordinate->m_model.displayedDates; }
    CDataLib* GetSubIndexDataLib() override { return &sub->m_lib; }
    std::vector<double> GetPaneProportions() override { return proportions; }
    void SetPaneRects(const std::vector<RECT>& rects) override { paneRects = rects; }
    int GetSubPaneCount() override { return subPanes; }
    bool IsHistoryMode() override { return history; }
    bool IsSimpleMode() override { return simple; }
    bool CanRemovePanes() override { return removable; }
    int GetRedrawFlags() override { return redraw; }
    void SetRedrawFlags(int flags) override { redraw = flags; }
    int GetPriceDecimals() override { return 0; }
    int GetMaximisedPane() override { return maximised; }
    void SetMaximisedPane(int pane) override { maximised = pane; }
    void SetSelectedPane(int pane) override { selected = pane; }
    int GetViewCount() override { return coordinate->m_viewCount; }
    // Records the request and also applies it, so that GetViewCount answers with the new count
    // afterwards.
    void SetViewCount(int count) override
    {
        viewCountsSet.push_back(count);
        coordinate->m_viewCount = count;
    }
    Veko::Utility::JsonDataUnit* GetTransientData() override { return transient.get(); }
    // Keeps the message and its wParam and changes nothing else. A view count sent this way is
    // therefore only recorded, while SetViewCount really changes the graph's count.
    int SendMsg(UINT message, WPARAM wParam, LPARAM) override
    {
        sent.emplace_back(message, static_cast<int>(wParam));
        return 1;
    }

    std::unique_ptr<CoordinateGraph> coordinate;
    std::unique_ptr<CSubIndexGraph> sub;
    std::shared_ptr<Veko::BaseItemData> itemData;
    // The shares of the height between title and time axis: the price pane first, then everything
    // below it.
    std::vector<double> proportions { 0.6666, 0.3334 };
    std::vector<RECT> paneRects;
    int subPanes { 1 };
    bool history { false }, simple { false }, removable { true };
    // Starts with a flag that asks for a redraw, so the first Paint draws the frame; the graph
    // sets the flags to 0 once it has done so.
    int redraw { 2 };
    // -1 stands for no pane, here and in selected.
    int maximised { -1 };
    int selected { -1 };
    std::vector<int> viewCountsSet;
    // Empty unless a test fills it; GetTransientData then returns null.
    Handle<Veko::Utility::JsonDataUnit> transient;
    std::vector<std::pair<UINT, int>> sent;
};

// rb2705 today with the reference price 3500 and an hour of closes around it, in a chart of
// 600 x 400 at the host's origin: side margins 60, title and time axis 18.
class CoordinateGraphTest : public trendindextest::TrendIndexTest {
protected:
    void SetUp() override
    {
        TrendIndexTest::SetUp();
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        // The property manager is shared beyond this test, so the colours and the time axis font
        // are kept here and put back in TearDown.
        saved = ui->colors;
        savedTimeFont = ui->fonts.timeAxis.font;
        ui->colors.priceUp = Up;
        ui->colors.priceFlat = Flat;
        ui->colors.priceDown = Down;
        ui->colors.timeAxisText = TimeText;
        ui->colors.volume = RGB(255, 0, 255);
        ui->colors.openInterestLine = RGB(0, 255, 255);
        ui->fonts.timeAxis.font = ui->fonts.axisNumber.font;
        ui->settings.autoHideSubGraphs = true;
        // The limit lies between the two heights used below: a 400 px chart has a plot of 365 px
        // and keeps its lower panes, a 250 px chart has one of 215 px and hides them.
        ui->settings.autoHideHeight = 240;
        advance->refPrices[rb] = 3500;
        // 240 minutes across the 480 px plot make 2 px a minute, which the bar widths checked
        // below rest on.
        time->tradingMinutes[rb] = 240;
        std::vector<TrendPoint> points;
        VirDate at(2026, 12, 30, 9, 0, 0);
        for (int i = 0; i < 60; ++i) {
            // The closes run from 3490 to 3514 and start over every 25 minutes, so they lie on
            // both sides of the reference 3500 and the grid gets rising and falling lines. The
            // volumes grow from 10 to 69.
            points.push_back(chartstest::TrendMinute(at, 3490 + i % 25, 10 + i, 0, 3500));
            at.NextMinute();
        }
        // The series has to be in the quote service before ReloadDay asks for it, and the model
        // needs its stock and day list before a day can be loaded into it.
        quotes->Series(quotes->TrendKey(rb), points);
        frame.Build();
        frame.itemData = quotes->GetItemData(rb);
        TrendChartModel& model = frame.coordinate->m_model;
        model.stock = rb;
        model.SetDays({ Today });
        model.ReloadDay(rb, Today);
    }
    void TearDown() override
    {
        // The sub-index graph is told of its end first, while the chart, the coordinate graph and
        // the stage's services all still exist.
        frame.sub->OnDestroyElement();
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->colors = saved;
        ui->fonts.timeAxis.font = savedTimeFont;
        TrendIndexTest::TearDown();
    }
    CoordinateGraph& Graph() { return *frame.coordinate; }
    // Places the chart and then the coordinate graph, whose SetPos works out the rectangles. The
    // sub-index panes are not touched here: they get theirs when the sub-index graph paints.
    void Lay(int width = 600, int height = 400)
    {
        frame.SetPos(0, 0, width, height);
        Graph().SetPos(0, 0, width, height);
    }
    // Pixels in the box whose only lit channel is the colour's (glyph edges are blended with
    // the black background).
    static int InkOf(const trendindextest::Picture& picture, COLORREF colour, const RECT& box)
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const COLORREF c = picture.At(x, y);
                // A channel counts as lit above 40, and all three must agree with the colour. For
                // Up, a blended edge of (90, 0, 0) counts, (30, 0, 0) is too dark, and white
                // matches none of the test's colours.
                const bool lit[] = { GetRValue(c) > 40, GetGValue(c) > 40, GetBValue(c) > 40 };
                const bool want[] = { GetRValue(colour) > 0, GetGValue(colour) > 0, GetBValue(colour) > 0 };
                n += lit[0] == want[0] && lit[1] == want[1] && lit[2] == want[2];
            }
        return n;
    }
    // Pixels that are not background.
    static int Lit(const trendindextest::Picture& picture, const RECT& box)
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += picture.At(x, y) != trendindextest::Background;
        return n;
    }
    // Measures with the font the time axis is painted in, so the tests can work out label boxes
    // without fixed glyph widths. The probe's size does not matter, as nothing is drawn on it.
    int TextWidth(const std::wstring& text)
    {
        trendindextest::Picture probe(10, 10);
        SelectObject(probe.dc, GetUIPropertyMgr()->fonts.timeAxis.font);
        SIZE size {};
        GetTextExtentPoint32W(probe.dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    // The order of these three matters: element takes its handles from host, and frame is
    // constructed on the address of element.
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    FrameChart frame { &element };
    ChartColors saved;
    HFONT savedTimeFont {};
};

TEST_F(CoordinateGraphTest, LayoutDividesTheChartIntoTitlePanesAndTimeAxis)
{
    Lay();
    const RECT plot = Graph().GetPlotRect();
    EXPECT_EQ(plot.left, 60);
    EXPECT_EQ(plot.top, 18);
    EXPECT_EQ(plot.right, 540);
    // One pixel more than the time axis top of 400 - 18 = 382: the plot rectangle includes the
    // axis line's row.
    EXPECT_EQ(plot.bottom, 383);
    // Price bottom = 18 + trunc((382 - 18) x 0.6666) = 260; the volume pane down to the axis.
    EXPECT_EQ(Graph().m_priceRect.top, 0);
    EXPECT_EQ(Graph().m_priceRect.bottom, 260);
    EXPECT_EQ(Graph().m_volumeRect.top, 260);
    EXPECT_EQ(Graph().m_volumeRect.bottom, 382);
    EXPECT_EQ(Graph().m_timeAxisTop, 382);
    // One rectangle for each entry of proportions.
    ASSERT_EQ(frame.paneRects.size(), 2u);
    EXPECT_EQ(frame.paneRects[0].top, 18);
    EXPECT_EQ(frame.paneRects[0].bottom, 18 + static_cast<int>(364 * 0.6666));
    EXPECT_EQ(frame.paneRects[1].top, frame.paneRects[0].bottom);
    // The model gets both panes at the origin, the price pane below the title.
    EXPECT_EQ(Graph().m_model.pricePane.right, 480);
    // The same panes moved to the origin: 540 - 60 = 480 wide, 260 - 18 = 242 high for the price
    // and 382 - 260 = 122 for the volume.
    EXPECT_EQ(Graph().m_model.pricePane.bottom, 242);
    EXPECT_EQ(Graph().m_model.volumePane.bottom, 122);
    EXPECT_FALSE(Graph().m_model.timeLabels.empty());

    // Three sub-panes share the lower part; the volume pane takes its share.
    frame.subPanes = 3;
    Lay();
    // 122 / 3 is cut to 40, so the volume pane ends at 300 and the rest is left to the other two
    // sub-panes.
    EXPECT_EQ(Graph().m_volumeRect.bottom, 260 + (382 - 260) / 3);
}

TEST_F(CoordinateGraphTest, ALowChartShowsOnlyThePricePaneAndStillItsButtons)
{
    frame.subPanes = 3;
    // The volume pane is the first of the three sub-panes and belongs to the coordinate graph, so
    // the sub-index graph holds the other two.
    frame.sub->SetPaneCount(2);
    Lay(600, 250);
    EXPECT_TRUE(Graph().IsAutoHidden()) << "plot 215 px high";
    // The price pane takes all the height down to the time axis at 250 - 18 = 232, and the other
    // panes collapse to empty rectangles.
    EXPECT_EQ(Graph().m_priceRect.bottom, 232);
    EXPECT_EQ(Graph().m_volumeRect.bottom, Graph().m_volumeRect.top);
    EXPECT_EQ(frame.paneRects[0].bottom, 232);
    EXPECT_EQ(frame.paneRects[1].top, 0);
    EXPECT_EQ(frame.paneRects[1].bottom, 0);

    trendindextest::Picture picture(600, 250);
    EXPECT_TRUE(Graph().Paint(picture.dc, nullptr));
    // Returns false when the lower panes are hidden, before any of them is given a rectangle.
    EXPECT_FALSE(frame.sub->Paint(picture.dc, nullptr));
    for (const auto& pane : frame.sub->m_panes) EXPECT_EQ(pane->m_wholeRect.bottom, 0) << "no pane laid out";
    // The plus sign's vertical stroke at x = 15, the minus at x = 45, both on the axis' middle.
    EXPECT_EQ(picture.At(15, 250 - 9 + 2), trendindextest::Separator);
    // 250 - 9 is the middle row of the 18 px axis. The plus sign is read 2 px below it, where only
    // its vertical stroke can have ink; the minus has its only stroke on the row itself.
    EXPECT_EQ(picture.At(45, 250 - 9), trendindextest::Separator);
    EXPECT_EQ(picture.At(38, 250 - 9 - 3), trendindextest::Background);

    // With the option off the same chart keeps its volume pane.
    GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
    // Laid out again because the option takes effect in the layout, not in the next paint.
    Lay(600, 250);
    EXPECT_GT(Graph().m_volumeRect.bottom, Graph().m_volumeRect.top);
}

TEST_F(CoordinateGraphTest, BadProportionsSizesAndParentsLayOutNothingInverted)
{
    // Taken as they are, 1.5 x 364 px would push the price pane far below the time axis, and the
    // negative share would turn the next pane upside down.
    frame.proportions = { 1.5, -0.5, 0.4 };
    Lay();
    for (const RECT& pane : frame.paneRects) {
        EXPECT_GE(pane.bottom, pane.top);
        EXPECT_LE(pane.bottom, 400 - 18);
    }
    EXPECT_LE(Graph().m_priceRect.bottom, 382);

    // A chart smaller than its margins.
    frame.proportions = { 0.6666, 0.3334 };
    // The side margins alone need 120 px and title and axis 36 px, so plain subtraction would give
    // negative sizes. The Paint below has no expected result; it only has to get through such a
    // layout.
    Lay(50, 20);
    EXPECT_GE(Graph().m_priceRect.right, Graph().m_priceRect.left);
    EXPECT_GE(Graph().m_priceRect.bottom, Graph().m_priceRect.top);
    EXPECT_GE(Graph().m_volumeRect.bottom, Graph().m_volumeRect.top);
    trendindextest::Picture small(50, 20);
    Graph().Paint(small.dc, nullptr);

    // A parent that is no chart: nothing laid out, painted or clicked.
    CBaseUI plain(&element, nullptr);
    // The graph finds its chart through its parent, and a plain CBaseUI does not implement
    // TrendChartI. The click at (10, 390) would hit the add button of a proper chart of this size.
    CoordinateGraph orphan(&element, &plain);
    orphan.SetPos(0, 0, 600, 400);
    EXPECT_EQ(orphan.m_priceRect.bottom, 0);
    EXPECT_FALSE(orphan.Paint(small.dc, nullptr));
    EXPECT_EQ(orphan.OnLButtonUp(0, POINT { 10, 390 }), 0);
    CSubIndexGraph orphanPanes(&element, &plain, &orphan);
    orphanPanes.SetPaneCount(1);
    EXPECT_FALSE(orphanPanes.Paint(small.dc, nullptr));
}

TEST_F(CoordinateGraphTest, StatisticsRangeIsTheScaleTimesTheUnitFactor)
{
    frame.transient = Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit);
    Lay();
    // Counted after Lay, which may already have posted, so that only the message of the explicit
    // UpdateScales is measured.
    const std::size_t before = Stage().Posts(MsgChartParamChanged).size();
    Graph().m_unitFactor = 10;
    Graph().UpdateScales(false);
    const Json::Value data = frame.transient->GetData();
    EXPECT_EQ(data[L"价量统计显示区间最小值"].asInt(), Graph().m_model.scaleMin * 10);
    EXPECT_EQ(data[L"价量统计显示区间最大值"].asInt(), Graph().m_model.scaleMax * 10);
    const auto posts = Stage().Posts(MsgChartParamChanged);
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(posts.back()[L"ChangeParam"].asString(), L"MinMax");

    // Products beyond int32 are clamped.
    Graph().m_unitFactor = 1e9;
    Graph().UpdateScales(false);
    // A scale near 3500 times 1e9 is about 3.5e12, far beyond what an int holds, so the published
    // value stops at INT_MAX.
    EXPECT_EQ(frame.transient->GetData()[L"价量统计显示区间最大值"].asInt(), INT_MAX);

    // An open scale, no days, or no transient unit publish nothing.
    const std::size_t published = Stage().Posts(MsgChartParamChanged).size();
    // A minimum above the maximum marks a scale that no price has entered yet. It must not be
    // published, as the clamped limits would look like a real range.
    Graph().m_model.scaleMin = INT_MAX;
    Graph().m_model.scaleMax = INT_MIN;
    Graph().UpdateScales(false);
    Graph().m_model.ClearDays();
    Graph().UpdateScales(false);
    EXPECT_EQ(Stage().Posts(MsgChartParamChanged).size(), published);
}

// Adds services that record instructions and user behaviour, then paints once, because painting is
// what places the button rectangles that a click is tested against.
class CoordinateButtonsTest : public CoordinateGraphTest {
protected:
    void SetUp() override
    {
        CoordinateGraphTest::SetUp();
        // Services() lends plain pointers; the fixture's own handles keep the objects until it is
        // destroyed, which is after TearDown has unregistered them.
        for (auto* service : Services()) Stage().stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
        Lay();
        trendindextest::Picture picture(600, 400);
        Graph().Paint(picture.dc, nullptr);
    }
    void TearDown() override
    {
        for (auto* service : Services()) Stage().stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
        CoordinateGraphTest::TearDown();
    }
    std::vector<Veko::Interface::ServiceInterfaceI*> Services() { return { instructions.get(), ui.get(), behaviour.get() }; }
    // The texts of the message boxes asked for, in call order. at() throws if a call came without
    // its text, so such a call cannot pass unnoticed.
    std::vector<std::wstring> Notices() const
    {
        std::vector<std::wstring> texts;
        for (const auto& call : instructions->Named(L"FlushMSGBox")) texts.push_back(call.params.at(L"内容"));
        return texts;
    }

    // Both points lie on the middle row of the axis, 400 - 9 = 391. The buttons share the 60 px
    // left margin, so 15 and 45 are the middles of its halves.
    const POINT add { 15, 391 };
    const POINT remove { 45, 391 };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<frametest::FakeUIFrame> ui { new frametest::FakeUIFrame };
    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
};

TEST_F(CoordinateButtonsTest, AddSendsTheNextViewCountAndRemoveChangesItBelowTheLimits)
{
    Graph().m_viewCount = 2;
    EXPECT_EQ(Graph().OnLButtonUp(0, add), 1);
    // Adding only sends the wanted count, 2 + 1 = 3, to the chart; the graph does not raise
    // m_viewCount itself.
    EXPECT_EQ(frame.sent, (std::vector<std::pair<UINT, int>> { { 10022, 3 } }));
    EXPECT_EQ(behaviour->properties[230], L"3");
    EXPECT_TRUE(Notices().empty());

    Graph().m_viewCount = 3;
    // A maximised pane might be the one that goes, so removing also has to reset the maximised
    // pane to -1.
    frame.maximised = 1;
    EXPECT_EQ(Graph().OnLButtonUp(0, remove), 1);
    EXPECT_EQ(frame.viewCountsSet, std::vector<int> { 2 });
    EXPECT_EQ(frame.maximised, -1);
    EXPECT_EQ(behaviour->properties[230], L"2");

    // At the limits the notices, nothing else.
    frame.sent.clear();
    behaviour->properties.clear();
    // At 6 and at 1 the click is still consumed, which the result 1 shows, but a notice takes the
    // place of the change.
    Graph().m_viewCount = 6;
    EXPECT_EQ(Graph().OnLButtonUp(0, add), 1);
    Graph().m_viewCount = 1;
    EXPECT_EQ(Graph().OnLButtonUp(0, remove), 1);
    EXPECT_EQ(Notices(), (std::vector<std::wstring> { ViewCountUpperLimitText, ViewCountLowerLimitText }));
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(frame.viewCountsSet.size(), 1u);
    EXPECT_TRUE(behaviour->properties.empty());

    // A view count outside 1 to 6, a remove button that is switched off, a click elsewhere.
    for (int count : { 0, 7, -3 }) {
        Graph().m_viewCount = count;
        // An impossible count gives 0 instead: the click is not consumed and not even a notice
        // appears.
        EXPECT_EQ(Graph().OnLButtonUp(0, add), 0) << count;
        EXPECT_EQ(Graph().OnLButtonUp(0, remove), 0) << count;
    }
    Graph().m_viewCount = 3;
    frame.removable = false;
    EXPECT_EQ(Graph().OnLButtonUp(0, remove), 0);
    EXPECT_EQ(Graph().OnLButtonUp(0, POINT { 300, 391 }), 0);
    EXPECT_TRUE(frame.sent.empty());
    EXPECT_EQ(frame.viewCountsSet.size(), 1u);
    // Still the two notices from the limits above; none of the ignored clicks added one.
    EXPECT_EQ(Notices().size(), 2u);
}

TEST_F(CoordinateButtonsTest, WithTheValueAxisOnTheRightTheButtonsFollowIt)
{
    const bool right = true;
    // The graph keeps a pointer to the setting, here to a local variable, so it is cleared at the
    // end of the test, before the variable goes and the fixture is torn down.
    Graph().m_valueAxisRight = &right;
    // Without a flag the paint would copy the cached frame and leave the buttons on the left.
    frame.redraw = 1;
    trendindextest::Picture picture(600, 400);
    Graph().Paint(picture.dc, nullptr);
    EXPECT_EQ(Graph().m_addButton.left, 540);
    EXPECT_EQ(Graph().m_removeButton.right, 600);
    Graph().m_viewCount = 2;
    EXPECT_EQ(Graph().OnLButtonUp(0, add), 0);
    // 540 + 15, the same place inside the moved add button; the old point at x = 15 no longer hits
    // anything.
    EXPECT_EQ(Graph().OnLButtonUp(0, POINT { 555, 391 }), 1);
    EXPECT_EQ(frame.sent.size(), 1u);
    Graph().m_valueAxisRight = nullptr;
}

TEST_F(CoordinateGraphTest, FramePictureGridLabelsInTheirColours)
{
    Lay();
    trendindextest::Picture picture(600, 400);
    ASSERT_TRUE(Graph().Paint(picture.dc, nullptr));
    EXPECT_EQ(frame.redraw, 0) << "the redraw flags are spent";
    const TrendGridLine* lines = nullptr;
    ASSERT_EQ(Graph().m_model.GetPriceGrid(lines, false), 10);
    ASSERT_EQ(lines[5].colorCode, 2) << "the centre is the reference";
    // The model's y values count from the top of the price pane, so the 18 px title is added to
    // get a row of the picture.
    const int refY = lines[5].y1 + 18;
    // A column clear of the time grid.
    int x = 70;
    while (x < 530 && picture.At(x, refY + 6) != trendindextest::Background) ++x;
    EXPECT_EQ(picture.At(x, refY), trendindextest::AxisLine);
    EXPECT_EQ(picture.At(x, refY - 1), trendindextest::AxisLine) << "drawn twice, one pixel apart";
    EXPECT_EQ(picture.At(x, refY + 1), trendindextest::Background);
    EXPECT_EQ(picture.At(x, lines[2].y1 + 18 - 1), trendindextest::Background) << "other lines once";

    // Boxes 14 px high around a grid line. They stop 2 px short of the frame at 60 and 540, so its
    // pixels are never counted as label ink.
    auto leftLabel = [&](int i) { return RECT { 0, lines[i].y1 + 18 - 7, 58, lines[i].y1 + 18 + 7 }; };
    auto rightLabel = [&](int i) { return RECT { 542, lines[i].y1 + 18 - 7, 600, lines[i].y1 + 18 + 7 }; };
    const struct {
        int line;
        COLORREF colour;
    } labels[] = { { 2, Up }, { 5, Flat }, { 8, Down } };
    for (const auto& label : labels) {
        EXPECT_GT(InkOf(picture, label.colour, leftLabel(label.line)), 5) << label.line;
        EXPECT_GT(InkOf(picture, label.colour, rightLabel(label.line)), 5) << label.line;
        // Ink of the right colour is not enough: a label drawn twice in different colours would
        // pass the checks above, so the other two must be absent.
        for (COLORREF other : { Up, Flat, Down }) {
            if (other != label.colour) {
                EXPECT_EQ(InkOf(picture, other, leftLabel(label.line)), 0) << label.line;
            }
        }
    }
    // The frame: the price pane's edges and its bottom in the separator colour.
    EXPECT_EQ(picture.At(60, 100), trendindextest::Separator);
    EXPECT_EQ(picture.At(540, 100), trendindextest::Separator);
    EXPECT_EQ(picture.At(300, 260), trendindextest::Separator);
    // The volume grid's first line twice in the separator's colour, labels on both sides.
    const TrendGridLine& first = Graph().m_model.volumeGrid.front();
    // The row below the line's own y, which is only drawn if the line is doubled. The volume
    // grid's y values count from the volume pane's top, 260.
    EXPECT_EQ(picture.At(x, 260 + first.y1 + 1), trendindextest::Separator);
    const TrendGridLine& second = Graph().m_model.volumeGrid[1];
    EXPECT_GT(InkOf(picture, RGB(255, 0, 255), RECT { 0, 260 + second.y1 - 8, 56, 260 + second.y1 + 6 }), 0);
    EXPECT_GT(InkOf(picture, RGB(0, 255, 255), RECT { 544, 260 + second.y1 - 8, 600, 260 + second.y1 + 6 }), 0)
        << "open interest: rb2705 is a future";

    // A reversed axis draws the mirrored grid: the line near the top now carries a fall.
    Graph().m_reversed = 1;
    // The cached frame still shows the normal axis, so a redraw has to be asked for after changing
    // m_reversed.
    frame.redraw = 1;
    Graph().Paint(picture.dc, nullptr);
    EXPECT_GT(InkOf(picture, Down, RECT { 0, 18 + 25 - 7, 58, 18 + 25 + 7 }), 5);
    EXPECT_EQ(InkOf(picture, Up, RECT { 0, 18 + 25 - 7, 58, 18 + 25 + 7 }), 0);
}

TEST_F(CoordinateGraphTest, TheCachedFrameIsRedrawnOnlyForItsFlagsOrANewLayout)
{
    Lay();
    trendindextest::Picture picture(600, 400);
    Graph().Paint(picture.dc, nullptr);
    const COLORREF before = picture.At(300, 260);
    // Without flags or layout change the cache is copied as it was, whatever the model holds.
    Graph().m_model.timeLabels.clear();
    // With the model emptied, whatever the next pictures still show can only come from the cache.
    Graph().m_model.priceGrid.clear();
    for (int flags : { 0, 4 }) {
        frame.redraw = flags;
        trendindextest::Picture again(600, 400);
        Graph().Paint(again.dc, nullptr);
        EXPECT_EQ(again.At(300, 260), before) << flags;
        EXPECT_GT(Lit(again, RECT { 0, 100, 58, 200 }), 0) << "the old labels";
        // Flag 4 does not concern this frame and stays set; only a redraw spends the flags.
        EXPECT_EQ(frame.redraw, flags) << "left as they were";
    }
    // Bit 0 redraws: an empty price grid leaves the frame only.
    for (int flags : { 1, 2, 8 }) {
        // Each round starts with a fresh layout and paint. layoutChanged is then set to 0, because
        // a pending layout would cause the redraw by itself and hide whether the flag did.
        Lay();
        Graph().Paint(picture.dc, nullptr);
        Graph().m_model.priceGrid.clear();
        Graph().m_model.layoutChanged = 0;
        frame.redraw = flags;
        trendindextest::Picture again(600, 400);
        Graph().Paint(again.dc, nullptr);
        EXPECT_EQ(Lit(again, RECT { 0, 100, 58, 200 }), 0) << flags;
        EXPECT_EQ(again.At(60, 100), trendindextest::Separator) << flags;
        EXPECT_EQ(frame.redraw, 0);
    }
}

TEST_F(CoordinateGraphTest, TimeAxisSkipsTouchingLabelsButAlwaysShowsTheLast)
{
    Lay();
    const int w = TextWidth(L"09:00");
    ASSERT_GT(w, 10);
    // The positions count from the plot's left edge. If w were 30, the first label would cover 0
    // to 30 and the second, centred on 45, would cover 30 to 60 and so touch it. The last one ends
    // at its x and covers 450 to 480, while the fourth, centred on 470, would cover 455 to 485.
    auto& labels = Graph().m_model.timeLabels;
    // B's box would start exactly at A's right edge; D would be overlapped by the last, E.
    labels = { { 0, L"09:00", {} }, { w + w / 2, L"09:10", {} }, { 200, L"10:00", {} }, { 470, L"11:20", {} },
               { 480, L"11:30", {} } };
    frame.redraw = 1;
    trendindextest::Picture picture(600, 400);
    Graph().Paint(picture.dc, nullptr);
    // Starts one row below the axis line at 382, so only the labels are looked at.
    auto inkBetween = [&](int left, int right) { return InkOf(picture, TimeText, RECT { left, 383, right, 400 }); };
    EXPECT_GT(inkBetween(61, 61 + w), 0) << "the first label right of its x";
    EXPECT_EQ(inkBetween(60 + w + 1, 60 + 2 * w), 0) << "a label touching its predecessor is skipped";
    EXPECT_GT(inkBetween(260 - w / 2, 260 + w / 2 + 1), 0);
    // Centred on 530, the fourth label would have run past the plot's right edge at 540, where no
    // other label has ink.
    EXPECT_EQ(inkBetween(541, 600), 0) << "the overlapped label gave way";
    EXPECT_GT(inkBetween(540 - w, 540), 0) << "the last ends at its x";

    // With two days shown there is no vertical time grid.
    auto gridInk = [&](const trendindextest::Picture& p) {
        int n = 0;
        // A row 6 px below the centre line holds no horizontal grid line, so each axis-coloured
        // pixel on it belongs to a vertical one. The range leaves out the frame at both ends.
        for (int x = 61; x < 540; ++x) n += p.At(x, 18 + Graph().m_model.priceGrid[5].y1 + 6) == trendindextest::AxisLine;
        return n;
    };
    EXPECT_GT(gridInk(picture), 0);
    Graph().m_model.SetDays({ VirDate(2026, 12, 29), Today });
    Lay();
    frame.redraw = 1;
    trendindextest::Picture twoDays(600, 400);
    Graph().Paint(twoDays.dc, nullptr);
    EXPECT_EQ(gridInk(twoDays), 0);
}

TEST_F(CoordinateGraphTest, TimeLabelDensityFollowsTheCategoryAndSimpleMode)
{
    Lay();
    const int w = TextWidth(L"10:00");
    // The category follows from the Flag of the item's group, so each case rewrites that one group
    // entry.
    const int group = quotes->items[rb].GroupID;
    const struct {
        int groupKind;
        bool simple;
        std::vector<int> shown;
    } cases[] = {
        { 100, false, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },  // category 2: every label
        { 130, false, { 0, 2, 4, 6, 8 } },              // category 9: even ones
        { 130, true, { 0, 4, 8 } },                     // simple, category 9: every fourth
        { 999, true, { 0, 2, 4, 6, 8 } },               // simple, category 0: even ones
        { 100, true, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },   // simple, other categories: every label
        { 130, false, { 0, 2, 4, 6, 8 } },              // the last label always shows
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        quotes->groups[{ 2000, group }].Flag = c.groupKind;
        frame.simple = c.simple;
        // The last case uses 8 labels, so that the final index, 7, is odd: the even rule alone
        // would drop it, and it shows only because the last label always does.
        const int count = k + 1 == std::size(cases) ? 8 : 9;
        auto& labels = Graph().m_model.timeLabels;
        labels.clear();
        // 55 px apart, wider than a label, so none is skipped for touching its neighbour and only
        // the density rule is seen.
        for (int i = 0; i < count; ++i) labels.push_back({ 55 * i, L"10:00", {} });
        frame.redraw = 1;
        trendindextest::Picture picture(600, 400);
        Graph().Paint(picture.dc, nullptr);
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            // Labels are centred on their x, except that the first starts there and the last ends
            // there; each box is trimmed by 2 px to keep neighbouring ink out.
            RECT box { 60 + 55 * i - w / 2 + 2, 383, 60 + 55 * i + w / 2 - 2, 400 };
            if (i == 0) box = RECT { 62, 383, 58 + w, 400 };
            if (i + 1 == count) box = RECT { 62 + 55 * i - w, 383, 58 + 55 * i, 400 };
            if (InkOf(picture, TimeText, box) > 0) shown.push_back(i);
        }
        std::vector<int> expected = c.shown;
        if (count == 8) expected = { 0, 2, 4, 6, 7 };
        EXPECT_EQ(shown, expected) << c.groupKind << (c.simple ? " simple" : "");
    }
}

TEST_F(CoordinateGraphTest, SubIndexPanesFillTheLowerPartWithOneBarPerMinute)
{
    frame.subPanes = 3;
    // Half of 364 px puts the price pane's bottom at 18 + 182 = 200. A third of the 182 px below,
    // cut to 60, gives the volume pane 200 to 260, pane 0 260 to 320, and pane 1 the rest down to
    // 381.
    frame.proportions = { 0.5, 0.5 };
    Lay();
    CSubIndexGraph& sub = *frame.sub;
    sub.SetPaneCount(3);
    ASSERT_EQ(sub.m_panes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const CGraphIndex& pane = *sub.m_panes[i];
        EXPECT_EQ(pane.m_paneIndex, i);
        EXPECT_EQ(pane.m_titleHeight, 18);
        EXPECT_EQ(pane.m_leftScaleWidth, 60);
        EXPECT_EQ(pane.m_leftScale, 1);
        EXPECT_EQ(pane.m_rightScaleWidth, 0);
        // The cast matters because TrendChartI is the second base of FrameChart and its address
        // may differ from the object's own.
        EXPECT_EQ(pane.GetContext()->chart, static_cast<TrendChartI*>(&frame));
        EXPECT_FALSE(pane.m_indicatorName.empty());
    }
    // Comparing the pointer later shows that the pane itself was kept and not made again with the
    // same settings.
    CGraphIndex* first = sub.m_panes[0].get();
    sub.SetPaneCount(2);
    ASSERT_EQ(sub.m_panes.size(), 2u);
    EXPECT_EQ(sub.m_panes[0].get(), first) << "fewer panes keep the first ones";

    SubStockItemSet items;
    sub.AddPaneItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key.Stock, rb);
    EXPECT_TRUE(items[0].key.DataType.empty());
    EXPECT_EQ(items[1].name, sub.m_panes[1]->m_indicatorName);
    EXPECT_GT(items[1].indexId, 0);

    // Volume pane 250..(250 + 132 / 3); pane 0 as high below it, pane 1 down to the axis.
    trendindextest::Picture picture(600, 400);
    // This paint also lays the panes out, so their rectangles are only read after it.
    EXPECT_TRUE(sub.Paint(picture.dc, nullptr));
    const RECT& volume = Graph().m_volumeRect;
    const int h = volume.bottom - volume.top;
    const RECT& pane0 = sub.m_panes[0]->m_wholeRect;
    const RECT& pane1 = sub.m_panes[1]->m_wholeRect;
    EXPECT_EQ(pane0.left, 0);
    // A pane starts at the chart's left edge, as it draws its own 60 px scale, and ends where the
    // right margin begins.
    EXPECT_EQ(pane0.right, 540);
    EXPECT_EQ(pane0.top, volume.bottom);
    EXPECT_EQ(pane0.bottom, volume.bottom + h);
    EXPECT_EQ(pane1.top, pane0.bottom);
    EXPECT_EQ(pane1.bottom, 400 - 18 - 1);
    // 240 minutes in 480 px: bars of 1 and the rest spread.
    EXPECT_DOUBLE_EQ(sub.m_panes[0]->m_barWidth, 1.0);
    // With 1 px bars, 480 - 240 leaves 240 px; the gaps share 238 of them, a little under 1 px
    // each.
    EXPECT_DOUBLE_EQ(sub.m_panes[0]->m_barGap, 238.0 / 240);

    // Clicks: the pane under the point is selected and reports its record.
    frame.selected = -1;
    EXPECT_EQ(sub.OnLButtonDown(0, POINT { 300, pane1.top + 30 }), 1);
    EXPECT_EQ(frame.selected, 1);
    EXPECT_EQ(sub.OnLButtonDown(0, POINT { 300, 100 }), 0);
    sub.OnRButtonDown(0, POINT { 300, pane0.top + 5 });
    EXPECT_EQ(frame.selected, 0);
    // A right click outside the panes clears the selection, here from 0 to -1.
    sub.OnRButtonDown(0, POINT { 300, 100 });
    EXPECT_EQ(frame.selected, -1);
}

TEST_F(CoordinateGraphTest, AMaximisedPaneIsTheOnlyOnePaintedAndClicked)
{
    frame.subPanes = 3;
    frame.proportions = { 0.5, 0.5 };
    Lay();
    CSubIndexGraph& sub = *frame.sub;
    sub.SetPaneCount(2);
    frame.maximised = 1;
    trendindextest::Picture picture(600, 400);
    EXPECT_TRUE(sub.Paint(picture.dc, nullptr));
    // The hidden pane keeps the empty rectangle it was made with, since only the maximised one is
    // laid out. That one gets the whole space below the volume pane.
    EXPECT_EQ(sub.m_panes[0]->m_wholeRect.bottom, 0) << "not laid out";
    const RECT& whole = sub.m_panes[1]->m_wholeRect;
    EXPECT_EQ(whole.top, Graph().m_volumeRect.bottom);
    EXPECT_EQ(whole.bottom, 400 - 18 - 1);

    // Pane 0 keeps an old rectangle under the point; only the maximised pane is asked.
    sub.m_panes[0]->SetRect(0, whole.top, 540, whole.top + 20);
    // 7 is no pane's index: if it survives the click, the maximised pane took the click without
    // changing the selection.
    frame.selected = 7;
    EXPECT_EQ(sub.OnLButtonDown(0, POINT { 300, whole.top + 10 }), 1);
    EXPECT_EQ(frame.selected, 7);
    frame.maximised = 5;
    EXPECT_EQ(sub.OnLButtonDown(0, POINT { 300, whole.top + 10 }), 1) << "no such pane: all are asked";
    // Both rectangles now contain the point, and pane 0 wins because the panes are asked in order.
    EXPECT_EQ(frame.selected, 0);

    // Without trading minutes the panes are laid out but get no bars.
    frame.maximised = -1;
    time->tradingMinutes[rb] = 0;
    // A marker that differs from the 238 / 240 a normal layout gives. With 0 trading minutes there
    // is nothing to divide the width by, so the old gap has to stay.
    sub.m_panes[0]->m_barGap = 1.0;
    sub.Paint(picture.dc, nullptr);
    EXPECT_DOUBLE_EQ(sub.m_panes[0]->m_barGap, 1.0);
}

}  // namespace coordinate_graph_test
