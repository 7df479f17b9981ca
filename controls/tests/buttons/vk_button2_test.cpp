// The second-generation push, check and radio buttons: kind from the type bits, state index,
// mark frames, the owner-draw record and the caption.
#include "buttons_fixture.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkButton2.h"

namespace {

using btntest::FrameColor;
using btntest::Surface;
namespace hl = btntest::hl;

// Each mark strip has eight frames: 0 to 3 unchecked and 4 to 7 checked, in the order normal,
// hover, pushed, disabled. The tests draw into a Surface and also read the owner-draw records the
// host collects in drawn.
class VkButton2Test : public btntest::Buttons {
protected:
    VkButton2Test() : radio(btntest::Strip(8, 10, 10)), check(btntest::Strip(8, 12, 12))
    {
        // The mark sizes are static and shared by all buttons in the process, so the old values
        // are kept and put back in the destructor.
        savedRadio = CVKTCtrlConfig2::m_sizeRadio;
        savedCheck = CVKTCtrlConfig2::m_sizeCheck;
        // Set to the size of one frame in each strip, which makes the caption's start predictable.
        CVKTCtrlConfig2::m_sizeRadio = CSize(10, 10);
        CVKTCtrlConfig2::m_sizeCheck = CSize(12, 12);
    }
    ~VkButton2Test() override
    {
        CVKTCtrlConfig2::m_sizeRadio = savedRadio;
        CVKTCtrlConfig2::m_sizeCheck = savedCheck;
    }
    void Make(CVkButton2& button, DWORD type, const wchar_t* text, int width, int height, UINT id = 7)
    {
        // The type bits go into the window style, from which the button works out its kind.
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE | type, CRect(0, 0, width, height), &host, id));
        button.SetRadioImage(radio.get());
        button.SetCheckImage(check.get());
        hl::PumpUntilIdle();
    }

    // Buttons get raw pointers to these pictures. As fixture members they outlive the buttons
    // local to a test.
    std::unique_ptr<Gdiplus::Bitmap> radio, check;
    CSize savedRadio, savedCheck;
};

// Checked adds 4 and hover adds 1, which gives frame 5. The record holds only the state, 1,
// without the checked part.
TEST_F(VkButton2Test, CheckedHoveredCheckBoxShowsFrameFive)
{
    CVkButton2 button;
    Make(button, BS_AUTOCHECKBOX, L"check", 100, 20);
    button.SetCheck(BST_CHECKED);
    Move(button, 50, 10);
    ASSERT_TRUE(button.IsHover());
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 6, 10), FrameColor(5));
    // The pumping and the pixel check may already have caused paints; clearing leaves only the
    // record of the DrawButton call below.
    host.drawn.clear();
    Surface s(100, 20);
    button.DrawButton(s.dc);
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0].itemState, 1u);
    // The caption starts 5 right of the mark: 12 + 5 = 17.
    EXPECT_EQ(host.drawn[0].rcItem.left, 17);
    EXPECT_EQ(host.drawn[0].itemData, 1u);
}

TEST_F(VkButton2Test, StateIndexAndKindFollowTheTypeBits)
{
    struct Case {
        DWORD type;
        bool enabled;
        UINT state;
        ULONG_PTR data;
        COLORREF mark;  // at (5, 10); white when no mark is drawn
    };
    // Disabled wins over default: BS_DEFPUSHBUTTON gives 4 when enabled but 3 when not. Push
    // buttons record 0 as data and have no mark; the other kinds here record 1 and draw one, even
    // BS_GROUPBOX.
    const Case cases[] = {
        { BS_DEFPUSHBUTTON, true, 4, 0, RGB(255, 255, 255) },
        { BS_PUSHBUTTON, true, 0, 0, RGB(255, 255, 255) },
        { BS_DEFPUSHBUTTON, false, 3, 0, RGB(255, 255, 255) },
        { BS_OWNERDRAW, true, 0, 1, FrameColor(0) },     // drawn as a radio button
        { BS_AUTORADIOBUTTON, false, 3, 1, FrameColor(3) },
        { BS_CHECKBOX, true, 0, 1, FrameColor(0) },
        { BS_GROUPBOX, true, 0, 1, FrameColor(0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CVkButton2 button;
        Make(button, c.type, L"x", 100, 20);
        // Changed before the records are cleared, so a repaint it causes is not counted.
        button.EnableWindow(c.enabled);
        host.drawn.clear();
        Surface s(100, 20);
        button.DrawButton(s.dc);
        ASSERT_EQ(host.drawn.size(), 1u);
        EXPECT_EQ(host.drawn[0].itemState, c.state);
        EXPECT_EQ(host.drawn[0].itemData, c.data);
        // 7 is the id Make uses when none is given.
        EXPECT_EQ(host.drawn[0].CtlID, 7u);
        EXPECT_EQ(host.drawn[0].hwndItem, button.m_hWnd);
        EXPECT_EQ(s.At(5, 10), c.mark);
        // The next pass creates another button with the same id on the same host.
        button.DestroyWindow();
    }
}

// Pushed and unchecked gives frame 0 + 2 = 2. The data is 2 here, where the unfocused mark buttons
// above record 1.
TEST_F(VkButton2Test, PushedStateAndFocusReachTheRecord)
{
    CVkButton2 button;
    Make(button, BS_RADIOBUTTON, L"radio", 100, 20);
    button.SetState(TRUE);
    button.SetFocus();
    host.drawn.clear();
    Surface s(100, 20);
    button.DrawButton(s.dc);
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0].itemState, 2u);
    EXPECT_EQ(host.drawn[0].itemData, 2u);
    EXPECT_EQ(s.At(5, 10), FrameColor(2));
}

TEST_F(VkButton2Test, MissingMarkStartsTheCaptionAtFive)
{
    CVkButton2 button;
    Make(button, BS_AUTOCHECKBOX, L"x", 100, 20);
    // Has to follow Make, which sets both mark pictures. Without a mark its 12 pixels fall away
    // and only the gap of 5 is left.
    button.SetCheckImage(nullptr);
    host.drawn.clear();
    Surface s(100, 20);
    button.DrawButton(s.dc);
    ASSERT_EQ(host.drawn.size(), 1u);
    EXPECT_EQ(host.drawn[0].rcItem.left, 5);
}

// Order of choice for the background: the button's own colour before the parent's brush, and no
// fill at all when transparent.
TEST_F(VkButton2Test, BrushesFillCheckBoxesUnlessTransparent)
{
    CVkButton2 button;
    Make(button, BS_AUTOCHECKBOX, L"", 100, 20);
    // With no mark and no caption, the point (50, 10) shows the background alone.
    button.SetCheckImage(nullptr);
    CBrush parent;
    parent.CreateSolidBrush(RGB(0, 0, 200));
    host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(parent.m_hObject.value));
    {
        // Each step draws on a new surface, so a fill from the step before can't be mistaken for
        // this one.
        Surface s(100, 20);
        button.DrawButton(s.dc);
        EXPECT_EQ(s.At(50, 10), RGB(0, 0, 200));
    }
    // The parent still offers its blue brush here, so green shows that the button's own colour
    // wins.
    button.SetBkColor(RGB(0, 150, 0));
    {
        Surface s(100, 20);
        button.DrawButton(s.dc);
        EXPECT_EQ(s.At(50, 10), RGB(0, 150, 0));
    }
    // Removed before the local brush is destroyed, since the host lives longer.
    host.ctlBrush = HBRUSH();
    button.SetTransparent(true);
    {
        Surface s(100, 20);
        button.DrawButton(s.dc);
        // The surface stays white: the green set earlier is ignored while the button is
        // transparent.
        EXPECT_EQ(s.At(50, 10), RGB(255, 255, 255));
    }
}

// Rows holding ink, as [first, last] runs.
std::vector<std::pair<int, int>> InkRuns(const Surface& s)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < s.h; ++y) {
        bool ink = false;
        // Stops at the first inked pixel; one is enough for the row to count.
        for (int x = 0; x < s.w && !ink; ++x) ink = s.Ink(x, y);
        if (!ink) continue;
        // A row directly below the last run extends it, any other starts a new run. Inked rows 3,
        // 4, 5 and 9 give [3, 5] and [9, 9]; a blank surface gives no runs.
        if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
        else runs.emplace_back(y, y);
    }
    return runs;
}

TEST_F(VkButton2Test, TallPushButtonStacksItsCaption)
{
    CVkButton2 button;
    Make(button, BS_PUSHBUTTON, L"确定", 20, 60);
    button.SetTextColor(RGB(0, 0, 0));
    Surface s(20, 60);
    button.DrawButton(s.dc);
    // Two characters one under the other: a blank row parts the upper one from the lower one,
    // each several rows high; the pair is centred with as much room above as below.
    const auto runs = InkRuns(s);
    // An ASSERT, because front() and back() below need a run to exist.
    ASSERT_GE(runs.size(), 2u);
    const int first = runs.front().first, last = runs.back().second;
    // Compares the margin above with the margin below. Ink from row 15 to 45 leaves 15 above and
    // 14 below.
    EXPECT_NEAR(first, 59 - last, 4);
    bool parted = false;
    // A character can have blank rows of its own, so any one gap may be the parting. It counts if
    // at least 6 rows of ink extent lie on each side and it spans the middle between rows 29 and
    // 30. Writing i + 1 < size avoids wrapping below zero.
    for (size_t i = 0; i + 1 < runs.size(); ++i)
        parted = parted || (runs[i].second - first >= 6 && last - runs[i + 1].first >= 6 &&
                            runs[i].second < 30 && runs[i + 1].first > 29);
    EXPECT_TRUE(parted);
    int left = 20, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 20; ++x)
            if (s.Ink(x, y)) left = std::min(left, x), right = std::max(right, x);
    // The same test sideways: the left margin against the right margin in a width of 20.
    EXPECT_NEAR(left, 19 - right, 3);
}

TEST_F(VkButton2Test, ContentCallbackPaintsCheckBoxContent)
{
    CVkButton2 button;
    Make(button, BS_AUTOCHECKBOX, L"text", 100, 20);
    RECT seen {};
    int calls = 0;
    // Set after Make has pumped the queue, so the single DrawButton call below accounts for
    // exactly one call. The lambda refers to locals, which is fine while they are in scope.
    button.SetContentDrawCallback([&](CWnd* parent, CVkButton2* self, LPDRAWITEMSTRUCT dis, const RECT& r) {
        ++calls;
        seen = r;
        EXPECT_EQ(parent->m_hWnd, host.m_hWnd);
        EXPECT_EQ(self, &button);
        EXPECT_EQ(dis->itemData, 1u);
    });
    Surface s(100, 20);
    button.DrawButton(s.dc);
    EXPECT_EQ(calls, 1);
    // The callback gets the area right of the mark, from 12 + 5 = 17 to the button's edge.
    EXPECT_EQ(seen.left, 17);
    EXPECT_EQ(seen.right, 100);
}

TEST_F(VkButton2Test, DisabledCaptionTakesTheDisabledColour)
{
    // Another static shared by all buttons, so it is put back at the end.
    const COLORREF saved = CVKTCtrlConfig2::m_sclrButtonTextDisabled;
    CVKTCtrlConfig2::m_sclrButtonTextDisabled = RGB(200, 0, 0);
    CVkButton2 button;
    Make(button, BS_PUSHBUTTON, L"WWWW", 100, 30);
    // Black is the button's own text colour; red pixels show that the disabled colour takes its
    // place.
    button.SetTextColor(RGB(0, 0, 0));
    button.EnableWindow(FALSE);
    Surface s(100, 30);
    button.DrawButton(s.dc);
    bool red = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) red = red || s.At(x, y) == RGB(200, 0, 0);
    EXPECT_TRUE(red);
    CVKTCtrlConfig2::m_sclrButtonTextDisabled = saved;
}

TEST_F(VkButton2Test, AllZeroFontDescriptionMakesTheDefaultFont)
{
    CVkButton2 button;
    Make(button, BS_PUSHBUTTON, L"OK", 60, 24);
    button.SetTextFont(LOGFONTW {});
    // WM_GETFONT returns null for a control on the system font, so a handle here means that a font
    // was really made.
    const HFONT font(static_cast<std::uint32_t>(button.SendMessage(WM_GETFONT)));
    ASSERT_TRUE(font);
    button.SetTextColor(RGB(0, 0, 0));
    Surface s(60, 24);
    button.DrawButton(s.dc);
    EXPECT_FALSE(InkRuns(s).empty());
}

TEST_F(VkButton2Test, ZeroSizeButtonPaintsNothing)
{
    CVkButton2 button;
    Make(button, BS_AUTOCHECKBOX, L"", 0, 0);
    button.Invalidate();
    hl::PumpUntilIdle();
    // There is no pixel to compare; the test passes by getting through the paint with an empty
    // client area.
    SUCCEED();
}

}  // namespace
