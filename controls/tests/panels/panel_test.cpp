// The split panel tree over a headless host: split geometry in every mode, fixed sizes over
// resizes, leaf windows, limits and the drag range, dragging through PreTranslateMessage, the
// exclusive-or splitter line, hiding, deleting, locking, hit tests, function texts, deep
// copies, split cursors and the cursor hook, border lines, and types it must refuse.
#include <cmath>

#include "panels_fixture.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace panel_test {

using namespace paneltest;

namespace {

// Opens the drawing steps of a node.
class ProbePanel : public CVkPanel {
public:
    using CVkPanel::CVkPanel;
    using CVkPanel::DrawSpliter;
};

class PanelTest : public testing::Test {
protected:
    PanelTest() { host.Open(800, 400); }
    ~PanelTest() override
    {
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }
    // A split of two leaves over `rect`.
    std::unique_ptr<ProbePanel> Split(int type, double position, RECT rect)
    {
        auto root = std::make_unique<ProbePanel>(&host, nullptr);
        EXPECT_TRUE(root->SetType(type, position));
        root->GetPanel1()->SetType(CVkPanel::KindLeaf, 0);
        root->GetPanel2()->SetType(CVkPanel::KindLeaf, 0);
        root->MovePanel(&rect);
        return root;
    }
    // The cursor the node sets with the mouse at a host point; null when it answers FALSE.
    HCURSOR CursorAt(CVkPanel& panel, int x, int y)
    {
        POINT p { x, y };
        ::ClientToScreen(host, &p);
        hl::MouseMove(p.x, p.y);
        hl::PumpUntilIdle();
        ::SetCursor(HCURSOR());
        return panel.OnSetCursor(0, HTCLIENT) ? ::GetCursor() : HCURSOR(0xFFFFFFFFu);
    }

    CursorTheme theme;
    Host host;
};

}  // namespace

TEST_F(PanelTest, SplitsPlaceTheSplitterAndTheirSubPanelsInEveryMode)
{
    const struct {
        int type;
        double position;
        RECT panel, splitter, first, second;
    } cases[] = {
        { 0x07, 0.5, { 10, 0, 410, 300 }, { 208, 0, 212, 300 }, { 10, 0, 210, 300 }, { 210, 0, 410, 300 } },
        { 0x17, 120, { 0, 0, 400, 300 }, { 278, 0, 282, 300 }, { 0, 0, 280, 300 }, { 280, 0, 400, 300 } },
        { 0x27, 120.4, { 0, 0, 400, 300 }, { 118, 0, 122, 300 }, { 0, 0, 120, 300 }, { 120, 0, 400, 300 } },
        { 0x0B, 0.25, { 0, 20, 300, 420 }, { 0, 118, 300, 122 }, { 0, 20, 300, 120 }, { 0, 120, 300, 420 } },
        { 0x1A, 50, { 0, 0, 300, 400 }, { 0, 348, 300, 352 }, { 0, 0, 300, 350 }, { 0, 350, 300, 400 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto root = Split(c.type, c.position, c.panel);
        EXPECT_EQ(root->GetType(), c.type);
        EXPECT_EQ(RectOf(root->GetPanel1()), c.first);
        EXPECT_EQ(RectOf(root->GetPanel2()), c.second);
        // The splitter band takes the press.
        const LONG x = (c.splitter.left + c.splitter.right) / 2, y = (c.splitter.top + c.splitter.bottom) / 2;
        MSG down = Mouse(host, WM_LBUTTONDOWN, x, y);
        EXPECT_EQ(root->PreTranslateMessage(&down), (c.type & 3) == 3 ? TRUE : FALSE);
        MSG up = Mouse(host, WM_LBUTTONUP, x, y);
        root->PreTranslateMessage(&up);
        if ((c.type & CVkPanel::ModeMask) == 0) {
            EXPECT_DOUBLE_EQ(root->GetPos(), c.position);
        }
    }
}

TEST_F(PanelTest, AFixedSizeStaysOverResizesAndAShareScales)
{
    auto second = Split(0x17, 120, RECT { 0, 0, 400, 300 });
    auto first = Split(0x27, 90, RECT { 0, 0, 400, 300 });
    auto share = Split(0x07, 0.25, RECT { 0, 0, 400, 300 });
    for (const LONG width : { 700, 250, 121, 400 }) {
        SCOPED_TRACE(width);
        const RECT r { 0, 0, width, 300 };
        second->MovePanel(&r);
        first->MovePanel(&r);
        share->MovePanel(&r);
        EXPECT_EQ(RectOf(second->GetPanel2()).left, width - 120);
        EXPECT_DOUBLE_EQ(second->GetPos(), 120);
        EXPECT_EQ(RectOf(first->GetPanel1()).right, 90);
        EXPECT_EQ(RectOf(share->GetPanel1()).right, static_cast<LONG>(width * 0.25));
    }
}

TEST_F(PanelTest, LeafWindowsLieOverTheirLeaves)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    auto left = Leaf(host, 1), right = Leaf(host, 2);
    EXPECT_FALSE(root->SetDlgBusiness(left.get())) << "splits carry no window";
    EXPECT_TRUE(root->GetPanel1()->SetDlgBusiness(left.get()));
    EXPECT_TRUE(root->GetPanel2()->SetDlgBusiness(right.get()));
    EXPECT_EQ(root->GetPanel1()->GetDlg(), left.get());
    EXPECT_EQ(root->GetDlg(), nullptr);
    EXPECT_EQ(WindowIn(host, *left), (RECT { 0, 0, 200, 300 }));
    const RECT wider { 0, 0, 600, 350 };
    root->MovePanel(&wider);
    EXPECT_EQ(WindowIn(host, *left), (RECT { 0, 0, 300, 350 }));
    EXPECT_EQ(WindowIn(host, *right), (RECT { 300, 0, 600, 350 }));
    EXPECT_TRUE(root->GetPanel1()->SetDlgBusiness(nullptr));
    root->MovePanel(nullptr);
    EXPECT_EQ(RectOf(root.get()), wider) << "nothing for a missing rectangle";
}

TEST_F(PanelTest, LimitsCombineAndBoundTheDragRange)
{
    CVkPanel empty(&host, nullptr);
    SIZE least {}, most {};
    EXPECT_FALSE(empty.GetLimitSize(least, most));
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    ASSERT_TRUE(root->GetPanel1()->GetLimitSize(least, most));
    EXPECT_EQ(least, (SIZE { 5, 5 }));
    EXPECT_EQ(most, (SIZE { 0x3FFFFFFF, 0x3FFFFFFF }));
    ASSERT_TRUE(root->GetLimitSize(least, most));
    EXPECT_EQ(least, (SIZE { 5, 5 }));
    root->GetPanel2()->SetType(CVkPanel::KindEmpty, 0);
    EXPECT_TRUE(root->GetLimitSize(least, most)) << "the leaf's alone";

    // Dragged to the very edge, the line stays 5 pixels in.
    auto dragged = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    for (MSG msg : { Mouse(host, WM_LBUTTONDOWN, 200, 10), Mouse(host, WM_MOUSEMOVE, 5, 10), Mouse(host, WM_MOUSEMOVE, 4, 10),
                     Mouse(host, WM_LBUTTONUP, 4, 10) })
        EXPECT_TRUE(dragged->PreTranslateMessage(&msg));
    EXPECT_EQ(RectOf(dragged->GetPanel1()).right, 5);
}

TEST_F(PanelTest, DraggingDrawsALineAndMovesTheWindowsOnlyAtTheRelease)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    auto left = Leaf(host, 1);
    root->GetPanel1()->SetDlgBusiness(left.get());
    // A press in the band, from a leaf window's own coordinates.
    MSG down = Mouse(*left, WM_LBUTTONDOWN, 199, 50);
    ASSERT_TRUE(root->PreTranslateMessage(&down));
    EXPECT_EQ(::GetCapture(), host.m_hWnd);
    MSG move = Mouse(host, WM_MOUSEMOVE, 300, 60);
    EXPECT_TRUE(root->PreTranslateMessage(&move));
    EXPECT_EQ(WindowIn(host, *left).right, 200) << "nothing moves while dragging";
    MSG outside = Mouse(host, WM_MOUSEMOVE, 398, 60);
    EXPECT_TRUE(root->PreTranslateMessage(&outside)) << "taken, but the line stays where it was";
    MSG up = Mouse(host, WM_LBUTTONUP, 398, 60);
    EXPECT_TRUE(root->PreTranslateMessage(&up));
    EXPECT_FALSE(::GetCapture());
    EXPECT_EQ(WindowIn(host, *left).right, 300);
    EXPECT_DOUBLE_EQ(root->GetPos(), 0.75);
    MSG later = Mouse(host, WM_MOUSEMOVE, 100, 60);
    EXPECT_FALSE(root->PreTranslateMessage(&later)) << "no drag, no leaf takes it";

    // A fixed splitter ignores presses; a hidden sub-panel stops dragging; other messages pass.
    auto fixed = Split(0x06, 0.5, RECT { 0, 0, 400, 300 });
    MSG press = Mouse(host, WM_LBUTTONDOWN, 200, 50);
    EXPECT_FALSE(fixed->PreTranslateMessage(&press));
    EXPECT_FALSE(::GetCapture());
    root->HideSubPanel(2);
    EXPECT_FALSE(root->PreTranslateMessage(&press));
    MSG key = Mouse(host, WM_KEYDOWN, 0, 0);
    EXPECT_FALSE(root->PreTranslateMessage(&key));
    // Not while the host is hidden.
    root->HideSubPanel(0);
    host.ShowWindow(SW_HIDE);
    EXPECT_FALSE(root->PreTranslateMessage(&down));
}

TEST_F(PanelTest, TheSplitterLineDrawnTwiceRestoresThePixels)
{
    host.SetBackgroundColor(RGB(90, 140, 200));
    host.Invalidate(TRUE);
    hl::PumpUntilIdle();
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    root->SetSplitColor(RGB(255, 255, 255));
    const platform::PixelBuffer before = hl::CaptureWindow(host);
    root->DrawSpliter(POINT { 150, 0 });
    const platform::PixelBuffer once = hl::CaptureWindow(host);
    EXPECT_EQ(once.at(150, 100) & 0xFFFFFF, (before.at(150, 100) ^ 0xFFFFFF) & 0xFFFFFF) << "exclusive or";
    EXPECT_EQ(once.at(151, 100), before.at(151, 100));
    root->DrawSpliter(POINT { 150, 0 });
    EXPECT_EQ(hl::CaptureWindow(host).pixels, before.pixels);
}

TEST_F(PanelTest, HidingGivesTheOtherSubPanelEverythingAndShowingRestoresTheSplit)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    // The first sub-panel is itself a split, kept at 0.3 while hidden.
    CVkPanel* inner = root->GetPanel1();
    ASSERT_TRUE(inner->SetType(0x0B, 0.3));
    inner->GetPanel1()->SetType(CVkPanel::KindLeaf, 0);
    inner->GetPanel2()->SetType(CVkPanel::KindLeaf, 0);
    Place(*root, RECT { 0, 0, 400, 300 });
    auto top = Leaf(host, 1), right = Leaf(host, 2);
    inner->GetPanel1()->SetDlgBusiness(top.get());
    root->GetPanel2()->SetDlgBusiness(right.get());
    const RECT shown = RectOf(inner->GetPanel1());

    root->HideSubPanel(1);
    EXPECT_EQ(RectOf(root->GetPanel2()), (RECT { 0, 0, 400, 300 }));
    EXPECT_EQ(WindowIn(host, *right), (RECT { 0, 0, 400, 300 }));
    EXPECT_EQ(WindowIn(host, *top).right - WindowIn(host, *top).left, 0) << "its window has no width";
    EXPECT_EQ(RectOf(inner->GetPanel1()), RECT {}) << "to be placed again later";
    EXPECT_FALSE(root->IsSubPanelVisable(1));
    EXPECT_TRUE(root->IsSubPanelVisable(2));
    EXPECT_FALSE(root->IsSubPanelVisable(root->GetPanel1()));
    EXPECT_FALSE(inner->GetPanel2()->IsVisable());
    EXPECT_TRUE(root->GetPanel2()->IsVisable());
    EXPECT_EQ(root->GetPanelFromPoint(POINT { 10, 10 }), root->GetPanel2());

    root->SetPos(-1);
    EXPECT_TRUE(root->IsSubPanelVisable(1));
    EXPECT_EQ(RectOf(root->GetPanel2()), (RECT { 200, 0, 400, 300 }));
    EXPECT_EQ(RectOf(inner->GetPanel1()), shown) << "the hidden split kept its share";
    EXPECT_DOUBLE_EQ(inner->GetPos(), 0.3);
    EXPECT_EQ(WindowIn(host, *top), shown);
    root->HideSubPanel(7);
    EXPECT_TRUE(root->IsSubPanelVisable(1)) << "no such sub-panel";
    root->GetPanel2()->HideSubPanel(1);
    EXPECT_TRUE(root->GetPanel2()->IsSubPanelVisable(1)) << "a leaf hides nothing";
}

TEST_F(PanelTest, DeletingASubPanelLiftsTheOthersContent)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    auto right = Leaf(host, 2);
    CVkPanel* kept = root->GetPanel2();
    kept->SetDlgBusiness(right.get());
    kept->SetFuncStr(L"K线");
    kept->AddFuncFlag(L"A");
    kept->SetGroupID(4);
    root->DelSubPanel(1);
    EXPECT_EQ(root->GetType(), CVkPanel::KindLeaf);
    EXPECT_EQ(root->GetDlg(), right.get());
    EXPECT_EQ(root->GetGroupIDStr(), L"4");
    EXPECT_EQ(root->GetFuncFlagStr(), L"A");
    EXPECT_EQ(root->GetFuncStr(), L"K线-A");
    EXPECT_EQ(WindowIn(host, *right), (RECT { 0, 0, 400, 300 }));
    EXPECT_FALSE(root->GetPanel1());

    // A split lifted up brings its sub-panels, which now belong to this node.
    auto outer = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    ASSERT_TRUE(outer->GetPanel1()->SetType(0x0B, 0.5));
    outer->DelSubPanel(2);
    EXPECT_EQ(outer->GetType(), 0x0B);
    ASSERT_TRUE(IsWhole(outer.get()));
    EXPECT_EQ(RectOf(outer->GetPanel2()), (RECT { 0, 150, 400, 300 }));
    outer->DelSubPanel(3);
    EXPECT_EQ(outer->GetType(), 0x0B) << "no third sub-panel";
}

TEST_F(PanelTest, LockingFixesTheNearestProportionalSplitOnItsSideAndUnlockingGivesTheShareBack)
{
    auto root = Split(0x07, 0.25, RECT { 0, 0, 800, 300 });
    CVkPanel* first = root->GetPanel1();
    CVkPanel* second = root->GetPanel2();
    EXPECT_TRUE(first->CanLockPanelSize(4));
    EXPECT_FALSE(first->IsLecked(4));
    EXPECT_TRUE(first->LockPanelSize(4));
    EXPECT_EQ(root->GetType(), 0x26);
    EXPECT_DOUBLE_EQ(root->GetPos(), 200);
    EXPECT_TRUE(first->IsLecked(4));
    EXPECT_FALSE(first->CanLockPanelSize(4));
    EXPECT_FALSE(first->LockPanelSize(4)) << "already fixed on its side";
    EXPECT_FALSE(second->IsLecked(4)) << "fixed on the other side, and nothing above";
    first->UnLockPanelSize(4);
    EXPECT_EQ(root->GetType(), 0x07);
    EXPECT_DOUBLE_EQ(root->GetPos(), 0.25);

    EXPECT_TRUE(second->LockPanelSize(4));
    EXPECT_EQ(root->GetType(), 0x16);
    EXPECT_DOUBLE_EQ(root->GetPos(), 600);
    second->UnLockPanelSize(4);
    EXPECT_DOUBLE_EQ(root->GetPos(), 0.25);
    for (const int orientation : { 8, 5, 0 }) {
        EXPECT_FALSE(first->LockPanelSize(orientation)) << orientation;
        EXPECT_FALSE(first->CanLockPanelSize(orientation)) << orientation;
    }

    // An inner split of the orientation fixed on the other side passes the question up.
    ASSERT_TRUE(second->SetType(0x27, 100));
    Place(*root, RECT { 0, 0, 801, 300 });
    CVkPanel* innerSecond = second->GetPanel2();
    EXPECT_TRUE(innerSecond->LockPanelSize(4));
    EXPECT_EQ(root->GetType() & CVkPanel::ModeMask, CVkPanel::ModeFixedSecond);
    EXPECT_EQ(second->GetType(), 0x27) << "the inner split stays";
    ASSERT_TRUE(first->SetType(0x0B, 0.5));
    EXPECT_FALSE(first->GetPanel1()->LockPanelSize(4)) << "fixed on the other side already";
    EXPECT_FALSE(first->GetPanel1()->IsLecked(4));
    innerSecond->UnLockPanelSize(4);
    EXPECT_EQ(root->GetType(), 0x07);
    EXPECT_EQ(second->GetType(), 0x27);
    // A split of the other orientation is passed over.
    EXPECT_TRUE(first->GetPanel1()->LockPanelSize(4));
    EXPECT_EQ(root->GetType(), 0x26);
    EXPECT_TRUE(first->GetPanel2()->IsLecked(4));
    EXPECT_EQ(first->GetType(), 0x0B);
}

TEST_F(PanelTest, TheHitTestFindsTheLeafUnderThePoint)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    EXPECT_EQ(root->GetPanelFromPoint(POINT { 100, 100 }), root->GetPanel1());
    EXPECT_EQ(root->GetPanelFromPoint(POINT { 300, 100 }), root->GetPanel2());
    EXPECT_EQ(root->GetPanelFromPoint(POINT { 500, 100 }), nullptr);
    root->GetPanel2()->SetType(0x0B, 0.5);
    Place(*root, RECT { 0, 0, 400, 301 });
    EXPECT_EQ(root->GetPanelFromPoint(POINT { 300, 250 }), root->GetPanel2()->GetPanel2());
}

TEST_F(PanelTest, TheFunctionTextCarriesTheCurrentFlags)
{
    CVkPanel leaf(&host, nullptr);
    leaf.SetType(CVkPanel::KindLeaf, 0);
    leaf.SetFuncStr(L"K线");
    EXPECT_EQ(leaf.GetFuncStr(), L"K线-");
    leaf.AddFuncFlag(L"A");
    EXPECT_EQ(leaf.GetFuncStr(), L"K线-A");
    leaf.AddFuncFlag(L"A");
    leaf.AddFuncFlag(L"B");
    EXPECT_EQ(leaf.GetFuncFlagStr(), L"AB");
    EXPECT_EQ(leaf.GetFuncStr(), L"K线-AB");
    leaf.DelFuncFlag(L"A");
    EXPECT_EQ(leaf.GetFuncStr(), L"K线-B");
    EXPECT_EQ(leaf.GetFuncStr(), L"K线-B") << "asked again, unchanged";
    leaf.SetFuncStr(L"分时-");
    EXPECT_EQ(leaf.GetFuncFlagStr(), L"");
    leaf.AddFuncFlag(L"X");
    EXPECT_EQ(leaf.GetFuncStr(), L"分时-X") << "no second dash";
    leaf.SetModuleName(L"报价");
    EXPECT_EQ(leaf.GetModuleName(), L"报价");
    leaf.SetGroupID(-3);
    EXPECT_EQ(leaf.GetGroupIDStr(), L"-3");
}

TEST_F(PanelTest, CopiesAreDeepAndOutliveTheirOriginal)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    ASSERT_TRUE(root->GetPanel2()->SetType(0x0B, 0.5));
    auto left = Leaf(host, 1);
    root->GetPanel1()->SetDlgBusiness(left.get());
    const HCURSOR original = CursorAt(*root, 200, 10);
    ASSERT_TRUE(original);
    auto copy = std::make_unique<CVkPanel>(*root);
    EXPECT_NE(copy->GetPanel1(), root->GetPanel1());
    EXPECT_EQ(copy->GetPanel1()->GetParentPanel(), copy.get());
    EXPECT_EQ(copy->GetPanel2()->GetPanel1()->GetParentPanel(), copy->GetPanel2());
    EXPECT_EQ(copy->GetPanel1()->GetDlg(), left.get()) << "the window is shared";
    const HCURSOR copied = CursorAt(*copy, 200, 10);
    EXPECT_TRUE(copied);
    EXPECT_NE(copied, original) << "the cursor is its own";
    root.reset();
    ICONINFO info {};
    EXPECT_TRUE(::GetIconInfo(copied, &info)) << "still alive after the original went";
    EXPECT_TRUE(IsWhole(copy.get()));

    // Assigned from its own sub-panel, and to itself.
    *copy = *copy->GetPanel2();
    EXPECT_EQ(copy->GetType(), 0x0B);
    EXPECT_TRUE(IsWhole(copy.get()));
    const CVkPanel& same = *copy;
    *copy = same;
    EXPECT_TRUE(IsWhole(copy.get()));
    CVkPanel target(&host, nullptr);
    target = *copy;
    EXPECT_EQ(target.GetParentPanel(), nullptr);
    EXPECT_EQ(target.GetPanel1()->GetParentPanel(), &target);
}

TEST_F(PanelTest, TheSplitCursorShowsOverTheBandAndAMissingPictureChangesNothing)
{
    auto across = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    auto stacked = Split(0x0B, 0.5, RECT { 0, 0, 400, 300 });
    const HCURSOR we = CursorAt(*across, 201, 10), ns = CursorAt(*stacked, 10, 151);
    EXPECT_TRUE(we);
    EXPECT_TRUE(ns);
    EXPECT_NE(we, ns);
    EXPECT_EQ(CursorAt(*across, 100, 10), HCURSOR(0xFFFFFFFFu)) << "outside the band nobody answers";
    auto fixed = Split(0x06, 0.5, RECT { 0, 0, 400, 300 });
    EXPECT_EQ(CursorAt(*fixed, 200, 10), HCURSOR(0xFFFFFFFFu));

    // Nobody answered: the host's parent is asked when it is a panel host.
    Host outer;
    outer.Open(900, 500);
    outer.panelHost = true;
    outer.cursorAnswer = 1;
    host.ModifyStyle(WS_POPUP, WS_CHILD);
    host.SetParent(&outer);
    EXPECT_EQ(CursorAt(*across, 100, 10), HCURSOR()) << "the outer host's answer; it set no cursor";
    EXPECT_TRUE(across->OnSetCursor(7, 8));
    ASSERT_FALSE(outer.cursorAsks.empty());
    EXPECT_EQ(outer.cursorAsks.back(), (std::pair<WPARAM, LPARAM> { 7, 8 }));
    host.SetParent(nullptr);
    host.ModifyStyle(WS_CHILD, WS_POPUP);
    outer.DestroyWindow();

    theme.Lose();
    auto bare = Split(0x07, 0.5, RECT { 0, 0, 400, 300 });
    EXPECT_EQ(CursorAt(*bare, 200, 10), HCURSOR()) << "answered, the cursor left alone";
}

TEST_F(PanelTest, TheCursorHookHandsWmSetCursorToTheNearestPanelHost)
{
    EXPECT_FALSE(CVkPanel::IsCursorHooked());
    CVkPanel::SetCursorHook();
    CVkPanel::SetCursorHook();
    EXPECT_TRUE(CVkPanel::IsCursorHooked());
    auto leaf = Leaf(host, 1);
    auto inner = Leaf(*leaf, 2);
    ::SendMessageW(*inner, WM_SETCURSOR, static_cast<WPARAM>(inner->m_hWnd.value), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(host.cursorAsks.empty()) << "the host does not answer 5145";
    host.panelHost = true;
    host.cursorAnswer = 1;
    ::SendMessageW(*inner, WM_SETCURSOR, 5, 6);
    ASSERT_FALSE(host.cursorAsks.empty());
    EXPECT_EQ(host.cursorAsks.back(), (std::pair<WPARAM, LPARAM> { 5, 6 }));
    // An owned pop-up is no child of the host.
    Host popup;
    popup.Open(50, 50, &host);
    ASSERT_EQ(::GetParent(popup), host.m_hWnd) << "the owner, as GetParent answers for pop-ups";
    const size_t asked = host.cursorAsks.size();
    ::SendMessageW(popup, WM_SETCURSOR, 0, 0);
    EXPECT_EQ(host.cursorAsks.size(), asked);
    popup.DestroyWindow();
    CVkPanel::UnCursorHook();
    EXPECT_TRUE(CVkPanel::IsCursorHooked()) << "one user left";
    CVkPanel::UnCursorHook();
    CVkPanel::UnCursorHook();
    EXPECT_FALSE(CVkPanel::IsCursorHooked());
    ::SendMessageW(*inner, WM_SETCURSOR, 5, 6);
    EXPECT_EQ(host.cursorAsks.size(), asked);
}

TEST_F(PanelTest, DrawingPutsTheBorderLinesAlongTheBottomAndRightOfEachShownLeaf)
{
    auto root = Split(0x07, 0.5, RECT { 0, 0, 40, 30 });
    root->SetBorderColor(RGB(200, 0, 0));
    HDC screen = ::GetDC(HWND());
    HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 30);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    CVkPanel::FillSolidRect(dc, RECT { 0, 0, 40, 30 }, RGB(255, 255, 255));
    root->Draw(dc);
    EXPECT_EQ(::GetPixel(dc, 5, 29), RGB(200, 0, 0)) << "the first leaf's bottom";
    EXPECT_EQ(::GetPixel(dc, 19, 5), RGB(200, 0, 0)) << "its right";
    EXPECT_EQ(::GetPixel(dc, 39, 5), RGB(200, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 39, 29), RGB(255, 255, 255)) << "the end point is not drawn";
    EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(255, 255, 255));
    CVkPanel::FillSolidRect(dc, RECT { 0, 0, 40, 30 }, RGB(255, 255, 255));
    root->HideSubPanel(2);
    root->Draw(dc);
    EXPECT_EQ(::GetPixel(dc, 19, 5), RGB(255, 255, 255)) << "a hiding split draws its own lines only";
    EXPECT_EQ(::GetPixel(dc, 39, 5), RGB(200, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);
}

TEST_F(PanelTest, SetTypeRefusesWhatIsNoSplitAndHoldsPositionsInRange)
{
    CVkPanel panel(&host, nullptr);
    for (const int type : { 0x03, 0x0F, 0x37, 0x3B, -1 }) EXPECT_FALSE(panel.SetType(type, 0.5)) << type;
    for (const double bad : { std::nan(""), double(INFINITY), -double(INFINITY) }) EXPECT_FALSE(panel.SetType(0x07, bad));
    EXPECT_EQ(panel.GetType(), 0) << "unchanged";
    const struct {
        int type;
        double position, held;
    } cases[] = { { 0x07, 5.0, 1.0 }, { 0x07, -2, 0 }, { 0x17, 1e12, 0x3FFFFFFF }, { 0x27, -40, 0 }, { 0x2B, 12.5, 13 } };
    for (const auto& c : cases) {
        ASSERT_TRUE(panel.SetType(c.type, c.position));
        EXPECT_DOUBLE_EQ(panel.GetPos(), c.held) << c.type << ", pixel sizes laid out whole";
    }
    Place(panel, RECT { 0, 0, 400, 300 });
    panel.SetPos(1e300);
    EXPECT_DOUBLE_EQ(panel.GetPos(), 0x3FFFFFFF);
    panel.SetPos(std::nan(""));
    EXPECT_DOUBLE_EQ(panel.GetPos(), 0x3FFFFFFF) << "ignored";
    EXPECT_TRUE(panel.SetType(0x15, 3.0)) << "a leaf, whatever else the bits say";
    EXPECT_EQ(panel.GetType(), CVkPanel::KindLeaf);
}

}  // namespace panel_test
