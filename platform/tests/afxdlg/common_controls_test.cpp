// The framework's list, header, tree, toolbar and date wrappers, and the subclassing patterns
// their users rely on: reflected owner drawing and measuring, a header answering HDM_LAYOUT,
// reflected notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace hl = platform::headless;

namespace {

// Checks that messages a control sends to its parent come back to the control's own C++ object,
// and that the wrapper calls reach the underlying windows. Small subclasses record what they
// receive in public vectors; the tests create them under a shared popup parent, pump messages and
// compare the records. The list test joins two of them: a header that changes its layout height
// and a list that picks its row height, which together fix where the rows lie.
class CTallHeader : public CHeaderCtrl {
public:
    int height { 30 };

protected:
    afx_msg LRESULT OnLayout(WPARAM, LPARAM lParam)
    {
        // The default handler runs first because it fills in the rectangle and position that the
        // next lines adjust. If it gave a height of 20 with the rows starting at 20, a wanted
        // height of 30 would move the start by 10 to 30. The old height must be read before it is
        // overwritten.
        const LRESULT result = Default();
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        layout->prc->top += height - layout->pwpos->cy;
        layout->pwpos->cy = height;
        return result;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTallHeader, CHeaderCtrl)
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

class CRowList : public CListCtrl {
public:
    CTallHeader header;
    std::vector<RECT> drawn;
    std::vector<DWORD> stages;
    int rowHeight { 26 };

    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(dis->rcItem); }

protected:
    // Reached through the reflected entry in the message map rather than as a virtual override, so
    // removing that entry would leave the row height at the control's default.
    afx_msg void MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(rowHeight); }
    afx_msg void OnCustomDraw(NMHDR* hdr, LRESULT* result)
    {
        // Returning CDRF_DODEFAULT asks for no item stages, so the record holds the stages of the
        // whole control's paint cycle.
        stages.push_back(reinterpret_cast<NMCUSTOMDRAW*>(hdr)->dwDrawStage);
        *result = CDRF_DODEFAULT;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRowList, CListCtrl)
    ON_WM_MEASUREITEM_REFLECT()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

class CTitleBar : public CToolBarCtrl {
public:
    std::vector<int> downs;

protected:
    afx_msg void OnLDown(NMHDR* hdr, LRESULT* result)
    {
        // For this notification dwItemSpec is the button's command id, not its position; the test
        // gives both the same value.
        downs.push_back(static_cast<int>(reinterpret_cast<NMMOUSE*>(hdr)->dwItemSpec));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTitleBar, CToolBarCtrl)
    ON_NOTIFY_REFLECT(NM_LDOWN, OnLDown)
END_MESSAGE_MAP()

class CommonControlWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(), HMENU()));
        m_parent.SetActiveWindow();
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        hl::PumpUntilIdle();
        CWnd::DeleteTempMap();
    }
    CWnd m_parent;
};

}  // namespace

TEST_F(CommonControlWrappers, OwnerDrawnListMeasuresAndDrawsThroughReflection)
{
    CRowList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 300, 200), &m_parent, 7));
    // The header is subclassed before any columns or rows are added, so the row positions read
    // below already include its changed height.
    ASSERT_TRUE(list.header.SubclassWindow(list.GetHeaderCtrl()->GetSafeHwnd()));
    EXPECT_EQ(list.InsertColumn(0, L"代码", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, L"名称", LVCFMT_RIGHT, 120), 1);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
    for (int i = 0; i < 5; ++i) list.InsertItem(i, (L"60000" + std::to_wstring(i)).c_str());
    list.SetItemText(2, 1, L"浦发银行");
    EXPECT_STREQ(list.GetItemText(2, 1).GetString(), L"浦发银行");
    list.SetItemData(3, 0xABCDEF);
    EXPECT_EQ(list.GetItemData(3), 0xABCDEFu);

    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.top, 30);  // under the header the subclass made 30 high
    CRect next;
    list.GetItemRect(1, &next, LVIR_BOUNDS);
    EXPECT_EQ(next.top - row.top, 26);  // the height the list measured for itself
    hl::PumpUntilIdle();
    ASSERT_FALSE(list.drawn.empty());
    EXPECT_EQ(list.drawn.front().top, 30);
    ASSERT_FALSE(list.stages.empty());
    EXPECT_EQ(list.stages.front(), CDDS_PREPAINT);

    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;) selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(list.GetSelectedCount(), 2u);

    // A text of 1,048,576 characters has to come back whole, so the wrapper cannot rely on a small
    // fixed buffer. Row 40 does not exist among the five and gives an empty string.
    std::wstring big(1 << 20, L'a');
    list.SetItemText(4, 0, big.c_str());
    EXPECT_EQ(list.GetItemText(4, 0).GetLength(), static_cast<int>(big.size()));
    EXPECT_EQ(list.GetItemText(40, 0).GetLength(), 0);

    list.header.DestroyWindow();
    list.DestroyWindow();
}

TEST_F(CommonControlWrappers, TreeToolbarAndDateWrappersSendTheirMessages)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 150, 150), &m_parent, 8));
    HTREEITEM root = tree.InsertItem(L"系统");
    HTREEITEM child = tree.InsertItem(L"行情", root);
    tree.SetItemData(child, 42);
    EXPECT_EQ(tree.GetItemData(child), 42u);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    // The child is not visible until its parent is expanded, so the same call gives null here and
    // the child afterwards.
    EXPECT_EQ(tree.GetNextVisibleItem(root), nullptr);
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ(tree.GetNextVisibleItem(root), child);
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), child);
    EXPECT_STREQ(tree.GetItemText(child).GetString(), L"行情");
    EXPECT_EQ(tree.GetParentItem(child), root);
    CRect label;
    EXPECT_TRUE(tree.GetItemRect(child, &label, TRUE));
    EXPECT_EQ(tree.HitTest(label.CenterPoint()), child);
    tree.SetItemHeight(24);
    EXPECT_EQ(tree.GetItemHeight(), 24);

    CTitleBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_TOP,
                           CRect(160, 0, 390, 24), &m_parent, 9));
    bar.SetBitmapSize(CSize(0, 0));
    // The strings lie end to end, each closed by a null; the literal's own terminator adds the
    // second null that ends the list. The returned index is the base for each button's iString.
    const int first = bar.AddStrings(L"文件(&F)\0帮助(&H)\0");
    EXPECT_EQ(first, 0);
    TBBUTTON buttons[2];
    for (int i = 0; i < 2; ++i) {
        buttons[i].idCommand = i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_AUTOSIZE;
        buttons[i].iString = first + i;
    }
    EXPECT_TRUE(bar.AddButtons(2, buttons));
    EXPECT_EQ(bar.GetButtonCount(), 2);
    CRect second;
    ASSERT_TRUE(bar.GetItemRect(1, &second));
    // HitTest takes client coordinates and the mouse input takes screen ones, so the same point is
    // converted in place only after the hit test.
    POINT pt = second.CenterPoint();
    EXPECT_EQ(bar.HitTest(&pt), 1);
    bar.ClientToScreen(&pt);
    hl::MouseDown(pt.x, pt.y);
    hl::MouseUp(pt.x, pt.y);
    hl::PumpUntilIdle();
    EXPECT_EQ(bar.downs, (std::vector<int> { 1 }));
    EXPECT_TRUE(bar.PressButton(0, TRUE));
    EXPECT_TRUE(bar.IsButtonPressed(0));

    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, CRect(0, 160, 150, 182), &m_parent, 10));
    ASSERT_TRUE(picker.SetFormat(L"yyyy-MM-dd"));
    SYSTEMTIME st;
    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 29;
    ASSERT_TRUE(picker.SetTime(&st));
    CString text;
    picker.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), L"2024-02-29");
    SYSTEMTIME back;
    EXPECT_EQ(picker.GetTime(&back), GDT_VALID);
    EXPECT_EQ(back.wDay, 29);
    // The month calendar exists only while the picker is dropped down, so there is none here.
    EXPECT_EQ(picker.GetMonthCalCtrl(), nullptr);

    CMonthCalCtrl calendar;
    ASSERT_TRUE(calendar.Create(WS_CHILD | WS_VISIBLE, CRect(160, 40, 390, 240), &m_parent, 11));
    EXPECT_TRUE(calendar.SetCurSel(&st));
    SYSTEMTIME chosen;
    EXPECT_TRUE(calendar.GetCurSel(&chosen));
    EXPECT_EQ(chosen.wMonth, 2);
    CRect need;
    EXPECT_TRUE(calendar.GetMinReqRect(&need));
    EXPECT_GT(need.Width(), 0);
}
