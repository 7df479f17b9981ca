// The small records the time-sharing chart draws from: grid lines of the price and volume
// panes, screen points of a drawn series, the estimated delivery-price line and the labels of
// the time axis. Plain values.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/quote/VirDate.h"

// One horizontal grid line of a pane (y1 == y2).
struct TrendGridLine {
    int x1 { 0 };
    int y1 { 0 };
    int x2 { 0 };
    int y2 { 0 };
    // The price (price grid) or the volume (volume grid) at the line.
    int value { 0 };
    // Price grid: change against the reference price in percent; volume grid: the line's
    // height in percent of the pane (100 at the top).
    float percent { 0 };
    // Volume grid only; -1 where the line carries none.
    int openInterest { -1 };
    // Price grid only: 1 above the reference price, 2 equal, 3 below.
    std::uint8_t colorCode { 0 };
    std::uint8_t visible { 0 };
};

// One point of a drawn series, in the day's own coordinates.
struct TrendScreenPoint {
    int x { 0 };
    int y { 0 };
    double value { 0 };
    // The point's stored time (price line and overlays only; zero elsewhere).
    Veko::Utility::VirDate time;
    double close { 0 };
    double volume { 0 };
    unsigned openInterest { 0 };
    double turnover { 0 };
};

struct TrendDeliveryLine {
    int x1 { 0 };
    int y1 { 0 };
    int x2 { 0 };
    int y2 { 0 };
    int price { 0 };
};

struct TrendTimeLabel {
    int x { -1 };
    std::wstring text;
    Veko::Utility::VirDate time;
};
