// The analysis text box: its line-based scroll state against the text and the box's height,
// the scroll codes and page keys clamped at both ends, the text set from its first line, and
// the custom scroll bar attached under "coolsb" (the system's scroll position without it).
#include <gtest/gtest.h>

#include "WidgetStage.h"
#include "controls/CustomScrollBar.h"
#include "dialogs/DialogFixture.h"
#include "options/strategy/widgets/CoolScrollBar.h"
#include "options/strategy/widgets/MyRichEdit.h"

namespace analysistextboxtest {

using widgetstage::hl::PumpUntilIdle;
using zrfunc::stgy::CMyRichEdit;

std::wstring Lines(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) text += (i ? L"\n" : L"") + std::to_wstring(i);
    return text;
}

class AnalysisTextBox : public widgetstage::WidgetStage {
protected:
    // A box `lines` text lines high.
    void Make(int lines)
    {
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, RECT { 10, 10, 300, 100 }, &parent, 4300));
        box.InitScrollBar();
        ASSERT_GT(box.lineHeight, 0);
        box.MoveWindow(10, 10, 290, lines * box.lineHeight);
        PumpUntilIdle();
    }
    CCustomScrollBar& Bar() { return *zrfunc::stgy::CoolSB_GetBar(box.GetSafeHwnd()); }
    void Scroll(UINT code, int position = 0) { box.SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), 0); }

    CMyRichEdit box;
};

TEST_F(AnalysisTextBox, AShortTextShowsWholeAndAPageDownStaysAtTheTop)
{
    Make(10);
    box.SetText(Lines(3));
    EXPECT_EQ(box.visibleLines, 4);
    EXPECT_EQ(box.lineCount, 3);
    EXPECT_EQ(box.firstVisibleLine, 0);
    EXPECT_EQ(Bar().GetTotal(), 4);
    EXPECT_EQ(Bar().GetOnePageCount(), 10);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(box.firstVisibleLine, 0);
    EXPECT_EQ(Bar().GetPos(), 0);
}

TEST_F(AnalysisTextBox, ScrollCodesMoveByLinesAndPagesWithinTheText)
{
    Make(10);
    box.SetText(Lines(50));
    EXPECT_EQ(box.visibleLines, 10);
    EXPECT_EQ(box.lineCount, 50);
    struct Step {
        UINT code;
        int position;
        int first;
    };
    const Step steps[] = {
        { SB_BOTTOM, 0, 41 },    { SB_LINEDOWN, 0, 41 },  { SB_LINEUP, 0, 40 }, { SB_PAGEUP, 0, 30 },
        { SB_THUMBTRACK, 12, 12 }, { SB_THUMBPOSITION, 30, 12 }, { SB_ENDSCROLL, 0, 12 }, { SB_PAGEDOWN, 0, 22 },
        { SB_TOP, 0, 0 },         { SB_LINEUP, 0, 0 },     { SB_THUMBTRACK, 99, 41 },
    };
    for (const Step& s : steps) {
        Scroll(s.code, s.position);
        EXPECT_EQ(box.firstVisibleLine, s.first) << s.code;
        EXPECT_EQ(Bar().GetPos(), s.first) << s.code;
    }
    // The text follows from a new text on.
    box.SetText(Lines(50));
    Scroll(SB_LINEDOWN);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(box.GetFirstVisibleLine(), 2);
}

TEST_F(AnalysisTextBox, PageKeysScrollByTheVisibleLines)
{
    Make(10);
    box.SetText(Lines(50));
    box.SetFocus();
    // Through the pre-translation, as the program's loop runs them.
    widgetstage::hl::PressKey(VK_NEXT);
    frametest::PumpTranslated();
    EXPECT_EQ(box.firstVisibleLine, 10);
    EXPECT_EQ(box.GetFirstVisibleLine(), 10);
    widgetstage::hl::PressKey(VK_NEXT);
    widgetstage::hl::PressKey(VK_PRIOR);
    frametest::PumpTranslated();
    EXPECT_EQ(box.firstVisibleLine, 10);
    widgetstage::hl::PressKey(VK_PRIOR);
    widgetstage::hl::PressKey(VK_PRIOR);
    frametest::PumpTranslated();
    EXPECT_EQ(box.firstVisibleLine, 0);
}

TEST_F(AnalysisTextBox, SettingTheTextReturnsToTheFirstLine)
{
    Make(10);
    box.SetText(Lines(50));
    Scroll(SB_BOTTOM);
    box.SetText(Lines(40));
    EXPECT_EQ(box.firstVisibleLine, 0);
    EXPECT_EQ(Bar().GetPos(), 0);
    EXPECT_EQ(box.lineCount, 40);
    // A smaller box shows fewer lines; the position stays inside.
    Scroll(SB_BOTTOM);
    EXPECT_EQ(box.firstVisibleLine, 31);
    box.MoveWindow(10, 10, 290, 5 * box.lineHeight);
    EXPECT_EQ(box.visibleLines, 5);
    EXPECT_EQ(box.firstVisibleLine, 31);
}

TEST_F(AnalysisTextBox, BeforeTheBarIsInitialisedNothingChanges)
{
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT { 10, 10, 300, 200 }, &parent, 4300));
    box.SetWindowText(Lines(30).c_str());
    box.UpdateScrollBar();
    EXPECT_EQ(box.lineHeight, 0);
    EXPECT_EQ(box.lineCount, 0);
    EXPECT_EQ(box.visibleLines, 0);
    EXPECT_EQ(box.firstVisibleLine, 0);
    EXPECT_FALSE(zrfunc::stgy::CoolSB_IsAttached(box.GetSafeHwnd()));
    // Without the bar, setting the position is the system's.
    zrfunc::stgy::CoolSB_SetScrollPos(box.GetSafeHwnd(), SB_VERT, 7, TRUE);
    EXPECT_EQ(::GetScrollPos(box.GetSafeHwnd(), SB_VERT), 7);
}

TEST_F(AnalysisTextBox, TheBarIsAttachedUnderItsPropertyAndGoesWithTheBox)
{
    Make(10);
    const HWND window = box.GetSafeHwnd();
    EXPECT_TRUE(::GetPropW(window, L"coolsb"));
    EXPECT_TRUE(zrfunc::stgy::CoolSB_IsAttached(window));
    EXPECT_FALSE(zrfunc::stgy::CoolSB_InitializeApp(window));  // once only
    // Docked at the box's right edge, and the user's drag scrolls the text.
    CRect bar;
    Bar().GetWindowRect(&bar);
    CRect client;
    box.GetClientRect(&client);
    box.ClientToScreen(&client);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.Height(), client.Height());
    box.SetText(Lines(50));
    box.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
    EXPECT_EQ(box.firstVisibleLine, 20);
    box.DestroyWindow();
    EXPECT_FALSE(zrfunc::stgy::CoolSB_IsAttached(window));
    EXPECT_FALSE(zrfunc::stgy::CoolSB_UninitializeApp(window));
}

}  // namespace analysistextboxtest
