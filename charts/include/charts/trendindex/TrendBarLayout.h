// The bar width and spacing of a time-sharing pane: one bar per trading minute across the
// pane's width. Shared by the drawing-tool bridge and the sub-index panes.
#pragma once

struct TrendBarLayout {
    // False for an instrument without trading minutes (no sessions, unknown group): nothing is
    // laid out or painted then, since every width would divide by zero or less.
    bool valid { false };
    double barWidth { 1 };
    double spacing { 1 };
};

// `width` pixels for `minutes` bars (the trading minutes times the days shown): narrower than
// one pixel a minute, bars of (width − 4) / minutes and no spacing; else bars of 1 and the rest
// spread as (width − minutes − 2) / minutes.
TrendBarLayout LayOutTrendBars(int width, int minutes);
