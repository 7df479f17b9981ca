/*
 * Drives the bonds data centre over the stage's tables and extended data. Instruments and their
 * data are set up first, then Reinit builds the records, and the look-ups are compared with
 * records the calculator derives on its own. Yields live apart from the records: RefreshYield
 * computes them from a quote, and they outlast Clear and a later Reinit. The last test runs
 * refreshes, reads and rebuilds side by side.
 */
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <future>
#include <thread>

#include "BondsFixture.h"
#include "bonds/BondMath.h"

using namespace bondstest;

namespace {

// A ten-year coupon bond: 3.5% once a year on 100.
Json::Value ExampleInfo()
{
    return Object({ { L"8", 20300601 }, { L"8001", 2 }, { L"8002", 1 }, { L"8004", 20200601 }, { L"8007", 100 },
                    { L"8008", 3.5 } });
}

// The same bond as ExampleInfo, set field by field, so the two must be changed together. The
// derived fields are left out, and a test that compares whole records runs CalcBondFields first.
BondRecord ExampleRecord()
{
    BondRecord record;
    record.SetMaturityDate(20300601);
    record.SetInterestKind(BondRecord::Periodic);
    record.SetCouponsPerYear(1);
    record.SetInterestStartDate(20200601);
    record.SetFaceValue(100);
    record.SetCouponRate(3.5);
    return record;
}

}  // namespace

TEST_F(BondsTest, BondInfoGivesRecordsOnlyToBondGroupsOfBondMarkets)
{
    // A record needs three things at once: a bond or treasury futures group, a bond market, and
    // extended data. 600000 fails on its group and 019504 on its missing data. 019505 has the
    // right group and data, but its market 2000 is not accepted.
    const struct {
        int marketId;
        const wchar_t* code;
        int kind;
        bool info;
        bool record;
    } cases[] = {
        { 1000, L"600000", 101, true, false }, { 1000, L"019503", 102, true, true },
        { 1001, L"101503", 202, true, true },  { 14000, L"160001", 203, true, true },
        { 1000, L"019504", 102, false, false }, { 2000, L"019505", 102, true, false },
    };
    for (const auto& c : cases) {
        const STKPTR stock = stage.Stock(c.marketId, c.code, c.kind);
        if (c.info) stage.SetExt(stock, L"BondInfoData", ExampleInfo());
    }
    // The tables and the extended data are read during the rebuild, so everything above has to be
    // in place before it.
    centre->Reinit();

    BondRecord expected = ExampleRecord();
    // The rebuild derives the fields as of the current day, so the expected record has to use the
    // current day as well.
    calculator.CalcBondFields(expected, Bonds::LocalNow(), true);
    for (const auto& c : cases) {
        const STKPTR stock(c.marketId, c.code);
        EXPECT_EQ(centre->HasBondRecord(stock), c.record) << c.code;
        const auto record = centre->GetBondRecord(stock);
        ASSERT_EQ(record != nullptr, c.record) << c.code;
        if (!record) continue;
        EXPECT_EQ(*record, expected) << c.code;
        EXPECT_EQ(record->CouponsPerYear(), 1u);
        EXPECT_EQ(record->InterestKind(), 2);
        // Keys 8003 and 8006 are not in the data, and missing keys leave their fields at 0.
        EXPECT_EQ(record->Field8003(), 0);
        EXPECT_EQ(record->Field8006(), 0);
        EXPECT_GT(record->PrevCouponDate(), 20200000);
    }
}

TEST_F(BondsTest, MalformedBondInfoKeepsZeros)
{
    // Each value tests the type rule of its field. Whole-number fields take 2.0 but refuse 1.5,
    // 3e10 (too large for 32 bits), text and true. Real fields take the integer 7 but refuse text
    // and an array. One bad value doesn't spoil the others.
    const STKPTR typed = stage.Stock(1000, L"019503", 102);
    stage.SetExt(typed, L"BondInfoData",
                 Object({ { L"8", L"20300601" }, { L"8001", 2.0 }, { L"8002", 1.5 }, { L"8003", 3e10 },
                          { L"8004", true }, { L"8005", L"5" }, { L"8006", 7 }, { L"8007", 100 },
                          { L"8008", Json::Value(Json::arrayValue) } }));
    const STKPTR listed = stage.Stock(1000, L"019504", 102);
    // Data that is an array and not an object can't be looked up by key. The instrument still gets
    // a record, but one that is zero throughout.
    Json::Value list(Json::arrayValue);
    list.append(20300601);
    stage.SetExt(listed, L"BondInfoData", list);
    centre->Reinit();

    const auto record = centre->GetBondRecord(typed);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->MaturityDate(), 0);
    EXPECT_EQ(record->InterestKind(), 2);
    // A periodic bond with no readable frequency pays once a year.
    EXPECT_EQ(record->CouponsPerYear(), 1u);
    EXPECT_EQ(record->Field8003(), 0);
    EXPECT_EQ(record->InterestStartDate(), 0);
    EXPECT_EQ(record->TermYears(), 0);
    EXPECT_EQ(record->Field8006(), 7);
    EXPECT_EQ(record->FaceValue(), 100);
    EXPECT_EQ(record->CouponRate(), 0);

    const auto zeros = centre->GetBondRecord(listed);
    ASSERT_TRUE(zeros);
    EXPECT_EQ(*zeros, BondRecord());
}

TEST_F(BondsTest, BondValuesAreStoredAtSinglePrecision)
{
    const STKPTR full = stage.Stock(1000, L"019503", 102);
    const STKPTR partial = stage.Stock(1000, L"019504", 102);
    const STKPTR none = stage.Stock(1001, L"101503", 202);
    for (const STKPTR& stock : { full, partial, none }) stage.SetExt(stock, L"BondInfoData", ExampleInfo());
    stage.SetExt(full, L"BondValueData",
                 Object({ { L"8014", 0.1 }, { L"8017", 2 }, { L"8018", -3.25 }, { L"8019", 1e6 } }));
    // Here 8017 is missing and 8018 is text, so both stay 0 while 8014 beside them is still taken.
    stage.SetExt(partial, L"BondValueData", Object({ { L"8014", 5.5 }, { L"8018", L"7" } }));
    // A value for an instrument without a record is not read.
    const STKPTR stock = stage.Stock(1000, L"600000", 101);
    stage.SetExt(stock, L"BondValueData", Object({ { L"8014", 1 } }));
    centre->Reinit();

    const auto a = centre->GetBondRecord(full);
    ASSERT_TRUE(a);
    // 0.1 has no exact binary form, so passing through a float changes it to about 0.1000000015.
    // The next check makes sure the loss really shows, as 2, -3.25 and 1e6 would survive a float
    // unchanged.
    EXPECT_EQ(a->Value8014(), static_cast<double>(0.1f));
    EXPECT_NE(a->Value8014(), 0.1);
    EXPECT_EQ(a->Value8017(), 2);
    EXPECT_EQ(a->Value8018(), -3.25);
    EXPECT_EQ(a->Value8019(), 1e6);
    // The schedule was derived again afterwards.
    EXPECT_GT(a->PrevCouponDate(), 0);

    const auto b = centre->GetBondRecord(partial);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Value8014(), 5.5);
    EXPECT_EQ(b->Value8017(), 0);
    EXPECT_EQ(b->Value8018(), 0);
    const auto c = centre->GetBondRecord(none);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Value8014(), 0);
    EXPECT_FALSE(centre->HasBondRecord(stock));
}

TEST_F(BondsTest, RecordsAreHandedOutAsCopiesAndWrittenOnlyInside)
{
    const STKPTR bond = stage.Stock(1000, L"019503", 102);
    stage.SetExt(bond, L"BondInfoData", ExampleInfo());
    centre->Reinit();
    const auto first = centre->GetBondRecord(bond);
    ASSERT_TRUE(first);
    // The caller owns its copy: a coupon rate of 9 set here must not reach the record inside the
    // centre.
    first->SetCouponRate(9);
    EXPECT_EQ(centre->GetBondRecord(bond)->CouponRate(), 3.5);
    EXPECT_EQ(centre->GetBondRecord(STKPTR(1000, L"019599")), nullptr);

    std::uint8_t bytes[BondRecord::Size];
    std::memset(bytes, 0x5A, sizeof bytes);
    // A range is valid when it lies within the 208 bytes, up to and including an empty one at the
    // end. 201 + 8 passes the end by one byte. The INT_MAX rows would overflow a plain signed sum
    // of offset and length and could then look small enough.
    const struct {
        int offset;
        int length;
        bool written;
    } cases[] = {
        { 104, 8, true }, { 200, 8, true }, { 0, 208, true }, { 208, 0, true },
        { -1, 4, false }, { 4, -1, false }, { 201, 8, false }, { 0, 209, false },
        { INT_MAX, 8, false }, { 8, INT_MAX, false },
    };
    for (const auto& c : cases) {
        // Rebuilding restores the record from the extended data, so the bytes written by one case
        // don't carry over to the next.
        centre->Reinit();
        const BondRecord before = *centre->GetBondRecord(bond);
        centre->SetBondRecordBytes(bond, bytes, c.offset, c.length);
        const BondRecord after = *centre->GetBondRecord(bond);
        BondRecord expected = before;
        if (c.written && c.length > 0) std::memset(expected.Data() + c.offset, 0x5A, static_cast<std::size_t>(c.length));
        EXPECT_EQ(after, expected) << c.offset << "+" << c.length;
    }
    // The last case rebuilt the record and its write was refused, so the coupon rate is the
    // original one.
    EXPECT_EQ(centre->GetBondRecord(bond)->CouponRate(), 3.5);

    // An instrument without a record gets none.
    centre->SetBondRecordBytes(STKPTR(1000, L"019599"), bytes, 0, 8);
    EXPECT_FALSE(centre->HasBondRecord(STKPTR(1000, L"019599")));
    // A null source with a valid range has to be turned away; the check is simply that the call
    // returns.
    centre->SetBondRecordBytes(bond, nullptr, 0, 8);
}

TEST_F(BondsTest, RefreshYieldPricesFromTheQuote)
{
    const STKPTR bond = stage.Stock(1000, L"019503", 102, 1000);
    // Kind 0 is a discount bond, whose yield needs just the face, the price and the days left, so
    // the expected value fits in one line. The far maturity keeps the day count positive.
    stage.SetExt(bond, L"BondInfoData", Object({ { L"8", 20990601 }, { L"8001", 0 }, { L"8007", 100 } }));
    centre->Reinit();
    const int days = centre->GetBondRecord(bond)->DaysToMaturity();
    ASSERT_GT(days, 0);

    // The price is the latest one if positive, else the clearing price, else the close, divided by
    // the price rate of 1000: 97000 becomes 97. INT_MIN stands for a missing value and must be
    // passed over like 0.
    const struct {
        std::int32_t close;
        std::int32_t clear;
        std::int32_t now;
        double price;
    } cases[] = {
        { 95000, 96000, 97000, 97 },
        { 95000, 96000, 0, 96 },
        { 95000, 0, 0, 95 },
        { 95000, INT_MIN, INT_MIN, 95 },
    };
    for (const auto& c : cases) {
        stage.Quote(bond, c.close, c.clear, 0, c.now);
        centre->RefreshYield(bond);
        double yield = 0;
        ASSERT_TRUE(centre->GetCachedYield(bond, yield));
        EXPECT_NEAR(yield, std::pow(100 / c.price, 365.0 / days) - 1, 1e-12) << c.price;
    }

    // Nothing is kept without a record, the quote tables or the options data service.
    const STKPTR other = stage.Stock(1000, L"019504", 102);
    centre->RefreshYield(other);
    double yield = 0;
    EXPECT_FALSE(centre->GetCachedYield(other, yield));
    // The new quote would give a yield at 90. The check at the end still expects the one at 95,
    // which proves that neither refresh below stored anything.
    stage.Quote(bond, 95000, 0, 0, 90000);
    stage.DropOptions();
    centre->RefreshYield(bond);
    stage.DropBaseData();
    centre->RefreshYield(bond);
    ASSERT_TRUE(centre->GetCachedYield(bond, yield));
    EXPECT_NEAR(yield, std::pow(100 / 95.0, 365.0 / days) - 1, 1e-12);
}

TEST_F(BondsTest, RebuildsEmptyTheTablesButKeepTheYields)
{
    const STKPTR bond = stage.Stock(1000, L"019503", 102, 1000);
    stage.SetExt(bond, L"BondInfoData", Object({ { L"8", 20990601 }, { L"8001", 0 }, { L"8007", 100 } }));
    // Given a group of kind 102 in market 2300, the contract is found by the futures list straight
    // from the tables, without a rebuild.
    const STKPTR futures = stage.Stock(2300, L"TF1603", 102);

    // Before a rebuild every look-up is empty, but the futures list reads the tables.
    EXPECT_FALSE(centre->HasBondRecord(bond));
    EXPECT_EQ(centre->GetBondRecord(bond), nullptr);
    EXPECT_TRUE(centre->GetAllDeliverableBonds().empty());
    EXPECT_EQ(centre->FindBondFutures(L"TF", L"03"), nullptr);
    EXPECT_EQ(centre->GetBondFuturesList(), std::vector<STKPTR> { futures });

    centre->Reinit();
    stage.Quote(bond, 95000, 0, 0, 97000);
    centre->RefreshYield(bond);
    double kept = 0;
    ASSERT_TRUE(centre->GetCachedYield(bond, kept));
    EXPECT_TRUE(centre->HasBondRecord(bond));

    // Clear drops the records and the futures index, but the yields stay, so a reader can still
    // get the last known yield while the tables are being rebuilt.
    centre->Clear();
    EXPECT_FALSE(centre->HasBondRecord(bond));
    EXPECT_EQ(centre->FindBondFutures(L"TF", L"03"), nullptr);
    double yield = 0;
    EXPECT_TRUE(centre->GetCachedYield(bond, yield));

    // A rebuild over tables without bond markets finds nothing.
    {
        // Other readers of the table take the same lock, so the markets are cleared under it.
        std::lock_guard guard(stage.table.TableLock);
        stage.table.ClearMarkets();
    }
    centre->Reinit();
    EXPECT_FALSE(centre->HasBondRecord(bond));
    EXPECT_TRUE(centre->GetBondFuturesList().empty());
    // With nothing built, each look-up has a quiet answer: an empty list, false, or a conversion
    // factor of 0.
    EXPECT_TRUE(centre->GetDeliverableBonds(futures).empty());
    EXPECT_TRUE(centre->GetBondFutures(bond).empty());
    EXPECT_FALSE(centre->HasDeliverableBonds(futures));
    EXPECT_EQ(centre->GetConversionFactor(bond, futures), 0);
    ASSERT_TRUE(centre->GetCachedYield(bond, yield));
    // The value is compared exactly, since it must be the stored one and not a new calculation.
    EXPECT_EQ(yield, kept);
}

TEST_F(BondsTest, YieldRefreshesAndRebuildsRunTogether)
{
    const STKPTR bond = stage.Stock(1000, L"019503", 102, 1000);
    stage.SetExt(bond, L"BondInfoData", ExampleInfo());
    stage.Quote(bond, 95000, 0, 0, 97000);
    centre->Reinit();
    // Declared before the two futures, so that it outlives the threads that read it.
    std::atomic<bool> stop { false };
    auto refresher = std::async(std::launch::async, [&] {
        while (!stop) centre->RefreshYield(bond);
    });
    auto reader = std::async(std::launch::async, [&] {
        while (!stop) centre->GetBondRecord(bond);
    });
    // Fifty rebuilds replace the records while one thread looks them up for a refresh and another
    // copies them out, which brings out lock-order trouble and reads of records that are gone.
    for (int i = 0; i < 50; ++i) centre->Reinit();
    // This must come before the waits and before the futures go out of scope, as the destructor of
    // a future from std::async waits for its thread.
    stop = true;
    // A thread stuck on a lock is reported after 20 seconds as a failed check.
    EXPECT_EQ(refresher.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(reader.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(centre->HasBondRecord(bond));
}
