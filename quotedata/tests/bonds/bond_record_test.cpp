/*
 * Pins down the binary layout of a bond record and the way a CSV line is cut into cells. Fields
 * are written through the setters and read back from the raw bytes by two small helpers, so a
 * wrong offset or byte order can't be hidden by a getter with the same mistake. The offsets matter
 * because the data centre also writes records by byte range.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "bonds/BondRecord.h"
#include "bonds/CsvCells.h"

using Veko::BondRecord;

namespace {

// The value is put together byte by byte, lowest first, so the check means the same on a host of
// either byte order.
std::int32_t IntAt(const BondRecord& record, std::size_t offset)
{
    const std::uint8_t* p = record.Data() + offset;
    // The top byte is made unsigned before the shift, since moving a set high bit into the sign of
    // an int is not portable.
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

double RealAt(const BondRecord& record, std::size_t offset)
{
    std::uint64_t bits = 0;
    // Starting at the highest byte, each step pushes the earlier ones up, so the byte at `offset`
    // ends lowest.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | record.Data()[offset + i];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(BondRecordTest, FieldsSitAtTheirOffsetsLittleEndian)
{
    struct IntCase {
        void (BondRecord::*set)(std::int32_t);
        std::int32_t (BondRecord::*get)() const;
        std::size_t offset;
    };
    const IntCase ints[] = {
        { &BondRecord::SetField8003, &BondRecord::Field8003, 64 },
        { &BondRecord::SetInterestStartDate, &BondRecord::InterestStartDate, 68 },
        { &BondRecord::SetMaturityDate, &BondRecord::MaturityDate, 72 },
        { &BondRecord::SetInterestKind, &BondRecord::InterestKind, 112 },
        { &BondRecord::SetPrevCouponDate, &BondRecord::PrevCouponDate, 120 },
        { &BondRecord::SetNextCouponDate, &BondRecord::NextCouponDate, 124 },
        { &BondRecord::SetDaysToMaturity, &BondRecord::DaysToMaturity, 128 },
        { &BondRecord::SetAccruedDays, &BondRecord::AccruedDays, 132 },
        { &BondRecord::SetDaysToNextCoupon, &BondRecord::DaysToNextCoupon, 136 },
        { &BondRecord::SetRemainingPayments, &BondRecord::RemainingPayments, 140 },
    };
    struct RealCase {
        void (BondRecord::*set)(double);
        double (BondRecord::*get)() const;
        std::size_t offset;
    };
    const RealCase reals[] = {
        { &BondRecord::SetTermYears, &BondRecord::TermYears, 80 },
        { &BondRecord::SetField8006, &BondRecord::Field8006, 88 },
        { &BondRecord::SetFaceValue, &BondRecord::FaceValue, 96 },
        { &BondRecord::SetCouponRate, &BondRecord::CouponRate, 104 },
        { &BondRecord::SetAccruedInterest, &BondRecord::AccruedInterest, 144 },
        { &BondRecord::SetParPrice, &BondRecord::ParPrice, 168 },
        { &BondRecord::SetValue8014, &BondRecord::Value8014, 176 },
        { &BondRecord::SetValue8017, &BondRecord::Value8017, 184 },
        { &BondRecord::SetValue8018, &BondRecord::Value8018, 192 },
        { &BondRecord::SetValue8019, &BondRecord::Value8019, 200 },
    };

    // The four bytes differ and none is 0, so swapped bytes are noticed and exactly four touched
    // bytes can be expected. Adding 1 per field keeps this true, as the low byte goes from 4 to
    // 13.
    std::int32_t n = 0x01020304;
    for (const IntCase& c : ints) {
        BondRecord record;
        (record.*c.set)(n);
        EXPECT_EQ(IntAt(record, c.offset), n) << c.offset;
        EXPECT_EQ(record.Data()[c.offset], 0x04 + (n - 0x01020304)) << c.offset;
        EXPECT_EQ((record.*c.get)(), n) << c.offset;
        // Nothing else was written.
        int touched = 0;
        for (std::size_t i = 0; i < BondRecord::Size; ++i) touched += record.Data()[i] != 0;
        EXPECT_EQ(touched, 4) << c.offset;
        ++n;
    }
    double v = -1234.5678;
    for (const RealCase& c : reals) {
        BondRecord record;
        (record.*c.set)(v);
        EXPECT_EQ(RealAt(record, c.offset), v) << c.offset;
        EXPECT_EQ((record.*c.get)(), v) << c.offset;
        // Each field gets its own value with the sign turned, so mixed-up fields don't match by
        // chance.
        v *= -1.5;
    }

    BondRecord record;
    // The count is unsigned but shares the four-byte form: 0xFFFFFFFE reads as -2 when taken as
    // signed, and the getter must give the large number back.
    record.SetCouponsPerYear(0xFFFFFFFEu);
    EXPECT_EQ(IntAt(record, 116), -2);
    EXPECT_EQ(record.CouponsPerYear(), 0xFFFFFFFEu);
}

TEST(BondRecordTest, StartsZeroAndClearsOnlyTheReserveAfterAccruedInterest)
{
    BondRecord record;
    for (std::size_t i = 0; i < BondRecord::Size; ++i) ASSERT_EQ(record.Data()[i], 0) << i;
    // A non-zero fill shows both sides: the 16 bytes from 152 turn to 0, and the neighbours at 151
    // and 168 keep 0xAB.
    std::memset(record.Data(), 0xAB, BondRecord::Size);
    record.ClearDerivedReserve();
    for (std::size_t i = 0; i < BondRecord::Size; ++i) {
        EXPECT_EQ(record.Data()[i], i >= 152 && i < 168 ? 0 : 0xAB) << i;
    }
}

TEST(CsvCellsTest, KeepsEmptyCellsAndHonoursQuotes)
{
    using Cells = std::vector<std::wstring>;
    // Empty cells are kept, also at either end, so that columns hold their positions. Either quote
    // mark shields commas and is removed. A backslash is dropped before a comma or a quote but
    // stays in `c:\dir`, and a quote left open runs to the end of the line.
    const struct {
        const wchar_t* line;
        Cells cells;
    } cases[] = {
        { L"TF1603,1.0123,019503,,101503", { L"TF1603", L"1.0123", L"019503", L"", L"101503" } },
        { L",a,", { L"", L"a", L"" } },
        { L"a", { L"a" } },
        { L"\"x,y\",'1,2',z", { L"x,y", L"1,2", L"z" } },
        { L"\"\",b", { L"", L"b" } },
        { L"a\\,b,c", { L"a,b", L"c" } },
        { L"say \\\"hi\\\",x", { L"say \"hi\"", L"x" } },
        { L"\"open,still", { L"open,still" } },
        { L"c:\\dir,x", { L"c:\\dir", L"x" } },
    };
    for (const auto& c : cases) EXPECT_EQ(Veko::Bonds::SplitCsvCells(c.line), c.cells) << c.line;
}
