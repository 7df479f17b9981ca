// COptionStrategyBlockRectGL: the probability graph, the payoff graph's twin over the same
// price range: for every pixel column of the plot the chance that the underlying ends in a band
// a tenth of a column wide at that column's price, by the option's expiry, with the area under
// the curve split at the strategy's breakevens and filled in the profit, loss or balance colour.
// Its cross-hair reads out the price and the chances of ending below and above it. The
// probabilities are computed for the plot width of the last SetData. UI thread only.
#pragma once

#include "options/strategy/engine/StrategyRecords.h"
#include "options/strategy/graphs/StrategyGraph.h"
#include "sdk/quote/VirDate.h"

namespace zrfunc::stgy {

class COptionStrategyBlockRectGL : public CStrategyGraph {
public:
    static constexpr double Rate = 0.035;

    struct PriceProfitArea {
        std::int32_t x;     // the interval's right end, in bitmap pixels
        std::int32_t kind;  // 0 profit, 1 loss, 2 flat
    };

    explicit COptionStrategyBlockRectGL(CWnd* owner);

    // Sequences of different lengths are ignored; `instrument` null for none.
    void SetData(const float* prices, const float* profits, int pricesCount, int profitsCount,
                 const ContractKey* instrument, double sigma);
    void Draw() override;
    // The chance of the underlying ending below the price, as things stand now.
    double ProbabilityBelow(double price) const;

    ContractKey instrument;
    Veko::Utility::VirDate expiry;
    double sigma { 0 };
    bool labels { true };
    EArray<double> probabilities;
    EArray<PriceProfitArea> areas;

protected:
    void BuildPoints() override;
    void DrawCrosshair(bool erasePrevious, int x, int y) override;
    bool CrosshairAllowed() const override { return labels; }

private:
    void ComputeAreas();
    void ComputeProbabilities(double volatility);
    double YearsToExpiry() const;
    int BaseLine() const;
    void DrawValueColumn() const;
    void DrawPriceLabels() const;
    void DrawCurve();
};

}  // namespace zrfunc::stgy
