// The older twin: twelve fixed rows, the last price and change on top, the limits beside their
// arrows, 5149 on a click, and a highlight that stays after the mouse leaves.
#include "five_range_fixture.h"

#include <utility>

#include "platform/codec.h"
#include "platform/gdiplus.h"

namespace fiverangetest {
namespace {

using Book1 = CVkCustomFiveRangeInfo;

// The tests open a 230 by 330 book in the fixture's host and read its rows, texts and pixels back,
// or move the mouse over it and look at the clicks the host recorded. Prices come from the quote
// fake, so a changed quote shows up only after the book has copied it again. Sell rows run from
// the last price down to the best ask, and buy rows from the best bid down to the row with both
// limits.
TEST_F(FiveRangeTest, TheOlderBookHasTwelveRowsOfATwelfthAndItsLimitRowSplitsInTwo)
{
    Book1 book;
    Open(book, 230, 330);
    ASSERT_EQ(book.SellRows().size(), 6u);
    ASSERT_EQ(book.BuyRows().size(), 6u);
    EXPECT_EQ(book.SellRows()[0].label.top, 0);
    // Rows take whole pixels: 330 / 12 is 27, so the last one ends at 324 and six pixels stay
    // over.
    EXPECT_EQ(book.BuyRows()[5].label.bottom, 12 * (330 / 12));
    // The cast truncates: 5 at 96 DPI, 7 (from 7.5) at 144.
    const int margin = static_cast<int>(5 * TestDpi / 96.0);
    const RECT limitVolume = book.BuyRows()[5].volume;
    // 230 * 0.60714287 is about 139.6, cut to 139.
    EXPECT_EQ(limitVolume.left, static_cast<int>(230 * 0.60714287f));
    EXPECT_EQ(limitVolume.right, 230 - margin);
    EXPECT_EQ(book.SellPriceText(0), L"3500.00") << "the top row shows the last price";
    // The change is measured from the settlement: 10 / 3490 is 0.29%, while the previous close of
    // 3480 would give 0.57%.
    EXPECT_EQ(book.ChangeText(), L"0.29%");
    // The arrows the build drew into the installation's skin folder, through the theme.
    const std::pair<const wchar_t*, const wchar_t*> arrows[] = { { L"交易五档盘口向上箭头", L"五档向上箭头.bmp" },
                                                                 { L"交易五档盘口向下箭头", L"五档向下箭头.bmp" } };
    for (const auto& [entry, file] : arrows) {
        const std::wstring path = platform::Utf8ToWide(STAGE_BIN_DIR) + L"/Skins/Default/交易/" + file;
        stage.theme->skins[L"交易"][entry] = path;
        stage.theme->bitmaps[path].reset(Gdiplus::Bitmap::FromFile(path.c_str()));
        ASSERT_TRUE(stage.theme->bitmaps[path]) << "drawn at build time";
    }
    book.Invalidate();
    const RECT limits = book.BuyRows()[5].label;
    EXPECT_GT(CountPixels(book, { margin, limits.top, margin + 9, limits.bottom }, Reddish), 0) << "the up arrow";
    // The fall limit's arrow starts in the right half of the row, 115 being half of 230.
    const int downLeft = 115 + margin;
    EXPECT_GT(CountPixels(book, { downLeft, limits.top, downLeft + 9, limits.bottom }, Greenish), 0);
    SavePicture(book, "book1_full");
}

TEST_F(FiveRangeTest, TheOlderBookSends5149AndKeepsItsHighlightAfterTheMouseLeaves)
{
    Book1 book;
    Open(book, 230, 330);
    ClickAt(book, Centre(book.SellRows()[0].label));
    ClickAt(book, Centre(book.SellRows()[5].volume));
    // On the limit row the price cell sends the rise limit and the volume cell the fall limit.
    ClickAt(book, Centre(book.BuyRows()[5].price));
    ClickAt(book, Centre(book.BuyRows()[5].volume));
    ASSERT_EQ(host.clicks.size(), 4u);
    const wchar_t* expected[] = { L"3500.00", L"3501.00", L"3800.00", L"3200.00" };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(host.clicks[i].message, FiveRangePriceMsg);
        EXPECT_EQ(host.clicks[i].text, expected[i]) << i;
    }
    MoveTo(book, Centre(book.BuyRows()[2].price));
    EXPECT_NE(::GetCapture(), book.m_hWnd) << "no capture in the older book";
    // x = 300 lies outside the 230 wide book but still over the 400 wide host.
    MoveTo(book, { 300, 20 });
    EXPECT_EQ(book.Hover().kind, 0);
    EXPECT_EQ(book.Hover().index, 2);
    const RECT cell = book.BuyRows()[2].label;
    EXPECT_GT(CountPixels(book, { cell.left + 2, cell.top + 1, cell.left + 6, cell.bottom - 1 },
                          [](COLORREF c) { return c == 0xDADADA; }),
              0);
    SavePicture(book, "book1_hover_kept");
}

TEST_F(FiveRangeTest, TheOlderBookTakesOnlyTheShownInstrumentsUpdatesAndShowsNoImpliedLevels)
{
    Book1 book;
    Open(book, 230, 330);
    quotes->quote.Levels[1].BidPrice = 0;
    // Opening the book has already copied quotes, so the test compares against this count and not
    // against zero.
    const int before = quotes->copies;
    Veko::STKPTR other(1, L"ag2706");
    EXPECT_EQ(book.TransDynData(reinterpret_cast<WPARAM>(&other), 0), 0);
    EXPECT_EQ(book.TransDynData(0, 0), 0);
    EXPECT_EQ(quotes->copies, before) << "another instrument and no key copy nothing";
    Veko::STKPTR same(1, L"RB2705");
    book.TransDynData(reinterpret_cast<WPARAM>(&same), 0);
    EXPECT_EQ(quotes->copies, before + 1) << "codes match without regard to case";
    // Kind 0 is the buy side, so this is the second bid, whose price was set to 0 above.
    EXPECT_EQ(book.TextOfArea({ 0, 1 }), L"--");
    const HBITMAP bitmap = book.CreateMyBitmap(::GetDC(book.m_hWnd), 7, 5);
    BITMAP info {};
    ASSERT_TRUE(::GetObjectW(bitmap, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 7);
    ::DeleteObject(bitmap);
}

}  // namespace
}  // namespace fiverangetest
