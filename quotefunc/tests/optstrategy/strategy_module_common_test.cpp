// The strategy module's shared pieces: the day count, the instrument read-outs over the quote
// data and the options fake (and their empty answers without services), the price colours, the
// module theme from the shipped theme and from one that lacks pictures, the framed child and
// the catalogue tab that leaves its DC as it found it.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/common/StgyTabItem.h"
#include "options/strategy/common/StgyTheme.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/ui/ThemeValues.h"
#include "support/ShippedTheme.h"
#include "support/StrategyChainStage.h"
#include "ui/FakeTheme.h"

namespace strategymodulecommontest {

using zrfunc::stgy::ContractKey;
using Veko::STKPTR;
using Veko::Utility::VirDate;

TEST(StrategyDayCount, CountsCalendarDaysByTheGregorianRule)
{
    struct Case {
        VirDate from, to;
        int days;
    };
    // The cases pin the century rule: 2000 divides by 400 and is a leap year, while 1900 is not,
    // so 28 February to 1 March is two days in one and one day in the other. From 1800 to 2200
    // there are 97 leap days, giving 400 * 365 + 97 = 146097. An end before the start counts
    // negative. The last case adds up as 20 + 31 + 31 + 28 + 25 = 135.
    const Case cases[] = {
        { { 2000, 3, 1 }, { 2001, 3, 1 }, 365 },   { { 2000, 1, 1 }, { 2001, 1, 1 }, 366 },
        { { 2000, 2, 28 }, { 2000, 3, 1 }, 2 },    { { 1900, 2, 28 }, { 1900, 3, 1 }, 1 },
        { { 2024, 1, 1 }, { 2023, 12, 31 }, -1 },  { { 1800, 1, 1 }, { 2200, 1, 1 }, 146097 },
        { { 2026, 11, 10 }, { 2027, 3, 25 }, 135 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(zrfunc::stgy::DayCount(c.from, c.to), c.days) << c.from.Year << "-" << c.from.Month << "-" << c.from.Day;
    // Only the date counts.
    EXPECT_EQ(zrfunc::stgy::DayCount(VirDate(2027, 1, 1, 23, 59, 0), VirDate(2027, 1, 2, 0, 1, 0)), 1);
}

// The protected base lets the test bodies use the stage's helpers and services, such as SetLast,
// AddItem, options and quotes, by their bare names, and gtest builds a fresh stage for each test.
class StrategyInstruments : public testing::Test, protected strategystage::StrategyChainStage {};

TEST_F(StrategyInstruments, ReadOutsOfAnOptionItsUnderlyingAndTheirPrices)
{
    const ContractKey call(2000, L"au2704C600"), underlying(2000, L"au2704");
    EXPECT_EQ(zrfunc::stgy::GetItemInfo(call).VKCode, L"au2704C600");
    EXPECT_TRUE(zrfunc::stgy::IsOptionKey(call));
    EXPECT_FALSE(zrfunc::stgy::IsOptionKey(underlying));
    EXPECT_TRUE(zrfunc::stgy::IsKnownKey(call));
    EXPECT_FALSE(zrfunc::stgy::IsKnownKey(ContractKey(2000, L"zz0000")));
    // The next line dereferences the result, so an empty one has to stop the test here.
    ASSERT_TRUE(zrfunc::stgy::GetUnderlyingKey(call));
    EXPECT_EQ(zrfunc::stgy::GetUnderlyingKey(call)->VKCode, L"au2704");
    // The volatility the options data gives replaces the record's.
    EXPECT_EQ(zrfunc::stgy::ReadOptionInfo(call).BaseVolatility(), 0.25);
    EXPECT_FALSE(zrfunc::stgy::IsValidOptionInfo(zrfunc::stgy::ReadOptionInfo(underlying)));
    double greeks[5];
    zrfunc::stgy::GetGreeks(call, greeks);
    EXPECT_EQ(std::vector<double>(greeks, greeks + 5), (std::vector<double> { 0.5, 0.1, 0.2, -0.3, 0.4 }));
    // The same array is passed again while it still holds the call's five values, so the zeros
    // show that GetGreeks overwrites the caller's buffer even when it has nothing to report.
    zrfunc::stgy::GetGreeks(underlying, greeks);
    EXPECT_EQ(std::vector<double>(greeks, greeks + 5), std::vector<double>(5, 0.0));

    // Quotes are raw integers that the item's price rate scales, here by a hundredth: 61000 reads
    // back as 610.0 and 1550 as 15.5. The third argument is the reference price.
    SetLast(STKPTR(2000, L"au2704"), 0, 61000);
    SetLast(STKPTR(2000, L"au2704C600"), 1550);
    EXPECT_DOUBLE_EQ(zrfunc::stgy::GetUnderlyingPrice(call), 610.0);  // the reference while the last is 0
    // Last and reference now differ and are both set, so 620.0 can only come from the last price.
    SetLast(STKPTR(2000, L"au2704"), 62000, 61000);
    EXPECT_DOUBLE_EQ(zrfunc::stgy::GetUnderlyingPrice(call), 620.0);
    EXPECT_DOUBLE_EQ(zrfunc::stgy::GetPrice(call), 15.5);
    Veko::DynItemData quote;
    zrfunc::stgy::GetQuote(call, quote);
    EXPECT_EQ(quote.Now, 1550);
    EXPECT_EQ(zrfunc::stgy::GetUnderlyingPrice(underlying), 0);  // no underlying of its own
    // An item without a price rate has no price.
    AddItem(L"norate", 0);
    // The quote is not zero, so the zero price below comes from the missing rate and not from
    // missing data.
    SetLast(STKPTR(2000, L"norate"), 500);
    EXPECT_EQ(zrfunc::stgy::GetPrice(ContractKey(2000, L"norate")), 0);
}

TEST_F(StrategyInstruments, WithoutTheirServicesTheReadOutsAnswerEmpty)
{
    const ContractKey call(2000, L"au2704C600");
    // The option has a quote before the services go, so the empty answers that follow are due to
    // the missing services.
    SetLast(STKPTR(2000, L"au2704C600"), 1550);
    stage.registry->UnregisterAPI(options);
    stage.registry->UnregisterAPI(quotes.service);
    EXPECT_TRUE(zrfunc::stgy::GetItemInfo(call).VKCode.empty());
    Veko::DynItemData quote;
    // A leftover value shows that GetQuote clears the caller's struct when it finds no service, so
    // a reused struct cannot pass on an old quote.
    quote.Now = 9;
    zrfunc::stgy::GetQuote(call, quote);
    EXPECT_EQ(quote.Now, 0);
    EXPECT_FALSE(zrfunc::stgy::IsValidOptionInfo(zrfunc::stgy::ReadOptionInfo(call)));
    EXPECT_FALSE(zrfunc::stgy::IsOptionKey(call));
    EXPECT_FALSE(zrfunc::stgy::IsKnownKey(call));
    EXPECT_FALSE(zrfunc::stgy::GetUnderlyingKey(call));
    EXPECT_EQ(zrfunc::stgy::GetUnderlyingPrice(call), 0);
    EXPECT_EQ(zrfunc::stgy::GetPrice(call), 0);
    // The checks above are EXPECTs, so a failed one still reaches this point and the registry gets
    // both services back.
    stage.registry->RegisterAPI(quotes.service);
    stage.registry->RegisterAPI(options);
}

TEST(StrategyPriceColour, RiseFallAndFlatAgainstTheReferencePrice)
{
    zrfunc::QuoteTheme.priceRise = RGB(200, 0, 0);
    zrfunc::QuoteTheme.priceFall = RGB(0, 200, 0);
    zrfunc::QuoteTheme.priceFlat = RGB(200, 200, 200);
    Veko::DynItemData quote;
    // The two references lie on either side of the later test prices: 99 is below 100 but above
    // 90, so the fall colour proves that LastClear is the one used while it is set.
    quote.LastClear = 100;
    quote.LastClose = 90;
    EXPECT_EQ(zrfunc::stgy::PriceColour(101, quote), RGB(200, 0, 0));
    EXPECT_EQ(zrfunc::stgy::PriceColour(99, quote), RGB(0, 200, 0));
    EXPECT_EQ(zrfunc::stgy::PriceColour(100, quote), RGB(200, 200, 200));
    quote.LastClear = 0;  // the previous close then
    // 95 would be a fall against the earlier 100 and is a rise against the close of 90.
    EXPECT_EQ(zrfunc::stgy::PriceColour(95, quote), RGB(200, 0, 0));
    // QuoteTheme is shared by the whole process, so the colours set here must not reach the next
    // test.
    zrfunc::ResetThemeValuesForTesting();
}

TEST(StrategyTheme, TheShippedThemeGivesTheColoursAndPictures)
{
    frametest::ShellStage stage;
    zrfunctest::ShippedTheme theme(stage.registry);
    zrfunc::stgy::LoadStgyTheme();
    const auto& t = zrfunc::stgy::StgyTheme;
    EXPECT_EQ(t.StgyMarkColour, RGB(0xFF, 0, 0));
    EXPECT_EQ(t.QuoteBack1, RGB(0x1E, 0x3A, 0x2B));
    EXPECT_EQ(t.QuoteBackText1, RGB(0x6F, 0xA3, 0xF2));
    for (Gdiplus::Bitmap* picture : { t.ImgChecked, t.ImgUnchecked, t.ImgKnob, t.ImgStrategy, t.ImgTriState, t.ImgSortable })
        EXPECT_NE(picture, nullptr);
    EXPECT_EQ(t.ImgKnob->GetHeight(), 20u);
    EXPECT_EQ(t.ImgStrategy->GetWidth(), 128u);
    // Without this check the comparison below would also pass with two null pointers.
    EXPECT_NE(t.ImgMore, nullptr);
    // The pointers are compared, not the pixels: the module holds the skin's own bitmap and no
    // copy of it.
    EXPECT_EQ(t.ImgMore, GetSkinImage(L"报价界面", L"更多"));
}

// The pictures belong to the theme service: once the theme is gone, a panel painted later (in
// this process's next test) must find none of them.
TEST(StrategyTheme, TheThemesEndTakesItsPicturesAndColoursAlong)
{
    frametest::ShellStage stage;
    {
        zrfunctest::ShippedTheme theme(stage.registry);
        zrfunc::stgy::LoadStgyTheme();
        // The picture must be there before the theme ends, or the null pointers found afterwards
        // would prove nothing.
        ASSERT_NE(zrfunc::stgy::StgyTheme.ImgStrategy, nullptr);
    }
    const auto& t = zrfunc::stgy::StgyTheme;
    for (Gdiplus::Bitmap* picture : { t.ImgChecked, t.ImgUnchecked, t.ImgKnob, t.ImgStrategy, t.ImgMore, t.ImgTriState, t.ImgSortable })
        EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(t.StgyMarkColour, COLORREF(0x0000FF)) << "back at its default";
}

TEST(StrategyTheme, AThemeWithoutAPictureOrColourLeavesItNullOrAtItsDefault)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    auto picture = std::make_unique<Gdiplus::Bitmap>(13, 13);
    // A picture is found in two steps: section and name lead to a file name, and the file name
    // leads to the bitmap. Only this one picture is given, so the others stay null.
    stage.theme->skins[L"期权策略交易"][L"打勾"] = L"打勾.png";
    stage.theme->bitmaps[L"打勾.png"] = std::move(picture);
    // The theme text puts red first, so 0x102030 becomes RGB(0x10, 0x20, 0x30). A COLORREF literal
    // puts red last: the default 0xC3EACD below has red 0xCD, green 0xEA and blue 0xC3.
    stage.theme->items[L"Color"][L"期权策略报价背景色2"] = { { L"Color", L"0x102030" } };
    zrfunc::stgy::LoadStgyTheme();
    const auto& t = zrfunc::stgy::StgyTheme;
    EXPECT_NE(t.ImgChecked, nullptr);
    EXPECT_EQ(t.ImgKnob, nullptr);
    EXPECT_EQ(t.ImgUnchecked, nullptr);
    EXPECT_EQ(t.StgyMarkColour, COLORREF(0x0000FF));
    EXPECT_EQ(t.QuoteBack1, COLORREF(0xC3EACD));
    EXPECT_EQ(t.QuoteBack2, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(t.QuoteBackText1, COLORREF(0xE38156));
    // The global outlives this test and would keep a plain pointer to a bitmap that was handed to
    // the test's own theme.
    zrfunc::stgy::StgyTheme = {};
}

TEST(StrategyDrawingAids, AChildIsFramedOnItsParentOnePixelOutside)
{
    CWnd parent, child;
    parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, HWND(), HMENU());
    // The child covers x 20 to 49 and y 10 to 29, so a frame one pixel outside runs along x 19 and
    // 50 and y 9 and 30. The checks below take its left edge, its bottom right corner, and a point
    // one pixel further out that must stay unpainted.
    child.CreateEx(0, AfxDefaultWndClass(), L"child", WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, parent.GetSafeHwnd(), HMENU(1));
    // Waiting paints run before the frame is drawn, as a parent background painted later would
    // cover it.
    platform::headless::PumpUntilIdle();
    zrfunc::stgy::FrameChildWindow(child.GetSafeHwnd());
    platform::PixelBuffer pixels = platform::headless::CaptureWindow(parent.GetSafeHwnd());
    ASSERT_FALSE(pixels.empty());
    // The mask drops the top byte, and as the grey has equal channels their order does not matter.
    EXPECT_EQ(pixels.at(19, 20) & 0xFFFFFF, 0xB2B2B2u);  // no theme brush: the grey
    EXPECT_EQ(pixels.at(50, 30) & 0xFFFFFF, 0xB2B2B2u);
    EXPECT_NE(pixels.at(18, 20) & 0xFFFFFF, 0xB2B2B2u);
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST(StrategyDrawingAids, TheTabItemPaintsInTheColumnTabColoursAndRestoresTheDC)
{
    zrfunc::QuoteTheme.columnTabSelectedBrush = ::CreateSolidBrush(RGB(10, 20, 30));
    zrfunc::QuoteTheme.columnTabBrush = ::CreateSolidBrush(RGB(40, 50, 60));
    zrfunc::QuoteTheme.dividerBrush = ::CreateSolidBrush(RGB(1, 2, 3));
    zrfunc::QuoteTheme.mediumFont = ::CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"SimSun");
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with it could not show the brush colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 80, 30);
    ::ReleaseDC(HWND(), screen);
    const auto oldBitmap = ::SelectObject(dc, bitmap);
    // Font, text colour and background mode are set to values the tab's own painting would not
    // leave behind by chance: this font is 20 high and bold, the theme's is 12 and regular.
    const HFONT font = ::CreateFontW(-20, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"SimSun");
    const auto oldFont = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(9, 8, 7));
    ::SetBkMode(dc, OPAQUE);

    zrfunc::stgy::CStgyTabItem tab(L"价差");
    EXPECT_EQ(tab.GetText(), L"价差");
    tab.rect = { 0, 0, 80, 30 };
    tab.selected = true;
    tab.Paint(dc);
    // The corner pixel belongs to the divider-coloured border, while (2, 2) lies inside it on the
    // tab's background.
    EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(::GetPixel(dc, 2, 2), RGB(10, 20, 30));
    tab.selected = false;
    // The second paint goes over the first without clearing the bitmap, so the background must
    // cover the selected colour completely.
    tab.Paint(dc);
    EXPECT_EQ(::GetPixel(dc, 2, 2), RGB(40, 50, 60));
    EXPECT_EQ(::GetTextColor(dc), RGB(9, 8, 7));
    EXPECT_EQ(::GetBkMode(dc), OPAQUE);
    EXPECT_EQ(HFONT(::GetCurrentObject(dc, OBJ_FONT)), font);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(font);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    zrfunc::ResetThemeValuesForTesting();
}

}  // namespace strategymodulecommontest
