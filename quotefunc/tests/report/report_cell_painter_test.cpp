// The report's cell painter over the real quote data: colours by column, flash marks, limit
// highlights, the sort arrow, the main-contract marks, "***", the price underline, pictures at
// 96 and 144 dpi, and a quote push that repaints only the cells that changed.
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "golden_sample.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/DCReportStage.h"
#include "tables/MarketTable.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace reportcellpaintertest {

using zrfunc::CDCReport;
using zrfunc::QuoteTheme;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Set before the stage makes its windows; the scale measured before is forgotten.
struct ScreenAt {
    // The dpi has to be set first and the cached reader dropped second, since a scale measured
    // from the old dpi would otherwise still be handed out to windows made at the new one.
    explicit ScreenAt(int dpi)
    {
        hl::SetScreenDpi(dpi);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
};

// One instrument of the test block. Prices are whole numbers on the scale AddInstrument sets
// (PriceRate 100, two decimals), and the reference price of each row is 1000, so 1050 is a rise,
// 950 a fall and 1000 level.
struct PaintRowCase {
    const wchar_t* code;
    const wchar_t* name;
    int mark;
    std::int32_t now;
    std::int32_t rise;
    std::int32_t fall;
    double volume;
    double turnover;
};

// Rise, fall and level prices, "主" and "次", limit-up and limit-down, a row without a last
// price whose limits are both 0, and a long name with a turnover too wide for its column.
const PaintRowCase PaintRows[] = {
    { L"A01", L"甲醇主力", 1, 1050, 1100, 900, 12345, 1e5 },
    { L"A02", L"乙二醇", 2, 950, 1100, 900, 2345, 1e5 },
    { L"A03", L"丙烯", 0, 1000, 1100, 900, 345, 1e5 },
    { L"A04", L"丁二烯", 0, 1100, 1100, 900, 45, 1e5 },
    { L"A05", L"戊烷", 0, 900, 1100, 900, 5, 1e5 },
    { L"A06", L"己烷", 0, 0, 0, 0, 0, 0 },
    { L"A07", L"庚烷合成橡胶长名称合约", 0, 1020, 1100, 900, 77, 123456789012.0 },
    { L"A08", L"辛烷", 0, 990, 1100, 900, 88, 1e5 },
};
// Also the first display row past the data, which the look test uses as its out-of-range row.
constexpr int PaintRowCount = sizeof(PaintRows) / sizeof(PaintRows[0]);

// Bases are built in the order they are listed, so ScreenAt must stay before DCReportStage: the
// stage makes its windows in its constructor and needs the dpi by then. Each test gets a report
// showing PaintRows in their order, so display row i is PaintRows[i] until something sorts.
class ReportPaint : private ScreenAt, public zrfunctest::DCReportStage {
protected:
    explicit ReportPaint(int dpi = 96) : ScreenAt(dpi), DCReportStage(0), dpi(dpi)
    {
        // The theme and the four options are globals of the process. They are copied here before
        // PinTheme and the assignments below overwrite them, and the destructor puts them back for
        // the tests that follow.
        saved = QuoteTheme;
        // The destructor restores these by index, 0 to 3, so the order here and there must stay
        // the same.
        savedOptions = { zrfunc::FlashOnChange, zrfunc::HighlightLimitPrices, zrfunc::FillSelectedRow,
                         zrfunc::EnablePointOrder };
        zrfunc::FlashOnChange = zrfunc::HighlightLimitPrices = zrfunc::FillSelectedRow = zrfunc::EnablePointOrder = true;
        PinTheme();
        frame.MoveWindow(0, 0, Scaled(840), Scaled(340));
        desktop->MoveWindow(0, 0, Scaled(830), Scaled(330));
        std::vector<Veko::STKPTR> stocks;
        // The instruments go into the market table before the block is shown. The keys are
        // collected in the same order, which is what lets the tests address rows by number.
        for (const PaintRowCase& paintRow : PaintRows) {
            AddInstrument(paintRow);
            stocks.emplace_back(1, paintRow.code);
        }
        columns.quotes.service->GetOrCreateBlock(L"PAINT")->SetStocks(stocks);
        report->InstallCellPainter();
        report->ShowBlockRows(L"PAINT");
        // Pairs of column id and width. The tests use both numberings: ComputeCellLook and
        // GetCellRect take the position in this list, CellTextColour and IsFlashing the id.
        // Positions 0 to 11 are ids 0, 1, 2, 4, 22, 21, 5, 6, 7, 8, 29 and 30, so position 3 is id
        // 4 (最新) and position 10 is id 29 (成交量). Adding or moving an entry shifts the positions
        // written into the tests.
        UseColumns({ { 0, 3 }, { 1, 8 }, { 2, 4 }, { 4, 6 }, { 22, 6 }, { 21, 6 }, { 5, 6 }, { 6, 6 }, { 7, 6 },
                     { 8, 6 }, { 29, 6 }, { 30, 4 } });
        report->columnLayout.rowHeight = 1.5f;
        report->ApplyFontZoom(0);
        report->Move(0, 0, Scaled(800), Scaled(300));
        report->grid->Redraw(1);
        // The first paints are worked off here, so a test starts with a grid that is already
        // drawn.
        hl::PumpUntilIdle();
    }
    // Runs before the stage's own destructor, so the windows are torn down with the former theme
    // in place and not with the handles deleted here. The dpi goes back to 96 for the next test in
    // the process.
    ~ReportPaint() override
    {
        for (const HBRUSH brush : brushes) ::DeleteObject(brush);
        for (const HFONT font : fonts) ::DeleteObject(font);
        QuoteTheme = saved;
        zrfunc::FlashOnChange = savedOptions[0];
        zrfunc::HighlightLimitPrices = savedOptions[1];
        zrfunc::FillSelectedRow = savedOptions[2];
        zrfunc::EnablePointOrder = savedOptions[3];
        hl::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // Whole-number scaling that drops the fraction: 840 stays 840 at 96 dpi and becomes 1260 at
    // 144, while 13 becomes 19, not 19.5.
    int Scaled(int pixels) const { return pixels * dpi / 96; }

    // The fixture owns the brush and deletes it in the destructor; the theme only borrows the
    // handle. Font works the same way.
    HBRUSH Brush(COLORREF colour)
    {
        brushes.push_back(::CreateSolidBrush(colour));
        return brushes.back();
    }
    HFONT Font(LONG height)
    {
        LOGFONTW desc {};
        // A negative height asks GDI for the height of the characters and not of the whole line
        // cell. At 144 dpi a height of 13 gives -1872 / 96, cut to -19.
        desc.lfHeight = -height * dpi / 96;
        desc.lfWeight = FW_NORMAL;
        // At most LF_FACESIZE - 1 characters are copied, and desc starts as zeros, so the name
        // stays terminated.
        std::wcsncpy(desc.lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
        fonts.push_back(::CreateFontIndirectW(&desc));
        return fonts.back();
    }
    // Gives each text colour a value of its own, so that a cell drawn with the wrong theme field
    // shows up as a wrong colour. Fields not assigned here keep what the theme held before.
    void PinTheme()
    {
        zrfunc::QuoteThemeValues& t = QuoteTheme;
        // The pixel tests hold this colour as 0x0A0A14 and the flash brush below as 0xC8C800. A
        // change here needs the same change there, and new golden pictures.
        t.background = RGB(10, 10, 20);
        t.backgroundBrush = Brush(t.background);
        t.headerBrush = Brush(RGB(40, 40, 60));
        t.selectedRowBrush = Brush(RGB(30, 50, 90));
        t.flashCellBrush = Brush(RGB(200, 200, 0));
        t.tQuoteLimitUpBrush = Brush(RGB(220, 0, 0));
        t.tQuoteLimitDownBrush = Brush(RGB(0, 160, 0));
        t.headerText = RGB(180, 180, 180);
        t.activeHeaderText = RGB(255, 200, 0);
        t.indexColumnText = RGB(150, 150, 150);
        t.nameText = RGB(230, 230, 100);
        t.ownStockName = RGB(255, 120, 255);
        t.codeText = RGB(100, 230, 230);
        t.priceRise = RGB(255, 60, 60);
        t.priceFall = RGB(60, 255, 60);
        t.priceFlat = RGB(220, 220, 220);
        t.riseFlashText = RGB(128, 0, 0);
        t.fallFlashText = RGB(0, 128, 0);
        t.flatFlashText = RGB(64, 64, 64);
        t.flashCellText = RGB(0, 0, 0);
        t.volumeAmountText = RGB(240, 240, 0);
        t.volumeSpecialCellText = RGB(0, 0, 200);
        t.volumeRatioSpeed = RGB(0, 200, 255);
        t.specialCellText = RGB(255, 0, 255);
        t.mainContractText = RGB(255, 128, 0);
        t.secondMainContractText = RGB(0, 128, 255);
        t.commonFont = Font(13);
        t.numberFont = Font(14);
        t.headerFont = Font(13);
        t.smallerFont = Font(10);
        t.selectedRowFont = Font(16);
        // These descriptions all get one face and one height, -14 at 96 dpi and -21 at 144, so a
        // font made from them does not depend on the theme loaded before.
        for (auto* desc : { &t.commonFontDesc, &t.numberFontDesc, &t.headerFontDesc, &t.reportTabFontDesc,
                            &t.selectedRowFontDesc }) {
            *desc = LOGFONTW {};
            desc->lfHeight = -14 * dpi / 96;
            std::wcsncpy(desc->lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
        }
    }
    static void AddInstrument(const PaintRowCase& paintRow)
    {
        Veko::BaseItemData item;
        item.MarketID = 1;
        item.VKCode = paintRow.code;
        item.Name = paintRow.name;
        item.PriceRate = 100;
        item.Deci = 2;
        item.VolShowUnit = 1;
        item.MainContractMark = paintRow.mark;
        Veko::DynItemData quote;
        // Both reference prices are equal, so the expected colours hold whichever of the two a
        // column compares with.
        quote.LastClose = quote.LastClear = 1000;
        quote.Now = paintRow.now;
        quote.RiseLimit = paintRow.rise;
        quote.FallLimit = paintRow.fall;
        // The other prices follow from the last one. A04 at 1100 gets a high of 1110, a low of
        // 1090 and a bid of 1099; A05 at 900 gets a low of 890. A06 has no last price, and its
        // high, low, open and first level stay 0 as well.
        quote.High = paintRow.now ? paintRow.now + 10 : 0;
        quote.Low = paintRow.now ? paintRow.now - 10 : 0;
        quote.Open = paintRow.now ? 1000 : 0;
        quote.Levels[0].BidPrice = paintRow.now ? paintRow.now - 1 : 0;
        quote.Levels[0].AskPrice = paintRow.now ? paintRow.now + 1 : 0;
        quote.Levels[0].BidVolume = quote.Levels[0].AskVolume = paintRow.now ? 10 : 0;
        quote.Volume = paintRow.volume;
        quote.Turnover = paintRow.turnover;
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().FindMarket(1)->AddItem(item, quote);
    }
    // The quote of an instrument in the process's table, changed.
    template <class Change>
    static void ChangeQuote(const std::wstring& code, Change change)
    {
        // The change runs with the table locked and reaches only the table. The report keeps its
        // own copy of the quote in its row, so a PushQuote has to follow before it sees the
        // difference. The code must be one that AddInstrument has added.
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketRecord* market = Veko::MarketTable::Instance().FindMarket(1);
        change(market->GetItem(market->FindItemIndex(code))->Quote());
    }
    void PushQuote(const std::wstring& code)
    {
        // The number is declared outside the inner block because the posting ends with that block;
        // the report is then called with the number alone.
        std::int32_t number = 0;
        {
            CPostPool<std::wstring>::Posting posting(report->TextPool(), Veko::STKPTR(1, code).ToText());
            number = posting.Number();
        }
        report->OnStockQuote(number);
    }
    // Goes from the display position through rowOrder to the stored row. It returns a reference,
    // so what a test writes to it changes the report's own row.
    zrfunc::QuoteItem& Row(int display) { return report->rows[report->rowOrder[display]]; }
    HWND GridWindow() const { return report->grid->GetSafeHwnd(); }

    void ExpectGolden(const char* name)
    {
        // The window is captured before a golden can be rewritten. With VEKO_UPDATE_GOLDENS set,
        // to whatever value, the new file is stored first and the comparison then runs against it.
        const platform::PixelBuffer picture = hl::CaptureWindow(GridWindow());
        const std::string golden = std::string(QUOTEFUNC_REPORT_GOLDEN_DIR) + "/" + name;
        if (std::getenv("VEKO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(QUOTEFUNC_REPORT_GOLDEN_DIR);
            ASSERT_TRUE(hl::CaptureWindowToPng(GridWindow(), golden));
        }
        gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    }
    // Paints the window's whole client area over, straight on the screen, without invalidating.
    void Smear(COLORREF colour)
    {
        // The colour marks what nobody has drawn since. As nothing is invalidated, no paint of the
        // whole window follows from it, and a cell that has lost the colour was painted by the
        // call under test.
        const HDC dc = ::GetDC(GridWindow());
        RECT client {};
        ::GetClientRect(GridWindow(), &client);
        const HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        ::ReleaseDC(GridWindow(), dc);
    }
    // Pixels lie row after row. The top byte is masked off, which leaves 0xRRGGBB; a COLORREF has
    // red in its low byte, so the two cannot be compared directly. The caller keeps x and y inside
    // the picture.
    static std::uint32_t Pixel(const platform::PixelBuffer& picture, int x, int y)
    {
        return picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFF;
    }
    // The grid cells holding a pixel other than `colour`'s.
    std::set<std::pair<int, int>> CellsNotOf(const platform::PixelBuffer& picture, COLORREF colour)
    {
        // Turns the COLORREF into the pixel order: RGB(1, 2, 3) is 0x030201 as a COLORREF and
        // 0x010203 here.
        const std::uint32_t smear = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        std::set<std::pair<int, int>> cells;
        for (int row = 0; row < report->grid->GetRows(); ++row)
            for (int col = 0; col < report->grid->GetCols(); ++col) {
                // The scan starts one pixel inside the left and top edges, so drawing on those
                // edges does not count as painting the cell. It also stops at the picture's edge
                // for cells that reach beyond the window.
                const CRect cell = report->grid->GetCellRect(row, col);
                for (int y = cell.top + 1; y < cell.bottom && y < picture.height; ++y)
                    for (int x = cell.left + 1; x < cell.right && x < picture.width; ++x)
                        if (Pixel(picture, x, y) != smear) {
                            cells.insert({ row, col });
                            // The break leaves only the x loop; moving y to the bottom ends the y
                            // loop too, as one foreign pixel settles the cell.
                            y = cell.bottom;
                            break;
                        }
            }
        return cells;
    }

    int dpi;
    zrfunc::QuoteThemeValues saved;
    std::vector<bool> savedOptions;
    std::vector<HBRUSH> brushes;
    std::vector<HFONT> fonts;
};

// ---- Colours and flash marks ----

TEST_F(ReportPaint, TextColoursFollowTheColumnAndThePriceAgainstTheReference)
{
    const zrfunc::QuoteThemeValues& t = QuoteTheme;
    struct Case {
        int display;
        int column;
        COLORREF expected;
    };
    // The column here is an id, so ids the grid does not show (3, 12, 40, 99) can be asked as
    // well. Row 0 stands at 1050 and row 1 at 950 against 1000. Row 5 has no last price and counts
    // as level, not as a fall to 0.
    const Case cases[] = {
        { 0, 0, t.indexColumnText }, { 0, 1, t.nameText },   { 0, 2, t.codeText },     { 0, 4, t.priceRise },
        { 1, 4, t.priceFall },       { 2, 4, t.priceFlat },  { 5, 4, t.priceFlat },    { 0, 22, t.priceRise },
        { 1, 21, t.priceFall },      { 0, 3, t.priceFlat },  { 0, 7, t.priceRise },    { 1, 8, t.priceFall },
        { 0, 29, t.volumeAmountText }, { 0, 30, t.volumeAmountText }, { 0, 40, t.volumeAmountText },
        { 0, 12, t.priceFlat },      { 0, 99, t.priceFlat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.display << " column " << c.column);
        EXPECT_EQ(report->CellTextColour(c.column, Row(c.display), L""), c.expected);
    }
    // The volume ratio turns to the highlight at 3.
    EXPECT_EQ(report->CellTextColour(61, Row(0), L"2.99"), t.volumeRatioSpeed);
    EXPECT_EQ(report->CellTextColour(61, Row(0), L"3"), t.specialCellText);
    // Text that is no number is treated as below the threshold.
    EXPECT_EQ(report->CellTextColour(61, Row(0), L""), t.volumeRatioSpeed);
    EXPECT_EQ(report->CellTextColour(61, Row(0), L"--"), t.volumeRatioSpeed);
    // Without an extension block the quick change is level.
    EXPECT_EQ(report->CellTextColour(24, Row(0), L""), t.priceFlat);

    // In the user's own block names keep the name colour; elsewhere its members stand out.
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ Veko::STKPTR(1, L"A01") });
    // A01 in row 0 is the block's only member, so row 1 keeps the plain name colour. Below,
    // changing nothing but the active block id takes the highlight away again.
    EXPECT_EQ(report->CellTextColour(1, Row(0), L""), t.ownStockName);
    EXPECT_EQ(report->CellTextColour(1, Row(1), L""), t.nameText);
    report->activeBlockId = L"CUSTOM_BLOCK_ID_3";
    EXPECT_EQ(report->CellTextColour(1, Row(0), L""), t.nameText);
}

TEST_F(ReportPaint, FlashFlagsMarkTheChangedFieldsAndAgeWithTheStamp)
{
    zrfunc::QuoteItem& row = Row(0);
    row.flashBits = 0;
    Veko::DynItemData next = row.quote;
    // The last price sets bit 1, the ask 8 and the volume 64, 73 together. Half a unit of volume
    // is enough to count as a change.
    next.Now += 1;
    next.Levels[0].AskPrice += 1;
    next.Volume += 0.5;
    CDCReport::ComputeFlashFlags(row, next);
    EXPECT_EQ(row.flashBits, 1 | 8 | 64);
    // Bits already set stay; an unchanged quote adds none.
    CDCReport::ComputeFlashFlags(row, row.quote);
    EXPECT_EQ(row.flashBits, 1 | 8 | 64);
    next = row.quote;
    // The four fields not touched in the first round add 2, 4, 16 and 32 between them: 73 + 54 =
    // 127, all seven bits.
    next.CurrentVolume = 3;
    next.Levels[0].BidPrice += 2;
    next.Liquidity = 1;
    next.VolSell = 1;
    CDCReport::ComputeFlashFlags(row, next);
    EXPECT_EQ(row.flashBits, 127);

    // Column id and the bit that makes it flash. A column without a bit, such as 7, gives 0 and so
    // cannot flash.
    const std::pair<int, int> bits[] = { { 4, 1 }, { 26, 2 }, { 5, 4 }, { 6, 8 }, { 36, 16 }, { 37, 32 }, { 29, 64 }, { 7, 0 } };
    for (const auto& [column, bit] : bits) EXPECT_EQ(CDCReport::FlashBitOfColumn(column), bit) << column;

    row.flashBits = 1 | 4;
    report->updateStamp = 64998;
    row.display.updateStamp = 64998;
    EXPECT_TRUE(report->IsFlashing(4, row));
    EXPECT_TRUE(report->IsFlashing(5, row));
    EXPECT_FALSE(report->IsFlashing(6, row));
    // The bid of row 0 is 1049, above 1000, so its flash colour is the rising one. Column 29 has
    // bit 64, which is not set, and keeps its normal colour.
    EXPECT_EQ(report->CellTextColour(5, row, L""), QuoteTheme.riseFlashText);
    EXPECT_EQ(report->CellTextColour(29, row, L""), QuoteTheme.volumeAmountText);
    // Across the wrap of the stamp: 7 ticks later still flashing, 8 not, and the bits go.
    report->updateStamp = 5;
    // From 64998 the stamp runs 64999, 0, 1 and on to 5, which makes 7 ticks with a wrap at 65000.
    // A plain subtraction of the stamps would give a large negative age here.
    EXPECT_TRUE(report->IsFlashing(4, row));
    report->updateStamp = 6;
    EXPECT_FALSE(report->IsFlashing(4, row));
    // Asking about column 4 alone has cleared the bid's bit as well: an expired stamp ends the
    // flash of the whole row.
    EXPECT_EQ(row.flashBits, 0);
    EXPECT_EQ(report->CellTextColour(5, row, L""), QuoteTheme.priceRise);
}

TEST_F(ReportPaint, CellLooksOfHeaderLimitsAndFlash)
{
    const int fixed = report->grid->GetFixedRows();
    // One look serves all the calls below. Cases that expect no overlay come after cases that had
    // one, so ComputeCellLook has to reset what the last call left.
    CDCReport::CellLook look;
    // The sort fields are set by hand and no sort runs, so only the header text changes and the
    // rows keep their order.
    report->sortColumnId = 22;
    report->sortUp = 0;
    ASSERT_TRUE(report->ComputeCellLook(0, 4, look));
    EXPECT_EQ(look.text, L"幅度%↓");
    EXPECT_EQ(look.textColour, QuoteTheme.activeHeaderText);
    report->sortUp = 1;
    ASSERT_TRUE(report->ComputeCellLook(0, 4, look));
    EXPECT_EQ(look.text, L"幅度%↑");
    ASSERT_TRUE(report->ComputeCellLook(0, 3, look));
    EXPECT_EQ(look.text, L"最新");
    EXPECT_EQ(look.textColour, QuoteTheme.headerText);

    // Limit up in 最新 and 最高, limit down in 最新 and 最低, white over the brush.
    struct Case {
        int display;
        int col;
        HBRUSH overlay;
    };
    // Positions 3, 8 and 9 show 最新, 最高 and 最低; position 6 the bid, never highlighted.
    const Case cases[] = {
        { 3, 3, QuoteTheme.tQuoteLimitUpBrush },   { 3, 8, QuoteTheme.tQuoteLimitUpBrush },
        { 3, 9, HBRUSH() },                        { 3, 6, HBRUSH() },
        { 4, 3, QuoteTheme.tQuoteLimitDownBrush }, { 4, 9, QuoteTheme.tQuoteLimitDownBrush },
        { 4, 8, HBRUSH() },                        { 5, 3, HBRUSH() },
        { 0, 3, HBRUSH() },
    };
    // Row 3 (A04) has a last price of 1100 and a high of 1110 against a limit of 1100, so a price
    // beyond the limit is highlighted like one on it. Its low of 1090 is not. Row 4 (A05) mirrors
    // this with 900, 890 and a high of 910.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.display << " col " << c.col);
        ASSERT_TRUE(report->ComputeCellLook(c.display + fixed, c.col, look));
        EXPECT_EQ(look.overlay, c.overlay);
        if (c.overlay) { EXPECT_EQ(look.textColour, RGB(255, 255, 255)); }
    }
    // A zero last price equal to both limits is never highlighted.
    ASSERT_EQ(Row(5).quote.RiseLimit, 0);
    ASSERT_EQ(Row(5).quote.FallLimit, 0);
    zrfunc::HighlightLimitPrices = false;
    ASSERT_TRUE(report->ComputeCellLook(3 + fixed, 3, look));
    EXPECT_EQ(look.overlay, HBRUSH());
    zrfunc::HighlightLimitPrices = true;

    Row(2).flashBits = 1;
    // The bit needs a fresh stamp beside it, since a flash 8 or more ticks old is dropped.
    Row(2).display.updateStamp = report->updateStamp;
    ASSERT_TRUE(report->ComputeCellLook(2 + fixed, 3, look));
    EXPECT_EQ(look.overlay, QuoteTheme.flashCellBrush);
    EXPECT_TRUE(look.overlayInset);
    EXPECT_EQ(look.textColour, QuoteTheme.flashCellText);
    // The bit and the stamp are left standing, so it is the option alone that hides the flash.
    zrfunc::FlashOnChange = false;
    ASSERT_TRUE(report->ComputeCellLook(2 + fixed, 3, look));
    EXPECT_EQ(look.overlay, HBRUSH());

    // Outside the rows and the layout there is nothing to paint.
    EXPECT_FALSE(report->ComputeCellLook(PaintRowCount + fixed, 0, look));
    EXPECT_FALSE(report->ComputeCellLook(fixed, 40, look));
    EXPECT_FALSE(report->ComputeCellLook(-1, 0, look));
}

TEST_F(ReportPaint, APictureColumnShowsTheImageOfItsIndexAndNoText)
{
    // 成交量 as a picture column: its value 0 names the first picture.
    const auto column = columns.columns->GetColumn(29);
    ASSERT_TRUE(column);
    const int kind = column->GetValueKind();
    column->SetValueKind(3);
    // The bitmap is made for the screen's DC because a new memory DC holds a monochrome bitmap,
    // and one made to match it could not hold the red.
    const HDC screen = ::GetDC(HWND());
    const HBITMAP picture = ::CreateCompatibleBitmap(screen, 6, 6);
    ::ReleaseDC(HWND(), screen);
    {
        const HDC dc = ::CreateCompatibleDC(nullptr);
        // The former bitmap is selected back before the DC goes. A bitmap can be selected into
        // only one DC at a time, and the painter needs this one next.
        const HGDIOBJ old = ::SelectObject(dc, picture);
        const RECT all { 0, 0, 6, 6 };
        const HBRUSH red = ::CreateSolidBrush(RGB(250, 0, 0));
        ::FillRect(dc, &all, red);
        ::DeleteObject(red);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    std::vector<HBITMAP>& images = column->GetImages();
    // The list is changed through the reference above and put back from this copy at the end. The
    // test keeps the ownership of its picture and deletes it itself.
    const std::vector<HBITMAP> before = images;
    images = { picture };
    report->grid->Redraw(1);
    hl::PumpUntilIdle();
    const CRect cell = report->grid->GetCellRect(2, 10);
    platform::PixelBuffer shot = hl::CaptureWindow(GridWindow());
    // The picture is 6 by 6 at the cell's corner, so 2, 2 lies inside it. The scan for text starts
    // 8 pixels in, past the picture, and expects the theme's background.
    EXPECT_EQ(Pixel(shot, cell.left + 2, cell.top + 2), 0xFA0000u);
    // Nothing but the cell brush beside it: no text.
    for (int x = cell.left + 8; x < cell.right; ++x)
        for (int y = cell.top + 8; y < cell.bottom; ++y) ASSERT_EQ(Pixel(shot, x, y), 0x0A0A14u) << x << "," << y;

    // An index outside the list shows neither picture nor text.
    images.clear();
    report->grid->Redraw(1);
    hl::PumpUntilIdle();
    shot = hl::CaptureWindow(GridWindow());
    for (int x = cell.left + 1; x < cell.right; ++x)
        for (int y = cell.top + 1; y < cell.bottom; ++y) ASSERT_EQ(Pixel(shot, x, y), 0x0A0A14u) << x << "," << y;
    images = before;
    column->SetValueKind(kind);
    ::DeleteObject(picture);
}

TEST_F(ReportPaint, ThePainterRefusesOddCalls)
{
    // The painter is called with a cell of a picture-less column and with odd indexes: no crash.
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 200, 40);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    // The callback is called directly with the report as its context, then the grid, the DC, the
    // row, the column and a rectangle. No result is compared: the test passes when each call
    // returns.
    for (const int col : { 0, 1, 11 }) CDCReport::PaintCellCallback(report.get(), report->grid, dc, 1, col, 0, 0, 200, 40);
    CDCReport::PaintCellCallback(report.get(), report->grid, dc, -1, 0, 0, 0, 200, 40);
    CDCReport::PaintCellCallback(report.get(), report->grid, HDC(), 1, 0, 0, 0, 200, 40);
    CDCReport::PaintCellCallback(nullptr, report->grid, dc, 1, 0, 0, 0, 200, 40);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// ---- Pictures ----

class ReportPaintPicture : public ReportPaint, public testing::WithParamInterface<int> {
protected:
    // GetParam is a static function of gtest, so it can be used here although the parameter base
    // is built after ReportPaint.
    ReportPaintPicture() : ReportPaint(GetParam()) {}
};

TEST_P(ReportPaintPicture, HeaderMarksPricesLimitsFlashStarsSelectionAndUnderline)
{
    // Only the fields are set, so the header shows its arrow while the rows stay in the order of
    // PaintRows.
    report->sortColumnId = 22;
    report->sortUp = 0;
    // 最新 of the level row flashes after a push.
    ChangeQuote(L"A03", [](Veko::DynItemData& q) { q.Now = 1001; });
    PushQuote(L"A03");
    // The fifth row is selected; the cursor rests on the bid of the first.
    report->grid->SetActiveCell(5 + report->grid->GetFixedRows(), 0);
    const CRect bid = report->grid->GetCellRect(1, 6);
    // A point a little inside the right edge of the cell, at half height. MouseMove takes screen
    // coordinates, hence the conversion.
    POINT at { bid.right - Scaled(8), (bid.top + bid.bottom) / 2 };
    ::ClientToScreen(GridWindow(), &at);
    hl::MouseMove(at.x, at.y);
    // Setting the sort fields paints nothing by itself, so the whole grid is redrawn once
    // everything is in place.
    report->grid->Redraw(1);
    hl::PumpUntilIdle();
    ExpectGolden(GetParam() == 96 ? "report_cells_96.png" : "report_cells_144.png");
}

INSTANTIATE_TEST_SUITE_P(Dpi, ReportPaintPicture, testing::Values(96, 144));

// ---- Painting only what changed ----

TEST_F(ReportPaint, APushRepaintsOnlyItsChangedCellsWithTheFullRowsPixels)
{
    // None of the pinned theme colours equals this one.
    constexpr COLORREF smear = RGB(1, 2, 3);
    const int fixed = report->grid->GetFixedRows();
    // Paints still waiting are done before the smear; later they would be counted as the push's
    // own.
    hl::PumpUntilIdle();

    // The last price (and with it 涨跌 and 幅度%) and the volume of the second row.
    ChangeQuote(L"A02", [](Veko::DynItemData& q) {
        q.Now = 960;
        q.Volume += 10;
    });
    Smear(smear);
    PushQuote(L"A02");
    hl::PumpUntilIdle();
    const platform::PixelBuffer pushed = hl::CaptureWindow(GridWindow());
    // Positions 3, 4, 5 and 10 are ids 4, 22, 21 and 29. The high stays at 960 and the turnover is
    // untouched, so positions 8 and 11 must keep the smear.
    const std::set<std::pair<int, int>> expected { { 1 + fixed, 3 }, { 1 + fixed, 4 }, { 1 + fixed, 5 }, { 1 + fixed, 10 } };
    EXPECT_EQ(CellsNotOf(pushed, smear), expected);

    // The same cells after a full repaint of the row.
    report->grid->ReDrawRow(1 + fixed);
    // No messages are pumped between the two captures, so both show the same flash state, and a
    // pixel that differs comes from painting the cell alone.
    const platform::PixelBuffer full = hl::CaptureWindow(GridWindow());
    for (const auto& [row, col] : expected) {
        const CRect cell = report->grid->GetCellRect(row, col);
        for (int y = cell.top + 1; y < cell.bottom; ++y)
            for (int x = cell.left + 1; x < cell.right; ++x)
                ASSERT_EQ(Pixel(pushed, x, y), Pixel(full, x, y)) << "cell " << row << "," << col << " at " << x << "," << y;
    }

    // A push that changes nothing shown, and a push of an instrument off the page, paint nothing.
    Smear(smear);
    // The table has not changed since the last push, so the row already holds this quote. C999 is
    // in no row of the block.
    PushQuote(L"A02");
    PushQuote(L"C999");
    hl::PumpUntilIdle();
    EXPECT_TRUE(CellsNotOf(hl::CaptureWindow(GridWindow()), smear).empty());
}

TEST_F(ReportPaint, TheFlashIsGoneAtTheEighthTick)
{
    const int fixed = report->grid->GetFixedRows();
    // The tick sent below carries the same id, which is how OnTimer knows it for the flash
    // timer's.
    report->fastTimer = Json::Value(L"flash");
    ChangeQuote(L"A03", [](Veko::DynItemData& q) { q.Now = 1001; });
    PushQuote(L"A03");
    hl::PumpUntilIdle();
    const CRect cell = report->grid->GetCellRect(2 + fixed, 3);
    // Takes a new capture at each call. The pixel is near the cell's top left corner, where it
    // shows the ground and not the price.
    const auto centreLeft = [&] {
        const platform::PixelBuffer picture = hl::CaptureWindow(GridWindow());
        return Pixel(picture, cell.left + 2, cell.top + 2);
    };
    const std::uint32_t flash = 0xC8C800;
    const std::uint32_t plain = 0x0A0A14;
    EXPECT_EQ(centreLeft(), flash);
    Json::Value tick(Json::objectValue);
    tick[L"TimerID"] = L"flash";
    // An age of 7 ticks still flashes. The eighth, sent on its own below, has to repaint the cell
    // without any new quote.
    for (int i = 0; i < 7; ++i) report->OnTimer(tick);
    hl::PumpUntilIdle();
    EXPECT_EQ(centreLeft(), flash);
    report->OnTimer(tick);
    hl::PumpUntilIdle();
    EXPECT_EQ(centreLeft(), plain);
}

}  // namespace reportcellpaintertest
