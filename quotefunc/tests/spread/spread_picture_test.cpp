// The calendar-spread report in the shipped theme at 96 and 144 DPI: a matrix of four IF
// months with the main contract's cross, the row and column of a month that just changed
// flashing, a month whose name is too wide for its header ("***"), the chosen cell framed and
// its two legs in the bar beside the boxes with the help mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "support/ShippedTheme.h"
#include "support/SpreadStage.h"
#include "veko_test_path.h"

namespace spreadpicturetest {

using spreadstage::SpreadStage;
using Veko::STKPTR;
namespace hl = platform::headless;

class SpreadPicture : public SpreadStage, public testing::WithParamInterface<int> {
protected:
    SpreadPicture() : SpreadStage(GetParam()) {}

    void Prices()
    {
        const struct {
            const wchar_t* code;
            int now, bid, ask;
            double current;
        } quotes[] = { { L"IF2612", 38000, 37990, 38010, 4 }, { L"IF2701", 38125, 38120, 38130, 9 },
                       { L"IF2703", 38250, 38240, 38260, 2 }, { L"IF2706", 38500, 38480, 38510, 1 } };
        for (const auto& q : quotes) {
            Veko::DynItemData quote;
            quote.LastClear = 38100;
            quote.LastClose = 38100;
            quote.Now = q.now;
            quote.Levels[0] = { q.bid, 12.0, q.ask, 15.0 };
            quote.CurrentVolume = q.current;
            if (Veko::DynItemData* stored = this->quotes.service->LockQuote(STKPTR(2300, q.code))) {
                *stored = quote;
                this->quotes.service->UnlockQuote(STKPTR(2300, q.code));
            }
        }
        Veko::BaseItemData wide;
        ASSERT_TRUE(this->quotes.service->GetItemDataTo(STKPTR(2300, L"IF2612"), wide));
        wide.Name = L"沪深三百股指期货二六一二";
        STKPTR near(2300, L"IF2612");
        this->quotes.service->SetItemData(near, wide);
    }

    const zrfunctest::ShippedTheme<decltype(stage.registry)> theme { stage.registry };
};

TEST_P(SpreadPicture, FourMonthsOfIf)
{
    Prices();
    const double scale = GetParam() / 96.0;
    const int width = static_cast<int>(620 * scale), height = static_cast<int>(200 * scale);
    frame.MoveWindow(0, 0, width + 20, height + 20);
    desktop->MoveWindow(0, 0, width + 20, height + 20);
    ::SetCursorPos(3000, 3000);
    ASSERT_TRUE(Open(width, height));
    zrfunc::CDlgCalendarSpreadReport& d = Report();
    ASSERT_EQ(d.rows.size(), 4u);
    ASSERT_EQ(d.mainIndex, 1);
    // IF2706 changed a moment ago; the cell of IF2703 over IF2701 is chosen.
    d.rows[3].flashBits = zrfunc::SpreadMarkLast;
    d.rows[3].display.updateStamp = d.tick;
    d.grid.SetActiveCell(3, 2);
    d.UpdateLegsFromCell();
    ASSERT_EQ(d.legs.size(), 2u);
    d.Invalidate(FALSE);
    d.grid.Redraw(FALSE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(d.SpreadCell(4, 1).flash);

    const platform::PixelBuffer picture = hl::CaptureWindow(d.GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_SPREAD_GOLDEN_DIR) + "/calendar_spread_" + std::to_string(GetParam()) + ".png";
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_SPREAD_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(d.GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

INSTANTIATE_TEST_SUITE_P(Dpi, SpreadPicture, testing::Values(96, 144));

}  // namespace spreadpicturetest
