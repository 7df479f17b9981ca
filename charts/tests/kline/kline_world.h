// The world the K-line window's tests share: one chart theme with the colours the window
// paints with, made before the process's UI property manager and kept until the program ends
// (the manager lives as long as the process), a host window, fake graph layers made through
// the part maker, and recording fakes of the subscriber and the trade lines.
// Test thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/component/ChartWindowMakers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineSubscriberI.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/CMagnifierI.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/FakeGraphLayer.h"
#include "testing/HostWindow.h"

namespace kline_world {

inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF HistoryBack = RGB(0, 0, 60);

// A folder world with the window's theme and layout. Folders whose tests register services of
// their own for the whole program (the library keeps some once found) keep them in a world of
// their own, so that another folder's tests in the same program never meet them.
struct WorldSlot {
    chartstest::ChartStage* stage { nullptr };
    std::uint32_t settled { 0 };
};

inline void PinDpi(int dpi)
{
    static int pinned = 96;
    pinned = dpi;
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = y = pinned;
        return true;
    });
    platform::headless::SetScreenDpi(dpi);
}

// Makes the slot's world on first use and the library's container; answers the manager.
inline CUIPropertyMgr* Enter(WorldSlot& slot)
{
    if (!slot.stage) {
        setenv("VEKO_HEADLESS", "1", 1);
        PinDpi(96);
        auto* stage = slot.stage = new chartstest::ChartStage(chartstest::FolderWorld {});
        stage->Color(L"背景色", Background);
        stage->Color(L"历史背景颜色", HistoryBack);
        stage->Font(L"主副图标题字体", L"DejaVu Sans", 12);
        stage->Font(L"游标字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        slot.settled = Veko::Kernel::g_containerGeneration.load() - 1;
    }
    // The layout the window tests are written for, which the window takes over from the
    // settings: the value axis on the left, a tenth of the bar area as the right margin. Set
    // again whenever the manager read its settings anew (another folder's world came between).
    slot.stage->Current();
    CUIPropertyMgr* const read = GetUIPropertyMgr();
    if (slot.settled != Veko::Kernel::g_containerGeneration.load()) {
        slot.settled = Veko::Kernel::g_containerGeneration.load();
        read->settings.priceAxisRight = false;
        read->settings.showLeftAxis = true;
        read->settings.showRightAxis = false;
        read->settings.rightMargin = 0.1;
    }
    return read;
}

inline WorldSlot& KLineSlot()
{
    static WorldSlot slot;
    return slot;
}

inline chartstest::ChartStage*& Stage() { return KLineSlot().stage; }

inline CUIPropertyMgr* World() { return Enter(KLineSlot()); }

// Counts what the handshake and the destruction ask of a subscriber.
class FakeSubscriber : public KLineSubscriberI {
public:
    void Subscribe() override { ++subscribes; }
    void Unsubscribe() override { ++unsubscribes; }
    void ClearPendingCounters() override { ++counterClears; }
    void SetBusy(bool on) override { busy = on; }
    bool IsBusy() override { return busy; }
    int GetPending(int counter) override
    {
        const int value = pending[counter];
        // A notification that arrives while the window paints.
        if (counter == 2 && busy) pending[2] += arrivalsWhileBusy;
        return value;
    }
    void ClearPending(int counter) override
    {
        pending[counter] = 0;
        clears.push_back(counter);
    }
    void AddPending(int counter) override { ++pending[counter]; }
    void DropDeferredZoom() override
    {
        if (pending[1] > 0) --pending[1];
    }

    int subscribes { 0 };
    int unsubscribes { 0 };
    int counterClears { 0 };
    bool busy { false };
    int pending[3] { 0, 0, 0 };
    int arrivalsWhileBusy { 0 };
    std::vector<int> clears;
};

class FakeTradeLine : public CTradeLineI {
public:
    explicit FakeTradeLine(int kind) : kind(kind) {}
    int GetKind() override { return kind; }
    void SetFlag(int value) override { flag = value; }
    int kind;
    int flag { 0 };
};

// A manager whose current line a test chooses.
class FakeTradeLines : public TradeLineMgrI {
public:
    ~FakeTradeLines() override { alive() = nullptr; }
    static FakeTradeLines*& alive()
    {
        static FakeTradeLines* current = nullptr;
        return current;
    }
    void Lock() override {}
    void Unlock() override {}
    std::wstring GetCurrentLineId() override { return current ? currentId : std::wstring(); }
    CTradeLineI* GetCurrentLineEntry() override { return current.get(); }
    bool IsDragging() override { return dragging; }
    bool HasLines() override { return hasLines; }
    int OnLButtonDown(UINT, int, int) override { return 0; }
    int OnLButtonUp(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int&, int, int) override { return 0; }
    int OnRButtonUp() override { return 1; }
    void SelectLine() override {}
    int OnMenuCommand(POINT, Json::Value&) override { return 0; }
    void BuildContextMenu(const std::wstring&) override {}
    bool RebuildLines(const Veko::DataKey&) override { return false; }
    void DrawLines(HDC, POINT, int, const RECT&, double low, double high) override
    {
        drawnRanges.push_back({ low, high });
    }
    void DrawPriceLabels(HDC dc, const RECT&, int, double low, double high) override
    {
        labelRanges.push_back({ low, high });
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        labelClipped.push_back(GetClipRgn(dc, clip) == 1);
        DeleteObject(clip);
    }
    std::wstring AddTempAlarmLine() override { return {}; }
    void ReloadSettings() override { ++reloads; }
    void ResetSettingsFlag() override {}

    std::unique_ptr<FakeTradeLine> current;
    std::wstring currentId { L"L1" };
    bool dragging { false };
    int reloads { 0 };
    std::vector<std::pair<double, double>> drawnRanges;
    bool hasLines { false };
    std::vector<std::pair<double, double>> labelRanges;
    std::vector<bool> labelClipped;
};

inline TradeLineMgrI* MakeFakeTradeLines(CKLineWindowBaseGraph*)
{
    auto* lines = new FakeTradeLines;
    FakeTradeLines::alive() = lines;
    return lines;
}

// A magnifier a test switches on and points.
class FakeMagnifier : public CMagnifierI {
public:
    ~FakeMagnifier() override { alive() = nullptr; }
    static FakeMagnifier*& alive()
    {
        static FakeMagnifier* current = nullptr;
        return current;
    }
    bool IsActive() override { return active; }
    POINT GetPoint() override { return point; }
    int OnLButtonDown(UINT, int, int) override { return active ? 1 : 0; }
    int OnRButton(UINT, int, int) override { return 0; }
    int OnMouseMove(UINT, int, int) override { return active ? 1 : 0; }
    int OnKey(UINT) override { return 0; }
    void Draw(HDC) override { ++draws; }
    void RecreateFont() override { ++fontsMade; }
    void DeleteFont() override { ++fontsDeleted; }

    bool active { false };
    POINT point { 0, 0 };
    int draws { 0 };
    int fontsMade { 0 };
    int fontsDeleted { 0 };
};

inline CMagnifierI* MakeFakeMagnifier(CKLineWindowBaseGraph*)
{
    auto* magnifier = new FakeMagnifier;
    FakeMagnifier::alive() = magnifier;
    return magnifier;
}

// The part makers for the time of a test: fake layers, and fake trade lines when asked.
class PartsScope {
public:
    explicit PartsScope(bool tradeLines = false, bool magnifier = false) : m_saved(zrgraph::GetChartPartMakers())
    {
        zrgraph::ChartPartMakers parts = m_saved;
        parts.klineGraphLayer = &chartstest::FakeGraphLayerMaker;
        parts.klineTradeLines = tradeLines ? &MakeFakeTradeLines : nullptr;
        parts.klineMagnifier = magnifier ? &MakeFakeMagnifier : nullptr;
        zrgraph::SetChartPartMakers(parts);
    }
    ~PartsScope() { zrgraph::SetChartPartMakers(m_saved); }
    PartsScope(const PartsScope&) = delete;
    PartsScope& operator=(const PartsScope&) = delete;

private:
    zrgraph::ChartPartMakers m_saved;
};

// A window that counts the calls of its later parts that the tests look for.
class TestWindow : public CKLineWindowSingleGraph {
public:
    using CKLineWindowSingleGraph::CKLineWindowSingleGraph;
    void RequestHistory() override { ++historyRequests; }
    void ReloadAllSeries() override { ++seriesReloads; }
    int SaveParam(WPARAM, LPARAM) override
    {
        ++saves;
        return 1;
    }
    int historyRequests { 0 };
    int seriesReloads { 0 };
    int saves { 0 };
};

inline chartstest::FakeGraphLayer* Layer(std::size_t i)
{
    auto& layers = chartstest::FakeGraphLayers();
    return i < layers.size() ? layers[i] : nullptr;
}

inline int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace kline_world
