/*
 * Checks how the bonds data centre picks out treasury futures, gives each contract a notional bond
 * record, reads the conversion-factor file and builds deliverable-bond blocks, and how the
 * calculator turns these into net basis and implied repo. The fixture puts contracts and bonds on
 * the stage; a test then writes a factor file or last trading dates, calls Reinit and questions
 * the centre. That order matters, since the rebuild is what reads the file and makes the records.
 * Changes to the market list take effect without a rebuild.
 */
#include <climits>

#include "BondsFixture.h"
#include "bonds/BondMath.h"
#include "platform/codec.h"

// Its own namespace: the tests of the area are compiled together in batches.
namespace treasury_futures_test {

using namespace bondstest;

namespace {

// Contract code, conversion factor, then a column of bond codes for each place: interbank,
// Shanghai, Shenzhen. The column decides the market a code is looked up in, so 101503 in the last
// one means 1001:101503 and not 1000:101503.
const std::wstring Header = L"合约代码,转换因子,银行间,上海,深圳";

std::string Gbk(const std::wstring& text) { return platform::WideToGbk(text); }

class TreasuryFuturesTest : public BondsTest {
protected:
    void SetUp() override
    {
        BondsTest::SetUp();
        // A contract whose trading code differs in case only, listed first.
        lower = stage.Stock(2300, L"X1603", 102, 1000, L"tf1603");
        tf1603 = stage.Stock(2300, L"TF1603", 102, 1000);
        t1606 = stage.Stock(2300, L"T1606", 102, 1000);
        interbank = stage.Stock(14000, L"019503", 203, 1000);
        // Shenzhen and Shanghai list the same code, so a bond looked up in the wrong market shows
        // up as the other key instead of as nothing.
        shenzhen = stage.Stock(1001, L"101503", 202, 1000);
        shanghai = stage.Stock(1000, L"101503", 102, 1000);
        other = stage.Stock(14000, L"019504", 203, 1000);
    }

    std::vector<STKPTR> Bonds(const STKPTR& futures) { return centre->GetDeliverableBonds(futures); }

    STKPTR lower, tf1603, t1606, interbank, shenzhen, shanghai, other;
};

// Joins market and code, as in 14000:019503, because the code alone cannot tell the two 101503
// bonds apart.
std::vector<std::wstring> Codes(const std::vector<STKPTR>& stocks)
{
    std::vector<std::wstring> codes;
    for (const STKPTR& stock : stocks) codes.push_back(std::to_wstring(stock.MarketID) + L":" + stock.VKCode);
    return codes;
}

}  // namespace

TEST_F(BondsTest, FuturesListFollowsTheFinancialFuturesMarkets)
{
    stage.Stock(2300, L"TF1603", 102);
    stage.Stock(2300, L"IF1603", 101);
    stage.Stock(2390, L"T1606", 102);
    stage.Stock(21004, L"TS1609", 102);
    stage.Stock(2000, L"TL1612", 102);
    using Codes = std::vector<std::wstring>;
    // Asks the centre again on each call, with no Reinit between, so each check sees the market
    // setting just made. Codes is the vector type here and hides the helper function of that name.
    const auto codes = [&] {
        Codes out;
        for (const STKPTR& stock : centre->GetBondFuturesList()) out.push_back(stock.VKCode);
        return out;
    };
    EXPECT_EQ(codes(), (Codes { L"TF1603", L"T1606", L"TS1609" }));

    Json::Value list(Json::arrayValue);
    list.append(21004);
    list.append(2390);
    // The result follows the order of the setting, 21004 before 2390, and the setting replaces the
    // default list: 2300 is gone.
    stage.SetFuturesMarkets(list);
    EXPECT_EQ(codes(), (Codes { L"TS1609", L"T1606" }));

    Json::Value mixed(Json::arrayValue);
    mixed.append(L"2300");
    mixed.append(2300.5);
    mixed.append(2390.0);
    // Markets must be whole numbers: the text 2300 and the number 2300.5 are passed over, while
    // 2390.0 counts as 2390.
    stage.SetFuturesMarkets(mixed);
    EXPECT_EQ(codes(), (Codes { L"T1606" }));

    stage.SetFuturesMarkets(Object({ { L"a", 2300 } }));
    EXPECT_EQ(codes(), (Codes { L"TF1603" }));

    // A bare text is no list; the result is empty and does not fall back to the default markets.
    stage.SetFuturesMarkets(Json::Value(L"2300"));
    EXPECT_TRUE(codes().empty());
}

// Uses BondsTest itself, as the derived fixture would add treasury contracts. Code, market and
// last trading date all fit TF1603, so the 101 in place of 102 is what keeps the record away.
TEST_F(BondsTest, WithoutTreasuryFuturesNoNotionalRecordOrBlockIsMade)
{
    const STKPTR index = stage.Stock(2300, L"TF1603", 101);
    stage.time->lastTradingDates[L"TF1603"] = VirDate(2099, 3, 13);
    centre->Reinit();
    EXPECT_TRUE(centre->GetBondFuturesList().empty());
    EXPECT_FALSE(centre->HasBondRecord(index));
    EXPECT_EQ(centre->FindBondFutures(L"TF", L"03"), nullptr);
    EXPECT_FALSE(stage.blocks.FindBlock(L"BuildIn_Bond_TF03"));
}

TEST_F(TreasuryFuturesTest, NotionalRecordsDescribeTheThreePercentBond)
{
    stage.time->lastTradingDates[L"TF1603"] = VirDate(2099, 3, 13);
    stage.time->lastTradingDates[L"T1606"] = VirDate(2099, 6, 12);
    centre->Reinit();

    const std::int32_t today = Bonds::DateNumber(Bonds::LocalNow());
    const struct {
        STKPTR contract;
        std::int32_t maturity;
        double term;
    } cases[] = { { tf1603, 20990313, 5 }, { t1606, 20990612, 10 } };
    // The term follows from the product, 5 years for TF and 10 for T, not from the maturity.
    // Comparing whole records also catches a field that was set but should not be.
    for (const auto& c : cases) {
        const auto record = centre->GetBondRecord(c.contract);
        ASSERT_TRUE(record) << c.contract.VKCode;
        BondRecord expected;
        expected.SetMaturityDate(c.maturity);
        expected.SetTermYears(c.term);
        expected.SetFaceValue(100);
        expected.SetCouponRate(3);
        expected.SetInterestKind(BondRecord::Periodic);
        expected.SetCouponsPerYear(1);
        expected.SetDaysToMaturity(CalendarDays(today, c.maturity));
        EXPECT_EQ(*record, expected) << c.contract.VKCode;
    }
    // Matched by the trading code, letter case counting.
    EXPECT_FALSE(centre->HasBondRecord(lower));
    // Product and month are matched against the trading code: TF with 03 finds TF1603, the 16
    // playing no part. The result is null when nothing matches, so it is tested before it is
    // dereferenced.
    const auto found = centre->FindBondFutures(L"TF", L"03");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, tf1603);
    const auto lowerFound = centre->FindBondFutures(L"tf", L"03");
    ASSERT_TRUE(lowerFound);
    EXPECT_EQ(*lowerFound, lower);
    EXPECT_EQ(centre->FindBondFutures(L"TF", L"06"), nullptr);
    EXPECT_EQ(*centre->FindBondFutures(L"T", L"06"), t1606);
}

TEST_F(TreasuryFuturesTest, ContractsWithoutADateStillGetARecord)
{
    // Without the time service there is no last trading date. The record is still made: the term
    // comes from the contract, while maturity and days left stay 0 instead of being counted from a
    // zero date.
    stage.DropTime();
    centre->Reinit();
    const auto record = centre->GetBondRecord(tf1603);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->MaturityDate(), 0);
    EXPECT_EQ(record->TermYears(), 5);
    EXPECT_EQ(record->DaysToMaturity(), 0);
}

TEST_F(TreasuryFuturesTest, FactorLinesFileTheBondsOfTheirColumns)
{
    WriteFactorFile(Gbk(Header + L"\r\nTF1603,1.0123,019503,,101503\r\n"));
    // Forgets the lookups made so far, so the loop at the end sees those from this rebuild on. The
    // Shanghai cell is empty and must cause no lookup in market 1000.
    stage.bondsBase->ClearFindCalls();
    centre->Reinit();

    // Bonds come back in key order, 1001 before 14000, although the line names the interbank bond
    // first.
    EXPECT_EQ(Codes(Bonds(tf1603)), (std::vector<std::wstring> { L"1001:101503", L"14000:019503" }));
    EXPECT_EQ(centre->GetConversionFactor(interbank, tf1603), 1.0123);
    EXPECT_EQ(centre->GetConversionFactor(shenzhen, tf1603), 1.0123);
    EXPECT_EQ(centre->GetConversionFactor(shanghai, tf1603), 0);
    EXPECT_EQ(centre->GetConversionFactor(interbank, t1606), 0);
    EXPECT_TRUE(centre->HasDeliverableBonds(tf1603));
    EXPECT_FALSE(centre->HasDeliverableBonds(t1606));
    EXPECT_EQ(centre->GetBondFutures(interbank), std::vector<STKPTR> { tf1603 });
    EXPECT_TRUE(centre->GetBondFutures(shanghai).empty());
    EXPECT_EQ(Codes(centre->GetAllDeliverableBonds()), (std::vector<std::wstring> { L"1001:101503", L"14000:019503" }));
    for (const auto& call : stage.bondsBase->FindCalls()) EXPECT_NE(call.marketId, 1000) << call.code;
}

TEST_F(TreasuryFuturesTest, LaterFactorsWinAndBadLinesAreSkipped)
{
    // Each body goes under the header. A bond is filed even when its factor cannot be read, and
    // then has factor 0; an unknown contract or bond, or a line without a bond cell, files
    // nothing.
    const struct {
        const char* name;
        std::wstring body;
        std::vector<std::wstring> bonds;
        double factor;
    } cases[] = {
        { "later line wins", L"TF1603,1.01,019503,,\nTF1603,1.02,019503,,", { L"14000:019503" }, 1.02 },
        { "header only", L"", {}, 0 },
        { "blank lines", L"\n\r\n\nTF1603,0.99,019503\n\n", { L"14000:019503" }, 0.99 },
        { "factor not a number", L"TF1603,abc,019503", { L"14000:019503" }, 0 },
        { "no factor", L"TF1603,,019503", { L"14000:019503" }, 0 },
        { "unknown contract", L"TF9999,1.1,019503", {}, 0 },
        { "no contract", L",1.1,019503", {}, 0 },
        { "unknown bond", L"TF1603,1.1,999999", {}, 0 },
        { "short line", L"TF1603,1.1", {}, 0 },
        { "quoted cells", L"\"TF1603\",\"0.97\",'019503',\"\",\"101503\"", { L"1001:101503", L"14000:019503" }, 0.97 },
        { "cells beyond the columns", L"TF1603,1.03,019503,,,019504,019504", { L"14000:019503" }, 1.03 },
    };
    // The cases share one centre, so each Reinit also has to drop what the case before it filed;
    // otherwise the header-only case would still show 019503.
    for (const auto& c : cases) {
        WriteFactorFile(Gbk(Header + L"\n" + c.body));
        centre->Reinit();
        EXPECT_EQ(Codes(Bonds(tf1603)), c.bonds) << c.name;
        EXPECT_EQ(centre->GetConversionFactor(interbank, tf1603), c.bonds.empty() ? 0 : c.factor) << c.name;
        EXPECT_TRUE(centre->GetBondFutures(other).empty()) << c.name;
    }

    // Columns in another order, with one more between them.
    WriteFactorFile(Gbk(L"深圳,名称,转换因子,合约代码\n101503,\"国债,16\",0.98,TF1603\n"));
    // Columns are found by their names. The quoted name holds a comma; split there, the factor
    // cell would read 16 and the contract cell 0.98, and no bond would be filed.
    centre->Reinit();
    EXPECT_EQ(Codes(Bonds(tf1603)), std::vector<std::wstring> { L"1001:101503" });
    EXPECT_EQ(centre->GetConversionFactor(shenzhen, tf1603), 0.98);
}

TEST_F(TreasuryFuturesTest, FactorFileEncodingsAndPlaces)
{
    const std::wstring body = L"\nTF1603,1.05,019503\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string folder;
    } cases[] = {
        { "GBK", Gbk(Header + body), "Cfg" },
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + platform::WideToUtf8(Header + body), "Cfg" },
        { "lower-case folder", Gbk(Header + body), "cfg" },
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(m_root / "Cfg");
        std::filesystem::remove_all(m_root / "cfg");
        WriteFactorFile(c.bytes, c.folder);
        centre->Reinit();
        EXPECT_EQ(centre->GetConversionFactor(interbank, tf1603), 1.05) << c.name;
    }
    // UTF-8 without the mark is read as GBK, so the column names are not found.
    std::filesystem::remove_all(m_root / "cfg");
    WriteFactorFile(platform::WideToUtf8(Header + body));
    centre->Reinit();
    EXPECT_FALSE(centre->HasDeliverableBonds(tf1603));
    std::filesystem::remove_all(m_root / "Cfg");
    centre->Reinit();
    EXPECT_FALSE(centre->HasDeliverableBonds(tf1603));
}

TEST_F(TreasuryFuturesTest, DeliverableBondBlocksPerProductAndMonth)
{
    const STKPTR tf1703 = stage.Stock(2300, L"TF1703", 102, 1000);
    // The factor line names this contract by its key code S1, while a block name would be taken
    // from the trading code TF3.
    const STKPTR shortCode = stage.Stock(2300, L"S1", 102, 1000, L"TF3");
    // Made before the rebuild, to show that the build reuses a block of that name and keeps a
    // property it does not set, here Source.
    Handle<Block> existing = stage.blocks.GetOrCreateBlock(L"BuildIn_Bond_TF03");
    existing->SetProperty(L"Source", L"kept");
    existing->SetStocks({ other });
    WriteFactorFile(Gbk(Header + L"\nTF1603,1.01,019503,,101503\nTF1703,1.02,019504\nS1,1.03,019503\n"));
    centre->Reinit();

    // Both contracts name the same block; the later one in key order leaves its bonds.
    Handle<Block> block = stage.blocks.FindBlock(L"BuildIn_Bond_TF03");
    ASSERT_TRUE(block);
    EXPECT_EQ(block.get(), existing.get());
    EXPECT_EQ(block->GetStocks(), std::vector<STKPTR> { other });
    EXPECT_EQ(block->GetName(), L"TF03可交割券");
    EXPECT_EQ(block->GetProperty(L"LongName"), L"TF03可交割券");
    EXPECT_EQ(block->GetTitle(), L"GZ");
    EXPECT_EQ(block->GetProperty(L"板块分类"), L"混合板块");
    EXPECT_EQ(block->GetProperty(L"Source"), L"kept");
    // A trading code under four characters names no block.
    EXPECT_TRUE(centre->HasDeliverableBonds(shortCode));
    EXPECT_FALSE(stage.blocks.FindBlock(L"BuildIn_Bond_3"));
    EXPECT_FALSE(stage.blocks.FindBlock(L"BuildIn_Bond_"));

    // A store that hands out no block stops the build without an error; blocks stay as they were.
    WriteFactorFile(Gbk(Header + L"\nTF1603,1.01,019503,,101503\n"));
    // The rebuild still reads the new factor file, so the bonds filed for TF1603 and those in the
    // block differ until blocks are handed out again.
    stage.bondsBase->refuseBlocks = true;
    centre->Reinit();
    EXPECT_EQ(block->GetStocks(), std::vector<STKPTR> { other });
    centre->BuildDeliverableBondBlocks();

    stage.bondsBase->refuseBlocks = false;
    // No Reinit here: the block is filled from the factors that the refused rebuild had already
    // read.
    centre->BuildDeliverableBondBlocks();
    EXPECT_EQ(Codes(block->GetStocks()), (std::vector<std::wstring> { L"1001:101503", L"14000:019503" }));
}

TEST_F(TreasuryFuturesTest, NetBasisAndImpliedRepo)
{
    // The centre the calculator reads is the registry's.
    auto registered = Handle<BondsDataCenter>::DynamicCast(DataCenterRegistry::Instance().Get(DataCenterRegistry::BondsType));
    ASSERT_TRUE(registered);
    stage.SetExt(interbank, L"BondInfoData",
                 Object({ { L"8", 20300601 }, { L"8001", 2 }, { L"8002", 1 }, { L"8004", 20200601 },
                          { L"8007", 100 }, { L"8008", 3.65 } }));
    WriteFactorFile(Gbk(Header + L"\nTF1603,0.98,019503\n"));
    VirDate delivery = Bonds::ToVirDate(Bonds::LocalNow());
    delivery.ClearTime();
    for (int i = 0; i < 40; ++i) delivery.NextDay();
    stage.time->lastTradingDates[L"TF1603"] = delivery;
    registered->Reinit();
    const int days = calculator.DaysBetweenDates(Bonds::ToVirDate(Bonds::LocalNow()), delivery) + 1;

    stage.Quote(interbank, 101000, 0, 0, 102000);
    stage.Quote(tf1603, 0, 99000, 0, 100000);
    // Quotes hold thousandths, so 102000 is 102. The basis is the bond price, less the futures
    // price times the factor, less the coupon for the days, 3.65 / 365 = 0.01 each. With days at
    // 41 it is 102 - 98 - 0.41 = 3.59, and the implied repo is -3.59 * 365 / 41, about -31.96.
    const double basis = 102 - 100 * 0.98 - days * 3.65 / 365;
    EXPECT_NEAR(calculator.CalcNetBasis(interbank, tf1603, 0, 0), basis, 1e-9);
    EXPECT_NEAR(calculator.CalcImpliedRepo(interbank, tf1603, 0, 0), -basis * 365 / days, 1e-9);
    // Given prices replace the bond's quote; the first non-zero one counts.
    EXPECT_NEAR(calculator.CalcNetBasis(interbank, tf1603, 0, 103000), 103 - 98 - days * 3.65 / 365, 1e-9);
    EXPECT_NEAR(calculator.CalcNetBasis(interbank, tf1603, 104000, 103000), 104 - 98 - days * 3.65 / 365, 1e-9);
    // The futures' reference price stands in for a missing last price.
    stage.Quote(tf1603, 0, 99000, 0, 0);
    EXPECT_NEAR(calculator.CalcNetBasis(interbank, tf1603, 0, 0), 102 - 99 * 0.98 - days * 3.65 / 365, 1e-9);

    // Nothing without a price, a factor, a record, a date or a service.
    EXPECT_EQ(calculator.CalcNetBasis(interbank, t1606, 0, 0), 0);
    EXPECT_EQ(calculator.CalcNetBasis(other, tf1603, 0, 0), 0);
    stage.Quote(tf1603, 0, 0, 0, 0);
    EXPECT_EQ(calculator.CalcNetBasis(interbank, tf1603, 0, 0), 0);
    EXPECT_EQ(calculator.CalcImpliedRepo(interbank, tf1603, 0, 0), 0);
    stage.Quote(tf1603, 0, 99000, 0, 100000);
    stage.Quote(interbank, 0, 0, 0, 0);
    EXPECT_EQ(calculator.CalcNetBasis(interbank, tf1603, 0, 0), 0);
    EXPECT_EQ(calculator.CalcImpliedRepo(interbank, tf1603, 0, 0), 0);
    // The given price 102000 makes up for the emptied bond quote, so the date is the one thing
    // missing. No Reinit follows: the result depends on what the time service says at the call,
    // not on the maturity in the rebuilt record.
    stage.time->lastTradingDates.clear();
    EXPECT_EQ(calculator.CalcNetBasis(interbank, tf1603, 102000, 0), 0);
    EXPECT_EQ(calculator.CalcImpliedRepo(interbank, tf1603, 102000, 0), 0);
    stage.time->lastTradingDates[L"TF1603"] = delivery;
    EXPECT_NE(calculator.CalcNetBasis(interbank, tf1603, 102000, 0), 0);
    stage.DropTime();
    EXPECT_EQ(calculator.CalcNetBasis(interbank, tf1603, 102000, 0), 0);
    EXPECT_EQ(calculator.CalcImpliedRepo(interbank, tf1603, 102000, 0), 0);
}

}  // namespace treasury_futures_test
