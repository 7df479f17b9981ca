// The tick detail in the shipped theme: a golden picture of two column groups of a futures
// contract under the title line and its page buttons, the buttons' clicks, and the buttons
// leaving room to the title's texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "golden_sample.h"
#include "platform/paths.h"
#include "sdk/util/DpiScale.h"
#include "support/TickDetailStage.h"
#include "support/ShippedTheme.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

namespace tickdetailpicturetest {

using namespace tickdetailstage;

// Draws the tick detail in the shipped theme and checks what reaches the page window: the whole
// picture, the title band and the rectangles of the page buttons. ShowTwoGroups stores the ticks
// first, then builds the display and sizes it so that two groups of eight fit; the tests start
// from there. Input goes straight to HandleInput, and the outcome is read from the anchor, the
// serial at which the view starts. Messages are pumped before captures that depend on posted
// painting.
class TickDetailPicture : public TickDetailStage {
protected:
    explicit TickDetailPicture(int dpi = 96) : TickDetailStage(dpi) {}
    ~TickDetailPicture() override
    {
        // The theme is a member of this class while the display belongs to the base, so without
        // this reset the theme would be destroyed while the display still exists.
        display.reset();
    }

    // rb2705's trades of every nature over two groups of eight.
    void ShowTwoGroups()
    {
        // Each change is a step of the position total and direct is 1 for a buy, 2 for a sale.
        // With the opening tick the fifteen trades make sixteen ticks, exactly two groups of
        // eight.
        const struct {
            int now;
            double volume, change;
            int direct;
        } trades[] = { { 3001, 4, 4, 1 },  { 3000, 6, -6, 2 }, { 2999, 2, 0, 2 },  { 3002, 8, 3, 1 },
                       { 3003, 5, 0, 1 },  { 2998, 7, -2, 2 }, { 2997, 3, -3, 1 }, { 3000, 9, 5, 2 },
                       { 3004, 1, 1, 1 },  { 3005, 2, -1, 1 }, { 3001, 6, 2, 2 },  { 3000, 4, -4, 2 },
                       { 2996, 3, 0, 1 },  { 2995, 8, 6, 2 },  { 3006, 5, -5, 1 } };
        std::vector<TickRecord> ticks { Tick(0, 3000, 10, 5000, 0, 9, 30, 0) };
        double volume = 10, amount = 5000;
        int second = 0;
        for (const auto& t : trades) {
            // Ticks carry running totals, not single trades: the first trade of 4 lots with a
            // change of 4 is stored as volume 14 and amount 5004.
            volume += t.volume;
            amount += t.change;
            second += 7;
            // The size before the push is the serial, so serials run on from 0 without a gap.
            // Trades are seven seconds apart; the ninth, at 63 seconds, gets 9:31:03.
            ticks.push_back(Tick(static_cast<int>(ticks.size()), t.now, volume, amount, t.direct, 9, 30 + second / 60,
                                 second % 60));
        }
        SetTicks(L"rb2705", ticks);
        // The position total before the first tick: 4 lots opened with it.
        if (Veko::DynItemData* quote = quotes.service->LockQuote(Veko::STKPTR(2000, L"rb2705"))) {
            quote->LastAmount = 4996;
            // The unlock stands inside the condition because it must pair with a lock that
            // succeeded, and it names the same instrument.
            quotes.service->UnlockQuote(Veko::STKPTR(2000, L"rb2705"));
        }
        display = std::make_unique<zrfunc::CDCTransactionDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()),
                                                                 desktop->GetSafeHwnd());
        Show(L"rb2705");
        int weights = 0;
        for (const float weight : display->columnWeights) weights += static_cast<int>(weight);
        const int width = 2 * weights * display->unitWidth + 40;
        // Eight tick rows plus one and a half more, below the title. The sizes come from the
        // measured font units, so the layout stays at eight ticks per group at another dpi too.
        const int height = static_cast<int>(display->titleFactor * display->unitHeight) +
            static_cast<int>(9.5f * display->rowFactor * display->unitHeight);
        frame.MoveWindow(0, 0, width, height);
        desktop->MoveWindow(0, 0, width, height);
        display->SetRect(0, 0, width, height);
        // Resizing moves the anchor by itself, so the first page is asked for last to put serial 0
        // at the top of the first group.
        display->Page(zrfunc::PageFirst);
        hl::PumpUntilIdle();
    }

    zrfunctest::ShippedTheme<decltype(stage.registry)> shipped { stage.registry };
};

TEST_F(TickDetailPicture, TwoColumnGroupsOfAFuturesContract)
{
    ASSERT_TRUE(zrfunc::QuoteTheme.firstPageImage && zrfunc::QuoteTheme.pageForwardImage) << "the shipped pictures";
    ShowTwoGroups();
    ASSERT_EQ(display->columnGroups, 2);
    ASSERT_EQ(display->ticksPerGroup, 8);
    display->Repaint();
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(desktop->GetSafeHwnd());
    const std::string golden = std::string(QUOTEFUNC_TICKS_GOLDEN_DIR) + "/tick_detail_two_groups.png";
    // Setting the variable to anything rewrites the golden from the window as it is now. The
    // comparison below still runs, then against the file just written.
    if (std::getenv("VEKO_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(QUOTEFUNC_TICKS_GOLDEN_DIR);
        ASSERT_TRUE(hl::CaptureWindowToPng(desktop->GetSafeHwnd(), golden));
    }
    gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
}

TEST_F(TickDetailPicture, ThePageButtonsRunTheirActions)
{
    ShowTwoGroups();
    std::vector<TickRecord> many = TickRun(0, 400);
    SetTicks(L"rb2705", many);
    display->LoadTicks();
    display->Page(zrfunc::PageLast);
    // With 400 ticks and two groups of eight the newest tick opens the last group: 399 - 8 = 391.
    const int last = display->anchor;
    ASSERT_GT(last, 0);
    // First, last, previous, next: left to right before the right edge, none empty.
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(::IsRectEmpty(&display->pageButtons[i])) << i;
    EXPECT_LT(display->pageButtons[0].left, display->pageButtons[1].left);
    EXPECT_LT(display->pageButtons[1].left, display->pageButtons[2].left);
    EXPECT_LT(display->pageButtons[2].left, display->pageButtons[3].left);
    EXPECT_LT(display->pageButtons[3].right, display->rect.right);
    const auto click = [&](int button) {
        const RECT& r = display->pageButtons[button];
        MSG msg {};
        msg.hwnd = desktop->GetSafeHwnd();
        msg.message = WM_LBUTTONDOWN;
        // The middle of the button, in the client coordinates of the page window. The button-down
        // message alone triggers the action.
        msg.lParam = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return display->HandleInput(&msg);
    };
    EXPECT_TRUE(click(0));
    EXPECT_EQ(display->anchor, 0) << "首页";
    EXPECT_TRUE(click(3));
    // A page on keeps the last tick of the page before: 0 + 16 - 1 = 15. The click on button 2
    // then takes those 15 back.
    EXPECT_EQ(display->anchor, display->Layout().Page() - 1) << "后翻";
    EXPECT_TRUE(click(2));
    EXPECT_EQ(display->anchor, 0) << "前翻";
    EXPECT_TRUE(click(1));
    EXPECT_EQ(display->anchor, last) << "末页";

    // In the list, away from the buttons: not consumed.
    MSG msg {};
    msg.hwnd = display->list.GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(5, 5);
    EXPECT_FALSE(display->HandleInput(&msg));
}

TEST_F(TickDetailPicture, ButtonsGiveWayToTheTitlesTexts)
{
    ShowTwoGroups();
    display->SetRect(0, 0, 330, 200);
    display->Repaint();
    int shown = 0;
    // A button without room is left as an empty rectangle, so counting the others gives the
    // buttons on show.
    for (const RECT& button : display->pageButtons) shown += ::IsRectEmpty(&button) ? 0 : 1;
    EXPECT_LT(shown, 4);
    display->SetRect(0, 0, 150, 200);
    display->Repaint();
    for (const RECT& button : display->pageButtons) EXPECT_TRUE(::IsRectEmpty(&button));
}

// The title band of the page window, row by row.
std::vector<std::uint32_t> TitleBand(HWND window, int height)
{
    const platform::PixelBuffer picture = hl::CaptureWindow(window);
    // Clamped to the picture, since a window lower than the title would otherwise send the end
    // iterator past the pixels.
    const int rows = std::min(height, picture.height);
    return { picture.pixels.begin(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(rows) * picture.width };
}

// A repaint with the same title copies the drawn one again over whatever covered it; a new
// page number draws it anew.
TEST_F(TickDetailPicture, TheTitleIsCopiedAgainAndDrawnAnewWhenItsTextsChange)
{
    ShowTwoGroups();
    // Wide enough for the page number after the keys' help.
    frame.MoveWindow(0, 0, 1400, 300);
    desktop->MoveWindow(0, 0, 1400, 300);
    display->SetRect(0, 0, 1400, 300);
    SetTicks(L"rb2705", TickRun(0, 400));
    display->LoadTicks();
    hl::PumpUntilIdle();
    // The page window has painted its own background since; the title goes on top.
    display->Page(zrfunc::PageLast);
    const int height = static_cast<int>(display->titleFactor * display->unitHeight);
    const HWND page = desktop->GetSafeHwnd();
    const std::vector<std::uint32_t> last = TitleBand(page, height);

    {
        // The block releases the device context before the window is captured again.
        CClientDC dc(desktop.get());
        const RECT band { 0, 0, display->rect.right, height };
        const HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc.GetSafeHdc(), &band, white);
        ::DeleteObject(white);
    }
    // Proves that the white fill really covered the title; without it the equality after the
    // repaint would show nothing.
    ASSERT_NE(TitleBand(page, height), last);
    display->Repaint();
    EXPECT_EQ(TitleBand(page, height), last) << "the same title, copied again";

    display->Page(zrfunc::PagePrevious);
    EXPECT_NE(TitleBand(page, height), last) << "another page number";
    display->Page(zrfunc::PageLast);
    // Back on the last page the title must match pixel for pixel, so drawing it anew gives the
    // same result as the first time.
    EXPECT_EQ(TitleBand(page, height), last);
}

class TickDetailPicture144 : public TickDetailPicture {
protected:
    TickDetailPicture144() : TickDetailPicture(144) {}
};

TEST_F(TickDetailPicture144, TheButtonsAreScaledForTheScreen)
{
    ShowTwoGroups();
    const RECT& next = display->pageButtons[3];
    ASSERT_FALSE(::IsRectEmpty(&next));
    // 144 dpi is 3/2 of 96. The product is formed before the division, so an image 15 pixels wide
    // would give 22, not 15.
    EXPECT_EQ(next.right - next.left, static_cast<int>(zrfunc::QuoteTheme.pageForwardImage->GetWidth() * 3 / 2));
    EXPECT_EQ(next.top, 3) << "2 pixels scaled";
}

}  // namespace tickdetailpicturetest
