// The tick chart as its magnifier sees it: the contract, prices at pixel rows (times the
// chart's price factor), the price and volume area and the pick. The chart element is borrowed.
// User-interface thread only.
#pragma once

#include "charts/tradelines/IMagnifierRelateWnd.h"

class CTickGraph;

class CTickMagnifierGraph : public IMagnifierRelateWnd {
public:
    explicit CTickMagnifierGraph(CTickGraph* chart);

    Veko::STKPTR GetStockKey() override;
    double YToPrice(int y) override;
    double GetCursorPrice() override;
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override;
    void GetMainRect(RECT* rect) override;
    void GetPlotRect(RECT* rect) override;
    HDC GetViewDC() override { return HDC(); }
    void Reserved7(int) override {}
    void OnPick(POINT point) override;
    COLORREF GetGridColor() override;
    COLORREF GetBkColor() override;
    CBaseUI* GetGraph() override;

private:
    CTickGraph* m_chart;
};
