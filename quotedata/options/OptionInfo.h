// The record of one option contract, shared by value with the option windows and written by
// byte position through the options data service.
//
// The windows address the record as a 308-byte image whose texts sit at positions 0, 28, 52,
// 76 and 100 as 24-byte string objects. Raw bytes written there would tear a std::wstring, so
// the five texts are members of their own and the numbers live in a little-endian image at
// their fixed positions; the text positions of the image stay zero and are never written.
// A plain value; nothing is locked.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/quote/VirDate.h"

namespace Veko {

static_assert(std::endian::native == std::endian::little, "the record image is little-endian");

class OptionInfo {
public:
    using VirDate = Utility::VirDate;

    static constexpr std::size_t Size = 308;

    // Byte positions of the image.
    static constexpr std::size_t TextPos = 0;
    static constexpr std::size_t SubjectMarketPos = 24;
    static constexpr std::size_t UnderlyingCodePos = 28;
    static constexpr std::size_t GroupNamePos = 52;
    static constexpr std::size_t SeriesTextPos = 76;
    static constexpr std::size_t MarkerTextPos = 100;
    static constexpr std::size_t CallPutPos = 124;
    static constexpr std::size_t KindPos = 128;
    static constexpr std::size_t ExpiryGivenPos = 132;
    static constexpr std::size_t ExpiryDatePos = 136;
    static constexpr std::size_t ExerciseStartPos = 164;
    static constexpr std::size_t ExerciseEndPos = 192;
    static constexpr std::size_t PriceDivisorPos = 220;
    static constexpr std::size_t StrikeValuePos = 224;
    static constexpr std::size_t PriceRatePos = 228;
    static constexpr std::size_t ExerciseStylePos = 232;
    static constexpr std::size_t BaseVolatilityPos = 240;
    static constexpr std::size_t ImpliedVolatilityPos = 248;
    static constexpr std::size_t PreCloseVolatilityPos = 256;
    static constexpr std::size_t DeltaPos = 264;
    static constexpr std::size_t GammaPos = 272;
    static constexpr std::size_t RhoPos = 280;
    static constexpr std::size_t ThetaPos = 288;
    static constexpr std::size_t VegaPos = 296;
    static constexpr std::size_t MeasuresComputedPos = 304;
    static constexpr std::size_t DateSize = 28;

    // The record of an option without one: empty texts, subject market -1, exercise style -1,
    // every other number 0.
    OptionInfo()
    {
        SetSubjectMarket(-1);
        SetExerciseStyle(-1);
    }

    // Whether [position, position + length) lies wholly inside the numbers that callers may
    // write: the subject market (24-27) or the block from the call/put flag to the end.
    static bool IsWritableRange(std::int64_t position, std::int64_t length)
    {
        if (position < 0 || length < 0) return false;
        const std::int64_t end = position + length;
        const auto inside = [&](std::int64_t first, std::int64_t last) { return position >= first && end <= last; };
        return inside(SubjectMarketPos, UnderlyingCodePos) || inside(CallPutPos, Size);
    }
    // Copies the bytes into the image when IsWritableRange allows it; false otherwise.
    bool WriteBytes(std::int64_t position, const void* bytes, std::int64_t length)
    {
        if (!IsWritableRange(position, length) || (length > 0 && !bytes)) return false;
        if (length > 0) std::memcpy(m_image.data() + position, bytes, static_cast<std::size_t>(length));
        return true;
    }
    const std::array<std::uint8_t, Size>& Image() const { return m_image; }

    // Left empty by the build.
    std::wstring Text;
    // Kind 110: the subject code; 111: the underlying part of the trade code; 112/152: the
    // first dash-separated part of the option code.
    std::wstring UnderlyingCode;
    std::wstring GroupName;
    std::wstring SeriesText;
    // Field "3027" when it is a string.
    std::wstring MarkerText;

    std::int16_t SubjectMarket() const { return Get<std::int16_t>(SubjectMarketPos); }
    void SetSubjectMarket(std::int16_t value) { Set(SubjectMarketPos, value); }
    // -1 call, 1 put.
    std::int32_t CallPut() const { return Get<std::int32_t>(CallPutPos); }
    void SetCallPut(std::int32_t value) { Set(CallPutPos, value); }
    // 110, 111, 112 or 152.
    std::int32_t Kind() const { return Get<std::int32_t>(KindPos); }
    void SetKind(std::int32_t value) { Set(KindPos, value); }
    // 1 when the expiry came from the base data, 0 when the calendar estimated it.
    std::uint8_t ExpiryGiven() const { return m_image[ExpiryGivenPos]; }
    void SetExpiryGiven(std::uint8_t value) { m_image[ExpiryGivenPos] = value; }
    VirDate ExpiryDate() const { return GetDate(ExpiryDatePos); }
    void SetExpiryDate(const VirDate& value) { SetDate(ExpiryDatePos, value); }
    VirDate ExerciseStartDate() const { return GetDate(ExerciseStartPos); }
    void SetExerciseStartDate(const VirDate& value) { SetDate(ExerciseStartPos, value); }
    VirDate ExerciseEndDate() const { return GetDate(ExerciseEndPos); }
    void SetExerciseEndDate(const VirDate& value) { SetDate(ExerciseEndPos, value); }
    std::int32_t PriceDivisor() const { return Get<std::int32_t>(PriceDivisorPos); }
    void SetPriceDivisor(std::int32_t value) { Set(PriceDivisorPos, value); }
    // The strike in units of 1 / PriceRate.
    std::int32_t StrikeValue() const { return Get<std::int32_t>(StrikeValuePos); }
    void SetStrikeValue(std::int32_t value) { Set(StrikeValuePos, value); }
    std::int32_t PriceRate() const { return Get<std::int32_t>(PriceRatePos); }
    void SetPriceRate(std::int32_t value) { Set(PriceRatePos, value); }
    // 0 exercise on the start date only; 1 and 2 from the start to the end date.
    std::int32_t ExerciseStyle() const { return Get<std::int32_t>(ExerciseStylePos); }
    void SetExerciseStyle(std::int32_t value) { Set(ExerciseStylePos, value); }
    // A fraction: 0.25 is 25 %.
    double BaseVolatility() const { return Get<double>(BaseVolatilityPos); }
    void SetBaseVolatility(double value) { Set(BaseVolatilityPos, value); }
    double ImpliedVolatility() const { return Get<double>(ImpliedVolatilityPos); }
    void SetImpliedVolatility(double value) { Set(ImpliedVolatilityPos, value); }
    double PreCloseVolatility() const { return Get<double>(PreCloseVolatilityPos); }
    void SetPreCloseVolatility(double value) { Set(PreCloseVolatilityPos, value); }
    double Delta() const { return Get<double>(DeltaPos); }
    void SetDelta(double value) { Set(DeltaPos, value); }
    double Gamma() const { return Get<double>(GammaPos); }
    void SetGamma(double value) { Set(GammaPos, value); }
    double Rho() const { return Get<double>(RhoPos); }
    void SetRho(double value) { Set(RhoPos, value); }
    double Theta() const { return Get<double>(ThetaPos); }
    void SetTheta(double value) { Set(ThetaPos, value); }
    double Vega() const { return Get<double>(VegaPos); }
    void SetVega(double value) { Set(VegaPos, value); }
    bool MeasuresComputed() const { return m_image[MeasuresComputedPos] != 0; }
    void SetMeasuresComputed(bool value) { m_image[MeasuresComputedPos] = value ? 1 : 0; }

private:
    template <class T>
    T Get(std::size_t position) const
    {
        T value;
        std::memcpy(&value, m_image.data() + position, sizeof(T));
        return value;
    }
    template <class T>
    void Set(std::size_t position, T value)
    {
        std::memcpy(m_image.data() + position, &value, sizeof(T));
    }
    VirDate GetDate(std::size_t position) const
    {
        VirDate date;
        date.Year = Get<std::int32_t>(position);
        date.Month = Get<std::int32_t>(position + 4);
        date.Day = Get<std::int32_t>(position + 8);
        date.Hour = Get<std::int32_t>(position + 12);
        date.Minute = Get<std::int32_t>(position + 16);
        date.Second = Get<std::int32_t>(position + 20);
        date.Millisecond = Get<std::int32_t>(position + 24);
        return date;
    }
    void SetDate(std::size_t position, const VirDate& date)
    {
        const std::int32_t fields[7] = { date.Year, date.Month, date.Day, date.Hour, date.Minute, date.Second,
                                         date.Millisecond };
        std::memcpy(m_image.data() + position, fields, sizeof(fields));
    }

    std::array<std::uint8_t, Size> m_image {};
};

static_assert(OptionInfo::MeasuresComputedPos < OptionInfo::Size);
static_assert(OptionInfo::ExpiryDatePos + OptionInfo::DateSize == OptionInfo::ExerciseStartPos);
static_assert(OptionInfo::ExerciseEndPos + OptionInfo::DateSize == OptionInfo::PriceDivisorPos);

}  // namespace Veko
