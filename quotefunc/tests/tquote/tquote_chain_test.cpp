// The T-quote's chain as plain values: the rows an option list makes, the row nearest a price,
// the order of the underlyings' names, the flash ticks across the wrap, the change marks and
// the first row that brings a located row into view.
#include <gtest/gtest.h>

#include "options/tquote/TQuoteChain.h"

namespace tquotechaintest {

using zrfunc::OptionTQuoteSide;
using zrfunc::TQuoteRowMap;

// Only the key is filled in, so the tests tell sides apart by their code.
OptionTQuoteSide Side(const std::wstring& code)
{
    OptionTQuoteSide side;
    side.row.key = Veko::STKPTR(2000, code);
    return side;
}

TEST(TQuoteChainRows, PutsBeforeCallsLaterOptionsAndOptionsOfNoSide)
{
    TQuoteRowMap rows;
    std::vector<int> order;
    struct Add {
        int strike;
        int sign;
        const wchar_t* code;
        bool filed;
    };
    // Sign 1 files the option as the row's put, -1 as its call and 0 nowhere. P600b has to stand
    // after P600 to show the replacement.
    const Add adds[] = {
        { 60000, 1, L"P600", true },  { 58000, 1, L"P580", true },   { 60000, -1, L"C600", true },
        { 58000, -1, L"C580", true }, { 60000, 1, L"P600b", true },  { 62000, 0, L"X620", false },
    };
    for (const Add& add : adds) EXPECT_EQ(zrfunc::AddChainOption(rows, order, add.strike, add.sign, Side(add.code)), add.filed);
    // 60000 leads because P600 was added first; C600 and P600b reuse its row. 62000 is in neither
    // the order nor the map, since a refused option must leave no empty row.
    EXPECT_EQ(order, (std::vector<int> { 60000, 58000 })) << "the order the options came in, one row a strike";
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [strike, row] : rows) {
        EXPECT_EQ(row.hasCall, 1) << strike;
        EXPECT_EQ(row.hasPut, 1) << strike;
    }
    EXPECT_EQ(rows[60000].put.row.key.VKCode, L"P600b") << "a later option of the same side replaces the earlier";
    EXPECT_EQ(rows[60000].call.row.key.VKCode, L"C600");
}

TEST(TQuoteChainRows, TheNearestStrikeRowIsTheFirstOfTheClosestInDisplayOrder)
{
    TQuoteRowMap rows;
    std::vector<int> order;
    // Without rows the answer is -1, which is no display index, so a caller has to test for it.
    EXPECT_EQ(zrfunc::NearestStrikeRow(rows, order, 60000), -1);
    zrfunc::AddChainOption(rows, order, 60000, -1, Side(L"C600"));
    EXPECT_EQ(zrfunc::NearestStrikeRow(rows, order, 10), 0) << "one row";
    zrfunc::AddChainOption(rows, order, 62000, -1, Side(L"C620"));
    zrfunc::AddChainOption(rows, order, 58000, -1, Side(L"C580"));
    // 61900 is 100 from 62000 and 1900 from 60000; the answer 1 is a place in the order 60000,
    // 62000, 58000.
    EXPECT_EQ(zrfunc::NearestStrikeRow(rows, order, 61900), 1);
    // Both 60000 and 58000 lie 1000 away. By size 58000 would be met first, so the 0 shows that
    // the display order decides.
    EXPECT_EQ(zrfunc::NearestStrikeRow(rows, order, 59000), 0) << "a tie goes to the first in display order";
    EXPECT_EQ(zrfunc::NearestStrikeRow(rows, order, 0), 2);
}

TEST(TQuoteChainRows, UnderlyingsSortByTheirAnsiBytes)
{
    // By code points 铁 (U+94C1) comes before 黄 (U+9EC4); in GBK 黄 (BB C6) comes first.
    std::vector<std::wstring> names { L"铁矿石", L"黄金期权", L"黄金", L"50ETF" };
    zrfunc::SortByAnsiBytes(names);
    EXPECT_EQ(names, (std::vector<std::wstring> { L"50ETF", L"黄金", L"黄金期权", L"铁矿石" }));
}

TEST(TQuoteChainFlash, MarksLiveSixteenTicksAcrossTheWrap)
{
    EXPECT_EQ(zrfunc::NextFlashTick(64999), 0);
    EXPECT_EQ(zrfunc::NextFlashTick(7), 8);
    // The present tick comes first and the marks' tick second; the counter starts over after
    // 64999, so 10 - 64995 + 65000 = 15.
    EXPECT_EQ(zrfunc::FlashTicksSince(10, 64995), 15);
    EXPECT_TRUE(zrfunc::FlashMarksLive(10, 64995));
    // One tick more makes 16, which is no longer live; the limit is the same without a wrap, as
    // 116 after 100 shows.
    EXPECT_FALSE(zrfunc::FlashMarksLive(11, 64995));
    EXPECT_TRUE(zrfunc::FlashMarksLive(115, 100));
    EXPECT_FALSE(zrfunc::FlashMarksLive(116, 100));
}

TEST(TQuoteChainFlash, ChangeMarksOfEachFieldAndNoneWithoutALastPrice)
{
    Veko::DynItemData before;
    before.Now = 100;
    struct Case {
        const char* field;
        void (*change)(Veko::DynItemData&);
        std::int32_t mark;
    };
    // Each change touches one field of a fresh copy, so the equality below also fails when a
    // second mark is set.
    const Case cases[] = {
        { "last", [](Veko::DynItemData& q) { q.Now = 102; }, zrfunc::TQuoteMarkLast },
        { "current", [](Veko::DynItemData& q) { q.CurrentVolume = 3; }, zrfunc::TQuoteMarkCurrent },
        { "bid", [](Veko::DynItemData& q) { q.Levels[0].BidPrice = 98; }, zrfunc::TQuoteMarkBid },
        { "ask", [](Veko::DynItemData& q) { q.Levels[0].AskPrice = 104; }, zrfunc::TQuoteMarkAsk },
        { "bid volume", [](Veko::DynItemData& q) { q.Levels[0].BidVolume = 4; }, zrfunc::TQuoteMarkBidVolume },
        { "ask volume", [](Veko::DynItemData& q) { q.Levels[0].AskVolume = 4; }, zrfunc::TQuoteMarkAskVolume },
        { "volume", [](Veko::DynItemData& q) { q.Volume = 40; }, zrfunc::TQuoteMarkVolume },
    };
    for (const Case& c : cases) {
        Veko::DynItemData after = before;
        c.change(after);
        EXPECT_EQ(zrfunc::QuoteChangeMarks(before, after), c.mark) << c.field;
    }
    // Price and volume both differ from before, yet a last price of 0 in the new quote suppresses
    // the marks.
    Veko::DynItemData none = before;
    none.Now = 0;
    none.Volume = 50;
    EXPECT_EQ(zrfunc::QuoteChangeMarks(before, none), 0);
}

TEST(TQuoteChainLocate, TheFirstRowBringsTheRowIntoView)
{
    // 10 rows shown of 41, the first data row first.
    EXPECT_EQ(zrfunc::FirstRowShowing(5, 1, 10, 1, 41), 1) << "already shown";
    // 30 - 10 / 2 = 25, so rows 25 to 34 show.
    EXPECT_EQ(zrfunc::FirstRowShowing(30, 1, 10, 1, 41), 25) << "centred";
    // Centring would start at 35, but with 41 rows and 10 shown the last page starts at 31.
    EXPECT_EQ(zrfunc::FirstRowShowing(40, 1, 10, 1, 41), 31) << "no further than the last page";
    // A row above the view is not centred: it becomes the first row itself.
    EXPECT_EQ(zrfunc::FirstRowShowing(3, 20, 10, 1, 41), 3) << "above the view";
}

TEST(TQuoteChainNames, TheTextBeforeTheFirstDigit)
{
    EXPECT_EQ(zrfunc::TextBeforeDigit(L"黄金2704"), L"黄金");
    EXPECT_EQ(zrfunc::TextBeforeDigit(L"2704"), L"");
    // The empty answer has two causes, a digit at the start and no digit at all.
    EXPECT_EQ(zrfunc::TextBeforeDigit(L"黄金"), L"") << "no digit";
}

}  // namespace tquotechaintest
