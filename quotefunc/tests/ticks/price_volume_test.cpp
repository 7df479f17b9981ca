// The price-volume distribution over the real quote data: its levels and their order, the
// bars, shares and bid ratios of its cells, the nature statistics of the cached day, the asks
// and the subscription it makes, the messages it posts, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "controls/CustomGrid.h"
#include "sdk/component/SessionI.h"
#include "support/PriceVolumeStage.h"

namespace pricevolumetest {

using namespace pricevolumestage;
using zrfunc::CDCPriceVolumeDetail;

// Each test feeds the stage's quote data with SetLevels, SetCachedTicks or SetStartAmount, then
// lets the display read it through ShowLevels or Reload, and checks the display's public fields,
// its two grids or the pixels they paint. The data has to be set before the load, because the
// display goes on showing what it last read. Pixels are read after a Redraw and a pump of the
// message loop, and posted messages are counted after a pump too. The display, its window and the
// subscription recorder belong to the fixture, so a second ShowLevels in one test works on the
// state the first one left.
class PriceVolume : public PriceVolumeStage {};

// Turns a COLORREF, which keeps red in its lowest byte, into the captured picture's order with red
// above green above blue. RGB(255, 128, 0) is 0x000080FF as a COLORREF and becomes 0xFFFF8000. The
// alpha byte is set to full, as a COLORREF carries none and the comparison is for exact equality.
std::uint32_t Argb(COLORREF colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
        (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

TEST_F(PriceVolume, LevelsAtThreePricesShowAHeaderRowAndThemHighestFirst)
{
    SetLevels(L"rb2705", { Level(3000, 5, 5), Level(3010, 1, 2), Level(2990, 7, 0) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    // The levels were given as 3000, 3010, 2990, so the order here comes from the display and not
    // from the series.
    EXPECT_EQ(display.levelPrices, (std::vector<std::int32_t> { 3010, 3000, 2990 }));
    ASSERT_TRUE(display.mainGrid && display.natureGrid);
    EXPECT_EQ(display.mainGrid->GetRows(), 4);
    EXPECT_EQ(display.mainGrid->GetFixedRows(), 1);
    EXPECT_EQ(display.natureGrid->GetRows(), 8);
    EXPECT_EQ(display.shownLevels, 3);
    ASSERT_TRUE(display.LevelAtRow(1));
    // Row r shows levelPrices[r - 1]; the header row 0 and the row after the last level answer
    // null, so a caller has to test the pointer.
    EXPECT_EQ(display.LevelAtRow(1)->Price, 3010);
    EXPECT_EQ(display.LevelAtRow(3)->Price, 2990);
    EXPECT_FALSE(display.LevelAtRow(0)) << "the header";
    EXPECT_FALSE(display.LevelAtRow(4));
    EXPECT_EQ(display.LevelPriceText(3010), L"3010");
    // A level's volume is the sum of its two sides: 5 + 5 = 10 at 3000 against 3 at 3010 and 7 at
    // 2990.
    EXPECT_EQ(display.maxLevelVolume, 10);
    EXPECT_EQ(display.maxLevelPrice, 3000);
    // Sums over the levels, side by side: 5 + 1 + 7 = 13 up and 5 + 2 + 0 = 7 down.
    EXPECT_EQ(display.totalUp, 13);
    EXPECT_EQ(display.totalDown, 7);

    // A new price comes between the others; the grid grows by one row.
    SetLevels(L"rb2705", { Level(3000, 5, 5), Level(3010, 1, 2), Level(2990, 7, 0), Level(3005, 1, 1) });
    display.Reload();
    EXPECT_EQ(display.levelPrices, (std::vector<std::int32_t> { 3010, 3005, 3000, 2990 }));
    EXPECT_EQ(display.mainGrid->GetRows(), 5);
}

TEST_F(PriceVolume, TheLargestLevelShowsItsVolumeInItsColourAndBarsByItsSides)
{
    SetLevels(L"rb2705", { Level(3000, 30, 10), Level(3001, 12, 8) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705", 600, 400);
    ASSERT_EQ(display.maxLevelVolume, 40);
    ASSERT_EQ(display.maxLevelPrice, 3000);
    const int width = 600;
    // The width the bars may share: the cell's width less four side columns and the margin. The
    // largest level fills it, and the other levels are measured against that one.
    const int room = width - 4 * display.sideColumnWidth - display.barMargin;
    ASSERT_GT(room, 0);
    // The grid hands the painter the cell inside its lines.
    const auto inner = [&](int row, int col) {
        RECT r = display.mainGrid->GetCellRect(row, col);
        ++r.left;
        ++r.top;
        return r;
    };
    // Row 2, because 3001 is the higher price and takes row 1.
    const RECT cell = inner(2, 1);
    const Veko::PVEntry* level = display.LevelAtRow(2);
    ASSERT_TRUE(level && level->Price == 3000);
    const zrfunc::PriceVolumeBars bars = display.LevelBars(cell, *level);
    // Level 3000 has 40 lots, the maximum, so its bars take the whole room: 10 / 40 of it down and
    // 30 / 40 up. The expected values multiply before the integer division, so they round down
    // once.
    EXPECT_EQ(bars.down.right - bars.down.left, room / 4);
    EXPECT_EQ(bars.up.right - bars.up.left, 3 * room / 4);
    EXPECT_EQ(bars.up.left, bars.down.right + 1) << "one pixel between the sides";
    EXPECT_EQ(bars.down.left, cell.left + display.sideColumnWidth + 2);
    EXPECT_LE(bars.up.right, cell.right);

    // The painted cell: the volume in "量比涨速颜色", the other level's in "数量金额文字颜色".
    display.mainGrid->Redraw(1);
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(display.mainGrid->GetSafeHwnd());
    // Counts the exact matches of one colour in an area. The bounds test skips points outside the
    // capture, so an area that reaches past the grid's edge lowers the count and reads nothing out
    // of range.
    const auto countColour = [&](const RECT& area, COLORREF colour) {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && picture.at(x, y) == Argb(colour)) ++found;
        return found;
    };
    const RECT other = inner(1, 1);
    // Text is checked for some pixels of its colour, since their number depends on the font; the
    // solid bars below are checked for an exact count.
    EXPECT_GT(countColour(display.LevelBars(cell, *level).volumeText, Largest), 0);
    EXPECT_EQ(countColour(display.LevelBars(other, *display.LevelAtRow(1)).volumeText, Largest), 0);
    EXPECT_GT(countColour(display.LevelBars(other, *display.LevelAtRow(1)).volumeText, VolumeText), 0);
    const int barHeight = bars.down.bottom - bars.down.top;
    EXPECT_EQ(countColour(bars.down, Fall), (room / 4) * barHeight);
    // The share's text ends over the up bar's right end.
    const RECT upStart { bars.up.left, bars.up.top, bars.up.left + room / 2, bars.up.bottom };
    // The up bar is three quarters of the room wide, so its first half room stays clear of the
    // text at its right end and must be filled without a gap.
    EXPECT_EQ(countColour(upStart, Rise), (room / 2) * barHeight);
    EXPECT_GT(countColour({ bars.up.right - 1, bars.up.top, bars.up.right, bars.up.bottom }, Rise), 0);
    // A RECT's right edge is exclusive: the column at right - 1 is painted and the column at right
    // is not.
    EXPECT_EQ(countColour({ bars.up.right, bars.up.top, bars.up.right + 1, bars.up.bottom }, Rise), 0);
}

TEST_F(PriceVolume, SharesAndBidRatiosReadAsPercentWithNoDivisionByZero)
{
    // A whole of zero, or NaN on either side, reads as 0.00%; dividing would give infinity or NaN
    // there. The ordinary cases round to two decimals, as 2 / 3 = 66.666... becomes 66.67%.
    const struct {
        double part, whole;
        const wchar_t* text;
    } cases[] = {
        { 1, 4, L"25.00%" },
        { 0, 0, L"0.00%" },
        { 3, 0, L"0.00%" },
        { 2, 3, L"66.67%" },
        { std::numeric_limits<double>::quiet_NaN(), 4, L"0.00%" },
        { 1, std::numeric_limits<double>::quiet_NaN(), L"0.00%" },
    };
    for (const auto& c : cases) EXPECT_EQ(CDCPriceVolumeDetail::ShareText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

TEST_F(PriceVolume, BadLevelsDrawNoBarOutsideTheirCell)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One kind of bad value for each level: a price of zero, a NaN side, a negative side, and a
    // volume far beyond what an int or a float can hold. None of the levels is dropped, which is
    // why four rows are expected and LevelAtRow can be dereferenced for each.
    SetLevels(L"rb2705", { Level(0, 5, 5), Level(3000, nan, 4), Level(3001, -7, 2), Level(3002, 1e300, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    ASSERT_EQ(display.levelPrices.size(), 4u);
    for (int row = 1; row <= 4; ++row) {
        const RECT cell = display.mainGrid->GetCellRect(row, 1);
        const zrfunc::PriceVolumeBars bars = display.LevelBars(cell, *display.LevelAtRow(row));
        for (const RECT& bar : { bars.down, bars.up }) {
            EXPECT_GE(bar.left, cell.left) << row;
            EXPECT_LE(bar.right, cell.right) << row;
            EXPECT_LE(bar.left, bar.right) << row;
        }
    }
    display.mainGrid->Redraw(1);
    display.natureGrid->Redraw(1);
    hl::PumpUntilIdle();

    // Levels of no volume: a largest level of 0 draws no bars.
    display.RefreshSubscription(false);
    SetLevels(L"rb2705", { Level(3000, 0, 0), Level(3001, 0, 0) });
    ShowLevels(2000, L"rb2705");
    ASSERT_EQ(display.maxLevelVolume, 0);
    const RECT cell = display.mainGrid->GetCellRect(1, 1);
    const zrfunc::PriceVolumeBars bars = display.LevelBars(cell, *display.LevelAtRow(1));
    EXPECT_TRUE(::IsRectEmpty(&bars.down) && ::IsRectEmpty(&bars.up));
}

TEST_F(PriceVolume, TheLargestLevelCarriesOverLoadsAndAnEmptySeriesLeavesTheLevels)
{
    SetLevels(L"rb2705", { Level(3000, 30, 10), Level(3001, 2, 2) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    // The same prices with less volume: 3000 falls from 40 lots to 4. The old maximum stays as the
    // measure for the bars, while the levels and totals are replaced, so totalUp is 3 + 2 = 5.
    SetLevels(L"rb2705", { Level(3000, 3, 1), Level(3001, 2, 2) });
    display.Reload();
    EXPECT_EQ(display.maxLevelVolume, 40) << "kept until the distribution is cleared";
    EXPECT_EQ(display.maxLevelPrice, 3000);
    EXPECT_EQ(display.totalUp, 5) << "the totals are this load's";
    EXPECT_EQ(display.levels.at(3000).BuyVolume, 3);

    SetLevels(L"rb2705", {});
    display.Reload();
    EXPECT_EQ(display.levelPrices.size(), 2u) << "an empty series changes nothing";
    EXPECT_EQ(display.totalUp, 5);

    SetLevels(L"rb2705", { Level(3100, 1, 1) });
    SetActiveStock(L"(2000,rb2705)");
    display.RefreshSubscription(true);
    EXPECT_EQ(display.levelPrices, (std::vector<std::int32_t> { 3100 })) << "a new subscription starts empty";
    // 1 + 1 = 2, although 40 stood before: the renewed subscription has cleared the carried
    // maximum together with the old levels.
    EXPECT_EQ(display.maxLevelVolume, 2);
    EXPECT_EQ(display.mainGrid->GetRows(), 2);
}

TEST_F(PriceVolume, ChangeStockAsksForTheDistributionAndTheWholeDayBeforeAnyCheck)
{
    // Built by hand and not through ShowLevels, so that the state before the first SetRect can be
    // seen.
    pv = std::make_unique<CDCPriceVolumeDetail>(Handle<Veko::Interface::ContentWindowI>(window.get()), desktop->GetSafeHwnd());
    EXPECT_FALSE(pv->mainGrid) << "the grids come with the first layout";
    pv->SetRect(0, 0, 600, 400);
    ASSERT_TRUE(pv->mainGrid && pv->natureGrid);
    // An unknown code makes ChangeStock return false, yet both requests have already gone out: the
    // distribution without options, then the day's ticks in portions of up to 5000.
    EXPECT_FALSE(pv->ChangeStock(Veko::STKPTR(2000, L"nosuch")));
    ASSERT_EQ(subscriptions->requests.size(), 2u);
    EXPECT_EQ(subscriptions->requests[0].key.DataType, L"PriceVolumeDistribution");
    EXPECT_EQ(subscriptions->requests[0].key.Stock.VKCode, L"nosuch");
    EXPECT_TRUE(subscriptions->requests[0].options.isNull());
    EXPECT_EQ(subscriptions->requests[1].key.DataType, L"Tick");
    EXPECT_EQ(subscriptions->requests[1].options[L"MaxNumPerRequest"].asInt(), 5000);
    EXPECT_TRUE(subscriptions->requests[1].options[L"MaxNumPerRequest"].isIntegral());
    EXPECT_TRUE(subscriptions->requests[1].options[L"RequestAllData"].asBool());

    SetLevels(L"au2702", { Level(300000, 1, 1) });
    ShowLevels(2000, L"au2702");
    Veko::DataKey wanted;
    wanted.Stock = Veko::STKPTR(2000, L"au2702");
    wanted.DataType = L"PriceVolumeDistribution";
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(wanted));
    wanted.DataType = L"FullTick";
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(wanted));
    // The decimals depend on the instrument: the stored price 300000 of au2702 reads 3000.00,
    // while rb2705's 3010 reads 3010.
    EXPECT_EQ(pv->LevelPriceText(300000), L"3000.00");
    EXPECT_EQ(pv->itemData->VKCode, L"au2702");

    pv->SetActive(false);
    // The key still names FullTick from the check above, so the two checks around SetActive follow
    // the tick subscription and not the distribution's.
    EXPECT_FALSE(subscriptions->IsRequestSubscribed(wanted));
    EXPECT_FALSE(pv->mainGrid->IsWindowVisible());
    EXPECT_FALSE(pv->natureGrid->IsWindowVisible());
    pv->SetActive(true);
    EXPECT_TRUE(subscriptions->IsRequestSubscribed(wanted));
    EXPECT_TRUE(pv->mainGrid->IsWindowVisible());
}

// au2702's day: every nature once over a futures contract, from a position of 5000.
std::vector<TickRecord> FuturesDay(int n)
{
    // Volume and amount are running totals, and one tick's lots and position change are the
    // differences to the tick before. The lots cycle through 1 to 5, the change through -4, -1 and
    // 2, and the direction alternates between 1 and 2. The first tick thus has volume 1 and amount
    // 4996.
    std::vector<TickRecord> ticks;
    // The amount starts from the 5000 that the tests pass to SetStartAmount; the first tick has no
    // predecessor, so the two figures have to agree.
    double volume = 0, amount = 5000;
    for (int i = 0; i < n; ++i) {
        const int lots = 1 + i % 5;
        const int change = (i * 3) % 9 - 4;
        volume += lots;
        amount += change;
        ticks.push_back(Tick(i, 300000, volume, amount, 1 + i % 2));
    }
    return ticks;
}

TEST_F(PriceVolume, TheNaturesOfACompleteDaySumToItsVolume)
{
    const std::vector<TickRecord> day = FuturesDay(500);
    SetCachedTicks(2000, L"au2702", day, 500);
    SetStartAmount(2000, L"au2702", 5000);
    SetLevels(L"au2702", { Level(300000, 1, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"au2702");
    const long long sum = std::accumulate(std::begin(display.natureCounts), std::end(display.natureCounts), 0LL);
    // The lots add up to 15 in every five ticks, so 500 ticks make 1500. No lot may be left out of
    // the natures or counted twice.
    EXPECT_EQ(sum, static_cast<long long>(day.back().Volume));
    // Just the first eight shares add up to 100. Entries 8 to 11 are parts of entries 4 to 7, and
    // adding them would count those lots twice.
    const float shares = std::accumulate(display.natureShares, display.natureShares + 8, 0.0f);
    EXPECT_NEAR(shares, 100.0f, 0.01f);
    for (int i = 0; i < 4; ++i) EXPECT_LE(display.natureShares[8 + i], display.natureShares[4 + i]) << "a part of its nature";

    // A securities-group instrument shows all zeros, whatever its ticks.
    SetCachedTicks(1000, L"600000", FuturesDay(50), 50);
    SetLevels(L"600000", { Level(1000, 1, 1) });
    ShowLevels(1000, L"600000");
    for (const int count : display.natureCounts) EXPECT_EQ(count, 0);
    for (const float share : display.natureShares) EXPECT_EQ(share, 0.0f);
}

TEST_F(PriceVolume, APartOfALongDayKeepsThePreviousStatisticsUntilTheDayIsComplete)
{
    SetLevels(L"au2702", { Level(300000, 1, 1) });
    SetStartAmount(2000, L"au2702", 5000);
    const std::vector<TickRecord> day = FuturesDay(2600);
    const std::vector<TickRecord> early(day.begin(), day.begin() + 100);
    // The last argument is the day's number of ticks, which may exceed the number cached. Here 100
    // of 100 make a complete day of 300 lots.
    SetCachedTicks(2000, L"au2702", early, 100);
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"au2702");
    const auto counted = [&] { return std::accumulate(std::begin(display.natureCounts), std::end(display.natureCounts), 0LL); };
    const long long earlyVolume = counted();
    ASSERT_EQ(earlyVolume, static_cast<long long>(early.back().Volume));

    // The day turns out to have 2600 ticks, 2400 of them cached.
    SetCachedTicks(2000, L"au2702", std::vector<TickRecord>(day.begin(), day.begin() + 2400), 2600);
    display.Reload();
    // With 2400 of 2600 ticks the statistics stay at 300 lots and do not move to the partial 7200;
    // once all are cached they become 7800.
    EXPECT_EQ(counted(), earlyVolume);
    SetCachedTicks(2000, L"au2702", day, 2600);
    display.Reload();
    EXPECT_EQ(counted(), static_cast<long long>(day.back().Volume));

    // A day below 2000 ticks counts whatever is cached.
    SetCachedTicks(2000, L"au2702", std::vector<TickRecord>(day.begin(), day.begin() + 300), 1999);
    display.Reload();
    EXPECT_EQ(counted(), static_cast<long long>(day[299].Volume));
}

TEST_F(PriceVolume, ARebuildAskedForInsideAnotherIsDropped)
{
    SetLevels(L"rb2705", { Level(3000, 1, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    const int before = display.rebuilds;
    SetLevels(L"rb2705", { Level(3000, 1, 1), Level(3001, 1, 1) });
    // Stands for a rebuild in progress. The inner Reload is dropped and not queued, so the new
    // level appears only when Reload is called again after the flag is cleared.
    display.busy = true;
    display.Reload();
    EXPECT_EQ(display.rebuilds, before);
    EXPECT_EQ(display.levelPrices.size(), 1u);
    display.busy = false;
    display.Reload();
    EXPECT_EQ(display.levelPrices.size(), 2u);
}

TEST_F(PriceVolume, MarketsSessionsAndOptionsPostTheirCodesForTheOwner)
{
    SetLevels(L"rb2705", { Level(3000, 1, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    // Showing the instrument may already have posted messages; they must not mix with the ones
    // counted below.
    window->received.clear();
    const std::set<int> markets { 1000, 2000 };
    display.OnHPMsg(30007, const_cast<std::set<int>*>(&markets), {});
    std::set<int> none;
    display.OnHPMsg(30007, &none, {});
    display.OnHPMsg(30006, const_cast<std::set<int>*>(&markets), {});
    Veko::Interface::SessionStatusRecord record;
    record.sessionType = L"QuoteSession";
    record.oldState = 3;
    record.newState = 5;
    display.OnHPMsg(40001, &record, {});
    record.newState = 4;
    record.oldState = 5;
    display.OnHPMsg(40001, &record, {});
    record.sessionType = L"TradeSession";
    record.newState = 5;
    display.OnHPMsg(40001, &record, {});
    display.OnHPMsg(40001, nullptr, {});
    display.OnVekoNotify(10000704, {}, {});
    hl::PumpUntilIdle();
    // Eight calls leave four notices. The set of two markets posts one for each in ascending
    // order, the quote session's change to state 5 posts code 1, and the notification posts code
    // 3. The empty set, message 30006, the session leaving state 5, the trade session and the null
    // record post nothing.
    EXPECT_EQ(Notices(), (std::vector<std::vector<std::int32_t>> { { 2, 1000, 0 }, { 2, 2000, 0 }, { 1, 0, 0 }, { 3, 0, 0 } }));
}

TEST_F(PriceVolume, AReinitialisedMarketRebuildsOnlyItsOwnInstrument)
{
    SetLevels(L"rb2705", { Level(3000, 1, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705");
    const int before = display.rebuilds;
    // The market travels as the message's argument. The instrument shown belongs to market 2000,
    // so 1000 must not cost a rebuild.
    display.OnWindowMsg(zrfunc::DetailMarketReinitCode, 1000);
    EXPECT_EQ(display.rebuilds, before);
    display.OnWindowMsg(zrfunc::DetailMarketReinitCode, 2000);
    EXPECT_EQ(display.rebuilds, before + 1);
    SetActiveStock(L"(2000,rb2705)");
    display.OnWindowMsg(zrfunc::DetailSessionActiveCode);
    EXPECT_EQ(display.rebuilds, before + 2) << "an active session shows the instrument again";
    EXPECT_EQ(behaviour->events.back(), 204);
}

TEST_F(PriceVolume, PageKeysScrollTheMainGridAndTheWheelIsLeftToIt)
{
    std::vector<Veko::PVEntry> many;
    // Sixty rows are far more than the 400 pixel window can show, so each page key has somewhere
    // to scroll.
    for (int i = 0; i < 60; ++i) many.push_back(Level(3000 + i, 1, 1));
    SetLevels(L"rb2705", many);
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705", 600, 400);
    const int first = display.mainGrid->GetBeginRow();
    const auto key = [&](UINT message, WPARAM code) {
        MSG msg {};
        msg.hwnd = desktop->GetSafeHwnd();
        msg.message = message;
        msg.wParam = code;
        return display.HandleInput(&msg);
    };
    EXPECT_TRUE(key(WM_KEYDOWN, VK_NEXT));
    EXPECT_GT(display.mainGrid->GetBeginRow(), first);
    EXPECT_TRUE(key(WM_KEYDOWN, VK_END));
    const int last = display.mainGrid->GetBeginRow();
    EXPECT_GT(last, first);
    EXPECT_TRUE(key(WM_KEYDOWN, VK_PRIOR));
    EXPECT_LT(display.mainGrid->GetBeginRow(), last);
    EXPECT_TRUE(key(WM_KEYDOWN, VK_HOME));
    EXPECT_EQ(display.mainGrid->GetBeginRow(), first);
    // A true result means the key was taken. The release of a page key is taken as well, while a
    // letter is left to others.
    EXPECT_TRUE(key(WM_KEYUP, VK_HOME));
    EXPECT_FALSE(key(WM_KEYDOWN, 'A'));
    // One notch towards the user; the delta sits in the high word, and the cast keeps the bits of
    // its negative value. The result is false although the grid has scrolled, so the return value
    // does not tell whether anything moved.
    EXPECT_FALSE(key(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120))));
    EXPECT_GT(display.mainGrid->GetBeginRow(), first) << "the wheel paged on";

    // The menu's page items scroll the same grid.
    HMENU menu = ::CreatePopupMenu();
    const auto items = display.BuildMenu(menu, 100, {});
    ASSERT_TRUE(items);
    ::DestroyMenu(menu);
    // The command is found by its identity text, so it works although the popup menu has been
    // destroyed.
    EXPECT_TRUE(display.OnMenuCommand({ { L"Identity", L"显示末页" } }));
    EXPECT_EQ(display.mainGrid->GetBeginRow(), last);
    EXPECT_TRUE(display.OnMenuCommand({ { L"Identity", L"显示首页" } }));
    EXPECT_EQ(display.mainGrid->GetBeginRow(), first);
}

TEST_F(PriceVolume, TheTitleNamesTheInstrumentAndTheGridsFillTheRectangle)
{
    SetLevels(L"rb2705", { Level(3000, 1, 1) });
    CDCPriceVolumeDetail& display = ShowLevels(2000, L"rb2705", 600, 400);
    CRect main, natures;
    display.mainGrid->GetWindowRect(&main);
    display.natureGrid->GetWindowRect(&natures);
    // GetWindowRect answers in screen coordinates, while the layout is expected in those of the
    // desktop window.
    desktop->ScreenToClient(&main);
    desktop->ScreenToClient(&natures);
    const int title = static_cast<int>(display.titleFactor * static_cast<float>(display.unitHeight));
    const int natureHeight = display.NatureGridHeight();
    EXPECT_GE(natureHeight, 8 * 22 + 2) << "all eight natures show";
    EXPECT_EQ(main.top, title);
    // The main grid ends where the nature grid begins. The nature grid keeps its height at the
    // bottom and the main grid gets what is left under the title.
    EXPECT_EQ(main.bottom, 400 - natureHeight);
    EXPECT_EQ(natures.top, 400 - natureHeight);
    EXPECT_EQ(natures.bottom, 400);
    EXPECT_EQ(main.Width(), 600);
    EXPECT_EQ(display.mainGrid->GetDlgCtrlID(), 800);
    EXPECT_EQ(display.natureGrid->GetDlgCtrlID(), 810);
    // Whole rows that fit under the title, rounded down. The height counted here includes the part
    // covered by the nature grid; a page is one row less.
    EXPECT_EQ(display.visibleRows,
              static_cast<int>((400 - title) / (display.rowFactor * static_cast<float>(display.unitHeight))));
    EXPECT_EQ(display.rowsPerPage, display.visibleRows - 1);

    // A rectangle without area changes no layout.
    const int rows = display.visibleRows;
    // An empty rectangle leaves the earlier row count standing and does not set it to zero.
    display.SetRect(0, 0, 0, 0);
    EXPECT_EQ(display.visibleRows, rows);
}

}  // namespace pricevolumetest
