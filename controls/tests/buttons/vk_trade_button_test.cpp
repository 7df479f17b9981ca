// The first-generation trade button: price band and caption over its strip without a
// separator, texts only with an image text, grey while disabled, the caller's caption font,
// and the rounded style's fixed corners and grey separator.
#include "controls/ImageButton.h"
#include "controls/VkTradeButton.h"
#include "image_button_fixture.h"

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

constexpr COLORREF White = RGB(255, 255, 255);

// Buttons are locals of each test body, so they are destroyed before these fonts and picture
// files, and the font addresses passed to SetTextFont stay valid for a button's whole life.
class VkTradeButtonTest : public btntest::PaintedParentButtons {
protected:
    VkTradeButtonTest()
    {
        // Negative heights ask for the character height without internal leading. 12 against 24
        // pixels makes ink rows clearly different when a test swaps fonts.
        LOGFONTW description {};
        description.lfHeight = -12;
        small.CreateFontIndirect(&description);
        description.lfHeight = -24;
        large.CreateFontIndirect(&description);
    }
    // Makes a child 140 wide and 60 high, so the rows checked below run from 0 to 59. A failed
    // ASSERT_TRUE leaves this helper but not the calling test, which then goes on with a button
    // without a window.
    void Make(CVkTradeButton& button, const wchar_t* text)
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 70), &parent, 91));
        button.LoadImageFile(files.Strip(3, 10, 10), 3);
        button.SetTextFont(&small);
        button.SetTextColor(White);
    }
    // First and last row holding the colour, with -1 as first when there is none. The repaint is
    // requested here because setters run between two measurements. The qualified call is needed:
    // this member hides the free function of the same name.
    std::pair<int, int> InkRows(CWnd& button, COLORREF color)
    {
        button.Invalidate();
        return btntest::InkRows(button.m_hWnd, color);
    }

    btntest::PictureFiles files;
    CFont small, large;
};

TEST_F(VkTradeButtonTest, CaptionBelowThePriceBandOverTheStateFrame)
{
    CVkTradeButton button;
    Make(button, L"");
    button.SetSplitRate(0.5);
    button.SetMoneyText(L"3500");
    // The middle of the button, next to the split between price and caption: the plain frame
    // colour here means that no line is drawn between them.
    EXPECT_EQ(PixelAt(button, 70, 30), FrameColor(0));
    EXPECT_EQ(InkRows(button, White).first, -1) << "no image text: no texts at all";
    button.SetImageText(L"WW");
    const auto ink = InkRows(button, White);
    ASSERT_GE(ink.first, 6);
    // Price in 6-31, caption in 32-60: ink in both halves.
    EXPECT_LT(ink.first, 31);
    EXPECT_GT(ink.second, 32);
    Move(button, 70, 30);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(1));
}

TEST_F(VkTradeButtonTest, WithoutABandTheCaptionTakesTheWholeButtonAndTheCallersFont)
{
    CVkTradeButton button;
    Make(button, L"");
    button.SetImageText(L"W");
    button.SetSplitRate(0.0);
    button.SetMoneyText(L"3500");
    const auto smallInk = InkRows(button, White);
    ASSERT_GE(smallInk.first, 0);
    // The split rate of 0 leaves the price without a band although its text is set, so the
    // caption's ink has to centre on row 30, half of 60.
    EXPECT_NEAR((smallInk.first + smallInk.second) / 2, 30, 3);
    button.SetTextFont(&large);
    const auto largeInk = InkRows(button, White);
    EXPECT_GT(largeInk.second - largeInk.first, smallInk.second - smallInk.first + 2);
}

TEST_F(VkTradeButtonTest, DisabledShowsFrameZeroOfThreeAndGreyTexts)
{
    CVkTradeButton button;
    Make(button, L"");
    button.SetImageText(L"WW");
    button.EnableWindow(FALSE);
    // State 4 has no picture of its own in a strip with frames 0 to 2, and the expected fallback
    // is frame 0, the resting one.
    EXPECT_EQ(button.GetBtnState(), 4u);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(0));
    // No white may remain: grey has to replace the caller's text colour, not be drawn beside it.
    EXPECT_EQ(InkRows(button, White).first, -1);
    EXPECT_GE(InkRows(button, btntest::DisabledGrey).first, 0);
    button.EnableWindow(TRUE);
    EXPECT_EQ(button.GetBtnState(), 1u);
}

TEST_F(VkTradeButtonTest, RoundedStyleFixedCornersAndGreySeparatorWhenDisabled)
{
    CVkTradeButton button;
    Make(button, L"卖出");
    button.SetType(2);
    // Differs from pure white, so that the face and the corner pixel outside it can be told apart
    // below.
    button.SetBtnBKColor(RGB(250, 250, 250));
    button.SetLineColor(RGB(0, 200, 0));
    button.SetMoneyText(L"3500");
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 70, 40), RGB(250, 250, 250));
    // Corners of 25 by 25: the corner pixel lies outside the rounded rectangle.
    EXPECT_EQ(PixelAt(button, 1, 1), RGB(255, 255, 255));
    // No split rate is set here, so the button's initial one applies and puts the line at row 20,
    // a third of the 60 rows.
    EXPECT_EQ(PixelAt(button, 70, 20), RGB(0, 200, 0)) << "B + 1 with B = 20 - 1";
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(button, 70, 40), RGB(245, 244, 234));
    EXPECT_EQ(PixelAt(button, 70, 20), RGB(172, 168, 153));
}

TEST_F(VkTradeButtonTest, FirstGenerationButtonsWithoutAClientAreaPaintNothing)
{
    const std::wstring strip = files.Strip(3, 10, 10);
    // One bitmap serves as the four pictures of the plain button. It belongs to this test, so it
    // is detached from the button before it is deleted.
    const HBITMAP bitmap = btntest::BitmapStrip(1, 10, 10);
    CVkTradeButton trade;
    CVkImageButton image;
    CImageButton plain;
    ASSERT_TRUE(trade.Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10, 10), &parent, 92));
    ASSERT_TRUE(image.Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(20, 10, 20, 10), &parent, 93));
    ASSERT_TRUE(plain.Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(30, 10, 30, 10), &parent, 94));
    trade.LoadImageFile(strip, 3);
    trade.SetImageText(L"买入");
    image.LoadImageFile(strip, 3);
    image.SetImageText(L"买入");
    plain.Attach(bitmap, bitmap, bitmap, bitmap);
    // Style 3 is tried on the plain button alone; the other two get style 1 again in that round.
    for (int style : { 1, 2, 3 }) {
        trade.SetType(style == 3 ? 1 : style);
        image.SetType(style == 3 ? 1 : style);
        plain.SetType(style);
        for (CWnd* b : { static_cast<CWnd*>(&trade), static_cast<CWnd*>(&image), static_cast<CWnd*>(&plain) })
            b->Invalidate();
        hl::PumpUntilIdle();
    }
    image.ResetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(PixelAt(parent, 50, 50), Back);
    plain.DetachBitmap();
    ::DeleteObject(bitmap);
}

}  // namespace
