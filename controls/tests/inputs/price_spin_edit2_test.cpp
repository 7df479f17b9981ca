// The version-2 price spin edits: stepping and snapping, the price-kind list, the messages to
// the parent, the button geometry and the look of the buttons.
#include <cmath>
#include <limits>

#include "controls/VkPriceSpinEdit2.h"
#include "inputs_fixture.h"

namespace inputtest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace price_spin_edit2_test {
namespace {

// Templated on the control so that the horizontal and vertical fields share one set of opened
// members. m_nSelected is also written by a test, to set up an index that no longer fits the list.
template <class Base>
class Peek : public Base {
public:
    using Base::m_pEdit;
    using Base::m_pPriceList;
    using Base::m_rcDown;
    using Base::m_rcEdit;
    using Base::m_rcUp;
    using Base::m_nSelected;
};
using HPeek = Peek<CVkPriceHSpinEdit2>;
using VPeek = Peek<CVkPriceVSpinEdit2>;

constexpr UINT FieldId = 77;
constexpr UINT EditId = 78;

// The table fills these members by position, so a new one must go in at the same place in each
// row.
struct StepCase {
    const char* name;
    const wchar_t* text;
    double increase;
    int decimals;  // -1 keeps "%d"
    bool minus;
    // Switches the minimum on; both values go to LimitMinValue together.
    bool limit;
    double minimum;
    // The buy and sell prices matter only when the text is not a number: a step up starts from the
    // larger and a step down from the smaller.
    double buy;
    double sell;
    int direction;
    const wchar_t* expected;
};

// Used as increases that cannot give a usable step; the text must then keep its value.
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

const StepCase kStepCases[] = {
    { "UpMovesByTick", L"3456.2", 0.2, 2, false, false, 0, 0, 0, 1, L"3456.40" },
    { "DownMovesByTick", L"3456.2", 0.2, 2, false, false, 0, 0, 0, -1, L"3456.00" },
    { "OffGridSnapsTowardZero", L"3456.3", 0.2, 1, false, false, 0, 0, 0, 1, L"3456.4" },
    { "NegativeStepsWithMinus", L"-0.1", 0.1, 1, true, false, 0, 0, 0, -1, L"-0.2" },
    { "NegativeSnapsTowardZero", L"-0.5", 0.2, 1, true, false, 0, 0, 0, 1, L"-0.2" },
    { "NegativeRaisedToZeroWithoutMinus", L"0.1", 0.2, 1, false, false, 0, 0, 0, -1, L"0.0" },
    { "IntegerFormatTruncates", L"1", 0.5, -1, false, false, 0, 0, 0, 1, L"1" },
    { "PriceKindStepsUpFromLargerPrice", L"对手价", 0.2, 2, false, false, 0, 10.0, 10.2, 1, L"10.40" },
    { "PriceKindStepsDownFromSmallerPrice", L"对手价", 0.2, 2, false, false, 0, 10.0, 10.2, -1, L"9.80" },
    { "PriceKindWithoutPricesStepsFromZero", L"市价", 0.2, 2, false, false, 0, 0, 0, 1, L"0.20" },
    { "PriceKindDownWithoutPricesStaysZero", L"市价", 0.2, 2, false, false, 0, 0, 0, -1, L"0.00" },
    { "MinimumHoldsTheValue", L"5", 1, -1, false, true, 5, 0, 0, -1, L"5" },
    { "EmptyTextCountsAsZero", L"", 1, -1, false, false, 0, 0, 0, 1, L"1" },
    { "ZeroTextCountsAsZero", L"0", 0.5, 1, false, false, 0, 0, 0, 1, L"0.5" },
    // Bad input.
    { "ExponentReadsAsNumber", L"1e5", 1, -1, false, false, 0, 0, 0, 1, L"100001" },
    { "LoneMinusStartsFromPrices", L"-", 1, -1, false, false, 0, 3, 4, 1, L"5" },
    { "NaNTextStartsFromPrices", L"NaN", 1, -1, false, false, 0, 7, 2, 1, L"8" },
    { "TwentyDigitsClampToIntForIntegerFormat", L"12345678901234567890", 1, -1, false, false, 0, 0, 0, 1,
      L"2147483647" },
    { "HugeNegativeClampsToIntForIntegerFormat", L"-12345678901234567890", 1, -1, true, false, 0, 0, 0, -1,
      L"-2147483648" },
    { "ZeroIncreaseDoesNotSnap", L"5.5", 0, 1, false, false, 0, 0, 0, 1, L"5.5" },
    { "NegativeIncreaseDoesNotSnap", L"5.5", -1, 1, false, false, 0, 0, 0, 1, L"4.5" },
    { "InfiniteIncreaseDoesNotStep", L"5.5", Inf, 1, false, false, 0, 0, 0, 1, L"5.5" },
    { "NaNIncreaseDoesNotStep", L"5.5", NaN, 1, false, false, 0, 0, 0, 1, L"5.5" },
};

class PriceStepTest : public ::testing::TestWithParam<StepCase> {};

// Each row gets a fresh host and field, so no typed number or selection from an earlier row can
// become the starting point.
TEST_P(PriceStepTest, StepShowsTheSnappedValue)
{
    const StepCase& c = GetParam();
    Host host;
    HPeek field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 34), &host, FieldId, EditId));
    field.SetIncrease(c.increase);
    // Skipped for -1, so the field keeps the integer format it starts with.
    if (c.decimals >= 0) field.SetDeci(c.decimals);
    field.AllowMinus(c.minus);
    field.LimitMinValue(c.limit, c.minimum);
    // The text goes straight to the inner edit, past the field's matching against its list; the
    // prices follow, and only then comes the step that reads them all.
    field.m_pEdit->SetWindowText(c.text);
    field.SetBuyPrice(c.buy);
    field.SetSellPrice(c.sell);
    if (c.direction > 0) field.AddDigital();
    else field.SubDigital();
    EXPECT_EQ(field.GetValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PriceStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// This test stands outside the table because only the start of the result is checked. The table's
// tests are registered under the prefix Table/, so the shared suite name does not clash. Three
// hundred nines come to about 1e300, still below the double limit of about 1.8e308; the nearest
// double prints with 100 at its start.
TEST(PriceStepTest, ThreeHundredCharactersStayFinite)
{
    Host host;
    HPeek field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 34), &host, FieldId, EditId));
    field.SetDeci(2);
    field.m_pEdit->SetWindowText(std::wstring(300, L'9').c_str());
    field.AddDigital();
    const std::wstring text = field.GetValue();
    EXPECT_EQ(text.find(L"inf"), std::wstring::npos);
    EXPECT_EQ(text.substr(0, 3), L"100");
}

// The field lies at (10, 10) in the host, not at the origin, so a mix-up of field and host
// coordinates shows as a missed button.
class PriceFieldTest : public ::testing::Test {
protected:
    Host host;
    HPeek field;

    // A fatal failure in SetUp keeps the test body from running on a field without a window.
    void SetUp() override
    {
        ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 170, 34), &host, FieldId, EditId));
        field.SetIncrease(0.2);
        field.SetDeci(2);
        field.m_pEdit->SetWindowText(L"3456.2");
        platform::headless::PumpUntilIdle();
        // Dropped after pumping, so that messages from creation and from the first text are not
        // counted by the tests.
        host.received.clear();
    }
    // The button rectangle is relative to the field, and the mouse calls need the field's offset
    // of 10 added on both axes.
    POINT UpCentre() const
    {
        return { 10 + (field.m_rcUp.left + field.m_rcUp.right) / 2, 10 + (field.m_rcUp.top + field.m_rcUp.bottom) / 2 };
    }
    // Plays a user's choice: LB_SETCURSEL only moves the selection and raises no notification, so
    // LBN_SELCHANGE is sent to the list's parent by hand. Pumping afterwards delivers whatever
    // that puts in the queue.
    void ChooseListEntry(int index)
    {
        HWND list = field.m_pPriceList->GetDlgItem(CPriceDlg2::ListId)->m_hWnd;
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        field.m_pPriceList->SendMessage(WM_COMMAND, MAKEWPARAM(CPriceDlg2::ListId, LBN_SELCHANGE),
                                        static_cast<LPARAM>(list.value));
        platform::headless::PumpUntilIdle();
    }
};

// Unlike the version-1 field, this one steps on the release and not on the press. The unformatted
// 3456.2 still stands while the button is down, and only the step rewrites it with two decimals.
TEST_F(PriceFieldTest, ButtonStepsOnceOnReleaseAndTellsParent)
{
    const POINT p = UpCentre();
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::MouseDown(p.x, p.y);
    platform::headless::PumpUntilIdle();
    platform::headless::AdvanceClock(2000);
    EXPECT_EQ(field.GetValue(), L"3456.2") << "holding does not step";
    platform::headless::MouseUp(p.x, p.y);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(field.GetValue(), L"3456.40");
    // At least one, because the exact number of change messages is not fixed here; the last must
    // carry the field's handle.
    EXPECT_GE(host.Count(PriceTextChangedMsg2), 1);
    EXPECT_EQ(host.Of(PriceTextChangedMsg2).back().wParam, static_cast<WPARAM>(field.m_hWnd.value));
}

// The distance sits in the high word and only its sign counts: 32767 and -32767 each move one
// tick. The cast to WORD keeps the bits of the negative number, so the receiver reads it as signed
// again.
TEST_F(PriceFieldTest, WheelOfAnySizeStepsOnce)
{
    const POINT p = UpCentre();
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 32767), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(field.GetValue(), L"3456.40");
    field.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-32767)), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(field.GetValue(), L"3456.20");
    // The inner edit passes the wheel on.
    field.m_pEdit->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
    EXPECT_EQ(field.GetValue(), L"3456.40");
}

// The map sorts by key, so the list shows the entries in that order and not as written here: 对手价
// is 0, 市价 is 1 and 最新价 is 2.
TEST_F(PriceFieldTest, MapEntriesListInDisplayOrderAndSelectionReadsItemData)
{
    field.ResetStrings(std::map<std::wstring, std::wstring> { { L"最新价", L"1" }, { L"对手价", L"2" }, { L"市价", L"3" } });
    HWND list = field.m_pPriceList->GetDlgItem(CPriceDlg2::ListId)->m_hWnd;
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(field.m_pPriceList->FindPrice(L"对手价"), 0);
    EXPECT_EQ(field.m_pPriceList->FindPrice(L"市价"), 1);

    field.SetSelByItemData(L"1");
    EXPECT_EQ(field.GetValue(), L"最新价");
    EXPECT_EQ(field.GetCurData(), L"1");
    field.SetSelByItemData(L"9");
    EXPECT_EQ(field.GetCurData(), L"1") << "unknown item data changes nothing";

    // Selecting everything lets the typed 5 replace the price kind. The text is then a plain
    // number, so the selected entry must be dropped and its data read as empty.
    field.m_pEdit->SetSel(0, -1);
    field.m_pEdit->SendMessage(WM_CHAR, L'5', 1);
    EXPECT_EQ(field.GetCurData(), L"");
}

// The vector overload does not sort: 最新价 stays first, where the map overload would put 对手价 first.
TEST_F(PriceFieldTest, VectorEntriesKeepTheirOrder)
{
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"最新价", L"1" }, { L"对手价", L"2" } });
    EXPECT_EQ(field.m_pPriceList->FindPrice(L"最新价"), 0);
    EXPECT_EQ(field.m_pPriceList->FindPrice(L"对手价"), 1);
}

TEST_F(PriceFieldTest, StaleSelectionAfterClearReadsEmpty)
{
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"A", L"a" }, { L"B", L"b" } });
    field.SetSelByItemData(L"b");
    ASSERT_EQ(field.GetCurData(), L"b");
    field.Clear();
    // The index is put back by hand after Clear, pointing into a list that is now empty.
    // GetCurData has to check it against the entries before reading.
    field.m_nSelected = 1;
    EXPECT_EQ(field.GetCurData(), L"");
}

TEST_F(PriceFieldTest, ClickOnEditTogglesListOnlyWithEntries)
{
    // A point five pixels inside the edit, moved from field to host coordinates.
    const POINT e { 10 + field.m_rcEdit.left + 5, 10 + field.m_rcEdit.top + 5 };
    ClickAt(HWND(), e.x, e.y);
    EXPECT_FALSE(field.m_pPriceList->IsWindowVisible()) << "an empty list stays hidden";

    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"对手价", L"2" } });
    ClickAt(HWND(), e.x, e.y);
    // A fatal check, because the list's position is compared only once it is known to be open. It
    // opens with its top left corner on the edit's bottom left corner, and the next click closes
    // it.
    ASSERT_TRUE(field.m_pPriceList->IsWindowVisible());
    CRect edit, list;
    field.m_pEdit->GetWindowRect(&edit);
    field.m_pPriceList->GetWindowRect(&list);
    EXPECT_EQ(list.TopLeft(), CPoint(edit.left, edit.bottom));
    ClickAt(HWND(), e.x, e.y);
    EXPECT_FALSE(field.m_pPriceList->IsWindowVisible());
}

// Here wParam is the field's handle and lParam the index. The record is cleared after
// ResetStrings, so the single message comes from the choice alone.
TEST_F(PriceFieldTest, ChoiceReachesParentWithWindowAndIndex)
{
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"最新价", L"1" }, { L"对手价", L"2" } });
    host.received.clear();
    ChooseListEntry(1);
    auto chosen = host.Of(PriceKindChosenMsg2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wParam, static_cast<WPARAM>(field.m_hWnd.value));
    EXPECT_EQ(chosen[0].lParam, 1);
    EXPECT_EQ(field.GetValue(), L"对手价");
    EXPECT_EQ(field.GetCurData(), L"2");
    EXPECT_FALSE(field.m_pPriceList->IsWindowVisible());
}

// The field reports on each call, match or not: the second entry gives 1, and 12.5, which is not
// in the list, gives -1. A parent must handle -1 before using the value as an index.
TEST_F(PriceFieldTest, SetWindowTextSelectsMatchingEntry)
{
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"最新价", L"1" }, { L"对手价", L"2" } });
    host.received.clear();
    field.SetWindowTextW(L"对手价");
    EXPECT_EQ(field.GetCurData(), L"2");
    ASSERT_EQ(host.Count(PriceKindChosenMsg2), 1);
    EXPECT_EQ(host.Of(PriceKindChosenMsg2)[0].lParam, 1);
    field.SetWindowTextW(L"12.5");
    EXPECT_EQ(host.Of(PriceKindChosenMsg2).back().lParam, -1);
}

// In a field 100 by 24 the plus button is as wide as the field is high (76 to 100). The minus
// button ends at 77, so the two share column 76 and their borders fall together. The edit takes
// what is left, one pixel inside the frame.
TEST(PriceFieldGeometryTest, HorizontalButtonsSitAtTheRight)
{
    Host host;
    HPeek field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &host, FieldId, EditId));
    EXPECT_EQ(CRect(field.m_rcDown), CRect(52, 0, 77, 24));
    EXPECT_EQ(CRect(field.m_rcUp), CRect(76, 0, 100, 24));
    CRect edit;
    field.m_pEdit->GetWindowRect(&edit);
    EXPECT_EQ(edit, CRect(1, 1, 51, 23));
}

// The stacked buttons share row 12: the upper one ends at 13 and the lower one starts at 12.
// Rectangles exclude their right and bottom edges, so the overlap is a single row.
TEST(PriceFieldGeometryTest, VerticalButtonsStackAndOverlapByOneRow)
{
    Host host;
    VPeek field;
    ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), &host, FieldId, EditId));
    EXPECT_EQ(CRect(field.m_rcUp), CRect(36, 0, 60, 13));
    EXPECT_EQ(CRect(field.m_rcDown), CRect(36, 12, 60, 24));
    // Peek declares no run-time class of its own, so the control's name comes back. Wrapping the
    // expected name in std::string compares the characters instead of two pointers.
    EXPECT_EQ(field.GetRuntimeClass()->m_lpszClassName, std::string("CVkPriceVSpinEdit2"));
}

// No window is created: the run-time class belongs to the C++ object and can be read before
// Create.
TEST(PriceFieldGeometryTest, RunTimeClassNameNamesTheControl)
{
    CVkPriceHSpinEdit2 field;
    EXPECT_EQ(field.GetRuntimeClass()->m_lpszClassName, std::string("CVkPriceHSpinEdit2"));
}

// Compares the painted field with stored pictures. Text, background and pointer position are fixed
// in SetUp because each of them shows in the picture.
class PriceFieldLookTest : public ::testing::Test {
protected:
    Host host { false, 120, 30 };
    HPeek field;

    void SetUp() override
    {
        ASSERT_TRUE(field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 24), &host, FieldId, EditId));
        field.SetBackColor(RGB(255, 255, 255));
        field.m_pEdit->SetWindowText(L"3456.20");
        // Parks the pointer outside the field, so that no button is painted hot because of where
        // an earlier test left it.
        platform::headless::MouseMove(300, 300);
        platform::headless::PumpUntilIdle();
    }
};

TEST_F(PriceFieldLookTest, Normal) { ExpectWindowLikeGolden(field.m_hWnd, "price_spin_normal.png"); }

TEST_F(PriceFieldLookTest, HotPlus)
{
    // The field is 120 wide and its buttons are set from the right, so the plus button covers 96
    // to 120 and its centre is 108; the minus button's centre is 84.
    platform::headless::MouseMove(108, 12);
    platform::headless::PumpUntilIdle();
    ExpectWindowLikeGolden(field.m_hWnd, "price_spin_hot.png");
}

TEST_F(PriceFieldLookTest, PressedMinus)
{
    platform::headless::MouseMove(84, 12);
    platform::headless::MouseDown(84, 12);
    platform::headless::PumpUntilIdle();
    // The picture is taken while the button is still held, since the release would end the pressed
    // look. The release follows only to leave the mouse up.
    ExpectWindowLikeGolden(field.m_hWnd, "price_spin_pressed.png");
    platform::headless::MouseUp(84, 12);
}

TEST_F(PriceFieldLookTest, Disabled)
{
    field.EnableWindow(FALSE);
    // Asks for a repaint explicitly, so that the picture does not depend on whether disabling the
    // window causes one.
    field.Invalidate();
    ExpectWindowLikeGolden(field.m_hWnd, "price_spin_disabled.png");
}

}  // namespace
}  // namespace price_spin_edit2_test
}  // namespace inputtest

namespace inputtest {
namespace price_spin_edit2_test {
namespace {

// Ctrl+A selects the whole price and what is typed then replaces it; with select-all on click,
// the first click selects it as well. Ctrl+C copies without changing it.
TEST_F(PriceFieldTest, CtrlAAndTheFirstClickSelectAllSoThatTypingReplacesThePrice)
{
    const HWND edit = field.m_pEdit->m_hWnd;
    // EM_GETSEL writes through the two pointers; equal values mean a bare caret with nothing
    // selected.
    const auto selection = [&] {
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::pair<DWORD, DWORD>(start, end);
    };
    // Puts a bare caret in the middle, so the copy that follows has nothing selected. The
    // characters 0x03 and 0x01 are what Ctrl+C and Ctrl+A produce as WM_CHAR, and neither may end
    // up in the text.
    SendMessageW(edit, EM_SETSEL, 2, 2);
    SendMessageW(edit, WM_CHAR, 0x03, 1);
    EXPECT_EQ(field.GetValue(), L"3456.2");
    SendMessageW(edit, WM_CHAR, 0x01, 1);
    // 3456.2 has six characters, so 0 to 6 is the whole text. The first typed digit replaces it
    // and the others follow at the caret.
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>(0, 6)));
    for (const wchar_t ch : std::wstring(L"3400")) SendMessageW(edit, WM_CHAR, ch, 1);
    EXPECT_EQ(field.GetValue(), L"3400");

    field.SetSelectAllOnClick(true);
    ::SetFocus(host.m_hWnd);
    // The focus was moved to the host just before, so this press is the one that brings it into
    // the edit. The selection must also outlast the release: 0 to 4 covers the 3400 typed above.
    SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 5));
    SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(3, 5));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>(0, 4)));
    for (const wchar_t ch : std::wstring(L"3390")) SendMessageW(edit, WM_CHAR, ch, 1);
    EXPECT_EQ(field.GetValue(), L"3390");
}

// The typed number is kept in single precision; the step from a price kind must still reach
// the next tick rather than snap back onto the typed one.
TEST_F(PriceFieldTest, StepFromKindAfterTypedNumberMovesOneTick)
{
    // In single precision 10.2 is about 10.1999998. Adding 0.2 gives 10.3999998, which a plain cut
    // to the grid would turn back into 10.20, so the snap needs a tolerance.
    TypeInto(field.m_pEdit->m_hWnd, L"10.2");
    field.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> { { L"对手价", L"2" } });
    field.SetWindowTextW(L"对手价");
    field.AddDigital();
    EXPECT_EQ(field.GetValue(), L"10.40");
    // The price kind is set again because the step has replaced it with a number. The result 10.00
    // shows that the start is still the typed 10.2: from the stepped 10.40 it would be 10.20.
    field.SetWindowTextW(L"对手价");
    field.SubDigital();
    EXPECT_EQ(field.GetValue(), L"10.00");
}

}  // namespace
}  // namespace price_spin_edit2_test
}  // namespace inputtest
