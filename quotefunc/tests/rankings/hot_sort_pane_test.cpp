// The panes of the hot rankings: rows that fit, mode 2's reversed rows, the texts of prices
// and values, the selected-row styles and the price under the mouse, on the headless screen
// with the process's quote data.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>

#include "platform/codec.h"
#include "rankings/HotSortPane.h"
#include "rankings/RankingValues.h"
#include "shell/QuoteTheme.h"
#include "support/RankingStage.h"

namespace hotsortpanetest {

using rankingstage::Quote;
using zrfunc::HotRankEntry;
namespace hl = platform::headless;

// Fills one pane at a time with made-up entries and reads back what its list shows: texts, row
// counts, colours and pixels. The fixture sets a plain theme and a market; a test then builds
// entries, makes a pane with MakePane, hands the entries over with Fill and often moves the pane
// to see the rows laid out anew from the entries the list kept. The theme, the selected-row style
// and the click-to-trade switch are globals that reach the pane from outside. Tests that look at
// painting or the mouse pump messages before they check.
constexpr COLORREF Background = RGB(16, 20, 24);
// Ground, frame and fill differ from each other, so one pixel tells which of them was painted.
constexpr COLORREF Frame = RGB(250, 200, 0);
constexpr COLORREF SelectedFill = RGB(40, 60, 120);

// Theme values of the stage: plain colours and a 12-pixel font in each role.
void UsePlainTheme(int dpi)
{
    // The theme is one global object, so it is reset before the stage's values go in.
    zrfunc::ResetThemeValuesForTesting();
    zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
    theme.background = Background;
    theme.selectedRowFrame = Frame;
    theme.selectedRowBackground = SelectedFill;
    theme.nameText = RGB(200, 200, 200);
    theme.ownStockName = RGB(255, 255, 0);
    theme.priceRise = RGB(255, 0, 0);
    theme.priceFall = RGB(0, 255, 0);
    theme.priceFlat = RGB(0, 0, 255);
    theme.headerBackground = RGB(50, 50, 50);
    theme.headerText = RGB(230, 230, 230);
    LOGFONTW font {};
    // A negative height asks for the character height instead of the cell height: -12 at 96 DPI,
    // -18 at 144.
    font.lfHeight = -12 * dpi / 96;
    // The structure starts zeroed and one place is left free, so the name stays terminated.
    std::wcsncpy(font.lfFaceName, L"宋体", LF_FACESIZE - 1);
    theme.commonFont = ::CreateFontIndirectW(&font);
    theme.mediumFont = ::CreateFontIndirectW(&font);
    theme.numberFont = ::CreateFontIndirectW(&font);
    // Set only after the other three fonts are created, so the fourth alone is underlined.
    font.lfUnderline = TRUE;
    theme.underlinedNumberFont = ::CreateFontIndirectW(&font);
}

class HotSortPaneTest : public rankingstage::RankingStage {
protected:
    HotSortPaneTest()
    {
        UsePlainTheme(96);
        AddMarket(2000, 1);
    }
    ~HotSortPaneTest() override
    {
        // The pane goes while its parent window and the theme it draws with are still there; only
        // then are the theme values reset.
        pane.reset();
        zrfunc::ResetThemeValuesForTesting();
    }

    // A pane with a title band whose list fits `rows` rows of 24 pixels.
    zrfunc::HotSortPane& MakePane(int rows, int mode = 1, int width = 300)
    {
        // The assignment destroys the pane of an earlier call, so a reference returned by that
        // call must not be used any more.
        pane = std::make_unique<zrfunc::HotSortPane>();
        EXPECT_TRUE(pane->Create(desktop.get(), 100, true));
        pane->mode = mode;
        // 25 pixels of title band plus the rows: 7 rows make a height of 193. The mode is already
        // set when the first layout runs.
        pane->Move(CRect(10, 10, 10 + width, 10 + 25 + rows * 24), 0);
        hl::PumpUntilIdle();
        return *pane;
    }
    // Entries e0, e1, ... with liquidity (category 7) falling from 100, best first.
    std::vector<HotRankEntry> Ranked(int count, const wchar_t* prefix = L"e")
    {
        std::vector<HotRankEntry> entries;
        for (int i = 0; i < count; ++i) {
            // Price and liquidity both follow from the index, so a text names its entry: e3 has
            // price 1003 and liquidity 97.
            Veko::DynItemData quote = Quote(1000 + i);
            quote.Liquidity = 100 - i;
            const std::wstring code = prefix + std::to_wstring(i);
            // The code is also the name, which lets a test compare the name column with VKCode.
            entries.push_back(EntryOf(AddItem(2000, code, code, quote)));
        }
        return entries;
    }
    // Reads the fixture's current pane, so after another MakePane it reports the new one.
    std::vector<std::wstring> Column(int column) const
    {
        std::vector<std::wstring> texts;
        for (int row = 0; row < pane->list.GetItemCount(); ++row)
            texts.push_back(pane->list.GetItemText(row, column).GetString());
        return texts;
    }

    std::unique_ptr<zrfunc::HotSortPane> pane;
};

TEST_F(HotSortPaneTest, APaneShowsTheRowsThatFitOfTheEntriesWithAValue)
{
    std::vector<HotRankEntry> ranked = Ranked(50);
    // Entries without a value, and main-contract names, take no row.
    for (int i = 0; i < 10; ++i) {
        Veko::DynItemData quote = Quote(5);
        quote.Liquidity = std::numeric_limits<double>::quiet_NaN();
        // Inserting at 0, 2, 4 ... 18 alternates the two kinds: n0, e0, n1, e1 and so on. A pane
        // that took the first seven entries without looking at their values would show n0 to n3
        // among them.
        ranked.insert(ranked.begin() + 2 * i, EntryOf(AddItem(2000, L"n" + std::to_wstring(i), L"n", quote)));
    }
    Veko::DynItemData main = Quote(7);
    main.Liquidity = 1000;
    // Index 1 is right after n0 and before e0, so this entry would take the top row if it were not
    // left out.
    ranked.insert(ranked.begin() + 1, EntryOf(AddItem(2000, L"rb888", L"螺纹主力", main)));

    zrfunc::HotSortPane& shown = MakePane(7);
    ASSERT_EQ(shown.RowsThatFit(), 7);
    shown.Fill(ranked, 7);
    EXPECT_EQ(Column(0), (std::vector<std::wstring> { L"e0", L"e1", L"e2", L"e3", L"e4", L"e5", L"e6" }));
    EXPECT_EQ(Column(1)[3], L"1003");
    EXPECT_EQ(Column(2)[3], L"97.00");
    for (int row = 0; row < 7; ++row) {
        ASSERT_NE(shown.list.EntryOfRow(row), nullptr);
        // Row and entry numbers differ here: the first entry is n0, which has no row, yet row 0
        // must lead to e0.
        EXPECT_EQ(shown.list.EntryOfRow(row)->Stock.VKCode, Column(0)[static_cast<std::size_t>(row)]);
    }
    // 61 entries went in: 50 with a value, 10 without and the main contract. The ten without a
    // value are kept and merely get no row; the main contract is not kept.
    EXPECT_EQ(shown.list.shownEntries.size(), 60u);

    // Lower: rows go from the end; taller again: the next entries with a value come back.
    shown.Move(CRect(10, 10, 310, 10 + 25 + 3 * 24), 0);
    EXPECT_EQ(Column(0), (std::vector<std::wstring> { L"e0", L"e1", L"e2" }));
    // Fill is not called again, so e3 and e4 can only come from the entries the list kept.
    shown.Move(CRect(10, 10, 310, 10 + 25 + 5 * 24), 0);
    EXPECT_EQ(Column(0), (std::vector<std::wstring> { L"e0", L"e1", L"e2", L"e3", L"e4" }));

    // Too low for one row: still one.
    shown.Move(CRect(10, 10, 310, 10 + 25 + 10), 0);
    shown.Fill(ranked, 7);
    EXPECT_EQ(Column(0), std::vector<std::wstring> { L"e0" });
}

TEST_F(HotSortPaneTest, ModeTwoShowsTheBestRowAtTheBottom)
{
    // The entries are handed over best first, as in mode 1. Mode 2 takes the same top seven, e0 to
    // e6, and turns their order round; it does not take the last seven.
    const std::vector<HotRankEntry> ranked = Ranked(10);
    zrfunc::HotSortPane& shown = MakePane(7, 2);
    shown.Fill(ranked, 7);
    EXPECT_EQ(Column(0), (std::vector<std::wstring> { L"e6", L"e5", L"e4", L"e3", L"e2", L"e1", L"e0" }));
    // Two rows more: each entry once, the best still at the bottom.
    shown.Move(CRect(10, 10, 310, 10 + 25 + 9 * 24), 0);
    EXPECT_EQ(Column(0),
              (std::vector<std::wstring> { L"e8", L"e7", L"e6", L"e5", L"e4", L"e3", L"e2", L"e1", L"e0" }));
    // Growing by two rows puts e8 and e7 on top and moves e6 from row 0 to row 2, so the link from
    // row to entry has to follow the new layout.
    for (int row = 0; row < 9; ++row) EXPECT_EQ(shown.list.EntryOfRow(row)->Stock.VKCode, Column(0)[row]);
}

TEST_F(HotSortPaneTest, PricesKeepTheirDecimalsInAFillAndInARelayout)
{
    Veko::DynItemData half = Quote(34565);
    half.Liquidity = 1;
    Veko::DynItemData first = Quote(40000);
    first.Liquidity = 2;
    // Each item gets rate 10 and one decimal, so the stored 34565 stands for 3456.5.
    const std::vector<HotRankEntry> ranked { EntryOf(AddItem(2000, L"a", L"a", first, 10, 1)),
                                             EntryOf(AddItem(2000, L"b", L"b", half, 10, 1)) };
    // With one row, b is not shown by the fill. Its price text is first made when the pane grows,
    // and must have the same decimals as one made by Fill.
    zrfunc::HotSortPane& shown = MakePane(1);
    shown.Fill(ranked, 7);
    EXPECT_EQ(Column(1), std::vector<std::wstring> { L"4000.0" });
    shown.Move(CRect(10, 10, 310, 10 + 25 + 2 * 24), 0);
    EXPECT_EQ(Column(1), (std::vector<std::wstring> { L"4000.0", L"3456.5" }));
    // The new pane has room for both rows, so here b's text comes from the fill itself. The
    // reference above is no longer valid from here on.
    MakePane(2).Fill(ranked, 7);
    EXPECT_EQ(Column(1), (std::vector<std::wstring> { L"4000.0", L"3456.5" }));

    struct Case {
        std::int32_t now, rate;
        int deci;
        const wchar_t* text;
    };
    // The stored integer is divided by the rate and shown with the given decimals: 123456 / 100 is
    // 1234.56. A rate of 0 leaves the number undivided, 5 giving 5.00, and negative decimals count
    // as none, 12.34 giving 12.
    for (const Case& c : { Case { 34565, 10, 1, L"3456.5" }, { 123456, 100, 2, L"1234.56" }, { 5, 0, 2, L"5.00" },
                           { 1234, 100, -1, L"12" }, { -2500, 1000, 3, L"-2.500" } })
        EXPECT_EQ(zrfunc::FormatRankingPrice(c.now, c.rate, c.deci), c.text) << c.now << "/" << c.rate;
}

TEST_F(HotSortPaneTest, TurnoverShowsInHundredMillionsAndTenThousands)
{
    struct Case {
        double value;
        int category;
        const wchar_t* text;
    };
    // Both limits are exclusive: exactly 1e8 still shows as 10000.00万, and exactly 10000 shows
    // without a unit. Category 7 gets no unit, however large the value.
    for (const Case& c : { Case { 1.5e8, 9, L"1.50亿" }, { 25000, 9, L"2.50万" }, { 9000, 9, L"9000.00" },
                           { 1e8, 9, L"10000.00万" }, { 10000, 9, L"10000.00" }, { 1.5e8, 7, L"150000000.00" } })
        EXPECT_EQ(zrfunc::FormatRankingValue(c.value, c.category, 2), c.text) << c.value;

    Veko::DynItemData quote = Quote(10);
    quote.Turnover = 1.5e8;
    zrfunc::HotSortPane& shown = MakePane(3);
    // Category 9 makes the pane take its value from the quote's Turnover, and the text must be the
    // one the formatter gives.
    shown.Fill({ EntryOf(AddItem(2000, L"t", L"t", quote)) }, 9);
    EXPECT_EQ(Column(2), std::vector<std::wstring> { L"1.50亿" });
}

// The pixel at (x, y) of the pane's list.
COLORREF ListPixel(const zrfunc::HotSortPane& pane, int x, int y)
{
    // Takes a new capture at each call, so painting must be finished before. Coordinates count
    // from the list's own corner, without the title band.
    const platform::PixelBuffer picture = hl::CaptureWindow(pane.list.GetSafeHwnd());
    const std::uint32_t argb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
    // The capture holds red in bits 16 to 23, whereas a COLORREF holds it in the lowest byte, so
    // the channels are taken apart and put together again.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

TEST_F(HotSortPaneTest, TheSelectedRowTakesItsStyleOnlyInTheSelectionOwner)
{
    zrfunc::HotSortPane& shown = MakePane(3);
    shown.Fill(Ranked(3), 7);
    shown.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    struct Case {
        int style;
        bool owner;
        COLORREF top, middle, bottom;
    };
    // Style 0 draws only a line at the bottom, 1 fills the row, 2 draws a frame and 3 does both.
    // The last case is style 3 again in a list that does not own the selection, and nothing of it
    // may show although the row is still selected.
    for (const Case& c : { Case { 0, true, Background, Background, Frame }, { 1, true, SelectedFill, SelectedFill, SelectedFill },
                           { 2, true, Frame, Background, Frame }, { 3, true, Frame, SelectedFill, Frame },
                           { 3, false, Background, Background, Background } }) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.owner ? "" : ", another pane's selection"));
        zrfunc::SelectedRowMode = c.style;
        shown.list.selectionOwner = c.owner;
        // Style and owner are plain variables whose change repaints nothing, so the list is
        // invalidated by hand.
        shown.list.Invalidate(FALSE);
        hl::PumpUntilIdle();
        // Rows are 24 pixels high: 0, 12 and 23 are the top, middle and bottom of row 0, and 47 is
        // the last line of row 1.
        EXPECT_EQ(ListPixel(shown, 2, 0), c.top);
        EXPECT_EQ(ListPixel(shown, 2, 12), c.middle);
        EXPECT_EQ(ListPixel(shown, 2, 23), c.bottom);
        EXPECT_EQ(ListPixel(shown, 2, 24 + 23), Background) << "the next row";
    }
}

TEST_F(HotSortPaneTest, ThePriceUnderTheMouseIsUnderlinedWhileClickToTradeIsOn)
{
    zrfunc::HotSortPane& shown = MakePane(3);
    shown.Fill(Ranked(3), 7);
    CRect cell;
    shown.list.GetSubItemRect(1, 1, LVIR_LABEL, cell);
    // The price is drawn at the right of its cell; list at (10, 35) on the screen.
    const CPoint price(10 + cell.right - 4, 35 + (cell.top + cell.bottom) / 2);
    // Same cell and same row, but beside the digits: only the text itself counts as the price, not
    // the whole cell.
    const CPoint leftOfPrice(10 + cell.left + 2, price.y);
    // The rounds share one list and run in order. The last returns to the point that was hot in
    // the first, now with the switch off, so a state left over would be noticed.
    for (const auto& [point, enabled, hot] : { std::tuple { price, true, true }, { leftOfPrice, true, false },
                                               { price, false, false } }) {
        zrfunc::EnablePointOrder = enabled;
        hl::MouseMove(point.x, point.y);
        hl::PumpUntilIdle();
        shown.list.UpdateWindow();
        hl::PumpUntilIdle();
        EXPECT_EQ(shown.list.IsPriceHot(1), hot) << point.x << (enabled ? "" : ", off");
        // The mouse stays on row 1 throughout, so row 0 must not be hot in any round.
        EXPECT_FALSE(shown.list.IsPriceHot(0));
    }
    // Still armed after the last round, in which the switch was off.
    EXPECT_TRUE(shown.list.trackingArmed);
    // The pane spans x 10 to 310 and y 10 to 107, so this point is well outside it.
    hl::MouseMove(500, 400);
    hl::PumpUntilIdle();
    EXPECT_FALSE(shown.list.trackingArmed) << "the leave ends the tracking";
}

}  // namespace hotsortpanetest

namespace hotsortpanetest {

// For 170 the sum is 168, which both 24 and 28 divide evenly, so 28 wins; for 100 it is 98, where
// 24 leaves 2 and each other height more.
TEST_F(HotSortPaneTest, ACompactListFitsItsRowHeightToThePane)
{
    struct Case {
        int listHeight, rowHeight;
    };
    // (height - 2) divided by 22 ... 29 leaves the least remainder; the greater on a tie.
    for (const Case& c : { Case { 170, 28 }, { 100, 24 }, { 50, 24 }, { 31, 29 } }) {
        // MakePane does not serve here: the pane has no title band, and compact must be set before
        // the move that picks the row height.
        pane = std::make_unique<zrfunc::HotSortPane>();
        ASSERT_TRUE(pane->Create(desktop.get(), 100, false));
        pane->list.compact = true;
        pane->Move(CRect(0, 0, 200, c.listHeight), 0);
        EXPECT_EQ(pane->list.m_style.m_nRowHeight, c.rowHeight) << c.listHeight;
        // One pixel more than the list's height is shared out: 171 / 28 gives 6 rows, 32 / 29
        // gives 1.
        EXPECT_EQ(pane->RowsThatFit(), (c.listHeight + 1) / c.rowHeight) << c.listHeight;
    }
    zrfunc::HotSortPane second;
    ASSERT_TRUE(second.Create(desktop.get(), 101, false));
    second.list.compact = true;
    second.index = 1;
    // By its own height of 100 this pane would choose 24. It takes 29 from the pane left by the
    // last round. Being a local, it is destroyed before the fixture's pane it points to.
    second.firstPane = pane.get();
    second.Move(CRect(0, 40, 200, 140), 0);
    EXPECT_EQ(second.list.m_style.m_nRowHeight, 29) << "the first pane's";
}

TEST_F(HotSortPaneTest, NamesTakeTheOwnStockColourAndPricesTheirChangeColour)
{
    const auto up = AddItem(2000, L"up", L"up", Quote(110));
    const auto flat = AddItem(2000, L"flat", L"flat", Quote(100));
    Veko::DynItemData fallen = Quote(100);
    // Quote gives an unchanged price, as the flat row shows, so a fall or a rise is made by
    // altering Now afterwards.
    fallen.Now = 90;
    const auto down = AddItem(2000, L"down", L"down", fallen);
    Veko::DynItemData risen = Quote(100);
    risen.Now = 110;
    quotes.service->LockQuote(up);
    *quotes.service->LockQuote(up) = risen;
    // Two locks were taken on this quote, so two unlocks follow.
    quotes.service->UnlockQuote(up);
    quotes.service->UnlockQuote(up);
    std::vector<HotRankEntry> ranked { EntryOf(up), EntryOf(flat), EntryOf(down) };
    // The pane is filled by category 7, where an entry without a value gets no row; 1 gives each
    // of the three a value.
    for (HotRankEntry& entry : ranked) entry.Quote.Liquidity = 1;
    // Membership in this block is what gives a name the own-stock colour, so only the fallen row
    // gets it.
    quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ down });
    zrfunc::HotSortPane& shown = MakePane(3);
    shown.Fill(ranked, 7);
    ASSERT_EQ(shown.list.GetItemCount(), 3);
    const zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
    // First the colour of the name column, then the one shared by the price and value columns.
    const COLORREF expected[3][2] = { { theme.nameText, theme.priceRise },
                                      { theme.nameText, theme.priceFlat },
                                      { theme.ownStockName, theme.priceFall } };
    for (UINT row = 0; row < 3; ++row)
        for (UINT column = 0; column < 3; ++column)
            EXPECT_EQ(shown.list.GetItemColor(row, column, L""), expected[row][column == 0 ? 0 : 1]) << row << "," << column;
    // A row whose item data points past the shown entries.
    shown.list.SetItemData(2, 7);
    EXPECT_EQ(shown.list.GetItemColor(2, 0, L""), theme.nameText);
    EXPECT_EQ(shown.list.GetItemColor(2, 1, L""), COLORREF(0x00FFFF));
}

}  // namespace hotsortpanetest
