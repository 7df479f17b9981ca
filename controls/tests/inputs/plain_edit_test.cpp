// The plain edits: keystroke filters by style bits, the notification record, the fitted height,
// the custom scroll bar and the skinned edit's picture strip.
#include <memory>

#include "controls/CustomScrollBar2.h"
#include "controls/VkEdit.h"
#include "inputs_fixture.h"
#include "platform/gdiplus.h"

namespace inputtest {
namespace {

struct PlainCase {
    const char* name;
    bool secondGeneration;
    UINT style;
    int decimals;
    const wchar_t* text;
    int selStart;
    int selEnd;
    wchar_t typed;
    const wchar_t* expected;
};

const PlainCase kPlainCases[] = {
    { "MinusAtStartOfInteger", true, 0x04, -1, L"12", 0, 0, L'-', L"-12" },
    { "SecondMinusAtStartRefused", true, 0x04, -1, L"-12", 0, 0, L'-', L"-12" },
    { "MinusInsideRefused", true, 0x04, -1, L"-12", 1, 1, L'-', L"-12" },
    { "MinusReplacingSelectedMinusAccepted", true, 0x04, -1, L"-12", 0, 2, L'-', L"-2" },
    { "SecondPointRefused", true, 0x02, -1, L"1.5", 3, 3, L'.', L"1.5" },
    { "PointReplacingSelectedPointAccepted", true, 0x02, -1, L"1.5", 1, 3, L'.', L"1." },
    { "SignedDecimalRefusesZeroAfterZero", true, 0x02, -1, L"0", 1, 1, L'0', L"0" },
    { "SignedDecimalTakesOtherDigitAfterZero", true, 0x02, -1, L"0", 1, 1, L'7', L"07" },
    { "DecimalLimitRefusesDigitAfterPoint", true, 0, 2, L"1.25", 4, 4, L'3', L"1.25" },
    { "DecimalLimitRefusesDigitBeforePoint", true, 0, 2, L"1.25", 0, 0, L'3', L"1.25" },
    { "DecimalLimitTakesDigitBelowLimit", true, 0, 2, L"1.2", 3, 3, L'3', L"1.23" },
    { "PositiveIntegerRefusesLeadingZero", true, 0x08, -1, L"", 0, 0, L'0', L"" },
    { "PositiveIntegerTakesZeroAfterDigit", true, 0x08, -1, L"1", 1, 1, L'0', L"10" },
    { "DigitsOnlyRefusesZeroAfterLoneZero", true, 0x10, -1, L"0", 1, 1, L'0', L"0" },
    { "DigitsOnlyRefusesLetters", true, 0x10, -1, L"1", 1, 1, L'a', L"1" },
    { "UnsignedDecimalTakesOnePoint", true, 0x20, -1, L"12", 2, 2, L'.', L"12." },
    { "UnsignedDecimalRefusesMinus", true, 0x20, -1, L"12", 0, 0, L'-', L"12" },
    { "NoFilterTakesLetters", true, 0, -1, L"ab", 2, 2, L'c', L"abc" },
    { "FirstGenerationDigitsOnlyTakesZeroAfterZero", false, 0x10, -1, L"0", 1, 1, L'0', L"00" },
    { "FirstGenerationSignedDecimalTakesZeroAfterZero", false, 0x02, -1, L"0", 1, 1, L'0', L"00" },
    { "FirstGenerationSignedDecimalRefusesSecondPoint", false, 0x02, -1, L"1.5", 3, 3, L'.', L"1.5" },
    { "FirstGenerationMinusAtStart", false, 0x04, -1, L"12", 0, 0, L'-', L"-12" },
};

class PlainFilterTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainFilterTest, TypedCharacterIsTakenOrDropped)
{
    const PlainCase& c = GetParam();
    Host host;
    std::unique_ptr<CEdit> edit;
    if (c.secondGeneration) {
        auto e = std::make_unique<CVkEdit2>(c.style);
        e->SetDecimal(c.decimals);
        edit = std::move(e);
    } else {
        edit = std::make_unique<CVkEdit>(c.style);
    }
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    edit->SetWindowText(c.text);
    edit->SetSel(c.selStart, c.selEnd);
    edit->SendMessage(WM_CHAR, c.typed, 1);
    EXPECT_EQ(TextOf(edit->m_hWnd), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PlainFilterTest, ::testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainEditTest, PressNotifiesParentWithMouseDownRecord)
{
    Host host;
    CVkEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    ClickAt(host.m_hWnd, 20, 15);
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].hdr.code, static_cast<UINT>(NM_LDOWN));
    EXPECT_EQ(host.notes[0].hdr.hwndFrom, edit.m_hWnd);
    EXPECT_EQ(host.notes[0].hdr.idFrom, 0u);
    EXPECT_EQ(host.notes[0].mouseDown, 1);
    EXPECT_EQ(host.Of(WM_NOTIFY)[0].wParam, 5u);
}

TEST(PlainEditTest, EnterNotifiesOnlyWithoutFilterBits)
{
    Host host;
    CVkEdit2 plain(0);
    CVkEdit2 filtered(0x20);
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 5));
    ASSERT_TRUE(filtered.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 50, 150, 74), &host, 6));
    plain.SendMessage(WM_CHAR, L'\r', 1);
    filtered.SendMessage(WM_CHAR, L'\r', 1);
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].hdr.code, static_cast<UINT>(NM_RETURN));
    EXPECT_EQ(host.notes[0].mouseDown, 0);
    EXPECT_EQ(host.notes[0].hdr.hwndFrom, plain.m_hWnd);
    EXPECT_EQ(TextOf(plain.m_hWnd), L"") << "a single-line edit stays single-line";
}

TEST(PlainEditTest, FirstGenerationPressNotifiesToo)
{
    Host host;
    CVkEdit edit(0);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &host, 8));
    ClickAt(host.m_hWnd, 20, 15);
    ASSERT_EQ(host.notes.size(), 1u);
    EXPECT_EQ(host.notes[0].hdr.code, static_cast<UINT>(NM_LDOWN));
}

TEST(PlainEditTest, HeightFitsTheFont)
{
    Host host;
    CVkEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 80), &host, 5));
    CRect r;
    edit.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), edit.CalcLineHeight() + 6);
    EXPECT_TRUE(edit.GetStyle() & ES_MULTILINE);
}

TEST(PlainEditTest, CustomScrollBarFollowsTheWheel)
{
    Host host;
    CVkEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 150, 80), &host, 5));
    edit.MoveWindow(10, 10, 140, 60);
    std::wstring lines;
    for (int i = 0; i < 20; ++i) lines += L"line\r\n";
    edit.SetWindowText(lines.c_str());
    edit.UseCustomScrollBar();
    edit.UseCustomScrollBar();
    auto* bar = dynamic_cast<CCustomScrollBar2*>(edit.GetDlgItem(1001));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(edit.GetStyle() & WS_CLIPCHILDREN);
    const int lh = edit.CalcLineHeight();
    EXPECT_EQ(bar->GetTotal(), edit.GetLineCount() * lh);
    edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(20, 20));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 1);
    EXPECT_EQ(bar->GetPos(), lh);
    edit.DestroyWindow();
}

// A strip of three 10 x 8 frames: red, green, blue.
std::unique_ptr<Gdiplus::Bitmap> ThreeFrameStrip()
{
    auto strip = std::make_unique<Gdiplus::Bitmap>(30, 8);
    const Gdiplus::Color colors[] = { Gdiplus::Color(255, 220, 40, 40), Gdiplus::Color(255, 40, 200, 40),
                                      Gdiplus::Color(255, 40, 40, 220) };
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 8; ++y) strip->SetPixel(x, y, colors[x / 10]);
    return strip;
}

class SkinnedEditTest : public ::testing::Test {
protected:
    Host host { false, 120, 40 };
    CVEdit2 edit;
    CButton other;
    std::unique_ptr<Gdiplus::Bitmap> strip = ThreeFrameStrip();

    void SetUp() override
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 30), &host, 5));
        ASSERT_TRUE(other.Create(L"", WS_CHILD | WS_VISIBLE, CRect(105, 0, 115, 10), &host, 6));
        edit.SetBGColor(RGB(255, 255, 255));
        other.SetFocus();
        platform::headless::MouseMove(300, 300);
        platform::headless::PumpUntilIdle();
    }
    // The middle of the window: clear of the frames' blended edges.
    std::uint32_t Middle()
    {
        edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
        platform::headless::PumpUntilIdle();
        return platform::headless::CaptureWindow(edit.m_hWnd).at(50, 2) & 0xFFFFFF;
    }
};

TEST_F(SkinnedEditTest, StripFrameFollowsHoverAndFocus)
{
    edit.SetBackImage(strip.get(), 3);
    EXPECT_EQ(Middle(), 0xDC2828u) << "left frame at rest";
    ExpectWindowLikeGolden(edit.m_hWnd, "vedit2_strip_normal.png");
    platform::headless::MouseMove(50, 15);
    platform::headless::PumpUntilIdle();
    platform::headless::AdvanceClock(5);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Middle(), 0x28C828u) << "middle frame while hovered";
    edit.SetFocus();
    EXPECT_EQ(Middle(), 0x2828DCu) << "right frame while focused";
}

TEST_F(SkinnedEditTest, StripWithoutFramesDrawsAsWithoutStrip)
{
    edit.SetBackImage(strip.get(), 0);
    EXPECT_EQ(Middle(), 0xEEEEEEu);
}

}  // namespace
}  // namespace inputtest
