// Block membership and the agreement of a stock with a block.
#include "AdvanceTest.h"

namespace advtest {
namespace {

// Two markets with shares S1 to S6 in the first and one future in the second. Block B5 holds S1 to
// S5, so shares[5] is the known stock outside it; no system block exists until a test makes one.
class BlockAgreementTest : public AdvanceTest {
protected:
    void SetUp() override
    {
        stage.Market(1000, L"SH", L"上证");
        stage.Market(2000, L"SHFE", L"上期所");
        for (int i = 1; i <= 6; ++i) shares.push_back(stage.Item(1000, L"S" + std::to_wstring(i), 1));
        future = stage.Item(2000, L"CU", 2);
        stage.MakeBlock(L"B5", { shares.begin(), shares.begin() + 5 });
        stage.MakeBlock(L"EMPTY", {});
        service = stage.MakeService();
    }

    std::vector<STKPTR> shares;
    STKPTR future;
    Handle<AdvanceDataSvc> service;
};

TEST_F(BlockAgreementTest, MembershipIgnoresCodeCaseAndUnknownBlocks)
{
    EXPECT_TRUE(service->IsStockInBlock(STKPTR(1000, L"s3"), L"B5"));
    EXPECT_FALSE(service->IsStockInBlock(shares[5], L"B5"));
    // The code S3 is in B5, but under market 1000: the market is part of the match.
    EXPECT_FALSE(service->IsStockInBlock(STKPTR(2000, L"S3"), L"B5"));
    EXPECT_FALSE(service->IsStockInBlock(shares[0], L"NO_SUCH_BLOCK"));
    EXPECT_FALSE(service->IsStockInBlock(shares[0], L"EMPTY"));
}

TEST_F(BlockAgreementTest, BlockNameOfStock)
{
    stage.MakeBlock(L"SYSBLK_SH", { shares[1] });
    EXPECT_EQ(service->GetStockBlockName(shares[1], true), L"SYSBLK_SH");
    // S1 is in B5, yet with systemOnly an ordinary block does not count.
    EXPECT_EQ(service->GetStockBlockName(shares[0], true), L"");
    // Without systemOnly an inner block of the stock's group answers for it.
    EXPECT_EQ(service->GetStockBlockName(future, false), L"2000-2");
    EXPECT_EQ(service->GetStockBlockName(STKPTR(2000, L"NONE"), false), L"");
}

// The result 0 means that stock and block already agree. The index 4 would point to S5, so an
// unchanged s2 shows that the position was ignored.
TEST_F(BlockAgreementTest, StockInsideBlockIsLeftAlone)
{
    STKPTR stock(1000, L"s2", 9, 9);
    std::wstring blockId = L"B5";
    EXPECT_EQ(service->GetStockBlockValue(stock, blockId, false, 4), 0);
    EXPECT_EQ(stock, STKPTR(1000, L"s2"));
    // The key compared above was built without a serial, so the serial gets its own check.
    EXPECT_EQ(stock.Serial, 9);
    EXPECT_EQ(blockId, L"B5");
    EXPECT_EQ(service->GetStockBlockValue(stock, blockId, true, 4), 0);
}

TEST_F(BlockAgreementTest, StockOutsideBlockTakesClampedPosition)
{
    struct Case {
        int index;
        const wchar_t* code;
    };
    // B5 has positions 0 to 4: 99 is clamped to 4, which is S5, and -3 to 0, which is S1.
    const Case cases[] = { { 99, L"S5" }, { -3, L"S1" }, { 0, L"S1" }, { 2, L"S3" }, { 4, L"S5" } };
    for (const Case& c : cases) {
        for (const STKPTR& outside : { shares[5], STKPTR(1000, L"NONE") }) {
            // The call rewrites both arguments, so each case starts from fresh copies.
            STKPTR stock = outside;
            std::wstring blockId = L"B5";
            EXPECT_EQ(service->GetStockBlockValue(stock, blockId, false, c.index), 1) << c.index;
            EXPECT_EQ(stock.VKCode, c.code) << outside.VKCode << " at " << c.index;
            EXPECT_EQ(blockId, L"B5");
        }
    }
}

TEST_F(BlockAgreementTest, FollowingStockOrEmptyBlockTakesSystemBlock)
{
    stage.MakeBlock(L"SYSBLK_SH", { shares[5] });
    for (const bool follow : { true, false }) {
        for (const wchar_t* id : { L"B5", L"EMPTY", L"NO_SUCH_BLOCK", L"" }) {
            // Without follow, B5 has stocks to offer and the clamped position applies instead, as
            // the test before this one shows.
            if (!follow && std::wstring(id) == L"B5") continue;
            STKPTR stock = shares[5];
            std::wstring blockId = id;
            EXPECT_EQ(service->GetStockBlockValue(stock, blockId, follow, 0), 1) << id;
            EXPECT_EQ(blockId, L"SYSBLK_SH") << id;
            EXPECT_EQ(stock, shares[5]);

            // Market 2000 has no system block here, so the result is -1 and both arguments must
            // come back as they went in.
            stock = future;
            blockId = id;
            EXPECT_EQ(service->GetStockBlockValue(stock, blockId, follow, 0), -1) << id;
            EXPECT_EQ(blockId, id);
            EXPECT_EQ(stock, future);
        }
    }
}

// The result -1 does not imply an unchanged stock: here it only says that no block was found,
// while the stock has already moved to S1.
TEST_F(BlockAgreementTest, UnknownStockWithoutBlockMovesToFirstItem)
{
    STKPTR stock(7000, L"GONE");
    std::wstring blockId;
    // The first item has no system block: the stock moves all the same.
    EXPECT_EQ(service->GetStockBlockValue(stock, blockId, false, 0), -1);
    EXPECT_EQ(stock, shares[0]);
    EXPECT_EQ(stock.Serial, 0);
    EXPECT_EQ(blockId, L"");

    stage.MakeBlock(L"SYSBLK_SH", { shares[0] });
    // The first call moved the stock, so it is made unknown again. The block id is still empty,
    // and now the system block of S1's market is found.
    stock = STKPTR(7000, L"GONE");
    EXPECT_EQ(service->GetStockBlockValue(stock, blockId, true, 0), 1);
    EXPECT_EQ(stock, shares[0]);
    EXPECT_EQ(blockId, L"SYSBLK_SH");
}

// A plain TEST with its own stage, because the fixture's SetUp would fill the tables. With no
// first item to fall back on, even the unknown stock and block id are kept.
TEST(BlockAgreementEmptyTables, NothingToMoveTo)
{
    AdvanceStage stage;
    const auto service = stage.MakeService();
    STKPTR stock(7000, L"GONE");
    std::wstring blockId = L"X";
    EXPECT_EQ(service->GetStockBlockValue(stock, blockId, false, 0), -1);
    EXPECT_EQ(stock, STKPTR(7000, L"GONE"));
    EXPECT_EQ(blockId, L"X");
}

}  // namespace
}  // namespace advtest
