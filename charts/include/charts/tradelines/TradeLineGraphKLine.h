// The K-line chart as its trade lines see it: the relate window over one CKLineWindowSingleGraph
// (borrowed). User-interface thread.
#pragma once

#include "charts/tradelines/TradeLineRelateWnd.h"

class CKLineWindowSingleGraph;

class CTradeLineGraphKLine : public CTradeLineRelateWnd {
public:
    // Only the pointer is stored. The manager from MakeKLineTradeLines owns this object, so the
    // chart has to outlive that manager too.
    explicit CTradeLineGraphKLine(CKLineWindowSingleGraph* chart) : m_chart(chart) {}

    int GetTopOffset() override;
    void GetMainRect(RECT* rect) override;
    void GetMainRectOnScreen(RECT* rect) override;
    HWND GetHwnd() override;
    void GetCursorPriceText(std::wstring& text) override;
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override;
    Veko::STKPTR GetStockKey() override;
    double GetPriceFactor() override;
    bool IsShowOrderLines() override;
    bool IsShowPositionLines() override;
    bool IsShowPositionProfit() override;
    bool IsShowConditionLines() override;
    bool IsShowStopLines() override;
    // Nothing to clear on a reset: the chart pointer is the only state held here.
    void OnLineMgrReset(int) override {}
    void CloseMagnifier() override;
    // A constant, not measured from the chart, so it stays the same when the chart is resized.
    int GetLabelSideX() override { return 9999999; }
    void GetAxisLabelRect(RECT* rect) override;
    bool IsShowLineDetails() override;
    bool IsInvertedAxis() override;
    CBaseUI* GetGraph() override;
    double GetMagnifierPrice() override;
    // Answers yes without asking the chart; the manager's SetShowNowPriceLine is a separate
    // switch.
    bool IsNowPriceLineAllowed() override { return true; }
    bool IsShowAlarmLines() override;
    // Returned by value: the caller's list does not follow later changes of the axis.
    std::vector<RECT> GetAxisValueLabels() override;

private:
    CKLineWindowSingleGraph* m_chart;
};
