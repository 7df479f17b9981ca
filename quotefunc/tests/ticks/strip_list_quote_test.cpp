// The data list's first row reads its open-interest change against the previous open interest
// that the real base quote data service holds for the instrument.
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"
#include "ticks/DataListCtrl.h"
#include "ticks/TickDataBuffer.h"

namespace striplistquotetest {

namespace hl = platform::headless;

class FirstTickAgainstTheQuote : public zrfunctest::ZRFuncStage {
protected:
    FirstTickAgainstTheQuote()
    {
        quotes.AddMarket(1001, L"中金所");
        Veko::DynItemData quote;
        quote.LastAmount = 90;  // the previous open interest
        quotes.AddInstrument(1001, L"IF2403", quote);
        buffer.stock = Veko::STKPTR(1001, L"IF2403");
        buffer.marketId = 1001;
        buffer.rowsPerStrip = 2;
        buffer.columnKinds = { zrfunc::TickOpenColumn, zrfunc::TickNatureColumn };
        buffer.rows = rows.data();
        buffer.rowCount = static_cast<int>(rows.size());
        list.InsertColumn(0, L"开仓", 50);
        list.InsertColumn(1, L"性质", 50);
        list.SetData(&buffer);
    }
    std::wstring Text(int row, int column)
    {
        COLORREF colour {};
        return list.CellText(0, row, column, colour);
    }

    zrfunctest::QuoteDataStage quotes { stage };
    std::vector<zrfunc::TickRow> rows { { 0, 9, 30, 0, 3800, 100, 10, 1 }, { 1, 9, 30, 1, 3800, 100, 4, 2 } };
    zrfunc::TickDataBuffer buffer;
    zrfunc::CDataListCtrl list;
};

TEST_F(FirstTickAgainstTheQuote, TheFirstRowComparesWithThePreviousOpenInterest)
{
    EXPECT_EQ(Text(0, 1), L"双开");
    EXPECT_EQ(Text(0, 0), L"10");  // (10 + 10) / 2
    EXPECT_EQ(Text(1, 1), L"空换");

    // An instrument the quote data does not hold reads a cleared record.
    buffer.stock = Veko::STKPTR(1001, L"IF9999");
    EXPECT_EQ(Text(0, 0), L"55");  // (10 + 100) / 2
}

}  // namespace striplistquotetest
