// The price-volume distribution in the shipped theme: a golden picture of the title line, the
// main grid of a futures contract's levels and the nature grid of its day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "platform/paths.h"
#include "sdk/util/DpiScale.h"
#include "support/PriceVolumeStage.h"
#include "support/ShippedTheme.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace pricevolumepicturetest {

using namespace pricevolumestage;

class PriceVolumePicture : public PriceVolumeStage {
protected:
    ~PriceVolumePicture() override
    {
        pv.reset();
    }

    zrfunctest::ShippedTheme<decltype(stage.registry)> shipped { stage.registry };
};

TEST_F(PriceVolumePicture, TheLevelsAndTheNaturesOfAFuturesDay)
{
    // Five prices around the settlement of 3000; 3001 is the largest level.
    SetLevels(L"rb2705", { Level(2998, 3, 9, 1, 3), Level(2999, 6, 6, 2, 2), Level(3000, 10, 14, 5, 5),
                           Level(3001, 30, 10, 3, 1), Level(3002, 8, 0, 0, 0) });
    // A day of every nature: (lots, change of the position total, direction).
    const struct {
        double lots, change;
        int direct;
    } trades[] = { { 4, 4, 1 }, { 6, -6, 2 }, { 2, 0, 2 }, { 8, 3, 1 }, { 5, 0, 1 }, { 7, -2, 2 },
                   { 3, -3, 1 }, { 9, 5, 2 }, { 6, -1, 1 }, { 5, 2, 2 } };
    std::vector<TickRecord> ticks;
    double volume = 0, amount = 5000;
    for (const auto& t : trades) {
        volume += t.lots;
        amount += t.change;
        ticks.push_back(Tick(static_cast<int>(ticks.size()), 3000, volume, amount, t.direct));
    }
    SetCachedTicks(2000, L"rb2705", ticks, static_cast<int>(ticks.size()));
    SetStartAmount(2000, L"rb2705", 5000);
    const int width = 480, height = 420;
    frame.MoveWindow(0, 0, width, height);
    desktop->MoveWindow(0, 0, width, height);
    ShowLevels(2000, L"rb2705", width, height);
    pv->Repaint();
    pv->mainGrid->Redraw(1);
    pv->natureGrid->Redraw(1);
    hl::PumpUntilIdle();

    const platform::PixelBuffer picture = hl::CaptureWindow(desktop->GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_TICKS_GOLDEN_DIR) + "/price_volume_grids.png";
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_TICKS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(desktop->GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

}  // namespace pricevolumepicturetest
