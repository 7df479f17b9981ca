// The foreign-futures adapter: which quote codes a broker code is searched under, in which
// order and with which options, for HKEX, CME and every other exchange, and the maps' bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/kinds/ContractDB.h"
#include "entity/kinds/FFBusinessAdapter.h"
#include "kind_support.h"

namespace ffadapter_test {

using namespace Veko::Account;
using Veko::STKPTR;

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

class FFAdapterTest : public ::testing::Test {
protected:
    void SetUp() override { stage.Exchanges(LR"({"HKEX": [30], "CME": [40], "SGX": [50, 51]})"); }

    // Maps the code and answers the codes searched; the instrument found lands in `found`.
    std::vector<std::wstring> Searched(FFBusinessAdapter& adapter, const wchar_t* exchange, const wchar_t* code)
    {
        stage.quotes->Clear();
        found = UnmatchedSTKPTR();
        matched = adapter.MapContract(exchange, code, found);
        return stage.quotes->Codes();
    }

    kindtest::KindStage stage;
    ContractDB database;
    STKPTR found;
    bool matched { false };
};

TEST_F(FFAdapterTest, EachExchangeRuleSearchesItsCodesInOrder)
{
    FFBusinessAdapter adapter(database, J(LR"({"AB": "XY", "HSI": "HS"})"),
                              J(LR"({"Z": "12", "H": "03", "L": "12", "M": "6", "DEC": "12"})"));
    struct Row {
        const wchar_t* exchange;
        const wchar_t* code;
        std::vector<std::wstring> searched;
    };
    const Row rows[] = {
        // One-digit year first, then two; the product renamed, the month number as its letter
        // (of two letters for one month, the last in name order).
        { L"HKEX", L"HSI2412", { L"HSZ4", L"HSZ24" } },
        // A month number that no letter stands for stays as its two digits.
        { L"HKEX", L"P2409", { L"P094", L"P0924" } },
        { L"CME", L"CME+ES+ESZ24", { L"ES2412" } },
        // Month codes longer than a letter map forwards only.
        { L"CME", L"CME+ES+ESDEC5", { L"ES512" } },
        // No digit in the third part: no month, the whole part as the year.
        { L"CME", L"CME+ES+ESZ", { L"ESESZ" } },
        // Without two plus signs a CME code is any exchange's.
        { L"CME", L"CME+ES2412", { L"CME+ES2412" } },
        { L"SGX", L"AB2409", { L"XY2409", L"AB2409" } },
        { L"SGX", L"CD2409", { L"CD2409" } },
        // Too short for the tail: no match here, the database searches on its own.
        { L"HKEX", L"P24", {} },
        { L"SGX", L"AB2", {} },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Searched(adapter, row.exchange, row.code), row.searched) << row.exchange << " " << row.code;
        EXPECT_FALSE(matched);
    }
}

TEST_F(FFAdapterTest, AOneDigitCmeYearAsksTheQuoteDataForShortCodes)
{
    FFBusinessAdapter adapter(database, Json::Value(), J(LR"({"Z": "12"})"));
    ASSERT_EQ(Searched(adapter, L"CME", L"CME+ES+ESZ4"), std::vector<std::wstring> { L"ES412" });
    const auto searches = stage.quotes->Searches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].market, 40);
    EXPECT_EQ(searches[0].options, J(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1]})"));

    Searched(adapter, L"CME", L"CME+ES+ESZ24");
    ASSERT_EQ(stage.quotes->Searches().size(), 1u);
    EXPECT_TRUE(stage.quotes->Searches()[0].options.isNull());
}

TEST_F(FFAdapterTest, TheFirstFoundSearchEndsTheMapping)
{
    FFBusinessAdapter adapter(database, J(LR"({"AB": "XY"})"), J(LR"({"L": "12"})"));
    stage.quotes->Know(30, L"PL4", L"P Dec 24");
    EXPECT_EQ(Searched(adapter, L"HKEX", L"P2412"), std::vector<std::wstring> { L"PL4" });
    EXPECT_TRUE(matched);
    EXPECT_EQ(found.MarketID, 30);
    EXPECT_EQ(found.VKCode, L"PL4");

    // Every market of the exchange is tried before the next code.
    stage.quotes->Know(51, L"AB2409", L"AB Sep 24");
    EXPECT_EQ(Searched(adapter, L"SGX", L"AB2409"), (std::vector<std::wstring> { L"XY2409", L"AB2409" }));
    EXPECT_TRUE(matched);
    EXPECT_EQ(found.MarketID, 51);
    EXPECT_EQ(stage.quotes->Searches().size(), 4u);
}

TEST_F(FFAdapterTest, BadMapsAndCodesMapNothingAndNeverThrow)
{
    struct Row {
        const wchar_t* products;
        const wchar_t* months;
        const wchar_t* exchange;
        const wchar_t* code;
        std::vector<std::wstring> searched;
    };
    const Row rows[] = {
        { L"[1, 2]", L"\"Z\"", L"HKEX", L"P2412", { L"P124", L"P1224" } },
        { L"{\"P\": {\"a\": 1}}", L"{\"L\": [12]}", L"HKEX", L"P2412", { L"P124", L"P1224" } },
        // Numbers read as text.
        { L"{\"P\": 7}", L"{\"L\": 12}", L"HKEX", L"P2412", { L"7L4", L"7L24" } },
        // A quote left open fails the split: the code is any exchange's.
        { L"null", L"null", L"CME", L"CME+\"ES+ESZ4", { L"CME+\"ES+ESZ4" } },
        { L"null", L"null", L"CME", L"CME+'ES'+ESZ4", { L"ES4Z" } },
        { L"null", L"null", L"HKEX", L"", {} },
    };
    for (const Row& row : rows) {
        FFBusinessAdapter adapter(database, J(row.products), J(row.months));
        EXPECT_EQ(Searched(adapter, row.exchange, row.code), row.searched) << row.products << " " << row.code;
    }
}

TEST_F(FFAdapterTest, TheDatabaseAsksTheAdapterFirstAndSearchesItselfAfterAMiss)
{
    database.SetBusinessAdapter(Veko::Utility::Handle<BusinessAdapter>(
        new FFBusinessAdapter(database, Json::Value(), J(LR"({"L": "12"})"))));
    stage.quotes->Know(30, L"PL4", L"P Dec 24");
    const STKPTR mapped = database.LookupSTKPTR(J(LR"({"54": "HKEX", "63": "P2412"})"));
    EXPECT_EQ(mapped.VKCode, L"PL4");
    stage.quotes->Clear();
    const STKPTR missed = database.LookupSTKPTR(J(LR"({"54": "HKEX", "63": "Q2412"})"));
    EXPECT_FALSE(IsMatchedSTKPTR(missed));
    EXPECT_EQ(stage.quotes->Codes(), (std::vector<std::wstring> { L"QL4", L"QL24", L"Q2412" }));
}

TEST_F(FFAdapterTest, TheMapsComeFromTheSharedDataTree)
{
    stage.Set(FFBusinessAdapter::ProductMapPath, LR"({"HSI": "HS"})");
    stage.Set(FFBusinessAdapter::MonthMapPath, LR"({"F": "01"})");
    FFBusinessAdapter adapter(database);
    EXPECT_EQ(Searched(adapter, L"HKEX", L"HSI2501"), (std::vector<std::wstring> { L"HSF5", L"HSF25" }));
}

}  // namespace ffadapter_test
