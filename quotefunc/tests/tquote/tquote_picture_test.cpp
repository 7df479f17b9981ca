// The option T-quote in the shipped theme at 96 and 144 DPI: a seven-strike chain of a stock
// option with mirrored call and put columns, "↑" on the strike title, the row nearest the
// underlying's price, an adjusted strike "2.500A", a row with only a put, a last price at its
// limit, a price too wide for its column ("***") and a name clipped in its narrow column.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/TQuoteStage.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace tquotepicturetest {

using tquotestage::TQuoteStage;
using zrfunctest::Handle;
using Veko::STKPTR;
namespace hl = platform::headless;

// The parameter is the DPI, handed to the stage before anything is created. Each value has its own
// golden picture.
class TQuotePicture : public TQuoteStage, public testing::WithParamInterface<int> {
protected:
    TQuotePicture() : TQuoteStage(GetParam())
    {
        // The program folder must be set before the theme loads, so that the theme comes from the
        // staged program files. The service is then registered, and the theme values are dropped
        // and read afresh, so none remain from an earlier test.
        platform::SetProgramFolderForTesting(std::filesystem::path(VEKO_STAGE_BIN_DIR).wstring());
        shipped = Handle<Veko::Platform::ThemeService>(new Veko::Platform::ThemeService([] { return std::wstring(); }));
        shipped->LoadThemeManager();
        stage.registry->RegisterAPI(shipped);
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::LoadThemeValues();
        zrfunc::HighlightLimitPrices = true;
    }
    ~TQuotePicture() override
    {
        // The window goes first and the queue is emptied while the theme service is still
        // registered, so nothing is left that could draw without it.
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        zrfunc::ResetThemeValuesForTesting();
        stage.registry->UnregisterAPI(shipped);
        platform::SetProgramFolderForTesting(L"");
    }
    // The 50ETF chain of strikes 2.400 to 3.000, the underlying at 2.710.
    void MakeChain()
    {
        SYSTEMTIME local {};
        ::GetLocalTime(&local);
        // Today is the expiry of every option, which keeps the days to expiry at 0 and the picture
        // the same on whatever day the test runs.
        const Veko::Utility::VirDate today(local.wYear, local.wMonth, local.wDay);
        const STKPTR subject = AddItem(L"510050", L"50ETF", 1000);
        std::vector<STKPTR> chain;
        for (int strike = 2400; strike <= 3000; strike += 100) {
            for (const wchar_t* side : { L"C", L"P" }) {
                // Leaves strike 3000 with only a put. Comparing with a std::wstring compares the
                // text; two plain literals would compare as pointers.
                if (strike == 3000 && side == std::wstring(L"C")) continue;
                const std::wstring code = L"1000" + std::to_wstring(strike) + side;
                const bool call = side == std::wstring(L"C");
                // The trailing "A" in this one name is what makes the strike show as "2.500A". The
                // other names end in the bare strike.
                const std::wstring name = strike == 2500 && call ? L"50ETF购3月2500A"
                                                                 : std::wstring(L"50ETF") + (call ? L"购" : L"沽") +
                                                                       L"3月" + std::to_wstring(strike);
                AddItem(code, name, 1000);
                Veko::OptionInfo record;
                record.SeriesText = L"510050-" + std::wstring(side);
                record.SetCallPut(call ? -1 : 1);
                record.SetKind(111);
                record.SetStrikeValue(strike);
                // Prices are whole numbers in thousandths, so 2500 stands for 2.500.
                record.SetPriceRate(1000);
                options->records[code] = record;
                options->strikes[code] = strike;
                options->expiries[code] = today;
                const STKPTR option(2000, code);
                chain.push_back(option);
                Veko::DynItemData quote;
                // Value by distance from 2710 plus 60, never below 10: the 2600 call gets 170,
                // while the 2800 call would be -30 and gets 10.
                const int value = call ? std::max(10, 2710 - strike + 60) : std::max(10, strike - 2710 + 60);
                quote.LastClear = value;
                quote.LastClose = value;
                // Calls stand 5 above their last settlement and puts 5 below, so the picture holds
                // both rising and falling prices. Even the cheapest put, at 5, stays above its
                // lower limit of 1.
                quote.Now = value + (call ? 5 : -5);
                quote.RiseLimit = value + 300;
                quote.FallLimit = 1;
                quote.Levels[0] = { quote.Now - 1, 20.0 + strike / 100, quote.Now + 1, 30.0 + strike / 100 };
                quote.Volume = 1000 + strike;
                // Set after the bid and ask were derived, so these stay at 174 and 176 while the
                // last price jumps from 175 to its limit of 470.
                if (strike == 2600 && call) quote.Now = quote.RiseLimit;
                if (strike == 2800 && !call) quote.Levels[0].BidPrice = 9876543;
                SetQuote(option, quote);
            }
        }
        options->groups = { L"50ETF" };
        options->series = { { L"50ETF", L"50ETF2603", subject, chain } };
        Veko::DynItemData underlying;
        underlying.LastClear = 2700;
        underlying.Now = 2710;
        underlying.Volume = 123456;
        underlying.Amount = 345678;
        underlying.Turnover = 987654321;
        SetQuote(subject, underlying);
    }

    Handle<Veko::Platform::ThemeService> shipped;
};

TEST_P(TQuotePicture, AStockOptionChain)
{
    // The data must be there before the window opens, because opening loads the first chain.
    MakeChain();
    // 1.0 at 96 DPI and 1.5 at 144, which makes the window 760 by 280 or 1140 by 420 pixels. The
    // frame around it is 20 pixels larger each way.
    const double scale = GetParam() / 96.0;
    const int width = static_cast<int>(760 * scale), height = static_cast<int>(280 * scale);
    frame.MoveWindow(0, 0, width + 20, height + 20);
    desktop->MoveWindow(0, 0, width + 20, height + 20);
    ::SetCursorPos(3000, 3000);
    zrfunc::CWTReport* made = Open();
    ASSERT_TRUE(made && made->Dialog());
    made->Move(0, 0, width, height);
    zrfunc::CDlgTReport& d = Dialog();
    // Without its timer the dialog cannot step its flashes during the pumps, so the picture does
    // not depend on timing.
    d.KillTimer(zrfunc::TQuoteFlashTimer);
    // Narrow columns: the name is clipped, a wide bid price gives way to "***".
    d.columnLayout.entries = { { 1, 5, 0, L"" }, { 5, 4, 0, L"" }, { 4, 6, 0, L"" }, { 6, 6, 0, L"" }, { 29, 7, 0, L"" } };
    d.SwitchByNames(L"50ETF", L"50ETF2603");
    // Called directly, as the test pushes no quote of the underlying that would move the nearest
    // row.
    d.UpdateNearestStrike();
    hl::PumpUntilIdle();
    ASSERT_EQ(d.rows.size(), 7u);
    // 2710 is 10 from 2700 and 90 from 2800; 2700 is the fourth strike, index 3.
    EXPECT_EQ(d.nearestStrikeRow, 3) << "2.700, nearest 2.710";
    EXPECT_EQ(d.StrikeText(2500, d.rows.at(2500)), L"2.500A");
    EXPECT_EQ(d.StrikeText(2600, d.rows.at(2600)), L"2.600");
    EXPECT_FALSE(d.rows.at(3000).hasCall);
    EXPECT_EQ(d.daysToExpiry, 0);

    d.RedrawHeaderAndGrids();
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(d.GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_TQUOTE_GOLDEN_DIR) + "/option_tquote_" + std::to_string(GetParam()) + ".png";
    // With the variable set the golden is written first, so the comparison below runs against the
    // picture just saved. Without it a difference fails the test.
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_TQUOTE_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(d.GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

INSTANTIATE_TEST_SUITE_P(Dpi, TQuotePicture, testing::Values(96, 144));

}  // namespace tquotepicturetest
