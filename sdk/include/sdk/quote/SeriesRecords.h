// The fixed-size records of the history series: K-line bars, trend points, ticks and the levels
// of the price-volume distribution. The data component keeps them, the quote answers fill them
// and the charts and displays read them.
//
// In memory they are plain standard-layout values; in the cache, the history files and the
// byte buffers that windows read they are little-endian images of the same layout, reached
// field by field through each record's codec (Encode/Decode), never by copying the struct.
// Plain values; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/json/value.h"
#include "sdk/quote/VirDate.h"

namespace Veko {

using Bytes = std::vector<std::uint8_t>;

struct KLineBar {
    static constexpr std::size_t Size = 96;

    Utility::VirDate DateTime;
    std::int32_t Open { 0 };
    std::int32_t High { 0 };
    std::int32_t Low { 0 };
    std::int32_t Close { 0 };
    std::uint8_t Padding1[4] {};
    double Volume { 0 };
    // A level, never summed.
    double Amount { 0 };
    double TurnOver { 0 };
    double VolSell { 0 };
    std::int32_t Clear { 0 };
    std::int32_t RaiseNum { 0 };
    std::int32_t FallNum { 0 };
    std::uint8_t Padding2[4] {};

    Json::Value ToJson() const;
    void Encode(std::uint8_t* out) const;
    static KLineBar Decode(const std::uint8_t* in);
};

struct TrendPoint {
    static constexpr std::size_t Size = 112;

    Utility::VirDate DateTime;
    std::int32_t Open { 0 };
    std::int32_t High { 0 };
    std::int32_t Low { 0 };
    std::int32_t Close { 0 };
    std::uint8_t Padding1[4] {};
    double Volume { 0 };
    double Amount { 0 };
    double TurnOver { 0 };
    double VolSell { 0 };
    std::int32_t Average { 0 };
    std::uint8_t Padding2[4] {};
    double AvgRaiseRate { 0 };
    double AvgUpIntens { 0 };
    double AvgFallIntens { 0 };

    void Encode(std::uint8_t* out) const;
    static TrendPoint Decode(const std::uint8_t* in);
};

struct TickRecord {
    static constexpr std::size_t Size = 64;

    std::int32_t Serial { 0 };
    Utility::VirDate DateTime;
    std::int32_t Now { 0 };
    std::uint8_t Padding1[4] {};
    double Amount { 0 };
    // The day's running volume after the trade.
    double Volume { 0 };
    std::int32_t TradeDirect { 0 };
    std::uint8_t Padding2[4] {};

    void Encode(std::uint8_t* out) const;
    static TickRecord Decode(const std::uint8_t* in);
};

// One price level of the day's "PriceVolumeDistribution" series, as the data agent hands it
// out: the volume traded at the price on the buying side (drawn in the rise colour) and on the
// selling side (the fall colour), and the bid and ask values the bid ratio is made of.
struct PVEntry {
    static constexpr std::size_t Size = 40;

    // Times the instrument's PriceRate.
    std::int32_t Price { 0 };
    std::uint8_t Padding[4] {};
    double BuyVolume { 0 };
    double SellVolume { 0 };
    // Written as 0 by the agent, kept as loaded.
    double BidValue { 0 };
    double AskValue { 0 };

    void Encode(std::uint8_t* out) const;
    static PVEntry Decode(const std::uint8_t* in);
    // The cache keeps the four volumes as 64-bit integers, as the answer parser stores them.
    static PVEntry DecodeCached(const std::uint8_t* in);
};

static_assert(std::is_standard_layout_v<KLineBar> && sizeof(KLineBar) == KLineBar::Size);
static_assert(offsetof(KLineBar, Open) == 28 && offsetof(KLineBar, High) == 32 && offsetof(KLineBar, Low) == 36);
static_assert(offsetof(KLineBar, Close) == 40 && offsetof(KLineBar, Volume) == 48 && offsetof(KLineBar, Amount) == 56);
static_assert(offsetof(KLineBar, TurnOver) == 64 && offsetof(KLineBar, VolSell) == 72);
static_assert(offsetof(KLineBar, Clear) == 80 && offsetof(KLineBar, RaiseNum) == 84 && offsetof(KLineBar, FallNum) == 88);
static_assert(std::is_standard_layout_v<TrendPoint> && sizeof(TrendPoint) == TrendPoint::Size);
static_assert(offsetof(TrendPoint, Open) == 28 && offsetof(TrendPoint, Close) == 40 && offsetof(TrendPoint, Volume) == 48);
static_assert(offsetof(TrendPoint, VolSell) == 72 && offsetof(TrendPoint, Average) == 80);
static_assert(offsetof(TrendPoint, AvgRaiseRate) == 88 && offsetof(TrendPoint, AvgFallIntens) == 104);
static_assert(std::is_standard_layout_v<TickRecord> && sizeof(TickRecord) == TickRecord::Size);
static_assert(offsetof(TickRecord, DateTime) == 4 && offsetof(TickRecord, Now) == 32 && offsetof(TickRecord, Amount) == 40);
static_assert(offsetof(TickRecord, Volume) == 48 && offsetof(TickRecord, TradeDirect) == 56);

static_assert(std::is_standard_layout_v<PVEntry> && sizeof(PVEntry) == PVEntry::Size);
static_assert(offsetof(PVEntry, BuyVolume) == 8 && offsetof(PVEntry, SellVolume) == 16);
static_assert(offsetof(PVEntry, BidValue) == 24 && offsetof(PVEntry, AskValue) == 32);

// All seven fields, year first.
int CompareDateTime(const Utility::VirDate& a, const Utility::VirDate& b);

// A byte buffer as whole records; a trailing partial record is ignored.
template <class Record>
std::vector<Record> DecodeRecords(const Bytes& bytes)
{
    std::vector<Record> out;
    const std::size_t count = bytes.size() / Record::Size;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.push_back(Record::Decode(bytes.data() + i * Record::Size));
    return out;
}

template <class Record>
Bytes EncodeRecords(const std::vector<Record>& records)
{
    Bytes out(records.size() * Record::Size);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].Encode(out.data() + i * Record::Size);
    return out;
}

// The same into buffers the caller keeps, so that their room serves the next call too.
template <class Record>
void DecodeRecordsInto(const Bytes& bytes, std::vector<Record>& out)
{
    out.clear();
    const std::size_t count = bytes.size() / Record::Size;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) out.push_back(Record::Decode(bytes.data() + i * Record::Size));
}

template <class Record>
void EncodeRecordsInto(const std::vector<Record>& records, Bytes& out)
{
    out.resize(records.size() * Record::Size);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].Encode(out.data() + i * Record::Size);
}

Json::Value TrendPointToJson(const TrendPoint& point);
Json::Value TickToJson(const TickRecord& tick);

}  // namespace Veko
