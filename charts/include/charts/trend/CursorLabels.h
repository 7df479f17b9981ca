// The trend chart's cursor value label: the box stands in the value column right of the price
// pane, above the cursor line, or below it near the pane's top. User-interface thread.
#pragma once

#include "charts/trend/AxisValueLabel.h"

class CTrendVerticalAxisValue : public CVerticalAxisValue {
public:
    using CVerticalAxisValue::CVerticalAxisValue;

    void PlaceLabel(int x, int y, const RECT& area, SIZE size) override;

    // The width of the value column: the coordinate graph's side margin.
    int sideMargin { 0 };
};
