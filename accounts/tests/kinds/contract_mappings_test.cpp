// The contract database's flat mapping tables on their own: growth past the first slots, the
// first entry of a key and of an instrument staying, instruments compared as STKPTR compares
// them, and the dash rule's candidates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The pairs of a table, as a report shows them.
std::vector<std::wstring> ContractMappingsPairs(const ContractMappings& table)
{
    std::vector<std::wstring> pairs;
    table.ForEachContract([&pairs](const ContractMappings::Key& key, const STKPTR& instrument) {
        pairs.push_back(std::wstring(key.exchange) + L"/" + std::wstring(key.code) + L" -> " +
                        std::to_wstring(instrument.MarketID) + L"/" + instrument.VKCode + L"/" + std::to_wstring(instrument.Serial));
    });
    table.ForEachInstrument([&pairs](const STKPTR& instrument, const ContractMappings::Key& key) {
        pairs.push_back(std::to_wstring(instrument.MarketID) + L"/" + instrument.VKCode + L" <- " + std::wstring(key.code));
    });
    return pairs;
}

// Rebuilds over kept tables: instruments numbered anew keep their texts however often; codes
// that change leave texts behind, until a compacted copy holds the same tables in less.
TEST(ContractDbMappingsTest, InstrumentsFoundAgainKeepTheirTextsAndACompactedCopyHoldsTheSameTables)
{
    ContractMappings table;
    table.AddContract(L"SHFE", L"RB2701", STKPTR(2000, L"rb2701", 2000, 1));
    table.AddContract(L"SHFE", L"AU2704-C-580", STKPTR(-1, L""));
    table.AddContract(L"DCE", L"M2705", STKPTR(2100, L"m2705", 2100, 2));
    const auto rebuild = [&table](const wchar_t* rb, int serial) {
        table.ForgetInstruments(0);
        table.SetInstrument(0, STKPTR(2000, rb, 2000, serial));
        table.RefileInstrument(1);
        table.SetInstrument(2, STKPTR(2100, L"m2705", 2100, serial));
    };
    for (int round = 0; round < 200; ++round) rebuild(L"rb2701", round);
    EXPECT_FALSE(table.TextsOutgrown());
    for (int round = 0; round < 200; ++round) rebuild(round % 2 ? L"rb2701" : L"Rb2701", round);
    EXPECT_TRUE(table.TextsOutgrown());

    const ContractMappings compact = table.Compacted();
    EXPECT_FALSE(compact.TextsOutgrown());
    EXPECT_EQ(ContractMappingsPairs(compact), ContractMappingsPairs(table));
    EXPECT_EQ(compact.MarketIDs(), table.MarketIDs());
    std::wstring exchange, key;
    ASSERT_TRUE(compact.FindKey(STKPTR(2100, L"M2705"), exchange, key));
    EXPECT_EQ(exchange + L"/" + key, L"DCE/M2705");
    ContractMappings copy = compact;
    const auto dashed = [](const std::wstring& code) { return code == L"AU2704-C-580"; };
    EXPECT_TRUE(copy.MatchDashedOnExchange(L"SHFE", STKPTR(2000, L"au2704C580"), dashed, key)) << "still a candidate";
}

bool IsMatched(const STKPTR& instrument) { return instrument.MarketID >= 0; }

// The dash rule's candidates of an exchange, in the order they are offered.
std::vector<std::wstring> ContractMappingsDashed(ContractMappings table, const wchar_t* exchange)
{
    std::vector<std::wstring> offered;
    std::wstring code;
    table.MatchDashedOnExchange(exchange, STKPTR(1, L"x"), [&offered](const std::wstring& c) {
        offered.push_back(c);
        return false;
    }, code);
    return offered;
}

// KeepFirst of every length, over a table whose keys collide in its slots, share instruments and
// markets (one market only the last keys use) and hold dash candidates: the same tables as one
// that entered only those keys, also after more keys come, and none of the dropped keys found.
TEST(ContractDbMappingsTest, KeepingTheFirstKeysLeavesTheTablesThoseKeysAloneMake)
{
    struct Contract {
        std::wstring exchange, code;
        STKPTR instrument;
    };
    constexpr int count = 90;
    std::vector<Contract> contracts;
    for (int i = 0; i < count; ++i) {
        const std::wstring exchange = i % 3 ? L"SHFE" : L"DCE";
        if (i % 7 == 3) {
            contracts.push_back({ exchange, L"AU27" + std::to_wstring(i) + L"-C-5", STKPTR(-1, L"") });
            continue;
        }
        // Every fifth key shares the instrument of the key before it; the last keys alone are
        // of market 2300.
        const int of = i % 5 == 4 ? i - 1 : i;
        const int market = i >= count - 4 ? 2300 : 2000 + i % 4;
        contracts.push_back({ exchange, L"RB" + std::to_wstring(2000 + i), STKPTR(market, L"rb" + std::to_wstring(2000 + of), market, i) });
    }
    const std::vector<Contract> later = { { L"SHFE", L"RB2089", STKPTR(2001, L"rb9999", 2001, 1) },
                                          { L"INE", L"SC2701", STKPTR(2400, L"sc2701", 2400, 2) },
                                          { L"DCE", L"AU2790-C-5", STKPTR(-1, L"") } };
    ContractMappings all;
    for (const Contract& c : contracts) all.AddContract(c.exchange, c.code, c.instrument);
    for (const bool refiled : { false, true }) {
        for (std::size_t keep = 0; keep <= contracts.size(); ++keep) {
            ContractMappings table = all;
            // As a rebuild that found an instrument changed leaves them: the later keys unfiled.
            if (refiled) {
                table.ForgetInstruments(keep / 2);
                for (std::size_t number = keep / 2; number < keep; ++number) table.RefileInstrument(number);
            }
            table.KeepFirst(keep, contracts.size() + later.size());
            ContractMappings fresh;
            for (std::size_t i = 0; i < keep; ++i) fresh.AddContract(contracts[i].exchange, contracts[i].code, contracts[i].instrument);
            const std::string name = (refiled ? "refiled, keep " : "keep ") + std::to_string(keep);
            ASSERT_EQ(ContractMappingsPairs(table), ContractMappingsPairs(fresh)) << name;
            EXPECT_EQ(table.MarketIDs(), fresh.MarketIDs()) << name;
            EXPECT_EQ(ContractMappingsDashed(table, L"SHFE"), ContractMappingsDashed(fresh, L"SHFE")) << name;
            for (std::size_t i = keep; i < contracts.size(); ++i) {
                STKPTR found;
                std::wstring exchange, code;
                EXPECT_FALSE(table.FindInstrument(contracts[i].exchange, contracts[i].code, found)) << name << " " << i;
                if (IsMatched(contracts[i].instrument) && fresh.FindKey(contracts[i].instrument, exchange, code)) continue;
                EXPECT_FALSE(table.FindKey(contracts[i].instrument, exchange, code)) << name << " " << i;
            }
            for (const Contract& c : later) {
                EXPECT_EQ(table.AddContract(c.exchange, c.code, c.instrument), fresh.AddContract(c.exchange, c.code, c.instrument)) << name;
            }
            ASSERT_EQ(ContractMappingsPairs(table), ContractMappingsPairs(fresh)) << name << " and later keys";
            EXPECT_EQ(table.MarketIDs(), fresh.MarketIDs()) << name << " and later keys";
            EXPECT_EQ(ContractMappingsDashed(table, L"DCE"), ContractMappingsDashed(fresh, L"DCE")) << name << " and later keys";
            for (const Contract& c : contracts) {
                STKPTR inTable, inFresh;
                std::wstring exchange, code, freshExchange, freshCode;
                EXPECT_EQ(table.FindInstrument(c.exchange, c.code, inTable), fresh.FindInstrument(c.exchange, c.code, inFresh));
                EXPECT_EQ(inTable.Serial, inFresh.Serial);
                EXPECT_EQ(table.FindKey(c.instrument, exchange, code), fresh.FindKey(c.instrument, freshExchange, freshCode));
                EXPECT_EQ(code, freshCode) << name;
            }
        }
    }
}

// A copy shares the tables' storage: over many chunks of keys, slots and texts (one code longer
// than a chunk of texts), a copy taken before the tables change keeps every answer it gave,
// whichever side changes, and the changed side answers as tables made with its keys would.
TEST(ContractDbMappingsTest, ACopyKeepsItsAnswersWhileTheTablesItWasTakenFromChange)
{
    constexpr int count = 1200;
    const std::wstring longCode = L"RB" + std::wstring(3000, L'7');
    const auto contract = [&longCode](int i) {
        const std::wstring code = i == 300 ? longCode : L"RB" + std::to_wstring(10000 + i);
        return std::make_pair(code, i % 11 == 5 ? STKPTR(-1, L"") : STKPTR(2000 + i % 3, L"rb" + std::to_wstring(10000 + i), 7, i));
    };
    const auto dashed = [](int i) { return L"AU27" + std::to_wstring(i) + L"-C-5"; };
    ContractMappings table;
    for (int i = 0; i < count; ++i) {
        const auto [code, instrument] = contract(i);
        table.AddContract(i % 2 ? L"SHFE" : L"DCE", code, instrument);
        if (i % 50 == 0) table.AddContract(L"SHFE", dashed(i), STKPTR(-1, L""));
    }
    const ContractMappings snapshot = table;
    const std::vector<std::wstring> before = ContractMappingsPairs(table);
    const std::vector<int> marketsBefore = table.MarketIDs();
    STKPTR found;
    ASSERT_TRUE(snapshot.FindInstrument(L"DCE", longCode, found));
    EXPECT_EQ(found.Serial, 300);

    // As a rebuild from a list changed in its last key, then look-ups recording matches.
    const std::size_t keys = table.Size();
    ContractMappings fresh;
    for (std::size_t number = 0; number + 1 < keys; ++number) {
        const ContractMappings::Key key = table.KeyAt(number);
        fresh.AddContract(key.exchange, key.code, table.InstrumentAt(number));
    }
    for (ContractMappings* side : { &table, &fresh }) {
        if (side == &table) side->KeepFirst(keys - 1, keys);
        side->AddContract(L"INE", L"SC2701", STKPTR(2400, L"sc2701", 2400, 1));
        side->RecordMatch(L"SHFE", L"AU2799-P-1", STKPTR(2000, L"au2799P1"));
        std::wstring code;
        ASSERT_TRUE(side->MatchDashedOnExchange(L"SHFE", STKPTR(2000, L"au27100C5"), [](const std::wstring& c) { return c == L"AU27100-C-5"; }, code));
    }
    EXPECT_EQ(ContractMappingsPairs(table), ContractMappingsPairs(fresh));
    EXPECT_EQ(table.MarketIDs(), fresh.MarketIDs());
    EXPECT_EQ(ContractMappingsPairs(snapshot), before);
    EXPECT_EQ(snapshot.MarketIDs(), marketsBefore);
    EXPECT_FALSE(snapshot.FindInstrument(L"INE", L"SC2701", found));
    ASSERT_TRUE(snapshot.FindInstrument(L"SHFE", L"AU27100-C-5", found));
    EXPECT_EQ(found.MarketID, -1);
    std::wstring exchange, code;
    EXPECT_FALSE(snapshot.FindKey(STKPTR(2000, L"au2799P1"), exchange, code));
    EXPECT_EQ(ContractMappingsDashed(snapshot, L"SHFE").size(), std::size_t((count + 49) / 50));

    // The copy changes in its turn; the tables it was taken from keep theirs.
    const std::vector<std::wstring> changed = ContractMappingsPairs(table);
    ContractMappings copy = snapshot;
    copy.ForgetInstruments(0);
    for (std::size_t number = 0; number < copy.Size(); ++number) copy.SetInstrument(number, STKPTR(2300, L"x" + std::to_wstring(number), 1, 1));
    EXPECT_EQ(ContractMappingsPairs(snapshot), before);
    EXPECT_EQ(ContractMappingsPairs(table), changed);
    ASSERT_TRUE(copy.FindInstrument(L"DCE", longCode, found));
    EXPECT_EQ(found.VKCode, L"x" + std::to_wstring(300 + 300 / 50));
    EXPECT_TRUE(copy.MarketIDs() == std::vector<int> { 2300 });
}

}  // namespace
}  // namespace kindstest
