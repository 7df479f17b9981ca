/*
 * Converts quote series records between structs and fixed-layout byte blocks, and some of them to
 * JSON. Numbers are written byte by byte, low byte first, so the layout depends neither on the
 * host's byte order nor on struct padding. Each Encode and its Decode repeat the same offsets by
 * hand, and a change to one must be made in the other. Buffer lengths are not checked: the caller
 * supplies a whole record's bytes.
 */
#include "sdk/quote/SeriesRecords.h"

#include <bit>
#include <cstring>

namespace Veko {

namespace {

using Utility::VirDate;

void PutI32(std::uint8_t* out, std::int32_t value)
{
    // Shifting the unsigned form keeps negative values exact: 258 is stored as 02 01 00 00 and -2
    // as FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* in)
{
    std::uint32_t bits = 0;
    // The cast comes before the shift because a plain byte would be promoted to int, and a high
    // byte shifted by 24 would run into its sign bit.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void PutF64(std::uint8_t* out, double value)
{
    // The bit pattern is stored, not a rounded number, so infinities and negative zero come back
    // as they were.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double GetF64(const std::uint8_t* in)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

// Takes 28 bytes, seven 4-byte integers; the offsets of the fields after a date rely on that size.
void PutDate(std::uint8_t* out, const VirDate& d)
{
    const std::int32_t fields[7] { d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.Millisecond };
    for (int i = 0; i < 7; ++i) PutI32(out + 4 * i, fields[i]);
}

VirDate GetDate(const std::uint8_t* in)
{
    VirDate d;
    d.Year = GetI32(in);
    d.Month = GetI32(in + 4);
    d.Day = GetI32(in + 8);
    d.Hour = GetI32(in + 12);
    d.Minute = GetI32(in + 16);
    d.Second = GetI32(in + 20);
    d.Millisecond = GetI32(in + 24);
    return d;
}

}  // namespace

// Compares field by field from the year down without normalising, so hour 25 of one day sorts
// before hour 1 of the next although both name the same moment.
int CompareDateTime(const VirDate& a, const VirDate& b)
{
    const std::int32_t left[7] { a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second, a.Millisecond };
    const std::int32_t right[7] { b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second, b.Millisecond };
    for (int i = 0; i < 7; ++i) {
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}

namespace {

// Bars and trend points share their first fields at the same offsets.
template <class Record>
void PutPriceHead(std::uint8_t* out, const Record& r)
{
    PutDate(out, r.DateTime);
    PutI32(out + 28, r.Open);
    PutI32(out + 32, r.High);
    PutI32(out + 36, r.Low);
    PutI32(out + 40, r.Close);
    // Close ends at 44, and bytes 44 to 47 stay unused so that the doubles start at a multiple of
    // 8.
    PutF64(out + 48, r.Volume);
    PutF64(out + 56, r.Amount);
    PutF64(out + 64, r.TurnOver);
    PutF64(out + 72, r.VolSell);
}

template <class Record>
void GetPriceHead(const std::uint8_t* in, Record& r)
{
    r.DateTime = GetDate(in);
    r.Open = GetI32(in + 28);
    r.High = GetI32(in + 32);
    r.Low = GetI32(in + 36);
    r.Close = GetI32(in + 40);
    r.Volume = GetF64(in + 48);
    r.Amount = GetF64(in + 56);
    r.TurnOver = GetF64(in + 64);
    r.VolSell = GetF64(in + 72);
}

// The object returned is the base to which the bar and trend point versions add their own fields.
template <class Record>
Json::Value PriceHeadToJson(const Record& r)
{
    Json::Value value(Json::objectValue);
    value[L"DateTime"] = r.DateTime.ToJson();
    value[L"Open"] = r.Open;
    value[L"High"] = r.High;
    value[L"Low"] = r.Low;
    value[L"Close"] = r.Close;
    value[L"Volume"] = r.Volume;
    value[L"Amount"] = r.Amount;
    value[L"TurnOver"] = r.TurnOver;
    value[L"VolSell"] = r.VolSell;
    return value;
}

}  // namespace

void KLineBar::Encode(std::uint8_t* out) const
{
    // Clearing first gives the gaps and the tail a fixed value, so records with the same field
    // bits encode to the same bytes.
    std::memset(out, 0, Size);
    PutPriceHead(out, *this);
    PutI32(out + 80, Clear);
    PutI32(out + 84, RaiseNum);
    PutI32(out + 88, FallNum);
}

KLineBar KLineBar::Decode(const std::uint8_t* in)
{
    KLineBar bar;
    GetPriceHead(in, bar);
    bar.Clear = GetI32(in + 80);
    bar.RaiseNum = GetI32(in + 84);
    bar.FallNum = GetI32(in + 88);
    return bar;
}

Json::Value KLineBar::ToJson() const
{
    Json::Value value = PriceHeadToJson(*this);
    value[L"Clear"] = Clear;
    value[L"RaiseNum"] = RaiseNum;
    value[L"FallNum"] = FallNum;
    return value;
}

void TrendPoint::Encode(std::uint8_t* out) const
{
    std::memset(out, 0, Size);
    PutPriceHead(out, *this);
    PutI32(out + 80, Average);
    // Bytes 84 to 87 are a gap again, left zero by the memset.
    PutF64(out + 88, AvgRaiseRate);
    PutF64(out + 96, AvgUpIntens);
    PutF64(out + 104, AvgFallIntens);
}

TrendPoint TrendPoint::Decode(const std::uint8_t* in)
{
    TrendPoint point;
    GetPriceHead(in, point);
    point.Average = GetI32(in + 80);
    point.AvgRaiseRate = GetF64(in + 88);
    point.AvgUpIntens = GetF64(in + 96);
    point.AvgFallIntens = GetF64(in + 104);
    return point;
}

Json::Value TrendPointToJson(const TrendPoint& point)
{
    Json::Value value = PriceHeadToJson(point);
    value[L"Average"] = point.Average;
    value[L"AvgRaiseRate"] = point.AvgRaiseRate;
    value[L"AvgUpIntens"] = point.AvgUpIntens;
    value[L"AvgFallIntens"] = point.AvgFallIntens;
    return value;
}

void TickRecord::Encode(std::uint8_t* out) const
{
    std::memset(out, 0, Size);
    PutI32(out, Serial);
    // The serial comes first, so the date sits at 4 and ends at 32, where Now begins.
    PutDate(out + 4, DateTime);
    PutI32(out + 32, Now);
    PutF64(out + 40, Amount);
    PutF64(out + 48, Volume);
    PutI32(out + 56, TradeDirect);
}

TickRecord TickRecord::Decode(const std::uint8_t* in)
{
    TickRecord tick;
    tick.Serial = GetI32(in);
    tick.DateTime = GetDate(in + 4);
    tick.Now = GetI32(in + 32);
    tick.Amount = GetF64(in + 40);
    tick.Volume = GetF64(in + 48);
    tick.TradeDirect = GetI32(in + 56);
    return tick;
}

void PVEntry::Encode(std::uint8_t* out) const
{
    std::memset(out, 0, Size);
    PutI32(out, Price);
    PutF64(out + 8, BuyVolume);
    PutF64(out + 16, SellVolume);
    PutF64(out + 24, BidValue);
    PutF64(out + 32, AskValue);
}

PVEntry PVEntry::Decode(const std::uint8_t* in)
{
    PVEntry entry;
    entry.Price = GetI32(in);
    entry.BuyVolume = GetF64(in + 8);
    entry.SellVolume = GetF64(in + 16);
    entry.BidValue = GetF64(in + 24);
    entry.AskValue = GetF64(in + 32);
    return entry;
}

// Reads the layout of Decode, except that the four 8-byte fields hold signed whole numbers instead
// of double bit patterns. The bytes 05 00 00 00 00 00 00 00 give 5.0 here, but a value next to
// zero through GetF64, so the caller must know which form it has.
PVEntry PVEntry::DecodeCached(const std::uint8_t* in)
{
    const auto whole = [in](int at) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
        // Going through int64_t keeps the sign: eight FF bytes become -1. Beyond 2^53 the double
        // may round.
        return static_cast<double>(static_cast<std::int64_t>(bits));
    };
    PVEntry entry;
    entry.Price = GetI32(in);
    entry.BuyVolume = whole(8);
    entry.SellVolume = whole(16);
    entry.BidValue = whole(24);
    entry.AskValue = whole(32);
    return entry;
}

Json::Value TickToJson(const TickRecord& tick)
{
    Json::Value value(Json::objectValue);
    value[L"Serial"] = tick.Serial;
    value[L"DateTime"] = tick.DateTime.ToJson();
    value[L"Now"] = tick.Now;
    value[L"Amount"] = tick.Amount;
    value[L"Volume"] = tick.Volume;
    value[L"TradeDirect"] = tick.TradeDirect;
    return value;
}

}  // namespace Veko
