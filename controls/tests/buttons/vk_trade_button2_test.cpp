// The second-generation trade button: its bands from single-precision shares, the caption band
// without a price band, the amount line, disabled colours, the strip's quarters, a picture-less
// or text-less button, font setters, and the rounded style.
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkTradeButton2.h"
#include "image_button_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace vk_trade_button2_test {

namespace {

using btntest::FrameColor;
namespace hl = btntest::hl;

constexpr COLORREF Dark = RGB(20, 20, 20);
constexpr COLORREF Red = RGB(230, 0, 0);
constexpr COLORREF Line = RGB(0, 230, 230);
// No test sets this colour: it is the amount line's own, which the button uses without being told.
constexpr COLORREF Yellow = RGB(244, 244, 0);

class VkTradeButton2Test : public btntest::ThemedButtons {
protected:
    VkTradeButton2Test()
    {
        AddPicture(L"买入-正常态", Plain(Dark, 20, 20));
        // The disabled picture has the same colour as the normal one, so a difference between the
        // two states can come only from the texts and the separator.
        AddPicture(L"买入-禁用态", Plain(Dark, 20, 20));
        font.lfHeight = -12;
    }
    // Gives the three texts the same 12 pixel font, so that their ink stays within the bands, and
    // sets red and cyan to tell the letters from the separator. The amount line's colour is left
    // alone.
    void Make(CVkTradeButton2& button, const wchar_t* text, int width = 140, int height = 60)
    {
        ASSERT_TRUE(button.Create(text, WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height), &host, 81));
        button.LoadImageFile(L"按钮", L"买入");
        button.SetPriceFont(font);
        button.SetTextFont(font);
        button.SetAmountFont(font);
        button.SetTextColor(Red);
        button.SetLineColor(Line);
        button.Invalidate();
        hl::PumpUntilIdle();
    }
    // The default bottom of 1000 lies far below the tallest button here, 60 pixels, so leaving out
    // the range counts the whole button. The Invalidate makes settings changed just before show up
    // in the count.
    int Count(CWnd& button, COLORREF color, int top = 0, int bottom = 1000)
    {
        button.Invalidate();
        return btntest::CountPixels(button.m_hWnd, top, bottom, [color](COLORREF p) { return btntest::Near(p, color); });
    }
    // The rows holding at least `least` pixels of `color`.
    std::vector<int> Rows(CWnd& button, COLORREF color, int least)
    {
        button.Invalidate();
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
        std::vector<int> rows;
        for (int y = 0; y < shot.height; ++y) {
            int n = 0;
            for (int x = 0; x < shot.width; ++x) {
                const std::uint32_t argb = shot.at(x, y);
                // The capture holds red in the upper colour byte and blue in the lowest, while a
                // COLORREF has them the other way round. 0xFF00E6E6 becomes RGB(0, 230, 230). The
                // match is exact, unlike the one in Count.
                n += RGB(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF) == color;
            }
            // With a limit of 100 on a button 140 wide, a row counts only if a line runs across
            // most of it; rows of letters fall short.
            if (n >= least) rows.push_back(y);
        }
        return rows;
    }
    std::pair<int, int> InkRows(CWnd& button, COLORREF color)
    {
        button.Invalidate();
        return btntest::InkRows(button.m_hWnd, color);
    }

    // Zeroed by its initialiser before the constructor body runs, so the height set there stays
    // and all other fields are 0.
    LOGFONTW font {};
};

TEST_F(VkTradeButton2Test, TwentyPixelsEndThePriceBandAtSixAndTheSeparatorBelowIt)
{
    CVkTradeButton2 button;
    Make(button, L"买入", 140, 20);
    button.SetMoneyText(L"3500");
    // No split is set, so the default share applies. As a float, 0.35 is slightly too small: times
    // 20 it is just under 7 and truncates to 6. The separator sits one row further down, at 7;
    // with an exact 7 it would be at 8.
    EXPECT_EQ(Rows(button, Line, 100), std::vector<int> { 7 }) << "band 0.35 as a float: 6.99 truncated";
    // The separator keeps 12 pixels clear on both sides: columns 12 to 127 of 140, which is 116
    // pixels and so enough for the limit of 100.
    EXPECT_EQ(PixelAt(button, 12, 7), Line);
    EXPECT_NE(PixelAt(button, 11, 7), Line);
    EXPECT_EQ(PixelAt(button, 127, 7), Line);
    EXPECT_NE(PixelAt(button, 128, 7), Line);
}

TEST_F(VkTradeButton2Test, NoPriceBandAtOrBelowTheThreshold)
{
    struct Case {
        double price;
        bool separator;
    };
    // The limit itself counts as no price band: 0.00001 draws no separator, and 0.00002 already
    // does, even though its band rounds down to no rows at all.
    for (const Case c : { Case { 0.00001, false }, Case { 0.0, false }, Case { 0.00002, true }, Case { 0.5, true } }) {
        SCOPED_TRACE(c.price);
        CVkTradeButton2 button;
        Make(button, L"买入");
        button.SetMoneyText(L"3500");
        button.SetSplitRate(c.price, 0.5);
        EXPECT_EQ(!Rows(button, Line, 100).empty(), c.separator);
        if (!c.separator) {
            // The caption band starts at the top: 0 to 30 of 60.
            const auto ink = InkRows(button, Red);
            EXPECT_GE(ink.first, 0);
            EXPECT_LT(ink.second, 30);
        }
        button.DestroyWindow();
    }
}

TEST_F(VkTradeButton2Test, ACaptionShareOfZeroMakesTheCaptionBandTheWholeHeight)
{
    CVkTradeButton2 button;
    Make(button, L"买入");
    button.SetSplitRate(0.0, 0.0);
    const auto ink = InkRows(button, Red);
    ASSERT_GE(ink.first, 0);
    // The middle of the ink lies near row 30, the middle of all 60 rows. The 3 allows for letters
    // that do not fill their line evenly.
    EXPECT_NEAR((ink.first + ink.second) / 2, 30, 3);
}

TEST_F(VkTradeButton2Test, MaxAmountLine)
{
    CVkTradeButton2 button;
    Make(button, L"买入");
    // -1 is the value before an amount has been set. It cannot be brought back by passing -1,
    // which is stored as 0 with an empty text.
    EXPECT_EQ(button.GetMaxAmount(), -1);
    // 0.25 x 60 = 15 ends the price band, and 0.4 x 60 = 24 rows from 19 end the caption band at
    // 43.
    button.SetSplitRate(0.25, 0.4);  // bands 0-15 and 19-43, the amount line 43-60
    button.SetMaxAmount(5, L"可开");
    EXPECT_EQ(button.GetMaxAmount(), 5);
    EXPECT_EQ(button.GetAmountText(), L"可开5");
    EXPECT_GT(Count(button, Yellow, 40, 60), 0);
    EXPECT_EQ(Count(button, Yellow, 0, 40), 0);
    button.SetMaxAmount(-1, L"可开");
    EXPECT_EQ(button.GetMaxAmount(), 0);
    EXPECT_EQ(button.GetAmountText(), L"");
    EXPECT_EQ(Count(button, Yellow), 0);
}

TEST_F(VkTradeButton2Test, DisabledColoursLeaveTheAmountItsOwn)
{
    CVkTradeButton2 button;
    Make(button, L"买入");
    button.SetMoneyText(L"3500");
    button.SetMaxAmount(12, L"");
    button.SetSplitRate(0.25, 0.4);  // bands 0-15 and 19-43, the amount line 43-60
    button.SetDisableTextColor(RGB(128, 128, 250));
    // The disabled colour is already set at this point but has no effect while the button is
    // enabled.
    EXPECT_GT(Count(button, Red), 0);
    button.EnableWindow(FALSE);
    EXPECT_EQ(button.GetBtnState(), 4u);
    EXPECT_EQ(Count(button, Red), 0);
    EXPECT_GT(Count(button, RGB(128, 128, 250), 0, 16), 0) << "price";
    EXPECT_GT(Count(button, RGB(128, 128, 250), 19, 43), 0) << "caption";
    // One row below the price band's end at 15, in the disabled colour like the two texts.
    EXPECT_EQ(Rows(button, RGB(128, 128, 250), 100), std::vector<int> { 16 }) << "separator";
    EXPECT_GT(Count(button, Yellow), 0) << "amount";
    button.EnableWindow(TRUE);
    EXPECT_EQ(button.GetBtnState(), 1u);
    EXPECT_GT(Count(button, Red), 0);
}

TEST_F(VkTradeButton2Test, WithoutTextsOnlyThePictureShowsAndWithoutAPictureNothing)
{
    CVkTradeButton2 button;
    Make(button, L"");
    button.SetMoneyText(L"3500");
    // An empty caption keeps the price from being drawn as well, although a money text is set.
    EXPECT_EQ(Count(button, Red), 0);
    EXPECT_EQ(PixelAt(button, 70, 30), Dark);

    // This button never loads a picture, and then its caption and price stay undrawn too. It
    // stands at 100 to 160, clear of the first one at 10 to 70.
    CVkTradeButton2 bare;
    ASSERT_TRUE(bare.Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(10, 100, 150, 160), &host, 82));
    bare.SetTextFont(font);
    bare.SetTextColor(Red);
    bare.SetMoneyText(L"3500");
    EXPECT_EQ(Count(bare, Red), 0);
}

TEST_F(VkTradeButton2Test, AStripIsReadAsFourQuartersWhateverItsCount)
{
    AddPicture(L"条", btntest::Strip(4, 10, 8));
    CVkTradeButton2 button;
    Make(button, L"");
    // The count given is 2, yet the strip holds four frames. The reads below find frames 0 to 3 in
    // turn, so the division does not follow the count.
    button.LoadBackImageFile(L"按钮", L"条", 2);
    EXPECT_EQ(PixelAt(button, 70, 30), FrameColor(0));
    Move(button, 70, 30);
    EXPECT_EQ(PixelAt(button, 70, 30), FrameColor(1));
    ctltest::Down(button, 70, 30);
    EXPECT_EQ(PixelAt(button, 70, 30), FrameColor(2));
    ctltest::Up(button, 70, 30);
    Move(host, 250, 150);
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(button, 70, 30), FrameColor(3));
}

TEST_F(VkTradeButton2Test, TypeZeroStillOwnerDrawsAndFontsAreCopies)
{
    CVkTradeButton2 button;
    Make(button, L"买入");
    // Clears the type bits so that the check below depends on SetType putting owner drawing back.
    button.ModifyStyle(BS_TYPEMASK, 0);
    button.SetType(0);
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));

    // The theme store's fonts are copied at construction: deleting them later changes nothing.
    LOGFONTW big {};
    big.lfHeight = -30;
    const HFONT saved = CVKTCtrlConfig2::m_hFontTradeBtnText;
    // The shared font is swapped just for the construction of one button and put back right after,
    // so that later buttons find the handle they expect.
    CVKTCtrlConfig2::m_hFontTradeBtnText = ::CreateFontIndirectW(&big);
    CVkTradeButton2 themed;
    ::DeleteObject(CVKTCtrlConfig2::m_hFontTradeBtnText);
    CVKTCtrlConfig2::m_hFontTradeBtnText = saved;
    ASSERT_TRUE(themed.Create(L"买入", WS_CHILD | WS_VISIBLE, CRect(10, 100, 150, 160), &host, 83));
    themed.LoadImageFile(L"按钮", L"买入");
    themed.SetTextColor(Red);
    // Without a price band and with a caption share of 1.0, the caption has all 60 rows, room
    // enough for the 30 pixel font.
    themed.SetSplitRate(0.0, 1.0);
    const auto large = InkRows(themed, Red);
    ASSERT_GE(large.first, 0);
    // More than 18 rows of ink need the large font; the 12 pixel font set further down must stay
    // under 16. The gap between the limits keeps the two apart.
    EXPECT_GT(large.second - large.first, 18);
    // A handle whose description cannot be read keeps the font.
    themed.SetTextFont(HFONT(987654));
    const auto kept = InkRows(themed, Red);
    EXPECT_EQ(kept, large);
    themed.SetTextFont(font);
    const auto small = InkRows(themed, Red);
    EXPECT_LT(small.second - small.first, 16);
}

TEST_F(VkTradeButton2Test, RoundedStyleFillSeparatorTextsAndFocus)
{
    CVkTradeButton2 button;
    Make(button, L"卖出");
    button.SetType(2);
    button.SetBtnBKColor(RGB(250, 250, 250));
    // The order is pressed, hover, normal, disabled. The third and fourth are read from row 0
    // below.
    button.SetButtonColor(RGB(128, 0, 128), RGB(0, 128, 0), RGB(0, 0, 128), RGB(90, 90, 90));
    button.SetMoneyText(L"3500");
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 70, 40), RGB(250, 250, 250));
    EXPECT_EQ(PixelAt(button, 70, 0), RGB(0, 0, 128));
    // The default share gives 0.35 x 60, just under 21 and truncated to 20. This style takes one
    // off, so B is 19 and the line is at 20.
    EXPECT_EQ(Rows(button, Line, 100), std::vector<int> { 20 }) << "B + 1 with B = 20 - 1";
    EXPECT_GT(Count(button, Red, 0, 20), 0);
    EXPECT_GT(Count(button, Red, 22, 60), 0);
    auto marked = [&](int row) {
        return btntest::CountPixels(button.m_hWnd, row, row + 1, [](COLORREF p) { return p != RGB(250, 250, 250); });
    };
    // The border and perhaps some letters already differ from the fill in row 5, so the row is
    // counted before the focus arrives and the increase is compared. A rectangle 5 pixels inside
    // is about 130 wide, and even every other pixel of that would exceed 40.
    const int before = marked(5);
    button.SetFocus();
    hl::PumpUntilIdle();
    EXPECT_GT(marked(5) - before, 40) << "focus rectangle 5 pixels inside";
    // The keyboard goes back to the parent before the button is disabled, so the reads below are
    // taken without a focus rectangle.
    host.SetFocus();
    button.EnableWindow(FALSE);
    // Disabled, the fill no longer follows SetBtnBKColor, and the separator drops the line colour
    // for a grey of its own.
    EXPECT_EQ(PixelAt(button, 70, 40), RGB(245, 244, 234));
    EXPECT_EQ(PixelAt(button, 70, 0), RGB(90, 90, 90));
    EXPECT_EQ(Rows(button, RGB(172, 168, 153), 100), std::vector<int> { 20 });
}

TEST_F(VkTradeButton2Test, WithoutAClientAreaNeitherStylePaints)
{
    CVkTradeButton2 button;
    Make(button, L"买入", 0, 0);
    button.SetMoneyText(L"3500");
    button.SetMaxAmount(3, L"");
    // Caption, price and amount are all set, so both styles have something to draw and nowhere to
    // put it. The amount must still be 3 afterwards.
    for (int style : { 1, 2 }) {
        button.SetType(style);
        button.Invalidate();
        hl::PumpUntilIdle();
    }
    EXPECT_EQ(button.GetMaxAmount(), 3);
}

}  // namespace

}  // namespace vk_trade_button2_test
