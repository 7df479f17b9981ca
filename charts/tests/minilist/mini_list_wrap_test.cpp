/*
 * Drives the mini quote list's wrapper by hand through its message, timer, key, wheel, scroll and
 * push handlers, and checks the list, the subscriptions and the pixels that follow. Much of the
 * work takes a detour: a push, a header click or a field answer is posted to the owner's window
 * and comes back to the wrapper through the owner's target, so the tests pump messages before they
 * look. The target also records the messages for counting. Instruments and prices live in a shared
 * world, whose quotes and reference prices are cleared before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "minilist_world.h"
#include "platform/clock.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace mini_list_wrap_test {

using namespace minilist_world;
using Veko::STKPTR;

// HeldClock is the first base, so it takes effect before the wrapper is built and ends after the
// wrapper is destroyed; the flash test moves the time on itself. The page window is declared
// before the wrapper that takes its handle.
class MiniWrapTest : private platform::headless::HeldClock, public testing::Test {
protected:
    void SetUp() override
    {
        quotes().Reset();
        TheWorld().advance->refPrices.clear();
        wrap.SetOwner(&owner);
        wrap.List().m_selector.Init(nullptr);
        owner.target->wrap = &wrap;
        wrap.Attach(page.hwnd);
    }
    void TearDown() override { wrap.OnDestroyElement(); }

    static MiniQuotes& quotes() { return *TheWorld().quotes; }
    CMiniQuotationList& list() { return wrap.List(); }

    // `count` instruments of market 2000 in block B1, priced 3600 over 3500.
    std::vector<STKPTR> Block(int count)
    {
        std::vector<STKPTR> stocks;
        for (int i = 0; i < count; ++i) {
            const STKPTR stock(2000, L"rb" + std::to_wstring(2700 + i));
            quotes().Instrument(stock, L"螺纹" + std::to_wstring(i));
            quotes().Price(stock, 3600);
            TheWorld().advance->refPrices[stock] = 3500;
            stocks.push_back(stock);
        }
        quotes().AddBlock(L"B1", L"黑色", stocks);
        return stocks;
    }
    // Pumps until the predicate holds (pushes cross a worker of the centre first).
    template <class Predicate>
    bool PumpUntil(Predicate done)
    {
        // Gives up after 400 rounds of at least 5 ms, two seconds or more, and returns false,
        // which the callers' ASSERT_TRUE turns into a failure. The predicate runs on this thread
        // after each pump, so it may read the list.
        for (int i = 0; i < 400; ++i) {
            platform::headless::PumpUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::vector<std::wstring> Codes()
    {
        std::vector<std::wstring> codes;
        for (const STKPTR& stock : list().Stocks()) codes.push_back(stock.VKCode);
        return codes;
    }
    int Count(UINT message)
    {
        return static_cast<int>(std::count(owner.target->messages.begin(), owner.target->messages.end(), message));
    }

    World& world = TheWorld();
    PageWindow page;
    RecordingOwner owner;
    CMiniQuotationListWrap wrap { page.hwnd };
};

TEST_F(MiniWrapTest, SubscribesTheVisibleRowsAndRepaintsThePushedRow)
{
    const std::vector<STKPTR> stocks = Block(30);
    // 10 rows: 44 + 10 × 44.
    wrap.SetPos(0, 0, 240, 484);
    list().SetSource(L"B1");
    wrap.Resubscribe();
    ASSERT_EQ(list().m_visibleRows, 10);
    // The scroll bar window shows the range at the list's right edge.
    ASSERT_NE(wrap.m_scrollBar, nullptr);
    EXPECT_TRUE(IsWindowVisible(wrap.m_scrollBar->GetSafeHwnd()));
    EXPECT_EQ(wrap.m_scrollBar->GetTotal(), 30);
    EXPECT_EQ(wrap.m_scrollBar->GetOnePageCount(), 10);
    auto subscriber = wrap.GetSubscriber();
    ASSERT_TRUE(subscriber);
    const std::set<STKPTR> first(stocks.begin(), stocks.begin() + 10);
    EXPECT_EQ(subscriber->GetStocks(), first);
    for (const STKPTR& stock : stocks) EXPECT_EQ(TheWorld().subscriptions->IsStockSubscribed(stock), first.count(stock) != 0);

    // A Down arrow on the last row moves the set by one.
    list().Rows()[9]->Select();
    ASSERT_EQ(list().GetSelectedRowIndex(), 9);
    EXPECT_EQ(wrap.OnKeyDown(VK_DOWN, 1, 0), 1);
    EXPECT_EQ(list().m_firstVisible, 1);
    EXPECT_EQ(wrap.m_scrollBar->GetPos(), 1);
    EXPECT_EQ(subscriber->GetStocks(), std::set<STKPTR>(stocks.begin() + 1, stocks.begin() + 11));
    EXPECT_EQ(list().GetSelectedStock(), stocks[10]);

    // The scroll bar window paints itself first.
    platform::headless::PumpUntilIdle();
    ASSERT_TRUE(list().PaintAll());
    const platform::PixelBuffer before = platform::headless::CaptureWindow(page.hwnd);
    Veko::DynItemData quote {};
    quote.Now = 3650;
    // The new price goes into the store as well as into the pushed record, because a row takes its
    // price from the store when it repaints: the last test pushes no price and still gets a flash.
    quotes().Price(stocks[3], 3650);
    Json::Value flags(Json::objectValue);
    flags[L"IsNewQuote"] = true;
    TheWorld().subscriptions->PushQuote(stocks[3], flags, &quote);
    // Not subscribed: no row message comes for it.
    TheWorld().subscriptions->PushQuote(stocks[20], flags, &quote);
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::QuoteRow) >= 1; }));
    platform::headless::PumpUntilIdle();
    // The wait above ends at the first message; this pause gives an unwanted second one the time
    // to cross the worker and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Count(QLMsg::QuoteRow), 1);
    const platform::PixelBuffer after = platform::headless::CaptureWindow(page.hwnd);
    // stocks[3] is in row 2 now.
    const RECT band = *list().Rows()[2]->GetRect();
    // Each differing pixel has to lie in that row's band, top included and bottom excluded. The
    // count guards against the opposite error: with no repaint at all, the band check would pass
    // without having tested anything.
    int changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.at(x, y) != after.at(x, y)) {
                ++changed;
                EXPECT_TRUE(y >= band.top && y < band.bottom) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(list().Rows()[2]->m_flashing);
}

TEST_F(MiniWrapTest, RowMessageOfAnIdNoLongerHeldRepaintsNothing)
{
    Block(3);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_TRUE(list().PaintAll());
    const platform::PixelBuffer before = platform::headless::CaptureWindow(page.hwnd);
    // The price really changes, so a repaint would show; equal pixels then mean that none took
    // place, though the message still counts as handled and returns 1.
    quotes().Price(list().Stocks()[0], 3700);
    EXPECT_EQ(wrap.OnMsg(QLMsg::QuoteRow, nullptr, 12345, 0), 1);
    const platform::PixelBuffer after = platform::headless::CaptureWindow(page.hwnd);
    EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(MiniWrapTest, FlashTimerEndsTheFlashAfterTwoSeconds)
{
    const std::vector<STKPTR> stocks = Block(3);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_TRUE(list().PaintAll());
    quotes().Price(stocks[0], 3700);
    list().RepaintStockRow(stocks[0]);
    ASSERT_TRUE(list().Rows()[0]->m_flashing);
    EXPECT_TRUE(wrap.GetTimerIds().count(QLFlashTimer));
    // A second attach does not start the timer twice.
    wrap.Attach(page.hwnd);
    platform::headless::AdvanceClock(2200);
    wrap.OnTimer(QLFlashTimer);
    EXPECT_FALSE(list().Rows()[0]->m_flashing);
}

TEST_F(MiniWrapTest, NameSortFollowsGbkBytesAndToggles)
{
    const STKPTR gold(2000, L"au2706"), rebar(2000, L"rb2705"), copper(2000, L"cu2701"), unnamed(2000, L"zz0000");
    quotes().Instrument(gold, L"黄金2706");
    quotes().Instrument(rebar, L"螺纹2705");
    quotes().Instrument(copper, L"铜2701");
    quotes().AddBlock(L"B1", L"黑色", { copper, unnamed, rebar, gold });
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");

    // In GBK the first characters are 黄 BBC6, 螺 C2DD and 铜 CDAD, which gives this order; by
    // Unicode value it would be 螺, 铜, 黄. The instrument without a name comes last, and stays there
    // when the second message reverses the rest.
    EXPECT_EQ(wrap.OnMsg(QLMsg::SortColumn, nullptr, 0, 0), 1);
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"au2706", L"rb2705", L"cu2701", L"zz0000" }));
    EXPECT_EQ(list().m_title.m_arrowColumn, 0);
    EXPECT_TRUE(list().m_title.m_arrowUp);
    wrap.OnMsg(QLMsg::SortColumn, nullptr, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"cu2701", L"rb2705", L"au2706", L"zz0000" }));
    EXPECT_FALSE(list().m_title.m_arrowUp);
}

TEST_F(MiniWrapTest, SavedNameSortWithAscendingEndsDescending)
{
    const STKPTR gold(2000, L"au2706"), copper(2000, L"cu2701");
    quotes().Instrument(gold, L"黄金2706");
    quotes().Instrument(copper, L"铜2701");
    quotes().AddBlock(L"B1", L"黑色", { gold, copper });
    list().SetSource(L"B1");
    // The saved direction goes in as ascending, but the pending sort is carried out through a
    // posted header message, and that message flips the direction first: 1 becomes 0, and 铜 comes
    // before 黄.
    list().m_ascending = 1;
    list().m_sortColumn = SortKeyToColumn(L"ST_CODE");
    list().m_sortPending = true;
    wrap.SetPos(0, 0, 240, 300);
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::SortColumn) == 1; }));
    EXPECT_EQ(list().m_ascending, 0);
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"cu2701", L"au2706" }));
    EXPECT_FALSE(list().m_sortPending);
    EXPECT_EQ(SortKeyToColumn(L"ST_NOWPRICE"), 1);
    EXPECT_EQ(SortKeyToColumn(L"ST_RISEFALLRATE"), 2);
    EXPECT_EQ(SortKeyToColumn(L"ST_OTHER"), 3);
}

TEST_F(MiniWrapTest, ValueSortsKeepInstrumentsWithoutValuesLast)
{
    const std::vector<STKPTR> stocks = Block(4);
    // With the lines below, the prices become 3600, none, 3700 and 3400, so rb2703, rb2700, rb2702
    // is the rising order. By rate, rb2700 has 100/3500 = 2.9 % and rb2702 200/3500 = 5.7 %, while
    // the other two have none.
    quotes().Price(stocks[1], 0);                       // no last price
    quotes().Price(stocks[2], 3700);
    quotes().Price(stocks[3], 3400);
    TheWorld().advance->refPrices.erase(stocks[3]);     // no reference: no rate
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    list().m_sortColumn = 1;
    // Sort takes the direction as given, 1 for rising and 0 for falling; the flip belongs to the
    // header message.
    list().Sort(1);
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2703", L"rb2700", L"rb2702", L"rb2701" }));
    list().Sort(0);
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2702", L"rb2700", L"rb2703", L"rb2701" }));
    EXPECT_EQ(list().m_title.m_arrowColumn, 1);
    EXPECT_FALSE(list().m_title.m_arrowUp);
    list().m_sortColumn = 2;
    list().Sort(1);
    EXPECT_EQ(Codes()[0], L"rb2700");
    EXPECT_EQ(Codes()[1], L"rb2702");
    list().Sort(0);
    EXPECT_EQ(Codes()[0], L"rb2702");
    EXPECT_EQ(Codes()[1], L"rb2700");
    // Both without a rate stay behind, in either order.
    const std::set<std::wstring> tail { Codes()[2], Codes()[3] };
    EXPECT_EQ(tail, (std::set<std::wstring> { L"rb2701", L"rb2703" }));
}

// A click on the price column sorts in two steps: it records the column and asks for that field
// for the block, and the list is reordered when an answer with the remembered request id comes
// back.
TEST_F(MiniWrapTest, PriceHeaderClickSortsWhenTheFieldAnswerArrives)
{
    const std::vector<STKPTR> stocks = Block(3);
    quotes().Price(stocks[0], 3300);
    quotes().Price(stocks[2], 3900);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    wrap.OnMsg(QLMsg::SortColumn, nullptr, 1, 0);
    EXPECT_EQ(list().m_sortColumn, 1);
    ASSERT_FALSE(wrap.m_sortRequestId.empty());
    EXPECT_EQ(TheWorld().subscriptions->requests.back(), L"block B1 1");
    // Not sorted before the answer; an answer to an older request is ignored.
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2700", L"rb2701", L"rb2702" }));
    // An outdated answer still travels as a message, so its arrival can be awaited. The prices
    // 3300, 3600 and 3900 already rise in block order, so the codes alone would not show a wrong
    // sort; the direction of 1 after the next answer does, since an extra flip would have left 0.
    const std::wstring old = L"not-" + wrap.m_sortRequestId;
    wrap.OnText(&old, Json::Value());
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::SortAnswer) == 1; }));
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2700", L"rb2701", L"rb2702" }));
    // The first answer flips the direction from 0: ascending.
    const std::wstring answer = wrap.m_sortRequestId;
    wrap.OnText(&answer, Json::Value());
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::SortAnswer) == 2; }));
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2700", L"rb2701", L"rb2702" }));
    EXPECT_EQ(list().m_ascending, 1);
    EXPECT_TRUE(list().m_title.m_arrowUp);
    // The id stays valid after use: the same answer again flips 1 to 0, and the order turns to
    // 3900, 3600, 3300.
    wrap.OnText(&answer, Json::Value());
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::SortAnswer) == 3; }));
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"rb2702", L"rb2701", L"rb2700" }));
}

TEST_F(MiniWrapTest, MarketsReinitialisedReloadsOnlyWhenTheSelectionIsAffected)
{
    const std::vector<STKPTR> stocks = Block(3);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    list().SelectStock(stocks[1]);
    // The block changes behind the list; a re-initialisation of another market keeps the list.
    quotes().AddBlock(L"B1", L"黑色", { stocks[2] });
    std::set<int> other { 3000 };
    // The instruments shown are of market 2000. For a set with 3000 alone the message arrives but
    // the list keeps its three old entries; the set with 2000 makes it load the block again, which
    // now holds one.
    wrap.OnHPMsg(30007, &other, Json::Value());
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::MarketsReinitialised) == 1; }));
    EXPECT_EQ(list().Stocks().size(), 3u);
    std::set<int> mine { 2000 };
    wrap.OnHPMsg(30007, &mine, Json::Value());
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::MarketsReinitialised) == 2; }));
    EXPECT_EQ(list().Stocks().size(), 1u);
}

TEST_F(MiniWrapTest, WheelMovesTheSelectionAndScrollsAtTheEdges)
{
    const std::vector<STKPTR> stocks = Block(8);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    ASSERT_EQ(list().m_visibleRows, 5);
    list().Rows()[0]->Select();
    // The up arrow on the first instrument does nothing.
    wrap.OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(list().m_firstVisible, 0);
    EXPECT_EQ(list().GetSelectedStock(), stocks[0]);
    // Four notches down go from row 0 to row 4, the last of five; the next finds no row below and
    // scrolls, to a first row of 1 and stocks[5]. Four notches up end on stocks[1] in the top row,
    // so the Up key has to scroll back to 0.
    for (int i = 0; i < 4; ++i) wrap.OnMouseWheel(0, -120, 0, 0);
    EXPECT_EQ(list().GetSelectedStock(), stocks[4]);
    EXPECT_EQ(list().m_firstVisible, 0);
    wrap.OnMouseWheel(0, -120, 0, 0);
    EXPECT_EQ(list().m_firstVisible, 1);
    EXPECT_EQ(list().GetSelectedStock(), stocks[5]);
    for (int i = 0; i < 4; ++i) wrap.OnMouseWheel(0, 120, 0, 0);
    EXPECT_EQ(list().GetSelectedStock(), stocks[1]);
    wrap.OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(list().m_firstVisible, 0);
    EXPECT_EQ(list().GetSelectedStock(), stocks[0]);
}

}  // namespace mini_list_wrap_test

namespace mini_list_wrap_test {

TEST_F(MiniWrapTest, FirstRowTimerSelectsOnceThenTheListResortsEveryTenSecondsWhileShown)
{
    const std::vector<STKPTR> stocks = Block(3);
    quotes().Price(stocks[0], 3300);
    quotes().Price(stocks[2], 3900);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    list().m_sortColumn = 1;
    wrap.StartFirstRowTimer(500);
    EXPECT_TRUE(wrap.GetTimerIds().count(QLFirstRowTimer));
    // The first run does three things: it removes its own timer, selects row 0, which gives the
    // owner one command, and starts the re-sort timer.
    wrap.OnTimer(QLFirstRowTimer);
    EXPECT_FALSE(wrap.GetTimerIds().count(QLFirstRowTimer));
    EXPECT_EQ(list().GetSelectedRowIndex(), 0);
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_TRUE(wrap.GetTimerIds().count(QLResortTimer));
    // A second run of the first-row timer selects nothing more.
    wrap.OnTimer(QLFirstRowTimer);
    EXPECT_EQ(owner.commands.size(), 1u);

    // The periodic re-sort is ascending by price and keeps the selected instrument in view.
    wrap.OnTimer(QLResortTimer);
    std::vector<std::wstring> order;
    for (const STKPTR& stock : list().Stocks()) order.push_back(stock.VKCode);
    EXPECT_EQ(order, (std::vector<std::wstring> { L"rb2700", L"rb2701", L"rb2702" }));
    EXPECT_EQ(list().m_ascending, 1);

    // Hidden, the re-sort pauses; shown again, it runs once more (not twice).
    wrap.OnMsg(QLMsg::ShowHide, nullptr, 0, 0);
    EXPECT_FALSE(wrap.IsVisible());
    EXPECT_FALSE(wrap.GetTimerIds().count(QLResortTimer));
    wrap.OnMsg(QLMsg::ShowHide, nullptr, 1, 0);
    wrap.OnMsg(QLMsg::ShowHide, nullptr, 1, 0);
    EXPECT_TRUE(wrap.IsVisible());
    EXPECT_EQ(wrap.GetTimerIds().count(QLResortTimer), 1u);
}

TEST_F(MiniWrapTest, ScrollBarPositionRefillsAndItsEndResubscribes)
{
    const std::vector<STKPTR> stocks = Block(12);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    wrap.Resubscribe();
    auto subscriber = wrap.GetSubscriber();
    // A new position refills the rows at once, while the subscription stays on stocks[0] to
    // stocks[4]; an end of 0 leaves it there too. An end of 1 moves it to the five instruments now
    // visible, stocks[4] to stocks[8].
    wrap.OnScrollPos(4);
    EXPECT_EQ(list().m_firstVisible, 4);
    EXPECT_EQ(list().Rows()[0]->GetStock(), stocks[4]);
    // Only the end of the scroll changes the subscription.
    EXPECT_EQ(subscriber->GetStocks(), std::set<STKPTR>(stocks.begin(), stocks.begin() + 5));
    wrap.OnScrollEnd(0);
    EXPECT_EQ(subscriber->GetStocks(), std::set<STKPTR>(stocks.begin(), stocks.begin() + 5));
    wrap.OnScrollEnd(1);
    EXPECT_EQ(subscriber->GetStocks(), std::set<STKPTR>(stocks.begin() + 4, stocks.begin() + 9));
}

TEST_F(MiniWrapTest, HiddenListPaintsNothingAndTheRecentBlockMessageSwitchesOnce)
{
    const std::vector<STKPTR> stocks = Block(2);
    quotes().AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", { stocks[1] });
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    wrap.OnMsg(QLMsg::RecentBlock, nullptr, 0, 0);
    EXPECT_EQ(list().SourceId(), L"CUSTOM_BLOCK_RECENT_VIEW");
    EXPECT_EQ(list().m_selector.CurrentKey(), L"recent");
    EXPECT_EQ(list().Stocks().size(), 1u);
    // Already shown: the block is not loaded again.
    quotes().AddBlock(L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", stocks);
    // The block has two instruments by now, so a count still at one shows that this message did
    // not load it.
    wrap.OnMsg(QLMsg::RecentBlock, nullptr, 0, 0);
    EXPECT_EQ(list().Stocks().size(), 1u);
    // The custom-blocks notice reloads it.
    wrap.OnMsg(QLMsg::CustomBlocksChanged, nullptr, 0, 0);
    EXPECT_EQ(list().Stocks().size(), 2u);
    EXPECT_TRUE(list().m_selector.m_blockMenuDirty);

    wrap.OnMsg(QLMsg::ShowHide, nullptr, 0, 0);
    EXPECT_FALSE(list().Rows()[0]->Paint(list().MemDC(), nullptr));
    EXPECT_EQ(wrap.OnMsg(9999, nullptr, 0, 0), 0);
}

}  // namespace mini_list_wrap_test

namespace mini_list_wrap_test {

TEST_F(MiniWrapTest, ComboTabColourComesFromTheThemeAndStaysWithoutIt)
{
    TheWorld().stage.Color(L"组合内容窗口Tab普通", RGB(1, 2, 3));
    // The starting value differs from the theme's, so the two outcomes can be told apart: 1, 2, 3
    // when the colour is loaded, and 9, 9, 9 when the entry is missing and the argument is left
    // untouched.
    COLORREF colour = RGB(9, 9, 9);
    LoadComboTabColour(colour);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    TheWorld().stage.RemoveColor(L"组合内容窗口Tab普通");
    colour = RGB(9, 9, 9);
    LoadComboTabColour(colour);
    EXPECT_EQ(colour, RGB(9, 9, 9));
}

}  // namespace mini_list_wrap_test

namespace mini_list_wrap_test {

TEST_F(MiniWrapTest, HeaderClickTravelsThroughTheOwnerAndSortsByName)
{
    const STKPTR gold(2000, L"au2706"), copper(2000, L"cu2701");
    quotes().Instrument(gold, L"黄金2706");
    quotes().Instrument(copper, L"铜2701");
    quotes().AddBlock(L"B1", L"黑色", { copper, gold });
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    // A click on the name caption, in page coordinates: the header lies below the selector.
    EXPECT_EQ(wrap.OnLButtonDown(0, POINT { 20, 30 }), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(QLMsg::SortColumn) == 1; }));
    EXPECT_EQ(Codes(), (std::vector<std::wstring> { L"au2706", L"cu2701" }));
    // A click below the last instrument's row is handled by nobody.
    EXPECT_EQ(wrap.OnLButtonDown(0, POINT { 20, 290 }), 0);
}

}  // namespace mini_list_wrap_test

namespace mini_list_wrap_test {

// Pushes for an instrument whose row message still waits post nothing more; once the row is
// repainted the next push posts again, and a lost message holds nothing after a resubscription.
TEST_F(MiniWrapTest, PushesForAQueuedRowPostNoSecondMessage)
{
    const std::vector<STKPTR> stocks = Block(3);
    wrap.SetPos(0, 0, 240, 300);
    list().SetSource(L"B1");
    wrap.Resubscribe();
    platform::headless::PumpUntilIdle();
    owner.target->messages.clear();
    Veko::QuotePush push;
    push.Stock = STKPTR(2000, L"RB2700");  // the first instrument, its code in other case
    const Json::Value flags;
    // As the subscriber calls it, on the test thread.
    for (int i = 0; i < 3; ++i) wrap.OnQuoteUpdate(&push, flags);
    // The three pushes for the first instrument came without a pump between them, so the first
    // message was still waiting when the other two arrived. The second instrument is tracked on
    // its own and adds one message.
    push.Stock = stocks[1];
    wrap.OnQuoteUpdate(&push, flags);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Count(QLMsg::QuoteRow), 2) << "one for each instrument";

    quotes().Price(stocks[1], 3700);
    wrap.OnQuoteUpdate(&push, flags);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Count(QLMsg::QuoteRow), 3) << "the row was repainted: a new push posts again";
    EXPECT_TRUE(list().Rows()[1]->m_flashing);

    // Posted, then lost before the wrapper took it: nothing more is posted for the instrument
    // until the resubscription.
    owner.target->wrap = nullptr;
    wrap.OnQuoteUpdate(&push, flags);
    platform::headless::PumpUntilIdle();
    owner.target->wrap = &wrap;
    owner.target->messages.clear();
    wrap.OnQuoteUpdate(&push, flags);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Count(QLMsg::QuoteRow), 0);
    wrap.Resubscribe();
    wrap.OnQuoteUpdate(&push, flags);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(Count(QLMsg::QuoteRow), 1);
}

}  // namespace mini_list_wrap_test
