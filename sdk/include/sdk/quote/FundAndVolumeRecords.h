// Two fixed-layout records the quote answers fill and the base quote data service stores as
// bytes: a stock's main-fund block (item block kind 1) and one row of its price-volume
// distribution series. The figures' meaning belongs to the data services and the windows.
//
// Both are little-endian images of their own layout, padding included, copied whole. Plain
// values; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "sdk/quote/VirDate.h"

namespace Veko {

// One group of three main-fund figures.
struct MainFundGroup {
    std::int32_t First { 0 };
    std::uint8_t Padding[4] {};
    std::int64_t Second { 0 };
    std::int64_t Third { 0 };
};

struct MainFundRecord {
    static constexpr std::size_t Size = 240;
    static constexpr int GroupCount = 8;

    std::int32_t Value44 { 0 };
    std::uint8_t Padding1[4] {};
    std::int64_t Value35 { 0 };
    MainFundGroup Groups[GroupCount] {};
    Utility::VirDate Stamp;
    std::uint8_t Padding2[4] {};
};

static_assert(std::is_standard_layout_v<MainFundRecord> && std::is_trivially_copyable_v<MainFundRecord>);
static_assert(sizeof(MainFundGroup) == 24);
static_assert(sizeof(Utility::VirDate) == 28);
static_assert(offsetof(MainFundRecord, Value35) == 8 && offsetof(MainFundRecord, Groups) == 16);
static_assert(offsetof(MainFundRecord, Stamp) == 208);
static_assert(sizeof(MainFundRecord) == MainFundRecord::Size);

// One price with its four volumes, as the answer carries them (64-bit integers).
struct PriceVolumeRecord {
    static constexpr std::size_t Size = 40;

    std::int32_t Price { 0 };
    std::uint8_t Padding[4] {};
    std::int64_t BuyVolume { 0 };
    std::int64_t SellVolume { 0 };
    std::int64_t Reserved1 { 0 };
    std::int64_t Reserved2 { 0 };
};

static_assert(std::is_standard_layout_v<PriceVolumeRecord> && std::is_trivially_copyable_v<PriceVolumeRecord>);
static_assert(offsetof(PriceVolumeRecord, BuyVolume) == 8 && offsetof(PriceVolumeRecord, Reserved2) == 32);
static_assert(sizeof(PriceVolumeRecord) == PriceVolumeRecord::Size);

}  // namespace Veko
