// A parent that picks no colours for its controls answers the system's: the default procedure
// hands back a brush and sets the text and background colours on the control's DC.
#include <gtest/gtest.h>

#include "platform/wingdi.h"
#include "window_fixture.h"

namespace {

using namespace wintest;

using ControlColourTest = WindowTest;

// A null brush, or one GetObjectW cannot describe in full, gives CLR_INVALID. No RGB colour has
// that value, so a missing answer fails the comparison instead of passing for black.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH lb {};
    if (!brush || GetObjectW(brush, sizeof lb, &lb) != sizeof lb) return CLR_INVALID;
    return lb.lbColor;
}

TEST_F(ControlColourTest, TheDefaultProcedureAnswersTheSystemBrushAndColours)
{
    struct Case {
        UINT message;
        int back;
    };
    const Case cases[] = {
        { WM_CTLCOLORBTN, COLOR_BTNFACE },     { WM_CTLCOLORSTATIC, COLOR_BTNFACE },
        { WM_CTLCOLORDLG, COLOR_BTNFACE },     { WM_CTLCOLORMSGBOX, COLOR_BTNFACE },
        { WM_CTLCOLOREDIT, COLOR_WINDOW },     { WM_CTLCOLORLISTBOX, COLOR_WINDOW },
        { WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR },
    };
    const HWND parent = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 120);
    const HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent);
    ASSERT_TRUE(parent && child);
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::headless::MessageName(c.message));
        HDC dc = GetDC(child);
        // Both colours start at values unlike the expected system ones, so the checks below pass
        // only if handling the message has set the DC.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        // The parent is asked, as a control would ask it: the control's DC travels in wParam and
        // its window in lParam, and the result carries the brush handle.
        const LRESULT answer = SendMessageW(parent, c.message, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(child.value));
        EXPECT_EQ(BrushColour(HBRUSH(static_cast<std::uint32_t>(answer))), GetSysColor(c.back));
        EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(GetBkColor(dc), GetSysColor(c.back));
        ReleaseDC(child, dc);
    }
}

}  // namespace
