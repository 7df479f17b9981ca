// The shared records of the quote tables: the instrument record and the 960-byte real-time quote
// block. Both are compiled into every user from this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace Veko {

// The instrument record. Plain value: copy and assignment copy every field.
struct BaseItemData {
    std::int32_t MarketID { -1 };
    std::wstring VKCode;
    // A second code of the instrument; may be empty.
    std::wstring BRCode;
    std::wstring Name;
    // The attributes of the name table's AliasName element.
    std::map<std::wstring, std::wstring> AliasName;
    std::int32_t GroupID { -1 };
    // A stored integer price divided by PriceRate gives the price.
    std::int32_t PriceRate { 0 };
    std::int32_t Deci { 0 };
    // Order-book depth, copied from the item's group when the item is added.
    std::int32_t AskBidCount { 0 };
    std::int32_t MinTradeUnit { 0 };
    double PriceMovement { 0 };
    double ContractMultiple { 0 };
    std::int32_t VolShowUnit { 0 };
    std::wstring Variety;
    std::int32_t ExpireMonth { 0 };
    std::int32_t CheckSum { 0 };
    // 0 not set, 1 main contract, 2 not a main contract.
    std::int32_t MainContractMark { 0 };
    // Positions of the market and of the item in the quote tables, kept by the tables.
    std::int32_t Market { 0 };
    std::int32_t Serial { 0 };
};

// The real-time quote block: 960 bytes, little-endian, natural alignment, copied whole between
// components, into quote pushes and into the snapshot file. Prices are int32 in units of
// 1 / PriceRate (0 when absent, 0x80000000 invalid).
struct DynItemData {
    struct Time {
        std::int32_t Year, Month, Day, Hour, Minute, Second, Millisecond;
    };
    // One order-book level; level 0 is the best.
    struct Level {
        std::int32_t BidPrice;
        double BidVolume;
        std::int32_t AskPrice;
        double AskVolume;
    };
    // One of the previous snapshots, newest first.
    struct Snapshot {
        std::int32_t Now;
        double Volume;
        std::int32_t BidPrice;
        double BidVolume;
        std::int32_t AskPrice;
        double AskVolume;
        Time UpdateTime;
    };

    static constexpr int LevelCount = 10;
    static constexpr int SnapshotCount = 5;

    // Clears the whole block, which covers the level, snapshot and counter groups.
    DynItemData() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    // A block of 960 bytes as it came from a table, a push or the snapshot file.
    explicit DynItemData(const void* bytes) { std::memcpy(static_cast<void*>(this), bytes, sizeof(*this)); }

    std::int32_t LastClose;
    std::int32_t LastClear;
    double LastAmount;
    std::int32_t TodayClose;
    std::int32_t TodayClear;
    std::int32_t RiseLimit;
    std::int32_t FallLimit;
    std::int32_t Open;
    std::int32_t High;
    std::int32_t Low;
    std::int32_t Now;
    std::int32_t Average;
    double Volume;
    double Amount;
    double Turnover;
    double CurrentVolume;
    // Computed on a new tick.
    double TickTurnover;
    double TickAmountChange;
    // The member of quote field 44.
    std::int32_t Field44;
    std::int32_t TradeDirect;
    double Liquidity;
    double VolSell;
    Time UpdateTime;
    Level Levels[LevelCount];
    Snapshot Snapshots[SnapshotCount];
    // Leading-index members, by quote field.
    std::int32_t Field6003;
    std::int32_t RaiseNum;
    std::int32_t FallNum;
    double AvgRaiseRate;
    double AvgUpIntens;
    double AvgFallIntens;
    std::int32_t Field6013;
    std::int32_t Field6014;
    std::int32_t Field6015;
    std::int32_t Field6016;
    // Eight bytes each, kept as they arrive.
    std::uint8_t Field6017[8];
    std::uint8_t Field6018[8];
    std::uint8_t Field6019[8];
};

static_assert(sizeof(DynItemData) == 960);
static_assert(offsetof(DynItemData, LastAmount) == 8);
static_assert(offsetof(DynItemData, TodayClear) == 20);
static_assert(offsetof(DynItemData, RiseLimit) == 24);
static_assert(offsetof(DynItemData, Open) == 32);
static_assert(offsetof(DynItemData, Now) == 44);
static_assert(offsetof(DynItemData, Average) == 48);
static_assert(offsetof(DynItemData, Volume) == 56);
static_assert(offsetof(DynItemData, Amount) == 64);
static_assert(offsetof(DynItemData, Turnover) == 72);
static_assert(offsetof(DynItemData, CurrentVolume) == 80);
static_assert(offsetof(DynItemData, VolSell) == 120);
static_assert(offsetof(DynItemData, Levels) == 160);
static_assert(offsetof(DynItemData, Snapshots) == 480);
static_assert(offsetof(DynItemData, Field6003) == 880);

}  // namespace Veko
