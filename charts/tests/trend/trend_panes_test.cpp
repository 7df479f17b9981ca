#include <gtest/gtest.h>

#include <memory>
#include <cmath>

#include "testing/TradeLinesOnLoan.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendDay.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/element/ImageGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/gdiplus.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/ServiceInterface.h"
#include "testing/HostWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_panes_test {

using trendtest::TrendWorld;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// One day whatever is set, so the chart shows today alone unless a test changes the model.
class PanesOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override { return {}; }
};

// Keeps the parameters and label areas the pane sends, in order of arrival, and lets `active`
// decide whether an order is under way. A test registers it in the stage's registry for the pane
// to find and unregisters it before it ends.
class PanesDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    PanesDrawOrder() : ServiceInterface(L"Veko.VekoTools.DrawOrder", 1) {}
    void AttachWindow(HWND, int) override {}
    int SetPoint(int, const POINT*) override { return 0; }
    int FinishDrawOrder(int, const void*) override { return 0; }
    int SetPendingPoint(int, const POINT*) override { return 0; }
    void SetParam(int, const Json::Value& p) override { params.push_back(p); }
    // The rectangle is copied, because the pointer belongs to the caller and may not outlive the
    // call.
    void DrawLabel(HWND, int, HDC, const RECT* area, const RECT*) override { labels.push_back(*area); }
    bool IsActive() override { return active; }
    bool IsEraserActive() override { return false; }
    void Reserved8() override {}
    void Reserved9() override {}
    std::vector<Json::Value> params;
    std::vector<RECT> labels;
    bool active { false };
};

// A white surface of the chart's size.
class Surface {
public:
    Surface(int width, int height)
    {
        // The bitmap is made from the screen's DC. A fresh memory DC holds a monochrome bitmap,
        // and one made to match that would lose the colours the tests look for.
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(dc, m_bitmap);
        Clear(width, height);
    }
    ~Surface()
    {
        // The first bitmap goes back into the DC before ours is deleted, as GDI does not delete an
        // object that is still selected.
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    // Fills from 0, 0 with the white the tests count as untouched. Without it, lines of an earlier
    // paint would remain and pass for new ones.
    void Clear(int width, int height)
    {
        RECT all { 0, 0, width, height };
        HBRUSH white = CreateSolidBrush(White);
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    // Right and bottom are exclusive, as in GDI: the area 0, 0, 600, 400 holds 240000 pixels. An
    // empty area gives 0.
    int Count(COLORREF colour, const RECT& area) const
    {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += GetPixel(dc, x, y) == colour;
        return n;
    }
    static constexpr COLORREF White = RGB(255, 255, 255);
    HDC dc {};

private:
    HBITMAP m_bitmap {};
    HGDIOBJ m_old {};
};

// rb2705 today with an hour of rising minutes, reference 3500, a chart of 600 x 400.
class TrendPanesTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        // The shared property manager keeps a line colour once any theme gave one, whatever the
        // pens of a later theme: name the colours, not only the pens.
        world.Color(L"走势线颜色", TrendLine);
        world.Color(L"均线颜色", AverageLine);
        world.Pen(L"走势线画笔", TrendLine, PS_SOLID, 1);
        world.Pen(L"均线画笔", AverageLine, PS_SOLID, 1);
        world.Pen(L"成交量画笔", VolumeLine, PS_SOLID, 1);
        world.Color(L"价格涨颜色", RGB(220, 0, 0));
        world.Color(L"价格跌颜色", RGB(0, 160, 0));
        // Reloads after the colours and pens are named and before the chart is built, so that the
        // shared manager hands out this test's colours.
        GetUIPropertyMgr()->ReloadTheme();
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        advance->refPrices[rb] = 3500;
        quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
        // No contract is chosen here. Tests call ChangeStock themselves, which lets them add
        // quotes, fonts or colours first and lets some check the chart without a contract.
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
    }
    void TearDown() override
    {
        chart->OnDestroyElement();
        chart.reset();
        world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
    }
    // Valid once ChangeStock has loaded today, since the result of FindDay is dereferenced
    // unchecked. The reference leads into the model, so points changed through it are what the
    // next Paint draws.
    TrendDay& Day() { return *chart->m_coordinate->m_model.FindDay(Today); }
    // Where a day point lands on the surface.
    POINT PriceOrigin() const
    {
        // The price rectangle includes the title band, while day points count from below it. The
        // title height is therefore added to the top: a band of 20 puts a point with y 0 on row 20
        // of a rectangle that starts at 0.
        const RECT& price = chart->m_coordinate->m_priceRect;
        return POINT { price.left, price.top + chart->m_coordinate->m_titleHeight };
    }
    RECT PlotArea() const
    {
        const POINT o = PriceOrigin();
        // The model's pane starts at 0, 0, so its right and bottom serve as width and height and
        // are moved to the origin on the surface.
        const RECT& pane = chart->m_coordinate->m_model.pricePane;
        return RECT { o.x, o.y, o.x + pane.right, o.y + pane.bottom };
    }

    // The three line colours differ from each other, from white and from the up and down colours,
    // so one pixel tells which line was drawn.
    static constexpr COLORREF TrendLine = RGB(0, 0, 250);
    static constexpr COLORREF AverageLine = RGB(250, 200, 0);
    static constexpr COLORREF VolumeLine = RGB(90, 90, 200);
    // Declared before `element`, which takes its window and DC. Reverse destruction keeps both
    // alive until the element is gone.
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    PanesOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    std::unique_ptr<CTrendGraph> chart;
    Surface surface { 600, 400 };
};

TEST_F(TrendPanesTest, PriceLinePassesThroughTheDaysPointsAndMirrorsWhenReversed)
{
    Surface nothing(600, 400);
    // Painted before ChangeStock, on a surface of its own, so all 240000 pixels must still be
    // white.
    chart->m_mainGraph->Paint(nothing.dc, nullptr);
    EXPECT_EQ(nothing.Count(Surface::White, RECT { 0, 0, 600, 400 }), 600 * 400) << "no contract: nothing drawn";

    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    TrendDay& day = Day();
    ASSERT_EQ(day.count, 60);
    const COLORREF line = TrendLine;
    // Here the average is the close: it would cover the price line.
    ASSERT_GE(day.averagePoints.size(), 2u);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const TrendScreenPoint& average = day.averagePoints[20];
    EXPECT_EQ(GetPixel(surface.dc, PriceOrigin().x + average.x, PriceOrigin().y + average.y), AverageLine);
    // Drops the average from the model, not from the picture. After the clear, the next paint
    // leaves the price line uncovered.
    day.averagePoints.clear();
    surface.Clear(600, 400);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const POINT o = PriceOrigin();
    // A polyline leaves out its last pixel.
    for (int i : { 0, 20, 58 }) {
        const TrendScreenPoint& p = day.pricePoints[static_cast<std::size_t>(i)];
        EXPECT_EQ(GetPixel(surface.dc, o.x + p.x, o.y + p.y), line) << "minute " << i;
    }

    // Reversal acts at drawing time: the day points keep their y, and the pane draws them at
    // height - y. In a pane 300 high, a point at y 40 lands on row 260, so the same points serve
    // both checks without being rebuilt.
    chart->m_coordinate->m_reversed = 1;
    surface.Clear(600, 400);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const int height = chart->m_coordinate->m_model.pricePane.bottom;
    for (int i : { 0, 58 }) {
        const TrendScreenPoint& p = day.pricePoints[static_cast<std::size_t>(i)];
        EXPECT_EQ(GetPixel(surface.dc, o.x + p.x, o.y + height - p.y), line) << "mirrored minute " << i;
    }
}

TEST_F(TrendPanesTest, ColumnSeriesOfOnePointIsOnePixel)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    TrendDay& day = Day();
    TrendScreenPoint stick;
    stick.x = 30;
    stick.y = 40;
    // Replaces the series with one hand-made point. A line through a single point would draw
    // nothing, so the pane must set the pixel itself.
    day.leadingPoints.assign(1, stick);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const POINT o = PriceOrigin();
    EXPECT_EQ(surface.Count(RGB(255, 20, 120), PlotArea()), 1);
    EXPECT_EQ(GetPixel(surface.dc, o.x + 30, o.y + 40), RGB(255, 20, 120));

    // More points: segments from the first point's level, up pen above it, down pen below.
    TrendScreenPoint up = stick, down = stick;
    up.x = 50;
    up.y = 20;
    down.x = 60;
    down.y = 60;
    // The first point gives the base level, y 40. With y growing downwards, the point at y 20 lies
    // above it and the one at y 60 below.
    day.leadingPoints = { stick, up, down };
    surface.Clear(600, 400);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    // With several points the single-pixel colour no longer appears; the up and down pens have
    // taken over.
    EXPECT_EQ(surface.Count(RGB(255, 20, 120), PlotArea()), 0);
    // Row 30 is halfway between the base at 40 and the end at 20, and row 50 below is halfway
    // between 40 and 60. Testing the middle avoids the end pixels, which a line may leave out.
    EXPECT_EQ(GetPixel(surface.dc, o.x + 50, o.y + 30), GetUIPropertyMgr()->colors.priceUp);
    EXPECT_EQ(GetPixel(surface.dc, o.x + 60, o.y + 50), GetUIPropertyMgr()->colors.priceDown);
}

TEST_F(TrendPanesTest, DayCaptionNamesPastDaysAndDayCounts)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    EXPECT_EQ(chart->m_mainGraph->DayCaption(*chart), L"") << "today alone";
    // A single past date is named in full, where today alone gives an empty caption.
    chart->m_chosenDate = Yesterday;
    EXPECT_EQ(chart->m_mainGraph->DayCaption(*chart), L"2026年12月29日");
    // Clears the chosen date first, so that the caption below comes from the list of shown days:
    // three entries give the text for three days.
    chart->m_chosenDate = VirDate();
    chart->m_shownDays = { VirDate(2026, 12, 28), Yesterday, Today };
    EXPECT_EQ(chart->m_mainGraph->DayCaption(*chart), L"最近3日");
}

TEST_F(TrendPanesTest, VolumeColumnsByModeAndSimpleStyleKeepsThem)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    TrendDay& day = Day();
    const RECT& view = chart->m_coordinate->m_volumeRect;
    // A column from y 5 to the bottom crosses the middle row if half the height is at least 5.
    // More than 10 pixels ensures that.
    ASSERT_GT(view.bottom - view.top, 10);
    // Three minutes: a column to y 5, one at y 0 (the top), one at the bottom (no column).
    day.volumePoints.assign(static_cast<std::size_t>(day.count), TrendScreenPoint {});
    const int height = view.bottom - view.top;
    // A point at the full height has a column of no length, so all minutes start without one.
    // Minutes 10 and 20 are then raised, and minute 30 gets just an x and stays empty.
    for (auto& p : day.volumePoints) p.y = height;
    day.volumePoints[10].x = 100;
    day.volumePoints[10].y = 5;
    day.volumePoints[20].x = 200;
    day.volumePoints[20].y = 0;
    day.volumePoints[30].x = 300;
    const int middle = view.top + height / 2;

    chart->m_volumeGraph->m_redGreenBars = false;
    chart->m_volumeGraph->Paint(surface.dc, nullptr);
    const COLORREF volume = VolumeLine;
    EXPECT_EQ(GetPixel(surface.dc, view.left + 100, middle), volume);
    // The two modes treat y 0 differently: in one colour it means no column, while red and green,
    // checked below, draws it over the full height.
    EXPECT_EQ(GetPixel(surface.dc, view.left + 200, middle), Surface::White) << "y 0 is no column in one colour";
    EXPECT_EQ(GetPixel(surface.dc, view.left + 300, middle), Surface::White);

    // Red and green: the prices rise minute by minute, so each column takes the up pen.
    chart->m_volumeGraph->m_redGreenBars = true;
    surface.Clear(600, 400);
    chart->m_volumeGraph->Paint(surface.dc, nullptr);
    const COLORREF up = GetUIPropertyMgr()->colors.priceUp;
    EXPECT_EQ(GetPixel(surface.dc, view.left + 100, middle), up);
    EXPECT_EQ(GetPixel(surface.dc, view.left + 200, middle), up) << "y 0 is a column in red and green";
    EXPECT_EQ(GetPixel(surface.dc, view.left + 300, middle), Surface::White);

    // An equal price takes the down pen.
    const auto rising = day.pricePoints;
    // Gives all minutes the first one's close. The volumes are untouched, so a changed column
    // colour can come just from the price comparison.
    for (auto& p : day.pricePoints) p.close = day.pricePoints[0].close;
    surface.Clear(600, 400);
    chart->m_volumeGraph->Paint(surface.dc, nullptr);
    EXPECT_EQ(GetPixel(surface.dc, view.left + 100, middle), GetUIPropertyMgr()->colors.priceDown) << "equal: down";
    // The rising prices go back in, because the last check of this test expects the up colour
    // again.
    day.pricePoints = rising;

    // Simple style: no titles, the same columns.
    const RECT titles { view.left, view.top, view.left + 90, view.top + 14 };
    EXPECT_GT(surface.Count(Surface::White, titles), 0);
    // Inked pixels are the area of 90 x 14 = 1260 less the white ones. The area ends left of the
    // column at x 100, so that column does not count as title.
    const int titled = 90 * 14 - surface.Count(Surface::White, titles);
    EXPECT_GT(titled, 0) << "the title is drawn";
    chart->m_simpleMode = true;
    surface.Clear(600, 400);
    chart->m_volumeGraph->Paint(surface.dc, nullptr);
    // Asks for less ink, not for none, so other drawing in the corner may remain.
    EXPECT_LT(90 * 14 - surface.Count(Surface::White, titles), titled) << "no title";
    EXPECT_EQ(GetPixel(surface.dc, view.left + 100, middle), up);
}

TEST_F(TrendPanesTest, AnActiveOrderFollowsThePriceUnderTheMouseOnTheTick)
{
    Handle<PanesDrawOrder> order(new PanesDrawOrder);
    world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // Drops whatever was sent while the contract was being chosen, so the counts below belong to
    // the mouse moves.
    order->params.clear();
    const RECT plot = PlotArea();
    const POINT middle { (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2 };
    chart->m_mainGraph->OnMouseMove(0, middle);
    EXPECT_TRUE(order->params.empty()) << "no active order";

    order->active = true;
    chart->m_mainGraph->OnMouseMove(0, middle);
    // Five pixels below the plot no price can be read, so of the two moves just the first may send
    // parameters.
    chart->m_mainGraph->OnMouseMove(0, POINT { middle.x, plot.bottom + 5 });
    ASSERT_EQ(order->params.size(), 1u) << "below the pane there is no price";
    const double price = order->params[0][L"ConditionPrice"].asDouble();
    EXPECT_EQ(order->params[0][L"ShowPrice"].asDouble(), price);
    const TrendChartModel& model = chart->m_coordinate->m_model;
    const double rate = chart->m_itemData->PriceRate;
    // The model's scale is in the quote's raw units and PriceRate turns it into the shown price:
    // 312345 at a rate of 100 is 3123.45. The slack of 1 leaves room for rounding to the tick,
    // which can step past the scale's end.
    EXPECT_GE(price, model.scaleMin / rate - 1);
    EXPECT_LE(price, model.scaleMax / rate + 1);
    const double tick = zrgraph::GetContractPriceTick(rb);
    if (tick > 1e-8) {
        // A price on the tick is a whole number of ticks. The tolerance takes up the error of the
        // floating-point division; a tick near zero is kept out by the condition above.
        EXPECT_NEAR(price / tick, std::round(price / tick), 1e-6) << "on the tick";
    }

    chart->m_mainGraph->DrawOrderLabel(surface.dc);
    ASSERT_EQ(order->labels.size(), 1u);
    EXPECT_TRUE(EqualRect(&order->labels[0], &chart->m_coordinate->m_priceRect)) << "the main area";
    world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
}

TEST_F(TrendPanesTest, TheIndicatorLayerIsSkippedWithoutTradingMinutes)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    CGraphIndex2& layer = *chart->m_mainGraph->m_indicator;
    layer.m_indicatorName = L"MA";
    for (const int minutes : { 0, -1 }) {
        time->tradingMinutes[rb] = minutes;
        // A marker the paint would overwrite with 0, as the last part of the test shows. If it is
        // still -1 afterwards, the layer was not reached.
        layer.m_firstIndex = -1;
        // The rest of the pane is still painted and reports success; the layer alone is passed
        // over, where a step would have to be divided by 0 or -1 minutes.
        EXPECT_TRUE(chart->m_mainGraph->Paint(surface.dc, nullptr));
        EXPECT_EQ(layer.m_firstIndex, -1) << minutes << " minutes: no step, no paint";
    }
    time->tradingMinutes[rb] = 345;
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    EXPECT_EQ(layer.m_firstIndex, 0);
    const RECT plot = chart->m_coordinate->GetPlotRect();
    // A plot narrower than its 345 minutes shares out its width less 4 pixels: 280 wide gives 276
    // / 345 = 0.8 a minute. From 345 pixels up, the step is 1.
    EXPECT_DOUBLE_EQ(layer.m_barWidth, plot.right - plot.left < 345 ? (plot.right - plot.left - 4) / 345.0 : 1.0);
    layer.m_indicatorName.clear();
}

TEST(TrendOverlayPriceText, DecimalsAndDivisorsOfTheOverlaysPrice)
{
    // The price is divided by the rate and then written with the given decimals: 312345 at 100
    // with 2 decimals is 3123.45, and with -1 it is 3123, like no decimals. A rate of 0 or below
    // gives dashes instead of a division.
    const struct {
        double price;
        int decimals;
        int rate;
        const wchar_t* text;
    } cases[] = { { 312345, 2, 100, L"3123.45" }, { 3123, -1, 1, L"3123" }, { 312345, -1, 100, L"3123" },
                  { 3123, 0, 1, L"3123" },        { 3123, 2, 0, L"---" },   { 3123, 2, -5, L"---" } };
    for (const auto& c : cases)
        EXPECT_EQ(CTrendMainGraph::OverlayPriceText(c.price, c.decimals, c.rate), c.text) << c.price << " " << c.decimals;
}

TEST_F(TrendPanesTest, OverlayLabelsFollowTheHeader)
{
    const Veko::STKPTR hc { 2000, L"hc2705" };
    quotes->Item(hc, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
    quotes->Series(quotes->TrendKey(hc), Minutes(Today, 9, 0, 60, 3390, 1));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    // Copied by value, since the next paint writes the header rectangle again and a reference
    // would compare it with itself.
    const RECT alone = chart->m_mainGraph->m_headerRect;
    ASSERT_TRUE(chart->m_coordinate->m_model.AddOverlay(hc));
    chart->SetPos(0, 0, 601, 400);
    surface.Clear(600, 400);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    // The margin of 40 pixels asks for a real label; a pixel or two of changed layout would not
    // pass.
    EXPECT_GT(chart->m_mainGraph->m_headerRect.right, alone.right + 40) << "the overlay's label widens the header";
}

// Records what the pane asks of its trade lines and answers moves as told.
class PanesTradeLines : public TradeLineMgrI, public CTradeLineI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return selected ? L"1" : L""; }
    // The object plays both parts, the manager and its current line, so the kind the pane asks of
    // the line is this object's own `kind`. Without a selection the pane gets a null line.
    CTradeLineI* GetCurrentLineEntry() override { return selected ? this : nullptr; }
    bool IsDragging() override { return false; }
    bool HasLines() override { return true; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int& hotKind, int, int) override
    {
        // The hot part is written whatever the answer is, so the cases can also show that the pane
        // ignores it for some answers.
        hotKind = hot;
        return moveAnswer;
    }
    int OnRButtonUp() override { return 0; }
    void SelectLine() override {}
    int OnMenuCommand(POINT, Json::Value&) override { return 0; }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey&) override { return false; }
    void DrawLines(HDC, POINT, int decimals, const RECT& mainRect, double low, double high) override
    {
        // Keeps the range and rectangle of each call instead of drawing, so a test can compare the
        // numbers and also see that no call was made.
        drawn.push_back({ decimals, mainRect, low, high });
    }
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    std::wstring AddTempAlarmLine() override { return {}; }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}
    int GetKind() override { return kind; }
    void SetFlag(int) override {}

    struct Drawn {
        int decimals;
        RECT rect;
        double low, high;
    };
    std::vector<Drawn> drawn;
    int moveAnswer { 0 };
    int hot { 0 };
    int kind { 0 };
    bool selected { false };
};

TEST_F(TrendPanesTest, PanesPaintInTheChartsOwnCoordinatesWhereverThePageSetsTheChart)
{
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // The page puts the chart below a caption and right of a neighbour: its surface still starts at 0, 0.
    chart->SetPos(30, 40, 600, 400);
    TrendDay& day = Day();
    // Takes the average away, as it would cover the price line at the pixels read below.
    day.averagePoints.clear();
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const POINT o = PriceOrigin();
    for (int i : { 0, 30, 58 }) {
        const TrendScreenPoint& p = day.pricePoints[static_cast<std::size_t>(i)];
        EXPECT_EQ(GetPixel(surface.dc, o.x + p.x, o.y + p.y), TrendLine) << "minute " << i;
    }
    const RECT& view = chart->m_coordinate->m_volumeRect;
    day.volumePoints.assign(static_cast<std::size_t>(day.count), TrendScreenPoint {});
    for (auto& p : day.volumePoints) p.y = view.bottom - view.top;
    day.volumePoints[10].x = 100;
    day.volumePoints[10].y = 5;
    surface.Clear(600, 400);
    chart->m_volumeGraph->Paint(surface.dc, nullptr);
    // The bar mode is not set in this test, so the check relies on the volume pane starting in its
    // one-colour mode.
    EXPECT_EQ(GetPixel(surface.dc, view.left + 100, (view.top + view.bottom) / 2), VolumeLine);
}

// Pixels of a magenta blended into white, as antialiased text leaves them.
int CountMagentaish(HDC dc, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // Full magenta and blends to just over half count: 255, 127, 255 does, 255, 160, 255
            // does not. White fails on its green, black and the teal title background on their
            // red.
            n += GetRValue(c) > 200 && GetBValue(c) > 200 && GetGValue(c) < 128;
        }
    return n;
}

TEST_F(TrendPanesTest, TheContractTagMarksMainAndSecondaryContractsAndFillsWhileActive)
{
    constexpr COLORREF MainMark = RGB(255, 0, 255);
    constexpr COLORREF TitleBack = RGB(0, 128, 128);
    world.Color(L"主力文字颜色", MainMark);
    world.Color(L"标题背景色", TitleBack);
    world.Color(L"标题文字色", RGB(255, 255, 0));
    world.Color(L"文字颜色", RGB(0, 0, 0));
    world.Font(L"主副图标题字体", L"WenQuanYi Zen Hei", 12);
    world.Font(L"通用更小汉字", L"WenQuanYi Zen Hei", 12);
    // Colours and fonts must be named before this reload and the reload must come before the
    // paints, or the tag would be drawn in the fixture's theme.
    GetUIPropertyMgr()->ReloadTheme();
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    const RECT& price = chart->m_coordinate->m_priceRect;
    const RECT band { price.left, price.top, price.right, price.top + chart->m_coordinate->m_titleHeight };
    const struct {
        int mark;
        bool active;
        bool mainColour;
        bool filled;
    } cases[] = { { 1, false, true, false }, { 2, false, false, false }, { 0, false, false, false },
                  { 1, true, false, true },  { 0, true, false, true } };
    int plainRight = 0;
    int markedRight = 0;
    chart->m_itemData->Name = L"螺纹";
    for (const auto& c : cases) {
        // The mark and the active state are set straight on the item and the pane, so each round
        // needs just a clear and a paint. Mark 1 colours the tag, mark 2 does not, and an active
        // window fills the background and drops the mark's colour.
        chart->m_itemData->MainContractMark = c.mark;
        chart->m_mainGraph->m_windowActive = c.active;
        surface.Clear(600, 400);
        chart->m_mainGraph->Paint(surface.dc, nullptr);
        EXPECT_EQ(CountMagentaish(surface.dc, band) > 0, c.mainColour) << c.mark << " " << c.active;
        EXPECT_EQ(surface.Count(TitleBack, band) > 0, c.filled) << c.mark << " " << c.active;
        // The rightmost inked pixel of the tag's row of text.
        int right = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                if (GetPixel(surface.dc, x, y) != Surface::White) right = std::max(right, x);
        // The two widths compared come from inactive cases, where nothing is filled: a filled
        // background is ink too and would hide where the text ends.
        if (!c.active && c.mark == 0) plainRight = right;
        if (!c.active && c.mark == 2) markedRight = right;
    }
    EXPECT_GT(markedRight, plainRight) << "the mark widens the tag and moves what follows";
}

TEST_F(TrendPanesTest, TheButtonsSitAtTheTopCornersAndTakeTheirEventsUnlessSwitchedOff)
{
    auto& theme = *world.stage.theme;
    for (const wchar_t* name : { L"复式报表", L"复式报表-悬浮", L"复式报表2", L"复式报表-悬浮2", L"画笔", L"画笔-悬浮",
                                 L"窗口", L"窗口-悬浮", L"信息栏", L"信息栏-悬浮", L"信息栏2", L"信息栏-悬浮2",
                                 L"画线详情", L"画线详情-悬浮", L"画线详情2", L"画线详情2-悬浮" }) {
        const std::wstring path = std::wstring(L"框架图片资源\\") + name + L".png";
        theme.skins[L"框架图片资源"][name] = path;
        // A skin name leads to a path and the path to a bitmap. Each is 16 x 16, and the size
        // checks and the button centres at +8 below follow from it.
        theme.bitmaps[path].reset(new Gdiplus::Bitmap(16, 16));
    }
    CTrendMainGraph& main = *chart->m_mainGraph;
    // The buttons are made here from the theme's pictures, so the skins have to be in place first.
    // Later switches also need an Init to take effect on the buttons.
    main.Init();
    ASSERT_TRUE(main.m_quoteListButton);
    ASSERT_TRUE(main.m_buttons);
    ASSERT_FALSE(main.m_buttons->GetChildren().empty());
    const RECT& pane = *main.GetRect();
    // Copied, because later Init calls remove the button this rectangle came from.
    const RECT button = main.m_quoteListButton->GetRect();
    EXPECT_EQ(button.left, pane.left + 4);
    EXPECT_EQ(button.top, 2);
    EXPECT_EQ(button.right - button.left, 16);
    EXPECT_EQ(main.m_buttons->GetChildren().back()->GetRect().right, pane.right - 5);
    EXPECT_EQ(main.m_buttons->GetChildren().back()->GetRect().top, 2);

    const POINT onList { button.left + 8, button.top + 8 };
    const RECT last = main.m_buttons->GetChildren().back()->GetRect();
    const POINT onGroup { last.left + 8, last.top + 8 };
    const POINT off { pane.left + 200, 120 };
    EXPECT_TRUE(main.OnButtonMouseMove(onList));
    EXPECT_TRUE(main.m_quoteListButton->GetState() & CPImageGraph::Hovered);
    // Leaving reports true once, while a button is still hovered, and clears that state; the
    // second call finds nothing to do.
    EXPECT_TRUE(main.OnButtonMouseLeave());
    EXPECT_FALSE(main.OnButtonMouseLeave()) << "nothing hovered any more";
    EXPECT_TRUE(main.OnButtonMouseMove(onGroup));
    EXPECT_TRUE(main.OnButtonLButtonDown(onGroup)) << "a press on a button is the button's";
    EXPECT_FALSE(main.OnButtonMouseMove(off));
    EXPECT_FALSE(main.OnButtonLButtonDown(off));
    // Off the buttons, move, press and release all return false, which leaves the event to the
    // pane below.
    EXPECT_FALSE(main.OnButtonLButtonUp(off));
    EXPECT_TRUE(main.OnButtonLButtonUp(onList));
    // The pane's own release handler answers 1 when the quote-list button took it.
    EXPECT_EQ(main.OnLButtonUp(0, onList), 1) << "the quote-list button takes the release";

    main.m_buttonsOff = true;
    main.Init();
    EXPECT_FALSE(main.OnButtonMouseMove(onGroup)) << "switched off: no input";
    EXPECT_FALSE(main.OnButtonLButtonDown(onGroup));

    main.m_buttonsOff = false;
    chart->m_historyMode = true;
    main.Init();
    // History mode and the chart's own switch are tried one at a time, with history mode turned
    // off again before the second, so each alone must remove the button.
    EXPECT_FALSE(main.m_quoteListButton) << "no quote-list button in history mode";
    EXPECT_FALSE(main.OnButtonMouseMove(onList));
    chart->m_historyMode = false;
    chart->m_quoteListButton = false;
    main.Init();
    EXPECT_FALSE(main.m_quoteListButton);
    // Frees the pictures but leaves the paths in the map. GDI+ objects have to be gone before GDI+
    // itself shuts down, which need not wait for this test's theme.
    for (auto& [path, bitmap] : theme.bitmaps) bitmap.reset();
    theme.skins.erase(L"框架图片资源");
    main.OnDestroyElement();
}

TEST_F(TrendPanesTest, TheCursorRefreshPricesOverlaysAtTheCursorAndRestoresTheHeaderExactly)
{
    const Veko::STKPTR hc { 2000, L"hc2705" };
    quotes->Item(hc, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
    // The prices climb from minute to minute, so the first and the latest differ and the header
    // can show which one was used.
    quotes->Series(quotes->TrendKey(hc), Minutes(Today, 9, 0, 60, 3390, 7));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    ASSERT_TRUE(chart->m_coordinate->m_model.AddOverlay(hc));
    chart->SetPos(0, 0, 601, 400);
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    const RECT header = chart->m_mainGraph->m_headerRect;
    ASSERT_GT(header.right, header.left);
    const auto shot = [&] {
        std::vector<COLORREF> pixels;
        // Reads 40 pixels beyond the header's right edge, so that remains of a wider text left
        // behind by the cursor's price would be found too.
        for (int y = header.top; y < header.bottom; ++y)
            for (int x = header.left; x < header.right + 40; ++x) pixels.push_back(GetPixel(surface.dc, x, y));
        return pixels;
    };
    const std::vector<COLORREF> latest = shot();

    // The crosshair at the first minute: the overlay shows that minute's price.
    chart->m_crossCursor.m_shown = true;
    // The overlay is looked up by this time, the first minute of the session, while the point
    // passed below gives the mouse position.
    chart->m_cursorTime = VirDate(Today.Year, Today.Month, Today.Day, 9, 0, 0);
    const RECT plot = chart->m_coordinate->GetPlotRect();
    chart->m_mainGraph->RefreshCursorPart(surface.dc, surface.dc, POINT { plot.left + 3, plot.top + 10 });
    EXPECT_NE(shot(), latest) << "another price";
    chart->m_crossCursor.m_shown = false;
    // With the crosshair off, the same call must put the latest price back. Drawing it over the
    // old text without restoring the background would blend the letters' edges twice and fail the
    // exact comparison.
    chart->m_mainGraph->RefreshCursorPart(surface.dc, surface.dc, POINT { plot.left + 3, plot.top + 10 });
    EXPECT_EQ(shot(), latest) << "the latest price again, drawn over the header as it was";
}

TEST_F(TrendPanesTest, TradeLinesGetThePriceRangeAndTheirMovesSetTheCursor)
{
    PanesTradeLines lines;
    // Declared after `lines`, so the loan ends before the lent object is destroyed.
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    chart->m_mainGraph->DrawTradeLines(surface.dc);
    EXPECT_TRUE(lines.drawn.empty()) << "no contract";
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    chart->m_mainGraph->DrawTradeLines(surface.dc);
    ASSERT_EQ(lines.drawn.size(), 1u);
    const TrendChartModel& model = chart->m_coordinate->m_model;
    const double rate = chart->m_itemData->PriceRate;
    // The lines work in shown prices, so the pane divides both ends of its raw scale by PriceRate
    // before handing them over.
    EXPECT_DOUBLE_EQ(lines.drawn[0].low, model.scaleMin / rate);
    EXPECT_DOUBLE_EQ(lines.drawn[0].high, model.scaleMax / rate);
    EXPECT_TRUE(EqualRect(&lines.drawn[0].rect, &chart->m_coordinate->m_priceRect));

    Handle<PanesDrawOrder> order(new PanesDrawOrder);
    world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
    const RECT plot = PlotArea();
    const POINT middle { (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2 };
    const struct {
        int answer, hot, kind;
        bool ordering;
        int mode;
        int result;
    } cases[] = { { 1, 3, 0, false, 2, 1 },  { 1, 8, 1, false, 10, 1 }, { 1, 8, 0, false, 14, 1 },
                  { 1, 4, 0, true, 11, 1 },  { 1, 5, 0, true, 10, 1 },  { 2, 0, 0, false, 14, 0 },
                  { 0, 0, 0, false, 14, 0 } };
    for (const auto& c : cases) {
        // Starts each case from 14, so an unchanged mode can be told from one the move has set.
        // Hot part 8 gives 10 with a line of kind 1 selected, but leaves 14 when no line is
        // selected.
        chart->m_mainGraph->m_cursorMode = 14;
        lines.moveAnswer = c.answer;
        lines.hot = c.hot;
        lines.kind = c.kind;
        // Kind 0 stands for no selection in these cases, so the pane then gets a null line and
        // must cope with it.
        lines.selected = c.kind != 0;
        order->active = c.ordering;
        // Answer 1 makes the pane take the move, even where the mode stays 14. Answers 2 and 0
        // leave both the mode and the result untouched.
        EXPECT_EQ(chart->m_mainGraph->OnMouseMove(0, middle), c.result) << c.answer << " " << c.hot;
        EXPECT_EQ(chart->m_mainGraph->m_cursorMode, c.mode) << c.answer << " " << c.hot << " " << c.kind;
    }
    // Takes the pointer back before `lines` goes out of scope at the end of the test; the chart
    // itself lives on until TearDown.
    chart->m_mainGraph->m_tradeLines = nullptr;
    world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
}

TEST_F(TrendPanesTest, AReleaseHandsTheOrderThePriceUnderTheMouseOrSwitchesItOff)
{
    Handle<PanesDrawOrder> order(new PanesDrawOrder);
    world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    const RECT plot = PlotArea();
    const POINT middle { (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2 };
    order->active = true;
    chart->m_mainGraph->OnMouseMove(0, middle);
    // The move has already sent its own price. Clearing here makes the one entry found below the
    // release's.
    order->params.clear();
    chart->m_mainGraph->OnLButtonUp(0, middle);
    ASSERT_EQ(order->params.size(), 1u);
    EXPECT_EQ(order->params[0][L"STK"][L"VKCode"].asString(), L"rb2705");
    EXPECT_TRUE(order->params[0][L"ConditionPrice"].isDouble());

    order->params.clear();
    const POINT below { middle.x, plot.bottom + 5 };
    // This move sends nothing, as the plot has no price there, so the single entry checked below
    // comes from the release.
    chart->m_mainGraph->OnMouseMove(0, below);
    chart->m_mainGraph->OnLButtonUp(0, below);
    ASSERT_EQ(order->params.size(), 1u);
    EXPECT_EQ(order->params[0][L"Enable"].asInt(), 0) << "no price there: the order is switched off";
    world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(order.get()));
}

TEST(TrendConditionPrice, ConditionPricesGoToTheTickAwayFromZero)
{
    // -3.1 is -15.5 ticks of 0.2, and the half goes away from zero to -16, so -3.2. 3.1234 is
    // about 15.6 ticks and becomes 16, so 3.2.
    const struct {
        double price, tick, expected;
    } cases[] = { { 3.1234, 0.2, 3.2 }, { -3.1, 0.2, -3.2 }, { 3.1234, 1e-9, 3.1234 }, { 3.1234, 0, 3.1234 } };
    for (const auto& c : cases) {
        double price = c.price;
        // The pane rounds only for a tick above 1e-8.
        if (c.tick > 1e-8) zrgraph::RoundToTick(price, c.tick);
        EXPECT_NEAR(price, c.expected, 1e-9) << c.price << " at " << c.tick;
    }
}

TEST_F(TrendPanesTest, ALiveMinuteRepaintsOnlyItsStripAndTheHeaderWithTheFullPaintsPixels)
{
    const auto shot = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) pixels.push_back(GetPixel(host.record.dc, x, y));
        return pixels;
    };
    // The same hour as in SetUp, kept as a local list that can be extended and handed to the quote
    // source again as a whole.
    std::vector<Veko::TrendPoint> minutes = Minutes(Today, 9, 0, 60, 3490, 1);
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    // A strip builds on an earlier full picture. Before the first paint it must refuse and leave
    // the work to the caller.
    EXPECT_FALSE(chart->m_mainGraph->PaintLiveStrip(host.record.dc)) << "nothing painted yet";
    chart->Paint(host.record.dc, nullptr);
    const std::vector<COLORREF> first = shot();
    // The x of the sixtieth minute on the surface, taken before the data changes, as the refresh
    // below lays out the day again.
    const int oldLast = chart->m_coordinate->m_priceRect.left + Day().pricePoints[59].x;

    // One more minute inside the range.
    minutes.push_back(chartstest::TrendMinute(VirDate(2026, 12, 30, 10, 0, 0), 3520, 10, 0, 3520));
    quotes->Series(quotes->TrendKey(rb), minutes);
    chart->RefreshReference();
    ASSERT_EQ(Day().count, 61);
    // Calls the pane's strip directly and requires it to accept. Through the chart's Paint, a
    // silent fall back to a full paint would go unnoticed here.
    ASSERT_TRUE(chart->m_mainGraph->PaintLiveStrip(host.record.dc));
    const std::vector<COLORREF> strip = shot();
    const RECT plot = chart->m_coordinate->GetPlotRect();
    // Counts changed plot pixels up to 3 short of the old last point. The small gap leaves room
    // for the joint where the new segment meets the old line. Row and column become the index y *
    // 600 + x, as `shot` stores them.
    int changedLeft = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < oldLast - 3; ++x)
            changedLeft += strip[static_cast<std::size_t>(y * 600 + x)] != first[static_cast<std::size_t>(y * 600 + x)];
    EXPECT_EQ(changedLeft, 0) << "no plot pixel left of the old last point changes";
    EXPECT_NE(strip, first) << "the new minute is drawn";
    chart->m_redrawFlags = 2;
    chart->Paint(host.record.dc, nullptr);
    EXPECT_EQ(shot(), strip) << "the full paint gives the same picture";

    // A minute beyond the range, the crosshair, another day: only a full paint will do.
    minutes.push_back(chartstest::TrendMinute(VirDate(2026, 12, 30, 10, 1, 0), 3900, 10, 0, 3520));
    quotes->Series(quotes->TrendKey(rb), minutes);
    chart->RefreshReference();
    EXPECT_FALSE(chart->m_mainGraph->PaintLiveStrip(host.record.dc)) << "a new scale";
    // Brings the picture to the new scale first, so that the next refusal is due to the crosshair
    // and not still to the range.
    chart->Paint(host.record.dc, nullptr);
    chart->m_crossCursor.m_shown = true;
    EXPECT_FALSE(chart->m_mainGraph->PaintLiveStrip(host.record.dc)) << "the crosshair";
    chart->m_crossCursor.m_shown = false;
    // Paints the pane somewhere else. The chart's surface still holds a good picture, but it is no
    // longer the one painted last, so the strip must refuse.
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    EXPECT_FALSE(chart->m_mainGraph->PaintLiveStrip(host.record.dc)) << "the last paint was not on the chart's surface";
}

TEST_F(TrendPanesTest, AnEstimatedDeliveryPriceDrawsItsLineAndItsBoxInTheRightMargin)
{
    constexpr COLORREF Delivery = RGB(200, 0, 200);
    constexpr COLORREF Frame = RGB(10, 10, 10);
    world.Pen(L"交割价线画笔", Delivery, PS_SOLID, 1);
    world.Color(L"分隔线颜色", Frame);
    world.Font(L"坐标数字字体", L"DejaVu Sans", 12);
    GetUIPropertyMgr()->ReloadTheme();
    const Veko::STKPTR option { 2300, L"IO2701" };
    quotes->Market(2300, Now);
    quotes->Item(option, 101, { 570, 780 }, { 690, 900 }, 100, 1);
    time->tradingMinutes[option] = 240;
    // 412150 leaves 50 when divided by 100, which makes it an estimate, and so the day gets a
    // delivery line.
    quotes->quotes[option].TodayClear = 412150;
    quotes->Series(quotes->TrendKey(option), Minutes(Today, 9, 30, 60, 412000, 5));
    ASSERT_EQ(chart->ChangeStock(option, VirDate()), 1);
    // A pointer is kept here, not a reference, so that a day that was not found fails the
    // assertion instead of being dereferenced.
    const TrendDay* day = chart->m_coordinate->m_model.FindDay(chart->m_latestDate);
    ASSERT_TRUE(day && day->deliveryLine) << "an estimate that is no whole hundred";
    chart->m_mainGraph->Paint(surface.dc, nullptr);
    // The line's y1 counts from below the title, like the price points, so the same origin is
    // added.
    const int y = PriceOrigin().y + day->deliveryLine->y1;
    const RECT plot = PlotArea();
    EXPECT_EQ(GetPixel(surface.dc, plot.right - 20, y), Delivery) << "the line";
    const RECT& whole = *chart->m_coordinate->GetRect();
    // The box stands in the side margin, which is measured back from the right edge of the whole
    // rectangle, outside the plot.
    const int boxLeft = whole.right - chart->m_coordinate->m_sideMargin;
    EXPECT_EQ(GetPixel(surface.dc, boxLeft, y), Frame) << "the box's frame";
    int ink = 0;
    for (int yy = y - 16; yy < y + 16; ++yy)
        for (int x = boxLeft + 1; x < whole.right - 1; ++x) {
            const COLORREF c = GetPixel(surface.dc, x, yy);
            // Takes in the pen's colour and its darker blends with white. White fails on green and
            // the frame's 10, 10, 10 on red, so neither counts as text.
            ink += GetRValue(c) > 120 && GetBValue(c) > 120 && GetGValue(c) < 120;
        }
    EXPECT_GT(ink, 10) << "\"交割(估)\" and the price in the pen's colour";
}

TEST_F(TrendPanesTest, TheQuoteSummaryFollowsTheHeaderOnlyWhileTheInformationPanelIsHidden)
{
    // A reference into the quote source. The values are set before ChangeStock, so the chart has
    // them when it loads the contract.
    Veko::DynItemData& quote = quotes->quotes[rb];
    quote.Now = 3520;
    quote.High = 3549;
    quote.Open = 3490;
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    const RECT& price = chart->m_coordinate->m_priceRect;
    const RECT band { price.left, price.top, price.right, price.top + chart->m_coordinate->m_titleHeight };
    // Clears and paints at each call, so the count reflects the switches as they stand then. It is
    // the title band's area less its white pixels.
    const auto ink = [&] {
        surface.Clear(600, 400);
        chart->m_mainGraph->Paint(surface.dc, nullptr);
        return (band.right - band.left) * (band.bottom - band.top) - surface.Count(Surface::White, band);
    };
    chart->m_itemInfoVisible = true;
    // The baseline with the panel shown, so without the summary. The later equalities mean that
    // the summary is gone completely, not just shortened.
    const int withPanel = ink();
    chart->m_itemInfoVisible = false;
    EXPECT_GT(ink(), withPanel + 20) << "the summary after the captions";
    chart->m_simpleMode = true;
    // The panel is still hidden here, so it is the simple style alone that keeps the summary away;
    // the multi-cycle check below works the same way after the style is reset.
    EXPECT_EQ(ink(), withPanel) << "simple style";
    chart->m_simpleMode = false;
    chart->SetMultiWindowKind(1);
    EXPECT_EQ(ink(), withPanel) << "a multi-cycle window";
    chart->SetMultiWindowKind(0);
}

}  // namespace trend_panes_test
