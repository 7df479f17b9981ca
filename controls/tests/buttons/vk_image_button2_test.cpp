// The second-generation image button: strip frames per state (counts of 0 mended to 1), the
// five state pictures with focus and selection, the parent's brush, splicing, the rounded
// style's border, fill, split text and focus rectangle, the mouse states, the theme font and
// ratio at subclassing, and the hover tip.
#include "controls/VkImageButton2.h"
#include "controls/VkToolTip2.h"
#include "image_button_fixture.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

constexpr COLORREF Red = RGB(220, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 220);

class VkImageButton2Test : public btntest::ThemedButtons {
protected:
    // The default place gives a client area of 60 x 30 (70 - 10 by 40 - 10), which is why (30, 15)
    // is the centre wherever a test reads or moves there. A failed ASSERT_TRUE returns from this
    // helper alone; the calling test carries on.
    void Make(CVkImageButton2& button, const wchar_t* text = L"", RECT place = RECT { 10, 10, 70, 40 })
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE, place, &host, 51));
        hl::PumpUntilIdle();
    }
    // Puts the mouse over the parent at a point outside the button rectangles used here, so the
    // button sees it leave.
    void Leave() { Move(host, 250, 150); }

    struct Looks {
        COLORREF normal, hover, pressed, disabled;
    };
    // Shows the button in each state and reads its centre.
    Looks ReadLooks(CVkImageButton2& button)
    {
        Looks looks {};
        // The mouse goes off the button first, as an earlier step may have left it there and the
        // first read would then show the hover look.
        Leave();
        button.Invalidate();
        looks.normal = PixelAt(button, 30, 15);
        Move(button, 30, 15);
        looks.hover = PixelAt(button, 30, 15);
        // The press follows the hover at the same point and is released before the button is
        // disabled, so no press is pending in the last read.
        ctltest::Down(button, 30, 15);
        looks.pressed = PixelAt(button, 30, 15);
        ctltest::Up(button, 30, 15);
        Leave();
        button.EnableWindow(FALSE);
        looks.disabled = PixelAt(button, 30, 15);
        // Enabled again because a caller may go on using the same button, as the state picture
        // test does.
        button.EnableWindow(TRUE);
        return looks;
    }
};

TEST_F(VkImageButton2Test, StripFramesFollowTheStateAndTheFrameCount)
{
    struct Case {
        int frames, given;  // frames in the picture, count handed to the button
        // The expected frame number in each state, turned into a colour by FrameColor. With two
        // frames, hover, pressed and disabled share frame 1; with four, each state has its own.
        int normal, hover, pressed, disabled;
    };
    const Case cases[] = {
        { 1, 1, 0, 0, 0, 0 },
        { 2, 2, 0, 1, 1, 1 },
        { 4, 4, 0, 1, 2, 3 },
        { 1, 0, 0, 0, 0, 0 },  // a count of 0 counts as 1
        { 1, -3, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, count " << c.given);
        AddPicture(L"条", btntest::Strip(c.frames, 10, 8));
        CVkImageButton2 button;
        Make(button);
        button.LoadBackImageFile(L"按钮", L"条", c.given);
        // No SetType call comes before this, so the picture style must already be in force once
        // the strip is loaded.
        EXPECT_EQ(button.GetType(), 1);
        const Looks looks = ReadLooks(button);
        EXPECT_EQ(looks.normal, FrameColor(c.normal));
        EXPECT_EQ(looks.hover, FrameColor(c.hover));
        EXPECT_EQ(looks.pressed, FrameColor(c.pressed));
        EXPECT_EQ(looks.disabled, FrameColor(c.disabled));
        // The window goes before the next round creates another button with the same id at the
        // same place.
        button.DestroyWindow();
    }
}

TEST_F(VkImageButton2Test, StatePicturesFocusAndSelection)
{
    // Five different colours, so that one pixel at the centre tells which picture was painted.
    const COLORREF selected = RGB(200, 0, 200), focus = RGB(0, 200, 200), hover = RGB(0, 200, 0),
                   normal = RGB(200, 200, 0), disabled = RGB(90, 90, 90);
    AddPicture(L"键-选中态", Plain(selected));
    AddPicture(L"键-焦点态", Plain(focus));
    AddPicture(L"键-悬浮态", Plain(hover));
    // 12 x 6 differs from the 60 x 30 client area, so the size checks below show that
    // GetNormalImgSize reports the picture's size and not the button's.
    AddPicture(L"键-正常态", Plain(normal, 12, 6));
    AddPicture(L"键-禁用态", Plain(disabled));
    CVkImageButton2 button;
    Make(button);
    // The button gets the bare name; the pictures were stored under that name plus a hyphen and
    // the state, so both parts must match for a picture to be found.
    button.LoadImageFile(L"按钮", L"键");
    EXPECT_EQ(button.GetNormalImgSize().cx, 12);
    EXPECT_EQ(button.GetNormalImgSize().cy, 6);
    const Looks looks = ReadLooks(button);
    EXPECT_EQ(looks.hover, hover);
    // The pressed look shares its picture with the selected state; there is no separate one for
    // it.
    EXPECT_EQ(looks.pressed, selected);
    EXPECT_EQ(looks.disabled, disabled);
    // The focus picture shows only while normal.
    button.SetFocus();
    EXPECT_EQ(PixelAt(button, 30, 15), focus);
    Move(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 15), hover);
    Leave();
    // Both the mouse and the keyboard have to be elsewhere before the normal picture can appear.
    // With the focus still here the focus picture would cover it.
    host.SetFocus();
    EXPECT_EQ(PixelAt(button, 30, 15), normal);

    button.Select(true);
    EXPECT_TRUE(button.IsSelect());
    // Selecting puts the button in state 3, the same number a press gives. The picture then stays
    // through hover and leave until Select(false) brings back state 1.
    EXPECT_EQ(button.GetBtnState(), 3u);
    EXPECT_EQ(PixelAt(button, 30, 15), selected);
    Move(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 15), selected);
    Leave();
    EXPECT_EQ(PixelAt(button, 30, 15), selected);
    button.Select(false);
    EXPECT_EQ(button.GetBtnState(), 1u);
    EXPECT_EQ(PixelAt(button, 30, 15), normal);
}

TEST_F(VkImageButton2Test, MissingPicturesShowTheParentBrushAndCustomBackground)
{
    CBrush brush;
    brush.CreateSolidBrush(Blue);
    host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(brush.m_hObject.value));
    CVkImageButton2 button;
    Make(button);
    button.LoadImageFile(L"按钮", L"无此图");
    EXPECT_EQ(PixelAt(button, 30, 15), Blue);
    EXPECT_EQ(button.GetNormalImgSize().cx, 0);
    // The parent's brush is still set at this point, so reading red shows that a background colour
    // of the button's own takes precedence over it.
    button.SetBtnBKColor(Red);
    EXPECT_EQ(PixelAt(button, 30, 15), Red);
    // The host belongs to the fixture and outlives the local brush, so its handle is cleared
    // before the brush object is destroyed.
    host.ctlBrush = HBRUSH();
}

TEST_F(VkImageButton2Test, PictureTextColoursByState)
{
    CBrush brush;
    // A white ground under the text: neither red, blue nor black occurs in it, so the pixels
    // counted below come from the letters.
    brush.CreateSolidBrush(RGB(255, 255, 255));
    host.ctlBrush = HBRUSH(static_cast<std::uint32_t>(brush.m_hObject.value));
    CVkImageButton2 button;
    Make(button, L"WWWW");
    button.SetType(1);
    button.SetTextColor(Red);
    button.SetSelectTextColor(Blue);
    // Counts over all 30 rows of the client area. The tests ask for more than none instead of a
    // fixed number, since the ink depends on the font.
    auto count = [&](COLORREF c) {
        return btntest::CountPixels(button.m_hWnd, 0, 30, [c](COLORREF p) { return btntest::Near(p, c); });
    };
    EXPECT_GT(count(Red), 0);
    EXPECT_EQ(count(Blue), 0);
    Move(button, 30, 15);
    EXPECT_GT(count(Blue), 0);
    EXPECT_EQ(count(Red), 0);
    Leave();
    button.EnableWindow(FALSE);
    EXPECT_GT(count(btntest::DisabledGrey), 0);
    EXPECT_EQ(count(Red), 0);
    button.EnableWindow(TRUE);
    EXPECT_GT(count(Red), 0);

    button.SetTextColor(0);  // the surface's own colour: black on a fresh surface
    EXPECT_GT(count(RGB(0, 0, 0)), 0);
    host.ctlBrush = HBRUSH();
}

TEST_F(VkImageButton2Test, SpliceKeepsTheCornersOfASmallPicture)
{
    // 10 x 10, each quadrant its own colour.
    auto picture = std::make_unique<Gdiplus::Bitmap>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The quadrant number is 2 for the lower half plus 1 for the right half: x = 2, y = 7
            // gives 2 + 0 = 2, the lower left.
            const COLORREF c = FrameColor((y >= 5 ? 2 : 0) + (x >= 5 ? 1 : 0));
            picture->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    AddPicture(L"拼-正常态", std::move(picture));
    CVkImageButton2 button;
    Make(button, L"", RECT { 10, 10, 50, 30 });  // 40 x 20: each corner 20 x 10 from a 10 x 10 picture
    button.LoadImageFile(L"按钮", L"拼");
    button.SetSplicePaint(true);
    // Corner areas come unscaled from the picture's own corners.
    EXPECT_EQ(PixelAt(button, 1, 1), FrameColor(0));
    // Column 38 is two from the right edge of 40, so unscaled it maps to column 8 of the picture's
    // 10, in the right half. Row 18 of 20 maps to row 8 in the same way.
    EXPECT_EQ(PixelAt(button, 38, 1), FrameColor(1));
    EXPECT_EQ(PixelAt(button, 1, 18), FrameColor(2));
    EXPECT_EQ(PixelAt(button, 38, 18), FrameColor(3));
    button.SetSplicePaint(false);
    // Stretched, four button columns cover one picture column: 22 / 4 falls in column 5, the first
    // of the right half, and 17 / 4 in column 4, the last of the left half.
    EXPECT_EQ(PixelAt(button, 22, 1), FrameColor(1));  // stretched: the right half starts at 20
    EXPECT_EQ(PixelAt(button, 17, 1), FrameColor(0));
}

TEST_F(VkImageButton2Test, RoundedStyleBorderFillAndSelection)
{
    CVkImageButton2 button;
    Make(button);
    button.SetType(2);
    // The order is pressed or selected, hover, normal, as the border reads below show. The fourth
    // colour is not read in this test.
    button.SetButtonColor(RGB(128, 0, 128), RGB(0, 128, 0), RGB(0, 0, 128), RGB(1, 1, 1));
    button.SetBtnBKColor(RGB(250, 240, 200));
    button.SetBtnDwonBKColor(RGB(200, 220, 250));
    button.Invalidate();
    // Row 0 lies on the border and row 15 in the fill, so the two reads tell the border colour
    // from the background colour.
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(0, 0, 128));
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(250, 240, 200));
    Move(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(0, 128, 0));
    ctltest::Down(button, 30, 15);
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(128, 0, 128));
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(200, 220, 250));
    ctltest::Up(button, 30, 15);
    Leave();
    // The keyboard goes to the parent so that no focus mark from the press takes part in the reads
    // below.
    host.SetFocus();
    button.Select(true);
    button.SetBtnState(1);  // selection changes the border only, not the state's fill
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 0), RGB(128, 0, 128));
    EXPECT_EQ(PixelAt(button, 30, 15), RGB(250, 240, 200));
}

TEST_F(VkImageButton2Test, RoundedFocusRectangleSitsTwoPixelsInside)
{
    CVkImageButton2 button;
    Make(button);
    button.SetType(2);
    button.SetBtnBKColor(RGB(255, 255, 255));
    button.SetFocus();
    // The queued messages are handled first, so that the paint caused by the focus has happened
    // before the pixels are read.
    hl::PumpUntilIdle();
    const COLORREF edge = PixelAt(button, 30, 2);
    EXPECT_NE(edge, RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(button, 30, 3), RGB(255, 255, 255));
    // The button keeps the keyboard, so the mark can vanish only through this switch.
    button.EnableFocusBorder(false);
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 2), RGB(255, 255, 255));
}

TEST_F(VkImageButton2Test, RoundedSplitTextAboveAndBelowTheMiddle)
{
    CVkImageButton2 button;
    Make(button, L"WWWW", RECT { 10, 10, 110, 70 });  // 100 x 60: middle line at 30
    LOGFONTW font {};
    // A negative height asks for the character height in pixels, without the internal leading. At
    // 12 pixels a line fits easily into either half of the 60.
    font.lfHeight = -12;
    button.CreateBtnFont(font);
    button.SetType(2);
    button.SetBtnBKColor(RGB(255, 255, 255));
    button.SetTextColor(Red);
    // The 2 is the split position: the first two letters stay in the text colour above the middle,
    // and the rest take this colour below it.
    button.SetTextColor2(Blue, 2);
    button.Invalidate();
    auto count = [&](COLORREF c, int top, int bottom) {
        return btntest::CountPixels(button.m_hWnd, top, bottom, [c](COLORREF p) { return btntest::Near(p, c); });
    };
    EXPECT_GT(count(Red, 10, 30), 0);
    EXPECT_EQ(count(Red, 30, 60), 0);
    EXPECT_GT(count(Blue, 33, 50), 0);
    EXPECT_EQ(count(Blue, 0, 33), 0);
    // Two characters each: the red part is as wide as the blue one.
    const int red = count(Red, 0, 60), blue = count(Blue, 0, 60);
    // The same letters are drawn in both parts, so the ink should match within a quarter: 80 red
    // pixels would allow 60 to 100 blue ones.
    EXPECT_NEAR(red, blue, red / 4);

    // A "\r" in the text ignores the split position: both lines in the text colour.
    button.SetWindowText(L"WW\rWW");
    EXPECT_EQ(count(Blue, 0, 60), 0);
    EXPECT_GT(count(Red, 0, 30), 0);
    EXPECT_GT(count(Red, 30, 60), 0);
}

TEST_F(VkImageButton2Test, PressShowsPressedAndReleaseTheNormalLookUntilTheMouseComesBack)
{
    // The counter is given the button's id, 52, so the click checked below is the one this button
    // reports.
    btntest::ClickCounter parent(52);
    parent.CreateEx(0, AfxDefaultWndClass(), L"p", WS_POPUP | WS_VISIBLE, 500, 100, 100, 60, HWND(), HMENU());
    CVkImageButton2 button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 40), &parent, 52));
    button.SetType(2);
    Move(button, 30, 15);
    EXPECT_EQ(button.GetBtnState(), 2u);
    ctltest::Down(button, 30, 15);
    EXPECT_EQ(button.GetBtnState(), 3u);
    ctltest::Up(button, 30, 15);
    EXPECT_EQ(button.GetBtnState(), 1u);
    EXPECT_EQ(parent.clicks, 1);
    // A move inside the button does not bring the hover look back after a release. The mouse must
    // first pass over the parent, here at (95, 55), outside the button's 10 to 70 by 10 to 40.
    Move(button, 32, 16);
    EXPECT_EQ(button.GetBtnState(), 1u);
    ctltest::Move(parent, 95, 55);
    Move(button, 30, 15);
    EXPECT_EQ(button.GetBtnState(), 2u);
    button.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(VkImageButton2Test, SubclassingTakesTheThemeFontAndTheRatio)
{
    // The entry has to be in place before Make, because the font is taken when the window is
    // created.
    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-15" } };
    CVkImageButton2 button;
    // The ratio is width to height and the width is kept: 60 / 3 = 20, although Make asks for a
    // height of 40.
    button.SetWHRatio(3.0f);
    Make(button, L"", RECT { 10, 10, 70, 50 });
    RECT client {};
    button.GetClientRect(&client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 20);
    EXPECT_NE(button.GetStyle() & BS_OWNERDRAW, 0u);
    const HFONT font(static_cast<std::uint32_t>(button.SendMessage(WM_GETFONT)));
    ASSERT_TRUE(font);
    LOGFONTW read {};
    ASSERT_NE(::GetObjectW(font, sizeof(read), &read), 0);
    EXPECT_EQ(read.lfHeight, -15);

    // Without the entry the all-zero description still makes a font.
    stage.theme->items[L"Font"].clear();
    CVkImageButton2 plain;
    Make(plain, L"", RECT { 10, 50, 70, 70 });
    EXPECT_TRUE(HFONT(static_cast<std::uint32_t>(plain.SendMessage(WM_GETFONT))));
}

TEST_F(VkImageButton2Test, HoverTipShowsAfterTheMouseRestsAndHidesOnLeave)
{
    btntest::MainWindowScope main(nullptr);  // no main window: no tip
    ASSERT_TRUE(CVkToolTip2::RegisterWindowClass());  // the library registers it when it starts
    CVkImageButton2 button;
    Make(button);
    button.SetType(1);
    button.SetTipMsg(L"下单\r\n");
    Move(button, 30, 15);
    hl::AdvanceClock(600);
    hl::PumpUntilIdle();
    // Looks the tip up by its child id on every call, since its window may not exist yet. The
    // checks for "no tip" therefore accept a missing window as well as a hidden one.
    auto tipOf = [&] { return dynamic_cast<CVkToolTip2*>(CWnd::FromHandle(::GetDlgItem(button.m_hWnd, 2048))); };
    EXPECT_TRUE(!tipOf() || !tipOf()->IsShow());
    Leave();
    main.Set(&host);
    Move(button, 30, 15);
    // 400 ms is short of the 500 ms rest; the 200 ms added later make 600 and pass it.
    hl::AdvanceClock(400);
    hl::PumpUntilIdle();
    EXPECT_TRUE(!tipOf() || !tipOf()->IsShow()) << "the mouse has not rested 500 ms yet";
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    CVkToolTip2* tip = tipOf();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsShow());
    RECT shown {};
    ::GetWindowRect(tip->m_hWnd, &shown);
    // The height is worked out from the same text, trailing line break included.
    EXPECT_EQ(shown.bottom - shown.top, tip->CalcSize(L"下单\r\n").cy);
    Leave();
    EXPECT_FALSE(tip->IsShow());
}

TEST_F(VkImageButton2Test, EmptyClientAreaPaintsNothing)
{
    AddPicture(L"条", btntest::Strip(4, 10, 8));
    CVkImageButton2 button;
    // Left equals right and top equals bottom, so the client area is 0 x 0. There is no pixel to
    // read, and getting through the paints of both styles is the whole check.
    Make(button, L"WW", RECT { 10, 10, 10, 10 });
    button.LoadBackImageFile(L"按钮", L"条", 0);
    button.Invalidate();
    hl::PumpUntilIdle();
    button.SetType(2);
    button.Invalidate();
    hl::PumpUntilIdle();
    SUCCEED();
}

}  // namespace
