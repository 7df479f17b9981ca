#include "charts/trendindex/TrendBarLayout.h"

TrendBarLayout LayOutTrendBars(int width, int minutes)
{
    TrendBarLayout layout;
    if (minutes <= 0) return layout;
    layout.valid = true;
    const double w = width;
    const double m = minutes;
    if (width < minutes) {
        layout.barWidth = (w - 4) / m;
        layout.spacing = 0;
    } else {
        layout.barWidth = 1;
        layout.spacing = (w - m - 2) / m;
    }
    return layout;
}
