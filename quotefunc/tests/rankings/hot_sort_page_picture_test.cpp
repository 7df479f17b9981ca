// The whole rankings page in the shipped theme at 96 and 144 DPI: the strip with the domestic
// futures title, the nine title bands, the separators and the panes filled from one ranking
// of seven contracts, with the single strip title's box 250 pixels wide at 96 DPI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "golden_sample.h"
#include "platform/paths.h"
#include "rankings/DCHotSort.h"
#include "rankings/WHotSort.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "support/RankingStage.h"
#include "support/ShippedTheme.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace hotsortpagepicturetest {

using rankingstage::Quote;
using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Plays the host of the rankings page: quotes and the block are put in place, the provider creates
// the window, and the page's own ranking request is answered from a worker thread. What the page
// then shows is captured from the desktop window, compared with the picture stored for that DPI,
// and searched for the left edge of the strip title. The DPI parameter reaches the stage first and
// scales each size the test sets. Messages are pumped between the steps, so posted work is done
// before the next step reads its result.
class HotSortPagePicture : public rankingstage::RankingStage, public testing::WithParamInterface<int> {
protected:
    HotSortPagePicture() : RankingStage(GetParam())
    {
        zrfunc::RankingKinds = { { L"国内期货", 810 } };
        AddMarket(2000, 2);
    }
    // PreDestroy comes first, then the handle lets go, then the pump handles what the teardown
    // posted, all while the provider, the theme and the stage still exist.
    ~HotSortPagePicture() override
    {
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
    }
    // Multiplies before it divides, so 250 at 144 DPI is 36000 / 96 = 375; at 96 DPI a value stays
    // as it is.
    int Scaled(int value) const { return value * GetParam() / 96; }

    // Members are destroyed in reverse order: window, provider, theme, and after them the base's
    // stage, whose registry the theme was given.
    zrfunctest::ShippedTheme<decltype(stage.registry)> shipped { stage.registry };
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<Veko::Interface::ContentWindowI> window;
};

TEST_P(HotSortPagePicture, NinePanesUnderTheStrip)
{
    // The rows cover a rise, a fall and an unchanged price (ag2702), and turnovers from 9000 up to
    // 3.3e9.
    const struct {
        const wchar_t* code;
        const wchar_t* name;
        int now, lastClose, high, low;
        double turnover, liquidity;
    } contracts[] = {
        { L"rb2705", L"螺纹2705", 3120, 3000, 3150, 2990, 2.5e9, 9 }, { L"cu2702", L"沪铜2702", 69000, 70000, 70100, 68800, 1.2e8, 4 },
        { L"au2702", L"黄金2702", 612, 600, 615, 598, 8.6e7, 7 },     { L"ag2702", L"白银2702", 7800, 7800, 7850, 7760, 25000, 2 },
        { L"ru2705", L"橡胶2705", 15050, 15200, 15300, 15000, 9000, 5 }, { L"m2705", L"豆粕2705", 2900, 2850, 2920, 2840, 6.4e8, 8 },
        { L"i2705", L"铁矿2705", 802, 790, 810, 785, 3.3e9, 3 },
    };
    std::vector<STKPTR> listed;
    for (const auto& c : contracts) {
        Veko::DynItemData quote = Quote(c.now);
        // Both reference prices are the same, so a change measured from either comes out alike.
        quote.LastClose = quote.LastClear = c.lastClose;
        quote.High = c.high;
        quote.Low = c.low;
        quote.Turnover = c.turnover;
        quote.Liquidity = c.liquidity;
        listed.push_back(AddItem(2000, c.code, c.name, quote));
    }
    // The block is filled before the window exists, so the contracts are there when the page asks
    // for their ranking.
    SetBlock(L"Special_1000", listed);
    const int width = Scaled(720), height = Scaled(480);
    frame.MoveWindow(0, 0, width, height);
    desktop->MoveWindow(0, 0, width, height);
    Veko::Interface::ContentWindowParams params {
        { L"PersistentDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) },
        { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) }
    };
    window = provider->CreateContentWindow(L"HotSortWindow", params);
    auto* page = dynamic_cast<zrfunc::CWHotSort*>(window.get());
    ASSERT_NE(page, nullptr);
    page->Move(0, 0, width, height);
    hl::PumpUntilIdle();
    // The activation asked for the ranking of the listed contracts; its data arrive.
    const auto requests = subscriptions->FieldRequests();
    ASSERT_FALSE(requests.empty());
    // The last request's key goes back with the answer, as the page may have asked more than once.
    const std::wstring key = requests.back().key;
    const auto subscriber = page->Display()->subscriber;
    // The lambda holds copies of the subscriber and the key. The join ensures that the call has
    // returned before this thread pumps what it left to do.
    std::thread worker([subscriber, key] { subscriber->OnText(&key, Json::Value()); });
    worker.join();
    hl::PumpUntilIdle();
    hl::PumpUntilIdle();
    ASSERT_TRUE(page->Display()->rankingArrived);
    // rb2705 has both the largest rise, 120 on 3000 or 4%, and the largest liquidity, 9.
    EXPECT_EQ(page->Display()->panes[0]->list.GetItemText(0, 0), CString(L"螺纹2705"));

    desktop->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    hl::PumpUntilIdle();
    page->Redraw();
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(desktop->GetSafeHwnd());
    const std::string golden =
        std::string(QUOTEFUNC_RANKINGS_GOLDEN_DIR) + "/hot_sort_page_" + std::to_string(GetParam()) + ".png";
    // Being set is enough, even to an empty value. The new file is written before the comparison,
    // which then reads it.
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_RANKINGS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(desktop->GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);

    // The strip's one title sits in a box of 250 pixels per 96 DPI, centred: its first ink is
    // at or right of the box's left edge and near it.
    const int box = Scaled(250);
    // At 96 DPI this is (720 - 250) / 2 = 235, at 144 DPI (1080 - 375) / 2 = 352.
    const int boxLeft = (width - box) / 2;
    const int stripMiddle = Scaled(24) / 2;
    // A pixel near the left end of the strip's middle row stands for the ground colour; the pixels
    // lie row by row.
    const std::uint32_t ground = picture.pixels[static_cast<std::size_t>(stripMiddle * picture.width + 2)];
    // The scan goes column by column, so the first difference is the leftmost one, and it skips
    // two pixel rows at the strip's top and bottom. With no ink the value stays -1 and the first
    // check below fails.
    int firstInk = -1;
    for (int x = 0; x < width && firstInk < 0; ++x)
        for (int y = 2; y < Scaled(24) - 2 && firstInk < 0; ++y)
            if (picture.pixels[static_cast<std::size_t>(y * picture.width + x)] != ground) firstInk = x;
    EXPECT_GE(firstInk, boxLeft);
    EXPECT_LT(firstInk, boxLeft + Scaled(8));
}

INSTANTIATE_TEST_SUITE_P(Dpi, HotSortPagePicture, testing::Values(96, 144));

}  // namespace hotsortpagepicturetest
