// The Veko pop-up list: its rows and bar, where it opens, and which closings tell the owner.
#include "controls/VekoControl.h"
#include "controls/VekoPopList.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

constexpr int Row = 14;  // the fixture's rows

// A list whose selection moves while it is open, as its grid's keys move it.
class MovableList : public CVekoPopList {
public:
    void Choose(int index) { m_nCurSel = index; }
};

class VekoPopListTest : public Host {
protected:
    VekoPopListTest()
    {
        anchor.Make(&host, RECT { 20, 20, 220, 40 });
        list.Create(0, RECT { 0, 0, 100, 50 }, &anchor);
    }
    ~VekoPopListTest() override
    {
        list.DestroyWindow();
        anchor.DestroyWindow();
        hl::SetMonitors({});
    }
    void Fill(int count)
    {
        list.ResetContent();
        for (int i = 0; i < count; ++i) list.AddString((L"item " + std::to_wstring(i)).c_str());
    }
    void Open()
    {
        list.Show();
        hl::PumpUntilIdle();
    }
    // The PopListNotifyMsg items the anchor got.
    std::vector<LPARAM> Told() const
    {
        std::vector<LPARAM> items;
        for (const auto& r : recorder.Records())
            if (r.hwnd == anchor.m_hWnd && r.message == PopListNotifyMsg) {
                EXPECT_EQ(r.wParam, 1u);
                items.push_back(r.lParam);
            }
        return items;
    }
    RECT Placed() const
    {
        RECT r {};
        ::GetWindowRect(list.m_hWnd, &r);
        return r;
    }

    Recorder anchor;
    MovableList list;
    hl::MessageRecorder recorder;
};

TEST_F(VekoPopListTest, SixItemsShowFiveRowsAndTheBar)
{
    Fill(6);
    Open();
    EXPECT_TRUE(list.IsScrolling());
    EXPECT_EQ(list.GetWindowHeight(), 5 * Row + 2);
    const RECT placed = Placed();
    EXPECT_EQ(placed.bottom - placed.top, 5 * Row + 2);
    EXPECT_EQ(placed.right - placed.left, 200);
    RECT real {};
    list.GetRealClientRect(&real);
    EXPECT_EQ(real.right, 200 - 10);
    EXPECT_EQ(real.top, 1);
    RECT r {};
    EXPECT_TRUE(list.GetItemRect(4, &r));
    EXPECT_EQ(r.top, 4 * Row + 1);
    EXPECT_FALSE(list.GetItemRect(5, &r));
}

TEST_F(VekoPopListTest, OneItemOrNoneIsOneRowHigh)
{
    for (int count : { 0, 1 }) {
        Fill(count);
        EXPECT_FALSE(list.IsScrolling());
        EXPECT_EQ(list.GetWindowHeight(), Row + 2) << count;
    }
}

TEST_F(VekoPopListTest, OpensBelowTheAnchorOrAboveNearTheWorkAreaBottom)
{
    Fill(3);
    Open();
    const POINT anchorTopLeft = Screen(anchor, 0, 0);
    RECT placed = Placed();
    EXPECT_EQ(placed.left, anchorTopLeft.x);
    EXPECT_EQ(placed.top, anchorTopLeft.y + 20 + 1);
    list.Hide();

    hl::SetMonitors({ { RECT { 0, 0, 1024, 768 }, RECT { 0, 0, 1024, anchorTopLeft.y + 20 + 1 + 3 * Row + 2 } } });
    Open();
    placed = Placed();
    EXPECT_EQ(placed.bottom, anchorTopLeft.y - 1);
    EXPECT_EQ(placed.top, anchorTopLeft.y - 1 - (3 * Row + 2));
}

TEST_F(VekoPopListTest, ClickOnAnItemChoosesAndTellsTheOwnerOnce)
{
    Fill(4);
    Open();
    EXPECT_EQ(::GetCapture(), list.m_hWnd);
    Click(list, 30, 2 * Row + 5);
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(Told(), std::vector<LPARAM> { 2 });
    CString text;
    EXPECT_EQ(list.GetSelString(text), 2);
    EXPECT_EQ(std::wstring(text), L"item 2");
}

TEST_F(VekoPopListTest, ClickOutsideHidesAndTellsNothingAlsoAfterScrolling)
{
    Fill(8);
    Open();
    Click(host, 350, 250);
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_TRUE(Told().empty());

    Open();
    RECT client {};
    list.GetClientRect(&client);
    Click(list, client.right - 5, client.bottom - 5);  // the bar's down arrow
    EXPECT_EQ(list.GetTopItem(), 1);
    EXPECT_TRUE(list.IsWindowVisible());
    EXPECT_EQ(::GetCapture(), list.m_hWnd);
    Click(host, 350, 250);
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_TRUE(Told().empty());
}

TEST_F(VekoPopListTest, KeyReportsTheSelectionEvenUnchangedFocusLossOnlyAChange)
{
    Fill(4);
    list.SetCurSel(1);
    Open();
    hl::PressKey(VK_ESCAPE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_EQ(Told(), std::vector<LPARAM> { 1 });

    recorder.Clear();
    Open();
    list.SendMessage(WM_KILLFOCUS, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_TRUE(Told().empty());

    Open();
    list.Choose(3);  // as a member moving the selection while open
    list.SendMessage(WM_KILLFOCUS, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(Told(), std::vector<LPARAM> { 3 });
}

TEST_F(VekoPopListTest, DoubleClickTellsAChangeOnceAcrossTheFocusLoss)
{
    Fill(4);
    list.SetCurSel(0);
    Open();
    Move(list, 30, 3 * Row + 5);
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 3 * Row + 5));
    list.SendMessage(WM_KILLFOCUS, 0, 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(Told(), std::vector<LPARAM> { 3 });
}

TEST_F(VekoPopListTest, HidingByTheOwnerGivesUpTheCapture)
{
    Fill(3);
    Open();
    ASSERT_EQ(::GetCapture(), list.m_hWnd);
    list.Hide();
    hl::PumpUntilIdle();
    EXPECT_FALSE(list.IsWindowVisible());
    EXPECT_NE(::GetCapture(), list.m_hWnd);
    Click(host, 350, 250);
    EXPECT_TRUE(Told().empty());
}

TEST_F(VekoPopListTest, EmptyListNeverTells)
{
    Fill(0);
    Open();
    Click(list, 30, 5);
    EXPECT_FALSE(list.IsWindowVisible());
    Open();
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(list.GetCurSel(), -1);
}

TEST_F(VekoPopListTest, ItemOperationsAndTheirRefusals)
{
    EXPECT_EQ(list.AddString(L"a"), 2);
    EXPECT_EQ(list.AddString(L"b"), 3);
    EXPECT_EQ(list.InsertString(-4, L"first"), 0);
    EXPECT_EQ(list.InsertString(9, L"last"), 3);
    EXPECT_EQ(list.GetCount(), 4);
    CString text;
    list.GetItemText(3, text);
    EXPECT_EQ(std::wstring(text), L"last");
    EXPECT_EQ(list.DeleteString(4), -1);
    EXPECT_EQ(list.DeleteString(0), 0);
    EXPECT_EQ(list.SetItemData(2, 77), 2);
    EXPECT_EQ(list.GetItemData(2), 77u);
    EXPECT_EQ(list.SetItemData(3, 1), -1);
    EXPECT_EQ(list.GetItemData(-1), 0u);
    list.GetItemText(7, text);
    EXPECT_TRUE(text.IsEmpty());
    list.SetCurSel(9);
    EXPECT_EQ(list.GetSelString(text), -1);
    list.ResetContent();
    list.SetCurSel(3);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.SetWidth(10), list.GetWidth());
}

TEST_F(VekoPopListTest, MaxVisibleItemsResizesTheWindow)
{
    Fill(8);
    Open();
    list.SetMaxVisibleItems(3);
    EXPECT_EQ(Placed().bottom - Placed().top, 3 * Row + 2);
    EXPECT_TRUE(list.IsScrolling());
    list.SetMaxVisibleItems(10);
    EXPECT_EQ(Placed().bottom - Placed().top, 8 * Row + 2);
    EXPECT_FALSE(list.IsScrolling());
}

TEST_F(VekoPopListTest, GridListOpensUnderItsCell)
{
    CVekoGridPopList cellList;
    ASSERT_TRUE(cellList.Create(0, RECT { 0, 0, 50, 50 }, &anchor));
    cellList.SetCellPos(3, 2, RECT { 40, 2, 120, 18 });
    POINT cell {};
    cellList.GetCellPos(cell);
    EXPECT_EQ(cell.x, 2);
    EXPECT_EQ(cell.y, 3);
    RECT r {};
    cellList.GetParentRect(r);
    const POINT origin = Screen(anchor, 0, 0);
    EXPECT_EQ(r.left, origin.x + 40);
    EXPECT_EQ(r.bottom, origin.y + 18);
    cellList.AddString(L"x");
    cellList.Show();
    hl::PumpUntilIdle();
    RECT placed {};
    ::GetWindowRect(cellList.m_hWnd, &placed);
    EXPECT_EQ(placed.left, origin.x + 40);
    EXPECT_EQ(placed.top, origin.y + 19);
    EXPECT_EQ(placed.right - placed.left, 80);
    cellList.DestroyWindow();
}

}  // namespace
