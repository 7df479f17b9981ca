// A futures board (selected) and an option board in the shipped theme, at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "support/QuoteBoardStage.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace quoteboardpicturetest {

using namespace quoteboardstage;
using Veko::STKPTR;

// Compares a captured window showing two boards with a stored picture, once for each DPI. The
// constructor swaps the stage's theme for a real ThemeService and the destructor puts the first
// one back. The test feeds quotes, makes the page, pins whatever depends on the clock, and only
// then lays out and captures.
class QuoteBoardPicture : public QuoteBoardStage, public testing::WithParamInterface<int> {
protected:
    QuoteBoardPicture() : QuoteBoardStage(GetParam())
    {
        platform::SetProgramFolderForTesting(std::filesystem::path(VEKO_STAGE_BIN_DIR).wstring());
        stage.registry->UnregisterAPI(theme);
        shipped = Handle<Veko::Platform::ThemeService>(new Veko::Platform::ThemeService([] { return std::wstring(); }));
        shipped->LoadThemeManager();
        stage.registry->RegisterAPI(shipped);
        // The theme values are kept globally, so they are cleared and loaded again after the
        // shipped theme is registered; otherwise the boards would be drawn with the earlier ones.
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::LoadThemeValues();
    }
    ~QuoteBoardPicture() override
    {
        // The page goes first, while the theme it was made with is still registered.
        page.reset();
        zrfunc::ResetThemeValuesForTesting();
        stage.registry->UnregisterAPI(shipped);
        stage.registry->RegisterAPI(theme);
        platform::SetProgramFolderForTesting(L"");
    }

    Handle<Veko::Platform::ThemeService> shipped;
};

TEST_P(QuoteBoardPicture, AFuturesAndAnOptionBoard)
{
    const STKPTR rb(2000, L"rb2705");
    const STKPTR au(2000, L"au2702");
    const STKPTR option(2000, L"au2702C600");
    SetItem(rb, [](Veko::BaseItemData& item) { item.Name = L"螺纹2705"; });
    SetItem(option, [](Veko::BaseItemData& item) { item.Name = L"黄金购600"; });
    Veko::DynItemData quote;
    quote.LastClear = 3500;
    quote.Low = 3466;
    quote.High = 3532;
    quote.Levels[0] = { 3512, 126, 3513, 48 };
    SetQuote(rb, quote);
    SetPrices(au, 61000, 61010, 60000);
    Veko::DynItemData optionQuote;
    optionQuote.LastClear = 1900;
    optionQuote.Low = 1850;
    optionQuote.High = 2260;
    optionQuote.Levels[0] = { 2150, 12, 2230, 30 };
    SetQuote(option, optionQuote);
    // Expiring today: a time to expiry that does not move with the calendar.
    SYSTEMTIME local {};
    ::GetLocalTime(&local);
    options->records[L"au2702C600"].SetExpiryDate(Veko::Utility::VirDate(local.wYear, local.wMonth, local.wDay, 23, 59, 59));
    SetBlock({ rb, option });

    // The cast cuts each board's width before doubling: at 144 DPI 159 x 1.5 = 238.5 becomes 238,
    // so the two boards take 476 pixels, not 477.
    const int width = 2 * static_cast<int>(159 * GetParam() / 96.0);
    const int height = static_cast<int>(113 * GetParam() / 96.0);
    frame.MoveWindow(0, 0, width, height);
    desktop->MoveWindow(0, 0, width, height);
    hl::PumpUntilIdle();
    ::SetCursorPos(3000, 3000);
    zrfunc::CDCQuoteBoards& shown = MakePage(width, height);
    ASSERT_EQ(shown.cells.size(), 2u);
    // The time is overwritten on both boards before the layout, so the picture does not depend on
    // when the test runs.
    for (const auto& [stock, board] : shown.boards) board->timeText = L"10:30:00";
    BoardOf(L"rb2705")->selected = true;
    shown.LayoutPage();

    const platform::PixelBuffer picture = hl::CaptureWindow(desktop->GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_BOARDS_GOLDEN_DIR) + "/quote_boards_" + std::to_string(GetParam()) + ".png";
    // With the variable set the golden is written first, and the comparison below then runs
    // against the new file.
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_BOARDS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(desktop->GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

// The DPI is part of the golden's file name, so each value has a picture of its own.
INSTANTIATE_TEST_SUITE_P(Dpi, QuoteBoardPicture, testing::Values(96, 144));

}  // namespace quoteboardpicturetest
