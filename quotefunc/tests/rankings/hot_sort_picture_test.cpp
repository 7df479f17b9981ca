// Three hot-ranking panes in the shipped theme, at 96 and 144 DPI: the day's rise with a
// selected row, the turnover best last, and the amplitude.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "platform/paths.h"
#include "rankings/HotRankingEngine.h"
#include "rankings/HotSortPane.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/RankingStage.h"
#include "support/ShippedTheme.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace hotsortpicturetest {

using rankingstage::Quote;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Lays three panes side by side on the desktop window and compares the capture with the picture
// stored for the DPI under test. One engine holds the entries for all three: it is sorted for one
// pane, that pane is filled, and the next sort reorders the same entries. The lists paint
// themselves during the redraw, while the test draws the title bands itself afterwards, so the
// capture comes last.
class HotSortPicture : public rankingstage::RankingStage, public testing::WithParamInterface<int> {
protected:
    HotSortPicture() : RankingStage(GetParam())
    {
        AddMarket(2000, 2);
    }
    ~HotSortPicture() override
    {
        // The panes go while the desktop window they were created in and the theme still exist.
        for (auto& pane : panes) pane.reset();
    }
    // The division drops the fraction: 240 becomes 360 at 144 DPI, but 5 becomes 7, not 7.5.
    int Scaled(int value) const { return value * GetParam() / 96; }

    zrfunctest::ShippedTheme<decltype(stage.registry)> shipped { stage.registry };
    std::unique_ptr<zrfunc::HotSortPane> panes[3];
};

TEST_P(HotSortPicture, ThreePanes)
{
    const struct {
        const wchar_t* code;
        const wchar_t* name;
        int now, lastClose, high, low;
        double turnover;
    } contracts[] = {
        { L"rb2705", L"螺纹2705", 3120, 3000, 3150, 2990, 2.5e9 }, { L"cu2702", L"沪铜2702", 69000, 70000, 70100, 68800, 1.2e8 },
        { L"au2702", L"黄金2702", 612, 600, 615, 598, 8.6e7 },     { L"ag2702", L"白银2702", 7800, 7800, 7850, 7760, 25000 },
        { L"ru2705", L"橡胶2705", 15050, 15200, 15300, 15000, 9000 }, { L"m2705", L"豆粕2705", 2900, 2850, 2920, 2840, 6.4e8 },
        { L"i2705", L"铁矿2705", 802, 790, 810, 785, 3.3e9 },
    };
    auto engine = MakeEngine();
    for (const auto& c : contracts) {
        Veko::DynItemData quote = Quote(c.now);
        quote.LastClose = quote.LastClear = c.lastClose;
        quote.High = c.high;
        quote.Low = c.low;
        quote.Turnover = c.turnover;
        // The entries go straight into the engine's own list, so no ranking request is needed
        // here.
        engine->Entries().push_back(EntryOf(AddItem(2000, c.code, c.name, quote)));
    }
    const int paneWidth = Scaled(240);
    // The title band plus six rows: 25 + 144 = 169 at 96 DPI. At a scale of 1.5 the band is cut to
    // 37 and the sum is 253.
    const int paneHeight = static_cast<int>(25 * GetDpiScaleY()) + Scaled(24) * 6;
    // Three panes with a gap before each and one after the last: 3 * 245 + 5 = 740 at 96 DPI.
    const int width = 3 * (paneWidth + Scaled(5)) + Scaled(5);
    frame.MoveWindow(0, 0, width, paneHeight + Scaled(10));
    desktop->MoveWindow(0, 0, width, paneHeight + Scaled(10));
    const struct {
        int category;
        bool ascending;
        int mode;
        const wchar_t* title;
    } rankings[] = { { 1, false, 1, L"今日涨幅" }, { 9, false, 2, L"成交金额" }, { 12, false, 1, L"振幅" } };
    // Style 3 draws both the frame and the fill, so the picture covers both theme colours.
    zrfunc::SelectedRowMode = 3;
    for (int i = 0; i < 3; ++i) {
        panes[i] = std::make_unique<zrfunc::HotSortPane>();
        zrfunc::HotSortPane& pane = *panes[i];
        ASSERT_TRUE(pane.Create(desktop.get(), 100 + i, true));
        pane.index = i;
        // The mode is set before the move and the fill, which lay out the rows by it.
        pane.mode = rankings[i].mode;
        pane.title = rankings[i].title;
        const int left = Scaled(5) + i * (paneWidth + Scaled(5));
        pane.Move(CRect(left, Scaled(5), left + paneWidth, Scaled(5) + paneHeight), 0);
        // Sort and fill must stay together: the next round reorders the same list for another
        // category.
        engine->SortByCategory(rankings[i].category, rankings[i].ascending);
        pane.Fill(engine->Entries(), rankings[i].category);
    }
    // Row 1 is au2702, up 12 on 600 or 2%, behind rb2705 with 4%. The selected style shows only if
    // the list also owns the selection, hence the next line.
    panes[0]->list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    panes[0]->list.selectionOwner = true;
    desktop->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    hl::PumpUntilIdle();
    {
        // Drawn after the redraw, which could paint over the titles. The braces release the device
        // context before the capture.
        CClientDC dc(desktop.get());
        for (auto& pane : panes) pane->DrawTitle(&dc);
    }
    hl::PumpUntilIdle();
    // Seven contracts were ranked but six rows fit, so the last one, cu2702 with its fall of
    // 1.43%, is not shown.
    EXPECT_EQ(panes[0]->list.GetItemCount(), 6);
    const platform::PixelBuffer picture = hl::CaptureWindow(desktop->GetSafeHwnd());
    const std::string golden =
        std::string(QUOTEFUNC_RANKINGS_GOLDEN_DIR) + "/hot_sort_three_panes_" + std::to_string(GetParam()) + ".png";
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_RANKINGS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(desktop->GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

INSTANTIATE_TEST_SUITE_P(Dpi, HotSortPicture, testing::Values(96, 144));

}  // namespace hotsortpicturetest
