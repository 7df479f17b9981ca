#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "charts/common/CoordTrans.h"
#include "charts/common/LineKitMouseCapture.h"
#include "charts/trendindex/DrawLine.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace draw_line_test {

using trendindextest::Stage;

// Records the views it makes and releases, in order.
class BridgeLineKit : public Veko::Kernel::ServiceInterface, public Veko::Interface::LineKitSvcI {
public:
    BridgeLineKit() : ServiceInterface(L"Veko.Platform.Service.LineKitSvr", 1) {}

    // Stores what the bridge hands over. The log it writes to belongs to the service that made it,
    // so view events and Create or Release entries share one sequence and their relative order can
    // be checked.
    class View : public Veko::Interface::ChartViewI {
    public:
        explicit View(std::vector<std::wstring>* log) : calls(log) {}
        // Switching the capture off is logged as "EndOperation"; the Delete key test looks for
        // that entry.
        void SetMouseCapture(bool on) override { calls->push_back(on ? L"Capture" : L"EndOperation"); }
        // Takes width and height but keeps edges: left 10 with width 600 is stored as right 610.
        void SetRect(int l, int t, int w, int h) override { rect = { l, t, l + w, t + h }; }
        void SetCoordTrans(Veko::Utility::Handle<Veko::LineKit::CoordTransI> t) override { trans = t; }
        void SetStockRecord(const Veko::LineKit::StockRecord& r) override { record = r; }
        void SetMouseCaptureHandler(Veko::Utility::Handle<Veko::LineKit::MouseCaptureI> c) override { capture = c; }
        bool Draw(HDC) override { return ++draws > 0; }
        // Only Delete (0x2E) gets the answer a test has set; any other key returns 0.
        int OnKeyDown(UINT key, UINT) override { return key == 0x2E ? keyAnswer : 0; }
        int OnLButtonDown(UINT, const Veko::LineKit::gePoint& p) override
        {
            last = p;
            // A distinctive value, so a test can tell that the bridge returns the view's own
            // result.
            return 7;
        }
        std::vector<std::wstring>* calls;
        RECT rect {};
        Veko::Utility::Handle<Veko::LineKit::CoordTransI> trans;
        Veko::LineKit::StockRecord record;
        Veko::Utility::Handle<Veko::LineKit::MouseCaptureI> capture;
        Veko::LineKit::gePoint last;
        int keyAnswer { 0 };
        int draws { 0 };
    };

    std::wstring GetChartKey(std::wstring& key, const Veko::DataKey& data, const std::wstring& kind) override
    {
        // Instrument code and kind joined by a bar, as in "rb2705|Trend". A change of instrument
        // therefore changes the key.
        key = data.Stock.VKCode + L"|" + kind;
        return key;
    }
    Veko::Utility::Handle<Veko::Interface::ChartViewI> CreateChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI>& view,
                                                                       void*, const std::wstring& chartKey) override
    {
        calls.push_back(L"Create " + chartKey);
        // Keeps the newest view under its concrete type so tests can read its fields. A later
        // create replaces it.
        made = Veko::Utility::Handle<View>(new View(&calls));
        view = Veko::Utility::Handle<Veko::Interface::ChartViewI>(made.get());
        return view;
    }
    bool ReleaseChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI> view) override
    {
        // Logs the request without clearing made or current, so the view's fields stay readable
        // through made after a release.
        calls.push_back(L"Release");
        return static_cast<bool>(view);
    }
    void SetCurrentChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI> view) override { current = view; }
    Veko::Utility::Handle<Veko::Interface::ChartViewI> GetCurrentChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI>& view) override
    {
        view = current;
        return current;
    }
    std::wstring RunEntityScript(std::wstring&, const std::wstring&, int, const Veko::Interface::UsrPoint*, int,
                                 const Json::Value*, bool) override
    {
        return {};
    }
    int RemoveEntity(const std::wstring&) override { return 0; }
    bool SetOperator(const std::wstring&) override { return false; }

    std::vector<std::wstring> calls;
    Veko::Utility::Handle<View> made;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> current;
};

class DrawLineTest : public trendindextest::TrendIndexTest {
protected:
    void SetUp() override
    {
        TrendIndexTest::SetUp();
        Stage().stage.registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
        // One bar per minute: the 240 here is the divisor in the expected bar widths and spacings.
        time->tradingMinutes[rb] = 240;
        chart.model.scaleMin = 1000;
        chart.model.scaleMax = 2000;
        // Works on a copy, so the rate set next does not reach the item data the chart pointed to
        // before. With a rate of 100, the scale of 1000 to 2000 becomes 10 to 20.
        chart.itemData = std::make_shared<Veko::BaseItemData>(*chart.itemData);
        chart.itemData->PriceRate = 100;
    }
    void TearDown() override
    {
        Stage().stage.registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
        TrendIndexTest::TearDown();
    }

    Veko::Utility::Handle<BridgeLineKit> lineKit { new BridgeLineKit };
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
};

TEST_F(DrawLineTest, OneBarPerTradingMinuteAcrossTheElement)
{
    struct Case {
        int width;
        double barWidth, spacing;
    };
    // At 600 wide, 240 bars of width 1 plus 240 gaps of 358/240 take up 598. At 200 wide there is
    // no room for bars of width 1, so they shrink to 196/240, about 0.82, with no gap.
    const Case cases[] = { { 600, 1, 358.0 / 240 }, { 200, 196.0 / 240, 0 } };
    for (const Case& c : cases) {
        CDrawLine bridge(&element, nullptr);
        bridge.SetChart(&chart);
        bridge.SetPos(10, 20, c.width, 150);
        bridge.Refresh();
        ASSERT_TRUE(bridge.m_coordTrans) << c.width;
        EXPECT_DOUBLE_EQ(bridge.m_coordTrans->m_barWidth, c.barWidth) << c.width;
        EXPECT_DOUBLE_EQ(bridge.m_coordTrans->m_spacing, c.spacing) << c.width;
        EXPECT_EQ(bridge.m_firstBar, 0);
        EXPECT_EQ(bridge.m_coordTrans->m_width, static_cast<unsigned>(c.width));
        // The price range in quote units over the item's rate of 100; no items to snap to.
        EXPECT_DOUBLE_EQ(bridge.m_coordTrans->m_minimum, 10);
        EXPECT_DOUBLE_EQ(bridge.m_coordTrans->m_maximum, 20);
        EXPECT_TRUE(bridge.m_coordTrans->m_items.empty());
        ASSERT_TRUE(lineKit->made);
        EXPECT_EQ(lineKit->made->rect.right, 10 + c.width);
        EXPECT_EQ(lineKit->made->record.IndexPeriod, L"分时");
        EXPECT_EQ(lineKit->made->trans.get(), static_cast<Veko::LineKit::CoordTransI*>(bridge.m_coordTrans.get()));
        EXPECT_TRUE(lineKit->made->capture);
        EXPECT_EQ(lineKit->current.get(), static_cast<Veko::Interface::ChartViewI*>(lineKit->made.get()));
        bridge.OnDestroyElement();
        // Drops this round's view, so the next width cannot pass the current-view check with a
        // leftover.
        lineKit->current = {};
    }
}

TEST_F(DrawLineTest, SwitchingTheInstrumentReleasesTheOldViewFirst)
{
    CDrawLine bridge(&element, nullptr);
    bridge.SetChart(&chart);
    bridge.SetPos(0, 0, 600, 150);
    bridge.Refresh();
    bridge.Refresh();
    EXPECT_EQ(lineKit->calls, (std::vector<std::wstring> { L"Create rb2705|Trend" })) << "same key: made once";
    const Veko::STKPTR other { 2000, L"rb2710" };
    time->tradingMinutes[other] = 240;
    chart.model.stock = other;
    bridge.Refresh();
    // The order matters: the old view is released before the one for the new key is created.
    EXPECT_EQ(lineKit->calls, (std::vector<std::wstring> { L"Create rb2705|Trend", L"Release", L"Create rb2710|Trend" }));
    bridge.OnDestroyElement();
    EXPECT_EQ(lineKit->calls.back(), L"Release");
    EXPECT_FALSE(bridge.m_view);
}

TEST_F(DrawLineTest, EventsReachTheViewAndDeleteEndsTheOperation)
{
    CDrawLine bridge(&element, nullptr);
    bridge.SetChart(&chart);
    // SetChart alone makes no view, so a key returns 0 and Paint reports false.
    EXPECT_EQ(bridge.OnKeyDown(0x2E, 1, 0), 0) << "no view yet";
    EXPECT_FALSE(bridge.Paint(host.record.dc, nullptr));
    bridge.SetPos(0, 0, 600, 150);
    bridge.Refresh();
    BridgeLineKit::View& view = *lineKit->made;
    // Removes the Create entry, leaving just what the key presses add.
    lineKit->calls.clear();

    // The upper 16 bits carry the view's request: 0x10000 has 1 there and ends the operation,
    // 0x20000 has 2 and does not. The bridge returns 1 for both.
    view.keyAnswer = 0x10000;
    EXPECT_EQ(bridge.OnKeyDown(0x2E, 1, 0), 1);
    EXPECT_EQ(lineKit->calls, (std::vector<std::wstring> { L"EndOperation" }));
    view.keyAnswer = 0x20000;
    EXPECT_EQ(bridge.OnKeyDown(0x2E, 1, 0), 1);
    EXPECT_EQ(lineKit->calls.size(), 1u) << "another upper half ends nothing";

    EXPECT_EQ(bridge.OnLButtonDown(0, POINT { 30, 40 }), 7);
    EXPECT_TRUE(bridge.Paint(host.record.dc, nullptr));
    EXPECT_EQ(view.draws, 1);
    EXPECT_FALSE(bridge.m_coordTrans->m_inverted);

    // A new position brings a new confinement on the element's screen rectangle.
    const auto before = bridge.m_mouseCapture;
    // No Refresh follows, so SetPos by itself must pass the new confinement on to the existing
    // view.
    bridge.SetPos(5, 6, 300, 100);
    EXPECT_NE(bridge.m_mouseCapture.get(), before.get());
    POINT origin { 5, 6 };
    // SetPos works in client coordinates while the confinement is in screen coordinates, hence the
    // conversion before comparing.
    ClientToScreen(host.hwnd, &origin);
    EXPECT_EQ(bridge.m_mouseCapture->m_rect.left, origin.x);
    EXPECT_EQ(bridge.m_mouseCapture->m_rect.bottom, origin.y + 100);
    EXPECT_EQ(view.capture.get(), static_cast<Veko::LineKit::MouseCaptureI*>(bridge.m_mouseCapture.get()));
    bridge.OnDestroyElement();
}

TEST_F(DrawLineTest, AnInstrumentWithoutTradingMinutesLaysOutNothing)
{
    time->tradingMinutes[rb] = 0;
    CDrawLine bridge(&element, nullptr);
    bridge.SetChart(&chart);
    bridge.SetPos(0, 0, 600, 150);
    bridge.Refresh();
    ASSERT_TRUE(bridge.m_coordTrans);
    // With zero minutes there is nothing to divide the width by: the first bar is -1 and the bar
    // width stays 1. A view is still made, but with an empty rectangle.
    EXPECT_EQ(bridge.m_firstBar, -1);
    EXPECT_DOUBLE_EQ(bridge.m_barWidth, 1);
    EXPECT_EQ(lineKit->made->rect.right, 0) << "the view gets no area";
    bridge.OnDestroyElement();

    // Without a chart the range is 0 and 0.
    time->tradingMinutes[rb] = 240;
    chart.model.stock = rb;
    CDrawLine lone(&element, nullptr);
    lone.SetPos(0, 0, 600, 150);
    lone.Refresh();
    ASSERT_TRUE(lone.m_coordTrans);
    lone.UpdateRange();
    EXPECT_DOUBLE_EQ(lone.m_coordTrans->m_minimum, 0);
    EXPECT_DOUBLE_EQ(lone.m_coordTrans->m_maximum, 0);
    lone.OnDestroyElement();
}

TEST_F(DrawLineTest, TheConfinementClampsThePointerToThePaneOnScreen)
{
    CDrawLine bridge(&element, nullptr);
    bridge.SetChart(&chart);
    bridge.SetPos(10, 20, 200, 100);
    bridge.Refresh();
    ASSERT_TRUE(lineKit->made && lineKit->made->capture);
    // Goes through the handle the view received, which shows that the object passed on really
    // confines the pointer.
    lineKit->made->capture->Capture();
    RECT clip {};
    GetClipCursor(&clip);
    // The client area starts at screen (100, 100), so the 200 by 100 element at (10, 20) covers
    // 110 to 310 across and 120 to 220 down.
    EXPECT_EQ(clip.left, 100 + 10);
    EXPECT_EQ(clip.top, 100 + 20);
    EXPECT_EQ(clip.right, 100 + 210);
    EXPECT_EQ(clip.bottom, 100 + 120);
    // The pointer cannot leave it.
    SetCursorPos(500, 500);
    POINT at {};
    GetCursorPos(&at);
    // The right and bottom edges of a clip rectangle lie outside it, so the pointer must stay
    // strictly below both.
    EXPECT_LT(at.x, clip.right);
    EXPECT_LT(at.y, clip.bottom);
    // The clip rectangle is shared by the whole desktop, so it has to be lifted before the test
    // ends or it would go on confining the pointer.
    lineKit->made->capture->Release();
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, 210) << "released: the whole screen again";
    bridge.OnDestroyElement();
}

} // namespace draw_line_test
