// The rich edit: a read-only text in its default format and background (golden picture),
// wrapped line counts, formats of the selection, typing refused, copying, and large texts.
#if __has_include("platform/headless.h")

#include "../controls/controls_fixture.h"
#include "golden_sample.h"

#include <cstdlib>
#include <filesystem>

#include "platform/richedit.h"

namespace {

using ctltest::ControlTest;
namespace hl = platform::headless;

// Neither colour is black or white, so pixels counted in them come from the formats and background
// set by message.
constexpr COLORREF kText = RGB(30, 60, 200);
constexpr COLORREF kBack = RGB(250, 245, 220);

const wchar_t* kThreeParagraphs =
    L"公司简介：本公司主营证券行情与交易终端软件。\r\n"
    L"财务摘要：营业收入稳步增长，净利润同比上升。\r\n"
    L"风险提示：市场有风险，投资需谨慎。";

class RichEditTest : public ControlTest {
protected:
    // The control sits at (10,10) in the parent, which the pixel loop of the read-only test relies
    // on. A failed creation is only recorded here, since ASSERT cannot be used in a function that
    // returns a value.
    HWND MakeRich(DWORD style, int cx = 220, int cy = 150)
    {
        HWND h = Make(RICHEDIT_CLASSW, style | ES_MULTILINE, 31, 10, 10, cx, cy);
        EXPECT_TRUE(h);
        return h;
    }
    // Sizes are in twips, a twentieth of a point. dwMask names the fields that count. A failed
    // ASSERT leaves this helper but not the test that called it.
    static void SetDefault(HWND h, const wchar_t* face, LONG twips, COLORREF color)
    {
        CHARFORMAT2W cf;
        cf.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET;
        cf.crTextColor = color;
        cf.yHeight = twips;
        cf.bCharSet = GB2312_CHARSET;
        std::wcsncpy(cf.szFaceName, face, LF_FACESIZE - 1);
        ASSERT_TRUE(SendMessageW(h, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
    }
};

TEST_F(RichEditTest, ReadOnlyTextShowsInTheDefaultFormatOnItsBackground)
{
    HWND rich = MakeRich(ES_READONLY | WS_VSCROLL);
    ASSERT_TRUE(rich);
    wchar_t cls[32] {};
    GetClassNameW(rich, cls, 32);
    EXPECT_EQ(std::wstring(cls), L"RichEdit20W");
    SendMessageW(rich, EM_SETBKGNDCOLOR, 0, kBack);
    SetDefault(rich, L"宋体", 210, kText);
    SetWindowTextW(rich, kThreeParagraphs);
    hl::PumpUntilIdle();

    // 210 twips at 96 dpi are 14 pixels; the three paragraphs wrap at the control's width.
    const int lines = static_cast<int>(SendMessageW(rich, EM_GETLINECOUNT, 0, 0));
    // The text has three paragraphs, so more than three lines proves that at least one wrapped.
    EXPECT_GT(lines, 3);
    POINT first {}, last {};
    // A rich edit writes the position through the pointer in wParam and takes the character index
    // in lParam.
    SendMessageW(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    SendMessageW(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), static_cast<LPARAM>(std::wcslen(kThreeParagraphs)));
    // The distance runs from the top of the first line to the top of the last, so n lines have n -
    // 1 steps: six lines need at least 5 * 14 = 70 pixels.
    EXPECT_GE(last.y - first.y, (lines - 1) * 14);

    const auto shot = hl::CaptureWindow(m_parent);
    int ink = 0, back = 0;
    // The control covers x 10 to 229 and y 10 to 159 of the parent. The loop leaves out its
    // outermost pixels and a strip at the right, where the scroll bar can stand.
    for (int y = 11; y < 159; ++y)
        for (int x = 11; x < 210; ++x) {
            const std::uint32_t p = shot.at(x, y) & 0xFFFFFF;
            // A COLORREF keeps red in its low byte while the capture has it in the high one, so
            // the channels are swapped: RGB(30, 60, 200) is compared as 0x1E3CC8. Blended edge
            // pixels match neither colour.
            ink += p == ((GetRValue(kText) << 16) | (GetGValue(kText) << 8) | GetBValue(kText));
            back += p == ((GetRValue(kBack) << 16) | (GetGValue(kBack) << 8) | GetBValue(kBack));
        }
    EXPECT_GT(ink, 200) << "the text is drawn in its colour";
    EXPECT_GT(back, 10000) << "on the background colour";
    const std::string golden = std::string(GDI_GOLDEN_DIR) + "/rich_edit_read_only.png";
    // With the variable set, the picture is rewritten before the comparison, so that run compares
    // against its own output.
    if (std::getenv("VEKO_WRITE_GOLDEN")) hl::CaptureWindowToPng(rich, golden);
    const auto own = hl::CaptureWindow(rich);
    gditest::ExpectLikeGolden(own.pixels, own.width, own.height, golden);

    // Typing changes nothing; the selection copies.
    SetFocus(rich);
    hl::TypeText(L"xyz");
    hl::PumpUntilIdle();
    // One extra character makes room for the terminator; the resize to the returned count drops it
    // again.
    std::wstring now(static_cast<size_t>(GetWindowTextLengthW(rich)) + 1, L'\0');
    now.resize(static_cast<size_t>(GetWindowTextW(rich, now.data(), static_cast<int>(now.size()))));
    EXPECT_EQ(now, kThreeParagraphs);
    // The end of a range is exclusive: 0 to 4 selects the first four characters.
    CHARRANGE range { 0, 4 };
    SendMessageW(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    hl::KeyDown(VK_CONTROL);
    hl::PressKey('C');
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    EXPECT_EQ(platform::ClipboardText(), L"公司简介");
}

TEST_F(RichEditTest, SelectionFormatsAndTypingKeepTheirRuns)
{
    HWND rich = MakeRich(0);
    SetWindowTextW(rich, L"涨跌幅");
    CHARRANGE range { 0, 1 };
    SendMessageW(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W red;
    // A mask bit the control does not know must not make the whole message fail.
    red.dwMask = CFM_COLOR | CFM_BOLD | 0x00000100 /* an unknown mask bit */;
    red.dwEffects = CFE_BOLD;
    red.crTextColor = RGB(255, 0, 0);
    ASSERT_TRUE(SendMessageW(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red)));
    CHARFORMAT2W read;
    SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.crTextColor, RGB(255, 0, 0));
    EXPECT_TRUE(read.dwEffects & CFE_BOLD);
    // An empty range is a caret. At 2 it stands after a character that was never coloured, so the
    // format read there is the default one.
    range = CHARRANGE { 2, 2 };
    SendMessageW(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    EXPECT_TRUE(read.dwEffects & CFE_AUTOCOLOR) << "the rest keeps the default format";

    SetFocus(rich);
    hl::TypeText(L"ab");
    hl::PumpUntilIdle();
    // Three characters plus the two typed at index 2 make five, and the caret ends at index 4,
    // between the typed text and the last character.
    EXPECT_EQ(GetWindowTextLengthW(rich), 5);
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    POINT end {};
    SendMessageW(rich, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), 4);
    EXPECT_EQ(caret, end);

    CHARFORMATW wrongSize;
    // cbSize tells the control which format structure it was given; 7 fits none, so the message
    // must be refused, as must a null pointer.
    wrongSize.cbSize = 7;
    EXPECT_FALSE(SendMessageW(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&wrongSize)));
    EXPECT_FALSE(SendMessageW(rich, EM_SETCHARFORMAT, SCF_DEFAULT, 0));
}

// The bar of a rich edit leaves while every line shows and comes back when one does not.
TEST_F(RichEditTest, ScrollBarShowsOnlyWhileLinesOverflow)
{
    HWND rich = MakeRich(WS_VSCROLL, 200, 100);
    // The control switches the bar through its own window style, so the style bit tells whether
    // the bar shows.
    auto hasBar = [&] { return (GetWindowLongW(rich, GWL_STYLE) & WS_VSCROLL) != 0; };
    SetWindowTextW(rich, L"风险提示");
    hl::PumpUntilIdle();
    EXPECT_FALSE(hasBar());
    std::wstring many;
    for (int i = 0; i < 20; ++i) many += L"第" + std::to_wstring(i) + L"行\r\n";
    SetWindowTextW(rich, many.c_str());
    hl::PumpUntilIdle();
    EXPECT_TRUE(hasBar());
    // Scrolled to the end first, so that emptying the text must also bring the first visible line
    // back to 0.
    SendMessageW(rich, WM_VSCROLL, SB_BOTTOM, 0);
    SetWindowTextW(rich, L"");
    hl::PumpUntilIdle();
    EXPECT_FALSE(hasBar());
    EXPECT_EQ(SendMessageW(rich, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(RichEditTest, MegabyteTextLaysOutAndScrolls)
{
    HWND rich = MakeRich(WS_VSCROLL, 200, 100);
    std::wstring big;
    big.reserve(1 << 20);
    while (big.size() < (1u << 20)) big += L"行情数据 quote data 0123456789\r\n";
    SetWindowTextW(rich, big.c_str());
    const auto lines = SendMessageW(rich, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 30000);
    SendMessageW(rich, WM_VSCROLL, SB_BOTTOM, 0);
    // Scrolling to the bottom puts the last line at the top of the view, hence lines - 1.
    EXPECT_EQ(SendMessageW(rich, EM_GETFIRSTVISIBLELINE, 0, 0), lines - 1);
    hl::PumpUntilIdle();
}

}  // namespace

#endif
