/*
 * Checks the rules that decide whether an instrument has open interest or an average price line,
 * and how raw values are cleaned. The fakes stand in for the quote, advanced data and
 * virtual-contract services. A test starts with none of them registered, checks the answer given
 * without a service, then registers it and checks again on the same stage. Answers therefore
 * depend on the order of the steps within a test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/NullAdvanceData.h"
#include "../../../quotecom/tests/support/base_data_service.h"
#include "charts/common/InstrumentTests.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "testing/ChartTheme.h"
#include "../../../sdk/tests/component/NullVStockMgr.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace instrument_tests_test {

using Veko::STKPTR;

// Items in market 1, each in a group of its own whose type is the group number.
class GroupedQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    // The group type makes a short trip: Add(key, 100) lets GetItemData report group 100, and
    // GetGroup(1, 100) returns a group whose Flag is 100. Group number and type being equal saves
    // a second table.
    void Add(const STKPTR& key, int groupType) { groups[key] = groupType; }

    // A key that was not added gives a null item, which is the "unknown instrument" case of the
    // tests.
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        const auto it = groups.find(key);
        if (it == groups.end()) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->MarketID = key.MarketID;
        item->GroupID = it->second;
        return item;
    }
    Veko::MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        Veko::MarketGroup group;
        group.Flag = groupId;
        return group;
    }
    bool IsLeadingIndexStock(const STKPTR& key) override { return leading.count(key) != 0; }

    std::map<STKPTR, int> groups;
    std::set<STKPTR> leading;
};

// The advanced data service's choice of a valid value: the first unless 0, then the marker
// read as 0.
class PickingAdvance : public chartstest::NullAdvanceData {
public:
    // 1234 comes back as it is, and a first value of 0 gives way to the second. The marker becomes
    // 0 from either position, since the check runs on the chosen value. The count lets a test
    // prove that the service was not asked.
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        ++calls;
        const std::int32_t value = first != 0 ? first : second;
        return value == static_cast<std::int32_t>(0x80000000u) ? 0 : value;
    }

    int calls { 0 };
};

class SpreadContracts : public sdktest::NullVStockMgr {
public:
    bool IsVirtualContract(const STKPTR& key) override { return spreads.count(key) != 0; }

    std::set<STKPTR> spreads;
};

class InstrumentTestsTest : public testing::Test {
protected:
    // The registry gets the fixture's own object, so instruments added after registration are seen
    // too.
    void WithQuotes() { world.stage.registry->RegisterAPI(quotes); }
    void WithAdvance() { world.stage.registry->RegisterAPI(advance); }
    void WithSpreads() { world.stage.registry->RegisterAPI(spreads); }

    chartstest::ChartStage world;
    Veko::Utility::Handle<GroupedQuotes> quotes { new GroupedQuotes };
    Veko::Utility::Handle<PickingAdvance> advance { new PickingAdvance };
    Veko::Utility::Handle<SpreadContracts> spreads { new SpreadContracts };
};

TEST_F(InstrumentTestsTest, OpenInterestByGroupType)
{
    const STKPTR unknown(1, L"NONE");
    EXPECT_FALSE(HasOpenInterest(unknown)) << "without the base quote data service";
    WithQuotes();
    // The types that carry open interest are 100 to 102 and 110 to 112; 103 lies just outside the
    // first run.
    const struct {
        int type;
        bool carries;
    } cases[] = { { 100, true }, { 101, true }, { 102, true }, { 110, true }, { 111, true }, { 112, true },
                  { 20, false }, { 10, false }, { 103, false }, { 0, false } };
    for (const auto& c : cases) {
        const STKPTR key(1, L"C" + std::to_wstring(c.type));
        quotes->Add(key, c.type);
        EXPECT_EQ(HasOpenInterest(key), c.carries) << c.type;
        EXPECT_EQ(IsOpenInterestKind(key), c.carries) << c.type;
    }
    EXPECT_FALSE(HasOpenInterest(unknown));
}

TEST_F(InstrumentTestsTest, AveragePriceLine)
{
    // The combination gets the same group type 100 as the future, so its refusal must come from
    // the "&" in its code and not from its group.
    const STKPTR stock(1, L"600000"), index(1, L"000001"), leading(1, L"000300"), combo(1, L"IF&IH"),
        spread(1, L"SP a&b"), future(1, L"IF2406"), virtualContract(1, L"SPD"), unknown(1, L"NONE");
    EXPECT_FALSE(HasAveragePriceLine(stock)) << "without the base quote data service";
    WithQuotes();
    quotes->Add(stock, 20);
    // Both of these have group type 10. Being listed as a leading index is the one difference, and
    // it turns the answer from false to true.
    quotes->Add(index, 10);
    quotes->Add(leading, 10);
    quotes->leading.insert(leading);
    quotes->Add(combo, 100);
    quotes->Add(future, 100);
    quotes->Add(virtualContract, 100);
    quotes->Add(STKPTR(1, L"I40"), 40);
    quotes->Add(STKPTR(1, L"I120"), 120);
    quotes->Add(STKPTR(1, L"I205"), 205);
    EXPECT_TRUE(HasAveragePriceLine(stock));
    EXPECT_FALSE(HasAveragePriceLine(index));
    EXPECT_FALSE(HasAveragePriceLine(STKPTR(1, L"I40")));
    EXPECT_FALSE(HasAveragePriceLine(STKPTR(1, L"I120")));
    EXPECT_FALSE(HasAveragePriceLine(STKPTR(1, L"I205")));
    EXPECT_TRUE(HasAveragePriceLine(leading));
    EXPECT_FALSE(HasAveragePriceLine(combo));
    EXPECT_FALSE(HasAveragePriceLine(unknown));
    EXPECT_TRUE(HasAveragePriceLine(virtualContract)) << "without the virtual-contract service";

    // The same contract had a line a moment ago. Registering the service in mid-test changes the
    // answer, so the earlier failed lookup must not be remembered.
    WithSpreads();
    spreads->spreads.insert(virtualContract);
    EXPECT_FALSE(HasAveragePriceLine(virtualContract));
    EXPECT_TRUE(HasAverageLine(future));
}

TEST_F(InstrumentTestsTest, ValidValues)
{
    // Without the service nothing is cleaned: the marker passes through, and the in-place form
    // still returns true.
    const std::int32_t marker = static_cast<std::int32_t>(0x80000000u);
    EXPECT_EQ(ValidValueOf(marker), marker) << "without the advanced data service";
    std::int32_t value = marker;
    EXPECT_TRUE(ValidateValueInPlace(&value));
    EXPECT_EQ(value, marker);

    WithAdvance();
    EXPECT_EQ(ValidValueOf(marker), 0);
    EXPECT_EQ(ValidValueOf(1234), 1234);
    EXPECT_EQ(ValidValueOf(0), 0);
    EXPECT_EQ(ValidValueOf(-5), -5);
    // The pointer form reads a null pointer as 0.
    EXPECT_EQ(ValidValueAt(&marker), 0);
    EXPECT_EQ(ValidValueAt(nullptr), 0);

    // The result tells whether the value was non-zero before cleaning, not whether something
    // useful is left: the marker gives true and ends as 0, while a plain 0 gives false.
    value = marker;
    EXPECT_TRUE(ValidateValueInPlace(&value));
    EXPECT_EQ(value, 0);
    value = 0;
    // Taken here because the checks above have already called the service; what matters is that
    // the count doesn't grow.
    const int callsBefore = advance->calls;
    EXPECT_FALSE(ValidateValueInPlace(&value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(advance->calls, callsBefore) << "a value of 0 is not cleaned";
    value = 77;
    EXPECT_TRUE(ValidateValueInPlace(&value));
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(ValidateValueInPlace(nullptr));
}

}  // namespace instrument_tests_test

#pragma GCC diagnostic pop
