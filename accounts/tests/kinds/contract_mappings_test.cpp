// The contract database's flat mapping tables on their own: growth past the first slots, the
// first entry of a key and of an instrument staying, instruments compared as STKPTR compares
// them, and the dash rule's candidates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/kinds/ContractMappings.h"

namespace kindstest {
namespace {

using Veko::STKPTR;
using Veko::Account::ContractMappings;

TEST(ContractDbMappingsTest, TablesGrowWithoutReserveAndKeepTheFirstEntries)
{
    ContractMappings table;
    constexpr int count = 300;  // many times the first slots, so both tables grow
    for (int i = 0; i < count; ++i) {
        const std::wstring code = L"RB" + std::to_wstring(2000 + i);
        EXPECT_TRUE(table.AddContract(i % 2 ? L"SHFE" : L"INE", code, STKPTR(2000 + i % 3, L"rb" + std::to_wstring(2000 + i), 7, i)));
    }
    EXPECT_FALSE(table.AddContract(L"INE", L"RB2000", STKPTR(2400, L"other")));
    for (int i = 0; i < count; ++i) {
        const std::wstring code = L"RB" + std::to_wstring(2000 + i);
        STKPTR found;
        ASSERT_TRUE(table.FindInstrument(i % 2 ? L"SHFE" : L"INE", code, found)) << i;
        EXPECT_EQ(found.Serial, i);
        EXPECT_EQ(found.VKCode, L"rb" + std::to_wstring(2000 + i));
        std::wstring exchange, key;
        // The reverse table ignores the letters' case, as STKPTR does, and stops at a NUL.
        ASSERT_TRUE(table.FindKey(STKPTR(2000 + i % 3, L"RB" + std::to_wstring(2000 + i) + std::wstring(1, L'\0') + L"x"), exchange, key));
        EXPECT_EQ(exchange, i % 2 ? L"SHFE" : L"INE");
        EXPECT_EQ(key, code);
    }
    STKPTR found;
    EXPECT_FALSE(table.FindInstrument(L"SHFE", L"RB2000", found));  // listed on INE only
    EXPECT_FALSE(table.FindInstrument(L"DCE", L"RB2000", found));
    std::wstring exchange, key;
    EXPECT_FALSE(table.FindKey(STKPTR(2001, L"rb2000"), exchange, key));  // another market
    EXPECT_EQ(table.MarketIDs(), (std::vector<int> { 2000, 2001, 2002 }));
}

TEST(ContractDbMappingsTest, ARecordedMatchKeepsAListedKeysInstrumentAndOnlyUnmatchedDashedCodesAreCandidates)
{
    ContractMappings table;
    table.Reserve(4);
    table.AddContract(L"SHFE", L"AU2704-C-580", STKPTR(-1, L""));
    table.AddContract(L"SHFE", L"AU2704-C-560", STKPTR(-1, L""));
    table.AddContract(L"SHFE", L"AU2704", STKPTR(-1, L""));
    table.AddContract(L"SHFE", L"AU2705-C-580", STKPTR(2000, L"au2705C580"));
    EXPECT_TRUE(table.MarketIDs() == std::vector<int> { 2000 });

    table.RecordMatch(L"SHFE", L"AU2704-C-580", STKPTR(2000, L"au2704C580"));
    table.RecordMatch(L"DCE", L"M2705-C-3000", STKPTR(2100, L"m2705C3000"));
    STKPTR found;
    ASSERT_TRUE(table.FindInstrument(L"SHFE", L"AU2704-C-580", found));
    EXPECT_EQ(found.MarketID, -1);
    ASSERT_TRUE(table.FindInstrument(L"DCE", L"M2705-C-3000", found));
    EXPECT_EQ(found.VKCode, L"m2705C3000");
    std::wstring exchange, key;
    ASSERT_TRUE(table.FindKey(STKPTR(2000, L"AU2704C580"), exchange, key));
    EXPECT_EQ(key, L"AU2704-C-580");
    EXPECT_TRUE(table.MarketIDs() == std::vector<int> { 2000 });  // recorded matches add no market

    // Ascending by code, unmatched and dashed only, and a code once matched is no candidate.
    std::vector<std::wstring> asked;
    const auto none = [&asked](const std::wstring& code) {
        asked.push_back(code);
        return false;
    };
    EXPECT_FALSE(table.MatchDashedOnExchange(L"SHFE", STKPTR(2000, L"x"), none, key));
    EXPECT_EQ(asked, (std::vector<std::wstring> { L"AU2704-C-560", L"AU2704-C-580" }));
    const auto second = [](const std::wstring& code) { return code == L"AU2704-C-580"; };
    ASSERT_TRUE(table.MatchDashedOnExchange(L"SHFE", STKPTR(2000, L"au2704c580", 3, 9), second, key));
    EXPECT_EQ(key, L"AU2704-C-580");
    ASSERT_TRUE(table.FindInstrument(L"SHFE", L"AU2704-C-580", found));
    EXPECT_EQ(found.Serial, 9);
    asked.clear();
    EXPECT_FALSE(table.MatchDashedOnExchange(L"SHFE", STKPTR(2000, L"x"), none, key));
    EXPECT_EQ(asked, (std::vector<std::wstring> { L"AU2704-C-560" }));
    EXPECT_FALSE(table.MatchDashedOnExchange(L"CZCE", STKPTR(2000, L"x"), none, key));

    ContractMappings empty;
    table.Swap(empty);
    EXPECT_FALSE(table.FindInstrument(L"SHFE", L"AU2704", found));
    EXPECT_FALSE(table.FindKey(STKPTR(2000, L"au2704C580"), exchange, key));
    EXPECT_TRUE(empty.FindInstrument(L"SHFE", L"AU2704", found));
}

}  // namespace
}  // namespace kindstest
