// The trend chart's interaction tests' world: rb2705 today from 09:00 with an hour of rising
// minutes (3490 up by 1, reference 3500) on a 600 x 400 chart at the origin of a 640 x 420 host
// window whose client area starts at (100, 100) of the screen, painted once; recording fakes of
// the draw-line order, the instructions, the frame, the trade-line manager and the lens.
// Test thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/data/JsonDataUnit.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

namespace trendinputtest {

using trendtest::TrendWorld;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Stands in for the window that holds the chart. SetDayCount writes the same field that
// GetDayCount reads, so a test can set the count or see what the chart asked for. The window and
// the transient data stay owned here; params is handed out as a copy.
class InputOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return days; }
    void SetDayCount(int count) override { days = count; }
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    Veko::Utility::JsonDataUnit* GetTransientData() override { return transient.get(); }
    Json::Value GetParams() override { return params; }

    int days { 1 };
    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
    Handle<Veko::Utility::JsonDataUnit> transient { new Veko::Utility::JsonDataUnit };
    Json::Value params;
};

// Registered as the draw-line order service. A test steers the chart through active and pending
// and reads back params and finished; the other calls do nothing or answer 0.
class InputDrawOrder : public Veko::Kernel::ServiceInterface, public Veko::Interface::DrawOrderI {
public:
    InputDrawOrder() : ServiceInterface(L"Veko.VekoTools.DrawOrder", 1) {}
    void AttachWindow(HWND, int) override {}
    int SetPoint(int, const POINT*) override { return 0; }
    // Answers the running count, so the first call gives 1 and the second 2, never the 0 of the
    // point calls.
    int FinishDrawOrder(int, const void*) override { return ++finished; }
    int SetPendingPoint(int, const POINT*) override { return 0; }
    void SetParam(int, const Json::Value& p) override { params.push_back(p); }
    void DrawLabel(HWND, int, HDC, const RECT*, const RECT*) override {}
    bool IsActive() override { return active; }
    // The pending state reaches the chart through this call; the cursor tests set it for modes 10
    // and 11.
    bool IsEraserActive() override { return pending; }
    void Reserved8() override {}
    void Reserved9() override {}
    std::vector<Json::Value> params;
    int finished { 0 };
    bool active { false };
    bool pending { false };
};

// Adds the JSON calls to what the base class records. The reply parameter is left untouched, so a
// caller gets back what it passed in.
class InputInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        jsonCalls.emplace_back(name, params);
    }
    std::vector<std::pair<std::wstring, Json::Value>> jsonCalls;
};

class DroppedLine : public CTradeLineI {
public:
    int GetKind() override { return 1; }
    void SetFlag(int) override {}
    // The price is recorded before the answer is given, so a refused drop, with accepts false,
    // still shows up in drops.
    bool OnDropAtPrice(double price) override
    {
        drops.push_back(price);
        return accepts;
    }
    std::vector<double> drops;
    bool accepts { true };
};

// The mouse handlers answer 0, so a press or release goes on to the chart's own handling. current
// decides whether there is a line under the pointer, dragging whether one is held. The manager is
// a test's local object and is lent to the main graph for that test.
class InputLines : public TradeLineMgrI {
public:
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return current ? L"L1" : L""; }
    CTradeLineI* GetCurrentLineEntry() override { return current ? &line : nullptr; }
    bool IsDragging() override { return dragging; }
    bool HasLines() override { return true; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 0; }
    void SelectLine() override { ++selections; }
    int OnMenuCommand(POINT, Json::Value&) override { return 0; }
    void BuildContextMenu(const std::wstring&) override {}
    // Each call is recorded, whatever the answer. changes only decides whether the chart is told
    // that a line differs, which is what makes it repaint.
    bool RebuildLines(const Veko::DataKey& key) override
    {
        rebuilt.push_back(key.Stock);
        return changes;
    }
    void DrawLines(HDC, POINT, int, const RECT&, double, double) override {}
    void DrawPriceLabels(HDC, const RECT&, int, double, double) override {}
    std::wstring AddTempAlarmLine() override { return L""; }
    void ReloadSettings() override {}
    void ResetSettingsFlag() override {}

    DroppedLine line;
    bool current { false };
    bool dragging { false };
    bool changes { false };
    int selections { 0 };
    std::vector<STKPTR> rebuilt;
};

// An open lens centred at a point of the chart.
class InputLens : public CMagnifierI {
public:
    bool IsActive() override { return active; }
    POINT GetPoint() override { return centre; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnRButton(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int, int) override { return 0; }
    int OnKey(UINT) override { return 0; }
    void Draw(HDC) override {}
    void RecreateFont() override {}
    void DeleteFont() override {}
    // Closing only clears the flag, so the object stays usable and a test can read active
    // afterwards.
    void Close() override { active = false; }
    bool active { true };
    POINT centre { 300, 150 };
};

// Counts the chart's full paints.
class CountingTrendGraph : public CTrendGraph {
public:
    using CTrendGraph::CTrendGraph;
    bool Paint(HDC dc, const RECT* clip) override
    {
        // Counted before the base class paints, so a paint that answers false counts as well. What
        // a mouse move draws directly, without Paint, is not counted.
        ++paints;
        return CTrendGraph::Paint(dc, clip);
    }
    int paints { 0 };
};

// HeldClock is the first base, so time stands still before TrendWorld and the members are built
// and until after they are destroyed.
class TrendInputTest : private platform::headless::HeldClock, public testing::Test, public TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        // The services are registered before the chart is made and unregistered after it is
        // destroyed, so it finds them throughout its life.
        for (auto* service : Services()) world.stage.registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
        advance->refPrices[rb] = 3500;
        // Minute i after 09:00 has the price 3490 + i, so 09:20 is 3510 and the last minute,
        // 09:59, is 3549. The series must exist before MakeChart sets the contract.
        quotes->Series(quotes->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
        // Set for each test, so a value that an earlier one changed does not carry over.
        GetUIPropertyMgr()->settings.doubleClickCross = false;
        GetUIPropertyMgr()->settings.crossLinkage = true;
        GetUIPropertyMgr()->settings.autoHideSubGraphs = false;
        frame->mainWnd = host.hwnd;
        MakeChart();
    }
    void TearDown() override
    {
        DestroyChart();
        ClipCursor(nullptr);
        for (auto* service : Services()) world.stage.registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service));
    }
    void MakeChart()
    {
        // The order matters: owner, Initialize and position come before the contract, and the
        // paint last, because moves are ignored without either. Paints made while building are
        // then wiped from the count, so tests start from 0.
        chart = std::make_unique<CountingTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        ASSERT_EQ(chart->ChangeStock(rb, VirDate()), 1);
        chart->Paint(element.dc, nullptr);
        platform::headless::PumpUntilIdle();
        chart->paints = 0;
    }
    void DestroyChart()
    {
        // Tests may destroy the chart themselves, and TearDown calls this again, so a chart
        // already gone is accepted.
        if (!chart) return;
        // The main graph deletes the manager it made; a test's own is taken back by its loan.
        chart->m_mainGraph->m_magnifier = nullptr;
        chart->OnDestroyElement();
        chart.reset();
    }
    std::vector<Veko::Interface::ServiceInterfaceI*> Services()
    {
        return { subscriptions.get(), order.get(), instructions.get(), frame.get() };
    }
    // The mouse at a point of the chart: the screen cursor and the chart's move.
    int Move(int x, int y)
    {
        // The cursor takes screen coordinates and the handler client ones, 100 apart in both
        // directions. It is placed first, so code that asks for the cursor during the move finds
        // the same point.
        SetCursorPos(100 + x, 100 + y);
        return chart->OnMouseMove(0, POINT { x, y });
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(element.dc, x, y); }

    // The order of these members counts: element takes its window and device context from host, so
    // host has to be built first and destroyed after it.
    chartstest::HostWindow host { 100, 100, 640, 420 };
    ElementHost element { host.hwnd, host.record.dc };
    InputOwner owner;
    Handle<chartstest::RecordingQuoteSubscribeSvc> subscriptions { new chartstest::RecordingQuoteSubscribeSvc };
    Handle<InputDrawOrder> order { new InputDrawOrder };
    Handle<InputInstructions> instructions { new InputInstructions };
    Handle<frametest::FakeUIFrame> frame { new frametest::FakeUIFrame };
    std::unique_ptr<CountingTrendGraph> chart;
};

}  // namespace trendinputtest
