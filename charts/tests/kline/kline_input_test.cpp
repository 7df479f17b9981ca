#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>

#include "RecordingServices.h"
#include "charts/common/MemDC.h"
#include "charts/tradelines/DrawOrderImp.h"
#include "kline_world.h"
#include "platform/clock.h"
#include "platform/windlg.h"
#include "sdk/component/DrawOrderI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_input_test {

namespace hl = platform::headless;
using kline_world::TestWindow;

// The host window hands its input to the chart the way the element host does.
CKLineWindowSingleGraph*& RoutedWindow()
{
    static CKLineWindowSingleGraph* window = nullptr;
    return window;
}

LRESULT RouteToChart(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CKLineWindowSingleGraph* window = RoutedWindow();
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

// Time stands still from before the host window is made: the agent's 25 ms repaint tick and
// the window's timers would otherwise paint the host between a test's steps whenever the
// machine is slow.
class KLineInputTest : private hl::HeldClock, public ::testing::Test {
protected:
    void SetUp() override
    {
        properties = kline_world::World();
        saved = properties->settings;
        properties->settings.autoHideSubGraphs = false;
        properties->settings.viewRatios.clear();
        properties->settings.leftDrag = true;
        properties->settings.doubleClickCross = false;
        SetWindowLongPtrW(host.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RouteToChart));
        window = std::make_unique<TestWindow>(&host.record);
        window->ApplyDefaults();
        window->CreateGraphs();
        window->m_view.m_barWidth = 4;
        window->m_view.m_barGap = 1;
        window->m_view.m_totalBars = 1000;
        window->SetPos(0, 0, 400, 300);
        window->m_view.m_firstBar = 400;
        window->m_showGuideOnPress = false;
        RoutedWindow() = window.get();
        SetFocus(host.hwnd);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        const POINT s = Screen({ 390, 5 });
        hl::MouseUp(s.x, s.y);
        hl::MouseUp(s.x, s.y, 1);
        hl::PumpUntilIdle();
        RoutedWindow() = nullptr;
        ClipCursor(nullptr);
        window.reset();
        properties->settings = saved;
        hl::PumpUntilIdle();
    }
    // A point of the chart on the screen.
    static POINT Screen(POINT local) { return { local.x + 100, local.y + 100 }; }
    void Press(POINT local, int button = 0)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::MouseDown(s.x, s.y, button);
        hl::PumpUntilIdle();
    }
    void MoveTo(POINT local)
    {
        const POINT s = Screen(local);
        hl::MouseMove(s.x, s.y);
        hl::PumpUntilIdle();
    }
    void Release(POINT local, int button = 0)
    {
        const POINT s = Screen(local);
        hl::MouseUp(s.x, s.y, button);
        hl::PumpUntilIdle();
    }
    void Key(int key)
    {
        hl::PressKey(key);
        hl::PumpUntilIdle();
    }

    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    chartstest::HostWindow host { 100, 100 };
    kline_world::PartsScope parts;
    std::unique_ptr<TestWindow> window;
};

TEST_F(KLineInputTest, DragMovesByWholeBarsAndKeepsTheRest)
{
    // A pitch of 5 pixels: 4 pixels move nothing, 12 move two bars and keep 2 for the next.
    const POINT from { 200, 60 };
    Press(from);
    EXPECT_TRUE(window->m_leftDown);
    MoveTo({ 204, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
    MoveTo({ 212, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    EXPECT_EQ(window->m_pressPoint.x, 210);
    MoveTo({ 215, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 397);
    // Back to the left shows newer bars.
    MoveTo({ 200, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
    Release({ 200, 60 });
    EXPECT_FALSE(window->m_leftDown);
    EXPECT_EQ(window->m_dragging, 0);
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 400);
}

TEST_F(KLineInputTest, RightDragWhenTheRightButtonDragsSwallowsTheRelease)
{
    properties->settings.leftDrag = false;
    Press({ 200, 60 }, 1);
    MoveTo({ 190, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 402);
    EXPECT_EQ(window->m_suppressRightUp, 1);
    Release({ 190, 60 }, 1);
    EXPECT_EQ(window->m_suppressRightUp, 0);
    EXPECT_FALSE(window->m_rightDown);
    // With the left button marking, a left drag moves nothing.
    Press({ 200, 60 });
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 402);
}

TEST_F(KLineInputTest, DividerIsTakenWithinTwoPixels)
{
    const int top = window->m_panes[1].rect.top;
    struct Case {
        int offset;
        int divider;
    };
    for (const Case c : { Case { 2, 1 }, Case { -2, 1 }, Case { 3, -1 }, Case { -3, -1 } }) {
        window->m_dragDivider = -1;
        Press({ 200, top + c.offset });
        EXPECT_EQ(window->m_dragDivider, c.divider) << c.offset;
        if (c.divider > 0) {
            EXPECT_EQ(window->m_cursorKind, 5);
            RECT clip {};
            GetClipCursor(&clip);
            EXPECT_GT(clip.bottom - clip.top, 0);
        }
        window->m_dragDivider = -1;
        Release({ 200, top + c.offset });
    }
    // Dragged and released 10 pixels lower, the divider moves there (a click in the main
    // graph above showed the crosshair, whose release would only hide it).
    window->m_crossCursor.Show(false);
    Press({ 200, top + 1 });
    ASSERT_EQ(window->m_dragDivider, 1);
    // The cursor stays two title rows inside the two panes.
    MoveTo({ 200, window->m_panes[1].rect.bottom + 30 });
    EXPECT_EQ(window->m_mousePoint.y, window->m_panes[1].rect.bottom - 2 * window->m_titleHeight - 1);
    MoveTo({ 200, top + 11 });
    Release({ 200, top + 11 });
    EXPECT_EQ(window->m_dragDivider, -1);
    EXPECT_EQ(window->m_panes[1].rect.top, top + 11);
}

TEST_F(KLineInputTest, SubGraphButtonsStopAtTheLimits)
{
    window->ComputeViewButtons();
    const RECT add = window->m_addViewRect;
    const RECT remove = window->m_removeViewRect;
    ASSERT_GT(add.right - add.left, 0);
    ASSERT_GT(remove.right - remove.left, 0);
    const POINT addAt { (add.left + add.right) / 2, (add.top + add.bottom) / 2 };
    const POINT removeAt { (remove.left + remove.right) / 2, (remove.top + remove.bottom) / 2 };
    Press(addAt);
    Release(addAt);
    EXPECT_EQ(window->m_viewCount, 4);
    window->SetViewCount(6, 0);
    Press(addAt);
    Release(addAt);
    EXPECT_EQ(window->m_viewCount, 6);
    window->SetViewCount(1, 0);
    Press(removeAt);
    Release(removeAt);
    EXPECT_EQ(window->m_viewCount, 1);
    window->SetViewCount(2, 0);
    Press(removeAt);
    Release(removeAt);
    EXPECT_EQ(window->m_viewCount, 1);
}

TEST_F(KLineInputTest, FirstPressShowsTheGuideOnce)
{
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructs { new frametest::RecordingInstructSvc };
    kline_world::Stage()->stage.registry->RegisterAPI(instructs);
    window->m_showGuideOnPress = true;
    properties->settings.leftDrag = false;
    Press({ 200, 60 });
    Release({ 200, 60 });
    Press({ 210, 60 });
    Release({ 210, 60 });
    const auto guides = instructs->Named(L"ShowUserGuid");
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0].params.at(L"Name"), L"KLineHelp");
    EXPECT_EQ(guides[0].params.at(L"Type"), L"NoAnchor");
    kline_world::Stage()->stage.registry->UnregisterAPI(instructs);
}

TEST_F(KLineInputTest, DoubleClickOnASubGraphEnlargesAndTheNextRestores)
{
    ASSERT_GE(window->m_panes.size(), 3u);
    const RECT second = window->m_panes[2].rect;
    const int mainBottom = window->m_panes[0].rect.bottom;
    const POINT at { 200, (second.top + second.bottom) / 2 };
    // The host's class takes no double clicks: the message comes as the element host gives it.
    const MSG dbl = host.Message(WM_LBUTTONDBLCLK, at);
    window->HandleMessage(&dbl);
    EXPECT_TRUE(KLineSubGraphMaximised());
    EXPECT_EQ(window->m_panes[2].rect.top, mainBottom);
    EXPECT_EQ(window->m_panes[1].rect.bottom - window->m_panes[1].rect.top, 0);
    // Another K-line window's sub-graph restores, as the flag is shared.
    TestWindow other(&host.record);
    other.ApplyDefaults();
    other.CreateGraphs();
    other.SetPos(0, 0, 400, 300);
    RoutedWindow() = &other;
    const MSG onOther = host.Message(WM_LBUTTONDBLCLK, { 200, (other.m_panes[1].rect.top + other.m_panes[1].rect.bottom) / 2 });
    other.HandleMessage(&onOther);
    EXPECT_FALSE(KLineSubGraphMaximised());
    EXPECT_GT(other.m_panes[1].rect.bottom - other.m_panes[1].rect.top, 0);
    RoutedWindow() = window.get();
}

TEST_F(KLineInputTest, KeysZoomStepAndEscape)
{
    const int slots = window->m_view.m_barSlots;
    Key(VK_UP);
    EXPECT_LT(window->m_view.m_barSlots, slots);
    Key(VK_DOWN);
    EXPECT_EQ(window->m_view.m_barSlots, slots);
    // Esc with nothing to do answers 0 and frees the cursor.
    const RECT box { 0, 0, 10, 10 };
    ClipCursor(&box);
    EXPECT_EQ(window->OnKeyDown(VK_ESCAPE, 1, 0), 0);
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 10);
    // Enter shows the crosshair, Esc hides it again.
    Key(VK_RETURN);
    EXPECT_TRUE(window->m_crossCursor.m_shown);
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    EXPECT_EQ(window->OnKeyDown('Q', 1, 0), 0);
}

TEST_F(KLineInputTest, ManyKeysAndZoomsPastTheLimitsStayInside)
{
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_UP, 1, 0);
    EXPECT_GE(window->m_view.m_barSlots, 4);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_GT(window->m_view.m_barSlots, 4);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_LEFT, 1, 0);
    for (int i = 0; i < 1000; ++i) window->OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_GE(window->m_view.m_firstBar, 0);
    EXPECT_LE(window->m_view.m_firstBar, window->m_view.m_totalBars);
    // Without bars neither a drag nor a double click does anything harmful.
    window->m_view.m_totalBars = 0;
    Press({ 200, 60 });
    MoveTo({ 260, 60 });
    Release({ 260, 60 });
    window->OnLButtonDblClk(0, { 200, 60 });
    SUCCEED();
}

TEST_F(KLineInputTest, DragModeLetsTheLeftButtonDragTheMainGraph)
{
    properties->settings.leftDrag = false;
    window->ToggleDragMode();
    ASSERT_TRUE(KLineWindowMouseDragMode());
    Press({ 200, 60 });
    EXPECT_EQ(window->m_cursorKind, 8);
    MoveTo({ 210, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    Release({ 210, 60 });
    window->ToggleDragMode();
    EXPECT_FALSE(KLineWindowMouseDragMode());
    // Off again, the left button marks and moves nothing.
    Press({ 200, 60 });
    MoveTo({ 230, 60 });
    EXPECT_EQ(window->m_view.m_firstBar, 398);
    Release({ 230, 60 });
}

TEST_F(KLineInputTest, AxisLabelsFollowThePointerInsideThePlot)
{
    MoveTo({ 200, 60 });
    EXPECT_TRUE(window->m_valueAxis.enabled);
    EXPECT_TRUE(window->m_timeAxis.enabled);
    // Dragging, the time label goes.
    Press({ 200, 60 });
    MoveTo({ 212, 60 });
    EXPECT_FALSE(window->m_timeAxis.enabled);
    EXPECT_TRUE(window->m_valueAxis.enabled);
    Release({ 212, 60 });
    // Over the time axis, outside the plot, neither shows.
    MoveTo({ 200, window->m_timeAxisRect.top + 2 });
    EXPECT_FALSE(window->m_valueAxis.enabled);
    EXPECT_FALSE(window->m_timeAxis.enabled);
}

TEST_F(KLineInputTest, AMoveCopiesTheCountdownBoxOntoTheHost)
{
    window->SetDrawn(true);
    window->m_showCountdown = true;
    const RECT box { 300, 200, 380, 220 };
    window->m_countdownRect = box;
    const auto fill = [&box](HDC dc, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    };
    fill(window->m_memDC->GetDC(), RGB(200, 0, 0));
    fill(host.record.dc, RGB(0, 0, 200));
    MoveTo({ 200, 60 });
    EXPECT_EQ(GetPixel(host.record.dc, box.left + 1, box.top + 1), RGB(200, 0, 0));
    // Hidden, the box is left alone.
    window->m_showCountdown = false;
    fill(host.record.dc, RGB(0, 0, 200));
    MoveTo({ 210, 60 });
    EXPECT_EQ(GetPixel(host.record.dc, box.left + 1, box.top + 1), RGB(0, 0, 200));
}

TEST_F(KLineInputTest, DoubleClickActionsFollowTheWindowKind)
{
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructs { new frametest::RecordingInstructSvc };
    kline_world::Stage()->stage.registry->RegisterAPI(instructs);
    const auto doubleClick = [this](POINT at) {
        const MSG dbl = host.Message(WM_LBUTTONDBLCLK, at);
        window->HandleMessage(&dbl);
    };
    // The value-axis column switches to the time-sharing chart.
    window->UpdateValueAxisColumn(HDC());
    const RECT column = window->m_valueAxisColumn;
    ASSERT_GT(column.right - column.left, 0);
    doubleClick({ (column.left + column.right) / 2, 60 });
    EXPECT_EQ(instructs->Named(L"CycleKLineTrend").size(), 1u);
    // In the plot: a multi window's member shows itself as a full K-line window, a full one
    // goes back.
    window->m_hotGraph = 0;
    window->m_dblClickOp = 2;
    doubleClick({ 200, 60 });
    const auto changes = instructs->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params.at(L"NewType"), L"VekoKLine");
    EXPECT_EQ(changes[0].params.at(L"DBOP"), L"DBOP_ESC");
    EXPECT_EQ(changes[0].params.count(L"ShowQList"), 0u);
    // Element message 1528 does the same without the plot test.
    EXPECT_EQ(window->OnMsg(1528, nullptr, 0, 0), 1);
    EXPECT_EQ(instructs->Named(L"ChangeCurCW").size(), 2u);
    window->m_dblClickOp = 1;
    doubleClick({ 200, 60 });
    EXPECT_EQ(instructs->Named(L"UndoCW").size(), 1u);
    EXPECT_EQ(instructs->Named(L"CycleKLineTrend").size(), 1u);
    kline_world::Stage()->stage.registry->UnregisterAPI(instructs);
}

// A layer whose answers a test scripts, recording the events it is offered.
class ScriptedLayer : public chartstest::FakeGraphLayer {
public:
    using FakeGraphLayer::FakeGraphLayer;
    int OnLButtonDown(UINT, POINT point) override { return Note("down", point, press); }
    int OnLButtonUp(UINT, POINT point) override { return Note("up", point, release); }
    int OnRButtonDown(UINT, POINT point) override { return Note("rdown", point, 0); }
    int OnRButtonUp(UINT, POINT point) override { return Note("rup", point, 0); }
    int OnLButtonDblClk(UINT, POINT point) override { return Note("dbl", point, dbl); }
    int OnMouseMove(UINT, POINT point) override { return Note("move", point, move); }
    int OnKeyDown(UINT key, UINT, UINT) override
    {
        keys.push_back(key);
        return keyAnswer;
    }
    int OnKeyUp(UINT, UINT, UINT) override { return keyUpAnswer; }
    bool HitTest(POINT, ChartSelection& selection) override
    {
        selection = hit;
        return hit.IsSet();
    }
    int GetSelectionDrawKind(const ChartSelection&) override { return drawKind; }
    // Five pixels of margin above and below the values.
    RECT GetValueRect() override
    {
        RECT r = GetDrawRect();
        r.top += 5;
        r.bottom -= 5;
        return r;
    }
    int Note(const char* what, POINT point, int answer)
    {
        events.push_back(what);
        last = point;
        return answer;
    }

    int press { 0 };
    int release { 0 };
    int dbl { 0 };
    int move { 0 };
    int keyAnswer { 0 };
    int keyUpAnswer { 0 };
    ChartSelection hit;
    int drawKind { -1 };
    std::vector<std::string> events;
    std::vector<UINT> keys;
    POINT last {};
};

KLineGraphLayerI* MakeScriptedLayer(CKLineWindowBaseGraph* window, int graph)
{
    auto* layer = new ScriptedLayer(window, graph);
    chartstest::FakeGraphLayers().push_back(layer);
    return layer;
}

// The draw-line order service as the chart sees it: its answers set by the test, its calls kept.
class RecordingDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    RecordingDrawOrder() : ServiceInterface(L"Veko.VekoTools.DrawOrder", 1) {}
    void AttachWindow(HWND window, int id) override
    {
        attached = window;
        attachedId = id;
    }
    int SetPoint(int, const POINT*) override { return enabled ? 1 : 0; }
    int FinishDrawOrder(int, const void*) override
    {
        ++finishes;
        return finishAnswer;
    }
    int SetPendingPoint(int, const POINT*) override { return enabled ? 1 : 0; }
    void SetParam(int, const Json::Value& params) override { this->params.push_back(params); }
    void DrawLabel(HWND window, int id, HDC dc, const RECT* drawRect, const RECT* screenRect) override
    {
        labelWindow = window;
        labelDC = dc;
        labelId = id;
        labelRect = *drawRect;
        if (screenRect) labelScreen = *screenRect;
        ++labels;
    }
    bool IsActive() override { return active; }
    bool IsEraserActive() override { return pending; }
    void Reserved8() override {}
    void Reserved9() override {}

    bool enabled { false };
    bool pending { false };
    bool active { false };
    int finishAnswer { 0 };
    int finishes { 0 };
    HWND attached {};
    int attachedId { -1 };
    HWND labelWindow {};
    HDC labelDC {};
    int labelId { -1 };
    int labels { 0 };
    RECT labelRect {};
    RECT labelScreen {};
    std::vector<Json::Value> params;
};

// The instruction service keeping the JSON calls too.
class JsonRecordingInstructs : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        json.push_back({ name, params });
    }
    std::vector<std::pair<std::wstring, Json::Value>> json;
};

// The window over scripted layers.
class KLineLayerInputTest : public KLineInputTest {
protected:
    void SetUp() override
    {
        zrgraph::ChartPartMakers makers = zrgraph::GetChartPartMakers();
        makers.klineGraphLayer = &MakeScriptedLayer;
        zrgraph::SetChartPartMakers(makers);
        KLineInputTest::SetUp();
    }
    ScriptedLayer* Scripted(std::size_t i)
    {
        return i < window->m_graphs.size() ? static_cast<ScriptedLayer*>(window->m_graphs[i]) : nullptr;
    }
    static RECT ClipNow()
    {
        RECT clip {};
        GetClipCursor(&clip);
        return clip;
    }
};

TEST_F(KLineLayerInputTest, ALayerKeepingThePressConfinesTheCursorAndTheChartLeavesIt)
{
    ScriptedLayer* main = Scripted(0);
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* name;
        int press;
        bool confined;
    };
    // Bit 31: a drawing goes on; low bits: the layer repainted; 0: the press is the chart's.
    const Case cases[] = { { "drawing", static_cast<int>(0x80000000u), true },
                           { "repaint", 1, false },
                           { "none", 0, false } };
    for (const Case& c : cases) {
        ClipCursor(nullptr);
        main->press = c.press;
        main->events.clear();
        Press({ 200, 60 });
        ASSERT_FALSE(main->events.empty()) << c.name;
        EXPECT_EQ(main->events.back(), "down") << c.name;
        EXPECT_EQ(main->last.x, 200) << c.name;
        EXPECT_EQ(main->last.y, 60) << c.name;
        EXPECT_EQ(window->m_leftDown, c.press == 0) << c.name;
        if (c.confined) {
            RECT expected = main->GetValueRect();
            window->RectToScreen(&expected);
            const RECT clip = ClipNow();
            EXPECT_TRUE(EqualRect(&expected, &clip)) << c.name;
        }
        // Only a press the chart kept drags it.
        MoveTo({ 215, 60 });
        EXPECT_EQ(window->m_view.m_firstBar, c.press == 0 ? 397 : 400) << c.name;
        Release({ 215, 60 });
        window->m_view.m_firstBar = 400;
        window->m_crossCursor.Show(false);
    }
    // A release the layer keeps leaves the cursor confined.
    main->press = static_cast<int>(0x80000000u);
    main->release = static_cast<int>(0x80000000u);
    Press({ 200, 60 });
    const RECT held = ClipNow();
    Release({ 200, 60 });
    const RECT kept = ClipNow();
    EXPECT_TRUE(EqualRect(&held, &kept));
    main->release = 0;
    Press({ 200, 60 });
    Release({ 200, 60 });
    const RECT freed = ClipNow();
    EXPECT_FALSE(EqualRect(&held, &freed));
}

TEST_F(KLineLayerInputTest, HoverStateOfTheLayerChoosesTheCursorKind)
{
    ScriptedLayer* main = Scripted(0);
    ScriptedLayer* sub = Scripted(1);
    ASSERT_NE(sub, nullptr);
    main->move = 0x10000;
    MoveTo({ 200, 60 });
    EXPECT_EQ(window->m_cursorKind, 0);
    EXPECT_EQ(main->events.back(), "move");
    main->move = 0;
    MoveTo({ 201, 60 });
    EXPECT_EQ(window->m_cursorKind, 15);
    // Only the layer under the pointer is asked.
    EXPECT_TRUE(sub->events.empty());
    const RECT subRect = window->m_panes[1].rect;
    MoveTo({ 200, (subRect.top + subRect.bottom) / 2 });
    EXPECT_EQ(sub->events.back(), "move");
}

TEST_F(KLineLayerInputTest, KeysGoToTheLayersFirst)
{
    ScriptedLayer* main = Scripted(0);
    ScriptedLayer* sub = Scripted(1);
    const int slots = window->m_view.m_barSlots;
    main->keyAnswer = 0x10000;
    EXPECT_EQ(window->OnKeyDown(VK_UP, 1, 0), 1);
    EXPECT_EQ(window->m_view.m_barSlots, slots);
    // Every layer is offered an ordinary key.
    EXPECT_EQ(sub->keys.back(), static_cast<UINT>(VK_UP));
    main->keyAnswer = 0;
    EXPECT_EQ(window->OnKeyDown(VK_UP, 1, 0), 1);
    EXPECT_LT(window->m_view.m_barSlots, slots);
    // Home and End only to the hot graph (the main one after a press there).
    window->m_hotGraph = 0;
    const std::size_t subKeys = sub->keys.size();
    EXPECT_EQ(window->OnKeyDown(VK_HOME, 1, 0), 1);
    EXPECT_EQ(main->keys.back(), static_cast<UINT>(VK_HOME));
    EXPECT_EQ(sub->keys.size(), subKeys);
    // A release a layer used answers 1.
    EXPECT_EQ(window->OnKeyUp('A', 1, 0), 0);
    sub->keyUpAnswer = static_cast<int>(0x80000000u);
    EXPECT_EQ(window->OnKeyUp('A', 1, 0), 1);
}

TEST_F(KLineLayerInputTest, APressOnAnotherLineSelectsItAndHoldsTheCrosshair)
{
    ScriptedLayer* main = Scripted(0);
    main->hit.key = Veko::STKPTR(2000, L"rb2705");
    main->hit.graphIndex = 0;
    main->hit.name = L"MA";
    main->hit.text = L"MA5";
    main->hit.outputLine = 0;
    Press({ 200, 60 });
    EXPECT_EQ(window->m_selection.text, L"MA5");
    EXPECT_EQ(window->m_selectionGraph, 0);
    EXPECT_FALSE(window->m_crossCursor.m_enabled);
    Release({ 200, 60 });
    // The same line again: the crosshair follows the mouse again.
    Press({ 200, 60 });
    EXPECT_TRUE(window->m_crossCursor.m_enabled);
    Release({ 200, 60 });
    // That click toggled the crosshair (the line has no output); shown, the next press only
    // drops the selection.
    EXPECT_TRUE(window->m_crossCursor.m_shown);
    Press({ 200, 60 });
    EXPECT_TRUE(window->m_selection.text.empty());
    window->m_crossCursor.Show(false);
    Release({ 200, 60 });
    window->m_crossCursor.Show(false);
    // A line of draw kind 3 leaves the crosshair following the mouse.
    main->hit.text = L"MA10";
    main->drawKind = 3;
    Press({ 200, 60 });
    EXPECT_EQ(window->m_selection.text, L"MA10");
    EXPECT_TRUE(window->m_crossCursor.m_enabled);
    Release({ 200, 60 });
    // Delete removes the selected indicator, the layers not using the key.
    EXPECT_EQ(window->OnKeyDown(VK_DELETE, 1, 0), 1);
}

TEST_F(KLineLayerInputTest, DoubleClickTitleButtonsOfTheMainLayerStopThere)
{
    ScriptedLayer* main = Scripted(0);
    properties->settings.doubleClickCross = true;
    main->dbl = 65537;
    // The first click of the double click made the main graph the hot one.
    window->m_hotGraph = 0;
    const MSG dbl = host.Message(WM_LBUTTONDBLCLK, { 200, 60 });
    window->HandleMessage(&dbl);
    EXPECT_FALSE(window->m_crossCursor.m_shown);
    main->dbl = 0;
    window->HandleMessage(&dbl);
    EXPECT_TRUE(window->m_crossCursor.m_shown);
}

TEST_F(KLineLayerInputTest, PressPostsTheInstrumentAndTheDrawLineOrderTakesItsTurn)
{
    window->m_dataKey.Stock = Veko::STKPTR(2000, L"rb2705");
    const std::size_t before = kline_world::Stage()->Posts(10000870).size();
    Press({ 200, 60 });
    Release({ 200, 60 });
    const auto posts = kline_world::Stage()->Posts(10000870);
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(posts.back()[L"Stock"].asString(), L"(2000,rb2705)");
    window->m_crossCursor.Show(false);

    Veko::Utility::Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    Veko::Utility::Handle<JsonRecordingInstructs> instructs { new JsonRecordingInstructs };
    auto& registry = kline_world::Stage()->stage.registry;
    registry->RegisterAPI(order);
    registry->RegisterAPI(instructs);

    // A pending order swallows the press; its release ends it.
    order->pending = true;
    Press({ 200, 60 });
    EXPECT_FALSE(window->m_leftDown);
    Release({ 200, 60 });
    ASSERT_FALSE(order->params.empty());
    EXPECT_FALSE(order->params.back()[L"Eraser"].asBool());
    ASSERT_EQ(instructs->json.size(), 1u);
    EXPECT_EQ(instructs->json[0].first, L"EndDrawLineOrder");
    EXPECT_FALSE(instructs->json[0].second.isMember(L"Abort"));
    // Esc while it is pending aborts it.
    EXPECT_EQ(window->OnKeyDown(VK_ESCAPE, 1, 0), 1);
    ASSERT_EQ(instructs->json.size(), 2u);
    EXPECT_TRUE(instructs->json[1].second[L"Abort"].asBool());
    order->pending = false;

    // An enabled order takes the point in the main graph and draws its label there.
    order->enabled = true;
    Press({ 200, 60 });
    EXPECT_FALSE(window->m_leftDown);
    EXPECT_EQ(order->labelId, window->GetElementId());
    const RECT mainDraw = window->m_graphs[0]->GetDrawRect();
    EXPECT_TRUE(EqualRect(&order->labelRect, &mainDraw));
    // Hovering there, the service follows the pointer with the chart's cursor price.
    MoveTo({ 210, 60 });
    EXPECT_EQ(order->attached, host.hwnd);
    EXPECT_EQ(window->m_cursorKind, 11);
    const Json::Value& hover = order->params.back();
    EXPECT_EQ(hover[L"STK"][L"VKCode"].asString(), L"rb2705");
    EXPECT_TRUE(hover.isMember(L"ConditionPrice"));
    EXPECT_TRUE(hover.isMember(L"ShowPrice"));
    // The release places the order: the crosshair stays as it was.
    order->finishAnswer = 1;
    Release({ 210, 60 });
    EXPECT_EQ(order->finishes, 1);
    EXPECT_FALSE(window->m_crossCursor.m_shown);

    registry->UnregisterAPI(order);
    registry->UnregisterAPI(instructs);
}

// Every paint hands the service the window's picture and the main graph's area, on the chart
// and on the screen: an armed order's label follows the pointer only through the paints that
// the pointer's moves ask for.
TEST_F(KLineLayerInputTest, APaintLetsTheDrawLineOrderDrawItsLabelOverTheMainGraph)
{
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Veko::Utility::Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    auto& registry = kline_world::Stage()->stage.registry;
    window->Render(0);
    EXPECT_EQ(order->labels, 0);
    registry->RegisterAPI(order);

    window->Render(0);
    ASSERT_EQ(order->labels, 1);
    EXPECT_EQ(order->labelWindow, host.hwnd);
    EXPECT_EQ(order->labelId, window->GetElementId());
    EXPECT_EQ(order->labelDC, window->m_overlayDC->GetDC());
    const RECT mainDraw = window->m_graphs[0]->GetDrawRect();
    EXPECT_TRUE(EqualRect(&order->labelRect, &mainDraw));
    RECT onScreen = mainDraw;
    OffsetRect(&onScreen, Screen({ 0, 0 }).x, Screen({ 0, 0 }).y);
    EXPECT_TRUE(EqualRect(&order->labelScreen, &onScreen));

    // Without item data the chart paints its ground only.
    window->m_itemData.reset();
    window->Render(0);
    EXPECT_EQ(order->labels, 1);
    registry->UnregisterAPI(order);
}

// An armed direct order over a cursor between two ticks: its label names the price on the
// contract's tick at the chart's decimals, and the order goes at exactly that price.
TEST_F(KLineLayerInputTest, TheArmedOrdersLabelNamesThePriceTheOrderGoesAt)
{
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    window->m_dataKey.Stock = Veko::STKPTR(2000, L"rb2705");
    ScriptedLayer* main = Scripted(0);
    ASSERT_NE(main, nullptr);
    main->hasRange = true;
    main->minValue = 3300;
    main->maxValue = 3500;
    Veko::Utility::Handle<DrawOrderImp> order { new DrawOrderImp };
    Veko::Utility::Handle<JsonRecordingInstructs> instructs { new JsonRecordingInstructs };
    auto& registry = kline_world::Stage()->stage.registry;
    registry->RegisterAPI(order);
    registry->RegisterAPI(instructs);

    const struct {
        double tick;
        int decimals;
    } cases[] = { { 1, 0 }, { 0.2, 1 }, { 5, 0 }, { 0.01, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        const double tick = c.tick;
        window->m_priceTickOf = [tick](const Veko::STKPTR&) { return tick; };
        window->m_priceDecimals = c.decimals;
        instructs->json.clear();
        Json::Value arm(Json::objectValue);
        arm[L"Enable"] = true;
        arm[L"Side"] = 0;
        arm[L"Amount"] = 1;
        arm[L"Condition"] = false;
        order->SetParam(0, arm);
        // A row whose price lies well between two ticks.
        const RECT draw = main->GetDrawRect();
        POINT at { 200, -1 };
        double raw = 0;
        for (int y = draw.top + 10; y < draw.bottom - 10 && at.y < 0; ++y) {
            const double steps = window->PriceAtPoint(POINT { 200, y }, raw) ? raw / tick : 0;
            const double part = steps - std::floor(steps);
            if (part > 0.2 && part < 0.8 && std::fabs(part - 0.5) > 0.05) at.y = y;
        }
        ASSERT_GE(at.y, 0) << "no row between ticks";
        ASSERT_TRUE(window->PriceAtPoint(at, raw));
        wchar_t text[64];
        std::swprintf(text, 64, L"%.*f", c.decimals, std::round(raw / tick) * tick);
        // A move to a point of its own (the same point again is no move).
        MoveTo({ 150, at.y });
        MoveTo(at);
        EXPECT_EQ(order->LabelText(), L"以价格 " + std::wstring(text) + L" 买 1手") << raw;

        platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
        Press(at);
        Release(at);
        platform::ClearDialogAnswers();
        ASSERT_EQ(instructs->json.size(), 1u);
        EXPECT_EQ(instructs->json[0].first, L"EndDrawLineOrder");
        EXPECT_EQ(instructs->json[0].second[L"Price"].asDouble(), std::wcstod(text, nullptr)) << raw;
        EXPECT_FALSE(order->IsActive());
    }
    registry->UnregisterAPI(order);
    registry->UnregisterAPI(instructs);
}

// The price box at the value axis follows the pointer, but not while a draw-line order is
// armed: the order's own label names the price there.
TEST_F(KLineLayerInputTest, AnArmedOrderHidesThePriceBoxAtTheValueAxis)
{
    window->m_itemData = std::make_shared<Veko::BaseItemData>();
    Veko::Utility::Handle<RecordingDrawOrder> order { new RecordingDrawOrder };
    auto& registry = kline_world::Stage()->stage.registry;
    registry->RegisterAPI(order);
    MoveTo({ 200, 60 });
    EXPECT_TRUE(window->m_valueAxis.enabled);

    order->active = order->enabled = true;
    MoveTo({ 205, 62 });
    EXPECT_FALSE(window->m_valueAxis.enabled);
    EXPECT_TRUE(IsRectEmpty(&window->m_valueAxis.LabelRect())) << "the box shown before is gone";
    // Armed from the dialog, before the pointer moved: a paint draws none either.
    window->m_valueAxis.enabled = true;
    window->Render(0);
    EXPECT_TRUE(IsRectEmpty(&window->m_valueAxis.LabelRect())) << "a paint draws none";
    EXPECT_TRUE(window->m_timeAxis.enabled) << "the time label stays";

    order->active = order->enabled = false;
    MoveTo({ 210, 64 });
    EXPECT_TRUE(window->m_valueAxis.enabled);
    registry->UnregisterAPI(order);
}

}  // namespace kline_input_test
