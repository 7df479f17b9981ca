// The chart view: its id, the views the manager keeps, both canvases painted from the drawing
// lists (its own key's and, across periods, the others' the options admit), the top canvas of
// the drawings being made, hovered and selected, the events passed to the current operator, the
// context-menu rows, the page record and the repaint it asks of the chart.
#include <string>
#include <vector>

#include "drawing/engine/Canvas.h"
#include "drawing/engine/CanvasImpl.h"
#include "drawing/engine/DrawOperatorBase.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/store/LineKitDbMgr.h"
#include "drawing/view/ChartView.h"
#include "entity/EntityFixture.h"
#include "platform/gdiplus.h"
#include "sdk/component/MouseCaptureI.h"
#include "support/RecordingServices.h"

namespace {

using namespace entitytest;

// Makes views through the manager, files drawings under chart keys and judges the painting by
// counting lit pixels after Draw. The two keys differ only in their period, which decides what one
// chart may show of another's drawings. View gives a view the rectangle and transform it needs and
// keeps its handle in views, in the order of the calls, so that tests can release a view by index
// while still holding a plain pointer to it. Drawings, options and the current operator all reach
// the views by way of the manager.
const std::wstring kDay = L"2000,rb2705,KLine_Day,KLine";
const std::wstring k5Min = L"2000,rb2705,KLine_5Min,KLine";

// Notes the name and point of what it is handed, in order, and answers one fixed word, so a test
// can see both that an event arrived and that its answer came back whole.
class RecordingOperator : public DrawOperatorBase {
public:
    RecordingOperator() : DrawOperatorBase(L"Recording") {}
    std::vector<std::pair<std::wstring, gePoint>> events;
    int OnLButtonDown(UINT, const gePoint& p) override { return Note(L"down", p); }
    int OnLButtonUp(UINT, const gePoint& p) override { return Note(L"up", p); }
    int OnLButtonDblClk(UINT, const gePoint& p) override { return Note(L"dblclk", p); }
    int OnMouseMove(UINT, const gePoint& p) override { return Note(L"move", p); }
    int OnRButtonDown(UINT, const gePoint& p) override { return Note(L"rdown", p); }
    int OnRButtonUp(UINT, const gePoint& p) override { return Note(L"rup", p); }
    // A key event has no point, so the key code is kept as x.
    int OnKeyDown(UINT key, UINT) override { return Note(L"keydown", gePoint(key, 0)); }
    int OnKeyUp(UINT key, UINT) override { return Note(L"keyup", gePoint(key, 0)); }
    int OnAuxCommand() override { return Note(L"aux", {}); }

private:
    int Note(const wchar_t* what, const gePoint& p)
    {
        events.emplace_back(what, p);
        // The word has its highest and its lowest bit set, so an answer reduced to true or false,
        // or cut to 16 bits, would not compare equal.
        return static_cast<int>(0x80010001u);
    }
};

// Capture is noted as true and Release as false, so a single list shows both the calls and their
// order.
class RecordingCapture : public MouseCaptureI {
public:
    std::vector<bool> calls;
    void Capture() override { calls.push_back(true); }
    void Release() override { calls.push_back(false); }
};

class ChartViews : public EntityTest {
protected:
    // The counter belongs to the class and not to the test's manager, so without this the
    // numbering would run on from one test to the next.
    ChartViews() { LineKitDbMgr::NextId() = 0; }

    // Kept by the test as the chart would keep it.
    ChartView* View(void* context, const std::wstring& key)
    {
        const auto handle = manager->CreateChartView(context, key);
        auto* const view = dynamic_cast<ChartView*>(handle.get());
        // The last two numbers are a width and a height, not a right and bottom edge.
        view->SetRect(0, 0, 400, 200);
        view->SetCoordTrans(transform);
        // The returned plain pointer is good only as long as this handle is kept; releasing a view
        // at the manager does not end it.
        views.push_back(handle);
        return view;
    }
    std::shared_ptr<EntGeneral> Line(const std::wstring& key, const gePoint& from, const gePoint& to)
    {
        auto drawing = std::make_shared<EntGeneral>(L"角度线");
        const auto impl = drawing->GetImpl();
        // This drawing type takes two clicks. For each one the point is set, then accepted, then
        // the step goes up; after the second pass the drawing has both its ends.
        for (const gePoint& click : { from, to }) {
            impl->OnSetCurrPoint(transform, click);
            impl->OnAcceptPoint(transform, click);
            impl->IncreaseStep();
        }
        // An empty key leaves the drawing out of the manager's lists, which is how a drawing still
        // being made is represented.
        if (!key.empty()) manager->AddEntity(key, drawing);
        return drawing;
    }
    // Counts the pixels that are not fully clear. A cleared canvas gives 0, so whatever is counted
    // was painted.
    static int Lit(const std::shared_ptr<Veko::LineKit::Canvas>& canvas)
    {
        auto* const impl = dynamic_cast<CanvasImpl*>(canvas->GetImpl().get());
        int width = 0, height = 0, lit = 0;
        impl->GetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Gdiplus::Color color(0);
                impl->GetImage()->GetPixel(x, y, &color);
                lit += color.GetA() != 0 ? 1 : 0;
            }
        return lit;
    }
    void SetOptions(bool larger, bool smaller)
    {
        options->SetQuoteOption(L"画线.穿越显示更大周期", larger);
        options->SetQuoteOption(L"画线.穿越显示更小周期", smaller);
        // The manager works from values it has read, so changed options do nothing until it is
        // told to read them again.
        manager->ReadCrossPeriodOptions();
    }

    std::vector<Handle<Veko::Interface::ChartViewI>> views;
    Handle<frametest::RecordingOptionSvc> options { stage.Add<frametest::RecordingOptionSvc>() };
    // Only the addresses matter: each stands for a chart that owns a view.
    int contexts[3] {};
};

TEST_F(ChartViews, IdsNumberEachContextAndALaterViewOfTheSameIdReplacesTheEarlier)
{
    // The number is padded to eight places, so 1234 is preceded by four spaces.
    EXPECT_EQ(ChartView(nullptr, 1234, kDay).GetViewId(), kDay + L"_    1234x");
    const auto first = View(&contexts[0], kDay);
    const auto other = View(&contexts[1], kDay);
    // The manager hands out numbers in the order contexts are first seen, so the first is 1 and
    // the second 2, whatever their addresses.
    EXPECT_EQ(first->GetViewId(), kDay + L"_       1x");
    EXPECT_EQ(other->GetViewId(), kDay + L"_       2x");
    // Contexts that differ only above bit 31 are told apart.
    const auto high = manager->CreateChartView(reinterpret_cast<void*>(0x100000010ull), kDay);
    // Both addresses end in the same 32 bits, 0x00000010, so a number taken from a shortened
    // pointer would make the two ids equal.
    const auto low = manager->CreateChartView(reinterpret_cast<void*>(0x200000010ull), kDay);
    EXPECT_NE(high->GetViewId(), low->GetViewId());

    // A known context keeps its number, so the same key gives the same id, and the new view takes
    // the place filed under it.
    const auto again = View(&contexts[0], kDay);
    EXPECT_EQ(again->GetViewId(), first->GetViewId());
    EXPECT_EQ(manager->GetChartView(first->GetViewId()).get(), again);
    // Releasing the replaced view leaves its successor filed.
    EXPECT_TRUE(manager->ReleaseChartView(views[0]));
    EXPECT_EQ(manager->GetChartView(first->GetViewId()).get(), again);
    // Index 2 is the successor: the two views made directly at the manager were not put into the
    // list.
    EXPECT_TRUE(manager->ReleaseChartView(views[2]));
    EXPECT_FALSE(manager->GetChartView(first->GetViewId()));
}

TEST_F(ChartViews, ADrawingAddedThroughOneViewIsPaintedByTheOther)
{
    const auto one = View(&contexts[0], kDay);
    const auto two = View(&contexts[1], kDay);
    // With nothing to show a view is idle, yet Draw still succeeds and leaves the canvas clear.
    EXPECT_TRUE(two->IsIdle());
    EXPECT_TRUE(two->Draw(nullptr));
    EXPECT_EQ(Lit(two->GetMainCanvas()), 0) << "nothing to paint";
    manager->SetCurrentChartView(views[0]);
    Line(one->GetChartKey(), { 10, 50 }, { 20, 150 });
    // The drawing was filed under the key both views share, so the second view has work to do
    // without having been told.
    EXPECT_FALSE(two->IsIdle());
    EXPECT_TRUE(two->Draw(nullptr));
    EXPECT_GT(Lit(two->GetMainCanvas()), 50);
    // A finished drawing that is neither hovered nor selected belongs to the main canvas alone.
    EXPECT_EQ(Lit(two->GetTopCanvas()), 0);

    // A new rectangle keeps both canvases, resized and cleared.
    const auto main = two->GetMainCanvas(), top = two->GetTopCanvas();
    two->SetRect(5, 6, 300, 100);
    EXPECT_EQ(two->GetMainCanvas(), main);
    EXPECT_EQ(two->GetTopCanvas(), top);
    EXPECT_EQ(main->GetWidth(), 300u);
    EXPECT_EQ(top->GetHeigh(), 100u);
    EXPECT_EQ(Lit(main), 0);
    int l = 0, t = 0, r = 0, b = 0;
    two->GetRect(l, t, r, b);
    // GetRect answers edges: 5 + 300 = 305 and 6 + 100 = 106.
    EXPECT_EQ(std::vector<int>({ l, t, r, b }), std::vector<int>({ 5, 6, 305, 106 }));
}

TEST_F(ChartViews, TheTopCanvasHoldsTheDrawingsBeingMadeHoveredAndSelected)
{
    const auto view = View(&contexts[0], kDay);
    const auto elsewhere = View(&contexts[1], k5Min);
    // Given no key, so it is in no list and the views can reach it only as the manager's creating
    // entity.
    const auto making = Line(L"", { 10, 50 }, { 20, 150 });
    manager->SetCreatingEntity(making);
    EXPECT_FALSE(view->IsIdle()) << "a drawing is being made";
    EXPECT_TRUE(view->IsCreating());
    EXPECT_TRUE(view->HasActiveDrawing());
    // Has to come before the painting, since a drawing in the making appears only in the view the
    // manager holds as current.
    manager->SetCurrentChartView(views[0]);
    view->Draw(nullptr);
    elsewhere->Draw(nullptr);
    EXPECT_GT(Lit(view->GetTopCanvas()), 50);
    EXPECT_EQ(Lit(elsewhere->GetTopCanvas()), 0) << "made in the current view only";
    manager->SetCreatingEntity(nullptr);
    EXPECT_FALSE(view->HasActiveDrawing());

    const auto kept = Line(kDay, { 5, 60 }, { 15, 60 });
    manager->SetSelectedEntity(kept);
    view->Draw(nullptr);
    elsewhere->Draw(nullptr);
    EXPECT_GT(Lit(view->GetTopCanvas()), 50);
    // For a selected drawing the chart key decides: it was filed under the day key and this view
    // shows five minutes.
    EXPECT_EQ(Lit(elsewhere->GetTopCanvas()), 0) << "not that view's drawing";
}

TEST_F(ChartViews, EventsGoToTheCurrentOperatorAndItsWordComesBack)
{
    const auto view = View(&contexts[0], kDay);
    // A corner away from the origin, so that a double click whose point is not moved by it would
    // give a wrong result.
    view->SetRect(100, 50, 400, 200);
    const auto op = std::make_shared<RecordingOperator>();
    manager->SetCurrentOperator(op);
    const int word = static_cast<int>(0x80010001u);
    EXPECT_EQ(view->OnLButtonDown(0, { 1, 2 }), word);
    EXPECT_EQ(view->OnLButtonUp(0, { 1, 2 }), word);
    EXPECT_EQ(view->OnMouseMove(0, { 1, 2 }), word);
    EXPECT_EQ(view->OnRButtonDown(0, { 1, 2 }), word);
    EXPECT_EQ(view->OnRButtonUp(0, { 1, 2 }), word);
    EXPECT_EQ(view->OnKeyDown(46, 1), word);
    EXPECT_EQ(view->OnKeyUp(16, 1), word);
    EXPECT_EQ(view->OnAuxCommand(), word);
    // The double click comes as a window point: less the rectangle's corner, then to bars.
    EXPECT_EQ(view->OnLButtonDblClk(0, POINT { 100 + 57, 50 + 150 }), word);
    // Eight events were sent before the double click, so it is the ninth, at index 8.
    ASSERT_EQ(op->events.size(), 9u);
    gePoint expected;
    // The window point (157, 200) less the corner (100, 50) is (57, 150), which the chart maps to
    // bar 5.
    chart->Scs2Bar(gePoint(57, 150), expected);
    EXPECT_EQ(op->events[8].first, L"dblclk");
    EXPECT_EQ(op->events[8].second, expected);
    EXPECT_EQ(expected.x, 5);

    // With no operator the events answer 0, and the double click must not fail on the missing one
    // either.
    manager->SetCurrentOperator(nullptr);
    EXPECT_EQ(view->OnLButtonDown(0, { 1, 2 }), 0);
    EXPECT_EQ(view->OnAuxCommand(), 0);
    EXPECT_EQ(view->OnLButtonDblClk(0, POINT { 1, 1 }), 0);

    Handle<RecordingCapture> capture(new RecordingCapture);
    // No handler is set yet, so this call goes nowhere; only the two calls after it appear in the
    // record.
    view->SetMouseCapture(true);
    view->SetMouseCaptureHandler(capture);
    view->SetMouseCapture(true);
    view->SetMouseCapture(false);
    EXPECT_EQ(capture->calls, (std::vector<bool> { true, false }));
}

TEST_F(ChartViews, TheContextMenuOffersSixRowsForTheDrawingHit)
{
    const auto view = View(&contexts[0], kDay);
    std::vector<Json::Value> items;
    view->BuildContextMenu({ 15, 100 }, items);
    EXPECT_TRUE(items.empty()) << "no list yet";
    // A level line from bar 10 to bar 20 at 100, so (15, 100) falls on its middle and (30, 20)
    // misses it both ways.
    const auto drawing = Line(kDay, { 10, 100 }, { 20, 100 });
    view->BuildContextMenu({ 30, 20 }, items);
    EXPECT_TRUE(items.empty()) << "nothing hit";

    // The lock changes only the fourth row, which offers to unlock a locked drawing and to lock a
    // free one.
    drawing->SetState(EntityLocked);
    view->BuildContextMenu({ 15, 100 }, items);
    const wchar_t* const rows[][2] = { { L"删除画线", L"DeleteLine" },       { L"删除所有画线", L"DeleteAllLine" },
                                       { L"隐藏画线", L"HideLine" },         { L"解锁画线", L"UnLockLine" },
                                       { L"画线属性", L"DrawLineProperty" }, { L"画线管理", L"DrawLineManage" } };
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i][L"Desc"].asString(), rows[i][0]);
        EXPECT_EQ(items[i][L"Instruct"].asString(), rows[i][1]);
        // The identity in the row tells which drawing it is about.
        EXPECT_EQ(items[i][L"UserData"].asString(), drawing->GetIdentity());
        EXPECT_EQ(items[i].getMemberNames().size(), 3u);
    }
    // Emptied so that the count of six below is of this call's rows alone.
    items.clear();
    drawing->SetState(0);
    view->BuildContextMenu({ 15, 100 }, items);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3][L"Desc"].asString(), L"锁定画线");
    EXPECT_EQ(items[3][L"Instruct"].asString(), L"LockLine");
}

TEST_F(ChartViews, ThePageRecordGoesToAnExistingListAndItsStoredRow)
{
    const auto view = View(&contexts[0], kDay);
    StockRecord record;
    record.Code = L"rb2705";
    record.Precision = 0;
    view->SetStockRecord(record);
    EXPECT_EQ(view->GetStockRecord().Code, L"rb2705");
    EXPECT_FALSE(manager->HasChartDataList(kDay)) << "no list is made for it";
    Json::Value stored;
    manager->GetStore()->LoadPageParam(kDay, stored);
    // With no list there is no stored row either, so the load leaves the value null.
    EXPECT_TRUE(stored.isNull());

    Line(kDay, { 10, 100 }, { 20, 100 });
    // The drawing has made the list, so the same call now reaches both the list and its row in the
    // store.
    view->SetStockRecord(record);
    EXPECT_EQ(manager->GetChartDataList(kDay)->GetStockRecord().Code, L"rb2705");
    manager->GetStore()->LoadPageParam(kDay, stored);
    EXPECT_EQ(stored[L"Code"].asString(), L"rb2705");
    EXPECT_EQ(stored[L"Precision"].asInt(), 0);
}

TEST_F(ChartViews, TheFirstDrawingOfAChartTakesThePageRecordItsViewWasGiven)
{
    const auto view = View(&contexts[0], kDay);
    StockRecord record;
    record.Code = L"rb2705";
    record.Name = L"螺纹钢2705";
    record.IndexPeriod = L"日线";
    record.Precision = 0;
    view->SetStockRecord(record);
    ASSERT_FALSE(manager->HasChartDataList(kDay));

    // Until now only the view holds the record. Adding the first drawing makes the list, which
    // takes the record from the view with the same key and stores it.
    Line(kDay, { 10, 100 }, { 20, 100 });

    const StockRecord& listed = manager->GetChartDataList(kDay)->GetStockRecord();
    EXPECT_EQ(listed.Code, L"rb2705");
    EXPECT_EQ(listed.Name, L"螺纹钢2705");
    EXPECT_EQ(listed.IndexPeriod, L"日线");
    EXPECT_EQ(listed.Precision, 0);
    Json::Value stored;
    manager->GetStore()->LoadPageParam(kDay, stored);
    EXPECT_EQ(stored[L"Code"].asString(), L"rb2705");
}

TEST_F(ChartViews, RepaintAsksTheChartForItsTopLayer)
{
    const auto view = View(&contexts[0], kDay);
    // No instruction service is on the stage yet, so this call must pass quietly; the single entry
    // counted below comes from the second one.
    view->Repaint();
    const auto instructions = stage.Add<frametest::RecordingInstructSvc>();
    view->Repaint();
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"KLineRepaint");
    EXPECT_EQ(instructions->executed[0].params, (Veko::Interface::InstructParams { { L"PaintMode", L"RepaintTop" } }));
    EXPECT_TRUE(instructions->executed[0].extra.empty());
}

TEST_F(ChartViews, OtherPeriodsPaintAsTheOptionsAdmit)
{
    const auto day = View(&contexts[0], kDay);
    const auto minutes = View(&contexts[1], k5Min);
    Line(kDay, { 10, 50 }, { 20, 150 });
    struct Case {
        bool larger, smaller;
        bool onMinutes;
    };
    // The drawing belongs to the day chart, and a day is a larger period than five minutes, so
    // only the first option lets it through. The third case follows one that painted, so it also
    // shows that the canvas is cleared again.
    for (const Case c : { Case { false, false, false }, Case { true, false, true }, Case { false, true, false },
                          Case { true, true, true } }) {
        SetOptions(c.larger, c.smaller);
        EXPECT_EQ(minutes->IsIdle(), !c.onMinutes) << c.larger << c.smaller;
        minutes->Draw(nullptr);
        EXPECT_EQ(Lit(minutes->GetMainCanvas()) > 50, c.onMinutes) << c.larger << c.smaller;
        day->Draw(nullptr);
        // A chart's own drawings do not depend on the options.
        EXPECT_GT(Lit(day->GetMainCanvas()), 50);
    }
    // A view released while its chart still holds it paints on without the manager's lists.
    manager->ReleaseChartView(views[1]);
    // The handle in the test's list keeps the view alive, so the pointer still holds; what is
    // checked is that drawing gets through.
    minutes->Draw(nullptr);
}

}  // namespace
