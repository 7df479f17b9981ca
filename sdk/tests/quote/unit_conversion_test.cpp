#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "../kernel/FakeContainer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/UnitConversion.h"

namespace {

const wchar_t* const UnitConversionAddress = L"jpath://KRLT/Veko/System/Quote/UnitConversion";
const wchar_t* const ForexRateAddress = L"jpath://KRLT/Veko/System/Quote/ForexRate";

class UnitConversion : public testing::Test {
protected:
    UnitConversion() { Veko::Kernel::g_container = m_container.get(); }
    ~UnitConversion() override { Veko::Kernel::g_container = nullptr; }

    void SetEntry(const wchar_t* key, const Json::Value& entry) { m_container->tree[UnitConversionAddress][key] = entry; }
    void SetRate(const wchar_t* currency, double rate) { m_container->tree[ForexRateAddress][currency] = rate; }

    static Json::Value CopperEntry()
    {
        Json::Value entry(Json::objectValue);
        entry[L"ConversionRate"] = 0.5;
        entry[L"ConversionType"] = L"USD";
        entry[L"LocalUnit"] = L"元/吨";
        entry[L"ForeignUnit"] = L"美元/吨";
        entry[L"ConversionDeci"] = 2;
        return entry;
    }

    struct Result {
        bool found;
        double rate { -9 };
        int decimals { -9 };
        std::wstring local { L"stale" };
        std::wstring foreign { L"stale" };
    };
    static Result Convert(const wchar_t* key)
    {
        Result r { false };
        r.found = ConvertQuoteUnit(key, r.rate, r.decimals, r.local, r.foreign);
        return r;
    }

    Veko::Utility::Handle<kerneltest::FakeContainer> m_container { new kerneltest::FakeContainer };
};

}  // namespace

TEST_F(UnitConversion, EntryTimesItsExchangeRate)
{
    SetEntry(L"HG", CopperEntry());
    SetRate(L"USD", 7.0);
    const Result r = Convert(L"HG");
    EXPECT_TRUE(r.found);
    EXPECT_DOUBLE_EQ(r.rate, 3.5);
    EXPECT_EQ(r.decimals, 2);
    EXPECT_EQ(r.local, L"元/吨");
    EXPECT_EQ(r.foreign, L"美元/吨");
}

TEST_F(UnitConversion, MissingRateTableOrCurrencyLeavesTheRate)
{
    SetEntry(L"HG", CopperEntry());
    EXPECT_DOUBLE_EQ(Convert(L"HG").rate, 0.5);
    SetRate(L"EUR", 8.0);
    EXPECT_DOUBLE_EQ(Convert(L"HG").rate, 0.5);
    m_container->tree[ForexRateAddress] = Json::Value(L"USD=7");
    EXPECT_DOUBLE_EQ(Convert(L"HG").rate, 0.5);
}

TEST_F(UnitConversion, MissingEntryAndEmptyEntry)
{
    const Result none = Convert(L"HG");  // no table at all
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.rate, 1.0);
    EXPECT_EQ(none.decimals, 1);
    EXPECT_EQ(none.local, L"");
    EXPECT_EQ(none.foreign, L"");

    SetEntry(L"EMPTY", Json::Value(Json::objectValue));
    SetRate(L"", 9.0);  // a currency without a name is never looked up
    const Result empty = Convert(L"EMPTY");
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.rate, 1.0);
    EXPECT_EQ(empty.decimals, 1);
    EXPECT_EQ(empty.local, L"");
    EXPECT_EQ(empty.foreign, L"");

    EXPECT_FALSE(Convert(L"hg").found) << "keys compare exactly";
    EXPECT_FALSE(Convert(nullptr).found);
}

TEST_F(UnitConversion, MembersOfTheWrongKindFallBack)
{
    Json::Value entry(Json::objectValue);
    entry[L"ConversionRate"] = L"0.5";
    entry[L"ConversionType"] = 7;
    entry[L"LocalUnit"] = Json::Value(Json::arrayValue);
    entry[L"ConversionDeci"] = 2.5;
    SetEntry(L"X", entry);
    SetRate(L"7", 3.0);
    const Result r = Convert(L"X");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.rate, 1.0);
    EXPECT_EQ(r.decimals, 1);
    EXPECT_EQ(r.local, L"");

    m_container->tree[UnitConversionAddress] = Json::Value(Json::arrayValue);
    EXPECT_FALSE(Convert(L"X").found);
}

TEST_F(UnitConversion, WithoutAContainerNothingIsFound)
{
    SetEntry(L"HG", CopperEntry());
    Veko::Kernel::g_container = nullptr;
    const Result r = Convert(L"HG");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.rate, 1.0);
}

TEST(Field2004, OnlyAStringMemberCounts)
{
    Json::Value record(Json::objectValue);
    record[L"2004"] = L"HG";
    EXPECT_EQ(GetField2004Text(record), L"HG");
    record[L"2004"] = 2004;
    EXPECT_EQ(GetField2004Text(record), L"");
    EXPECT_EQ(GetField2004Text(Json::Value()), L"");
    EXPECT_EQ(GetField2004Text(Json::Value(Json::arrayValue)), L"");
}

TEST_F(UnitConversion, UnusableRatesCountAsNoEntry)
{
    struct Case {
        const char* name;
        double rate;
        double forex;  // 0: no currency
    };
    const Case cases[] = {
        { "zero", 0.0, 0 },
        { "negative", -2.0, 0 },
        { "infinite", std::numeric_limits<double>::infinity(), 0 },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 0 },
        { "currency rate zero", 0.5, -1 },
        { "currency rate overflows", 1e300, 1e300 },
    };
    for (const Case& c : cases) {
        Json::Value entry = CopperEntry();
        entry[L"ConversionRate"] = c.rate;
        if (c.forex == 0) entry.removeMember(L"ConversionType");
        SetEntry(L"HG", entry);
        SetRate(L"USD", c.forex < 0 ? 0.0 : c.forex);
        const Result r = Convert(L"HG");
        EXPECT_FALSE(r.found) << c.name;
        EXPECT_EQ(r.rate, 1.0) << c.name;
        EXPECT_EQ(r.decimals, 1) << c.name;
        EXPECT_EQ(r.local, L"") << c.name;
        EXPECT_EQ(r.foreign, L"") << c.name;
    }
}

TEST(VarietyFromCode, PartBeforeTheFirstDigitAfterTheFirstCharacter)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"rb2105", L"rb" }, { L"CL2405", L"CL" }, { L"SR509", L"SR" }, { L"a2501", L"a" },
        { L"9A12", L"9A" },   { L"XAUUSD", L"" },   { L"", L"" },        { L"1", L"" },
    };
    for (const auto& [code, variety] : cases) EXPECT_EQ(GetVarietyFromCode(code), variety) << code;
}
