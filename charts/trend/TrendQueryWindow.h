// The time-sharing chart as its query window sees it: the rows of the minute under the
// cursor, the two line heights, the width and the placement, all answered by the chart.
// Internal to charts/trend/. User-interface thread.
#pragma once

#include <memory>

#include "charts/dialogs/DlgQueryData.h"

class CTrendGraph;

class TrendQueryWindow : public TrendQueryOwner {
public:
    explicit TrendQueryWindow(CTrendGraph& chart) : m_chart(chart) {}

    void GetQueryRows(int first, int second, std::vector<CursorBarItem>& out) override;
    Veko::STKPTR GetItemKey() override;
    int GetLabelLineHeight() override;
    int GetValueLineHeight() override;
    int GetQueryWindowWidth() override;
    void PlaceQueryWindow() override;
    void Repaint() override;

    std::unique_ptr<CDlgQueryTrendData> dialog;

private:
    CTrendGraph& m_chart;
};
