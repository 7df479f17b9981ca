// The T-quote rows of a series: one row per scaled strike, the call left and the put right.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MeasuresStage.h"
#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"
#include "options/OptionInfo.h"
#include "optionsvc/OptionsDataSvc.h"

using namespace Veko;

namespace {

struct FakeOption {
    STKPTR key;
    std::int32_t callPut { 0 };
    std::int32_t strike { 0 };
    // A default record stands for an option the centre holds no record of.
    bool hasRecord { true };
};

// The series, records and strikes the rows are built from, answered by the test.
class SeriesService : public OptionsDataSvc {
public:
    SeriesService(DataCenterRegistry& centres, CalculatorRegistry& calculators) : OptionsDataSvc(centres, calculators) {}

    std::vector<FakeOption> options;
    std::vector<std::pair<std::wstring, std::wstring>> asked;

    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) override
    {
        asked.emplace_back(group, month);
        std::vector<STKPTR> keys;
        for (const FakeOption& option : options) keys.push_back(option.key);
        return keys;
    }
    OptionInfo GetOptionInfo(const STKPTR& key) override
    {
        OptionInfo record;
        const FakeOption* option = Find(key);
        if (!option || !option->hasRecord) return record;
        record.UnderlyingCode = L"510050";
        record.SetCallPut(option->callPut);
        // The rows take the strike from GetStrikeValue, not from the record.
        record.SetStrikeValue(-1);
        return record;
    }
    std::int32_t GetStrikeValue(const STKPTR& key) override
    {
        const FakeOption* option = Find(key);
        return option ? option->strike : 0;
    }

private:
    const FakeOption* Find(const STKPTR& key) const
    {
        for (const FakeOption& option : options) {
            if (option.key == key) return &option;
        }
        return nullptr;
    }
};

class StockMapTest : public ::testing::Test {
protected:
    DataCenterRegistry centres { [](int) { return DataCenterRegistry::CentreHandle(); } };
    CalculatorRegistry calculators;
    Utility::Handle<SeriesService> service { new SeriesService(centres, calculators) };
};

STKPTR Key(const wchar_t* code) { return STKPTR(1100, code); }

}  // namespace

TEST_F(StockMapTest, RowsRunByStrikeWithCallsLeftAndPutsRight)
{
    service->options = {
        { Key(L"C30"), -1, 3000 }, { Key(L"P25"), 1, 2500 }, { Key(L"C25"), -1, 2500 }, { Key(L"P20"), 1, 2000 },
    };
    std::vector<OptionTQuoteRow> rows;
    service->BuildOptionStockMap(L"50ETF", L"2403", &rows);

    ASSERT_EQ(service->asked.size(), 1u);
    EXPECT_EQ(service->asked[0], std::make_pair(std::wstring(L"50ETF"), std::wstring(L"2403")));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Key, 2000);
    EXPECT_EQ(rows[0].Call, STKPTR());
    EXPECT_EQ(rows[0].Call.Serial, -1);
    EXPECT_EQ(rows[0].Put, Key(L"P20"));
    EXPECT_EQ(rows[1].Key, 2500);
    EXPECT_EQ(rows[1].Call, Key(L"C25"));
    EXPECT_EQ(rows[1].Put, Key(L"P25"));
    EXPECT_EQ(rows[2].Key, 3000);
    EXPECT_EQ(rows[2].Call, Key(L"C30"));
    EXPECT_EQ(rows[2].Put, STKPTR());
}

TEST_F(StockMapTest, OptionsWithoutRecordOrSideAreSkippedAndTheLaterOfTwoWins)
{
    service->options = {
        { Key(L"NOREC"), -1, 1000, false },
        { Key(L"NOSIDE"), 0, 1500 },
        { Key(L"FIRST"), 1, 2500 },
        { Key(L"SECOND"), 1, 2500 },
    };
    std::vector<OptionTQuoteRow> rows;
    service->BuildOptionStockMap(L"50ETF", L"2403", &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, 2500);
    EXPECT_EQ(rows[0].Put, Key(L"SECOND"));
    EXPECT_EQ(rows[0].Call, STKPTR());
}

TEST_F(StockMapTest, RowsAreAppendedAndANullListIsLeftAlone)
{
    service->options = { { Key(L"C25"), -1, 2500 } };
    std::vector<OptionTQuoteRow> rows(1);
    rows[0].Key = 9999;
    service->BuildOptionStockMap(L"50ETF", L"2403", &rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Key, 9999);
    EXPECT_EQ(rows[1].Call, Key(L"C25"));

    service->BuildOptionStockMap(L"50ETF", L"2403", nullptr);
    EXPECT_EQ(service->asked.size(), 1u);
}

using measurestest::MeasuresTest;

TEST_F(MeasuresTest, StockMapOfABuiltSeries)
{
    std::vector<OptionTQuoteRow> rows;
    Service().BuildOptionStockMap(L"50ETF", L"2403", &rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Key, 2500);
    EXPECT_EQ(rows[0].Call, call50);
    EXPECT_EQ(rows[0].Put, put50);
    EXPECT_EQ(rows[1].Key, 3000);
    EXPECT_EQ(rows[1].Call, call50high);
    EXPECT_EQ(rows[1].Put, STKPTR());

    rows.clear();
    Service().BuildOptionStockMap(L"IO", L"IO2403", &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, 38000);
    EXPECT_EQ(rows[0].Call, indexCall);
}
