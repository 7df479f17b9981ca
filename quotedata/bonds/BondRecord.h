// The 208-byte bond record of a bond or a treasury-futures contract: terms, the fields derived
// from the coupon schedule and the valuation figures. Callers in other components read it as a
// whole and write it by byte position, so the image and its offsets are fixed: numbers are
// little-endian, reserved bytes are zero. A plain value; nothing is locked.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Veko {

class BondRecord {
public:
    static constexpr std::size_t Size = 208;

    // Byte positions of the fields.
    static constexpr std::size_t Field8003Offset = 64;
    static constexpr std::size_t InterestStartDateOffset = 68;
    static constexpr std::size_t MaturityDateOffset = 72;
    static constexpr std::size_t TermYearsOffset = 80;
    static constexpr std::size_t Field8006Offset = 88;
    static constexpr std::size_t FaceValueOffset = 96;
    static constexpr std::size_t CouponRateOffset = 104;
    static constexpr std::size_t InterestKindOffset = 112;
    static constexpr std::size_t CouponsPerYearOffset = 116;
    static constexpr std::size_t PrevCouponDateOffset = 120;
    static constexpr std::size_t NextCouponDateOffset = 124;
    static constexpr std::size_t DaysToMaturityOffset = 128;
    static constexpr std::size_t AccruedDaysOffset = 132;
    static constexpr std::size_t DaysToNextCouponOffset = 136;
    static constexpr std::size_t RemainingPaymentsOffset = 140;
    static constexpr std::size_t AccruedInterestOffset = 144;
    static constexpr std::size_t DerivedReserveOffset = 152;
    static constexpr std::size_t DerivedReserveSize = 16;
    static constexpr std::size_t ParPriceOffset = 168;
    static constexpr std::size_t Value8014Offset = 176;
    static constexpr std::size_t Value8017Offset = 184;
    static constexpr std::size_t Value8018Offset = 192;
    static constexpr std::size_t Value8019Offset = 200;

    // Interest kinds.
    static constexpr std::int32_t Discount = 0;
    static constexpr std::int32_t SinglePayment = 1;
    static constexpr std::int32_t Periodic = 2;

    std::uint8_t* Data() { return m_bytes.data(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }

    std::int32_t Field8003() const { return Int(Field8003Offset); }
    void SetField8003(std::int32_t v) { SetInt(Field8003Offset, v); }
    // yyyymmdd; 0 for none.
    std::int32_t InterestStartDate() const { return Int(InterestStartDateOffset); }
    void SetInterestStartDate(std::int32_t v) { SetInt(InterestStartDateOffset, v); }
    // yyyymmdd; a futures contract's last trading date.
    std::int32_t MaturityDate() const { return Int(MaturityDateOffset); }
    void SetMaturityDate(std::int32_t v) { SetInt(MaturityDateOffset, v); }
    double TermYears() const { return Real(TermYearsOffset); }
    void SetTermYears(double v) { SetReal(TermYearsOffset, v); }
    double Field8006() const { return Real(Field8006Offset); }
    void SetField8006(double v) { SetReal(Field8006Offset, v); }
    double FaceValue() const { return Real(FaceValueOffset); }
    void SetFaceValue(double v) { SetReal(FaceValueOffset, v); }
    // Percent per year.
    double CouponRate() const { return Real(CouponRateOffset); }
    void SetCouponRate(double v) { SetReal(CouponRateOffset, v); }
    std::int32_t InterestKind() const { return Int(InterestKindOffset); }
    void SetInterestKind(std::int32_t v) { SetInt(InterestKindOffset, v); }
    std::uint32_t CouponsPerYear() const { return static_cast<std::uint32_t>(Int(CouponsPerYearOffset)); }
    void SetCouponsPerYear(std::uint32_t v) { SetInt(CouponsPerYearOffset, static_cast<std::int32_t>(v)); }
    std::int32_t PrevCouponDate() const { return Int(PrevCouponDateOffset); }
    void SetPrevCouponDate(std::int32_t v) { SetInt(PrevCouponDateOffset, v); }
    std::int32_t NextCouponDate() const { return Int(NextCouponDateOffset); }
    void SetNextCouponDate(std::int32_t v) { SetInt(NextCouponDateOffset, v); }
    std::int32_t DaysToMaturity() const { return Int(DaysToMaturityOffset); }
    void SetDaysToMaturity(std::int32_t v) { SetInt(DaysToMaturityOffset, v); }
    std::int32_t AccruedDays() const { return Int(AccruedDaysOffset); }
    void SetAccruedDays(std::int32_t v) { SetInt(AccruedDaysOffset, v); }
    std::int32_t DaysToNextCoupon() const { return Int(DaysToNextCouponOffset); }
    void SetDaysToNextCoupon(std::int32_t v) { SetInt(DaysToNextCouponOffset, v); }
    std::int32_t RemainingPayments() const { return Int(RemainingPaymentsOffset); }
    void SetRemainingPayments(std::int32_t v) { SetInt(RemainingPaymentsOffset, v); }
    double AccruedInterest() const { return Real(AccruedInterestOffset); }
    void SetAccruedInterest(double v) { SetReal(AccruedInterestOffset, v); }
    // The price at the coupon rate taken as the yield.
    double ParPrice() const { return Real(ParPriceOffset); }
    void SetParPrice(double v) { SetReal(ParPriceOffset, v); }
    double Value8014() const { return Real(Value8014Offset); }
    void SetValue8014(double v) { SetReal(Value8014Offset, v); }
    double Value8017() const { return Real(Value8017Offset); }
    void SetValue8017(double v) { SetReal(Value8017Offset, v); }
    double Value8018() const { return Real(Value8018Offset); }
    void SetValue8018(double v) { SetReal(Value8018Offset, v); }
    double Value8019() const { return Real(Value8019Offset); }
    void SetValue8019(double v) { SetReal(Value8019Offset, v); }

    // Zeroes the reserved bytes after AccruedInterest, as every derivation does.
    void ClearDerivedReserve() { std::memset(m_bytes.data() + DerivedReserveOffset, 0, DerivedReserveSize); }

    bool operator==(const BondRecord& other) const = default;

private:
    std::int32_t Int(std::size_t offset) const { return static_cast<std::int32_t>(Load<std::uint32_t>(offset)); }
    void SetInt(std::size_t offset, std::int32_t v) { Store<std::uint32_t>(offset, static_cast<std::uint32_t>(v)); }
    double Real(std::size_t offset) const { return std::bit_cast<double>(Load<std::uint64_t>(offset)); }
    void SetReal(std::size_t offset, double v) { Store<std::uint64_t>(offset, std::bit_cast<std::uint64_t>(v)); }

    template <class U>
    U Load(std::size_t offset) const
    {
        U value = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(m_bytes[offset + i]) << (8 * i);
        return value;
    }
    template <class U>
    void Store(std::size_t offset, U value)
    {
        for (std::size_t i = 0; i < sizeof(U); ++i) m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::array<std::uint8_t, Size> m_bytes {};
};

static_assert(sizeof(BondRecord) == BondRecord::Size);
static_assert(BondRecord::Value8019Offset + sizeof(double) == BondRecord::Size);

}  // namespace Veko
