// The strip lists on the headless screen: strip layout, cell texts by column kind and tick
// nature, safe reading of odd buffers, a golden of two strips, and the repaint of only the
// strips whose rows changed.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "golden_sample.h"
#include "support/ZRFuncStage.h"
#include "ticks/DataListCtrl.h"
#include "ticks/StripListTheme.h"
#include "ticks/SubMemList.h"
#include "ticks/TickDataBuffer.h"

namespace striplisttest {

using zrfunc::CDataListCtrl;
using zrfunc::CSimpleListCtrl;
using zrfunc::TickDataBuffer;
using zrfunc::TickRow;
namespace hl = platform::headless;

// Counts the cells drawn per strip.
class CountingDataList : public CDataListCtrl {
public:
    // Counts before handing on to the real drawing. A strip that drew nothing gets no entry, which
    // is why tests use count() or empty() to show that a strip was left alone: operator[] would
    // add a zero entry.
    void DrawCell(HDC dc, int strip, int row, int column, const RECT& rect) override
    {
        ++cellsByStrip[strip];
        CDataListCtrl::DrawCell(dc, strip, row, column, rect);
    }
    std::map<int, int> cellsByStrip;
};

// Sequence numbers start at 0, as in the tick series.
TickRow Tick(int sequence, int price, double openInterest, double volume, int direction)
{
    // All ticks fall at 09:30, with the seconds taken from the sequence number, so sequence 1
    // shows as 09:30:01. Open interest is the running total; a row's change is the difference from
    // the row before.
    return { sequence, 9, 30, sequence % 60, price, openInterest, volume, direction };
}

// Ties a tick buffer, its rows and a counting list together. Tests fill the rows with Use, build
// the window with Create, then change the rows and Paint to see which cells are drawn again.
class StripLists : public zrfunctest::ZRFuncStage {
protected:
    StripLists() { buffer.stock = Veko::STKPTR(1001, L"IF2403"); }
    ~StripLists() override
    {
        // Done here, while the list, its buffer and the stage's frame all still exist. A test that
        // never called Create has no window to destroy.
        if (list.GetSafeHwnd()) list.DestroyWindow();
    }

    // Columns, drawing tools, strip width and buffer are all set before CreateEx, so the first
    // layout and paint already find them. A failed ASSERT leaves only this function, not the
    // calling test.
    void Create(int width, int height, int stripWidth, const std::vector<int>& kinds)
    {
        buffer.columnKinds = kinds;
        const wchar_t* titles[] = { L"时间", L"价格", L"涨跌", L"现手", L"开仓", L"平仓", L"性质" };
        // Titles are looked up by kind, so kinds must lie between 0 and 6. Each column gets an
        // equal whole-number share of the strip: 300 over 6 kinds is 50 each.
        for (std::size_t i = 0; i < kinds.size(); ++i)
            list.InsertColumn(static_cast<int>(i), titles[kinds[i]], stripWidth / static_cast<int>(kinds.size()));
        list.CreateBackgroundBrush();
        list.CreateGridPen();
        list.RefreshHeaderFont();
        list.stripWidth = stripWidth;
        list.incremental = true;
        list.SetData(&buffer);
        ASSERT_TRUE(list.CreateEx(0, list.className.c_str(), L"ticks", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height),
                                  &frame, 1));
        Paint();
    }
    // The buffer only points into rows, so pointer and count must be renewed whenever the vector
    // is replaced; changing rows elsewhere could leave the buffer pointing at freed memory. Taking
    // the ticks by value lets a test keep growing its own copy.
    void Use(std::vector<TickRow> ticks)
    {
        rows = std::move(ticks);
        buffer.rows = rows.data();
        buffer.rowCount = static_cast<int>(rows.size());
    }
    // Clearing first makes the counts cover this pass alone. The whole window is invalidated, so
    // any strip missing from the counts was skipped by the list's own decision.
    void Paint()
    {
        list.cellsByStrip.clear();
        list.Invalidate();
        hl::PumpUntilIdle();
    }
    std::wstring Text(int strip, int row, int column)
    {
        COLORREF colour {};
        return list.CellText(strip, row, column, colour);
    }

    // Buffer and rows are declared before the list, so they are destroyed after it and its pointer
    // to them holds to the end.
    TickDataBuffer buffer;
    std::vector<TickRow> rows;
    CountingDataList list;
};

TEST_F(StripLists, TheLastStripTakesTheRestOfTheWidth)
{
    buffer.rowsPerStrip = 4;
    Use({ Tick(0, 3800, 100, 2, 1) });
    // 250 / 100 gives two strips, and the 50 pixels left over go to the last: 100 + 50 = 150. The
    // row height is 100 / (4 + 1) = 20, one row more than rowsPerStrip.
    Create(250, 100, 100, { zrfunc::TickTimeColumn });
    ASSERT_EQ(list.strips.size(), 2u);
    EXPECT_EQ(list.strips[0]->x, 0);
    EXPECT_EQ(list.strips[0]->width, 100);
    EXPECT_EQ(list.strips[1]->x, 100);
    EXPECT_EQ(list.strips[1]->width, 150);
    EXPECT_EQ(list.strips[1]->index, 1);
    EXPECT_EQ(list.strips[1]->height, 100);
    EXPECT_FLOAT_EQ(list.rowHeight, 20.0f);

    // A size below one strip keeps the strips it had.
    list.MoveWindow(0, 0, 60, 100);
    Paint();
    EXPECT_EQ(list.strips.size(), 2u);
}

TEST_F(StripLists, StripWidthZeroLaysOutAndDrawsNothing)
{
    buffer.rowsPerStrip = 4;
    Use({ Tick(0, 3800, 100, 2, 1) });
    Create(250, 100, 0, { zrfunc::TickTimeColumn });
    EXPECT_TRUE(list.strips.empty());
    EXPECT_TRUE(list.cellsByStrip.empty());
}

TEST_F(StripLists, InsertColumnPastTheCountInsertsNothing)
{
    // A valid index runs from 0 to the current count. Inserting at 0 twice pushes the first column
    // to 1, index 2 then appends, and 4 is refused with three columns present. Titles, widths and
    // formats must shift together, as they are matched by position.
    CSimpleListCtrl plain;
    EXPECT_EQ(plain.InsertColumn(1, L"价格", 40), -1);
    EXPECT_EQ(plain.InsertColumn(-1, L"价格", 40), -1);
    EXPECT_TRUE(plain.columnWidths.empty());
    EXPECT_EQ(plain.InsertColumn(0, L"价格", 40), 0);
    EXPECT_EQ(plain.InsertColumn(0, L"时间", 50), 0);
    EXPECT_EQ(plain.InsertColumn(2, L"现手", 30), 2);
    EXPECT_EQ(plain.InsertColumn(4, L"性质", 30), -1);
    EXPECT_EQ(plain.columnTitles, (std::vector<std::wstring> { L"时间", L"价格", L"现手" }));
    EXPECT_EQ(plain.columnWidths, (std::vector<int> { 50, 40, 30 }));
    EXPECT_EQ(plain.columnFormats, (std::vector<UINT> { 37, 37, 37 }));
    EXPECT_FALSE(plain.RepaintChangedStrips());
}

TEST(TickNature, VolumeAgainstOpenInterestChange)
{
    struct Case {
        double volume, change;
        int direction;
        const wchar_t* text;
    };
    // A change near zero, 0.05 included, is a change of hands whose side comes from the direction.
    // A change as large as the volume is a double open or close whatever the direction. In
    // between, sign and direction decide together: -4 with direction 1 closes shorts, with 2
    // longs.
    const Case cases[] = {
        { 10, 0, 1, L"多换" },   { 10, 0.05, 2, L"空换" }, { 10, 10, 1, L"双开" }, { 10, 10, 2, L"双开" },
        { 10, -10, 1, L"双平" }, { 10, -10, 0, L"双平" }, { 10, 4, 1, L"多开" },  { 10, 4, 2, L"空开" },
        { 10, -4, 1, L"空平" },  { 10, -4, 2, L"多平" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.change << " " << c.direction);
        EXPECT_EQ(zrfunc::TickNatureText(c.volume, c.change, c.direction), c.text);
    }
}

TEST_F(StripLists, CellsByColumnKind)
{
    buffer.rowsPerStrip = 5;
    buffer.priceDecimals = 1;
    buffer.priceDivisor = 10;
    // The open-interest changes from row 1 on are +10, -10, 0 and 0. Prices are whole numbers to
    // be divided by priceDivisor: 38012 / 10 shows as 3801.2.
    Use({ Tick(0, 38000, 100, 2, 1), Tick(1, 38012, 110, 10, 1), Tick(2, 37990, 100, 10, 2), Tick(3, 37990, 100, 6, 1),
          Tick(4, 37990, 100, -1, 2) });
    // Kind 2 is left out, so from here a column's position differs from its kind: position 2 holds
    // kind 3, position 5 kind 6.
    Create(300, 120, 300, { 0, 1, 3, 4, 5, 6 });
    EXPECT_EQ(Text(0, 1, 0), L"09:30:01");
    EXPECT_EQ(Text(0, 1, 1), L"3801.2");
    EXPECT_EQ(Text(0, 1, 2), L"10");
    // Row 4 has volume -1, which shows as dashes instead of a number.
    EXPECT_EQ(Text(0, 4, 2), L"--");
    // Opening and closing halve volume ± the open-interest change: (10 + 10) / 2, (10 - 10) / 2.
    EXPECT_EQ(Text(0, 1, 3), L"10");
    EXPECT_EQ(Text(0, 1, 4), L"0");
    EXPECT_EQ(Text(0, 1, 5), L"双开");
    EXPECT_EQ(Text(0, 2, 5), L"双平");
    EXPECT_EQ(Text(0, 3, 5), L"多换");
    EXPECT_EQ(Text(0, 4, 5), L"空换");
    // Without the quote data the first row's change is 0.
    EXPECT_EQ(Text(0, 0, 5), L"多换");
    EXPECT_EQ(Text(0, 5, 0), L"") << "past the rows";

    // A market whose volume counts one side is not halved.
    buffer.marketId = 2300;
    // 10 + 10 stays 20. Market 2300 needs no entry in singleSideMarkets, while market 0 below gets
    // the same treatment by being listed there.
    EXPECT_EQ(Text(0, 1, 3), L"20");
    buffer.marketId = 0;
    buffer.singleSideMarkets = { 0 };
    EXPECT_EQ(Text(0, 1, 3), L"20");

    // The expected colours are read from the theme, so a changed palette does not break the test.
    COLORREF colour {};
    list.CellText(0, 1, 3, colour);
    EXPECT_EQ(colour, zrfunc::ReadStripListColours().rise);
    list.CellText(0, 2, 3, colour);
    EXPECT_EQ(colour, zrfunc::ReadStripListColours().fall);
}

TEST_F(StripLists, OddBuffersReadNoRowOutsideAndDrawNothingWithoutRows)
{
    // Strips are laid out from the width alone, so two exist even with no rows to put in them.
    buffer.rowsPerStrip = 0;
    Create(200, 100, 100, { 0, 6 });
    EXPECT_EQ(list.strips.size(), 2u);
    EXPECT_TRUE(list.cellsByStrip.empty()) << "no rows per strip";
    EXPECT_FALSE(list.RepaintChangedStrips()) << "empty buffer";

    // Sequence numbers with gaps, offsets before and past the rows.
    Use({ Tick(5, 1, 1, 1, 1), Tick(9, 1, 2, 1, 2), Tick(40, 1, 2, 1, 1), Tick(41, 1, 3, 1, 2) });
    buffer.rowsPerStrip = 3;
    list.SetData(&buffer);
    // Offsets far before, among and far past the serials must each give -1 or an index inside the
    // buffer. Text is called as well, to show that a cell without a row can be read.
    for (const int offset : { -50, -3, 0, 2, 37, 1000 }) {
        buffer.firstOffset = offset;
        for (int strip = 0; strip < 2; ++strip)
            for (int row = 0; row < 3; ++row) {
                const int shown = list.RowIndex(strip, row);
                EXPECT_GE(shown, -1);
                EXPECT_LT(shown, buffer.rowCount);
                Text(strip, row, 1);
            }
    }
    // A row shows the tick of its own serial, and nothing where the serial is missing.
    buffer.firstOffset = 37;
    // The serial wanted is firstOffset + strip * rowsPerStrip + row, here 37 + 1 * 3 + 0 = 40,
    // which sits at index 2. The index is found by serial, not by counting rows, so gaps in the
    // sequence do not shift later ticks.
    EXPECT_EQ(list.RowIndex(1, 0), 2) << "serial 40";
    EXPECT_EQ(list.RowIndex(1, 1), 3) << "serial 41";
    EXPECT_EQ(list.RowIndex(0, 0), -1) << "serial 37";
    EXPECT_EQ(Text(0, 2, 0), L"") << "serial 39";
    buffer.firstOffset = 0;
    Paint();
    // Strip 0 wants serials 0 to 2 and the buffer has none of them, yet all 3 rows of 2 columns
    // are drawn as blanks.
    EXPECT_EQ(list.cellsByStrip[0], 6);
}

class StripPictures : public StripLists {
protected:
    // With VEKO_UPDATE_GOLDENS set, the current picture first replaces the golden and is then
    // compared with it, so such a run says nothing about whether the drawing is right.
    void ExpectGolden(HWND window, const char* name)
    {
        const platform::PixelBuffer picture = hl::CaptureWindow(window);
        const std::string golden = std::string(QUOTEFUNC_TICKS_GOLDEN_DIR) + "/" + name;
        if (std::getenv("VEKO_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(QUOTEFUNC_TICKS_GOLDEN_DIR);
            ASSERT_TRUE(hl::CaptureWindowToPng(window, golden));
        }
        gditest::ExpectLikeGolden(picture.pixels, picture.width, picture.height, golden);
    }
};

TEST_F(StripPictures, TwoStripsOfTicks)
{
    buffer.rowsPerStrip = 4;
    // Serials 0 to 3 fill the first strip, and 4 and 5 leave the second half empty. Their changes
    // of 0, +4, -4, 0, +3 and -2 against the volumes bring change of hands, double open and double
    // close into the picture.
    Use({ Tick(0, 3800, 100, 2, 1), Tick(1, 3801, 104, 4, 1), Tick(2, 3799, 100, 4, 2), Tick(3, 3799, 100, 1, 1),
          Tick(4, 3802, 103, 3, 1), Tick(5, 3798, 101, 2, 2) });
    Create(240, 100, 120, { 0, 1, 6 });
    ASSERT_EQ(list.strips.size(), 2u);
    // The frame is what gets captured, so it is cut to the list's size to leave no margin in the
    // golden.
    frame.MoveWindow(0, 0, 240, 100);
    Paint();
    ExpectGolden(frame.GetSafeHwnd(), "two_strips.png");
}

TEST_F(StripLists, ANewTickRedrawsOnlyTheStripsWhoseRowsChanged)
{
    buffer.rowsPerStrip = 4;
    // Six ticks at four per strip put serials 0 to 3 in strip 0, 4 and 5 in strip 1 and none in
    // strip 2.
    Use({ Tick(0, 3800, 100, 2, 1), Tick(1, 3801, 101, 1, 1), Tick(2, 3801, 101, 1, 2), Tick(3, 3801, 101, 1, 2),
          Tick(4, 3801, 101, 1, 2), Tick(5, 3801, 101, 1, 2) });
    Create(300, 100, 100, { 0, 1 });
    ASSERT_EQ(list.strips.size(), 3u);
    EXPECT_EQ(list.strips[0]->firstSeq, 0);
    EXPECT_EQ(list.strips[0]->lastSeq, 3);
    EXPECT_EQ(list.strips[1]->firstSeq, 4);
    EXPECT_EQ(list.strips[1]->lastSeq, 5);
    // drawnRows is the index of the last row drawn, not a count: 1 after two rows, -1 for none. An
    // added tick is drawn from the row after it.
    EXPECT_EQ(list.strips[1]->drawnRows, 1);
    EXPECT_EQ(list.strips[2]->drawnRows, -1);

    std::vector<TickRow> more = rows;
    more.push_back(Tick(6, 3803, 102, 1, 1));
    Use(more);
    Paint();
    EXPECT_EQ(list.cellsByStrip.count(0), 0u) << "its first and last rows stayed";
    // One new row of two columns makes 2 cells; a whole strip is 4 * 2 = 8.
    EXPECT_EQ(list.cellsByStrip[1], 2) << "only the new row of the strip it joined";
    EXPECT_EQ(list.cellsByStrip[2], 8) << "a strip without rows draws whole";
    EXPECT_EQ(list.strips[1]->lastSeq, 6);
    EXPECT_EQ(list.strips[1]->drawnRows, 2);

    // Nothing new: the strips that only gain rows stay too.
    Paint();
    EXPECT_EQ(list.cellsByStrip.count(0), 0u);
    EXPECT_EQ(list.cellsByStrip.count(1), 0u);

    // A strip whose first row changed draws whole again.
    std::vector<TickRow> later(more.begin() + 2, more.end());
    Use(later);
    // The offset is a serial, so it moves along with the dropped ticks. Strip 0 now starts at
    // serial 2 instead of 0, and every row in it has shifted.
    buffer.firstOffset = 2;
    Paint();
    EXPECT_EQ(list.cellsByStrip[0], 8);
    EXPECT_EQ(list.strips[0]->firstSeq, 2);
}

// Rows drawn one by one as they come give the same picture as the strips drawn whole.
TEST_F(StripLists, AddedRowsLookAsIfTheStripWereDrawnWhole)
{
    buffer.rowsPerStrip = 4;
    Use({ Tick(0, 3800, 100, 2, 1), Tick(1, 3801, 101, 1, 1) });
    Create(300, 100, 100, { 0, 1 });
    std::vector<TickRow> more = rows;
    // Serials 2 to 6 first fill strip 0 and then cross into strip 1, so both a growing strip and a
    // newly started one are covered.
    for (int serial = 2; serial < 7; ++serial) {
        more.push_back(Tick(serial, 3800 + serial % 3, 100 + serial, 1, 1 + serial % 2));
        Use(more);
        Paint();
    }
    const platform::PixelBuffer added = hl::CaptureWindow(list.GetSafeHwnd());
    // Discards what the strips remember as drawn; without it the next Paint would skip them and
    // the two pictures would match trivially.
    list.RedrawAllStrips();
    Paint();
    const platform::PixelBuffer whole = hl::CaptureWindow(list.GetSafeHwnd());
    EXPECT_EQ(added.pixels, whole.pixels);
}

TEST_F(StripLists, RowRangeDrawsAtMostOneStripOfRows)
{
    buffer.rowsPerStrip = 4;
    Use({ Tick(0, 3800, 100, 2, 1), Tick(1, 3801, 101, 1, 1) });
    Create(100, 100, 100, { 0, 1 });
    ASSERT_EQ(list.strips.size(), 1u);
    CClientDC dc(&list);
    // Cells are rows times two columns. The count is capped at rowsPerStrip, so 10 rows become 4
    // and give 8 cells even when starting at row 1. A negative start or a count of zero draws
    // nothing.
    const struct {
        int first, count, cells;
    } cases[] = { { 1, 10, 8 }, { 0, 2, 4 }, { 0, 0, 0 }, { -1, 2, 0 } };
    for (const auto& c : cases) {
        list.cellsByStrip.clear();
        list.strips[0]->DrawRowRange(dc.GetSafeHdc(), c.first, c.count);
        EXPECT_EQ(list.cellsByStrip[0], c.cells) << c.first << " " << c.count;
    }
}

// The same stage at 144 dpi, one and a half times the usual 96.
class StripLists144 : public zrfunctest::ZRFuncStage {
protected:
    StripLists144() : ZRFuncStage(144) {}
};

TEST_F(StripLists144, StripsArePixelsAtAnyScreenDpi)
{
    TickDataBuffer buffer;
    buffer.rowsPerStrip = 2;
    CDataListCtrl list;
    list.InsertColumn(0, L"时间", 60);
    list.stripWidth = 100;
    list.SetData(&buffer);
    ASSERT_TRUE(list.CreateEx(0, list.className.c_str(), L"ticks", WS_CHILD | WS_VISIBLE, CRect(0, 0, 350, 60), &frame, 1));
    list.Invalidate();
    hl::PumpUntilIdle();
    // 350 / 100 gives three strips, the last 100 + 50 = 150 wide, and rows are 60 / (2 + 1) = 20
    // high. Had the strip width been scaled to 150, only two strips would fit.
    ASSERT_EQ(list.strips.size(), 3u);
    EXPECT_EQ(list.strips[2]->width, 150);
    EXPECT_FLOAT_EQ(list.rowHeight, 20.0f);
    list.DestroyWindow();
}

}  // namespace striplisttest
