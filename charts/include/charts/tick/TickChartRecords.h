// The records the tick chart's coordinate model computes and its background draws: the working
// tick, a screen point and a horizontal grid line. Plain values; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/quote/SeriesRecords.h"

// Records of each grid: the price grid uses at most 11, the volume grid at most 61.
inline constexpr int TickGridLineCount = 61;

// A tick of the working copy: the quote data's record, whose Volume then holds that tick's own
// volume, and the running average price up to it. Amount carries the open interest for the
// market kinds that have one.
struct TickPoint : Veko::TickRecord {
    double AveragePrice { 0 };
};
static_assert(sizeof(TickPoint) == Veko::TickRecord::Size + 8);

// A point of one of the chart's lines or bars; tradeDirect only for volume bars.
struct ChartPoint {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    float value { 0 };
    std::int32_t tradeDirect { 0 };
};

// A segment in host pixels.
struct TickSegment {
    std::int32_t x1 { 0 };
    std::int32_t y1 { 0 };
    std::int32_t x2 { 0 };
    std::int32_t y2 { 0 };

    bool operator==(const TickSegment&) const = default;
};

// One horizontal line of the price or volume grid; y2 equals y1.
struct TickGridLine {
    std::int32_t x1 { 0 };
    std::int32_t y1 { 0 };
    std::int32_t x2 { 0 };
    std::int32_t y2 { 0 };
    float value { 0 };
    // Change against the reference price, in percent.
    float percent { 0 };
    // The open-interest axis value of the volume grid.
    std::int32_t secondValue { 0 };
    // 1 at or above the reference price, 3 below it.
    std::uint8_t kind { 0 };
    std::uint8_t showLabels { 0 };

    bool operator==(const TickGridLine&) const = default;
};
