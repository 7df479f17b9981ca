#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/kline/KLineMessages.h"
#include "kline_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_crosshair_report_test {

namespace hl = platform::headless;
using kline_world::TestWindow;

CKLineWindowSingleGraph*& ReportingWindow()
{
    static CKLineWindowSingleGraph* window = nullptr;
    return window;
}

// What reached the host as 30113, copied while the send lasts (the record is on the sender's stack).
std::vector<KLineCrosshairLink>& Reports()
{
    static std::vector<KLineCrosshairLink> reports;
    return reports;
}

// The host hands the input to the chart as the element host does and keeps the linkage sends.
LRESULT ReportingHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 30113 && wParam == KLineCrosshairLinkMsg) {
        Reports().push_back(*reinterpret_cast<const KLineCrosshairLink*>(lParam));
        return 0;
    }
    CKLineWindowSingleGraph* window = ReportingWindow();
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
    if (window && (mouse || message == WM_KEYDOWN || message == WM_KEYUP)) {
        MSG msg {};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        if (mouse) {
            msg.pt = { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            ClientToScreen(hwnd, &msg.pt);
        } else {
            GetCursorPos(&msg.pt);
        }
        window->HandleMessage(&msg);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class KLineCrosshairReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        properties = kline_world::World();
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.leftDrag = false;
        properties->settings.doubleClickCross = false;
        properties->settings.crossLinkage = true;
        SetWindowLongPtrW(host.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReportingHostProc));
        window = std::make_unique<TestWindow>(&host.record);
        window->ApplyDefaults();
        window->CreateGraphs();
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = 1000;
        window->SetPos(0, 0, 400, 300);
        window->m_view.m_firstBar = 400;
        window->m_showGuideOnPress = false;
        ReportingWindow() = window.get();
        SetFocus(host.hwnd);
        hl::PumpUntilIdle();
        Reports().clear();
    }
    void TearDown() override
    {
        const POINT s = Screen({ 390, 5 });
        hl::MouseUp(s.x, s.y);
        hl::PumpUntilIdle();
        ReportingWindow() = nullptr;
        ClipCursor(nullptr);
        window.reset();
        properties->settings = saved;
        Reports().clear();
        hl::PumpUntilIdle();
    }
    static POINT Screen(POINT local) { return { local.x + 100, local.y + 100 }; }
    void MoveTo(POINT local)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::PumpUntilIdle();
    }
    void Click(POINT local)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::MouseDown(s.x, s.y);
        hl::MouseUp(s.x, s.y);
        hl::PumpUntilIdle();
    }
    void Key(int key)
    {
        hl::PressKey(key);
        hl::PumpUntilIdle();
    }
    POINT InMain() const
    {
        const RECT r = window->m_plotRect;
        const RECT main = kline_world::Layer(0)->rect;
        return { (r.left + r.right) / 2, (main.top + main.bottom) / 2 };
    }

    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
    std::unique_ptr<TestWindow> window;
};

// A pointer that rested over the place where the chart opens has given it no price yet: the
// chart shows no price label (it showed a framed 0) until the pointer moves over it.
TEST_F(KLineCrosshairReportTest, ThePriceLabelWaitsForThePointerToMoveOverTheChart)
{
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    const POINT at = InMain();
    const POINT s = Screen(at);
    ::SetCursorPos(s.x, s.y);
    window->Render(0);
    EXPECT_TRUE(IsRectEmpty(&window->m_valueAxis.LabelRect())) << "a label before the pointer moved";

    MoveTo({ at.x + 3, at.y });
    window->Render(0);
    EXPECT_FALSE(IsRectEmpty(&window->m_valueAxis.LabelRect())) << "no label under the moved pointer";
}

// Each move of the pointer puts the price label back where it stood before drawing it at the
// new place: a move left no trail of price labels behind until the next repaint.
TEST_F(KLineCrosshairReportTest, APointerMovingOverTheChartLeavesNoTrailOfPriceLabels)
{
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->Render(0);
    hl::PumpUntilIdle();
    // The chart draws on its host's surface.
    const HDC surface = host.record.dc;
    const auto pixels = [&](const RECT& r) {
        std::vector<COLORREF> shown;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) shown.push_back(GetPixel(surface, x, y));
        return shown;
    };
    const RECT all { 0, 0, 400, 300 };
    const std::vector<COLORREF> before = pixels(all);
    // The moves as the host hands them on, without a paint between them: a paint would put
    // the whole picture back.
    const auto move = [&](POINT local) {
        const POINT s = Screen(local);
        ::SetCursorPos(s.x, s.y);
        MSG msg {};
        msg.hwnd = host.hwnd;
        msg.message = WM_MOUSEMOVE;
        msg.lParam = MAKELPARAM(local.x, local.y);
        msg.pt = s;
        window->HandleMessage(&msg);
    };
    const POINT at = InMain();
    move(at);
    const RECT first = window->m_valueAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&first));
    move({ at.x, at.y + 60 });
    const RECT second = window->m_valueAxis.LabelRect();
    ASSERT_FALSE(IsRectEmpty(&second));
    RECT both {};
    ASSERT_FALSE(IntersectRect(&both, &first, &second));
    // Where the first label stood the host shows what it showed before the pointer came.
    const std::vector<COLORREF> after = pixels(all);
    int kept = 0;
    for (int y = first.top; y < first.bottom; ++y)
        for (int x = first.left; x < first.right; ++x) {
            const std::size_t i = std::size_t(y) * 400 + std::size_t(x);
            kept += before[i] != after[i];
        }
    EXPECT_EQ(kept, 0) << "pixels of the first label left on the host";
    int drawn = 0;
    for (int y = second.top; y < second.bottom; ++y)
        for (int x = second.left; x < second.right; ++x)
            drawn += before[std::size_t(y) * 400 + std::size_t(x)] != after[std::size_t(y) * 400 + std::size_t(x)];
    EXPECT_GT(drawn, 0) << "the second label shows";
}

TEST_F(KLineCrosshairReportTest, AClickTogglesTheCrosshairAndReportsEachWay)
{
    const POINT at = InMain();
    Click(at);
    ASSERT_TRUE(window->m_crossCursor.m_shown);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().shown, 1);
    EXPECT_EQ(Reports().back().sender, window->GetElementId());
    EXPECT_NE(Reports().back().price, KLineOutsideMainPrice) << "the pointer is in the main graph";

    Reports().clear();
    Click(at);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().shown, 0);
}

TEST_F(KLineCrosshairReportTest, MovesReportWhileTheCrosshairIsShown)
{
    const POINT at = InMain();
    MoveTo(at);
    EXPECT_TRUE(Reports().empty()) << "no crosshair, no report";

    Click(at);
    ASSERT_TRUE(window->m_crossCursor.m_shown);
    Reports().clear();
    MoveTo({ at.x + 10, at.y });
    MoveTo({ at.x + 20, at.y });
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[1].shown, 1);

    // Over a sub-graph the price is the marker for "outside the main graph".
    const RECT sub = kline_world::Layer(1)->rect;
    Reports().clear();
    MoveTo({ at.x, (sub.top + sub.bottom) / 2 });
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].shown, 1);
    EXPECT_EQ(Reports()[0].price, KLineOutsideMainPrice);

    // With the linkage off nothing is sent.
    properties->settings.crossLinkage = false;
    Reports().clear();
    MoveTo({ at.x + 30, at.y });
    EXPECT_TRUE(Reports().empty());
}

TEST_F(KLineCrosshairReportTest, EscapeHidingTheCrosshairReportsItHidden)
{
    Key(VK_RETURN);
    ASSERT_TRUE(window->m_crossCursor.m_shown);
    Reports().clear();
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].shown, 0);

    // Esc with no crosshair to hide reports nothing.
    Reports().clear();
    Key(VK_ESCAPE);
    EXPECT_TRUE(Reports().empty());
}

// Another chart's record that its crosshair went: the lines and labels go from the host at
// once, drawn over on its DC (the chart's window is not invalidated for a whole paint).
TEST_F(KLineCrosshairReportTest, AHiddenRecordOfAnotherChartHidesTheCrosshairWithoutAWholePaint)
{
    // The query window that follows the crosshair stays away: its hiding would ask for a paint.
    properties->settings.hideQueryWindow = true;
    Click(InMain());
    ASSERT_TRUE(window->m_crossCursor.m_shown);
    ASSERT_FALSE(::GetUpdateRect(host.hwnd, nullptr, FALSE));
    // As after the element host's next paint.
    window->ClearRepaintPending();

    KLineCrosshairLink hidden;
    hidden.sender = window->GetElementId() + 1;
    hidden.shown = 0;
    EXPECT_EQ(window->OnMsg(KLineCrosshairLinkMsg, nullptr, reinterpret_cast<WPARAM>(&hidden), 0), 1);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    EXPECT_EQ(window->m_timeAxis.fixedPoint.x, -1);
    EXPECT_EQ(window->m_valueAxis.fixedPoint.x, -1);
    EXPECT_FALSE(window->IsRepaintPending()) << "no paint of the whole chart is asked for";
    EXPECT_FALSE(::GetUpdateRect(host.hwnd, nullptr, FALSE));

    // The chart's own record changes nothing.
    Click(InMain());
    ASSERT_TRUE(window->m_crossCursor.m_shown);
    hidden.sender = window->GetElementId();
    window->OnMsg(KLineCrosshairLinkMsg, nullptr, reinterpret_cast<WPARAM>(&hidden), 0);
    EXPECT_TRUE(window->m_crossCursor.m_shown);
}

}  // namespace kline_crosshair_report_test
