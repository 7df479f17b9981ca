// Marking an interval of bars with the mouse, the menu on it, the zoom to it, the statistics
// dialog over the real series library (the bars stored in the real base quote data service),
// and the history time-sharing dialog of the daily bar under the cursor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../layers/DataLibStage.h"
#include "charts/common/MemDC.h"
#include "charts/dialogs/DlgIntervalCountup.h"
#include "charts/kline/KLineGraphLayer.h"
#include "kline_world.h"
#include "platform/clock.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "testing/NullAdvanceData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_interval_test {

namespace hl = platform::headless;
using Veko::KLineBar;
using Veko::Utility::VirDate;
using zrgraph::CDlgIntervalCountup;

// A dialog that runs the test's steps while its modal loop idles.
template <class Dialog>
class Stepped : public Dialog {
public:
    using Dialog::Dialog;
    std::vector<std::function<void(Stepped&)>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0 && !steps.empty()) {
            const auto step = std::move(steps.front());
            steps.erase(steps.begin());
            step(*this);
            // A private message lets the loop idle again for the next step.
            if (!steps.empty() && ::IsWindow(this->m_hWnd)) this->PostMessage(WM_APP + 0x7A1);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

std::wstring TextOfWindow(HWND window)
{
    wchar_t text[256] {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// Runs `act` from the next modal loop that waits (a menu's or a dialog's).
void Soon(std::function<void()> act)
{
    static std::function<void()> pending;
    pending = std::move(act);
    SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(HWND(), id);
        const std::function<void()> now = std::move(pending);
        pending = nullptr;
        if (now) now();
    });
    hl::AdvanceClock(20);
}

// The advanced data service keeping every price as it is.
class KeptPrices : public chartstest::NullAdvanceData {
public:
    std::int32_t PickValidValue(std::int32_t value, std::int32_t) override { return value; }
};

// The chart world first, so that its container and theme are the ones the process's UI
// property manager is made with.
struct KLineIntervalWorldFirst {
    KLineIntervalWorldFirst() { kline_world::World(); }
};

// A history time-sharing dialog that keeps what the chart gave it.
struct HisTrendRecord {
    int made { 0 };
    std::wstring title;
    Veko::STKPTR stock;
    VirDate date;
    int shown { 0 };
};

HisTrendRecord& HisTrends()
{
    static HisTrendRecord record;
    return record;
}

class RecordingHisTrend : public zrgraph::HisTrendDialog {
public:
    void SetTitle(const std::wstring& title) override { HisTrends().title = title; }
    void SetStockDate(const Veko::STKPTR& stock, const VirDate& date) override
    {
        HisTrends().stock = stock;
        HisTrends().date = date;
    }
    INT_PTR DoModal() override
    {
        ++HisTrends().shown;
        return IDOK;
    }
};

zrgraph::HisTrendDialog* MakeRecordingHisTrend(HWND)
{
    ++HisTrends().made;
    return new RecordingHisTrend;
}

class KLineIntervalTest : private platform::headless::HeldClock,
                          private KLineIntervalWorldFirst,
                          public datalibtest::DataLibStage {
protected:
    void SetUp() override
    {
        DataLibStage::SetUp();
        registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
        properties = GetUIPropertyMgr();
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.leftDrag = false;
        properties->settings.doubleClickCross = false;
        properties->settings.timeZone = 8;
        HisTrends() = HisTrendRecord();
    }
    void TearDown() override
    {
        window.reset();
        ClipCursor(nullptr);
        hl::SetUnattended(true);
        properties->settings = saved;
        registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
        DataLibStage::TearDown();
        hl::PumpUntilIdle();
    }

    // A chart of 200 daily bars showing bars 100 to 159, each 5 pixels apart.
    void Open(const Veko::DataKey& key, const std::vector<KLineBar>& bars)
    {
        window = std::make_unique<kline_world::TestWindow>(&host.record);
        window->m_dataKey = key;
        window->m_cycle = key.DataType;
        window->ApplyDefaults();
        window->CreateGdiResources();
        window->m_viewCount = 2;
        window->CreateGraphs();
        window->m_showGuideOnPress = false;
        Load(*window->GetDataLib(), key, bars);
        // The bar list as the series notification builds it.
        window->GetDataLib()->CollectSeriesTimes(Veko::STKPTR(-1, L""));
        window->SetPos(0, 0, 400, 300);
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = static_cast<int>(bars.size());
        window->m_view.m_barSlots = 60;
        window->m_view.m_shownBarCount = 60;
        window->m_view.m_firstBar = 100;
        window->m_hotGraph = 0;
        window->ComputeBarAnchors();
    }
    // The x of the bar with that series index on the screen.
    int XOf(int series) const
    {
        for (const KLineBarAnchor& bar : window->m_view.Anchors())
            if (bar.seriesPos == series) return bar.x;
        ADD_FAILURE() << "bar " << series << " is not on the screen";
        return 0;
    }
    int MainY() const
    {
        const RECT main = window->m_panes[0].rect;
        return (main.top + main.bottom) / 2;
    }
    void Send(UINT message, POINT at)
    {
        const MSG msg = host.Message(message, at, message == WM_MOUSEMOVE && window->m_leftDown ? MK_LBUTTON : 0);
        window->HandleMessage(&msg);
    }
    // A left drag from bar `from` to bar `to` on the main graph, without the release.
    void Mark(int from, int to)
    {
        Send(WM_LBUTTONDOWN, { XOf(from), MainY() });
        Send(WM_MOUSEMOVE, { XOf(to), MainY() });
    }

    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
    Veko::Utility::Handle<KeptPrices> advance { new KeptPrices };
    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    std::unique_ptr<kline_world::TestWindow> window;
    Veko::DataKey days { layerstest::Key(2000, L"rb2705", L"KLine_Day") };
    std::vector<KLineBar> bars { layerstest::Bars(VirDate(2024, 1, 1, 0, 0, 0), 200, 0) };
};

TEST_F(KLineIntervalTest, FindBarAtXTakesTheNearestBarOnTheScreen)
{
    Open(days, bars);
    const auto& anchors = window->m_view.Anchors();
    ASSERT_EQ(anchors.size(), 60u);
    const int x0 = anchors[0].x;
    const int x1 = anchors[1].x;
    const int mid = (x0 + x1) / 2;
    struct Case {
        int x;
        int series;
    };
    const Case cases[] = {
        { x0 - 50, 100 }, { x0, 100 }, { mid, 100 }, { mid + 1, 101 }, { x1, 101 },
        { anchors.back().x, 159 }, { anchors.back().x + 40, 159 },
    };
    for (const Case& c : cases) {
        const KLineBarAnchor* bar = window->FindBarAtX(c.x);
        ASSERT_NE(bar, nullptr) << c.x;
        EXPECT_EQ(bar->seriesPos, c.series) << c.x;
    }
    // Without bars on the screen there is none, and an interval is never wide.
    window->m_view.m_firstBar = -1;
    window->ComputeBarAnchors();
    EXPECT_EQ(window->FindBarAtX(x0), nullptr);
    EXPECT_FALSE(window->IsIntervalWide());
}

TEST_F(KLineIntervalTest, MarkingStartsPastFivePixelsInsideTheHotPane)
{
    Open(days, bars);
    const POINT from { XOf(120), MainY() };
    Send(WM_LBUTTONDOWN, from);
    Send(WM_MOUSEMOVE, { from.x + 5, from.y });
    EXPECT_FALSE(window->m_markingInterval);
    Send(WM_MOUSEMOVE, { from.x + 6, from.y });
    EXPECT_TRUE(window->m_markingInterval);
    EXPECT_EQ(window->m_cursorKind, 15);
    // The cursor stays in the pane below its title, right of the value axis.
    RECT area = window->IntervalMarkingRect();
    EXPECT_EQ(area.top, window->m_panes[0].rect.top + window->m_titleHeight);
    window->RectToScreen(&area);
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_TRUE(EqualRect(&area, &clip));
    // The left button marks: the chart did not move.
    EXPECT_EQ(window->m_view.m_firstBar, 100);
    Send(WM_LBUTTONUP, { from.x + 6, from.y });
    EXPECT_FALSE(window->m_markingInterval);

    // Into the sub-graph the marking does not start.
    const RECT sub = window->m_panes[1].rect;
    Send(WM_LBUTTONDOWN, from);
    Send(WM_MOUSEMOVE, { from.x + 30, (sub.top + sub.bottom) / 2 });
    EXPECT_FALSE(window->m_markingInterval);
    Send(WM_LBUTTONUP, { from.x + 30, (sub.top + sub.bottom) / 2 });
}

TEST_F(KLineIntervalTest, ANarrowIntervalShowsNoMenuAndAWideOneOffersTheZoom)
{
    Open(days, bars);
    // Bars 10 to 13 apart by three: no menu, the marking is dropped.
    Mark(110, 113);
    ASSERT_TRUE(window->m_markingInterval);
    EXPECT_FALSE(window->IsIntervalWide());
    Send(WM_LBUTTONUP, { XOf(113), MainY() });
    EXPECT_FALSE(window->m_markingInterval);
    EXPECT_FALSE(window->m_leftDown);

    // Bars 39 back to 20: the menu offers 区间放大, which shows exactly those 20 bars.
    Mark(139, 120);
    EXPECT_TRUE(window->IsIntervalWide());
    // The first item: the menu is open while its loop waits.
    bool menuShown = false;
    Soon([&menuShown] {
        menuShown = hl::FindWindowByText(nullptr, WC_MENU_POPUP) != HWND();
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_RETURN);
    });
    Send(WM_LBUTTONUP, { XOf(120), MainY() });
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(window->m_view.m_firstBar, 120);
    EXPECT_EQ(window->m_view.m_barSlots, 20);
    EXPECT_EQ(window->m_view.m_shownBarCount, 20);
    EXPECT_TRUE(window->m_view.m_viewMoved);
    EXPECT_FALSE(window->m_markingInterval);
    EXPECT_EQ(window->m_intervalFirst, -1);
    // The bars fill the drawing width.
    EXPECT_GT(window->m_view.m_barWidth, 4);
}

TEST_F(KLineIntervalTest, StatisticsOfTheMarkedBarsShowTheBandWhileTheDialogIsOpen)
{
    Open(days, bars);
    hl::SetUnattended(false);
    Mark(110, 115);
    struct Seen {
        bool dialog { false };
        int first { -1 };
        int last { -1 };
        std::wstring count;
        std::wstring open;
        std::wstring close;
        std::wstring title;
        COLORREF inBand { 0 };
        COLORREF outside { 0 };
        int movedFirst { -1 };
    } seen;
    const int inside = (XOf(112) + XOf(113)) / 2;
    const int beyond = XOf(130);
    const int y = MainY();
    kline_world::TestWindow* chart = window.get();
    Soon([&seen, chart, inside, beyond, y] {
        // The second item, 区间统计; the dialog runs next.
        Soon([&seen, chart, inside, beyond, y] {
            const HWND dialog = hl::FindWindowByText(L"rb2705名 区间统计");
            seen.dialog = dialog != HWND();
            seen.first = chart->m_intervalFirst;
            seen.last = chart->m_intervalLast;
            chart->DrawGraphs(nullptr, 0);
            HDC picture = chart->m_memDC->GetDC();
            seen.inBand = GetPixel(picture, inside, y);
            seen.outside = GetPixel(picture, beyond, y);
            if (!dialog) return;
            wchar_t text[64] {};
            GetDlgItemTextW(dialog, CDlgIntervalCountup::IdCount, text, 64);
            seen.count = text;
            GetDlgItemTextW(dialog, CDlgIntervalCountup::IdOpen, text, 64);
            seen.open = text;
            GetDlgItemTextW(dialog, CDlgIntervalCountup::IdClose, text, 64);
            seen.close = text;
            GetWindowTextW(dialog, text, 64);
            seen.title = text;
            // The start spin's up arrow takes the bar before.
            NMUPDOWN change {};
            change.hdr.hwndFrom = GetDlgItem(dialog, CDlgIntervalCountup::IdStartSpin);
            change.hdr.idFrom = CDlgIntervalCountup::IdStartSpin;
            change.hdr.code = UDN_DELTAPOS;
            change.iDelta = 1;
            SendMessageW(dialog, WM_NOTIFY, CDlgIntervalCountup::IdStartSpin, reinterpret_cast<LPARAM>(&change));
            seen.movedFirst = chart->m_intervalFirst;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_DOWN);
        hl::PressKey(VK_RETURN);
    });
    Send(WM_LBUTTONUP, { XOf(115), MainY() });
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.first, 110);
    EXPECT_EQ(seen.last, 115);
    EXPECT_EQ(seen.count, L"6个");
    // Bar 110 opens at 209, bar 115 closes at 215.
    EXPECT_EQ(seen.open, L"      209");
    EXPECT_EQ(seen.close, L"      215");
    EXPECT_EQ(seen.title, L"rb2705名 区间统计");
    // The band is the fill colour laid at a third over the layer's own colour.
    EXPECT_EQ(seen.outside, RGB(0, 128, 0));
    EXPECT_NE(seen.inBand, seen.outside);
    const COLORREF fill = properties->colors.historyBack;
    EXPECT_NEAR(GetBValue(seen.inBand), GetBValue(fill) * 85 / 255, 1);
    EXPECT_NEAR(GetGValue(seen.inBand), (GetGValue(fill) * 85 + 128 * 170) / 255, 1);
    EXPECT_EQ(seen.movedFirst, 109);
    // Closed, the band is gone.
    EXPECT_EQ(window->m_intervalFirst, -1);
    EXPECT_EQ(window->m_intervalLast, -1);
    EXPECT_FALSE(window->m_markingInterval);
    EXPECT_FALSE(window->m_leftDown);
}

TEST_F(KLineIntervalTest, StatisticsOfTheScreenTakeTheShownBars)
{
    Open(days, bars);
    hl::SetUnattended(false);
    int first = -1;
    int last = -1;
    std::wstring count;
    kline_world::TestWindow* chart = window.get();
    Soon([&first, &last, &count, chart] {
        first = chart->m_intervalFirst;
        last = chart->m_intervalLast;
        if (const HWND dialog = hl::FindWindowByText(L"rb2705名 区间统计")) {
            wchar_t text[32] {};
            GetDlgItemTextW(dialog, CDlgIntervalCountup::IdCount, text, 32);
            count = text;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    // Element message 10034.
    EXPECT_EQ(window->OnMsg(10034, nullptr, 0, 0), 1);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 159);
    EXPECT_EQ(count, L"60个");
    EXPECT_EQ(window->m_intervalFirst, -1);
    // The band set from outside.
    EXPECT_EQ(window->OnMsg(33000, nullptr, 3, 7), 1);
    EXPECT_EQ(window->m_intervalFirst, 3);
    EXPECT_EQ(window->m_intervalLast, 7);
}

// A time service whose current trading day starts at a set minute.
class TradingDayTime : public layerstest::ShiftingTime {
public:
    VirDate dayStart;
    VirDate GetTimeOfMinuteIndex(std::int32_t, const Veko::STKPTR&) override { return dayStart; }
};

TEST_F(KLineIntervalTest, TodayOnlyMinuteViewsHandOverTheTradingDaysBars)
{
    // Two days of five-minute bars: 2024-03-01 from 09:00 and 2024-03-04 from 09:00.
    std::vector<KLineBar> minutes = layerstest::Bars(VirDate(2024, 3, 1, 9, 0, 0), 30, 5);
    const std::vector<KLineBar> monday = layerstest::Bars(VirDate(2024, 3, 4, 9, 0, 0), 20, 5, 200);
    minutes.insert(minutes.end(), monday.begin(), monday.end());
    const Veko::DataKey key = layerstest::Key(2000, L"rb2705", L"KLine_5Min");
    Veko::Utility::Handle<TradingDayTime> trading { new TradingDayTime };
    trading->dayStart = VirDate(2024, 3, 4, 9, 0, 0);
    registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
    registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(trading.get()));
    Open(key, minutes);
    const Veko::KLineBar* first = nullptr;
    int count = 0;
    // All loaded bars outside the today-only view.
    window->IntervalStatisticsBars(first, count);
    EXPECT_EQ(count, 50);
    window->m_todayOnlyMinutes = 1;
    window->IntervalStatisticsBars(first, count);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(count, 20);
    EXPECT_EQ(first->DateTime.Day, 4);
    EXPECT_EQ(first->Close, 200);
    // Without the time service the chart's trading date is the start.
    registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(trading.get()));
    window->m_tradingDate = VirDate(2024, 3, 1, 10, 0, 0);
    window->IntervalStatisticsBars(first, count);
    EXPECT_EQ(count, 38);
    EXPECT_EQ(first->DateTime.Hour, 10);
    // A start after every bar: all of them.
    window->m_tradingDate = VirDate(2024, 3, 9, 0, 0, 0);
    window->IntervalStatisticsBars(first, count);
    EXPECT_EQ(count, 50);
    registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
}

TEST_F(KLineIntervalTest, EnterOnADailyBarOpensItsHistoryTrend)
{
    zrgraph::ChartPartMakers makers = zrgraph::GetChartPartMakers();
    makers.hisTrendDialog = &MakeRecordingHisTrend;
    zrgraph::SetChartPartMakers(makers);
    Open(days, bars);
    const POINT at { XOf(102), MainY() };
    window->SetCursorBarAtX(at.x);
    POINT screen = at;
    ClientToScreen(host.hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    window->m_crossCursor.Show(true);
    EXPECT_EQ(window->OnKeyDown(VK_RETURN, 1, 0), 1);
    ASSERT_EQ(HisTrends().shown, 1);
    // Bar 102 of the days from 2024-01-01 is 2024-04-12, a Friday.
    EXPECT_EQ(HisTrends().title, L"rb2705名(rb2705) 2024年04月12日 星期五");
    EXPECT_EQ(HisTrends().stock, days.Stock);
    EXPECT_EQ(HisTrends().date.Month, 4);
    EXPECT_EQ(HisTrends().date.Day, 12);
    // Outside the main graph, or on another cycle, nothing opens.
    const RECT sub = window->m_panes[1].rect;
    POINT below { at.x, (sub.top + sub.bottom) / 2 };
    ClientToScreen(host.hwnd, &below);
    SetCursorPos(below.x, below.y);
    window->OnKeyDown(VK_RETURN, 1, 0);
    SetCursorPos(screen.x, screen.y);
    window->m_cycle = L"KLine_5Min";
    window->OnKeyDown(VK_RETURN, 1, 0);
    EXPECT_EQ(HisTrends().shown, 1);
}

// The dialog's figures over a known stretch, as the chart hands it over.
class IntervalCountupTest : private KLineIntervalWorldFirst, public datalibtest::DataLibStage {
protected:
    void SetUp() override
    {
        DataLibStage::SetUp();
        registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
        for (KLineBar& bar : stretch) bar.Amount = 1e7;
    }
    void TearDown() override
    {
        registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
        DataLibStage::TearDown();
    }
    static std::vector<std::wstring> Texts(const CDlgIntervalCountup& dialog)
    {
        std::vector<std::wstring> texts;
        for (const int id : { CDlgIntervalCountup::IdStart, CDlgIntervalCountup::IdEnd, CDlgIntervalCountup::IdOpen,
                              CDlgIntervalCountup::IdHigh, CDlgIntervalCountup::IdLow, CDlgIntervalCountup::IdClose,
                              CDlgIntervalCountup::IdVolume, CDlgIntervalCountup::IdAverage,
                              CDlgIntervalCountup::IdAmount, CDlgIntervalCountup::IdTurnover,
                              CDlgIntervalCountup::IdChange, CDlgIntervalCountup::IdAmplitude,
                              CDlgIntervalCountup::IdCount })
            texts.push_back(dialog.TextOf(id));
        return texts;
    }
    void Compute(CDlgIntervalCountup& dialog, int first, int last, int kind, const std::vector<KLineBar>& bars)
    {
        dialog.SetIntervalData(stock, bars.data(), static_cast<int>(bars.size()), first, last, kind,
                               static_cast<float>(bars.size()));
        dialog.ComputeIntervalStatistics(first, last);
        dialog.UpdateIntervalTexts();
    }

    Veko::Utility::Handle<chartstest::NullAdvanceData> advance { new chartstest::NullAdvanceData };
    Veko::STKPTR stock { 2000, L"rb2705" };
    // Opens 99 + i, highs 105 + i, lows 95 + i, closes 100 + i, volumes 10 + i, five minutes apart.
    std::vector<KLineBar> stretch { layerstest::Bars(VirDate(2024, 3, 1, 9, 0, 0), 10, 5) };
};

TEST_F(IntervalCountupTest, FiguresOfAKnownStretch)
{
    CDlgIntervalCountup dialog(nullptr);
    // Bars 2 to 5 of a five-minute series (period code 2).
    Compute(dialog, 2, 5, 2, stretch);
    const std::vector<std::wstring> expected {
        L"2024/03/01 09:10", L"2024/03/01 09:25", L"      101", L"      110", L"       97", L"      105",
        L"54",
        // (12 x 102 + 13 x 103 + 14 x 104 + 15 x 105) / 54
        L"      104", L"4000.00万", L"5.40%", L"4(3.96%)", L"13(13.40%)", L"4个",
    };
    EXPECT_EQ(Texts(dialog), expected);
    EXPECT_EQ(dialog.Title(), L"rb2705名 区间统计");
    EXPECT_FALSE(dialog.IsDayOrLonger());

    // A day cycle over more than 40 bars counts the volume in thousands.
    std::vector<KLineBar> many = layerstest::Bars(VirDate(2024, 1, 1, 0, 0, 0), 50, 0);
    for (KLineBar& bar : many) bar.Volume = 2000;
    many[10].Amount = 3e8;
    CDlgIntervalCountup daily(nullptr);
    Compute(daily, 0, 45, 7, many);
    EXPECT_TRUE(daily.IsDayOrLonger());
    EXPECT_EQ(daily.TextOf(CDlgIntervalCountup::IdStart), L"2024/01/01");
    EXPECT_EQ(daily.TextOf(CDlgIntervalCountup::IdVolume), L"92000");
    EXPECT_EQ(daily.TextOf(CDlgIntervalCountup::IdAmount), L"3.00亿");
    EXPECT_EQ(daily.TextOf(CDlgIntervalCountup::IdCount), L"46个");
}

TEST_F(IntervalCountupTest, ZerosAndMissingServicesLeaveTheirTextsEmpty)
{
    // An open of 0 and a low of 0: no change, no amplitude; no volume: no average.
    std::vector<KLineBar> flat = stretch;
    for (KLineBar& bar : flat) {
        bar.Open = 0;
        bar.Low = 0;
        bar.Volume = 0;
    }
    CDlgIntervalCountup zeros(nullptr);
    Compute(zeros, 1, 4, 2, flat);
    EXPECT_TRUE(zeros.TextOf(CDlgIntervalCountup::IdChange).empty());
    EXPECT_TRUE(zeros.TextOf(CDlgIntervalCountup::IdAmplitude).empty());
    EXPECT_TRUE(zeros.TextOf(CDlgIntervalCountup::IdAverage).empty());
    EXPECT_EQ(zeros.TextOf(CDlgIntervalCountup::IdCount), L"4个");

    // A group of kind 200 shows no average.
    Group(2000, 2, 200);
    const Veko::STKPTR other = Item(2000, L"ag2706", 2);
    CDlgIntervalCountup index(nullptr);
    index.SetIntervalData(other, stretch.data(), 10, 0, 3, 2, 10);
    index.ComputeIntervalStatistics(0, 3);
    index.UpdateIntervalTexts();
    EXPECT_TRUE(index.TextOf(CDlgIntervalCountup::IdAverage).empty());
    EXPECT_EQ(index.TextOf(CDlgIntervalCountup::IdCount), L"4个");

    // A stretch past the copied bars computes nothing.
    CDlgIntervalCountup outside(nullptr);
    Compute(outside, 5, 12, 2, stretch);
    EXPECT_TRUE(outside.TextOf(CDlgIntervalCountup::IdOpen).empty());

    // Without the advanced data service nothing is computed.
    registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
    CDlgIntervalCountup missing(nullptr);
    Compute(missing, 2, 5, 2, stretch);
    EXPECT_TRUE(missing.TextOf(CDlgIntervalCountup::IdOpen).empty());
    registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(advance.get()));
}

TEST_F(IntervalCountupTest, SpinsMoveTheEndsAndKeepTwoBars)
{
    CDlgIntervalCountup dialog(nullptr);
    Compute(dialog, 2, 5, 2, stretch);
    struct Step {
        bool start;
        int delta;
        int first;
        int last;
    };
    const Step steps[] = {
        { true, 1, 1, 5 },  { true, 1, 0, 5 },   { true, 1, 0, 5 },   { true, -1, 1, 5 },
        { true, -1, 2, 5 }, { true, -1, 3, 5 },  { true, -1, 4, 5 },  { true, -1, 4, 5 },
        { false, -1, 4, 6 }, { false, 0, 4, 7 }, { false, -1, 4, 8 }, { false, -1, 4, 9 },
        { false, -1, 4, 9 }, { false, 1, 4, 8 }, { false, 1, 4, 7 },  { false, 1, 4, 6 },
        { false, 1, 4, 5 },  { false, 1, 4, 5 },
    };
    int n = 0;
    for (const Step& s : steps) {
        if (s.start) dialog.MoveStart(s.delta);
        else dialog.MoveEnd(s.delta);
        EXPECT_EQ(dialog.First(), s.first) << "step " << n;
        EXPECT_EQ(dialog.Last(), s.last) << "step " << n;
        ++n;
    }
    EXPECT_EQ(dialog.TextOf(CDlgIntervalCountup::IdCount), L"2个");
}

TEST_F(IntervalCountupTest, TheDialogShowsItsFiguresAndCloses)
{
    hl::SetUnattended(false);
    struct Case {
        int kind;
        bool ranking;
    };
    for (const Case c : { Case { 2, false }, Case { 7, true } }) {
        Stepped<CDlgIntervalCountup> dialog(nullptr);
        dialog.SetIntervalData(stock, stretch.data(), 10, 2, 5, c.kind, 10);
        std::wstring count;
        std::wstring open;
        std::wstring caption;
        bool rankingEnabled = !c.ranking;
        bool amountShown = true;
        dialog.steps.push_back([&](Stepped<CDlgIntervalCountup>& d) {
            count = TextOfWindow(d.GetDlgItem(CDlgIntervalCountup::IdCount)->GetSafeHwnd());
            open = TextOfWindow(d.GetDlgItem(CDlgIntervalCountup::IdOpen)->GetSafeHwnd());
            caption = TextOfWindow(d.GetSafeHwnd());
            rankingEnabled = IsWindowEnabled(d.GetDlgItem(CDlgIntervalCountup::IdRanking)->GetSafeHwnd()) != 0;
            amountShown = IsWindowVisible(d.GetDlgItem(CDlgIntervalCountup::IdAmount)->GetSafeHwnd()) != 0;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.kind;
        EXPECT_EQ(count, L"4个") << c.kind;
        EXPECT_EQ(open, L"      101") << c.kind;
        EXPECT_EQ(caption, L"rb2705名 区间统计") << c.kind;
        EXPECT_EQ(rankingEnabled, c.ranking) << c.kind;
        EXPECT_FALSE(amountShown) << c.kind;
    }
    // One bar handed over: nothing is computed, the texts stay empty.
    Stepped<CDlgIntervalCountup> single(nullptr);
    single.SetIntervalData(stock, stretch.data(), 1, 0, 0, 2, 1);
    std::wstring count = L"?";
    single.steps.push_back([&](Stepped<CDlgIntervalCountup>& d) {
        count = TextOfWindow(d.GetDlgItem(CDlgIntervalCountup::IdCount)->GetSafeHwnd());
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(single.DoModal(), IDCANCEL);
    EXPECT_TRUE(count.empty());
}

}  // namespace kline_interval_test
