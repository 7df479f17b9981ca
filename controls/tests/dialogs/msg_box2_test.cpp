// The second-generation message box at 96 DPI, run modally with scripted steps: its size from
// the measured text, its buttons and their results, Enter, Escape and the close button, the
// box colours and icons by type, the red text rule, the beep, and texts it must survive.
#include <map>

#include "caption_fixture.h"
#include "controls/DlgVkMsgBox2.h"
#include "dialog_fixture.h"
#include "msg_box_fixture.h"
#include "platform/sound.h"
#include "platform/winuser_controls.h"
#include "platform/winuser_dc.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace msg_box2_test {

using namespace captiontest;

namespace {

using BoxProbe = Probe<CDlgVkMsgBox2>;

// The line height of "宋体" at 12 pixels, as the box measures.
int LineHeight() { return TextExtent(L"行", 12).cy; }

using msgboxtest::Shown;

// Most tests build a box, run it modally and look at it from inside a step. The theme stage is a
// member, so each test gets a fresh one and may change it freely.
class MsgBox2Test : public testing::Test {
protected:
    // The recording sink replaces real playback for the whole process, which is why TearDown has
    // to switch it off again.
    void SetUp() override { platform::UseRecordingSoundSink(true); }
    void TearDown() override { platform::UseRecordingSoundSink(false); }
    // With end left true the helper closes the box after the look, giving result 0. Steps that
    // close the box themselves, by a click or a key, pass false so that their own result comes
    // back.
    static int Run(BoxProbe& box, std::function<void(BoxProbe&)> look, bool end = true)
    {
        return msgboxtest::Run(box, std::move(look), end);
    }
    ThemeStage theme;
};

}  // namespace

TEST_F(MsgBox2Test, AShortTextKeepsTheLeastWidthAndLinesAddTheirHeights)
{
    // Measured at run time, because the height of a line depends on the fonts installed.
    const int line = LineHeight();
    BoxProbe one(nullptr, CString(L"短"), CString(L"提示"), RGB(0, 0, 200), MB_OK);
    Run(one, [&](BoxProbe& b) {
        const RECT r = dlgtest::WindowRect(b);
        // The least width is 523 for the text part plus 93 and 50 beside it, which makes 666.
        EXPECT_EQ(r.right - r.left, 666);
        EXPECT_EQ(r.bottom - r.top, 183 + line);
    });
    BoxProbe three(nullptr, CString(L"第一行\n第二行\n第三行"), CString(L"提示"), RGB(0, 0, 200), MB_OK);
    Run(three, [&](BoxProbe& b) {
        const RECT r = dlgtest::WindowRect(b);
        // The 183 pixels around the text do not grow with it: two more lines add exactly two line
        // heights to the box above.
        EXPECT_EQ(r.bottom - r.top, 183 + 3 * line);
        EXPECT_EQ(b.GetTitleRect(), (RECT { 1, 1, r.right - r.left - 1, 25 })) << "the first generation's strip";
    });
}

TEST_F(MsgBox2Test, ALongLineWidensTheBoxByItsWidthAndTheMargins)
{
    const std::wstring text(80, L'宽');
    const SIZE extent = TextExtent(text, 12);
    // Makes sure that the text with its two margins of 93 really exceeds the least width of 523.
    // Otherwise the test would only measure the minimum again.
    ASSERT_GT(extent.cx + 2 * 93, 523);
    BoxProbe box(nullptr, CString(text.c_str()), CString(L"提示"), 0, MB_OK);
    Run(box, [&](BoxProbe& b) {
        const RECT r = dlgtest::WindowRect(b);
        EXPECT_EQ(r.right - r.left, extent.cx + 2 * 93 + 93 + 50);
    });
}

TEST_F(MsgBox2Test, EachTypeShowsItsButtonsRightAlignedAndEachEndsWithItsResult)
{
    // Buttons are listed from left to right, with the result of each at the same index. Types 7
    // and 15 name no known set of buttons and must give a box with none, which can then be left
    // only by Enter, Escape or the close button.
    const struct {
        UINT type;
        std::vector<UINT> buttons;
        std::vector<int> results;
    } cases[] = {
        { MB_OK, { 9015 }, { IDOK } },
        { MB_OKCANCEL, { 9015, 9016 }, { IDOK, IDCANCEL } },
        { MB_ABORTRETRYIGNORE, { 9019, 9020, 9021 }, { IDABORT, IDRETRY, IDIGNORE } },
        { MB_YESNOCANCEL, { 9017, 9018, 9016 }, { IDYES, IDNO, IDCANCEL } },
        { MB_YESNO, { 9017, 9018 }, { IDYES, IDNO } },
        { MB_RETRYCANCEL, { 9020, 9016 }, { IDRETRY, IDCANCEL } },
        { 7, {}, {} },
        { 15, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BoxProbe box(nullptr, CString(L"选择"), CString(L"提示"), 0, c.type);
        Run(box, [&](BoxProbe& b) {
            EXPECT_EQ(Shown(b), c.buttons);
            if (c.buttons.empty()) return;
            RECT client {};
            b.GetClientRect(&client);
            const RECT last = WindowRectIn(b, ::GetDlgItem(b, static_cast<int>(c.buttons.back())));
            // The row is laid out from the right: the last button ends 20 pixels from the right
            // and bottom edges, and each earlier one stands 8 pixels before the next.
            EXPECT_EQ(last.right, client.right - 20);
            EXPECT_EQ(last.bottom, client.bottom - 20);
            for (size_t i = 1; i < c.buttons.size(); ++i)
                EXPECT_EQ(WindowRectIn(b, ::GetDlgItem(b, static_cast<int>(c.buttons[i]))).left -
                              WindowRectIn(b, ::GetDlgItem(b, static_cast<int>(c.buttons[i - 1]))).right,
                          8);
            // Called a second time on an open box, to show that it puts the focus on the close
            // button and not on one of the answers.
            b.ShowButton();
            EXPECT_EQ(::GetFocus(), b.m_btnClose.m_hWnd);
        });
        // Every click ends its box, so each button needs a new one. For the types without buttons
        // this loop does nothing.
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            BoxProbe clicked(nullptr, CString(L"选择"), CString(L"提示"), 0, c.type);
            const UINT id = c.buttons[i];
            EXPECT_EQ(Run(clicked, [id](BoxProbe& b) { ClickMiddle(::GetDlgItem(b, static_cast<int>(id))); }, false),
                      c.results[i])
                << id;
        }
    }
}

TEST_F(MsgBox2Test, EnterEndsWithOneEvenWithYesAndNoWhileEscapeAndCloseLeaveZero)
{
    BoxProbe enter(nullptr, CString(L"是否继续"), CString(L"提示"), 0, MB_YESNO | MB_ICONQUESTION);
    // The 1 is IDOK and not IDYES, which is 6. A caller who tests only for IDYES will not see
    // Enter as a yes.
    EXPECT_EQ(Run(enter, [](BoxProbe&) { hl::PressKey(VK_RETURN); }, false), 1);
    BoxProbe escape(nullptr, CString(L"是否继续"), CString(L"提示"), 0, MB_YESNO);
    // Escape gives 0, not IDCANCEL, although the cancel button gives IDCANCEL. Callers have to
    // treat both values as no answer.
    EXPECT_EQ(Run(escape, [](BoxProbe&) {}), 0);
    BoxProbe close(nullptr, CString(L"是否继续"), CString(L"提示"), 0, 7);
    EXPECT_EQ(Run(close, [](BoxProbe& b) { ClickMiddle(b.m_btnClose); }, false), 0);
    BoxProbe focused(nullptr, CString(L"焦点"), CString(L"提示"), 0, MB_OK);
    Run(focused, [](BoxProbe& b) {
        // The box posts its focus change to itself, so the queue must be emptied before GetFocus
        // tells anything.
        hl::PumpUntilIdle();
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == b.m_hWnd || ::IsChild(b, focus)) << "the posted focus stays in the box";
    });
}

TEST_F(MsgBox2Test, TheIconBitsPickTheBoxColourTheIconAndTheBeep)
{
    // Colour, icon and beep are not chosen by one common rule. A question has the plain white box
    // but the exclamation beep, and 0x70, which matches no single icon, takes the warning's colour
    // together with the information icon and its beep.
    const struct {
        UINT type;
        COLORREF box;
        COLORREF icon;
        UINT beep;
    } cases[] = {
        { 0x30, RGB(255, 245, 206), WarningIcon, MB_ICONEXCLAMATION },
        { 0x10, RGB(253, 231, 233), FailureIcon, MB_ICONEXCLAMATION },
        { 0x20, RGB(255, 255, 255), QuestionIcon, MB_ICONEXCLAMATION },
        { 0x40, RGB(255, 255, 255), InfoIcon, MB_ICONASTERISK },
        { 0x00, RGB(255, 255, 255), InfoIcon, MB_ICONASTERISK },
        { 0x70, RGB(255, 245, 206), InfoIcon, MB_ICONASTERISK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Empties the recorder, so that the single sound counted after the run belongs to this box
        // and not to the one before.
        platform::TakePlayedSounds();
        BoxProbe box(nullptr, CString(L"颜色"), CString(L"提示"), 0, c.type);
        Run(box, [&](BoxProbe& b) {
            EXPECT_EQ(b.GetBoxColor(), c.box);
            EXPECT_EQ(At(b, 10, 60), c.box);
            // Twelve pixels into the icon from its corner, so the sample at (44, 82) hits its
            // filled inside and not an edge.
            EXPECT_EQ(At(b, 32 + 12, 70 + 12), c.icon) << "the icon at (32, 70)";
            const RECT close = WindowRectIn(b, b.m_btnClose);
            EXPECT_EQ(At(b, (close.left + close.right) / 2, (close.top + close.bottom) / 2), RGB(60, 60, 200))
                << "the focused close button stays owner-drawn";
        });
        const auto sounds = platform::TakePlayedSounds();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_TRUE(sounds[0].beep);
        EXPECT_EQ(sounds[0].beepType, c.beep);
    }
}

TEST_F(MsgBox2Test, QuestionBoxesDrawTheirTextRedWhateverColourIsGiven)
{
    const COLORREF blue = RGB(0, 0, 255);
    const struct {
        UINT type;
        COLORREF text;
    } cases[] = { { MB_YESNO, RGB(255, 0, 0) }, { MB_YESNOCANCEL, RGB(255, 0, 0) }, { MB_RETRYCANCEL, RGB(255, 0, 0) },
                  { 7, RGB(255, 0, 0) },        { MB_OK, blue },                    { MB_OKCANCEL, blue },
                  { MB_ABORTRETRYIGNORE, blue } };
    for (const auto& c : cases) {
        // No window is made here: the colour is settled in the constructor from the type alone,
        // and for the red types the blue passed in is dropped.
        CDlgVkMsgBox2 box(nullptr, CString(L"文字"), CString(L"提示"), blue, c.type);
        EXPECT_EQ(box.GetTextColor(), c.text) << c.type;
    }
    BoxProbe drawn(nullptr, CString(L"确认删除全部委托吗"), CString(L"提示"), blue, MB_YESNO);
    Run(drawn, [](BoxProbe& b) {
        const platform::PixelBuffer shot = hl::CaptureWindow(b);
        int red = 0, bluePixels = 0;
        // The scanned area starts at the text's left margin of 93 and covers about one line. The
        // loose limits let smoothed glyph edges count, since few pixels of small text have the
        // pure colour.
        for (int y = 82; y < 100; ++y)
            for (int x = 93; x < 300; ++x) {
                const COLORREF c = Rgb(shot.at(x, y));
                red += GetRValue(c) > 180 && GetGValue(c) < 120 && GetBValue(c) < 120;
                bluePixels += GetBValue(c) > 180 && GetRValue(c) < 120 && GetGValue(c) < 120;
            }
        EXPECT_GT(red, 10);
        EXPECT_EQ(bluePixels, 0);
    });
}

TEST_F(MsgBox2Test, TheJsonFormMeasuresEachRunInItsOwnFont)
{
    Json::Value runs(Json::arrayValue);
    for (const int size : { 12, 30 }) runs.append(dlgtest::MakeRun(L"一行\n两行", size, 400, L"宋体", RGB(0, 120, 0)));
    // Two runs of two lines make four heights, each measured in the font size of its own run.
    // Using one size for all of them would give a different sum.
    int lines = 0;
    for (const int size : { 12, 30 }) lines += TextExtent(L"一行", size).cy + TextExtent(L"两行", size).cy;
    BoxProbe box(nullptr, runs, CString(L"提示"), MB_OK);
    Run(box, [&](BoxProbe& b) {
        const RECT r = dlgtest::WindowRect(b);
        // The fixed parts are 82 + 50 + 11 + 32 = 175 pixels, with the four measured lines on top.
        // The texts are short, so the width stays at its least value of 666.
        EXPECT_EQ(r.bottom - r.top, 82 + 50 + 11 + lines + 2 * 16);
        EXPECT_EQ(r.right - r.left, 666);
    });
}

TEST_F(MsgBox2Test, BadTextsAndThemesLeaveABoxThatStillAnswers)
{
    Json::Value runs = msgboxtest::BrokenRuns();
    // Each extreme size gets a run of 300 wide characters with the other keys left out, so the
    // defaults for missing values are tried together with very large and very small measures.
    for (const int size : msgboxtest::ExtremeSizes) {
        Json::Value run;  // no weight, face or colour
        run[L"text"] = std::wstring(300, L'长');
        run[L"Size"] = size;
        runs.append(run);
    }
    const std::wstring many = msgboxtest::ManyLines();
    // However much text there is, the box must stay within the work area, or its close button
    // could end up off the screen.
    RECT work {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The low four bits of 0x9F are 15, the type without buttons, so this box combines broken runs
    // with having no answer to click.
    BoxProbe json(nullptr, runs, CString(L"提示"), 0x9F);
    BoxProbe text(nullptr, CString(many.c_str()), CString(L"提示"), 0, MB_OK);
    for (BoxProbe* box : { &json, &text }) {
        EXPECT_EQ(Run(*box, [&](BoxProbe& b) {
            const RECT r = dlgtest::WindowRect(b);
            EXPECT_LE(r.bottom - r.top, work.bottom - work.top);
            EXPECT_LE(r.right - r.left, work.right - work.left);
        }, true), 0);
    }

    // Lines are cut at 260 characters before they are measured.
    BoxProbe cut(nullptr, CString(std::wstring(400, L'i').c_str()), CString(L"提示"), 0, MB_OK);
    // Exactly at the limit, so nothing is cut. If the longer text is cut before measuring, both
    // boxes come out equally wide.
    BoxProbe kept(nullptr, CString(std::wstring(260, L'i').c_str()), CString(L"提示"), 0, MB_OK);
    LONG widths[2] {};
    Run(cut, [&](BoxProbe& b) { widths[0] = dlgtest::WindowRect(b).right - dlgtest::WindowRect(b).left; });
    Run(kept, [&](BoxProbe& b) { widths[1] = dlgtest::WindowRect(b).right - dlgtest::WindowRect(b).left; });
    EXPECT_EQ(widths[0], widths[1]);

    // Without a theme: no icon, default fonts, the platform's colours where the box has none.
    theme.stage.theme->items.clear();
    // Items and skins are both removed, so neither fonts and colours nor pictures can be looked up
    // while the box opens and draws.
    theme.stage.theme->skins.clear();
    BoxProbe bare(nullptr, CString(L"无主题"), CString(L"提示"), 0, MB_OKCANCEL | MB_ICONERROR);
    // The point (44, 82) is where the icon test found the icon. Seeing the error box's own
    // background there shows that nothing was painted over it.
    EXPECT_EQ(Run(bare, [](BoxProbe& b) { EXPECT_EQ(At(b, 44, 82), RGB(253, 231, 233)) << "no icon drawn"; }), 0);
}

}  // namespace msg_box2_test
