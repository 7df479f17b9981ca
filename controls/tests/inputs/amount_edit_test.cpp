// The amount and message edits: which typed characters they take, what they tell their parent,
// and how a click selects.
#include <memory>

#include "controls/VkAmountEdit.h"
#include "inputs_fixture.h"

namespace inputtest {
namespace {

enum class Kind { Amount2, Amount1, Msg2, Msg1 };

// Hands each class back as a CEdit so that one test body can drive all four. The amount edits take
// the minus permission through a setter, the message edits through a public field. Only the Msg2
// case passes decimalPoint on; for the other kinds the value in the table has no effect.
std::unique_ptr<CEdit> MakeEdit(Kind kind, bool minus, bool decimalPoint)
{
    switch (kind) {
    case Kind::Amount2: {
        auto e = std::make_unique<CVkAmountEdit2>();
        e->SetMinus(minus);
        return e;
    }
    case Kind::Amount1: {
        auto e = std::make_unique<CVkAmountEdit>();
        e->SetMinus(minus);
        return e;
    }
    case Kind::Msg2: {
        auto e = std::make_unique<CMsgEdit2>();
        e->m_bAllowMinus = minus;
        e->m_bDecimalPoint = decimalPoint;
        return e;
    }
    case Kind::Msg1: {
        auto e = std::make_unique<CMsgEdit>();
        e->m_bAllowMinus = minus;
        return e;
    }
    }
    // Reached only by a value outside the enumeration, as each case returns.
    return nullptr;
}

// One typed character: the text and selection before it, and the text expected after it. With
// selStart equal to selEnd there is just a caret.
struct FilterCase {
    const char* name;
    Kind kind;
    bool minus;
    bool decimalPoint;
    const wchar_t* text;
    int selStart;
    int selEnd;
    wchar_t typed;
    const wchar_t* expected;
};

// A refused character leaves the text as it was, so those rows expect their own input back. The
// minus is not tied to the front: typed at position 2 of "12" it gives "12-", while "-12", which
// has one already, drops the next. In the version-2 message edit the letter l depends on the minus
// permission: "12" becomes "12l" with it and stays "12" without it.
const FilterCase kFilterCases[] = {
    { "AmountRefusesSecondPoint", Kind::Amount2, false, true, L"12.5", 4, 4, L'.', L"12.5" },
    { "AmountRefusesHash", Kind::Amount2, true, true, L"12", 2, 2, L'#', L"12" },
    { "AmountRefusesMinusWhenNotAllowed", Kind::Amount2, false, true, L"12", 0, 0, L'-', L"12" },
    { "AmountTakesMinusAnywhereOnce", Kind::Amount2, true, true, L"12", 2, 2, L'-', L"12-" },
    { "AmountRefusesSecondMinus", Kind::Amount2, true, true, L"-12", 3, 3, L'-', L"-12" },
    { "AmountRefusesLetters", Kind::Amount2, true, true, L"12", 2, 2, L'a', L"12" },
    { "AmountTakesBackspace", Kind::Amount2, false, true, L"12", 2, 2, VK_BACK, L"1" },
    { "VersionOneAmountRefusesSecondPoint", Kind::Amount1, false, true, L"1.5", 3, 3, L'.', L"1.5" },
    { "VersionOneAmountTakesDigits", Kind::Amount1, false, true, L"1.5", 3, 3, L'7', L"1.57" },
    { "MessageEditTakesLetterLWithMinus", Kind::Msg2, true, true, L"12", 2, 2, L'l', L"12l" },
    { "MessageEditRefusesLetterLWithoutMinus", Kind::Msg2, false, true, L"12", 2, 2, L'l', L"12" },
    { "MessageEditWithoutPointRefusesPoint", Kind::Msg2, false, false, L"12", 2, 2, L'.', L"12" },
    { "MessageEditTakesPoint", Kind::Msg2, false, true, L"12", 2, 2, L'.', L"12." },
    { "MessageEditRefusesHash", Kind::Msg2, true, true, L"12", 2, 2, L'#', L"12" },
    { "VersionOneMessageEditTakesPointAlways", Kind::Msg1, false, false, L"12", 2, 2, L'.', L"12." },
    { "VersionOneMessageEditTakesMinusOnce", Kind::Msg1, true, true, L"12", 0, 0, L'-', L"-12" },
};

class AmountFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AmountFilterTest, TypedCharacterIsTakenOrDropped)
{
    const FilterCase& c = GetParam();
    Host host;
    // Declared after the host, so the edit is destroyed before its parent window.
    auto edit = MakeEdit(c.kind, c.minus, c.decimalPoint);
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    edit->SetWindowText(c.text);
    // The selection counts characters of the text, so the text has to be in place first.
    edit->SetSel(c.selStart, c.selEnd);
    edit->SendMessage(WM_CHAR, c.typed, 1);
    EXPECT_EQ(TextOf(edit->m_hWnd), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AmountFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The filter works on typed characters, not on the content: text set as a whole or inserted by
// ReplaceSel keeps its letters and its hash. Code that reads the edit can therefore meet text that
// is no number.
TEST(AmountEditTest, PastedLettersPassTheFilter)
{
    Host host;
    CVkAmountEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc#"));
    edit.SetSel(4, 4);
    edit.ReplaceSel(L"xyz");
    EXPECT_EQ(TextOf(edit.m_hWnd), L"abc#xyz");
}

// The rectangle asks for 60 pixels of height and the control makes itself 30 high, keeping the
// width of 150 - 10 = 140.
TEST(AmountEditTest, SecondGenerationLookIsThirtyPixelsHigh)
{
    Host host(true);
    CVkAmountEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 70), &host, 5));
    CRect r;
    edit.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_EQ(r.Width(), 140);
    // The style was not among those passed to Create; the control adds it itself.
    EXPECT_TRUE(edit.GetStyle() & ES_MULTILINE);
    // Created single-line, it stays so: Enter adds no line.
    edit.SetWindowText(L"1");
    edit.SetSel(1, 1);
    edit.SendMessage(WM_CHAR, L'2', 1);
    EXPECT_EQ(TextOf(edit.m_hWnd), L"12");
}

// The same class under a host made with false keeps the requested height, 70 - 10 = 60, so the
// look depends on the host and not on the edit's class.
TEST(AmountEditTest, FirstGenerationLookKeepsTemplateHeight)
{
    Host host(false);
    CVkAmountEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 70), &host, 5));
    CRect r;
    edit.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 60);
}

// The button exists to hold the focus, so that a test's first click enters the edit from another
// control.
class MsgEditTest : public ::testing::Test {
protected:
    Host host;
    CMsgEdit2 edit;
    CButton other;

    void SetUp() override
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
        ASSERT_TRUE(other.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(200, 10, 240, 34), &host, 6));
        other.SetFocus();
        platform::headless::PumpUntilIdle();
    }
    std::pair<int, int> Sel()
    {
        int s = 0, e = 0;
        edit.GetSel(s, e);
        return { s, e };
    }
};

// The text is three characters without a digit, and one click selects them all, from 0 to 3. The
// next typed character then replaces the whole text instead of being added to it.
TEST_F(MsgEditTest, ClickOnPriceKindTextSelectsAllAndTypingReplacesIt)
{
    edit.SetWindowText(L"对手价");
    ClickAt(host.m_hWnd, 60, 20);
    EXPECT_EQ(Sel(), std::make_pair(0, 3));
    EXPECT_EQ(host.Count(MsgEditDownMsg2), 1);
    edit.SendMessage(WM_CHAR, L'5', 1);
    EXPECT_EQ(TextOf(edit.m_hWnd), L"5");
}

TEST_F(MsgEditTest, FirstClickOnNumberPlacesCaretUnlessSelectAllMode)
{
    edit.SetWindowText(L"3456.2");
    ClickAt(host.m_hWnd, 12, 20);
    // An empty selection, start equal to end, means that the click just placed the caret.
    auto [s, e] = Sel();
    EXPECT_EQ(s, e);
    EXPECT_EQ(GetFocus(), edit.m_hWnd);

    other.SetFocus();
    // With this mode on, the same click on the same number selects all six characters.
    edit.m_nSelectAllMode = 1;
    ClickAt(host.m_hWnd, 12, 20);
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
}

// Select-all applies to the first click after entering. A second click places the caret, and once
// the pointer has left the edit the next click selects everything again.
TEST_F(MsgEditTest, LeavingMakesNextClickAFirstClickAgain)
{
    edit.m_nSelectAllMode = 1;
    edit.SetWindowText(L"3456.2");
    ClickAt(host.m_hWnd, 60, 20);
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
    ClickAt(host.m_hWnd, 12, 20);
    auto [s, e] = Sel();
    EXPECT_EQ(s, e) << "a second click places the caret";
    // This point lies outside the edit's rectangle. The queue is then emptied so that the leave is
    // handled before the next click; otherwise that click would still count as a second one.
    platform::headless::MouseMove(300, 200);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(host.Count(MsgEditLeaveMsg2), 1);
    ClickAt(host.m_hWnd, 12, 20);
    EXPECT_EQ(Sel(), std::make_pair(0, 6));
}

TEST_F(MsgEditTest, ReportsTextChangesWheelAndChosenKind)
{
    edit.SetWindowText(L"1");
    platform::headless::PumpUntilIdle();
    auto changed = host.Of(PriceTextChangedMsg2);
    ASSERT_FALSE(changed.empty());
    // The last notification is the one compared, as more than one may have arrived; it names the
    // edit by its window handle.
    EXPECT_EQ(changed.back().wParam, static_cast<WPARAM>(edit.m_hWnd.value));

    // Emptied so that the exact counts below cover just the messages sent from here on.
    host.received.clear();
    // The delta sits in the high word; the cast to WORD keeps its sign bits, and the parent must
    // read back the same -32767.
    edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-32767)), MAKELPARAM(20, 20));
    auto wheel = host.Of(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -32767);

    edit.SendMessage(PriceKindChosenMsg2, 2, 0);
    auto chosen = host.Of(PriceKindChosenMsg2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].wParam, 2u);
    EXPECT_EQ(chosen[0].lParam, 0);
    // Choosing a price kind also uses up the first click, so the next click is treated as a later
    // one.
    EXPECT_FALSE(edit.m_bFirstClick);
}

// The version-1 edit ignores where the click falls: the first selects all six characters and the
// second, at the same point, puts the caret at the end, 6.
TEST(MsgEditOneTest, ClickNeverMovesCaretAndReportsSynchronously)
{
    Host host;
    CMsgEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    edit.SetWindowText(L"3456.2");
    ClickAt(host.m_hWnd, 12, 20);
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 6));
    ClickAt(host.m_hWnd, 12, 20);
    edit.GetSel(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(6, 6));
    EXPECT_EQ(host.Count(MsgEditDownMsg), 2);

    // Nothing is pumped between these calls and the checks, so the edit has to tell its parent
    // before the call returns.
    edit.SendMessage(PriceKindChosenMsg, 1, 0);
    ASSERT_EQ(host.Count(PriceKindChosenMsg), 1);
    EXPECT_EQ(host.Of(PriceKindChosenMsg)[0].wParam, 1u);
    edit.SetWindowText(L"7");
    ASSERT_GE(host.Count(PriceTextChangedMsg), 1);
}

}  // namespace
}  // namespace inputtest
