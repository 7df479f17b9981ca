// The flat colour button: derived shades, the five faces, the pressed title's offset, the
// order style's rule and fonts, the focus frame, the border and the taken-over font.
#include "controls/VKColorButton.h"
#include "picbuttons_fixture.h"

namespace {

namespace hl = picbtn::hl;

// Drives CVKColorButton through its setters, input and direct messages, and compares single pixels
// or the extent of the dark title with the expected look. Make creates each button on the host
// with an empty window text and then sets the title, Hover switches the hover state by message,
// and InkBox measures where the title was drawn. Face colours are read at (3, 3), near the corner
// and clear of the centred title. One test calls DrawItem on a memory surface instead, and the
// font test lets the button die first to see what happens to the font it took over.
constexpr COLORREF NoColor = CVKColorButton::NoColor;

class ColorButtonTest : public picbtn::Buttons {
protected:
    void Make(CVKColorButton& button, const wchar_t* title, int width = 80, int height = 40, UINT id = 50)
    {
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 10 + width, 10 + height),
                                  &host, id));
        button.SetButtonTitle(title);
        hl::PumpUntilIdle();
    }
    static void Hover(CVKColorButton& button, bool on)
    {
        // Sending the message straight to the button sets the state at once, with no need to move
        // the mouse or let the hover time pass.
        button.SendMessage(on ? WM_MOUSEHOVER : WM_MOUSELEAVE);
        hl::PumpUntilIdle();
    }
    // The box around the dark pixels of the shown button.
    static RECT InkBox(const CWnd& button)
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
        CRect client;
        button.GetClientRect(&client);
        // Starts inside out, so a button without dark pixels gives right = -1, less than left,
        // which callers can test for. The edges are inclusive: ink in columns 30 to 50 gives left
        // 30 and right 50.
        RECT box { client.right, client.bottom, -1, -1 };
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const std::uint32_t p = shot.at(x, y);
                // One channel above 100 is enough to count a pixel as background, so the face
                // behind a measured title must be light.
                if (((p >> 16) & 0xFF) > 100 || ((p >> 8) & 0xFF) > 100 || (p & 0xFF) > 100) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
        return box;
    }
};

TEST_F(ColorButtonTest, ShadesAreDerivedOrTakenAsGiven)
{
    // A derived shade is each channel times 1.1 for hover and 0.9 for pressed, cut to a whole
    // number and held at 255. In the first row 240 gives 264, shown as 255, and 216; in the second
    // 231 gives 254.1 and 207.9, shown as 254 and 207. The third row gives both shades, which are
    // used unchanged.
    const struct {
        COLORREF back, hover, pressed;
        COLORREF shownHover, shownPressed;
    } cases[] = {
        { RGB(200, 100, 240), NoColor, NoColor, RGB(220, 110, 255), RGB(180, 90, 216) },
        { RGB(231, 232, 10), NoColor, NoColor, RGB(254, 255, 11), RGB(207, 208, 9) },
        { RGB(10, 20, 30), RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3), RGB(4, 5, 6) },
    };
    for (const auto& c : cases) {
        CVKColorButton button;
        Make(button, L"买");
        button.SetBackColor(c.back, c.hover, c.pressed);
        button.Invalidate();
        EXPECT_EQ(PixelAt(button, 3, 3), c.back);
        Hover(button, true);
        EXPECT_EQ(PixelAt(button, 3, 3), c.shownHover);
        // The hover state is still on here, so this checks which of the two shades wins.
        Down(button, 40, 30);
        EXPECT_EQ(PixelAt(button, 3, 3), c.shownPressed) << "pressed comes before hover";
        Up(button, 40, 30);
        Hover(button, false);
        EXPECT_EQ(PixelAt(button, 3, 3), c.back);
    }
}

TEST_F(ColorButtonTest, UntilSetTheShadesFollowTheDefaultFace)
{
    CVKColorButton button;
    Make(button, L"卖");
    // No back colour is set in this test. From 244, hover is 268.4 held at 255 and pressed is
    // 219.6 cut to 219.
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(244, 244, 244));
    Hover(button, true);
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(255, 255, 255));
    Down(button, 40, 30);
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(219, 219, 219));
    Up(button, 40, 30);
}

TEST_F(ColorButtonTest, RestingMouseHoversAfterAMomentAndLeavingEndsIt)
{
    CVKColorButton button;
    Make(button, L"平");
    button.SetBackColor(RGB(100, 100, 100), RGB(0, 200, 0), NoColor);
    Move(button, 20, 20);
    // The move leads to a hover request, which falls due once the test clock has advanced; 5 ms is
    // enough.
    Rest(5);
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(0, 200, 0));
    Move(host, 250, 150);
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(100, 100, 100));
}

TEST_F(ColorButtonTest, DisabledFillsGreyWhateverItsColours)
{
    CVKColorButton button;
    Make(button, L"撤");
    button.SetBackColor(RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200));
    // Hovering first makes the disabled grey prove itself against an active hover colour as well
    // as the plain face.
    Hover(button, true);
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(button, 3, 3), RGB(140, 140, 140));
}

TEST_F(ColorButtonTest, PressedTitleMovesOnePixelRightAndDown)
{
    CVKColorButton button;
    Make(button, L"买入");
    // The same face for rest, hover and press leaves the title's position as the one thing that
    // can differ, and 240 is too light to count as ink.
    button.SetBackColor(RGB(240, 240, 240), RGB(240, 240, 240), RGB(240, 240, 240));
    button.SetTextColor(RGB(0, 0, 0));
    button.Invalidate();
    const RECT normal = InkBox(button);
    ASSERT_GE(normal.right, normal.left) << "the title is drawn";
    Down(button, 5, 5);
    // Measured while the button is still held down, since the release puts the title back.
    const RECT pressed = InkBox(button);
    Up(button, 5, 5);
    EXPECT_EQ(pressed.left, normal.left + 1);
    EXPECT_EQ(pressed.top, normal.top + 1);
}

TEST_F(ColorButtonTest, EmptyPlainTitlePaintsOnlyTheBorder)
{
    CVKColorButton button;
    Make(button, L"");
    button.SetBackColor(RGB(0, 0, 200), NoColor, NoColor);
    picbtn::Surface surface(80, 40);
    // The zeroed state means neither pressed, disabled nor focused. Calling DrawItem by hand on a
    // white surface shows exactly what it paints, without the window's own background.
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button.m_hWnd;
    item.hDC = surface.dc;
    item.rcItem = RECT { 0, 0, 80, 40 };
    button.DrawItem(&item);
    EXPECT_EQ(surface.At(0, 0), RGB(255, 255, 255)) << "no border: nothing at all";
    EXPECT_EQ(surface.At(40, 20), RGB(255, 255, 255));
    button.SetBorderColor(RGB(200, 0, 0));
    button.DrawItem(&item);
    EXPECT_EQ(surface.At(0, 0), RGB(200, 0, 0));
    // (79, 39) is the last pixel of the 80 x 40 area, so the border must reach the far corner too.
    EXPECT_EQ(surface.At(79, 39), RGB(200, 0, 0));
    EXPECT_EQ(surface.At(40, 20), RGB(255, 255, 255)) << "no face without a title";
}

TEST_F(ColorButtonTest, OrderStyleHasAWhiteRuleAndFramesBothHalvesWhenFocused)
{
    CVKColorButton button;
    Make(button, L"买入", 80, 40);
    button.SetOrderButton(1);
    button.SetButtonPrice(L"3521");
    button.SetBackColor(RGB(200, 40, 40), NoColor, NoColor);
    button.SetFocusBorderColor(RGB(0, 0, 255));
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 40, 20), RGB(255, 255, 255)) << "the rule at half the height";
    EXPECT_EQ(PixelAt(button, 3, 20), RGB(200, 40, 40)) << "the rule starts 5 in";
    EXPECT_EQ(PixelAt(button, 1, 4), RGB(200, 40, 40)) << "no frame without focus";

    button.SetFocus();
    hl::PumpUntilIdle();
    // Taking one pixel off each side turns the price half into (1, 4, 79, 19), with its last row
    // at 18, and the title half into (1, 21, 79, 39), with its last row at 38. The three points
    // that must not be blue lie between the frames, above the first and left of the second.
    const struct {
        int x, y;
        bool blue;
    } points[] = {
        { 1, 4, true },  { 40, 4, true },  { 1, 18, true },  // price half (0, 3, 80, 20) less one
        { 1, 21, true }, { 40, 38, true },                    // title half (0, 20, 80, 40) less one
        { 1, 20, false }, { 1, 2, false }, { 0, 30, false },
    };
    for (const auto& p : points)
        EXPECT_EQ(PixelAt(button, p.x, p.y) == RGB(0, 0, 255), p.blue) << p.x << ", " << p.y;
}

TEST_F(ColorButtonTest, OwnFontIsTakenOverAndMoneyTextIsThePriceLine)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-30, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"宋体"));
    // The handle is noted now because the CFont gives it up to the button, and the checks below
    // still have to ask about it.
    const HGDIOBJ handle = font.m_hObject;
    RECT small {}, large {};
    {
        // The inner block ends the button's life before the last check, which needs the font's
        // owner to be gone.
        CVKColorButton button;
        Make(button, L"中", 80, 40);
        button.SetTextColor(RGB(0, 0, 0));
        small = InkBox(button);
        // A null font must do no harm: the button still has to take the real one right after it.
        button.SetBtnFont(nullptr);
        button.SetBtnFont(&font);
        EXPECT_FALSE(font.m_hObject) << "the given object is left empty";
        button.Invalidate();
        large = InkBox(button);
        // The font has to stay alive as long as the button draws with it.
        EXPECT_EQ(::GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));

        button.SetMoneyText(L"12.50");
        EXPECT_EQ(std::wstring(button.GetButtonPrice().GetString()), L"12.50");
        EXPECT_TRUE(button.GetMoneyText().empty());
    }
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top + 8) << "drawn in the taken font";
    EXPECT_EQ(::GetObjectType(handle), 0u) << "deleted with the button";
}

TEST_F(ColorButtonTest, SubclassingTakesTheWindowTextAsTitle)
{
    CButton plain;
    ASSERT_TRUE(plain.Create(L"撤单", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 50), &host, 51));
    // Detach frees the handle from its first object without destroying the window, so that the
    // colour button can attach to it.
    const HWND hwnd = plain.Detach();
    CVKColorButton button;
    ASSERT_TRUE(button.SubclassWindow(hwnd));
    EXPECT_EQ(std::wstring(button.GetButtonTitle().GetString()), L"撤单");
    // The low four bits hold the button type. The window was created as a push button, type 0, so
    // subclassing must have changed it.
    EXPECT_EQ(button.GetStyle() & 0xF, 0xBu) << "owner-drawn";
}

}  // namespace
