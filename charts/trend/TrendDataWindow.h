// What the time-sharing chart's floating data window asks of its chart: the rows of the minute
// under the crosshair, the line heights the chart measured, and where the window stands (the
// top-left corner of the price plot, in the host window). User-interface thread.
#pragma once

#include "charts/dialogs/DlgQueryData.h"

class CTrendGraph;

class TrendDataWindowOwner : public TrendQueryOwner {
public:
    explicit TrendDataWindowOwner(CTrendGraph& chart) : m_chart(chart) {}

    // The minute at the chart's cursor time: "时间" ("%02d-%02d %02d:%02d"), "价格", "均价",
    // "成交量" and, for contracts with open interest, "持仓量". None without that minute.
    void GetQueryRows(int first, int second, std::vector<CursorBarItem>& out) override;
    Veko::STKPTR GetItemKey() override;
    int GetLabelLineHeight() override;
    int GetValueLineHeight() override;
    int GetQueryWindowWidth() override;
    void PlaceQueryWindow() override;
    void Repaint() override;

private:
    CTrendGraph& m_chart;
};
