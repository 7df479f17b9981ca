/*
 * Feeds mouse, keyboard and menu input to chart layers and checks who answers: the title buttons,
 * the layer itself or an attached drawing view. InputLineKit acts as the drawing service and hands
 * out a RecordingView, which notes the calls, points and settings it receives. The layer finds the
 * service through the registry, so a test that wants a view calls WithDrawingTools before
 * AttachDrawingView; otherwise the layer works alone. What the layer asks of its owner is read
 * from the counters and lists of window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingServices.h"
#include "charts/common/CoordTrans.h"
#include "charts/layers/ChartDrawUtils.h"
#include "controls/ToolTip.h"
#include "klinelayers_world.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_input_test {

using namespace klinelayerstest;
using Veko::LineKit::gePoint;

// A drawing view that records what the layer hands it and offers the menu entries it is given.
class RecordingView : public Veko::Interface::ChartViewI {
public:
    // Width and height become edges here, so tests can compare with the layer's own rectangles:
    // SetRect(60, 20, 340, 180) is kept as right 400 and bottom 200.
    void SetRect(int x, int y, int w, int h) override { rect = RECT { x, y, x + w, y + h }; }
    void SetCoordTrans(Handle<Veko::LineKit::CoordTransI> t) override { trans = t; }
    void SetStockRecord(const Veko::LineKit::StockRecord& r) override { record = r; }
    void SetMouseCaptureHandler(Handle<Veko::LineKit::MouseCaptureI> c) override { capture = c; }
    bool Draw(HDC) override { return ++draws > 0; }
    int OnLButtonDown(UINT, const gePoint& p) override { return Note(L"down", p); }
    int OnMouseMove(UINT, const gePoint& p) override { return Note(L"move", p); }
    // The key code travels as the x of a point, so keys and mouse events share the same two lists.
    int OnKeyDown(UINT key, UINT) override { return Note(L"key", gePoint(key, 0)); }
    void BuildContextMenu(const gePoint&, std::vector<Json::Value>& items) override
    {
        for (const Json::Value& entry : offered) items.push_back(entry);
    }
    bool IsIdle() override { return idle; }
    // Has an answer of its own, 0 unless a test sets it, because the layer's next step depends on
    // it. The point comes as a plain POINT, not as a converted gePoint.
    int OnLButtonDblClk(UINT, POINT p) override
    {
        Note(L"dblclk", gePoint(p.x, p.y));
        return dblClkAnswer;
    }

    // Adds to both lists together, so calls[i] belongs to points[i]. The fixed 5 differs from the
    // 0 and 0x10001 that the layer returns by itself, which shows that an answer came from the
    // view.
    int Note(const std::wstring& what, const gePoint& p)
    {
        calls.push_back(what);
        points.push_back(p);
        return 5;
    }
    RECT rect {};
    Handle<Veko::LineKit::CoordTransI> trans;
    Veko::LineKit::StockRecord record;
    Handle<Veko::LineKit::MouseCaptureI> capture;
    int draws { 0 };
    std::vector<std::wstring> calls;
    std::vector<gePoint> points;
    std::vector<Json::Value> offered;
    bool idle { false };
    int dblClkAnswer { 0 };
};

class InputLineKit : public Veko::Kernel::ServiceInterface, public Veko::Interface::LineKitSvcI {
public:
    InputLineKit() : ServiceInterface(L"Veko.Platform.Service.LineKitSvr", 1) {}
    // Gives the key both through the reference and as the result, as the interface demands. Data
    // type KLine_Day and a pane named X make "KLine_Day|X".
    std::wstring GetChartKey(std::wstring& key, const DataKey& data, const std::wstring& kind) override
    {
        key = data.DataType + L"|" + kind;
        return key;
    }
    // Makes a new view at each call, so the size of keys counts the attachments. The handle in
    // made lets a test read the newest view; an earlier one is no longer reachable from here.
    Handle<Veko::Interface::ChartViewI> CreateChartView(Handle<Veko::Interface::ChartViewI>& view, void*,
                                                        const std::wstring& chartKey) override
    {
        keys.push_back(chartKey);
        made = Handle<RecordingView>(new RecordingView);
        view = Handle<Veko::Interface::ChartViewI>(made.get());
        return view;
    }
    // The comma expression counts first and then answers whether the handle held a view. Neither
    // made nor current is changed by a release.
    bool ReleaseChartView(Handle<Veko::Interface::ChartViewI> view) override { return ++released, static_cast<bool>(view); }
    void SetCurrentChartView(Handle<Veko::Interface::ChartViewI> view) override
    {
        current = view;
        ++currents;
    }
    Handle<Veko::Interface::ChartViewI> GetCurrentChartView(Handle<Veko::Interface::ChartViewI>& view) override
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

    std::vector<std::wstring> keys;
    Handle<RecordingView> made;
    Handle<Veko::Interface::ChartViewI> current;
    int released { 0 };
    int currents { 0 };
};

// A main graph (0, 0)-(400, 200) and a sub-graph (0, 200)-(400, 300) over 40 day bars, with
// the title buttons placed where the title row puts them.
class LayerInput : public KLayersTest {
protected:
    void SetUp() override
    {
        KLayersTest::SetUp();
        // The bar values climb by 7 from 3000 to 3000 + 7 * 39 = 3273. Pane 0 then holds the price
        // and its averages, pane 1 the MACD.
        Load(days, DayBars(40, [](int i) { return 3000 + 7 * i; }));
        Indicators({ { L"K", L"MA" }, { L"MACD" } });
    }
    void TearDown() override
    {
        // Runs before the base class tears down, while the registry can still be used. Tests that
        // never called WithDrawingTools have an empty handle and nothing to take out.
        if (lineKit) registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
        KLayersTest::TearDown();
    }
    void WithDrawingTools()
    {
        lineKit = Handle<InputLineKit>(new InputLineKit);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
    }
    // Sets the button rectangles by hand, as no title has been painted that would place them. They
    // are relative to the title area: with that area at (60, 200), OnCycle gives (125, 205), which
    // is (65, 5) inside the cycle button.
    std::unique_ptr<CKGraphIndex> Placed(int index, const RECT& rect)
    {
        auto layer = Layer(index, rect, 0, 40);
        layer->CalcRange();
        layer->m_cycleButton = RECT { 62, 2, 76, 16 };
        layer->m_listButton = RECT { 80, 2, 94, 16 };
        layer->m_mainListButton = RECT { 200, 2, 214, 16 };
        return layer;
    }
    // A client point on the cycle button of a layer.
    static POINT OnCycle(const CKGraphIndex& layer) { return POINT { layer.m_titleArea.left + 65, layer.m_titleArea.top + 5 }; }

    Handle<InputLineKit> lineKit;
};

TEST_F(LayerInput, WithoutDrawingToolsTheTitleButtonsAndKeysStillWork)
{
    auto main = Placed(0, RECT { 0, 0, 400, 200 });
    auto sub = Placed(1, RECT { 0, 200, 400, 300 });
    main->AttachDrawingView();
    EXPECT_FALSE(main->m_drawingView);
    EXPECT_FALSE(main->m_coordTrans) << "no service: no transform either";

    // The same button does different work by pane: in the main graph it raises mainCycles, in a
    // sub-graph it asks the window to switch pane 1 by +1.
    EXPECT_EQ(main->OnLButtonDown(0, OnCycle(*main)), 0x10001);
    EXPECT_EQ(window.mainCycles, 1);
    EXPECT_EQ(sub->OnLButtonDown(0, OnCycle(*sub)), 0x10001);
    ASSERT_EQ(window.switches.size(), 1u);
    EXPECT_EQ(window.switches[0], std::make_pair(1, 1));
    const POINT list { sub->m_titleArea.left + 85, sub->m_titleArea.top + 5 };
    EXPECT_EQ(sub->OnLButtonDown(0, list), 0x10001);
    ASSERT_EQ(window.subMenus.size(), 1u);
    EXPECT_EQ(window.subMenus[0], 1);
    EXPECT_EQ(main->OnLButtonDown(0, POINT { main->m_titleArea.left + 85, 5 }), 0x10001);
    EXPECT_EQ(window.mainMenus, 1);
    EXPECT_EQ(main->OnLButtonDown(0, POINT { main->m_titleArea.left + 205, 5 }), 0x10001);
    EXPECT_EQ(window.cycleMenus, 1);
    // Placed gave the sub-graph this rectangle too, so the 0 comes from the pane's index and not
    // from a missing button.
    EXPECT_EQ(sub->OnLButtonDown(0, POINT { sub->m_titleArea.left + 205, sub->m_titleArea.top + 5 }), 0)
        << "the period button is the main graph's";

    // End steps forward and Home back. The click on the cycle button already left one entry in
    // switches, so these two are entries 1 and 2.
    EXPECT_EQ(sub->OnKeyDown(VK_END, 1, 0), 1);
    EXPECT_EQ(sub->OnKeyDown(VK_HOME, 1, 0), 1);
    ASSERT_EQ(window.switches.size(), 3u);
    EXPECT_EQ(window.switches[1], std::make_pair(1, 1));
    EXPECT_EQ(window.switches[2], std::make_pair(1, -1));
    EXPECT_EQ(sub->OnKeyDown('A', 1, 0), 0);
    EXPECT_EQ(sub->OnKeyUp('A', 1, 0), 0);
    // The four handlers share one signature, which lets a single list of member pointers hold
    // them. The point lies inside the sub-graph, yet without a view each of them returns 0.
    for (const auto& event : { &CKGraphIndex::OnLButtonUp, &CKGraphIndex::OnRButtonDown, &CKGraphIndex::OnRButtonUp,
                               &CKGraphIndex::OnMouseMove })
        EXPECT_EQ(((*sub).*event)(0, POINT { 150, 250 }), 0);
    HMENU menu = CreatePopupMenu();
    std::vector<Json::Value> items;
    EXPECT_EQ(sub->BuildContextMenu(menu, 500, items), 0);
    DestroyMenu(menu);
}

TEST_F(LayerInput, ADoubleClickOnTheCycleButtonStartsNoHitTest)
{
    WithDrawingTools();
    auto main = Placed(0, RECT { 0, 0, 400, 200 });
    main->AttachDrawingView();
    // An assertion that stops the test, because the lines below dereference the view.
    ASSERT_TRUE(lineKit->made);
    window.selection = ChartSelection {};
    // The title buttons are tried before the view, so a double click there must leave no trace in
    // calls.
    EXPECT_EQ(main->OnLButtonDblClk(0, OnCycle(*main)), 0x10001);
    EXPECT_TRUE(lineKit->made->calls.empty()) << "the view gets nothing";
    // Elsewhere a view that answers gets the unconverted point.
    lineKit->made->dblClkAnswer = 0x30001;
    // The view's non-zero answer is returned unchanged. The x stays 150, in client pixels, while a
    // mouse move is converted to a bar point first.
    EXPECT_EQ(main->OnLButtonDblClk(0, POINT { 150, 100 }), 0x30001);
    EXPECT_EQ(lineKit->made->points.back().x, 150);
    // An idle view is passed over: the hit test answers.
    lineKit->made->idle = true;
    // The double click before left an entry in calls; without clearing it the last check could not
    // tell whether the idle view was asked.
    lineKit->made->calls.clear();
    main->OnLButtonDblClk(0, POINT { 150, 100 });
    EXPECT_TRUE(lineKit->made->calls.empty());
}

TEST_F(LayerInput, TheViewIsAttachedWithTheAreaTransformCaptureAndDescription)
{
    WithDrawingTools();
    window.screenOrigin = POINT { 0, 0 };
    auto main = Placed(0, RECT { 0, 0, 400, 200 });
    main->AttachDrawingView();
    // The reference is good only as long as made holds this view. The second attachment at the end
    // replaces it, so view is not read after that.
    RecordingView& view = *lineKit->made;
    ASSERT_EQ(lineKit->keys.size(), 1u);
    EXPECT_EQ(lineKit->keys[0], L"KLine_Day|" + window.paneMainNames[0]);
    EXPECT_EQ(view.rect.left, main->m_drawArea.left);
    EXPECT_EQ(view.rect.bottom, main->m_drawArea.bottom);
    ASSERT_TRUE(view.trans);
    // The cast brings both sides to the interface type; the address of a base part can differ from
    // that of the whole object.
    EXPECT_EQ(view.trans.get(), static_cast<Veko::LineKit::CoordTransI*>(main->m_coordTrans.get()));
    EXPECT_TRUE(view.capture);
    EXPECT_EQ(view.record.Code, L"rb2705");
    EXPECT_EQ(view.record.Name, L"rb2705名");
    // With start position 0, rfind tries only the beginning of the string, so a result of 0 means
    // "starts with".
    EXPECT_EQ(view.record.IndexPeriod.rfind(CycleTypeToDisplayName(L"KLine_Day"), 0), 0u) << "the period first";
    EXPECT_GT(view.record.IndexPeriod.size(), CycleTypeToDisplayName(L"KLine_Day").size()) << "then the title";
    EXPECT_EQ(lineKit->current.get(), static_cast<Veko::Interface::ChartViewI*>(&view)) << "layer 0 becomes current";
    unsigned w = 0, h = 0;
    // The transform covers the drawing area alone, without title and axis column, so its size must
    // equal that rectangle's and not the layer's.
    main->m_coordTrans->GetDimension(w, h);
    EXPECT_EQ(static_cast<int>(w), main->m_drawArea.right - main->m_drawArea.left);
    EXPECT_EQ(static_cast<int>(h), main->m_drawArea.bottom - main->m_drawArea.top);

    // The layout and the view change reach the transform and the view.
    main->SetPos(RECT { 0, 0, 500, 260 });
    EXPECT_EQ(view.rect.right, main->m_drawArea.right);
    main->m_coordTrans->GetDimension(w, h);
    EXPECT_EQ(static_cast<int>(w), main->m_drawArea.right - main->m_drawArea.left);
    // First bar, bar width and spacing are different numbers, so values handed on in the wrong
    // order would show.
    main->SetBarRange(5, 30, 30, 6, 2);
    EXPECT_EQ(main->m_coordTrans->m_firstBar, 5);
    EXPECT_EQ(main->m_coordTrans->m_barCount, 30);
    EXPECT_EQ(main->m_coordTrans->m_barWidth, 6);
    EXPECT_EQ(main->m_coordTrans->m_spacing, 2);
    main->CalcRange();
    // The transform gets the scale limits, which include the margins, and not the bare minimum and
    // maximum of the values. Otherwise drawings would sit beside the bars they mark.
    EXPECT_EQ(main->m_coordTrans->m_minimum, main->m_scaleBottom);
    EXPECT_EQ(main->m_coordTrans->m_maximum, main->m_scaleTop);

    // The paint sets the scale type and the reversal; a changed key attaches again.
    window.coordSystem = 2;
    window.reverseCoord = true;
    // An empty device context is enough, as the recording view only counts the call. Scale type
    // and reversal are read from the window at this moment, not when the view was attached.
    main->PaintDrawings(HDC());
    EXPECT_EQ(view.draws, 1);
    EXPECT_EQ(main->m_coordTrans->m_scaleType, 2);
    EXPECT_TRUE(main->m_coordTrans->m_inverted);
    window.dataKey = other;
    Picture picture(500, 260);
    // The background draw is what notices the new data key: the old view is given back once and a
    // second one is made.
    main->DrawBackground(picture.dc, 0x10);
    EXPECT_EQ(lineKit->released, 1);
    EXPECT_EQ(lineKit->keys.size(), 2u);
}

TEST_F(LayerInput, TwoMovesToOnePointUpdateTheTipAndTheViewOnce)
{
    WithDrawingTools();
    auto sub = Placed(1, RECT { 0, 200, 400, 300 });
    sub->AttachDrawingView();
    RecordingView& view = *lineKit->made;
    EXPECT_FALSE(lineKit->current) << "only the main graph becomes current by itself";
    sub->OnMouseMove(0, OnCycle(*sub));
    ASSERT_NE(sub->m_toolTip, nullptr);
    EXPECT_TRUE(sub->m_toolTip->IsShow());
    // Hiding the tip by hand is the probe: had the second move to the same point been processed,
    // the tip would be showing again. Unlike the double click, a move over a button does reach the
    // view, once.
    sub->m_toolTip->Hide();
    sub->OnMouseMove(0, OnCycle(*sub));
    EXPECT_FALSE(sub->m_toolTip->IsShow()) << "the same point: no update";
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), L"move"), 1);
    // Off the buttons the tip goes away; the view gets the point as a bar point.
    sub->OnMouseMove(0, OnCycle(*sub));
    // The layer takes off the corner of the drawing area before it converts, so the expected point
    // is Scs2Bar of (52, 30) and not of the client point.
    const POINT inside { sub->m_drawArea.left + 52, sub->m_drawArea.top + 30 };
    sub->OnMouseMove(0, inside);
    EXPECT_FALSE(sub->m_toolTip->IsShow());
    gePoint expected;
    sub->m_coordTrans->Scs2Bar(gePoint(52, 30), expected);
    EXPECT_EQ(view.points.back().x, expected.x);
    EXPECT_EQ(view.points.back().y, expected.y);
    // Attaching did not make the sub-graph's view current; the mouse moving over it did.
    EXPECT_EQ(lineKit->current.get(), static_cast<Veko::Interface::ChartViewI*>(&view));
    // A key other than Home and End goes to the view.
    EXPECT_EQ(sub->OnKeyDown('A', 1, 0), 5);
}

TEST_F(LayerInput, TheViewsMenuEntriesRunTheirInstructions)
{
    WithDrawingTools();
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
    auto main = Placed(0, RECT { 0, 0, 400, 200 });
    main->AttachDrawingView();
    Json::Value first(Json::objectValue), second(Json::objectValue);
    first[L"Instruct"] = L"LineKitDelete";
    first[L"Desc"] = L"删除画线";
    second[L"Instruct"] = L"LineKitProperty";
    second[L"Desc"] = L"画线属性";
    // Only the second entry carries UserData, which must come out again as a parameter of the
    // instruction.
    second[L"UserData"] = L"id-7";
    lineKit->made->offered = { first, second };

    HMENU menu = CreatePopupMenu();
    // One entry is already in the list, so numbering starts at 500 + 1. The view's two entries
    // become items 1 and 2, with ids 501 and 502.
    std::vector<Json::Value> items(1, Json::Value(Json::objectValue));
    EXPECT_EQ(main->BuildContextMenu(menu, 500, items), 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2][L"Identity"].asString(), L"LineKitProperty");
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    for (int k = 0; k < 2; ++k) {
        MENUITEMINFOW info {};
        // GetMenuItemInfoW needs the structure's size filled in beforehand. The TRUE in the call
        // makes k a position and not a command id.
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_DATA;
        ASSERT_TRUE(GetMenuItemInfoW(menu, k, TRUE, &info));
        EXPECT_EQ(info.wID, 501u + k) << "ids from the item list's length";
        EXPECT_EQ(info.dwItemData, 1u + k);
    }
    // The menu can go before the command runs: OnMenuCommand works from the item and the entries
    // kept in the layer.
    DestroyMenu(menu);

    EXPECT_EQ(main->OnMenuCommand(items[2], 0), 1);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"LineKitProperty");
    EXPECT_EQ(instructions->executed[0].params.at(L"UserData"), L"id-7");
    EXPECT_TRUE(main->m_viewMenuItems.empty());

    // A second menu, then an identity that matches nothing: nothing runs, the entries go.
    menu = CreatePopupMenu();
    std::vector<Json::Value> again;
    // Starting from an empty list, the ids are 500 and 501, so the entry at position 1 now has the
    // id that position 0 had before.
    EXPECT_EQ(main->BuildContextMenu(menu, 500, again), 1);
    MENUITEMINFOW info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    GetMenuItemInfoW(menu, 1, TRUE, &info);
    EXPECT_EQ(info.wID, 501u);
    DestroyMenu(menu);
    Json::Value stranger(Json::objectValue);
    stranger[L"Identity"] = L"Nothing";
    // Even a command without a match empties the kept entries. One built menu therefore serves a
    // single command, and again[0], which would have matched before, finds nothing afterwards.
    EXPECT_EQ(main->OnMenuCommand(stranger, 0), 0);
    EXPECT_EQ(instructions->executed.size(), 1u);
    EXPECT_TRUE(main->m_viewMenuItems.empty());
    EXPECT_EQ(main->OnMenuCommand(again[0], 0), 0) << "the entries are gone";
    // TearDown takes out only the drawing service, so this one has to be removed here, after the
    // last command.
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
}

}  // namespace layer_input_test
