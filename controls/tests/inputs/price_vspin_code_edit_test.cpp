// The version-1 vertical price field and the code edit: stepping from the last typed values,
// the price-kind list, the code list under the edit and what reaches the parent.
#include "controls/VkCodeEdit.h"
#include "controls/VkPriceVSpinEdit.h"
#include "inputs_fixture.h"
#include "platform/afx/afxwndof.h"

namespace inputtest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace price_vspin_code_edit_test {
namespace {

// Opens the list and the spin button to the tests; a class of the same name elsewhere in the
// folder stays apart through the enclosing namespace.
class VPeek : public CVkPriceVSpinEdit {
public:
    using CVkPriceVSpinEdit::m_pPriceList;
    using CVkPriceVSpinEdit::m_pSpin;
};

// Used for the price list and for the code list alike, since both are passed as a CDlgPrice. The
// selection message raises no notification, so LBN_SELCHANGE is sent separately.
void Choose(CDlgPrice& list, int index)
{
    HWND box = list.GetDlgItem(CDlgPrice::ListId)->m_hWnd;
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPrice::ListId, LBN_SELCHANGE), static_cast<LPARAM>(box.value));
    platform::headless::PumpUntilIdle();
}

// This field is itself the edit control, so text, selection and typed characters go to it directly
// and not to an inner edit.
class PriceVSpinTest : public ::testing::Test {
protected:
    Host host;
    VPeek field;

    void SetUp() override
    {
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 130, 40), &host, 30, 0));
        field.ResetStrings({ { L"对手价", L"2" }, { L"最新价", L"1" } });
    }
};

TEST_F(PriceVSpinTest, WheelStepsFromLastTypedNumber)
{
    // Setting the text is enough here for the wheel to start from 3456.2. The very large turn back
    // counts as one step, just like the single notch of 120.
    field.SetWindowText(L"3456.2");
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(20, 20));
    EXPECT_EQ(field.GetValue(), L"3456.40");
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-32767)), MAKELPARAM(20, 20));
    EXPECT_EQ(field.GetValue(), L"3456.20");
}

TEST_F(PriceVSpinTest, SpinStepsFromPricesOnPriceKindText)
{
    Choose(*field.m_pPriceList, 0);
    EXPECT_EQ(field.GetValue(), L"对手价");
    EXPECT_EQ(field.GetCurData(), L"2");
    // The prices are given after the choice, and the step starts from them because the text is a
    // price kind: up from the larger, 10.2 + 0.2 = 10.40, and down from the smaller, 10.0 - 0.2 =
    // 9.80.
    field.UpdatePrice(10.0, 10.2);
    // The height of the press picks the direction: 3 is in the upper half and steps up, 26 in the
    // lower half and steps down.
    field.m_pSpin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
    EXPECT_EQ(field.GetValue(), L"10.40");

    // The first press left a number in the field, so the price kind has to be chosen again before
    // the other direction is tried.
    Choose(*field.m_pPriceList, 0);
    field.UpdatePrice(10.0, 10.2);
    field.m_pSpin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 26));
    EXPECT_EQ(field.GetValue(), L"9.80");
}

TEST_F(PriceVSpinTest, TypingOverPriceKindStartsNewNumber)
{
    Choose(*field.m_pPriceList, 1);
    // The text has three characters, so position 7 is cut to its end and nothing is selected. An
    // ordinary edit would append the 5; this field has to drop the price kind first.
    field.SetSel(7, 7);
    field.SendMessage(WM_CHAR, L'5', 1);
    EXPECT_EQ(field.GetValue(), L"5");
}

// With nothing chosen yet, the data of the first entry is already returned. The increase is
// compared with a tolerance, which leaves room for a value held in single precision.
TEST_F(PriceVSpinTest, SelectionStartsAtFirstEntry)
{
    EXPECT_EQ(field.GetCurData(), L"2");
    EXPECT_NEAR(field.GetIncrease(), 0.2, 1e-7);
}

TEST_F(PriceVSpinTest, ClickTogglesTheList)
{
    ClickAt(HWND(), 30, 20);
    ASSERT_TRUE(field.m_pPriceList->IsWindowVisible());
    CRect edit, list;
    field.GetWindowRect(&edit);
    field.m_pPriceList->GetWindowRect(&list);
    EXPECT_EQ(list.TopLeft(), CPoint(edit.left, edit.bottom));
    ClickAt(HWND(), 30, 20);
    EXPECT_FALSE(field.m_pPriceList->IsWindowVisible());
}

class CodePeek : public CVkCodeEdit {
public:
    using CVkCodeEdit::m_pPopup;
};

// The list window is not there after SetUp; it first appears with ShowListBox, so tests that use
// m_pPopup call that first.
class CodeEditTest : public ::testing::Test {
protected:
    Host host;
    CodePeek edit;

    void SetUp() override
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 34), &host, 40));
        edit.ResetStrings({ { L"A", L"B" }, { L"C", L"D" } });
    }
    // Reads the row back from the list box itself, so the joined code and name are checked as
    // shown, with two spaces between them.
    std::wstring Item(int i)
    {
        CString text;
        platform::afx::FromHandleOf<CListBox>(SafeHwnd(edit.m_pPopup->GetDlgItem(CDlgPrice::ListId)))->GetText(i, text);
        return text.GetString();
    }
};

TEST_F(CodeEditTest, ListShowsCodeAndNameUnderTheEdit)
{
    edit.SendMessage(WM_SIZE, 0, MAKELPARAM(100, 24));
    EXPECT_FALSE(edit.m_pPopup) << "resizing before the first show shows nothing";
    edit.ShowListBox();
    ASSERT_TRUE(edit.m_pPopup->IsWindowVisible());
    EXPECT_EQ(Item(0), L"A  B");
    EXPECT_EQ(Item(1), L"C  D");
    CRect r;
    edit.m_pPopup->GetWindowRect(&r);
    // The edit ends at 34 and the list starts at 35, one pixel lower. It is 150 wide and 80 high,
    // wider than the edit's 100.
    EXPECT_EQ(r, CRect(10, 35, 160, 115));
    edit.m_pPopup->ShowWindow(SW_HIDE);
    // The width changes from 100 to 120, which brings a WM_SIZE. Once the list exists, that shows
    // it again even though it was hidden.
    edit.MoveWindow(10, 10, 120, 24);
    EXPECT_TRUE(edit.m_pPopup->IsWindowVisible());
}

TEST_F(CodeEditTest, ChoiceReachesParentAsCodeChosen)
{
    edit.ShowListBox();
    Choose(*edit.m_pPopup, 1);
    EXPECT_EQ(TextOf(edit.m_hWnd), L"C  D");
    ASSERT_EQ(host.Count(CodeChosenMsg), 1);
    EXPECT_EQ(host.Of(CodeChosenMsg)[0].wParam, 1u);
}

// The list covers 35 to 115 in height, so y = 50 is inside it and leaving the edit that way keeps
// it open. The pointer then returns to the edit so that it can leave a second time, now to x =
// 300, outside both windows. Pumping after each move lets the leave be handled before the next
// one.
TEST_F(CodeEditTest, LeavingIntoListKeepsItAndElsewhereHidesIt)
{
    edit.ShowListBox();
    platform::headless::MouseMove(20, 20);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseMove(20, 50);
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(edit.m_pPopup->IsWindowVisible());
    platform::headless::MouseMove(20, 20);
    platform::headless::PumpUntilIdle();
    platform::headless::MouseMove(300, 20);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(edit.m_pPopup->IsWindowVisible());
}

TEST_F(CodeEditTest, PressSendsMouseDownRecord)
{
    ClickAt(HWND(), 20, 20);
    // A fatal check before the record is read. The wParam of WM_NOTIFY is the control id, the 40
    // given to Create.
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].hdr.code, static_cast<UINT>(NM_LDOWN));
    EXPECT_EQ(host.Of(WM_NOTIFY)[0].wParam, 40u);
}

TEST_F(CodeEditTest, ClearEmptiesTheList)
{
    edit.ShowListBox();
    edit.Clear();
    // The count is asked of the list box itself, so the visible rows must be gone and not just the
    // stored strings.
    EXPECT_EQ(edit.m_pPopup->GetDlgItem(CDlgPrice::ListId)->SendMessage(LB_GETCOUNT), 0);
}

}  // namespace
}  // namespace price_vspin_code_edit_test
}  // namespace inputtest
