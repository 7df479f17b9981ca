// The option chain index and its call/put pairs: pairs only where both sides have the strike,
// in ascending order; exact month texts; what a rebuild learns and what stays until one.
#include <gtest/gtest.h>

#include "options/strategy/engine/OptionChainIndex.h"
#include "support/StrategyChainStage.h"

namespace optionchainindextest {

using Veko::Utility::VirDate;

class OptionChainIndex : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    OptionChainIndex()
    {
        // Listed out of strike order, as a service may answer them.
        AddItem(L"ab2706", 100);
        AddMonth(L"测链", L"ab2706", L"ab2706", VirDate(2027, 5, 25), { { 3, 'C' }, { 1, 'C' }, { 4, 'P' }, { 2, 'C' }, { 3, 'P' }, { 2, 'P' } });
        AddItem(L"cd2706", 100);
        AddMonth(L"测链", L"cd2706", L"cd2706", VirDate(2027, 5, 25), { { 1, 'C' }, { 2, 'C' } });
    }
    ~OptionChainIndex() override { zrfunc::stgy::ClearOptionChainIndexForTesting(); }

    static std::vector<std::wstring> PairCodes(const std::vector<zrfunc::stgy::OptionPair>& pairs)
    {
        std::vector<std::wstring> codes;
        for (const auto& pair : pairs) {
            codes.push_back(std::wstring(pair.Call.Code) + L"/" + pair.Put.Code);
            EXPECT_EQ(pair.CallMark, 0);
            EXPECT_EQ(pair.PutMark, 0);
        }
        return codes;
    }
};

TEST_F(OptionChainIndex, PairsAreTheStrikesWithBothSidesInAscendingOrder)
{
    ASSERT_TRUE(zrfunc::stgy::BuildOptionChainIndex());
    EXPECT_EQ(zrfunc::stgy::GetSeriesOptions(L"测链", L"ab2706").size(), 6u);
    EXPECT_EQ(PairCodes(zrfunc::stgy::BuildOptionPairs(L"测链", L"ab2706")), (std::vector<std::wstring> { L"ab2706C2/ab2706P2", L"ab2706C3/ab2706P3" }));
    std::vector<zrfunc::stgy::OptionEntry> calls, puts;
    zrfunc::stgy::SplitCallsPuts(zrfunc::stgy::GetSeriesOptions(L"测链", L"ab2706"), calls, puts);
    ASSERT_EQ(calls.size(), 3u);
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(calls.front().Key.VKCode, L"ab2706C1");
    EXPECT_EQ(puts.back().Key.VKCode, L"ab2706P4");
    EXPECT_EQ(calls.front().Info.BaseVolatility(), 0.25);  // the options data's own, over the record's
    // Calls only, or keys without an option record, give no pairs.
    EXPECT_TRUE(zrfunc::stgy::BuildOptionPairs(L"测链", L"cd2706").empty());
    calls.clear();
    zrfunc::stgy::SplitCallsPuts({ Veko::STKPTR(2000, L"ab2706"), Veko::STKPTR(2000, L"none") }, calls, puts);
    EXPECT_TRUE(calls.empty());
}

TEST_F(OptionChainIndex, MonthsAreFoundByTheirExactTextOnly)
{
    ASSERT_TRUE(zrfunc::stgy::BuildOptionChainIndex());
    EXPECT_TRUE(zrfunc::stgy::GetSeriesOptions(L"测链", L"AB2706").empty());
    EXPECT_TRUE(zrfunc::stgy::GetSeriesOptions(L"测链", L"ab270").empty());
    EXPECT_TRUE(zrfunc::stgy::GetSeriesOptions(L"无", L"ab2706").empty());
    EXPECT_TRUE(zrfunc::stgy::BuildOptionPairs(L"测链", L"AB2706").empty());
}

TEST_F(OptionChainIndex, AMonthTheDataLearnedShowsAfterARebuildOnly)
{
    ASSERT_TRUE(zrfunc::stgy::BuildOptionChainIndex());
    AddItem(L"ef2709", 100);
    AddMonth(L"测链", L"ef2709", L"ef2709", VirDate(2027, 8, 25), { { 5, 'C' }, { 5, 'P' } });
    EXPECT_TRUE(zrfunc::stgy::BuildOptionPairs(L"测链", L"ef2709").empty());
    // Without the service the index stays as it was.
    stage.registry->UnregisterAPI(options);
    EXPECT_FALSE(zrfunc::stgy::BuildOptionChainIndex());
    EXPECT_EQ(zrfunc::stgy::GetSeriesOptions(L"测链", L"ab2706").size(), 6u);
    stage.registry->RegisterAPI(options);
    ASSERT_TRUE(zrfunc::stgy::BuildOptionChainIndex());
    EXPECT_EQ(PairCodes(zrfunc::stgy::BuildOptionPairs(L"测链", L"ef2709")), (std::vector<std::wstring> { L"ef2709C5/ef2709P5" }));
}

}  // namespace optionchainindextest
