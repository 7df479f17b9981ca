// COptionStrategyBlockRect: the payoff graph. The profit curve over the grid, the areas between
// it and the zero line filled in the profit colour above and the loss colour below, a dotted
// zero line, a dotted marker with its price at every breakeven, the current price's line, the
// value and price labels, and a cross-hair that reads out the price and the profit under the
// mouse, drawn and erased by exclusive-or. It keeps every second sample of what the analysis
// hands it. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "options/strategy/graphs/StrategyGraph.h"

namespace zrfunc::stgy {

class COptionStrategyBlockRect : public CStrategyGraph {
public:
    explicit COptionStrategyBlockRect(CWnd* owner);

    // Sequences of different lengths are ignored.
    void SetData(const float* prices, const float* profits, int pricesCount, int profitsCount);
    void Draw() override;
    // The value labels from the bottom grid line up (empty without a curve).
    std::vector<std::wstring> ValueLabels() const;
    // Where a breakeven's price stands: above the marker when the curve comes from a gain.
    RECT BreakevenLabelRect(int index) const;

    // Polygon point index → breakeven price.
    std::map<int, float> breakevens;

protected:
    void BuildPoints() override;
    void DrawCrosshair(bool erasePrevious, int x, int y) override;

private:
    int MapX(float price) const;
    int MapY(float value) const;
    void DrawValueLabels() const;
    void DrawPriceLabels() const;
    void DrawCurve();
};

}  // namespace zrfunc::stgy
