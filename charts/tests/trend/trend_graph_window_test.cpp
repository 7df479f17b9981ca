// The time-sharing chart's query window, its crosshair on the screen and on its
// surface, the trade lines' labels in the value label and the container's answer to 1527.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/TradeLinesOnLoan.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/dialogs/DlgQueryData.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend/TrendQueryWindow.h"
#include "trend_world.h"

namespace trend_graph_window_test {

using trendtest::TrendWorld;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// The smallest owner the chart can be given: it reports a single day whatever SetDayCount is told,
// and hands out the same recording content window on each request.
class WindowOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return 1; }
    void SetDayCount(int) override {}
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
};

// The lines' manager as far as the value label uses it: whether it has lines, its lock and
// the price labels it is asked to draw.
class LabelLines : public TradeLineMgrI {
public:
    // The count goes up on Lock and down on Unlock, so a zero after painting means the calls were
    // balanced; a positive rest is a lock kept, a negative one an Unlock too many.
    void Lock() override { ++locks; }
    void Unlock() override { --locks; }
    std::wstring GetCurrentLineId() override { return {}; }
    CTradeLineI* GetCurrentLineEntry() override { return nullptr; }
    bool IsDragging() override { return false; }
    bool HasLines() override { return hasLines; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 0; }
    void SelectLine() override {}
    int OnMenuCommand(POINT, Json::Value&) override { return 0; }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey&) override { return false; }
    void DrawLines(HDC, POINT, int, const RECT&, double, double) override {}
    // Draws nothing. It keeps the price range it was handed and the clip box in force on the DC at
    // that moment, since the clip can no longer be read once the caller has restored the DC.
    void DrawPriceLabels(HDC dc, const RECT&, int, double low, double high) override
    {
        RECT clip {};
        GetClipBox(dc, &clip);
        labels.push_back({ low, high, clip });
    }
    std::wstring AddTempAlarmLine() override { return {}; }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}

    struct Labels {
        double low, high;
        RECT clip;
    };
    std::vector<Labels> labels;
    bool hasLines { true };
    int locks { 0 };
};

// A combined window's customer of the message agent: it answers 1527 with its type.
class TypeCustomer : public CMsgCustomer {
public:
    // The LPARAM of 1527 carries the address of the sender's std::wstring, and the answer is
    // written straight into it. The string therefore has to outlive the call; a null address and
    // other messages are passed over.
    void OnAgentMsg(UINT message, LPARAM lParam) override
    {
        if (message == 1527 && lParam) *reinterpret_cast<std::wstring*>(lParam) = type;
    }
    // Read anew for each message, so a test can change the answer between two double clicks.
    std::wstring type { L"MultiCycle" };
};

// rb2705 today with an hour of minutes from 09:00, on a 600 x 400 chart at the host's origin;
// the crosshair stands at a set point in the price plot.
class TrendGraphWindowTest : public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        // Both services are registered before the chart is created. The fixture keeps its own
        // handles, through which the tests read the recorded calls and TearDown unregisters the
        // same objects.
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        advance->refPrices[rb] = 3500;
        quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        // A fatal failure here leaves SetUp and skips the test body, yet TearDown still runs; the
        // target's handles start as null for that reason too.
        ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
        // The cursor keeps the address of the fixture's pen handle, not a copy of it, so the
        // fixture member has to outlive the chart.
        chart->m_crossCursor.m_pen = &crossPen;
        chart->m_crossCursor.m_mode = 0;
        const RECT plot = chart->m_coordinate->GetPlotRect();
        // Centred across the plot and 40 pixels below its top, which leaves room for the pixel
        // probes 30 pixels to the right and 30 below.
        chart->m_crossCursor.m_set = POINT { (plot.left + plot.right) / 2, plot.top + 40 };
        // As the cursor linkage places it.
        chart->m_valueAxis.enabled = true;
        chart->m_valueAxis.followMode = 0;
        chart->m_valueAxis.fixedPoint = chart->m_crossCursor.m_set;
        chart->m_valueAxis.value = 3510;
        // Half past nine falls inside the hour of minutes loaded above.
        chart->m_cursorTime = VirDate(2026, 12, 30, 9, 30, 0);
        target = CreateCompatibleDC(nullptr);
        targetBitmap = CreateCompatibleBitmap(target, 600, 400);
        targetOld = SelectObject(target, targetBitmap);
    }
    void TearDown() override
    {
        // The chart goes first, while its pen, the host window and the registered services still
        // exist.
        chart->OnDestroyElement();
        chart.reset();
        // A bitmap cannot be deleted properly while it is selected into a DC, so the old one is
        // put back before DeleteObject.
        SelectObject(target, targetOld);
        DeleteObject(targetBitmap);
        DeleteDC(target);
        DeleteObject(crossPen);
        world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
    }
    bool DataWindowVisible() const
    {
        return chart->IsQueryWindowVisible();
    }

    // Members are built in the order of declaration: the element takes its window and DC from the
    // host, so the host must stay above it.
    chartstest::HostWindow host { 100, 100, 600, 400 };
    ElementHost element { host.hwnd, host.record.dc };
    WindowOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    std::unique_ptr<CTrendGraph> chart;
    // Black inverts whatever lies under it.
    HPEN crossPen { CreatePen(PS_SOLID, 1, RGB(0, 0, 0)) };
    HDC target {};
    HBITMAP targetBitmap {};
    HGDIOBJ targetOld {};
};

TEST_F(TrendGraphWindowTest, TheDataWindowShowsAndHidesWithTheCrosshair)
{
    EXPECT_FALSE(chart->GetQueryDialog()) << "made at its first showing";
    chart->m_crossCursor.Show(true);
    ASSERT_TRUE(DataWindowVisible());
    EXPECT_TRUE(chart->m_queryWindow->m_queryShown);
    chart->m_crossCursor.Show(false);
    EXPECT_FALSE(DataWindowVisible());

    // An empty element hides it.
    chart->m_crossCursor.Show(true);
    ASSERT_TRUE(DataWindowVisible());
    // The crosshair is not switched off here; the empty rectangle alone has to take the window
    // down.
    chart->SetPos(0, 0, 0, 0);
    EXPECT_FALSE(DataWindowVisible());
    chart->m_crossCursor.Show(true);
    EXPECT_FALSE(DataWindowVisible()) << "no room";
    chart->SetPos(0, 0, 600, 400);

    // With the option the window never shows.
    world.Quote(L"内容窗口.隐藏查价窗口", true);
    chart->m_crossCursor.Show(true);
    EXPECT_FALSE(DataWindowVisible());
    world.Quote(L"内容窗口.隐藏查价窗口", false);
    // No Show(false) lies between this call and the last one, so a repeated Show(true) must look
    // at the option again instead of returning early because the crosshair is already on.
    chart->m_crossCursor.Show(true);
    EXPECT_TRUE(DataWindowVisible());
}

TEST_F(TrendGraphWindowTest, TheTargetShowsTheCrosshairAndTheSurfaceStaysClean)
{
    chart->Paint(target, nullptr);
    const POINT cross = chart->m_crossCursor.m_set;
    // The probe lies on the horizontal line but 30 pixels off the vertical one. Its colour before
    // the crosshair appears is the baseline for the checks below.
    const COLORREF plainTarget = GetPixel(target, cross.x + 30, cross.y);
    const COLORREF plainSurface = GetPixel(chart->m_memDC, cross.x + 30, cross.y);
    EXPECT_EQ(plainTarget, plainSurface);

    chart->m_crossCursor.Show(true);
    chart->Paint(target, nullptr);
    // Both lines on the target (inverted), none left on the surface.
    EXPECT_NE(GetPixel(target, cross.x + 30, cross.y), plainTarget) << "horizontal line";
    // No baseline was taken at this spot, so the target is compared with the surface, which holds
    // the same picture without the lines.
    EXPECT_NE(GetPixel(target, cross.x, cross.y + 30), GetPixel(chart->m_memDC, cross.x, cross.y + 30)) << "vertical line";
    EXPECT_EQ(GetPixel(chart->m_memDC, cross.x + 30, cross.y), plainSurface);

    // Erasing from the surface takes the lines off the target.
    chart->m_crossCursor.Erase(target);
    EXPECT_EQ(GetPixel(target, cross.x + 30, cross.y), plainTarget);

    // A hidden crosshair draws nothing.
    chart->m_crossCursor.Show(false);
    chart->Paint(target, nullptr);
    EXPECT_EQ(GetPixel(target, cross.x + 30, cross.y), plainTarget);
}

TEST_F(TrendGraphWindowTest, TheValueLabelCarriesTheTradeLinesPriceLabels)
{
    // Prices stored in hundredths.
    quotes->Item(rb, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 }, 100, 2);
    // SetUp loaded the instrument under its earlier item; it is loaded again so that the chart
    // works with the new divisor.
    ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
    LabelLines lines;
    // Declared after the lines, so it is destroyed before them.
    chartstest::TradeLinesOnLoan linesOnLoan(*chart->m_mainGraph, lines);
    chart->m_crossCursor.Show(true);
    chart->Paint(target, nullptr);
    // One paint must ask for the labels exactly once. The check is fatal because element 0 is read
    // below.
    ASSERT_EQ(lines.labels.size(), 1u);
    EXPECT_EQ(lines.locks, 0) << "the lock is given back";
    const TrendChartModel& model = chart->m_coordinate->m_model;
    // The model's scale is in stored units and the manager expects prices: a scaleMin of 3490 has
    // to arrive as 34.9.
    EXPECT_DOUBLE_EQ(lines.labels[0].low, model.scaleMin / 100.0) << "prices by the item's divisor";
    EXPECT_DOUBLE_EQ(lines.labels[0].high, model.scaleMax / 100.0);
    const RECT label = chart->m_valueAxis.LabelRect();
    EXPECT_TRUE(EqualRect(&lines.labels[0].clip, &label)) << "clipped to the value label";

    // Without lines, or without a value label, nothing is asked.
    lines.hasLines = false;
    chart->Paint(target, nullptr);
    EXPECT_EQ(lines.labels.size(), 1u);
    // Lines are back, so the missing value is the only thing left that can prevent the call.
    lines.hasLines = true;
    // Not-a-number stands for no value, and without a value there is no label to draw into.
    chart->m_valueAxis.value = std::numeric_limits<double>::quiet_NaN();
    chart->Paint(target, nullptr);
    EXPECT_EQ(lines.labels.size(), 1u);
    // The lines end with this test body while the chart lives until TearDown, so the graph must
    // not keep pointing at them.
    chart->m_mainGraph->m_tradeLines = nullptr;
}

TEST_F(TrendGraphWindowTest, TheContainerAnswersItsTypeForTheTrendPageSwitch)
{
    GetUIPropertyMgr()->settings.doubleClickCross = false;
    chart->Paint(target, nullptr);
    TypeCustomer container;
    GetWndMsgAgent()->AddReceiver(&container);
    // The id is the address of the CMsgCustomer part, the same pointer AddReceiver gets by
    // implicit conversion. The cast comes first because reinterpret_cast would not adjust the
    // address to the base.
    chart->SetContainerId(reinterpret_cast<WPARAM>(static_cast<CMsgCustomer*>(&container)));
    chart->SetDoubleClickAction(2);
    const RECT plot = chart->m_coordinate->GetPlotRect();
    const POINT inside { (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2 };
    chart->DoubleClickAction(inside);
    // The second double click must see the new type, so an answer remembered from the first would
    // fail the test.
    container.type = L"MultiStock";
    chart->DoubleClickAction(inside);
    // The chart keeps the container's id, but nobody is registered under it any more, so the third
    // double click gets no answer.
    GetWndMsgAgent()->RemoveReceiver(&container);
    chart->DoubleClickAction(inside);

    const auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].params.at(L"ShowQList"), L"false") << "a multi-cycle container";
    // The parameter has to be absent altogether; a value of "true" would fail as well.
    EXPECT_EQ(changes[1].params.count(L"ShowQList"), 0u);
    EXPECT_EQ(changes[2].params.count(L"ShowQList"), 0u) << "no container answers";
    // The container's type affects only the extra parameter: the page switched to is the same in
    // all three cases.
    for (const auto& change : changes) EXPECT_EQ(change.params.at(L"NewType"), L"VekoTrend");
}

}  // namespace trend_graph_window_test
