// The Veko tab strip: widths, overflow and spin buttons, selection by click, SetCurSel and
// deletion, and the one notification.
#include "controls/VekoTabCtrl.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

// The control id, which the parent finds again in the idFrom of each notification.
constexpr UINT TabId = 55;

class VekoTabTest : public Host {
protected:
    VekoTabTest()
    {
        parent.Make(&host, RECT { 0, 0, 400, 100 }, 9);
        tab.Create(nullptr, L"", WS_VISIBLE, RECT { 10, 10, 310, 40 }, &parent, TabId);
    }
    ~VekoTabTest() override
    {
        // The child goes first, then its parent, both while the C++ objects still exist.
        tab.DestroyWindow();
        parent.DestroyWindow();
    }
    // `count` tabs, each `width` wide, laid out again.
    void Tabs(int count, int width = 80)
    {
        for (int i = 0; i < count; ++i) tab.InsertItem(i, (L"T" + std::to_wstring(i)).c_str());
        // Overwriting the widths makes the expected coordinates independent of what insertion gave
        // the tabs. CalcLayout must follow, because the fields alone move nothing.
        for (auto& item : tab.m_vecItems) item.nWidth = width;
        tab.CalcLayout();
    }
    // Counts every notification since the list was last cleared, so tests compare running totals.
    // On the way it checks that each one is a selection change sent by this very strip.
    int Changes() const
    {
        int n = 0;
        for (const NMHDR& note : parent.notes) {
            EXPECT_EQ(note.code, TCN_SELCHANGE);
            EXPECT_EQ(note.idFrom, TabId);
            EXPECT_EQ(note.hwndFrom, tab.m_hWnd);
            ++n;
        }
        return n;
    }

    Recorder parent;
    CVekoTabCtrl tab;
};

TEST_F(VekoTabTest, EqualWidthsTakeTheWidest)
{
    Tabs(3);
    const int widths[3] = { 60, 80, 70 };
    for (int i = 0; i < 3; ++i) tab.m_vecItems[i].nWidth = widths[i];
    tab.CalcLayout();
    // The widest tab sets the width for all and is written back into each item: the third starts
    // at 2 * 80 = 160, and 240 in total fits into 300.
    EXPECT_EQ(tab.m_nEqualWidth, 80);
    for (const auto& item : tab.m_vecItems) EXPECT_EQ(item.nWidth, 80);
    EXPECT_EQ(tab.m_vecItems[2].rcItem.left, 160);
    EXPECT_EQ(tab.m_vecItems[2].rcItem.bottom, C::m_TabItemHeight);
    EXPECT_FALSE(tab.m_bOverflow);
}

TEST_F(VekoTabTest, OverflowMakesRoomForTheSpinButtons)
{
    Tabs(5);
    EXPECT_TRUE(tab.m_bOverflow);
    // Five tabs need 400 of the 300 pixels. The two spin buttons are 13 wide each, so the tabs
    // keep 300 - 26 = 274.
    EXPECT_EQ(tab.m_rcItems.right, 274);
    EXPECT_EQ(tab.m_rcSpinL.left, 274);
    EXPECT_EQ(tab.m_rcSpinL.right, 287);
    EXPECT_EQ(tab.m_rcSpinR.right, 300);
    EXPECT_EQ(tab.m_rcSpinR.bottom, 30);

    Click(tab, 293, 10);  // right spin
    EXPECT_EQ(tab.m_nFirstItem, 1);
    EXPECT_EQ(tab.m_vecItems[1].rcItem.left, 0);
    Click(tab, 280, 10);  // left spin
    EXPECT_EQ(tab.m_nFirstItem, 0);
    // The strip already starts at its first tab, so another step left must leave it there.
    Click(tab, 280, 10);
    EXPECT_EQ(tab.m_nFirstItem, 0);
    // Scrolling changes which tabs show, not which one is selected, so the parent hears nothing.
    EXPECT_EQ(Changes(), 0);
}

TEST_F(VekoTabTest, WideningAScrolledStripShowsEveryTabInBothModes)
{
    for (bool equal : { true, false }) {
        // The second pass starts from the state the first one left, so the tabs, the size and the
        // width mode are all set anew.
        tab.DeleteAllItems();
        tab.MoveWindow(10, 10, 300, 30);
        tab.SetItemAequilate(equal);
        Tabs(5);
        ASSERT_TRUE(tab.m_bOverflow);
        Click(tab, 293, 10);
        Click(tab, 293, 10);
        EXPECT_GT(tab.m_nFirstItem, 0) << equal;
        // Five tabs of 80 fill 400 exactly, which is no overflow. The strip must then go back to
        // its first tab, or the scrolled-off ones could not be reached without spin buttons.
        tab.MoveWindow(10, 10, 400, 30);
        EXPECT_FALSE(tab.m_bOverflow) << equal;
        EXPECT_EQ(tab.m_nFirstItem, 0) << equal;
        EXPECT_EQ(tab.m_rcItems.right, 400);
    }
}

TEST_F(VekoTabTest, FittedWidthsKeepTheirOwnAndStopAtTheLastTab)
{
    tab.SetItemAequilate(false);
    tab.SetItemSpace(5);
    Tabs(4);
    const int widths[4] = { 50, 120, 90, 100 };
    for (int i = 0; i < 4; ++i) tab.m_vecItems[i].nWidth = widths[i];
    tab.CalcLayout();
    EXPECT_TRUE(tab.m_bOverflow);  // 5 + 55 + 125 + 95 + 105 = 385 > 300
    // A tab is drawn in its own width and the space comes after it: 50 + 5 = 55, and 55 + 120 =
    // 175.
    EXPECT_EQ(tab.m_vecItems[1].rcItem.left, 55);
    EXPECT_EQ(tab.m_vecItems[1].rcItem.right, 175);
    for (int i = 0; i < 4; ++i) Click(tab, 293, 10);
    // From tab 1 on they still overflow (330); from tab 2 on they fit, and a step further is
    // pulled back to 2 so that the last tab stays at the right.
    EXPECT_EQ(tab.m_nFirstItem, 2);
    EXPECT_EQ(tab.m_vecItems[2].rcItem.left, 0);
}

TEST_F(VekoTabTest, ClickingTheSelectedTabTellsNothingAnotherTellsOnce)
{
    Tabs(3);
    Click(tab, 100, 10);
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(Changes(), 1);
    Click(tab, 100, 10);
    EXPECT_EQ(Changes(), 1);
    Click(tab, 10, 10);
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(Changes(), 2);
    Click(tab, 290, 10);  // past the tabs
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(Changes(), 2);
}

TEST_F(VekoTabTest, HitTestTriesTheSelectedTabFirstThenTheLastOnTop)
{
    tab.SetItemSpace(-10);  // neighbours overlap by 10 pixels
    Tabs(3);
    Click(tab, 75, 10);  // in tabs 0 and 1: the later one
    EXPECT_EQ(tab.GetCurSel(), 1);
    // Selecting from code sends no notification. The list is cleared because the click before it
    // sent one.
    tab.SetCurSel(0);
    parent.notes.clear();
    Click(tab, 75, 10);  // now the selected one wins
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(VekoTabTest, DeletionKeepsOrMovesTheSelection)
{
    Tabs(4);
    tab.SetCurSel(3);
    EXPECT_TRUE(tab.DeleteItem(3));  // the selected last one
    // With no tab after the deleted one, the selection moves to the one before, and the parent is
    // told.
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(Changes(), 1);
    EXPECT_TRUE(tab.DeleteItem(0));  // before the selection: same tab
    // The index drops from 2 to 1 but still names the same tab, so this is no change for the
    // parent.
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(std::wstring(tab.m_vecItems[1].szText), L"T2");
    EXPECT_EQ(Changes(), 1);
    tab.SetCurSel(0);
    EXPECT_TRUE(tab.DeleteItem(0));  // the selected one, not last: the next takes its place
    // The index stays 0 while the tab behind it is another one. That counts as a change and is
    // notified.
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(std::wstring(tab.m_vecItems[0].szText), L"T2");
    EXPECT_EQ(Changes(), 2);
    EXPECT_FALSE(tab.DeleteItem(5));
    EXPECT_FALSE(tab.DeleteItem(-1));
}

TEST_F(VekoTabTest, SetCurSelScrollsTheSelectionIntoView)
{
    Tabs(10);
    EXPECT_EQ(tab.SetCurSel(6), 6);
    // Tab 6 becomes the last of three whole visible tabs: 6 - 3 + 1 = 4.
    EXPECT_EQ(tab.m_nFirstItem, 4);  // (274 - 26) / 80 = 3 visible
    tab.SetCurSel(5);
    EXPECT_EQ(tab.m_nFirstItem, 4);
    // Tab 1 lies before the first visible one, so the strip scrolls only until it is the first
    // itself.
    tab.SetCurSel(1);
    EXPECT_EQ(tab.m_nFirstItem, 1);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(VekoTabTest, EmptyStripAndBadArguments)
{
    EXPECT_EQ(tab.GetCurSel(), -1);
    tab.SetCurSel(3);
    EXPECT_EQ(tab.GetCurSel(), -1);
    EXPECT_EQ(tab.SetItemText(0, L"x"), -1);
    EXPECT_EQ(tab.SetItemData(0, 1), -1);
    TCITEMW item;
    // These overloads insert nothing. Their 0 is not the index of a new tab, as the count below
    // shows.
    EXPECT_EQ(tab.InsertItem(0, &item), 0);
    EXPECT_EQ(tab.InsertItem(0, L"x", 1), 0);
    EXPECT_EQ(tab.InsertItem(0u, 0, L"x", 1, 0), 0);
    EXPECT_EQ(tab.GetItemCount(), 0);

    // An index below 0 inserts at the front and one past the end appends. The text of 40
    // characters is cut to 31.
    tab.InsertItem(-3, L"0123456789012345678901234567890123456789");
    tab.InsertItem(99, L"second");
    ASSERT_EQ(tab.GetItemCount(), 2);
    EXPECT_EQ(std::wcslen(tab.m_vecItems[0].szText), 31u);
    EXPECT_EQ(std::wstring(tab.m_vecItems[1].szText), L"second");
    EXPECT_EQ(tab.SetItemData(1, 42), 0);
    EXPECT_EQ(tab.m_vecItems[1].dwData, 42u);
    EXPECT_EQ(tab.GetVekoCtrlClass(), 4);
    EXPECT_EQ(CVekoControl::GetCtrlClass(tab.m_hWnd), 4);
}

TEST_F(VekoTabTest, HoverFollowsThePointerAndTheSpinButtons)
{
    Tabs(5);
    Move(tab, 100, 10);
    EXPECT_EQ(tab.m_nHoverItem, 1);
    Move(tab, 280, 10);
    EXPECT_EQ(tab.m_nHoverItem, CVekoTabCtrl::HoverSpinLeft);
    Move(tab, 295, 10);
    EXPECT_EQ(tab.m_nHoverItem, CVekoTabCtrl::HoverSpinRight);
    // Outside the strip the tab gets no more mouse moves, so the clock is run on and messages are
    // pumped before the hover is expected to be gone.
    Move(host, 390, 290);
    hl::AdvanceClock(60);
    hl::PumpUntilIdle();
    EXPECT_EQ(tab.m_nHoverItem, -1);
}

}  // namespace
