// The row record of the quote lists and the option T-quote row.
#include <gtest/gtest.h>

#include "boards/OptionTQuoteRow.h"
#include "boards/QuoteItem.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace quoteitemtest {

using zrfunc::QuoteItem;

TEST(QuoteItemRecord, InitResetsAllButTheDisplayValues)
{
    QuoteItem row;
    row.key = Veko::STKPTR(2000, L"CU2405", 3, 4);
    row.item.MarketID = 2000;
    row.item.Name = L"沪铜";
    row.quote.Now = 7;
    row.display.referencePrice = 99;
    row.display.totalShares = 5;
    row.stockBaseData[L"a"] = 1;
    row.position[L"b"] = 2;
    row.flashBits = 3;
    row.listValues[1] = 4;
    row.listNumber = 5;
    QuoteItem& same = zrfunc::QuoteItemInit(row);
    EXPECT_EQ(&same, &row);
    EXPECT_EQ(row.key.MarketID, -1);
    EXPECT_EQ(row.key.Serial, -1);
    EXPECT_TRUE(row.key.VKCode.empty());
    EXPECT_EQ(row.item.MarketID, -1);
    EXPECT_TRUE(row.item.Name.empty());
    EXPECT_EQ(row.quote.Now, 0);
    EXPECT_TRUE(row.stockBaseData.isNull());
    EXPECT_TRUE(row.position.isNull());
    EXPECT_EQ(row.flashBits, 0);
    EXPECT_EQ(row.listValues[1], 0);
    EXPECT_EQ(row.listNumber, 0);
    EXPECT_EQ(row.display.referencePrice, 99);
    EXPECT_EQ(row.display.totalShares, 5);
}

TEST(QuoteItemRecord, CopiesAreIndependent)
{
    QuoteItem row;
    row.key = Veko::STKPTR(2000, L"CU2405");
    row.item.Name = L"沪铜";
    row.quote.Levels[3].AskVolume = 8;
    row.display.updateStamp = 12;
    row.stockBaseData[L"PE"] = 1.5;
    QuoteItem copy = row;
    row.item.Name = L"changed";
    row.stockBaseData[L"PE"] = 2.5;
    row.quote.Levels[3].AskVolume = 1;
    EXPECT_EQ(copy.item.Name, L"沪铜");
    EXPECT_EQ(copy.stockBaseData[L"PE"].asDouble(), 1.5);
    EXPECT_EQ(copy.quote.Levels[3].AskVolume, 8);
    EXPECT_EQ(copy.display.updateStamp, 12);
    EXPECT_EQ(copy.key, Veko::STKPTR(2000, L"CU2405"));
}

TEST(QuoteItemRecord, AFreshTQuoteRowHoldsNoContracts)
{
    const zrfunc::OptionTQuoteRow row;
    EXPECT_EQ(row.hasCall, 0);
    EXPECT_EQ(row.hasPut, 0);
    EXPECT_EQ(row.call.row.key.MarketID, -1);
    EXPECT_EQ(row.put.row.key.MarketID, -1);
    EXPECT_EQ(row.call.option.CallPut(), 0);
}

}  // namespace quoteitemtest
