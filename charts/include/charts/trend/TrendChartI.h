// What the time-sharing data model asks of the chart that owns it. The chart's layers add
// their own questions here as they come.
#pragma once

class TrendChartI {
public:
    // The visible value range of the indicator shown on the main pane, in display units;
    // false when no indicator shows a range.
    virtual bool GetMainOverlayRange(double& highest, double& lowest) = 0;

protected:
    ~TrendChartI() = default;
};
