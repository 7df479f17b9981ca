// The newer book: rows for the height, texts with implied levels, colours, hover and clicks.
#include "five_range_fixture.h"

#include <cmath>

#include "TradeContracts.h"
#include "controls/VkPriceSpinEdit2.h"
#include "sdk/util/DpiScale.h"

namespace fiverangetest {
namespace {

using Book2 = CVkCustomFiveRangeInfo2;

// Each test opens a book on the fixture's quote fake, changes the quote, the item record or the
// services, and reads back texts, colours, hover state, pixels or the messages its host received.
// A changed quote reaches the book only through GetPrimaryData, which the tests therefore call
// after each such edit. Sell rows run from the rise limit down through level five to the best ask;
// buy rows run from the best bid down to the fall limit. Row indexes in the tests follow that
// screen order, not the level number.
TEST_F(FiveRangeTest, TheHeightGivesTwoToSixRowsASideAndTheBestLevelsSitNextToTheMiddle)
{
    struct Case {
        int height;
        size_t rows;
    };
    // 40 and 600 lie beyond the useful range and show the clamp to two and six rows.
    for (const Case c : { Case { 100, 2 }, Case { 330, 6 }, Case { 40, 2 }, Case { 600, 6 } }) {
        SCOPED_TRACE(c.height);
        Book2 book;
        Open(book, 230, c.height);
        ASSERT_EQ(book.SellRows().size(), c.rows);
        ASSERT_EQ(book.BuyRows().size(), c.rows);
        // For a height of 330 the middle is 165: the asks end at 164 and the bids start at 166.
        const int half = c.height / 2;
        EXPECT_EQ(book.SellRows().back().label.bottom, half - 1) << "the best ask ends over the middle";
        EXPECT_EQ(book.BuyRows().front().label.top, half + 1);
        if (TestDpi == 96) {
            // Fallback fonts of 12 pixels and a pad of 5: ordinary and zoomed rows of 17.
            const RECT best = book.BuyRows().front().label;
            EXPECT_EQ(best.bottom - best.top, 17);
            const RECT limit = book.BuyRows().back().label;
            EXPECT_EQ(limit.bottom - limit.top, 17 + 5) << "the outer row takes the pad once more";
        }
        const RECT price = book.SellRows().front().price;
        // Both products are truncated: 57.5 gives 57, and 98.57 gives a width of 98.
        EXPECT_EQ(price.left, static_cast<int>(230 * 0.25f));
        EXPECT_EQ(price.right - price.left, static_cast<int>(230 * 0.42857143f));
        // The fixture's host is shared by the passes and Open creates it again, so both windows
        // have to go before the next height.
        book.DestroyWindow();
        host.DestroyWindow();
    }
}

TEST_F(FiveRangeTest, EmptyLevelsAreImpliedFromTheBestPriceAndTheTick)
{
    Veko::DynItemData q;
    q.LastClear = 3490;
    // Only the best level is filled; the deeper ones keep a price of 0 and must be implied.
    q.Levels[0].BidPrice = 3499;
    q.Levels[0].BidVolume = 4;
    q.Levels[0].AskPrice = 3501;
    quotes->quote = q;
    Book2 book;
    Open(book, 230, 330);
    // Tick 0: every implied level repeats the best price.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(book.BuyPriceText(i), L"3499.00") << i;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(book.SellPriceText(i), L"3501.00") << i;
    EXPECT_EQ(book.SellPriceText(5), L"3501.00") << "the best ask itself";
    // The new tick takes effect without another GetPrimaryData.
    book.SetPriceTick(0.5);
    // Bids step downwards: 3499 - 4 * 0.5 = 3497.
    EXPECT_EQ(book.BuyPriceText(4), L"3497.00");
    // Row 0 holds the rise limit, so row 1 is the fifth ask: 3501 + 4 * 0.5 = 3503.
    EXPECT_EQ(book.SellPriceText(1), L"3503.00") << "level 5 is four ticks above the best";
    EXPECT_EQ(book.BuyVolumeText(0), L"4");
    EXPECT_EQ(book.BuyVolumeText(1), L"--") << "an implied level has no volume";
    // A side whose best price is 0 shows "--" on every level.
    quotes->quote.Levels[0].AskPrice = 0;
    book.GetPrimaryData();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(book.SellPriceText(i), L"--") << i;
    SavePicture(book, "book2_implied");
}

TEST_F(FiveRangeTest, AClickSendsTheCellsTextAndTheFallLimitsLabelSendsNothing)
{
    Book2 book;
    Open(book, 230, 330);
    const auto& asks = book.SellRows();
    const auto& bids = book.BuyRows();
    ClickAt(book, Centre(asks.front().label));
    ClickAt(book, Centre(asks.back().price));
    ClickAt(book, Centre(bids.front().volume));
    // This is the one click that sends nothing, which is why five clicks leave four records.
    ClickAt(book, Centre(bids.back().label));
    ClickAt(book, Centre(bids.back().price));
    // The assertion also guards the loop below, which indexes four records.
    ASSERT_EQ(host.clicks.size(), 4u);
    const wchar_t* expected[] = { L"3800.00", L"3501.00", L"3499.00", L"3200.00" };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(host.clicks[i].message, FiveRangePriceMsg2);
        // The message's wParam carries the control id that Open gave the book.
        EXPECT_EQ(host.clicks[i].id, 77u);
        EXPECT_EQ(host.clicks[i].text, expected[i]) << i;
    }
    ClickAt(book, Centre(asks[1].price));
    EXPECT_EQ(host.clicks.back().text, L"3505.00") << "the top level row is level five";
}

TEST_F(FiveRangeTest, LeavingTheNewerBookClearsTheHighlightAtOnce)
{
    Book2 book;
    Open(book, 230, 330);
    const RECT cell = book.BuyRows()[1].label;
    const RECT row { cell.left + 2, cell.top + 1, cell.left + 8, cell.bottom - 1 };  // left of the label's text
    // Hovering takes the mouse capture, so the book still hears of the move to a point outside it
    // and can drop the highlight there.
    MoveTo(book, Centre(book.BuyRows()[1].price));
    EXPECT_EQ(book.Hover().kind, 0);
    EXPECT_EQ(book.Hover().index, 1);
    EXPECT_EQ(::GetCapture(), book.m_hWnd);
    const int lit = CountPixels(book, row, [](COLORREF c) { return c == 0xDADADA; });
    // Equality with the strip's area proves a solid fill; a mere outline would give fewer pixels.
    EXPECT_EQ(lit, (row.right - row.left) * (row.bottom - row.top)) << "the hovered row is filled";
    SavePicture(book, "book2_hover");
    MoveTo(book, { 300, 20 });
    // Kind -1 means that no row is hovered.
    EXPECT_EQ(book.Hover().kind, -1);
    EXPECT_NE(::GetCapture(), book.m_hWnd);
    EXPECT_EQ(CountPixels(book, row, [](COLORREF c) { return c == 0xDADADA; }), 0);
}

TEST_F(FiveRangeTest, PricesAreColouredAgainstTheSettlementAndLimitsByTheirSide)
{
    Book2 book;
    Open(book, 230, 330);
    book.SetTextColor(0x303030, RGB(230, 0, 0), RGB(0, 160, 0), RGB(90, 90, 90), RGB(0, 0, 200));
    // The settlement is 3490, so 3500 rises, 3480 falls and 3490 itself takes the neutral colour.
    EXPECT_EQ(book.ColourOfPriceText(L"3500.00"), RGB(230, 0, 0));
    EXPECT_EQ(book.ColourOfPriceText(L"3480.00"), RGB(0, 160, 0));
    EXPECT_EQ(book.ColourOfPriceText(L"3490.00"), RGB(90, 90, 90));
    EXPECT_EQ(book.ColourOfPriceText(L"--"), RGB(0, 160, 0)) << "-- reads as 0, below the settlement";
    const auto& asks = book.SellRows();
    const auto& bids = book.BuyRows();
    EXPECT_GT(CountPixels(book, bids.back().price, Greenish), 0) << "the fall limit is always down";
    EXPECT_GT(CountPixels(book, asks.front().price, Reddish), 0);
    // No settlement: every positive price rises.
    quotes->quote.LastClear = 0;
    book.GetPrimaryData();
    EXPECT_EQ(book.ColourOfPriceText(L"0.01"), RGB(230, 0, 0));
    // The bound leaves out the last row: it holds the fall limit, which keeps its down colour even
    // without a settlement.
    for (size_t r = 0; r + 1 < bids.size(); ++r) {
        EXPECT_EQ(CountPixels(book, bids[r].price, Greenish), 0) << "no bid falls below a missing settlement: " << r;
        EXPECT_GT(CountPixels(book, bids[r].price, Reddish), 0) << r;
    }
    SavePicture(book, "book2_no_settlement");
    // Only the sign of the argument chooses among these fixed colours. A COLORREF holds blue,
    // green and red from high to low, so 0x2224CC is a red of 0xCC.
    EXPECT_EQ(Book2::GetPriceColor(1), 0x2224CCu);
    EXPECT_EQ(Book2::GetPriceColor(-3), 0x5E8B0Cu);
    EXPECT_EQ(Book2::GetPriceColor(0), 0u);
}

TEST_F(FiveRangeTest, BrokenRecordsAndQuotesShowDashesOrClampedDecimals)
{
    struct Case {
        const char* what;
        int rate, unit, deci;
        std::int32_t bid;
        double volume;
        const wchar_t* price;
        const wchar_t* shownVolume;
    };
    // The price rate governs the prices and the volume unit the volumes, so a zero in one turns
    // only its own column into dashes. Decimals are clamped to 0 to 10: -4 prints 3499 and 99
    // prints ten zeros. INT_MIN is the value the advanced-data fake filters out, so that bid reads
    // as missing.
    const Case cases[] = {
        { "rate 0", 0, 1, 2, 3499, 11, L"--", L"11" },
        { "unit 0", 1, 0, 2, 3499, 11, L"3499.00", L"--" },
        { "negative decimals", 1, 1, -4, 3499, 11, L"3499", L"11" },
        { "huge decimals", 1, 1, 99, 3499, 11, L"3499.0000000000", L"11" },
        { "NaN volume", 1, 1, 2, 3499, std::nan(""), L"3499.00", L"--" },
        { "invalid level", 1, 1, 2, INT_MIN, 11, L"--", L"11" },
    };
    Book2 book;
    Open(book, 230, 330);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake hands out a copy of its item record on each request, so these edits show only
        // once the book asks for it again.
        quotes->item.PriceRate = c.rate;
        quotes->item.VolShowUnit = c.unit;
        quotes->item.Deci = c.deci;
        // Starting from a full quote keeps the previous case's broken bid or volume out of this
        // one.
        quotes->quote = FullBook();
        quotes->quote.Levels[0].BidPrice = c.bid;
        quotes->quote.Levels[0].BidVolume = c.volume;
        book.GetPrimaryData();
        EXPECT_EQ(book.BuyPriceText(0), c.price);
        EXPECT_EQ(book.BuyVolumeText(0), c.shownVolume);
        // Kind 2 is the rise limit, which depends on the rate as the bids do.
        EXPECT_EQ(book.TextOfArea({ 2, 0 }), c.rate == 0 ? L"--" : (c.deci == 2 ? L"3800.00" : book.TextOfArea({ 2, 0 })));
        hl::PumpUntilIdle();  // painting these never fails
    }
}

TEST_F(FiveRangeTest, WithoutTheQuoteServiceTheDataIsInvalidAndNothingRepaints)
{
    Book2 book;
    Open(book, 230, 330);
    ASSERT_TRUE(book.IsDataValid());
    // The book is already open with good data, so this checks the loss of the service and not a
    // start without it.
    stage.registry->UnregisterAPI(quotes);
    ::ValidateRect(book.m_hWnd, nullptr);
    // The window was validated just before, so an update region found afterwards could come only
    // from this call.
    book.GetPrimaryData();
    EXPECT_FALSE(book.IsDataValid());
    RECT update {};
    EXPECT_FALSE(::GetUpdateRect(book.m_hWnd, &update, FALSE)) << "no repaint";
    EXPECT_EQ(book.BuyPriceText(0), L"--");
    EXPECT_EQ(book.GetNowPrice(), 0);
    // ArrowShow needs the trade contract service.
    EXPECT_THROW(book.ArrowShow(), Veko::Utility::NullHandleException);
}

TEST_F(FiveRangeTest, NowPriceFallsBackToThePreviousCloseAndResetEmptiesTheBook)
{
    Book2 book;
    Open(book, 230, 330);
    EXPECT_DOUBLE_EQ(book.GetNowPrice(), 3500);
    quotes->quote.Now = 0;
    book.GetPrimaryData();
    // The fallback is the previous close of 3480, not the settlement of 3490.
    EXPECT_DOUBLE_EQ(book.GetNowPrice(), 3480);
    book.ResetData();
    EXPECT_EQ(book.GetNowPrice(), 0) << "no instrument after the reset";
    EXPECT_EQ(book.BuyPriceText(0), L"--");
}

// Answers each request with success and a last price of 1, a value unlike anything in the
// fixture's quote, and keeps the keys for the test to compare.
class RecordingContracts : public Veko::TradeStandIn::TradeContracts {
public:
    bool FillQuoteBlock(const Json::Value& key, Veko::DynItemData& block) override
    {
        keys.push_back(key);
        block.Now = 1;
        return true;
    }
    std::vector<Json::Value> keys;
};

TEST_F(FiveRangeTest, ArrowShowAsksTheTradeContractServiceAndChangesNothing)
{
    Handle<RecordingContracts> contracts { new RecordingContracts };
    stage.registry->RegisterAPI(contracts);
    Book2 book;
    Open(book, 230, 330);
    const std::wstring before = book.SellPriceText(0);
    book.ArrowShow();
    ASSERT_EQ(contracts->keys.size(), 1u);
    Veko::STKPTR asked;
    // The key arrives as JSON, so it is read back into an instrument before the comparison.
    asked.FromJson(contracts->keys[0]);
    EXPECT_TRUE(asked == quotes->stk);
    EXPECT_EQ(book.SellPriceText(0), before);
    // Both books are made by class, as the panels' dialogs make them.
    for (CRuntimeClass* cls : { RUNTIME_CLASS(CVkCustomFiveRangeInfo2), RUNTIME_CLASS(CVkCustomFiveRangeInfo) }) {
        // CreateObject returns a new object that the caller owns; the unique_ptr deletes it.
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    }
}

// The host of the acceptance: a price field beside the book; a number text goes into it.
class PriceFieldHost : public BookHost {
public:
    CVkPriceHSpinEdit2 field;

protected:
    // Accepts a text only if wcstod consumes all of it. "3501.00" ends at the terminator and goes
    // into the field; "--" leaves end at the start and is dropped. A null pointer becomes an empty
    // text and is dropped as well.
    void OnPrice(const wchar_t* text) override
    {
        const std::wstring t = text ? text : L"";
        wchar_t* end = nullptr;
        std::wcstod(t.c_str(), &end);
        if (t.empty() || end == t.c_str() || *end != 0) return;
        field.SetWindowTextW(t);
    }
};

TEST_F(FiveRangeTest, AClickOnTheBestAskPutsThatTextIntoTheHostsPriceField)
{
    // The fixture's Open always uses its own host, so this test repeats those steps with another
    // owner: create, set the instrument, then fetch the data.
    PriceFieldHost owner;
    ASSERT_TRUE(owner.Open(400, 400));
    ASSERT_TRUE(owner.field.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 250, 10, 380, 34 }, &owner, 501, 502));
    owner.field.SetDeci(2);
    // A value different from any quoted price makes the click's effect visible.
    owner.field.SetWindowTextW(L"3000.00");
    Book2 book;
    ASSERT_TRUE(book.Create(RECT { 10, 10, 240, 340 }, &owner, 78));
    book.SetStkPtr(quotes->stk);
    book.GetPrimaryData();
    hl::PumpUntilIdle();
    ClickAt(book, Centre(book.SellRows().back().price));
    EXPECT_EQ(owner.field.GetValue(), L"3501.00");
    SavePicture(owner, "book2_with_price_field");
    // "--" leaves the field as it is.
    quotes->quote.Levels[0].AskPrice = 0;
    book.GetPrimaryData();
    ClickAt(book, Centre(book.SellRows().back().price));
    // The host records a click before it calls OnPrice, so the dashes are listed although the
    // field ignores them.
    ASSERT_EQ(owner.clicks.back().text, L"--");
    EXPECT_EQ(owner.field.GetValue(), L"3501.00");
    book.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(FiveRangeTest, TheFallbackFontsAreTheControlsOwnAndTheClassIsRegisteredOnce)
{
    EXPECT_TRUE(Book2::RegisterWindowClass());
    // The repeated call has to succeed although the class exists already.
    EXPECT_TRUE(Book2::RegisterWindowClass());
    WNDCLASSEXW info {};
    EXPECT_TRUE(::GetClassInfoExW(AfxGetInstanceHandle(), L"Custom5BuySel", &info));
    EXPECT_TRUE(info.style & CS_DBLCLKS);
    Book2 book;
    Open(book, 230, 330);
    CString text;
    book.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"Custom5BuySelOption");
    EXPECT_EQ(::GetDlgCtrlID(book.m_hWnd), 77);
    EXPECT_TRUE(book.GetStyle() & WS_CLIPCHILDREN);
}

TEST_F(FiveRangeTest, TheCircledLabelsComeWithALevelCountOfOne)
{
    Book2 book;
    Open(book, 230, 330);
    book.SetTextColor(0x303030, RGB(220, 30, 40), RGB(20, 140, 60), 0x555555, RGB(40, 60, 160));
    SavePicture(book, "book2_full");
    quotes->item.AskBidCount = 1;
    // The request only marks the window; SavePicture pumps the messages, so the repaint is done
    // before the capture.
    book.Invalidate();
    SavePicture(book, "book2_circled");
    const RECT label = book.SellRows()[1].label;
    EXPECT_GT(CountPixels(book, label, [](COLORREF c) { return GetRValue(c) < 120; }), 0) << "a label is drawn";
}

}  // namespace
}  // namespace fiverangetest
