// The drawing operators driven through the K-line price pane's mouse and key handlers: creation
// click by click (two and three steps, open-ended, Escape), pick and drag, anchor edits with and
// without Shift, Ctrl-copies, Delete, locked drawings, drawings of another period, delete and
// hide on click, and input that finds nothing or meets a drawing that is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/EntityImplBase.h"
#include "kline_drawings_stage.h"
#include "platform/headless.h"
#include "platform/winuser.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_operators_test {

using namespace klinedrawingstest;
using Veko::LineKit::EntGeneral;
using Veko::LineKit::EntityImplBase;
using Veko::LineKit::LineKitMgr;

// The segment between its anchors, placed with `steps` clicks (or as many as the user gives).
class Segment : public EntityImplBase {
public:
    // The step count is handed to the base and limits the clicks of a creation; with indefinite
    // set, a right release may end it earlier.
    explicit Segment(unsigned steps, bool indefinite = false) : EntityImplBase(steps) { SetIndefinite(indefinite); }
    void Draw(const Transform& transform, const std::shared_ptr<Veko::LineKit::CanvasI>& canvas, int) override
    {
        // Starts at 1 because each pass joins anchor i - 1 to anchor i: three anchors give 0-1 and
        // 1-2, while none or one draws nothing.
        for (unsigned i = 1; i < GetAnchorCounter(); ++i) {
            gePoint a, b;
            GetAnchorPoint(transform, i - 1, a);
            GetAnchorPoint(transform, i, b);
            DrawLine(transform, canvas, a, b, 0, L"Line");
        }
    }
};

// Stands behind one registered type name. Create returns a new Segment on each call, so drawings
// of one type share the step settings but not their anchors.
class SegmentFactory : public Veko::LineKit::EntityImplFactoryI {
public:
    SegmentFactory(unsigned steps, bool indefinite) : m_steps(steps), m_indefinite(indefinite) {}
    std::shared_ptr<Veko::LineKit::EntityImplI> Create() override
    {
        return std::make_shared<Segment>(m_steps, m_indefinite);
    }

private:
    unsigned m_steps;
    bool m_indefinite;
};

// The top bit of a handler's answer, tested by masking. As an int it is the sign bit, so an answer
// that carries it is negative.
constexpr int Own = static_cast<int>(0x80000000u);

// Drives one price pane through its own mouse and key handlers and reads the result back as stored
// rows. Points are given as bar index and price. The helpers return the handler's answer, so a
// test can check both the answer and what was stored.
class KLineOperators : public KLineDrawings {
protected:
    void SetUp() override
    {
        KLineDrawings::SetUp();
        manager = LineKitMgr::GetInstance();
        // Three kinds of creation under three names: ended by the second click, ended by the
        // third, and open-ended with room for up to 50 points.
        manager->RegisterEntityImpl(L"线段", std::make_shared<SegmentFactory>(2, false));
        manager->RegisterEntityImpl(L"三点线", std::make_shared<SegmentFactory>(3, false));
        manager->RegisterEntityImpl(L"折线", std::make_shared<SegmentFactory>(50, true));
        PlacePricePane();
        // The key under which this pane's drawings are stored; Stored and Row fall back to it when
        // no other key is given.
        key = main->m_drawingView->GetChartKey();
        // The keyboard's state is kept for the thread of the focused window.
        keys = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetFocus(keys);
        main->OnMouseMove(0, WindowPoint(gePoint(1, 3001)));
    }
    void TearDown() override
    {
        // Comes first, while the window with the focus still exists. A test that stops at a failed
        // ASSERT between pressing and releasing Shift would otherwise leave the key down for the
        // next one.
        Shift(false);
        DestroyWindow(keys);
        KLineDrawings::TearDown();
    }
    // The bar point that a window point gives back: where anchors can lie exactly.
    gePoint OnPixel(const gePoint& bar) const
    {
        // The trip through a POINT rounds to whole pixels, and the draw area's corner is taken off
        // because Scs2Bar gets pane coordinates. A price of 3140 may thus come back slightly
        // different, so exact comparisons use this value instead of the literal.
        const POINT w = WindowPoint(bar);
        gePoint back;
        main->m_coordTrans->Scs2Bar(gePoint(w.x - main->m_drawArea.left, w.y - main->m_drawArea.top), back);
        return back;
    }

    int Down(const gePoint& bar, UINT flags = MK_LBUTTON) { return main->OnLButtonDown(flags, WindowPoint(bar)); }
    int Up(const gePoint& bar) { return main->OnLButtonUp(0, WindowPoint(bar)); }
    int Move(const gePoint& bar, UINT flags = 0) { return main->OnMouseMove(flags, WindowPoint(bar)); }
    // Returns the answer of the press; that of the release is dropped. A test that needs the
    // latter calls Up itself.
    int Click(const gePoint& bar)
    {
        const int word = Down(bar);
        Up(bar);
        return word;
    }
    int Key(UINT vk) { return main->OnKeyDown(vk, 1, 0); }
    static void Shift(bool down)
    {
        if (down) platform::headless::KeyDown(VK_SHIFT);
        else platform::headless::KeyUp(VK_SHIFT);
        // GetKeyState follows the messages the thread has taken from its queue, so the key event
        // has to be pumped through before Shift counts as down or up.
        platform::headless::PumpUntilIdle();
    }
    // A stored segment made as two clicks of "线段" would make it.
    std::shared_ptr<EntGeneral> Stored(const gePoint& from, const gePoint& to, const std::wstring& where = L"")
    {
        auto drawing = std::make_shared<EntGeneral>(L"线段");
        // Both ends are rounded to pixels first, so the anchors lie where clicks at the same
        // points would put them.
        for (const gePoint& p : { OnPixel(from), OnPixel(to) }) {
            // The point is accepted for the current step and only then is the step advanced; the
            // other order would skip the first anchor's step.
            drawing->GetImpl()->OnAcceptPoint(main->m_coordTrans, p);
            drawing->GetImpl()->IncreaseStep();
        }
        manager->AddEntity(where.empty() ? key : where, drawing);
        return drawing;
    }
    // Gives a copy of the stored row, or a null value when the key holds no drawing of that
    // identity, which is how a test sees a deletion. The copy does not follow later edits, so it
    // has to be fetched again after them.
    Json::Value Row(const std::wstring& identity, const std::wstring& where = L"")
    {
        for (const Json::Value& row : Rows(where.empty() ? key : where))
            if (row[L"Identity"].asString() == identity) return row;
        return Json::Value();
    }
    static double AnchorPrice(const Json::Value& row, unsigned i) { return row[L"EntImpl"][L"anchorList"][i][L"Y"].asDouble(); }
    // The day of the month of the anchor's bar. In these tests it is the bar index plus one: an
    // anchor on bar 10 reads 11, one on bar 25 reads 26.
    static int AnchorDay(const Json::Value& row, unsigned i)
    {
        return row[L"EntImpl"][L"anchorList"][i][L"DateTime"][L"Day"].asInt();
    }

    // Borrowed from GetInstance; the fixture does not delete it.
    LineKitMgr* manager { nullptr };
    std::wstring key;
    HWND keys {};
};

TEST_F(KLineOperators, ATwoStepTypeTakesTwoClicksAndFreesTheCursor)
{
    ASSERT_TRUE(manager->SetOperator(L"线段"));
    const int first = Click(gePoint(10, 3070));
    EXPECT_EQ(first & Own, Own) << "the creation owns the mouse";
    EXPECT_TRUE(main->m_drawingView->IsCreating());
    // The first click has only placed an anchor. The row appears with the click that completes the
    // steps.
    EXPECT_TRUE(Rows(key).empty());
    RECT clip {};
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right - clip.left, main->m_drawArea.right - main->m_drawArea.left) << "confined to the pane";
    EXPECT_EQ(Move(gePoint(15, 3100)) & 1, 1);
    const int second = Click(gePoint(20, 3140));
    EXPECT_EQ(second & Own, 0);
    EXPECT_FALSE(main->m_drawingView->IsCreating());
    GetClipCursor(&clip);
    EXPECT_GT(clip.right - clip.left, main->m_drawArea.right - main->m_drawArea.left) << "freed";
    const auto rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][L"EntImpl"][L"anchorList"].size(), 2u);
    // The second anchor keeps the price of the clicked pixel, hence the comparison with OnPixel
    // and not with 3140.
    EXPECT_DOUBLE_EQ(AnchorPrice(rows[0], 1), OnPixel(gePoint(20, 3140)).y);
    EXPECT_EQ(manager->GetOperator()->GetName(), L"PickEntity") << "the toolbar hands the pick operator back";
}

TEST_F(KLineOperators, EscapeAndRightReleasesEndCreationsAsTheirTypesSay)
{
    manager->SetOperator(L"三点线");
    Click(gePoint(10, 3070));
    Click(gePoint(12, 3080));
    // Two of the three points are placed when Escape comes, and the unfinished drawing is dropped
    // without a row.
    EXPECT_EQ(Key(VK_ESCAPE), 0x10001);
    EXPECT_FALSE(main->m_drawingView->IsCreating());
    EXPECT_TRUE(Rows(key).empty());

    manager->SetOperator(L"折线");
    Click(gePoint(10, 3070));
    EXPECT_EQ(main->OnRButtonUp(0, WindowPoint(gePoint(10, 3070))), 0x10001);
    EXPECT_TRUE(Rows(key).empty()) << "one point is no drawing";
    // Each ended operation gives the pick operator back through the toolbar.
    manager->SetOperator(L"折线");
    Click(gePoint(10, 3070));
    Click(gePoint(14, 3100));
    main->OnRButtonUp(0, WindowPoint(gePoint(14, 3100)));
    const auto rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    // The total is cut from the 50 registered steps to the two points really given, so the stored
    // drawing counts as complete.
    EXPECT_EQ(rows[0][L"EntImpl"][L"nTotalSteps"].asUInt(), 2u);

    // A type that is not open-ended is left alone by the right release.
    manager->SetOperator(L"三点线");
    Click(gePoint(5, 3040));
    // The answer still carries Own, in contrast to the 0x10001 of an ended creation, and the third
    // point can still be placed.
    EXPECT_EQ(main->OnRButtonUp(0, WindowPoint(gePoint(5, 3040))), Own | 0x10000);
    EXPECT_TRUE(main->m_drawingView->IsCreating());
}

// Shift is down only for the second click, made at 3140. The stored price must nevertheless be
// that of the first anchor, near 3070.
TEST_F(KLineOperators, ShiftLevelsTheLastPointOfALineKind)
{
    manager->SetOperator(L"线段");
    Click(gePoint(10, 3070));
    Shift(true);
    // Checks the simulated keyboard before the operator depends on it, so a failure here is told
    // apart from a failure to level the line.
    ASSERT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    Click(gePoint(20, 3140));
    Shift(false);
    const auto rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    // Compares the two anchors with each other, which holds even if the first click was shifted
    // slightly in price.
    EXPECT_DOUBLE_EQ(AnchorPrice(rows[0], 1), AnchorPrice(rows[0], 0));
}

TEST_F(KLineOperators, DraggingTheBodyMovesAndStoresItAndAnAnchorPressAloneChangesNothing)
{
    manager->SetOperator(L"PickEntity");
    // The tests below reuse these ends. Their midpoint is bar (10 + 20) / 2 = 15 at (3070 + 3140)
    // / 2 = 3105, so a press at (15, 3105) meets the body and one at (20, 3140) the second anchor.
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    // The whole row as text, so that a change in whichever field would show, not just one in the
    // anchors.
    const std::wstring before = Row(drawing->GetIdentity()).toStyledString();
    const int press = Down(gePoint(20, 3140));
    EXPECT_EQ(press & (Own | 0x10000), Own | 0x10000);
    EXPECT_EQ(manager->GetSelectedEntity(), drawing);
    Up(gePoint(20, 3140));
    EXPECT_EQ(Row(drawing->GetIdentity()).toStyledString(), before) << "stored unchanged";

    // The body, from bar 15 to bar 18: three bars on.
    Down(gePoint(15, 3105));
    // The first move of the drag. Repeating it on the next line gives a distance of zero, which
    // must leave the low word of the answer empty.
    Move(gePoint(16, 3105));
    EXPECT_EQ(Move(gePoint(16, 3105)) & 0xFFFF, 0) << "the same point asks for no repaint";
    Move(gePoint(18, 3105));
    EXPECT_EQ(AnchorDay(Row(drawing->GetIdentity()), 0), 11) << "nothing stored while dragging";
    Up(gePoint(18, 3105));
    const Json::Value row = Row(drawing->GetIdentity());
    // Both anchors move by 18 - 15 = 3 bars: 10 becomes 13, which is day 14, and 20 becomes 23,
    // which is day 24.
    EXPECT_EQ(AnchorDay(row, 0), 14);
    EXPECT_EQ(AnchorDay(row, 1), 24);
}

TEST_F(KLineOperators, ShiftAtTheReleaseOfALineKindsAnchorLevelsItAndDeselects)
{
    manager->SetOperator(L"PickEntity");
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    Down(gePoint(20, 3140));
    Move(gePoint(25, 3180));
    // Pressed after the last move, so it is the key's state at the release that levels the line,
    // not its state during the drag.
    Shift(true);
    Up(gePoint(25, 3180));
    Shift(false);
    const Json::Value row = Row(drawing->GetIdentity());
    EXPECT_DOUBLE_EQ(AnchorPrice(row, 1), OnPixel(gePoint(10, 3070)).y);
    // Only the price is levelled. The anchor keeps the bar it was dragged to, 25, which is day 26.
    EXPECT_EQ(AnchorDay(row, 1), 26);
    EXPECT_FALSE(manager->GetSelectedEntity());
}

TEST_F(KLineOperators, CtrlDragsAStoredCopyAndLeavesTheDrawingInPlace)
{
    manager->SetOperator(L"PickEntity");
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    Down(gePoint(15, 3105), MK_LBUTTON | MK_CONTROL);
    ASSERT_EQ(Rows(key).size(), 2u) << "the copy is stored before it moves";
    // The press selects the copy, not the drawing under the pointer, so the moves that follow act
    // on the copy.
    const auto copy = manager->GetSelectedEntity();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetIdentity(), drawing->GetIdentity());
    Move(gePoint(17, 3105), MK_LBUTTON | MK_CONTROL);
    Up(gePoint(17, 3105));
    EXPECT_EQ(AnchorDay(Row(drawing->GetIdentity()), 0), 11);
    // The copy went from bar 15 to bar 17, so its first anchor is on bar 12, day 13, while the
    // original stays at day 11.
    EXPECT_EQ(AnchorDay(Row(copy->GetIdentity()), 0), 13);
}

TEST_F(KLineOperators, DeleteRemovesTheSelectedDrawingFromEveryPaneOfItsKey)
{
    manager->SetOperator(L"PickEntity");
    EXPECT_EQ(Key(VK_DELETE), 0) << "nothing selected";
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    // A second view on the same key, made once the drawing is stored. It gets no input itself and
    // must still lose the drawing.
    Handle<Veko::Interface::ChartViewI> other = manager->CreateChartView(this, key);
    Down(gePoint(20, 3140));
    Up(gePoint(20, 3140));
    EXPECT_EQ(Key(VK_DELETE), 0x10001);
    EXPECT_TRUE(Rows(key).empty());
    EXPECT_TRUE(other->IsIdle()) << "the other pane has nothing to paint";
    EXPECT_FALSE(manager->GetSelectedEntity());
}

TEST_F(KLineOperators, ALockedDrawingIsSelectedButNeitherMovedNorReshaped)
{
    manager->SetOperator(L"PickEntity");
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    manager->SetEntityLocked(key, drawing->GetIdentity(), true);
    // Taken after the lock is set, so the comparisons below concern the mouse input alone and not
    // what locking changes in the row.
    const std::wstring before = Row(drawing->GetIdentity()).toStyledString();
    const int press = Down(gePoint(15, 3105));
    EXPECT_EQ(press & (Own | 0x10000), Own) << "owned, hit 0";
    EXPECT_EQ(Move(gePoint(18, 3105)) & 0xFFFF, 0);
    Up(gePoint(18, 3105));
    EXPECT_EQ(Row(drawing->GetIdentity()).toStyledString(), before);
    // The same again on an anchor: the press above was on the body, which covers moving; this one
    // covers reshaping.
    Down(gePoint(20, 3140));
    Move(gePoint(25, 3100));
    Up(gePoint(25, 3100));
    EXPECT_EQ(Row(drawing->GetIdentity()).toStyledString(), before);
}

TEST_F(KLineOperators, ADrawingOfALongerPeriodIsEditedUnderItsOwnKey)
{
    Handle<frametest::RecordingOptionSvc> options { new frametest::RecordingOptionSvc };
    registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
    options->SetQuoteOption(L"画线.穿越显示更大周期", true);
    // The option has to be set and its service registered before the manager reads it again; only
    // then does the day pane offer the weekly drawing.
    manager->ReadCrossPeriodOptions();
    std::wstring parts[4];
    LineKitMgr::ParseChartKey(key, parts[0], parts[1], parts[2], parts[3]);
    // Only the third part of the key, the period, is replaced. The other parts must match the
    // pane's for the drawing to belong to the same chart.
    const std::wstring week = parts[0] + L"," + parts[1] + L",KLine_Week," + parts[3];
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140), week);
    manager->SetOperator(L"PickEntity");
    Down(gePoint(15, 3105));
    Move(gePoint(17, 3105));
    Up(gePoint(17, 3105));
    // Moved two bars, from 15 to 17, so the first anchor goes from bar 10 to bar 12, day 13. The
    // row is looked up under the weekly key.
    EXPECT_EQ(AnchorDay(Row(drawing->GetIdentity(), week), 0), 13);
    EXPECT_TRUE(Rows(key).empty()) << "nothing filed under the day key";
    EXPECT_EQ(Key(VK_DELETE), 0x10001);
    EXPECT_TRUE(Rows(week).empty());
    registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(options.get()));
    // Read again once the service is gone, so that the manager does not carry the option into the
    // next test. The checks above do not stop the test, so this is reached even when one fails.
    manager->ReadCrossPeriodOptions();
}

TEST_F(KLineOperators, DeleteAndHideActOnTheClickedDrawing)
{
    const auto first = Stored(gePoint(10, 3070), gePoint(20, 3140));
    // Level at 3100 and starting at bar 25, beyond the first one's end at bar 20, so a click at
    // (30, 3100) can only meet this one.
    const auto second = Stored(gePoint(25, 3100), gePoint(35, 3100));
    manager->SetOperator(L"擦除");
    EXPECT_EQ(Click(gePoint(5, 3250)), 0) << "nothing hit, nothing selected";
    // Each click ends an operation, after which the toolbar gives the pick operator back.
    manager->SetOperator(L"擦除");
    EXPECT_EQ(Click(gePoint(15, 3105)), 0x10001);
    EXPECT_TRUE(Row(first->GetIdentity()).isNull());
    manager->SetOperator(L"隐藏");
    Click(gePoint(30, 3100));
    // Hiding keeps the row, unlike deleting, and records itself in State.
    EXPECT_EQ(Row(second->GetIdentity())[L"State"].asUInt(), 0x200u);
}

TEST_F(KLineOperators, InputThatFindsNothingOrADrawingGoneAnswersQuietly)
{
    manager->SetOperator(L"PickEntity");
    EXPECT_EQ(Up(gePoint(5, 3050)), 0) << "a release without a press";
    const auto drawing = Stored(gePoint(10, 3070), gePoint(20, 3140));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto& view = *main->m_drawingView;
    // These go straight to the view as doubles. WindowPoint would first have to turn them into the
    // whole numbers of a POINT, which cannot hold NaN.
    for (const gePoint& p : { gePoint(1e9, 3050), gePoint(-1e9, 3050), gePoint(nan, nan) }) {
        view.OnMouseMove(0, p);
        view.OnLButtonDown(0, p);
        view.OnLButtonUp(0, p);
    }
    // Deleted in another pane during the drag: the release stores nothing for it.
    Down(gePoint(15, 3105));
    Move(gePoint(16, 3105));
    manager->RemoveEntityById(drawing->GetIdentity());
    // Selects the removed drawing again, so the rest of the drag really works on an object that
    // the store no longer holds.
    manager->SetSelectedEntity(drawing);
    Move(gePoint(18, 3105));
    Up(gePoint(18, 3105));
    EXPECT_TRUE(Rows(key).empty());

    // Keys and clicks while no view is current.
    manager->SetCurrentChartView({});
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->GetOperator()->OnKeyDown(VK_SHIFT, 0), 0);
    EXPECT_EQ(manager->GetOperator()->OnLButtonDown(0, gePoint(1, 1)), 0);
    // Ends the capture begun above; the two must stay paired, or later output would be swallowed.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ptrChartView is null pointer."), std::string::npos);

    // A thousand drawings under the pointer: the first identity is picked.
    for (int i = 0; i < 1000; ++i) Stored(gePoint(10, 3070), gePoint(20, 3140));
    Down(gePoint(15, 3105));
    ASSERT_TRUE(manager->GetSelectedEntity());
    // All the drawings coincide, so distance cannot decide between them. The expected one is the
    // first in the key's list.
    EXPECT_EQ(manager->GetSelectedEntity()->GetIdentity(),
              manager->GetChartDataList(key)->GetAt(0)->GetIdentity());
    Up(gePoint(15, 3105));
}

}  // namespace kline_operators_test

namespace kline_operators_test {

TEST_F(KLineOperators, TwoClicksMakeAnAngleLineWhoseMarkShowsAndWhichMovesWithItsRow)
{
    // This type is not among those the fixture registers, so the assertion also checks that the
    // manager already knows it.
    ASSERT_TRUE(manager->SetOperator(L"角度线"));
    // Well below the bars, so that no click snaps onto a bar's price.
    const gePoint a = OnPixel(gePoint(10, 3030)), b = OnPixel(gePoint(20, a.y));
    Click(a);
    Move(b);
    Click(b);
    const auto rows = Rows(key);
    // The cosine accepts a tilt of about 8 degrees either way, and an angle just below a full turn
    // as well as one just above zero.
    ASSERT_EQ(rows.size(), 1u);
    // Nearly level (the chart's magnet may move a click onto a bar's price by a pixel or two).
    EXPECT_GT(std::cos(rows[0][L"EntImpl"][L"Angle"].asDouble()), 0.99);
    EXPECT_GE(rows[0][L"EntImpl"][L"Length"].asDouble(), 50) << "ten bars of five pixels";

    // The mark: its base and arc start at the first point, its label "0°" beside them.
    Picture picture(400, 200);
    main->PaintDrawings(picture.dc);
    const POINT start = WindowPoint(a);
    // Two areas right of the start point: a flat strip over the base line and, from 50 pixels on,
    // a taller one reaching 20 pixels up for the label.
    EXPECT_GT(picture.InkedExcept(RECT { start.x + 10, start.y - 3, start.x + 45, start.y + 3 }), 10);
    EXPECT_GT(picture.InkedExcept(RECT { start.x + 50, start.y - 20, start.x + 80, start.y + 2 }), 0) << "the label";

    manager->SetOperator(L"PickEntity");
    const gePoint middle = OnPixel(gePoint(15, a.y));
    Down(middle);
    // Three bars to the right at the same price, so a first anchor on bar 10 ends on bar 13, day
    // 14.
    Move(gePoint(middle.x + 3, middle.y));
    Up(gePoint(middle.x + 3, middle.y));
    EXPECT_EQ(AnchorDay(Rows(key)[0], 0), 14) << "moved three bars with its row";
}

}  // namespace kline_operators_test
