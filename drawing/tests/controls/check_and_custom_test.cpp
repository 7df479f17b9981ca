// The check box's own glyph and text, in its point font or the device context's, and the custom
// button's toggle with its three looks.
#include <string>

#include "ControlsFixture.h"
#include "drawing/property/CheckBox.h"
#include "drawing/property/CustomButton.h"
#include "platform/afx/afxgdi.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::CheckBox;
using Veko::LineKit::CustomButton;

// Paints real controls under the host window and judges them by their pixels. The check box tests
// split each 120 x 20 picture at GlyphWidth: the glyph lies to the left, the text and its
// background to the right, and each side is compared on its own. The custom button tests send
// hovers, clicks and leaves, and check the checked flag, the look and the fill colour separately,
// because the flag and the look can disagree until the pointer leaves.
constexpr int Width = 120, Height = 20;

class CheckBoxTest : public ControlsTest {
protected:
    void Make(CheckBox& box, const wchar_t* text, int fontSize, UINT id)
    {
        // Boxes are stacked by id, counted from 1: id 1 has its top at 10 and id 2 at 40, so two
        // 20 pixel high boxes never cover each other.
        ASSERT_TRUE(box.Create(text, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10 + 30 * (id - 1), 10 + Width, 10 + 30 * (id - 1) + Height), &host, id));
        box.SetFontSize(fontSize);
        box.SetTextColor(RGB(200, 0, 0));
        box.SetBackColor(RGB(0, 0, 200));
        box.Invalidate();
    }
    // Pixels right of the glyph that are the text's colour or its background.
    static int TextPixels(const platform::PixelBuffer& shot)
    {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = CheckBox::GlyphWidth; x < Width; ++x) {
                // The picture holds red in the high byte and blue in the low one, the reverse of a
                // COLORREF: RGB(200, 0, 0) reads as 0xC80000 here and RGB(0, 0, 200) as 0x0000C8.
                // The mask drops the alpha byte.
                const std::uint32_t c = shot.at(x, y) & 0xFFFFFF;
                n += c == 0xC80000 || c == 0x0000C8 ? 1 : 0;
            }
        return n;
    }
};

TEST_F(CheckBoxTest, AnEmptyTextPaintsOnlyTheGlyph)
{
    CheckBox empty, worded;
    Make(empty, L"", 100, 1);
    Make(worded, L"画线", 100, 2);
    const platform::PixelBuffer bare = Shot(empty);
    EXPECT_EQ(TextPixels(bare), 0);
    EXPECT_GT(TextPixels(Shot(worded)), 20);
    // The glyph: a white box in the left 20 pixels, ticked once checked.
    EXPECT_EQ(bare.at(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    empty.SetCheck(BST_CHECKED);
    empty.Invalidate();
    const platform::PixelBuffer ticked = Shot(empty);
    int changed = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < CheckBox::GlyphWidth; ++x) changed += ticked.at(x, y) != bare.at(x, y) ? 1 : 0;
    EXPECT_GT(changed, 5);
    // Checking must leave the pixels right of the glyph exactly as they were.
    for (int y = 0; y < Height; ++y)
        for (int x = CheckBox::GlyphWidth; x < Width; ++x) ASSERT_EQ(ticked.at(x, y), bare.at(x, y)) << x << "," << y;
}

TEST_F(CheckBoxTest, AFontSizeBelowOneWritesInTheDeviceContextsFont)
{
    CheckBox plain, pointed;
    Make(plain, L"Abc 画线", 0, 1);
    Make(pointed, L"Abc 画线", 160, 2);
    const platform::PixelBuffer shown = Shot(plain);

    // The same text in the font a fresh device context has, where the box writes it.
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, Width, Height);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const RECT all { 0, 0, Width, Height };
    // A marker colour that is neither the text's nor its background's. Where it survives,
    // DrawTextW wrote nothing, and the comparison below skips the pixel.
    const HBRUSH fill = ::CreateSolidBrush(RGB(1, 2, 3));
    ::FillRect(dc, &all, fill);
    ::DeleteObject(fill);
    ::SetTextColor(dc, RGB(200, 0, 0));
    ::SetBkColor(dc, RGB(0, 0, 200));
    SIZE extent {};
    ::GetTextExtentPoint32W(dc, L"Abc 画线", 6, &extent);
    // Centred by the measured height: a text 16 pixels high would start at row 2 of the 20. No
    // font is selected into this context, so it writes in its default one.
    RECT place { CheckBox::GlyphWidth, (Height - extent.cy) / 2, Width, Height };
    ::DrawTextW(dc, L"Abc 画线", 6, &place, DT_LEFT | DT_TOP);
    int compared = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = CheckBox::GlyphWidth; x < Width; ++x) {
            const COLORREF expected = ::GetPixel(dc, x, y);
            if (expected == RGB(1, 2, 3)) continue;  // outside the text's cell
            const std::uint32_t argb = shown.at(x, y);
            // Reorders the ARGB pixel into a COLORREF: 0xC80000 becomes RGB(200, 0, 0).
            ASSERT_EQ(RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)), expected)
                << x << "," << y;
            ++compared;
        }
    // Without this, a reference picture with no text in it would skip every pixel and pass.
    EXPECT_GT(compared, 100);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(HWND(), screen);

    // A size of its own writes another picture.
    const platform::PixelBuffer larger = Shot(pointed);
    int differing = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = CheckBox::GlyphWidth; x < Width; ++x) differing += larger.at(x, y) != shown.at(x, y) ? 1 : 0;
    // Both boxes have the same text and colours, so the difference comes from the font size alone.
    EXPECT_GT(differing, 20);
}

class CustomButtonTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(button.Create(L"B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 80, 50), &host, 7));
        button.SetColors(Normal, Hovered, Pressed);
        button.Invalidate();
        hl::PumpUntilIdle();
    }

    // Fill colours, told apart by one pixel. Inside the tests a bare Normal or Pressed is one of
    // these, while CustomButton::Normal and CustomButton::Pressed are looks.
    static constexpr COLORREF Normal = RGB(10, 120, 10), Hovered = RGB(10, 10, 160), Pressed = RGB(160, 10, 10);
    CustomButton button;
};

TEST_F(CustomButtonTest, TwoClicksWithoutLeavingEndUncheckedButPressedUntilThePointerLeaves)
{
    EXPECT_EQ(PixelAt(button, 10, 5), Normal);
    Hover(button, 10, 5);
    EXPECT_EQ(button.GetLook(), CustomButton::Hover);
    EXPECT_EQ(PixelAt(button, 10, 5), Hovered);

    Click(button, 10, 5);
    EXPECT_TRUE(button.IsChecked());
    EXPECT_EQ(button.GetLook(), CustomButton::Pressed);
    EXPECT_EQ(PixelAt(button, 10, 5), Pressed);
    // Checked, hovering keeps the pressed look.
    Hover(button, 12, 6);
    EXPECT_EQ(PixelAt(button, 10, 5), Pressed);
    // Two clicks, not a double click.
    hl::AdvanceClock(1000);

    Click(button, 10, 5);
    EXPECT_FALSE(button.IsChecked());
    // The second click clears the flag but not the look, so neither can be worked out from the
    // other while the pointer is inside.
    EXPECT_EQ(button.GetLook(), CustomButton::Pressed);
    EXPECT_EQ(PixelAt(button, 10, 5), Pressed);

    Leave();
    EXPECT_EQ(button.GetLook(), CustomButton::Normal);
    EXPECT_EQ(PixelAt(button, 10, 5), Normal);
    // The outline is the device context's pen, not the fill.
    EXPECT_NE(PixelAt(button, 0, 0), Normal);
}

TEST_F(CustomButtonTest, ACheckedButtonKeepsItsLookWhenThePointerLeaves)
{
    Click(button, 10, 5);
    Leave();
    EXPECT_TRUE(button.IsChecked());
    EXPECT_EQ(PixelAt(button, 10, 5), Pressed);
    // The click tells the host once, and leaving the button sends no further command.
    EXPECT_EQ(host.Count(WM_COMMAND), 1);
}

}  // namespace
