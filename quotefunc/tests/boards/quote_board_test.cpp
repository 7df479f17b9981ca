// One quote board on its page: the selected look, the price boxes against the reference price,
// the split of a price into its two fonts, the volumes, the China time, the option's time to
// expiry and volatilities, and what a quote push and a click send.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/clock.h"
#include "sdk/quote/OptionFormulas.h"
#include "support/QuoteBoardStage.h"

namespace quoteboardtest {

using namespace quoteboardstage;
using Veko::STKPTR;
using Veko::Utility::VirDate;
using zrfunc::CDCQuoteBoard;

// Checks boards on a staged page through two things: the fields a board keeps from its last draw,
// and pixels of the page. A test stores item data and quotes on the stage, Show makes the page
// with one board, and a later change is seen after Draw, preceded by SetStock where item data
// changed. Pushes and clicks are called on the board directly and read back from what the stage
// recorded. A second fixture at the end repeats the layout at 144 DPI.
class QuoteBoard : public QuoteBoardStage {
protected:
    // One board at the page's first cell.
    CDCQuoteBoard& Show(const STKPTR& stock)
    {
        SetBlock({ stock });
        // The block is filled before the page is made, so the page finds the stock there. The
        // returned reference points into this page's boards and lasts no longer than they do.
        MakePage(400, 300);
        CDCQuoteBoard* board = BoardOf(stock.VKCode);
        EXPECT_TRUE(board);
        return *board;
    }
    int Extent(HFONT font, const std::wstring& text) const
    {
        // Text is measured on the page's own back DC, so the widths can be compared exactly with
        // the board's. That DC is shared, which is why the earlier font is selected back.
        const HGDIOBJ old = ::SelectObject(page->backDC, font);
        SIZE size {};
        ::GetTextExtentPoint32W(page->backDC, text.c_str(), static_cast<int>(text.size()), &size);
        ::SelectObject(page->backDC, old);
        return size.cx;
    }
};

TEST_F(QuoteBoard, SelectionSwitchesTheNameRowTheBoldNameAndTheFrame)
{
    const STKPTR rb(2000, L"rb2705");
    SetPrices(rb, 3500, 3501, 3400);
    CDCQuoteBoard& board = Show(rb);
    ASSERT_TRUE(board.HasSurface());
    EXPECT_EQ(Pixel(3, 3), palette.nameBack);
    EXPECT_EQ(Pixel(0, 60), palette.frame);
    // The code rb2705 is shown in capitals, so the width is that of "RB2705".
    EXPECT_EQ(board.nameWidth, Extent(board.fonts.normal, L"RB2705"));

    board.selected = true;
    // Setting the flag paints nothing by itself; the new look comes with this Draw.
    board.Draw();
    EXPECT_EQ(Pixel(3, 3), palette.selectedNameBack);
    EXPECT_EQ(Pixel(0, 60), palette.selectedFrame);
    // A board is 159 pixels wide at 96 DPI, so 158 is its last column, the right side of the
    // frame.
    EXPECT_EQ(Pixel(158, 60), palette.selectedFrame);
    EXPECT_EQ(board.nameWidth, Extent(board.fonts.bold, L"RB2705"));
    // If both fonts gave the same width, the two nameWidth checks would hold with either font.
    EXPECT_NE(Extent(board.fonts.bold, L"RB2705"), Extent(board.fonts.normal, L"RB2705")) << "the fonts must differ";
}

TEST_F(QuoteBoard, APriceBoxRisesOnlyAboveTheReferencePrice)
{
    const STKPTR rb(2000, L"rb2705");
    // The reference is the settlement when it is not 0, otherwise the previous close, and the
    // price must be strictly above it. A bid of 1100 is over the close of 1000 but under the
    // settlement of 1200, so it falls.
    const struct {
        int bid, lastClear, lastClose;
        bool rises;
    } cases[] = {
        { 1000, 0, 1000, false },  // no settlement: the previous close
        { 1001, 0, 1000, true },
        { 1100, 1200, 1000, false },  // the settlement first
        { 1201, 1200, 1000, true },
        { 0, 0, 0, false },  // a missing price falls
    };
    CDCQuoteBoard& board = Show(rb);
    for (const auto& c : cases) {
        // The ask is 0 in every case, so its box must keep the falling colour even while the bid's
        // rises.
        SetPrices(rb, c.bid, 0, c.lastClear, c.lastClose);
        board.Draw();
        EXPECT_EQ(Pixel(board.bidBox.left + 2, board.bidBox.top + 2), c.rises ? palette.riseBack : palette.fallBack)
            << "bid " << c.bid << " settlement " << c.lastClear << " close " << c.lastClose;
        EXPECT_EQ(Pixel(board.askBox.left + 2, board.askBox.top + 2), palette.fallBack) << "no ask";
    }
}

TEST_F(QuoteBoard, APriceSplitsIntoItsMainPartAndTwoCharacterTail)
{
    const STKPTR au(2000, L"au2702");
    // A rate of 10 means one decimal: the stored 34565 reads 3456.5 and the stored 5 reads 0.5.
    SetItem(au, [](Veko::BaseItemData& item) { item.PriceRate = 10; });
    SetPrices(au, 34565, 5);
    CDCQuoteBoard& board = Show(au);
    EXPECT_EQ(board.bid.text, L"3456.5");
    EXPECT_EQ(board.bid.main, L"3456");
    // The tail is the last two characters, and the decimal point counts as one of them.
    EXPECT_EQ(board.bid.tail, L".5");
    EXPECT_EQ(board.bid.mainWidth, Extent(board.fonts.mainPrice, L"3456"));
    EXPECT_EQ(board.bid.tailWidth, Extent(board.fonts.tailPrice, L".5"));
    EXPECT_EQ(board.ask.text, L"0.5");
    EXPECT_EQ(board.ask.main, L"0");

    // Texts of two characters or fewer go wholly into the tail and leave the main part empty; an
    // empty text gives two empty parts.
    const struct {
        const wchar_t* text;
        const wchar_t* main;
        const wchar_t* tail;
    } splits[] = { { L"5", L"", L"5" }, { L"12", L"", L"12" }, { L"123", L"1", L"23" }, { L"", L"", L"" } };
    for (const auto& s : splits) {
        const auto [main, tail] = zrfunc::SplitBoardPrice(s.text);
        EXPECT_EQ(main, s.main) << platform::WideToUtf8(s.text);
        EXPECT_EQ(tail, s.tail) << platform::WideToUtf8(s.text);
    }
}

TEST_F(QuoteBoard, BadPricesRatesAndVolumesShowZeroWithoutDividingByZero)
{
    const STKPTR rb(2000, L"rb2705");
    SetItem(rb, [](Veko::BaseItemData& item) {
        // The two zeros are handled differently: a price rate of 0 makes the price show 0, while a
        // volume unit of 0 is taken as 1, so the volume of 7 stays 7.
        item.PriceRate = 0;
        item.VolShowUnit = 0;
    });
    // 0x80000000 as an int is the smallest value there is, and it stands for an invalid price.
    // Under a rate of 0 both prices read 0 anyway; the second half, with a rate of 1, tells the
    // invalid ask from the good bid of 3500.
    SetPrices(rb, 3500, static_cast<int>(0x80000000u), 0, 0, std::numeric_limits<double>::quiet_NaN(), 7);
    CDCQuoteBoard& board = Show(rb);
    EXPECT_EQ(board.bid.text, L"0");
    EXPECT_EQ(board.ask.text, L"0");
    EXPECT_EQ(board.bidVolumeText, L"0") << "a NaN volume";
    EXPECT_EQ(board.askVolumeText, L"7") << "a unit of 0 counts as 1";

    SetItem(rb, [](Veko::BaseItemData& item) {
        item.PriceRate = 1;
        item.VolShowUnit = 10;
    });
    SetPrices(rb, 3500, static_cast<int>(0x80000000u), 0, 0, 1234, 56);
    // The item data changed after the board was made, so the stock is set again before drawing.
    board.SetStock(rb);
    board.Draw();
    EXPECT_EQ(board.bid.text, L"3500");
    EXPECT_EQ(board.ask.text, L"0") << "the invalid price";
    // Volumes are divided by the unit and cut, not rounded: 1234 / 10 gives 123 and 56 / 10 gives
    // 5.
    EXPECT_EQ(board.bidVolumeText, L"123");
    EXPECT_EQ(board.askVolumeText, L"5");
}

TEST_F(QuoteBoard, TheNameRowDropsTheTimeAndTheSpreadWhenTheyDoNotFit)
{
    const STKPTR rb(2000, L"rb2705");
    SetPrices(rb, 3500, 3502);
    CDCQuoteBoard& board = Show(rb);
    // With a short name and small prices both parts fit. This shows that the later absence comes
    // from the lack of room.
    EXPECT_TRUE(board.timeShown);
    EXPECT_TRUE(board.spreadShown);

    SetItem(rb, [](Veko::BaseItemData& item) { item.Name = L"A NAME FAR TOO LONG FOR ANY BOARD"; });
    Veko::DynItemData quote;
    // Long prices widen the row texts along with the name: the spread alone is 9999999 - 1000000 =
    // 8999999 stored units.
    quote.Low = 1234567;
    quote.High = 7654321;
    quote.Levels[0].BidPrice = 1000000;
    quote.Levels[0].AskPrice = 9999999;
    SetQuote(rb, quote);
    board.SetStock(rb);
    board.Draw();
    EXPECT_FALSE(board.timeShown);
    EXPECT_FALSE(board.spreadShown);
}

TEST_F(QuoteBoard, TheTimeIsChinaTimeInEveryZone)
{
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    // 2026-12-31 20:15:07 UTC.
    EXPECT_EQ(zrfunc::FormatBoardTime(1798748107), L"04:15:07");
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    // Without an argument the current time is used. China is eight hours ahead of UTC, and the
    // remainder by 24 carries over midnight: 20 hours UTC is 4.
    const std::wstring shown = zrfunc::FormatBoardTime();
    // The zone belongs to the whole process, so it is put back before the last check. A variable
    // that was not set is removed again, not left empty.
    if (saved) ::setenv("TZ", before.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    // The clock may tick between the two reads: the hour is what stays.
    EXPECT_EQ(std::stoi(shown.substr(0, 2)), (utc.tm_hour + 8) % 24) << platform::WideToUtf8(shown);
}

TEST_F(QuoteBoard, CalendarDaysCountFixedMonthsAndNothingBackwards)
{
    const struct {
        VirDate from, to;
        // Dates are counted, not hours: from 9:00 on January 31 to midnight on February 1 is one
        // day, though only 15 hours pass. February has 28 days in every year, and an invalid date
        // on either side gives 0.
        int days;
    } cases[] = {
        { VirDate(2027, 1, 1, 9, 0, 0), VirDate(2027, 1, 1, 15, 0, 0), 0 },  // later today
        { VirDate(2027, 1, 1, 9, 0, 0), VirDate(2027, 1, 1, 9, 0, 0), 0 },   // equal
        { VirDate(2027, 1, 2, 9, 0, 0), VirDate(2027, 1, 1, 15, 0, 0), 0 },  // expired
        { VirDate(2027, 1, 31, 9, 0, 0), VirDate(2027, 2, 1, 0, 0, 0), 1 },
        { VirDate(2027, 1, 1, 0, 0, 0), VirDate(2028, 1, 1, 0, 0, 0), 365 },
        { VirDate(2028, 2, 1, 0, 0, 0), VirDate(2028, 3, 1, 0, 0, 0), 28 },  // February 29 is not counted
        { VirDate(2027, 1, 1, 0, 0, 0), VirDate(2027, 13, 1, 0, 0, 0), 0 },  // not a date
        { VirDate(), VirDate(2027, 1, 1, 0, 0, 0), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zrfunc::CalendarDaysBetween(c.from, c.to), c.days)
            << c.from.Year << "-" << c.from.Month << "-" << c.from.Day << " to " << c.to.Year << "-" << c.to.Month << "-"
            << c.to.Day;
}

TEST_F(QuoteBoard, AnOptionShowsItsVolatilitiesFromTheUnderlying)
{
    const STKPTR option(2000, L"au2702C600");
    const STKPTR au(2000, L"au2702");
    SetPrices(au, 61000, 61010, 60000);
    SetPrices(option, 2150, 2230, 2000);
    SYSTEMTIME local {};
    ::GetLocalTime(&local);
    for (const bool expired : { false, true }) {
        SCOPED_TRACE(expired ? "expired" : "expiring today");
        // The last second of the day keeps the expiry ahead of the clock whenever the test runs.
        VirDate expiry(local.wYear, local.wMonth, local.wDay, 23, 59, 59);
        if (expired) expiry = VirDate(2020, 1, 1, 15, 0, 0);
        // The record is changed before Show, so the board made in this pass is the one that meets
        // the new expiry.
        options->records[L"au2702C600"].SetExpiryDate(expiry);
        CDCQuoteBoard& board = Show(option);
        EXPECT_TRUE(board.isOption);
        EXPECT_EQ(board.underlying.VKCode, L"au2702");
        EXPECT_TRUE(subscriptions->IsStockSubscribed(au)) << "the underlying's quotes keep the volatility current";
        // T is (days to expiry + 1) / 365. Both passes count 0 days, expiring today and long
        // expired alike, so T is 1 / 365 and does not reach 0.
        const double T = 1.0 / 365;
        // The doubles are compared exactly, so the board must pass the very same arguments: a
        // call, an underlying at 61000 / 100 = 610 rather than its settlement of 600, a strike of
        // 600 and the bid of 2150 / 100 = 21.5.
        EXPECT_EQ(board.volatilities.bid, Veko::ImpliedVolatility(false, 610, 600, 0.25, 0.045, T, 21.5));
        EXPECT_EQ(board.volatilities.ask, Veko::ImpliedVolatility(false, 610, 600, 0.25, 0.045, T, 22.3));
        EXPECT_EQ(board.bid.text, L"21.5");
        EXPECT_EQ(board.bid.optionWidth, Extent(board.fonts.optionPrice, L"21.5"));
        EXPECT_TRUE(board.bid.main.empty()) << "an option's price is not split";
    }
}

TEST_F(QuoteBoard, AnOptionWithoutAStrikeDivisorOrExpiryStillDraws)
{
    const STKPTR option(2000, L"au2702C600");
    Veko::OptionInfo& record = options->records[L"au2702C600"];
    record.SetPriceDivisor(0);
    // February 30 is not a date, so the days count as 0 and T is again 1 / 365.
    record.SetExpiryDate(VirDate(2027, 2, 30, 0, 0, 0));
    // The underlying gets no quote in this test, so its price enters the formula as 0, like the
    // strike.
    SetPrices(option, 2150, 2230);
    CDCQuoteBoard& board = Show(option);
    // K = 0 prices nothing: the search's own answer, whatever it is, and no crash.
    EXPECT_EQ(board.volatilities.bid, Veko::ImpliedVolatility(false, 0, 0, 0.25, 0.045, 1.0 / 365, 21.5));
    EXPECT_EQ(board.bid.text, L"21.5");
}

TEST_F(QuoteBoard, AQuotePushOfItsInstrumentPostsTheBoardsIdAndNothingElse)
{
    const STKPTR option(2000, L"au2702C600");
    CDCQuoteBoard& board = Show(option);
    // Calls the board's handler directly and then pumps, so that a posted message is handled and
    // recorded before the next push.
    const auto push = [&](const STKPTR& stock) {
        Veko::QuotePush quote;
        quote.Stock = stock;
        board.OnQuoteUpdate(&quote, Json::Value());
        hl::PumpUntilIdle();
    };
    // The code is matched without regard to case, but the market must be equal: the third push has
    // the right code in market 1000 and is ignored.
    push(STKPTR(2000, L"AU2702c600"));
    push(STKPTR(2000, L"au2702"));
    push(STKPTR(1000, L"au2702C600"));
    const auto records = QuoteRecords();
    ASSERT_EQ(records.size(), 1u) << "the same code in another case only; the underlying and another market post nothing";
    EXPECT_EQ(records[0], (std::vector<std::int32_t> { 1, static_cast<std::int32_t>(board.Id()), 0 }));
    // An id of 0 would also satisfy the comparison above, as the expected record is built from the
    // same id.
    EXPECT_NE(board.Id(), 0u);
}

TEST_F(QuoteBoard, AClickSelectsAndSendsTheStockLinkageOnce)
{
    const STKPTR rb(2000, L"rb2705");
    CDCQuoteBoard& board = Show(rb);
    board.OnClick({ 10, 5 });
    EXPECT_TRUE(board.selected);
    EXPECT_EQ(page->GetSelectedStock().VKCode, L"rb2705");
    // Other operations may be recorded as well, so only the DoActivity calls are gathered; a count
    // of exactly one also catches a click that sends twice.
    std::vector<Json::Value> linkages;
    for (const auto& call : activities->calls)
        if (call.operation == "DoActivity") linkages.push_back(call.record);
    ASSERT_EQ(linkages.size(), 1u);
    EXPECT_EQ(linkages[0][L"Function"].asString(), L"Linkage");
    EXPECT_EQ(linkages[0][L"Type"].asString(), L"Stock");
    EXPECT_EQ(linkages[0][L"ActivityParam"][L"Stock"].asString(), L"(2000,rb2705)");
    // The type is checked too, because a missing member would read as false just the same.
    EXPECT_TRUE(linkages[0][L"ActivityParam"][L"InChildFrame"].isBool());
    EXPECT_FALSE(linkages[0][L"ActivityParam"][L"InChildFrame"].asBool());
}

TEST_F(QuoteBoard, AThemeWithoutBoardFontsFallsBackToTheQuoteFonts)
{
    // The fonts and the colour are removed before Show, so the board never meets them.
    theme->fonts.clear();
    theme->colours.erase(L"报价牌涨价背景色");
    const STKPTR rb(2000, L"rb2705");
    // The bid of 1001 is above the close of 1000, so its box asks for the rising colour, the one
    // just erased.
    SetPrices(rb, 1001, 0, 0, 1000);
    CDCQuoteBoard& board = Show(rb);
    ASSERT_TRUE(board.fonts.normal && board.fonts.mainPrice);
    LOGFONTW normal {};
    LOGFONTW price {};
    ::GetObjectW(board.fonts.normal, sizeof(normal), &normal);
    ::GetObjectW(board.fonts.mainPrice, sizeof(price), &price);
    EXPECT_EQ(normal.lfHeight, zrfunc::QuoteTheme.commonFontDesc.lfHeight);
    EXPECT_EQ(price.lfHeight, zrfunc::QuoteTheme.numberFontDesc.lfHeight);
    EXPECT_EQ(Pixel(board.bidBox.left + 2, board.bidBox.top + 2), RGB(0, 0, 0)) << "a missing colour stays black";
}

}  // namespace quoteboardtest

namespace quoteboarddpitest {

using namespace quoteboardstage;

class QuoteBoardAt144 : public QuoteBoardStage {
protected:
    QuoteBoardAt144() : QuoteBoardStage(144) {}
};

TEST_F(QuoteBoardAt144, SizesAndFontsGrowWithTheScreen)
{
    SetBlock({ Veko::STKPTR(2000, L"rb2705") });
    zrfunc::CDCQuoteBoards& shown = MakePage(600, 400);
    // The sizes are cut to whole pixels: 159 x 1.5 = 238.5 gives 238 and 113 x 1.5 = 169.5 gives
    // 169.
    EXPECT_EQ(shown.boardWidth, 238);
    EXPECT_EQ(shown.boardHeight, 169);
    const zrfunc::CDCQuoteBoard& board = *shown.boards.begin()->second;
    // The four rows fill the board exactly: 30 + 30 + 76 + 33 = 169. A change to one height has to
    // be balanced by another.
    EXPECT_EQ(board.nameRowHeight, 30);
    EXPECT_EQ(board.highLowRowHeight, 30);
    EXPECT_EQ(board.priceRowHeight, 76);
    EXPECT_EQ(board.volumeRowHeight, 33);
    EXPECT_EQ(board.priceMargin, 15);
    LOGFONTW price {};
    ::GetObjectW(board.fonts.mainPrice, sizeof(price), &price);
    EXPECT_EQ(price.lfHeight, -42) << "the theme's -28 at 1.5";
    // The bid's box ends at half the board's width, 238 / 2 = 119, and starts below the name and
    // high-low rows, 30 + 30 = 60.
    EXPECT_EQ(board.bidBox.right, 119);
    EXPECT_EQ(board.bidBox.top, 60);
}

}  // namespace quoteboarddpitest
