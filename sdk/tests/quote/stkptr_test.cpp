#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "platform/crt.h"
#include "sdk/json/reader.h"
#include "sdk/quote/STKPTR.h"

using Veko::STKPTR;

TEST(STKPTR, FromTextReadsTwoPartsOrFallsBackToNoKey)
{
    struct Case {
        const wchar_t* text;
        int market;
        const wchar_t* code;
    };
    const Case cases[] = {
        { L"(12,AB12)", 12, L"AB12" }, { L"12,AB12", 12, L"AB12" }, { L"(12)", -1, L"" },
        { L"(12,A,B)", -1, L"" },      { L"(,AB)", -1, L"" },       { L"(12,)", -1, L"" },
        { L"(X,AB)", 0, L"AB" },       { L"", -1, L"" },            { L"((12,AB))", 0, L"AB)" },
        { L"(-3,x)", -3, L"x" },
    };
    for (const Case& c : cases) {
        STKPTR key(5, L"OLD", 7, 8);
        key.FromText(std::wstring(c.text));
        EXPECT_EQ(key.MarketID, c.market) << c.text;
        EXPECT_EQ(key.VKCode, c.code) << c.text;
        EXPECT_EQ(key.Market, 7) << "caches are not touched";
        EXPECT_EQ(key.Serial, 8);

        const STKPTR made = STKPTR::FromText(c.text);
        EXPECT_EQ(made.MarketID, c.market) << c.text;
        EXPECT_EQ(made.VKCode, c.code);
        EXPECT_EQ(made.Market, -1);
        EXPECT_EQ(made.Serial, -1);
    }
    const STKPTR none = STKPTR::FromText(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_TRUE(none.VKCode.empty());
}

TEST(STKPTR, ToTextAndBack)
{
    EXPECT_EQ(STKPTR().ToText(), L"(-1,)");
    EXPECT_EQ(STKPTR(12, L"AB12").ToText(), L"(12,AB12)");
    EXPECT_EQ(STKPTR::FromText(STKPTR(-7, L"rb2410").ToText().c_str()), STKPTR(-7, L"rb2410"));
    const struct {
        std::int32_t market;
        std::wstring code;
        const wchar_t* text;
    } cases[] = {
        { 0, L"", L"(0,)" },
        { 2000, L"rb2701", L"(2000,rb2701)" },
        { INT_MAX, L"\u8c46\u7c95", L"(2147483647,\u8c46\u7c95)" },
        { INT_MIN, L"A", L"(-2147483648,A)" },
        // A code holding a NUL shows up to it, as text formatting does.
        { 5, std::wstring(L"ab\0cd", 5), L"(5,ab)" },
    };
    for (const auto& c : cases) EXPECT_EQ(STKPTR(c.market, c.code).ToText(), c.text) << c.market;
}

TEST(STKPTR, IdentityIgnoresCodeCaseAndCaches)
{
    const STKPTR upper(12, L"AB12", 1, 2);
    const STKPTR lower(12, L"ab12", 3, 4);
    EXPECT_TRUE(upper == lower);
    EXPECT_FALSE(upper != lower);
    EXPECT_FALSE(upper < lower);
    EXPECT_FALSE(lower < upper);
    EXPECT_TRUE(STKPTR(11, L"ZZ") < STKPTR(12, L"AA"));
    EXPECT_FALSE(STKPTR(12, L"AA") < STKPTR(11, L"ZZ"));
    EXPECT_NE(STKPTR(12, L"AB12"), STKPTR(13, L"AB12"));
    EXPECT_NE(STKPTR(12, L"AB12"), STKPTR(12, L"AB13"));
}

TEST(STKPTR, CodesFoldOnlyAsciiLettersToLowerCase)
{
    // Folding to lower case puts "_" (0x5F) below every letter; folding to upper would not.
    EXPECT_TRUE(STKPTR(1, L"A_") < STKPTR(1, L"Aa"));
    EXPECT_TRUE(STKPTR(1, L"a_") < STKPTR(1, L"AB"));
    EXPECT_LT(Veko::CompareStockCode(L"_", L"A"), 0);
    // Letters outside ASCII are compared as they stand.
    EXPECT_NE(STKPTR(1, L"\u00C4"), STKPTR(1, L"\u00E4"));
    EXPECT_EQ(Veko::CompareStockCode(L"IF2409", L"if2409"), 0);
    // The same order as the C runtime's case-blind comparison, prefixes and signs included.
    const wchar_t* const codes[] = { L"", L"a", L"A", L"ab", L"aB_", L"_", L"Z", L"z1", L"\u00C4", L"rb2701", L"RB2702", L"@" };
    for (const wchar_t* a : codes)
        for (const wchar_t* b : codes) {
            const int ours = Veko::CompareStockCode(a, b);
            const int runtime = _wcsicmp(a, b);
            EXPECT_EQ((ours > 0) - (ours < 0), (runtime > 0) - (runtime < 0)) << "'" << a << "' '" << b << "'";
        }
    // Codes holding a NUL compare up to it, as the C comparison does.
    EXPECT_EQ(Veko::CompareStockCode(std::wstring(L"abc\0x", 5), std::wstring(L"ABC\0y", 5)), 0);
    EXPECT_EQ(Veko::CompareStockCode(std::wstring(L"ab\0x", 4), std::wstring(L"ab\0y", 4)), 0);
    EXPECT_LT(Veko::CompareStockCode(std::wstring(L"ab\0x", 4), L"abc"), 0);

    std::set<STKPTR> index { STKPTR(1, L"b"), STKPTR(1, L"A"), STKPTR(1, L"a"), STKPTR(0, L"z") };
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index.begin()->VKCode, L"z");
}

// The hashed sets of instruments hold the same keys as the ordered ones.
TEST(STKPTR, HashedKeysAgreeWithTheOrder)
{
    const Veko::StockKeyHash hash;
    const Veko::StockKeyEqual equal;
    struct Case {
        STKPTR a, b;
        bool same;
    };
    const Case cases[] = {
        { STKPTR(12, L"AB12", 1, 2), STKPTR(12, L"ab12", 3, 4), true },
        { STKPTR(12, std::wstring(L"rb\0x", 4)), STKPTR(12, std::wstring(L"RB\0y", 4)), true },
        { STKPTR(12, L"AB12"), STKPTR(13, L"AB12"), false },
        { STKPTR(12, L"AB12"), STKPTR(12, L"AB13"), false },
        { STKPTR(1, L"\u00C4"), STKPTR(1, L"\u00E4"), false },
        { STKPTR(1, L"a_"), STKPTR(1, L"A_"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.MarketID << " " << c.b.MarketID);
        const bool ordered = !(c.a < c.b) && !(c.b < c.a);
        EXPECT_EQ(ordered, c.same);
        EXPECT_EQ(equal(c.a, c.b), c.same);
        if (c.same) {
            EXPECT_EQ(hash(c.a), hash(c.b));
        }
    }
}

TEST(STKPTR, MoveLeavesTheSourceWithAnEmptyCode)
{
    STKPTR source(3, L"CU2501", 4, 5);
    const STKPTR moved(std::move(source));
    EXPECT_EQ(moved.VKCode, L"CU2501");
    EXPECT_EQ(moved.Market, 4);
    EXPECT_TRUE(source.VKCode.empty());  // NOLINT(bugprone-use-after-move): the move's promise
}

TEST(STKPTR, JsonCarriesAllFourFields)
{
    const STKPTR key(12, L"AB12", 3, 4);
    const Json::Value json = key.ToJson();
    EXPECT_EQ(json.size(), 4u);
    EXPECT_EQ(json[L"MarketID"], Json::Value(12));
    EXPECT_EQ(json[L"VKCode"], Json::Value(L"AB12"));
    EXPECT_EQ(json[L"Market"], Json::Value(3));
    EXPECT_EQ(json[L"Serial"], Json::Value(4));

    STKPTR back;
    back.FromJson(json);
    EXPECT_EQ(back.MarketID, 12);
    EXPECT_EQ(back.VKCode, L"AB12");
    EXPECT_EQ(back.Market, 3);
    EXPECT_EQ(back.Serial, 4);
}

TEST(STKPTR, FromJsonOfWrongKindsFallsBack)
{
    STKPTR key(12, L"AB12", 3, 4);
    for (const Json::Value& notObject : { Json::Value(), Json::Value(5), Json::Value(L"(1,A)"), Json::Value(Json::arrayValue) }) {
        key.FromJson(notObject);
        EXPECT_EQ(key, STKPTR(12, L"AB12"));
        EXPECT_EQ(key.Market, 3);
    }

    Json::Value wrong(Json::objectValue);
    wrong[L"MarketID"] = L"12";
    wrong[L"VKCode"] = 5;
    wrong[L"Market"] = 1e10;  // beyond 32 bits
    wrong[L"Serial"] = Json::Value(Json::objectValue);
    key.FromJson(wrong);
    EXPECT_EQ(key.MarketID, -1);
    EXPECT_TRUE(key.VKCode.empty());
    EXPECT_EQ(key.Market, -1);
    EXPECT_EQ(key.Serial, -1);
}

TEST(STKPTR, HugeCodesAndMarketsBeyond32Bits)
{
    const std::wstring longCode(10000, L'Q');
    const STKPTR key = STKPTR::FromText((L"(99999999999," + longCode + L")").c_str());
    EXPECT_EQ(key.MarketID, INT_MAX);
    EXPECT_EQ(key.VKCode, longCode);
    EXPECT_EQ(STKPTR::FromText(L"(-99999999999,A)").MarketID, INT_MIN);
    EXPECT_EQ(key.ToText().size(), longCode.size() + 13);

    STKPTR back;
    back.FromJson(key.ToJson());
    EXPECT_EQ(back, key);
}
